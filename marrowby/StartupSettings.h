#pragma once
// The service's own settings of section "Startup" (application "Marrowby").

#include "marrowby/Globals.h"
#include "platform/settings/Settings.h"

namespace marrowby {

inline const QString StartupSection = QStringLiteral("Startup");

// The stored settings of the start-up and the web set-up.
inline const QString SiteCodeKey = QStringLiteral("SiteCode");
inline const QString WebServicesKey = QStringLiteral("WebServices");

inline QString startupSetting(const QString &key, const QString &defaultValue = QString())
{
    return platform::settings::GetSetting(SettingsApp, StartupSection, key, defaultValue);
}

inline bool saveStartupSetting(const QString &key, const QString &value)
{
    return platform::settings::SaveSetting(SettingsApp, StartupSection, key, value);
}

} // namespace marrowby
