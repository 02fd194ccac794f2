// The address book's radio network connections, the VX200 modem call and
// the configuration hand-over, against the simulated modems and instruments
// on a real pseudo-terminal, in virtual time.

#include "tests/quillon/comms/AddressBookCallSim.h"

#include "quillon/comms/AddressBookStore.h"
#include "tests/support/FirmwareImages.h"

#include <tuple>

namespace {

using namespace callsim;
using vxsim::DialResult;
using vxsim::HangUpCause;

struct NetRow {
    QString address, escape;
};

// The codes of the two instruments of a network.
struct Codes {
    std::string at0123 = "6194", at12 = "6194";
};

class RadioCall : public AddressBookCall {
protected:
    // The local network: the radio modem on the terminal itself, with an
    // instrument at "12" (events 5 and 6) and one at "0123" (events 1 and 2),
    // "0123" current.
    void startLocal(const std::function<void(vxsim::RadioModem &)> &setUp = {},
                    const Codes &codes = {})
    {
        auto radio = std::make_unique<vxsim::RadioModem>();
        radio->settings.escape = "+++";
        addInstruments(*radio, codes);
        if (setUp)
            setUp(*radio);
        startWith(std::move(radio));
    }
    static void addInstruments(vxsim::RadioModem &radio, const Codes &codes = {})
    {
        for (const auto &[address, first, code] :
             {std::tuple{"0123", 1, codes.at0123}, std::tuple{"12", 5, codes.at12}}) {
            vxsim::Instrument &in = radio.add(address);
            auto made = simInstrument(code, first);
            in.config = made->config;
            in.events = made->events;
        }
        radio.setCurrentAddress("0123");
    }
    template <class F> auto local(F &&f)
    {
        return sim->server->with<vxsim::RadioModem>(std::forward<F>(f));
    }

    // The network view of key with rows, row 1 current.
    KRPAddressBook &netRows(const QString &key, const std::vector<NetRow> &rows)
    {
        KRPAddressBook &book = Forms::KRPAddressBook();
        book.DLorRCorFU->setText(QStringLiteral("DL"));
        book.setPassVar(QStringLiteral("Net"));
        ui::FlexGrid &g = *book.KRPVXData;
        g.setCols(6);
        g.setRows(int(rows.size()) + 1);
        for (int r = 1; r <= int(rows.size()); ++r) {
            g.setTextMatrix(r, 1, QStringLiteral("SN%1").arg(r));
            g.setTextMatrix(r, 2, QStringLiteral("Bench %1").arg(r));
            g.setTextMatrix(r, 3, rows[size_t(r - 1)].address);
            g.setTextMatrix(r, 4, QStringLiteral("****"));
            g.setTextMatrix(r, 5, rows[size_t(r - 1)].escape);
        }
        g.setRow(1);
        comms::Selected_Phone = key;
        book.Show();
        return book;
    }

    // Entries of the book's file, written as the entry prompts write them.
    static void storeDial(const QString &company, const QString &phone)
    {
        comms::addressbook::DialRow row{0, false, company, QStringLiteral("Quarry"), phone};
        ASSERT_TRUE(comms::addressbook::addDial(row).ok());
    }
    static void storeNet(const QString &key, const QString &address, const QString &code,
                         const QString &escape)
    {
        comms::addressbook::NetworkRow row{0,
                                           QString(),
                                           QStringLiteral("SN") + address,
                                           QStringLiteral("Bench ") + address,
                                           address,
                                           code,
                                           escape};
        ASSERT_TRUE(comms::addressbook::addNetwork(row, key).ok());
    }
    // The book as the download window opens it, on the list of its mode.
    static KRPAddressBook &openBook(const QString &mode)
    {
        KRPAddressBook &book = Forms::KRPAddressBook();
        book.DLorRCorFU->setText(QStringLiteral("DL"));
        book.setPassVar(mode);
        book.Start_Session();
        book.Show();
        return book;
    }
    // The row whose column holds text (0: none).
    static int rowWith(const KRPAddressBook &book, int column, const QString &text)
    {
        for (int r = 1; r < book.KRPVXData->Rows(); ++r)
            if (book.KRPVXData->TextMatrix(r, column) == text)
                return r;
        return 0;
    }
    static std::vector<std::string> lines(const std::vector<vxsim::RadioCommand> &commands)
    {
        std::vector<std::string> out;
        for (const auto &c : commands)
            out.push_back(c.line);
        return out;
    }
};

// "LOCAL", from the book's file: an address contained in the modem's current
// one is set, the instrument at it unlocks with its own code and gives the
// summary, and the alert follows. The code shows nowhere.
TEST_F(RadioCall, LocalNetworkSelectsTheRowsExactAddress)
{
    startLocal({}, Codes{"1357", "2468"});
    storeNet(QStringLiteral("LOCAL"), QStringLiteral("0123"), QStringLiteral("1357"),
             QStringLiteral("+++"));
    storeNet(QStringLiteral("LOCAL"), QStringLiteral("12"), QStringLiteral("2468"),
             QStringLiteral("+++"));
    KRPPresentVX300Data &w = askingWindow();
    comms::Selected_Phone = QStringLiteral("LOCAL");
    KRPAddressBook &book = openBook(QStringLiteral("Net"));
    EXPECT_TRUE(book.Command2[3]->isEnabled())
        << "the local network's connection opens the port itself";
    const int row = rowWith(book, 3, QStringLiteral("12"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(book.KRPVXData->TextMatrix(row, 4), QStringLiteral("****"));
    book.KRPVXData->setRow(row);
    sim->during([this] { return plays() >= 2; }, [&w] { movePointerOver(w); });
    QStringList statuses;
    watchStatus(statuses);
    book.Command2_Click(3);

    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(lines(local([](vxsim::RadioModem &r) { return r.commands(); })),
              (std::vector<std::string>{"ATDT", "ATDT12", "ATCN"}));
    EXPECT_EQ(local([](vxsim::RadioModem &r) { return r.currentAddress(); }), "12");
    ASSERT_EQ(w.KRPDataDetail->Rows(), 3);
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 2), QStringLiteral("5"));
    EXPECT_EQ(ui::backColor(w.text5), 65280);
    EXPECT_EQ(w.VXText->toolTip(), QStringLiteral("Bench 12"));
    EXPECT_TRUE(local([](vxsim::RadioModem &r) { return r.instrument("12").unlocked; }));
    EXPECT_FALSE(local([](vxsim::RadioModem &r) { return r.instrument("0123").unlocked; }));
    EXPECT_EQ(pointerMoves.size(), 1u);
    EXPECT_TRUE(sounds.back().path.isEmpty());
    EXPECT_TRUE(Forms::KRPDialog().VXInstrument->portOpen()) << "the port stays open";
    expectCodeNowhere(QStringLiteral("2468"), statuses);
}

// A modem that already has the address goes straight back to the network;
// one that never answers the escape still gets the question after CDelay.
TEST_F(RadioCall, TheAddressQuestionDecidesWhetherTheAddressIsSet)
{
    for (const bool answerEscape : {true, false}) {
        SCOPED_TRACE(answerEscape ? "escape answered" : "escape not answered");
        startLocal([&](vxsim::RadioModem &r) { r.settings.answerEscape = answerEscape; });
        KRPPresentVX300Data &w = askingWindow();
        KRPAddressBook &book =
            netRows(QStringLiteral("LOCAL"), {{QStringLiteral("0123"), QStringLiteral("+++")}});
        sim->during([this] { return plays() >= 1; }, [&w] { movePointerOver(w); });
        const std::int64_t begin = nowMs();
        book.Connect_Net();
        const auto commands = local([](vxsim::RadioModem &r) { return r.commands(); });
        EXPECT_EQ(lines(commands), (std::vector<std::string>{"ATDT", "ATCN"}));
        ASSERT_FALSE(commands.empty());
        if (!answerEscape) {
            EXPECT_GE(commands[0].ms - begin, 2000);
        }
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 2), QStringLiteral("1"));
        nextCase();
    }
}

// No connection within TDelay: "Communications failed!", the status box red,
// the link window hidden, and the code of the row gone from it.
TEST_F(RadioCall, AnAddressThatIsNeverTakenFailsWithinTheBound)
{
    startLocal([](vxsim::RadioModem &r) { r.settings.refused = {"12"}; });
    common::Settings_Cache.TDelay = QStringLiteral("10");
    KRPPresentVX300Data &w = askingWindow();
    KRPAddressBook &book =
        netRows(QStringLiteral("LOCAL"), {{QStringLiteral("12"), QStringLiteral("+++")}});
    testsupport::answerButton(platform::dialogs::vbOK);
    const std::int64_t begin = nowMs();
    book.Connect_Net();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1302));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1396));
    EXPECT_EQ(ui::backColor(w.text5), 255);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_LT(nowMs() - begin, 10000 + 3 * 2000 + 500);
    const auto commands = lines(local([](vxsim::RadioModem &r) { return r.commands(); }));
    EXPECT_GE(std::count(commands.begin(), commands.end(), "ATDT12"), 2)
        << "each attempt asks again";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ATCN"), 0);
    EXPECT_FALSE(Forms::KRPDialog().Visible());
}

// Stored values that would reach the modem unchecked are refused before
// anything is sent; so is a connection on a port that will not open.
TEST_F(RadioCall, BadStoredValuesAndAClosedPortSendNothing)
{
    const NetRow bad[] = {{QString(), QStringLiteral("+++")},
                          {QStringLiteral("12 3"), QStringLiteral("+++")},
                          {QStringLiteral("12;ATZ"), QStringLiteral("+++")},
                          {QStringLiteral("12"), QStringLiteral("++")},
                          {QStringLiteral("12"), QStringLiteral("++++")}};
    for (const NetRow &row : bad) {
        SCOPED_TRACE((row.address + QLatin1Char('/') + row.escape).toStdString());
        startLocal();
        KRPAddressBook &book = netRows(QStringLiteral("LOCAL"), {row});
        testsupport::answerButton(platform::dialogs::vbOK);
        book.Connect_Net();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1410));
        EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1263));
        EXPECT_TRUE(local([](vxsim::RadioModem &r) { return r.escapes(); }).empty());
        nextCase();
    }
    startLocal();
    serial::CommPort::setDeviceResolver([](int) { return QStringLiteral("/nonexistent/tty"); });
    KRPAddressBook &book =
        netRows(QStringLiteral("LOCAL"), {{QStringLiteral("12"), QStringLiteral("+++")}});
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Connect_Net();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1303));
    EXPECT_TRUE(local([](vxsim::RadioModem &r) { return r.commands(); }).empty());
}

// A gateway from the book's file: its "Y" row dials without an unlock
// prompt and lists its network; each network row then connects to its own
// instrument with that row's code. Closing the book unlocks, ends the
// instrument's session and hangs the gateway up. No code shows anywhere.
TEST_F(RadioCall, AGatewayCallReachesEachInstrumentOfItsNetwork)
{
    start([](vxsim::HayesModem &m) {
        auto radio = std::make_unique<vxsim::RadioModem>();
        radio->settings.escape = "###";
        addInstruments(*radio, Codes{"1357", "2468"});
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(radio));
    });
    storeDial(QStringLiteral("Acme Quarries"), QString::fromLatin1(Number));
    storeDial(QStringLiteral("Zeta Mines"), QStringLiteral("5559876"));
    storeNet(QString::fromLatin1(Number), QStringLiteral("12"), QStringLiteral("2468"),
             QStringLiteral("###"));
    storeNet(QString::fromLatin1(Number), QStringLiteral("0123"), QStringLiteral("1357"),
             QStringLiteral("###"));
    KRPPresentVX300Data &w = askingWindow();
    KRPAddressBook &book = openBook(QString());
    const int gateway = rowWith(book, 2, QStringLiteral("Acme Quarries"));
    ASSERT_GT(gateway, 0);
    EXPECT_EQ(book.KRPVXData->TextMatrix(gateway, 1), QStringLiteral("Y"));
    book.KRPVXData->setRow(gateway);
    testsupport::answerButton(platform::dialogs::vbYes);
    QStringList statuses;
    watchStatus(statuses);
    book.Command2_Click(3);

    ASSERT_EQ(testsupport::messages().size(), 1u) << "no unlock prompt for a gateway";
    ASSERT_TRUE(ui::formIfLoaded<KRPAddressBook>());
    EXPECT_TRUE(book.Network_Entry);
    EXPECT_EQ(book.Text1->text(),
              QStringLiteral("Networked Graphs at: ") + QString::fromLatin1(Number));
    EXPECT_EQ(comms::Grid_Row_Count, 2);
    EXPECT_TRUE(book.Command2[3]->isEnabled());
    EXPECT_FALSE(Forms::KRPDialog().Visible());
    EXPECT_TRUE(Forms::KRPDialog().VXInstrument->cdHolding());

    const auto radio = [this](auto f) {
        return modem([&](vxsim::HayesModem &m) { return f(m.device<vxsim::RadioModem>(Number)); });
    };
    for (const auto &[address, firstEvent] : {std::pair{"12", "5"}, std::pair{"0123", "1"}}) {
        SCOPED_TRACE(address);
        const int row = rowWith(book, 3, QString::fromLatin1(address));
        ASSERT_GT(row, 0);
        EXPECT_EQ(book.KRPVXData->TextMatrix(row, 4), QStringLiteral("****"));
        book.KRPVXData->setRow(row);
        sounds.clear();
        sim->during([this] { return plays() >= 1; }, [&w] { movePointerOver(w); });
        book.Command2_Click(3);
        EXPECT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 2), QString::fromLatin1(firstEvent));
        EXPECT_EQ(radio([](vxsim::RadioModem &r) { return r.currentAddress(); }), address);
        EXPECT_TRUE(radio([a = std::string(address)](vxsim::RadioModem &r) {
            return r.instrument(a).unlocked;
        })) << "unlocked with the row's own code";
        EXPECT_TRUE(sounds.back().path.isEmpty());
    }
    EXPECT_EQ(lines(radio([](vxsim::RadioModem &r) { return r.commands(); })),
              (std::vector<std::string>{"ATDT", "ATDT12", "ATCN", "ATDT", "ATDT0123", "ATCN"}));
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.lineUp(); }));

    // The close: UNL, then MRS0000 to the instrument last reached, then the
    // telephone modem's guarded escape and ATH.
    radio([](vxsim::RadioModem &r) {
        r.instrument("0123").clearRecord();
        return 0;
    });
    closeByUser(book);
    sim->settle();
    const auto requests =
        radio([](vxsim::RadioModem &r) { return r.instrument("0123").requests(); });
    std::vector<std::string> mnemonics;
    for (const auto &r : requests)
        if (!r.mnemonic.empty())
            mnemonics.push_back(r.mnemonic);
    // The unlock request toggles: the unlocked instrument first answers
    // "locked", and the unlock asks again.
    ASSERT_GE(mnemonics.size(), 2u);
    EXPECT_EQ(mnemonics.front(), "UNL");
    EXPECT_EQ(mnemonics.back(), "MRS");
    const auto commands = modem([](vxsim::HayesModem &m) { return m.commands(); });
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().line, "ATH");
    expectOnHookAfter(HangUpCause::Ath);
    EXPECT_FALSE(ui::formIfLoaded<KRPAddressBook>());
    expectCodeNowhere(QStringLiteral("2468"), statuses);
    expectCodeNowhere(QStringLiteral("1357"), statuses);
}

// A radio escape of "+++" behind the telephone modem: the telephone modem
// takes the guarded "+++" for its own escape and answers it, so the radio
// modem never hears it and no instrument is reached. The book's close still
// leaves the telephone modem on hook.
TEST_F(RadioCall, ARadioEscapeOfPlusesBehindATelephoneModemReachesNoInstrument)
{
    start([](vxsim::HayesModem &m) {
        auto radio = std::make_unique<vxsim::RadioModem>();
        radio->settings.escape = "+++";
        addInstruments(*radio);
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(radio));
    });
    common::Settings_Cache.TDelay = QStringLiteral("10");
    storeDial(QStringLiteral("Acme Quarries"), QString::fromLatin1(Number));
    storeNet(QString::fromLatin1(Number), QStringLiteral("12"), QStringLiteral("6194"),
             QStringLiteral("+++"));
    askingWindow();
    KRPAddressBook &book = openBook(QString());
    book.KRPVXData->setRow(1);
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(3);
    ASSERT_EQ(comms::Grid_Row_Count, 1);
    book.KRPVXData->setRow(1);
    testsupport::answerButton(platform::dialogs::vbOK); // "Communications failed!"
    book.Command2_Click(3);

    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1302));
    const auto radio = [this](auto f) {
        return modem([&](vxsim::HayesModem &m) { return f(m.device<vxsim::RadioModem>(Number)); });
    };
    EXPECT_TRUE(radio([](vxsim::RadioModem &r) { return r.escapes(); }).empty());
    EXPECT_TRUE(radio([](vxsim::RadioModem &r) { return r.commands(); }).empty());
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.lineUp() && !m.inDataMode(); }))
        << "the call is left in the telephone modem's command mode";
    EXPECT_FALSE(radio([](vxsim::RadioModem &r) { return r.instrument("12").unlocked; }));
    closeByUser(book);
    sim->settle();
    platform::clock::waitSeconds(1, [] { ui::DoEvents(); });
    expectOnHookAfter(HangUpCause::Ath);
}

// The VX200 call and the hand-overs to other windows, a suite apart from the
// plain calls of AddressBookCallEndToEndTest.cpp.
using AddressBookHandOver = AddressBookCall;

// The VX200 call: "AT" CR, "ATDT" and the number CR, the book unloaded, the
// directory read and the VX200 download window.
TEST_F(AddressBookHandOver, Vx200CallReadsTheDirectoryIntoItsDownloadWindow)
{
    start([](vxsim::HayesModem &m) {
        auto in = std::make_unique<vxsim::Vx200Instrument>();
        in->name = "NORTH QUARRY 2";
        in->addNumberedEvents(3);
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(in));
    });
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    common::Settings_Cache.TDelay = QStringLiteral("5");
    KRPAddressBook &book = dialRow(QStringLiteral("DL"));
    testsupport::answerButton(platform::dialogs::vbOK); // "make sure your modem is turned ON"
    book.Dial_Graph();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1427));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1418) + LoadResString(1072));
    std::vector<std::string> commands;
    for (const auto &c : modem([](vxsim::HayesModem &m) { return m.commands(); }))
        commands.push_back(c.line);
    EXPECT_EQ(commands, (std::vector<std::string>{"AT", "ATDT5551234"}));
    EXPECT_FALSE(ui::formIfLoaded<KRPAddressBook>());
    EXPECT_EQ(comms::Instrument_Event_Count, 3);
    auto *w = ui::formIfLoaded<KRPPresentVX200Data>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.lineUp(); }));
}

// The VX200 call's waits are bounded: no "OK" within 10 s, no result within
// the dial's bound; each failure is reported and the port closed.
TEST_F(AddressBookHandOver, Vx200CallWaitsAreBounded)
{
    // No modem at all: an instrument answers "AT" with no "OK".
    startWith(std::make_unique<vxsim::Vx200Instrument>());
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    KRPAddressBook &book = dialRow(QStringLiteral("DL"));
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    std::int64_t begin = nowMs();
    book.Dial_Graph();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1079));
    EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1302));
    EXPECT_LE(nowMs() - begin, 10000 + 500);
    EXPECT_FALSE(comms::openLinkPort());
    nextCase();

    start([](vxsim::HayesModem &m) { m.plan(Number, {{DialResult::Silence, 0, ""}}); });
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    KRPAddressBook &again = dialRow(QStringLiteral("DL"));
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    begin = nowMs();
    again.Dial_Graph();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1079));
    EXPECT_GE(nowMs() - begin, 90000);
    EXPECT_LE(nowMs() - begin, 96000);
    sim->settle();
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.onHook(); }));
}

// "RC": the configuration window is unlocked over the call and called back.
TEST_F(AddressBookHandOver, ConfigurationCallUnlocksAndAlerts)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("4321"));
    });
    KRPQNConfig &c = Forms::KRPQNConfig();
    c.Show();
    KRPAddressBook &book = dialRow(QStringLiteral("RC"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerText(QStringLiteral("4321"));
    sim->during([this] { return plays() >= 2; }, [&c] { c.txtDing->hide(); });
    book.Dial_Graph();
    EXPECT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(ui::backColor(c.text5), 65280);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    EXPECT_TRUE(
        modem([](vxsim::HayesModem &m) { return m.device<vxsim::Instrument>(Number).unlocked; }));
    EXPECT_GE(plays(), 2);
    EXPECT_TRUE(sounds.back().path.isEmpty());
}

// "FU": one dial and no unlock prompt; "GraphUnlocked" only for an unlocked
// instrument. Cancel at the point of no return, or a failed unlock, shows
// "FirmConf" and closes the port, which hangs up.
TEST_F(AddressBookHandOver, FirmwareCallIsConfirmedByTheUnlock)
{
    for (const bool unlocks : {true, false}) {
        SCOPED_TRACE(unlocks ? "unlocked, then Cancel" : "unlock refused");
        start([&](vxsim::HayesModem &m) {
            m.plan(Number, {{DialResult::Connect, 20, "9600"}},
                   simInstrument(unlocks ? "6194" : "9999"));
        });
        KRPUpdater &updater = Forms::KRPUpdater();
        updater.Show();
        KRPAddressBook &book = dialRow(QStringLiteral("FU"));
        testsupport::answerButton(platform::dialogs::vbYes);
        if (unlocks)
            testsupport::answerButton(platform::dialogs::vbCancel); // "Point of no return"
        book.Dial_Graph();
        const auto &shown = testsupport::messages();
        ASSERT_EQ(shown.size(), unlocks ? 2u : 1u);
        if (unlocks) {
            EXPECT_EQ(shown[1].text, LoadResString(1379));
            EXPECT_EQ(shown[1].title, LoadResString(1380));
        }
        EXPECT_TRUE(updater.txtStatus->text().endsWith(LoadResString(1397)));
        EXPECT_EQ(modem([](vxsim::HayesModem &m) { return m.attempts(Number); }), 1u);
        EXPECT_FALSE(comms::openLinkPort());
        expectOnHookAfter(HangUpCause::Dtr);
        EXPECT_FALSE(ui::formIfLoaded<KRPAddressBook>());
        nextCase();
    }
}

// "FU" with OK at the point of no return: the accepted VX300 image goes
// over the call line by line and the instrument's report ends the call.
TEST_F(AddressBookHandOver, FirmwareCallUploadsTheAcceptedImage)
{
    start([](vxsim::HayesModem &m) {
        m.plan(Number, {{DialResult::Connect, 20, "9600"}}, simInstrument("6194"));
    });
    const QString folder =
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Firmware"));
    QDir().mkpath(folder);
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Mcore, 96);
    {
        QFile f(platform::fs::Paths::join(folder, QStringLiteral("fw.s")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(image));
    }
    KRPUpdater &updater = Forms::KRPUpdater();
    updater.Show();
    ASSERT_TRUE(updater.lstfolders->setPath(folder));
    updater.lstfiles->setPath(folder);
    const auto items = updater.lstfiles->findItems(QStringLiteral("fw.s"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    updater.lstfiles->setCurrentItem(items.front());
    updater.lstfiles_Click();
    ASSERT_EQ(updater.RECType->text(), QStringLiteral("MCORE"));
    KRPAddressBook &book = dialRow(QStringLiteral("FU"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK); // "Point of no return"
    testsupport::answerButton(platform::dialogs::vbOK); // the instrument's report
    book.Dial_Graph();
    const auto &shown = testsupport::messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, LoadResString(1390));
    EXPECT_TRUE(shown.back().text.endsWith(QStringLiteral("NAK count = 0")))
        << shown.back().text.toStdString();
    EXPECT_EQ(modem([&](vxsim::HayesModem &m) {
                  return m.device<vxsim::Instrument>(Number).uploadLoader().image().acceptedText();
              }),
              image);
    EXPECT_EQ(updater.txtStatus->text(), LoadResString(1391));
    EXPECT_FALSE(comms::openLinkPort());
}

} // namespace
