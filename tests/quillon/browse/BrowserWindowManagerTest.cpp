// The browser on a real display under a window manager, the activation
// following the window system as in the program: what a user's clicks do
// after another window has come and gone.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/ConfigDatabase.h"
#include "quillon/startup/KRPCONFIG.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "common/LinkBuffers.h"
#include "common/PulseBand.h"
#include "platform/db/Database.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/MaximisedWindow.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <string>

namespace {

using namespace browsetest;

class BrowserOnWindowManager : public BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        BrowserWithoutCommandLine::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath()));
        platform::db::Database db;
        ASSERT_TRUE(startup::openConfigDatabase(db));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Configuration SET DLang = 'English'")));
        startup::setPortScanner([] { return std::vector<int>{1}; });
        ui::Forms::setFollowSystemActivation(true);
    }
    void TearDown() override
    {
        ui::Forms::setFollowSystemActivation(false);
        startup::setPortScanner({});
        BrowserWithoutCommandLine::TearDown();
    }
    // A click of the real pointer on a toolbar button of the browser.
    static bool clickToolbar(KRPPresentVX300 &w, int button)
    {
        QWidget *b = w.Toolbar1->widgetForAction(w.Toolbar1Button(button));
        return b && testsupport::clickAt(*b);
    }
    // The window active in the window system and in the program, once the
    // activations the window system passes on have come.
    static bool activeEverywhere(ui::Form &w)
    {
        return testsupport::waitFor(
            "window " + w.objectName().toStdString() +
                " active in the window system and the program",
            [&w] { return QApplication::activeWindow() == &w && ui::Forms::ActiveForm() == &w; },
            testsupport::windowSystemDeadlineMs,
            [] {
                const QWidget *system = QApplication::activeWindow();
                const ui::Form *program = ui::Forms::ActiveForm();
                return "active in the window system: " +
                       (system ? system->objectName().toStdString() : std::string("none")) +
                       ", in the program: " +
                       (program ? program->objectName().toStdString() : std::string("none"));
            });
    }
};

// File Maintenance closes after its copy; the first click on the toolbar's
// Configuration then opens the settings, without a row clicked first.
TEST_F(BrowserOnWindowManager, AfterAFileCopyTheToolbarsConfigurationOpensTheSettings)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    put(QStringLiteral("00002.VXZ"), fx::makeWaveform(waveform(2, {21, 3, 10, 14, 40, 5})));
    KRPPresentVX300 &w = open();
    ASSERT_TRUE(testsupport::waitForActive(w));
    w.KRPDataDetail->setTextMatrix(1, 0, QStringLiteral("X"));
    w.mnucopy_Click();
    KRPMultiUse &m = Forms::KRPMultiUse();
    ASSERT_TRUE(testsupport::waitForActive(m));
    const QString to = folder + QStringLiteral("/Copies");
    ASSERT_TRUE(QDir().mkdir(to));
    ASSERT_TRUE(m.lstfolders[1]->setPath(to));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    m.Command1[0]->click();
    ASSERT_FALSE(m.isLoaded());
    ASSERT_TRUE(activeEverywhere(w)); // the window manager has handed the focus on

    ASSERT_TRUE(clickToolbar(w, 13));
    ASSERT_TRUE(testsupport::waitFor("the settings window opened by the click",
                                     [] { return ui::formIfLoaded<KRPCONFIG>() != nullptr; }));
    EXPECT_TRUE(activeEverywhere(Forms::KRPCONFIG())); // the click's activations have come
    EXPECT_TRUE(Forms::KRPCONFIG().isVisible());
}

} // namespace

namespace {

bool dark(QRgb c)
{
    return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80;
}

// Maximised under the window manager, each calibration picture stands inside
// the window and shows its whole pulse: the fixture's one cycle falls below
// the centre line in the picture's left half and rises above it in its right.
TEST_F(BrowserOnWindowManager, MaximisedTheCalibrationPulsesShowWhole)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open();
    ASSERT_TRUE(testsupport::waitForActive(w));
    w.showMaximized();
    ASSERT_TRUE(testsupport::waitForMaximised(w)); // the layout follows the new size
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const ui::PictureBox *p : {w.LCal.data(), w.TCal.data(), w.VCal.data(), w.ACal.data()}) {
        SCOPED_TRACE(p->objectName().toStdString());
        const QRect r(p->mapTo(&w, QPoint()), p->size());
        ASSERT_TRUE(w.rect().contains(r)) << r.right() << " of " << w.width();
        const int centre = r.center().y();
        auto darkIn = [&](int x0, int x1, int y0, int y1) {
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    if (dark(shot.pixel(x, y)))
                        return true;
            return false;
        };
        const int half = r.left() + r.width() / 2;
        EXPECT_TRUE(darkIn(r.left() + 2, half - 2, centre + 4, r.bottom())); // the first half below
        EXPECT_TRUE(darkIn(half + 2, r.right() - 2, r.top(), centre - 4));   // the second above
        // and back to the centre line at the far margin, clear of the right edge
        const int end = r.left() + int(r.width() * (1 - common::PulsePictureMargin));
        EXPECT_TRUE(darkIn(end - 4, end + 1, centre - r.height() / 8, centre + r.height() / 8));
        EXPECT_FALSE(darkIn(r.right() - 1, r.right(), r.top(), r.bottom()));
    }
}

} // namespace

namespace {

// Rows of a picture that hold ink of the drawing: a trace drawn over its
// samples spans many, a flat one (an event without samples) one or two.
int inkRows(ui::PictureBox &p)
{
    const QImage shot = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int rows = 0;
    for (int y = 0; y < shot.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < shot.width() && !ink; ++x)
            ink = dark(shot.pixel(x, y));
        rows += ink;
    }
    return rows;
}

std::vector<int> traceInk(KRPPresentVX300 &w)
{
    std::vector<int> rows;
    for (ui::PictureBox *p : {w.LWave.data(), w.TWave.data(), w.VWave.data(), w.AWave.data()})
        rows.push_back(inkRows(*p));
    return rows;
}

// The model switched to the VX200 and back in the settings, by the real
// pointer on both browsers' toolbars: the VX200 browser reads an event of its
// own meanwhile, and the VX300 browser comes back with the event it showed
// drawn, and Analyze opens that event.
TEST_F(BrowserOnWindowManager, AfterTheModelSwitchesBackTheEventOnShowIsDrawnAndAnalysed)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    const std::string vx200Event = fx::vx200Text(fx::numberedVx200Event(3));
    fx::writeFile(path(QStringLiteral("EVENT0003")).toStdString(),
                  fx::Bytes(vx200Event.begin(), vx200Event.end()));
    KRPPresentVX300 &w = open();
    ASSERT_TRUE(testsupport::waitForActive(w));
    const std::vector<int> drawn = traceInk(w);
    for (int rows : drawn)
        ASSERT_GT(rows, 10) << "the event's traces drawn at the start";
    const QString caption = w.Caption();

    const auto switchModel = [](QWidget &from, bool clicked,
                                QPointer<QRadioButton> KRPCONFIG::*model) {
        ASSERT_TRUE(clicked) << "the settings button of " << from.objectName().toStdString();
        ASSERT_TRUE(testsupport::waitFor("the settings window opened by the click", [] {
            return ui::formIfLoaded<KRPCONFIG>() && Forms::KRPCONFIG().isVisible();
        }));
        KRPCONFIG &settings = Forms::KRPCONFIG();
        ASSERT_TRUE(testsupport::waitForActive(settings));
        (settings.*model)->click();
        settings.comport->setCurrentText(QStringLiteral("1"));
        settings.Command1->click();
        ASSERT_FALSE(ui::formIfLoaded<KRPCONFIG>());
    };
    switchModel(w, clickToolbar(w, 13), &KRPCONFIG::VX200);
    KRPPresentVX200 &vx200 = Forms::KRPPresentVX200();
    ASSERT_TRUE(testsupport::waitForActive(vx200));
    ASSERT_FALSE(common::Receive_Buffer.isEmpty()) << "the VX200 browser's own event read";
    QWidget *settingsButton = vx200.Toolbar1->widgetForAction(vx200.Toolbar1Button(11));
    switchModel(vx200, settingsButton && testsupport::clickAt(*settingsButton), &KRPCONFIG::VX300);
    ASSERT_TRUE(testsupport::waitForActive(w));

    EXPECT_EQ(w.Caption(), caption);
    EXPECT_EQ(traceInk(w), drawn) << "the traces drawn again after the switch";
    ASSERT_TRUE(clickToolbar(w, 1));
    ASSERT_TRUE(testsupport::waitFor("the analysis window opened by Analyze", [] {
        return ui::formIfLoaded<KRPAnalyzeVX300>() && Forms::KRPAnalyzeVX300().isVisible();
    }));
    EXPECT_TRUE(
        Forms::KRPAnalyzeVX300().Caption().startsWith(QStringLiteral("Analyzing Event # 1")))
        << Forms::KRPAnalyzeVX300().Caption().toStdString();
    EXPECT_FALSE(Forms::KRPAnalyzeVX300().LText->text().isEmpty());
}

} // namespace

namespace {

// The browser in the user's language, as the program takes it from the locale.
class BrowserOpeningSize : public BrowserOnWindowManager {
protected:
    void SetUp() override
    {
        BrowserOnWindowManager::SetUp();
        texts::setTableLanguage(texts::userLanguage());
    }
    void TearDown() override
    {
        texts::setTableLanguage(texts::Language::English);
        BrowserOnWindowManager::TearDown();
    }
    // Every button of the toolbar stands in it, none behind its extension arrow.
    static void expectEveryButtonShown(const QToolBar &bar)
    {
        for (QAction *a : bar.actions()) {
            if (!a->isVisible())
                continue;
            SCOPED_TRACE(a->text().toStdString());
            const QWidget *b = bar.widgetForAction(a);
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->isVisible()) << "behind the toolbar's extension arrow";
            EXPECT_LE(b->geometry().right(), bar.width()) << "past the toolbar's end";
        }
    }
};

// At the size the browser opens at, in each language (the locale runs), the
// window is wide enough for its texts: every toolbar button stands in the
// toolbar, none behind its extension arrow, and the event grid, widened to its
// headings, leaves the drive box and the folder list their design width
// beside it, the drive box's arrow uncovered.
TEST_F(BrowserOpeningSize, EveryCommandAndTheFolderListsShowBesideTheGrid)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    common::Settings_Cache.Folder = folder;
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    ASSERT_TRUE(testsupport::waitForActive(w));
    ASSERT_TRUE(testsupport::waitFor("the browser laid out at its opening size", [&w] {
        return w.width() >= w.minimumWidth() && !w.frameGeometry().isNull();
    }));
    ui::DoEvents();

    expectEveryButtonShown(*w.Toolbar1);
    const int gridLeft = w.KRPDataDetail->x();
    for (const QWidget *list : {static_cast<const QWidget *>(w.lstdrives.data()),
                                static_cast<const QWidget *>(w.lstfolders.data())}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_LT(list->geometry().right(), gridLeft) << "under the event grid";
        // both design widths are 1695 twips; the least window is 40 twips narrower
        EXPECT_GE(list->width(), ui::toPixelsX(browse::DesignLstdrives.Width - 40) - 1);
    }
    const QRect grid(w.KRPDataDetail->mapTo(&w, QPoint()), w.KRPDataDetail->size());
    EXPECT_TRUE(w.rect().contains(grid))
        << "the grid ends at x " << grid.right() << " of " << w.width();

    // the analysis window the toolbar opens, at its own opening size
    ASSERT_TRUE(click(w, 1, 1));
    ASSERT_TRUE(clickToolbar(w, 1));
    ASSERT_TRUE(testsupport::waitFor("the analysis window opened by Analyze", [] {
        return ui::formIfLoaded<KRPAnalyzeVX300>() && Forms::KRPAnalyzeVX300().isVisible();
    }));
    KRPAnalyzeVX300 &analysis = Forms::KRPAnalyzeVX300();
    ASSERT_TRUE(testsupport::waitForActive(analysis));
    SCOPED_TRACE("analysis window");
    expectEveryButtonShown(*analysis.Toolbar1);
}

} // namespace

namespace {

// The VX200 browser at the size it opens at shows every toolbar command too.
TEST_F(BrowserOpeningSize, TheVx200BrowserShowsEveryToolbarCommand)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const std::string vx200Event = fx::vx200Text(fx::numberedVx200Event(3));
    fx::writeFile(path(QStringLiteral("EVENT0003")).toStdString(),
                  fx::Bytes(vx200Event.begin(), vx200Event.end()));
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Show();
    ASSERT_TRUE(testsupport::waitForActive(w));
    ui::DoEvents();
    expectEveryButtonShown(*w.Toolbar1);
}

} // namespace
