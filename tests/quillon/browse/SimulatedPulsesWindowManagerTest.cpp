// The calibration pulses of events downloaded from the instrument simulator,
// as a user meets them under a window manager: the browser at the size it
// opens at and maximised, and the analysis window, each pulse picture inside
// the window with its whole pulse drawn, for each model the simulator plays.

#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/quillon/browse/PulsePictures.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/comms/KRPPresentVX300Data.h"

#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/FramedWindow.h"
#include "tests/support/MaximisedWindow.h"

namespace {

using namespace browsetest;

class SimulatedPulses : public BrowserTest, public ::testing::WithParamInterface<vxsim::Model> {
protected:
    void TearDown() override
    {
        ui::Forms::unloadAll();
        BrowserTest::TearDown();
    }
    // The simulator's series of blasts downloaded into the browser's folder
    // by the download window, as docs/simulator.md walks it.
    static void download(KRPPresentVX300 &browser, vxsim::Model model)
    {
        vxsim::SimSession sim;
        sim.server->with([model](vxsim::Instrument &in) {
            in.config.model = model;
            in.config.modelName = model == vxsim::Model::VX400 ? "VX400" : "VX300";
            vxsim::addEvents(in, 5);
            return 0;
        });
        testsupport::hostOnLinkWindow(sim);
        ASSERT_TRUE(sim.start());
        testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
        common::Settings_Cache.TDelay = QStringLiteral("5");
        testsupport::answerButton(
            platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
        browser.Toolbar1_ButtonClick(KRPPresentVX300::ContactButton);
        KRPPresentVX300Data &window = Forms::KRPPresentVX300Data();
        testsupport::answerButton(platform::dialogs::vbOK); // the download log
        window.DLAll_Click();
        ASSERT_TRUE(window.Unload());
        ASSERT_EQ(common::Event_List_Count, 5);
    }
    // Each waveform row of the grid shown in turn, its pulses checked.
    static void expectEachWaveformsPulsesWhole(KRPPresentVX300 &w)
    {
        for (int row = 1; row <= common::Event_List_Count; ++row) {
            if (w.KRPDataDetail->TextMatrix(row, browse::ColType) != QLatin1String("W"))
                continue;
            const QString file = w.KRPDataDetail->TextMatrix(row, browse::ColFile);
            SCOPED_TRACE(file.toStdString());
            ASSERT_TRUE(click(w, row, browse::ColFile));
            ASSERT_TRUE(
                testsupport::waitFor("event " + file.toStdString() + " read and shown",
                                     [&file] { return common::Event_File.endsWith(file); }));
            expectPulsesShowWhole(w, {w.LCal, w.TCal, w.VCal, w.ACal}, browse::DesignCalWidth);
        }
    }
};

TEST_P(SimulatedPulses, ShowWholeInTheBrowserAndTheAnalysisWindow)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    common::Settings_Cache.Folder = folder;
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.Show();
    ASSERT_TRUE(testsupport::waitForActive(browser));
    ASSERT_NO_FATAL_FAILURE(download(browser, GetParam()));
    {
        SCOPED_TRACE("at the opening size");
        expectEachWaveformsPulsesWhole(browser);
    }
    {
        SCOPED_TRACE("maximised");
        browser.showMaximized();
        ASSERT_TRUE(testsupport::waitForMaximised(browser)); // the layout follows the new size
        expectEachWaveformsPulsesWhole(browser);
    }
    SCOPED_TRACE("analysis window");
    KRPAnalyzeVX300 &analysis = Forms::KRPAnalyzeVX300();
    analysis.Show(ui::vbModeless);
    ASSERT_TRUE(testsupport::waitForFramed(analysis));
    // Framed, the window takes its size with the frame, and its layout follows.
    ASSERT_TRUE(testsupport::waitFor("the analysis window's pulse pictures inside it", [&analysis] {
        for (const QWidget *p : {analysis.LCal.data(), analysis.TCal.data(), analysis.VCal.data(),
                                 analysis.ACal.data()})
            if (!analysis.rect().contains(QRect(p->mapTo(&analysis, QPoint()), p->size())))
                return false;
        return true;
    }));
    expectPulsesShowWhole(analysis, {analysis.LCal, analysis.TCal, analysis.VCal, analysis.ACal},
                          browse::DesignCalWidth);
}

INSTANTIATE_TEST_SUITE_P(, SimulatedPulses,
                         ::testing::Values(vxsim::Model::VX300, vxsim::Model::VX400),
                         [](const ::testing::TestParamInfo<vxsim::Model> &info) {
                             return info.param == vxsim::Model::VX400 ? "VX400" : "VX300";
                         });

} // namespace
