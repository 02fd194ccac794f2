/*
 * Translates the options into the Python script's command line and starts it in the constructor.
 * The port that start returns is what running(), port() and address() report from then on.
 */
#include "support/FtpTestServer.h"

#include <QDir>

namespace testsupport {

FtpTestServer::FtpTestServer(const QString &home, const FtpServerOptions &options)
{
    QStringList args{QStringLiteral(FTP_SERVER_SCRIPT),
                     QStringLiteral("--home"),
                     home,
                     QStringLiteral("--user"),
                     options.user,
                     QStringLiteral("--password"),
                     options.password,
                     QStringLiteral("--port"),
                     QString::number(options.port)};
    // Switches are added only when set, so default options pass just the home, account and port.
    if (options.refuseLogin)
        args << QStringLiteral("--refuse-login");
    if (options.refuseStor)
        args << QStringLiteral("--refuse-stor");
    if (options.stall)
        args << QStringLiteral("--stall");
    // The certificate decides; the key follows it as the second value of the same switch.
    if (!options.tlsCert.isEmpty())
        args << QStringLiteral("--tls") << options.tlsCert << options.tlsKey;
    if (options.tlsRequired)
        args << QStringLiteral("--tls-required");
    // Zero is a real limit and is passed on; only a negative value leaves the switch out.
    if (options.quota >= 0)
        args << QStringLiteral("--quota") << QString::number(options.quota);
    if (options.refuseRename)
        args << QStringLiteral("--refuse-rename");
    if (options.renameKeepsNames)
        args << QStringLiteral("--rename-keeps-names");
    if (!options.refuseRenameFrom.isEmpty())
        args << QStringLiteral("--refuse-rename-from") << options.refuseRenameFrom;
    if (options.cutStoresAt >= 0)
        args << QStringLiteral("--cut-stores-at") << QString::number(options.cutStoresAt);
    // Kept instead of options.port, which may be 0 for a free port.
    port_ = server_.start(args);
}

} // namespace testsupport
