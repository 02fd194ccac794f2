#pragma once
// The caller's own settings (application "DUNMERE", section "Startup"; every value is
// text), the background service's site code it reads once, and the folder of the
// text-message files.

#include "common/calldb/CallDb.h"

#include <QString>

namespace dunmere {

inline const QString &SettingsApp = calldb::CallerSettingsApp;
inline const QString &SettingsSection = calldb::CallerSettingsSection;

// The caller's modem line and redial minutes, with their defaults when absent.
struct LineSettings {
    QString port = QStringLiteral("1");           // COMPORT
    QString speed = QStringLiteral("38400");      // COMSPEED
    QString retryMin = QStringLiteral("5");       // MRETRY
    QString modemInit = QStringLiteral("ATS0=1"); // MOINIT
};
LineSettings readLineSettings();
void saveLineSettings(const LineSettings &s);

// USESERIAL as a whole number (0 when absent), and its store.
int readUseSerial();
void saveUseSerial(int value);

// SiteCode of application "Marrowby" (empty: this computer does no web publishing).
QString readSiteCode();

// SMSPATH, always ending in a backslash once stored ("" when none).
using calldb::readSmsPath;

// The answer to "Path for SMS files?": stored with a backslash added when missing, after
// the folder was found or created (one level).
enum class SmsPathOutcome { Cancelled, Saved, Created, Failed };
SmsPathOutcome storeSmsPath(const QString &answer);

} // namespace dunmere
