/*
 * Turns the text of an FTP script into commands and runs them against a server. readScript cuts a
 * line with wordsOf and takes the two lines after an open as user name and password by position
 * alone. runScript hands the commands in order to one Runner, which carries the server data, the
 * logged-in client and the current folder from one to the next. The client is built only at the
 * password, so open, user and password must come in that order. A failed command does not end the
 * run; a bye does.
 */
#include "platform/ftp/FtpScript.h"

#include <QFileInfo>

#include <memory>

namespace platform::ftp {

namespace {

Verb verbOf(const QString &word)
{
    // No word gives Verb::User or Verb::Password: readScript sets these by position, so a line
    // starting with "user" is Unknown unless it is one of the two lines after an open.
    static const QList<QPair<QString, Verb>> verbs = {
        {QStringLiteral("prompt"), Verb::Prompt}, {QStringLiteral("open"), Verb::Open},
        {QStringLiteral("binary"), Verb::Binary}, {QStringLiteral("mkdir"), Verb::Mkdir},
        {QStringLiteral("cd"), Verb::Cd},         {QStringLiteral("send"), Verb::Send},
        {QStringLiteral("delete"), Verb::Delete}, {QStringLiteral("bye"), Verb::Bye}};
    for (const auto &v : verbs)
        if (word.compare(v.first, Qt::CaseInsensitive) == 0)
            return v.second;
    return Verb::Unknown;
}

QString lastComponentOf(const QString &path)
{
    // Both separators count on every system: "C:\out\E1.pdf" gives "E1.pdf". A path that ends in a
    // separator gives "", which send refuses.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.section(QLatin1Char('/'), -1);
}

// The run of one script: the connection and the current remote folder.
class Runner {
public:
    explicit Runner(const ScriptRun &run) : run_(run) {}
    bool execute(const ScriptCommand &command, QString &error);

private:
    bool open(const ScriptCommand &command, QString &error);
    bool connected(QString &error) const;
    bool send(const ScriptCommand &command, QString &error);
    bool remove(const ScriptCommand &command, QString &error);

    // After a failed cd the current folder is not the one the script meant: what names
    // a file or folder relative to it fails until a cd or an absolute path succeeds.
    bool placed(const QString &argument, QString &error) const;

    // Held by reference, so the ScriptRun must outlive the Runner.
    const ScriptRun &run_;
    // Filled over three commands: open sets host, port and TLS, then user and password add theirs
    // before the client is made from it.
    FtpServer server_;
    // Between commands this is non-null only after a login that succeeded, so connected() needs no
    // separate flag.
    std::unique_ptr<FtpClient> client_;
    // Names below the account's root; empty is the root itself.
    QStringList folder_;
    bool lost_ = false;
    bool reached_ = false; // the last open could connect
};

bool Runner::placed(const QString &argument, QString &error) const
{
    if (lost_ && !argument.startsWith(QLatin1Char('\\')) &&
        !argument.startsWith(QLatin1Char('/'))) {
        error = QStringLiteral("no current folder, the last cd failed");
        return false;
    }
    return true;
}

bool Runner::connected(QString &error) const
{
    if (!client_)
        error = QStringLiteral("not connected");
    return bool(client_);
}

bool Runner::open(const ScriptCommand &command, QString &error)
{
    if (command.words.isEmpty() || command.words.size() > 2) {
        error = QStringLiteral("open needs a host and an optional port");
        return false;
    }
    // Starting from a fresh FtpServer drops the user and password of an earlier open and puts the
    // port back to its default.
    server_ = {};
    server_.host = command.words[0];
    server_.tls = run_.tls;
    server_.caFile = run_.caFile;
    bool ok = true;
    // toInt clears ok for text that is no number; "70000" parses but is caught by the range check.
    if (command.words.size() == 2)
        server_.port = command.words[1].toInt(&ok);
    if (!ok || server_.port <= 0 || server_.port > 65535) {
        error = QStringLiteral("bad port");
        return false;
    }
    client_.reset();
    folder_.clear();
    lost_ = false;
    // This only probes the address. The connection that carries the commands is made by FtpClient
    // at the password line, and reached_ tells user and password whether to go on.
    reached_ = canConnect(server_.host, server_.port, server_.connectTimeLimitSeconds, error);
    return reached_;
}

bool Runner::send(const ScriptCommand &command, QString &error)
{
    if (command.words.size() != 1) {
        error = QStringLiteral("send needs one local file");
        return false;
    }
    // The mapped path is only for reading the file; the name on the server comes from the path as
    // the script wrote it, so the mapping cannot change it.
    const QString local = run_.localPath ? run_.localPath(command.words[0]) : command.words[0];
    const QString name = lastComponentOf(command.words[0]);
    if (name.isEmpty() || name == QLatin1String("..") || !QFileInfo(local).isFile()) {
        error = QStringLiteral("no such local file");
        return false;
    }
    if (!client_->store(folder_, name, local)) {
        error = client_->lastError();
        return false;
    }
    return true;
}

// The server file whose name matches without regard to letter case.
bool Runner::remove(const ScriptCommand &command, QString &error)
{
    QStringList names;
    // Joining the words lets a name with blanks go unquoted: delete E 1.pdf looks for "E 1.pdf".
    // Several blanks in a row become one unless they are quoted.
    const QString target = command.words.join(QLatin1Char(' '));
    if (target.isEmpty() || target.contains(QLatin1Char('/')) ||
        target.contains(QLatin1Char('\\')) || target == QLatin1String("..")) {
        error = QStringLiteral("delete needs one file name");
        return false;
    }
    if (!client_->listNames(folder_, names)) {
        error = client_->lastError();
        return false;
    }
    // The delete uses the server's own spelling, not the script's: "e1.PDF" in the script removes
    // a listed "E1.pdf". The first match decides, even when its removal fails.
    for (const QString &name : names)
        if (name.compare(target, Qt::CaseInsensitive) == 0) {
            if (client_->remove(folder_, name))
                return true;
            error = client_->lastError();
            return false;
        }
    error = QStringLiteral("no such server file");
    return false;
}

bool Runner::execute(const ScriptCommand &command, QString &error)
{
    switch (command.verb) {
    case Verb::Prompt:
        return true;
    case Verb::Binary: // every transfer is binary
        return connected(error);
    case Verb::Bye:
        if (!connected(error))
            return false;
        client_.reset();
        return true;
    case Verb::Open:
        return open(command, error);
    case Verb::User:
        server_.user = command.words.value(0);
        if (!reached_)
            error = QStringLiteral("not connected");
        return reached_;
    case Verb::Password:
        server_.password = command.words.value(0);
        if (!reached_) {
            error = QStringLiteral("not connected");
            return false;
        }
        // FtpClient takes a copy of server_, so the password has to be in place before this line.
        client_ = std::make_unique<FtpClient>(server_);
        if (client_->login())
            return true;
        error = client_->lastError();
        // Dropping the client makes the commands after a refused login fail as "not connected".
        client_.reset();
        return false;
    case Verb::Mkdir:
    case Verb::Cd: {
        QStringList folder;
        if (!connected(error))
            return false;
        if (command.words.size() != 1 || !remoteFolderOf(folder_, command.words[0], folder)) {
            error = QStringLiteral("bad remote folder");
            // Only a cd loses the folder; after a failed mkdir the current one is still what the
            // script meant.
            lost_ = lost_ || command.verb == Verb::Cd;
            return false;
        }
        if (!placed(command.words[0], error))
            return false;
        QStringList names;
        // FtpClient sends no CWD, so a cd is tested by listing the folder, and only folder_
        // remembers it. The names themselves are not used.
        const bool ok = command.verb == Verb::Mkdir ? client_->makeFolder(folder)
                                                    : client_->listNames(folder, names);
        if (!ok) {
            error = client_->lastError();
            lost_ = lost_ || command.verb == Verb::Cd;
            return false;
        }
        if (command.verb == Verb::Cd) {
            folder_ = folder;
            lost_ = false;
        }
        return true;
    }
    case Verb::Send:
        // The empty argument is no absolute path, so here placed() fails whenever the last cd was
        // lost.
        return connected(error) && placed(QString(), error) && send(command, error);
    case Verb::Delete:
        return connected(error) && placed(QString(), error) && remove(command, error);
    case Verb::Unknown:
        break;
    }
    error = QStringLiteral("unknown command");
    return false;
}

} // namespace

QStringList wordsOf(const QString &line)
{
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            // A quote also starts a word, so "" gives an empty word, and a quoted part joins what
            // touches it: "a b"c is the one word a bc.
            quoted = !quoted;
            inWord = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to close it, and a quote left open ends here too.
    if (inWord)
        words << word;
    return words;
}

std::vector<ScriptCommand> readScript(const QByteArray &script)
{
    std::vector<ScriptCommand> commands;
    int pendingLogin = 0; // the lines still owed to the last open: 2 user, 1 password
    const QList<QByteArray> lines = script.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString text = QString::fromUtf8(lines[i]);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        ScriptCommand command;
        // Counted from i, so the skipped empty lines still count and the number fits the script as
        // written.
        command.line = i + 1;
        command.text = text;
        // The login lines are taken whole, without wordsOf, so quotes and inner blanks stay part
        // of the name or password. They are taken even if the open will fail when run, which keeps
        // a password from being read as a command and shown in the transcript.
        if (pendingLogin > 0) {
            command.verb = pendingLogin == 2 ? Verb::User : Verb::Password;
            command.words = {text.trimmed()};
            command.text = QStringLiteral("****");
            --pendingLogin;
        } else {
            QStringList words = wordsOf(text);
            // takeFirst needs a word to take: a line that is not blank gives at least one.
            command.verb = verbOf(words.takeFirst());
            command.words = words;
            if (command.verb == Verb::Open)
                pendingLogin = 2;
        }
        commands.push_back(command);
    }
    return commands;
}

QString scriptOfBatch(const QByteArray &batch)
{
    // Trimming removes the final line end, so a line feed still inside means further lines, and
    // the batch is refused.
    const QString line = QString::fromUtf8(batch).trimmed();
    static const QString head = QStringLiteral("ftp -s:");
    if (!line.startsWith(head, Qt::CaseInsensitive) || line.contains(QLatin1Char('\n')))
        return {};
    // Exactly one word may follow, so a path with blanks is accepted only in quotes.
    const QStringList words = wordsOf(line.mid(head.size()));
    return words.size() == 1 ? words[0] : QString();
}

bool remoteFolderOf(const QStringList &current, const QString &argument, QStringList &folder)
{
    QString path = argument;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // From {"a"}, "b\c" gives {"a", "b", "c"} and "\x" gives {"x"}; "/" alone gives the root. On
    // false, folder may hold the parts before the "..", so callers pass a separate list and not
    // their current folder.
    folder = path.startsWith(QLatin1Char('/')) ? QStringList() : current;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            folder << part;
    }
    return true;
}

bool runScript(const std::vector<ScriptCommand> &commands, const ScriptRun &run)
{
    Runner runner(run);
    bool allOk = true;
    for (const ScriptCommand &command : commands) {
        QString error;
        const bool ok = runner.execute(command, error);
        allOk = allOk && ok;
        if (run.transcript)
            run.transcript(command.text +
                           (ok ? QStringLiteral(": ok") : QStringLiteral(": FAILED: ") + error));
        // Ends the run even when the bye itself failed; later commands are neither run nor put in
        // the transcript.
        if (command.verb == Verb::Bye)
            break;
    }
    return allOk;
}

} // namespace platform::ftp
