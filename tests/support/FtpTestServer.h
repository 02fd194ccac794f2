#pragma once
// The test FTP server (ftp_server.py on pyftpdlib) in a process of its own on a loopback
// port (a free one, or the port of one that went), ended when the object goes. Its one
// account's home is a folder the test names (the site's folder on the share).

#include "support/PythonServer.h"

#include <QString>
#include <QStringList>

namespace testsupport {

struct FtpServerOptions {
    QString user = QStringLiteral("AB1"), password = QStringLiteral("AB1");
    bool refuseLogin = false, refuseStor = false, stall = false;
    QString tlsCert, tlsKey;   // offer explicit TLS with these
    bool tlsRequired = false;  // and refuse a login or transfer without it
    qint64 quota = -1;         // bytes the home may hold in all (a full disk past them); -1 none
    bool refuseRename = false; // 550 to every RNTO
    bool renameKeepsNames = false; // 550 to an RNTO onto a name that exists; a free one is taken
    QString refuseRenameFrom;      // 550 to an RNTO whose RNFR named a file ending so
    qint64 cutStoresAt = -1;       // a store loses its data line after this many bytes; -1 never
    int port = 0;                  // the port to listen on; 0: a free one
};

class FtpTestServer {
public:
    FtpTestServer(const QString &home, const FtpServerOptions &options = {});
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // The "open" line's text: "127.0.0.1 <port>".
    QString address() const { return QStringLiteral("127.0.0.1 %1").arg(port_); }

private:
    PythonServer server_;
    int port_ = 0;
};

} // namespace testsupport
