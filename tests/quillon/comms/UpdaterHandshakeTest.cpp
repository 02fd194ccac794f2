// The firmware updater's states and its request for the instrument's upload
// mode, against a small device on a real pseudo-terminal in virtual time.
#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/KRPUpdater.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "sim/SimSession.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the updater window through its upload request and checks both ends: the status text and
// flags the user sees, and the bytes and times a scripted device recorded. A case that needs the
// line calls start() with the request numbers at which the device answers or drops the line,
// queues the button answers, then makes the one call that runs the exchange. What the device saw
// is read back afterwards through loader(). The state display is tested without a device.
constexpr const char *Request = "DAI00000\r\n";

// An instrument's boot loader: counts the requests for the upload mode and,
// from the answerAt-th on (0: never), answers that it waits for the file.
class BootLoader : public vxsim::Device {
public:
    std::vector<vxsim::Reply> receive(const std::uint8_t *data, std::size_t n,
                                      std::int64_t ms) override
    {
        // Bytes pile up in got, because a request may arrive in pieces. With "DAI00" and then
        // "000\r\n", the first call finds nothing and leaves counted at 0; the second finds the
        // request at 0 and moves counted to 10, so it is not counted twice.
        got.append(reinterpret_cast<const char *>(data), n);
        std::vector<vxsim::Reply> out;
        for (std::size_t at = got.find(Request, counted); at != std::string::npos;
             at = got.find(Request, counted)) {
            counted = at + std::char_traits<char>::length(Request);
            times.push_back(ms);
            // times already includes the current request, so numbering starts at 1. The test is
            // for equality: the prompt and report are queued once, at that request alone.
            if (answerAt > 0 && int(times.size()) == answerAt) {
                const std::string text = "\r\nReady: send file...\r\n";
                out.push_back({vxsim::Bytes(text.begin(), text.end()), 0.3});
                // An empty image: the report follows the prompt.
                const std::string report = "Program=ok\r\n";
                out.push_back({vxsim::Bytes(report.begin(), report.end()), 3});
            }
            // A reply without bytes whose third field is set takes the line down instead of
            // sending anything.
            if (dropAt > 0 && int(times.size()) == dropAt)
                out.push_back({{}, 0.3, true, 0});
        }
        return out;
    }
    int answerAt = 0;
    int dropAt = 0; // the line goes at this request (0: never)
    std::string got;
    std::size_t counted = 0;
    std::vector<std::int64_t> times; // of each request
};

class Updater : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void start(int answerAt, int dropAt = 0)
    {
        auto device = std::make_unique<BootLoader>();
        // The script has to be set before the move below hands the device to the session; after
        // that it is reached only through loader().
        device->answerAt = answerAt;
        device->dropAt = dropAt;
        sim = testsupport::startOnLinkPort(std::move(device), QStringLiteral("Modem"));
        ASSERT_TRUE(sim);
        ASSERT_TRUE(Forms::KRPDialog().openConfiguredPortSilently());
        Forms::KRPUpdater().Show();
        // An unlocked VX300 for a VX300 image.
        Forms::KRPUpdater().RECType->setText(QStringLiteral("MCORE"));
        common::Instrument_Code = QStringLiteral("VX3");
    }
    void SetUp() override { ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase()); }
    // sim is still null here for a case that never called start(), such as the one on the state
    // display.
    void TearDown() override { testsupport::endLinkCase(sim.get()); }
    // The result is returned by value, so a case keeps copies of the counters and not references
    // into the device.
    template <class F> auto loader(F &&f)
    {
        return sim->server->with<BootLoader>(std::forward<F>(f));
    }

    std::unique_ptr<vxsim::SimSession> sim;
};

TEST_F(Updater, DisplayFunctionsShowsEachStateOrSaysItIsNotSpecified)
{
    KRPUpdater &w = Forms::KRPUpdater();
    struct Case {
        texts::Language language;
        QString state, status;
    };
    // Order matters: the last entry leaves the German text in the status, which the check after
    // the loop relies on.
    const Case cases[] = {
        {texts::Language::English, QStringLiteral("GraphUnlocked"),
         QStringLiteral("Graph is unlocked")},
        {texts::Language::English, QStringLiteral("FirmConf"),
         QStringLiteral("Select Graph location")},
        {texts::Language::German, QStringLiteral("GraphUnlocked"),
         QStringLiteral("Das Gerät ist entsperrt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        texts::setTableLanguage(c.language);
        w.Display_Functions(c.state);
        EXPECT_TRUE(w.txtStatus->text().endsWith(c.status)) << w.txtStatus->text().toStdString();
    }
    // Back to English before the unknown state is shown: the message comes in English while the
    // status keeps its German text, which proves the status was not rewritten.
    texts::setTableLanguage(texts::Language::English);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Display_Functions(QStringLiteral("Uploading"));
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("Did not specify: Uploading"));
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Das Gerät ist entsperrt")) << "the status stays";
}

TEST_F(Updater, TheRequestRepeatsEverySecondUntilTheInstrumentWaitsForTheFile)
{
    start(3);
    Forms::KRPUpdater().Display_Functions(QStringLiteral("GraphUnlocked"));
    // Queued beforehand, since the report's box opens inside the call below.
    testsupport::answerButton(platform::dialogs::vbOK); // the instrument's report
    Forms::KRPUpdater().InstructULVX300();
    const auto times = loader([](BootLoader &d) { return d.times; });
    ASSERT_EQ(times.size(), 3u);
    std::string three;
    for (int i = 0; i < 3; ++i)
        three += Request;
    const std::string got = loader([](BootLoader &d) { return d.got; });
    // Three requests of 10 characters fill offsets 0 to 29, so the 11 characters compared next
    // start at offset 30.
    EXPECT_EQ(got.substr(0, three.size()), three);
    EXPECT_EQ(got.substr(three.size(), 11), "\r\nMRS0000\r\n") << "the call ends after the report";
    // Three requests give two gaps, each allowed to be 900 to 1100 ms.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 1000, 100);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    EXPECT_TRUE(testsupport::messages().back().text.startsWith(QStringLiteral("Program=ok")));
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen()) << "the call ends after the report";
    EXPECT_EQ(Forms::KRPUpdater().txtStatus->text(), QStringLiteral("Select Upload File"));
}

TEST_F(Updater, AbortClosesThePortAndGoesBackToChoosingTheLink)
{
    start(0);
    // The device never answers here, so the Abort is what ends the call. It is set up first and
    // fires during the call, once two requests have been counted.
    sim->during([this] { return loader([](BootLoader &d) { return d.times.size(); }) >= 2; },
                [] { Forms::KRPDialog().Abort_Click(); });
    Forms::KRPUpdater().InstructULVX300();
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_EQ(ui::formIfLoaded<KRPDialog>(), nullptr)
        << "Abort unloads the link window, its port closed";
    EXPECT_TRUE(
        Forms::KRPUpdater().txtStatus->text().endsWith(QStringLiteral("Select Graph location")));
    const std::size_t sent = loader([](BootLoader &d) { return d.times.size(); });
    EXPECT_GE(sent, 2u);
    // A third request may still go out between the second being counted and the Abort taking
    // effect.
    EXPECT_LE(sent, 3u);
}

TEST_F(Updater, ACarrierLostBeforeTheAnswerAlsoGoesBackToChoosingTheLink)
{
    start(0, 2);
    testsupport::answerButton(platform::dialogs::vbOK); // the link window reports the lost carrier
    Forms::KRPUpdater().InstructULVX300();
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    EXPECT_TRUE(
        Forms::KRPUpdater().txtStatus->text().endsWith(QStringLiteral("Select Graph location")));
    // Exactly two, with no leeway as for Abort: the device drops the line on the second request
    // itself, and nothing may be sent after that.
    EXPECT_EQ(loader([](BootLoader &d) { return d.times.size(); }), 2u);
}

} // namespace
