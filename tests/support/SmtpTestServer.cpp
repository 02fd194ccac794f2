/*
 * Turns the options into arguments for a Python server process and afterwards talks to it only
 * through files in the shared folder. The constructor starts the process and keeps its port; the
 * readers look at the folder afresh on each call, so a test may poll them while the server runs.
 * releaseData() goes the other way, leaving a file there.
 */
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>

namespace testsupport {

// folder_ is built from dir_, and server_ must go before the temporary folder does, so the order
// dir_, folder_, server_ in the class matters.
SmtpTestServer::SmtpTestServer(const SmtpServerOptions &options)
    : folder_(options.folder.isEmpty() ? dir_.path() : options.folder)
{
    QStringList args{QStringLiteral(SMTP_SERVER_SCRIPT), QStringLiteral("--out"), folder_,
                     QStringLiteral("--port"), QString::number(options.port)};
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password")
             << options.password;
    for (const QString &r : options.refuse)
        args << QStringLiteral("--refuse") << r;
    if (options.holdData)
        args << QStringLiteral("--hold");
    if (options.silent)
        args << QStringLiteral("--silent");
    // failCode has an effect only together with a failNext above 0.
    if (options.failNext > 0)
        args << QStringLiteral("--fail") << QString::number(options.failNext)
             << QStringLiteral("--code") << QString::number(options.failCode);
    // Without a certificate the server is not started: port_ stays 0 and running() says false.
    if (options.starttls) {
        if (!makeLoopbackCertificate(folder_))
            return;
        args << QStringLiteral("--starttls") << certificate()
             << QDir(folder_).filePath(QStringLiteral("key.pem"));
    }
    port_ = server_.start(args);
}

QString SmtpTestServer::certificate() const
{
    return QDir(folder_).filePath(QStringLiteral("cert.pem"));
}

QList<QByteArray> SmtpTestServer::messages() const
{
    return messagesIn(folder_);
}

QList<QByteArray> messagesIn(const QString &folder)
{
    QList<QByteArray> all;
    const QDir dir(folder);
    // The order comes from the file names, so it is the order of arrival only as far as the names
    // sort that way. A file that cannot be opened is left out.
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
    QFile f(QDir(folder_).filePath(QStringLiteral("auth.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int SmtpTestServer::connections() const
{
    QFile f(QDir(folder_).filePath(QStringLiteral("connections")));
    // Counts line ends, so three complete lines give 3; a file that cannot be opened counts as 0.
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

bool SmtpTestServer::dataHeld() const
{
    return QFile::exists(QDir(folder_).filePath(QStringLiteral("held")));
}

void SmtpTestServer::releaseData()
{
    // Opening for writing is enough to create the file; nothing is written to it.
    QFile release(QDir(folder_).filePath(QStringLiteral("release")));
    if (release.open(QIODevice::WriteOnly))
        release.close();
}

} // namespace testsupport
