// The sweep over location folders in a sandbox: fixture events stored through the
// library, a call database made by the call-database library, the real report pages.
#include "tests/marrowby/SweepFixture.h"

#include "common/calldb/CallDb.h"
#include "marrowby/BackgroundEvent.h"
#include "marrowby/CsvFiles.h"
#include "marrowby/SweepState.h"
#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/ServiceReports.h"
#include "platform/clock/Clock.h"
#include "support/SyncRecorder.h"

#include <algorithm>

#include <QProcess>
#include <QRegularExpression>

#include <QFileInfo>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace marrowby::test {
namespace {

QStringList summaryLines(const QString &folder)
{
    QString text = QString::fromUtf8(fileBytes(folder + QStringLiteral("/WWW/QLNSummary.CSV")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isPdf(const QString &path)
{
    return fileBytes(path).startsWith("%PDF");
}

TEST_F(SweepCase, OnlyTheNewEventGetsItsReportStampAndCsvAndEveryEventItsSummaryRow)
{
    const QString f = makeFolder(QStringLiteral("North"));
    writeWaveform(f, QStringLiteral("A.VXZ"), 1);
    writeWaveform(f, QStringLiteral("B.VXZ"), 2);
    writeText(f + QStringLiteral("/WWW/A.pdf"), "report of A");
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    // The stamp finds its row without regard to letter case.
    writeDatabase({location(windowsFolder(QStringLiteral("North")))}, {{QStringLiteral("ACME")}},
                  {QStringLiteral("c:\\sites\\NORTH")});

    const QDateTime before = platform::clock::Now();
    sweep();
    const QDateTime after = platform::clock::Now();

    EXPECT_EQ(fileBytes(f + QStringLiteral("/WWW/A.pdf")), "report of A")
        << "an existing report is kept";
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/B.pdf")));
    EXPECT_EQ(filesIn(f + QStringLiteral("/Waveform")), QStringList{QStringLiteral("B.CSV")});
    const QString stamp = lastMod(QStringLiteral("c:\\sites\\NORTH"));
    EXPECT_TRUE(stamp == calldb::stampText(before) || stamp == calldb::stampText(after))
        << stamp.toStdString();

    const QStringList lines = summaryLines(f);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"File Name\",\"Event #\"")));
    // the paths as the location stores them
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"C:\\SITES\\North\\A.VXZ\",1,")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\"C:\\SITES\\North\\WWW\\A.pdf\"")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"C:\\SITES\\North\\B.VXZ\",2,")));
    EXPECT_EQ(lines[3], QStringLiteral("\" \""));
    EXPECT_EQ(lines[4], QStringLiteral("\"end of data\""));
    EXPECT_EQ(view.controls, (std::vector<bool>{false, true}))
        << "the controls are off during the sweep";
    EXPECT_EQ(view.countdown, std::vector<bool>{false});
    EXPECT_EQ(view.statuses.first(), QStringLiteral("Servicing Dunmere Folders = 1"));
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Folders remaining = 0"));

    // The whole file is the writer's own, event by event in listing order (the header
    // with the first row only), with each event's report path.
    const QByteArray swept = fileBytes(f + QStringLiteral("/WWW/QLNSummary.CSV"));
    Summary_Csv.open(f);
    int mode = 1;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
        Current_File = f + '/' + name + QStringLiteral(".VXZ");
        Stored_File = QStringLiteral("C:\\SITES\\North\\") + name + QStringLiteral(".VXZ");
        Stored_PDFName = QStringLiteral("C:\\SITES\\North\\WWW\\") + name + QStringLiteral(".pdf");
        Summary_Only = QStringLiteral("Yes");
        Read_VX300_Event();
        Write_Summary_Line(std::exchange(mode, 2));
    }
    Summary_Csv.close();
    ASSERT_TRUE(Summary_Csv.commit());
    EXPECT_EQ(swept, fileBytes(f + QStringLiteral("/WWW/QLNSummary.CSV")));
    EXPECT_TRUE(swept.endsWith("\"end of data\"\r\n"));

    // The second sweep finds every report: nothing is made or stamped again.
    const QByteArray reportB = fileBytes(f + QStringLiteral("/WWW/B.pdf"));
    writeDatabase({location(windowsFolder(QStringLiteral("North")))}, {{QStringLiteral("ACME")}},
                  {QStringLiteral("c:\\sites\\NORTH")});
    sweep();
    EXPECT_EQ(lastMod(QStringLiteral("c:\\sites\\NORTH")), QStringLiteral("NONE"));
    EXPECT_EQ(fileBytes(f + QStringLiteral("/WWW/B.pdf")), reportB);
    EXPECT_EQ(summaryLines(f).size(), 5);
}

// The files of a pass (waveform CSVs, reports, the summary) are staged and put in
// place together: one sync of all their bytes, then the renames and one flush of each
// folder; no file is synced on its own. The state file's own syncs go by fdatasync,
// which the recorder leaves out.
TEST_F(SweepCase, EachPassSyncsItsFilesOnceAndFlushesEachFolderOnce)
{
    const QStringList sites = {QStringLiteral("East"), QStringLiteral("West")};
    std::vector<CallRow> rows;
    for (const QString &site : sites) {
        const QString f = makeFolder(site);
        for (int n : {1, 2, 3})
            writeWaveform(f, QStringLiteral("E%1.VXZ").arg(n), n);
        rows.push_back(location(windowsFolder(site)));
    }
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    const auto native = [](const QString &site, const char *folder) {
        return QFile::encodeName(QFileInfo(platform::fs::Paths::root() + QStringLiteral("/SITES/") +
                                           site + '/' + QLatin1String(folder))
                                     .canonicalFilePath())
            .toStdString();
    };
    const auto expectedSyncs = [&](const char *firstFolder, const char *firstStaged) {
        std::vector<std::string> syncs;
        for (const QString &site : sites)
            syncs.insert(syncs.end(), {"syncfs " + native(site, firstFolder) + firstStaged,
                                       native(site, "WWW"), native(site, "Waveform")});
        return syncs;
    };
    writeDatabase(rows, {{QStringLiteral("ACME")}});
    synctest::clear();
    sweep();
    EXPECT_EQ(synctest::synced(), expectedSyncs("Waveform", "/E1.CSV.part0"));
    for (const QString &site : sites) {
        const QString f = platform::fs::Paths::root() + QStringLiteral("/SITES/") + site;
        EXPECT_EQ(filesIn(f + QStringLiteral("/Waveform")),
                  (QStringList{"E1.CSV", "E2.CSV", "E3.CSV"}));
        EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")),
                  (QStringList{"E1.pdf", "E2.pdf", "E3.pdf", "QLNSummary.CSV"}));
        EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/E3.pdf")));
    }

    // Nothing new: the summary alone, synced on its own, and its folder.
    writeDatabase(rows, {{QStringLiteral("ACME")}});
    synctest::clear();
    sweep();
    std::vector<std::string> summaryOnly;
    for (const QString &site : sites)
        summaryOnly.insert(summaryOnly.end(),
                           {native(site, "WWW") + "/QLNSummary.CSV.part0", native(site, "WWW")});
    EXPECT_EQ(synctest::synced(), summaryOnly);
}

// Puts a folder where a staged report goes, once the sweep has gone on to the next event:
// that report cannot be put in place when the folder's files are committed.
class BlockingView : public RecordingView {
public:
    QString blockAt, whenShown;
    void showPdfName(const QString &path) override
    {
        RecordingView::showPdfName(path);
        if (path == whenShown)
            QDir().mkpath(blockAt);
    }
};

TEST_F(SweepCase, AReportThatCannotBePutInPlaceIsLoggedAndStaysNew)
{
    const QString f = makeFolder(QStringLiteral("Blocked"));
    writeWaveform(f, QStringLiteral("E1.VXZ"), 1);
    writeWaveform(f, QStringLiteral("E2.VXZ"), 2);
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    BlockingView blocking;
    blocking.blockAt = f + QStringLiteral("/WWW/E1.pdf");
    blocking.whenShown = f + QStringLiteral("/WWW/E2.pdf");
    Serve_Files(blocking);
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/E2.pdf")));
    EXPECT_TRUE(QFileInfo(blocking.blockAt).isDir()) << "what stood there stays";
    EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")), (QStringList{"E2.pdf", "QLNSummary.CSV"}))
        << "no temporary file is left";
    const QString failure =
        QStringLiteral("Report of ") + f + QStringLiteral("/E1.VXZ not written");
    EXPECT_EQ(logText().count(failure), 1) << qPrintable(logText());

    QDir().rmdir(blocking.blockAt);
    sweep();
    EXPECT_TRUE(isPdf(blocking.blockAt)) << "still new: made at the next sweep";
    EXPECT_EQ(logText().count(QStringLiteral("Cleared: ") + failure), 1);
}

TEST_F(SweepCase, ALocationWithoutItsCustomerTakesTheMainProgramsUnits)
{
    const QString metric = makeFolder(QStringLiteral("Metric"));
    const QString orphan = makeFolder(QStringLiteral("NoCustomer"));
    writeWaveform(metric, QStringLiteral("1.VXZ"), 1);
    writeWaveform(orphan, QStringLiteral("1.VXZ"), 1);
    Customer mm{QStringLiteral("MET"), QStringLiteral("Metric Co")};
    mm.units = QStringLiteral("mm");
    writeDatabase(
        {location(metric, QStringLiteral("met")), location(orphan, QStringLiteral("GONE"))}, {mm});
    sweep();
    EXPECT_TRUE(summaryLines(metric)[0].contains(QStringLiteral("Radial  (mm/s)")));
    EXPECT_TRUE(summaryLines(orphan)[0].contains(QStringLiteral("Radial  (in/s)")))
        << "the main program's units, not the previous location's";
}

TEST_F(SweepCase, NamesMatchFromTheListingWithoutRegardToLetterCase)
{
    const QString f = makeFolder(QStringLiteral("Mixed"));
    writeWaveform(f, QStringLiteral("e1.vxz"), 1);
    writeBar(f, QStringLiteral("ab12-5.VXZ"), 5);
    writeWaveform(f, QStringLiteral("C3.VXC"), 3, 0x0A, fx::Kind::Vxc);
    writeWaveform(f, QStringLiteral("c3.vxz"), 3); // the same base name: one report for both
    writeText(f + QStringLiteral("/WWW/AB12-5.pdf"), "kept");
    writeText(f + QStringLiteral("/notes.txt"), "not an event");
    writeText(f + QStringLiteral("/E9.VX4"), "not swept");
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    writeDatabase({location(windowsFolder(QStringLiteral("Mixed")).toLower())},
                  {{QStringLiteral("ACME")}});

    sweep();

    EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")),
              (QStringList{"AB12-5.pdf", "C3.pdf", "E1.pdf", "QLNSummary.CSV"}));
    EXPECT_EQ(fileBytes(f + QStringLiteral("/WWW/AB12-5.pdf")), "kept")
        << "neither orphaned nor made again";
    EXPECT_EQ(filesIn(f + QStringLiteral("/Waveform")), (QStringList{"C3.CSV", "E1.CSV"}));
    EXPECT_EQ(summaryLines(f).size(), 7) << "header, four rows, the two closing lines";
}

TEST_F(SweepCase, OrphanedReportsAreDeletedWithTheirWaveformCsvWhenExportIsOn)
{
    for (const bool exportOn : {true, false}) {
        SCOPED_TRACE(exportOn);
        const QString f = makeFolder(exportOn ? QStringLiteral("On") : QStringLiteral("Off"));
        const QString bare =
            makeFolder(exportOn ? QStringLiteral("BareOn") : QStringLiteral("BareOff"));
        writeWaveform(f, QStringLiteral("K.VXH"), 1, 0x0A, fx::Kind::Vxh);
        writeText(f + QStringLiteral("/WWW/K.pdf"), "kept");
        writeText(f + QStringLiteral("/WWW/X.pdf"), "orphan");
        writeText(f + QStringLiteral("/Waveform/x.csv"), "orphan's csv");
        writeText(bare + QStringLiteral("/WWW/Y.PDF"), "orphan");
        writeText(bare + QStringLiteral("/WWW/QLNSummary.CSV"), "old summary");
        writeWaveform(f, QStringLiteral("N.VXZ"), 2); // new: its CSV only with export on
        saveStartupSetting(QStringLiteral("Waveform"),
                           exportOn ? QStringLiteral("1") : QStringLiteral("0"));
        writeDatabase({location(f), location(bare)}, {{QStringLiteral("ACME")}});

        sweep();

        EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")),
                  (QStringList{"K.pdf", "N.pdf", "QLNSummary.CSV"}));
        EXPECT_EQ(filesIn(f + QStringLiteral("/Waveform")),
                  exportOn ? QStringList{QStringLiteral("N.CSV")}
                           : QStringList{QStringLiteral("x.csv")});
        EXPECT_EQ(filesIn(bare + QStringLiteral("/WWW")), QStringList{})
            << "no event file: no summary, no reports";
    }
}

TEST_F(SweepCase, AMissingFolderIsSkippedAndAFolderListedTwiceIsSweptTwice)
{
    const QString f = makeFolder(QStringLiteral("Twice"));
    writeWaveform(f, QStringLiteral("1.VXZ"), 1);
    writeWaveform(f, QStringLiteral("2.VXZ"), 2);
    writeDatabase({location(windowsFolder(QStringLiteral("Gone"))),
                   location(windowsFolder(QStringLiteral("Twice"))),
                   location(windowsFolder(QStringLiteral("TWICE")))},
                  {{QStringLiteral("ACME")}});

    sweep();

    EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")),
              (QStringList{"1.pdf", "2.pdf", "QLNSummary.CSV"}));
    EXPECT_EQ(summaryLines(f).size(), 5);
    EXPECT_FALSE(QFileInfo::exists(platform::fs::Paths::root() + QStringLiteral("/SITES/Gone")));
    EXPECT_EQ(view.statuses.first(), QStringLiteral("Servicing Dunmere Folders = 3"));
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Folders remaining = 0"));
    EXPECT_FALSE(logText().contains(QStringLiteral("Gone")))
        << "a missing folder is skipped without a message";
}

TEST_F(SweepCase, FailuresAreContainedToTheirFolderOrEvent)
{
    // A folder whose "WWW" cannot be made, one whose summary cannot be written, one with
    // an event file that cannot be read and a type without a page.
    const QString blocked = makeFolder(QStringLiteral("Blocked"));
    writeWaveform(blocked, QStringLiteral("1.VXZ"), 1);
    writeText(blocked + QStringLiteral("/WWW"), "a file where the folder goes");
    const QString locked = makeFolder(QStringLiteral("Locked"));
    writeWaveform(locked, QStringLiteral("1.VXZ"), 1);
    QDir().mkpath(locked + QStringLiteral("/WWW/QLNSummary.CSV"));
    const QString odd = makeFolder(QStringLiteral("Odd"));
    writeText(odd + QStringLiteral("/0.VXZ"), QByteArray("not an event, ").repeated(8));
    writeWaveform(odd + QString(), QStringLiteral("1.VXZ"), 1, 0x0C);
    writeWaveform(odd, QStringLiteral("2.VXZ"), 2);
    writeDatabase({location(blocked), location(locked), location(odd)}, {{QStringLiteral("ACME")}},
                  {blocked, locked, odd});

    sweep();
    const QString stampAfterFirst = lastMod(odd);
    writeDatabase({location(blocked), location(locked), location(odd)}, {{QStringLiteral("ACME")}},
                  {blocked, locked, odd});
    sweep();

    const QString log = logText();
    EXPECT_EQ(log.count(QStringLiteral("Location folder not usable, skipped: ") + blocked), 1)
        << "a lasting failure is logged once";
    EXPECT_EQ(log.count(QStringLiteral("Summary not written: ") + locked +
                        QStringLiteral("/WWW/QLNSummary.CSV")),
              1);
    EXPECT_TRUE(isPdf(locked + QStringLiteral("/WWW/1.pdf")))
        << "the reports are made all the same";
    EXPECT_EQ(log.count(QStringLiteral("Event file not read, no report: ") + odd +
                        QStringLiteral("/0.VXZ")),
              1)
        << "recorded once, logged once";
    EXPECT_EQ(log.count(QStringLiteral("Event type without a report page, no report: ") + odd +
                        QStringLiteral("/1.VXZ")),
              1);
    EXPECT_EQ(filesIn(odd + QStringLiteral("/WWW")), (QStringList{"2.pdf", "QLNSummary.CSV"}));
    EXPECT_NE(stampAfterFirst, QStringLiteral("NONE"));
    EXPECT_EQ(lastMod(odd), QStringLiteral("NONE"))
        << "events without a report are not stamped again";
    EXPECT_EQ(view.controls.back(), true);
}

TEST_F(SweepCase, ALeftoverTemporaryFileIsRemovedAndAnUnreadDatabaseKeepsTheList)
{
    const QString f = makeFolder(QStringLiteral("Temp"));
    writeWaveform(f, QStringLiteral("1.VXZ"), 1);
    writeText(f + QStringLiteral("/WWW/1.pdf.part0"), "cut");
    writeText(f + QStringLiteral("/WWW/QLNSummary.CSV.part3"), "cut");
    writeText(f + QStringLiteral("/WWW/2.pdf.Ab3dE9"), "cut");
    writeText(f + QStringLiteral("/WWW/.3.pdf.part0"), "cut");        // a report's hidden name
    writeText(f + QStringLiteral("/WWW/.4.pdf.part0.x1Y2z3"), "cut"); // and its writer's
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    sweep();
    EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")), (QStringList{"1.pdf", "QLNSummary.CSV"}));

    // The database gone: the previous list is kept, but without its customer the folder
    // waits (its new event keeps its alarm decision for the sweep that can read it).
    QFile::remove(calldb::databasePath());
    QFile::remove(f + QStringLiteral("/WWW/1.pdf"));
    sweep();
    EXPECT_TRUE(logText().contains(QStringLiteral("Call database not read, location list kept")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Customer not read, location skipped: ") + f));
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/WWW/1.pdf")));
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    sweep();
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/1.pdf")));
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(SweepCase, EachEventTypeGetsTheBackgroundPageOfItsType)
{
    const QString f = makeFolder(QStringLiteral("Types"));
    writeWaveform(f, QStringLiteral("w1.vxc"), 1, 0x0A, fx::Kind::Vxc);
    writeBar(f, QStringLiteral("b2.vxz"), 2);
    writeWaveform(f, QStringLiteral("h3.vxh"), 3, 0x0A, fx::Kind::Vxh);
    writeWaveform(f, QStringLiteral("c4.vxz"), 4, 0x0C);
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    sweep();
    ASSERT_EQ(filesIn(f + QStringLiteral("/WWW")),
              (QStringList{"B2.pdf", "H3.pdf", "QLNSummary.CSV", "W1.pdf"}));

    // The same pages made directly by the report pages, event by event.
    const QString direct = makeFolder(QStringLiteral("Direct"));
    RecordingView pagesView;
    ServiceReports reports(pagesView, [] {});
    for (const QString &name :
         {QStringLiteral("w1.vxc"), QStringLiteral("b2.vxz"), QStringLiteral("h3.vxh")}) {
        SCOPED_TRACE(name.toStdString());
        Current_File = f + QLatin1Char('/') + name;
        Stored_File =
            f + QLatin1Char('\\') + name; // the location's folder as stored: its local path
        Summary_Only = QStringLiteral("No");
        Read_VX300_Event();
        PDFName = direct + QLatin1Char('/') + reportNameOf(name);
        ASSERT_EQ(Print_This_VX300(reports.module(), true, true, 0).outcome,
                  ReportOutcome::Finished);
        const QString swept = pdfText(f + QStringLiteral("/WWW/") + reportNameOf(name));
        EXPECT_FALSE(swept.trimmed().isEmpty());
        EXPECT_EQ(swept, pdfText(PDFName));
    }
}

// Stops at the first folder's status, as a window closed during the sweep does.
class StoppingView : public RecordingView {
public:
    void showStatus(const QString &text, std::uint32_t colour) override
    {
        RecordingView::showStatus(text, colour);
        if (text.startsWith(QStringLiteral("Servicing")))
            requestSweepStop();
    }
};

TEST_F(SweepCase, ASweepStoppedByTheWindowEndsAtItsNextStepAndRunsAgainAtTheNextStart)
{
    const QString f = makeFolder(QStringLiteral("Stop"));
    writeWaveform(f, QStringLiteral("1.VXZ"), 1);
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    StoppingView stopping;
    Serve_Files(stopping);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/WWW/1.pdf")));
    EXPECT_EQ(stopping.controls, (std::vector<bool>{false, true})) << "the controls come back";
    EXPECT_FALSE(sweepRunning());
    EXPECT_TRUE(lastSweepUnfinished());
    sweep();
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/1.pdf")));
    EXPECT_FALSE(lastSweepUnfinished());
}

// Starts a sweep (once) from inside the sweep, as a tick during a report's pending events would.
class ReenteringView : public RecordingView {
public:
    bool tried = false;
    void showPdfName(const QString &path) override
    {
        RecordingView::showPdfName(path);
        if (!std::exchange(tried, true))
            Serve_Files(*this);
    }
};

TEST_F(SweepCase, NoSecondSweepStartsInsideAReport)
{
    const QString f = makeFolder(QStringLiteral("Busy"));
    writeWaveform(f, QStringLiteral("1.VXZ"), 1);
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    ReenteringView busy;
    Serve_Files(busy);
    EXPECT_EQ(busy.statuses.count(QStringLiteral("Servicing Dunmere Folders = 1")), 1);
    EXPECT_EQ(busy.controls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/1.pdf")));
}

// A disk that fills up, for this process: a write past the limit fails with EFBIG (the
// signal it would raise ignored), as one on a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// What pdfinfo says of a file; its exit code in code.
QString pdfInfo(const QString &path, int &code)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(p.waitForFinished(30000));
    code = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// A report cut by a full disk is no report: no file is left under its name or a hidden
// one, the failure is logged once, and the first sweep with room makes it whole.
TEST_F(SweepCase, AReportCutByAFullDiskLeavesNoFileAndIsMadeWhenThereIsRoom)
{
    const QString f = makeFolder(QStringLiteral("Full"));
    writeWaveform(f, QStringLiteral("E5.VXZ"), 5);
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    {
        const FileSizeLimit full(32 * 1024);
        sweep();
        sweep();
    }
    EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")), QStringList{QStringLiteral("QLNSummary.CSV")});
    const QString failure = QStringLiteral("Report of ") + f +
                            QStringLiteral("/E5.VXZ not written: ") +
                            QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(logText().count(failure), 1) << qPrintable(logText());

    sweep();
    int code = -1;
    const QString info = pdfInfo(f + QStringLiteral("/WWW/E5.pdf"), code);
    EXPECT_EQ(code, 0) << qPrintable(info);
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << qPrintable(info);
    EXPECT_EQ(filesIn(f + QStringLiteral("/WWW")),
              (QStringList{QStringLiteral("E5.pdf"), QStringLiteral("QLNSummary.CSV")}));
}

// A week of a full disk with the sweep period 0: every sweep fails each event's waveform
// CSV, which comes before its report (an event stays new until both are made); the log
// tells each failure once, and once more when it clears, and the chart drawn without the
// missing standards database once.
TEST_F(SweepCase, AFullDiskThatLastsLogsEachFailureOnceAndOnceMoreWhenItClears)
{
    const QString f = makeFolder(QStringLiteral("Week"));
    const QStringList events = {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")};
    for (int n = 0; n < events.size(); ++n)
        writeWaveform(f, events[n] + QStringLiteral(".VXZ"), n + 1);
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
    QFile::remove(serviceStandardsDbPath());
    ASSERT_TRUE(SweepState().open()) << "the state file lies on another disk";
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const auto reportFailure = [&](const QString &e) {
        return QStringLiteral("Report of ") + f + '/' + e + QStringLiteral(".VXZ not written: ") +
               tooLarge;
    };
    const auto csvFailure = [&](const QString &e) {
        return QStringLiteral("Waveform CSV not written: ") + f + QStringLiteral("/Waveform/") + e +
               QStringLiteral(".CSV");
    };
    const QString noStandard = QStringLiteral("not read, chart drawn without limit curves");
    QString logWhileFull;
    {
        const FileSizeLimit full(32 * 1024);
        sweep();
        logWhileFull = logText();
        for (int i = 0; i < 50; ++i)
            sweep();
    }
    EXPECT_EQ(logText(), logWhileFull) << "nothing more in 50 more sweeps";
    for (const QString &e : events) {
        EXPECT_EQ(logWhileFull.count(csvFailure(e)), 1) << qPrintable(logWhileFull);
        EXPECT_EQ(logWhileFull.count(reportFailure(e)), 0) << "no report without its CSV";
        EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/WWW/") + e + QStringLiteral(".pdf")));
    }

    sweep();
    sweep();
    const QString log = logText();
    for (const QString &e : events) {
        EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/") + e + QStringLiteral(".pdf")));
        EXPECT_EQ(log.count(QStringLiteral("Cleared: ") + csvFailure(e)), 1) << qPrintable(log);
    }
    EXPECT_EQ(log.count(noStandard), 1) << "not once per report";
    EXPECT_EQ(log.count(QLatin1Char('\n')), logWhileFull.count(QLatin1Char('\n')) + 4);
}

// A disk with room for an event's report but not for its longer waveform CSV: no report
// is made without the CSV, and the first sweep with room makes both.
TEST_F(SweepCase, ADiskWithRoomForTheReportButNotTheCsvMakesNeitherUntilThereIsRoom)
{
    const QString f = makeFolder(QStringLiteral("Tight"));
    fx::WaveformSpec spec;
    spec.eventNumber = 7;
    spec.extraSamples = 0;
    spec.recordSeconds = 4; // a CSV of about 200 kB, a report of about 50 kB
    ASSERT_TRUE(fx::writeFile((f + QStringLiteral("/E7.VXZ")).toStdString(),
                              fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz)));
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    {
        const FileSizeLimit tight(120 * 1024);
        sweep();
        sweep();
    }
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/WWW/E7.pdf")));
    EXPECT_EQ(filesIn(f + QStringLiteral("/Waveform")), QStringList());
    sweep();
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/E7.pdf")));
    EXPECT_EQ(filesIn(f + QStringLiteral("/Waveform")), QStringList{QStringLiteral("E7.CSV")});
    EXPECT_GT(QFileInfo(f + QStringLiteral("/Waveform/E7.CSV")).size(), 120 * 1024)
        << "the CSV is longer than the limit the report fitted under";
}

// The summary rows of a folder with the folder's path taken out of them.
QStringList rowsWithoutFolder(const QString &folder)
{
    QStringList rows = summaryLines(folder);
    for (QString &row : rows)
        row.replace(folder, QStringLiteral("<folder>"));
    return rows;
}

// The words of a folder's report E6.pdf but its file path (the page prints it
// cut, and a long one runs on into the maker's name beside it).
QStringList reportWords(const QString &folder)
{
    QString text = pdfText(folder + QStringLiteral("/WWW/E6.pdf"));
    text.remove(QRegularExpression(QStringLiteral("\\S*/SITES/\\S*?\\\\E6\\.\\w{3}")));
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
    words.removeIf([](const QString &w) { return w.contains(QStringLiteral("/SITES/")); });
    return words;
}

TEST_F(SweepCase, AnEventFileWrittenInTwoPartsIsReportedOnlyOnceWholeAndFromTheWholeFile)
{
    // A copy over a share writes the file under its name in two parts; the same event
    // arrives whole in a second folder. Each stored form, cut inside its event block.
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    const fx::Event event = fx::makeWaveform({});
    struct Form {
        const char *name;
        fx::Kind kind;
    };
    const Form forms[] = {
        {"E6.VXC", fx::Kind::Vxc}, {"E6.VXH", fx::Kind::Vxh}, {"E6.VXZ", fx::Kind::Vxz}};
    std::vector<CallRow> rows;
    std::vector<std::pair<QString, QString>> folders; // growing, whole
    std::vector<fx::Bytes> files;
    for (const Form &form : forms) {
        const QString tag = QString::fromLatin1(form.name).right(3);
        const QString growing = makeFolder(QStringLiteral("Part") + tag);
        const QString whole = makeFolder(QStringLiteral("Once") + tag); // as long a path
        files.push_back(fx::encode(event, form.kind));
        const fx::Bytes &bytes = files.back();
        const auto cut = std::ptrdiff_t(bytes.size() * 3 / 5);
        writeText(growing + '/' + form.name,
                  QByteArray(reinterpret_cast<const char *>(bytes.data()), cut));
        ASSERT_TRUE(fx::writeFile((whole + '/' + form.name).toStdString(), bytes));
        rows.push_back(location(growing));
        rows.push_back(location(whole));
        folders.emplace_back(growing, whole);
    }
    writeDatabase(rows, {{QStringLiteral("ACME")}});

    const QString leftText = QStringLiteral("Event file not yet whole, left for the next sweep: ");
    for (int pass = 0; pass < 2; ++pass) {
        sweep();
        for (std::size_t i = 0; i < folders.size(); ++i) {
            const QString &growing = folders[i].first;
            SCOPED_TRACE(growing.toStdString());
            EXPECT_EQ(filesIn(growing + QStringLiteral("/WWW")),
                      QStringList{QStringLiteral("QLNSummary.CSV")});
            EXPECT_EQ(filesIn(growing + QStringLiteral("/Waveform")), QStringList{});
            EXPECT_EQ(summaryLines(growing),
                      (QStringList{QStringLiteral("\" \""), QStringLiteral("\"end of data\"")}))
                << "no row from a part of the file";
            EXPECT_EQ(logText().count(leftText + growing + '/' + forms[i].name), 1)
                << "logged once, pass " << pass;
        }
    }

    // The second part arrives: the next sweep reports the event as from the whole file.
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const fx::Bytes &bytes = files[i];
        QFile f(folders[i].first + '/' + forms[i].name);
        ASSERT_TRUE(f.open(QIODevice::Append));
        const auto cut = qsizetype(bytes.size() * 3 / 5);
        f.write(reinterpret_cast<const char *>(bytes.data()) + cut, qsizetype(bytes.size()) - cut);
    }
    sweep();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const auto &[growing, whole] = folders[i];
        SCOPED_TRACE(growing.toStdString());
        ASSERT_TRUE(isPdf(growing + QStringLiteral("/WWW/E6.pdf")));
        EXPECT_EQ(reportWords(growing), reportWords(whole));
        const QByteArray csv = fileBytes(growing + QStringLiteral("/Waveform/E6.CSV"));
        EXPECT_FALSE(csv.isEmpty());
        EXPECT_EQ(csv, fileBytes(whole + QStringLiteral("/Waveform/E6.CSV")));
        EXPECT_EQ(rowsWithoutFolder(growing), rowsWithoutFolder(whole));
        const QString left = leftText + growing + '/' + forms[i].name;
        EXPECT_EQ(logText().count(left), 2) << "once, and once more when it cleared";
        EXPECT_EQ(logText().count(QStringLiteral("Cleared: ") + left), 1);
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("no report")))
        << "never recorded as an event without a report";
}

// Appends a byte to the event file once, while the sweep reads it (its bar-graph walk
// reports progress from a hex text): the file changes between its listing and the end
// of its read.
class WritingView : public RecordingView {
public:
    QString path;
    void showProgress(int) override
    {
        if (path.isEmpty())
            return;
        QFile f(std::exchange(path, QString()));
        if (f.open(QIODevice::Append))
            f.write("\n");
    }
};

TEST_F(SweepCase, AnEventFileThatChangesWhileItIsReadIsLeftForTheNextSweep)
{
    const QString f = makeFolder(QStringLiteral("Changing"));
    const QString file = f + QStringLiteral("/B7.VXH");
    ASSERT_TRUE(fx::writeFile(file.toStdString(), fx::encode(fx::makeBarGraph({}), fx::Kind::Vxh)));
    writeDatabase({location(f)}, {{QStringLiteral("ACME")}});
    WritingView writing;
    writing.path = file;
    Serve_Files(writing);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/WWW/B7.pdf")));
    EXPECT_EQ(logText().count(
                  QStringLiteral("Event file not yet whole, left for the next sweep: ") + file),
              1);
    Serve_Files(writing);
    EXPECT_TRUE(isPdf(f + QStringLiteral("/WWW/B7.pdf")));
}

TEST(SweepNames, EventFilesReportNamesAndWebPaths)
{
    EXPECT_EQ(eventFilesOf({"a.vxz", "B.VXC", "c.Vxh", "d.vx4", "e.pdf", "VXZ", "f.xvxz"}),
              (QStringList{"a.vxz", "B.VXC", "c.Vxh"}));
    EXPECT_EQ(reportNameOf(QStringLiteral("e1.vxz")), QStringLiteral("E1.pdf"));
    EXPECT_EQ(reportNameOf(QStringLiteral("12(1).VXZ")), QStringLiteral("12(1).pdf"));
    EXPECT_EQ(ftpPathOf(QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North")),
              QStringLiteral("ACME\\Sites\\North"));
    EXPECT_TRUE(isLeftoverTemporary(QStringLiteral("A.pdf.part0")));
    EXPECT_TRUE(isLeftoverTemporary(QStringLiteral("A.CSV.x1Y2z3")));
    EXPECT_TRUE(isLeftoverTemporary(QStringLiteral(".A.pdf.part0")));
    EXPECT_TRUE(isLeftoverTemporary(QStringLiteral(".A.pdf.part0.x1Y2z3")));
    EXPECT_FALSE(isLeftoverTemporary(QStringLiteral("A.pdf")));
    EXPECT_FALSE(isLeftoverTemporary(QStringLiteral("A.VXZ")));
}

} // namespace
} // namespace marrowby::test
