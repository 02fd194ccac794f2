/*
 * Builds the command script that brings the web server's folders in line with the local reports,
 * and runs it through a helper program. A script starts with its head, gains mkdir, cd, send and
 * delete lines, ends with its tail and is saved; only then does FTP_PDF have something to run. The
 * sites drive shows the server's folders as a share, which is compared with the local files to
 * decide which lines are needed. The script names the live call database, but FTP_PDF has a copy
 * with blanked unlock codes sent in its place. Get_Site_Code takes the same path with a script
 * that sends the database alone.
 */
#include "marrowby/WebPublishing.h"

#include "marrowby/Globals.h"
#include "marrowby/LocationList.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/fs/ShippedFiles.h"
#include "platform/shell/RunAndWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

namespace marrowby {

using platform::fs::Paths;

namespace {

// The script's lines open a path with this quote and do not close it. writeSend and sends must
// build their line alike, since sends looks for the whole line.
const QString Q = QStringLiteral("\"");

// A name in a stored (drive-letter) folder: one "\" between them.
QString storedJoin(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('\\')) ? folder + name : folder + QLatin1Char('\\') + name;
}

// The drive comes without a closing backslash: "S:" and the site code "AB1" give "S:\AB1".
QString siteFolderOnShare(const QString &sitesDrive)
{
    return sitesDrive + QLatin1Char('\\') + Site_Code;
}

// The ordinary files of a folder on this system in name order, each name with its
// size; false when it cannot be listed. A folder that does not exist is empty
// when `missingIsEmpty`.
bool filesOf(const QString &storedFolder, QList<QPair<QString, qint64>> &files,
             bool missingIsEmpty = false)
{
    files.clear();
    const QString folder = Paths::resolveFolder(storedFolder, /*create=*/false);
    // Only a folder that truly does not exist may pass as empty. One that is there but cannot be
    // resolved is a failure.
    if (folder.isEmpty())
        return missingIsEmpty && !QFileInfo::exists(Paths::fromWindows(storedFolder));
    // An unreadable folder would list as empty, and Sync_ThisLocation_WithMaster would take an
    // empty local folder as a reason to delete the server's reports.
    if (!QDir(folder).isReadable())
        return false;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        files.append({file.fileName(), file.size()});
    return true;
}

// A line break inside a name would end the script line and turn the rest into a command of its
// own, and a quote would end the quoted path early.
bool hasControlOrQuote(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('"'))
            return true;
    return false;
}

// The old file is removed first because the permissions given to open apply only to a file it
// creates; an existing one would keep its own. The script written this way holds the FTP password.
bool writeOwnerOnly(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

// The call database beside the caller in drive-letter form, as the script's other local
// paths are written (DNPath is a folder of this system).
QString databaseSendPath()
{
    return Paths::toWindows(Paths::join(DNPath, QStringLiteral("dunmere.mdb")));
}

// The name the copy of the call database to publish is made under in the work folder
// (QTemporaryFile puts six letters or digits in place of the X's), and what it leaves
// when stopped: the copy, its backup's temporary (Database::backupFile), the journals of
// either.
const QString PublishingCopyTemplate = QStringLiteral("dunmere-publish-XXXXXX.mdb");
// Must be kept in step with the template above. "dunmere-publish-a1B2c3.mdb" and the same name
// with "-wal" or ".part-journal" match, while the live "dunmere.mdb" does not.
const QString PublishingCopyPattern =
    QStringLiteral("^dunmere-publish-[A-Za-z0-9]{6}\\.mdb(\\.part)?(-journal|-wal|-shm)?$");

// The copy of the call database to publish: every UnlockCode of "Remote Tremlogs"
// blanked. "" when it cannot be made.
QString blankedDatabaseCopy(QTemporaryFile &copy)
{
    // The file belongs to the caller's QTemporaryFile, which deletes it when destroyed, so that
    // object must outlive the run that sends the copy. The work folder has to exist before the
    // file can be created in it.
    copy.setFileTemplate(Paths::join(Paths::workFolder(), PublishingCopyTemplate));
    if (!Paths::makeWorkFolder() || !copy.open())
        return {};
    copy.close(); // owner-only from creation (QTemporaryFile)
    QString error;
    if (!platform::db::Database::backupFile(callDatabasePath(), copy.fileName(), &error)) {
        serviceLog(QStringLiteral("Call database not copied for publishing"), error);
        return {};
    }
    platform::db::Database db;
    // The live table refuses an empty unlock code; the copy takes it.
    if (!db.open(copy.fileName(), false) ||
        !db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON")) ||
        !db.execute(QStringLiteral("UPDATE \"%1\" SET UnlockCode = ''").arg(calldb::CallsTable))) {
        // The empty answer makes FTP_PDF skip the run, so a copy that still holds its codes is not
        // sent.
        serviceLog(QStringLiteral("Unlock codes not blanked, call database not published"),
                   db.lastError());
        return {};
    }
    // Closed before its name is handed out, so that the helper reads a finished file.
    db.close();
    return copy.fileName();
}

} // namespace

namespace {

// One answer to the site-code prompt: the code to confirm, "" to ask again, or the end.
enum class Answer { Confirmed, AskAgain, Quit };

Answer askSiteCode(const QStringList &folders, QString &code)
{
    code = platform::dialogs::InputBox(
        QStringLiteral("Please enter a SITE CODE for this computer:\r\n(5 letters or numbers max.)"
                       "\r\n\r\n(leave empty or CANCEL to quit)"),
        QStringLiteral("New Marrowby Setup"));
    if (code.isEmpty())
        return Answer::Quit;
    // Upper-cased before the check, which accepts capitals and digits only: "ab1" is taken as
    // "AB1".
    code = code.toUpper();
    for (const QChar c : code)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) {
            platform::dialogs::MsgBox(QStringLiteral("Illegal characters used - please try again"),
                                      platform::dialogs::vbOKOnly, QStringLiteral("Error!"));
            return Answer::AskAgain;
        }
    // A code that is too long is asked for again without a message.
    if (code.size() > 5)
        return Answer::AskAgain;
    const int sure = platform::dialogs::MsgBox(QStringLiteral("You keyed: ") + code,
                                               platform::dialogs::vbYesNoCancel,
                                               QStringLiteral("Are you sure?"));
    // Cancel ends the whole set-up, while No only returns to the prompt.
    if (sure == platform::dialogs::vbCancel)
        return Answer::Quit;
    if (sure != platform::dialogs::vbYes)
        return Answer::AskAgain;
    if (folders.contains(code, Qt::CaseSensitive)) {
        platform::dialogs::MsgBox(QStringLiteral("This Marrowby site already exists! Try again."),
                                  platform::dialogs::vbOKOnly, QStringLiteral("Duplicate Site"));
        return Answer::AskAgain;
    }
    return Answer::Confirmed;
}

// The window of a set-up run before the service's window shows anything.
class NoView : public ServiceView {
    void showPdfName(const QString &) override {}
    void showProgress(int) override {}
};

} // namespace

// Repeats the prompt until a code is confirmed or the user quits. Quitting releases the sites
// drive and returns an empty text with no setting changed. After a confirmed code, a failure to
// make the folder, save the script or post is not reported to the caller, who gets the code in any
// case.
QString Get_Site_Code(const QString &drive, const QStringList &folders, ServiceView *view)
{
    QString code;
    for (;;) {
        const Answer answer = askSiteCode(folders, code);
        if (answer == Answer::Quit) {
            MWFunctions::Unmap_Sites_Drive(drive);
            return {};
        }
        if (answer == Answer::Confirmed)
            break;
    }
    // Set before the script is begun: writeHead falls back on Site_Code for both user and
    // password, and the folder on the share is named after it.
    Site_Code = code;
    saveStartupSetting(SiteCodeKey, code);
    FtpScript script;
    script.writeHead(/*emptyLineAfterBinary=*/false);
    if (Paths::resolveFolder(siteFolderOnShare(drive), /*create=*/true).isEmpty())
        serviceLog(QStringLiteral("Site folder not made on the share"), siteFolderOnShare(drive));
    script.writeSend(databaseSendPath());
    script.writeLine(QStringLiteral("bye"));
    NoView none;
    if (script.save())
        FTP_PDF(view ? *view : none);
    return code;
}

// The order is that of the FTP dialogue: the user and password lines answer the questions that
// follow open, and binary precedes the transfers because text mode may alter line ends inside a
// PDF or database.
void FtpScript::writeHead(bool emptyLineAfterBinary)
{
    lines_ << QStringLiteral("prompt off") << QStringLiteral("open ") + startupSetting(WebServerKey)
           << startupSetting(FtpUserKey, Site_Code) << startupSetting(FtpPasswordKey, Site_Code)
           << QStringLiteral("binary");
    if (emptyLineAfterBinary)
        lines_ << QString();
}

void FtpScript::writeCustomerFolder(const QString &custCode)
{
    lines_ << QStringLiteral("mkdir ") + Q + QLatin1Char('\\') + custCode;
}

// Later send and delete lines name no server folder, so they act on the one chosen here.
// "ACME\Sites\North" gives the line cd \"ACME\Sites\North.
void FtpScript::writeChangeFolder(const QString &ftpPath)
{
    lines_ << QStringLiteral("cd \\") + Q + ftpPath;
}

void FtpScript::writeSend(const QString &localPath)
{
    lines_ << QStringLiteral("send ") + Q + localPath;
}

// An exact comparison, letter case included, so the path must be spelt as it was given to
// writeSend.
bool FtpScript::sends(const QString &localPath) const
{
    return lines_.contains(QStringLiteral("send ") + Q + localPath);
}

void FtpScript::writeRootFolder()
{
    lines_ << QStringLiteral("cd \\");
}

// The database goes to whichever server folder is current, so the caller chooses that folder
// before the tail, for instance with writeRootFolder.
void FtpScript::writeTail()
{
    writeSend(databaseSendPath());
    lines_ << QStringLiteral("bye");
}

QByteArray FtpScript::bytes() const
{
    QByteArray out;
    for (const QString &line : lines_)
        out += line.toUtf8() + "\r\n";
    return out;
}

bool FtpScript::save() const
{
    if (writeOwnerOnly(ftpScriptPath(), bytes()))
        return true;
    serviceLog(QStringLiteral("FTP script not written"), ftpScriptPath());
    return false;
}

QString ftpScriptPath()
{
    return Paths::join(Paths::fromWindows(Program_Folder), QStringLiteral("sendpdf.ftp"));
}

QString ftpBatchPath()
{
    return Paths::join(Paths::fromWindows(Program_Folder), QStringLiteral("sendpdf.bat"));
}

QByteArray ftpBatchLine()
{
    return (QStringLiteral("ftp -s:") + Q + ftpScriptPath() + Q).toUtf8();
}

// The code becomes a single folder level at the server's root, so separators and ".." are refused,
// as is white space: "ACME" passes, "AC ME" and "AC\ME" do not.
bool publishableCustCode(const QString &custCode)
{
    if (custCode.isEmpty() || custCode == QLatin1String("..") || hasControlOrQuote(custCode))
        return false;
    for (const QChar c : custCode)
        if (c.isSpace() || c == QLatin1Char('\\') || c == QLatin1Char('/'))
            return false;
    return true;
}

bool publishableFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String("..") && name != QLatin1String(".") &&
           !hasControlOrQuote(name);
}

// Walks down the folder's levels on the share to the first missing one, then writes a mkdir for it
// and each level below, parents first. For "D:\Sites\North" the levels are "Sites\" and
// "Sites\North\". If only "Sites\" exists, the walk stops at k = 2 with one mkdir; if neither
// does, it stops at k = 1 and the loop adds the second. The customer's own folder is left to
// writeCustomerFolder.
void Make_Location_On_Server(FtpScript &script, const QString &custCode, const QString &graphFolder,
                             const QString &sitesDrive)
{
    if (sitesDrive.isEmpty())
        return;
    const QStringList parts = graphFolder.split(QLatin1Char('\\'));
    const int n = int(parts.size()) - 1;
    // Without a backslash in the path there is no level below the drive, and parts[1] would not
    // exist.
    if (n < 1)
        return;
    const QString customerFolder =
        siteFolderOnShare(sitesDrive) + QLatin1Char('\\') + custCode + QLatin1Char('\\');
    QString level = parts[1] + QLatin1Char('\\');
    int k = 1;
    while (k <= n && !Paths::resolveFolder(customerFolder + level, /*create=*/false).isEmpty()) {
        ++k;
        if (k <= n)
            level += parts[k] + QLatin1Char('\\');
    }
    // The walk passed the last level, so the server already has the whole path.
    if (k > n)
        return;
    script.writeLine(QStringLiteral("mkdir ") + Q + QLatin1Char('\\') + custCode +
                     QLatin1Char('\\') + level);
    for (int j = k + 1; j <= n; ++j) {
        level += parts[j] + QLatin1Char('\\');
        script.writeLine(QStringLiteral("mkdir ") + Q + QLatin1Char('\\') + custCode +
                         QLatin1Char('\\') + level);
    }
}

// Compares names and sizes and writes a send for what the server lacks and a delete for what only
// the server has. The cd to ftpPath must already be in the script, since these lines carry no
// folder. If either listing fails nothing is written, because a wrong listing would cause wrong
// deletions.
void Sync_ThisLocation_WithMaster(FtpScript &script, const QString &locationFolder,
                                  const QString &ftpPath, const QString &sitesDrive,
                                  const SyncHints &hints)
{
    if (sitesDrive.isEmpty())
        return;
    // A server folder not made yet is made by this run's mkdir lines: it lacks every file.
    QList<QPair<QString, qint64>> server, local;
    if (!filesOf(siteFolderOnShare(sitesDrive) + QLatin1Char('\\') + ftpPath, server,
                 /*missingIsEmpty=*/true) ||
        !filesOf(storedJoin(locationFolder, QStringLiteral("WWW\\")), local))
        return;
    // Upper-cased keys let a local "e1.pdf" match the server's "E1.PDF".
    QHash<QString, qint64> serverSizes;
    for (const auto &[name, size] : server)
        serverSizes.insert(name.toUpper(), size);
    QSet<QString> localUpper;
    for (const auto &[name, size] : local) {
        // Recorded before any skip below, so a local file that is already up to date or cannot be
        // published still protects its server copy from deletion.
        localUpper.insert(name.toUpper());
        const QString path = storedJoin(locationFolder, QStringLiteral("WWW\\")) + name;
        // An absent name yields -1, which no file size equals, so even an empty local file is seen
        // as missing on the server. A report made in this sweep is sent despite an equal size, as
        // its content may differ. The hint's names must be upper-cased to match.
        const bool whole = serverSizes.value(name.toUpper(), -1) == size &&
                           !hints.madeThisSweep.contains(name.toUpper());
        if (whole || script.sends(path))
            continue; // the server holds it whole, or the sweep's own line sends it
        if (!publishableFileName(name)) {
            serviceLog(
                QStringLiteral("Report not published, its name cannot go into the FTP script"),
                storedJoin(locationFolder, QStringLiteral("WWW")));
            continue;
        }
        script.writeSend(path);
    }
    for (const auto &[name, size] : server) {
        const QString upper = name.toUpper();
        if (localUpper.contains(upper) || !publishableFileName(upper))
            continue;
        // A report deleted until its alarm is sent keeps its server copy until the new one replaces
        // it.
        if (hints.waitsForAlarm && hints.waitsForAlarm(upper))
            continue;
        script.writeLine(QStringLiteral("delete ") + upper);
    }
}

bool isPublishingCopy(const QString &name)
{
    static const QRegularExpression copy(PublishingCopyPattern);
    return copy.match(name).hasMatch();
}

QString ftpRunnerProgram()
{
    const QString overridden = qEnvironmentVariable("MARROWBY_FTP_RUNNER");
    if (!overridden.isEmpty())
        return overridden;
    return platform::fs::shippedFile(platform::fs::Shipped::Helper, QStringLiteral("marrowby-ftp"));
}

// Runs the saved script and returns true only when the helper ended by itself with exit code 0.
// The temporary copy is declared here so that it lasts through the run and is removed on return.
// If the copy could not be made, nothing is run and the outcome shown is a failure.
bool FTP_PDF(ServiceView &view)
{
    view.showStatus(QStringLiteral("Working - Posting to Web Server"), ServiceColour::Red);
    bool posted = false;
    QTemporaryFile copy;
    const QString copyPath = blankedDatabaseCopy(copy);
    if (!writeOwnerOnly(ftpBatchPath(), ftpBatchLine() + "\r\n")) {
        serviceLog(QStringLiteral("FTP batch file not written"), ftpBatchPath());
    } else if (!copyPath.isEmpty()) {
        bool ok = false;
        // A missing, non-numeric, zero or negative setting falls back to the default limit.
        const int limit = startupSetting(FtpTimeLimitKey).toInt(&ok);
        // The option --send-instead is followed by a pair: the database path exactly as the
        // script's send line spells it, then the blanked copy that replaces it.
        QStringList args{ftpBatchPath(),
                         QStringLiteral("--tls"),
                         startupSetting(FtpTlsKey, QStringLiteral("try")),
                         QStringLiteral("--send-instead"),
                         databaseSendPath(),
                         copyPath};
        const QString caFile = startupSetting(FtpCaFileKey);
        if (!caFile.isEmpty())
            args << QStringLiteral("--ca-file") << Paths::fromWindows(caFile);
        // The callback keeps the window responding during the run, which also means that other
        // event handlers can run before this call returns.
        const platform::shell::RunOutcome outcome = platform::shell::runAndWait(
            ftpRunnerProgram(), args, ok && limit > 0 ? limit : DefaultFtpTimeLimitSeconds,
            [] { QCoreApplication::processEvents(); });
        posted = outcome.exited && outcome.exitCode == 0;
        // Tested from the most specific reason down: a run that did not start or ran out of time
        // is also not posted, and would otherwise be logged as a plain failure.
        if (!outcome.started)
            serviceLog(QStringLiteral("FTP runner not started"), ftpRunnerProgram());
        else if (outcome.timedOut)
            serviceLog(QStringLiteral("FTP run stopped at its time limit"));
        else if (!posted)
            serviceLog(QStringLiteral("FTP run failed, see the FTP lines above"));
    }
    // Removed after each outcome, since it contains the login. A further run therefore needs a
    // newly saved script.
    QFile::remove(ftpScriptPath());
    view.showPostingOutcome(posted);
    return posted;
}

} // namespace marrowby
