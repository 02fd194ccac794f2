#pragma once
// The event grid's rules without the grid: which files are listed, the texts
// of a row from the event in memory, the header texts with their units, the
// column widths, the sort keys, the sort over a table of texts, and the sort
// direction code kept in GridSortUD.

#include "platform/draw/ColorNumbers.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace browse {

// Columns of the event grid.
enum GridColumn {
    ColMark = 0, // "X" when the user marked the row
    ColType = 1, // "W", "B", "P"
    ColFile = 2,
    ColEventNumber = 3,
    ColDate = 4,
    ColTime = 5,
    ColEndDate = 6, // bar graphs only
    ColEndTime = 7,
    ColPpv = 8,
    ColAir = 9,
    ColVectorSum = 10,
};
constexpr int GridColumns = 11;

// The text of an incomplete value; its cell is painted red.
inline const QString IncompleteText = QStringLiteral("INC");
// The text of a value that is not shown.
inline const QString NotShownText = QStringLiteral("-");
// The summary's start marker in the reader's hexadecimal text.
inline const QString SummaryMarkerHex = QStringLiteral("AABBBBAA");

// Cell colours.
constexpr draw::Color RowColour = draw::vbWhite;
constexpr draw::Color ShownRowColour = draw::LightBlue; // the shown row
constexpr draw::Color IncompleteColour = draw::vbRed;
constexpr draw::Color MarkColumnColour = draw::vbButtonFace;
// The background a sort leaves on a cell of an event row: the mark column
// the button face, an "INC" cell red, every other cell white.
draw::Color sortedCellColour(int column, const QString &text);

// Widths in twips: columns 0 and 1 are fixed, the others are fitted to their
// header and raised to these minimums.
constexpr std::array<double, GridColumns> ColumnMinimumWidths{300,  275, 1400, 700, 1000, 900,
                                                              1000, 900, 1100, 900, 1100};
bool isFittedColumn(int column);
// The width of a column whose header text is `fittedWidth` wide (the text
// width plus six pixels): at least its minimum; columns 0 and 1 keep theirs.
double columnWidth(int column, double fittedWidth);

// True for a file the grid lists: its last four characters, upper-cased,
// are ".VXH", ".VXC", ".VXZ" or ".VX4".
bool isListedEventFile(const QString &name);

// The type letter of an event type: "W" for "0A", "B" for "0B", "P" for
// "0D", empty otherwise.
QString typeLetter(const QString &eventType);

// A date or time text as the grid shows it: "INC" when it begins with "255"
// (time-stamp bytes that were never set).
QString stampText(const QString &text);

// True when a listed file's event number reads "INC": its name does not end
// in "VX4" and the reader's hexadecimal text lacks the summary marker.
bool isIncompleteEvent(const QString &fileName, const QString &receiveBuffer);

// The eleven texts of the row of `fileName` from the event in memory, as the
// listing left it (common::Event_Header, Event_Peaks, Unit_Factors,
// Receive_Buffer, Settings_Cache.Graphs and Print_VS, the psimb setting).
// Column 0 is empty. Numbers carry the user's decimal separator.
QStringList eventRowTexts(const QString &fileName);

// The velocity unit of the PPV header: "(mg)" for Sample_Kind 51200, else
// "(in/s)" when the display factor is 1, "(mm/s)" otherwise.
QString velocityHeaderUnit(double velFactor, int sampleKind);
// The air unit of the Air header: "mb" when the psimb setting reads 1, else
// "dBL".
QString airHeaderUnit();
// The eleven header texts, from the language table, for the event read last.
QStringList gridHeaderTexts(double velFactor, int sampleKind);

// ---- Sort ----------------------------------------------------------------

// The direction of a sort by ColToSort with the code GridSortUD, and the code
// kept after it: the code is c after an ascending sort by column c and c - 10
// after a descending one.
struct SortDirection {
    bool descending = false;
    QString gridSortUD;
};
SortDirection sortDirection(const QString &colToSort, const QString &gridSortUD);

// The sort state the window stores when it closes: both texts rewritten as
// the shortest text of their numbers, then the code pre-toggled as a sort
// would (so the next start, whose first sort toggles once, shows the same
// order).
struct SortState {
    QString colToSort;
    QString gridSortUD;
};
SortState closingSortState(const QString &colToSort, const QString &gridSortUD);

// A row's key for a sort by `column`: a text for column 1, a number for the
// others (dates as day numbers). Columns 0 and outside 1..10 have no key.
struct SortKey {
    bool isText = false;
    QString text;
    double number = 0;
};
bool hasSortKey(int column);
SortKey sortKey(const QStringList &row, int column);
// The same from a row's texts by column, as `cell` gives them.
SortKey sortKey(const std::function<QString(int column)> &cell, int column);
bool keyGreater(const SortKey &a, const SortKey &b);

// The day number of a "DD-Mon-YY" date text, the month in the user's language
// or in English upper case; years 00-29 are 20xx, 30-99 19xx. "INC" and any
// text that is not such a date sort as the earliest.
double dateKey(const QString &text);

// The grid's sort over rows of eleven texts: ascending or descending by the
// key of `column`, each key computed once; rows with equal keys keep the
// order they had (a stable sort), and a column without a key moves nothing.
// `progress`, when set, is called with the percent i / (rows + 1) x 100
// after the key of row i (1 to rows - 1).
using GridTable = std::vector<QStringList>;
void sortEventTable(GridTable &rows, int column, bool descending,
                    const std::function<void(double percent)> &progress = {});
// The same sort's order over `rows` rows whose texts `cell(row, column)`
// gives, the rows left where they are: the sorted row i is row order[i].
using CellOfRow = std::function<QString(std::size_t row, int column)>;
std::vector<std::size_t> sortedEventOrder(std::size_t rows, const CellOfRow &cell, int column,
                                          bool descending,
                                          const std::function<void(double percent)> &progress = {});

} // namespace browse
