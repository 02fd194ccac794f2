#pragma once
// The regression grid's rules, without the grid: 25 event rows of nine text
// columns (0 the mark "X", 1 to 8 event number, date, time, location, weight
// per delay, distance, PPV, notes) and the count of rows in use from row 1.
// The window reads its grid and count box into a RegressionGrid, applies a
// command and writes the result back.

#include "chart/Regression.h"
#include "chart/RgrFile.h"

#include <QString>

#include <array>
#include <optional>

namespace chart {

inline constexpr int RegressionRows = 25;
inline constexpr int RegressionCols = 9;
inline constexpr int MarkCol = 0;
inline constexpr int WeightCol = 5;
inline constexpr int DistanceCol = 6;
inline constexpr int VelocityCol = 7;
inline constexpr int LastCol = 8;
inline constexpr int KeyBackspace = 8;

// The header of a column: "XX" over the marks, else its language text; the
// PPV column ends in its unit, "(mg)" for an acceleration event in memory,
// else "(in/s)" with velFactor 1 and "(mm/s)" otherwise.
QString regressionHeader(int col, double velFactor, int sampleKind);
// Minimum widths in twips; the mark column is always exactly its minimum.
int regressionMinimumWidth(int col);

// The top of the row along the chart area's bottom (the close icon, and on
// the grid screen the regression buttons and the count box, with the grid
// above it): nine tenths down an area `areaHeight` high, or as much higher as
// a row `rowHeight` high needs to lie wholly inside the area, but never above
// its top. In twips.
double chartAreaRowTop(double areaHeight, double rowHeight);

// A cell after a key press: Backspace drops the last character, codes 32 to
// 122 are appended; none for every other key (the cell stays).
std::optional<QString> cellAfterKey(const QString &cell, int keyAscii);

// The row an event of the browser's list adds: its event number, date, time
// and PPV as the list shows them, its details as the event file holds them.
struct EventListCells {
    QString number, date, time, ppv;
};
struct EventDetailCells {
    QString location, weight, distance, notes;
};
RgrRow regressionRowOf(const EventListCells &list, const EventDetailCells &details);

class RegressionGrid {
public:
    using Row = std::array<QString, RegressionCols>;

    // count is the count box's text read as a whole number.
    explicit RegressionGrid(int count = 0) : count_(count) {}
    static int countOf(const QString &countBoxText);

    int count() const { return count_; }
    QString countText() const { return QString::number(count_); }
    bool full() const { return count_ >= RegressionRows; }
    const QString &cell(int row, int col) const; // row 1..25, col 0..8
    void setCell(int row, int col, const QString &text);

    // A row after the last one in use; false when the grid is full.
    bool add(const RgrRow &row);
    // Keeps the unmarked rows of those in use, in order, without marks; the
    // other cells are emptied.
    void removeMarked();
    void clear(); // every cell, the count 0

    // A click with the current cell (row, col) and the selection's last
    // column colSel: a click on the fixed column selects row, columns 1 to
    // 8; on a row in use the mark is toggled ("X" <-> " "). False for any
    // other click.
    bool clickMark(int row, int col, int colSel);

    // The rows in use, columns 1 to 8 (what a file stores, and the fit's cells).
    std::vector<RgrRow> rowsInUse() const;
    std::vector<RegressionCells> fitCells() const; // all 25 rows
    // The rows of a file replace the grid's; at most the first 25.
    void load(const std::vector<RgrRow> &rows);

private:
    int count_ = 0;
    std::array<Row, RegressionRows> rows_{};
};

} // namespace chart
