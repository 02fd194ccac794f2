#pragma once
// The FTP script of the command-line FTP client, as the background service writes it
// ("sendpdf.ftp", docs/formats.md), and its run against a server. Only these commands
// are known: prompt (no effect), open host [port] (it fails, and so does the login
// after it, when no connection can be made) with the user-name and password lines after it, binary,
// mkdir, cd, send, delete and bye (binary and bye, like every command that needs the server, fail
// "not connected" without a logged-in connection); empty lines are skipped and any other command
// fails. A double quote only groups and is dropped; one left open runs to the end of the line.
// Remote paths take
// "\" or "/" as separator, a leading one is the account's root; a ".." level is refused. After a
// failed cd, send, delete and a relative mkdir or cd fail until a cd succeeds, so nothing lands in
// (or is deleted from) a folder the script did not mean.

#include "platform/ftp/FtpClient.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::ftp {

enum class Verb { Prompt, Open, User, Password, Binary, Mkdir, Cd, Send, Delete, Bye, Unknown };

struct ScriptCommand {
    int line = 0; // 1-based line number in the script
    Verb verb = Verb::Unknown;
    QStringList words; // the words after the command's own
    QString text;      // the line as written (the user name and password lines: "****")
};

// The words of a line: blanks separate, quotes group and are dropped.
QStringList wordsOf(const QString &line);
// The commands of a script (CR LF or LF line ends).
std::vector<ScriptCommand> readScript(const QByteArray &script);
// The script path of the batch line 'ftp -s:"<path>"' (quotes optional); "" for any
// other batch text.
QString scriptOfBatch(const QByteArray &batch);
// The remote folder after a cd (or the folder a mkdir names) from the current one;
// false for a ".." level.
bool remoteFolderOf(const QStringList &current, const QString &argument, QStringList &folder);

struct ScriptRun {
    TlsMode tls = TlsMode::Try;
    QString caFile;
    // Maps a local path of the script to this system's path.
    std::function<QString(const QString &)> localPath;
    // Receives one transcript line per command, "ok" or "FAILED: reason" added.
    std::function<void(const QString &)> transcript;
};

// Runs the commands; true only when every one of them succeeded.
bool runScript(const std::vector<ScriptCommand> &commands, const ScriptRun &run);

} // namespace platform::ftp
