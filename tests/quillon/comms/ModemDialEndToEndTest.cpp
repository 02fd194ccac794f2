// The link window's telephone dial and the ways a modem call is hung up,
// against the simulated Hayes modem on a real pseudo-terminal, in virtual
// time. The modem's record (its command lines with their times, the dial
// attempts, each hang-up with its cause) shows what reached it.
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "sim/HayesModem.h"
#include "sim/SimSession.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vxsim::DialOutcome;
using vxsim::DialResult;
using vxsim::HangUpCause;
using vxsim::HayesModem;

// The fixture plans the modem's answers under this number and dial() uses it by default, so the
// command line expected at the modem is "ATDT5551234".
constexpr const char *Number = "5551234";
// Put into the result before a dial. A dial that connects writes nothing there, so finding this
// text afterwards means that no message was given.
const QString Untouched = QStringLiteral("untouched");

// Each case plans the modem's answers with start(), dials through the real link window and then
// compares two sides: what the program holds (result text, Abort_Flag, port, watchdog) and what
// the modem recorded. The program's link is the first base, so it is built before the simulator
// session and destroyed after it.
class ModemDial : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    // The modem answers Number with outcomes; a VX300 stands behind it.
    void start(std::vector<DialOutcome> outcomes, std::function<void(HayesModem &)> more = {})
    {
        // Everything about the modem is planned while it is still held here. Once it has been
        // moved into the session it is reached through modem() only.
        auto modem = std::make_unique<HayesModem>();
        modem->plan(Number, std::move(outcomes), std::make_unique<vxsim::Instrument>());
        if (more)
            more(*modem);
        sim = testsupport::startOnLinkPort(std::move(modem), QStringLiteral("Modem"));
        ASSERT_TRUE(sim);
    }
    // Runs once per test, before start() changes the port settings. The simulator is not started
    // here because each case plans its own outcomes first.
    void SetUp() override { ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase()); }
    // Works without a simulator too, as endLinkCase() skips a null one. The looping tests rely on
    // this: they call it themselves, reset sim, and the framework then calls it once more.
    void TearDown() override { testsupport::endLinkCase(sim.get()); }

    // Runs f on the modem through the server that owns it. The plain auto return type hands
    // results back by value, so a caller keeps a copy of the record and no reference into the
    // modem.
    template <class F> auto modem(F &&f)
    {
        return sim->server->with<HayesModem>(std::forward<F>(f));
    }
    std::string instrumentInput()
    {
        return modem([](HayesModem &m) { return m.device<vxsim::Instrument>(Number).rawInput(); });
    }
    // Virtual time, so a dial that waits 90 seconds is measured as 90 however fast the test runs.
    double seconds() const { return sim->clock.steadyMs() / 1000.0; }
    // Lets the line states and the last bytes reach the other side.
    static void settle() { platform::clock::waitSeconds(0.5); }

    // The result is preset on each call, so a message from an earlier dial cannot pass for one of
    // this dial.
    QString dial(const QString &number = QString::fromLatin1(Number))
    {
        QString result = Untouched;
        Forms::KRPDialog().KRPDialVX300(number, result);
        return result;
    }
    // Dials and expects the connection.
    void connect()
    {
        // An untouched result alone does not prove a connection, since an aborted dial leaves it
        // untouched as well. The flag and the modem's data mode settle it.
        ASSERT_EQ(dial(), Untouched);
        ASSERT_EQ(common::Abort_Flag, QStringLiteral("No"));
        ASSERT_TRUE(modem([](HayesModem &m) { return m.inDataMode(); }));
    }
    serial::CommPort *port() { return Forms::KRPDialog().VXInstrument; }

    std::unique_ptr<vxsim::SimSession> sim;
};

// The expected times add up from 3 seconds between "AT" and the dial line, the modem's own delay,
// and 3 more seconds once connected. A CONNECT after 20 seconds thus ends at 26, a BUSY after 20
// at 23, and a modem that stays silent at 93, when the 90 second wait runs out.
TEST_F(ModemDial, EachModemResultEndsTheDialAsItShould)
{
    struct Case {
        const char *name;
        DialOutcome outcome;
        QString result;    // Untouched: connected
        double endSeconds; // from the start of the dial
    };
    const Case cases[] = {
        {"CONNECT 9600", {DialResult::Connect, 20, "9600"}, Untouched, 3 + 20 + 3},
        {"CONNECT", {DialResult::Connect, 20, ""}, Untouched, 3 + 20 + 3},
        {"NO CARRIER", {DialResult::NoCarrier, 20, ""}, QStringLiteral("No Carrier"), 3 + 20},
        {"NO DIALTONE",
         {DialResult::NoDialtone, 2, ""},
         QStringLiteral("NO DIAL TONE! Please re-check connections!"),
         3 + 2},
        {"NO DIAL TONE",
         {DialResult::NoDialTone, 2, ""},
         QStringLiteral("NO DIAL TONE! Please re-check connections!"),
         3 + 2},
        {"BUSY",
         {DialResult::Busy, 20, ""},
         QStringLiteral("That number is BUSY! Please try again later."),
         3 + 20},
        {"NO ANSWER", {DialResult::NoAnswer, 60, ""}, QStringLiteral("No Answer"), 3 + 60},
        {"ERROR", {DialResult::Error, 0.5, ""}, QStringLiteral("Modem Error"), 3 + 0.5},
        {"silence", {DialResult::Silence, 0, ""}, QStringLiteral("Timeout:"), 3 + 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start({c.outcome});
        const double begin = seconds();
        const QString result = dial();
        EXPECT_NEAR(seconds() - begin, c.endSeconds, 0.5);
        EXPECT_EQ(result, c.result);
        const bool connected = c.result == Untouched;
        // The flag, the port and the watchdog move together: a connection leaves all three on the
        // working side, and any other result sets the flag, closes the port and leaves the
        // watchdog off.
        EXPECT_EQ(common::Abort_Flag, connected ? QStringLiteral("No") : QStringLiteral("Yes"));
        EXPECT_EQ(port()->portOpen(), connected);
        EXPECT_EQ(Forms::KRPDialog().TimerReceive->Enabled(), connected) << "the watchdog";
        // The modem's record is read only after the line has settled, so bytes still on their way
        // are counted in it.
        settle();
        const auto record = modem([](HayesModem &m) { return std::pair(m.commands(), m.dials()); });
        ASSERT_EQ(record.first.size(), 2u);
        EXPECT_EQ(record.first[0].line, "AT");
        EXPECT_EQ(record.first[1].line, "ATDT5551234");
        EXPECT_NEAR(record.first[1].ms - record.first[0].ms, 3000, 100);
        ASSERT_EQ(record.second.size(), 1u);
        EXPECT_FALSE(record.second[0].cancelled) << "the LF after the dial's CR is no cancel";
        EXPECT_EQ(modem([](HayesModem &m) { return m.lineUp(); }), connected);
        if (!connected) {
            EXPECT_TRUE(modem([](HayesModem &m) { return m.onHook(); }));
        }
        // Each outcome needs a fresh window, port and modem, so the case is ended by hand within
        // the loop. The reset leaves null for the framework's own TearDown.
        TearDown();
        sim.reset();
    }
}

// The ring is planned before the session starts. connect() requires that the result stays
// untouched, and the single dial shows that the ring neither replaced the attempt nor caused
// another.
TEST_F(ModemDial, ARingBeforeTheDialChangesNothing)
{
    start({{DialResult::Connect, 10, "9600"}}, [](HayesModem &m) { m.ringAt(1000); });
    connect(); // the strict dialogs: no message either
    EXPECT_EQ(modem([](HayesModem &m) { return m.dials().size(); }), 1u);
}

TEST_F(ModemDial, APortThatCannotBeOpenedSendsNothing)
{
    start({{DialResult::Connect, 10, "9600"}});
    // Changed after start(), which has just set port 1. The simulator keeps running, so its empty
    // command list shows that not even "AT" went out.
    common::Settings_Cache.comPort = QStringLiteral("7"); // no such device
    EXPECT_EQ(dial(),
              QStringLiteral(
                  "Sorry, the configured COM port is in use or not found - Please reconfigure!"));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    settle();
    EXPECT_TRUE(modem([](HayesModem &m) { return m.commands().empty(); }));
}

// The configured speed is 38400, but the port is already open at 9600. Finding 9600 after the
// connection shows that the dial took the open port as it was and did not apply the configured
// settings.
TEST_F(ModemDial, AnOpenPortIsUsedWithItsOwnSettings)
{
    start({{DialResult::Connect, 10, "9600"}});
    ASSERT_TRUE(port()->setCommPort(1));
    ASSERT_TRUE(port()->setSettings(QStringLiteral("9600,N,8,1")));
    ASSERT_TRUE(port()->setPortOpen(true));
    connect();
    EXPECT_EQ(port()->settings(), QStringLiteral("9600,N,8,1"));
}

// The number is checked before anything is sent: each of these gives a message and sets the flag,
// and the modem has not seen even the opening "AT".
TEST_F(ModemDial, ANumberThatCouldRunModemCommandsIsNeverSent)
{
    start({{DialResult::Connect, 10, "9600"}});
    for (const QString &number : {QStringLiteral("555;ATH"), QStringLiteral("N/A"), QString()}) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_NE(dial(number), Untouched);
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    }
    settle();
    EXPECT_TRUE(modem([](HayesModem &m) { return m.commands().empty(); }));
}

// Abort comes once before the dial line was sent and once while the modem is dialling. Only in the
// second case is it off hook, so only there is a hang-up recorded, caused by the DTR drop. The
// connection would come after 30 seconds, so an end within 5 shows that the dial did not wait for
// it.
TEST_F(ModemDial, AbortEndsTheDialWithNoResultOfItsOwnAndTheModemOnHook)
{
    struct Case {
        const char *name;
        std::function<bool(const HayesModem &)> when;
        std::vector<std::string> lines; // that reached the modem
        bool droppedByDtr;              // off hook when Abort came
    };
    const Case cases[] = {
        {"after AT", [](const HayesModem &m) { return !m.commands().empty(); }, {"AT"}, false},
        {"while dialling",
         [](const HayesModem &m) { return !m.dials().empty(); },
         {"AT", "ATDT5551234"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start({{DialResult::Connect, 30, "9600"}});
        // Set up before dial(), which returns only when the dial is over. The click happens during
        // that call, as soon as the modem's record meets the condition.
        sim->during([&] { return modem([&](HayesModem &m) { return c.when(m); }); },
                    [] { Forms::KRPDialog().Abort_Click(); });
        const double begin = seconds();
        EXPECT_EQ(dial(), Untouched);
        EXPECT_LT(seconds() - begin, 5);
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
        EXPECT_EQ(ui::formIfLoaded<KRPDialog>(), nullptr)
            << "Abort unloads the link window, its port closed";
        settle();
        std::vector<std::string> lines;
        for (const auto &r : modem([](HayesModem &m) { return m.commands(); }))
            lines.push_back(r.line);
        EXPECT_EQ(lines, c.lines);
        const auto hangUps = modem([](HayesModem &m) { return m.hangUps(); });
        ASSERT_EQ(hangUps.size(), c.droppedByDtr ? 1u : 0u);
        if (c.droppedByDtr) {
            EXPECT_EQ(hangUps[0].cause, HangUpCause::Dtr);
        }
        EXPECT_TRUE(modem([](HayesModem &m) { return m.onHook(); }));
        TearDown();
        sim.reset();
    }
}

// Hanging up keeps the escape's guard time: with DTR ignored only a "+++"
// after a second of silence, then "ATH", puts the modem on hook.
TEST_F(ModemDial, DisconnectTellsTheInstrumentThenEscapesAndHangsUp)
{
    for (const bool ignoreDtr : {false, true}) {
        SCOPED_TRACE(ignoreDtr ? "DTR ignored" : "DTR heeded");
        start({{DialResult::Connect, 10, "9600"}},
              [&](HayesModem &m) { m.settings.ignoreDtr = ignoreDtr; });
        connect();
        const double begin = seconds();
        comms::Disconnect_Graph();
        EXPECT_NEAR(seconds() - begin, 4, 0.3);
        EXPECT_FALSE(port()->portOpen());
        settle();
        EXPECT_NE(instrumentInput().find("\r\nMRS0000\r\n"), std::string::npos);
        EXPECT_EQ(instrumentInput().find("+++"), std::string::npos) << "the modem took the escape";
        const auto hangUps = modem([](HayesModem &m) { return m.hangUps(); });
        ASSERT_EQ(hangUps.size(), 1u);
        // The cause is ATH in both passes. Even a modem that heeds DTR was hung up by command
        // before the closing port could drop the line.
        EXPECT_EQ(hangUps[0].cause, HangUpCause::Ath);
        EXPECT_TRUE(modem([](HayesModem &m) { return m.onHook(); }));
        TearDown();
        sim.reset();
    }
}

// With DTR ignored, the hang-up can only come from the command. The port stays open, so the window
// is still watching the line and notices that the carrier has gone.
TEST_F(ModemDial, HangUpModemAloneLeavesThePortOpenAndTheCarrierGoes)
{
    start({{DialResult::Connect, 10, "9600"}}, [](HayesModem &m) { m.settings.ignoreDtr = true; });
    connect();
    // The answer is laid ready before the hang-up, because the message box appears while the
    // program waits below.
    testsupport::answerButton(platform::dialogs::vbOK); // the carrier's loss is reported
    comms::hangUpModem();
    comms::Wait_Seconds(1);
    EXPECT_TRUE(port()->portOpen());
    EXPECT_FALSE(port()->cdHolding());
    EXPECT_EQ(modem([](HayesModem &m) { return m.hangUps().at(0).cause; }), HangUpCause::Ath);
}

// Unloading the windows must itself hang up: this modem ignores DTR, so closing the port alone
// would leave the call standing. The instrument still gets its "MRS0000" line first.
TEST_F(ModemDial, TheProgramsEndHangsUpACallThatIsStillUp)
{
    start({{DialResult::Connect, 10, "9600"}}, [](HayesModem &m) { m.settings.ignoreDtr = true; });
    connect();
    ui::Forms::unloadAll();
    EXPECT_EQ(ui::formIfLoaded<KRPDialog>(), nullptr);
    settle();
    EXPECT_NE(instrumentInput().find("\r\nMRS0000\r\n"), std::string::npos);
    const auto hangUps = modem([](HayesModem &m) { return m.hangUps(); });
    ASSERT_EQ(hangUps.size(), 1u);
    EXPECT_EQ(hangUps[0].cause, HangUpCause::Ath);
}

TEST_F(ModemDial, ACarrierLostOnACallIsReportedOnceAndTheWatchdogStops)
{
    start({{DialResult::Connect, 10, "9600"}});
    connect();
    ASSERT_TRUE(Forms::KRPDialog().TimerReceive->Enabled());
    // The far end hangs up one virtual second from now, well within the 5 second wait below. The
    // rest of that wait gives a second report time to show up.
    modem([this](HayesModem &m) {
        m.hangUpRemoteAt(sim->clock.steadyMs() + 1000);
        return 0;
    });
    testsupport::answerButton(platform::dialogs::vbOK);
    comms::Wait_Seconds(5);
    int reported = 0;
    // Only boxes with this exact text are counted, so the check is about repeated reports of the
    // lost carrier and not about other messages.
    for (const platform::dialogs::DialogRecord &r : testsupport::messages())
        if (r.text ==
            QStringLiteral("Communications carrier seems to have dropped. Please re-initialize.")) {
            ++reported;
            EXPECT_EQ(r.title, QStringLiteral("Communications failed!"));
        }
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(Forms::KRPDialog().TimerReceive->Enabled());
    EXPECT_EQ(modem([](HayesModem &m) { return m.hangUps().at(0).cause; }), HangUpCause::Remote);
}

} // namespace
