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
    QString caFile; // authorities to trust instead of the system's; "" for these
    int connectTimeLimitSeconds = 30;
};

// Whether a connection to host and port can be made within the time limit; why not
// in error.
bool canConnect(const QString &host, int port, int timeLimitSeconds, QString &error);

// The name a file is stored under until it is whole: ".E1.pdf.part" for "E1.pdf".
QString temporaryNameOf(const QString &name);
// The name the server's old copy is moved to while the new one takes its place, on a
// server that renames onto no existing name: ".E1.pdf.old" for "E1.pdf".
QString asideNameOf(const QString &name);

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
    // Stores a local file as name in the folder: under a temporary name first
    // (temporaryNameOf), renamed on the server once the transfer succeeded, so a cut
    // transfer never stands under the name; the temporary file of a failed one is
    // deleted again. A server's copy under the name stays until the new one has taken
    // it: on a server that renames onto no existing name the old copy goes aside
    // (asideNameOf) for the rename, and back when the rename still fails.
    bool store(const QStringList &folder, const QString &name, const QString &localFile);
    bool remove(const QStringList &folder, const QString &name);

    QString lastError() const { return lastError_; }

private:
    struct Handle;
    bool perform(const QString &url, const QStringList &commands, const QStringList &after = {});
    QString urlOf(const QStringList &folder, const QString &name = QString()) const;
    // Raw commands alone, from the account's root; a "*" before one ignores its failure.
    bool sendCommands(const QStringList &commands);
    bool replaceAside(const QStringList &folder, const QString &name);
    std::unique_ptr<Handle> handle_;
    FtpServer server_;
    QString lastError_;
    QByteArray received_;
    bool renameFailed_ = false; // the last request's transfer succeeded, a command after it failed
};

} // namespace platform::ftp
