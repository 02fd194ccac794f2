// From the instrument to the grid: the simulator on a pseudo-terminal serves
// three events, the download window started from the browser stores them in
// an empty folder and is closed, and the browser's next activation lists them.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/comms/KRPPresentVX300Data.h"

#include "common/LinkBuffers.h"
#include "sim/SimSession.h"
#include "tests/quillon/comms/LinkWindowSim.h"

namespace {

using namespace browsetest;

class BrowserEndToEnd : public BrowserTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase());
        BrowserTest::SetUp();
    }
    void TearDown() override
    {
        testsupport::endLinkCase(sim.get());
        BrowserTest::TearDown();
    }
    std::unique_ptr<vxsim::SimSession> sim;
};

// Closing the download window passes the activation back to the browser,
// which rebuilds its grid.
TEST_F(BrowserEndToEnd, DownloadedEventsAreListedWhenTheDownloadWindowCloses)
{
    sim = std::make_unique<vxsim::SimSession>();
    sim->server->with([](vxsim::Instrument &in) {
        in.config.model = vxsim::Model::VX300;
        in.config.modelName = "VX300";
        for (int n = 1; n <= 2; ++n) {
            fx::WaveformSpec w = waveform(std::uint16_t(n), {21, 3, std::uint8_t(n), 14, 7, 0});
            w.recordSeconds = 1;
            in.addEvent(fx::makeWaveform(w));
        }
        fx::BarSpec b;
        b.eventNumber = 3;
        b.eventTime = {21, 3, 9, 9, 0, 0};
        in.addEvent(fx::makeBarGraph(b));
        return 0;
    });
    testsupport::hostOnLinkWindow(*sim);
    ASSERT_TRUE(sim->start());
    testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
    auto &c = common::Settings_Cache;
    c.TDelay = QStringLiteral("5");

    KRPPresentVX300 &browser = open();
    ASSERT_EQ(common::Event_List_Count, 0);

    testsupport::answerButton(platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
    browser.Toolbar1_ButtonClick(KRPPresentVX300::ContactButton);
    KRPPresentVX300Data &download = Forms::KRPPresentVX300Data();
    ASSERT_TRUE(download.Visible());
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    download.DLAll_Click();
    ASSERT_TRUE(download.Unload());
    ASSERT_EQ(common::Event_List_Count, 3);
    EXPECT_EQ(column(browser, 2), QStringList({"00001.VXZ", "00002.VXZ", "00003.VXZ"}));
    EXPECT_EQ(column(browser, 3), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(browser, 1), QStringList({"W", "W", "B"}));
    EXPECT_EQ(common::Event_File, path(QStringLiteral("00001.VXZ")));
}

} // namespace
