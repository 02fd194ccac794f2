#include "support/FtpTestServer.h"

#include <QDir>

namespace testsupport {

FtpTestServer::FtpTestServer(const QString &home, const FtpServerOptions &options)
{
    QStringList args{QStringLiteral(FTP_SERVER_SCRIPT), QStringLiteral("--home"), home, QStringLiteral("--user"),
                     options.user, QStringLiteral("--password"), options.password};
    if (options.refuseLogin) args << QStringLiteral("--refuse-login");
    if (options.refuseStor) args << QStringLiteral("--refuse-stor");
    if (options.stall) args << QStringLiteral("--stall");
    if (!options.tlsCert.isEmpty()) args << QStringLiteral("--tls") << options.tlsCert << options.tlsKey;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(10000)) return;
    while (process_.waitForReadyRead(10000)) {
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            port_ = line.mid(5).toInt();
            return;
        }
    }
}

FtpTestServer::~FtpTestServer()
{
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
}

bool makeLoopbackCertificate(const QString &folder)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), QDir(folder).filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   QDir(folder).filePath(QStringLiteral("cert.pem"))});
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

} // namespace testsupport
