#pragma once
// Vx200List: the VX200 browser's event list and layout without the window:
// which names of a folder are listed, the grid's columns, the texts of a row
// from the event just read, the window's layout and the "dB" button's answer.

#include "quillon/browse/BrowserLayout.h"

#include <QString>

#include <array>

namespace browse::vx200 {

// A name is listed when its last four characters (E) or its first five (B),
// upper-cased, say so: by its ending, E ".VXB", ".ETB" or ".ETC"; or by its
// start, B "EVENT" or "EPRVE" with E none of ".ETB", ".ETC", ".VXB", ".VXH".
enum class Listing { No, ByEnding, ByStart };
Listing listingOf(const QString &fileName);
inline bool isListedName(const QString &fileName)
{
    return listingOf(fileName) != Listing::No;
}

// Whether a listed file gets its row, given its summary read's result
// (Read_VX200_Event). An ending names an event file, which keeps its row
// even when it cannot be read; a name's start is shared by files that hold
// no event (the scratch file "event" a VX300 download writes), so such a
// file loses its row once read as no event (9). One that cannot be read (7)
// keeps it: it may hold an event, and no event file drops out of sight.
bool keepsRow(Listing listing, int readResult);

inline constexpr int GridColumns = 9;
inline constexpr int ColMark = 0, ColFile = 1, ColEvent = 2, ColDate = 3, ColTime = 4, ColPpv = 7,
                     ColAir = 8;

struct GridColumn {
    QString header;
    double width; // twips
};
// Headers (column 0 "XX", then texts 1041 to 1047 and 1086 "(dBL)") and widths.
std::array<GridColumn, GridColumns> gridColumns();

// An event date as a VX200 record holds it, "DDMonYY" with an English month
// ("02Mar21"), shown with the user's month name as every shown date is
// (platform::app::Month_Name): "02März21" for a German user. Any other text as it is.
QString shownDate(const QString &recorded);

// Columns 2, 3, 4, 7 and 8 of a row from the event in memory (the date as
// shownDate gives it); the others empty.
std::array<QString, GridColumns> rowTexts();

// The window's definition: where the layout starts from. The panel's
// caption, in its large font, has a line of its own above the two rows of
// boxes, so no box covers its foot ("Ereignis"): the panel starts at the
// grid's foot and the rows lie lower, the second where the definition has
// it in the window, the panel's foot as before.
inline constexpr BrowserDesign Design{
    {0, 600, 1935, 2175}, {120, 1200, 1695, 1440}, {2040, 600, 8895, 2175}, {0, 2775, 11775, 840}};
inline constexpr double PanelRow1 = 300, PanelRow2 = 585; // twips in the panel
inline constexpr Place DesignDrives{120, 780, 1695, 315};
inline constexpr double DesignAWaveHeight = 1185;

// The "dB" button's message for the event in memory: the stored air peak
// with its own unit, " = ", the level in dB ("###") and " dBL". A metric
// file's peak (kPa) is turned into psi first; a peak that is not above 0
// shows "N/A" as the level.
QString airLevelMessage();

} // namespace browse::vx200
