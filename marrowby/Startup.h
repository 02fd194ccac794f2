#pragma once
// What the service's start-up decides, step by step, for its window BackFace to apply:
// the caller's folder, the stored settings, the mail failure log, the web set-up
// (publishing server share, web-services question, site code), the mode and SMS
// displays, the main program's settings and the library log.

#include <QString>

#include <cstdint>

namespace marrowby {

class ServiceView;

// The answers to the web-services question as Web_Services holds them.
inline constexpr int WebServicesNotAnswered = 0;
inline constexpr int WebServicesYes = 6;
inline constexpr int WebServicesNo = 7;

// Sets DNPath to ownFolder; only when that is empty, to the caller's recorded App Paths
// folder (the first key, then the second). When DNPath is still empty, shows "Dunmere is
// not installed." with "DNPath = " as a critical error and gives false: the program
// ends.
bool findCallerFolder(const QString &ownFolder);

// SMSPath from the caller's settings, Site_Code and Web_Services from the service's.
void readStartupSettings();

// Deletes the mail failure log "vantaemail.txt" of the program folder when it exists.
void deleteMailFailureLog();

// The web set-up. With Web_Services 0 or 6 the share is mapped; when it is reachable
// and no site code is stored, the question "Remote Web Server detected. ..." is asked
// and its answer stored under WebServices, a Yes asking for the site code
// (Get_Site_Code); the share is released again in every case. When no drive could be
// mapped, Site_Code is empty for this run (the stored code is kept). False when the
// site-code entry was left empty or cancelled: the program ends.
bool webSetup(ServiceView *view = nullptr);

// The mode label: "Email Mode" without a site code, "Web / Email Mode" with one, when
// the site code label shows the code too.
struct ModeDisplay {
    QString caption;
    bool showSiteCode = false;
};
ModeDisplay modeDisplay(const QString &siteCode);
// The mode label after a failed posting: "Web / Email Mode - posting failed".
QString postingFailedCaption(const QString &siteCode);

// The SMS label's caption when the SMS folder exists: "SMS", CR LF, "Path".
inline const QString SmsLabelCaption = QStringLiteral("SMS\r\nPath");
// Whether the SMS folder exists (its levels found without regard to letter case).
bool smsFolderExists(const QString &smsPath);

// The status line while the location list is read at start-up.
inline const QString ReadingDatabaseText = QStringLiteral("Reading Dunmere Database .....");

// Reads the main program's settings (Read_Main_Config). On a failure it logs it, goes
// on with Units "IN" and empty report settings, and gives the text for the status line;
// "" when they were read.
QString readMainSettings();

// The status line between sweeps and its colour (ServiceColour).
struct StatusLine {
    QString text;
    std::uint32_t colour = 0;
};

// What the status line says after each tick, in yellow: a file the sweeps read that is
// missing, with where it was looked for, the call database first (text 1594, nothing to
// sweep); then the alarms of the last sweep the mail server did not take (text 1535, they
// go at the next sweep); then the standards database (text 1595, the reports have no
// limit curves); otherwise "Ready - File Locations = n" in green. The missing standards
// database, which the service only reads (Quillon makes it), goes into the service's log
// once per run.
class IdleStatus {
public:
    StatusLine line(int locationCount, int alarmsWaiting = 0);

private:
    bool standardsLogged_ = false;
};

// The library log "vantaMWdll.log" of the work folder: closed, deleted when it exists
// and opened anew.
QString libraryLogPath();
void restartLibraryLog();

} // namespace marrowby
