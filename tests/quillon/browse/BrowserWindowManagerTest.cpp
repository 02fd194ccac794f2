// The browser on a real display under a window manager, the activation
// following the window system as in the program: what a user's clicks do
// after another window has come and gone.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/report/KRPMultiUse.h"
#include "quillon/startup/ConfigDatabase.h"
#include "quillon/startup/KRPCONFIG.h"

#include "platform/db/Database.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/QtTestSupport.h"

#include <QDir>
#include <QToolBar>
#include <QtTest/QTest>

namespace {

using namespace browsetest;

class BrowserOnWindowManager : public BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        BrowserWithoutCommandLine::SetUp();
        if (IsSkipped()) return;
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
    static bool clickToolbar(KRPPresentVX300& w, int button)
    {
        QWidget* b = w.Toolbar1->widgetForAction(w.Toolbar1Button(button));
        if (!b) return false;
        const QPoint at = b->mapToGlobal(b->rect().center());
        return testsupport::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
};

// File Maintenance closes after its copy; the first click on the toolbar's
// Configuration then opens the settings, without a row clicked first.
TEST_F(BrowserOnWindowManager, AfterAFileCopyTheToolbarsConfigurationOpensTheSettings)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    put(QStringLiteral("00002.VXZ"), fx::makeWaveform(waveform(2, {21, 3, 10, 14, 40, 5})));
    KRPPresentVX300& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
    w.KRPDataDetail->setTextMatrix(1, 0, QStringLiteral("X"));
    w.mnucopy_Click();
    KRPMultiUse& m = Forms::KRPMultiUse();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m, 5000));
    const QString to = folder + QStringLiteral("/Copies");
    ASSERT_TRUE(QDir().mkdir(to));
    ASSERT_TRUE(m.lstfolders[1]->setPath(to));
    testsupport::answerButton(ui::vbYes);
    testsupport::answerButton(ui::vbOK);
    m.Command1[0]->click();
    ASSERT_FALSE(m.isLoaded());
    QTest::qWait(500);  // the window manager hands the focus on

    ASSERT_TRUE(clickToolbar(w, 13));
    QTest::qWaitFor([] { return ui::formIfLoaded<KRPCONFIG>() != nullptr; }, 5000);
    QTest::qWait(500);  // the activations the click brings have come
    ASSERT_TRUE(ui::formIfLoaded<KRPCONFIG>());
    EXPECT_TRUE(Forms::KRPCONFIG().isVisible());
    EXPECT_EQ(ui::Forms::ActiveForm(), &Forms::KRPCONFIG());
}

}  // namespace
