// The stored mail logon: the walk of the scramble (its layout, wraps and taken
// positions), round trips of every string length, a fresh fill per apply, a missing
// or malformed "XConfig", and the password kept out of "XConfig" in an owner-only file.
#include "marrowby/StoredLogon.h"
#include "marrowby/Globals.h"
#include "platform/settings/Settings.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace marrowby;

namespace {

const QString Startup = QStringLiteral("Startup");

// The plain byte at a walk position (1 to 1024) of an "XConfig" text.
int plainAt(const QString &xconfig, int position)
{
    // Positions count from 1 and each byte takes two hexadecimal digits, so position 3 starts at
    // character 4. The exclusive or with the mask undoes the masking.
    return xconfig.mid(2 * (position - 1), 2).toInt(nullptr, 16) ^ LogonByteMask;
}

void expectSame(const LogonStrings &got, const LogonStrings &want, const std::string &what)
{
    EXPECT_EQ(got.server, want.server) << what;
    EXPECT_EQ(got.user, want.user) << what;
    EXPECT_EQ(got.password, want.password) << what;
}

TEST(StoredLogon, EmptyLogonIsThreeZeroBytesOnTheWalk)
{
    const QString xconfig = scrambledLogon({});
    // Two digits per byte of the buffer: the text has its full size even for an empty logon, so
    // its length tells nothing about the strings.
    ASSERT_EQ(xconfig.size(), 2 * LogonBufferSize);
    EXPECT_EQ(xconfig, xconfig.toUpper());
    // A length of 0 advances by 0: each next byte takes the next free position.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(plainAt(xconfig, LogonStartPosition + k), 0) << k;
    expectSame(unscrambledLogon(xconfig), {}, "empty");
}

TEST(StoredLogon, WalkAdvancesByThePlainByteAndWrapsPastTheEnd)
{
    // The longest first string makes the walk easy to predict: a length byte of 255, then 'z'
    // bytes, each of which moves the walk on by its own value, 122.
    const QString xconfig = scrambledLogon({QString(255, QLatin1Char('z')), QString(), QString()});
    int position = LogonStartPosition;
    EXPECT_EQ(plainAt(xconfig, position), 255);
    position += 255;
    // The first 'z' lies at start + 255 and the fifth at start + 255 + 4 x 122 = start + 743. In a
    // buffer of 1024 that wraps to start - 281. None of these places is already taken, so plain
    // addition finds them.
    for (int k = 0; k < 5; ++k, position += 'z') {
        // The comparison is "greater than" because positions count from 1: the last position of
        // the buffer is still valid.
        if (position > LogonBufferSize)
            position -= LogonBufferSize;
        EXPECT_EQ(plainAt(xconfig, position), 'z') << k;
    }
    EXPECT_LT(position - 'z', LogonStartPosition); // the fifth one has wrapped
}

TEST(StoredLogon, EveryLengthRoundTrips)
{
    const QString symbols =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
    for (int length = 0; length <= LogonStringLimit; ++length) {
        QString server, user, password;
        for (int i = 0; i < length; ++i) {
            // The three steps give different patterns over the 65 symbols: 7 visits all of them,
            // 13 repeats the five symbols F, S, f, s and 5, and the password takes them in turn.
            // Strings swapped or shifted on the way back would therefore show.
            server += symbols[(i * 7 + length) % symbols.size()];
            user += symbols[(i * 13 + 5) % symbols.size()];
            password += symbols[(i + length * 3) % symbols.size()];
        }
        // The lengths are varied against each other: 100 gives strings of 100, 100 and 50
        // characters, and 200 gives 200, 55 and 100.
        const LogonStrings logon{server, user.left(255 - length), password.left(length / 2)};
        expectSame(unscrambledLogon(scrambledLogon(logon)), logon, std::to_string(length));
    }
}

TEST(StoredLogon, TwoAppliesDifferAndReadBackAlike)
{
    ASSERT_TRUE(Scramble_Logon(QStringLiteral("c210cC5leGFtcGxl"), QStringLiteral("dXNlcg=="),
                               QStringLiteral("czNjcjN0")));
    // The first text must be fetched before the second apply, which overwrites the same key.
    const QString first = platform::settings::GetSetting(SettingsApp, Startup, XConfigKey);
    ASSERT_TRUE(Scramble_Logon(QStringLiteral("c210cC5leGFtcGxl"), QStringLiteral("dXNlcg=="),
                               QStringLiteral("czNjcjN0")));
    const QString second = platform::settings::GetSetting(SettingsApp, Startup, XConfigKey);
    // The same logon gives another text because the bytes off the walk are filled anew each time.
    // Code must therefore compare logons after unscrambling, not as stored texts.
    EXPECT_NE(first, second);
    expectSame(unscrambledLogon(first), unscrambledLogon(second), "both");
    const EmailLogon logon = Get_User_EmailLogon();
    EXPECT_EQ(logon.server, QStringLiteral("c210cC5leGFtcGxl"));
    EXPECT_EQ(logon.user, QStringLiteral("dXNlcg=="));
    // The password comes from its own key, as the scrambled text carries an empty one;
    // Get_User_EmailLogon joins the two sources.
    EXPECT_EQ(logon.password, QStringLiteral("czNjcjN0"));
}

TEST(StoredLogon, PasswordStaysOutOfXConfigInAnOwnerOnlyFile)
{
    ASSERT_TRUE(Scramble_Logon(QStringLiteral("aG9zdA=="), QStringLiteral("dQ=="),
                               QStringLiteral("c2VjcmV0")));
    const QString xconfig = platform::settings::GetSetting(SettingsApp, Startup, XConfigKey);
    EXPECT_TRUE(unscrambledLogon(xconfig).password.isEmpty());
    EXPECT_EQ(platform::settings::GetSetting(SettingsApp, Startup, MailPasswordKey),
              QStringLiteral("c2VjcmV0"));
    const QFile::Permissions perms = QFile::permissions(platform::settings::storeFile(SettingsApp));
    // None of the read and write bits for group and others may be set. The owner's bits are left
    // out of the comparison.
    EXPECT_EQ(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST(StoredLogon, MissingOrMalformedXConfigGivesWhatItsWalkYields)
{
    platform::settings::SaveSetting(SettingsApp, Startup, QStringLiteral("Company Name"),
                                    QStringLiteral("Acme"));
    platform::settings::SaveSetting(SettingsApp, Startup, QStringLiteral("Mail Name"),
                                    QStringLiteral("Ops"));
    // With no "XConfig" stored, the three logon strings come back empty. A malformed one is still
    // walked, as the second half of this test shows.
    EmailLogon logon = Get_User_EmailLogon();
    EXPECT_EQ(logon.companyName, QStringLiteral("Acme"));
    EXPECT_EQ(logon.mailName, QStringLiteral("Ops"));
    EXPECT_TRUE(logon.mailReply.isEmpty());
    EXPECT_TRUE(logon.server.isEmpty() && logon.user.isEmpty() && logon.password.isEmpty());

    // Too short and not hexadecimal: every missing pair counts as 0 before the mask.
    platform::settings::SaveSetting(SettingsApp, Startup, XConfigKey, QStringLiteral("ZZ12"));
    logon = Get_User_EmailLogon();
    const QChar masked(LogonByteMask);
    // The length byte reads as 0 and becomes the mask value, so the server string has that many
    // characters, each again the mask value. The pair "12" at position 2 is not met on this walk.
    EXPECT_EQ(logon.server.size(), LogonByteMask);
    EXPECT_EQ(logon.server, QString(LogonByteMask, masked));
}

} // namespace
