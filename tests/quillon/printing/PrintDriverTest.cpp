// The print driver's runs on the browser's grid of generated events, with
// pages that only log which event they drew: which events become pages, how
// the documents are finished, Abort, and the runs' messages.
#include "tests/quillon/printing/DriverFixture.h"

#include "platform/print/ui/PrinterSetup.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace drivertest;

namespace {

// Page routines that write the event's file name on a page of the module's
// document and log it, letting events run once as a page start does.
printing::PageRoutines loggedPages(QStringList &log, int &started)
{
    auto page = [&log, &started](const char *kind) {
        return [&log, &started, kind](reports::ReportModule &m, bool, bool First_Page) {
            ++started;
            print::PageDoc &doc = First_Page ? m.newDocument() : *m.Report_Doc();
            const QString cm = QStringLiteral("1 cm");
            if (First_Page)
                doc.AddFirstPage(cm, cm, cm, cm);
            else
                doc.AddPageTemplate();
            m.inputs().progress->show();
            doc.AddTextAt(QFileInfo(common::Current_File).fileName(), 0, 0);
            m.inputs().progress->pumpEvents();
            log << QStringLiteral("%1 %2").arg(QString::fromUtf8(kind),
                                               QFileInfo(common::Current_File).fileName());
        };
    };
    return {page("portrait"), page("landscape"), page("bar portrait"), page("bar landscape")};
}

class PrintDriverTest : public DriverTest {
protected:
    KRPPresentVX300 &openLogged() { return openDriver(loggedPages(log, pagesStarted)); }
    QString pdfPath() const { return path(QStringLiteral("report.pdf")); }
    void corrupt(const QString &file) { putBytes(file, QByteArray(40, 'x')); }
    fx::Event typed(int number, std::uint8_t type)
    {
        fx::WaveformSpec s = browsetest::waveform(std::uint16_t(number), {});
        s.eventType = type;
        return fx::makeWaveform(s);
    }
};

} // namespace

// Runs that draw no page finish nothing and say so once, in the user's language.
TEST_F(PrintDriverTest, RunsWithoutAPageFinishNothingAndSaySo)
{
    struct Case {
        const char *what;
        int waveforms, zeroC;
        bool selected;
        texts::Language language;
    };
    KRPPresentVX300 &w = openLogged();
    for (const Case c : {Case{"empty grid", 0, 0, false, texts::Language::English},
                         Case{"none marked", 3, 0, true, texts::Language::German},
                         Case{"only 0C events", 0, 2, false, texts::Language::English}}) {
        SCOPED_TRACE(c.what);
        useFolder(QString::fromUtf8(c.what));
        putWaveforms(c.waveforms);
        for (int i = 0; i < c.zeroC; ++i)
            put(name(10 + i), typed(10 + i, 0x0C));
        texts::setTableLanguage(c.language);
        rebrowse(w);
        ASSERT_EQ(common::Event_List_Count, c.waveforms + c.zeroC);
        testsupport::clearMessages();
        log.clear();
        expectMessage();
        const printing::RunResult r =
            c.selected ? driver->Print_Selected_VX300(true) : driver->Print_All_VX300(true);
        EXPECT_EQ(r.pages, 0);
        EXPECT_FALSE(r.succeeded());
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        EXPECT_EQ(driver->Report_Doc(), nullptr);
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, texts::tableText(c.language, 1502));
    }
    texts::setTableLanguage(texts::Language::English);
}

// A preview run collects the marked events as one document, shown once after
// the last; the finished document leaves the module, so finishing again
// shows nothing stale.
TEST_F(PrintDriverTest, PreviewShowsTheMarkedEventsAsOneDocumentOnce)
{
    putWaveforms(4);
    KRPPresentVX300 &w = openLogged();
    mark(w, {1, 2, 4});
    const printing::RunResult r = driver->Print_Selected_VX300(true);
    EXPECT_EQ(log, QStringList({"portrait EV001.VXZ", "portrait EV002.VXZ", "portrait EV004.VXZ",
                                "preview 3"}));
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.pages, 3);
    EXPECT_EQ(driver->Report_Doc(), nullptr);
    EXPECT_FALSE(Forms::KRPProgressBar().isVisible());

    expectMessage();
    const printing::RunResult again = driver->Finish_Printout(true);
    EXPECT_EQ(destinations.jobs.size(), 1u);
    EXPECT_FALSE(again.succeeded());
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1502));
}

TEST_F(PrintDriverTest, PrinterRunPrintsEachEventRightAfterItsPage)
{
    putWaveforms(3);
    openLogged();
    const printing::RunResult r = driver->Print_All_VX300(false);
    EXPECT_EQ(log, QStringList({"portrait EV001.VXZ", "print 1", "portrait EV002.VXZ", "print 1",
                                "portrait EV003.VXZ", "print 1"}));
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.pages, 3);
}

// The loaded event (the analysis window's commands): one page, its air-only
// flag kept for the landscape pages, and bar graphs and the landscape mode
// dispatched by type.
TEST_F(PrintDriverTest, ThisEventGoesToThePageOfItsTypeAndOrientation)
{
    put(name(1), fx::makeWaveform(browsetest::waveform(1, {})));
    fx::BarSpec bar;
    bar.eventNumber = 2;
    put(name(2), fx::makeBarGraph(bar));
    openLogged();
    struct Case {
        int file;
        const char *mode;
        const char *page;
    };
    for (const Case c :
         {Case{1, "Portrait", "portrait"}, Case{1, "Landscape", "landscape"},
          Case{2, "Portrait", "bar portrait"}, Case{2, "portrait", "bar landscape"}}) {
        SCOPED_TRACE(c.page);
        log.clear();
        common::Settings_Cache.Print_Mode = QString::fromUtf8(c.mode);
        common::Current_File = path(name(c.file));
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX300_Event(), common::ReadOk);
        const printing::RunResult r = driver->Print_This_VX300(true, true, 0, true);
        EXPECT_TRUE(driver->Air_Only_Filter());
        EXPECT_EQ(log,
                  QStringList({QStringLiteral("%1 %2").arg(c.page, name(c.file)), "preview 1"}));
        EXPECT_TRUE(r.succeeded());
    }
}

// A PDF run writes one file of every page, to the name PDFName held when the
// run began, and shows nothing.
TEST_F(PrintDriverTest, PdfRunWritesOneFileOfAllPagesToTheNameTakenAtTheStart)
{
    putWaveforms(3);
    KRPPresentVX300 &w = openLogged();
    w.PDFName->setText(pdfPath());
    const QString other = path(QStringLiteral("other.pdf"));
    progress.onPump = [&w, &other] { w.PDFName->setText(other); };
    const printing::RunResult r = driver->Print_All_VX300(true);
    EXPECT_TRUE(r.succeeded());
    EXPECT_TRUE(destinations.jobs.empty());
    EXPECT_EQ(pdfPages(pdfPath()), 3);
    EXPECT_FALSE(QFile::exists(other));
    const QString text = pdfText(pdfPath());
    EXPECT_LT(text.indexOf("EV001.VXZ"), text.indexOf("EV002.VXZ"));
    EXPECT_LT(text.indexOf("EV002.VXZ"), text.indexOf("EV003.VXZ"));
    EXPECT_GE(text.indexOf("EV001.VXZ"), 0);
}

// Abort pressed inside a page: that event's document is dropped, the run
// stops, nothing is written or shown and no message comes.
TEST_F(PrintDriverTest, AbortDropsTheDocumentAndStopsTheRun)
{
    struct Case {
        const char *what;
        bool pdf, preview;
        int abortAt;
        int pagesDrawn;
        std::size_t jobs;
    };
    KRPPresentVX300 &w = openLogged();
    for (const Case c : {Case{"PDF, last event", true, true, 3, 3, 0},
                         Case{"PDF, middle event", true, true, 2, 2, 0},
                         Case{"preview, middle event", false, true, 2, 2, 0},
                         Case{"printer, middle event", false, false, 2, 2, 1}}) {
        SCOPED_TRACE(c.what);
        useFolder(QString::fromUtf8(c.what));
        putWaveforms(3);
        rebrowse(w);
        w.PDFName->setText(c.pdf ? pdfPath() : QString());
        log.clear();
        destinations.jobs.clear();
        pagesStarted = 0;
        pressed = false;
        abortDuringEvent(c.abortAt);
        const printing::RunResult r = driver->Print_All_VX300(c.preview);
        EXPECT_TRUE(r.aborted);
        EXPECT_FALSE(r.succeeded());
        EXPECT_EQ(pagesStarted, c.pagesDrawn);
        EXPECT_EQ(destinations.jobs.size(), c.jobs);
        EXPECT_FALSE(QFile::exists(pdfPath()));
        EXPECT_EQ(driver->Report_Doc(), nullptr);
        EXPECT_FALSE(Forms::KRPProgressBar().isVisible());
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

// A folder at the root of the drive is joined without a second separator.
TEST_F(PrintDriverTest, FolderAtTheDriveRootIsJoinedWithOneSeparator)
{
    folder = platform::fs::Paths::root();
    put(name(1), fx::makeWaveform(browsetest::waveform(1, {})));
    openLogged();
    ASSERT_EQ(common::Event_List_Count, 1);
    QStringList files;
    printing::PageRoutines onlyFiles;
    onlyFiles.portrait = [&files](reports::ReportModule &, bool, bool) {
        files << common::Current_File;
    };
    driver = std::make_unique<printing::PrintDriver>(*module, events, onlyFiles);
    expectMessage(); // the page drew nothing: nothing printed
    driver->Print_All_VX300(true);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0], platform::fs::Paths::join(folder, name(1)));
    EXPECT_FALSE(files[0].contains(QLatin1String("//")));
    EXPECT_TRUE(QFile::exists(files[0]));
}

// A "0C" event draws no page and the run goes on; as the first event of a
// preview run the next event's page still opens the document.
TEST_F(PrintDriverTest, EventOfAnotherTypeDrawsNoPageAndTheRunGoesOn)
{
    put(name(1), typed(1, 0x0C));
    putWaveforms(2, 2);
    openLogged();
    ASSERT_EQ(common::Event_List_Count, 3);
    const printing::RunResult r = driver->Print_All_VX300(true);
    EXPECT_EQ(log, QStringList({"portrait EV002.VXZ", "portrait EV003.VXZ", "preview 2"}));
    EXPECT_TRUE(r.succeeded());
}

// Files that cannot be read any more are skipped, also as the last row, and
// one message counts them.
TEST_F(PrintDriverTest, UnreadableFilesAreSkippedAndCountedInOneMessage)
{
    putWaveforms(4);
    openLogged();
    corrupt(name(2));
    corrupt(name(4));
    expectMessage();
    const printing::RunResult r = driver->Print_All_VX300(true);
    EXPECT_EQ(log, QStringList({"portrait EV001.VXZ", "portrait EV003.VXZ", "preview 2"}));
    EXPECT_EQ(r.unreadable, 2);
    EXPECT_EQ(r.pages, 2);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1501).arg(2));
}

// A PDF that cannot be written or a printer that refuses: the file (for a
// PDF) and the reason are shown in the user's language, the run stops and
// does not succeed; no file is left.
TEST_F(PrintDriverTest, FailureToFinishIsReportedWithItsReason)
{
    putWaveforms(2);
    KRPPresentVX300 &w = openLogged();
    const QString missing =
        path(QStringLiteral("no such folder/report %2.pdf")); // "%2" stays as it is
    w.PDFName->setText(missing);
    printing::RunResult r;
    for (const auto &[language, text] :
         {std::pair{texts::Language::English,
                    QStringLiteral("The PDF file %1 could not be written: %2")},
          std::pair{texts::Language::German,
                    QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden: %2")}}) {
        texts::setTableLanguage(language);
        testsupport::clearMessages();
        expectMessage();
        r = driver->Print_All_VX300(true);
        EXPECT_TRUE(r.failed);
        EXPECT_FALSE(r.succeeded());
        EXPECT_EQ(r.error, QStringLiteral("No such file or directory"));
        EXPECT_FALSE(QFile::exists(missing));
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, text.arg(missing, r.error));
    }
    texts::setTableLanguage(texts::Language::English);

    testsupport::clearMessages();
    w.PDFName->setText(QString());
    destinations.answer = print::Result::failed(QStringLiteral("printer offline"));
    log.clear();
    expectMessage();
    r = driver->Print_All_VX300(false);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(log, QStringList({"portrait EV001.VXZ", "print 1"}));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1504).arg("printer offline"));
}

// Through the program's own printer with the choice "Print to File": one
// file per event, numbered upwards, each of one page.
TEST_F(PrintDriverTest, PrinterRunToFileWritesOneNumberedFilePerEvent)
{
    putWaveforms(3);
    openLogged();
    const QString jobs = path(QStringLiteral("jobs"));
    QDir().mkpath(jobs);
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
    module = std::make_unique<reports::ReportModule>(
        module->inputs(), printing::documentFactory(printing::programDestinations()));
    driver =
        std::make_unique<printing::PrintDriver>(*module, events, loggedPages(log, pagesStarted));
    const printing::RunResult r = driver->Print_All_VX300(false);
    EXPECT_TRUE(r.succeeded()) << r.error.toStdString();
    EXPECT_EQ(QDir(jobs).entryList(QDir::Files),
              QStringList({"Print-001.pdf", "Print-002.pdf", "Print-003.pdf"}));
    for (int i = 1; i <= 3; ++i) {
        const QString job =
            QDir(jobs).filePath(QStringLiteral("Print-%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(pdfPages(job), 1);
        EXPECT_TRUE(pdfText(job).contains(name(i)));
    }
}

// The pages show no message of their own: a chart whose standard cannot be
// read ends after its frames, the page is kept, and the driver says so with
// text 1327 in the run's language.
TEST_F(PrintDriverTest, AStandardThatCannotBeReadIsToldByTheDriver)
{
    putWaveforms(1);
    openDriver();
    module->inputs().text = [](int n) { return texts::tableText(texts::Language::German, n); };
    common::Settings_Cache.FreqPlot = QStringLiteral("NO SUCH STANDARD");
    expectMessage();
    const printing::RunResult r = driver->Print_All_VX300(false);
    EXPECT_TRUE(r.succeeded());
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::tableText(texts::Language::German, 1327));
}
