#pragma once
// The test SMTP server (smtp_server.py) in a process of its own on a loopback
// port, ended when the object goes. Each message it accepted is a file in its
// folder: the envelope lines, a blank line, then the data. A server started on
// the port and folder of one that went takes its place (a server restarted with
// other faults).

#include "support/PythonServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct SmtpServerOptions {
    QString user, password; // a login is required when user is not empty
    QStringList refuse;     // recipients refused
    int failNext = 0;       // the next n messages fail at DATA
    int failCode = 451;
    bool starttls = false; // offer STARTTLS with a certificate for 127.0.0.1 made for it
    bool holdData = false; // hold the answer to DATA until releaseData()
    bool silent = false;   // take each connection and never answer, not even a greeting
    int port = 0;          // the port to listen on; 0: a free one
    QString folder{};      // where the messages go (kept); empty: a temporary folder of its own
};

// A server that requires this login.
inline SmtpServerOptions loginOptions(const QString &user, const QString &password)
{
    SmtpServerOptions o;
    o.user = user;
    o.password = password;
    return o;
}

class SmtpTestServer {
public:
    explicit SmtpTestServer(const SmtpServerOptions &options = {});
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); } // "host:port"
    QString folder() const { return folder_; }
    // The server's own certificate (with starttls), to be trusted as its authority.
    QString certificate() const;
    // Every stored message, oldest first.
    QList<QByteArray> messages() const;
    // With holdData: whether a DATA is being held (or was), and its release (for good).
    bool dataHeld() const;
    void releaseData();
    // With silent: how many connections the server took.
    int connections() const;
    // The AUTH commands the server saw, one line each ("AUTH PLAIN accepted").
    QStringList auths() const;

private:
    QTemporaryDir dir_;
    QString folder_;
    PythonServer server_;
    int port_ = 0;
};

// Every message a server stored in `folder` (its Options::folder), oldest first: also
// those of servers that held the folder before this one.
QList<QByteArray> messagesIn(const QString &folder);

} // namespace testsupport
