/*
 * Works out the direction of an address book sort and carries it out on the rows in memory.
 * nextSortOrder reads the remembered sort and returns the new direction with the text to remember,
 * which the caller must store for the next click; exchangeSort then orders the rows.
 */
#include "quillon/comms/AddressBookSort.h"

#include <utility>

namespace comms {

SortOrder nextSortOrder(const QString &gridSortUD, int column)
{
    const int memory = gridSortUD.trimmed().toInt(); // not a number reads as 0
    const QString columnText = QString::number(column);
    // For column 4 the memory runs "4", "-6", "4": -6 + 10 is 4, so the next sort ascends again.
    if (memory < 0 && column == memory + 10)
        return {false, columnText};
    if (gridSortUD == columnText && memory > 0)
        return {true, QString::number(column - 10)};
    return {false, columnText};
}

namespace {

QStringList upperCaseKeys(const std::vector<BookRow> &rows, int column)
{
    QStringList keys;
    keys.reserve(int(rows.size()));
    for (const BookRow &row : rows)
        keys.append(row.cells.value(column).toUpper());
    return keys;
}

} // namespace

void exchangeSort(std::vector<BookRow> &rows, int column, int lastColumn, bool descending)
{
    if (column < 1 || column > lastColumn)
        return;
    QStringList keys = upperCaseKeys(rows, column);
    const int n = int(rows.size());
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const bool outOfOrder = descending ? keys[j] > keys[i] : keys[i] > keys[j];
            if (outOfOrder) {
                std::swap(rows[i], rows[j]);
                // The keys are built once and must move with their rows, or later comparisons
                // would judge the wrong row.
                keys.swapItemsAt(i, j);
            }
        }
    }
}

} // namespace comms
