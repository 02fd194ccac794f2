// The regression grid's rules and its .RGR files: round trips, faulty files,
// the add, remove and clear commands, mark clicks and typed keys.

#include "chart/RegressionGrid.h"
#include "chart/RgrFile.h"

#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Rows of eight text cells are written to and parsed from comma-separated text, stored as files,
// and added to or loaded into a grid of at most 25 rows, where they can be marked and removed. The
// grid keeps the mark in column 0, so field k of a row stands in grid column k + 1, and grid rows
// count from 1. Most tests use the rows made here, which differ by i in number, location and
// distance, so a lost or misplaced row shows up.
chart::RgrRow event(int i)
{
    const QString n = QString::number(i);
    // The remainder keeps the seconds at two digits: event 25 has 10:15:05.
    return {n,          "03-Mar-05", "10:15:0" + QString::number(i % 10),
            "Pit " + n, "250",       QString::number(1000 + i),
            "0.52",     "north wall"};
}

TEST(RgrFile, WritesQuotedFieldsAndCrLf)
{
    const chart::RgrRow row{"12",  "03-Mar-05", "10:15:00", "Pit 3, \"east\"",
                            "250", "1200",      "0,52",     ""};
    // Every field is quoted, even an empty one, so the comma in "Pit 3, ..." and the decimal comma
    // in "0,52" do not split fields. A quote inside a field is doubled.
    EXPECT_EQ(chart::writeRgr({row}),
              QByteArray("\"12\",\"03-Mar-05\",\"10:15:00\",\"Pit 3, "
                         "\"\"east\"\"\",\"250\",\"1200\",\"0,52\",\"\"\r\n"));
}

TEST(RgrFile, RoundTrips)
{
    std::vector<chart::RgrRow> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back(event(i));
    rows[3][3] = "Pit 3, bench \"B\""; // comma and quotes in a location
    rows[4][7] = "";                   // empty cells
    rows[4][1] = "";
    rows[5][6] = "0,52"; // a decimal comma
    const chart::RgrParse back = chart::parseRgr(chart::writeRgr(rows));
    // Lines count from 1, so a badLine of 0 means that none was faulty.
    EXPECT_EQ(back.badLine, 0);
    EXPECT_EQ(back.rows, rows);
}

TEST(RgrFile, ReadsOlderAndLooserLines)
{
    // No doubled quotes, blanks before fields, unquoted fields, LF endings, a blank last line.
    const chart::RgrParse p =
        chart::parseRgr("\"1\", \"d\",\"t\",\"a, b\",250,1200 ,\"0.5\",\"n\"\n\r\n");
    // The final line holds nothing but its line ending; it counts neither as a row nor as a fault.
    EXPECT_EQ(p.badLine, 0);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0], (chart::RgrRow{"1", "d", "t", "a, b", "250", "1200", "0.5", "n"}));
}

TEST(RgrFile, ReportsTheFirstBadLine)
{
    const QByteArray good = chart::writeRgr({event(1)});
    struct Case {
        const char *what;
        QByteArray text;
        int line;
    };
    // The faulty line is placed first, between good ones or last, so that the number reported is
    // really a line number: one good row before the seven fields gives 2, two before the nine
    // fields give 3.
    const Case cases[] = {
        {"seven fields", good + "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"\r\n" + good, 2},
        {"nine fields", good + good + "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\"\r\n",
         3},
        {"an unclosed quote", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\r\n", 1},
        {"text after a closing quote", "\"1\"x,\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"\r\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chart::parseRgr(c.text).badLine, c.line);
    }
}

TEST(RgrFile, StoresAtomicallyAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("blast.rgr");
    // A missing file gives no result at all, as distinct from a parse with a bad line.
    EXPECT_FALSE(chart::readRgrFile(path)); // missing
    ASSERT_TRUE(chart::storeRgrFile(path, {event(1), event(2)}));
    ASSERT_TRUE(chart::storeRgrFile(path, {event(3)})); // replaces
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{"blast.rgr"}); // no temporary file left
    const auto back = chart::readRgrFile(path);
    ASSERT_TRUE(back);
    // The second store replaced the content: events 1 and 2 are gone, not followed by event 3.
    EXPECT_EQ(back->rows, std::vector<chart::RgrRow>{event(3)});

    // The extension is added only where it is lacking, and an empty name stays empty instead of
    // becoming ".rgr".
    EXPECT_EQ(chart::withRgrExtension(dir.filePath("blast")), dir.filePath("blast.rgr"));
    EXPECT_EQ(chart::withRgrExtension(path), path);
    EXPECT_EQ(chart::withRgrExtension(""), "");
    EXPECT_EQ(chart::rgrFilter(), "Quillon Regression Files (*.RGR) |*.RGR");
}

// The grid ---------------------------------------------------------------------

TEST(RegressionGrid, AddStopsAt25)
{
    // The grid starts with 24 rows counted as in use, so the next add fills row 25 and the one
    // after it is refused.
    chart::RegressionGrid g(24);
    EXPECT_TRUE(g.add(event(25)));
    EXPECT_EQ(g.count(), 25);
    EXPECT_EQ(g.cell(25, 4), "Pit 25");
    EXPECT_EQ(g.cell(25, 0), ""); // no mark written
    EXPECT_FALSE(g.add(event(26)));
    EXPECT_EQ(g.countText(), "25");

    std::vector<chart::RgrRow> many;
    for (int i = 1; i <= 26; ++i)
        many.push_back(event(i));
    // Loading 26 rows keeps the first 25 and drops the last.
    g.load(many);
    EXPECT_EQ(g.count(), 25);
    EXPECT_EQ(g.rowsInUse().back(), event(25));
}

TEST(RegressionGrid, RowOfAnEvent)
{
    // The velocity is the fourth cell of the first group but the seventh of the row, behind
    // location, weight and distance.
    EXPECT_EQ(
        chart::regressionRowOf({"12", "03-Mar-05", "10:15:00", "0.52"},
                               {"Pit 3", "250", "1200", "north"}),
        (chart::RgrRow{"12", "03-Mar-05", "10:15:00", "Pit 3", "250", "1200", "0.52", "north"}));
}

TEST(RegressionGrid, RemoveMarkedKeepsTheOthersInOrder)
{
    chart::RegressionGrid g;
    for (int i = 1; i <= 5; ++i)
        g.add(event(i));
    // Row 6 lies beyond the count of 5, so its text must not turn up among the rows in use.
    g.setCell(6, 1, "left over");
    EXPECT_TRUE(g.clickMark(2, 1, 8));
    EXPECT_TRUE(g.clickMark(4, 1, 8));
    g.removeMarked();
    EXPECT_EQ(g.count(), 3);
    // Rows 2 and 4 go and the others move up: event 3 to row 2, event 5 to row 3. Row 4, now
    // beyond the count, must be empty, as checked below.
    EXPECT_EQ(g.rowsInUse(), (std::vector<chart::RgrRow>{event(1), event(3), event(5)}));
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(g.cell(r, 0), "") << r;
    EXPECT_EQ(g.cell(4, 1), "");

    g.clear();
    EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(g.cell(1, 1), "");
}

TEST(RegressionGrid, ClicksOnTheFixedColumnToggleTheMark)
{
    chart::RegressionGrid g;
    g.add(event(1));
    g.add(event(2));
    // The same click on row 3 is refused while the count is 2 and accepted once a third event is
    // there.
    EXPECT_FALSE(g.clickMark(3, 1, 8)); // beyond the count
    g.add(event(3));
    EXPECT_FALSE(g.clickMark(3, 2, 8)); // a cell, not the fixed column
    EXPECT_FALSE(g.clickMark(3, 1, 1));
    EXPECT_TRUE(g.clickMark(3, 1, 8));
    EXPECT_EQ(g.cell(3, 0), "X");
    EXPECT_TRUE(g.clickMark(3, 1, 8));
    // Taking a mark off leaves a blank, not an empty text, so code looking for marks must compare
    // with "X" and not test for emptiness.
    EXPECT_EQ(g.cell(3, 0), " ");
}

TEST(RegressionGrid, KeysEditTheCell)
{
    QString cell;
    for (int key : {'1', '5', '0'})
        cell = *chart::cellAfterKey(cell, key);
    EXPECT_EQ(cell, "150");
    // Key 8 removes the last character and leaves an empty cell empty. Codes 32 to 122 are
    // appended; 31 and 123 lie just outside and, like 13, give no new text.
    EXPECT_EQ(chart::cellAfterKey("150", 8), "15");
    EXPECT_EQ(chart::cellAfterKey("", 8), "");
    EXPECT_EQ(chart::cellAfterKey("a", 32), "a ");
    EXPECT_EQ(chart::cellAfterKey("a", 122), "az");
    EXPECT_FALSE(chart::cellAfterKey("a", 123));
    EXPECT_FALSE(chart::cellAfterKey("a", 31));
    EXPECT_FALSE(chart::cellAfterKey("a", 13));
}

TEST(RegressionGrid, CountBoxAndHeaders)
{
    EXPECT_EQ(chart::RegressionGrid::countOf(""), 0);
    EXPECT_EQ(chart::RegressionGrid::countOf("7"), 7);
    EXPECT_EQ(chart::RegressionGrid::countOf("99"), 25);

    // The table language is shared by the whole program, so the test puts English back at its end;
    // later tests would otherwise read German headers.
    texts::setTableLanguage(texts::Language::English);
    EXPECT_EQ(chart::regressionHeader(0, 1, 0), "XX");
    EXPECT_EQ(chart::regressionHeader(5, 1, 0), "Wgt. Per Delay");
    EXPECT_EQ(chart::regressionHeader(7, 1, 0), "PPV(in/s)");
    EXPECT_EQ(chart::regressionHeader(7, 25.4, 0), "PPV(mm/s)");
    EXPECT_EQ(chart::regressionHeader(7, 25.4, 51200), "PPV(mg)");
    EXPECT_EQ(chart::regressionMinimumWidth(0), 300);
    EXPECT_EQ(chart::regressionMinimumWidth(8), 7500);
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(chart::regressionHeader(6, 1, 0), texts::tableText(texts::Language::German, 1188));
    // Guards the line above: if the German table held the English word, the comparison with the
    // table would pass without proving anything.
    EXPECT_NE(chart::regressionHeader(6, 1, 0), "Distance");
    texts::setTableLanguage(texts::Language::English);
}

} // namespace
