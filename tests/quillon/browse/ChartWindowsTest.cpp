// The screen standards charts in their windows: the VX300 and VX200 chart
// windows drawn at load and unloaded on deactivation, the settings window's
// standards page (add, delete, the small chart) through scripted dialogs with
// the rows checked in the database, and the browser's chart screen grabbed.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "chart/StandardsDb.h"
#include "quillon/browse/KRPBOMVX200.h"
#include "quillon/browse/KRPBOMVX300.h"
#include "quillon/startup/KRPProgressBar.h"
#include "quillon/startup/StandardsPage.h"

#include "common/Vx300Reader.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Screen.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/KnownEvent.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace {

using namespace browsetest;
using texts::LoadResString;

// The value doubles as the chosen standard in Settings_Cache.FreqPlot and as a BOMSTAND key in the
// standards database, so it must match a stored key exactly. The editor test also uses it as a key
// that is already taken.
constexpr const char *Usbm = "USBM RI 8507";

// The limits accept shades close to pure red, not only (255, 0, 0). A pixel blended half with
// white, about (255, 128, 128), fails because its green is over 60.
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// Looks at a square of 2 * reach + 1 pixels a side, so reach 1 tests 9 pixels and reach 2 tests
// 25. The margin absorbs the rounding between a computed position and the pixel the painter really
// set.
bool anyIn(const QImage &img, QPoint centre, int reach, const std::function<bool(QRgb)> &test)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            // The bounds are checked first because QImage::pixel has no defined result outside the
            // image. A centre near an edge therefore just tests fewer pixels.
            if (img.valid(p) && test(img.pixel(p)))
                return true;
        }
    return false;
}

// Adds the test's bool as 0 or 1 over the whole image. The callers compare with 0 to prove that a
// colour is absent everywhere, which anyIn around one spot could not show.
int countOf(const QImage &img, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += test(img.pixel(x, y));
    return n;
}

// A point of a chart in its user scale, in pixels of its image.
QPoint pixelOf(const ui::PictureBox &p, double x, double y)
{
    // The cast truncates, so the result can be one pixel off the painted one. That is why the
    // callers search with a reach of 1 or 2 instead of reading a single pixel.
    return {int(x / p.ScaleWidth() * p.width()), int(y / p.ScaleHeight() * p.height())};
}

// One fixed format without transparency lets two grabs be compared as whole images and gives the
// colour tests plain red, green and blue.
QImage imageOf(const ui::PictureBox &p)
{
    return p.image().convertToFormat(QImage::Format_RGB32);
}

// Where the chart puts a limit value a (in/s, "IN") at f, and the first
// radial point of the event in memory (the right end of its circle).
QPoint curvePixel(const ui::PictureBox &p, double f, double a, double offset = 0.01)
{
    // The mapping spans the whole picture from its origin, in scale units and not in pixels;
    // pixelOf converts afterwards. The offset is added to the limit before mapping, so 0.75 is
    // looked for at 0.76 by default. The settings page's small chart is plotted without it, and
    // its tests pass 0.
    const chart::LogLogMapping m{0, 0, p.ScaleWidth(), p.ScaleHeight()};
    return pixelOf(p, m.x(f), m.y(a + offset));
}

// Takes the position from the event now in memory, so it must be called after the read that the
// chart shows and before another one. The sample kind goes into the scale, which lets the same
// helper serve velocity and acceleration records.
QPoint firstRadialPointRim(const ui::PictureBox &p)
{
    const auto points = chart::eventPoints(chart::EventChannel::R);
    EXPECT_FALSE(points.empty());
    const chart::LogLogMapping m{0, 0, p.ScaleWidth(), p.ScaleHeight()};
    const auto scale =
        chart::eventScale(common::Settings_Cache.Units, common::Event_Header.Sample_Kind, 0.01);
    const auto at = m.point(points.front().frequency, scale.value(points.front().amplitude));
    // PointRadius is in scale units, so it is added before the conversion to pixels.
    return pixelOf(p, at->x() + chart::PointRadius, at->y());
}

// Each test starts with a standards database in place and the USBM standard chosen. The windows
// draw from the event held in the global common data, so a test first fills that memory and only
// then shows a window.
class ChartWindows : public BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        BrowserWithoutCommandLine::SetUp();
        // A skip raised in the base SetUp only returns from that function. Without this check the
        // rest would run on a fixture that was not set up.
        if (IsSkipped())
            return;
        common::Settings_Cache.FreqPlot = QString::fromLatin1(Usbm);
        // A failed ASSERT in SetUp keeps the test body from running, so no test works without its
        // standards.
        ASSERT_TRUE(chart::ensureStandardsDb());
    }
    void TearDown() override
    {
        // The event data are global and outlive the fixture, so they are cleared here lest the
        // next test draw this one's event.
        common::Clear_Event_Data();
        BrowserWithoutCommandLine::TearDown();
    }
    // Goes the way of a real load: the file is written first, Current_File names it, and the
    // reader fills the global event data from it. Summary_Only must be "No" before the read, since
    // the charts need the samples and not just the header.
    void readIntoMemory(const QString &name, const fx::Event &event)
    {
        put(name, event);
        common::Current_File = path(name);
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX300_Event(), 0);
    }
    // Another window takes the activation, as a click on the browser does.
    static void activateAnother()
    {
        // The progress bar only serves as some other form. It is made the active form explicitly,
        // and the events are then processed so that work queued by the change is done before the
        // caller asks isLoaded.
        KRPProgressBar &other = Forms::KRPProgressBar();
        other.Show(ui::vbModeless);
        ui::Screen::setActiveForm(&other);
        QApplication::processEvents();
    }
    // Opens its own Database object for each query, so the answer comes from the stored rows and
    // not from anything the page keeps. A query without a value would count as 0.
    int count(const QString &sql)
    {
        platform::db::Database db;
        EXPECT_TRUE(chart::openStandardsDb(db));
        return db.scalar(sql).toInt();
    }
};

} // namespace

// Shows one window object twice with a different event in memory each time. The first event has
// number 12 and the second 13, so the captions and the two grabs together prove that loading draws
// afresh.
TEST_F(ChartWindows, Vx300WindowDrawsTheEventInMemoryAtEveryShowing)
{
    readIntoMemory(QStringLiteral("A.VXZ"), fx::makeWaveform(waveform(12, {})));
    KRPBOMVX300 &w = Forms::KRPBOMVX300();
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Caption(), LoadResString(1020) + " " + LoadResString(1042) + " 12 / VX3-10421");
    EXPECT_EQ(w.Label1->text(), LoadResString(1198));
    EXPECT_EQ(w.Label3->text(), LoadResString(1217) + " (Hz)");
    EXPECT_EQ(w.Label2->text(), "USBM RI 8507 Appendix B (drywall / plaster)");
    EXPECT_EQ(w.Frame1->title(), LoadResString(1192) + " (in/s)");
    EXPECT_EQ(w.Frame3->title(), LoadResString(1193) + " (in/s)");
    const QImage first = imageOf(*w.RBOM);
    // The drywall plateau (0.75 in/s at 8 Hz) in red, the radial points in blue.
    EXPECT_TRUE(anyIn(first, curvePixel(*w.RBOM, 8, 0.75), 1, isRed));
    // Reach 2 instead of 1, because the rim adds the rounding of the radius to that of the point's
    // own position.
    EXPECT_TRUE(anyIn(first, firstRadialPointRim(*w.RBOM), 2, isBlue));
    EXPECT_EQ(w.RBOM->ScaleWidth(), chart::ChartScaleWidth);

    activateAnother();
    EXPECT_FALSE(w.isLoaded()); // losing activation unloads the window

    fx::WaveformSpec other = waveform(13, {});
    // A different radial signal moves the points. With the same one the two images could be equal
    // even though the chart was redrawn.
    other.radial = {900, 12, 0.5, 3};
    readIntoMemory(QStringLiteral("B.VXZ"), fx::makeWaveform(other));
    // The same reference is used after the unload: Show loads the window again, and the chart is
    // drawn from the event now in memory.
    w.Show(ui::vbModeless);
    EXPECT_TRUE(w.Caption().contains(" 13 / "));
    const QImage second = imageOf(*w.RBOM);
    EXPECT_NE(second, first);
    EXPECT_TRUE(anyIn(second, firstRadialPointRim(*w.RBOM), 2, isBlue));
}

// The limits are velocities, so a record in mg gets neither the standard's title nor a red pixel,
// although a valid standard is still chosen. The event's own points must remain, placed by the
// acceleration scale that firstRadialPointRim takes from the header.
TEST_F(ChartWindows, Vx300WindowOfAnAccelerationRecordHasNoCurves)
{
    fx::WaveformSpec s = waveform(14, {});
    s.sampleKind = 51200;
    readIntoMemory(QStringLiteral("G.VXZ"), fx::makeWaveform(s));
    KRPBOMVX300 &w = Forms::KRPBOMVX300();
    w.Show(ui::vbModeless);
    EXPECT_TRUE(w.Label2->text().isEmpty());
    EXPECT_EQ(w.Frame2->title(), LoadResString(1194) + " (mg)");
    EXPECT_EQ(countOf(imageOf(*w.RBOM), isRed), 0);
    EXPECT_TRUE(anyIn(imageOf(*w.RBOM), firstRadialPointRim(*w.RBOM), 2, isBlue));
}

TEST_F(ChartWindows, Vx200WindowScansItsOwnHalfCycles)
{
    // No file is read here: the header is built directly in memory and the samples are written
    // into the channel array below, which gives a half cycle of exactly known frequency and peak.
    testevent::blank()
        .sampleRate(1024)
        .record(1, 0, 0)
        .gain(1)
        .number(QStringLiteral("7  "))
        .serial(QStringLiteral("VX2-0815"))
        .units(QStringLiteral("IN"))
        .apply();
    for (int i = 2; i <= 9; ++i) // one half cycle of 8 samples, peak 128: 64 Hz at 1.0
        common::Channel_Data.Channel_R[i] = 128;
    common::Channel_Data.touch(10);
    common::Settings_Cache.Units = QStringLiteral("MM");
    common::Settings_Cache.FreqPlot = QStringLiteral("NO SUCH STANDARD");
    // The answer has to be queued before Show, because the message about the unknown standard
    // appears while the window loads.
    testsupport::answerButton(platform::dialogs::vbOK);

    KRPBOMVX200 &w = Forms::KRPBOMVX200();
    w.Show(ui::vbModeless);
    // ASSERT and not EXPECT, since the next lines index the first message.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1327));
    EXPECT_EQ(testsupport::messages()[0].title, "NO SUCH STANDARD");
    EXPECT_TRUE(w.Label2->text().isEmpty());
    // The event was recorded in inches, but the title follows the Units setting.
    EXPECT_EQ(w.Frame1->title(), "Longitudinal (mm/s)");
    EXPECT_EQ(w.RBOM->ScaleHeight(), chart::Vx200ChartHeight);
    const double W = w.RBOM->ScaleWidth(), H = w.RBOM->ScaleHeight();
    const QImage r = imageOf(*w.RBOM);
    // The width covers two decades, 1 to 100 Hz: log10(64) is 1.806, and half the width times that
    // puts the centre at 0.903 W. The peak of 1.0 lies a third of the way down. The unknown
    // standard takes away the curves, not the points.
    EXPECT_TRUE(anyIn(r, pixelOf(*w.RBOM, W / 2 * std::log10(64.0) - chart::PointRadius, H / 3), 2,
                      isBlue));                     // the left rim
    EXPECT_EQ(countOf(imageOf(*w.TBOM), isRed), 0); // a channel of zeros has no point
    activateAnother();
    EXPECT_FALSE(w.isLoaded());
}

// The standards page -----------------------------------------------------------------------

TEST_F(ChartWindows, EditorAddsReAsksAndConfirms)
{
    startup::StandardsPage page;
    page.FillGrid();
    // One heading row and four standards, which is why the new one gets index 5 below.
    ASSERT_EQ(page.KRPBOMGrid->Rows(), 5);
    // The taken key, the letters and the fourth line are each refused once
    // (text: an input box's answer; else the OK of a message).
    const std::vector<std::pair<bool, QString>> script = {
        {true, Usbm},  {false, {}}, {true, "NEW"}, {true, "New standard"},
        {true, "abc"}, {false, {}}, {true, "2.5"}, {true, "5"},
        {true, "4"},   {false, {}}, {true, "2"},   {false, {}}};
    // All answers are queued in advance, because AddBOM_Click runs through its whole chain of
    // dialogs before it returns. They are used up in order, so one dialog more or less shifts
    // every later answer.
    for (const auto &[text, answer] : script)
        text ? testsupport::answerText(answer) : testsupport::answerButton(platform::dialogs::vbOK);
    page.AddBOM_Click();

    const auto &m = testsupport::messages();
    // Seven entries are needed for five questions, as the key, start frequency and line count are
    // each asked twice. With three refusals and the confirmation, less the title and end frequency
    // asked once, each message index below is fixed by the script's order.
    ASSERT_EQ(m.size(), script.size());
    const QString title = LoadResString(1402) + "5";
    EXPECT_EQ(m[0].title, title);
    EXPECT_EQ(m[0].text, LoadResString(1401));
    EXPECT_EQ(m[1].text, LoadResString(1410));
    EXPECT_EQ(m[1].title, LoadResString(1263));
    EXPECT_EQ(m[3].text, LoadResString(1403));
    EXPECT_EQ(m[4].text, LoadResString(1373) + " frequency?");
    EXPECT_EQ(m[4].defaultText, "1");
    // Message 4 asked first, 5 refused "abc", and 6 repeats the same question rather than starting
    // over at the key.
    EXPECT_EQ(m[6].text, LoadResString(1373) + " frequency?"); // asked again
    EXPECT_EQ(m[7].text, "End frequency?");
    EXPECT_EQ(m[7].defaultText, "100");
    EXPECT_EQ(m[10].text, "How many lines?");
    EXPECT_EQ(m[11].title, LoadResString(1224));
    EXPECT_EQ(m[11].text, LoadResString(1206) + "? \r\n\r\n" + LoadResString(1207) + ": NEW\r\n" +
                              LoadResString(1404) + ": New standard\r\n" + LoadResString(1106) +
                              ": 2.5 " + LoadResString(1222) + " 5");

    EXPECT_EQ(
        count("SELECT COUNT(*) FROM BOMTITLES WHERE BOMDEX = 5 AND BOMSTAND = 'NEW' AND EFRQ = 5"),
        1);
    // The range 2.5 to 5 gives three rows in each line table. Two lines were asked for, so the
    // third table holds nothing for index 5.
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" = 5"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 2\" WHERE \"Index\" = 5"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 3\" WHERE \"Index\" = 5"), 0);
    ASSERT_EQ(page.KRPBOMGrid->Rows(), 6);
    EXPECT_EQ(page.KRPBOMGrid->TextMatrix(5, 0), "5");
    EXPECT_EQ(page.KRPBOMGrid->TextMatrix(5, 1), "NEW");
    EXPECT_EQ(common::Settings_Cache.FreqPlot, Usbm); // the choice does not change

    // Cancel at the confirmation writes nothing.
    testsupport::clearMessages();
    // The five texts answer key, title, start, end and line count; the Cancel queued after them
    // meets the confirmation.
    for (const char *answer : {"", "", "1", "100", "1"})
        testsupport::answerText(QString::fromUtf8(answer));
    testsupport::answerButton(platform::dialogs::vbCancel);
    page.AddBOM_Click();
    // Still the four original standards and NEW. The line tables are checked too, for index 6, the
    // next free one, as rows left there would belong to no title.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOMTITLES"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" = 6"), 0);
}

// Under a decimal-comma locale the frequencies are typed with the comma (or
// a period) and confirmed with the comma.
TEST_F(ChartWindows, EditorReadsFrequenciesTypedWithTheUsersComma)
{
    // This locale is global to the process. It is reset right after the click and before the
    // assertions, so a failing ASSERT cannot leave the comma behind for later tests.
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    startup::StandardsPage page;
    page.FillGrid();
    // The start uses the comma and the end the period on purpose; both must be read as fractions,
    // giving 2.5 and 7.5.
    for (const char *answer : {"NEW", "New standard", "2,5", "7.5", "1"})
        testsupport::answerText(QString::fromUtf8(answer));
    testsupport::answerButton(platform::dialogs::vbOK);
    page.AddBOM_Click();
    vb::resetShownNumberLocale();
    const auto &m = testsupport::messages();
    // Five questions and one confirmation make six. A refused frequency would add its message and
    // a second question.
    ASSERT_EQ(m.size(), 6u) << "no answer refused";
    EXPECT_TRUE(m[5].text.endsWith(LoadResString(1106) + ": 2,5 " + LoadResString(1222) + " 7,5"));
    EXPECT_EQ(
        count(
            "SELECT COUNT(*) FROM BOMTITLES WHERE BOMSTAND = 'NEW' AND SFRQ = 2.5 AND EFRQ = 7.5"),
        1);
}

// Row 0 is the heading, so row 2 is the standard with BOMDEX 2. Setting the row does not choose
// it; the click handler copies its key into FreqPlot, and the deletion then works on that choice.
TEST_F(ChartWindows, EditorDeletesTheSelectedStandardInGerman)
{
    texts::setTableLanguage(texts::Language::German);
    startup::StandardsPage page;
    page.FillGrid();
    page.KRPBOMGrid->setRow(2);
    page.KRPBOMGrid_Click();
    EXPECT_EQ(common::Settings_Cache.FreqPlot, "DIN 4150-3");

    testsupport::answerButton(platform::dialogs::vbOK);
    page.DelBOM_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              LoadResString(1097) + ": DIN 4150-3 " + LoadResString(1405));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1224));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOMTITLES WHERE BOMDEX = 2"), 0);
    // The line rows carry the index too and must go with the title. The next check makes sure that
    // the deletion was limited to index 2 and left the other standards their curves.
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" = 2"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" = 1"), 0);
    EXPECT_EQ(page.KRPBOMGrid->Rows(), 4);
    EXPECT_EQ(common::Settings_Cache.FreqPlot, "DIN 4150-3"); // kept, as the choice was
    // The text table's language is global, so it is set back for the tests that follow.
    texts::setTableLanguage(texts::Language::English);
}

// A standards database the page cannot list leaves the grid empty and says
// once per showing what is wrong, naming the file and the reason; a
// BOMTITLES without a field it lists counts as holding no standard (never
// the field's name shown as the value of every row).
TEST_F(ChartWindows, DamagedStandardsDatabaseIsNamedWithItsReason)
{
    const QString file = chart::standardsDbPath();
    // Replaces the whole file, and hides the fixture's put inside this test. Removing the old
    // entry first matters after the link case: opening a link for writing would create its target
    // instead.
    const auto put = [&](const QByteArray &bytes) {
        QFile::remove(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Splits the text at each semicolon, so a statement here must not contain one inside a
    // literal. The connection is local and is gone before the page opens the file.
    const auto change = [&](const QString &sql) {
        platform::db::Database db;
        ASSERT_TRUE(db.open(file, false));
        for (const QString &statement : sql.split(';'))
            ASSERT_TRUE(db.execute(statement)) << db.lastError().toStdString();
    };
    // An intact copy taken before the first case. Each case starts from these bytes, so the
    // damages do not add up.
    QByteArray good;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    // Declared outside the case's lambda, since the lock must still be held while FillGrid runs.
    platform::db::Database holder; // another program's lock, taken by the locked case
    const struct Case {
        const char *what;
        std::function<void()> damage;
        const char *reason; // a part of the reason shown
    } cases[] = {
        {"random bytes", [&] { put(QByteArray(8192, '\x5a') + QByteArray::number(qHash(file))); },
         "not a database"},
        {"a text file", [&] { put("Standards\r\nUSBM RI 8507\r\n"); }, "not a database"},
        {"a truncated file", [&] { put(good.left(2048)); }, ""},
        {"a folder in its place",
         [&] {
             QFile::remove(file);
             QDir().mkdir(file);
         },
         ""},
        {"a dangling link",
         [&] {
             QFile::remove(file);
             QFile::link(file + ".gone", file);
         },
         ""},
        {"the titles replaced by a view",
         [&] {
             // The name BOMTITLES still exists and can be queried, but no longer as a table. Both
             // statements go through change, which runs them one after the other.
             change("ALTER TABLE BOMTITLES RENAME TO OLDTITLES; CREATE VIEW BOMTITLES AS SELECT * "
                    "FROM OLDTITLES");
         },
         "BOMTITLES"},
        {"locked by another program",
         [&] {
             ASSERT_TRUE(holder.open(file, false));
             // An exclusive transaction takes its lock at once, without any write, and holds it
             // until the connection closes.
             ASSERT_TRUE(holder.execute("BEGIN EXCLUSIVE"));
         },
         "locked"},
        {"no BOMSTAND", [&] { change("ALTER TABLE BOMTITLES DROP COLUMN BOMSTAND"); },
         "BOMTITLES has no field BOMSTAND"},
        {"no EFRQ", [&] { change("ALTER TABLE BOMTITLES DROP COLUMN EFRQ"); },
         "BOMTITLES has no field EFRQ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::remove cannot delete a folder, so the folder case needs this before put can write
        // a file of the same name. The order also matters below: the damage is done to the
        // restored good copy.
        QDir(file).removeRecursively();
        put(good);
        c.damage();
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        startup::StandardsPage page;
        page.FillGrid();
        // Released before the checks, so that the next case can replace the file and open it.
        holder.close();
        // Only the heading row is left.
        EXPECT_EQ(page.KRPBOMGrid->Rows(), 1);
        ASSERT_EQ(testsupport::messages().size(), 1u);
        const QString text = testsupport::messages()[0].text;
        // The message is a translated sentence with the file's path, a line break, then the
        // reason. Checking the start and the length apart from the reason also proves that
        // something follows the lead.
        const QString lead = LoadResString(1571).arg(file) + "\r\n";
        EXPECT_TRUE(text.startsWith(lead)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        EXPECT_GT(text.size(), lead.size()) << "a reason is given";
        EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1263));
    }

    // Once per showing, in the user's language.
    QDir(file).removeRecursively();
    put(good);
    change("ALTER TABLE BOMTITLES DROP COLUMN BOMSTAND");
    texts::setTableLanguage(texts::Language::German);
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    startup::StandardsPage page;
    // A showing begins here. The two fills after it share one message; hiding and showing the page
    // again allows a second.
    page.show();
    page.FillGrid();
    page.FillGrid();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    // The sentence is German while the reason after the line break stays in English.
    EXPECT_EQ(testsupport::messages()[0].text,
              "Die Normendatenbank " + file +
                  " kann nicht gelesen werden:\r\nBOMTITLES has no field BOMSTAND");
    page.hide();
    page.show();
    testsupport::answerButton(platform::dialogs::vbOK);
    page.FillGrid();
    EXPECT_EQ(testsupport::messages().size(), 2u) << "a new showing says it again";
    // Adding to it asks nothing that could not be stored.
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    // The one message proves that the database is checked before the first question: an input box
    // would have been recorded as well.
    page.AddBOM_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              LoadResString(1520) + "\r\nBOMTITLES has no field BOMSTAND");
    texts::setTableLanguage(texts::Language::English);
}

// Follows the small chart through its life: opened by the button, redrawn by a row click, cleared
// and drawn by direct calls, and closed by a click on the picture. The button's text changes with
// the frame's visibility.
TEST_F(ChartWindows, SmallChartShowsTheSelectedStandardAndHidesOnClick)
{
    common::Settings_Cache.Units = QStringLiteral("MM");
    startup::StandardsPage page;
    // Sizes in twips, at 15 to the pixel for 96 dpi: 600 x 400 pixels.
    page.resize(9000 / 15, 6000 / 15);
    page.show();
    page.FillGrid();
    page.BOMView_Click();
    EXPECT_FALSE(page.BOMFrame->isHidden());
    EXPECT_EQ(page.BOMView->text(), LoadResString(1407));
    EXPECT_EQ(page.BOMLabel->text(), "Vel. vs. Frq - USBM RI 8507 Appendix B (drywall / plaster)");
    EXPECT_EQ(page.BOMPIC->ScaleHeight(), chart::SettingsChartHeight);

    // A row click redraws while the chart shows: DIN line 1 at 10 Hz is 20 mm/s,
    // plotted as 20 / 25.4 x 0.254 = 0.2 with no offset.
    page.KRPBOMGrid->setRow(2);
    page.KRPBOMGrid_Click();
    EXPECT_TRUE(page.BOMLabel->text().startsWith("Vel. vs. Frq - DIN 4150-3"));
    const QImage din = imageOf(*page.BOMPIC);
    EXPECT_TRUE(anyIn(din, curvePixel(*page.BOMPIC, 10, 0.2, 0), 1, isRed));
    // USBM's low-frequency limit is a displacement of 0.030 in, so at 2 Hz its velocity is 2 x pi
    // x 2 x 0.030 = 0.377 in/s, plotted at 0.377 x 0.254 = 0.096. No red there means that the old
    // curve was wiped before DIN was drawn.
    EXPECT_FALSE(anyIn(din, curvePixel(*page.BOMPIC, 2, 2 * 3.14159265 * 2 * 0.030 * 0.254, 0), 1,
                       isRed)); // USBM is gone

    // Called alone it leaves the grid without curves, which shows that the red seen next comes
    // from DrawSpec.
    page.DrawFRQAMP();
    EXPECT_EQ(countOf(imageOf(*page.BOMPIC), isRed), 0); // cleared
    page.DrawSpec(2);
    EXPECT_TRUE(anyIn(imageOf(*page.BOMPIC), curvePixel(*page.BOMPIC, 10, 0.2, 0), 1, isRed));

    emit page.BOMPIC->Click();
    EXPECT_TRUE(page.BOMFrame->isHidden());
    EXPECT_EQ(page.BOMView->text(), LoadResString(1095));
}

// The browser's chart screen -----------------------------------------------------------------

TEST_F(ChartWindows, BrowserChartScreenGrab)
{
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open(1200, 800);
    ASSERT_EQ(common::Event_Header.Event_Type, "0A");
    KRPProgressBar &progress = Forms::KRPProgressBar();
    // Shown beforehand so that DrawBOM has a loaded progress window to report to; the bar must
    // stand at 100 afterwards.
    progress.Show(ui::vbModeless);
    w.BOMPIC->show();
    for (ui::PictureBox *c : {w.RBOM.data(), w.VBOM.data(), w.TBOM.data()})
        c->Cls();
    // The grid comes first and the curves and points go on top of it, after the three pictures
    // have been cleared.
    w.DrawFRQAMP();
    w.DrawBOM();
    EXPECT_EQ(progress.pb->value(), 100);
    EXPECT_TRUE(w.picIndia->isHidden());
    EXPECT_EQ(w.Label2->text(), "USBM RI 8507 Appendix B (drywall / plaster)");
    EXPECT_EQ(w.BOMFrame[0]->title(), LoadResString(1192) + " (in/s)");
    // Width() is in twips and the frame's width() in pixels, hence the conversion.
    EXPECT_EQ(w.PictureH[1]->Width(), ui::toTwipsX(w.BOMFrame[1]->width()));
    QApplication::processEvents();
    // Grabs the whole window and not each picture, so a chart that is hidden or covered fails here
    // even if its own image is right.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The chart's pixels are relative to its picture, while the grab starts at the window's
    // corner.
    const auto onWindow = [&](const ui::PictureBox &p, QPoint px) { return p.mapTo(&w, px); };
    EXPECT_TRUE(anyIn(shot, onWindow(*w.RBOM, curvePixel(*w.RBOM, 8, 0.75)), 1, isRed));
    EXPECT_TRUE(anyIn(shot, onWindow(*w.RBOM, firstRadialPointRim(*w.RBOM)), 2, isBlue));
}
