// The runs that start with the unlock, without a window: the real workbench
// link over its own port (the host's real port 1) and the simulated VX300 on
// a pseudo-terminal, in virtual time, with show-only recording views. Each
// view keeps its calls in order and what the run and the link showed.

#include "quillon/comms/UnlockRuns.h"
#include "tests/quillon/comms/RecordingLink.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/Exchange.h"
#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/ConfigRecord.h"
#include "sim/HostLine.h"
#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

namespace fx = vxfile::fixture;
using vxsim::FaultKind;

// Gives the word a part has in the recorded calls, such as "main" in "read main". A value outside
// the enumeration gives an empty string.
QString partName(comms::ConfigPart part)
{
    switch (part) {
    case comms::ConfigPart::Main:
        return QStringLiteral("main");
    case comms::ConfigPart::Modem:
        return QStringLiteral("modem");
    case comms::ConfigPart::Flash:
        return QStringLiteral("flash");
    }
    return {};
}

// The abort as the workbench's flag, and the boxes the run showed.
template <class View> class RecordingUnlock : public View {
public:
    // Reads and writes the same global flag the cases check, so a stop set through the view is
    // visible everywhere the flag is used.
    bool aborted() const override { return common::Abort_Flag == QLatin1String("Yes"); }
    void setAborted(bool stopped) override
    {
        common::Abort_Flag = stopped ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    // Title and text are joined as "title | text", the form that RefusedBox is written in.
    void showFailure(const QString &text, const QString &title) override
    {
        boxes << title + QStringLiteral(" | ") + text;
    }
    // Logged among the other calls, so a case can check that hiding comes last. The link's own
    // view counts its hides separately.
    void hideLinkWindow() override { calls << QStringLiteral("hide"); }

    QStringList calls, boxes;
};

// The run reports each step here, and the calls list keeps them in order. One comparison of that
// list therefore checks which steps happened, which did not, and their sequence.
class RecordingSummaryView : public RecordingUnlock<comms::SummaryView> {
public:
    void showSummary(const vxlink::Summary &s) override
    {
        calls << QStringLiteral("show");
        shown = s;
    }
    void showClockTry(int tries) override { calls << QStringLiteral("clock try %1").arg(tries); }
    void showClock(const QString &text) override { calls << QStringLiteral("clock ") + text; }
    void showClockUnread() override { calls << QStringLiteral("clock unread"); }
    void showClockNotShown() override { calls << QStringLiteral("no clock"); }
    void showNotConnected() override { calls << QStringLiteral("not connected"); }

    std::optional<vxlink::Summary> shown;
};

// Records the configuration run and also steers it: firmwareKnown() answers from the main record
// decoded in showRecord(), and that answer decides whether the modem and flash records are read.
class RecordingConfigView : public RecordingUnlock<comms::ConfigReadView> {
public:
    // Only the request is logged. The empty hooks add nothing to the read.
    instrument::ReadHooks readHooks(comms::ConfigPart part) override
    {
        calls << QStringLiteral("read ") + partName(part);
        return {};
    }
    void showRecordRead(comms::ConfigPart part, instrument::ReadOutcome outcome) override
    {
        // An accepted record leaves no entry here, as its "show" entry follows anyway. Only a
        // failure adds to the list.
        if (outcome != instrument::ReadOutcome::Accepted)
            calls << partName(part) + QStringLiteral(" not accepted");
    }
    void showRecord(comms::ConfigPart part) override
    {
        calls << QStringLiteral("show ") + partName(part);
        // Decoded from the receive buffer at the moment the run says the main record is there to
        // show.
        if (part == comms::ConfigPart::Main)
            main = instrument::decodeMain(common::Receive_Buffer, instrument::Model::Vx300);
    }
    // False until the main record has been shown, and also when its major version is 0, so
    // firmware 0.9 counts as unknown.
    bool firmwareKnown() const override { return main && main->firmwareMajor != 0; }
    void releaseCommands(bool restore) override
    {
        calls << (restore ? QStringLiteral("release") : QStringLiteral("keep disabled"));
    }
    void showReadEnd(bool read) override
    {
        calls << (read ? QStringLiteral("read end") : QStringLiteral("failed end"));
    }
    void showAborted() override { calls << QStringLiteral("aborted"); }

    std::optional<instrument::MainRecord> main;
};

const QString RefusedBox =
    QStringLiteral("Communications failed! | Unlocking instrument - PLEASE WAIT: failed!");

// The run under test talks through a real WorkbenchLink to the simulated instrument, and its
// effects are seen in three places: the run's view, the link's view and the instrument's list of
// requests. The host line is a base, so it outlives the link, which holds a reference to it.
class UnlockRuns : public ::testing::Test, protected vxsim::HostLine {
protected:
    void SetUp() override
    {
        settingstest::useCaseRoot(QStringLiteral("root-"));
        texts::setTableLanguage(texts::Language::English);
        // Without the clock setting a summary ends in "no clock". The clock cases turn it on
        // themselves.
        common::Settings_Cache.DisplayTime = false;
        sim = std::make_unique<vxsim::SimSession>();
        server = sim->server.get();
        server->with([&](vxsim::Instrument &in) {
            in.config.model = vxsim::Model::VX300;
            in.config.form = vxsim::Form::Binary;
            for (int n = 1; n <= 3; ++n) {
                // Three events, of which only number 2 gets the flag that the summary later shows
                // as incomplete.
                in.addEvent(vxsim::shortEvent(n), n == 2);
            }
            return 0;
        });
        // The link must exist before the simulator starts, because the session asks it for its
        // port through hostPort.
        link = testsupport::linkOver(line, linkView);
        sim->hostPort = [this] { return &link->port(); };
        ASSERT_TRUE(sim->start());
        ASSERT_NO_FATAL_FAILURE(openHostLine(QStringLiteral(".VXC"), link->port()));
        common::Abort_Flag = QStringLiteral("Yes"); // a stop left from before: the run clears it
    }

    void TearDown() override
    {
        // The port is closed before the simulator behind it stops. The null check covers a SetUp
        // that failed before the session was made, since TearDown runs then too.
        closeHostLine();
        if (sim)
            sim->stop();
    }

    // Lists the requests in order, leaving out those without a mnemonic and folding neighbouring
    // repeats into one. UNL, DQM, DQM, DSM becomes UNL, DQM, DSM, so retries do not show and the
    // cases need not know their number.
    QStringList mnemonicsHeard()
    {
        return server->with([](vxsim::Instrument &in) {
            QStringList heard;
            for (const auto &r : in.requests())
                if (!r.mnemonic.empty() &&
                    (heard.isEmpty() || heard.last() != QString::fromStdString(r.mnemonic)))
                    heard << QString::fromStdString(r.mnemonic);
            return heard;
        });
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer *server = nullptr;
    testsupport::RecordingLinkView linkView;
    // Declared last and so destroyed first, while the view it reports to still exists.
    std::unique_ptr<comms::WorkbenchLink> link;
};

// A function and not a constant, because the title comes from the text table, whose language is
// set only in SetUp.
QString summaryLostBox()
{
    return texts::LoadResString(1396) + QStringLiteral(" | Summary not received");
}

TEST_F(UnlockRuns, TheSummaryFollowsTheUnlockAndListsTheEventsThenTheClockSetting)
{
    RecordingSummaryView view;
    EXPECT_TRUE(comms::unlockAndSummary(*link, view));
    EXPECT_EQ(view.calls, QStringList({"show", "no clock", "hide"}));
    EXPECT_EQ(mnemonicsHeard(), QStringList({"UNL", "DQM"}));
    EXPECT_TRUE(view.boxes.isEmpty());
    EXPECT_TRUE(linkView.boxes.isEmpty());
    EXPECT_EQ(linkView.replyMode, QStringLiteral(".VXC")) << "unlocked in the binary form";
    EXPECT_EQ(link->replyMode(), QStringLiteral(".VXC"));
    EXPECT_EQ(common::Instrument_Code, QStringLiteral("VX3"));
    EXPECT_EQ(linkView.hidden, 1) << "without the clock the link window goes with the summary";
    ASSERT_TRUE(view.shown);
    ASSERT_EQ(view.shown->rows.size(), 3u);
    EXPECT_EQ(view.shown->rows[0].number, QStringLiteral("1"));
    EXPECT_TRUE(view.shown->rows[1].incomplete);
    EXPECT_FALSE(view.shown->rows[2].incomplete);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));

    // The second run uses the same link and views. The run's calls are cleared but the link view's
    // counter is not, so a count still at 1 means that this run added no hide of the link's own.
    common::Settings_Cache.DisplayTime = true;
    view.calls.clear();
    EXPECT_TRUE(comms::unlockAndSummary(*link, view));
    EXPECT_EQ(view.calls, QStringList({"show", "clock 10-Mar-21 14:30", "hide"}));
    EXPECT_EQ(linkView.hidden, 1) << "the clock read keeps the link window up";
}

// The clock is read with DCM, so a fault on that request leaves the summary whole and the run
// still succeeds. A reply with a wrong checksum is given up without a further try being shown,
// while silence is tried three times.
TEST_F(UnlockRuns, AClockThatIsNotReadIsShownAsUnreadAfterTheSummary)
{
    common::Settings_Cache.DisplayTime = true;
    struct Case {
        FaultKind kind;
        QStringList calls;
    } const cases[] = {
        {FaultKind::WrongCrc, {"show", "clock unread", "hide"}},
        {FaultKind::Silence,
         {"show", "clock try 1", "clock try 2", "clock try 3", "clock unread", "hide"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(int(k.kind));
        // Removes the fault of the previous pass, so that each kind acts alone.
        server->with([](vxsim::Instrument &in) {
            in.clearFaults();
            return 0;
        });
        sim->addFault({.kind = k.kind, .mnemonic = "DCM", .times = -1});
        RecordingSummaryView view;
        EXPECT_TRUE(comms::unlockAndSummary(*link, view));
        EXPECT_EQ(view.calls, k.calls);
    }
}

// No reply, a damaged reply and one without its header all lead from DQM to DSM. The view sees the
// same calls as after a good quick summary, and no box appears, so the user is not told of the
// detour.
TEST_F(UnlockRuns, ARefusedQuickSummaryIsFollowedByTheFullOne)
{
    for (FaultKind kind : {FaultKind::Silence, FaultKind::WrongCrc, FaultKind::NoHeader}) {
        SCOPED_TRACE(int(kind));
        server->with([](vxsim::Instrument &in) {
            in.clearFaults();
            // The instrument serves all three passes. Without clearing its record, the requests of
            // earlier passes would be listed again.
            in.clearRecord();
            return 0;
        });
        sim->addFault({.kind = kind, .mnemonic = "DQM", .times = -1});
        RecordingSummaryView view;
        EXPECT_TRUE(comms::unlockAndSummary(*link, view));
        EXPECT_EQ(view.calls, QStringList({"show", "no clock", "hide"}));
        EXPECT_EQ(mnemonicsHeard(), QStringList({"UNL", "DQM", "DSM"}));
        EXPECT_TRUE(linkView.boxes.isEmpty());
        ASSERT_TRUE(view.shown);
        EXPECT_EQ(view.shown->rows.size(), 3u);
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    }
}

TEST_F(UnlockRuns, ARefusedUnlockIsShownAndNothingIsAskedFor)
{
    for (bool summary : {true, false}) {
        SCOPED_TRACE(summary ? "summary" : "configuration");
        server->with([](vxsim::Instrument &in) {
            in.clearRecord();
            return 0;
        });
        // Differs from the "6194" that linkOver() sets and with which the other cases unlock.
        link->setUnlockCode(QStringLiteral("1111"));
        if (summary) {
            RecordingSummaryView view;
            EXPECT_FALSE(comms::unlockAndSummary(*link, view));
            EXPECT_EQ(view.calls, QStringList({"not connected", "hide"}));
            EXPECT_EQ(view.boxes, QStringList{RefusedBox});
        } else {
            RecordingConfigView view;
            // A refused unlock ends as Aborted and leaves the commands disabled. A record that
            // cannot be read ends as Failed and releases them.
            EXPECT_EQ(comms::unlockAndConfig(*link, view), comms::ReadEnd::Aborted);
            EXPECT_EQ(view.calls, QStringList({"keep disabled", "aborted", "hide"}));
            EXPECT_EQ(view.boxes, QStringList{RefusedBox});
        }
        EXPECT_EQ(mnemonicsHeard(), QStringList({"UNL"}));
        EXPECT_EQ(linkView.replyMode, QStringLiteral(".VXH")) << "a failed unlock ends in hex form";
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    }
}

TEST_F(UnlockRuns, OnACarrierWithoutACodeTheDefaultCodeUnlocksAndStays)
{
    link->setUnlockCode(QString());
    RecordingSummaryView view;
    EXPECT_TRUE(comms::unlockAndSummary(*link, view));
    EXPECT_TRUE(view.boxes.isEmpty());
    // The default code is kept in the link after the run and passed to the view, so both hold the
    // code that really unlocked.
    EXPECT_EQ(link->unlockCode(), comms::WorkbenchLink::defaultUnlockCode());
    EXPECT_EQ(linkView.shownCode, link->unlockCode()) << "the window shows the code taken";
    EXPECT_EQ(mnemonicsHeard(), QStringList({"UNL", "DQM"}));
}

TEST_F(UnlockRuns, ASummaryWithoutReplyStopsTheDialogue)
{
    // Both summary requests must stay silent, since silence on DQM alone only leads on to DSM.
    sim->addFault({.kind = FaultKind::Silence, .mnemonic = "DQM", .times = -1});
    sim->addFault({.kind = FaultKind::Silence, .mnemonic = "DSM", .times = -1});
    RecordingSummaryView view;
    EXPECT_FALSE(comms::unlockAndSummary(*link, view));
    EXPECT_EQ(view.calls, QStringList({"not connected", "hide"}));
    EXPECT_EQ(mnemonicsHeard(), QStringList({"UNL", "DQM", "DSM"}));
    // This box comes from the link and not from the run, so it is found in the link's view.
    EXPECT_EQ(linkView.boxes, QStringList{summaryLostBox()});
    EXPECT_TRUE(linkView.summaryLost);
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
}

// Each record is shown before the next is requested. That order matters, because the main record
// has to be decoded before the run asks whether the firmware is known.
TEST_F(UnlockRuns, TheConfigurationReadsTheThreeRecordsInOrderAndShowsEach)
{
    RecordingConfigView view;
    EXPECT_EQ(comms::unlockAndConfig(*link, view), comms::ReadEnd::Read);
    EXPECT_EQ(view.calls, QStringList({"read main", "show main", "read modem", "show modem",
                                       "read flash", "show flash", "release", "read end", "hide"}));
    EXPECT_EQ(mnemonicsHeard(), QStringList({"UNL", "DCM", "DMM", "GFS"}));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
}

TEST_F(UnlockRuns, WithoutFirmwareOnlyTheMainRecordIsRead)
{
    server->with([](vxsim::Instrument &in) {
        // Major version 0 makes firmwareKnown() false. The run then stops after the main record
        // but still counts as Read, and the commands are released.
        in.configuration().setFirmware(0, 9);
        return 0;
    });
    RecordingConfigView view;
    EXPECT_EQ(comms::unlockAndConfig(*link, view), comms::ReadEnd::Read);
    EXPECT_EQ(view.calls, QStringList({"read main", "show main", "release", "read end", "hide"}));
}

// The failure at the modem record ends the sequence, so flash is never requested. The main record
// stays shown and the abort flag stays "No", since this is a failed read and no stop.
TEST_F(UnlockRuns, ARecordThatFailsItsTriesEndsTheReadsAsFailed)
{
    sim->addFault({.kind = FaultKind::WrongCrc, .mnemonic = "DMM", .times = -1});
    RecordingConfigView view;
    EXPECT_EQ(comms::unlockAndConfig(*link, view), comms::ReadEnd::Failed);
    EXPECT_EQ(view.calls, QStringList({"read main", "show main", "read modem", "modem not accepted",
                                       "release", "failed end", "hide"}));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
}

} // namespace
