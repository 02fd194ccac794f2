// The VX200 text dialogue of the link window against the simulated VX200 on
// a real pseudo-terminal, in virtual time: the bytes and their times, the
// directory read in both firmware languages, and the line's faults.

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbTimer.h"
#include "sim/SimSession.h"
#include "sim/Vx200Instrument.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using vxsim::Vx200Instrument;
using Fault = Vx200Instrument::Fault;
using FaultKind = Vx200Instrument::FaultKind;
using texts::LoadResString;

constexpr std::int64_t StepMs = 10; // the virtual clock's idle step

class Vx200Link : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void start(const std::function<void(Vx200Instrument &)> &setUp = {},
               const QString &comType = QStringLiteral("Serial"))
    {
        settingstest::useCaseRoot(QStringLiteral("root-"));
        QDir().mkpath(platform::fs::Paths::workFolder());
        sim = std::make_unique<vxsim::SimSession>(std::make_unique<Vx200Instrument>());
        sim->server->with<Vx200Instrument>([&](Vx200Instrument &in) {
            in.name = "NORTH QUARRY 2";
            in.addNumberedEvents(3);
            if (setUp)
                setUp(in);
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim, int(StepMs));
        ASSERT_TRUE(sim->start());
        auto &c = common::Settings_Cache;
        c.comType = comType;
        c.comPort = QStringLiteral("1");
        c.comSpeed = QStringLiteral("9600");
        c.TDelay = QStringLiteral("5");
        c.VXType = QStringLiteral("VX200");
        common::Abort_Flag = QStringLiteral("No");
    }

    void SetUp() override { ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase()); }
    void TearDown() override { testsupport::endLinkCase(sim.get()); }

    void fault(const Fault &f)
    {
        sim->server->with<Vx200Instrument>([&](Vx200Instrument &in) {
            in.addFault(f);
            return 0;
        });
    }
    std::vector<Vx200Instrument::ReceivedByte> received()
    {
        return sim->server->with<Vx200Instrument>(
            [](Vx200Instrument &in) { return in.received(); });
    }
    std::string receivedText()
    {
        return sim->server->with<Vx200Instrument>(
            [](Vx200Instrument &in) { return in.receivedText(); });
    }
    static int count(const std::string &text, const std::string &piece)
    {
        int n = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }
    static QString timeoutText()
    {
        return LoadResString(1418) + QLatin1Char(' ') + LoadResString(1211);
    }
    // The messages shown, as "title: text".
    static QStringList shown()
    {
        QStringList out;
        for (const auto &r : testsupport::messages())
            out << r.title + QStringLiteral(": ") + r.text;
        return out;
    }
    static QString timeoutMessage()
    {
        return LoadResString(1079) + QStringLiteral(": ") + timeoutText();
    }
    static QString failedMessage()
    {
        return LoadResString(1212) + QStringLiteral(": ") + timeoutText();
    }

    std::unique_ptr<vxsim::SimSession> sim;
};

std::vector<QString> names(int count)
{
    std::vector<QString> out;
    for (const auto &r : vx200::splitListing(comms::VX200_Listing, count))
        out.push_back(r.name);
    return out;
}

} // namespace

TEST_F(Vx200Link, TheDirectoryReadFillsTheSharedStateInBothFirmwareLanguages)
{
    for (const auto firmware :
         {Vx200Instrument::Firmware::English, Vx200Instrument::Firmware::French}) {
        SCOPED_TRACE(firmware == Vx200Instrument::Firmware::French ? "French" : "English");
        start([&](Vx200Instrument &in) { in.firmware = firmware; });
        EXPECT_TRUE(Forms::KRPDialog().ReadVX200Directory());
        EXPECT_EQ(comms::VX200_Instrument_Name, QStringLiteral("NORTH QUARRY 2 "));
        EXPECT_EQ(comms::Instrument_Event_Count, 3);
        EXPECT_EQ(names(3), (std::vector<QString>{"EVENT001", "EVENT002", "EVENT003"}));
        EXPECT_FALSE(comms::Summary_Retry);
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
        EXPECT_TRUE(Forms::KRPDialog().VXInstrument->portOpen());
        const std::string sent = receivedText();
        EXPECT_EQ(count(sent, "DIR\r"), 1);
        EXPECT_EQ(count(sent, "REP\r"), firmware == Vx200Instrument::Firmware::French ? 1 : 0);
        TearDown();
    }
}

// The wake-up, the try's line ends and echo wait, one character per write
// with its pause, and a single CR after the full echo.
TEST_F(Vx200Link, BytesAndTheirTimes)
{
    for (const QString &link : {QStringLiteral("Serial"), QStringLiteral("Modem")}) {
        SCOPED_TRACE(link.toStdString());
        start({}, link);
        Forms::KRPDialog().KRPGetVX200Summary();
        ASSERT_TRUE(comms::VX200_Directory_Found);
        const auto bytes = received();
        std::string text;
        for (const auto &b : bytes)
            text += char(b.byte);
        ASSERT_EQ(text, std::string("\r\x03\r\n\rDIR\r"));
        auto at = [&](std::size_t i) { return bytes[i].ms - bytes[0].ms; };
        EXPECT_EQ(at(1), 250); // Ctrl-C 0.25 s after the first CR
        EXPECT_EQ(at(2), 500); // then CR
        EXPECT_EQ(at(3), 750); // LF CR after the wake-up's last pause
        EXPECT_EQ(bytes[4].ms, bytes[3].ms);
        const std::int64_t echoWait = link == QLatin1String("Modem") ? 3000 : 1000;
        EXPECT_EQ(bytes[5].ms - bytes[4].ms, echoWait); // 'D' after the echo wait
        for (std::size_t i = 6; i <= 8; ++i) {
            // Each next character (and the CR) once the echo is in, then 0.25 s.
            const std::int64_t gap = bytes[i].ms - bytes[i - 1].ms;
            EXPECT_GE(gap, 250) << i;
            EXPECT_LE(gap, 250 + 2 * StepMs) << i;
        }
        TearDown();
    }
}

TEST_F(Vx200Link, AGarbledEchoIsTypedAgainThenTheReadGivesUpWithAMessage)
{
    start();
    fault({FaultKind::WrongEcho, "DIR", -1, 1, 0});
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(Forms::KRPDialog().ReadVX200Directory());
    const std::string sent = receivedText();
    EXPECT_EQ(count(sent, "\n\rDI"), 9); // three reads of three tries
    EXPECT_EQ(count(sent, "DIR"), 0);    // typing stops at the wrong echo: no R, no CR
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_EQ(shown(), QStringList{failedMessage()});
    EXPECT_TRUE(comms::VX200_Listing.isEmpty());
}

TEST_F(Vx200Link, NoEchoEndsTheTriesAtOnce)
{
    start();
    fault({FaultKind::NoEcho, "DIR", -1, 0, 0});
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(Forms::KRPDialog().ReadVX200Directory());
    const std::string sent = receivedText();
    EXPECT_EQ(count(sent, "\n\rD"), 3); // one try per read
    EXPECT_EQ(count(sent, "DI"), 0);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_EQ(shown(), QStringList{failedMessage()});
}

// A silent answer and an answer without the prompt: the reply deadline reports
// the time-out and closes the port, and the next read opens it again and
// succeeds.
TEST_F(Vx200Link, AnAnswerThatStopsIsTimedOutAndReadAgain)
{
    const struct {
        const char *what;
        Fault fault;
    } cases[] = {
        {"silence", {FaultKind::Silence, "DIR", 1, 0, 0}},
        {"no prompt", {FaultKind::NoPrompt, "DIR", 1, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start();
        fault(c.fault);
        testsupport::answerButton(platform::dialogs::vbOK);
        EXPECT_TRUE(Forms::KRPDialog().ReadVX200Directory());
        EXPECT_EQ(shown(), QStringList{timeoutMessage()});
        EXPECT_EQ(count(receivedText(), "DIR\r"), 2);
        EXPECT_EQ(comms::Instrument_Event_Count, 3);
        EXPECT_EQ(names(3).back(), QStringLiteral("EVENT003"));
        testsupport::clearMessages();
        TearDown();
    }
}

// Pieces further apart than the reply time and the 3 s poll together (the
// timer is off from a poll that received until the next one) end the read
// with the time-out; the rest of the answer still comes, so the read is not
// tried again here.
TEST_F(Vx200Link, ATrickleSlowerThanTheReplyTimeIsTimedOut)
{
    start();
    fault({FaultKind::Chunks, "DIR", 1, 40, 12});
    testsupport::answerButton(platform::dialogs::vbOK);
    Forms::KRPDialog().KRPGetVX200Summary();
    EXPECT_EQ(shown(), QStringList{timeoutMessage()});
    EXPECT_TRUE(comms::Summary_Retry);
    EXPECT_FALSE(comms::VX200_Directory_Found);
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
}

// The link window loaded for a VX300 before the settings named the VX200:
// the contact command's directory read names the VX200 and keeps its own line in front of the
// attempts, as the download keeps its event count; the line ends with it.
TEST_F(Vx200Link, TheDirectoryReadNamesTheVx200AndKeepsItsLineInFrontOfTheAttempts)
{
    start();
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    KRPDialog &d = Forms::KRPDialog();
    d.Load();
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    QStringList statuses;
    sim->afterSettle = [&, advance = sim->afterSettle] {
        advance();
        if (d.vxmessages && (statuses.isEmpty() || statuses.last() != d.vxmessages->text()))
            statuses << d.vxmessages->text();
    };
    testsupport::answerButton(platform::dialogs::vbOK); // "When graph is in ready state, click OK."
    Forms::KRPPresentVX200().Toolbar1_ButtonClick(KRPPresentVX200::ContactButton);
    ASSERT_TRUE(ui::formIfLoaded<KRPPresentVX200Data>());
    EXPECT_EQ(d.Caption(), QStringLiteral("VX200 - ") + LoadResString(1226));
    // "Attempting summary download..... - Sending command ..... Attempts #1", then "Receiving data"
    const QString attempt = QLatin1Char(' ') + LoadResString(1460) + QStringLiteral(" #1");
    for (const int step : {1476, 1477}) {
        const QString seen =
            LoadResString(1411) + QStringLiteral("..... - ") + LoadResString(step) + attempt;
        // (the received data's stars may follow it before the next look)
        const bool shown = std::any_of(statuses.begin(), statuses.end(),
                                       [&](const QString &t) { return t.startsWith(seen); });
        EXPECT_TRUE(shown) << seen.toStdString() << "\n" << statuses.join('\n').toStdString();
    }
    d.setStatus(LoadResString(1421));
    EXPECT_EQ(d.vxmessages->text(), LoadResString(1421));
    testsupport::answerButton(platform::dialogs::vbOK); // "Please turn the unit OFF."
    ASSERT_TRUE(ui::unload<KRPPresentVX200Data>());
}

TEST_F(Vx200Link, ATrickleWithinTheReplyTimeIsCollectedWithStars)
{
    start();
    fault({FaultKind::Chunks, "DIR", 1, 20, 2});
    KRPDialog &d = Forms::KRPDialog();
    QStringList statuses;
    sim->during([&] { return d.vxmessages && d.vxmessages->text().endsWith(QLatin1Char('*')); },
                [&] { statuses << d.vxmessages->text(); });
    EXPECT_TRUE(d.ReadVX200Directory());
    EXPECT_EQ(count(receivedText(), "DIR\r"), 1);
    EXPECT_EQ(comms::Instrument_Event_Count, 3);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.first().contains(LoadResString(1477))) << statuses.first().toStdString();
}

TEST_F(Vx200Link, ASilentInstrumentTimesOutAtTheWakeUp)
{
    start();
    fault({FaultKind::Silence, "", -1, 0, 0});
    for (int i = 0; i < 3; ++i)
        testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(Forms::KRPDialog().ReadVX200Directory());
    // Three reads, each ended by the reply deadline; no second message.
    EXPECT_EQ(shown(), QStringList(3, timeoutMessage()));
    EXPECT_EQ(count(receivedText(), "DIR"), 0);
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    EXPECT_TRUE(comms::Summary_Retry);
}

TEST_F(Vx200Link, AFailedReadLeavesNoEarlierListing)
{
    start();
    ASSERT_TRUE(Forms::KRPDialog().ReadVX200Directory());
    ASSERT_FALSE(comms::VX200_Listing.isEmpty());
    sim->server->with<Vx200Instrument>([](Vx200Instrument &in) {
        in.countText = "ab ";
        return 0;
    });
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(Forms::KRPDialog().ReadVX200Directory());
    EXPECT_EQ(shown(), QStringList{failedMessage()});
    EXPECT_TRUE(comms::VX200_Listing.isEmpty());
    EXPECT_EQ(comms::Instrument_Event_Count, 0);
    EXPECT_TRUE(comms::Summary_Retry);
}

TEST_F(Vx200Link, APortThatCannotBeOpenedIsReported)
{
    start();
    serial::CommPort::setDeviceResolver([](int) { return QStringLiteral("/nonexistent/tty"); });
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(Forms::KRPDialog().ReadVX200Directory());
    EXPECT_EQ(shown(),
              QStringList{LoadResString(1254) + QStringLiteral(": ") + LoadResString(1303)});
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_TRUE(receivedText().empty());
}

// The modem hang-up: the escape follows a full second of silence (the line
// end goes before the pause), then three seconds, then the hang-up command.
TEST_F(Vx200Link, TheModemHangUpKeepsTheEscapeGuardTime)
{
    start({}, QStringLiteral("Modem"));
    ASSERT_TRUE(Forms::KRPDialog().OpenConfiguredPort());
    comms::hangUpModem();
    sim->settle(); // the last bytes were written without a wait after them
    const auto bytes = received();
    std::string text;
    for (const auto &b : bytes)
        text += char(b.byte);
    ASSERT_EQ(text, "\r\n+++\r\nATH\r\n");
    EXPECT_EQ(bytes[1].ms, bytes[0].ms);
    EXPECT_EQ(bytes[2].ms - bytes[1].ms, 1000); // silence before the first '+'
    EXPECT_EQ(bytes[4].ms, bytes[2].ms);
    EXPECT_EQ(bytes[5].ms - bytes[4].ms, 3000);
    EXPECT_TRUE(Forms::KRPDialog().VXInstrument->portOpen());
}

// The VX200 browser's contact button against the simulated instrument: the
// directory opens the download window, and the browser, active again after
// the exchange emptied the event in memory, lists its folder afresh. A port
// that is not there says so and nothing more.
TEST_F(Vx200Link, TheBrowsersContactButtonOpensTheDownloadWindowOrNamesAMissingPort)
{
    start();
    const QString folder =
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Events"));
    QDir().mkpath(folder);
    QFile event(platform::fs::Paths::join(folder, QStringLiteral("EVENT0001")));
    ASSERT_TRUE(event.open(QIODevice::WriteOnly));
    event.write(QByteArray::fromStdString(
        vxfile::fixture::vx200Text(vxfile::fixture::numberedVx200Event(1))));
    event.close();
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Show();
    ASSERT_TRUE(common::Event_Loaded);

    testsupport::answerButton(platform::dialogs::vbOK); // "When graph is in ready state, click OK."
    w.Toolbar1Button(KRPPresentVX200::ContactButton)->trigger();
    EXPECT_EQ(shown(),
              QStringList{LoadResString(1426) + QStringLiteral(": ") + LoadResString(1425)});
    auto *data = ui::formIfLoaded<KRPPresentVX200Data>();
    ASSERT_TRUE(data && data->isVisible());
    EXPECT_EQ(comms::Instrument_Event_Count, 3);
    EXPECT_FALSE(common::Event_Loaded);
    ui::Screen::setActiveForm(nullptr);
    ui::Screen::setActiveForm(&w);
    EXPECT_TRUE(common::Event_Loaded);
    EXPECT_EQ(common::Event_List_Count, 1);
    testsupport::answerButton(platform::dialogs::vbOK); // "Please turn the unit OFF."
    ASSERT_TRUE(ui::unload<KRPPresentVX200Data>());

    if (auto *link = ui::formIfLoaded<KRPDialog>())
        link->VXInstrument->setPortOpen(false);
    serial::CommPort::setDeviceResolver([](int) { return QStringLiteral("/nonexistent/tty"); });
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Toolbar1Button(KRPPresentVX200::ContactButton)->trigger();
    serial::CommPort::setDeviceResolver({});
    EXPECT_EQ(shown(),
              QStringList{LoadResString(1254) + QStringLiteral(": ") + LoadResString(1303)});
}
