#pragma once
// FtpClient: one FTP account on a server, over libcurl. Remote folders are lists of
// names below the account's root (the folder the login lands in). Every call that
// fails leaves its reason in lastError(): libcurl's text and the server's last reply
// code, never the password.

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::ftp {

enum class TlsMode { Try, Require };

struct FtpServer {
    QString host;
    int port = 21;
    QString user, password;
    TlsMode tls = TlsMode::Try;
    QString caFile;                 // authorities to trust instead of the system's; "" for these
    int connectTimeLimitSeconds = 30;
};

class FtpClient {
public:
    explicit FtpClient(const FtpServer &server);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Logs in and checks the root can be reached.
    bool login();
    // Creates a folder; one that exists already is no failure.
    bool makeFolder(const QStringList &folder);
    // The names in a folder (files and folders); false when it cannot be listed.
    bool listNames(const QStringList &folder, QStringList &names);
    // Stores a local file as name in the folder.
    bool store(const QStringList &folder, const QString &name, const QString &localFile);
    bool remove(const QStringList &folder, const QString &name);

    QString lastError() const { return lastError_; }

private:
    struct Handle;
    bool perform(const QString &url, const QStringList &commands);
    QString urlOf(const QStringList &folder, const QString &name = QString()) const;
    std::unique_ptr<Handle> handle_;
    FtpServer server_;
    QString lastError_;
    QByteArray received_;
};

} // namespace platform::ftp
