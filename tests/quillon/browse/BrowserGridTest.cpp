// The browser's event grid on a folder of generated event files: what is
// listed and how, the headers and widths, the sort by header clicks, the
// marks, and the grid's clicks, popup and double click.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/KRPPopupMenu.h"

#include "common/LinkBuffers.h"
#include "platform/app/UserDates.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/ScriptedPopup.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

using namespace browsetest;

// The grid's date text, with day and year padded to two digits: date(1, 2, 21) gives "01-", the
// name of month 2, then "-21".
QString date(int day, int month, int year)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(platform::app::Month_Name(month))
        .arg(year, 2, 10, QLatin1Char('0'));
}

// The pattern asks for at least one decimal and at most four. Expected values go through the same
// formatter as a shown number, so the tests compare texts and need no tolerance.
QString ppvText(double v)
{
    return vb::FormatShown(v, QStringLiteral("###0.0###"));
}
// Two fixed decimals, unlike the peak's one to four.
QString vectorText(double v)
{
    return vb::FormatShown(v, QStringLiteral("##0.00"));
}
// One fixed decimal, and no zero is asked for before the point.
QString dbText(double db)
{
    return vb::FormatShown(db, QStringLiteral("###.0"));
}

// Base of the grid tests: it fills folders and builds the row texts the grid should show from the
// values known for each generated event.
class BrowserGrid : public BrowserTest {
protected:
    // The folder of the grid checks: every kind of event file, a file of
    // another kind, a damaged one and one whose time stamps were never set.
    void fillMixedFolder()
    {
        put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
        // Another instrument model and another extension, which must be listed among the VX300
        // files.
        put(QStringLiteral("00002.VX4"),
            fx::makeWaveform(waveform(2, {21, 3, 12, 8, 0, 0}, fx::Model::VX400)));
        // The bar graph event is the one with an end time, 90 minutes after its start, so its row
        // is the one that fills the End Date and End Time columns.
        fx::BarSpec bar;
        bar.eventNumber = 3;
        bar.eventTime = {21, 3, 9, 9, 0, 0};
        bar.endTime = {21, 3, 9, 10, 30, 0};
        put(QStringLiteral("00003.VXZ"), fx::makeBarGraph(bar));
        fx::WaveformSpec pulse = waveform(4, {21, 3, 11, 7, 15, 0});
        // With this type the row is expected to carry the letter P and a vector sum worked out
        // differently, see waveRow.
        pulse.eventType = 0x0D;
        put(QStringLiteral("00004.VXC"), fx::makeWaveform(pulse), fx::Kind::Vxc);
        put(QStringLiteral("00005.VXH"), fx::makeWaveform(waveform(5, {21, 3, 8, 16, 45, 30})),
            fx::Kind::Vxh);
        // Lower case in both name and extension: the file must be listed, with its name shown as
        // it is on disk.
        put(QStringLiteral("a.vxz"), fx::makeWaveform(waveform(6, {21, 2, 1, 6, 0, 0})));
        putBytes(QStringLiteral("C.TXT"), "not an event");
        // The extension is that of an event but the content is not, so the name alone must not be
        // enough to get a file listed.
        putBytes(QStringLiteral("00007.VXZ"), QByteArray(3000, '\x5A'));
        // All six time fields at 255 stand for the unset time stamp, shown as INC.
        put(QStringLiteral("00008.VXZ"),
            fx::makeWaveform(waveform(8, {255, 255, 255, 255, 255, 255})));
    }

    const fx::Event &event(int number)
    {
        // Finds the first generated event with this number, so the numbers in one folder should be
        // unique. An unknown number throws, which fails the test at the wrong lookup.
        for (const fx::Event &e : events)
            if (e.expected.eventNumber == number)
                return e;
        throw std::logic_error("no such event");
    }

    // The row the grid must show for a listed waveform event.
    QStringList waveRow(const QString &letter, const QString &name, int number, const QString &day,
                        const QString &time)
    {
        // Builds the eleven cells for columns 0 to 10. The mark and both end cells stay empty, as
        // an unmarked waveform event shows them.
        const Shown s{event(number)};
        // For P the sum is taken from the three separate peaks, whenever each occurred: peaks of
        // 3, 4 and 12 would give 13. Other waveform events use the sum that Shown works out.
        const double vectorSum =
            letter == QLatin1String("P")
                ? std::hypot(s.velocity(s.e.expected.peakR), s.velocity(s.e.expected.peakT),
                             s.velocity(s.e.expected.peakV))
                : s.vectorSum();
        return {QString(),
                letter,
                name,
                QString::number(number),
                day,
                time,
                QString(),
                QString(),
                ppvText(s.ppv()),
                dbText(s.airDb()),
                vectorText(vectorSum)};
    }
};

TEST_F(BrowserGrid, ListsEveryReadableEventFileWithItsTexts)
{
    fillMixedFolder();
    KRPPresentVX300 &w = open();
    // Nine files were written. The text file and the damaged event are left out, which leaves
    // seven.
    ASSERT_EQ(common::Event_List_Count, 7);
    // Row 0 holds the headers, so seven events need eight rows.
    ASSERT_EQ(w.KRPDataDetail->Rows(), 8);
    const QString inc = QStringLiteral("INC");
    // The bar graph row is written out by hand below because waveRow leaves the end cells empty
    // and always gives an air value, where this row shows a dash.
    const Shown bar{event(3)};
    // Ascending by date, as a fresh installation sorts; the unset date first.
    const std::vector<QStringList> expected = {
        waveRow("W", "00008.VXZ", 8, inc, inc),
        waveRow("W", "a.vxz", 6, date(1, 2, 21), "06:00:00"),
        waveRow("W", "00005.VXH", 5, date(8, 3, 21), "16:45:30"),
        {"", "B", "00003.VXZ", "3", date(9, 3, 21), "09:00:00", date(9, 3, 21), "10:30:00",
         ppvText(bar.ppv()), "-", vectorText(bar.vectorSum())},
        waveRow("W", "00001.VXZ", 1, date(10, 3, 21), "14:30:05"),
        waveRow("P", "00004.VXC", 4, date(11, 3, 21), "07:15:00"),
        waveRow("W", "00002.VX4", 2, date(12, 3, 21), "08:00:00"),
    };
    // The expected list counts from 0 and the grid's events from 1, hence the shift by one.
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(row(w, r), expected[std::size_t(r - 1)]) << "row " << r;
    // The sort state is kept as text in this control: "4" is ascending by date.
    EXPECT_EQ(w.GridSortUD->text(), QStringLiteral("4"));

    // Row 1 is shown, highlighted from column 1 to 10.
    EXPECT_EQ(w.LROW->text(), QStringLiteral("1"));
    // Building the grid also makes the event of row 1 the current one, without a click.
    EXPECT_EQ(common::Event_File, path(QStringLiteral("00008.VXZ")));
    // Colours hold blue in the high byte, so 0xFFC0C0 is a light blue and the 0x0000FF used below
    // is red.
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(1, c), 0xFFC0C0) << c;

    // A sort leaves "INC" cells red, every other cell white, the marks the
    // button face.
    ASSERT_TRUE(click(w, 0, 4));
    // The second sort by date runs downwards, so the unset date moves from the first row to the
    // last.
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(7, 2), QStringLiteral("00008.VXZ"));
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(r, 0), ui::vbButtonFace);
        for (int c = 1; c <= 10; ++c) {
            // In row 7 just the date and time cells read INC. The end cells of that waveform event
            // are empty and stay white.
            const long want = r == 7 && (c == 4 || c == 5) ? 0x0000FF : 0xFFFFFF;
            EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(r, c), want) << r << ", " << c;
        }
    }
    // The sort moves the event rows alone, so the headers are still in row 0.
    EXPECT_EQ(row(w, 0), QStringList({"XX", "T", "File", "Event #", "Date", "Time", "End Date",
                                      "End Time", "PPV(in/s)", "Air (dBL)", "Vector Sum"}));
}

TEST_F(BrowserGrid, EmptyFolderKeepsTwoRowsAndItsHeaders)
{
    // The folder does hold a file, but none that counts as an event.
    putBytes(QStringLiteral("notes.txt"), "none");
    KRPPresentVX300 &w = open();
    EXPECT_EQ(common::Event_List_Count, 0);
    // One blank row stays under the headers, so with no events the row count is 2 and not the
    // event count plus one.
    EXPECT_EQ(w.KRPDataDetail->Rows(), 2);
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 2), QStringLiteral("File"));
    // With nothing listed, no event may be left as the current one.
    EXPECT_TRUE(common::Event_File.isEmpty());
}

// The units of the headers follow the event read last, and the air column
// follows psimb.
TEST_F(BrowserGrid, HeadersAndValuesFollowUnitsPsimbAndAcceleration)
{
    // One combination of settings and sample kind, with the two headers it must give.
    struct Case {
        const char *units;
        const char *psimb;
        int sampleKind;
        const char *ppvHeader;
        const char *airHeader;
    };
    // The first case is the base and each later one changes a single input, so a failure points to
    // that input.
    const Case cases[] = {
        {"IN", "0", 1000, "PPV(in/s)", "Air (dBL)"},
        {"MM", "0", 1000, "PPV(mm/s)", "Air (dBL)"},
        {"IN", "1", 1000, "PPV(in/s)", "Air (mb)"},
        {"IN", "0", 51200, "PPV(mg)", "Air (dBL)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " psimb " + c.psimb + " kind " +
                     std::to_string(c.sampleKind));
        // The cases share one test folder and one file name, so the file and the recorded event of
        // the case before must go first.
        QFile::remove(path(QStringLiteral("00001.VXZ")));
        events.clear();
        fx::WaveformSpec spec = waveform(1, {21, 3, 10, 14, 30, 5});
        spec.sampleKind = std::uint16_t(c.sampleKind);
        const Shown s{put(QStringLiteral("00001.VXZ"), fx::makeWaveform(spec))};
        // The units are set in the settings cache while psimb goes through the saved settings.
        // Both must be in place before the grid is built.
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        startuptest::saveSetting("psimb", QString::fromLatin1(c.psimb));
        KRPPresentVX300 &w = open();
        // The explicit folder change rebuilds the grid under this case's settings, whatever open()
        // did with a window left from the case before.
        w.lstfolders_Change();
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 8), QString::fromLatin1(c.ppvHeader));
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 9), QString::fromLatin1(c.airHeader));
        // An inch is 25.4 mm, so a peak of 2 in/s must be shown as 50.8 mm/s.
        const double factor = QByteArray(c.units) == "MM" ? 25.4 : 1;
        // The shown peak is the largest of the three components, converted according to the sample
        // kind.
        const double ppv = s.velocity(
            std::max({s.e.expected.peakR, s.e.expected.peakT, s.e.expected.peakV}), c.sampleKind);
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 8), ppvText(ppv * factor));
        // In millibar the value comes from the pressure in psi and asks for two to four decimals.
        // Otherwise it is the decibel text with one.
        const QString air =
            QByteArray(c.psimb) == "1"
                ? vb::FormatShown(s.airPsi() * common::MbarPerPsi, QStringLiteral("#.00##"))
                : dbText(s.airDb());
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 9), air);
    }
}

TEST_F(BrowserGrid, FittedColumnsTakeTheirHeaderWidthAboveTheMinimum)
{
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open();
    // The smallest widths in twips, by column number. The normal font could fit within them, which
    // is why the test enlarges it.
    const int minimum[] = {300, 275, 1400, 700, 1000, 900, 1000, 900, 1100, 900, 1100};
    // A large font: the fitted columns grow to their header text plus six pixels.
    QFont large = w.KRPDataDetail->font();
    large.setPointSize(28);
    w.KRPDataDetail->setFont(large);
    // The new font changes no width by itself in this test's terms: the rebuild is what fits the
    // columns again.
    w.lstfolders_Change();
    const QFontMetrics m(large);
    for (int c = 0; c < 11; ++c) {
        // At 15 twips to a pixel, a header 100 pixels wide would need 106 pixels, or 1590 twips,
        // and so exceed a minimum of 1100.
        const int fitted = ui::toTwipsX(m.horizontalAdvance(w.KRPDataDetail->TextMatrix(0, c)) + 6);
        // Columns 0 and 1, the mark and the type letter, keep their width whatever the font.
        const int want = c < 2 ? minimum[c] : std::max(fitted, minimum[c]);
        // The way to pixels and back drops the fraction: at 15 twips to a pixel, 275 becomes 18
        // pixels and reads back as 270.
        EXPECT_EQ(w.KRPDataDetail->ColWidth(c), ui::toTwipsX(ui::toPixelsX(want)))
            << c; // kept in whole pixels
        EXPECT_EQ(w.KRPDataDetail->ColAlignment(c), ui::flexAlignCenterCenter);
    }
    // Shows that at least one column did grow. Without this, a font too small to matter would let
    // the loop pass on the minimum widths alone.
    EXPECT_GT(w.KRPDataDetail->ColWidth(10), 1100);
}

// A drive that is not there: Retry asks again, Cancel leaves both lists on
// the folder shown before.
TEST_F(BrowserGrid, MissingDriveAsksRetryOrCancelAndCancelKeepsTheFolder)
{
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open();
    const QString before = w.lstfolders->Path();
    // Drops the messages from opening the window, so the count below covers the drive change
    // alone.
    testsupport::clearMessages();
    // The answers are used in order and must be queued first, because the questions come up inside
    // setDrive.
    testsupport::answerButton(platform::dialogs::vbRetry);
    testsupport::answerButton(platform::dialogs::vbCancel);
    w.lstdrives->setDrive(QStringLiteral("q:"));
    const auto &asked = testsupport::messages();
    // Two questions prove that Retry tried the drive again and that Cancel ended the loop.
    ASSERT_EQ(asked.size(), 2u);
    for (const auto &m : asked) {
        EXPECT_EQ(m.text, QStringLiteral("q: is not accessible "));
        EXPECT_EQ(m.style, platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
    }
    EXPECT_EQ(w.lstfolders->Path(), before);
    // The drive list had already moved to q: and must return to the drive of the folder still
    // shown.
    EXPECT_EQ(w.lstdrives->Drive(), ui::DriveListBox::driveOf(before));
    EXPECT_EQ(common::Event_List_Count, 1);
}

TEST_F(BrowserGrid, SingleClickOnAFolderEntersAndListsIt)
{
    const QString sub = path(QStringLiteral("North"));
    QDir().mkpath(sub);
    // Written straight to its path, as put() takes a bare file name for the test folder.
    fx::writeFile(platform::fs::Paths::join(sub, QStringLiteral("00031.VXZ")).toStdString(),
                  fx::encode(fx::makeWaveform(waveform(31, {21, 5, 1, 9, 0, 0})), fx::Kind::Vxz));
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open();
    // The event in the subfolder is not counted: a folder lists its own files and not those below
    // it.
    ASSERT_EQ(common::Event_List_Count, 1);
    QListWidgetItem *entry = nullptr;
    // The entry is found by the full path kept in its data, so the test does not depend on how the
    // list words a folder.
    for (int i = 0; i < w.lstfolders->count(); ++i)
        if (w.lstfolders->item(i)->data(Qt::UserRole).toString() == sub)
            entry = w.lstfolders->item(i);
    ASSERT_NE(entry, nullptr);
    // The click goes to a point in the viewport, so the entry must be scrolled into view before
    // its rectangle is taken.
    w.lstfolders->scrollToItem(entry);
    QTest::mouseClick(w.lstfolders->viewport(), Qt::LeftButton, {},
                      w.lstfolders->visualItemRect(entry).center());
    EXPECT_EQ(w.lstfolders->Path(), sub);
    // Entering a folder also makes it the working directory of the process.
    EXPECT_EQ(QDir::currentPath(), sub);
    ASSERT_EQ(common::Event_List_Count, 1);
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 2), QStringLiteral("00031.VXZ"));
    // Browsing to a folder does not store it as the configured one.
    EXPECT_TRUE(common::Settings_Cache.Folder.isEmpty());
}

// ---- Sort -------------------------------------------------------------------

class BrowserSort : public BrowserGrid {
protected:
    // Adds five events whose order differs by date, by peak and by name, so a sort on the wrong
    // column gives a visibly wrong list.
    void SetUp() override
    {
        BrowserGrid::SetUp();
        // Dates, peaks and names in different orders.
        const struct {
            const char *name;
            int day;
            double vertical;
        } files[] = {
            {"00100.VXZ", 12, 900},  {"00099(2).VXZ", 10, 300}, {"00012.VXZ", 14, 600},
            {"00200.VXZ", 11, 1200}, {"00012(1).VXZ", 13, 100},
        };
        // Event numbers run from 20 to 24 in the order of the table.
        int n = 20;
        for (const auto &f : files) {
            fx::WaveformSpec s =
                waveform(std::uint16_t(n++), {21, 4, std::uint8_t(f.day), 12, 0, 0});
            // Two components are held at a low 50, so the vertical amplitude, 100 to 1200, decides
            // the peak and its order.
            s.radial.amplitude = s.transverse.amplitude = 50;
            s.vertical.amplitude = f.vertical;
            put(QString::fromLatin1(f.name), fx::makeWaveform(s));
        }
    }
    // A case that pops up with a handler of its own gives the scripted popup back.
    void TearDown() override
    {
        // Restored before the base class cleans up, as the handlers set by the tests capture
        // locals that are gone by now.
        testsupport::installScriptedPopup();
        BrowserGrid::TearDown();
    }
};

TEST_F(BrowserSort, HeaderClicksSortAndKeepTheDirectionCode)
{
    KRPPresentVX300 &w = open();
    ASSERT_EQ(common::Event_List_Count, 5);
    // The days 10 to 14 of the table in rising order.
    const QStringList byDate = {"00099(2).VXZ", "00200.VXZ", "00100.VXZ", "00012(1).VXZ",
                                "00012.VXZ"};
    QStringList byDateDown = byDate;
    std::reverse(byDateDown.begin(), byDateDown.end());
    // One header click and the state it must leave. Header 0 means no click, to check the grid as
    // built. The steps build on each other, so their order matters.
    const struct Step {
        int header;
        const char *code;
        QStringList files;
    } steps[] = {
        {0, "4", byDate},      // the build: a fresh installation sorts ascending by date
        {4, "-6", byDateDown}, // the date header again: descending
        {6, "-6", byDateDown}, // End Date after "-6": descending, the code stays
        {6, "-6", byDateDown},
        {8, "8", {"00012(1).VXZ", "00099(2).VXZ", "00012.VXZ", "00100.VXZ", "00200.VXZ"}},
        {2, "2", {"00012.VXZ", "00012(1).VXZ", "00099(2).VXZ", "00100.VXZ", "00200.VXZ"}},
        {2, "-8", {"00200.VXZ", "00100.VXZ", "00099(2).VXZ", "00012(1).VXZ", "00012.VXZ"}},
    };
    // The code is not simply a column number: "8" is the peak ascending, while "-8" is the file
    // name descending. By name, 00012.VXZ comes before 00012(1).VXZ, though in plain character
    // order the bracket would come before the point.
    for (const Step &s : steps) {
        SCOPED_TRACE("header " + std::to_string(s.header));
        if (s.header) {
            ASSERT_TRUE(click(w, 0, s.header));
        }
        EXPECT_EQ(w.GridSortUD->text(), QString::fromLatin1(s.code));
        // Holds the column sorted last, which after the build is 4, the date.
        EXPECT_EQ(w.ColToSort->text(), QString::number(s.header ? s.header : 4));
        EXPECT_EQ(column(w, 2), s.files);
        // No highlight is left: cells white, marks the button face.
        for (int r = 1; r <= 5; ++r) {
            // The highlight of row 1 exists just after the build. A click on a header removes it.
            EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(r, 3),
                      r == 1 && !s.header ? 0xFFC0C0 : 0xFFFFFF);
            EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(r, 0), ui::vbButtonFace);
        }
    }
}

TEST_F(BrowserSort, MarksTravelWithTheirRows)
{
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    ASSERT_TRUE(click(w, 2, 0)); // row headings toggle the marks
    ASSERT_TRUE(click(w, 5, 0));
    // The names are noted before the sort, because afterwards rows 2 and 5 may hold other events.
    const QString second = grid.TextMatrix(2, 2), fifth = grid.TextMatrix(5, 2);
    ASSERT_TRUE(click(w, 0, 8));
    QStringList marked;
    for (int r = 1; r <= 5; ++r)
        if (grid.TextMatrix(r, 0) == QLatin1String("X"))
            marked << grid.TextMatrix(r, 2);
    // Both lists are put in order first: what counts is which files are marked, not the rows they
    // ended up in.
    marked.sort();
    QStringList want = {second, fifth};
    want.sort();
    EXPECT_EQ(marked, want);

    w.PDSelect_Click();
    EXPECT_EQ(column(w, 0), QStringList(5, QStringLiteral("X")));
    // Clear leaves empty cells, whereas taking off a mark by a click leaves a blank.
    w.PDClear_Click();
    EXPECT_EQ(column(w, 0), QStringList(5, QString()));
}

// ---- Clicks ---------------------------------------------------------------

TEST_F(BrowserSort, RowHeadingAndDragAcrossTheRowToggleTheMarkOnce)
{
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    const QString shown = common::Event_File;
    ASSERT_TRUE(click(w, 3, 0));
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("X"));
    EXPECT_EQ(common::Event_File, shown); // a row heading marks, it does not show
    ASSERT_TRUE(click(w, 3, 0));
    // A mark taken off becomes one blank and not an empty text, so code looking for marks has to
    // compare with X.
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral(" "));

    // A drag from column 1 to column 10 of row 4, through every cell between.
    QRect cell;
    QWidget *surface = grid.cellSurface(4, 1, &cell);
    ASSERT_NE(surface, nullptr);
    QTest::mousePress(surface, Qt::LeftButton, {}, cell.center());
    for (int c = 2; c <= 10; ++c) {
        // The whole row must lie on one widget, as the press, the moves and the release are all
        // sent to the same surface.
        ASSERT_EQ(grid.cellSurface(4, c, &cell), surface);
        // A move names no button of its own but carries the left one as held, which is what makes
        // it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                         surface->mapToGlobal(QPointF(cell.center())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("X"));
    // Row 3 keeps the blank from its two clicks, row 4 has its mark from the drag, and the
    // untouched rows are still empty.
    EXPECT_EQ(column(w, 0), QStringList({"", "", " ", "X", ""}));
}

TEST_F(BrowserGrid, HeaderClickWithOneEventShowsItsRow)
{
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open();
    // Emptied so that the value found after the click can come from the click alone.
    common::Event_File.clear();
    ASSERT_TRUE(click(w, 0, 8));
    // With several events this click would have changed the code to "8", as the sort test shows.
    EXPECT_EQ(w.GridSortUD->text(), QStringLiteral("4")); // no sort
    EXPECT_EQ(common::Event_File, path(QStringLiteral("00001.VXZ")));
    // The selection lands on the file name of the single event, not on the header that was
    // clicked.
    EXPECT_EQ(w.KRPDataDetail->Row(), 1);
    EXPECT_EQ(w.KRPDataDetail->Col(), 2);
}

TEST_F(BrowserSort, ClickShowsTheRowAndMovesTheHighlight)
{
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    ASSERT_TRUE(click(w, 4, 5));
    EXPECT_EQ(common::Event_File, path(grid.TextMatrix(4, 2)));
    // Both row fields have moved to the clicked row. LROW read 1 after the build.
    EXPECT_EQ(w.CROW->text(), QStringLiteral("4"));
    EXPECT_EQ(w.LROW->text(), QStringLiteral("4"));
    // The old row must be cleared as well as the new one coloured, or two rows would look
    // selected.
    EXPECT_EQ(grid.cellBackColorAt(1, 5), 0xFFFFFF);
    EXPECT_EQ(grid.cellBackColorAt(4, 5), 0xFFC0C0);
    // An empty cell (the end date of a waveform event) shows nothing new.
    ASSERT_TRUE(click(w, 2, 6));
    // The click was on row 2, yet the current event is still that of row 4.
    EXPECT_EQ(common::Event_File, path(grid.TextMatrix(4, 2)));
}

// ---- Popup and double click -------------------------------------------------

TEST_F(BrowserSort, PopupCommandThatAsksForARebuildRebuildsAfterItReturns)
{
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    // Both paths are taken now, since the rebuild changes what row 3 holds.
    const QString shown = common::Event_File, clicked = path(grid.TextMatrix(3, 2));
    // A command added for this test, so that a deletion can run from the popup without the real
    // command and its questions.
    QAction *remove =
        Forms::KRPPopupMenu().popmnu->addAction(QStringLiteral("Remove for the test"));
    QString fileDuringCommand, eventDuringCommand;
    int rowsDuringCommand = 0;
    // Runs while the click is still being handled. It records the state first, then deletes the
    // file.
    QObject::connect(remove, &QAction::triggered, [&] {
        fileDuringCommand = common::Current_File;
        eventDuringCommand = common::Event_File;
        rowsDuringCommand = common::Event_List_Count;
        QFile::remove(common::Current_File);
        // These two values together are how a command asks the browser for a rebuild. The command
        // does not rebuild the grid itself.
        w.LROW->setText(QStringLiteral("-1"));
        w.CROW->setText(QStringLiteral("1"));
    });
    // Stands in for showing the menu, which would wait for a user. It checks that the grid's own
    // popup was asked for and then picks the command.
    ui::setPopupHandlerForTests([&](QMenu *menu) {
        ASSERT_EQ(menu, Forms::KRPPopupMenu().popmnu.data());
        remove->trigger();
    });
    ASSERT_TRUE(click(w, 3, 4, Qt::RightButton));

    // A popup command finds its target in Current_File, which the right click set to row 3.
    EXPECT_EQ(fileDuringCommand, clicked);
    EXPECT_EQ(eventDuringCommand, shown); // the right click does not load the event
    EXPECT_EQ(rowsDuringCommand, 5);
    EXPECT_EQ(common::Event_List_Count, 4); // rebuilt after the popup returned
    // The deleted file's name is gone from the list, so the four rows come from a fresh reading of
    // the folder.
    EXPECT_FALSE(column(w, 2).contains(QFileInfo(clicked).fileName()));
}

TEST_F(BrowserSort, RightClickHighlightsWithoutLoadingAndDoubleClickAnalysesTheClickedEvent)
{
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    const QString shown = common::Event_File;
    // A popup closed without a choice, so whatever changes below is the work of the right click
    // itself.
    ui::setPopupHandlerForTests([](QMenu *) {});
    ASSERT_TRUE(click(w, 2, 3, Qt::RightButton));
    EXPECT_EQ(common::Event_File, shown);
    // The two globals part here: Current_File names the clicked row while Event_File still names
    // the event shown.
    EXPECT_EQ(common::Current_File, path(grid.TextMatrix(2, 2)));
    EXPECT_EQ(grid.cellBackColorAt(2, 3), 0xFFC0C0);
    EXPECT_EQ(grid.cellBackColorAt(1, 3), 0xFFFFFF);
    EXPECT_EQ(w.LROW->text(), QStringLiteral("2"));
    // No command asked for a rebuild, so the list is as it was.
    EXPECT_EQ(common::Event_List_Count, 5);

    ASSERT_TRUE(click(w, 5, 3, Qt::LeftButton, true));
    // Looks the form up without creating it, so a null result would mean the double click did not
    // open it.
    auto *analysis = ui::formIfLoaded<KRPAnalyzeVX300>();
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->Visible());
    // The analysis opens beside the browser and does not block it.
    EXPECT_FALSE(analysis->isModalShowing());
    // Unlike the right click on row 2, the double click on row 5 does make its event the current
    // one.
    EXPECT_EQ(common::Event_File, path(grid.TextMatrix(5, 2)));
}

} // namespace
