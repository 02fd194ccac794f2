#pragma once
// Web publishing to the server of the share "SITES" (docs/formats.md "sendpdf.ftp").
// Each sweep in web mode writes the FTP script "sendpdf.ftp" in the program folder
// (owner-only, CR LF line ends, the lines exactly as the command-line FTP client
// reads them) and runs it with FTP_PDF through the batch file "sendpdf.bat" and our
// runner marrowby-ftp, with a time limit. The published call database is a copy with
// every unlock code blanked; the live file is never sent. The FTP user name and
// password never reach a log, a message or a status text.

#include <QString>
#include <QStringList>

#include <functional>

namespace marrowby {

class ServiceView;

// The publishing settings (application "Marrowby", section "Startup").
inline const QString WebServerKey = QStringLiteral("WebServer");       // "host [port]"
inline const QString FtpUserKey = QStringLiteral("FtpUser");           // default the site code
inline const QString FtpPasswordKey = QStringLiteral("FtpPassword");   // default the site code
inline const QString FtpTimeLimitKey = QStringLiteral("FtpTimeLimit"); // seconds, default 600
inline const QString FtpTlsKey = QStringLiteral("FtpTls");       // "try" (default) or "require"
inline const QString FtpCaFileKey = QStringLiteral("FtpCaFile"); // optional authority file
inline constexpr int DefaultFtpTimeLimitSeconds = 600;

// The site-code set-up on the mapped share (drive "M:" and its top folders): asks until
// a code of one to five letters or digits, confirmed and not yet a top folder (letter
// case exact), is given; stores it under SiteCode, makes its folder on the share and
// publishes the call database with the set-up script. "" when the user left the answer
// empty or cancelled: the share is released and the program is to end.
QString Get_Site_Code(const QString &drive, const QStringList &folders,
                      ServiceView *view = nullptr);

// The script being written: its lines, saved with CR LF line ends.
class FtpScript {
public:
    // prompt off, open, user, password, binary and (for a sweep) an empty line.
    void writeHead(bool emptyLineAfterBinary = true);
    void writeLine(const QString &line) { lines_ << line; }
    // The sweep's own lines.
    void writeCustomerFolder(const QString &custCode); // mkdir "\CODE
    void writeChangeFolder(const QString &ftpPath);    // cd \"CODE\path
    void writeSend(const QString &localPath);          // send "path
    bool sends(const QString &localPath) const;        // a send line of it is written
    void writeRootFolder();                            // cd \ (the root)
    // send "DNPath\dunmere.mdb, then bye.
    void writeTail();
    const QStringList &lines() const { return lines_; }
    QByteArray bytes() const;
    // Writes "sendpdf.ftp" in the program folder, owner-only from its creation.
    bool save() const;

private:
    QStringList lines_;
};

// The script's path on this system.
QString ftpScriptPath();
// The batch file's path on this system and its one line.
QString ftpBatchPath();
QByteArray ftpBatchLine();

// Whether a location's CustCode can name a server folder: not empty, no blank, control
// character, quote, "\" or "/" and not "..".
bool publishableCustCode(const QString &custCode);
// Whether a file name can go into a script line: no control character or quote, not "..".
bool publishableFileName(const QString &name);

// The mkdir lines of the location folders missing on the server, as seen on the share
// (drive sitesDrive; nothing when it is empty).
void Make_Location_On_Server(FtpScript &script, const QString &custCode, const QString &graphFolder,
                             const QString &sitesDrive);
// What the sweep tells the report comparison of one location, by upper-cased name.
struct SyncHints {
    QStringList madeThisSweep; // made this sweep or not sent by an earlier run: sent even
                               // when the server's copy has its size
    std::function<bool(const QString &)>
        waitsForAlarm; // absent here until its alarm is sent: kept there
};

// The send lines of the files of the location's "WWW" the server lacks, by name and
// size (a copy of another size, or a report made this sweep, is sent again), and the
// delete lines of server files with no local file, except a report whose alarm waits:
// it keeps its copy until the new one replaces it. A file the script sends already (the
// summary) is not sent twice. A server folder that does not exist yet (its mkdir lines
// come first in this run) lacks every file, so a location's first sweep in web mode
// publishes its reports; a folder that cannot be listed ends the step.
void Sync_ThisLocation_WithMaster(FtpScript &script, const QString &locationFolder,
                                  const QString &ftpPath, const QString &sitesDrive,
                                  const SyncHints &hints = {});

// Writes the batch file, makes the blanked copy of the call database, runs the script
// with the time limit and reports the outcome (log, lblUrgent); removes the script
// and the copy afterwards. True when every command succeeded.
bool FTP_PDF(ServiceView &view);

// Whether a name in the work folder is a copy of the call database made for publishing
// ("dunmere-publish-Ab12Cd.mdb") or one of its temporaries: the run removes its own,
// one stopped on the way leaves them.
bool isPublishingCopy(const QString &name);

// The runner program, a helper the suite ships (beside this program in the build
// folder, platform/fs/ShippedFiles.h; MARROWBY_FTP_RUNNER overrides it).
QString ftpRunnerProgram();

} // namespace marrowby
