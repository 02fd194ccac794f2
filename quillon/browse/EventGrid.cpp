#include "quillon/browse/EventGrid.h"

namespace browse {

bool isFittedColumn(int column) { return column >= ColFile && column < GridColumns; }
double columnWidth(int column, double fittedWidth)
{
    const double minimum = ColumnMinimumWidths[std::size_t(column)];
    return isFittedColumn(column) && fittedWidth > minimum ? fittedWidth : minimum;
}
bool isListedEventFile(const QString&) { return false; }
QString typeLetter(const QString&) { return {}; }
QString stampText(const QString& text) { return text; }
bool isIncompleteEvent(const QString&, const QString&) { return false; }
QStringList eventRowTexts(const QString&) { return QStringList(GridColumns, QString()); }
QString velocityHeaderUnit(double, int) { return {}; }
QString airHeaderUnit() { return {}; }
QStringList gridHeaderTexts(double, int) { return QStringList(GridColumns, QString()); }
SortDirection sortDirection(const QString&, const QString& g) { return {false, g}; }
SortState closingSortState(const QString& c, const QString& g) { return {c, g}; }
bool hasSortKey(int) { return false; }
SortKey sortKey(const QStringList&, int) { return {}; }
bool keyGreater(const SortKey&, const SortKey&) { return false; }
double dateKey(const QString&) { return 0; }
void sortEventTable(GridTable&, int, bool, const std::function<void(double)>&) {}

} // namespace browse
