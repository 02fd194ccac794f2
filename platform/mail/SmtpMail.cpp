/*
 * Builds a MIME mail with optional attachments and hands it to an SMTP server through libcurl.
 * Recipients and attachments are gathered first; send() checks them, has message() write the whole
 * mail into memory, and lets readUpload feed it to libcurl piece by piece. Meanwhile noteReply
 * keeps the server's latest reply for the error text. send() returns 0 on success, 1 when it stops
 * before connecting, and otherwise libcurl's own code.
 */
#include "platform/mail/SmtpMail.h"

#include "platform/codec/Base64.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform::mail {

namespace {

// A multiple of four, so no group of Base64 characters is split: a full line holds 57 bytes.
constexpr int Base64LineLength = 76;
constexpr int LongestPlainLine = 998;
const QByteArray CrLf = "\r\n";

void initCurlOnce()
{
    // Threads that send for the first time together wait here until the one initialisation is
    // done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value on one line: every CR or LF becomes a blank.
QByteArray headerValue(const QString &value)
{
    QString flat = value;
    // A line break left in a value would end the header early and turn the rest into a header of
    // its own.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray utf8 = flat.toUtf8();
    // A single byte outside ASCII has the whole value coded; pure ASCII goes out unchanged.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return "=?UTF-8?B?" + platform::codec::base64Encode(utf8) + "?="; // RFC 2047
    return utf8;
}

QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray coded = platform::codec::base64Encode(bytes);
    QByteArray out;
    // 114 bytes become 152 characters and so two full lines. mid() stops at the end of the data,
    // so the last line may be shorter.
    for (qsizetype i = 0; i < coded.size(); i += Base64LineLength)
        out += coded.mid(i, Base64LineLength) + CrLf;
    return out;
}

// The body with CR LF line ends; plain 7-bit text when it can go so, else Base64.
QByteArray bodyPart(const QString &body)
{
    QString text = body;
    // The pairs go first; replacing lone CRs first would turn each CR LF into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray utf8 = text.toUtf8();
    bool plain = true;
    // Lengths are counted in UTF-8 bytes without the line end. One line that is too long or not
    // ASCII sends the whole body as Base64.
    for (const QByteArray &line : utf8.split('\n'))
        if (line.size() > LongestPlainLine || std::any_of(line.begin(), line.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x80;
            }))
            plain = false;
    QByteArray part = "Content-Type: text/plain; charset=UTF-8\r\n";
    // The copy is needed because replace() changes the array it is called on. The CR LF at the end
    // lets a boundary that follows start on its own line.
    if (plain)
        return part + "Content-Transfer-Encoding: 7bit\r\n\r\n" +
               QByteArray(utf8).replace("\n", CrLf) + CrLf;
    return part + "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(utf8);
}

struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    // Capping at what is left keeps the copy inside data. With a 64-byte buffer a 100-byte mail
    // goes as 64, 36 and then 0, which libcurl reads as the end.
    const size_t n =
        std::min<size_t>(size * count, static_cast<size_t>(upload->data.size() - upload->at));
    memcpy(buffer, upload->data.constData() + upload->at, n);
    upload->at += static_cast<qsizetype>(n);
    return n;
}

// The server's replies as they come in; the last one explains a failure.
int noteReply(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // libcurl also reports its own notes and the data sent through this callback; only lines
    // received from the server are kept. They come with a length, not a closing zero.
    if (type == CURLINFO_HEADER_IN) {
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
        if (!line.isEmpty())
            *static_cast<QByteArray *>(user) = line;
    }
    return 0;
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

struct ServerAddress {
    QString host;
    int port = SmtpMail::DefaultPort;
};

ServerAddress serverAddress(const QString &server)
{
    ServerAddress address{server.trimmed()};
    // "mail:2525" gives host "mail" and port 2525. When the text after the colon is no port from 1
    // to 65535, host stays whole and the default port applies.
    const qsizetype colon = address.host.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon > 0 ? address.host.mid(colon + 1).toInt(&ok) : 0;
    if (ok && port > 0 && port < 65536) {
        address.port = port;
        address.host.truncate(colon);
    }
    return address;
}

} // namespace

QString addressOf(const QString &sender)
{
    // The last brackets count, so "Bills <a@b>" gives "a@b"; text without such a pair is taken
    // whole as the address.
    const qsizetype open = sender.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = sender.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open)
        return sender.mid(open + 1, close - open - 1).trimmed();
    return sender.trimmed();
}

int SmtpMail::addRecipients(const QString &list, int kind)
{
    (void)kind; // ordinary recipients only
    int kept = 0;
    // Empty items are skipped, so "a@b,,c@d" keeps two. Calls add to the recipients already there,
    // and duplicates stay.
    for (const QString &item : list.split(QLatin1Char(','))) {
        QString address = addressOf(item);
        address.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (address.isEmpty())
            continue;
        recipients_ << address;
        ++kept;
    }
    return kept;
}

bool SmtpMail::addAttachment(const QString &path)
{
    // The path is kept even when false is returned, and send() then refuses the mail. The content
    // is read only when the mail is built.
    attachments_ << path;
    return QFileInfo(path).isReadable();
}

QByteArray SmtpMail::message() const
{
    // Without a set ID each call makes a new one, from a random part and the sender's domain:
    // "Bills <a@b>" gives an ID ending in "@b".
    const QString id = messageId_.isEmpty()
                           ? QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') +
                                 addressOf(sender_).section(QLatin1Char('@'), 1)
                           : messageId_;
    QByteArray head;
    head += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + CrLf;
    head += "From: " + headerValue(sender_) + CrLf;
    QStringList to;
    for (const QString &r : recipients_)
        to << QLatin1Char('<') + r + QLatin1Char('>');
    head += "To: " + headerValue(to.join(QStringLiteral(", "))) + CrLf;
    if (!subject_.isEmpty())
        head += "Subject: " + headerValue(subject_) + CrLf;
    head += "Message-ID: <" + headerValue(id) + ">" + CrLf;
    head += "MIME-Version: 1.0\r\n";
    if (attachments_.isEmpty())
        return head + bodyPart(body_);

    // Random for each mail, so that no line of a part is taken for the boundary; the underscore
    // does not occur in standard Base64 either.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out = head + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + CrLf + bodyPart(body_);
    for (const QString &path : attachments_) {
        QFile file(path);
        // message() has no way to report a failed read, which is why send() checks every
        // attachment before it gets here.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QString name = QFileInfo(path).fileName();
        // Either character would end or alter the quoted file name in the two headers below.
        name.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
        const QByteArray quoted = "\"" + headerValue(name) + "\"";
        out += "--" + boundary + CrLf;
        out += "Content-Type: application/pdf; name=" + quoted + CrLf;
        out += "Content-Disposition: attachment; filename=" + quoted + CrLf;
        out += "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(bytes);
    }
    // The two dashes after the boundary mark the end of the last part.
    return out + "--" + boundary + "--" + CrLf;
}

int SmtpMail::send()
{
    // Clears what an earlier send() left, so both fields describe this call alone.
    lastError_.clear();
    timedOut_ = false;
    for (const QString &path : attachments_)
        if (!QFileInfo(path).isReadable()) {
            lastError_ = QStringLiteral("The attachment cannot be read: %1").arg(path);
            return 1;
        }
    if (recipients_.isEmpty()) {
        lastError_ = QStringLiteral("No recipient address.");
        return 1;
    }
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        lastError_ = QStringLiteral("The mail library could not start.");
        return 1;
    }
    const ServerAddress address = serverAddress(server_);
    // With smtps TLS starts with the connection; with smtp the session starts plain, and
    // CURLOPT_USE_SSL below decides about the upgrade.
    const char *scheme = address.port == ImplicitTlsPort ? "smtps" : "smtp";
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(QLatin1String(scheme), address.host)
                               .arg(address.port)
                               .toUtf8();
    const QByteArray from = "<" + addressOf(sender_).toUtf8() + ">";
    const QByteArray user = user_.toUtf8(), password = password_.toUtf8();
    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    // release() must come first: append returns the same list head, and reset() would free that
    // list if rcpt still owned it. The strings are copied, so the temporaries may go.
    for (const QString &r : recipients_)
        rcpt.reset(curl_slist_append(rcpt.release(), ("<" + r.toUtf8() + ">").constData()));

    Upload upload{message()};
    QByteArray lastReply;
    char reason[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    // One refused recipient does not stop the others, so a result of 0 can include refused ones;
    // the send fails when all are refused.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L); // the spelling of libcurl 7.88
    // With ssl_ set, a server that offers no TLS makes the send fail; otherwise the mail goes on
    // without it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(ssl_ ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // Without a user name no login is set up.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray caFile = caFile_.toUtf8();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    // This limit covers the whole send; the two below bound the connecting and the wait for each
    // reply.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeLimitSeconds_));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(ReplyTimeLimitSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(ReplyTimeLimitSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, noteReply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &lastReply);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // feeds noteReply; nothing is printed

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return 0;
    // All three time limits end in this same code, so timedOut_ does not tell which of them ran
    // out.
    timedOut_ = result == CURLE_OPERATION_TIMEDOUT;
    // libcurl may leave the buffer empty, and then the general text for the code is used.
    QString text = QString::fromUtf8(reason[0] ? reason : curl_easy_strerror(result));
    if (!lastReply.isEmpty())
        text += QStringLiteral(" (server: %1)").arg(QString::fromUtf8(lastReply));
    // Done after the server's reply was added, so a password repeated there is masked too.
    if (!password_.isEmpty())
        text.replace(password_, QStringLiteral("*****"));
    lastError_ = text;
    return static_cast<int>(result);
}

} // namespace platform::mail
