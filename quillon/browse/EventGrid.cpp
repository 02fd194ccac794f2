/*
 * Turns the event held in memory into the texts of one grid row, and sorts rows of such texts,
 * without touching a grid. eventRowTexts reads the shared common records, so it has to run after
 * an event is loaded and before another replaces it. Sorting works back from the shown texts:
 * sortKey turns a cell into a comparable key, sortedEventOrder arranges row numbers by those keys,
 * and sortEventTable moves the rows. sortDirection separately decides whether a sort ascends or
 * descends and which code to remember.
 */
#include "quillon/browse/EventGrid.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/RecordSpan.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace browse {

namespace {

constexpr int FileText = 1041; // 1041..1046: File, Event #, Date, Time, End Date, End Time
constexpr int PpvText = 1047;
constexpr int AirText = 1048;
constexpr int VectorSumHeaderText = 1049;
constexpr int AccelerationKind = 51200;

// The setting is read afresh on each call, so cells and header can differ in unit if it changes
// between filling one and the other. With no stored value the default "0" selects decibels.
bool psimbIsMillibar()
{
    const QString psimb =
        platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                       QStringLiteral("psimb"), QStringLiteral("0"));
    return vb::Val(psimb) == 1;
}

// Column 9: the air reading in the display unit, or "-" for a bar graph
// whose air is not shown.
QString airColumnText()
{
    if (common::Event_Header.Event_Type == QLatin1String("0B") &&
        common::graphsFlag(2) == QLatin1String("N"))
        return NotShownText;
    // The unit that belongs to the value is not used here; the column header shows it through
    // airHeaderUnit.
    QString value, unit;
    if (psimbIsMillibar()) {
        value = vb::CStr(common::Event_Peaks.Air_Peak);
        common::Convert_Air_Units(false, value, unit);
    } else {
        value = common::Event_Peaks.Air_dB;
        common::Convert_Air_Units(true, value, unit);
    }
    return vb::shownNumberText(value);
}

double leadingNumber(QString text)
{
    return vb::Val(text);
}

// The day number of a date that sorts before every real date.
constexpr double EarliestDate = -std::numeric_limits<double>::infinity();

} // namespace

bool isFittedColumn(int column)
{
    return column >= ColFile && column < GridColumns;
}

// Precondition: column is 0 to 10, because the array access is unchecked. For column 2, whose
// minimum is 1400, a fitted width of 1650 gives 1650 and 1200 gives 1400; column 0 stays at 300
// whatever is passed.
double columnWidth(int column, double fittedWidth)
{
    const double minimum = ColumnMinimumWidths[std::size_t(column)];
    return isFittedColumn(column) && fittedWidth > minimum ? fittedWidth : minimum;
}

bool isListedEventFile(const QString &name)
{
    const QString ext = name.right(4).toUpper();
    return ext == QLatin1String(".VXH") || ext == QLatin1String(".VXC") ||
           ext == QLatin1String(".VXZ") || ext == QLatin1String(".VX4");
}

QString typeLetter(const QString &eventType)
{
    if (eventType == QLatin1String("0A"))
        return QStringLiteral("W");
    if (eventType == QLatin1String("0B"))
        return QStringLiteral("B");
    if (eventType == QLatin1String("0D"))
        return QStringLiteral("P");
    return {};
}

QString stampText(const QString &text)
{
    return text.startsWith(QLatin1String("255")) ? IncompleteText : text;
}

bool isIncompleteEvent(const QString &fileName, const QString &receiveBuffer)
{
    return fileName.right(3).toUpper() != QLatin1String("VX4") &&
           !receiveBuffer.contains(SummaryMarkerHex);
}

QStringList eventRowTexts(const QString &fileName)
{
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    const double factor = common::Unit_Factors.Vel_Factor;
    QStringList row(GridColumns, QString());
    row[ColType] = typeLetter(h.Event_Type);
    row[ColFile] = fileName;
    row[ColEventNumber] =
        isIncompleteEvent(fileName, common::Receive_Buffer) ? IncompleteText : h.Event_Number;
    row[ColDate] = stampText(h.Event_Date);
    row[ColTime] = stampText(h.Event_Time);
    // Other event types leave both end cells empty. sortKey depends on that: an empty end date
    // gets a fixed date, while "INC" sorts as the earliest.
    if (h.Event_Type == QLatin1String("0B")) {
        row[ColEndDate] = stampText(h.End_Date);
        row[ColEndTime] = stampText(h.End_Time);
    }
    // The stored peak is scaled only for display. The format keeps one to four decimals, whereas
    // the vector sum below has exactly two.
    row[ColPpv] = vb::FormatShown(p.Peak_Max * factor, QStringLiteral("###0.0###"));
    row[ColAir] = airColumnText();
    row[ColVectorSum] = common::Settings_Cache.Print_VS == QLatin1String("Y")
                            ? vb::FormatShown(p.Vector_Sum * factor, QStringLiteral("##0.00"))
                            : NotShownText;
    return row;
}

QString velocityHeaderUnit(double velFactor, int sampleKind)
{
    // The sample kind is tested first, so the display factor has no influence on an acceleration
    // header.
    if (sampleKind == AccelerationKind)
        return QStringLiteral("(mg)");
    return velFactor == 1 ? QStringLiteral("(in/s)") : QStringLiteral("(mm/s)");
}

QString airHeaderUnit()
{
    return psimbIsMillibar() ? QStringLiteral("mb") : QStringLiteral("dBL");
}

QStringList gridHeaderTexts(double velFactor, int sampleKind)
{
    QStringList headers{QStringLiteral("XX"), QStringLiteral("T")};
    // Relies on the text numbers and the columns running in the same order: column 4 (Date) loads
    // 1041 + 4 - 2 = 1043. Inserting a column between ColFile and ColEndTime would shift every
    // later header.
    for (int column = ColFile; column <= ColEndTime; ++column)
        headers << texts::LoadResString(FileText + column - ColFile);
    headers << texts::LoadResString(PpvText) + velocityHeaderUnit(velFactor, sampleKind);
    // The language text carries its unit as "dBL", which is swapped for the current one; a
    // translation without those letters keeps its text unchanged.
    headers << texts::LoadResString(AirText).replace(QLatin1String("dBL"), airHeaderUnit());
    headers << texts::LoadResString(VectorSumHeaderText);
    return headers;
}

// ---- Sort ----------------------------------------------------------------

SortDirection sortDirection(const QString &colToSort, const QString &gridSortUD)
{
    const double c = vb::Val(colToSort);
    const double g = vb::Val(gridSortUD);
    // The last sort was descending by this same column, so turn back to ascending: code -6 with
    // column 4 gives -6 + 10 = 4, and the new code is "4".
    if (g < 0 && g + 10 == c)
        return {false, colToSort};
    // The last sort was ascending by this column, so descend: "4" becomes "-6". Column 10 becomes
    // "0", which is not negative; the next sort by it reaches the test below and ascends from
    // there. The texts themselves are compared, so both must be written alike.
    if (gridSortUD == colToSort && g > 0)
        return {true, vb::CStr(c - 10)};
    if (c != std::fabs(g))
        return {false, colToSort};
    return {true, gridSortUD};
}

SortState closingSortState(const QString &colToSort, const QString &gridSortUD)
{
    // Rewriting both texts first lets the text comparison in sortDirection succeed when the same
    // number was written in two ways. For "4" and "4" this stores "-6", from which the first sort
    // by column 4 at the next start yields ascending again.
    const QString column = vb::CStr(vb::Val(colToSort));
    const QString code = vb::CStr(vb::Val(gridSortUD));
    return {column, sortDirection(column, code).gridSortUD};
}

draw::Color sortedCellColour(int column, const QString &text)
{
    if (column == ColMark)
        return MarkColumnColour;
    return text == IncompleteText ? IncompleteColour : RowColour;
}

bool hasSortKey(int column)
{
    return column >= ColType && column <= ColVectorSum;
}

// Minus infinity equals itself, so unreadable dates tie and keep their order among themselves.
double dateKey(const QString &text)
{
    const auto day = common::dayNumber(text);
    return day ? double(*day) : EarliestDate;
}

SortKey sortKey(const QStringList &row, int column)
{
    // QStringList::value gives an empty text for a missing column, so a short row is still
    // sortable.
    return sortKey([&row](int c) { return row.value(c); }, column);
}

SortKey sortKey(const std::function<QString(int column)> &cell, int column)
{
    SortKey key;
    const QString text = cell(column);
    switch (column) {
    case ColType:
        key.isText = true;
        key.text = text;
        break;
    case ColFile:
    case ColEventNumber:
        // The bracket becomes a decimal point so that numbered copies follow their original:
        // "00012(1).VXZ" reads as 12.1, between 12 and 13. A text that does not start with a
        // number, such as "INC", counts as 0.
        key.number = leadingNumber(QString(text).replace(QLatin1Char('('), QLatin1Char('.')));
        break;
    case ColDate:
    case ColTime:
        // The Time column takes its key from the Date cell too, so rows of one day tie and keep
        // the order they had.
        key.number = dateKey(cell(ColDate));
        break;
    case ColEndDate:
    case ColEndTime: {
        // a row without an end date sorts as 1 January 2000
        const QString end = cell(ColEndDate);
        key.number = end.isEmpty() ? double(QDate(2000, 1, 1).toJulianDay()) : dateKey(end);
        break;
    }
    case ColPpv:
    case ColAir:
    case ColVectorSum:
        // the shown number, with either decimal separator
        key.number = leadingNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
        break;
    default:
        break;
    }
    return key;
}

// Only a's kind is looked at, so both keys must come from the same column. The comparison must
// stay strict: with "or equal" it would no longer be a valid ordering for std::stable_sort.
bool keyGreater(const SortKey &a, const SortKey &b)
{
    return a.isText ? a.text > b.text : a.number > b.number;
}

std::vector<std::size_t> sortedEventOrder(std::size_t rows, const CellOfRow &cell, int column,
                                          bool descending,
                                          const std::function<void(double)> &progress)
{
    // With 4 rows the reports are 20, 40 and 60 percent; the last row makes none, so 100 is never
    // sent from here.
    auto report = [&](std::size_t done) {
        if (progress && done >= 1 && done < rows)
            progress(double(done) / double(rows + 1) * 100);
    };
    std::vector<std::size_t> order(rows);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Nothing moves, yet progress is still reported as for a real sort.
    if (!hasSortKey(column)) {
        for (std::size_t i = 1; i < rows; ++i)
            report(i);
        return order;
    }
    // Each row's key once; the rows' places are sorted by them.
    std::vector<SortKey> keys;
    keys.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        keys.push_back(sortKey([&](int c) { return cell(i, c); }, column));
        report(i + 1);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the arguments rather than reversing the result, which would also
        // reverse rows with equal keys.
        return descending ? keyGreater(keys[a], keys[b]) : keyGreater(keys[b], keys[a]);
    });
    return order;
}

void sortEventTable(GridTable &rows, int column, bool descending,
                    const std::function<void(double)> &progress)
{
    // The order is complete before any row is moved, since the cell function reads from the same
    // table. Each row number occurs once in it, so no row is moved from twice.
    const std::vector<std::size_t> order = sortedEventOrder(
        rows.size(), [&rows](std::size_t r, int c) { return rows[r].value(c); }, column, descending,
        progress);
    GridTable sorted;
    sorted.reserve(rows.size());
    for (std::size_t r : order)
        sorted.push_back(std::move(rows[r]));
    rows = std::move(sorted);
}

} // namespace browse
