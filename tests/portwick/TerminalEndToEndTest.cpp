// The terminal window against the simulated console of an IP device on a
// real pseudo-terminal whose carrier the console drives, in virtual time.

#include "portwick/Form1.h"
#include "portwick/TerminalLogic.h"

#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PtyPair.h"
#include "platform/settings/Settings.h"
#include "sim/IpConsole.h"
#include "sim/SimSession.h"
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

using vxsim::IpConsole;
using vxsim::IpConsoleScript;
using Call = IpConsoleScript::Call;
using Menu = IpConsoleScript::Menu;

// Port 12 comes after 3 by number but before it as text, so the start-up test also shows that the
// list is sorted by number.
constexpr int ConsolePort = 12;
const QString CallString = QStringLiteral("192.0.2.10");
// What the receive box holds while a call waits. A call that fails keeps this text and appends its
// outcome, whereas one that connects replaces it with "Connected!".
const QString Waiting = QStringLiteral("\r\n30 seconds to connect .....");

// Reads the store itself and not the window, so a check made with it proves that the value was
// really saved.
QString setting(const char *key)
{
    return platform::settings::GetSetting(QString::fromLatin1(portwick::SettingsApp),
                                          QString::fromLatin1(portwick::SettingsSection),
                                          QString::fromLatin1(key));
}

// Leaves a value as an earlier run of the program would have. The tests call it before the window
// is created, because the window takes the text of its port list from the store when it loads.
void saveSetting(const char *key, const QString &value)
{
    platform::settings::SaveSetting(QString::fromLatin1(portwick::SettingsApp),
                                    QString::fromLatin1(portwick::SettingsSection),
                                    QString::fromLatin1(key), value);
}

// Puts the real window at one end of a pseudo-terminal and the scripted console at the other. A
// test first calls start(), then creates the window, whose load scans the ports, and then clicks
// its buttons. The helpers build on each other: call() places a call, connected() expects it to
// succeed and atMenu() goes on to the menu. A click that starts a wait returns only when that wait
// is over, so anything meant to happen during it has to be scheduled before the click.
class TerminalE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        serial::CommPort::setSettingsApplication(QString::fromLatin1(portwick::SettingsApp));
        // Ports the test does not map name no device: the machine's own
        // ports stay out of the scan.
        ASSERT_TRUE(noDevices.isValid());
        serial::CommPort::setDeviceRoot(noDevices.path());
    }
    // The windows go first, while the console and its device are still there for an open port to
    // close on. The resolver and the device root are shared by the whole process, so they are put
    // back for the next test. `sim` is null when a test ended before start(), as after a failed
    // assertion in SetUp().
    void TearDown() override
    {
        ui::Forms::unloadAll();
        if (sim)
            sim->stop();
        serial::CommPort::setDeviceResolver({});
        serial::CommPort::setDeviceRoot(QStringLiteral("/dev"));
    }

    // Serves the console on `port`, the port last chosen in the list.
    void start(IpConsoleScript script = {}, int port = ConsolePort)
    {
        // The new session is built before the assignment destroys the old one. A test that calls
        // start() in a loop therefore unloads the window and stops the old session at the end of
        // each turn.
        sim = std::make_unique<vxsim::SimSession>(std::make_unique<IpConsole>(std::move(script)));
        // Looked up anew on each call, since start() runs before the window exists and the window
        // may be unloaded and created again later. A stored pointer would be left dangling; null
        // stands for "no window now".
        sim->hostPort = [] {
            auto *f = ui::formIfLoaded<Form1>();
            return f ? f->MSComm1.data() : nullptr;
        };
        ASSERT_TRUE(sim->start(port));
        // The next window shows this number in its port list, and Connect opens the port named
        // there, so a test need not choose one.
        saveSetting(portwick::CommPortKey, QString::number(port));
    }
    // Runs `fn` on the console inside the session's server. The plain `auto` return type drops
    // references, so the caller gets a copy and not a reference into the console's own data.
    template <class F> auto console(F &&fn)
    {
        return sim->server->with<IpConsole>(std::forward<F>(fn));
    }
    std::string received()
    {
        return console([](IpConsole &c) { return c.receivedText(); });
    }
    // The tests look only at the count. A finished call gives two: the scan opens and closes the
    // port once when the window loads, and the end of the call closes it again.
    std::vector<std::int64_t> dtrDrops()
    {
        return console([](IpConsole &c) { return c.dtrDrops(); });
    }
    qint64 now() const { return sim->clock.steadyMs(); }
    // Lets virtual time pass while the window's events are handled, so that data and carrier
    // changes from the console reach the window before the next check.
    static void runFor(double seconds)
    {
        platform::clock::waitSeconds(seconds, [] { ui::DoEvents(); });
    }

    // Connect, answering the input box with `call`.
    Form1 &call(const QString &text = CallString)
    {
        // Creates the window, and so runs the scan, only when none is loaded; otherwise this is
        // the window already in use.
        Form1 &w = Forms::Form1();
        // The answer has to be queued before the click, because the input box opens and is
        // answered inside it.
        testsupport::answerText(text);
        w.Command2->click();
        return w;
    }
    // Needs a script whose call connects. The caption is checked with EXPECT because the ASSERT
    // macros return nothing and cannot be used in a function that returns a reference.
    Form1 &connected()
    {
        Form1 &w = call();
        EXPECT_EQ(w.Command2->text(), QStringLiteral("Disconnect"));
        return w;
    }
    // Needs a script that connects and then shows its menu. The command line is enabled only in
    // "gotmenu", so it tells that the menu was found.
    Form1 &atMenu()
    {
        Form1 &w = connected();
        w.Command1->click();
        EXPECT_TRUE(w.Text2->isEnabled());
        return w;
    }
    // The controls as the state sets them.
    static void expectState(Form1 &w, const char *state)
    {
        SCOPED_TRACE(state);
        // The expected values come from the same table the program uses, so this checks that the
        // window applies the state. The table's own values are checked in TerminalLogicTest.cpp.
        const auto s = portwick::stateSettings(QString::fromLatin1(state));
        ASSERT_TRUE(s);
        EXPECT_EQ(w.Command2->text(), s->command2Caption);
        EXPECT_EQ(w.Command1->isEnabled(), s->menuEnabled);
        EXPECT_EQ(w.Text2->isEnabled(), s->commandLineEnabled);
        EXPECT_EQ(w.Command3->isEnabled(), s->commandLineEnabled);
        EXPECT_EQ(w.Combo1->isEnabled(), s->portListEnabled);
    }
    // sendEvent() delivers the event at once and not through the queue, so the window has handled
    // the close when this returns. That lets it be called from within a running wait.
    static void closeByUser(QWidget &w)
    {
        QCloseEvent e;
        QApplication::sendEvent(&w, &e);
    }

    // Stays empty unless a test puts a file in it, so a port looked up here finds no device.
    QTemporaryDir noDevices;
    std::unique_ptr<vxsim::SimSession> sim;
};

// Five ports each stand for one case: 3 and 12 can be opened, 7 is a plain file, 9 is held by
// another opener, and 5 is stored but has no device. Only 3 and 12 may be listed, while the text
// still reads "5".
TEST_F(TerminalE2E, StartUpListsTheOpenablePortsAscendingUnderTheStoredText)
{
    start();
    serialtest::PtyPair other, held;
    ASSERT_TRUE(other.ok() && held.ok());
    const QString plain = noDevices.filePath(QStringLiteral("plain"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. Port 7 thus has an existing path that is no serial device.
    QFile(plain).open(QIODevice::WriteOnly);
    const QString consoleDevice = sim->devicePath();
    const QMap<int, QString> devices{
        {3, other.slave()}, {ConsolePort, consoleDevice}, {7, plain}, {9, held.slave()}};
    // One resolver answers for all ports, so the console's own port has to be in the map as well.
    // A number that is not in it yields an empty path. It must be set before `holder` opens port 9
    // through it.
    serial::CommPort::setDeviceResolver([devices](int n) { return devices.value(n); });
    serial::CommPort holder; // another program holds port 9
    holder.setCommPort(9);
    ASSERT_TRUE(holder.setPortOpen(true));
    // Has to follow start(), which stored the console's port 12.
    saveSetting(portwick::CommPortKey, QStringLiteral("5"));

    Form1 &w = Forms::Form1();
    QStringList items;
    for (int i = 0; i < w.Combo1->count(); ++i)
        items << w.Combo1->itemText(i);
    EXPECT_EQ(items, (QStringList{"3", "12"}));
    EXPECT_EQ(w.Combo1->currentIndex(), -1) << "no entry is selected";
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("5"))
        << "the stored text stays though port 5 is not listed";
    expectState(w, "offline");
    EXPECT_FALSE(w.MSComm1->portOpen());
    // The scan opened the console's port and closed it again.
    sim->settle();
    const auto changes = console([](IpConsole &c) { return c.hostLineChanges(); });
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].dtr);
    EXPECT_FALSE(changes[1].dtr);

    // With no port that opens, the list is empty and the text still there.
    ui::unload<Form1>();
    // The ports are scanned when the window loads, so the new resolver shows its effect only in
    // the window created next.
    serial::CommPort::setDeviceResolver([](int) { return QString(); });
    Form1 &again = Forms::Form1();
    EXPECT_EQ(again.Combo1->count(), 0);
    EXPECT_EQ(again.Combo1->currentText(), QStringLiteral("5"));
}

TEST_F(TerminalE2E, ConnectSendsTheCallAndShowsConnectedWhenTheCarrierComesUp)
{
    start();
    saveSetting(portwick::IpKey, QStringLiteral("192.0.2.1"));
    // Taken before the window exists, so the limit of 2500 ms at the end covers the scan as well
    // as the call.
    const qint64 t0 = now();
    Form1 &w = call(QStringLiteral("192.0.2.77"));

    ASSERT_EQ(testsupport::messages().size(), 1u);
    const platform::dialogs::DialogRecord &box = testsupport::messages()[0];
    EXPECT_EQ(box.text, QStringLiteral("Call IP string:"));
    EXPECT_EQ(box.title, QStringLiteral("Place call"));
    EXPECT_EQ(box.defaultText, QStringLiteral("192.0.2.1")) << "the stored call string is proposed";
    EXPECT_EQ(setting(portwick::IpKey), QStringLiteral("192.0.2.77"));

    EXPECT_EQ(received(), "192.0.2.77\r\n");
    // The console raises its carrier, then answers: the box is replaced by
    // "Connected!" and the answer follows it.
    EXPECT_EQ(w.receiveText(), QStringLiteral("Connected!\r\n\r\nCONNECT\r\n"));
    expectState(w, "gotcarrier");
    EXPECT_TRUE(w.MSComm1->cdHolding());
    EXPECT_EQ(w.MSComm1->settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(w.MSComm1->inputMode(), serial::InputMode::Text);
    EXPECT_LT(now() - t0, 2500) << "the wait ends on the answer";
}

// Only "CONNECT" in capitals ends the wait early, and the carrier is then looked at once. "NO
// CARRIER", "ERROR" and "connect" are shown, but the wait runs its full 30 seconds. A carrier that
// rises after "CONNECT" comes too late, so that call fails like one without a carrier.
TEST_F(TerminalE2E, CallsThatDoNotConnectEndOfflineWithNoCarrier)
{
    struct Case {
        const char *name;
        IpConsoleScript script;
        QString shown; // what the console's answer adds to the box
        bool fullWait; // the whole 30 seconds
    };
    const auto scriptOf = [](Call call, std::string text = "CONNECT", std::string only = {}) {
        IpConsoleScript s;
        s.call = call;
        s.connectText = std::move(text);
        s.callString = std::move(only);
        return s;
    };
    const Case cases[] = {
        {"no answer", scriptOf(Call::Silent), QString(), true},
        {"NO CARRIER", scriptOf(Call::NoCarrier), QStringLiteral("\r\nNO CARRIER\r\n"), true},
        {"lower-case connect", scriptOf(Call::ConnectWithoutCarrier, "connect"),
         QStringLiteral("\r\nconnect\r\n"), true},
        {"wrong call string", scriptOf(Call::Connect, "CONNECT", "192.0.2.99"),
         QStringLiteral("\r\nERROR\r\n"), true},
        {"CONNECT without carrier", scriptOf(Call::ConnectWithoutCarrier),
         QStringLiteral("\r\nCONNECT\r\n"), false},
        {"carrier after CONNECT", scriptOf(Call::CarrierLater, "CONNECT 38400"),
         QStringLiteral("\r\nCONNECT 38400\r\n"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.script);
        const qint64 t0 = now();
        Form1 &w = call();
        const qint64 waited = now() - t0;
        EXPECT_EQ(w.receiveText(),
                  Waiting + c.shown + QStringLiteral("\r\n<-- NO CARRIER -->\r\n"));
        expectState(w, "offline");
        EXPECT_FALSE(w.MSComm1->portOpen());
        if (c.fullWait) {
            // The lower limit shows that no other answer cuts the wait short, the upper one that
            // an answer does not prolong it. The 200 ms between them also have to cover the
            // window's creation, since t0 was taken before it.
            EXPECT_GE(waited, 30000);
            EXPECT_LT(waited, 30200);
        } else {
            EXPECT_LT(waited, 2500) << "\"CONNECT\" ends the wait";
        }
        sim->settle();
        EXPECT_EQ(dtrDrops().size(), 2u) << "the scan's close and the call's";
        // The next case needs a new window, with an empty receive box and a scan of its own. The
        // console is new each time too, so its count of DTR drops starts again.
        ui::unload<Form1>();
        sim->stop();
    }
}

// The button that started the call is clicked again from inside the wait of its own first click.
// The second click only has to end that wait; the first one then closes the port and goes offline.
TEST_F(TerminalE2E, AbortEndsTheConnectWaitWithinOnePass)
{
    IpConsoleScript s;
    s.call = Call::Silent;
    start(s);
    Form1 &w = Forms::Form1();
    // Stays at -1 if the scheduled action never runs, and the ASSERT_GE after the click then
    // fails.
    qint64 abortedAt = -1;
    // Registered before the click, because the click does not return until the wait is over.
    sim->during([this] { return now() >= 5000; },
                [&] {
                    abortedAt = now();
                    EXPECT_EQ(w.Command2->text(), QStringLiteral("Abort"));
                    w.Command2->click();
                });
    testsupport::answerText(CallString);
    w.Command2->click();
    ASSERT_GE(abortedAt, 5000);
    EXPECT_EQ(now(), abortedAt) << "the wait ends at its next test, with no time passing";
    EXPECT_EQ(w.receiveText(), Waiting + QStringLiteral("\r\n<-- NO CARRIER -->\r\n"));
    expectState(w, "offline");
    EXPECT_FALSE(w.MSComm1->portOpen());

    // A cancelled or empty call string does nothing.
    const std::string before = received();
    testsupport::answerCancel();
    w.Command2->click();
    testsupport::answerText(QString());
    w.Command2->click();
    expectState(w, "offline");
    EXPECT_FALSE(w.MSComm1->portOpen());
    sim->settle();
    EXPECT_EQ(received(), before);
    // Neither the cancelled box nor the empty answer replaced the string stored by the aborted
    // call.
    EXPECT_EQ(setting(portwick::IpKey), CallString);
}

// The menu has to be recognised whether its text arrives in one piece or in parts, so the search
// must cover the collected text and not just the latest data.
TEST_F(TerminalE2E, TheMenuIsFoundWholeOrSplit)
{
    for (const Menu menu : {Menu::Prompt, Menu::Split}) {
        SCOPED_TRACE(int(menu));
        IpConsoleScript s;
        s.menu = menu;
        start(s);
        Form1 &w = connected();
        // The console keeps all it has received, the call string included. Cutting at this length
        // leaves just the bytes sent by the Menu click.
        const std::size_t before = received().size();
        w.Command1->click();
        sim->settle();
        EXPECT_EQ(received().substr(before), "\x17\x17\x17") << "exactly three Ctrl-W";
        EXPECT_EQ(w.receiveText(), QStringLiteral("\r\n30 seconds to detect menu .....") +
                                       QString::fromLatin1(vxsim::IpConsoleMenu));
        expectState(w, "gotmenu");
        EXPECT_EQ(w.focusWidget(), w.Text2.data()) << "the command line has the focus";
        ui::unload<Form1>();
        sim->stop();
    }
}

// A failed menu wait does not end the call: the port stays open and the state goes back to
// "gotcarrier", from which Menu can be clicked again.
TEST_F(TerminalE2E, AMenuThatDoesNotComeFailsAndMenuWorksAgain)
{
    for (const Menu menu : {Menu::Silent, Menu::Late}) {
        SCOPED_TRACE(int(menu));
        IpConsoleScript s;
        s.menu = menu;
        start(s);
        Form1 &w = connected();
        const qint64 t0 = now();
        w.Command1->click();
        EXPECT_GE(now() - t0, 30000);
        EXPECT_EQ(w.receiveText(),
                  QStringLiteral("\r\n30 seconds to detect menu .....") +
                      QStringLiteral("\r\n<-- MENU FAILED, try again or disconnect -->\r\n"));
        expectState(w, "gotcarrier");
        // Changes the script of the running console, so the second click gets its menu within the
        // same call.
        console([](IpConsole &c) { return c.script.menu = Menu::Prompt; });
        w.Command1->click();
        expectState(w, "gotmenu");
        ui::unload<Form1>();
        sim->stop();
    }
}

TEST_F(TerminalE2E, LinesGoOutWithTheirExactBytesAndTheLineEmpties)
{
    start();
    Form1 &w = atMenu();
    runFor(0.1);
    // Sends one line by Return or by the Send button and gives back only the bytes it caused. Time
    // has to pass before they are read, so that they reach the console and its echo reaches the
    // window.
    const auto sentBy = [&](const QString &line, bool enter) {
        const std::size_t before = received().size();
        w.Text2->setText(line);
        if (enter)
            QTest::keyClick(w.Text2, Qt::Key_Return);
        else
            w.Command3->click();
        EXPECT_TRUE(w.Text2->text().isEmpty());
        runFor(0.1);
        return received().substr(before);
    };
    EXPECT_EQ(sentBy(QStringLiteral("ver"), true), "ver\r");
    EXPECT_TRUE(w.receiveText().endsWith(
        QStringLiteral("ver\r\nFirmware 4.2.1 (build 117)\r\n\r\nSelect Option: ")));
    EXPECT_EQ(sentBy(QStringLiteral("1"), false), "1") << "one character goes without CR";
    EXPECT_TRUE(w.receiveText().contains(QStringLiteral("NETWORK SETTINGS")))
        << "the console took it as a key";
    EXPECT_EQ(sentBy(QString(), true), "\r");
    // The euro sign has no Latin-1 code and goes out as "?". The line has five characters, so a CR
    // follows: six bytes in all.
    EXPECT_EQ(sentBy(QString::fromUtf8("ip \u20ac5"), false), "ip ?5\r");
    expectState(w, "gotmenu");
    EXPECT_EQ(w.MSComm1->inputMode(), serial::InputMode::Text);
}

// A user configures the device from the window: a setting's line changes it,
// its page shows the new value, and a value the device refuses changes
// nothing.
TEST_F(TerminalE2E, TypedSettingLinesConfigureTheDevice)
{
    start();
    Form1 &w = atMenu();
    runFor(0.1);
    // Gives the text that the line added to the receive box. This works because the box only grows
    // while the menu state lasts.
    const auto send = [&](const QString &line) {
        const int before = w.receiveText().size();
        w.Text2->setText(line);
        QTest::keyClick(w.Text2, Qt::Key_Return);
        runFor(0.2);
        return w.receiveText().mid(before);
    };
    // `value` is what the device holds after the line. For a refused line that is the value
    // accepted before it, so the order of the cases matters: "speed 9601" is expected to leave the
    // 9600 of the line above it.
    struct Case {
        QString line;
        QString answer;
        std::string command, value;
    };
    const Case cases[] = {
        {"ip 192.0.2.20", "IP address set to 192.0.2.20", "ip", "192.0.2.20"},
        {"ip 300.1.2.3", "Invalid IP address: 300.1.2.3", "ip", "192.0.2.20"},
        {"gw 192.0.2.254", "Gateway set to 192.0.2.254", "gw", "192.0.2.254"},
        {"speed 9600", "Speed set to 9600", "speed", "9600"},
        {"speed 9601", "Invalid Speed: 9601", "speed", "9600"},
        {"format 7E1", "Format set to 7E1", "format", "7E1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_TRUE(send(c.line).contains(c.answer + QStringLiteral("\r\n\r\nSelect Option: ")));
        EXPECT_EQ(console([&](IpConsole &d) { return d.setting(c.command); }), c.value);
    }
    EXPECT_TRUE(send(QStringLiteral("1")).contains(QStringLiteral("IP address    192.0.2.20\r\n")));
    EXPECT_TRUE(send(QStringLiteral("2")).contains(QStringLiteral("Speed         9600\r\n")));
    expectState(w, "gotmenu");
}

TEST_F(TerminalE2E, TheCarrierLostOrBackInGotMenu)
{
    start();
    Form1 &w = atMenu();
    // A carrier that drops and is back before the event is handled: the
    // handler sees it present, so the call is "gotcarrier" again.
    console([](IpConsole &c) {
        c.dropCarrier();
        return 0;
    });
    sim->settle();
    console([](IpConsole &c) {
        c.raiseCarrier();
        return 0;
    });
    sim->settle();
    // Only here does the window get to handle its events, with the carrier up again by then.
    // Events handled between the drop and the rise would have ended the call.
    runFor(0.1);
    EXPECT_EQ(w.receiveText(), QString::fromLatin1(portwick::ConnectedText));
    expectState(w, "gotcarrier");
    EXPECT_TRUE(w.MSComm1->portOpen());

    w.Command1->click();
    expectState(w, "gotmenu");
    const QString shown = w.receiveText();
    console([this](IpConsole &c) {
        // Scheduled one second ahead, so the drop falls within the two seconds in which the window
        // handles its events.
        c.dropCarrierAt(now() + 1000);
        return 0;
    });
    runFor(2);
    EXPECT_EQ(w.receiveText(), shown + QStringLiteral("\r\n<-- LOST CARRIER -->\r\n"));
    expectState(w, "offline");
    EXPECT_FALSE(w.MSComm1->portOpen());
}

// The same button connects, aborts or disconnects, depending on the state. In "gotcarrier" a click
// ends the call: the message is appended to the box and closing the port drops DTR, on which the
// device hangs up.
TEST_F(TerminalE2E, DisconnectClosesThePortAndSaysSo)
{
    start();
    Form1 &w = connected();
    const QString shown = w.receiveText();
    w.Command2->click();
    EXPECT_EQ(w.receiveText(),
              shown + QStringLiteral("\r\n<-- CALL CANCELLED, PORT CLOSED -->\r\n"));
    expectState(w, "offline");
    EXPECT_FALSE(w.MSComm1->portOpen());
    sim->settle();
    EXPECT_EQ(dtrDrops().size(), 2u);
    EXPECT_FALSE(console([](IpConsole &c) { return c.connected(); }))
        << "the device hung up on DTR";
}

TEST_F(TerminalE2E, APortThatCannotBeOpenedIsToldInTheBox)
{
    start();
    serialtest::PtyPair held;
    ASSERT_TRUE(held.ok());
    const QString consoleDevice = sim->devicePath();
    const QString busy = held.slave();
    // Port 5's device is gone (a USB adapter unplugged after the scan).
    const QString gone = noDevices.filePath(QStringLiteral("ttyUSB-gone"));
    // Ports 2 and 300 fall through to the empty path: no device. Port 4 has a device that `holder`
    // keeps open, and port 5 has a path where no file exists.
    serial::CommPort::setDeviceResolver([=](int n) {
        return n == ConsolePort ? consoleDevice : n == 4 ? busy : n == 5 ? gone : QString();
    });
    serial::CommPort holder;
    holder.setCommPort(4);
    ASSERT_TRUE(holder.setPortOpen(true));
    Form1 &w = Forms::Form1();
    // `number` is the port as the message names it. Text without a leading number gives 0, and
    // "2.5" rounds to 2.
    const struct {
        const char *text;
        const char *number;
    } cases[] = {{"", "0"}, {"COM3", "0"}, {"300", "300"}, {"4", "4"}, {"5", "5"}, {"2.5", "2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Changes the text without selecting an entry; the port is taken from the text, listed or
        // not.
        w.Combo1->setEditText(QString::fromLatin1(c.text));
        const QString before = w.receiveText();
        const qint64 t0 = now();
        // Records of dialogs add up over the cases, so they are cleared for the check that this
        // click opened none.
        testsupport::clearMessages();
        w.Command2->click();
        EXPECT_TRUE(testsupport::messages().empty()) << "no call string is asked for";
        EXPECT_EQ(w.receiveText(),
                  before + QStringLiteral("\r\n<-- PORT %1 CANNOT BE OPENED -->\r\n")
                               .arg(QString::fromLatin1(c.number)))
            << "said at once, without a connect wait";
        expectState(w, "offline");
        EXPECT_FALSE(w.MSComm1->portOpen());
        EXPECT_EQ(now(), t0) << "no wait";
    }
    sim->settle();
    EXPECT_EQ(received(), "") << "nothing was written";
}

TEST_F(TerminalE2E, FortyThousandCharactersShowTheirEndAndLeaveTheTypedLine)
{
    constexpr int Count = 40000;
    start();
    Form1 &w = atMenu();
    // The checks on the scroll bar and on the visible end of the text need a window that is shown
    // and laid out.
    w.Show();
    w.Text2->setText(QStringLiteral("draft"));
    const QString before = w.receiveText();
    console([](IpConsole &c) {
        c.stream(Count);
        return 0;
    });
    runFor(0.5);
    // The sizes must match exactly: nothing is cut from the start of the box and nothing is lost.
    ASSERT_EQ(w.receiveText().size(), before.size() + Count);
    EXPECT_TRUE(w.receiveText().endsWith(QStringLiteral("\r\n")));
    QScrollBar *bar = w.Text1->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    // A cursor of its own, so that looking for the end does not move the box's cursor or scroll
    // it.
    QTextCursor end(w.Text1->document());
    end.movePosition(QTextCursor::End);
    EXPECT_TRUE(w.Text1->viewport()->rect().contains(w.Text1->cursorRect(end).center()))
        << "the last text shows";
    EXPECT_EQ(w.Text2->text(), QStringLiteral("draft"))
        << "incoming data leaves the typed line alone";
    EXPECT_EQ(w.focusWidget(), w.Text2.data()) << "scrolling leaves the focus where it was";
}

TEST_F(TerminalE2E, SettingsLiveInTheTerminalsOwnStore)
{
    start();
    serialtest::PtyPair other;
    ASSERT_TRUE(other.ok());
    const QString consoleDevice = sim->devicePath(), second = other.slave();
    serial::CommPort::setDeviceResolver([=](int n) {
        return n == ConsolePort ? consoleDevice : n == 3 ? second : QString();
    });
    Form1 &w = Forms::Form1();
    ASSERT_EQ(w.Combo1->count(), 2);

    w.Combo1->setCurrentIndex(0);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it itself. Entry 0 is port 3, the lowest.
    emit w.Combo1->activated(0);
    EXPECT_EQ(setting(portwick::CommPortKey), QStringLiteral("3"));
    // Types a text and takes the focus away, which is when the window stores it. What is stored is
    // the number read from the text: "COM3" becomes "0" and " 7" becomes "7".
    const auto leave = [&](const char *text) {
        w.Combo1->setEditText(QString::fromLatin1(text));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w.Combo1, &out);
        return setting(portwick::CommPortKey);
    };
    EXPECT_EQ(leave("COM3"), QStringLiteral("0"));
    EXPECT_EQ(leave(" 7"), QStringLiteral("7"));
    // Comes last because the call below needs the console's port in the list.
    EXPECT_EQ(leave("12"), QStringLiteral("12"));

    call();
    EXPECT_EQ(setting(portwick::IpKey), CallString);
    w.Command2->click(); // Disconnect

    // After a restart the list's text and the call string are offered again.
    ui::unload<Form1>();
    Form1 &again = Forms::Form1();
    EXPECT_EQ(again.Combo1->currentText(), QStringLiteral("12"));
    testsupport::answerCancel();
    again.Command2->click();
    // The box of the earlier call is still on record, so the newest one is taken.
    EXPECT_EQ(testsupport::messages().back().defaultText, CallString);

    const QFileInfo store(
        platform::settings::storeFile(QString::fromLatin1(portwick::SettingsApp)));
    EXPECT_EQ(store.fileName(), QStringLiteral("vexaldr.ini"));
    EXPECT_TRUE(store.exists());
    EXPECT_FALSE(QFileInfo::exists(platform::settings::storeFile(QStringLiteral("Quillon"))))
        << "nothing of the main program's settings";
}

TEST_F(TerminalE2E, ClosingTheWindowEndsEitherWaitAndClosesThePort)
{
    for (const bool menuWait : {false, true}) {
        SCOPED_TRACE(menuWait ? "menu wait" : "connect wait");
        IpConsoleScript s;
        s.call = menuWait ? Call::Connect : Call::Silent;
        s.menu = Menu::Silent;
        start(s);
        // Either branch creates the window before t0, so the time measured below is that of the
        // wait alone.
        Form1 &w = menuWait ? connected() : Forms::Form1();
        const qint64 t0 = now();
        // The window closes while the click below is still waiting. After that `w` may no longer
        // be used, so the checks ask formIfLoaded() instead.
        sim->during([&] { return now() >= t0 + 5000; }, [&w] { closeByUser(w); });
        if (menuWait)
            w.Command1->click();
        else
            call();
        EXPECT_LT(now() - t0, 5200) << "the wait ended with the window";
        EXPECT_EQ(ui::formIfLoaded<Form1>(), nullptr);
        sim->settle();
        EXPECT_EQ(dtrDrops().size(), 2u) << "the port closed with the window";
        sim->stop();
    }
}

} // namespace
