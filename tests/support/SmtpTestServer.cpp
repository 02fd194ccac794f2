#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>

namespace testsupport {

SmtpTestServer::SmtpTestServer(const SmtpServerOptions &options)
{
    QStringList args{QStringLiteral(SMTP_SERVER_SCRIPT), QStringLiteral("--out"), dir_.path()};
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password")
             << options.password;
    for (const QString &r : options.refuse)
        args << QStringLiteral("--refuse") << r;
    if (options.holdData)
        args << QStringLiteral("--hold");
    if (options.silent)
        args << QStringLiteral("--silent");
    if (options.failNext > 0)
        args << QStringLiteral("--fail") << QString::number(options.failNext)
             << QStringLiteral("--code") << QString::number(options.failCode);
    if (options.starttls) {
        if (!makeLoopbackCertificate(dir_.path()))
            return;
        args << QStringLiteral("--starttls") << certificate()
             << QDir(dir_.path()).filePath(QStringLiteral("key.pem"));
    }
    port_ = server_.start(args);
}

QString SmtpTestServer::certificate() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("cert.pem"));
}

QList<QByteArray> SmtpTestServer::messages() const
{
    QList<QByteArray> all;
    const QDir dir(dir_.path());
    for (const QString &name :
         dir.entryList({QStringLiteral("msg-*.eml")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all << f.readAll();
    }
    return all;
}

QStringList SmtpTestServer::auths() const
{
    QFile f(QDir(dir_.path()).filePath(QStringLiteral("auth.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int SmtpTestServer::connections() const
{
    QFile f(dir_.filePath(QStringLiteral("connections")));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

bool SmtpTestServer::dataHeld() const
{
    return QFile::exists(dir_.filePath(QStringLiteral("held")));
}

void SmtpTestServer::releaseData()
{
    QFile release(dir_.filePath(QStringLiteral("release")));
    if (release.open(QIODevice::WriteOnly))
        release.close();
}

} // namespace testsupport
