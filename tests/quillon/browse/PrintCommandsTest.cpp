// The browser's print, preview and PDF commands through the program's own
// print driver and real pages: printer jobs go to "Print to File" in a
// folder of the test, previews to preview windows, PDFs to files, each read
// back for the event numbers on its pages.
#include "tests/quillon/printing/DriverFixture.h"

#include "chart/StandardsDb.h"
#include "quillon/browse/PrintCommands.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/fs/Files.h"
#include "platform/print/ui/PreviewWindow.h"
#include "platform/print/ui/PrinterSetup.h"
#include "platform/ui/Printers.h"
#include "tests/support/TestBytes.h"

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace drivertest;

namespace {

using Documents = std::vector<QList<int>>; // per document, the event number on each page

// The event numbers of a page's text, in order ("Event # 12").
QList<int> eventNumbersIn(const QString &text)
{
    // The space may be missing or a line break, so a label and its number drawn as two texts still
    // match: "Event #" on one line and "12" on the next give 12.
    static const QRegularExpression eventLine(QStringLiteral("Event #\\s*(\\d+)"));
    QList<int> numbers;
    for (const QRegularExpressionMatch &m : eventLine.globalMatch(text))
        numbers << m.captured(1).toInt();
    return numbers;
}

// One event number per page; 0 for a page with none or several.
QList<int> pdfEvents(const QString &pdf)
{
    // Each page's text ends in a form feed, so the split leaves an empty piece at the end: two
    // pages give three pieces. Only that one is dropped, so a blank last page still counts, as 0.
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QList<int> events;
    for (const QString &page : pages) {
        const QList<int> found = eventNumbersIn(page);
        events << (found.size() == 1 ? found.front() : 0);
    }
    EXPECT_EQ(pdfPages(pdf), events.size())
        << "pdfinfo and pdftotext disagree on " << pdf.toStdString();
    return events;
}

// Reads a preview's pages from their recorded drawing instead of a file, with the same rule as
// pdfEvents, so both kinds of output compare with one list of expected events.
QList<int> recordedEvents(const print::Pages &document)
{
    QList<int> events;
    for (const print::Page &page : document.pages) {
        QString text;
        for (const draw::TextOp &t : page.recording->texts())
            text += t.text + QLatin1Char('\n');
        const QList<int> found = eventNumbersIn(text);
        events << (found.size() == 1 ? found.front() : 0);
    }
    return events;
}

// The printer gets a job for each event, while a preview or a PDF holds the whole run: events 4
// and 7 are {{4}, {7}} here and {{4, 7}} in a preview.
Documents oneJobPerEvent(const QList<int> &events)
{
    Documents jobs;
    for (int e : events)
        jobs.push_back({e});
    return jobs;
}

// Hidden files are listed too, so a temporary file left beside a PDF fails the comparison. Folders
// are not, which lets a test put one there.
QStringList allEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

using testbytes::fileBytes;

struct Msg {
    int text, title, style; // title 0: the program's name
    bool operator==(const Msg &) const = default;
};
const Msg Completed{1317, 1347, platform::dialogs::vbOKOnly};
const Msg NoPrinter{1322, 1324, platform::dialogs::vbOKOnly};
// Has the same text as EmptyGrid; title and style tell a menu command that found no event from a
// toolbar button that refused.
const Msg NoEvent{1339, 1340, platform::dialogs::vbOKOnly};
const Msg EmptyGrid{1339, 1212, platform::dialogs::vbCritical};
const Msg NothingPrinted{1502, 0, platform::dialogs::vbInformation};
const Msg InvalidFile{1285, 1263, platform::dialogs::vbOKOnly};

// A command as the user gives it: a menu item or a toolbar button.
struct Command {
    const char *name;
    std::function<void(KRPPresentVX300 &)> run;
    bool pdf = false;
};
const Command PDTSE{"PDTSE", [](KRPPresentVX300 &w) { w.PDTSE->trigger(); }};
const Command PDPAE{"PDPAE", [](KRPPresentVX300 &w) { w.PDPAE->trigger(); }};
const Command PDPRTSE{"PDPRTSE", [](KRPPresentVX300 &w) { w.PDPRTSE->trigger(); }};
const Command PDPRAll{"PDPRAll", [](KRPPresentVX300 &w) { w.PDPRAll->trigger(); }};
const Command PDFTSE{"PDFTSE", [](KRPPresentVX300 &w) { w.PDFTSE->trigger(); }, true};
const Command PDFAll{"PDFAll", [](KRPPresentVX300 &w) { w.PDFAll->trigger(); }, true};
const Command Toolbar6{"toolbar 6", [](KRPPresentVX300 &w) { w.printFromToolbar(6); }};
const Command Toolbar7{"toolbar 7", [](KRPPresentVX300 &w) { w.printFromToolbar(7); }, true};
const Command Toolbar8{"toolbar 8", [](KRPPresentVX300 &w) { w.printFromToolbar(8); }};

} // namespace

// Browses one of two folders, one with waveforms and one without, and gathers what a command put
// out. The usual order of a case is browse, clearOutputs, marks, scripted answers, the command,
// then the checks; clearing any later would throw away the output to be checked.
class PrintCommandsTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // here.
        if (IsSkipped())
            return;
        const QString root = platform::fs::Paths::root();
        jobs = platform::fs::Paths::join(root, QStringLiteral("Printed"));
        pdfs = platform::fs::Paths::join(root, QStringLiteral("Pdf"));
        QDir().mkpath(jobs);
        QDir().mkpath(pdfs);
        ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507"); // the pages' chart
        // The program's module was made in an earlier test's sandbox.
        programStandards.use(chart::standardsDbPath());
        // useFolder sets folder, and the waveforms go into the current one, so they are put there
        // before the switch to the empty folder. Three events leave two rows to mark beside the
        // one shown.
        useFolder(QStringLiteral("full"));
        full = folder;
        putWaveforms(3);
        useFolder(QStringLiteral("empty"));
        empty = folder;
    }
    void TearDown() override
    {
        // The progress window belongs to the program's module and not to the test, so a hook left
        // in it could still run during a later test's prints.
        if (!IsSkipped())
            programProgress().onPump = nullptr;
        DriverTest::TearDown();
    }

public: // also for the cases' lambdas
    // The module knows its progress window by a more general type, and the tests need onPump, so
    // the cast relies on the module holding a printing::ProgressWindow.
    static printing::ProgressWindow &programProgress()
    {
        return *dynamic_cast<printing::ProgressWindow *>(
            printing::Report_Module().inputs().progress);
    }

    KRPPresentVX300 &browse(const QString &which)
    {
        folder = which;
        KRPPresentVX300 &w = open();
        rebrowse(w);
        return w;
    }
    static int shownRow(const KRPPresentVX300 &w) { return w.CROW->text().toInt(); }
    static int eventAt(const KRPPresentVX300 &w, int row)
    {
        return w.KRPDataDetail->TextMatrix(row, browse::ColEventNumber).toInt();
    }
    // Marks `n` rows other than the one shown, in grid order.
    static QList<int> markOthers(KRPPresentVX300 &w, int n)
    {
        // The rows are returned so that a test can compare them with markedRows. With three rows
        // and row 1 shown, n = 2 marks rows 2 and 3; a shorter list yields fewer rows without an
        // error.
        QList<int> rows;
        for (int r = 1; r <= common::Event_List_Count && rows.size() < n; ++r)
            if (r != shownRow(w))
                rows << r;
        for (int r : rows)
            w.KRPDataDetail->setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
        return rows;
    }
    static QList<int> markedRows(const KRPPresentVX300 &w)
    {
        QList<int> rows;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (w.KRPDataDetail->TextMatrix(r, browse::ColMark) == QLatin1String("X"))
                rows << r;
        return rows;
    }

    // The printer jobs written so far, in number order.
    Documents printerJobs() const
    {
        // Sorting by name gives number order as long as the numbers in the names have equally many
        // digits.
        Documents docs;
        for (const QString &f :
             QDir(jobs).entryList({QStringLiteral("Print-*.pdf")}, QDir::Files, QDir::Name))
            docs.push_back(pdfEvents(QDir(jobs).filePath(f)));
        return docs;
    }
    // The preview windows open, oldest first.
    static Documents previews()
    {
        // Only visible windows count, since a closed one stays among the top-level widgets until
        // it is deleted.
        Documents docs;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<print::PreviewWindow *>(top); p && p->isVisible())
                docs.push_back(recordedEvents(p->document()));
        return docs;
    }
    // Forgets the outputs of a case.
    void clearOutputs()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<print::PreviewWindow *>(top))
                p->close();
        // Qt puts off the deletion of a window that deletes itself on close until control returns
        // to the event loop, which a test may not reach; this carries it out at once for all
        // receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString &dir : {jobs, pdfs}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        testsupport::clearMessages();
    }

    static void queue(const std::vector<Msg> &messages)
    {
        for (std::size_t i = 0; i < messages.size(); ++i)
            testsupport::answerButton(platform::dialogs::vbOK);
    }
    // The message boxes shown, as the expected list reads them.
    static void expectMessages(const std::vector<Msg> &expected)
    {
        std::vector<platform::dialogs::DialogRecord> shown;
        for (const platform::dialogs::DialogRecord &r : testsupport::messages())
            if (r.kind == platform::dialogs::DialogRecord::Kind::MsgBox)
                shown.push_back(r);
        // Ends this helper on a mismatch, so the loop below never reads past the shown list; the
        // calling test goes on.
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            // Only the part before the first % is compared, since a placeholder may be filled in
            // by the time the text is shown. A text such as "Printed %1 pages" would be checked as
            // "Printed ", one without a % in its full length.
            EXPECT_TRUE(
                shown[i].text.startsWith(texts::LoadResString(expected[i].text).section('%', 0, 0)))
                << shown[i].text.toStdString();
            if (expected[i].title) {
                EXPECT_EQ(shown[i].title, texts::LoadResString(expected[i].title));
            }
            EXPECT_EQ(shown[i].style, expected[i].style);
        }
    }

    // Presses Abort while the second event of the run is drawn.
    void abortDuringSecondEvent()
    {
        // Left standing, it would count as the first event, and Abort would come one event too
        // early.
        Forms::KRPProgressBar().PGText->clear(); // the last run's label
        // The hook keeps its own state between pumps: the different labels seen so far and whether
        // it has pressed. Labels A, A, B make the count 1, 1, 2, and the click comes at B. An
        // empty label is not counted.
        programProgress().onPump = [labels = QStringList(), pressed = false]() mutable {
            const QString label = Forms::KRPProgressBar().PGText->text();
            if (!label.isEmpty() && !labels.contains(label))
                labels << label;
            if (labels.size() == 2 && !pressed) {
                // Set before the click, so that a pump during the click cannot press again.
                pressed = true;
                Forms::KRPProgressBar().Command1->click();
            }
        };
    }

    QString jobs, pdfs, full, empty;
};

// Every command on a full and an empty grid, with no, one or two marked rows
// (never the row shown) and with the printer there or not: what it prints
// where, the marks afterwards, its messages, and PDFName emptied.
TEST_F(PrintCommandsTest, EachCommandsOutputMarksAndMessages)
{
    enum class Marks { None, Some };        // Some: one and two marked rows
    enum class Printer { On, Off, Either }; // Either: both
    enum class Out { Nothing, ToPrinter, ToPreview, ToPdf };
    enum class Events { NoEvents, Shown, Marked, All };
    enum class After { Kept, Cleared };
    struct Case {
        const Command &command;
        bool fullGrid;
        Marks marks;
        Printer printer;
        Out out;
        Events events;
        After after;
        std::vector<Msg> messages;
    };
    using enum Printer;
    using enum Out;
    using enum Events;
    using enum After;
    const Marks None = Marks::None, Some = Marks::Some;
    // The order of the checks shows in the rows for an empty grid without a printer: PDTSE reports
    // the printer first, toolbar 8 the grid. Where the printer does not matter or is there, an
    // empty grid gives NoEvent for the menu's this-or-selected commands and NothingPrinted for its
    // all-events commands.
    const Case cases[] = {
        {PDTSE, true, None, On, ToPrinter, Shown, Cleared, {Completed}},
        {PDTSE, true, Some, On, ToPrinter, Marked, Cleared, {Completed}},
        {PDTSE, true, Some, Off, Nothing, NoEvents, Kept, {NoPrinter}},
        {PDTSE, false, None, On, Nothing, NoEvents, Kept, {NoEvent}},
        {PDTSE, false, None, Off, Nothing, NoEvents, Kept, {NoPrinter}},
        {PDPAE, true, None, On, ToPrinter, All, Kept, {Completed}},
        {PDPAE, true, Some, On, ToPrinter, All, Kept, {Completed}},
        {PDPAE, true, Some, Off, Nothing, NoEvents, Kept, {NoPrinter}},
        {PDPAE, false, None, On, Nothing, NoEvents, Kept, {NothingPrinted}},
        {PDPAE, false, None, Off, Nothing, NoEvents, Kept, {NoPrinter}},
        {PDPRTSE, true, None, Either, ToPreview, Shown, Kept, {}},
        {PDPRTSE, true, Some, Either, ToPreview, Marked, Kept, {}},
        {PDPRTSE, false, None, Either, Nothing, NoEvents, Kept, {NoEvent}},
        {PDPRAll, true, Some, Either, ToPreview, All, Kept, {}},
        {PDPRAll, false, None, Either, Nothing, NoEvents, Kept, {NothingPrinted}},
        {PDFTSE, true, None, Either, ToPdf, Shown, Kept, {Completed}},
        {PDFTSE, true, Some, Either, ToPdf, Marked, Kept, {Completed}},
        {PDFTSE, false, None, Either, Nothing, NoEvents, Kept, {NoEvent}},
        {PDFAll, true, Some, Either, ToPdf, All, Kept, {Completed}},
        {PDFAll, false, None, Either, Nothing, NoEvents, Kept, {NothingPrinted}},
        {Toolbar6, true, None, Either, ToPreview, Shown, Kept, {}},
        {Toolbar6, true, Some, Either, ToPreview, Marked, Cleared, {}},
        {Toolbar6, false, None, Either, Nothing, NoEvents, Kept, {EmptyGrid}},
        {Toolbar7, true, None, Either, ToPdf, Shown, Kept, {Completed}},
        {Toolbar7, true, Some, Either, ToPdf, Marked, Cleared, {Completed}},
        {Toolbar7, false, None, Either, Nothing, NoEvents, Kept, {EmptyGrid}},
        {Toolbar8, true, None, On, ToPrinter, Shown, Kept, {Completed}},
        {Toolbar8, true, Some, On, ToPrinter, Marked, Cleared, {Completed}},
        {Toolbar8, true, Some, Off, Nothing, NoEvents, Kept, {NoPrinter}},
        {Toolbar8, false, None, On, Nothing, NoEvents, Kept, {EmptyGrid}},
        {Toolbar8, false, None, Off, Nothing, NoEvents, Kept, {EmptyGrid}},
    };
    // The cases without a printer need a machine that has no default one. Elsewhere they are
    // dropped, and an Either case still has its run with the printer on.
    const bool canTestNoPrinter = !ui::hasDefaultPrinter();
    if (!canTestNoPrinter)
        std::cout << "this machine has a default printer: the cases without one are left out\n";
    const print::PrinterChoice printerOn = print::PrinterChoice::file(jobs);
    const print::PrinterChoice printerOff =
        print::PrinterChoice::named(QStringLiteral("No such printer"));
    // No file has this name: a command that took PDFName as it found it would create stale.PDF and
    // fail the folder check.
    const QString stale = platform::fs::Paths::join(pdfs, QStringLiteral("stale.PDF"));

    // The empty grid's cases first, while the browser has shown no event yet
    // (once it has, its panel keeps that event when a folder lists none).
    std::vector<const Case *> ordered;
    for (bool full : {false, true})
        for (const Case &c : cases)
            if (c.fullGrid == full)
                ordered.push_back(&c);
    for (const Case *cp : ordered)
        for (bool on : {true, false}) {
            const Case &c = *cp;
            // An Either case passes for both values of on, the others for one; runs without a
            // printer fall away where they cannot be tested.
            if ((c.printer == On && !on) || (c.printer == Off && on) || (!on && !canTestNoPrinter))
                continue;
            for (int marks : c.marks == Some ? std::vector{1, 2} : std::vector{0}) {
                SCOPED_TRACE(
                    QStringLiteral("%1, %2 grid, %3 marks, printer %4")
                        .arg(QString::fromUtf8(c.command.name), c.fullGrid ? "full" : "empty")
                        .arg(marks)
                        .arg(on ? "on" : "off")
                        .toStdString());
                ASSERT_TRUE(print::PrinterSetup::setChoice(on ? printerOn : printerOff));
                // full is the fixture's folder here; the loop variable of that name ended with the
                // sorting above.
                KRPPresentVX300 &w = browse(c.fullGrid ? full : empty);
                clearOutputs();
                const QList<int> marked = markOthers(w, marks);
                // The menu's PDF commands ask for a name even on an empty grid, while toolbar 7
                // refuses before asking, so no path is scripted for that case.
                const bool asksName = c.command.pdf && c.messages != std::vector{EmptyGrid};
                const QString pdf = platform::fs::Paths::join(pdfs, QStringLiteral("report"));
                if (c.command.pdf)
                    w.PDFName->setText(stale); // left behind by an earlier run
                if (asksName)
                    testsupport::answerPath(pdf);
                queue(c.messages);

                c.command.run(w);

                // The expected events are worked out from the grid after the run, using the rows
                // saved in marked, so it does not matter whether the command cleared the marks.
                // With row 1 shown and rows 2 and 3 marked, Marked gives the events of rows 2 and
                // 3 only.
                QList<int> events;
                if (c.events == Shown)
                    events << eventAt(w, shownRow(w));
                for (int r = 1; r <= common::Event_List_Count; ++r)
                    if (c.events == All || (c.events == Marked && marked.contains(r)))
                        events << eventAt(w, r);
                EXPECT_EQ(printerJobs(), c.out == ToPrinter ? oneJobPerEvent(events) : Documents{});
                EXPECT_EQ(previews(), c.out == ToPreview ? Documents{events} : Documents{});
                // The scripted name had no extension, so report.PDF also shows that one was added;
                // any other file, stale.PDF included, fails.
                EXPECT_EQ(allEntries(pdfs),
                          c.out == ToPdf ? QStringList{"report.PDF"} : QStringList{});
                if (c.out == ToPdf) {
                    EXPECT_EQ(pdfEvents(pdf + QStringLiteral(".PDF")), events);
                }
                EXPECT_EQ(markedRows(w), c.after == Kept ? marked : QList<int>{});
                expectMessages(c.messages);
                if (asksName) {
                    // The file dialog has to come before any message box, so its record is the
                    // first.
                    const platform::dialogs::DialogRecord &d = testsupport::messages().front();
                    EXPECT_EQ(d.kind, platform::dialogs::DialogRecord::Kind::SaveFile);
                    EXPECT_EQ(d.title, QStringLiteral("Create PDF"));
                    EXPECT_EQ(d.filter, QStringLiteral("Adobe PDF (*.PDF) |*.PDF"));
                    EXPECT_EQ(d.defaultText, w.lstfolders->Path());
                }
                EXPECT_EQ(w.PDFName->text(), QString());
            }
        }
}

// Abort pressed while the second event is drawn: no completion message; a
// PDF of that name keeps its bytes; the printer has the first event's job;
// the marks as each command leaves them after an abort.
TEST_F(PrintCommandsTest, AbortBetweenEventsReportsNothingAndKeepsAnOldPdf)
{
    struct Case {
        const Command &command;
        int marks;
        int printerJobs;
        bool marksKept;
    };
    // A run over marked rows needs two of them to have a second event. Each event is its own
    // printer job, so one is out by the time of the abort, while a PDF is not written at all.
    // PDTSE and toolbar 7 clear the marks even so; toolbar 8 waits for completion and keeps them.
    for (const Case c :
         {Case{PDFAll, 0, 0, true}, Case{Toolbar7, 2, 0, false}, Case{PDFTSE, 2, 0, true},
          Case{PDTSE, 2, 1, false}, Case{Toolbar8, 2, 1, true}, Case{PDPAE, 0, 1, true}}) {
        SCOPED_TRACE(c.command.name);
        KRPPresentVX300 &w = browse(full);
        clearOutputs();
        const QList<int> marked = markOthers(w, c.marks);
        const QString old = platform::fs::Paths::join(pdfs, QStringLiteral("old.PDF"));
        ASSERT_TRUE(platform::fs::writeFileAtomic(old, "the report of last week"));
        if (c.command.pdf)
            testsupport::answerPath(old);
        abortDuringSecondEvent();

        c.command.run(w);
        programProgress().onPump = nullptr;

        expectMessages({});
        EXPECT_EQ(fileBytes(old), QByteArray("the report of last week"));
        // Nothing else may be left beside it, not even a hidden partial file.
        EXPECT_EQ(allEntries(pdfs), QStringList{"old.PDF"});
        EXPECT_EQ(int(printerJobs().size()), c.printerJobs);
        EXPECT_EQ(markedRows(w), c.marksKept ? marked : QList<int>{});
        EXPECT_EQ(w.PDFName->text(), QString());
    }
}

// No usable PDF name, in English and German: "Invalid file!", nothing
// printed, marks kept, PDFName empty. An existing file chosen is checked,
// not emptied.
TEST_F(PrintCommandsTest, NoUsablePdfNamePrintsNothing)
{
    struct Case {
        const char *what;
        const Command &command;
        texts::Language language;
        std::function<void(const QString &pdfs)> answer;
    };
    const auto cancel = [](const QString &) { testsupport::answerCancel(); };
    const auto missingFolder = [](const QString &pdfs) {
        testsupport::answerPath(pdfs + "/gone/x.PDF");
    };
    const auto folderName = [](const QString &pdfs) { testsupport::answerPath(pdfs + "/sub.PDF"); };
    for (const Case &c : {Case{"cancel", PDFTSE, texts::Language::English, cancel},
                          Case{"cancel", PDFAll, texts::Language::German, cancel},
                          Case{"cancel", Toolbar7, texts::Language::English, cancel},
                          Case{"missing folder", PDFAll, texts::Language::English, missingFolder},
                          Case{"a folder's name", Toolbar7, texts::Language::German, folderName}}) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.command.name);
        texts::setTableLanguage(c.language);
        KRPPresentVX300 &w = browse(full);
        clearOutputs();
        // Made afresh in each round because clearOutputs removes it; it is the PDF name already
        // taken by a folder.
        ASSERT_TRUE(QDir(pdfs).mkdir(QStringLiteral("sub.PDF")));
        const QList<int> marked = markOthers(w, 1);
        c.answer(pdfs);
        queue({InvalidFile});

        c.command.run(w);

        expectMessages({InvalidFile});
        // expectMessages compares with the language in force, so this pins the box to the language
        // the case asked for.
        EXPECT_EQ(testsupport::messages().back().text, texts::tableText(c.language, 1285));
        EXPECT_TRUE(printerJobs().empty());
        EXPECT_TRUE(previews().empty());
        EXPECT_TRUE(allEntries(pdfs).isEmpty());
        EXPECT_EQ(markedRows(w), marked);
        EXPECT_EQ(w.PDFName->text(), QString());
    }
    // The language holds beyond this test, so later ones need English back.
    texts::setTableLanguage(texts::Language::English);
}

// Whatever way a PDF command ended — written, aborted, cancelled, or failed
// with the driver's own message — the next print goes to the printer and the
// PDF stays as that command left it.
TEST_F(PrintCommandsTest, AfterAnyPdfCommandTheNextPrintGoesToThePrinter)
{
    struct Case {
        const char *what;
        const Command &command;
        // Runs before the command and sets up how it will end, by a scripted answer, a hook in the
        // progress window or both.
        std::function<void(PrintCommandsTest &, const QString &pdf)> during;
        std::vector<Msg> messages;
    };
    const auto nothing = [](PrintCommandsTest &, const QString &pdf) {
        testsupport::answerPath(pdf);
    };
    const auto abort = [](PrintCommandsTest &t, const QString &pdf) {
        testsupport::answerPath(pdf);
        t.abortDuringSecondEvent();
    };
    const auto cancel = [](PrintCommandsTest &, const QString &) { testsupport::answerCancel(); };
    // The PDF's folder goes away while the pages are drawn: the file cannot be written.
    const auto removeFolder = [](PrintCommandsTest &, const QString &pdf) {
        // The folder exists when the name is checked, so the command gets past that and fails only
        // when it writes. The hook runs after this function has returned, so it holds sub by
        // value.
        const QString sub = QFileInfo(pdf).absolutePath() + QStringLiteral("/going");
        QDir().mkpath(sub);
        testsupport::answerPath(sub + QStringLiteral("/x.PDF"));
        programProgress().onPump = [sub] { QDir(sub).removeRecursively(); };
    };
    const Msg PdfFailed{1572, 0, platform::dialogs::vbCritical};
    for (const Case &c :
         {Case{"written", PDFTSE, nothing, {Completed}},
          Case{"written", Toolbar7, nothing, {Completed}}, Case{"aborted", PDFAll, abort, {}},
          Case{"cancelled", Toolbar7, cancel, {InvalidFile}},
          Case{"failed", PDFAll, removeFolder, {PdfFailed}}}) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.command.name);
        KRPPresentVX300 &w = browse(full);
        clearOutputs();
        const QString pdf = platform::fs::Paths::join(pdfs, QStringLiteral("events.PDF"));
        c.during(*this, pdf);
        queue(c.messages);
        c.command.run(w);
        programProgress().onPump = nullptr;
        expectMessages(c.messages);
        // Taken before the second print, to show that it neither changes the PDF nor makes
        // another.
        const QStringList pdfsAfter = allEntries(pdfs);
        const QByteArray written = fileBytes(pdf);

        testsupport::clearMessages();
        queue({Completed});
        // No row is marked, so this prints the event shown. If the PDF command had left its output
        // set to a file, no printer job would turn up here.
        PDTSE.run(w);

        expectMessages({Completed});
        EXPECT_EQ(printerJobs(), Documents{{eventAt(w, shownRow(w))}});
        EXPECT_EQ(allEntries(pdfs), pdfsAfter);
        EXPECT_EQ(fileBytes(pdf), written);
    }
}

// The event in memory is the last one a run read, not the one shown: a
// print of this event reads the shown one again.
TEST_F(PrintCommandsTest, ThisEventIsTheOneShownAfterARunReadOthers)
{
    KRPPresentVX300 &w = browse(full);
    clearOutputs();
    PDPRAll.run(w);
    ASSERT_EQ(previews().size(), 1u);
    // The case proves something only if the event in memory really differs from the one shown,
    // hence the ASSERT.
    ASSERT_NE(common::Event_Header.Event_Number.toInt(), eventAt(w, shownRow(w)));
    clearOutputs();
    queue({Completed});
    PDTSE.run(w);
    EXPECT_EQ(printerJobs(), Documents{{eventAt(w, shownRow(w))}});
}

// Setup Printer opens the print layer's dialog: an answer becomes the
// printer choice; Cancel changes nothing and says nothing.
TEST_F(PrintCommandsTest, SetupPrinterKeepsTheDialogsChoice)
{
    KRPPresentVX300 &w = browse(full);
    // The raw pointer is for asking the dialog afterwards; ownership goes to PrinterSetup in the
    // next statement. It must not be used once the earlier dialog is put back at the end.
    auto *scripted = new print::ScriptedSetupDialog;
    std::unique_ptr<print::SetupDialog> previous =
        print::PrinterSetup::setDialog(std::unique_ptr<print::SetupDialog>(scripted));
    const print::PrinterChoice other = print::PrinterChoice::file(pdfs);
    scripted->answer(other);
    // Answers are used in order: the first trigger gets the new choice, the second Cancel.
    scripted->answerCancel();

    w.PDSP->trigger();
    EXPECT_EQ(scripted->lastShown(), print::PrinterChoice::file(jobs));
    EXPECT_EQ(print::PrinterSetup::choice(), other);
    w.PDSP->trigger();
    EXPECT_EQ(print::PrinterSetup::choice(), other);

    EXPECT_EQ(scripted->asked(), 2);
    EXPECT_EQ(scripted->unexpected(), 0);
    EXPECT_TRUE(testsupport::messages().empty());
    // The dialog is shared beyond this test, so the one found at the start is handed back for
    // later ones.
    print::PrinterSetup::setDialog(std::move(previous));
}
