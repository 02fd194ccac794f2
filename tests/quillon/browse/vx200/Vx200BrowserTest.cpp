// The VX200 browser on folders of generated VX200 event files: the list, its
// headers and highlight, marks, the shown event's panel and drawings, the
// folder lists, closing, and the commands of its menus, toolbar and "dB"
// button.

#include "quillon/browse/KRPPresentVX200.h"

#include "chart/StandardsDb.h"
#include "platform/print/ui/PrinterSetup.h"
#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/BrowserLayout.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/printing/PrintVX200.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include "quillon/browse/KRPBOMVX200.h"
#include "tests/quillon/browse/PulsePictures.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "tests/quillon/printing/ProgramStandards.h"
#include "tests/quillon/startup/StartupFixture.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/MenuTree.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/Vx200Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace {

namespace fx = vxfile::fixture;
using testsupport::answerButton;
using testsupport::answerText;
using testsupport::messages;

// The window becomes active again, as when the user comes back to it.
void reactivate(ui::Form &w)
{
    // Clearing the active form first makes the second call a real change, even when w was the
    // active form already.
    ui::Screen::setActiveForm(nullptr);
    ui::Screen::setActiveForm(&w);
}

// Opens the VX200 browser on a folder of its own under the test's root. Bases are built in the
// order listed, so the program link exists before StartupTest and is destroyed after it. Tests
// write their event files into folder first and then call open, which points the browser there.
class Vx200Browser : protected testsupport::WithProgramLink, public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        // A fixed scale makes the sizes checked in twips independent of the screen: 1000 px are
        // 15000 twips. TearDown passes zeros to end the override.
        ui::setTwipsPerPixelForTests(15, 15);
        auto &c = common::Settings_Cache;
        c.VXType = QStringLiteral("VX200");
        c.Units = QStringLiteral("IN");
        folder = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Events"));
        QDir().mkpath(folder);
        QDir().mkpath(platform::fs::Paths::workFolder());
        // These row numbers are globals that a former test may have left set, and the browser goes
        // back to the row last clicked when it rebuilds its list.
        common::Last_Clicked_Row = 0;
        common::Current_Row = 0;
        common::Event_Loaded = false; // no event in memory, as in a fresh program
    }
    void TearDown() override { ui::setTwipsPerPixelForTests(0, 0); }

    // The window is sized before it is shown, so its first layout and drawing already have the
    // wanted size. Files written after this call are not in the list until it is built again.
    KRPPresentVX200 &open(int widthPx = 1000, int heightPx = 700)
    {
        common::Settings_Cache.Folder = folder;
        KRPPresentVX200 &w = Forms::KRPPresentVX200();
        w.Move(0, 0, ui::toTwipsX(widthPx), ui::toTwipsY(heightPx));
        w.Show();
        return w;
    }
    // Sends a real mouse click to a cell. Row 0 is the header, so events start at row 1, and the
    // column matters: columns 0 and 8 toggle the mark.
    static bool click(KRPPresentVX200 &w, int row, int col, Qt::MouseButton b = Qt::LeftButton)
    {
        return testsupport::clickCell(*w.KRPDataDetail, row, col, b);
    }
    QString path(const QString &name) const { return platform::fs::Paths::join(folder, name); }
    QString folder;
};

TEST_F(Vx200Browser, ListsEveryKindWithHeadersAndHighlightsTheShownRow)
{
    const QStringList names = vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    ASSERT_EQ(common::Event_List_Count, 5);
    EXPECT_EQ(w.KRPDataDetail->Rows(), 6);
    QStringList listed;
    for (int r = 1; r <= 5; ++r)
        listed << w.KRPDataDetail->TextMatrix(r, 1);
    // Both lists are sorted before comparing, so the test fixes which files are listed and not the
    // order of their rows.
    listed.sort(Qt::CaseInsensitive);
    QStringList want = names;
    want.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, want);
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 1), QStringLiteral("File"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 8), QStringLiteral("Air(dBL)"));
    EXPECT_EQ(w.KRPDataDetail->ColWidth(1), 1800);
    // row 1 shown: highlighted, its event in the panel and caption
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(1, c), 0xFFC0C0) << c;
    EXPECT_TRUE(w.Caption().startsWith(QStringLiteral("Quick Viewing Event # ")));
    EXPECT_TRUE(w.PDPTE->isEnabled());
    EXPECT_TRUE(w.PDView->menuAction()->isEnabled());
    // the View menu's entries in the table's words
    testsupport::MenuTree view;
    // Pairs each action's name with the number of its text, so the expected menu follows the text
    // table instead of repeating its words. The order of the pairs is part of the check.
    const std::pair<const char *, int> entries[] = {
        {"PDAnal", 1019}, {"PDBOM", 1020},  {"PDFFT", 1021},  {"PDFILT", 1022},
        {"PDVC", 1023},   {"PDDISP", 1459}, {"PDACCEL", 1481}};
    for (const auto &[name, text] : entries)
        view.push_back({QString::fromLatin1(name), texts::LoadResString(text)});
    EXPECT_EQ(testsupport::menuTree(w.PDView), view);
    // a click on row 2 moves the highlight; the row before goes white
    ASSERT_TRUE(click(w, 2, 2));
    EXPECT_EQ(common::Current_Row, 2);
    EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(1, 3), 0xFFFFFF);
    EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(2, 3), 0xFFC0C0);
    EXPECT_EQ(common::Current_File, path(w.KRPDataDetail->TextMatrix(2, 1)));
}

// A pulse far larger than its picture, its first half at the largest count
// and its second at the smallest, runs along the picture's last pixel row
// and along its first, each on the picture's own rows.
TEST_F(Vx200Browser, APulseHeldAtTheEdgesRunsAlongThePicturesFirstAndLastRow)
{
    fx::Vx200Event e = fx::numberedVx200Event(1);
    // Indexes up to 200 take the largest count and the rest the smallest, on each channel alike,
    // so one step crosses the whole height of every pulse picture.
    for (auto &pulse : e.pulse)
        pulse = fx::vx200Series(fx::Vx200PulsePoints, [](int i) {
            return i <= 200 ? fx::Vx200MaxSample : fx::Vx200MinSample;
        });
    ASSERT_TRUE(vx200files::writeBytes(path(QStringLiteral("E1.VXB")), fx::vx200Record(e)));
    KRPPresentVX200 &w = open();
    ASSERT_TRUE(click(w, 1, 2));
    for (ui::PictureBox *p : {w.LCal.data(), w.TCal.data(), w.VCal.data(), w.ACal.data()}) {
        SCOPED_TRACE(p->objectName().toStdString());
        // The widget is grabbed as it appears on screen, so a row hidden by a border or cut by the
        // widget's edge would be missing here even if it had been drawn.
        const QImage pixels = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Counts the dark pixels of one row. A quarter of the width is asked for below, well under
        // the half that each level holds, which leaves room for margins and the step itself.
        auto inkInRow = [&](int y) {
            int n = 0;
            for (int x = 0; x < pixels.width(); ++x)
                n += qGray(pixels.pixel(x, y)) < 80;
            return n;
        };
        EXPECT_GT(inkInRow(0), pixels.width() / 4);
        EXPECT_GT(inkInRow(pixels.height() - 1), pixels.width() / 4);
    }
}

// The synthetic instrument's pulses stand whole in their pictures, at the
// design size and in a wide window: each ends clear of the window's edge.
TEST_F(Vx200Browser, PulsesShowWholeAtEverySize)
{
    ASSERT_TRUE(vx200files::writeBytes(path(QStringLiteral("E1.VXB")),
                                       fx::vx200Record(fx::numberedVx200Event(1))));
    for (const QSize size : {QSize(1000, 700), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        KRPPresentVX200 &w = open(size.width(), size.height());
        ASSERT_TRUE(click(w, 1, 2));
        browsetest::expectPulsesShowWhole(w, {w.LCal, w.TCal, w.VCal, w.ACal}, 735);
    }
}

// A file named like an event that holds none (the scratch file `event` a
// VX300 download leaves) gets no row: the grid lists the events only. A
// file whose ending names an event file keeps its row even when it cannot
// be read, so a damaged download stays in sight.
TEST_F(Vx200Browser, AFileNamedLikeAnEventThatHoldsNoneGetsNoRow)
{
    const QStringList events = vx200files::writeEveryKind(folder);
    // Writes raw bytes under the browsed folder. An assertion in a lambda leaves the lambda alone,
    // so a failed write is reported while the test goes on.
    const auto place = [this](const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The length is given because the text holds a zero byte, at which a plain string would end.
    // The 16 bytes are seven digits, two control bytes, four letters, one more control byte and
    // the line end; 600 filler bytes follow.
    place(QStringLiteral("event"),
          QByteArray("0100019\x02\x00Trem\x01\r\n", 16) + QByteArray(600, '\x11'));
    place(QStringLiteral("cut.VXB"), QByteArray(4000, 'x'));
    KRPPresentVX200 &w = open();
    QStringList listed;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        listed << w.KRPDataDetail->TextMatrix(r, 1);
    listed.sort(Qt::CaseInsensitive);
    QStringList want = events + QStringList{QStringLiteral("cut.VXB")};
    want.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, want);
    // Five events, the damaged file and the header make seven rows.
    EXPECT_EQ(w.KRPDataDetail->Rows(), want.size() + 1);
    // The damaged file is left out of this check because it has no event number to show. Every
    // other row must have one.
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (w.KRPDataDetail->TextMatrix(r, 1) != QLatin1String("cut.VXB")) {
            EXPECT_FALSE(w.KRPDataDetail->TextMatrix(r, 2).trimmed().isEmpty()) << r;
        }
}

TEST_F(Vx200Browser, GermanHeaders)
{
    // The language is set before the window opens, so the headers are filled in German. It is
    // shared by the program and is put back at the end.
    texts::setTableLanguage(texts::Language::German);
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 1), QStringLiteral("Datei"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, 2), QStringLiteral("Ereignis #"));
    texts::setTableLanguage(texts::Language::English);
}

// Each German caption of the panel's second row ends before the box after it,
// at the design width and in a wider window.
TEST_F(Vx200Browser, GermanPanelCaptionsEndBeforeTheirBoxes)
{
    texts::setTableLanguage(texts::Language::German);
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    const std::pair<QLabel *, QWidget *> pairs[] = {{w.Label7, w.SampleRate},
                                                    {w.Label6, w.SeismicTrigger},
                                                    {w.Label8, w.AcousticTrigger},
                                                    {w.Label12, w.LastCal}};
    for (const int width : {ui::toPixelsX(browse::DesignClientWidth), 1400}) {
        w.resize(width, w.height());
        // The resize has to be worked through by the event loop before the positions are read.
        ui::DoEvents();
        for (const auto &[label, box] : pairs) {
            // The end of the text is measured, not the label's right edge, because a label may be
            // wider than its words or cut them off.
            const int end = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(end, box->x()) << label->text().toStdString() << " at " << width << " px";
        }
    }
    texts::setTableLanguage(texts::Language::English);
}

TEST_F(Vx200Browser, MarksByTheMarkAndAirColumnsFollowSelectedEvents)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    EXPECT_FALSE(w.PDPSE->isEnabled());
    // Column 8 is the air column, and a click there marks the row just as a click in the mark
    // column does.
    ASSERT_TRUE(click(w, 3, 8));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(3, 0), QStringLiteral("X"));
    EXPECT_TRUE(w.PDPSE->isEnabled());
    EXPECT_EQ(common::Last_Clicked_Row, 3);
    ASSERT_TRUE(click(w, 3, 8));
    // Unmarking by a click leaves a space, while the CSV export leaves the cell empty. Code that
    // looks for marks should compare with X and not ask whether the cell is empty.
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(3, 0), QStringLiteral(" "));
    EXPECT_FALSE(w.PDPSE->isEnabled());
    // a rebuild selects the row last clicked again
    common::clearVx200Exchange();
    // With the exchange data cleared, coming back to the window rebuilds the list. The row is
    // found again through Last_Clicked_Row, which the clicks above set to 3.
    reactivate(w);
    EXPECT_EQ(w.KRPDataDetail->Row(), 3);
    EXPECT_EQ(common::Current_Row, 3);
}

TEST_F(Vx200Browser, SixHundredFilesAllListed)
{
    vx200files::writeMany(folder, 600);
    open();
    EXPECT_EQ(common::Event_List_Count, 600);
}

TEST_F(Vx200Browser, BinaryRecordCountsAsLoaded)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    int etc = 0;
    // The row is found by name, so the test does not depend on where the listing puts the file.
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (w.KRPDataDetail->TextMatrix(r, 1) == QStringLiteral("C.ETC"))
            etc = r;
    ASSERT_GT(etc, 0);
    ASSERT_TRUE(click(w, etc, 2));
    // A binary record leaves the text buffer empty, so an empty buffer does not mean that no event
    // is held. Event_Loaded is what tells, and the activation and menu steps below depend on it.
    EXPECT_TRUE(common::Receive_Buffer.isEmpty());
    EXPECT_TRUE(common::Event_Loaded);
    EXPECT_EQ(common::Event_Header.Event_Number, QStringLiteral("0042"));
    // activation does not rebuild, the analysis opens from the menu
    reactivate(w);
    EXPECT_EQ(w.KRPDataDetail->Row(), etc);
    w.PDAnal->trigger();
    EXPECT_TRUE(Forms::KRPAnalyzeVX200().isVisible());
}

TEST_F(Vx200Browser, VanishedStartFolderFallsBackToTheWorkFolder)
{
    // The window is shown without open, which would replace this missing folder by the test's own.
    common::Settings_Cache.Folder = path(QStringLiteral("gone"));
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    // Queued before Show, because the message comes up while the window is opening.
    answerButton(platform::dialogs::vbOK);
    w.Show();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front().text, texts::LoadResString(1333));
    // The expected folder is worked out as the setting if there is one and the default work folder
    // otherwise. Canonical paths are compared so that links in the temporary folder's path make no
    // difference.
    const QString workFolder = platform::fs::Paths::fromWindows(
        common::Settings_Cache.Folder.isEmpty() ? QStringLiteral("c:\\Quillon.TMP")
                                                : common::Settings_Cache.Folder);
    EXPECT_EQ(QDir(w.lstfolders->Path()).canonicalPath(), QDir(workFolder).canonicalPath());
}

TEST_F(Vx200Browser, UnavailableDriveAsksRetryOrCancelAndADriveRootJoinsNamesOnce)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    const QString shownDrive = w.lstdrives->Drive();
    testsupport::clearMessages();
    // Retry finds the drive still missing and asks again, and Cancel ends it. Two identical
    // messages are therefore expected.
    answerButton(platform::dialogs::vbRetry);
    answerButton(platform::dialogs::vbCancel);
    w.lstdrives->setDrive(QStringLiteral("d:")); // no folder stands for drive d:
    ASSERT_EQ(messages().size(), 2u);            // asked again after Retry
    for (const auto &m : messages()) {
        EXPECT_EQ(m.text, QStringLiteral("d: ") + texts::LoadResString(1331) + QLatin1Char(' '));
        EXPECT_EQ(m.style, platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
    }
    // After Cancel the browser must be as it was: same folder, same drive in the box and the five
    // events still listed.
    EXPECT_EQ(QDir(w.lstfolders->Path()), QDir(folder));
    EXPECT_EQ(w.lstdrives->Drive(), shownDrive);
    EXPECT_EQ(common::Event_List_Count, 5);

    // Once the drive is there its root is listed, names joined with one separator.
    const QString d = platform::fs::Paths::fromWindows(QStringLiteral("D:\\"));
    ASSERT_TRUE(QDir().mkpath(d));
    vx200files::writeText(platform::fs::Paths::join(d, QStringLiteral("EVENT0007")),
                          fx::vx200Text(fx::numberedVx200Event(7)));
    w.lstdrives->setDrive(QStringLiteral("d:"));
    ASSERT_EQ(common::Event_List_Count, 1);
    // cleanPath drops a closing separator from the drive's folder, so the expected name has a
    // single one before EVENT0007.
    EXPECT_EQ(common::Current_File, QDir::cleanPath(d) + QStringLiteral("/EVENT0007"));
}

TEST_F(Vx200Browser, OneClickOnAFolderOpensIt)
{
    vx200files::writeEveryKind(folder);
    const QString sub = path(QStringLiteral("Sub"));
    QDir().mkpath(sub);
    vx200files::writeText(platform::fs::Paths::join(sub, QStringLiteral("EVENT0009")),
                          fx::vx200Text(fx::numberedVx200Event(9)));
    KRPPresentVX200 &w = open();
    ASSERT_EQ(common::Event_List_Count, 5);
    QListWidgetItem *item = nullptr;
    // Each entry carries its full path in the user role. The entry is found by that path, since
    // the visible text need not be the whole of it.
    for (int i = 0; i < w.lstfolders->count(); ++i)
        if (QDir(w.lstfolders->item(i)->data(Qt::UserRole).toString()) == QDir(sub))
            item = w.lstfolders->item(i);
    ASSERT_TRUE(item);
    // The click goes to a point of the viewport, so the entry has to be scrolled into view first.
    w.lstfolders->scrollToItem(item);
    QTest::mouseClick(w.lstfolders->viewport(), Qt::LeftButton, {},
                      w.lstfolders->visualItemRect(item).center());
    EXPECT_EQ(QDir(w.lstfolders->Path()), QDir(sub));
    EXPECT_EQ(common::Event_List_Count, 1);
    EXPECT_EQ(common::Current_File, platform::fs::Paths::join(sub, QStringLiteral("EVENT0009")));
}

TEST_F(Vx200Browser, FolderListWidensOnHoverAndClosingSavesTheFolder)
{
    KRPPresentVX200 &w = open(800, 600); // the file frame narrower than 4700
    w.lstfolders_MouseMove();
    // The list's width is checked in twips with a tolerance of 15, which is one pixel at the
    // fixture's scale.
    EXPECT_NEAR(ui::toTwipsX(w.lstfolders->width()), 5000, 15);
    w.narrowFolderList();
    // Narrowed, the list is 200 twips less than the frame around it, so the expected width follows
    // the frame and is no fixed number.
    EXPECT_NEAR(ui::toTwipsX(w.lstfolders->width()), ui::toTwipsX(w.FFiles->width()) - 200, 15);
    // Copied before the unload, because the list belongs to the window that is about to go.
    const QString shown = w.lstfolders->Path();
    ASSERT_TRUE(ui::unload<KRPPresentVX200>());
    EXPECT_EQ(startuptest::setting("Folder"), shown);
}

TEST_F(Vx200Browser, EventDrawnWithTracesMarkersAndTimeLabels)
{
    // The spikes are small counts at four separate places, so that each trace is a flat zero line
    // apart from one peak.
    fx::Vx200Event e = vx200files::spikeEvent(5, {-20, 10, 5, 4}, {1000, 2000, 3000, 4000});
    vx200files::writeText(path(QStringLiteral("EVENT0001")), fx::vx200Text(e));
    KRPPresentVX200 &w = open();
    ASSERT_EQ(common::Event_List_Count, 1);
    const QImage a = w.AWave->image();
    const QImage l = w.LWave->image();
    const QImage t =
        w.TWave->image(); // small counts: the peaks lie inside the boxes at any magnification
    ASSERT_FALSE(l.isNull());
    // dark pixels on the zero line, a red marker circle somewhere on LWave
    int dark = 0, red = 0;
    // Scans the middle row, where the zero line runs. A dark quarter of the width is enough to
    // prove the trace without depending on its exact style.
    for (int x = 0; x < l.width(); ++x) {
        const QColor c = l.pixelColor(x, l.height() / 2);
        if (c.lightness() < 100)
            ++dark;
    }
    // Looks for nearly pure red anywhere in the picture, which finds the peak marker without
    // knowing its place.
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const QColor c = t.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
        }
    EXPECT_GT(dark, l.width() / 4);
    EXPECT_GT(red, 0);
    EXPECT_FALSE(a.isNull());
    // the time labels on the window's own surface, just under AWave
    const QImage form = w.FormSurface->image();
    // The labels are painted on the form's surface and not on a trace, so the corner under AWave
    // is mapped up to the window and then down to that surface.
    const QPoint bottomLeft =
        w.FormSurface->mapFrom(&w, w.AWave->mapTo(&w, QPoint(0, w.AWave->height())));
    const QRect under(bottomLeft, QSize(w.AWave->width(), 20));
    int label = 0;
    // The strip is 20 px high and may reach past the image on a small window, hence the extra
    // limits on both loops.
    for (int y = under.top(); y < under.bottom() && y < form.height(); ++y)
        for (int x = under.left(); x < under.right() && x < form.width(); ++x)
            label += form.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(label, 10);
}

// What the window draws for an event does not depend on the event drawn
// before it: no time or full-scale label, trace or marker of the previous
// drawing stays, for every ordered pair of the five kinds, at the design
// size and in a wider window.
TEST_F(Vx200Browser, ADrawingKeepsNothingOfTheEventBeforeIt)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    for (const int width : {1000, 1600}) {
        SCOPED_TRACE(width);
        w.Move(0, 0, ui::toTwipsX(width), ui::toTwipsY(700));
        ui::DoEvents();
        const int rows = common::Event_List_Count;
        ASSERT_EQ(rows, 5);
        // Takes the form's surface, which holds the labels, and the four trace pictures: together
        // the five images an event is drawn on.
        const auto drawing = [&] {
            QList<QImage> images{w.FormSurface->image()};
            for (ui::PictureBox *p :
                 {w.LWave.data(), w.TWave.data(), w.VWave.data(), w.AWave.data()})
                images << p->image();
            return images;
        };
        for (int shown = 1; shown <= rows; ++shown) {
            ASSERT_TRUE(click(w, shown, 1));
            // The reference is taken once per shown row and then compared after each possible
            // predecessor. With five rows that makes 25 ordered pairs at each width, a row after
            // itself included.
            const QList<QImage> alone = drawing();
            for (int before = 1; before <= rows; ++before) {
                SCOPED_TRACE(testing::Message() << "row " << before << " then row " << shown);
                ASSERT_TRUE(click(w, before, 1));
                ASSERT_TRUE(click(w, shown, 1));
                // QImage compares by content, so a single leftover pixel in one of the five images
                // fails the pair.
                EXPECT_TRUE(drawing() == alone);
            }
        }
    }
}

// The full-scale labels left of the traces start inside the window: a
// leading point (".50") has no ink in the window's first pixel column.
TEST_F(Vx200Browser, FullScaleLabelsStartInsideTheWindow)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    for (int row = 1; row <= common::Event_List_Count; ++row) {
        ASSERT_TRUE(click(w, row, 1));
        SCOPED_TRACE(w.KRPDataDetail->TextMatrix(row, 1).toStdString());
        const QImage form = w.FormSurface->image();
        const QPoint waveTop = w.FormSurface->mapFrom(&w, w.LWave->mapTo(&w, QPoint(0, 0)));
        // The labels are found by stepping down one trace height at a time from the top of LWave,
        // which needs the traces to be stacked without gaps and equally high.
        for (int k = 0; k < 3; ++k) {
            const int top = waveTop.y() + k * w.LWave->height();
            int firstInk = -1;
            // Goes column by column from the left and stops after the first column with ink within
            // the label's top eight rows. Without any ink firstInk stays -1, so a missing label
            // fails the check below as well as one in column 0.
            for (int x = 0; x < waveTop.x() && firstInk < 0; ++x)
                for (int y = top; y < top + 8 && y < form.height(); ++y)
                    if (qGray(form.pixel(x, y)) < 200)
                        firstInk = x;
            EXPECT_GE(firstInk, 1) << "label " << k;
        }
    }
}

// ---- commands ------------------------------------------------------------------

TEST_F(Vx200Browser, DbButtonAnswers)
{
    fx::Vx200Event e;
    // The expected level is 20 log10(p / p0) with the usual 20 micropascal reference, about 2.9e-9
    // psi: 0.0145 / 2.9e-9 is 5,000,000, which gives 133.98 and is shown as 134.
    e.airPeak = "0.0145";
    vx200files::writeText(path(QStringLiteral("EVENT0001")), fx::vx200Text(e));
    KRPPresentVX200 &w = open();
    testsupport::clearMessages();
    answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              vb::shownNumberText(QStringLiteral("0.0145")) + QStringLiteral(" psi = 134 dBL"));
}

TEST_F(Vx200Browser, CsvExportWritesMarkedEventsAndClearsEveryMark)
{
    vx200files::writeEveryKind(folder);
    // A.ETB shares its stem with A.VXB, so both would export to A.CSV. The second must become
    // A(1).CSV and not overwrite the first.
    vx200files::writeText(path(QStringLiteral("A.ETB")), fx::vx200Text(fx::numberedVx200Event(9)));
    KRPPresentVX200 &w = open();
    int a1 = 0, a2 = 0, ev = 0;
    for (int r = 1; r <= common::Event_List_Count; ++r) {
        const QString n = w.KRPDataDetail->TextMatrix(r, 1);
        if (n == QStringLiteral("A.VXB"))
            a1 = r;
        if (n == QStringLiteral("A.ETB"))
            a2 = r;
        if (n == QStringLiteral("EVENT0001"))
            ev = r;
    }
    // Marks are written into the cells directly; the export reads them from there, so no clicks
    // are needed.
    for (int r : {a1, a2, ev})
        w.KRPDataDetail->setTextMatrix(r, 0, QStringLiteral("X"));
    testsupport::clearMessages();
    answerButton(platform::dialogs::vbYes);
    answerButton(platform::dialogs::vbOK);
    w.optEDE->trigger();
    for (const char *n : {"A.CSV", "A(1).CSV", "EVENT0001.CSV"}) {
        QFile f(path(QLatin1String(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.endsWith("\" \"\r\n\"end of data\"\r\n")) << n;
        // The waveform writer's six columns under their six headings.
        const QByteArray heading =
            "\r\n\" \"\r\n\"sample\",\"Air\",\"Air\",\"Radial\",\"Transverse\",\"Vertical\"\r\n";
        ASSERT_TRUE(all.contains(heading)) << n;
        // Splitting at the line feed leaves the carriage return on each line, which does not
        // disturb checks on the beginning of a line and the number of commas.
        const QList<QByteArray> lines = all.split('\n');
        ASSERT_GT(lines.size(), 26) << n;
        // Index 23 is the first sample's row: it starts with sample number 0, and its five commas
        // separate six columns. A heading line added to or dropped from the export would shift it.
        EXPECT_TRUE(lines[23].startsWith("0,")) << n;
        EXPECT_EQ(lines[23].count(','), 5) << n;
    }
    for (int r = 1; r <= common::Event_List_Count; ++r)
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(r, 0), QString());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].text,
              texts::LoadResString(1233) + QStringLiteral(": ") + w.lstfolders->Path());
    // nothing marked: said so, no completion
    testsupport::clearMessages();
    // The question comes before the marks are looked at, so Yes is needed here as well; the second
    // message is then the notice and not the completion.
    answerButton(platform::dialogs::vbYes);
    answerButton(platform::dialogs::vbOK);
    w.optEDE->trigger();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].text, texts::LoadResString(1526));
}

TEST_F(Vx200Browser, SummaryTakesTheFirstMarkedEventWithDetails)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    // Marks every row, which also enables the command for printing selected events. PDClear at the
    // end must disable it again.
    w.PDSelect->trigger();
    EXPECT_TRUE(w.PDPSE->isEnabled());
    w.optsum->trigger();
    KRPExportSL &s = Forms::KRPExportSL();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.Text1->text(), QStringLiteral("Quarry Co"));
    EXPECT_TRUE(s.SLText->toPlainText().startsWith(QStringLiteral("** Start of Summary **")));
    EXPECT_TRUE(s.SLText->toPlainText().endsWith(QStringLiteral("** End of Summary **")));
    w.PDClear->trigger();
    EXPECT_FALSE(w.PDPSE->isEnabled());
}

TEST_F(Vx200Browser, CreateFolderOpensItAndRefusesPathNames)
{
    KRPPresentVX200 &w = open();
    testsupport::clearMessages();
    // With a refused name there is no question to confirm, so the prompt's text and one OK are the
    // whole exchange.
    answerText(QStringLiteral("../out"));
    answerButton(platform::dialogs::vbOK);
    w.PDCD->trigger();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].text, texts::LoadResString(1285));
    EXPECT_FALSE(QDir(path(QStringLiteral("../out"))).exists());

    testsupport::clearMessages();
    answerText(QStringLiteral("New"));
    answerButton(platform::dialogs::vbYes);
    w.PDCD->trigger();
    EXPECT_TRUE(QDir(path(QStringLiteral("New"))).exists());
    // A folder that has just been made is also opened, so the list's path moves into it.
    EXPECT_EQ(QDir(w.lstfolders->Path()), QDir(path(QStringLiteral("New"))));
}

TEST_F(Vx200Browser, FilteringWithoutAnEventSaysSo)
{
    KRPPresentVX200 &w = open();
    // Cleared after opening, so the menu command is run from a window whose event data has been
    // emptied.
    common::Clear_Event_Data();
    testsupport::clearMessages();
    answerButton(platform::dialogs::vbOK);
    w.PDFILT->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("There is no *valid* event showing!"));
    EXPECT_EQ(messages()[0].title, texts::LoadResString(1285));
}

// Every window a command opens, by name; then hidden for the next command.
std::set<QString> windowsShownBy(KRPPresentVX200 &w, const std::function<void()> &command)
{
    command();
    // The names are gathered before anything is hidden, because hiding a window in the same pass
    // could change what the remaining ones report. The browser itself is left out of both passes.
    std::set<QString> shown;
    for (ui::Form *f : ui::Forms::loaded())
        if (f != &w && f->Visible())
            shown.insert(f->objectName());
    for (ui::Form *f : ui::Forms::loaded())
        if (f != &w)
            f->Hide();
    return shown;
}

TEST_F(Vx200Browser, ViewCommandsAndButtonsOpenTheirWindows)
{
    startuptest::configured("VX200"); // the settings window reads the configuration
    common::Settings_Cache.FreqPlot =
        QStringLiteral("USBM RI 8507"); // the frequency plot's standard
    ASSERT_TRUE(chart::ensureStandardsDb());
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    // Wraps an action in a function to be run later, so the table can hold commands that have not
    // been triggered while it is built.
    auto trigger = [](QAction *a) { return [a] { a->trigger(); }; };
    // Sets the print mode at the moment the command runs and not when the table is built;
    // otherwise the last row's mode would hold for all three.
    auto printMode = [&](const char *mode) {
        return [&w, mode] {
            common::Settings_Cache.Print_Mode = QLatin1String(mode);
            w.PDPPP->trigger();
        };
    };
    // Each row gives a label for failures, a command and the exact set of windows it must open. A
    // further window fails a row just as a missing one does. The mode "portrait" in lower case
    // opens nothing, as the preview compares the mode exactly.
    const struct {
        const char *what;
        std::function<void()> command;
        std::set<QString> windows;
    } cases[] = {
        {"PDAnal", trigger(w.PDAnal), {"KRPAnalyzeVX200"}},
        {"PDBOM", trigger(w.PDBOM), {"KRPBOMVX200"}},
        {"PDFFT", trigger(w.PDFFT), {"KRPFFT"}},
        {"PDFILT", trigger(w.PDFILT), {"KRPFilter"}},
        {"button 1", trigger(w.Toolbar1Button(1)), {"KRPAnalyzeVX200"}},
        {"button 2", trigger(w.Toolbar1Button(2)), {"KRPBOMVX200"}},
        {"button 3", trigger(w.Toolbar1Button(3)), {"KRPFFT"}},
        {"button 4", trigger(w.Toolbar1Button(4)), {"KRPFilter"}},
        {"button 11", trigger(w.Toolbar1Button(11)), {"KRPCONFIG"}},
        {"preview, landscape", printMode("Landscape"), {"PPLandscape"}},
        {"preview, portrait", printMode("Portrait"), {"PPPortrait"}},
        {"preview, another mode", printMode("portrait"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An event is put in memory before each command, so no row depends on what the window
        // before it left behind.
        ASSERT_TRUE(click(w, 2, 2)); // an event shown
        EXPECT_EQ(windowsShownBy(w, c.command), c.windows);
    }
    // Without an event the menu's analysis and frequency plot do nothing;
    // the toolbar's analysis does not look.
    common::Clear_Event_Data();
    EXPECT_EQ(windowsShownBy(w, trigger(w.PDAnal)), std::set<QString>{});
    EXPECT_EQ(windowsShownBy(w, trigger(w.PDBOM)), std::set<QString>{});
    EXPECT_EQ(windowsShownBy(w, trigger(w.Toolbar1Button(1))),
              std::set<QString>{"KRPAnalyzeVX200"});
}

TEST_F(Vx200Browser, GraphWindowsGetTheirView)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    w.PDDISP->trigger();
    // The one graph window serves both commands and is told by PassVar what to draw, so each
    // trigger must set it anew.
    EXPECT_EQ(Forms::TestGraphics().PassVar, QStringLiteral("Displacement"));
    w.PDACCEL->trigger();
    EXPECT_EQ(Forms::TestGraphics().PassVar, QStringLiteral("Acceleration"));
}

// xdg-email stood in for by a script that records its arguments, one per
// NUL-ended entry.
TEST_F(Vx200Browser, MailHandsTheEventToTheComposer)
{
    vx200files::writeEveryKind(folder);
    KRPPresentVX200 &w = open();
    startuptest::saveSetting("ServiceName", QStringLiteral("Service Desk"));
    startuptest::saveSetting("ServiceAddress", QStringLiteral("svc@example.org"));
    const QString bin =
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script first empties argv beside itself and then appends each argument followed by a
    // zero byte, so arguments with spaces or line breaks stay apart.
    script.write("#!/bin/sh\n: > \"$(dirname \"$0\")/argv\"\n"
                 "for a; do printf '%s' \"$a\" >> \"$(dirname \"$0\")/argv\"; printf '\\000' >> "
                 "\"$(dirname \"$0\")/argv\"; done\n");
    // Closed before it is run, since the system refuses to execute a file that is open for writing
    // and the content has to be on disk.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);

    testsupport::clearMessages();
    answerText(QStringLiteral("Cracked wall"));
    w.MTE->trigger();
    QFile argv(bin + QStringLiteral("/argv"));
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    QStringList args = QString::fromUtf8(argv.readAll()).split(QChar(0));
    // Each argument ends with a zero byte, so splitting leaves one empty entry after the last one.
    args.removeLast();
    const QString file = common::Current_File;
    EXPECT_EQ(args, QStringList(
                        {"--subject", "Please investigate the attached event", "--body",
                         "Attached file: " + file + "\r\n\r\nAdditional Notes:\r\n\r\nCracked wall",
                         "--attach", file, "Service Desk <svc@example.org>"}));
    // no notes: "Abort", nothing composed
    QFile::remove(argv.fileName());
    testsupport::clearMessages();
    // An empty answer counts as no notes. The recorded file was removed above, so its absence
    // afterwards proves that the composer was not started.
    answerText(QString());
    answerButton(platform::dialogs::vbOK);
    w.MTE->trigger();
    EXPECT_EQ(messages().back().text, QStringLiteral("Abort"));
    EXPECT_FALSE(QFile::exists(argv.fileName()));
    qputenv("PATH", oldPath);
}

// ---- printing ------------------------------------------------------------------

// The browser on every kind of event, printing through "Print to File" into
// a folder of its own, so each page is a Print-NNN.pdf written by the real
// printer sink. Each pump of window events a page lets run is noted by the
// file printed; Abort is pressed in the first pump of the `abortDuring`-th
// event.
class Vx200Printing : public Vx200Browser {
protected:
    // The order matters: standards and event files must be there before the browser opens, and the
    // printer is set to a file folder before any test prints. The pump hook comes last, so nothing
    // done while opening is noted as printed.
    void SetUp() override
    {
        Vx200Browser::SetUp();
        if (IsSkipped())
            return;
        // The pages find the shipped standards, so no standard's message comes.
        ASSERT_TRUE(chart::ensureStandardsDb());
        programStandards.use(chart::standardsDbPath());
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        vx200files::writeEveryKind(folder);
        w = &open();
        ASSERT_EQ(common::Event_List_Count, 5);
        jobs = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Printed"));
        QDir().mkpath(jobs);
        // Sends each job to the folder as a file of its own, which lets the tests count jobs and
        // read pages back.
        ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
        common::Settings_Cache.Print_Mode = QStringLiteral("Portrait");
        common::Settings_Cache.Customer_Name = QStringLiteral("Acme Blasting");
        // The hook runs many times per page but acts once per file: a repeated name returns early.
        // Abort is therefore pressed on the first pump of the chosen event. The list has at least
        // one entry when it is compared, so an abortDuring of 0 never matches.
        progress().onPump = [this] {
            const QString name = QFileInfo(common::Current_File).fileName();
            if (!printed.isEmpty() && printed.last() == name)
                return;
            printed << name;
            if (printed.size() == abortDuring)
                Forms::KRPProgressBar().Command1->click();
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, while the progress window belongs to the
        // report module. It has to be cleared before the fixture goes; a skipped SetUp never
        // installed it.
        if (!IsSkipped())
            progress().onPump = nullptr;
        Vx200Browser::TearDown();
    }
    static printing::ProgressWindow &progress()
    {
        // Casting to a reference throws std::bad_cast if the module reports progress through
        // another type, so a wrong set-up ends the test instead of losing the hook unnoticed.
        return dynamic_cast<printing::ProgressWindow &>(
            *printing::Report_Module().inputs().progress);
    }
    // The browser on another folder.
    void browse(const QString &dir)
    {
        // Changing the path is not relied on to fill the grid, so the folder is listed explicitly.
        // The assertion returns from this helper alone.
        ASSERT_TRUE(w->lstfolders->setPath(dir));
        w->listFolder();
    }
    // Marks by clicks in the mark column, as the user does.
    void setMarks(const std::vector<int> &rows)
    {
        // Cleared first because a click toggles: a row still marked from an earlier case would
        // lose its mark. The clicks also make each of these rows the shown event.
        w->PDClear->trigger();
        for (int r : rows)
            ASSERT_TRUE(click(*w, r, 0));
    }
    // Builds the mark column expected for the given rows, for comparing with marks(). Rows count
    // from 1 and the list from 0: {1, 3} in a list of five gives X, empty, X, empty, empty.
    QStringList marksOf(const std::vector<int> &rows) const
    {
        QStringList m(common::Event_List_Count, QString());
        for (int r : rows)
            m[r - 1] = QStringLiteral("X");
        return m;
    }
    QStringList names(const std::vector<int> &rows) const
    {
        QStringList n;
        for (int r : rows)
            n << w->KRPDataDetail->TextMatrix(r, 1);
        return n;
    }
    QStringList marks() const
    {
        QStringList m;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            m << w->KRPDataDetail->TextMatrix(r, 0);
        return m;
    }
    // "Toolbar6" is the tests' own word for the sixth toolbar button. Other names are looked up as
    // object names of menu actions and give null when there is none.
    QAction *item(const char *name) const
    {
        return QByteArray(name) == "Toolbar6" ? w->Toolbar1Button(6)
                                              : w->findChild<QAction *>(QLatin1String(name));
    }
    // The printer's jobs, in number order; forgetJobs starts the numbering anew.
    QStringList printJobs() const
    {
        // The number is padded to three digits, so sorting by name is sorting by number.
        return QDir(jobs).entryList({QStringLiteral("Print-*.pdf")}, QDir::Files, QDir::Name);
    }
    void forgetJobs() const
    {
        // Hidden files go too, so nothing left from an earlier job can affect the next number.
        for (const QString &f : QDir(jobs).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(jobs).filePath(f));
    }
    QString job(const QString &name) const { return QDir(jobs).filePath(name); }
    QStringList messageTexts() const
    {
        QStringList t;
        for (const auto &m : messages())
            t << m.text;
        return t;
    }

    KRPPresentVX200 *w = nullptr;
    QString jobs;
    QStringList printed;
    printingtest::ProgramStandards programStandards;
    qsizetype abortDuring = 0; // 0: never
};

// A poppler tool's output on a file.
QString poppler(const QString &tool, QStringList args)
{
    // Gives empty text if the tool cannot be started, fails or takes more than 60 seconds. Callers
    // look for something in the result, so a missing tool shows up as a failed check and does not
    // pass unseen.
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString completedText()
{
    return texts::LoadResString(1317);
}

// Runs each print command with and without marks. PDPTE and an unmarked toolbar button print the
// event in memory, PDPSE and a marked toolbar button the marked rows, and PDPAE every row. Marks
// are cleared only by the commands that printed because of them, which is why PDPTE and PDPAE
// leave row 2 marked.
TEST_F(Vx200Printing, EachCommandPrintsItsRowsOneJobEachAndReportsTheOrderCompleted)
{
    struct Case {
        const char *item;
        std::vector<int> marked, printed; // printed: rows; {0}: the event in memory
        bool marksCleared;
    };
    for (const Case &c :
         {Case{"PDPTE", {2}, {0}, false}, Case{"Toolbar6", {}, {0}, false},
          Case{"Toolbar6", {2, 4}, {2, 4}, true}, Case{"PDPSE", {1, 3}, {1, 3}, true},
          Case{"PDPAE", {2}, {1, 2, 3, 4, 5}, false}}) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.marked.size()) + " marks");
        setMarks(c.marked);
        // Comes after setMarks, whose clicks change the shown event. Column 2 shows the row
        // without toggling its mark.
        ASSERT_TRUE(click(*w, 3, 2)); // row 3 shown, its event in memory
        printed.clear();
        forgetJobs();
        testsupport::clearMessages();
        answerButton(platform::dialogs::vbOK);
        item(c.item)->trigger();
        // The placeholder {0} stands for the event in memory, which the click above made row 3.
        const QStringList want = c.printed == std::vector<int>{0} ? names({3}) : names(c.printed);
        EXPECT_EQ(printed, want);
        EXPECT_EQ(printJobs().size(), want.size());
        EXPECT_EQ(messageTexts(), QStringList({completedText()}));
        // The mark column is compared as a whole, so a mark lost or added on a row that was not
        // printed is found too.
        EXPECT_EQ(marks(), c.marksCleared ? marksOf({}) : marksOf(c.marked));
        EXPECT_FALSE(Forms::KRPProgressBar().Visible());
        EXPECT_EQ(common::Summary_Only, QStringLiteral("No"));
    }
}

TEST_F(Vx200Printing, MarkedRowsPrintInRowOrderAndOnlyAnExactCapitalXMarks)
{
    const QString six = platform::fs::Paths::join(folder, QStringLiteral("Six"));
    vx200files::writeMany(six, 6);
    browse(six);
    ASSERT_EQ(common::Event_List_Count, 6);
    auto &grid = *w->KRPDataDetail;
    struct Case {
        const char *what;
        std::vector<std::pair<int, const char *>> marks;
        bool all;
        std::vector<int> printed;
    };
    for (const Case &c :
         {Case{"rows 2 and 5", {{2, "X"}, {5, "X"}}, false, {2, 5}},
          Case{"nothing marked", {}, false, {}},
          Case{"lower-case and other marks", {{1, "x"}, {3, "X "}, {4, "Y"}, {6, "X"}}, false, {6}},
          Case{"every row", {{2, "X"}}, true, {1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.what);
        // The cells are written directly because a click can only set X or a space, and this test
        // needs other marks such as a small x or an X followed by a space.
        for (int r = 1; r <= 6; ++r)
            grid.setTextMatrix(r, 0, QString());
        for (const auto &[row, mark] : c.marks)
            grid.setTextMatrix(row, 0, QString::fromLatin1(mark));
        printed.clear();
        forgetJobs();
        testsupport::clearMessages();
        // The print functions are called without their menu command, so no message has to be
        // answered and the result can be looked at directly.
        const printing::RunResult r =
            c.all ? printing::Print_All_VX200() : printing::Print_Selected_VX200();
        EXPECT_EQ(r.pages, int(c.printed.size()));
        EXPECT_EQ(printed, names(c.printed));
        QStringList want;
        // Jobs are numbered from 1 and padded to three digits, so two printed rows give
        // Print-001.pdf and Print-002.pdf. Nothing printed must leave no job at all.
        for (std::size_t k = 1; k <= c.printed.size(); ++k)
            want << QStringLiteral("Print-%1.pdf").arg(k, 3, 10, QChar('0'));
        EXPECT_EQ(printJobs(), want);
        EXPECT_FALSE(Forms::KRPProgressBar().Visible());
    }
}

TEST_F(Vx200Printing, EveryJobIsOnePortraitLetterPageWithItsHeaderWhereThePageUnitsPutIt)
{
    // a landscape job through the same printer first
    print::PageDoc &sideways = printing::Report_Module().newDocument();
    sideways.AddFirstPage("1 cm", "1 cm", "1 cm", "1 cm");
    sideways.setOrientation(print::OrientationLandscape);
    sideways.AddText(QStringLiteral("landscape"));
    ASSERT_TRUE(sideways.EndDocument(print::DestinationPrinter).ok);
    // The finished document is dropped, so that the print command below starts a new one.
    printing::Report_Module().dropDocument();
    ASSERT_EQ(printJobs(), QStringList({"Print-001.pdf"}));
    // Letter paper is 8.5 x 11 inches, which at 72 points an inch is 612 x 792 and sideways 792 x
    // 612.
    EXPECT_TRUE(poppler("pdfinfo", {job("Print-001.pdf")})
                    .contains(QRegularExpression("Page size:\\s+792 x 612 pts")));
    forgetJobs();

    setMarks({2});
    answerButton(platform::dialogs::vbOK);
    w->PDPSE->trigger();
    ASSERT_EQ(printJobs(), QStringList({"Print-001.pdf"}));
    const QString pdf = job(QStringLiteral("Print-001.pdf"));

    const QString info = poppler("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts")))
        << info.toStdString();
    const QString fonts = poppler("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(
        QRegularExpression("LiberationSerif-BoldItalic|LiberationSerif-Italic.*yes")))
        << fonts.toStdString();
    // The white space after Bold keeps the pattern from matching the BoldItalic face.
    EXPECT_TRUE(fonts.contains(QRegularExpression("LiberationSerif-Bold\\s.*yes")))
        << fonts.toStdString();

    // Word boxes in points; page units are 576 x 756 pt from (18, 18).
    const QString boxes = poppler("pdftotext", {"-bbox", pdf, "-"});
    struct Word {
        double x0, y0, x1, y1;
    };
    // Finds the first word with exactly this text and gives its box in points from the page's top
    // left. The text is escaped because a dot, as in "Inc.", would otherwise match any character.
    auto word = [&boxes](const QString &text) -> std::optional<Word> {
        const QRegularExpression re(
            QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">%1</word>")
                .arg(QRegularExpression::escape(text)));
        const auto m = re.match(boxes);
        if (!m.hasMatch())
            return std::nullopt;
        return Word{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()};
    };
    // The page is 100 units each way inside a margin of 18 points, so unit 50 across is 18 + 288 =
    // 306, half of 612. The units are doubles, so the division by 100 loses nothing.
    auto pageX = [](double units) { return 18 + units * 576 / 100; };
    auto pageY = [](double units) { return 18 + units * 756 / 100; };
    const auto maker = word("Vexal"), inc = word("Inc.");
    ASSERT_TRUE(maker && inc) << boxes.toStdString();
    EXPECT_NEAR(maker->x0, pageX(85), 1.5);
    EXPECT_NEAR(maker->y0, pageY(1), 2.5);
    EXPECT_LT(inc->x1, 612 - 18); // the maker line stays on the page
    const auto acme = word("Acme"), report = word("Report");
    ASSERT_TRUE(acme && report) << boxes.toStdString();
    // The title's middle is taken between the start of its first word and the end of its last,
    // since its total width depends on the font.
    EXPECT_NEAR((acme->x0 + report->x1) / 2, pageX(50), 1.5); // centred
    EXPECT_NEAR(acme->y0, pageY(3), 3);
    // If the variable names a path, the page is kept there to be looked at. QFile::copy does not
    // overwrite, so an earlier copy has to be removed first.
    if (const QByteArray keep = qgetenv("VX200_PAGE_KEEP"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep));
    // Unit 5 lies at 55.8 points. The word's box must begin above that line and end below it, so
    // the frame's edge runs through its height.
    EXPECT_LT(acme->y0, pageY(5)); // stands in the frame's top edge
    EXPECT_GT(acme->y1, pageY(5));
}

TEST_F(Vx200Printing, ALandscapeJobIsOneSidewaysLetterPageWithItsTextsWhereThePageUnitsPutThem)
{
    common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    setMarks({2});
    answerButton(platform::dialogs::vbOK);
    w->PDPSE->trigger();
    ASSERT_EQ(printJobs(), QStringList({"Print-001.pdf"}));
    const QString pdf = job(QStringLiteral("Print-001.pdf"));
    const QString info = poppler("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts")))
        << info.toStdString();
    const QString fonts = poppler("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QRegularExpression("LiberationSerif-Bold\\s.*yes")))
        << fonts.toStdString();

    // Word boxes in points; page units are 756 x 576 pt from (18, 18).
    const QString boxes = poppler("pdftotext", {"-bbox", pdf, "-"});
    auto word = [&boxes](const QString &text) -> std::optional<std::pair<double, double>> {
        const QRegularExpression re(
            QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                           "yMax=\"[\\d.]+\">%1</word>")
                .arg(QRegularExpression::escape(text)));
        const auto m = re.match(boxes);
        if (!m.hasMatch())
            return std::nullopt;
        return std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()};
    };
    // Sideways the page is 200 units wide and 100 high: 756 / 200 is 3.78 and 576 / 100 is 5.76
    // points a unit. Unit 177 across is thus 687.06 points from the left edge.
    auto pageX = [](double units) { return 18 + units * 3.78; };
    auto pageY = [](double units) { return 18 + units * 5.76; };
    struct Place {
        const char *word;
        double x, y;
    };
    // The places are spread over the page, so a wrong scale in either direction shows even where a
    // wrong offset would stay within the tolerance.
    for (const Place &p :
         {Place{"Vexal", 177, 1}, Place{"Channel", 17, 28.5}, Place{"Measurement", 129, 28.5},
          Place{"Seismic", 45, 23}, Place{"Record", 165, 16}}) {
        SCOPED_TRACE(p.word);
        const auto at = word(QString::fromLatin1(p.word));
        ASSERT_TRUE(at) << boxes.toStdString();
        EXPECT_NEAR(at->first, pageX(p.x), 2);
        EXPECT_NEAR(at->second, pageY(p.y), 3);
    }
}

// The landscape page prints the figures the record holds, read back from the
// PDF: an event text's stored displacements and accelerations, and the
// trigger-to-peak times of its peaks after the trigger; a binary record,
// which holds no displacement or acceleration, prints "N/A" in those cells,
// never a measured-looking 0.
TEST_F(Vx200Printing, TheLandscapePagePrintsTheStoredFiguresAndNotGivenForTheOthers)
{
    common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    // The expected figures come from the same generated event that row 2 was written from, so both
    // must keep the number 2.
    const fx::Vx200Event text = fx::numberedVx200Event(2); // B.ETB, row 2
    struct Case {
        int row;
        QStringList displacement, acceleration;
    };
    const QString na = QStringLiteral("N/A");
    for (const Case &c :
         {Case{2,
               {QString::fromStdString(text.dispR), QString::fromStdString(text.dispT),
                QString::fromStdString(text.dispV)},
               {QString::fromStdString(text.accelR), QString::fromStdString(text.accelT),
                QString::fromStdString(text.accelV)}},
          Case{3, {na, na, na}, {na, na, na}}}) {
        SCOPED_TRACE(c.row);
        forgetJobs();
        ASSERT_TRUE(click(*w, c.row, 2));
        ASSERT_EQ(printing::Print_This_VX200().pages, 1);
        ASSERT_EQ(printJobs().size(), 1);
        const QString boxes = poppler("pdftotext", {"-bbox", job(printJobs().front()), "-"});
        // The word whose box starts nearest the page units (x, y), within a unit.
        auto wordAt = [&boxes](double x, double y) {
            // Turns page units into points: (50, 37.5) becomes 207 across and 234 down.
            const double px = 18 + x * 3.78, py = 18 + y * 5.76;
            // Kept static so the pattern is compiled once for the many cells read. Its third group
            // is the word itself.
            static const QRegularExpression re(
                QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                               "yMax=\"[\\d.]+\">([^<]*)</word>"));
            QString found;
            for (auto m = re.globalMatch(boxes); m.hasNext();) {
                const auto w = m.next();
                // The reach is one unit across and 4 points down. Rows of figures are 3 units or
                // 17.28 points apart, so a word of the next row cannot be taken. If several words
                // lie in reach, the last one is used.
                if (std::abs(w.captured(1).toDouble() - px) < 3.78 &&
                    std::abs(w.captured(2).toDouble() - py) < 4)
                    found = w.captured(3);
            }
            return found;
        };
        // The left edges of the radial, transverse and vertical columns, in the order in which the
        // cases list their figures.
        const double columns[] = {50, 74, 98};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(wordAt(columns[k], 37.5), vb::shownNumberText(c.displacement[k]));
            EXPECT_EQ(wordAt(columns[k], 40.5), vb::shownNumberText(c.acceleration[k]));
        }
        // The peak times are checked for the event text alone. An empty or unreadable cell would
        // count as 0 and fail.
        if (c.row == 2) {
            for (double x : columns)
                EXPECT_GT(vb::ValShown(wordAt(x, 43.5)), 0) << x; // after the trigger
        }
    }
}

// Portrait is asked for at the beginning and again at the end, so the last case follows a
// landscape job and shows that the page takes its orientation from the mode and not from the job
// before it. An empty mode counts as landscape like any other word.
TEST_F(Vx200Printing, OnlyPrintModePortraitExactlyChoosesThePortraitPage)
{
    // Every mode prints one job: "Portrait" exactly a portrait page, any other a landscape one.
    const char *portrait = "612 x 792";
    const char *landscape = "792 x 612";
    // A portrait job after a landscape one is portrait again, and the other way round.
    for (const auto &[mode, size] :
         {std::pair{"Portrait", portrait}, std::pair{"portrait", landscape},
          std::pair{"", landscape}, std::pair{"Landscape", landscape},
          std::pair{"Portrait", portrait}}) {
        SCOPED_TRACE(mode);
        common::Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        forgetJobs();
        ASSERT_TRUE(click(*w, 1, 2));
        const printing::RunResult r = printing::Print_This_VX200();
        EXPECT_EQ(r.pages, 1);
        ASSERT_EQ(printJobs().size(), 1);
        const QString info = poppler("pdfinfo", {job(printJobs().front())});
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(QLatin1String(size)))))
            << info.toStdString();
    }
}

TEST_F(Vx200Printing, ADriveRootFolderJoinsItsNamesWithOneSeparator)
{
    const QString root = platform::fs::Paths::root();
    vx200files::writeMany(root, 2);
    browse(root);
    // At least two, not exactly two, since the root holds other things of the test beside these
    // files.
    ASSERT_GE(common::Event_List_Count, 2);
    setMarks({1});
    printed.clear();
    answerButton(platform::dialogs::vbOK);
    w->PDPSE->trigger();
    ASSERT_EQ(printed, names({1}));
    // The root is joined by the path helper, and the doubled separator is ruled out separately
    // below, in case both sides had made the same one.
    EXPECT_EQ(common::Current_File, platform::fs::Paths::join(root, names({1}).front()));
    EXPECT_FALSE(common::Current_File.contains(QStringLiteral("//")));
    EXPECT_EQ(printJobs().size(), 1);
}

// The centre of the pixels of an image that pass a test; nullopt for none.
std::optional<QPointF> centreOf(const QImage &img, const QRect &area,
                                const std::function<bool(QRgb)> &test)
{
    // Averages the positions of the matching pixels, each taken at its middle: columns 10 and 12
    // give 11.5. A ring or a filled spot drawn evenly about its point gives that point. Positions
    // outside the image are ignored, so the area may reach past its edge.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.valid(x, y) && test(img.pixel(x, y)))
                sx += x + 0.5, sy += y + 0.5, ++n;
    if (n == 0)
        return std::nullopt;
    return QPointF(sx / n, sy / n);
}

// The synthetic instrument's first event (a burst of 30 counts on L, serial
// flagged "/H"): the chart window plots L's point at the frequency and
// velocity the printed page plots it, peak x 4 / 512 x Gain_Setting, read back
// from the window's picture and from the page's PDF by each chart's log-log
// mapping.
TEST_F(Vx200Printing, TheChartWindowPlotsEachPointWhereThePagePlotsIt)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    ASSERT_TRUE(click(*w, 1, 2)); // A.VXB
    ASSERT_EQ(common::Event_Header.Gain_Setting, 2);
    w->PDBOM->trigger();
    KRPBOMVX200 &chart = Forms::KRPBOMVX200();
    ASSERT_TRUE(chart.isVisible());
    // Picks out strong blue with little red or green, which leaves out the chart's dark lines and
    // pale blends at the edges.
    auto isBlue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; };
    struct Point {
        double f, v;
    };
    // the window: x = W/2 log f, y = H - H/3 (log v + 2) in the picture's scale
    const ui::PictureBox &r = *chart.RBOM;
    const QImage shown = r.image().convertToFormat(QImage::Format_RGB32);
    const auto ring = centreOf(shown, shown.rect(), isBlue);
    ASSERT_TRUE(ring) << "the window plots L";
    const double W = r.ScaleWidth(), H = r.ScaleHeight();
    // Goes from pixels to the picture's own scale, in which the chart's mapping is written.
    const double wx = ring->x() / r.width() * W, wy = ring->y() / r.height() * H;
    // The mapping solved for frequency and velocity: the right edge gives 10^2 = 100, the bottom
    // edge 10^-2 = 0.01 and the top edge 10^1 = 10.
    const Point windowL{std::pow(10.0, 2 * wx / W), std::pow(10.0, 3 * (H - wy) / H - 2)};

    answerButton(platform::dialogs::vbOK);
    chart.Unload();
    w->PDPTE->trigger();
    ASSERT_EQ(printJobs(), QStringList({"Print-001.pdf"}));
    const QString png = platform::fs::Paths::join(jobs, QStringLiteral("page"));
    // 288 dots an inch are four pixels to each point of the page. With -singlefile the tool adds
    // .png to the name but no page number.
    poppler("pdftoppm", {"-r", "288", "-png", "-singlefile", job("Print-001.pdf"), png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // the page: x = x0 + 10 log f, y = 95 - 20/3 (log a + 2) in its units, 576 x
    // 756 pt from (18, 18), 4 pixels a point
    auto pagePx = [](double ux, double uy) {
        return QPointF((18 + ux * 576 / 100) * 4, (18 + uy * 756 / 100) * 4);
    };
    // The plot spans units 10 to 30 across and 75 to 95 down. The search stays half a unit inside
    // it, so blue found elsewhere on the page does not shift the centre.
    const QRectF box(pagePx(10.5, 75.5), pagePx(29.5, 94.5));
    const auto c = centreOf(page, box.toRect(), isBlue);
    ASSERT_TRUE(c) << "the page plots L";
    const double ux = (c->x() / 4 - 18) * 100 / 576, uy = (c->y() / 4 - 18) * 100 / 756;
    // The page's mapping solved the other way: unit 10 across is 1 and unit 30 is 100, while unit
    // 95 down is 0.01 and unit 75 is 10.
    const Point pageL{std::pow(10.0, (ux - 10) / 10), std::pow(10.0, (95 - uy) * 3 / 20 - 2)};

    // half cycles of 7 samples (the crossing sample opens the next one) at
    // 1024 per second, 30 counts at gain 2
    const Point measured{1024.0 / 14, 30 * 4.0 / 512 * 2};
    for (const auto &[what, p] : {std::pair{"window", windowL}, {"page", pageL}}) {
        SCOPED_TRACE(what);
        // Compared as logarithms, as the chart is drawn: 0.01 is about 2.3 percent at any place on
        // the axis.
        EXPECT_NEAR(std::log10(p.f), std::log10(measured.f), 0.01) << p.f;
        EXPECT_NEAR(std::log10(p.v), std::log10(measured.v), 0.01) << p.v;
    }
}

TEST_F(Vx200Printing, AbortDuringTheSecondEventCancelsItsPageAndStopsThePrintKeepingTheMarks)
{
    const QString five = platform::fs::Paths::join(folder, QStringLiteral("Five"));
    vx200files::writeMany(five, 5);
    browse(five);
    for (const auto &[mode, name] :
         {std::pair{"Portrait", "PDPSE"}, std::pair{"Portrait", "PDPAE"},
          std::pair{"Portrait", "Toolbar6"}, std::pair{"Landscape", "PDPSE"},
          std::pair{"Landscape", "PDPAE"}}) {
        SCOPED_TRACE(std::string(mode) + " " + name);
        common::Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        // Rows 1, 3 and 4 are marked, so the second event is row 3 when marked rows print and row
        // 2 when every row prints. The expected names below tell the two apart.
        setMarks({1, 3, 4});
        printed.clear();
        forgetJobs();
        // The hook compares this with the length of printed, so the list has to be emptied before
        // each run for the abort to hit the second event again.
        abortDuring = 2;
        testsupport::clearMessages();
        item(name)->trigger();
        EXPECT_EQ(printed, QByteArray(name) == "PDPAE" ? names({1, 2}) : names({1, 3}));
        // The first event's job was finished before the abort and stays. The second event's page
        // must leave no file.
        ASSERT_EQ(printJobs(), QStringList({"Print-001.pdf"}));
        EXPECT_TRUE(poppler("pdfinfo", {job("Print-001.pdf")})
                        .contains(QRegularExpression(
                            QByteArray(mode) == "Portrait" ? "612 x 792" : "792 x 612")));
        // An aborted run reports no completion, and no answer was queued for one.
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(marks(), marksOf({1, 3, 4}));
        EXPECT_FALSE(Forms::KRPProgressBar().Visible());
    }
    // The same abort through the function itself, where the result tells an aborted run from a
    // short one: aborted is set and pages counts the single finished job.
    abortDuring = 2;
    printed.clear();
    forgetJobs();
    const printing::RunResult r = printing::Print_All_VX200();
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.pages, 1);
}

TEST_F(Vx200Printing, UnreadableFilesAreSkippedAndCountedInOneMessageAtTheEnd)
{
    const QString mixed = platform::fs::Paths::join(folder, QStringLiteral("Mixed"));
    vx200files::writeMany(mixed, 2);
    // The ending names an event file, so the file gets a row although it cannot be read, and
    // printing has to deal with it.
    ASSERT_TRUE(vx200files::writeText(QDir(mixed).filePath(QStringLiteral("EV0000.ETC")),
                                      "not a binary record"));
    browse(mixed);
    ASSERT_EQ(common::Event_List_Count, 3);
    const QString unreadable = texts::LoadResString(1501);

    // two good files and an unreadable one, all marked: the good ones print,
    // on portrait and on landscape pages
    for (const char *mode : {"Portrait", "Landscape"}) {
        SCOPED_TRACE(mode);
        common::Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        forgetJobs();
        testsupport::clearMessages();
        w->PDSelect->trigger();
        // Two answers are needed: one for the count of unreadable files, one for the completion
        // that follows it.
        answerButton(platform::dialogs::vbOK);
        answerButton(platform::dialogs::vbOK);
        w->PDPSE->trigger();
        EXPECT_EQ(printJobs().size(), 2);
        EXPECT_EQ(messageTexts(), QStringList({unreadable.arg(1), completedText()}));
        // The run was completed, so the marks are cleared, the unreadable file's mark included.
        EXPECT_EQ(marks(), marksOf({}));
    }

    // only the unreadable file: its count and no "Print order completed"
    forgetJobs();
    testsupport::clearMessages();
    int bad = 0;
    for (int r = 1; r <= 3; ++r)
        if (w->KRPDataDetail->TextMatrix(r, 1) == QLatin1String("EV0000.ETC"))
            bad = r;
    setMarks({bad});
    answerButton(platform::dialogs::vbOK);
    answerButton(platform::dialogs::vbOK);
    w->PDPSE->trigger();
    EXPECT_TRUE(printJobs().isEmpty());
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_EQ(messageTexts().front(), unreadable.arg(1));
    // The count must come once for the run and not again for each way the file was tried.
    EXPECT_EQ(messageTexts().count(unreadable.arg(1)), 1);
    EXPECT_FALSE(messageTexts().contains(completedText()));
}

TEST_F(Vx200Printing, ARefusedJobIsToldWithItsReasonAndStopsTheRunUnreported)
{
    QDir(jobs).removeRecursively(); // "Print to File" into a folder that is gone
    // Takes the message up to its placeholder, so the test can recognise it whatever reason the
    // system gives.
    const QString refused = texts::LoadResString(1504).section(QStringLiteral("%1"), 0, 0);
    for (const char *name : {"PDPTE", "PDPSE"}) {
        SCOPED_TRACE(name);
        setMarks({1, 2});
        printed.clear();
        testsupport::clearMessages();
        answerButton(platform::dialogs::vbOK);
        item(name)->trigger();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].text.startsWith(refused)) << messages()[0].text.toStdString();
        EXPECT_GT(messages()[0].text.size(), refused.size()); // with the reason
        // With rows 1 and 2 marked, a run that went on after the refusal would have noted a second
        // file.
        EXPECT_EQ(printed.size(), 1);                         // the run stops at the refused job
        EXPECT_EQ(marks(), marksOf({1, 2}));
    }
}

TEST_F(Vx200Printing, WithoutAPrinterEveryPrintCommandStopsAtTheProbe)
{
    // Names a printer that should not exist, so the check made before printing fails and no event
    // is read or pumped.
    ASSERT_TRUE(print::PrinterSetup::setChoice(
        print::PrinterChoice::named(QStringLiteral("no-such-printer-23"))));
    w->PDSelect->trigger();
    for (const char *name : {"PDPTE", "PDPSE", "PDPAE", "Toolbar6"}) {
        SCOPED_TRACE(name);
        printed.clear();
        testsupport::clearMessages();
        answerButton(platform::dialogs::vbOK);
        item(name)->trigger();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, texts::LoadResString(1322));
        EXPECT_TRUE(printed.empty());
        // Every row was marked before the commands and must still be, since nothing was printed.
        EXPECT_EQ(marks(), QStringList(5, QStringLiteral("X")));
    }
}

TEST_F(Vx200Printing, PrintThisEventNeedsAnEvent)
{
    // SetUp opened the browser with an event shown, so it is cleared here to leave the command
    // nothing to print.
    common::Clear_Event_Data();
    answerButton(platform::dialogs::vbOK);
    w->PDPTE->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, texts::LoadResString(1339));
    EXPECT_EQ(messages()[0].title, texts::LoadResString(1348));
    EXPECT_TRUE(printed.empty());
}

} // namespace

namespace {

// No label or box of the detail panel stands over another, at the design
// width and maximised.
TEST_F(Vx200Browser, NoPanelControlCoversAnother)
{
    vx200files::writeEveryKind(folder);
    for (const int width : {1000, 1600}) {
        SCOPED_TRACE(width);
        KRPPresentVX200 &w = open(width, 700);
        ASSERT_TRUE(click(w, 1, 1));
        const QList<QWidget *> controls =
            w.FDetail->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *a : controls)
            for (QWidget *b : controls)
                if (a < b && a->isVisibleTo(w.FDetail) && b->isVisibleTo(w.FDetail)) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " " << b->objectName().toStdString();
                }
        // The windows are destroyed after each width, so the next one is tested on a newly built
        // browser. Controls and w must not be used after this.
        ui::Forms::destroyAll();
    }
}

} // namespace
