#pragma once
// The address book's sort as pure rules: the direction a heading click asks
// for, remembered as a whole number in the hidden box GridSortUD, and the
// exchange sort of the list's rows.

#include <QString>
#include <QStringList>

#include <vector>

namespace comms {

// GridSortUD holds c after an ascending sort by column c and c - 10 after a
// descending one; each session starts from this value.
inline constexpr char InitialGridSortUD[] = "-6";

struct SortOrder {
    bool descending = false;
    QString gridSortUD; // the memory to keep after this sort
};

// The sort a click on column `column` asks for, given the memory: the first
// click on a heading sorts ascending, each further click on the same heading
// reverses the order.
SortOrder nextSortOrder(const QString &gridSortUD, int column);

// One list row: its cells (column 0 hidden, then 1..n), the rowid of its
// record and a value held outside the cells (a network row's unlock code,
// whose cell shows only a mask). All three move together.
struct BookRow {
    QStringList cells;
    qint64 rowid = 0;
    QString hidden;
};

// Sorts the rows by `column` (1..lastColumn), comparing the cells' texts in
// upper case (any letter, not only ASCII) by character code, so "10" comes
// before "9". It is the list's exchange sort: row i is exchanged with each
// later row j whose key is smaller, which fixes where rows with equal keys
// end. A column outside 1..lastColumn leaves every row in place.
void exchangeSort(std::vector<BookRow> &rows, int column, int lastColumn, bool descending);

} // namespace comms
