// The VX200 download window, the terminal window and the VX200 browser's
// contact command, on their own and over a real pseudo-terminal line that a
// small scripted device plays: the grid and its marking, the texts in two
// languages, the ways the download window closes, typing in the terminal,
// and how both windows are drawn.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPTerm.h"
#include "quillon/startup/ConfigDatabase.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/platform/serial/PtyPair.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSet>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::fs::Paths;

// One event line of a directory listing: 29 characters, the name at 0, the
// date at 9 and the time at 20.
QString record(const QString &name, const QString &date, const QString &time)
{
    // The padding only widens a short field and cuts nothing, so longer values would shift what
    // follows. With a date of nine characters such as 01-Mar-21, the time starts at 9 + 9 + 2 =
    // 20, and the line feed is the 29th character.
    return name.leftJustified(8) + QLatin1Char(' ') + date.leftJustified(9) + QStringLiteral("  ") +
           time.leftJustified(8) + QLatin1Char('\n');
}

// What the listing holds before its first event line.
const QString ListingLead = QStringLiteral("\r\n  ");

// Builds the lead of 4 characters plus 29 for each event, so listingOf(3) is 4 + 3 * 29 = 91
// characters long. The day and minute use the number's last digit to keep the fields' width: event
// 10 gets 00-Mar-21 and 14:00:00.
QString listingOf(int events)
{
    QString listing = ListingLead;
    for (int i = 1; i <= events; ++i)
        listing += record(QStringLiteral("E%1").arg(i, 7, 10, QLatin1Char('0')),
                          QStringLiteral("0%1-Mar-21").arg(i % 10),
                          QStringLiteral("14:0%1:00").arg(i % 10));
    return listing;
}

// Puts a directory into the shared state as a finished read would leave it, with no line involved.
// Listing and count are set independently, so a case can make them disagree. The names used here
// are padded with blanks to 15 characters.
void setDirectory(const QString &listing, int count,
                  const QString &name = QStringLiteral("QUARRY NORTH   "))
{
    comms::VX200_Listing = listing;
    comms::Instrument_Event_Count = count;
    comms::VX200_Instrument_Name = name;
}

// The instrument's side of the line: it records what the host types, echoes
// it when asked, and sends queued text on its next pass.
class ScriptedLine : public vxsim::Device {
public:
    bool echo = false;
    // Grows for as long as the device lives and is not cleared between the passes of a case, so a
    // check made inside a loop has to compare with an earlier size or with the whole total.
    std::string received;
    std::string toSend;

    // The bytes are recorded before the echo is decided, so a case sees what was typed with the
    // echo off as well. An echo gives back the same bytes in one reply.
    std::vector<vxsim::Reply> receive(const std::uint8_t *data, std::size_t n,
                                      std::int64_t) override
    {
        received.append(reinterpret_cast<const char *>(data), n);
        if (!echo)
            return {};
        return {vxsim::Reply{vxsim::Bytes(data, data + n)}};
    }
    // The queued text is copied into the reply and then cleared, so it goes out once, however many
    // passes follow.
    std::vector<vxsim::Reply> tick(std::int64_t) override
    {
        if (toSend.empty())
            return {};
        vxsim::Reply r{vxsim::Bytes(toSend.begin(), toSend.end())};
        toSend.clear();
        return {r};
    }
};

// Looks the port up without loading the link window, and gives null while that window is not
// loaded. Callers that can run after an unload have to test for it.
serial::CommPort *linkPort()
{
    auto *d = ui::formIfLoaded<KRPDialog>();
    return d ? d->VXInstrument.data() : nullptr;
}

// Gives each case a fresh folder, settings and a three-event directory. The simulated line runs
// only in cases that call startLine; the others work on the windows alone or map port 1
// themselves.
class Vx200Windows : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override
    {
        // The case's root has to be set first, since Paths::root() below is emptied and the site
        // folder is made inside it.
        settingstest::useCaseRoot(QStringLiteral("v2-"));
        QDir(Paths::root()).removeRecursively();
        site = Paths::join(Paths::root(), QStringLiteral("Site1"));
        QDir().mkpath(site);
        // As a fresh program has it: an earlier case's folders are gone.
        auto &c = common::Settings_Cache;
        c = common::SettingsCache{};
        // A call is the default link here, so a case about a cable sets Serial itself before it
        // opens or closes a window.
        c.comType = QStringLiteral("Modem");
        c.comPort = QStringLiteral("1");
        c.comSpeed = QStringLiteral("9600");
        c.VXType = QStringLiteral("VX200");
        common::Abort_Flag = QStringLiteral("No");
        common::Receive_Buffer.clear();
        setDirectory(listingOf(3), 3);
    }

    void TearDown() override
    {
        if (sim) {
            // The host's port is closed while the device is still there, and the simulation is
            // stopped after that. The link window may already be unloaded, so the port can be
            // null.
            if (serial::CommPort *port = linkPort())
                port->setPortOpen(false);
            sim->stop();
        }
        // The language table is shared by the whole program, so a case that ended in German would
        // otherwise change the texts the next one sees.
        texts::setTableLanguage(texts::Language::English);
        serial::CommPort::setDeviceResolver({}); // a case's own mapping
    }

    // The line on port 1, the device playing the instrument.
    void startLine()
    {
        sim = std::make_unique<vxsim::SimSession>(std::make_unique<ScriptedLine>());
        // The port is looked up at each call and not stored, because a case may unload the link
        // window and load it again while the line keeps running.
        sim->hostPort = [] { return linkPort(); };
        ASSERT_TRUE(sim->start());
    }
    // Runs a function on the device through the simulation's server and hands back its result. The
    // cases use it both to read what was typed and to change the echo or queue text. It needs
    // startLine first.
    template <class F> auto line(F &&fn)
    {
        return sim->server->with<ScriptedLine>(std::forward<F>(fn));
    }
    // Returns a copy of all that the host has sent since startLine.
    std::string received()
    {
        return line([](ScriptedLine &l) { return l.received; });
    }
    void openLinkPort()
    {
        // Unlike linkPort(), this goes through the form's accessor, so it also works when the link
        // window has not been loaded yet.
        serial::CommPort *port = Forms::KRPDialog().VXInstrument;
        ASSERT_TRUE(port->setPortOpen(true));
    }
    // Has the device send text and waits until the host's port holds it.
    void sendFromInstrument(const std::string &text)
    {
        line([&](ScriptedLine &l) { l.toSend = text; });
        // The bytes cross a real pseudo-terminal, so the wait is bounded by real time, not by a
        // number of passes.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (linkPort()->inBufferCount() < int(text.size()) &&
               std::chrono::steady_clock::now() < giveUp) {
            sim->settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The port's buffer has to be empty beforehand: with 5 bytes left over and 10 sent, the
        // loop could end at 10 with only half of the new text in, and the full 15 would fail this
        // check.
        ASSERT_EQ(linkPort()->inBufferCount(), int(text.size()));
    }

    // The size is fixed before the window is shown, so that clicks, drags and the picture work
    // from the same layout. Showing it again after a close loads a new window.
    KRPPresentVX200Data &shownWindow()
    {
        KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
        w.resize(900, 700);
        w.Show();
        return w;
    }

    // Row 0 holds the headings, so the list's entry 0 is the mark of row 1. The text is kept as it
    // is, which lets a case tell an untouched row (empty) from a cleared one (a blank).
    static QStringList marks(const KRPPresentVX200Data &w)
    {
        QStringList m;
        for (int r = 1; r < w.KRPDataDetail->Rows(); ++r)
            m << w.KRPDataDetail->TextMatrix(r, 0);
        return m;
    }
    // The counterpart of marks(): entry 0 goes to row 1. It writes the cells' text without any
    // click, and the list must not be longer than the grid's event rows.
    static void setMarks(KRPPresentVX200Data &w, const QStringList &m)
    {
        for (int r = 1; r <= m.size(); ++r)
            w.KRPDataDetail->setTextMatrix(r, 0, m[r - 1]);
    }

    QString site;
    // Null until startLine; TearDown goes by this to know whether there is a line to stop.
    std::unique_ptr<vxsim::SimSession> sim;
};

// A press on one row's name, a move over another and the release there.
void dragRows(ui::FlexGrid &grid, int from, int to)
{
    QRect a, b;
    QWidget *surface = grid.cellSurface(from, 1, &a);
    // The press, the move and the release all go to one widget in its own coordinates, so both
    // cells have to lie on the same surface. The rectangles must not be empty either, or their
    // centres would name no cell.
    ASSERT_EQ(grid.cellSurface(to, 1, &b), surface);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    QTest::mousePress(surface, Qt::LeftButton, {}, a.center());
    // A move changes no button itself, hence NoButton, but reports the left one as held. That held
    // button is what makes it a drag. The event is sent directly, so it has been handled before
    // the release follows.
    QMouseEvent move(QEvent::MouseMove, QPointF(b.center()),
                     QPointF(surface->mapToGlobal(b.center())), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, b.center());
}

TEST_F(Vx200Windows, ControlsCarryTheirDesignTexts)
{
    KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
    EXPECT_EQ(w.Caption(), QStringLiteral("Quillon - Downloadable Events"));
    const std::pair<QWidget *, QString> captions[] = {
        {w.Label1, QStringLiteral("Events stored in this graph - click to select")},
        {w.DLAll, QStringLiteral("All")},
        {w.DLSelected, QStringLiteral("Selected")},
        {w.Command1, QStringLiteral("(De)Select All")},
        {w.MakeDir, QStringLiteral("Create Folder")},
        {w.cmdTerm, QStringLiteral("Terminal Mode")},
        {w.Command2, QStringLiteral("Exit")},
    };
    // A control that is not a label is taken for a push button, so only these two kinds may stand
    // in the table above.
    for (const auto &[control, text] : captions) {
        const QString shown = qobject_cast<QLabel *>(control)
                                  ? qobject_cast<QLabel *>(control)->text()
                                  : qobject_cast<QPushButton *>(control)->text();
        EXPECT_EQ(shown, text) << control->objectName().toStdString();
    }
    EXPECT_EQ(w.statframe->title(), QStringLiteral("Connected to:"));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Download"));
    EXPECT_EQ(w.FFiles->title(), QStringLiteral("Destination"));
    EXPECT_EQ(w.lstdrives->toolTip(), QStringLiteral("Select disk drive"));
    EXPECT_EQ(w.lstfolders->toolTip(), QStringLiteral("Choose folder"));
    EXPECT_EQ(w.Command2->toolTip(), QStringLiteral("Bring up your address book"));
    const char *const heads[] = {"XX", "Event", "Date", "Time"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(0, c), QString::fromLatin1(heads[c]));
        EXPECT_EQ(w.KRPDataDetail->ColAlignment(c), ui::flexAlignCenterCenter);
        // 15 twips are one pixel at 96 dots to the inch (1440 / 96), which leaves room for a width
        // rounded to whole pixels.
        EXPECT_NEAR(w.KRPDataDetail->ColWidth(c), c == 0 ? 500 : 1600, 15);
    }

    KRPTerm &t = Forms::KRPTerm();
    EXPECT_EQ(t.Caption(), QStringLiteral("Quillon Terminal Emulation"));
    EXPECT_EQ(t.Dial->text(), QStringLiteral("Dial"));
    EXPECT_EQ(t.Dial->toolTip(), QStringLiteral("Bring up your address book"));
    EXPECT_EQ(t.Command1->toolTip(), QStringLiteral("Bring up your address book"));
    EXPECT_EQ(t.DL->toolTip(), QStringLiteral("Display stored events on this graph"));
    // A terminal that was just loaded is not connected: the directory button is off and the
    // picture is the disconnected one until the link state is shown as up.
    EXPECT_FALSE(t.DL->isEnabled());
    EXPECT_EQ(t.DCPicture(), KRPTerm::DisconnectedPicture);
    EXPECT_EQ(t.DC->toolTip(), QStringLiteral("Click here to communicate with graph"));
    EXPECT_EQ(ui::foreColor(t.txtTerm), ui::RGB(0, 0, 255));
    // Both pictures are in the program's resources.
    EXPECT_FALSE(t.DC->icon().isNull());
    t.showLinkState(true);
    EXPECT_FALSE(t.DC->icon().isNull());
    EXPECT_EQ(t.DCPicture(), KRPTerm::ConnectedPicture);
}

// Loads the download window on good, empty and damaged listings and checks that the count decides
// the number of rows while the text decides what they hold. A short or unreadable listing leaves
// cells empty and does not drop rows.
TEST_F(Vx200Windows, GridHoldsTheListingsEvents)
{
    struct Case {
        const char *what;
        QString listing;
        int count;
        // The expected name, date and time of each row. It needs as many entries as count, since
        // the loop below indexes it by row.
        std::vector<std::array<QString, 3>> rows;
    };
    // In the last case the second line breaks off after 01-Ja: the name takes positions 0 to 7,
    // the date from 9 has only five characters, and the time at 20 lies past the end. The third
    // row has no text at all but is still there.
    const Case cases[] = {
        {"three events",
         listingOf(3),
         3,
         {{"E0000001", "01-Mar-21", "14:01:00"},
          {"E0000002", "02-Mar-21", "14:02:00"},
          {"E0000003", "03-Mar-21", "14:03:00"}}},
        {"no events", QString(), 0, {}},
        {"no E in the listing",
         QStringLiteral("  12345 6789 0 / "),
         2,
         {{"", "", ""}, {"", "", ""}}},
        {"a listing shorter than its count",
         ListingLead + record("E0000001", "01-Mar-21", "14:01:00") + "E0000002 01-Ja",
         3,
         {{"E0000001", "01-Mar-21", "14:01:00"}, {"E0000002", "01-Ja", ""}, {"", "", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setDirectory(c.listing, c.count);
        // The window is dropped so that the next access loads it anew and fills the grid from the
        // directory just set.
        ui::unload<KRPPresentVX200Data>();
        KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
        // One more than the events, for the row of headings.
        ASSERT_EQ(w.KRPDataDetail->Rows(), c.count + 1);
        for (int r = 1; r <= c.count; ++r) {
            EXPECT_EQ(w.KRPDataDetail->TextMatrix(r, 0), QString());
            for (int col = 1; col <= 3; ++col)
                EXPECT_EQ(w.KRPDataDetail->TextMatrix(r, col),
                          c.rows[size_t(r - 1)][size_t(col - 1)])
                    << r << "," << col;
        }
        EXPECT_EQ(w.EventCount->text(), QString::number(c.count));
        EXPECT_EQ(w.vxtext->text(), QStringLiteral("QUARRY NORTH   "));
    }
    // With no events the mark commands change nothing.
    KRPPresentVX200Data &empty = Forms::KRPPresentVX200Data();
    // The window still holds the three rows of the last case, so this also shows that filling it
    // again can shrink the grid down to its headings.
    setDirectory(QString(), 0);
    empty.fillFromListing();
    empty.Command1_Click();
    empty.KRPDataDetail_Click();
    empty.KRPDataDetail_MouseUp();
    EXPECT_EQ(empty.KRPDataDetail->Rows(), 1);
    // With no event rows, a handler that took the current row without checking it could write over
    // the heading's own text; XX shows that none did.
    EXPECT_EQ(empty.KRPDataDetail->TextMatrix(0, 0), QStringLiteral("XX"));
}

TEST_F(Vx200Windows, ClicksAndDragsMarkRows)
{
    // Ten rows, because the clicks and drags below go as far as row 10.
    setDirectory(listingOf(10), 10);
    KRPPresentVX200Data &w = shownWindow();
    ui::FlexGrid &g = *w.KRPDataDetail;

    // A click flips one row: "X", then " " (not empty); the last row too.
    ASSERT_TRUE(testsupport::clickCell(g, 3, 2));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("X"));
    // The click was on column 2, yet the mark goes into column 0 and the grid's current column
    // ends up there too.
    EXPECT_EQ(g.Col(), 0);
    ASSERT_TRUE(testsupport::clickCell(g, 10, 1));
    ASSERT_TRUE(testsupport::clickCell(g, 3, 1));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral(" "));
    EXPECT_EQ(marks(w), QStringList({"", "", " ", "", "", "", "", "", "", "X"}));

    // A drag gives every row it spans the mark of the row it started on, in
    // either direction, both ends included, and flips nothing more.
    struct Drag {
        // The row of the press and the row of the release, counted from 1, while the lists of
        // marks start with row 1 at entry 0.
        int from, to;
        QStringList before, after;
    };
    const QStringList none(10, QString());
    // From 9 to 4, row 9 holds a blank, so rows 4 to 9 all become blank while rows 1 to 3 and 10
    // keep their X. From 1 to 3 the first row is empty, and that emptiness is what gets copied: no
    // X appears. The drag from 7 to 10 takes in the last row.
    const Drag drags[] = {
        {2,
         5,
         {"", "X", "", " ", "", "", "", "", "", ""},
         {"", "X", "X", "X", "X", "", "", "", "", ""}},
        {5,
         2,
         {"", "", " ", "X", "X", "", "", "", "", ""},
         {"", "X", "X", "X", "X", "", "", "", "", ""}},
        {7,
         10,
         {"", "", "", "", "", "", "X", "", "", ""},
         {"", "", "", "", "", "", "X", "X", "X", "X"}},
        {9,
         4,
         {"X", "X", "X", "X", "X", "X", "X", "X", " ", "X"},
         {"X", "X", "X", " ", " ", " ", " ", " ", " ", "X"}},
        {1, 3, none, none},
    };
    for (const Drag &d : drags) {
        SCOPED_TRACE(testing::Message() << d.from << " to " << d.to);
        // Each drag starts from its own marks, so no entry depends on the one before it.
        setMarks(w, d.before);
        dragRows(g, d.from, d.to);
        EXPECT_EQ(marks(w), d.after);
    }

    // "(De)Select All" clears every mark; it never sets one.
    setMarks(w, QStringList(10, QStringLiteral("X")));
    w.Command1_Click();
    EXPECT_EQ(marks(w), QStringList(10, QStringLiteral(" ")));
    // The second click is the real test: a command that toggled would bring the marks back here.
    w.Command1_Click();
    EXPECT_EQ(marks(w), QStringList(10, QStringLiteral(" ")));

    // A fresh directory replaces the rows of the open window and its marks.
    setMarks(w, QStringList(10, QStringLiteral("X")));
    setDirectory(listingOf(4), 4, QStringLiteral("SITE B         "));
    KRPPresentVX200Data::showFreshListing();
    // The same address means that the open window was filled again, not replaced by a new one.
    EXPECT_EQ(&Forms::KRPPresentVX200Data(), &w);
    // The four rows are empty and not blank, so they are new rows and not old ones whose marks
    // were cleared.
    EXPECT_EQ(marks(w), QStringList(4, QString()));
    EXPECT_EQ(w.EventCount->text(), QStringLiteral("4"));
    EXPECT_EQ(w.vxtext->text(), QStringLiteral("SITE B         "));
}

// Loads both windows under each language and checks their captions, then reaches the terminal in
// two ways, from the download window and by its own connect button, and expects the same prompt
// from both.
TEST_F(Vx200Windows, TextsFollowTheLanguageTable)
{
    struct Case {
        texts::Language language;
        QString terminalMode, exit, commands;
    };
    const Case cases[] = {
        {texts::Language::English, "Terminal Mode", "Exit", "Begin your Commands:"},
        {texts::Language::German, "Terminalmodus", "Beenden", "Geben Sie Ihre Befehle ein:"},
    };
    startLine();
    for (const Case &c : cases) {
        SCOPED_TRACE(texts::languageCode(c.language).toStdString());
        texts::setTableLanguage(c.language);
        // The windows are dropped after the table changes, so that those loaded next take their
        // texts from the new language.
        ui::Forms::unloadAll();
        KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
        EXPECT_EQ(w.cmdTerm->text(), c.terminalMode);
        EXPECT_EQ(w.Command2->text(), c.exit);

        // The terminal mode opens the terminal connected, with its prompt.
        w.cmdTerm_Click();
        KRPTerm &t = Forms::KRPTerm();
        EXPECT_TRUE(t.Visible());
        EXPECT_EQ(t.Command1->text(), c.exit);
        EXPECT_EQ(t.terminalText(), c.commands + QStringLiteral("\r\n"));
        // The terminal keeps its line ends as CR LF, while the box's plain text has a single line
        // feed for each, so the two are compared with different endings.
        EXPECT_EQ(t.txtTerm->toPlainText(), c.commands + QStringLiteral("\n"));
        EXPECT_EQ(t.DCPicture(), KRPTerm::ConnectedPicture);
        EXPECT_EQ(t.DC->toolTip(), texts::LoadResString(1428));
        EXPECT_TRUE(t.DL->isEnabled());
        EXPECT_TRUE(w.isLoaded());

        // A connect of the terminal itself writes the same prompt.
        t.setTerminalText(QStringLiteral("old"));
        t.DC_Click();
        ASSERT_TRUE(linkPort() && linkPort()->portOpen());
        EXPECT_EQ(t.terminalText(), c.commands + QStringLiteral("\r\n"));
        // The next language has to begin with a closed port, so that its connect click opens it
        // again.
        linkPort()->setPortOpen(false);
    }
}

// Closes the download window with the Exit button, with the port open and with it closed. Either
// way the switch-off message comes once, the terminal goes too, the receive buffer is emptied and
// no byte is sent.
TEST_F(Vx200Windows, ClosingOnASerialLinkAsksToSwitchOffAndClosesThePort)
{
    common::Settings_Cache.comType = QStringLiteral("Serial");
    startLine();
    for (bool portOpen : {true, false}) {
        SCOPED_TRACE(portOpen ? "port open" : "port closed");
        // The list of messages grows from pass to pass, and the count of one below is meant for
        // this pass alone.
        testsupport::clearMessages();
        KRPPresentVX200Data &w = shownWindow();
        w.cmdTerm_Click();
        if (portOpen)
            openLinkPort();
        common::Receive_Buffer = QStringLiteral("left over");
        // The answer is queued before the click, because the message is shown, and has to be
        // answered, while the click is still being handled.
        testsupport::answerButton(platform::dialogs::vbOK);
        w.Command2_Click();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, QStringLiteral("Please turn the unit OFF."));
        EXPECT_EQ(testsupport::messages()[0].title, QStringLiteral("Completed"));
        EXPECT_EQ(testsupport::messages()[0].style, platform::dialogs::vbOKOnly);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(ui::formIfLoaded<KRPTerm>(), nullptr);
        // Closing may also have unloaded the link window, and then there is no port to ask.
        EXPECT_FALSE(linkPort() && linkPort()->portOpen());
        EXPECT_TRUE(common::Receive_Buffer.isEmpty());
    }
    EXPECT_EQ(received(), "");
}

// Closing on a call shows what the instrument holds for us at that moment,
// never the last event's reply, and sends nothing: closing the port ends the
// call.
TEST_F(Vx200Windows, ClosingACallShowsOnlyTheFreshResponse)
{
    const std::string thirty = "ATH OK NO CARRIER 0123456789\r\n";
    // 18 characters up to the blank after CARRIER, ten digits, then CR LF: 18 + 10 + 2 = 30.
    ASSERT_EQ(thirty.size(), 30u);
    struct Case {
        const char *comType;
        std::string waiting;
        QString shown;
    };
    // Ten waiting characters are too few to count as an answer and give NO RESPONSE, while thirty
    // are shown whole. An Auto link closes in the same way as a modem one.
    const Case cases[] = {
        {"Modem", "0123456789", QStringLiteral("NO RESPONSE")},
        {"Modem", thirty, QString::fromStdString(thirty)},
        {"Auto", thirty, QString::fromStdString(thirty)},
    };
    startLine();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comType + (" " + std::to_string(c.waiting.size())));
        common::Settings_Cache.comType = QString::fromLatin1(c.comType);
        testsupport::clearMessages();
        KRPPresentVX200Data &w = shownWindow();
        openLinkPort();
        // The reply of the last event downloaded.
        common::Receive_Buffer =
            QStringLiteral("123456") + QString(200, QLatin1Char('D')) + QStringLiteral("TQD>");
        // The bytes are left waiting in the port while the receive buffer above still holds the
        // old event. Only the former may turn up in the message, so a stale buffer would be
        // noticed.
        sendFromInstrument(c.waiting);
        // Taken before the close, so that the check below covers just what closing sends.
        const std::size_t sentBefore = received().size();
        testsupport::answerButton(platform::dialogs::vbOK);
        w.Unload();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, c.shown);
        EXPECT_EQ(testsupport::messages()[0].title,
                  QStringLiteral("Response received from seismograph"));
        EXPECT_EQ(Forms::KRPDialog().vxmessages->text(),
                  QStringLiteral("Done. Waiting response ....."));
        EXPECT_FALSE(Forms::KRPDialog().Visible());
        EXPECT_FALSE(linkPort()->portOpen());
        EXPECT_TRUE(common::Receive_Buffer.isEmpty());
        EXPECT_EQ(received().size(), sentBefore);
    }
    EXPECT_EQ(received(), "");
}

// Starts a download with nothing to fetch, by either button. The user is told so and nothing goes
// out; on a call the window then closes itself, while on a cable it stays open for another choice.
TEST_F(Vx200Windows, NothingToDownloadIsToldAndNothingIsSent)
{
    startLine();
    struct Case {
        const char *what;
        int count;
        bool all;
        const char *comType;
    };
    const Case cases[] = {
        {"all of no events", 0, true, "Serial"},
        {"selected with no mark", 3, false, "Serial"},
        {"selected with no mark on a call", 3, false, "Modem"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        common::Settings_Cache.comType = QString::fromLatin1(c.comType);
        setDirectory(listingOf(c.count), c.count);
        testsupport::clearMessages();
        KRPPresentVX200Data &w = shownWindow();
        // The marks are blanks as a deselection leaves them, not empty cells, so a blank must
        // count as not selected too. With no events the list is empty and nothing is written.
        setMarks(w, QStringList(c.count, QStringLiteral(" ")));
        openLinkPort();
        testsupport::answerButton(platform::dialogs::vbOK);
        const bool call = c.comType == std::string("Modem");
        // A call brings a second message, since the window closes after the run and shows the
        // closing response. Nothing waits on the line here, so that one reads NO RESPONSE.
        if (call)
            testsupport::answerButton(platform::dialogs::vbOK); // the closing response
        c.all ? w.DLAll_Click() : w.DLSelected_Click();
        ASSERT_EQ(testsupport::messages().size(), call ? 2u : 1u);
        EXPECT_EQ(testsupport::messages()[0].text,
                  QStringLiteral("You didn't select any events to download!"));
        EXPECT_EQ(testsupport::messages()[0].title, QStringLiteral("Quillon")); // none of its own
        EXPECT_EQ(testsupport::messages()[0].style, platform::dialogs::vbOKOnly);
        // On a call the window closes itself after the run.
        EXPECT_EQ(w.isLoaded(), !call);
        if (call) {
            EXPECT_EQ(testsupport::messages()[1].text, QStringLiteral("NO RESPONSE"));
        } else
            EXPECT_FALSE(Forms::KRPDialog().Visible());
        if (!call) {
            // On a cable the window is still loaded and has to be closed by hand before the next
            // case, which brings up the switch-off message and needs an answer of its own.
            testsupport::answerButton(platform::dialogs::vbOK); // "Please turn the unit OFF."
            w.Unload();
        }
    }
    EXPECT_EQ(received(), "");
}

// Follows the destination through its lists: the chosen folder becomes the program's current
// folder, a drive that cannot be listed leaves the folder as it was, and a newly made folder is
// selected at once.
TEST_F(Vx200Windows, DestinationListsMoveTogetherAndMakeFolders)
{
    KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
    ASSERT_TRUE(w.lstfolders->setPath(site));
    w.lstfolders_Change();
    EXPECT_EQ(QDir::currentPath(), site);
    EXPECT_EQ(w.lstdrives->Drive(), QStringLiteral("c:"));
    // The system drive's root is no destination to warn of here.
    ASSERT_TRUE(w.lstfolders->setPath(Paths::root()));
    w.lstfolders_Change();
    // Frame1 serves as the reference for the normal colour, so equal colours mean that no warning
    // is shown.
    EXPECT_EQ(ui::foreColor(w.FFiles), ui::foreColor(w.Frame1));

    // A drive that is no folder: the error's number and text joined by a blank.
    QFile e(Paths::join(Paths::root(), QStringLiteral("E")));
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.lstdrives->setDrive(QStringLiteral("e:"));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("Unexpected Error 75 Path/File access error"));
    EXPECT_EQ(w.lstfolders->Path(), QDir::cleanPath(Paths::root()));

    ASSERT_TRUE(w.lstfolders->setPath(site));
    // Two answers for two questions in turn: the name of the folder, then the confirmation that
    // shows the full path.
    testsupport::answerText(QStringLiteral("Blast9"));
    testsupport::answerButton(platform::dialogs::vbYes);
    w.MakeDir_Click();
    const QString made = Paths::join(site, QStringLiteral("Blast9"));
    EXPECT_EQ(w.lstfolders->Path(), made);
    EXPECT_EQ(QDir::currentPath(), made);
    // Entry 0 is still the drive's error from above, since the messages were not cleared, so the
    // two questions are at 1 and 2.
    EXPECT_EQ(testsupport::messages()[1].text, QStringLiteral("New folder name?"));
    EXPECT_EQ(testsupport::messages()[2].text,
              QStringLiteral("Create ") + made + QStringLiteral("?"));
}

// Types on a connected terminal against an echoing device, then checks that received text survives
// a restart of the pump, and at the end that a disconnected terminal sends nothing.
TEST_F(Vx200Windows, TerminalSendsEachKeyAndShowsWhatComesBack)
{
    common::Settings_Cache.comType = QStringLiteral("Serial");
    startLine();
    line([](ScriptedLine &l) { l.echo = true; });
    // The terminal takes its input on a timer, so each settle also moves the timers on by 50 ms;
    // otherwise the echo would stay in the port and not reach the box.
    sim->afterSettle = [] { testsupport::advanceTimers(50); };
    KRPTerm &t = Forms::KRPTerm();
    t.Show();
    t.DC_Click();
    ASSERT_TRUE(linkPort() && linkPort()->portOpen());
    EXPECT_EQ(t.DCPicture(), KRPTerm::ConnectedPicture);
    const QString prompt = QStringLiteral("Begin your Commands:\r\n");

    // Each key goes out alone; the box shows only the instrument's echo.
    std::string sent;
    for (char key : std::string("DIR\r")) {
        sent += key;
        QTest::keyClick(t.txtTerm, key);
        sim->settle();
        // Compared after every key, so a byte that was held back, doubled or sent together with
        // the next one shows up at that key.
        EXPECT_EQ(received(), sent);
    }
    EXPECT_EQ(t.terminalText(), prompt + QStringLiteral("DIR\r\n"));
    EXPECT_EQ(t.txtTerm->toPlainText(), QStringLiteral("Begin your Commands:\nDIR\n"));

    // Restarting the pump (a key, the focus) keeps what came in meanwhile.
    sim->afterSettle = nullptr;
    // Without the echo the x typed below cannot come back, so what follows DIR in the box is the
    // instrument's text alone.
    line([](ScriptedLine &l) { l.echo = false; });
    sendFromInstrument("TQD>");
    QTest::keyClick(t.txtTerm, 'x');
    t.txtTerm_GotFocus();
    sim->settle();
    EXPECT_EQ(t.terminalText(), prompt + QStringLiteral("DIR\r\nTQD>"));

    // Disconnected, typing edits the box and sends nothing.
    testsupport::answerButton(platform::dialogs::vbOK);
    t.DC_Click();
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("Please turn the unit OFF."));
    EXPECT_EQ(testsupport::messages().back().title, QStringLiteral("Completed"));
    EXPECT_FALSE(linkPort()->portOpen());
    EXPECT_EQ(t.DCPicture(), KRPTerm::DisconnectedPicture);
    EXPECT_FALSE(t.DL->isEnabled());
    // The key edits at the cursor, so the cursor is put at the end for z to land behind the last
    // received text.
    t.txtTerm->moveCursor(QTextCursor::End);
    QTest::keyClick(t.txtTerm, 'z');
    EXPECT_EQ(t.terminalText(), prompt + QStringLiteral("DIR\r\nTQD>z"));
    // The x went out while the line was up, although the box did not show it; the z, typed after
    // the hang-up, is missing.
    EXPECT_EQ(received(), "DIR\rx");
}

// The box shows what the terminal holds, whether a piece is appended or the
// box is set again (a trim, a backspace that takes the box's last character).
TEST_F(Vx200Windows, TerminalBoxShowsItsTextAfterEveryKindOfAppend)
{
    KRPTerm &t = Forms::KRPTerm();
    const QString bs(QChar(8));
    // 16001 + 2 + 1 = 16004 characters. The trimmed case expects the first 4096 to be dropped and
    // the new one added: 16004 - 4096 + 1 = 11909.
    const QString full = QString(16001, QLatin1Char('a')) + QStringLiteral("\r\nb");
    struct Case {
        const char *what;
        // The terminal's text before the call, the piece that arrives, and the text expected
        // afterwards. In the first case the CR in the piece becomes CR LF and its lone LF is
        // dropped, giving AB, a line end and C. In the second the backspace removes the y before Q
        // is added.
        QString box, received, held;
    } cases[] = {
        {"appended", QStringLiteral("x\r\n"), QStringLiteral("AB\rC\n"),
         QStringLiteral("x\r\nAB\r\nC")},
        {"a backspace first", QStringLiteral("xy"), bs + QStringLiteral("Q"), QStringLiteral("xQ")},
        {"trimmed", full, QStringLiteral("c"), full.mid(4096) + QStringLiteral("c")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        t.setTerminalText(c.box);
        t.Show_Terminal_Text(c.received);
        EXPECT_EQ(t.terminalText(), c.held);
        EXPECT_EQ(t.txtTerm->toPlainText(),
                  QString(c.held).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The document's count includes the end mark of its last paragraph, so the cursor's last
        // place is one less: for xQ the count is 3 and the cursor stands at 2.
        EXPECT_EQ(t.txtTerm->textCursor().position(), t.txtTerm->document()->characterCount() - 1);
    }
}

TEST_F(Vx200Windows, TerminalThatCannotOpenThePortStaysDisconnected)
{
    // No such device exists, so opening the port fails whatever the number. TearDown takes the
    // mapping away again.
    serial::CommPort::setDeviceResolver(
        [](int) { return QStringLiteral("/nonexistent/tty-none"); });
    KRPTerm &t = Forms::KRPTerm();
    t.Show();
    testsupport::answerButton(platform::dialogs::vbOK);
    t.DC_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1303));
    EXPECT_FALSE(linkPort()->portOpen());
    EXPECT_EQ(t.DCPicture(), KRPTerm::DisconnectedPicture);
    EXPECT_FALSE(t.DL->isEnabled());
    // The directory button does nothing without a link.
    t.DL_Click();
    // The handler was called directly although the button is disabled, so the check for a link has
    // to be in the handler itself; no window opens and no second message appears.
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX200Data>(), nullptr);
    EXPECT_EQ(testsupport::messages().size(), 1u);
}

// The link window's Abort ends the terminal's connected state on a VX200;
// the link's reply deadline also hides the download window when that is in front.
TEST_F(Vx200Windows, AbortAndTheReplyTimerReachTheVx200Windows)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    KRPTerm &t = Forms::KRPTerm();
    t.Show();
    t.showLinkState(true);
    ASSERT_TRUE(t.DL->isEnabled());
    Forms::KRPDialog().Abort_Click();
    EXPECT_EQ(t.DCPicture(), KRPTerm::DisconnectedPicture);
    EXPECT_FALSE(t.DL->isEnabled());

    setDirectory(listingOf(2), 2);
    KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
    w.Show();
    ui::Screen::setActiveForm(&w);
    // Queued in advance, since the message comes up inside the wait below.
    testsupport::answerButton(platform::dialogs::vbOK); // the time-out
    // The wait runs on virtual time, so its two seconds do not really pass. The scoped clock is in
    // force until the case ends and refers to this one, which therefore has to be declared first.
    platform::clock::VirtualClock clock;
    platform::clock::ScopedClock scoped(clock);
    comms::WorkbenchLink &link = Forms::KRPDialog().link();
    // The deadline of one second falls inside the wait of two, and the count below shows that it
    // fires once and is not armed again by itself.
    link.armReplyDeadline(1);
    platform::clock::waitSeconds(2, link.watched([] { ui::DoEvents(); }));
    EXPECT_EQ(link.replyTimeouts(), 1);
    EXPECT_FALSE(w.Visible());
    // The window is hidden but not unloaded, so it can be shown again without a new read.
    EXPECT_TRUE(w.isLoaded());
}

// The port is tried first: a missing one is named and nothing else happens;
// one that opens is closed again and the call goes to the address book.
TEST_F(Vx200Windows, ContactOnACallHandsItToTheAddressBook)
{
    QDir().mkpath(platform::fs::Paths::programFolder());
    ASSERT_TRUE(startup::Check_DB()); // the address book lists its rows from KRPCONFIG.mdb
    serial::CommPort::setDeviceResolver(
        [](int) { return QStringLiteral("/nonexistent/tty-none"); });
    KRPPresentVX200 &browser = Forms::KRPPresentVX200();
    auto *contact = browser.findChild<QAction *>(QStringLiteral("Toolbar1_Button8"));
    ASSERT_NE(contact, nullptr);
    testsupport::answerButton(platform::dialogs::vbOK);
    contact->trigger();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1303));
    EXPECT_EQ(testsupport::messages()[0].title, texts::LoadResString(1254));
    EXPECT_EQ(ui::formIfLoaded<KRPAddressBook>(), nullptr);
    testsupport::clearMessages();

    // A bare pseudo-terminal with no instrument behind it is enough here, as the port only has to
    // open and close.
    serialtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    serial::CommPort::setDeviceResolver([&pty](int) { return pty.slave(); });
    contact->trigger();
    // The mapping above refers to the local pair, so it is replaced as soon as the click is done.
    // With the port no longer to be found, a later attempt to open it would also show up as a
    // message.
    serial::CommPort::setDeviceResolver(
        [](int) { return QStringLiteral("/nonexistent/tty-none"); });
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    KRPAddressBook &book = Forms::KRPAddressBook();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.DLorRCorFU->text(), QStringLiteral("DL"));
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX200Data>(), nullptr);

    // While a dialogue runs, contact only brings its window to the front.
    book.Hide();
    // The field is emptied so that a second hand-over to the address book would be seen in it,
    // even if the book itself stayed hidden.
    book.DLorRCorFU->clear();
    KRPTerm &t = Forms::KRPTerm();
    {
        // Marks the terminal as busy until the end of this block, so the contact command has to
        // find a dialogue under way.
        ui::Form::BusyScope busy(t, [] {});
        browser.Toolbar1_ButtonClick(KRPPresentVX200::ContactButton);
        EXPECT_TRUE(t.Visible());
        EXPECT_EQ(ui::Forms::ActiveForm(), &t);
    }
    EXPECT_FALSE(book.Visible());
    EXPECT_TRUE(book.DLorRCorFU->text().isEmpty());
    EXPECT_TRUE(testsupport::messages().empty());
}

// Every control that shows something is drawn inside the window, and no two
// controls of the window lie over one another.
void expectDrawn(ui::Form &w, const QStringList &controls, const QString &file)
{
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is kept in the folder named by the environment variable, which must be set and
    // writable, or the check stops here.
    ASSERT_TRUE(shot.save(Paths::join(qEnvironmentVariable("QUILLON_TEST_SANDBOX"), file)));
    // Controls are placed in logical units, while the picture has device pixels. At a ratio of 2
    // the point (10, 5) is read at pixel (20, 10).
    const qreal scale = shot.devicePixelRatio();
    std::vector<QRect> placed;
    for (const QString &name : controls) {
        SCOPED_TRACE(name.toStdString());
        auto *c = w.findChild<QWidget *>(name);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->isVisible());
        // The position is taken relative to the window and not to the parent, so that controls
        // inside a frame are measured in the same way as the others.
        const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
        ASSERT_TRUE(QRect(QPoint(0, 0), w.size()).contains(at));
        QSet<QRgb> colours;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                colours.insert(shot.pixel(int(x * scale), int(y * scale)));
        // A blank area has one colour and a flat box with a border two, so at least three are
        // wanted as a sign that text or a picture was drawn.
        EXPECT_GT(colours.size(), 2);
        // Only direct children of the window are compared with each other: a control inside a
        // frame rightly lies over that frame. Each one is added after its own check, so it is not
        // compared with itself.
        if (c->parentWidget() == &w) {
            for (const QRect &other : placed)
                EXPECT_FALSE(other.intersects(at));
            placed.push_back(at);
        }
    }
}

TEST_F(Vx200Windows, BothWindowsAreDrawnWithTheirControls)
{
    KRPPresentVX200Data &w = shownWindow();
    // A marked row puts an X into the picture as well.
    w.KRPDataDetail->setTextMatrix(2, 0, QStringLiteral("X"));
    expectDrawn(w,
                {"Label1", "KRPDataDetail", "statframe", "vxtext", "EventCount", "Frame1", "DLAll",
                 "DLSelected", "Command1", "FFiles", "lstdrives", "lstfolders", "MakeDir",
                 "cmdTerm", "Command2"},
                QStringLiteral("KRPPresentVX200Data.png"));
    // The terminal is opened from the download window as a user would do it, so it is drawn in its
    // connected state, with the prompt in the box.
    w.cmdTerm_Click();
    KRPTerm &t = Forms::KRPTerm();
    t.resize(600, 400);
    expectDrawn(t, {"txtTerm", "Command1", "Dial", "DC", "DL"}, QStringLiteral("KRPTerm.png"));
}

} // namespace
