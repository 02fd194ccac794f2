// Time of the address book's exchange sort on a list of 2000 rows, by every
// column of the network view and in both directions, against the aim of
// 0.5 s a sort. A benchmark, run by hand: build/bin/address_book_sort_bench

#include "quillon/link/AddressBookSort.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace vxlink;

namespace {

constexpr int Rows = 2000;
constexpr int NetworkColumns = 5;  // serial, location, call address, unlock mask, escape
constexpr double AimSeconds = 0.5;

// Rows whose texts differ in every column and repeat now and then, in mixed
// letter case, as a gateway's list would.
std::vector<BookRow> networkRows()
{
    std::vector<BookRow> rows;
    rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        const int scrambled = (i * 7919) % Rows;
        rows.push_back({{QString(), QStringLiteral("SN%1").arg(scrambled, 5, 10, QLatin1Char('0')),
                         (i % 2 ? QStringLiteral("quarry %1") : QStringLiteral("Quarry %1")).arg(scrambled % 300),
                         QString::number(scrambled * 13 % 9973), QStringLiteral("****"), QStringLiteral("###")},
                        i + 1,
                        QString::number(1000 + i)});
    }
    return rows;
}

} // namespace

int main()
{
    const std::vector<BookRow> unsorted = networkRows();
    bool allWithinAim = true;
    for (int column = 1; column <= NetworkColumns; ++column) {
        for (bool descending : {false, true}) {
            std::vector<BookRow> rows = unsorted;
            QElapsedTimer timer;
            timer.start();
            exchangeSort(rows, column, NetworkColumns, descending);
            const double seconds = timer.nsecsElapsed() / 1e9;
            allWithinAim = allWithinAim && seconds < AimSeconds;
            std::printf("column %d %-10s %6.3f s\n", column, descending ? "descending" : "ascending", seconds);
        }
    }
    std::printf("%s (aim: each sort of %d rows under %.1f s)\n", allWithinAim ? "within the aim" : "SLOWER than the aim",
                Rows, AimSeconds);
    return allWithinAim ? 0 : 1;
}
