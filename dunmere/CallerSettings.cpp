/*
 * Reads and writes the caller's stored settings as text, with get and put fixing the application
 * and section for its own values. The site code is read from another application's settings.
 * storeSmsPath also prepares the folder before it stores the path.
 */
#include "dunmere/CallerSettings.h"

#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace dunmere {
namespace {

QString get(const char *key, const QString &fallback)
{
    return platform::settings::GetSetting(SettingsApp, SettingsSection, QString::fromLatin1(key),
                                          fallback);
}

void put(const char *key, const QString &value)
{
    platform::settings::SaveSetting(SettingsApp, SettingsSection, QString::fromLatin1(key), value);
}

} // namespace

LineSettings readLineSettings()
{
    const LineSettings d;
    // The values are matched to LineSettings by position. All four are QStrings, so reordering the
    // members would mix them up without a compile error.
    return {get("COMPORT", d.port), get("COMSPEED", d.speed), get("MRETRY", d.retryMin),
            get("MOINIT", d.modemInit)};
}

void saveLineSettings(const LineSettings &s)
{
    put("COMPORT", s.port);
    put("COMSPEED", s.speed);
    put("MRETRY", s.retryMin);
    put("MOINIT", s.modemInit);
}

int readUseSerial()
{
    // A stored text that is no whole number also reads as 0.
    return get("USESERIAL", QStringLiteral("0")).toInt();
}

void saveUseSerial(int value)
{
    put("USESERIAL", QString::number(value));
}

QString readSiteCode()
{
    return platform::settings::GetSetting(QStringLiteral("Marrowby"), SettingsSection,
                                          QStringLiteral("SiteCode"));
}

SmsPathOutcome storeSmsPath(const QString &answer)
{
    if (answer.isEmpty())
        return SmsPathOutcome::Cancelled;
    QString path = answer;
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    // The folder is looked up under its local form, while the setting keeps the Windows form:
    // "C:\SMS" is stored as "C:\SMS\".
    const QString local = platform::fs::Paths::fromWindows(path);
    const bool existed = QFileInfo(local).isDir();
    // mkdir does not create missing parents, and it fails when a file has that name. The setting
    // is then left as it was.
    if (!existed && !QDir().mkdir(local))
        return SmsPathOutcome::Failed;
    platform::settings::SaveSetting(SettingsApp, SettingsSection, calldb::SmsPathKey, path);
    return existed ? SmsPathOutcome::Saved : SmsPathOutcome::Created;
}

} // namespace dunmere
