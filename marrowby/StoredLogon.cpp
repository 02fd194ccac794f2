/*
 * Scatters the mail server and user name over a 1024-byte buffer of random filler and finds them
 * again. The strings are joined into a record with a length byte before each, and LogonWalk places
 * every byte at a position that depends on the plain byte before it. dedecrypt retraces that walk,
 * so writing and reading must share the same start, mask and skipping rule. Scramble_Logon and
 * Get_User_EmailLogon connect this to the stored settings, where the password has its own entry.
 */
#include "marrowby/StoredLogon.h"

#include "common/HexValue.h"
#include "marrowby/StartupSettings.h"

#include <QByteArray>

#include <chrono>
#include <random>

namespace marrowby {

namespace {

// The walk over the buffer, positions 0 to 1023: the first position, then
// each next one an advance by the previous plain byte, wrapping past the end
// and skipping taken positions one at a time.
class LogonWalk {
public:
    int first()
    {
        position_ = LogonStartPosition - 1;
        taken_[position_] = true;
        return position_;
    }
    int next(std::uint8_t previousPlain)
    {
        // From position 1020 a previous byte of 97 leads to 1117 % 1024 = 93, or to the next free
        // position when 93 is taken.
        position_ = (position_ + previousPlain) % LogonBufferSize;
        // Ends only while a position is free: three strings of at most 255 bytes and their length
        // bytes take 768 of the 1024.
        while (taken_[position_])
            position_ = (position_ + 1) % LogonBufferSize;
        taken_[position_] = true;
        return position_;
    }

private:
    std::array<bool, LogonBufferSize> taken_{};
    int position_ = 0;
};

void appendString(QByteArray &record, const QString &text)
{
    const QByteArray bytes = text.left(LogonStringLimit).toLatin1();
    // The length has to fit one byte, so LogonStringLimit must not exceed 255.
    record.append(static_cast<char>(bytes.size()));
    record.append(bytes);
}

} // namespace

QString scrambledLogon(const LogonStrings &logon)
{
    std::mt19937 random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::random_device{}());
    std::uniform_int_distribution<int> anyByte(0, 255);
    LogonBuffer buffer;
    for (auto &b : buffer)
        b = static_cast<std::uint8_t>(anyByte(random));

    // Server "ab", user "c" and an empty password give the six bytes 2, 'a', 'b', 1, 'c', 0.
    QByteArray record;
    appendString(record, logon.server);
    appendString(record, logon.user);
    appendString(record, logon.password);

    LogonWalk walk;
    for (qsizetype k = 0; k < record.size(); ++k) {
        const int at = k == 0 ? walk.first() : walk.next(static_cast<std::uint8_t>(record[k - 1]));
        buffer[at] = static_cast<std::uint8_t>(record[k]) ^ LogonByteMask;
    }
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(buffer.data()), LogonBufferSize)
            .toHex()
            .toUpper());
}

LogonStrings unscrambledLogon(const QString &xconfig)
{
    LogonBuffer buffer;
    for (int p = 0; p < LogonBufferSize; ++p) {
        // Byte p comes from characters 2p and 2p + 1. The same XOR that masked it unmasks it, so
        // dedecrypt gets plain bytes.
        const auto value = static_cast<int>(common::Hex_To_Dec(xconfig.mid(2 * p, 2)));
        buffer[p] = static_cast<std::uint8_t>(value) ^ LogonByteMask;
    }
    return dedecrypt(buffer);
}

LogonStrings dedecrypt(const LogonBuffer &buffer)
{
    LogonWalk walk;
    std::uint8_t last = buffer[walk.first()];
    // Keeps last current, since the walk's next step depends on it; the strings can only be read
    // in the order they were written.
    auto readByte = [&] { return last = buffer[walk.next(last)]; };
    auto readString = [&](std::uint8_t length) {
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(static_cast<char>(readByte()));
        return QString::fromLatin1(bytes);
    };
    LogonStrings logon;
    logon.server = readString(last);
    logon.user = readString(readByte());
    logon.password = readString(readByte());
    return logon;
}

bool Scramble_Logon(const QString &server, const QString &user, const QString &password)
{
    // The record's password part stays empty, and the password setting is written only after the
    // first save has succeeded.
    return saveStartupSetting(XConfigKey, scrambledLogon({server, user, QString()})) &&
           saveStartupSetting(MailPasswordKey, password.left(LogonStringLimit));
}

EmailLogon Get_User_EmailLogon()
{
    EmailLogon logon;
    const QString xconfig = startupSetting(XConfigKey);
    if (!xconfig.isEmpty()) {
        const LogonStrings stored = unscrambledLogon(xconfig);
        logon.server = stored.server;
        logon.user = stored.user;
    }
    logon.password = startupSetting(MailPasswordKey);
    logon.companyName = startupSetting(QStringLiteral("Company Name"));
    logon.mailName = startupSetting(QStringLiteral("Mail Name"));
    logon.mailReply = startupSetting(QStringLiteral("Mail Reply"));
    return logon;
}

} // namespace marrowby
