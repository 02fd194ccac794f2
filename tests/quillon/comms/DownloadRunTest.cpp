// The download window's run over its listed events, and its dialogues' reply
// deadline, without the window: the real workbench link over its own port
// (the host's real port 1) with a show-only recording view, and the simulated
// VX300 on a pseudo-terminal, in virtual time, with events from the fixture
// builder.

#include "quillon/comms/DownloadRun.h"
#include "tests/quillon/comms/RecordingLink.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/VxFrames.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "sim/HostLine.h"
#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/vexal.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace fx = vxfile::fixture;
using platform::fs::Paths;

// The run as the window would show it: marks, current rows, progress texts
// and skipped events in order; the run stops once `stopAfter` events were
// asked for (`asked` counts them).
class RecordingDownloadView : public comms::DownloadView {
public:
    // An aggregate, so {"2", true} sets the number and incomplete and leaves marked false.
    struct Row {
        QString eventNo;
        bool incomplete = false;
        bool marked = false;
    };

    // The line is kept by reference and must outlive the view. The folder is the view's own copy.
    RecordingDownloadView(const vxlink::Line &line, QString folder, std::function<int()> asked)
        : line_(line), folder_(std::move(folder)), asked_(std::move(asked))
    {}

    int eventCount() const override { return int(rows.size()); }
    bool listGone() const override { return false; }
    QString eventNumber(int row) const override { return at(row).eventNo; }
    bool incomplete(int row) const override { return at(row).incomplete; }
    bool marked(int row) const override { return at(row).marked; }
    // Rows count from 1 as in the window's grid, so row 1 is rows[0]. The readers go through at(),
    // which throws on a row outside the list; mark and unmark index directly and need a valid row.
    void mark(int row) override { rows[std::size_t(row - 1)].marked = true; }
    void unmark(int row) override { rows[std::size_t(row - 1)].marked = false; }
    void showRow(int row) override { shownRows.push_back(row); }
    void showProgress(const QString &text) override { progress << text; }
    void logSkipped(const QString &eventNo, const QString &why) override
    {
        skipped.emplace_back(eventNo, why);
    }
    common::DownloadTarget target(const QString &eventNo) const override
    {
        common::DownloadTarget t;
        t.folder = folder_;
        t.gridEventNumber = eventNo;
        return t;
    }
    QString replyMode() const override { return line_.replyMode; }
    // A stopAfter of 0 never stops the run. With 2, the answer turns true as soon as the second
    // different event has been requested, so the stop falls while that event is being fetched and
    // not between two events.
    bool aborted() const override { return stopAfter > 0 && asked_() >= stopAfter; }

    std::vector<Row> rows;
    std::vector<int> shownRows;
    QStringList progress;
    std::vector<std::pair<QString, QString>> skipped;
    int stopAfter = 0;

private:
    const Row &at(int row) const { return rows.at(std::size_t(row - 1)); }
    const vxlink::Line &line_;
    QString folder_;
    std::function<int()> asked_;
};

// Joins the simulated instrument, the real link and the recording view. The run asks the view
// which rows to fetch and sends its requests over the link; the tests then compare the view's
// record, the instrument's request list and the files in dest. The host line comes from the base
// class, so it outlives the link and the view that use it.
class DownloadRun : public ::testing::Test, protected vxsim::HostLine {
protected:
    void SetUp() override
    {
        settingstest::useCaseRoot(QStringLiteral("root-"));
        texts::setTableLanguage(texts::Language::English);
        QDir().mkpath(Paths::workFolder());
        dest = Paths::join(Paths::root(), QStringLiteral("Site1"));
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        sim = std::make_unique<vxsim::SimSession>();
        server = sim->server.get();
        server->with([&](vxsim::Instrument &in) {
            in.config.model = vxsim::Model::VX300;
            in.config.form = vxsim::Form::Binary;
            for (int n = 1; n <= 4; ++n) {
                // Event n is kept at events[n - 1] for the later file comparison. The flag passed
                // for event 2 goes with the row listed as incomplete at the end of SetUp.
                events.push_back(vxsim::shortEvent(n));
                in.addEvent(events.back(), n == 2);
            }
            return 0;
        });
        link = testsupport::linkOver(line, linkView);
        // The port belongs to the link, so the link is made first. The simulator gets a function
        // and not a pointer, and looks the port up when it needs it.
        sim->hostPort = [this] { return &link->port(); };
        ASSERT_TRUE(sim->start());
        ASSERT_NO_FATAL_FAILURE(openHostLine(QStringLiteral(".VXC"), link->port()));
        ASSERT_NO_FATAL_FAILURE(unlockAndForget(*server, true));
        common::Instrument_Code = QStringLiteral("VX3");
        view = std::make_unique<RecordingDownloadView>(
            line, dest, [this] { return int(eventsAsked().size()); });
        // The rows repeat the instrument's four events, with 2 incomplete and none marked.
        view->rows = {{"1"}, {"2", true}, {"3"}, {"4"}};
    }

    void TearDown() override
    {
        // googletest runs TearDown even after a fatal failure in SetUp, hence the check on sim.
        // The host's side is closed while the simulator is still there.
        closeHostLine();
        if (sim)
            sim->stop();
    }

    QStringList files() const
    {
        // Hidden files are listed too, so a leftover with a leading dot would also show up in the
        // comparisons. Sorting by name gives a fixed order to compare with.
        return QDir(dest).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Counts repeated tries as well, unlike eventsAsked.
    int requestsOf(const std::string &mnemonic)
    {
        return server->with([&](vxsim::Instrument &in) {
            int n = 0;
            for (const auto &r : in.requests())
                n += r.mnemonic == mnemonic;
            return n;
        });
    }
    // The events the instrument was asked for, each once however often tried.
    QStringList eventsAsked()
    {
        return server->with([](vxsim::Instrument &in) {
            QStringList asked;
            for (const auto &r : in.requests()) {
                const QString n = QString::number(
                    vxlink::demRequestEventNumber(QString::fromStdString(r.raw).trimmed()));
                // Only a number equal to the last one is dropped: requests for 1, 1, 3 give 1, 3,
                // while 1, 3, 1 would stay as it is. The DEM check also keeps other requests out
                // of the list.
                if (r.mnemonic == "DEM" && (asked.isEmpty() || asked.last() != n))
                    asked << n;
            }
            return asked;
        });
    }
    // The stored file is unpacked into a flat one and compared byte for byte with the event it was
    // built from. n counts from 0, so 00003.VXZ goes with 2. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void expectSameEvent(const QString &file, std::size_t n)
    {
        const QString flat = Paths::join(Paths::workFolder(), QStringLiteral("check.tmp"));
        ASSERT_EQ(vexal_ReadVexalCreateTmp(QFile::encodeName(Paths::join(dest, file)).constData(),
                                           QFile::encodeName(flat).constData()),
                  0);
        EXPECT_EQ(fx::readFile(flat.toStdString()), fx::flatFile(events[n]));
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer *server = nullptr;
    std::vector<fx::Event> events;
    QString dest;
    std::unique_ptr<RecordingDownloadView> view;
    testsupport::RecordingLinkView linkView;
    // Declared last and so destroyed first, while the linkView it reports to still exists.
    std::unique_ptr<comms::WorkbenchLink> link;
};

TEST_F(DownloadRun, AllMarksAndStoresEveryCompleteEventAndCountsTheIncompleteInItsProgress)
{
    const comms::DownloadTally tally = comms::downloadEvents(*link, *view, true);
    // Four rows are passed but three events requested: the incomplete event 2 takes its place in
    // the progress count and is left out of the requests.
    EXPECT_EQ(tally.requested, 3);
    EXPECT_EQ(tally.failed, 0);
    EXPECT_EQ(eventsAsked(), QStringList({"1", "3", "4"}));
    EXPECT_EQ(view->progress,
              QStringList({"Downloading Event #1 (1/4)", "Downloading Event #2 (2/4)",
                           "Downloading Event #3 (3/4)", "Downloading Event #4 (4/4)"}));
    EXPECT_EQ(view->shownRows, std::vector<int>({1, 2, 3, 4}));
    for (const auto &row : view->rows) // the incomplete one never marked, the others stored
        EXPECT_FALSE(row.marked) << row.eventNo.toStdString();
    EXPECT_TRUE(view->skipped.empty());
    EXPECT_EQ(files(), QStringList({"00001.VXZ", "00003.VXZ", "00004.VXZ"}));
    expectSameEvent(QStringLiteral("00003.VXZ"), 2);
    // As many requests as events, so none needed a second try.
    EXPECT_EQ(requestsOf("DEM"), 3);
    QFile scratch(Paths::join(Paths::workFolder(), QStringLiteral("event")));
    ASSERT_TRUE(scratch.open(QIODevice::ReadOnly)) << "each reply is kept in the work folder";
    EXPECT_TRUE(scratch.readAll().endsWith("\r\n"));
}

TEST_F(DownloadRun, MarkedRowsCountTheirOwnProgressAndAnIncompleteMarkedRowIsAskedFor)
{
    // Index 1 is row 2, the incomplete event. Picked by its mark it is asked for, whereas a run
    // over all events passes it by.
    view->rows[1].marked = true;
    view->rows[3].marked = true;
    const comms::DownloadTally tally = comms::downloadEvents(*link, *view, false);
    EXPECT_EQ(tally.requested, 2);
    EXPECT_EQ(eventsAsked(), QStringList({"2", "4"}));
    // The total is the number of marked rows, 2, and not the length of the list.
    EXPECT_EQ(view->progress,
              QStringList({"Downloading Event #2 (1/2)", "Downloading Event #4 (2/2)"}));
    EXPECT_EQ(view->shownRows, std::vector<int>({2, 4}));
    // Only event 4 is checked on disk; the test leaves open what becomes of the incomplete event
    // 2.
    EXPECT_TRUE(files().contains(QStringLiteral("00004.VXZ")));
    expectSameEvent(QStringLiteral("00004.VXZ"), 3);
}

TEST_F(DownloadRun, AnEventWithoutReplyIsLoggedAndTheRunGoesOn)
{
    // Silent to every try of the first request only.
    sim->addFault({.kind = vxsim::FaultKind::Silence, .mnemonic = "DEM", .times = 4});
    const comms::DownloadTally tally = comms::downloadEvents(*link, *view, true);
    EXPECT_EQ(tally.requested, 3);
    // The four silences are used up on event 1, so events 3 and 4 are answered and just one event
    // fails.
    EXPECT_EQ(tally.failed, 1);
    ASSERT_EQ(view->skipped.size(), 1u);
    EXPECT_EQ(view->skipped[0], std::make_pair(QStringLiteral("1"), QStringLiteral("No reply")));
    EXPECT_EQ(files(), QStringList({"00003.VXZ", "00004.VXZ"}));
    EXPECT_TRUE(view->rows[0].marked); // not stored: asked for again by "Selected"
}

TEST_F(DownloadRun, AStoppedRunLogsTheEventItStoppedOnAndEnds)
{
    // Event 1 is the first one asked for, row 2 is passed over as incomplete, and event 3 is the
    // second, so the run stops on event 3.
    view->stopAfter = 2;
    const comms::DownloadTally tally = comms::downloadEvents(*link, *view, true);
    EXPECT_EQ(eventsAsked(), QStringList({"1", "3"}));
    EXPECT_EQ(tally.failed, 1);
    ASSERT_EQ(view->skipped.size(), 1u);
    EXPECT_EQ(view->skipped[0], std::make_pair(QStringLiteral("3"), QStringLiteral("Abort")));
    EXPECT_EQ(files(), QStringList({"00001.VXZ"}));
    // Three progress texts for two requests, because the incomplete row 2 also shows its progress.
    EXPECT_EQ(view->progress.size(), 3); // rows 1 to 3; row 4 never starts
    // The stored event is unmarked; the ones the stop left out stay marked.
    EXPECT_FALSE(view->rows[0].marked);
    EXPECT_TRUE(view->rows[2].marked);
    EXPECT_TRUE(view->rows[3].marked);
}

// A reply that never comes ends its dialogue at the link's reply deadline:
// the port closes, the time-out box is shown, Summary_Retry and the abort flag
// are set, and the link window and a VX200 download window in front go.
TEST_F(DownloadRun, ADialogueWhoseReplyNeverComesEndsAtTheReplyDeadline)
{
    // In seconds; the log case below expects its deadline after exactly this time.
    common::Settings_Cache.TDelay = QStringLiteral("5");
    const QString timeoutBox = texts::LoadResString(1079) + QStringLiteral(" | ") +
                               texts::LoadResString(1418) + QLatin1Char(' ') +
                               texts::LoadResString(1211);
    using vxsim::FaultKind;
    // Each case names a dialogue, the faults that keep its reply from completing and the deadline
    // it must end at. A count of -1 keeps the instrument silent on the retries too. In the start
    // case, 25 s of delay and 30 pieces 1.5 s apart come to about 70 s, so the 60 s deadline falls
    // in the middle of a reply that is still arriving.
    const struct Case {
        const char *name;
        std::vector<vxsim::Fault> faults;
        double startDelaySeconds; // the simulator's wait before a start's reply
        std::function<bool(comms::WorkbenchLink &)> dialogue;
        double deadlineSeconds;
    } cases[] = {
        {"the log: TDelay for its try",
         {{.kind = FaultKind::Silence, .mnemonic = "VML", .times = -1}},
         0,
         [](comms::WorkbenchLink &l) {
             return l.requestLog(QStringLiteral(".VXC"), {}).status == vxlink::Status::Ok;
         },
         5},
        {"the halt: 30 s over its tries",
         {{.kind = FaultKind::Silence, .mnemonic = "HLT", .times = -1}},
         0,
         [](comms::WorkbenchLink &l) { return l.haltMonitoring(QStringLiteral(".VXC")); },
         30},
        // A reply that begins within the start's first wait and trickles on,
        // each piece within the silence allowance, past the deadline.
        {"the start: 60 s",
         {{.kind = FaultKind::Pieces, .mnemonic = "GMN", .seconds = 1.5, .count = 30}},
         25,
         [](comms::WorkbenchLink &l) { return l.startMonitoring(QStringLiteral(".VXC")); },
         60},
    };
    serial::CommPort &port = link->port();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A case ends with the port closed by its deadline, so the next one has to open it again.
        // On the first pass it is still open from SetUp.
        ASSERT_TRUE(port.portOpen() || port.setPortOpen(true));
        ASSERT_NO_FATAL_FAILURE(unlockAndForget(*server, true));
        server->with([&k](vxsim::Instrument &in) {
            // Faults without an end would carry over from the case before. Clearing has to come
            // before the new ones are added, or it would remove them as well.
            in.clearFaults();
            in.config.monitorStartDelaySeconds = k.startDelaySeconds;
            return 0;
        });
        for (const vxsim::Fault &f : k.faults)
            sim->addFault(f);
        // The abort flag and Summary_Retry are globals that the timeout sets. Without this reset,
        // the checks below could pass on what the previous case left behind.
        common::Abort_Flag = QStringLiteral("No");
        comms::Summary_Retry = false;
        // Assigned into the same object, because the link goes on reporting to it. The box list
        // and the hide counts start afresh.
        linkView = testsupport::RecordingLinkView{};
        // The link's count runs on over the cases, so only its increase by one is checked.
        const int timeoutsBefore = link->replyTimeouts();

        const platform::clock::Stopwatch watch;
        EXPECT_FALSE(k.dialogue(*link));
        // The two bounds allow one second: the 30 s halt must end at 30 s or later and before 31
        // s. Ending early would mean that something other than the deadline stopped the dialogue.
        EXPECT_GE(watch.seconds(), k.deadlineSeconds);
        EXPECT_LT(watch.seconds(), k.deadlineSeconds + 1) << "ended at the deadline";
        EXPECT_FALSE(port.portOpen());
        EXPECT_EQ(linkView.boxes, QStringList{timeoutBox});
        EXPECT_EQ(linkView.hidden, 1);
        EXPECT_EQ(linkView.downloadWindowHidden, 1);
        EXPECT_TRUE(comms::Summary_Retry);
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
        EXPECT_EQ(link->replyTimeouts(), timeoutsBefore + 1);
    }
}

// The VX200 dialogue holds the deadline on each poll: holding it again keeps
// its count, and only a stop (received data) starts it anew.
TEST_F(DownloadRun, AHeldReplyDeadlineKeepsItsCountUntilItIsStopped)
{
    // The waits below run on this pump, which lets the link watch its deadline while the time
    // passes.
    const platform::clock::Pump pump = link->watched({});
    link->holdReplyDeadline(5);
    platform::clock::waitSeconds(3, pump);
    link->holdReplyDeadline(5); // a poll without data
    // 3 s and 2.1 s make 5.1 s since the first hold, just past the deadline. Had the second hold
    // started the count anew, only 2.1 s would have gone by and no timeout would be counted.
    platform::clock::waitSeconds(2.1, pump);
    EXPECT_EQ(link->replyTimeouts(), 1) << "passed 5 s after the first hold";
    EXPECT_FALSE(link->port().portOpen());

    // The timeout closed the port, so it is opened again for the second half.
    ASSERT_TRUE(link->port().setPortOpen(true));
    link->holdReplyDeadline(5);
    platform::clock::waitSeconds(3, pump);
    link->stopReplyDeadline(); // data came
    link->holdReplyDeadline(5);
    platform::clock::waitSeconds(3, pump);
    // 6 s have passed since the first hold of this half but only 3 s since the one after the stop,
    // so the count is still 1.
    EXPECT_EQ(link->replyTimeouts(), 1) << "the stop started the count anew";
    platform::clock::waitSeconds(2.1, pump);
    // 5.1 s after the renewed hold the deadline passes, which shows that the stop restarted the
    // count and did not switch the deadline off for good.
    EXPECT_EQ(link->replyTimeouts(), 2);
}

} // namespace
