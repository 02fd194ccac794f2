// The VX300 download window on a real display against the instrument
// simulator, in a fresh session as the program's first start leaves it: the
// browser opened on its own folder, the contact command, the boxes and the
// buttons clicked with the real pointer, and the activation following the
// window system as in the program. Every run, the first as the later ones,
// ends with the download log shown and the window kept with its list.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/VbColor.h"
#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::fs::Paths;
using texts::LoadResString;

constexpr int Events = 3;
constexpr int ContactButton = 10;

// A box as the user saw it on the screen.
struct SeenBox {
    QString title, text;
};

class DownloadWindowWm : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase());
        settingstest::useCaseRoot(QStringLiteral("dlwm-"));
        QDir(Paths::root()).removeRecursively();
        ASSERT_TRUE(Paths::makeWorkFolder()); // as the start does
        // The settings of a fresh session: no folder or link an earlier case chose.
        common::Settings_Cache = common::SettingsCache{};
        sim = std::make_unique<vxsim::SimSession>();
        sim->server->with([](vxsim::Instrument &in) {
            in.config.model = vxsim::Model::VX300;
            in.config.form = vxsim::Form::Binary;
            for (int n = 1; n <= Events; ++n)
                in.addEvent(vxsim::shortEvent(n));
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim);
        ASSERT_TRUE(sim->start());
        testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
        auto &c = common::Settings_Cache;
        c.comSpeed = QStringLiteral("9600");
        c.TDelay = QStringLiteral("5");
        common::Abort_Flag = QStringLiteral("No");
        ui::Forms::setFollowSystemActivation(true);
        // The boxes on screen, as the program shows them.
        scripted = platform::dialogs::setDialogs(std::make_unique<ui::QtDialogs>());
    }

    void TearDown() override
    {
        testsupport::endLinkCase(sim.get());
        ui::Forms::setFollowSystemActivation(false);
        platform::dialogs::setDialogs(std::move(scripted));
    }

    // Answers the next message box with OK once the user can see it: the
    // modal window, exposed and active on the screen.
    void okNextBox()
    {
        testsupport::whenModal<QMessageBox>([this](QMessageBox *box) {
            boxes.push_back({box->windowTitle(), box->text()});
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            const bool seen = testsupport::waitForExposed(*box) &&
                              testsupport::waitFor("the box active on the screen", [box] {
                                  return QApplication::activeWindow() == box;
                              });
            if (!seen || !testsupport::clickAt(*ok))
                ok->click(); // the failure is told; the run goes on
        });
    }

    int boxesTitled(int title) const
    {
        return int(std::count_if(boxes.begin(), boxes.end(), [title](const SeenBox &b) {
            return b.title == LoadResString(title);
        }));
    }

    // The window shown, with the instrument's list and the status of a
    // connected instrument.
    static testing::AssertionResult keptWithItsList(KRPPresentVX300Data *w)
    {
        if (!w || !ui::formIfLoaded<KRPPresentVX300Data>() || !w->isVisible())
            return testing::AssertionFailure() << "the download window is gone";
        if (ui::backColor(w->text5) != ui::vbGreen)
            return testing::AssertionFailure() << "the status is not green";
        for (int r = 1; r <= Events; ++r)
            if (w->KRPDataDetail->TextMatrix(r, 2).toInt() != r)
                return testing::AssertionFailure()
                       << "row " << r << " reads "
                       << w->KRPDataDetail->TextMatrix(r, 2).toStdString();
        return testing::AssertionSuccess();
    }

    static QStringList storedEvents(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.VXZ")}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<platform::dialogs::DialogsImpl> scripted;
    std::unique_ptr<vxsim::SimSession> sim;
    std::vector<SeenBox> boxes;
};

TEST_F(DownloadWindowWm, TheFirstRunOfAFreshSessionPromptsAndEndsWithTheLogAsEveryRun)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    ASSERT_TRUE(browser.moveListsTo(Paths::workFolder())); // a first start's folder
    browser.Show();
    ASSERT_TRUE(testsupport::waitForActive(browser));

    okNextBox(); // "Graph must be showing 'VEXAL MAIN MENU' - then click OK"
    QWidget *contact = browser.Toolbar1->widgetForAction(browser.Toolbar1Button(ContactButton));
    ASSERT_TRUE(contact && testsupport::clickAt(*contact));
    ASSERT_TRUE(testsupport::waitFor("the summary of the instrument's events", [] {
        auto *w = ui::formIfLoaded<KRPPresentVX300Data>();
        return w && ui::backColor(w->text5) == ui::vbGreen &&
               w->text5->text() == LoadResString(1616) + QStringLiteral(" = %1").arg(Events);
    }));
    EXPECT_EQ(boxesTitled(1168), 1);
    QPointer<KRPPresentVX300Data> w = &Forms::KRPPresentVX300Data();
    const QString destination = w->OutFolders->Path();
    ASSERT_EQ(destination.toStdString(), Paths::workFolder().toStdString());

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        boxes.clear();
        okNextBox(); // the download log
        ASSERT_TRUE(testsupport::waitForActive(*w));
        ASSERT_TRUE(testsupport::clickAt(*w->DLAll));
        // The run ends with the log shown, or with the window gone without it.
        ASSERT_TRUE(testsupport::waitFor("the run's end", [this] {
            return boxesTitled(1378) == 1 || !ui::formIfLoaded<KRPPresentVX300Data>();
        }));
        ASSERT_EQ(boxesTitled(1378), 1) << "no download log shown";
        const QString log = boxes.back().text;
        EXPECT_TRUE(log.startsWith(LoadResString(1229))) << log.toStdString();
        EXPECT_EQ(log.count(LoadResString(1347) + QStringLiteral(" -----> ")), Events)
            << log.toStdString();
        EXPECT_EQ(boxes.size(), 1u) << "no other box: " << boxes.front().title.toStdString();
        EXPECT_TRUE(testsupport::waitFor("the log box closed",
                                         [] { return !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(keptWithItsList(w));
        EXPECT_EQ(storedEvents(destination).size(), run * Events);
    }
}

} // namespace
