/*
 * Works out the service's start-up state: it finds the caller's folder, loads stored settings,
 * settles web or email mode, and supplies the status line and the library log. Much of the result
 * goes into program-wide values such as DNPath, Site_Code, Web_Services and Units, while return
 * values tell the window what to show or whether to end. readStartupSettings has to run before
 * webSetup, which decides by the Web_Services and Site_Code it loaded.
 */
#include "marrowby/Startup.h"

#include "marrowby/Countdown.h"
#include "marrowby/Globals.h"
#include "marrowby/LocationList.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/MainConfig.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/WebPublishing.h"
#include "marrowby/pages/ServiceReports.h"

#include "common/calldb/CallDb.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "texts/TextNumbers.h"
#include "texts/Texts.h"
#include "vxfile/vexal.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace marrowby {
namespace {

using platform::fs::Paths;

// The second key is where 64-bit Windows keeps the entries of 32-bit programs.
const QString AppPathsKeys[] = {
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dunmere.exe"),
    QStringLiteral(
        "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dunmere.exe"),
};

using namespace texts; // the text numbers (texts/TextNumbers.h)

// The text number of a failure and the field it names, if any.
struct FailureText {
    int number;
    const char *field;
};

// The three missing-field states share one text and differ only in the field name that fills its
// "%2". Number 0 means there is nothing to report.
FailureText failureText(MainConfigStatus status)
{
    switch (status) {
    case MainConfigStatus::NoFile:
        return {TextNoConfigFile, nullptr};
    case MainConfigStatus::NoTable:
        return {TextNoConfigTable, nullptr};
    case MainConfigStatus::NoRow:
        return {TextNoConfigRow, nullptr};
    case MainConfigStatus::NoComType:
        return {TextNoConfigField, "comType"};
    case MainConfigStatus::NoUnits:
        return {TextNoConfigField, "Units"};
    case MainConfigStatus::NoGraphs:
        return {TextNoConfigField, "Graphs"};
    case MainConfigStatus::Ok:
        break;
    }
    return {0, nullptr};
}

QString filled(const QString &text, const QString &file, const char *field)
{
    QString out = text;
    out.replace(QStringLiteral("%1"), file);
    // Without a field, a "%2" in the text stays as it is.
    if (field)
        out.replace(QStringLiteral("%2"), QString::fromLatin1(field));
    return out;
}

// The top-level folders of a mapped drive.
QStringList topFolders(const QString &drive)
{
    // The backslash makes "M:" the drive's root; in Windows paths the bare letter means the
    // current folder on that drive.
    return QDir(Paths::fromWindows(drive + QLatin1Char('\\')))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

bool findCallerFolder(const QString &ownFolder)
{
    DNPath = ownFolder;
    for (const QString &key : AppPathsKeys) {
        if (!DNPath.isEmpty())
            break;
        DNPath = Read_Registry_String(HKEY_LOCAL_MACHINE, key, QString());
    }
    if (!DNPath.isEmpty())
        return true;
    platform::dialogs::MsgBox(QStringLiteral("Dunmere is not installed.\r\nDNPath = ") + DNPath,
                              platform::dialogs::vbCritical, QStringLiteral("Critical Error"));
    return false;
}

void readStartupSettings()
{
    SMSPath = calldb::readSmsPath();
    Site_Code = startupSetting(SiteCodeKey);
    // A missing answer reads as "0", so webSetup still tries the share and can ask its question.
    Web_Services = startupSetting(WebServicesKey, QString::number(WebServicesNotAnswered));
}

void deleteMailFailureLog()
{
    const QString path =
        Paths::join(Paths::fromWindows(Program_Folder), QStringLiteral("vantaemail.txt"));
    // Asking exists() first keeps an absent file from being logged as a failed deletion.
    if (QFile::exists(path) && !QFile::remove(path))
        serviceLog(QStringLiteral("Mail failure log not deleted"), path);
}

bool webSetup(ServiceView *view)
{
    const int answer = int(vb::Val(Web_Services));
    QString drive;
    // A stored No (7) skips the mapping, so drive stays empty and the run goes on just as with an
    // unreachable share.
    if (answer == WebServicesNotAnswered || answer == WebServicesYes)
        MWFunctions::Map_Sites_Drive(drive);
    if (drive.isEmpty()) {
        // Only the value in memory is cleared, so modeDisplay gives "Email Mode" for this run and
        // a later start can read the stored code again.
        Site_Code.clear();
        return true;
    }
    // Listed while the drive is still mapped, because Get_Site_Code is handed these folders.
    const QStringList folders = topFolders(drive);
    if (Site_Code.isEmpty()) {
        const int reply = platform::dialogs::MsgBox(
            QStringLiteral(
                "Remote Web Server detected. Will this computer be running Web Services?"),
            platform::dialogs::vbYesNo | platform::dialogs::vbQuestion,
            QStringLiteral("New Marrowby Setup"));
        // The message box's own number is stored: Yes is 6 and No is 7, the values of
        // WebServicesYes and WebServicesNo, so the next start can compare it directly.
        Web_Services = QString::number(reply);
        saveStartupSetting(WebServicesKey, Web_Services);
        if (reply == platform::dialogs::vbYes) {
            Site_Code = Get_Site_Code(drive, folders, view);
            if (Site_Code.isEmpty())
                return false; // the share is released
        }
    }
    MWFunctions::Unmap_Sites_Drive(drive);
    return true;
}

ModeDisplay modeDisplay(const QString &siteCode)
{
    if (siteCode.isEmpty())
        return {QStringLiteral("Email Mode"), false};
    return {QStringLiteral("Web / Email Mode"), true};
}

QString postingFailedCaption(const QString &siteCode)
{
    return modeDisplay(siteCode).caption + QStringLiteral(" - posting failed");
}

bool smsFolderExists(const QString &smsPath)
{
    // A blank path counts as no folder without a lookup, and create=false keeps the check from
    // making the folder it asks about.
    return !smsPath.trimmed().isEmpty() &&
           !Paths::resolveFolder(smsPath, /*create=*/false).isEmpty();
}

QString readMainSettings()
{
    const MainConfigStatus status = Read_Main_Config();
    if (status != MainConfigStatus::Ok) {
        // A failure can come after some fields were filled, for example NoGraphs once Units has
        // been read. The reset drops them, so no half-read settings stay in use.
        Settings_Cache = common::SettingsCache{};
        Settings_Cache.Units = QStringLiteral("IN");
    }
    // Copied after the fallback, so that Units becomes "IN" on a failure.
    Units = Settings_Cache.Units;
    const FailureText failure = failureText(status);
    if (failure.number == 0)
        return {};
    const QString file =
        Paths::join(Paths::fromWindows(Program_Folder), QStringLiteral("KRPCONFIG.mdb"));
    // The log gets the English text whatever the user's language; the status line gets the same
    // message through LoadResString.
    serviceLog(
        filled(texts::tableText(texts::Language::English, failure.number), file, failure.field));
    return filled(texts::LoadResString(failure.number), file, failure.field);
}

StatusLine IdleStatus::line(int locationCount, int alarmsWaiting)
{
    // The first check that hits hides the later ones: with the call database missing and 3 alarms
    // waiting, only the missing database is shown.
    const QString callDatabase = callDatabasePath();
    if (!QFile::exists(callDatabase))
        return {filled(texts::LoadResString(TextNoCallDatabase), callDatabase, nullptr),
                ServiceColour::Yellow};
    if (alarmsWaiting > 0)
        return {filled(texts::LoadResString(TextAlarmsWaiting), QString::number(alarmsWaiting),
                       nullptr),
                ServiceColour::Yellow};
    const QString standards = serviceStandardsDbPath();
    if (!QFile::exists(standards)) {
        // exchange sets the flag and gives its former value, so line() can run at every tick and
        // still log a lasting gap once.
        if (!std::exchange(standardsLogged_, true))
            serviceLog(filled(texts::tableText(texts::Language::English, TextNoStandardsDatabase),
                              standards, nullptr));
        return {filled(texts::LoadResString(TextNoStandardsDatabase), standards, nullptr),
                ServiceColour::Yellow};
    }
    standardsLogged_ = false; // logged again should it go
    return {readyStatusText(locationCount), ServiceColour::Green};
}

QString libraryLogPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("vantaMWdll.log"));
}

void restartLibraryLog()
{
    const QString path = libraryLogPath();
    // Windows does not normally delete a file that is still open, so the library closes its log
    // first. The work folder must exist before the new log is opened in it.
    vexal_CloseLogFile();
    QFile::remove(path);
    Paths::makeWorkFolder();
    vexal_OpenLogFile(QFile::encodeName(path).constData());
}

} // namespace marrowby
