#pragma once
// A test server written in Python (smtp_server.py, ftp_server.py), run by the
// system's /usr/bin/python3, which has the packages scripts/install-deps puts
// there. The script prints "PORT n" once it listens; the server stops with
// this object.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class PythonServer {
public:
    PythonServer() = default;
    PythonServer(const PythonServer &) = delete;
    PythonServer &operator=(const PythonServer &) = delete;
    ~PythonServer();

    // Starts the script (first of args) and waits for its port; 0 when it
    // did not start or printed no port within StartDeadlineMs.
    int start(const QStringList &args);
    static constexpr int StartDeadlineMs = 30000; // a busy machine's Python start

private:
    QProcess process_;
};

// Makes a self-signed certificate for 127.0.0.1 in folder: cert.pem and key.pem.
bool makeLoopbackCertificate(const QString &folder);

} // namespace testsupport
