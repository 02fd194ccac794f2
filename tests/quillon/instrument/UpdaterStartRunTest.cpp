// The updater's start on a switched-off VX300 without a window: a recording
// view that reopens and closes the real workbench link's own port, the host's,
// on simulated ports COM1-COM16 (boot loaders and silent terminals), in
// virtual time. The view keeps the questions, the
// statuses and its calls in order; the loaders keep what they received.

#include "quillon/instrument/UpdaterStartRun.h"

#include "common/LinkBuffers.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "sim/BootLoaders.h"
#include "sim/PortBank.h"
#include "sim/SimClock.h"
#include "tests/quillon/comms/RecordingLink.h"
#include "tests/support/PortBankLine.h"
#include "texts/Texts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace up = instrument::upload;
using texts::LoadResString;
using vxsim::Vx300BootLoader;
using vxsim::Vx400BootLoader;

// The view drives the real link for opening and closing ports and only writes down the rest.
// Calls, statuses, questions and rates go into separate lists, so a test can check the order
// within a list but not between two lists.
class RecordingStartView : public up::Vx300StartView {
public:
    explicit RecordingStartView(comms::WorkbenchLink &link) : link_(link) {}

    QString imageType() const override { return type; }
    // The abort state is the program's global flag, not a member, so it outlives the view and the
    // fixture has to reset it.
    bool aborted() const override { return common::Abort_Flag == QLatin1String("Yes"); }
    void clearAbort() override { common::Abort_Flag = QStringLiteral("No"); }
    bool windowGone() const override { return false; }
    void pump() override {}
    bool confirm(const QString &text, const QString &) override
    {
        // The question is noted before an answer is taken from the queue. Once the queue is empty
        // the answer is OK, so a test scripts answers just up to the refusal it wants.
        questions << text;
        if (answers.empty())
            return true;
        const bool ok = answers.front();
        answers.pop_front();
        return ok;
    }
    void showIncompatibleFile() override { calls << QStringLiteral("incompatible"); }
    void showStatus(const QString &text) override { statuses << text; }
    void showBusyStatus(const QString &text) override { calls << QStringLiteral("busy ") + text; }
    void beginSearch() override { calls << QStringLiteral("search"); }
    void showSearchRate(const QString &rate) override { rates << rate; }
    void showState(const QString &key) override { calls << QStringLiteral("state ") + key; }
    serial::CommPort *reopen(int number, const QString &settings) override
    {
        // A port that cannot be opened gives null and is not noted. The search still announces it,
        // so a missing port shows up in statuses but not in opened.
        serial::CommPort *port = link_.reopenPort(number, settings, false);
        if (port)
            opened.push_back(number);
        return port;
    }
    void closePort() override { link_.closePort(); }
    up::Session session() override
    {
        up::Session s;
        // The session asks for the port through a function that captures this view, so the view
        // must outlive the session.
        s.line.port = [this] { return &link_.port(); };
        s.timeoutSeconds = 10;
        return s;
    }
    void startTimeout() override { calls << QStringLiteral("time-out"); }
    void stopTimeout() override {}
    void endUpdate(up::Step step) override
    {
        calls << QStringLiteral("end");
        ended = step;
    }
    void sendImage() override { calls << QStringLiteral("send image"); }

    QString type = QStringLiteral("430");
    std::deque<bool> answers; // OK unless told otherwise
    QStringList questions, statuses, rates, calls;
    std::vector<int> opened;
    std::optional<up::Step> ended;

private:
    comms::WorkbenchLink &link_;
};

class UpdaterStartRun : public ::testing::Test, protected testsupport::PortBankLine {
protected:
    void SetUp() override
    {
        hostPort = &linkPort;
        linkLine.port = [this] { return &linkPort; };
        // Starting from "Yes" means that a run which forgot to clear the flag would stop as
        // aborted.
        common::Abort_Flag = QStringLiteral("Yes"); // the run clears it
    }
    void TearDown() override
    {
        stopBank();
        // The flag is global, so it is put back for the tests that follow.
        common::Abort_Flag = QStringLiteral("No");
    }

    void begin() { ASSERT_TRUE(startBank()); }

    // A powered VX300 boot loader on `port`, COM 1 silent before it.
    void poweredVx300(int port,
                      std::unique_ptr<Vx300BootLoader> loader = std::make_unique<Vx300BootLoader>())
    {
        // The ports are laid out before the bank starts, and the loader is powered on after that,
        // through the bank that now owns it.
        ports->silent(1);
        ports->serve(port, std::move(loader));
        begin();
        ports->with<Vx300BootLoader>(port, [](Vx300BootLoader &b) { b.powerOn(); });
    }

    // The order of these members matters: link is built from linkLine and linkView, and linkPort
    // and view refer into link. The port function of linkLine is filled in by SetUp, when linkPort
    // exists.
    vxlink::Line linkLine; // over the link's port
    testsupport::RecordingLinkView linkView;
    std::unique_ptr<comms::WorkbenchLink> link = testsupport::linkOver(linkLine, linkView);
    serial::CommPort &linkPort = link->port();
    RecordingStartView view{*link};
};

QString searching(int port)
{
    return LoadResString(1377) + QStringLiteral(" COM ") + QString::number(port);
}

// COM 1 silent, COM 2 missing, the boot loader on COM 3.
TEST_F(UpdaterStartRun, TheBootLoaderIsFoundOnItsPortAndAskedForTheImagesUpload)
{
    // COM 2 appears among the statuses and the rates, which makes three of each, but not among the
    // opened ports.
    poweredVx300(3);
    up::startVx300Upload(view);
    EXPECT_EQ(view.questions, QStringList({LoadResString(1376), LoadResString(1379)}));
    EXPECT_EQ(view.statuses, QStringList({LoadResString(1375), searching(1), searching(2),
                                          searching(3), LoadResString(1383)}));
    EXPECT_EQ(view.rates, QStringList({"38400", "38400", "38400"}));
    EXPECT_EQ(view.opened, std::vector<int>({1, 3}));
    EXPECT_EQ(view.calls, QStringList({"search", "state Awake", "time-out",
                                       "busy " + LoadResString(1384), "send image"}));
    EXPECT_EQ(ports->with<Vx300BootLoader>(3, [](Vx300BootLoader &b) { return b.choice(); }),
              '2'); // a 430 image
    // The port has to stay open after the start, because the image is sent over it next.
    EXPECT_TRUE(linkPort.portOpen());
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
}

TEST_F(UpdaterStartRun, WithoutABootLoaderTheSearchEndsAfterThreeRounds)
{
    ports->silent(1);
    begin();
    up::startVx300Upload(view);
    EXPECT_EQ(view.opened, std::vector<int>({1, 1, 1}));
    // The count is the opening status plus one status per port in each of the three rounds; the
    // last one names COM 16.
    EXPECT_EQ(view.statuses.size(), 1 + 3 * up::SearchPorts);
    EXPECT_EQ(view.statuses.last(), searching(16));
    EXPECT_EQ(view.calls, QStringList({"search", "state NoGraph"}));
    EXPECT_FALSE(linkPort.portOpen());
}

TEST_F(UpdaterStartRun, AVx400BannerEndsTheSearchAsTheWrongImage)
{
    auto loader = std::make_unique<Vx400BootLoader>();
    // The banner comes half a second into the wait on COM 1. It is recognised as the other
    // model's, so no further port is opened and the port is closed again.
    loader->script.bannerSeconds = 0.5;
    ports->serve(1, std::move(loader));
    begin();
    up::startVx300Upload(view);
    EXPECT_EQ(view.opened, std::vector<int>({1}));
    EXPECT_EQ(view.calls, QStringList({"search", "incompatible", "state FirmConf"}));
    EXPECT_FALSE(linkPort.portOpen());
}

TEST_F(UpdaterStartRun, TheImageAndTheQuestionsStopTheStartBeforeAnythingIsSent)
{
    // The rows run from the earliest stop to the latest. A wrong or empty image type ends before
    // the search, a refused first question does too, and a refused second one comes after the boot
    // loader has been found.
    struct Case {
        const char *what;
        const char *type;
        std::deque<bool> answers;
        QStringList calls;
        bool portOpen;
    } const cases[] = {
        {"a VX400 image", "VX400B", {}, {"incompatible"}, false},
        {"no image accepted", "", {}, {"incompatible"}, false},
        {"not powered on", "MCORE", {false}, {"state FirmConf"}, false},
        {"short of the point of no return",
         "MCORE",
         {true, false},
         {"search", "state Awake", "state FirmConf"},
         true},
    };
    poweredVx300(3);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh view per row keeps the recorded calls apart, while the link and the powered boot
        // loader are shared by all rows.
        RecordingStartView v(*link);
        v.type = QString::fromLatin1(k.type);
        v.answers = k.answers;
        up::startVx300Upload(v);
        EXPECT_EQ(v.calls, k.calls);
        EXPECT_EQ(linkPort.portOpen(), k.portOpen); // the port stays open at the last question
        // The last row leaves the port open, so it is closed by hand to give each row the same
        // start.
        linkPort.setPortOpen(false);
    }
    // The check comes after all the rows: a choice of 0 means that none of them got as far as
    // choosing an upload in the boot loader.
    EXPECT_EQ(ports->with<Vx300BootLoader>(3, [](Vx300BootLoader &b) { return b.choice(); }), 0);
}

TEST_F(UpdaterStartRun, ABootLoaderSilentAfterTheChoiceEndsTheUpdateAsTimedOut)
{
    auto loader = std::make_unique<Vx300BootLoader>();
    // The loader answers up to the choice and then falls silent where its file prompt is due. The
    // time-out has been started by then, so the run ends through endUpdate and the image is never
    // sent.
    loader->faults.silent = {vxsim::BootStage::FilePrompt};
    poweredVx300(3, std::move(loader));
    up::startVx300Upload(view);
    EXPECT_EQ(view.ended, up::Step::TimedOut);
    EXPECT_EQ(view.calls, QStringList({"search", "state Awake", "time-out", "end"}));
}

} // namespace
