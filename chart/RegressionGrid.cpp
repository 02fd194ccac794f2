/*
 * Keeps the event rows of the regression in a fixed array, with a count saying how many rows from
 * the top are in use. Callers number rows from 1 and the accessors shift them to the array's base
 * 0. An RgrRow leaves out the mark column, so grid column c is its element c - 1. Removing and
 * loading both rebuild the grid through clear and add, which keeps the used rows contiguous. The
 * free functions supply headers, widths, key handling and the row's position.
 */
#include "chart/RegressionGrid.h"

#include "chart/ChartMapping.h"

#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// The entries of the table below stand in grid column order and must stay in step with MarkCol,
// WeightCol and the other column constants.
struct ColumnSpec {
    int text;     // language table; 0 for the mark column
    int minWidth; // twips
};
constexpr std::array<ColumnSpec, RegressionCols> Columns{{
    {0, 300},
    {1042, 700},  // Event #
    {1043, 1000}, // Date
    {1044, 900},  // Time
    {1137, 2000}, // Location
    {1129, 1300}, // Wgt. Per Delay
    {1188, 900},  // Distance
    {1047, 1300}, // PPV
    {1139, 7500}, // Notes
}};

constexpr int FirstKey = 32; // space
constexpr int LastKey = 122; // "z"

// Only an exact "X" counts as a mark, so a cell that is still empty is as unmarked as one holding
// a blank.
const QString Marked = QStringLiteral("X");
const QString Unmarked = QStringLiteral(" ");

} // namespace

QString regressionHeader(int col, double velFactor, int sampleKind)
{
    if (col == MarkCol)
        return QStringLiteral("XX");
    const QString text = texts::LoadResString(Columns.at(std::size_t(col)).text);
    if (col != VelocityCol)
        return text;
    // Tested before the factor, so acceleration shows "(mg)" whatever velFactor is.
    if (isAcceleration(sampleKind))
        return text + QStringLiteral("(mg)");
    return text + (velFactor == 1 ? QStringLiteral("(in/s)") : QStringLiteral("(mm/s)"));
}

int regressionMinimumWidth(int col)
{
    return Columns.at(std::size_t(col)).minWidth;
}

double chartAreaRowTop(double areaHeight, double rowHeight)
{
    // An area of 10000 with a row of 500 gives 9000; 4000 with 600 gives 3400, since 3600 would
    // cut the row off; 300 with 500 gives 0.
    return std::max(0.0, std::min(0.9 * areaHeight, areaHeight - rowHeight));
}

// An empty text and no value differ: Backspace on an empty cell returns an empty text, while a
// refused key returns nullopt.
std::optional<QString> cellAfterKey(const QString &cell, int keyAscii)
{
    if (keyAscii == KeyBackspace)
        return cell.left(std::max<qsizetype>(cell.size() - 1, 0));
    if (keyAscii >= FirstKey && keyAscii <= LastKey)
        return cell + QChar(keyAscii);
    return std::nullopt;
}

// The values are matched by position to grid columns 1 to 8, so weight, the fifth, lands in
// WeightCol.
RgrRow regressionRowOf(const EventListCells &list, const EventDetailCells &details)
{
    return {list.number,    list.date,        list.time, details.location,
            details.weight, details.distance, list.ppv,  details.notes};
}

int RegressionGrid::countOf(const QString &countBoxText)
{
    const double n = vb::Val(countBoxText);
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // A count of 40 becomes 25 and -3 becomes 0, but an infinite one becomes 0, not 25.
    return std::isfinite(n) ? int(std::clamp(vb::Round(n), 0.0, double(RegressionRows))) : 0;
}

// The row is checked against the array, not the count, so rows below those in use can be reached
// too; at() throws for row 0 or 26.
const QString &RegressionGrid::cell(int row, int col) const
{
    return rows_.at(std::size_t(row - 1)).at(std::size_t(col));
}

void RegressionGrid::setCell(int row, int col, const QString &text)
{
    rows_.at(std::size_t(row - 1)).at(std::size_t(col)) = text;
}

bool RegressionGrid::add(const RgrRow &row)
{
    if (full())
        return false;
    ++count_;
    for (int c = 1; c <= LastCol; ++c)
        setCell(count_, c, row[std::size_t(c - 1)]);
    return true;
}

// The rows are copied out first because load empties the grid. With row 2 of 3 marked, rows 1 and
// 3 become rows 1 and 2, and the count is 2.
void RegressionGrid::removeMarked()
{
    const std::vector<RgrRow> inUse = rowsInUse();
    std::vector<RgrRow> kept;
    for (int r = 1; r <= count_; ++r)
        if (cell(r, MarkCol) != Marked)
            kept.push_back(inUse[std::size_t(r - 1)]);
    load(kept);
}

void RegressionGrid::clear()
{
    rows_ = {};
    count_ = 0;
}

bool RegressionGrid::clickMark(int row, int col, int colSel)
{
    // Column 1 through LastCol is the sign of a whole-row selection; a click on a single cell in
    // column 1 has colSel 1 and is ignored.
    if (row < 1 || row > count_ || col != 1 || colSel != LastCol)
        return false;
    QString &mark = rows_.at(std::size_t(row - 1))[MarkCol];
    mark = mark == Marked ? Unmarked : Marked;
    return true;
}

std::vector<RgrRow> RegressionGrid::rowsInUse() const
{
    std::vector<RgrRow> rows;
    for (int r = 1; r <= count_; ++r) {
        RgrRow row;
        for (int c = 1; c <= LastCol; ++c)
            row[std::size_t(c - 1)] = cell(r, c);
        rows.push_back(row);
    }
    return rows;
}

// Rows beyond the count are included, since fitRegression takes the number of rows to use from its
// count text.
std::vector<RegressionCells> RegressionGrid::fitCells() const
{
    std::vector<RegressionCells> cells;
    for (const Row &row : rows_)
        cells.push_back({row[WeightCol], row[DistanceCol], row[VelocityCol]});
    return cells;
}

// Marks are lost, because clear empties them and add does not write that column. Rows past the
// 25th are dropped without notice to the caller.
void RegressionGrid::load(const std::vector<RgrRow> &rows)
{
    clear();
    for (const RgrRow &row : rows)
        if (!add(row))
            break;
}

} // namespace chart
