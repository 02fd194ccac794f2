/*
 * Exercises ui::FlexGrid through its public calls, its Qt model signals and simulated mouse and
 * keyboard input. Two numberings run side by side: the grid's own rows and columns count the fixed
 * ones, while item(), rowCount() and the model count from the first cell that is not fixed. The
 * shared fixture fills a small grid, shows it and logs its mouse signals as strings, so a test can
 * compare contents and the order of events. Current cell and selection are state inside the grid:
 * the cell format setters act on them, so the order in which a test sets Row, Col, RowSel and
 * ColSel matters.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOption>
#include <QtTest/QTest>

#include <set>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"

using namespace ui;

namespace {

// A shown 4-column grid with a heading row and a fixed first column.
struct GridFixture : ::testing::Test {
    // Built afresh for every test, as GoogleTest makes a new fixture object each time; changes
    // made by one test do not reach the next.
    FlexGrid grid;
    // Signals in the order they arrived: "down" and "up" carry the button number, as in "down1"
    // for the left and "down2" for the right button.
    QStringList events;

    // Fills the grid before connecting the signals and waits for the window last, because the
    // simulated mouse input needs a window that is laid out and on the screen.
    void SetUp() override
    {
        grid.resize(600, 400);
        grid.setCols(4);
        // A new grid has two rows. Cutting it to the heading row lets the first AddItem become row
        // 1; otherwise an empty row would stay between the heading and "b.vxz".
        grid.setRows(1);
        grid.setTextMatrix(0, 1, "File");
        grid.setTextMatrix(0, 2, "Peak");
        grid.setTextMatrix(0, 3, "Date");
        // Tabs separate the cells, starting at the fixed column 0. The names mix capitals and
        // small letters, and 10, 9, 100 order differently as numbers and as text; the sort tests
        // depend on both.
        grid.AddItem("1\tb.vxz\t10\tX");
        grid.AddItem("2\ta.vxz\t9\tY");
        grid.AddItem("3\tC.vxz\t100\tZ");
        grid.show();
        QObject::connect(&grid, &FlexGrid::Click, [this] { events << "click"; });
        QObject::connect(&grid, &FlexGrid::DblClick, [this] { events << "dbl"; });
        QObject::connect(&grid, &FlexGrid::MouseDown,
                         [this](int b, int, int, int) { events << QString("down%1").arg(b); });
        QObject::connect(&grid, &FlexGrid::MouseUp,
                         [this](int b, int, int, int) { events << QString("up%1").arg(b); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Texts of one column from top to bottom without the headings: it starts at FixedRows(), so
    // index 0 of the result is grid row 1 here.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, c);
        return out;
    }

    // Takes grid coordinates with the fixed cells included, so mouse(0, 2) clicks the heading of
    // column 2.
    void mouse(int row, int col, Qt::MouseButton b = Qt::LeftButton, bool dbl = false)
    {
        testsupport::clickCell(grid, row, col, b, dbl);
    }
};

} // namespace

// The current cell starts at the first one that is not fixed, (1, 1), rather than at (0, 0).
TEST(FlexGridDefaults, TwoByTwoWithOneFixedRowAndColumn)
{
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
}

// With one fixed row and one fixed column, grid cell (r, c) is item(r - 1, c - 1): TextMatrix(1,
// 1) and item(0, 0) are the same cell. Fixed cells live in the header items instead, shifted along
// their own strip in the same way.
TEST_F(GridFixture, RowZeroIsTheHeadingRowAndCellsCountFromIt)
{
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 2), "Peak");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Peak"); // shown in the heading strip
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");                   // fixed column
    EXPECT_EQ(grid.verticalHeaderItem(0)->text(), "1");
    EXPECT_EQ(grid.TextMatrix(1, 1), "b.vxz");
    EXPECT_EQ(grid.item(0, 0)->text(), "b.vxz");
    EXPECT_EQ(grid.TextMatrix(3, 3), "Z");
    // Outside the grid: nothing read, nothing written, no crash.
    EXPECT_EQ(grid.TextMatrix(4, 0), "");
    EXPECT_EQ(grid.TextMatrix(-1, 0), "");
    grid.setTextMatrix(9, 9, "lost");
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
}

TEST_F(GridFixture, SettingRowsKeepsExistingCells)
{
    grid.setRows(10);
    EXPECT_EQ(grid.TextMatrix(3, 2), "100");
    EXPECT_EQ(grid.TextMatrix(9, 1), "");
    grid.setTextMatrix(9, 1, "last");
    // Leaves rows 0 to 2, so the "last" written into row 9 is cut off before the grid grows to ten
    // rows again.
    grid.setRows(3);
    EXPECT_EQ(grid.TextMatrix(2, 1), "a.vxz");
    grid.setRows(10);
    EXPECT_EQ(grid.TextMatrix(9, 1), ""); // dropped rows come back empty
    grid.setRows(1);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), "File");
    grid.setRows(0);
    EXPECT_EQ(grid.Rows(), 1); // never fewer than the fixed rows
}

// A grid grown one row at a time, and rows added in the middle, with two
// fixed columns: every row has its (empty) heading item, the hidden fixed
// cells follow their rows, and the rows cut off take their cells with them.
TEST(FlexGridGrowth, RowsAddedOneByOneKeepHeadingsAndFixedCells)
{
    // Growing by one row per step, rather than all at once, makes every step create the heading
    // item of its new row.
    FlexGrid g;
    g.setCols(3);
    g.setFixedCols(2);
    g.setRows(1);
    for (int r = 1; r <= 50; ++r) {
        g.setRows(r + 1);
        g.setTextMatrix(r, 0, QString::number(r)); // hidden: not the last fixed column
        g.setTextMatrix(r, 2, QStringLiteral("cell %1").arg(r));
    }
    ASSERT_EQ(g.Rows(), 51);
    // rowCount() leaves out the fixed row, so it is 50 here while Rows() is 51.
    for (int r = 0; r < g.rowCount(); ++r) {
        ASSERT_TRUE(g.verticalHeaderItem(r)) << r;
    }
    // Inserted as row 10, it pushes the former row 10 to 11 and the former row 50 to 51. The
    // hidden column 0 has to shift with them, which the numbers stored there show.
    g.AddItem("a\tb\tc", 10);
    EXPECT_EQ(g.TextMatrix(10, 0), "a");
    EXPECT_EQ(g.TextMatrix(11, 0), "10");
    EXPECT_EQ(g.TextMatrix(51, 0), "50");
    EXPECT_EQ(g.TextMatrix(51, 2), "cell 50");
    EXPECT_TRUE(g.verticalHeaderItem(9));
    // Rows 0 to 19 stay. Row 19 holds "18" because the row inserted at 10 moved every later row
    // down by one.
    g.setRows(20);
    g.setRows(52);
    EXPECT_EQ(g.TextMatrix(19, 0), "18");
    EXPECT_EQ(g.TextMatrix(20, 0), ""); // cut off, then empty again
    EXPECT_EQ(g.TextMatrix(51, 2), "");
    for (int r = 0; r < g.rowCount(); ++r) {
        ASSERT_TRUE(g.verticalHeaderItem(r)) << r;
    }
}

TEST_F(GridFixture, ChangingFixedCountsKeepsEveryCell)
{
    // With no fixed column left, column 0 becomes an ordinary one and the shift between grid and
    // item columns disappears: item(0, 0) is now "1".
    grid.setFixedCols(0);
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    // The heading strip has room for one row and shows the last fixed one, row 1. Header item 1 is
    // therefore "b.vxz", and row 0 is kept without being displayed.
    grid.setFixedRows(2);
    EXPECT_EQ(grid.TextMatrix(0, 1), "File"); // kept though not shown
    EXPECT_EQ(grid.TextMatrix(1, 1), "b.vxz");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "b.vxz");
    EXPECT_EQ(grid.TextMatrix(2, 1), "a.vxz");
    EXPECT_EQ(grid.Rows(), 4);
}

TEST_F(GridFixture, AddItemAndRemoveItem)
{
    // The second argument is the grid row the new item takes. The text has two fields for four
    // columns, so the remaining cells stay empty.
    grid.AddItem("0\tfirst", 1);
    EXPECT_EQ(column(1), QStringList({"first", "b.vxz", "a.vxz", "C.vxz"}));
    EXPECT_EQ(grid.TextMatrix(1, 2), "");
    // After the insertion row 2 is "b.vxz"; its number "1" leaves the fixed column together with
    // it.
    EXPECT_TRUE(grid.RemoveItem(2));
    EXPECT_EQ(column(1), QStringList({"first", "a.vxz", "C.vxz"}));
    EXPECT_EQ(column(0), QStringList({"0", "2", "3"}));
    EXPECT_FALSE(grid.RemoveItem(0)); // a heading row
    EXPECT_FALSE(grid.RemoveItem(9));
    EXPECT_TRUE(grid.RemoveItem(1));
    EXPECT_TRUE(grid.RemoveItem(1));
    EXPECT_FALSE(grid.RemoveItem(1)); // the last data row stays
    EXPECT_EQ(grid.Rows(), 2);
}

TEST_F(GridFixture, SortByColumnMovesWholeRows)
{
    // Marks the row of "b.vxz" with a colour and a tip, so that the loop can tell whether formats
    // travel with the row or stay at their old place.
    grid.setRow(1);
    grid.setCol(2);
    grid.setCellBackColor(0xFFC0C0); // row "b.vxz"
    grid.setCellToolTip(1, 1, "tip b");
    struct Case {
        int col;
        int order;
        QStringList files;
    };
    const Case cases[] = {
        {2, flexSortGenericAscending, {"a.vxz", "b.vxz", "C.vxz"}}, // 9, 10, 100
        {2, flexSortNumericDescending, {"C.vxz", "b.vxz", "a.vxz"}},
        {2, flexSortStringAscending, {"b.vxz", "C.vxz", "a.vxz"}}, // "10" < "100" < "9"
        {1, flexSortStringNoCaseAscending, {"a.vxz", "b.vxz", "C.vxz"}},
        {1, flexSortStringAscending, {"C.vxz", "a.vxz", "b.vxz"}}, // capitals first
        {1, flexSortGenericDescending, {"C.vxz", "b.vxz", "a.vxz"}},
    };
    // Each sort starts from the order the previous one left. The expected lists hold all the same,
    // since no two rows share a key in the sorted columns and ties cannot occur.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        grid.Sort(c.col, c.order);
        EXPECT_EQ(column(1), c.files);
        // List index to grid row: in the first case "b.vxz" is at index 1, so its formats must be
        // found in row 2.
        const int bRow = int(c.files.indexOf("b.vxz")) + 1;
        EXPECT_EQ(grid.cellBackColorAt(bRow, 2), 0xFFC0C0);
        EXPECT_EQ(grid.cellToolTip(bRow, 1), "tip b");
        EXPECT_EQ(grid.TextMatrix(bRow, 0), "1"); // the fixed column moves along
    }
    EXPECT_EQ(grid.TextMatrix(0, 1), "File"); // headings stay put
}

TEST_F(GridFixture, ReorderedRowsTakeTheirCellsAndTheBackgroundTheRuleGives)
{
    grid.setRows(5); // row 4 never written: its cells have no item
    grid.setRow(1);
    grid.setCol(2);
    grid.setCellBackColor(0xFFC0C0); // "b.vxz"'s peak, highlighted
    grid.setCellToolTip(1, 1, "tip b");
    // The rule receives column and text, and its answer replaces the cell's colour. "Y" stands in
    // the row of "a.vxz", which ends up as row 2, so that is where 0x00FFFF is expected.
    const auto back = [](int col, const QString &text) -> ColorNumber {
        return col == 0 ? 0xC0C0C0 : text == "Y" ? 0x00FFFF : 0xFFFFFF;
    };
    // Watched from here on, so the changes made while preparing the rows are not counted.
    QSignalSpy cellChanges(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy headingChanges(grid.model(), &QAbstractItemModel::headerDataChanged);
    // Entry i names the old offset, counted from the first row given, of the row that moves to
    // place i. Offset 3 is the empty row 4, 1 is "a.vxz", 0 is "b.vxz" and 2 is "C.vxz".
    grid.reorderRows(1, {3, 1, 0, 2}, back); // the empty row first, then a, b, C
    EXPECT_EQ(cellChanges.count(), 1) << "the whole move is one change to the views";
    EXPECT_EQ(headingChanges.count(), 1);
    EXPECT_EQ(column(1), QStringList({"", "a.vxz", "b.vxz", "C.vxz"}));
    EXPECT_EQ(column(0), QStringList({"", "2", "1", "3"})); // the fixed column moves along
    EXPECT_EQ(grid.cellToolTip(3, 1), "tip b");
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.cellBackColorAt(r, 0), 0xC0C0C0);
        EXPECT_EQ(grid.cellBackColorAt(r, 2), 0xFFFFFF) << "the highlight is the rule's now";
        EXPECT_EQ(grid.cellBackColorAt(r, 3), r == 2 ? 0x00FFFF : 0xFFFFFF);
    }
    EXPECT_EQ(grid.TextMatrix(0, 1), "File"); // headings stay put

    // The offsets refer to the present order "", a, b, C, not to the original one, so the result
    // is a, b, C, "".
    grid.reorderRows(1, {1, 2, 3, 0}); // without a rule the colours travel too
    EXPECT_EQ(column(3), QStringList({"Y", "X", "Z", ""}));
    EXPECT_EQ(grid.cellBackColorAt(1, 3), 0x00FFFF);
}

TEST_F(GridFixture, RowsWrittenTogetherAreOneChange)
{
    QSignalSpy cellChanges(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy headingChanges(grid.model(), &QAbstractItemModel::headerDataChanged);
    // The callback is handed the grid row, hence "10" for row 1, and fills the faces from column 0
    // on. Two faces leave columns 2 and 3 as they were.
    grid.writeRows(1, 3, 0, [](int row, std::vector<FlexGrid::CellFace> &cells) {
        cells = {{QString::number(10 * row), 0xC0C0C0}, {QStringLiteral("r%1").arg(row), 0}};
    });
    EXPECT_EQ(cellChanges.count(), 1);
    EXPECT_EQ(headingChanges.count(), 1);
    EXPECT_EQ(column(0), QStringList({"10", "20", "30"}));
    EXPECT_EQ(column(1), QStringList({"r1", "r2", "r3"}));
    EXPECT_EQ(column(2), QStringList({"10", "9", "100"})) << "cells beyond the faces kept";
    EXPECT_EQ(grid.cellBackColorAt(2, 0), 0xC0C0C0);
}

TEST_F(GridFixture, SortOfTheSelectionByItsColumns)
{
    grid.setRow(2);
    grid.setCol(2); // setting Row or Col collapses the selection: RowSel last
    grid.setRowSel(3);
    // Without a column argument the sort covers the selected rows and takes its key from the
    // selected column: rows 2 and 3 hold 9 and 100, so descending order swaps them.
    grid.Sort(flexSortNumericDescending);
    EXPECT_EQ(column(1), QStringList({"b.vxz", "C.vxz", "a.vxz"})); // row 1 untouched
}

TEST_F(GridFixture, CellColoursAreColourNumbersOfTheCurrentCell)
{
    grid.setRow(2);
    grid.setCol(3);
    grid.setCellBackColor(0xFFC0C0);
    grid.setCellForeColor(255);
    EXPECT_EQ(grid.CellBackColor(), 0xFFC0C0);
    EXPECT_EQ(grid.cellBackColorAt(2, 3), 0xFFC0C0);
    // A colour number keeps red in its lowest byte and blue in its highest: 0xFFC0C0 is blue 255,
    // green 192, red 192.
    EXPECT_EQ(grid.item(1, 2)->background().color(), QColor(192, 192, 255));
    EXPECT_EQ(grid.cellForeColorAt(2, 3), 255);
    EXPECT_EQ(grid.cellBackColorAt(2, 2), 0); // neighbours keep the grid's colour
    EXPECT_EQ(grid.cellBackColorAt(1, 3), 0);
    // Zero means "no colour of its own" and not black: the brush is removed and the cell falls
    // back to the grid's colour.
    grid.setCellBackColor(0);
    EXPECT_EQ(grid.item(1, 2)->background().style(), Qt::NoBrush);

    // Repeat fill colours the whole selection.
    grid.setFillStyle(flexFillRepeat);
    // Row and Col come first, as setting either would collapse a selection made earlier. The fill
    // then covers rows 1 to 3 of columns 1 and 2, and column 3 lies outside it.
    grid.setRow(1);
    grid.setCol(1);
    grid.setRowSel(3);
    grid.setColSel(2);
    grid.setCellBackColor(65535);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid.cellBackColorAt(r, 1), 65535);
        EXPECT_EQ(grid.cellBackColorAt(r, 2), 65535);
        EXPECT_EQ(grid.cellBackColorAt(r, 3), 0);
    }
}

// The style draws a heading section from a pixmap it caches under the
// section's palette. A fixed cell with a colour of its own must be drawn
// with the same palette at every paint, or each repaint stores new pixmaps
// (the browser's coloured mark column, repainted at each mark a
// transcription clears, filled the pixmap cache to its limit).
TEST_F(GridFixture, ColouredFixedCellsAreDrawnWithOnePalettePerColourAtEveryPaint)
{
    struct PaletteRecorder : QProxyStyle {
        // Keys of the palettes seen while drawing sections; the set drops repeats, so its size is
        // the number of distinct palettes. It is mutable because drawControl is const.
        mutable std::set<qint64> palettes;
        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const override
        {
            if (element == CE_HeaderSection)
                palettes.insert(option->palette.cacheKey());
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    } recorder;
    QHeaderView &marks = *grid.verticalHeader();
    marks.setStyle(&recorder);
    grid.setFillStyle(flexFillRepeat);
    grid.setRow(1);
    grid.setCol(0);
    grid.setRowSel(2);
    grid.setCellBackColor(0xC0C0C0);
    // Collapses the selection to row 3, so the second colour does not spread over rows 1 and 2.
    // All three sections now have a colour, and no default palette enters the count.
    grid.setRow(3);
    grid.setCellBackColor(0xFFC0C0);
    for (int paint = 0; paint < 10; ++paint) {
        // Goes round rows 1, 2, 3 and alternates "" with "X". As three is odd, a row gets the
        // other text at its next turn, so every write is a real change.
        grid.setTextMatrix(1 + paint % 3, 0, paint % 2 ? QStringLiteral("X") : QString());
        marks.viewport()->repaint();
    }
    // setStyle does not take ownership, and the recorder dies at the end of this body while the
    // fixture's grid lives on; the header must let go of it first.
    marks.setStyle(nullptr);
    EXPECT_EQ(recorder.palettes.size(), 2u) << "one palette for each of the two colours";
}

TEST_F(GridFixture, RowWritesAndCellChangesKeepEachCellsOtherFormats)
{
    // Gives the cells of "a.vxz" one format each: text colour, alignment and tips. The row write
    // further down supplies text and background, and must leave these others in place.
    grid.setRow(2);
    grid.setCol(2);
    grid.setCellForeColor(255);
    grid.setCol(3);
    grid.setCellAlignment(flexAlignRightCenter);
    grid.setCellToolTip(2, 1, "tip a");
    grid.setCellToolTip(2, 0, "tip heading");
    grid.AddItem("0\tfirst", 1); // the rows below move: "a.vxz" is row 3 now

    QAbstractItemModel &model = *grid.model();
    // Counted separately because the fixed column belongs to the vertical header: its cell reports
    // headerDataChanged, the other three report dataChanged.
    int changed = 0, headings = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    QObject::connect(&model, &QAbstractItemModel::headerDataChanged, [&] { ++headings; });
    const std::vector<FlexGrid::CellFace> faces{{"m", vbButtonFace},
                                                {"x.vxz", 0xFFFFFF},
                                                {"12", 255},
                                                {"INC", 0xFFFFFF},
                                                {"beyond the last column", 1}};
    // Five faces for four columns: the last one has no cell and is dropped without adding a
    // column.
    grid.writeRow(3, 0, faces);
    EXPECT_EQ(changed, 3) << "one change per cell";
    EXPECT_EQ(headings, 1);
    const QStringList texts{"m", "x.vxz", "12", "INC"};
    const ColorNumber backs[] = {vbButtonFace, 0xFFFFFF, 255, 0xFFFFFF};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid.TextMatrix(3, c), texts[c]) << c;
        EXPECT_EQ(grid.cellBackColorAt(3, c), backs[c]) << c;
    }
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "m"); // what the strip shows
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "12");
    EXPECT_EQ(model.data(model.index(2, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
    EXPECT_TRUE(grid.item(2, 1)->textAlignment() & Qt::AlignRight); // a number
    EXPECT_TRUE(grid.item(2, 0)->textAlignment() & Qt::AlignLeft);  // a text
    EXPECT_EQ(grid.cellForeColorAt(3, 2), 255);                     // kept
    EXPECT_EQ(grid.cellToolTip(3, 1), "tip a");
    EXPECT_EQ(grid.cellToolTip(3, 0), "tip heading");
    EXPECT_TRUE(grid.item(2, 2)->textAlignment() & Qt::AlignRight); // its own alignment
    EXPECT_EQ(grid.TextMatrix(2, 1), "b.vxz");                      // the rows around untouched
    EXPECT_EQ(grid.TextMatrix(4, 1), "C.vxz");
    grid.writeRow(3, 0, faces);
    EXPECT_EQ(changed, 3) << "cells that show their faces already are left alone";
    EXPECT_EQ(headings, 1);

    // A text written into a cell keeps its colours, and its heading cell too.
    grid.setTextMatrix(3, 2, "13");
    grid.setTextMatrix(3, 0, "n");
    EXPECT_EQ(grid.cellForeColorAt(3, 2), 255);
    EXPECT_EQ(grid.cellBackColorAt(3, 2), 255);
    EXPECT_EQ(grid.cellBackColorAt(3, 0), vbButtonFace);
    EXPECT_EQ(grid.cellToolTip(3, 0), "tip heading");
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "n");
}

TEST_F(GridFixture, SettingRowOrColCollapsesTheSelection)
{
    grid.setRowSel(3);
    grid.setColSel(3);
    // Setting the row alone also takes ColSel back to Col, which is still 1; Text() therefore
    // reads cell (2, 1).
    grid.setRow(2);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), grid.Col());
    EXPECT_EQ(grid.Text(), "a.vxz");
    grid.setText("renamed");
    EXPECT_EQ(grid.TextMatrix(2, 1), "renamed");
}

TEST_F(GridFixture, WidthsInTwipsAndAlignment)
{
    // Widths are kept in twips and converted for the view: at 15 twips per pixel, 1500 would be
    // 100 pixels. Grid column 2 is view column 1, after the fixed one.
    grid.setColWidth(2, 1500);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    EXPECT_EQ(grid.columnWidth(1), 1500 / TwipsPerPixelX());
    grid.setColWidth(0, 600);
    EXPECT_EQ(grid.ColWidth(0), 600);
    grid.setRowHeight(2, 480);
    EXPECT_EQ(grid.RowHeight(2), 480);
    EXPECT_EQ(grid.RowHeight(1), 240); // the default row height
    EXPECT_EQ(grid.ColAlignment(2), flexAlignGeneral);
    EXPECT_TRUE(grid.item(0, 1)->textAlignment() & Qt::AlignRight); // a number
    EXPECT_TRUE(grid.item(0, 0)->textAlignment() & Qt::AlignLeft);  // a text
    // A column's alignment replaces the general rule of numbers right and texts left, both for the
    // cells present and for rows added later, such as the one below.
    grid.setColAlignment(2, flexAlignCenterCenter);
    EXPECT_EQ(grid.item(0, 1)->textAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    grid.AddItem("4\td\t5");
    EXPECT_EQ(grid.item(3, 1)->textAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

TEST_F(GridFixture, ClearEmptiesCellsButKeepsTheSize)
{
    grid.setRow(1);
    grid.setCellBackColor(255);
    // Takes the heading texts and the cell colours as well as the data, but no row or column.
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), "");
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    EXPECT_EQ(grid.cellBackColorAt(1, 1), 0);
}

TEST_F(GridFixture, ClickOnACellMakesItCurrent)
{
    mouse(2, 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.MouseRow(), 2);
    EXPECT_EQ(events, QStringList({"down1", "up1", "click"}));
}

TEST_F(GridFixture, HeadingClickSelectsTheWholeColumn)
{
    // The selection runs over the data rows 1 to 3 and leaves out the heading itself, while
    // MouseRow still reports the row under the pointer, 0.
    mouse(0, 2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.ColSel(), 2);
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(events.last(), "click");
}

TEST_F(GridFixture, RightClickLeavesTheCurrentCellAndReportsMouseRow)
{
    grid.setRow(1);
    // Row and MouseRow part here: a handler can find the cell under the pointer at (3, 2) while
    // the current row stays 1.
    mouse(3, 2, Qt::RightButton);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 2);
    EXPECT_EQ(events, QStringList({"down2", "up2"})); // no click for the right button
}

TEST_F(GridFixture, DoubleClickRaisesOneClickAndOneDoubleClick)
{
    mouse(1, 1, Qt::LeftButton, true);
    // The second press counts as the double click, so it gives "dbl" in place of another "down1";
    // its release adds "up1" but no second "click".
    EXPECT_EQ(events, QStringList({"down1", "up1", "click", "dbl", "up1"}));
}

TEST_F(GridFixture, DragExtendsTheSelection)
{
    QRect from, to;
    // Returns the widget that draws the cell and the cell's rectangle within it. Both cells are
    // data cells on the same widget, so the second rectangle can be used with the first call's
    // widget.
    QWidget *w = grid.cellSurface(1, 1, &from);
    grid.cellSurface(3, 2, &to);
    QTest::mousePress(w, Qt::LeftButton, {}, from.center());
    // Built by hand to state that the left button is held during the move: the first button
    // argument is the one that changed, none here, and the second is the set held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(to.center()), w->mapToGlobal(QPointF(to.center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to.center());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 2);
}

// A click or a drag raises SelChange once, at the release, for the final
// selection; keys and code raise it at once.
TEST_F(GridFixture, SelChangeComesOncePerClickOrDragAtTheRelease)
{
    QList<QRect> seen;
    QObject::connect(&grid, &FlexGrid::SelChange, [&] {
        events << "sel";
        // Packs the selection into a rectangle, x for columns and y for rows, from the current
        // cell to the far end; (1, 1) to (3, 3) is the whole drag.
        seen << QRect(QPoint(grid.Col(), grid.Row()), QPoint(grid.ColSel(), grid.RowSel()));
    });
    QRect from, mid, to;
    QWidget *w = grid.cellSurface(1, 1, &from);
    grid.cellSurface(2, 2, &mid);
    grid.cellSurface(3, 3, &to);
    QTest::mousePress(w, Qt::LeftButton, {}, from.center());
    // Two moves change the selection twice on the way, so an empty list after them shows that the
    // signal is held back until the release.
    for (const QRect &r : {mid, to}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(r.center()),
                         w->mapToGlobal(QPointF(r.center())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    EXPECT_TRUE(seen.isEmpty());
    QTest::mouseRelease(w, Qt::LeftButton, {}, to.center());
    EXPECT_EQ(seen, QList<QRect>({QRect(QPoint(1, 1), QPoint(3, 3))}));
    EXPECT_EQ(events, QStringList({"down1", "sel", "up1", "click"}));

    events.clear();
    mouse(0, 2); // a heading
    EXPECT_EQ(events, QStringList({"down1", "sel", "up1", "click"}));
    mouse(0, 2); // the same selection again: nothing changed
    // The log was not cleared between the two heading clicks, so the single "sel" is the one from
    // the first.
    EXPECT_EQ(events.count("sel"), 1);

    seen.clear();
    // Neither the key nor the call has a release to wait for: moving down a row and setting the
    // column raise one signal each.
    QTest::keyClick(&grid, Qt::Key_Down);
    grid.setCol(3);
    EXPECT_EQ(seen.size(), 2);
}
