/*
 * Turns the Color setting into a flag and three colour numbers, the short form passing
 * Settings_Cache to the longer one.
 */
#include "reports/PrintColors.h"

#include "common/SettingsCache.h"
#include "platform/draw/ColorNumbers.h"

namespace reports {

void Get_Print_Colors(bool &Use_Color, long &Color_1, long &Color_2, long &Color_3)
{
    Get_Print_Colors(common::Settings_Cache, Use_Color, Color_1, Color_2, Color_3);
}

void Get_Print_Colors(const common::SettingsCache &settings, bool &Use_Color, long &Color_1,
                      long &Color_2, long &Color_3)
{
    // The match is case-sensitive, so "y" fits neither branch and callers must initialise the
    // outputs.
    if (settings.Color == QLatin1String("Y")) {
        Use_Color = true;
        Color_1 = draw::vbBlue;
        Color_2 = draw::vbRed;
        Color_3 = draw::ForestGreen;
    } else if (settings.Color == QLatin1String("N")) {
        Use_Color = false;
        Color_1 = Color_2 = Color_3 = 0;
    }
}

} // namespace reports
