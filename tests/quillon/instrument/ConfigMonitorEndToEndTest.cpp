// The configuration window's monitoring, profile save and closing against
// the simulated instrument on a pseudo-terminal, in virtual time: a start in
// each mode, a halt answered late or never, a failed start and the next one,
// the questions of the unload on each path, the end of a direct call, and a
// profile saved whole or not at all.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/ProfileStore.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/AddressBookCallSim.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/instrument/ConfigWindowSim.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::fs::Paths;
using texts::LoadResString;

// The shared fixture; a case's messages start after the read, and closing
// unasked also unloads, so a case may start again.
class MonitorE2E : public configsim::ConfigWindowSim {
protected:
    void start(vxsim::Model model, std::function<void(vxsim::Instrument &)> setUp = {})
    {
        // The two-argument start hides the base's one, so the base is named here. Cases of this
        // fixture choose a model and a setup; the Binary form is fixed.
        ConfigWindowSim::start(model, vxsim::Form::Binary, std::move(setUp));
    }

    // The cases that loop over modes or languages call this and then sim->stop() at the end of a
    // pass. Without the unload, the next pass would meet forms that still hold the state of the
    // last one.
    static void closeUnasked()
    {
        ConfigWindowSim::closeUnasked();
        ui::Forms::unloadAll();
    }

    KRPQNConfig &open()
    {
        KRPQNConfig &w = ConfigWindowSim::open();
        // With the list emptied here, messages()[0] and a size of 1 in the cases refer to what the
        // action under test showed, not to anything left by the opening read.
        testsupport::clearMessages();
        return w;
    }

    void setInstrument(const std::function<void(vxsim::Instrument &)> &change)
    {
        // The change goes through server->with, the same way linesOf reads. The callback returns 0
        // because with hands back the callback's result; nobody uses it here.
        server->with([&](vxsim::Instrument &in) {
            change(in);
            return 0;
        });
    }
    // The requests of one mnemonic, as the instrument took them.
    std::vector<std::string> linesOf(const std::string &mnemonic)
    {
        // The matching lines are copied inside the callback, so the caller gets a list of its own
        // that later requests do not alter.
        return server->with([&](vxsim::Instrument &in) {
            std::vector<std::string> out;
            for (const auto &r : in.requests()) {
                if (r.mnemonic != mnemonic)
                    continue;
                std::string line = r.raw;
                // Line ends are stripped from the copy, so a case can compare with a bare literal
                // such as GMNx0000000018FF0A while the instrument's own record stays as it was
                // received.
                std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
                out.push_back(line);
            }
            return out;
        });
    }
};

// With monitoring off, the window comes up in state 1255 and cmdSS starts. Cases that leave this
// out find the VX300 sampling, state 1256, where cmdSS halts.
void idle(vxsim::Instrument &in)
{
    in.config.monitoring = false;
}

// The commands one request at a time keeps off the port.
std::vector<QPushButton *> portCommands(KRPQNConfig &w)
{
    // cmdLoadConfig is left out on purpose: after a read these six are enabled while the load
    // button is disabled, so it can't share their checks.
    return {w.cmdSS, w.cmdCM, w.Command1, w.Command2, w.Command3, w.cmdSaveProfile};
}

// One row of the mode table: the clicks to make, the mode text they must lead to and the full
// request the start must then send.
struct ModeCase {
    int clicks; // of "Change", from Waveform
    const char *shown;
    const char *request;
};

TEST_F(MonitorE2E, AStartInEachModeSendsItsCodeAndLeavesTheInstrumentSampling)
{
    // The three requests differ in the last hex digit alone: no click sends ...0A, one click ...0B
    // and two clicks ...0C.
    const ModeCase cases[] = {{0, "Waveform", "GMNx0000000018FF0A"},
                              {1, "BarGraph", "GMNx0000000018FF0B"},
                              {2, "Combo", "GMNx0000000018FF0C"}};
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.shown);
        start(vxsim::Model::VX400, idle);
        KRPQNConfig &w = open();
        ASSERT_EQ(w.sys[2]->text(), LoadResString(1255));
        // The click counts hold only if the cycle begins at Waveform, so a different first mode
        // stops the case here instead of failing later with a misleading request.
        ASSERT_EQ(w.sys[0]->text(), "Waveform");
        for (int i = 0; i < c.clicks; ++i)
            w.cmdCM->click();
        EXPECT_EQ(w.sys[0]->text(), c.shown);
        EXPECT_TRUE(linesOf("GMN").empty()) << "the mode cycle sends nothing";
        w.cmdSS->click();
        // Comparing the whole list checks the count as well as the text: a repeated start would
        // give two entries and fail.
        EXPECT_EQ(linesOf("GMN"), std::vector<std::string>{c.request});
        EXPECT_EQ(w.sys[2]->text(), LoadResString(1256));
        EXPECT_EQ(w.cmdSS->text(), LoadResString(1107));
        // The mode can't be changed while the instrument samples, but cmdSS stays enabled because
        // it is now the way to halt.
        EXPECT_FALSE(w.cmdCM->isEnabled());
        EXPECT_TRUE(w.cmdSS->isEnabled());
        for (QPushButton *b : {w.Command1, w.Command2, w.Command3, w.cmdSaveProfile})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // An answered start must also stop the reply deadline. One left running could expire later
        // with no request outstanding.
        EXPECT_FALSE(comms::ProgramLink::current().link().replyDeadlineRunning());
        EXPECT_TRUE(testsupport::messages().empty());
        closeUnasked();
        sim->stop();
    }
}

TEST_F(MonitorE2E, WhileAStartRunsThePortCommandsAreHeld)
{
    start(vxsim::Model::VX300, idle);
    KRPQNConfig &w = open();
    std::vector<bool> during;
    // The watch is set before the click, because the click handler returns only when the exchange
    // is over. The condition becomes true once the instrument has taken the GMN, which is while
    // the window is still waiting for the outcome.
    sim->during([this] { return linesOf("GMN").size() == 1; },
                [&] {
                    for (QPushButton *b : portCommands(w))
                        during.push_back(b->isEnabled());
                });
    w.cmdSS_Click();
    // The expected list has six false entries. If the callback never ran, during would be empty
    // and the comparison would fail, so the check can't pass by accident.
    EXPECT_EQ(during, std::vector<bool>(portCommands(w).size(), false));
    EXPECT_EQ(w.sys[2]->text(), LoadResString(1256));
}

TEST_F(MonitorE2E, WhileAReadRunsThePortCommandsAreHeldAndItsEndStateFollows)
{
    start(vxsim::Model::VX300, idle);
    KRPQNConfig &w = open();
    std::vector<bool> during;
    // The main record is decoded by then (its states are set), the modem record is asked for.
    sim->during([this] { return linesOf("DMM").size() == 2; },
                [&] {
                    // The states are sampled this late because setting them while decoding the
                    // main record must not release the buttons before the whole read has ended.
                    for (QPushButton *b : portCommands(w))
                        during.push_back(b->isEnabled());
                });
    w.cmdLoadConfig_Click();
    EXPECT_EQ(during, std::vector<bool>(portCommands(w).size(), false));
    for (QPushButton *b : {w.cmdSS.data(), w.cmdCM.data(), w.Command1.data(), w.Command2.data(),
                           w.Command3.data(), w.cmdSaveProfile.data()})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w.cmdLoadConfig->isEnabled()) << "the shown configuration is the instrument's";
}

TEST_F(MonitorE2E, AHaltAnsweredOnTheThirdCycleIsFound)
{
    // The first two halts go unanswered and the third is answered, which is why exactly three HLT
    // requests are expected below. The instrument is not set idle, so the window opens in the
    // sampling state.
    start(vxsim::Model::VX300, [](vxsim::Instrument &in) { in.config.haltAnswerFromCycle = 3; });
    KRPQNConfig &w = open();
    ASSERT_EQ(w.sys[2]->text(), LoadResString(1256));
    ASSERT_EQ(w.cmdSS->text(), LoadResString(1107));
    w.cmdSS->click();
    EXPECT_EQ(linesOf("HLT").size(), 3u);
    EXPECT_EQ(w.sys[2]->text(), LoadResString(1255));
    // State and button label change together: 1256 goes with label 1107, and 1255 with 1106. The
    // mode button comes back with the second pair.
    EXPECT_EQ(w.cmdSS->text(), LoadResString(1106));
    EXPECT_TRUE(w.cmdCM->isEnabled());
    EXPECT_FALSE(comms::ProgramLink::current().link().replyDeadlineRunning());
    EXPECT_TRUE(testsupport::messages().empty());
    // Two unanswered halts do not count as a lost link; the box turns red only in the case where
    // no answer comes at all.
    EXPECT_EQ(ui::backColor(w.text5), ui::vbGreen);
}

TEST_F(MonitorE2E, AHaltNeverAnsweredTakesTheWindowOfflineAfter45Seconds)
{
    // A value of 0 means that no cycle is answered, so the window repeats its halt until it gives
    // up.
    start(vxsim::Model::VX300, [](vxsim::Instrument &in) { in.config.haltAnswerFromCycle = 0; });
    KRPQNConfig &w = open();
    // Answers are queued before the action, since the message opens and is answered inside the
    // click. The click returns only after the time-out has run in virtual time.
    testsupport::answerButton(platform::dialogs::vbOK); // "Communications failed!"
    w.cmdSS->click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1302));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1079));
    // About one halt every 3 s until the time-out.
    EXPECT_GE(linesOf("HLT").size(), 13u);
    // 45 s at one halt every 3 s makes 15. The bounds of 13 and 16 leave room for the time a cycle
    // itself takes and for one at either end.
    EXPECT_LE(linesOf("HLT").size(), 16u);
    EXPECT_EQ(w.text5->text(), "Offline");
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
    EXPECT_EQ(common::Abort_Flag, "Yes");
    EXPECT_EQ(w.sys[2]->text(), LoadResString(1261) + " ..........");
    // These are five of the six port commands. The case makes no statement about cmdSaveProfile,
    // so portCommands is not used here.
    for (QPushButton *b : {w.cmdSS, w.cmdCM, w.Command1, w.Command2, w.Command3})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Going offline is more than a change of display: the port itself has to be closed as well.
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
}

// The states are compared in the user's language: German as well.
TEST_F(MonitorE2E, AFailedStartAsksToTryAgainAndTheNextClickStartsAgain)
{
    for (const texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(language == texts::Language::German ? "German" : "English");
        // The acknowledgement comes after the start's 30 s wait.
        start(vxsim::Model::VX300, [](vxsim::Instrument &in) {
            idle(in);
            // 35 s lies 5 s past the wait, so the start is given up while its acknowledgement is
            // still to come. That leaves a stale answer for the next start to deal with.
            in.config.monitorStartDelaySeconds = 35;
        });
        // The language is set before the window opens, so that its state texts and the ones it
        // compares them with come from the same table.
        texts::setTableLanguage(language);
        KRPQNConfig &w = open();
        ASSERT_EQ(w.sys[2]->text(), LoadResString(1255));
        testsupport::answerButton(platform::dialogs::vbOK);
        w.cmdSS->click();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1262));
        EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1263));
        // This text equals neither 1255 nor 1256. A click that took everything but 1255 for
        // sampling would send a halt here, which the HLT check below rules out.
        EXPECT_EQ(w.sys[2]->text(), "Failed " + LoadResString(1256));
        EXPECT_EQ(w.cmdSS->text(), LoadResString(1106));
        EXPECT_TRUE(w.cmdSS->isEnabled());
        EXPECT_FALSE(comms::ProgramLink::current().link().replyDeadlineRunning());

        // The late acknowledgement is dropped by the next start, which is answered in time.
        setInstrument([](vxsim::Instrument &in) {
            // Monitoring is switched off again so that the second start meets an idle instrument,
            // and 2 s is well inside the 30 s wait.
            in.config.monitoring = false;
            in.config.monitorStartDelaySeconds = 2;
        });
        w.cmdSS->click();
        // One GMN from the failed start and one from this click.
        EXPECT_EQ(linesOf("GMN").size(), 2u);
        EXPECT_TRUE(linesOf("HLT").empty()) << "a failed start is followed by a start, not a halt";
        EXPECT_EQ(w.sys[2]->text(), LoadResString(1256));
        // Still the single message of the failed start: the second one succeeded without showing
        // anything.
        EXPECT_EQ(testsupport::messages().size(), 1u);
        closeUnasked();
        sim->stop();
    }
}

TEST_F(MonitorE2E, AStartWithUnsavedEditsAsksAndNoStartsWithoutWriting)
{
    start(vxsim::Model::VX300, idle);
    KRPQNConfig &w = open();
    // The text in txtChanges is what marks unsaved edits. Setting it directly raises the question
    // without altering a field of the record.
    w.txtChanges->setText(QStringLiteral("CHANGED"));
    testsupport::answerButton(platform::dialogs::vbNo);
    w.cmdSS->click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1259));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1260));
    // UCMx opens the write of the main record, so its absence from the raw bytes shows that
    // nothing was written.
    EXPECT_EQ(raw().find("UCMx"), std::string::npos);
    // The No refuses the write, not the start: the GMN still goes out, once.
    EXPECT_EQ(linesOf("GMN").size(), 1u);
}

// The record goes out before the start.
TEST_F(MonitorE2E, AStartWithUnsavedEditsWritesFirstOnYes)
{
    start(vxsim::Model::VX300, idle);
    KRPQNConfig &w = open();
    // A field is really changed as well as marked, so the write has an edit to carry.
    w.Text4->setText(QStringLiteral("North Pit"));
    w.txtChanges->setText(QStringLiteral("CHANGED"));
    // Write first, the write's confirmation and its verdict.
    for (int answer : {platform::dialogs::vbYes, platform::dialogs::vbYes, platform::dialogs::vbOK})
        testsupport::answerButton(answer);
    w.cmdSS->click();
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1287));
    const std::string wire = raw();
    // Both positions are asserted first because find returns npos, the largest value, for a
    // missing text. A missing GMN would otherwise satisfy the order check below.
    ASSERT_NE(wire.find("UCMx000000044400"), std::string::npos);
    ASSERT_NE(wire.find("GMNx0000000018FF0A"), std::string::npos);
    EXPECT_LT(wire.find("UCMx000000044400"), wire.find("GMNx0000000018FF0A"));
    EXPECT_EQ(w.sys[2]->text(), LoadResString(1256));
}

// --- closing ----------------------------------------------------------------

TEST_F(MonitorE2E, ClosingADirectLinkAsksAboutEditsThenEndsTheCall)
{
    start(vxsim::Model::VX300); // sampling: no start is offered
    KRPQNConfig &w = open();
    w.txtChanges->setText(QStringLiteral("CHANGED"));
    // A single answer is queued, for the question about the edits. The sampling instrument gives
    // no reason for a second question.
    testsupport::answerButton(platform::dialogs::vbNo);
    w.Unload();
    sim->settle(); // the simulator has read what the unload wrote
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1368));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1257));
    EXPECT_EQ(raw().find("UCMx"), std::string::npos);
    // The line ends on both sides are part of the match, so MRS0000 has to stand as a line of its
    // own and not as a piece of another request.
    EXPECT_NE(raw().find("\r\nMRS0000\r\n"), std::string::npos);
    EXPECT_FALSE(ui::formIfLoaded<KRPDialog>()) << "the link window goes with a direct call";
    EXPECT_FALSE(w.isLoaded());
}

TEST_F(MonitorE2E, ClosingOnAnIdleInstrumentOffersTheStart)
{
    // Both answers end the call; they differ in whether a GMN goes out before it. No gives zero
    // starts and Yes gives one.
    for (const int answer : {platform::dialogs::vbNo, platform::dialogs::vbYes}) {
        SCOPED_TRACE(answer == platform::dialogs::vbYes ? "Yes" : "No");
        start(vxsim::Model::VX400, idle);
        KRPQNConfig &w = open();
        testsupport::answerButton(answer);
        const auto before = testsupport::messages().size();
        w.Unload();
        sim->settle();
        ASSERT_EQ(testsupport::messages().size(), before + 1);
        EXPECT_EQ(testsupport::messages().back().text, LoadResString(1253));
        EXPECT_EQ(testsupport::messages().back().title, LoadResString(1257));
        EXPECT_EQ(linesOf("GMN").size(), answer == platform::dialogs::vbYes ? 1u : 0u);
        const std::string wire = raw();
        if (answer == platform::dialogs::vbYes) {
            // The start has to precede the end of the call, since nothing can reach the instrument
            // after it. The GMN count above and the MRS0000 check below make sure that both
            // positions are real ones and not npos.
            EXPECT_LT(wire.find("GMNx"), wire.find("MRS0000"));
        }
        EXPECT_NE(wire.find("MRS0000"), std::string::npos);
        // The next pass starts a new simulator, so no form of this one may stay loaded.
        ui::Forms::unloadAll();
        sim->stop();
    }
}

TEST_F(MonitorE2E, ClosingWithoutALinkDropsTheEditsUnasked)
{
    start(vxsim::Model::VX300, idle);
    KRPQNConfig &w = open();
    w.txtChanges->setText(QStringLiteral("CHANGED"));
    // The port is closed behind the window's back, leaving the edits marked and the instrument
    // idle. Both are reasons for a question when the link is up, yet neither may be asked now. No
    // answer is queued, as none should be needed.
    Forms::KRPDialog().VXInstrument->setPortOpen(false);
    w.Unload();
    sim->settle(); // the simulator has read what the unload wrote
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(raw().find("MRS0000"), std::string::npos);
    EXPECT_FALSE(w.isLoaded());
}

// Yes writes the edits before the call ends.
TEST_F(MonitorE2E, ClosingWithEditsWritesThemOnYes)
{
    start(vxsim::Model::VX300);
    KRPQNConfig &w = open();
    w.Text4->setText(QStringLiteral("North Pit"));
    w.txtChanges->setText(QStringLiteral("CHANGED"));
    // Write them, the write's confirmation and verdict; the instrument, halted
    // by the write, is left idle.
    for (int answer : {platform::dialogs::vbYes, platform::dialogs::vbYes, platform::dialogs::vbOK,
                       platform::dialogs::vbNo})
        testsupport::answerButton(answer);
    w.Unload();
    sim->settle(); // the simulator has read what the unload wrote
    const std::string wire = raw();
    // The position on the wire shows only that a record went out before the call ended. Whether it
    // arrived intact is checked below.
    ASSERT_NE(wire.find("UCMx000000044400"), std::string::npos);
    EXPECT_LT(wire.find("UCMx000000044400"), wire.find("MRS0000"));
    // The simulated instrument keeps its own verdict on the records it receives; the first entry
    // must have a matching CRC.
    const auto checks = server->with([](vxsim::Instrument &in) { return in.recordChecks(); });
    ASSERT_FALSE(checks.empty());
    EXPECT_TRUE(checks[0].crcOk);
}

// A configuration call through the address book, the instrument read.
class ConfigCall : public callsim::AddressBookCall {
protected:
    // Dials from the address book with the configuration window already showing, and returns that
    // window once the call is up. Answers and the pointer step are queued before Dial_Graph,
    // because it runs the whole call before it returns.
    KRPQNConfig &connectedConfiguration()
    {
        start([](vxsim::HayesModem &m) {
            // The digits given to the simulated instrument here are the same as those typed at the
            // prompt below; they have to agree for the unlock that instrumentUnlocked reports.
            m.plan(callsim::Number, {{vxsim::DialResult::Connect, 20, "9600"}},
                   callsim::simInstrument("7319"));
        });
        KRPQNConfig &w = Forms::KRPQNConfig();
        w.Show();
        KRPAddressBook &book = dialRow(QStringLiteral("RC"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerText(QStringLiteral("7319"));
        sim->during([this] { return plays() >= 1; }, [&w] { callsim::movePointerOver(w); });
        book.Dial_Graph();
        return w;
    }
    // Asks the simulated instrument behind the dialled number, not the window, so a case sees the
    // real lock state at the far end.
    bool instrumentUnlocked()
    {
        return modem([](vxsim::HayesModem &m) {
            return m.device<vxsim::Instrument>(callsim::Number).unlocked;
        });
    }
};

TEST_F(ConfigCall, ClosingWhileTheAddressBookHoldsTheCallLocksTheInstrumentAndKeepsTheLine)
{
    KRPQNConfig &w = connectedConfiguration();
    ASSERT_EQ(ui::backColor(w.text5), ui::vbGreen);
    // Without this the later check for a locked instrument would also pass if the call had never
    // unlocked it.
    ASSERT_TRUE(instrumentUnlocked());
    // This is what separates this case from the next: here the book is loaded when the window
    // closes, there it is not.
    Forms::KRPAddressBook().Show(); // the book holds the call
    w.Unload();
    sim->settle(); // the simulator has read what the unload wrote
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(instrumentUnlocked()) << "locked again";
    // The line must survive: the modem still has it up, no MRS0000 was sent, and the link window
    // stays loaded but hidden with its port open, ready for the book.
    EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.lineUp(); }));
    EXPECT_EQ(instrumentInput().find("MRS0000"), std::string::npos);
    ASSERT_TRUE(ui::formIfLoaded<KRPDialog>());
    EXPECT_FALSE(Forms::KRPDialog().isVisible());
    EXPECT_TRUE(Forms::KRPDialog().VXInstrument->portOpen());
}

TEST_F(ConfigCall, ClosingAfterTheBookLetTheCallGoEndsIt)
{
    KRPQNConfig &w = connectedConfiguration();
    // The book is gone after the dialling, so nothing else holds the call and closing the window
    // has to end it as it does on a direct link.
    ASSERT_FALSE(ui::formIfLoaded<KRPAddressBook>());
    w.Unload();
    sim->settle(); // the simulator has read what the unload wrote
    EXPECT_NE(instrumentInput().find("MRS0000"), std::string::npos);
    EXPECT_FALSE(ui::formIfLoaded<KRPDialog>());
}

// --- profiles ---------------------------------------------------------------

QByteArray contents(const QString &path)
{
    // A file that can't be opened reads as empty. The cases compare with non-empty contents, so a
    // missing file fails them.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t permissionsOf(const QString &path)
{
    struct stat st {};
    // The mask keeps the permission bits and drops the file type: 0100600 becomes 0600. A failed
    // stat gives 0, which never equals the expected 0600.
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(MonitorE2E, SavingIsPossibleOnlyAfterARead)
{
    start(vxsim::Model::VX300);
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    EXPECT_FALSE(w.cmdSaveProfile->isEnabled());
    // The window loaded without a read is removed, so that open() starts from a new one and the
    // button's change comes from the read.
    ui::unload<KRPQNConfig>();
    KRPQNConfig &read = open();
    EXPECT_TRUE(read.cmdSaveProfile->isEnabled());
}

TEST_F(MonitorE2E, ARefusedBuildWritesNoFileAndKeepsAnExistingProfile)
{
    start(vxsim::Model::VX300);
    KRPQNConfig &w = open();
    const QString folder = instrument::profileFolder();
    QDir().mkpath(folder);
    // All four files get the same old text, so any one of them being rewritten shows up in the
    // comparison at the end.
    const QByteArray old = "old record\r\n";
    for (const char *ext : {".QNP", ".UCM", ".UMM", ".GFS"}) {
        QFile f(Paths::join(folder, QStringLiteral("Pit") + QLatin1String(ext)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    w.cmbFields[3]->setEditText(QStringLiteral("abc")); // a bar interval that is no number
    testsupport::expectUnexpected(true);                // the refusal's own message
    // The name typed in lower case has to find the existing Pit files, and the question about
    // overwriting is answered with Yes, so only the refused build can protect them.
    testsupport::answerText(QStringLiteral("pit"));
    testsupport::answerButton(platform::dialogs::vbYes); // "Overwrite existing profile?"
    w.cmdSaveProfile->click();
    ASSERT_FALSE(testsupport::messages().empty());
    // The last message is taken because the refusal shows one of its own before it.
    EXPECT_EQ(testsupport::messages().back().text, instrument::ProfileNotSaved);
    EXPECT_EQ(testsupport::messages().back().title, LoadResString(1263));
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.sort();
    // The full listing also rules out a leftover partial file and a second set named pit beside
    // the old one.
    EXPECT_EQ(files, QStringList({"Pit.GFS", "Pit.QNP", "Pit.UCM", "Pit.UMM"}));
    for (const QString &name : files)
        EXPECT_EQ(contents(Paths::join(folder, name)), old) << name.toStdString();
    // A successful save shows the name in upper case, so PIT here would mean the window took the
    // failed profile as active.
    EXPECT_NE(w.txtActive->text(), "PIT");
}

// The records saved are those a load gives back.
TEST_F(MonitorE2E, ASavedProfileLoadsBackTheSameRecordsReadableByItsOwnerOnly)
{
    start(vxsim::Model::VX400);
    KRPQNConfig &w = open();
    // The blanks around the name are trimmed, but its case is kept: the files are named North Pit
    // while the window lists NORTH PIT.
    testsupport::answerText(QStringLiteral("  North Pit "));
    w.cmdSaveProfile->click();
    EXPECT_TRUE(testsupport::messages().size() == 1u); // the prompt only
    const QString folder = instrument::profileFolder();
    const QString base = Paths::join(folder, QStringLiteral("North Pit"));
    // The .QNP file holds no settings itself. It lists the full paths of the .UCM and .UMM files,
    // one to a line; the .GFS file is not named in it.
    EXPECT_EQ(contents(base + ".QNP"), (base + ".UCM\r\n" + base + ".UMM\r\n").toLatin1());
    for (const char *ext : {".QNP", ".UCM", ".UMM", ".GFS"})
        EXPECT_EQ(permissionsOf(base + QLatin1String(ext)), 0600u) << ext;
    EXPECT_EQ(w.txtActive->text(), "NORTH PIT");
    EXPECT_EQ(w.TabStrip1->tabData(w.TabStrip1->currentIndex()).toInt(), 6);
    ASSERT_TRUE(w.List1->currentItem());
    EXPECT_EQ(w.List1->currentItem()->text(), "NORTH PIT");
    const QString ucm = w.Record_Text;

    ASSERT_TRUE(w.Build_UCM_Output());
    // Both builds leave their result in Record_Text, so it is copied before the next build
    // replaces it.
    const QString main = w.Record_Text;
    ASSERT_TRUE(w.Build_UMM_Output());
    const QString modem = w.Record_Text;
    // A field is altered before loading. If List1_Click loaded nothing, the site name would stay
    // wrong and the rebuilt main record would differ.
    w.Text4->setText(QStringLiteral("Elsewhere"));
    w.List1_Click();
    EXPECT_EQ(w.Text4->text(), "Tremlog Test Site");
    ASSERT_TRUE(w.Build_UCM_Output());
    EXPECT_EQ(w.Record_Text, main);
    ASSERT_TRUE(w.Build_UMM_Output());
    EXPECT_EQ(w.Record_Text, modem);
    EXPECT_FALSE(ucm.isEmpty());
}

} // namespace
