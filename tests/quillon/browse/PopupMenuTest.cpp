// The event list's popup menu over both browsers: its captions, and every
// command of the menu itself through the scripted popup under each model.
// Printer runs go through "Print to File" into a folder of the test, previews
// to the preview window; VX200 events come from the VX200 fixture builder.

#include "tests/quillon/printing/DriverFixture.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/printing/PrintVX200.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPChangeAmp.h"

#include "chart/StandardsDb.h"
#include "common/LinkBuffers.h"
#include "common/Vx200Reader.h"
#include "platform/print/ui/PreviewWindow.h"
#include "platform/print/ui/PrinterSetup.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "tests/support/MenuTree.h"
#include "tests/support/ScriptedPopup.h"

#include <QApplication>
#include <QFileInfo>

#include <map>

namespace {

using namespace drivertest;

// Runs the popup commands much as a user would: a fixture writes events into its folder, lists
// them in a browser window, scripts which item the popup will choose and right-clicks a cell.
// Results are read back from the grid's marks, the PDF files in a jobs folder, the page counts of
// visible preview windows and the recorded messages. The cases share global state with the
// program, above all the model in Settings_Cache.VXType and the event last read, so they set these
// just before a command runs. Message answers are queued before the command that needs them. A
// derived fixture adds VX200 events and a progress hook that records which files are printed.
const QString VX300 = QStringLiteral("VX300"), VX200 = QStringLiteral("VX200"),
              Other = QStringLiteral("VX900");

// Common ground for the popup cases: a file printer writing into a folder of the test, a scripted
// printer set-up dialog, and helpers that open either browser, choose an item and read the
// outcome.
class PopupMenu : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // A skip in the base SetUp only returns from that function, so the derived one has to look
        // for itself before it goes on.
        if (IsSkipped())
            return;
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        jobs = path(QStringLiteral("jobs"));
        QDir().mkpath(jobs);
        // With the file printer chosen, a finished job is a PDF in this folder, which the cases
        // can count and read. The choice is made anew here because a case may replace it.
        ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
        auto scripted = std::make_unique<print::ScriptedSetupDialog>();
        // The plain pointer is taken before the move gives the dialog away. PrinterSetup owns the
        // dialog from then on, so the pointer must not be used once TearDown has replaced it.
        setup = scripted.get();
        print::PrinterSetup::setDialog(std::move(scripted));
    }
    void TearDown() override
    {
        // Hooks capture a case's locals or the fixture itself, while the progress object belongs
        // to the program. The hook goes first, so that nothing done later in TearDown can call
        // into something already gone.
        programProgress().onPump = nullptr;
        print::PrinterSetup::setDialog(nullptr);
        closePreviews();
        DriverTest::TearDown();
    }

    static printing::ProgressWindow &programProgress()
    {
        // The cast to a reference throws if the report module runs with another kind of progress
        // object, so a wrong set-up fails at once instead of leaving a hook that is never called.
        return dynamic_cast<printing::ProgressWindow &>(
            *printing::Report_Module().inputs().progress);
    }

    // The VX300 browser on `n` waveform events.
    KRPPresentVX300 &vx300Browser(int n = 3)
    {
        common::Settings_Cache.VXType = VX300;
        // The files are written before the window opens, so that its first listing already holds
        // them.
        putWaveforms(n);
        return open();
    }

    // The VX200 browser on the folder, shown and listed.
    KRPPresentVX200 &vx200Browser()
    {
        common::Settings_Cache.VXType = VX200;
        // Event files have to be in the folder before this helper is called, unless the case lists
        // again itself: the listing below is what fills Event_List_Count.
        KRPPresentVX200 &w = Forms::KRPPresentVX200();
        EXPECT_TRUE(w.lstfolders->setPath(folder));
        w.listFolder();
        w.resize(800, 600);
        w.Show();
        return w;
    }
    // The file name and the event number are independent, so a case can put a real event under any
    // name or extension.
    void putVx200(const QString &name, int number)
    {
        const std::string text = fx::vx200Text(fx::numberedVx200Event(number));
        putBytes(name, QByteArray::fromStdString(text));
    }

    // Chooses `item` in the popup of a right click on a row.
    void rightClick(KRPPresentVX300 &w, int row, const char *item)
    {
        // The choice is scripted before the click, because the popup opens and is answered while
        // the click is still being handled.
        testsupport::choosePopupAction(QString::fromLatin1(item));
        // A failed assertion here leaves only this helper; the calling case runs on to its own
        // checks.
        ASSERT_TRUE(click(w, row, browse::ColFile, Qt::RightButton));
    }
    void rightClick(KRPPresentVX200 &w, int row, const char *item)
    {
        testsupport::choosePopupAction(QString::fromLatin1(item));
        ASSERT_TRUE(testsupport::clickCell(*w.KRPDataDetail, row, KRPPresentVX200::ColFile,
                                           Qt::RightButton));
    }
    // Fires the menu's action without a right click, so no row is chosen and no popup opens. This
    // is how a command is reached when the list has no row to click.
    static void trigger(const char *item)
    {
        testsupport::findChild<QAction>(&Forms::KRPPopupMenu(), QString::fromLatin1(item))
            ->trigger();
    }

    // One entry per listed row, starting at 1 because row 0 is the heading. The count is the
    // global one of the latest listing, so the grid passed in must be the one that was listed
    // last; an empty list gives no entries.
    static QStringList marks(const ui::FlexGrid &grid)
    {
        QStringList m;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            m << grid.TextMatrix(r, browse::ColMark);
        return m;
    }
    // Clears the listed rows first, so exactly the given ones are marked afterwards. With three
    // rows listed, {1, 3} gives "X", "", "X", whatever was marked before.
    static void setMarks(ui::FlexGrid &grid, const std::vector<int> &rows)
    {
        for (int r = 1; r <= common::Event_List_Count; ++r)
            grid.setTextMatrix(r, browse::ColMark, QString());
        for (int r : rows)
            grid.setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
    }

    // The printer's jobs so far, in number order.
    QStringList printJobs() const
    {
        // QDir sorts by name unless told otherwise, and this order lets a case match the j-th file
        // with the j-th event it expects.
        return QDir(jobs).entryList({QStringLiteral("Print-*.pdf")}, QDir::Files);
    }
    // Lets each round of a table-driven case count only its own jobs.
    void forgetJobs() const
    {
        for (const QString &f : printJobs())
            QFile::remove(QDir(jobs).filePath(f));
    }
    // The page counts of the open preview windows.
    static std::vector<int> previews()
    {
        std::vector<int> pages;
        // Hidden windows are passed over, since a closed preview may still exist as a widget. The
        // result has one number per window: {3} is a single preview of three pages, not three
        // previews.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<print::PreviewWindow *>(w); p && p->isVisible())
                pages.push_back(p->pageCount());
        return pages;
    }
    static void closePreviews()
    {
        // topLevelWidgets returns a list of its own, so closing windows does not disturb the loop.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<print::PreviewWindow *>(w); p && p->isVisible())
                p->cmdClose_Click();
    }

    // Reads another file than the shown one for a listing, as the grid build
    // and the print loops do: the event in memory is no longer the shown one.
    static void readForListing(const QString &file)
    {
        common::Current_File = file;
        // The summary switch is global and is put back to "No" straight after the read, so that
        // the command under test does not start in listing mode.
        common::Summary_Only = QStringLiteral("Yes");
        common::Read_VX300_Event();
        common::Summary_Only = QStringLiteral("No");
    }

    // A listed file other than the one on show.
    QString otherThanShown(const KRPPresentVX300 &w) const
    {
        // Compares with Event_File, so this must be called while that still names the event on
        // show. A listing read empties it, and then row 1 would be returned whether shown or not.
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (path(w.KRPDataDetail->TextMatrix(r, browse::ColFile)) != common::Event_File)
                return w.KRPDataDetail->TextMatrix(r, browse::ColFile);
        // Reached when no other file is listed, so callers need at least two events.
        return {};
    }

    // Joins text and title as "text | title", so that one comparison checks both, along with the
    // number and order of the messages.
    static QStringList messageTexts()
    {
        QStringList t;
        for (const auto &m : testsupport::messages())
            t << m.text + QStringLiteral(" | ") + m.title;
        return t;
    }
    static QString noEventShowing()
    {
        return texts::LoadResString(1339) + QStringLiteral(" | ") + texts::LoadResString(1340);
    }

    QString jobs;
    // Not owned; it points into PrinterSetup between SetUp and TearDown.
    print::ScriptedSetupDialog *setup = nullptr;
};

// ---- Captions ----------------------------------------------------------------

TEST_F(PopupMenu, CaptionsComeFromTheLanguageTableButTheNetworkItemKeepsItsOwn)
{
    using Tree = testsupport::MenuTree;
    // The tree is flat and in menu order: a submenu's entries follow directly after it, as
    // "POPrint" and its two items come after "POPP". Object names are compared exactly, including
    // their uneven capitals, and separators appear as "-" without text.
    const Tree english = {{"popAnal", "Analyze this waveform"},
                          {"-", ""},
                          {"mnuSelect", "Select all Files"},
                          {"mnudesel", "Deselect all Files"},
                          {"-", ""},
                          {"popAMP", "Sensitivity"},
                          {"POPScribe", "Transcribe"},
                          {"-", ""},
                          {"POPP", "Printing"},
                          {"POPrint", "Print"},
                          {"popPSE", "This Event / Selected Events"},
                          {"poPPAE", "All Events"},
                          {"POPreview", "Print Preview"},
                          {"POPRTSE", "This Event / Selected Events"},
                          {"POPRAll", "All Events"},
                          {"-", ""},
                          {"popSP", "Setup Printer"},
                          {"-", ""},
                          {"popCEF", "Change Event File"},
                          {"popMED", "Modify this Event's Details"},
                          {"popDEF", "Delete this Event File"},
                          {"mnurename", "Rename"},
                          {"mnumove", "Copy / Move"}};
    const Tree german = {{"popAnal", "Diese Wellenform analysieren"},
                         {"-", ""},
                         {"mnuSelect", "Alle Dateien auswählen"},
                         {"mnudesel", "Auswahl aller Dateien aufheben"},
                         {"-", ""},
                         {"popAMP", "Empfindlichkeit"},
                         {"POPScribe", "Transkribieren"},
                         {"-", ""},
                         {"POPP", "Drucken"},
                         {"POPrint", "Drucken"},
                         {"popPSE", "Dieses Ereignis / Ausgewählte Ereignisse"},
                         {"poPPAE", "Alle Ereignisse"},
                         {"POPreview", "Druckvorschau"},
                         {"POPRTSE", "Dieses Ereignis / Ausgewählte Ereignisse"},
                         {"POPRAll", "Alle Ereignisse"},
                         {"-", ""},
                         {"popSP", "Drucker einrichten"},
                         {"-", ""},
                         {"popCEF", "Ereignisdatei ändern"},
                         {"popMED", "Details dieses Ereignisses ändern"},
                         {"popDEF", "Diese Ereignisdatei löschen"},
                         {"mnurename", "Umbenennen"},
                         {"mnumove", "Kopieren / Verschieben"}};
    for (const auto &[language, want] : {std::pair{texts::Language::English, english},
                                         std::pair{texts::Language::German, german}}) {
        SCOPED_TRACE(int(language));
        // Unloaded first, so that the accessor below builds the menu anew under the language just
        // set; a menu kept from the round before would still carry the old captions.
        ui::unload<KRPPopupMenu>();
        texts::setTableLanguage(language);
        KRPPopupMenu &m = Forms::KRPPopupMenu();
        EXPECT_EQ(testsupport::menuTree(m.popmnu), want);
        // The same English text is expected in both rounds, which is why this item is checked
        // apart from the tree.
        EXPECT_EQ(m.editnet->text(), QStringLiteral("Add/Edit network at this remote modem"));
    }
    // The table language is global, so it is put back for the cases that follow. The checks in the
    // loop do not return early, so this line is reached even if one fails.
    texts::setTableLanguage(texts::Language::English);
}

// ---- Select and deselect -------------------------------------------------------

TEST_F(PopupMenu, SelectAndDeselectMarkEveryRowOfTheModelsBrowser)
{
    struct Case {
        const char *item;
        QString model;
        QStringList marksAfter; // rows 1 to 3, row 2 marked before
    };
    // The three outcomes differ from one another because row 2 starts marked: selecting gives
    // three marks, deselecting none, and a command that does nothing leaves just the one.
    const QStringList all = {"X", "X", "X"}, none = {"", "", ""}, before = {"", "X", ""};
    KRPPresentVX300 &w = vx300Browser();
    for (const Case &c : {Case{"mnuSelect", VX300, all}, Case{"mnudesel", VX300, none},
                          Case{"mnuSelect", Other, before}, Case{"mnudesel", Other, before}}) {
        SCOPED_TRACE(std::string(c.item) + " " + c.model.toStdString());
        // The model is changed under the open window. The command goes by the setting at the
        // moment it runs, so one VX300 browser serves all four rounds.
        common::Settings_Cache.VXType = c.model;
        setMarks(*w.KRPDataDetail, {2});
        rightClick(w, 1, c.item);
        EXPECT_EQ(marks(*w.KRPDataDetail), c.marksAfter);
    }
}

TEST_F(PopupMenu, SelectAndDeselectInTheVX200BrowserSwitchPrintSelected)
{
    for (int n = 1; n <= 3; ++n)
        putVx200(QStringLiteral("EVENT%1.ETB").arg(n), n);
    KRPPresentVX200 &w = vx200Browser();
    ASSERT_EQ(common::Event_List_Count, 3);
    // An event in memory: the list is not rebuilt when the popup returns.
    common::Current_File = path(QStringLiteral("EVENT1.ETB"));
    // Zero means that the event was read.
    ASSERT_EQ(common::Read_VX200_Event(), 0);
    ASSERT_FALSE(common::Receive_Buffer.isEmpty());

    rightClick(w, 2, "mnuSelect");
    EXPECT_EQ(marks(*w.KRPDataDetail), QStringList({"X", "X", "X"}));
    EXPECT_TRUE(w.PDPSE->isEnabled());
    // Another row than before is clicked, and still all three rows change: the clicked row plays
    // no part in these two commands.
    rightClick(w, 3, "mnudesel");
    EXPECT_EQ(marks(*w.KRPDataDetail), QStringList({"", "", ""}));
    EXPECT_FALSE(w.PDPSE->isEnabled());
}

TEST_F(PopupMenu, SelectAndDeselectOnAnEmptyListChangeNoRowButStillSwitchPrintSelected)
{
    KRPPresentVX200 &w = vx200Browser();
    ASSERT_EQ(common::Event_List_Count, 0);
    // Triggered directly, as an empty list offers no row to right-click.
    trigger("mnuSelect");
    EXPECT_TRUE(w.PDPSE->isEnabled());
    // Row 1 lies outside an empty list, so marks() would return nothing and could not notice a
    // stray mark. The cell is therefore read directly.
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, browse::ColMark), QString());
    trigger("mnudesel");
    EXPECT_FALSE(w.PDPSE->isEnabled());

    KRPPresentVX300 &b = open();
    // The VX200 helper left its own model set, so it is switched before the command runs on the
    // VX300 window.
    common::Settings_Cache.VXType = VX300;
    ASSERT_EQ(common::Event_List_Count, 0);
    trigger("mnuSelect");
    EXPECT_EQ(b.KRPDataDetail->TextMatrix(1, browse::ColMark), QString());
}

// ---- Analysis, sensitivity, transcription ----------------------------------------

TEST_F(PopupMenu, AnalysisShowsTheEventOnShowEvenAfterAnotherWasRead)
{
    KRPPresentVX300 &w = vx300Browser();
    const QString shown = common::Event_File;
    readForListing(path(otherThanShown(w)));
    // A precondition of the case: if the listing read had left Event_File alone, the comparison
    // with the shown file below would hold without the command doing anything.
    ASSERT_TRUE(common::Event_File.isEmpty());

    rightClick(w, 3, "popAnal");
    auto *analysis = ui::formIfLoaded<KRPAnalyzeVX300>();
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->Visible());
    // The analysis window must not block the browser it was opened from.
    EXPECT_FALSE(analysis->isModalShowing());
    EXPECT_EQ(common::Event_File, shown);
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(PopupMenu, WithoutAnEventAnalysisAndThisEventPrintsSayThereIsNone)
{
    // The VX300 browser on an empty folder shows no event.
    open();
    for (const char *item : {"popAnal", "popPSE", "POPRTSE"}) {
        SCOPED_TRACE(item);
        // Nothing is listed and no event is on show, so each of the three items must stop at the
        // same message, before any job or preview is begun.
        common::Settings_Cache.VXType = VX300;
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        trigger(item);
        EXPECT_EQ(messageTexts(), QStringList({noEventShowing()}));
        EXPECT_EQ(printJobs(), QStringList());
        EXPECT_TRUE(previews().empty());
    }
    EXPECT_EQ(ui::formIfLoaded<KRPAnalyzeVX300>(), nullptr);

    // The VX200 model: the event in memory decides.
    common::Settings_Cache.VXType = VX200;
    // Under this model the check looks at the event in memory, so that is emptied; the VX300
    // window still open plays no part.
    common::Receive_Buffer.clear();
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    trigger("popAnal");
    EXPECT_EQ(messageTexts(), QStringList({noEventShowing()}));
    EXPECT_EQ(ui::formIfLoaded<KRPAnalyzeVX300>(), nullptr);
}

TEST_F(PopupMenu, SensitivityAndTranscriptionServeEveryModel)
{
    KRPPresentVX300 &w = vx300Browser();
    for (const QString &model : {VX300, VX200, Other}) {
        SCOPED_TRACE(model.toStdString());
        common::Settings_Cache.VXType = model;
        // Both forms are unloaded in each round, so a form found afterwards can only come from
        // this round's command.
        ui::unload<KRPChangeAmp>();
        ui::unload<KRPMultiUse>();

        rightClick(w, 1, "popAMP");
        // Looked up without loading. The accessor on the next line would build the form itself and
        // so hide a command that did nothing.
        ASSERT_NE(ui::formIfLoaded<KRPChangeAmp>(), nullptr);
        EXPECT_TRUE(Forms::KRPChangeAmp().Visible());

        // No mark: silently nothing.
        setMarks(*w.KRPDataDetail, {});
        rightClick(w, 1, "POPScribe");
        EXPECT_EQ(ui::formIfLoaded<KRPMultiUse>(), nullptr);
        // A mark on the last row is found.
        setMarks(*w.KRPDataDetail, {3});
        // Only row 3 is marked while row 1 is clicked, so the command has to search the marks to
        // the end of the list rather than use the clicked row.
        rightClick(w, 1, "POPScribe");
        ASSERT_NE(ui::formIfLoaded<KRPMultiUse>(), nullptr);
        EXPECT_TRUE(Forms::KRPMultiUse().Visible());
        EXPECT_FALSE(Forms::KRPMultiUse().isModalShowing());
        EXPECT_EQ(Forms::KRPMultiUse().PassVar, QStringLiteral("Transcribe"));
        EXPECT_EQ(marks(*w.KRPDataDetail), QStringList({"", "", "X"}));
    }
    EXPECT_TRUE(testsupport::messages().empty());
}

// ---- Printing, VX300 -------------------------------------------------------------

TEST_F(PopupMenu, PrintItemsRunTheirDriverEntryAndKeepTheMarks)
{
    KRPPresentVX300 &w = vx300Browser();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    // Both names are taken now, while Event_File still names the shown event; the listing read in
    // the loop empties it.
    const QString shown = QFileInfo(common::Event_File).fileName(), other = otherThanShown(w);
    auto rowName = [&](int r) { return grid.TextMatrix(r, browse::ColFile); };
    struct Case {
        const char *item;
        std::vector<int> marked;
        std::vector<int> printedRows; // 0: the event on show; one job each
        std::vector<int> previewPages;
        bool completed; // "Print order completed"
    };
    // Marks count only for the "This Event / Selected Events" items: popPSE with {1, 3} prints
    // those two rows and with none the event on show, while poPPAE with {2} still prints all
    // three. Previews gather their events in one window, so POPRAll gives {3}. Only popPSE ends
    // with a message here.
    for (const Case &c :
         {Case{"popPSE", {}, {0}, {}, true}, Case{"popPSE", {1, 3}, {1, 3}, {}, true},
          Case{"poPPAE", {2}, {1, 2, 3}, {}, false}, Case{"POPRTSE", {}, {}, {1}, false},
          Case{"POPRTSE", {3}, {}, {1}, false}, Case{"POPRAll", {2}, {}, {3}, false}}) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.marked.size()) + " marks");
        forgetJobs();
        closePreviews();
        testsupport::clearMessages();
        // Makes the event in memory the wrong one, so a command that printed it instead of the one
        // on show would be caught by the event number in the PDF.
        readForListing(path(other)); // the event in memory is not the one on show
        setMarks(grid, {});
        for (int r : c.marked)
            grid.setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
        const QStringList marksBefore = marks(grid);
        // An answer is queued only where a message is expected, so that none is left over for a
        // later round.
        if (c.completed)
            testsupport::answerButton(platform::dialogs::vbOK);

        rightClick(w, 2, c.item);

        const QStringList printed = printJobs();
        // Has to stop the case on a mismatch, because the loop below indexes the printed files by
        // the expected count.
        ASSERT_EQ(printed.size(), qsizetype(c.printedRows.size()));
        for (std::size_t j = 0; j < c.printedRows.size(); ++j) {
            // Event n is in EVnnn.VXZ.
            const QString file = c.printedRows[j] == 0 ? shown : rowName(c.printedRows[j]);
            // For "EV003.VXZ" the three characters from position 2 are "003", which gives "Event #
            // 3". The line end in the text sought keeps event 3 from matching a number such as 30.
            const QString want = QStringLiteral("Event # %1\n").arg(file.mid(2, 3).toInt());
            const QString text = pdfText(QDir(jobs).filePath(printed[qsizetype(j)]));
            EXPECT_TRUE(text.contains(want))
                << "job " << j << " should print " << file.toStdString();
        }
        EXPECT_EQ(previews(), c.previewPages);
        EXPECT_EQ(marks(grid), marksBefore);
        EXPECT_EQ(messageTexts(),
                  c.completed ? QStringList({texts::LoadResString(1317) + QStringLiteral(" | ") +
                                             texts::LoadResString(1347)})
                              : QStringList());
    }
}

TEST_F(PopupMenu, AnAbortedOrFailedPrintIsNotReportedComplete)
{
    KRPPresentVX300 &w = vx300Browser();
    setMarks(*w.KRPDataDetail, {1, 3});
    // Abort pressed while the first event is drawn (its page shows the window).
    bool pressed = false;
    // The progress object calls this repeatedly while a page is drawn. The flag limits it to one
    // press, and only once the progress window is visible, since the button belongs to that
    // window.
    programProgress().onPump = [&pressed] {
        if (!pressed && Forms::KRPProgressBar().Visible()) {
            pressed = true;
            Forms::KRPProgressBar().Command1->click();
        }
    };
    rightClick(w, 2, "popPSE");
    // Without this check the case could pass with no abort at all, for instance if nothing was
    // printed in the first place.
    EXPECT_TRUE(pressed);
    // The first job is dropped and row 3 is never begun, so no file is left, not even a partial
    // one.
    EXPECT_EQ(printJobs(), QStringList());
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(marks(*w.KRPDataDetail), QStringList({"X", "", "X"}));
    // The second half must fail for want of a folder and not through an abort; the hook also
    // refers to a local of this case.
    programProgress().onPump = nullptr;

    // The printer's folder is gone: the driver gives its reason, the command
    // adds no success.
    QDir(jobs).removeRecursively();
    testsupport::answerButton(platform::dialogs::vbOK);
    rightClick(w, 2, "popPSE");
    // Exactly one message, and not the completion text: the driver's own reason is all the user
    // sees.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_NE(testsupport::messages()[0].text, texts::LoadResString(1317));
}

// ---- Printing, VX200 -------------------------------------------------------------

class VX200Printing : public PopupMenu {
protected:
    // Adds three readable VX200 events and one file that is listed but cannot be read, then
    // records through the progress hook which files reach printing.
    void SetUp() override
    {
        PopupMenu::SetUp();
        if (IsSkipped())
            return;
        // The pages find the shipped standards, so no standard's message comes.
        ASSERT_TRUE(chart::ensureStandardsDb());
        programStandards.use(chart::standardsDbPath());
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        for (int n = 1; n <= 3; ++n)
            putVx200(QStringLiteral("EVENT%1.ETB").arg(n), n);
        putBytes(QStringLiteral("EVENT4.ETC"), "not a binary record"); // cannot be read
        w = &vx200Browser();
        // The unreadable file counts as well: its extension is enough for it to be listed, and it
        // fails only when a print loop tries to read it.
        ASSERT_EQ(common::Event_List_Count, 4);
        // Each event handed to the VX200 print entry, by its file, once
        // however often its page lets window events run.
        programProgress().onPump = [this] {
            const QString file = QFileInfo(common::Current_File).fileName();
            // Only the last name is compared, which is enough because a loop finishes one event
            // before the next. Several calls during EVENT1.ETB leave one entry; the first call for
            // EVENT2.ETB adds the second.
            if (!printedFiles.isEmpty() && printedFiles.back() == file)
                return;
            printedFiles << file;
            // Reached once per new file, so the button is pressed once. With abortDuring at 2 that
            // is on the first call for the second event; at 0 it never matches, since the list
            // already holds at least one name here.
            if (printedFiles.size() == abortDuring)
                Forms::KRPProgressBar().Command1->click();
        };
    }
    QStringList printedFiles;
    qsizetype abortDuring = 0; // the n-th event printed; 0: never
    KRPPresentVX200 *w = nullptr;
};

TEST_F(VX200Printing, PrintLoopsPrintEveryRowOrTheMarkedOnesAndCountTheFilesNotRead)
{
    struct Case {
        const char *item;
        std::vector<int> marked;
        QStringList printed;
        QStringList messages;
    };
    const QStringList all = {"EVENT1.ETB", "EVENT2.ETB", "EVENT3.ETB"};
    // One file cannot be read, EVENT4.ETC, so the count put into the text is 1 wherever that row
    // is part of the run.
    const QString notRead = texts::LoadResString(1501).arg(1);
    const QString selected = QStringLiteral("All selected Events printed."),
                  every = QStringLiteral("All Events printed.");
    // Marking {2, 4} prints EVENT2.ETB, reports one file not read and then still says that the
    // selected events are printed. With nothing marked, popPSE gives one message and no job,
    // unlike the VX300 command, which falls back on the event on show.
    for (const Case &c :
         {Case{"popPSE", {1, 3}, {"EVENT1.ETB", "EVENT3.ETB"}, {selected}},
          Case{"popPSE", {}, {}, {texts::LoadResString(1339)}},
          Case{"POPRTSE", {2, 4}, {"EVENT2.ETB"}, {notRead, selected}},
          Case{"poPPAE", {2}, all, {notRead, every}}, Case{"POPRAll", {}, all, {notRead, every}}}) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.marked.size()) + " marks");
        printedFiles.clear();
        forgetJobs();
        testsupport::clearMessages();
        setMarks(*w->KRPDataDetail, c.marked);
        for (qsizetype k = 0; k < c.messages.size(); ++k)
            testsupport::answerButton(platform::dialogs::vbOK);
        rightClick(*w, 1, c.item);
        EXPECT_EQ(printedFiles, c.printed);
        // A finished run clears the marks, even when all events were printed and the marks chose
        // nothing. The VX300 commands keep theirs.
        EXPECT_EQ(marks(*w->KRPDataDetail), QStringList({"", "", "", ""}));
        QStringList texts;
        for (const auto &m : testsupport::messages())
            texts << m.text;
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(printJobs().size(), c.printed.size()); // one job per event, on the printer
        // Under this model the preview items print as well: their events come out as jobs and no
        // preview window opens.
        EXPECT_TRUE(previews().empty());
        EXPECT_EQ(common::Summary_Only, QStringLiteral("No"));
    }
}

TEST_F(VX200Printing, AbortDuringTheSecondEventStopsTheLoopAndKeepsTheMarks)
{
    for (const char *item : {"popPSE", "poPPAE"}) {
        SCOPED_TRACE(item);
        // The hook counts by the length of this list, so it must be empty for the abort to fall on
        // the second event of each round.
        printedFiles.clear();
        forgetJobs();
        abortDuring = 2;
        setMarks(*w->KRPDataDetail, {1, 2, 3});
        rightClick(*w, 1, item);
        EXPECT_EQ(printedFiles, QStringList({"EVENT1.ETB", "EVENT2.ETB"}));
        EXPECT_EQ(printJobs().size(), 1); // the second page was cancelled
        // Marks are cleared only by a run that reaches its end, so after an abort the same
        // selection can be printed again. Row 4 was never marked.
        EXPECT_EQ(marks(*w->KRPDataDetail), QStringList({"X", "X", "X", ""}));
        EXPECT_TRUE(testsupport::messages().empty());
        EXPECT_FALSE(Forms::KRPProgressBar().Visible());
    }
}

TEST_F(VX200Printing, ThePrintEntrySetsTheAbortCaptionPrintsTheEventAndHidesTheProgressWindow)
{
    common::Current_File = QDir(folder).filePath(QStringLiteral("EVENT1.ETB"));
    // The print entry takes no argument and prints the event in memory, so the event has to be
    // read first.
    ASSERT_EQ(common::Read_VX200_Event(), 0);
    Forms::KRPProgressBar().Show(ui::vbModeless);
    // An abort pressed before the run starts must not carry over into it: one page and a success
    // are expected below.
    Forms::KRPProgressBar().Command1->click();
    const printing::RunResult r = printing::Print_This_VX200();
    EXPECT_EQ(Forms::KRPProgressBar().Command1->text(), texts::LoadResString(1214));
    EXPECT_FALSE(Forms::KRPProgressBar().Visible());
    EXPECT_EQ(r.pages, 1);
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(printJobs().size(), 1);
}

// ---- Printer set-up and the other models ----------------------------------------

TEST_F(PopupMenu, SetupPrinterOpensThePrintLayersDialogForBothModelsOnly)
{
    putVx200(QStringLiteral("EVENT1.ETB"), 1);
    KRPPresentVX200 &v2 = vx200Browser();
    common::Receive_Buffer = QStringLiteral("in memory"); // keeps the list as it is
    // The answer is queued before the click, as the dialog is asked while the command runs.
    // Cancelling still counts as one time asked.
    setup->answerCancel();
    rightClick(v2, 1, "popSP");
    EXPECT_EQ(setup->asked(), 1);

    KRPPresentVX300 &v3 = vx300Browser(1);
    setup->answer(print::PrinterChoice::systemDefault());
    rightClick(v3, 1, "popSP");
    EXPECT_EQ(setup->asked(), 2);
    // An accepted answer replaces the file printer chosen in SetUp.
    EXPECT_EQ(print::PrinterSetup::choice(), print::PrinterChoice::systemDefault());

    common::Settings_Cache.VXType = Other;
    rightClick(v3, 1, "popSP");
    // Still 2: under a third model the command returns without asking the dialog.
    EXPECT_EQ(setup->asked(), 2);
    EXPECT_EQ(setup->unexpected(), 0);
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(PopupMenu, AnotherModelLeavesEveryModelCommandUndone)
{
    KRPPresentVX300 &w = vx300Browser();
    // One mark in the middle row shows up a select, a deselect and a print that clears the marks
    // alike.
    setMarks(*w.KRPDataDetail, {2});
    common::Settings_Cache.VXType = Other;
    for (const char *item :
         {"mnuSelect", "mnudesel", "popPSE", "poPPAE", "POPRTSE", "POPRAll", "popSP"}) {
        SCOPED_TRACE(item);
        rightClick(w, 1, item);
        EXPECT_EQ(marks(*w.KRPDataDetail), QStringList({"", "X", ""}));
    }
    EXPECT_EQ(printJobs(), QStringList());
    EXPECT_TRUE(previews().empty());
    EXPECT_EQ(setup->asked(), 0);
    EXPECT_TRUE(testsupport::messages().empty());
}

// ---- The VX200 browser's list and right click -------------------------------------

// A name's start lists only a file that holds an event: "eventnote" holds none.
TEST_F(PopupMenu, TheVX200BrowserListsItsEventFilesWhateverTheirCase)
{
    // The first three are listed by their extension in any mix of capitals, although they hold
    // only "x". "X.VXB.bak" does not end in a listed extension, and "eventnote" has a fitting
    // start but no event inside.
    for (const char *name :
         {"EVENT007.VXB", "a.etb", "B.Etc", "00001.VXZ", "notes.txt", "X.VXB.bak", "eventnote"})
        putBytes(QString::fromLatin1(name), "x");
    putVx200(QStringLiteral("EPRVE12.TXT"), 12);
    putVx200(QStringLiteral("eventlog"), 13);
    KRPPresentVX200 &w = vx200Browser();
    QStringList listed;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        listed << w.KRPDataDetail->TextMatrix(r, 1);
    // The order ignores case: "a.etb" comes before "B.Etc", and "EVENT007.VXB" before "eventlog"
    // because the digit sorts ahead of the letter.
    EXPECT_EQ(listed, QStringList({"a.etb", "B.Etc", "EPRVE12.TXT", "EVENT007.VXB", "eventlog"}));
}

TEST_F(PopupMenu, TheVX200RightClickNamesTheRowAndRebuildsWhenNoEventIsInMemory)
{
    for (int n = 1; n <= 2; ++n)
        putVx200(QStringLiteral("EVENT%1.ETB").arg(n), n);
    KRPPresentVX200 &w = vx200Browser();
    for (const bool eventInMemory : {true, false}) {
        SCOPED_TRACE(eventInMemory);
        // Takes in the file added by the round before. The first round lists 2, adds EVENT3 and
        // stays at 2; the second lists 3, adds EVENT4 and must arrive at 4.
        w.listFolder();
        const int listed = common::Event_List_Count;
        putVx200(QStringLiteral("EVENT%1.ETB").arg(listed + 1),
                 listed + 1); // a file the list does not know yet
        common::Receive_Buffer = eventInMemory ? QStringLiteral("in memory") : QString();
        common::Event_Loaded =
            eventInMemory; // the loaded flag, not the text, tells an event in memory
        // The mark tells the two outcomes apart: a list left alone keeps it and PDPSE stays
        // enabled, while a rebuilt list has no marks and PDPSE goes off.
        w.KRPDataDetail->setTextMatrix(1, browse::ColMark, QStringLiteral("X"));
        QString fileDuringCommand;
        int rowDuringCommand = 0;
        testsupport::dismissPopup();
        // The globals are copied as the popup is about to show, since that is what a command would
        // find; after the click a rebuild may already have changed them.
        QMetaObject::Connection seen =
            QObject::connect(Forms::KRPPopupMenu().popmnu, &QMenu::aboutToShow, [&] {
                fileDuringCommand = common::Current_File;
                rowDuringCommand = common::Current_Row;
            });
        ASSERT_TRUE(testsupport::clickCell(*w.KRPDataDetail, 2, 1, Qt::RightButton));
        // The menu form outlives this round, and the connected function refers to the round's
        // locals.
        QObject::disconnect(seen);
        EXPECT_EQ(fileDuringCommand, path(QStringLiteral("EVENT2.ETB")));
        EXPECT_EQ(rowDuringCommand, 2);
        EXPECT_EQ(w.KRPDataDetail->Row(), 2);
        // Rebuilt without an event in memory; the marks then decide PDPSE.
        EXPECT_EQ(common::Event_List_Count, eventInMemory ? listed : listed + 1);
        EXPECT_EQ(w.PDPSE->isEnabled(), eventInMemory);
    }
    // A left click or the heading pops nothing up.
    ASSERT_TRUE(testsupport::clickCell(*w.KRPDataDetail, 1, 1));
    ASSERT_TRUE(testsupport::clickCell(*w.KRPDataDetail, 0, 1, Qt::RightButton));
}

} // namespace
