#pragma once
// The print colours of the report pages, from the Color setting: whether a
// page prints in colour, and the three colours its channels take.

namespace common {
struct SettingsCache;
}

namespace reports {

// Color "Y": true, blue 16711680, red 255, green 2263842; "N": false and 0s;
// any other value leaves the outputs as they were. From the settings in use.
void Get_Print_Colors(bool &Use_Color, long &Color_1, long &Color_2, long &Color_3);
// The same, from the Color of a given settings row.
void Get_Print_Colors(const common::SettingsCache &settings, bool &Use_Color, long &Color_1,
                      long &Color_2, long &Color_3);

} // namespace reports
