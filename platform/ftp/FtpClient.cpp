#include "platform/ftp/FtpClient.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::ftp {

namespace {

size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t readFile(char *buffer, size_t size, size_t count, void *source)
{
    const qint64 n = static_cast<QFile *>(source)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

QString pathOf(const QStringList &folder)
{
    return folder.join(QLatin1Char('/'));
}

// Connects fd to the address within the time limit; 0 or the error number.
int connectWithin(int fd, const addrinfo &address, int timeLimitSeconds)
{
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    pollfd waiting{fd, POLLOUT, 0};
    const int ready = ::poll(&waiting, 1, timeLimitSeconds * 1000);
    if (ready == 0)
        return ETIMEDOUT;
    if (ready < 0)
        return errno;
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error;
}

} // namespace

bool canConnect(const QString &host, int port, int timeLimitSeconds, QString &error)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int lookup = ::getaddrinfo(host.toUtf8().constData(),
                                     QByteArray::number(port).constData(), &hints, &found);
    if (lookup != 0) {
        error = QString::fromLocal8Bit(gai_strerror(lookup));
        return false;
    }
    int reason = EHOSTUNREACH;
    for (const addrinfo *a = found; a && reason != 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            reason = errno;
            continue;
        }
        reason = connectWithin(fd, *a, timeLimitSeconds);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (reason != 0)
        error = QStringLiteral("cannot connect to %1 port %2: %3")
                    .arg(host)
                    .arg(port)
                    .arg(QString::fromLocal8Bit(std::strerror(reason)));
    return reason == 0;
}

QString temporaryNameOf(const QString &name)
{
    return QLatin1Char('.') + name + QStringLiteral(".part");
}

QString asideNameOf(const QString &name)
{
    return QLatin1Char('.') + name + QStringLiteral(".old");
}

struct FtpClient::Handle {
    CURL *curl = curl_easy_init();
    ~Handle() { curl_easy_cleanup(curl); }
};

FtpClient::FtpClient(const FtpServer &server) : handle_(std::make_unique<Handle>()), server_(server)
{}

FtpClient::~FtpClient() = default;

QString FtpClient::urlOf(const QStringList &folder, const QString &name) const
{
    QString url = QStringLiteral("ftp://%1:%2/").arg(server_.host).arg(server_.port);
    for (const QString &part : folder)
        url += QString::fromLatin1(QUrl::toPercentEncoding(part)) + QLatin1Char('/');
    if (!name.isEmpty())
        url += QString::fromLatin1(QUrl::toPercentEncoding(name));
    return url;
}

// One request on the connection kept between calls: the raw commands first (after the
// login), then the URL's own transfer, then the commands after it (only when the
// transfer succeeded). No CWD is sent, so raw commands name paths from the account's root.
bool FtpClient::perform(const QString &url, const QStringList &commands, const QStringList &after)
{
    CURL *c = handle_->curl;
    if (!c) {
        lastError_ = QStringLiteral("libcurl not usable");
        return false;
    }
    const QByteArray u = url.toUtf8(), user = server_.user.toUtf8(),
                     password = server_.password.toUtf8(), ca = server_.caFile.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     server_.tls == TlsMode::Require ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, CURLFTPMETHOD_NOCWD);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server_.connectTimeLimitSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received_);
    auto listOf = [](const QStringList &texts) {
        curl_slist *list = nullptr;
        for (const QString &text : texts)
            list = curl_slist_append(list, text.toUtf8().constData()); // the list keeps a copy
        return list;
    };
    curl_slist *quote = listOf(commands), *postQuote = listOf(after);
    curl_easy_setopt(c, CURLOPT_QUOTE, quote);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, postQuote);
    received_.clear();
    const CURLcode rc = curl_easy_perform(c);
    renameFailed_ = rc == CURLE_QUOTE_ERROR && !after.isEmpty();
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(quote);
    curl_slist_free_all(postQuote);
    // What stays set for one request only is cleared again.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
    if (rc == CURLE_OK)
        return true;
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    lastError_ = QString::fromUtf8(curl_easy_strerror(rc));
    if (reply > 0)
        lastError_ += QStringLiteral(" (reply %1)").arg(reply);
    return false;
}

bool FtpClient::sendCommands(const QStringList &commands)
{
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    return perform(urlOf({}), commands);
}

bool FtpClient::login()
{
    return sendCommands({});
}

bool FtpClient::makeFolder(const QStringList &folder)
{
    if (sendCommands({QStringLiteral("MKD ") + pathOf(folder)}))
        return true;
    const QString error = lastError_;
    QStringList names;
    if (listNames(folder, names))
        return true;
    lastError_ = error;
    return false;
}

bool FtpClient::listNames(const QStringList &folder, QStringList &names)
{
    curl_easy_setopt(handle_->curl, CURLOPT_DIRLISTONLY, 1L);
    if (!perform(urlOf(folder), {}))
        return false;
    names.clear();
    for (const QByteArray &line : received_.split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        if (!name.isEmpty())
            names << name.section(QLatin1Char('/'), -1);
    }
    return true;
}

bool FtpClient::store(const QStringList &folder, const QString &name, const QString &localFile)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("local file not readable");
        return false;
    }
    CURL *c = handle_->curl;
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    const QString temporary = pathOf(QStringList(folder) << temporaryNameOf(name));
    const QString target = pathOf(QStringList(folder) << name);
    if (perform(urlOf(folder, temporaryNameOf(name)), {},
                {QStringLiteral("RNFR ") + temporary, QStringLiteral("RNTO ") + target}))
        return true;
    const QString why = lastError_;
    // The whole file arrived but did not take the name: a server that renames onto no
    // existing name takes it once the old copy is aside.
    if (renameFailed_ && replaceAside(folder, name))
        return true;
    sendCommands({QStringLiteral("*DELE ") + temporary});
    lastError_ = why;
    return false;
}

// The old copy is moved aside, the new one renamed onto the name, and the old one
// deleted only then; when the new one does not take the name the old one goes back, so
// the server's copy is never lost. An older copy left aside by a run cut short is
// deleted first, only while the name still holds a copy (servers may list no names
// beginning with '.').
bool FtpClient::replaceAside(const QStringList &folder, const QString &name)
{
    QStringList names;
    if (!listNames(folder, names) || !names.contains(name))
        return false;
    const QString temporary = pathOf(QStringList(folder) << temporaryNameOf(name));
    const QString target = pathOf(QStringList(folder) << name);
    const QString aside = pathOf(QStringList(folder) << asideNameOf(name));
    if (!sendCommands({QStringLiteral("*DELE ") + aside, QStringLiteral("RNFR ") + target,
                       QStringLiteral("RNTO ") + aside}))
        return false;
    if (sendCommands({QStringLiteral("RNFR ") + temporary, QStringLiteral("RNTO ") + target,
                      QStringLiteral("*DELE ") + aside}))
        return true;
    sendCommands({QStringLiteral("RNFR ") + aside, QStringLiteral("RNTO ") + target});
    return false;
}

bool FtpClient::remove(const QStringList &folder, const QString &name)
{
    return sendCommands({QStringLiteral("DELE ") + pathOf(QStringList(folder) << name)});
}

} // namespace platform::ftp
