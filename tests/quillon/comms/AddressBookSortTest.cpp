// The address book's sort: the direction remembered between heading clicks,
// and the exchange sort that moves each row with its rowid and hidden value.
#include "quillon/comms/AddressBookSort.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

// Runs the sort functions of the address book on rows held in memory, with no window and no
// database. The memory test feeds nextSortOrder a chain of heading clicks, handing the text it
// returns to the next click. The other tests build rows with dialRow, let exchangeSort reorder
// them in place, and read the result back as a list of rowids, which stay unique where the sorted
// texts are equal. A column number is also the index into a row's cells, because cell 0 is the
// hidden column.
constexpr int DialColumns = 4; // gateway mark, company, location, telephone

// A dial row: the hidden column 0, then its four cells.
BookRow dialRow(qint64 rowid, const char *company, const char *location, const char *phone,
                const char *hidden = "")
{
    // The five cells are DialColumns plus the hidden one, so column 4 is the last index the list
    // has.
    return {{QString(), QStringLiteral("N"), QString::fromUtf8(company),
             QString::fromUtf8(location), QString::fromUtf8(phone)},
            rowid,
            QString::fromUtf8(hidden)};
}

std::vector<qint64> rowids(const std::vector<BookRow> &rows)
{
    std::vector<qint64> ids;
    for (const BookRow &row : rows)
        ids.push_back(row.rowid);
    return ids;
}

using Ids = std::vector<qint64>;

} // namespace

// The memory is a number kept as text. An ascending sort by column c leaves c, a descending one
// leaves c - 10, so 3 gives "-7" and 1 gives "-9". Only a memory equal to the clicked column turns
// the direction round; "-7" is not 3, so the third click ascends again.
TEST(AddressBookSortMemory, FollowsTheHeadingClicks)
{
    struct Click {
        const char *what;
        int column;
        bool descending;
        const char *memoryAfter;
    };
    const auto run = [](const char *start, std::initializer_list<Click> clicks) {
        QString memory = QLatin1String(start);
        for (const Click &c : clicks) {
            SCOPED_TRACE(c.what);
            const SortOrder order = nextSortOrder(memory, c.column);
            EXPECT_EQ(order.descending, c.descending);
            EXPECT_EQ(order.gridSortUD, QLatin1String(c.memoryAfter));
            memory = order.gridSortUD;
        }
    };
    // The first sort of either view ascends, so the start value must equal neither 1 nor 2.
    run(InitialGridSortUD, {{"the dial view opens by company", 2, false, "2"},
                            {"location", 3, false, "3"},
                            {"location again", 3, true, "-7"},
                            {"location a third time", 3, false, "3"},
                            {"telephone", 4, false, "4"}});
    run(InitialGridSortUD, {{"the dial view opens by company", 2, false, "2"},
                            {"a first click on company", 2, true, "-8"},
                            {"company again", 2, false, "2"}});
    run(InitialGridSortUD, {{"the network view opens by serial", 1, false, "1"},
                            {"serial", 1, true, "-9"},
                            {"escape", 5, false, "5"}});
    run("", {{"no memory", 3, false, "3"}});
    run("x", {{"a memory that is no number", 3, false, "3"}});
    // Column 0 stays ascending even when the memory already says "0", unlike the columns a user
    // can click.
    run("2", {{"the hidden column", 0, false, "0"}, {"it again", 0, false, "0"}});
}

TEST(AddressBookSort, SortsByUpperCaseTextAndMovesTheWholeRow)
{
    std::vector<BookRow> rows = {
        dialRow(11, "quarry north", "Leeds", "9", "code-a"),
        dialRow(12, "Bridge works", "york", "10", "code-b"),
        dialRow(13, "Quarry East", "Hull", "0113 496", "code-c"),
    };

    // The upper-case keys are BRIDGE WORKS, QUARRY EAST and QUARRY NORTH. Compared by character
    // code, the small q of row 11 would also come last, but the location sort below tells the two
    // apart.
    exchangeSort(rows, 2, DialColumns, false);
    EXPECT_EQ(rowids(rows), (Ids{12, 13, 11}));
    EXPECT_EQ(rows[2].cells, (QStringList{"", "N", "quarry north", "Leeds", "9"}));
    EXPECT_EQ(rows[2].hidden, QStringLiteral("code-a"));

    exchangeSort(rows, 3, DialColumns, true); // location, descending: case ignored
    EXPECT_EQ(rowids(rows), (Ids{12, 11, 13}));

    // "0113 496" comes first because "0" is below "1". Each sort here starts from the order the
    // one before it left.
    exchangeSort(rows, 4, DialColumns, false); // numbers sort as texts: "10" before "9"
    EXPECT_EQ(rowids(rows), (Ids{13, 12, 11}));
    exchangeSort(rows, 4, DialColumns, true);
    EXPECT_EQ(rowids(rows), (Ids{11, 12, 13}));
}

TEST(AddressBookSort, EqualKeysEndWhereTheExchangesLeaveThem)
{
    // Row 21 trades places with the later, smaller 23, passing its equal 22.
    std::vector<BookRow> rows = {dialRow(21, "Bridge", "", ""), dialRow(22, "BRIDGE", "", ""),
                                 dialRow(23, "Abbey", "", "")};
    // A stable sort would give 23, 21, 22. The first row is compared with each later one and
    // exchanged at once, so 21 lands in the place of 23, and the equal pair 22, 21 is then left
    // alone.
    exchangeSort(rows, 2, DialColumns, false);
    EXPECT_EQ(rowids(rows), (Ids{23, 22, 21}));

    rows = {dialRow(31, "Abbey", "", ""), dialRow(32, "abbey", "", ""),
            dialRow(33, "Bridge", "", "")};
    exchangeSort(rows, 2, DialColumns, true);
    EXPECT_EQ(rowids(rows), (Ids{33, 32, 31}));
}

TEST(AddressBookSort, UpperCasesLettersBeyondAscii)
{
    // Upper-casing only ASCII would compare "é" (233) with "É" (201) and keep
    // this order; in upper case both begin "ÉCL" and "A" comes before "U".
    std::vector<BookRow> rows = {dialRow(41, "Écluse", "", ""), dialRow(42, "éclair", "", "")};
    exchangeSort(rows, 2, DialColumns, false);
    EXPECT_EQ(rowids(rows), (Ids{42, 41}));
}

// The company and telephone texts are both out of order, so a column 5 cut back to 4 would swap
// the rows and show up here.
TEST(AddressBookSort, ColumnOutsideTheListMovesNothing)
{
    const std::vector<BookRow> unsorted = {dialRow(51, "Zinc", "", "2", "z"),
                                           dialRow(52, "Alder", "", "1", "a")};
    for (int column : {0, -1, DialColumns + 1}) {
        SCOPED_TRACE(column);
        std::vector<BookRow> rows = unsorted;
        exchangeSort(rows, column, DialColumns, false);
        EXPECT_EQ(rowids(rows), (Ids{51, 52}));
    }
}
