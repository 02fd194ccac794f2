// The address book's calls against the simulated telephone modem, radio modem
// and instruments on a real pseudo-terminal, in virtual time: the dial with
// its hand-over and alert, redial, failures, and the hang-up at the end.

#include "tests/quillon/comms/AddressBookCallSim.h"

#include "common/EventRecord.h"
#include "support/TextFit.h"

#include <QRegularExpression>

#include <optional>

namespace {

using namespace callsim;
using vxsim::DialResult;
using vxsim::HangUpCause;

// The plain "DL" call: confirmation, masked unlock prompt, dial, unlock and
// summary, the alert until the pointer moves over the download window, the
// download over the modem and the hang-up when the window closes.
TEST_F(AddressBookCall, DownloadCallRunsToTheAlertAndHangsUpOnClose)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("7319"));
    });
    KRPPresentVX300Data &w = askingWindow();
    KRPAddressBook &book = dialRow(QStringLiteral("DL"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerText(QStringLiteral("7319"));
    sim->during([this] { return plays() >= 3; }, [&w] { movePointerOver(w); });
    QStringList statuses;
    watchStatus(statuses);
    book.Dial_Graph();

    const auto &shown = testsupport::messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text,
              LoadResString(1186) + QStringLiteral(" ----->") + QString::fromLatin1(Number));
    EXPECT_EQ(shown[0].title, LoadResString(1213));
    EXPECT_EQ(shown[1].kind, platform::dialogs::DialogRecord::Kind::InputBox);
    EXPECT_TRUE(shown[1].masked);
    EXPECT_EQ(shown[1].title, LoadResString(1420));
    EXPECT_EQ(shown.size(), 2u);

    EXPECT_EQ(modem([](vxsim::HayesModem &m) { return m.attempts(Number); }), 1u);
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.lineUp(); }));
    EXPECT_EQ(w.KRPDataDetail->Rows(), 3);
    EXPECT_EQ(ui::backColor(w.text5), 65280);
    EXPECT_EQ(w.VXText->toolTip(), QStringLiteral("Acme Quarries"));
    EXPECT_FALSE(ui::formIfLoaded<KRPAddressBook>());

    // The alert: the pointer request, the box shown, a sound every 2 s, then
    // silence once the pointer moved over the window.
    ASSERT_EQ(pointerMoves.size(), 1u);
    const QSize px = ui::Screen::pixelSize();
    EXPECT_EQ(pointerMoves[0],
              QPoint(comms::MousePosition::Pixel_To_Absolute_X(2000, px.width()),
                     comms::MousePosition::Pixel_To_Absolute_Y(2000, px.height())));
    ASSERT_GE(plays(), 3);
    for (int i = 1; i < plays(); ++i)
        EXPECT_EQ(sounds[size_t(i)].ms - sounds[size_t(i - 1)].ms, 2000);
    EXPECT_TRUE(sounds.front().loop);
    EXPECT_TRUE(sounds.front().path.endsWith(QStringLiteral("ding.wav")));
    EXPECT_TRUE(sounds.back().path.isEmpty()) << "the sound is stopped at the end";
    EXPECT_FALSE(w.txtDing->isVisible());

    // The marked events come over the modem.
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll_Click();
    EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 2);

    closeByUser(w);
    sim->settle();
    EXPECT_NE(instrumentInput().find("MRS0000"), std::string::npos);
    expectOnHookAfter(HangUpCause::Ath);
    expectCodeNowhere(QStringLiteral("7319"), statuses);
}

// The browser shows the destination with an older event; after a download
// over the modem there, closing the download window brings its grid up to date.
TEST_F(AddressBookCall, ClosingTheWindowAfterAModemDownloadListsEveryFileOfTheFolderOnShow)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194"));
    });
    fx::writeFile(platform::fs::Paths::join(dest, QStringLiteral("00099.VXZ")).toStdString(),
                  fx::encode(fx::makeWaveform(fx::WaveformSpec{}), fx::Kind::Vxz));
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.Show();
    browser.lstfolders_Change();
    ASSERT_EQ(common::Event_List_Count, 1);

    KRPPresentVX300Data &w = connectedDownload();
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll_Click();
    const QStringList stored = QDir(dest).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(stored.size(), 3);   // two new events and the old one
    ui::Screen::setActiveForm(&w); // the click on its close button
    closeByUser(w);
    sim->settle();
    QStringList listed;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        listed << browser.KRPDataDetail->TextMatrix(r, 2);
    listed.sort();
    EXPECT_EQ(listed, stored);
    expectOnHookAfter(HangUpCause::Ath);
}

// Every failure word gives its text in the last failure's message; the
// link window goes, and the modem is on hook.
TEST_F(AddressBookCall, EachFailureIsReportedOnceAndLeavesTheModemOnHook)
{
    const struct {
        DialResult result;
        QString text;
    } cases[] = {
        {DialResult::NoCarrier, QStringLiteral("No Carrier")},
        {DialResult::NoAnswer, QStringLiteral("No Answer")},
        {DialResult::Busy, LoadResString(1414)},
        {DialResult::NoDialtone, LoadResString(1314)},
        {DialResult::NoDialTone, LoadResString(1314)},
        {DialResult::Error, LoadResString(1072) + QLatin1Char(' ') + LoadResString(1212)},
        {DialResult::Silence, LoadResString(1079)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(vxsim::resultText(c.result, ""));
        start([&](vxsim::HayesModem &m) { m.plan(Number, {{c.result, 10, ""}}); });
        common::Settings_Cache.RedialNum = QStringLiteral("0");
        askingWindow();
        KRPAddressBook &book = dialRow(QStringLiteral("DL"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerText(QStringLiteral("6194"));
        testsupport::answerButton(platform::dialogs::vbOK); // the failure
        book.Dial_Graph();
        const auto &shown = testsupport::messages();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2].text, c.text);
        EXPECT_EQ(shown[2].title, LoadResString(1302));
        EXPECT_FALSE(ui::formIfLoaded<KRPDialog>() && ui::formIfLoaded<KRPDialog>()->Visible());
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
        EXPECT_FALSE(ui::formIfLoaded<KRPAddressBook>());
        EXPECT_EQ(modem([](vxsim::HayesModem &m) { return m.attempts(Number); }), 1u);
        sim->settle();
        EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.onHook(); }));
        nextCase();
    }
}

// RedialNum attempts after the first, RedialMin minutes apart, read from
// the modem's record; a busy line answered on the second attempt connects.
TEST_F(AddressBookCall, RedialsAfterThePauseUntilTheAttemptsRunOut)
{
    const struct {
        const char *redials;
        std::vector<vxsim::DialOutcome> plan;
        std::size_t attempts;
        bool connects;
    } cases[] = {
        {"0", {{DialResult::Busy, 5, ""}}, 1, false},
        {"3", {{DialResult::Busy, 5, ""}}, 4, false},
        {"3", {{DialResult::Busy, 5, ""}, {DialResult::Connect, 20, "9600"}}, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.redials) + " redials, " + std::to_string(c.plan.size()) +
                     " outcomes");
        start([&](vxsim::HayesModem &m) { m.plan(Number, c.plan, simInstrument("6194")); });
        common::Settings_Cache.RedialNum = QString::fromLatin1(c.redials);
        common::Settings_Cache.RedialMin = QStringLiteral("5");
        KRPPresentVX300Data &w = askingWindow();
        KRPAddressBook &book = dialRow(QStringLiteral("DL"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerText(QStringLiteral("6194"));
        if (!c.connects)
            testsupport::answerButton(platform::dialogs::vbOK); // the last failure
        else
            sim->during([this] { return plays() >= 1; }, [&w] { movePointerOver(w); });
        QStringList statuses;
        watchStatus(statuses);
        std::vector<testsupport::TextCut> pauseCuts; // the link window while it shows the pause
        sim->afterSettle = [&pauseCuts, watch = sim->afterSettle] {
            watch();
            auto *d = ui::formIfLoaded<KRPDialog>();
            if (d && d->isVisible() &&
                d->vxmessages->text().contains(QStringLiteral("Re-dialling")))
                pauseCuts = testsupport::textCuts(*d);
        };
        book.Dial_Graph();
        EXPECT_TRUE(pauseCuts.empty()) << testsupport::describe(pauseCuts).toStdString();

        const auto dials = modem([](vxsim::HayesModem &m) { return m.dials(); });
        ASSERT_EQ(dials.size(), c.attempts);
        // Each dial follows the previous result by the pause, "AT" and its 3 s.
        // (to within the polling steps).
        for (std::size_t i = 1; i < dials.size(); ++i) {
            EXPECT_GE(dials[i].ms - dials[i - 1].ms, 5000 + 300000 + 3000) << i;
            EXPECT_LE(dials[i].ms - dials[i - 1].ms, 5000 + 300000 + 3000 + 500) << i;
        }
        const QRegularExpression pauseText(
            QStringLiteral("^That number is BUSY! Please try again later\\. @ "
                           "\\d\\d:\\d\\d:\\d\\d\\. \\((\\d)\\) Re-dialling in 5 mins\\.$"));
        int pauses = 0;
        for (const QString &s : statuses)
            pauses += pauseText.match(s).hasMatch();
        EXPECT_EQ(pauses, int(c.attempts) - 1);
        EXPECT_EQ(common::Abort_Flag, c.connects ? QStringLiteral("No") : QStringLiteral("Yes"));
        if (c.connects) {
            EXPECT_EQ(w.KRPDataDetail->Rows(), 3);
        } else
            EXPECT_EQ(testsupport::messages().back().text, LoadResString(1414));
        nextCase();
    }
}

// Abort while dialling and during the pause ends the call without a
// message and with the modem on hook.
TEST_F(AddressBookCall, AbortWhileDiallingOrInThePauseEndsTheCall)
{
    for (const bool inPause : {false, true}) {
        SCOPED_TRACE(inPause ? "in the pause" : "while dialling");
        start([](vxsim::HayesModem &m) { m.plan(Number, {{DialResult::Busy, 30, ""}}); });
        askingWindow();
        KRPAddressBook &book = dialRow(QStringLiteral("DL"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerText(QStringLiteral("6194"));
        const std::int64_t at = inPause ? 3000 + 30000 + 60000 : 3000 + 10000;
        const std::int64_t begin = nowMs();
        sim->during([=] { return nowMs() - begin >= at; },
                    [] { Forms::KRPDialog().Abort_Click(); });
        book.Dial_Graph();
        EXPECT_EQ(testsupport::messages().size(), 2u);
        EXPECT_EQ(modem([](vxsim::HayesModem &m) { return m.attempts(Number); }), 1u);
        EXPECT_LT(nowMs() - begin, 3000 + 30000 + 300000) << "the pause ended early";
        EXPECT_FALSE(ui::formIfLoaded<KRPAddressBook>());
        sim->settle();
        EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.onHook(); }));
        if (!inPause)
            expectOnHookAfter(HangUpCause::Dtr);
        nextCase();
    }
}

// Nothing reaches the modem for a number that could run modem commands, or
// when the port will not open; neither is redialled.
TEST_F(AddressBookCall, RefusedNumbersAndAPortThatWillNotOpenSendNothing)
{
    for (const char *number : {"", "N/A", "555;ATZ"}) {
        SCOPED_TRACE(number);
        start([](vxsim::HayesModem &) {});
        KRPAddressBook &book = dialRow(QStringLiteral("DL"), QString::fromLatin1(number));
        testsupport::answerButton(platform::dialogs::vbOK);
        book.Dial_Graph();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1410));
        EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1263));
        EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.commands(); }).empty());
        EXPECT_TRUE(ui::formIfLoaded<KRPAddressBook>())
            << "the book stays for the user to correct the entry";
        nextCase();
    }
    start([](vxsim::HayesModem &m) { m.plan(Number, {{DialResult::Connect, 20, ""}}); });
    serial::CommPort::setDeviceResolver([](int) { return QStringLiteral("/nonexistent/tty"); });
    KRPAddressBook &book = dialRow(QStringLiteral("DL"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerText(QString());
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Dial_Graph();
    ASSERT_EQ(testsupport::messages().size(), 3u);
    EXPECT_EQ(testsupport::messages()[2].text, LoadResString(1303));
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.commands(); }).empty());
}

// The heading row current: nothing at all.
TEST_F(AddressBookCall, TheHeadingRowStartsNoCall)
{
    start([](vxsim::HayesModem &) {});
    KRPAddressBook &book = dialRow(QStringLiteral("DL"));
    book.KRPVXData->setRow(0);
    book.Dial_Graph();
    book.Connect_Net();
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.commands(); }).empty());
}

// A "RING" while dialling is no result.
TEST_F(AddressBookCall, RingWhileDiallingChangesNothing)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194"));
        m.ringAt(2000);
    });
    KRPPresentVX300Data &w = connectedDownload();
    EXPECT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(w.KRPDataDetail->Rows(), 3);
    EXPECT_EQ(modem([](vxsim::HayesModem &m) { return m.attempts(Number); }), 1u);
}

// The line drops in the middle of the second of three events: the loss is
// told once, the first event is kept whole, the second leaves no file, every
// event from it on is in the download log, and no watchdog is left running.
TEST_F(AddressBookCall, ALineDroppedMidDownloadIsToldOnceAndLogsTheRest)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194", 1, 3));
    });
    KRPPresentVX300Data &w = connectedDownload();
    ASSERT_EQ(w.KRPDataDetail->Rows(), 4);
    modem([](vxsim::HayesModem &m) {
        const auto &in = m.device<vxsim::Instrument>(Number);
        m.hangUpRemoteAfter(in.replySize(1) + in.replySize(2) / 2);
        return 0;
    });
    testsupport::answerButton(platform::dialogs::vbOK); // the lost carrier
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll_Click();

    int lossNotices = 0;
    for (const auto &m : testsupport::messages())
        if (m.text == LoadResString(1415)) {
            ++lossNotices;
            EXPECT_EQ(m.title, LoadResString(1302));
        }
    EXPECT_EQ(lossNotices, 1);
    EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 1) << "no partial event file";
    const auto log = common::readDownloadLog();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), 3);
    EXPECT_TRUE(common::isDownloadSuccess((*log)[0]));
    for (int i : {1, 2}) {
        EXPECT_FALSE(common::isDownloadSuccess((*log)[i])) << (*log)[i].toStdString();
        EXPECT_TRUE((*log)[i].endsWith(QString::number(i + 1))) << (*log)[i].toStdString();
    }
    EXPECT_FALSE(Forms::KRPDialog().TimerReceive->Enabled()) << "no call is left to watch";
    closeByUser(w);
    expectOnHookAfter(HangUpCause::Remote);
}

// Silence after the call connected while the alert still rings: past the
// sixth minute boundary the watchdog hangs up, says so, unloads the download
// window, and the alert ends with the sound stopped.
TEST_F(AddressBookCall, TheWatchdogEndsASilentCallAndItsAlert)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194"));
    });
    askingWindow();
    KRPAddressBook &book = dialRow(QStringLiteral("DL"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerText(QStringLiteral("6194"));
    testsupport::answerButton(platform::dialogs::vbOK); // "Online Timeout:"
    book.Dial_Graph();                                  // returns once the alert ended

    const auto &shown = testsupport::messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, LoadResString(1125) + QLatin1Char(' ') + LoadResString(1079));
    EXPECT_FALSE(ui::formIfLoaded<KRPPresentVX300Data>()) << "the active window goes";
    EXPECT_FALSE(Forms::KRPDialog().TimerReceive->Enabled());
    sim->settle(); // the simulator has read the hang-up the host wrote
    const auto hangUps = modem([](vxsim::HayesModem &m) { return m.hangUps(); });
    ASSERT_EQ(hangUps.size(), 1u);
    EXPECT_EQ(int(hangUps[0].cause), int(HangUpCause::Ath));
    const auto dials = modem([](vxsim::HayesModem &m) { return m.dials(); });
    ASSERT_EQ(dials.size(), 1u);
    const std::int64_t silentMs = hangUps[0].ms - dials[0].ms;
    EXPECT_GT(silentMs, 6 * 60000);
    EXPECT_LT(silentMs, 8 * 60000);
    // It rang every 2 s until the hang-up, then stopped.
    ASSERT_GE(plays(), 100);
    ASSERT_TRUE(sounds.back().path.isEmpty());
    EXPECT_LE(sounds[sounds.size() - 2].ms, hangUps[0].ms);
    EXPECT_GE(sounds.back().ms, hangUps[0].ms);
    EXPECT_LE(sounds.back().ms - sounds[sounds.size() - 2].ms, 2000 + 5000);
    expectOnHookAfter(HangUpCause::Ath);
}

// However a call ends, the modem is on hook and the hang-up's cause is
// recorded. (Each failure word is covered by the failure test above.)
TEST_F(AddressBookCall, EveryWayACallEndsLeavesTheModemOnHook)
{
    using Step = std::function<void(AddressBookCall &)>;
    const Step downloadCall = [](AddressBookCall &t) {
        t.start([](vxsim::HayesModem &m) {
            m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194"));
        });
        t.connectedDownload();
    };
    const Step vx200Call = [](AddressBookCall &t) {
        t.start([](vxsim::HayesModem &m) {
            auto in = std::make_unique<vxsim::Vx200Instrument>();
            in->addNumberedEvents(2);
            m.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(in));
        });
        common::Settings_Cache.VXType = QStringLiteral("VX200");
        KRPAddressBook &book = t.dialRow(QStringLiteral("DL"));
        testsupport::answerButton(platform::dialogs::vbOK); // "make sure your modem is turned ON"
        book.Dial_Graph();
    };
    const Step gatewayCall = [](AddressBookCall &t) {
        t.start([](vxsim::HayesModem &m) {
            auto radio = std::make_unique<vxsim::RadioModem>();
            radio->settings.escape = "###";
            radio->add("12");
            m.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(radio));
        });
        t.askingWindow();
        KRPAddressBook &book = t.dialRow(QStringLiteral("DL"), QString::fromLatin1(Number), true);
        testsupport::answerButton(platform::dialogs::vbYes);
        book.Dial_Graph();
    };
    const Step firmwareCancelled = [](AddressBookCall &t) {
        t.start([](vxsim::HayesModem &m) {
            m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194"));
        });
        Forms::KRPUpdater().Show();
        KRPAddressBook &book = t.dialRow(QStringLiteral("FU"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbCancel); // "Point of no return"
        book.Dial_Graph();
    };
    const struct {
        const char *name;
        Step call;
        Step end; // none: the call ends itself
        HangUpCause cause;
    } cases[] = {
        {"the download window's close", downloadCall,
         [](AddressBookCall &) { closeByUser(downloadWindow()); }, HangUpCause::Ath},
        {"the program's end", downloadCall, [](AddressBookCall &) { ui::Forms::unloadAll(); },
         HangUpCause::Ath},
        {"the watchdog", downloadCall,
         [](AddressBookCall &t) {
             testsupport::answerButton(platform::dialogs::vbOK); // "Online Timeout:"
             platform::clock::waitSeconds(8 * 60, [] { ui::DoEvents(); });
             EXPECT_FALSE(ui::formIfLoaded<KRPPresentVX300Data>()) << "the active window goes";
             EXPECT_EQ(t.plays(), t.playsAtConnect) << "no sound after the call";
         },
         HangUpCause::Ath},
        {"the reply timer", downloadCall,
         [](AddressBookCall &) {
             testsupport::answerButton(platform::dialogs::vbOK); // "Communications failed!"
             comms::WorkbenchLink &link = Forms::KRPDialog().link();
             link.armReplyDeadline(2);
             platform::clock::waitSeconds(3, link.watched([] { ui::DoEvents(); }));
             EXPECT_EQ(testsupport::messages().back().title, LoadResString(1079));
         },
         HangUpCause::Dtr},
        {"a remote hang-up", downloadCall,
         [](AddressBookCall &t) {
             testsupport::answerButton(platform::dialogs::vbOK); // the carrier dropped
             t.modem([](vxsim::HayesModem &m) {
                 m.hangUpRemoteAt(platform::clock::current().steadyMs() + 1000);
                 return 0;
             });
             platform::clock::waitSeconds(3, [] { ui::DoEvents(); });
             closeByUser(downloadWindow());
         },
         HangUpCause::Remote},
        {"Abort in a download", downloadCall,
         [](AddressBookCall &t) {
             testsupport::answerButton(platform::dialogs::vbOK); // the download log
             KRPPresentVX300Data &w = downloadWindow();
             t.sim->during([&w] { return w.busy(); }, [] { Forms::KRPDialog().Abort_Click(); });
             w.DLAll_Click();
         },
         HangUpCause::Dtr},
        {"the VX200 window's close", vx200Call,
         [](AddressBookCall &) {
             testsupport::answerButton(platform::dialogs::vbOK); // what the instrument sent last
             closeByUser(*ui::formIfLoaded<KRPPresentVX200Data>());
         },
         HangUpCause::Dtr},
        {"the terminal's disconnect", vx200Call,
         [](AddressBookCall &) { Forms::KRPTerm().DC_Click(); }, HangUpCause::Dtr},
        {"the book's close after a gateway call", gatewayCall,
         [](AddressBookCall &) { closeByUser(Forms::KRPAddressBook()); }, HangUpCause::Ath},
        {"\"FU\" Cancel", firmwareCancelled, {}, HangUpCause::Dtr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*this);
        if (c.end) {
            ASSERT_TRUE(modem([](vxsim::HayesModem &m) { return m.lineUp(); }));
            playsAtConnect = plays();
            c.end(*this);
        }
        sim->settle();
        platform::clock::waitSeconds(1, [] { ui::DoEvents(); });
        expectOnHookAfter(c.cause);
        nextCase();
    }
    // The ends of calls that never came up.
    const struct {
        const char *name;
        std::vector<vxsim::DialOutcome> plan;
        std::function<void(AddressBookCall &)> during;
        int messages;
    } failing[] = {
        {"a time-out", {{DialResult::Silence, 0, ""}}, {}, 3},
        {"Abort while dialling",
         {{DialResult::Silence, 0, ""}},
         [](AddressBookCall &t) {
             const std::int64_t at = nowMs() + 20000;
             t.sim->during([at] { return nowMs() >= at; },
                           [] { Forms::KRPDialog().Abort_Click(); });
         },
         2},
        {"Abort in the pause",
         {{DialResult::Busy, 5, ""}},
         [](AddressBookCall &t) {
             const std::int64_t at = nowMs() + 60000;
             t.sim->during([at] { return nowMs() >= at; },
                           [] { Forms::KRPDialog().Abort_Click(); });
         },
         2},
    };
    for (const auto &c : failing) {
        SCOPED_TRACE(c.name);
        start([&](vxsim::HayesModem &m) { m.plan(Number, c.plan); });
        askingWindow();
        KRPAddressBook &book = dialRow(QStringLiteral("DL"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerText(QStringLiteral("6194"));
        if (c.messages == 3)
            testsupport::answerButton(platform::dialogs::vbOK);
        if (c.during)
            c.during(*this);
        book.Dial_Graph();
        sim->settle();
        EXPECT_EQ(int(testsupport::messages().size()), c.messages);
        EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.onHook(); }));
        EXPECT_FALSE(comms::openLinkPort());
        nextCase();
    }
}

} // namespace
