// The browser's toolbar, View menu, new folder, Change Event File opening,
// manual and mouse moves, on a folder of generated events.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/ToolbarCommands.h"
#include "quillon/startup/KRPCONFIG.h"

#include "common/Vx300Reader.h"
#include "platform/ui/Form.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <set>

namespace {

using namespace browsetest;
using texts::LoadResString;

// rowOf finds events by these file names, and path() builds on them too. The numbers in them match
// the event numbers that putThreeKinds writes: 12, 15 and 14.
const QString Wave = QStringLiteral("00012.VXZ");  // "0A"
const QString Pulse = QStringLiteral("00015.VXZ"); // "0D"
const QString Bar = QStringLiteral("00014.VXZ");   // "0B"
// A literal rather than a numbered text: the test with the German table expects this same English
// wording for PDFILT, under a translated title.
const QString MessageA = QStringLiteral("There is no *valid* event showing!");

// What a command showed: the windows that became visible (besides the
// browser), whether the chart area or the regression grid shows, and the
// messages.
struct Seen {
    // Object names in a set, so the order in which the forms were loaded doesn't matter in a
    // comparison.
    std::set<QString> windows;
    bool chart = false;
    bool regressionGrid = false;
    std::vector<std::pair<QString, QString>> messages; // text, title
};

// Most tests lay out the three files, open the browser, select a row with showRow and then go
// through run(), which gathers the results and puts the browser back to bare. Events and headers
// live in the common globals, so whatever read an event last decides what a command finds there.
class ToolbarCommands : public BrowserWithoutCommandLine {
protected:
    // Call it before open(), so that the three events are in the folder when the browser lists it;
    // several tests then count on exactly three rows.
    void putThreeKinds()
    {
        put(Wave, fx::makeWaveform(waveform(12, {21, 3, 10, 14, 30, 5})));
        fx::WaveformSpec pulse = waveform(15, {21, 3, 11, 7, 15, 0});
        // Built with the waveform builder and then given another type, so a refusal of this event
        // rests on its type and not on a missing record.
        pulse.eventType = 0x0D;
        put(Pulse, fx::makeWaveform(pulse));
        fx::BarSpec bar;
        bar.eventNumber = 14;
        put(Bar, fx::makeBarGraph(bar));
    }

    static int rowOf(const KRPPresentVX300 &w, const QString &name)
    {
        // Event rows run from 1 to Event_List_Count inclusive. A name that isn't listed gives -1,
        // which the check in showRow turns into a failure.
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (w.KRPDataDetail->TextMatrix(r, browse::ColFile) == name)
                return r;
        return -1;
    }
    // The user selects the row of a file: its event is shown and in memory.
    void showRow(KRPPresentVX300 &w, const QString &name)
    {
        const int r = rowOf(w, name);
        ASSERT_GT(r, 0) << name.toStdString();
        ASSERT_TRUE(click(w, r, browse::ColEventNumber));
        // The click must also have read the event: Event_File names the file in memory, and the
        // commands that follow depend on it.
        ASSERT_EQ(common::Event_File, path(name));
    }
    // A print loop or an export read another file since.
    void readOther(const QString &name)
    {
        // The file has to be named before the read. Summary_Only goes to "No" because "Yes" is the
        // state after a listing, in which the event buttons only ask to re-select. The selected
        // row in the grid is left alone, so the shown event and the one in memory now differ.
        common::Current_File = path(name);
        common::Summary_Only = QStringLiteral("No");
        common::Read_VX300_Event();
    }

    // Runs a command with every message answered OK, and reports what showed.
    Seen run(KRPPresentVX300 &w, const std::function<void()> &command, int okAnswers = 1)
    {
        // Clearing comes first because it also drops queued answers; the other way round, the
        // command would find none. Anything a test queued before calling run() is lost here too.
        testsupport::clearMessages();
        for (int i = 0; i < okAnswers; ++i)
            testsupport::answerButton(platform::dialogs::vbOK);
        // The state is gathered as soon as this returns, so the command must have shown its
        // windows and messages by then.
        command();
        Seen seen;
        for (ui::Form *f : ui::Forms::loaded())
            if (f != &w && f->Visible())
                seen.windows.insert(f->objectName());
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents, so it reports what the command did to the chart area.
        seen.chart = !w.BOMPIC->isHidden();
        seen.regressionGrid = !w.RGrid->isHidden();
        for (const platform::dialogs::DialogRecord &r : testsupport::messages())
            seen.messages.emplace_back(r.text, r.title);
        // The next command starts from a bare browser; answers nobody took are dropped.
        for (ui::Form *f : ui::Forms::loaded())
            if (f != &w)
                f->Hide();
        // Without these two lines a chart or grid from one command would be reported again for the
        // next. The records were copied into `seen` above, since clearing the messages discards
        // them.
        w.BOMPIC->hide();
        w.RGrid->hide();
        testsupport::clearMessages();
        return seen;
    }
    // Tests pass 0 for okAnswers where they expect no message, and otherwise one OK for each
    // message.
    Seen button(KRPPresentVX300 &w, int index, int okAnswers = 1)
    {
        return run(
            w, [&] { w.Toolbar1Button(index)->trigger(); }, okAnswers);
    }
    Seen entry(KRPPresentVX300 &w, QAction *item)
    {
        // One OK is queued even for entries that show only a window; run() drops it at the end if
        // it wasn't used.
        return run(w, [&] { item->trigger(); });
    }

    // The expected list for a command that shows a single message, in the order of Seen::messages:
    // text first, then title.
    static std::vector<std::pair<QString, QString>> one(const QString &text, const QString &title)
    {
        return {{text, title}};
    }
};

// After a listing, such as the one a File Maintenance copy leaves, the
// configuration button still opens the settings window.
TEST_F(ToolbarCommands, AfterAListingTheConfigurationButtonStillOpensTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(startuptest::configured("VX300")); // the settings window reads it
    putThreeKinds();
    KRPPresentVX300 &w = open();
    // Set by hand after open() to stand for the state a listing leaves, without making one.
    common::Summary_Only = QStringLiteral("Yes");
    // Triggered directly and not through button(), because run() would hide the settings window
    // and clear the messages before they could be checked.
    w.Toolbar1Button(13)->trigger();
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_NE(ui::formIfLoaded<KRPCONFIG>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPCONFIG>()->Visible());
    // This test bypasses run(), so it puts the settings window away itself.
    ui::formIfLoaded<KRPCONFIG>()->Unload();
}

TEST_F(ToolbarCommands, AfterAListingEveryButtonOnlyAsksToReselectTheEvent)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    showRow(w, Wave);
    for (int i = 1; i <= KRPPresentVX300::ToolbarButtons; ++i) {
        if (browse::toolbarActsWithoutEvent(i))
            continue; // their own tests
        // Set again on every pass, so each button meets the state after a listing whatever the one
        // before it did.
        common::Summary_Only = QStringLiteral("Yes");
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        w.Toolbar1Button(i)->trigger();
        // Exactly one message, so a button that asks to re-select and then goes on to its own
        // refusal fails here.
        ASSERT_EQ(testsupport::messages().size(), 1u) << i;
        const platform::dialogs::DialogRecord &m = testsupport::messages().front();
        EXPECT_EQ(m.text, QStringLiteral("Please re-select the event you wish to view.")) << i;
        EXPECT_EQ(m.title, QStringLiteral("Empty Data")) << i;
        EXPECT_EQ(m.style, platform::dialogs::vbOKOnly | platform::dialogs::vbInformation) << i;
        EXPECT_EQ(common::Summary_Only, QStringLiteral("Yes")) << i; // nothing was read
    }
    // Checked once after the loop: nothing is hidden between the buttons, so a window that one of
    // them opened and left open still shows here.
    for (ui::Form *f : ui::Forms::loaded())
        EXPECT_TRUE(f == &w || !f->Visible()) << f->objectName().toStdString();
    EXPECT_TRUE(w.BOMPIC->isHidden());
    EXPECT_TRUE(w.RGrid->isHidden());
}

// Buttons 6 to 12 hand over to the print, sensitivity, export and summary
// commands, which have tests of their own.
TEST_F(ToolbarCommands, EachButtonOnEachKindOfEvent)
{
    startuptest::configured("VX300"); // the settings window reads the configuration
    putThreeKinds();
    KRPPresentVX300 &w = open();
    // Text 1285 is the title in msgA but the message itself in msgB, which button 4 gives under
    // title 1340.
    const auto msgA = one(MessageA, LoadResString(1285));
    const auto msgB = one(LoadResString(1285), LoadResString(1340));
    const std::set<QString> none;
    for (const QString &name : {Wave, Pulse, Bar}) {
        SCOPED_TRACE(name.toStdString());
        // Each kind is selected anew, so the buttons below start from that event being shown and
        // in memory.
        showRow(w, name);
        const bool wave = name == Wave;

        Seen s = button(w, 1, 0);
        EXPECT_EQ(s.windows, std::set<QString>{QStringLiteral("KRPAnalyzeVX300")});
        EXPECT_TRUE(s.messages.empty());

        // The frequency plot is drawn in the browser's own chart area, so a wave sets `chart` and
        // opens no window. The other kinds are refused, which takes one OK.
        s = button(w, 2, wave ? 0 : 1);
        EXPECT_EQ(s.chart, wave);
        EXPECT_TRUE(s.windows.empty());
        EXPECT_EQ(s.messages, wave ? decltype(msgA){} : msgA);

        s = button(w, 3, wave ? 0 : 1);
        EXPECT_EQ(s.windows, wave ? std::set<QString>{QStringLiteral("KRPFFT")} : none);
        EXPECT_EQ(s.messages, wave ? decltype(msgA){} : msgA);

        s = button(w, 4, wave ? 0 : 1);
        EXPECT_EQ(s.windows, wave ? std::set<QString>{QStringLiteral("KRPFilter")} : none);
        EXPECT_EQ(s.messages, wave ? decltype(msgB){} : msgB);

        // Every kind gets its details in a message. Only the title and the type are checked, the
        // type against the header in memory.
        s = button(w, 5);
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_EQ(s.messages[0].second, QStringLiteral("Event"));
        EXPECT_TRUE(s.messages[0].first.contains(QStringLiteral("Event type: ") +
                                                 common::Event_Header.Event_Type));

        // The settings window opens and the chart area closes, whichever view
        // showed: the traces are back.
        for (const char *view : {"", "BOM", "RGR", "RGRID"}) {
            // Queued before the view is switched. For the empty view, or when the switch asks
            // nothing, the answer is left over and button() clears it before pressing.
            testsupport::answerButton(platform::dialogs::vbOK); // a regression of no events says so
            if (*view)
                w.Show_ALT_Screen(QString::fromLatin1(view));
            // Chart and grid must be judged from the returned Seen, since run() hides both
            // afterwards. `regress` is not touched by run(), so finding it hidden below means the
            // command closed it.
            s = button(w, 13, 0);
            EXPECT_EQ(s.windows, std::set<QString>{QStringLiteral("KRPCONFIG")}) << view;
            EXPECT_FALSE(s.chart) << view;
            EXPECT_FALSE(s.regressionGrid) << view;
            EXPECT_TRUE(w.regress->isHidden()) << view;
            EXPECT_TRUE(s.messages.empty()) << view;
        }

        // Chart area and regression grid open together for every kind of event, without a message.
        s = button(w, 15, 0);
        EXPECT_TRUE(s.chart);
        EXPECT_TRUE(s.regressionGrid);
        EXPECT_TRUE(s.windows.empty());
        EXPECT_TRUE(s.messages.empty());
    }
}

TEST_F(ToolbarCommands, ComboButtonNamesTheOtherEventsOfTheRecording)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    // Overwrites the header in memory, so it has to come after showRow, which reads the event and
    // fills that header. The counts in the generated files play no part.
    const auto combo = [](int count, int first, int last) {
        common::Event_Header.Combo_Event_Count = count;
        common::Event_Header.Combo_First_Event = first;
        common::Event_Header.Combo_Last_Event = last;
    };
    showRow(w, Wave);
    // With a single associated event the message names one number, 14, and gives no range.
    combo(1, 14, 14);
    EXPECT_EQ(button(w, 14).messages,
              one(QStringLiteral("Wave Event #: 12\r\n\r\nAssociated Bar Event #: 14"),
                  QStringLiteral("Wave ---> Bar")));
    showRow(w, Bar);
    // Seen from the bar event, three waves give the first and last number, 12 and 16, and the
    // count goes into the title.
    combo(3, 12, 16);
    EXPECT_EQ(
        button(w, 14).messages,
        one(QStringLiteral(
                "Bar Event #: 14\r\n\r\nStarting Wave Event #: 12\r\nEnding Wave Event #: 16"),
            QStringLiteral("Bar ---> Wave Count: 3")));
    showRow(w, Pulse);
    // The same counts as for the bar event, yet no message: the event's type decides, not the
    // count.
    combo(3, 12, 16);
    EXPECT_TRUE(button(w, 14, 0).messages.empty());
}

// Another event read since the shown one was selected: the single-event
// commands act on the shown one, read again.
TEST_F(ToolbarCommands, SingleEventCommandsActOnTheShownEventNotTheOneReadLast)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    showRow(w, Wave);
    readOther(Bar);
    EXPECT_TRUE(button(w, 2, 0).chart);
    // The other event is read again before each command, because the command before it has put the
    // shown one back in memory.
    readOther(Bar);
    EXPECT_EQ(entry(w, w.PDFFT).windows, std::set<QString>{QStringLiteral("KRPFFT")});
    readOther(Bar);
    const Seen info = button(w, 5);
    ASSERT_EQ(info.messages.size(), 1u);
    EXPECT_TRUE(info.messages[0].first.contains(QStringLiteral("Event type: 0A")));
    // Bar was read last by the test, so Wave here means that the command itself read the selected
    // file again.
    EXPECT_EQ(common::Event_File, path(Wave));
}

TEST_F(ToolbarCommands, WithNoEventShownTheEventButtonsDoNothingOrRefuse)
{
    KRPPresentVX300 &w = open(); // an empty folder
    ASSERT_EQ(common::Event_List_Count, 0);
    // Buttons 1 and 5 stay silent without an event, while the menu entries PDAnal and PDVC give a
    // message in the same state.
    for (int i : {1, 5}) {
        const Seen s = button(w, i, 0);
        EXPECT_TRUE(s.windows.empty()) << i;
        EXPECT_TRUE(s.messages.empty()) << i;
    }
    EXPECT_EQ(button(w, 2).messages, one(MessageA, LoadResString(1285)));
    EXPECT_EQ(button(w, 4).messages, one(LoadResString(1285), LoadResString(1340)));
}

TEST_F(ToolbarCommands, ViewMenuTable)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    struct Row {
        QAction *item;
        const char *window; // shown for a "0A" event
        bool anyEvent;      // also for other kinds
        QString refusal, title;
    };
    // The refusals differ from the toolbar's. PDFILT shows MessageA under title 1285, where button
    // 4 shows text 1285 under title 1340; PDBOM and PDFFT use text 1339 where buttons 2 and 3 use
    // MessageA.
    const Row rows[] = {
        {w.PDAnal, "KRPAnalyzeVX300", true, LoadResString(1339), LoadResString(1340)},
        {w.PDBOM, "KRPBOMVX300", false, LoadResString(1339), LoadResString(1285)},
        {w.PDFFT, "KRPFFT", false, LoadResString(1339), LoadResString(1285)},
        {w.PDFILT, "KRPFilter", false, MessageA, LoadResString(1285)},
        {w.PDDISP, "TestGraphics", false, LoadResString(1339), LoadResString(1340)},
        {w.PDACCEL, "TestGraphics", false, LoadResString(1339), LoadResString(1340)},
    };
    for (const QString &name : {Wave, Pulse, Bar}) {
        showRow(w, name);
        for (const Row &r : rows) {
            SCOPED_TRACE(name.toStdString() + " " + r.item->objectName().toStdString());
            // For instance, PDAnal acts on all three events, while PDBOM acts on Wave and must
            // refuse Pulse and Bar with its own text and title.
            const bool acts = r.anyEvent || name == Wave;
            const Seen s = entry(w, r.item);
            EXPECT_EQ(s.windows, acts ? std::set<QString>{QString::fromLatin1(r.window)}
                                      : std::set<QString>{});
            EXPECT_EQ(s.messages, acts ? decltype(s.messages){} : one(r.refusal, r.title));
        }
        // Kept out of the table because it answers with a message, not a window, for every kind of
        // event.
        const Seen details = entry(w, w.PDVC);
        ASSERT_EQ(details.messages.size(), 1u);
        EXPECT_EQ(details.messages[0].second, QStringLiteral("Event"));
    }
    showRow(w, Wave);
    // Both entries open the same TestGraphics window, so the table can't tell them apart; PassVar
    // does. It is read after each trigger, since the second entry overwrites it.
    w.PDDISP->trigger();
    EXPECT_EQ(Forms::TestGraphics().PassVar, QStringLiteral("Displacement"));
    w.PDACCEL->trigger();
    EXPECT_EQ(Forms::TestGraphics().PassVar, QStringLiteral("Acceleration"));
    // The frequency plot of the menu is its own window; the toolbar's is drawn inside.
    EXPECT_FALSE(entry(w, w.PDBOM).chart);
}

TEST_F(ToolbarCommands, ViewMenuWithNoEventShownGivesEachEntrysMessage)
{
    KRPPresentVX300 &w = open();
    // Switched after the browser is open, so the messages must be looked up when the entry is
    // triggered and not when the window is built.
    texts::setTableLanguage(texts::Language::German);
    const auto de = [](int n) { return texts::tableText(texts::Language::German, n); };
    const std::pair<QAction *, std::pair<QString, QString>> rows[] = {
        {w.PDAnal, {de(1339), de(1340)}},  {w.PDBOM, {de(1339), de(1285)}},
        {w.PDFFT, {de(1339), de(1285)}},   {w.PDFILT, {MessageA, de(1285)}},
        {w.PDVC, {de(1339), de(1349)}},    {w.PDDISP, {de(1339), de(1340)}},
        {w.PDACCEL, {de(1339), de(1340)}},
    };
    // Seven entries, each with exactly one message. The titles are what tells PDAnal, PDBOM and
    // PDVC apart, as all three share text 1339.
    for (const auto &[item, message] : rows)
        EXPECT_EQ(entry(w, item).messages, one(message.first, message.second))
            << item->objectName().toStdString();
}

// New folder --------------------------------------------------------------------

class NewFolder : public ToolbarCommands {
protected:
    // Types a name, then answers the messages that follow with these buttons.
    void create(KRPPresentVX300 &w, const QString &name, std::initializer_list<int> buttons)
    {
        // The input box comes before the buttons, so its text is queued first. Messages are
        // neither cleared here nor afterwards: the caller can inspect them, and must clear them
        // itself before counting those of a second call.
        testsupport::answerText(name);
        for (int b : buttons)
            testsupport::answerButton(b);
        w.PDCD->trigger();
    }
};

TEST_F(NewFolder, YesCreatesTheFolderAndBrowsesIt)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    const QString made = path(QStringLiteral("Quarry 7"));
    create(w, QStringLiteral("Quarry 7"), {platform::dialogs::vbYes});
    // The input box counts as a message: one record for the name, one for the confirmation.
    ASSERT_EQ(testsupport::messages().size(), 2u);
    const platform::dialogs::DialogRecord &ask = testsupport::messages()[0];
    EXPECT_EQ(ask.kind, platform::dialogs::DialogRecord::Kind::InputBox);
    EXPECT_EQ(ask.text, LoadResString(1341));
    const platform::dialogs::DialogRecord &confirm = testsupport::messages()[1];
    EXPECT_EQ(confirm.text, LoadResString(1342) + QLatin1Char(' ') + made + QLatin1Char('?'));
    EXPECT_EQ(confirm.title, LoadResString(1224));
    EXPECT_EQ(confirm.style, platform::dialogs::vbYesNo);
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(w.lstfolders->Path(), made);
    EXPECT_EQ(w.lstfiles->Path(), made);
    // The list went from three events to none, so the grid was filled again for the new, empty
    // folder.
    EXPECT_EQ(common::Event_List_Count, 0);
}

TEST_F(NewFolder, AtTheRootTheNameFollowsOneSeparator)
{
    KRPPresentVX300 &w = open();
    ASSERT_TRUE(w.moveListsTo(QStringLiteral("/")));
    // Answered No, so that nothing is created in the real root folder of the machine; only the
    // path in the question is of interest.
    create(w, QStringLiteral("NewFolder"), {platform::dialogs::vbNo});
    ASSERT_EQ(testsupport::messages().size(), 2u);
    // Joining the folder "/", a separator and the name would give "//NewFolder"; the expected path
    // has one slash.
    EXPECT_EQ(testsupport::messages()[1].text,
              LoadResString(1342) + QStringLiteral(" /NewFolder?"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/NewFolder")));
    EXPECT_EQ(w.lstfolders->Path(), QStringLiteral("/"));
}

TEST_F(NewFolder, NoCancelAndRefusedNamesChangeNothing)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    const auto entries = [&] {
        // Hidden entries are included, or a ".hidden" folder made by mistake would go unnoticed.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList before = entries();

    testsupport::answerCancel();
    w.PDCD->trigger();
    create(w, QStringLiteral("Later"), {platform::dialogs::vbNo});
    // Path separators of both kinds, names that begin with a dot, and a tab character. Each must
    // be refused straight after the input box, so the second message is the refusal and no
    // confirmation is asked.
    for (const char *bad : {"../Escaped", "sub/x", "sub\\x", ".hidden", "..", "tab\there"}) {
        testsupport::clearMessages();
        create(w, QString::fromLatin1(bad), {platform::dialogs::vbOK});
        ASSERT_EQ(testsupport::messages().size(), 2u) << bad;
        EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1285)) << bad;
        EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1263)) << bad;
    }
    EXPECT_EQ(entries(), before);
    // This one would land beside the browsed folder, where the listing above doesn't look.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath(QStringLiteral("../Escaped"))));
    EXPECT_EQ(w.lstfolders->Path(), folder);
    EXPECT_EQ(common::Event_List_Count, 3);
}

TEST_F(NewFolder, AFolderThatExistsOrCannotBeMadeIsReportedAndTheBrowsedFolderStays)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    texts::setTableLanguage(texts::Language::German);
    QDir(folder).mkdir(QStringLiteral("Old"));
    // An ordinary file of that name is in the way as much as a folder.
    putBytes(QStringLiteral("Plain"), "x");
    for (const char *name : {"Old", "Plain"}) {
        testsupport::clearMessages();
        // Yes confirms the creation and OK closes the report, so there are three records: input
        // box, confirmation, report.
        create(w, QString::fromLatin1(name), {platform::dialogs::vbYes, platform::dialogs::vbOK});
        ASSERT_EQ(testsupport::messages().size(), 3u) << name;
        const platform::dialogs::DialogRecord &report = testsupport::messages()[2];
        EXPECT_EQ(report.text, texts::tableText(texts::Language::German, 1513) + QLatin1Char(' ') +
                                   path(QString::fromLatin1(name)))
            << name;
        EXPECT_EQ(report.title, texts::tableText(texts::Language::German, 1263)) << name;
        EXPECT_EQ(w.lstfolders->Path(), folder) << name;
        EXPECT_EQ(common::Event_List_Count, 3) << name;
    }
}

// Change Event File -------------------------------------------------------------

TEST_F(ToolbarCommands, ChangeEventFileCaptionsFollowTheMarks)
{
    putThreeKinds();
    KRPPresentVX300 &w = open();
    showRow(w, Pulse);
    // Working out the captions must not move the user's selection, so the row is compared after
    // each case.
    const int current = w.KRPDataDetail->Row();
    struct Case {
        int marks;
        const char *mode;
        int details, del;
        bool rename;
    };
    // No mark and one mark both count as a single event. From two marks on, the captions take
    // their other texts, the mode becomes "SM" and renaming is disabled.
    for (const Case &c : {Case{0, "SS", 1015, 1017, true}, Case{1, "SS", 1015, 1017, true},
                          Case{2, "SM", 1016, 1018, false}, Case{3, "SM", 1016, 1018, false}}) {
        // Marks the first c.marks rows and blanks the rest: with 2, rows 1 and 2 get "X" and row 3
        // a space, so nothing carries over from the case before.
        for (int r = 1; r <= 3; ++r)
            w.KRPDataDetail->setTextMatrix(
                r, browse::ColMark, r <= c.marks ? QStringLiteral("X") : QStringLiteral(" "));
        // Emptied so that the mode checked below can only come from opening the submenu.
        common::Selection_Mode.clear();
        // popup() emits aboutToShow and returns at once, whereas exec() would wait for the user.
        w.PDMod->popup(QPoint(0, 0)); // the user opens the submenu
        w.PDMod->hide();
        EXPECT_EQ(common::Selection_Mode, QLatin1String(c.mode)) << c.marks;
        EXPECT_EQ(w.mnuModDetails->text(), LoadResString(c.details)) << c.marks;
        EXPECT_EQ(w.mnuDelFile->text(), LoadResString(c.del)) << c.marks;
        EXPECT_EQ(w.mnurename->isEnabled(), c.rename) << c.marks;
        EXPECT_EQ(w.KRPDataDetail->Row(), current) << c.marks;
    }
}

// The manual ---------------------------------------------------------------------

class Manual : public ToolbarCommands {
protected:
    void SetUp() override
    {
        ToolbarCommands::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before going on.
        if (IsSkipped())
            return;
        path_ = qgetenv("PATH");
        manual = platform::fs::Paths::join(platform::fs::Paths::programFolder(),
                                           QStringLiteral("VANTAMAN.pdf"));
        QDir().mkpath(platform::fs::Paths::programFolder());
    }
    void TearDown() override
    {
        // PATH belongs to the whole process; left changed, it would lead later tests to this
        // test's folder.
        qputenv("PATH", path_);
        ToolbarCommands::TearDown();
    }
    // An opener first on the path that records its arguments and ends with `status`.
    void fakeOpener(int status)
    {
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends each argument on a line of its own and ends with the given status.
        // Both values go into one arg() call, so a "%2" inside the folder's path would not be
        // replaced; the "%s" for printf is no numbered marker and stays as it is.
        f.write(QStringLiteral(
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nexit %2\n")
                    .arg(calls(), QString::number(status))
                    .toUtf8());
        f.close();
        // A new file isn't executable by itself, and the search along PATH would pass over it.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Put in front of the saved PATH, not the current one, so a second call doesn't lengthen
        // it.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path_);
    }
    QString calls() const { return bin.filePath(QStringLiteral("calls.txt")); }
    QStringList recordedArguments() const
    {
        QFile f(calls());
        // The file appears only once the opener has run with an argument, so an empty list means
        // that it was not run. The folder is new for each test, which rules out records from an
        // earlier one.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void putManual()
    {
        QFile f(manual);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    QTemporaryDir bin;
    QString manual;
    QByteArray path_;
};

TEST_F(Manual, AMissingManualIsNamedAndNothingIsRun)
{
    KRPPresentVX300 &w = open();
    // An opener that would succeed is in place, so an empty record shows that the missing file was
    // noticed before anything was started.
    fakeOpener(0);
    EXPECT_EQ(entry(w, w.QLNMAN).messages,
              one(LoadResString(1352) + QStringLiteral(": ") + manual, LoadResString(1353)));
    EXPECT_TRUE(recordedArguments().isEmpty());
}

TEST_F(Manual, TheOpenerGetsThePathAndItsFailureIsReported)
{
    KRPPresentVX300 &w = open();
    putManual();
    fakeOpener(1);
    EXPECT_EQ(entry(w, w.QLNMAN).messages, one(LoadResString(1350), LoadResString(1351)));
    // A single entry: the opener ran once and got the path whole, as one argument. It is read
    // right after the command, which therefore has to wait for the opener to end.
    EXPECT_EQ(recordedArguments(), QStringList{manual});
}

TEST_F(Manual, AnOpenerThatTakesTheManualGivesNoMessage)
{
    KRPPresentVX300 &w = open();
    putManual();
    fakeOpener(0);
    EXPECT_TRUE(run(
                    w, [&] { w.QLNMAN->trigger(); }, 0)
                    .messages.empty());
    EXPECT_EQ(recordedArguments(), QStringList{manual});
}

TEST_F(Manual, NoOpenerAtAllIsReportedAsNotInstalled)
{
    KRPPresentVX300 &w = open();
    putManual();
    // The failure gives the same message as an opener that ends with status 1.
    qputenv("PATH", QFile::encodeName(bin.path())); // an empty folder: no xdg-open anywhere
    EXPECT_EQ(entry(w, w.QLNMAN).messages, one(LoadResString(1350), LoadResString(1351)));
}

// Mouse moves --------------------------------------------------------------------

void moveMouseOver(QWidget *widget)
{
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Delivered at once and without a real pointer. sendEvent doesn't take ownership, so the event
    // can live on the stack.
    QApplication::sendEvent(widget, &move);
}

TEST_F(ToolbarCommands, OverTheToolbarTheFolderListNarrowsAndOverTheNoticeTheNoticeHides)
{
    KRPPresentVX300 &w = open();
    // The inset is in twips, so the width is converted to twips, reduced and converted back, with
    // the same rounding to pixels as a conversion in the browser.
    const int narrow = ui::toPixelsX(ui::toTwipsX(w.FFiles->width()) - browse::FolderListInset);
    // Over a button the mouse event goes to the button's own widget, so the bare toolbar and one
    // of its buttons are both tried.
    for (QWidget *over : {static_cast<QWidget *>(w.Toolbar1.data()),
                          w.Toolbar1->widgetForAction(w.Toolbar1Button(3))}) {
        ASSERT_NE(over, nullptr);
        // Widened before each try; otherwise the second would pass on the width left by the first.
        w.lstfolders->resize(narrow + 300, w.lstfolders->height());
        moveMouseOver(over);
        EXPECT_EQ(w.lstfolders->width(), narrow) << over->objectName().toStdString();
    }
    w.Text1->show();
    moveMouseOver(w.Text1);
    EXPECT_TRUE(w.Text1->isHidden());
}

} // namespace
