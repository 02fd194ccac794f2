#include "platform/ftp/FtpClient.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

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

} // namespace

struct FtpClient::Handle {
    CURL *curl = curl_easy_init();
    ~Handle() { curl_easy_cleanup(curl); }
};

FtpClient::FtpClient(const FtpServer &server) : handle_(std::make_unique<Handle>()), server_(server) {}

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
// login), then the URL's own transfer. No CWD is sent, so raw commands name paths from
// the account's root.
bool FtpClient::perform(const QString &url, const QStringList &commands)
{
    CURL *c = handle_->curl;
    if (!c) {
        lastError_ = QStringLiteral("libcurl not usable");
        return false;
    }
    const QByteArray u = url.toUtf8(), user = server_.user.toUtf8(), password = server_.password.toUtf8(),
                     ca = server_.caFile.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, server_.tls == TlsMode::Require ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, CURLFTPMETHOD_NOCWD);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server_.connectTimeLimitSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received_);
    curl_slist *quote = nullptr;
    QList<QByteArray> texts;
    for (const QString &command : commands) {
        texts << command.toUtf8();
        quote = curl_slist_append(quote, texts.last().constData());
    }
    curl_easy_setopt(c, CURLOPT_QUOTE, quote);
    received_.clear();
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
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

bool FtpClient::login()
{
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    return perform(urlOf({}), {});
}

bool FtpClient::makeFolder(const QStringList &folder)
{
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    if (perform(urlOf({}), {QStringLiteral("MKD ") + pathOf(folder)}))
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
    return perform(urlOf(folder, name), {});
}

bool FtpClient::remove(const QStringList &folder, const QString &name)
{
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    QStringList path = folder;
    path << name;
    return perform(urlOf({}), {QStringLiteral("DELE ") + pathOf(path)});
}

} // namespace platform::ftp
