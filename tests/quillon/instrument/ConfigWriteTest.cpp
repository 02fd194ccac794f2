// Writing the configuration records and the monitoring commands over a real
// port against the simulated VX300 and VX400 on a pseudo-terminal, in
// virtual time: read, edit, write and read again in both reply forms; the
// instrument's answers, refusals and faults; start and halt.

#include "quillon/instrument/ConfigWrite.h"
#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/WriteReply.h"

#include "FieldsOfRecord.h"

#include "common/LinkBuffers.h"
#include "link/Requests.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "tests/quillon/instrument/ConfigPortSim.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace instrument;
using vxsim::FaultKind;
namespace fld = instrument::cfg::field;

// The fixture adds to the port simulation a writer whose hooks record what the exchange shows and
// refuses. A test runs start(), then readFields() to get fields as the window would hold them,
// builds a record from these and passes it to write(); checks() then tells what the instrument
// made of it.
class ConfigWrite : public configport::ConfigPortSim {
protected:
    // Runs once per test and not at each start(), so a test that tears down and starts again stays
    // in the same settings root.
    void SetUp() override { settingstest::useCaseRoot(QStringLiteral("write-")); }

    // Runs f on the simulated instrument through server->with and hands back its result by value,
    // so a test can keep a copy of the instrument's state and compare it after a later write.
    template <class F> auto instrument(F f)
    {
        return server->with([&](vxsim::Instrument &in) {
            // A callable without a result gets a 0 to return, so that with() has a value to pass
            // on in both cases. The test has to be if constexpr: "return f(in)" and "return 0" in
            // one lambda would otherwise deduce two different return types.
            if constexpr (std::is_void_v<decltype(f(in))>) {
                f(in);
                return 0;
            } else {
                return f(in);
            }
        });
    }

    // Brings up a fresh instrument and line. The stop time is set here, before a test reads the
    // configuration, because the byte comparison of an unedited write depends on it.
    void start(vxsim::Model model, vxsim::Form form, bool monitoring = false)
    {
        // Kept because readFields() chooses the decoder and the instrument code by it; a stale
        // value after a restart with another model would decode the record by the wrong layout.
        model_ = model;
        ConfigPortSim::start(model, form, [monitoring](vxsim::Instrument &in) {
            in.config.monitoring = monitoring;
            // A stop a year after the start, so an unedited write changes nothing.
            in.configuration().setBytes(Field::TimerStop, {22, 4, 30, 0, 0, 18, 0, 0, 0});
        });
    }

    // Plants a fault in the instrument's answers to one mnemonic. A times of 1 spoils a single
    // answer, after which the next is normal; -1 is used where the fault has to last for the whole
    // write.
    void fault(FaultKind kind, const std::string &mnemonic, int times, std::size_t count = 1,
               double seconds = 0)
    {
        sim->addFault({.kind = kind,
                       .mnemonic = mnemonic,
                       .times = times,
                       .seconds = seconds,
                       .count = count});
    }

    // The fields as the window shows them after reading the main and modem records.
    ConfigFields readFields()
    {
        ReadHooks hooks;
        hooks.timeoutSeconds = 10;
        EXPECT_EQ(readRecord(line, RecordKind::Main, hooks).outcome, ReadOutcome::Accepted);
        // Copied before the modem read, since that read leaves its own record in the same
        // Receive_Buffer.
        const QString main = common::Receive_Buffer;
        EXPECT_EQ(readRecord(line, RecordKind::Modem, hooks).outcome, ReadOutcome::Accepted);
        const QString modem = common::Receive_Buffer;
        const bool vx400 = model_ == vxsim::Model::VX400;
        testsupport::ReadContext c;
        c.instrumentCode = vx400 ? QStringLiteral("VX4") : QStringLiteral("VX3");
        c.replyCopy = common::Reply_Copy;
        // The bit depth is taken straight from the simulated configuration and not from the
        // records just read.
        c.bits = int(
            instrument([](vxsim::Instrument &in) { return in.configuration().get(Field::Bits); }));
        return testsupport::fieldsOf(*decodeMain(main, vx400 ? Model::Vx400 : Model::Vx300),
                                     *decodeModem(modem), c);
    }

    // Sends one record and collects what the hooks report. The instrument's log is cleared first,
    // so checks() and timedInput() afterwards hold this write alone and not the reads before it.
    // The lists captions and refusals are not cleared here: a test that writes more than once
    // clears refusals itself.
    WriteOutcome write(WriteTarget target, const QString &record)
    {
        WriteHooks hooks;
        hooks.timeoutSeconds = 10;
        // The latest text is kept for currentCaption, which gives it back to the writer, and the
        // list keeps the history, so a test can check passing texts as well as the final one.
        hooks.caption = [this](const QString &t) {
            caption = t;
            captions.push_back(t);
        };
        hooks.currentCaption = [this] { return caption; };
        hooks.refused = [this](int k) { refusals.push_back(k); };
        instrument([](vxsim::Instrument &in) { in.clearRecord(); });
        return writeRecord(line, target, record, hooks);
    }

    // One entry per record that reached the instrument since the last write() began: three after a
    // write refused three times, none when the instrument ignores its input.
    std::vector<vxsim::RecordCheck> checks()
    {
        return instrument([](vxsim::Instrument &in) { return in.recordChecks(); });
    }

    vxsim::Model model_ = vxsim::Model::VX300;
    QString caption;
    std::vector<QString> captions;
    // The attempt numbers handed to the refused hook, in order, so three refusals in one write
    // give 1, 2, 3.
    std::vector<int> refusals;
};

// Cuts the first 16 and the last 8 characters off a record, with the line end left out of the
// count. For 100 characters and a line end it keeps mid(16, 76), the characters 16 to 91. The 16
// is counted on the untrimmed text, so the record must not begin with white space.
QString bodyOf(const QString &recordText)
{
    return recordText.mid(16, recordText.trimmed().size() - 16 - 8);
}

// For each model and reply form the record makes two round trips: first unedited, where the
// instrument's bytes must stay as they were, then with edits, where the next read must show them
// and rebuild the same body.
TEST_F(ConfigWrite, ReadEditWriteAndReadAgainInBothForms)
{
    struct Road {
        vxsim::Model model;
        vxsim::Form form;
    };
    for (const Road &road : {Road{vxsim::Model::VX300, vxsim::Form::Binary},
                             Road{vxsim::Model::VX300, vxsim::Form::Hex},
                             Road{vxsim::Model::VX400, vxsim::Form::Binary},
                             Road{vxsim::Model::VX400, vxsim::Form::Hex}}) {
        // The four combinations share the assertions below, so a failure message needs this trace
        // to tell which one it belongs to.
        SCOPED_TRACE(std::string(road.model == vxsim::Model::VX400 ? "VX400 " : "VX300 ") +
                     (road.form == vxsim::Form::Hex ? "hex" : "binary"));
        start(road.model, road.form);
        const vxsim::Bytes before =
            instrument([](vxsim::Instrument &in) { return in.configuration().main; });
        // The byte comparison below passes over the two second alarm levels because they are off.
        // This checks that they really are, so that the exception doesn't hide a change to a level
        // in use.
        for (Field level : {Field::Alarm2Seismic, Field::Alarm2Air})
            EXPECT_TRUE(isOffCode(instrument([&](vxsim::Instrument &in) {
                return std::uint32_t(in.configuration().get(level));
            })));

        // Unedited: the instrument gets back its own body but for what the build always writes.
        ConfigFields f = readFields();
        const BuildResult same = buildMainRecord(f);
        ASSERT_TRUE(same.ok);
        WriteOutcome w = write(WriteTarget::Main, same.recordText);
        EXPECT_EQ(w.end, WriteEnd::Accepted);
        EXPECT_EQ(w.attempts, 1);
        ASSERT_EQ(checks().size(), 1u);
        EXPECT_TRUE(checks()[0].crcOk);
        // The instrument's copy has no line end, hence the trimmed text on the other side.
        EXPECT_EQ(QString::fromStdString(checks()[0].text), same.recordText.trimmed())
            << "the record as built";
        const vxsim::Bytes after =
            instrument([](vxsim::Instrument &in) { return in.configuration().main; });
        for (std::size_t i = 0; i < before.size(); ++i) {
            // The body starts at frame byte 16, and the ranges below are frame positions with the
            // upper end left out. For i = 0 and 1, at is 16 and 17 and the bytes are compared; for
            // i = 2 it is 18, the first one passed over.
            const std::size_t at = i + 16;
            const bool alwaysWritten =
                at == 18 || at == 19 || (at >= 20 && at <= 31) || (at >= 364 && at < 368) ||
                (at >= 372 && at < 376) || (at >= 380 && at < 384) || (at >= 388 && at < 392) ||
                (at >= 400 && at < 404) || (at >= 416 && at < 420) || (at >= 428 && at < 432) ||
                at >= 434 || (at >= 306 && at < 344) || (at >= 96 && at < 98);
            // An alarm level that is off is always written as 0000EFFF.
            const bool offLevel = (at >= 376 && at < 380) || (at >= 384 && at < 388);
            if (!alwaysWritten && !offLevel) {
                EXPECT_EQ(int(after[i]), int(before[i])) << "frame byte " << at;
            }
        }

        // Edited: the next read shows it.
        f = readFields();
        // The accented letter takes the text beyond ASCII, so the encoding on the way out and the
        // decoding on the way back must agree.
        f.company = QStringLiteral("Carrière Sud");
        f.seismic[1] = QStringLiteral("0.05");
        const BuildResult edited = buildMainRecord(f);
        ASSERT_TRUE(edited.ok);
        EXPECT_EQ(write(WriteTarget::Main, edited.recordText).end, WriteEnd::Accepted);
        // The modem text is changed in a copy, so f stays as the main record was built from it.
        const BuildResult modem = [&] {
            ConfigFields m = f;
            m.modemStrings[1] = QStringLiteral("ATDT0123");
            return buildModemRecord(m);
        }();
        ASSERT_TRUE(modem.ok);
        EXPECT_EQ(write(WriteTarget::Modem, modem.recordText).end, WriteEnd::Accepted);
        const ConfigFields again = readFields();
        EXPECT_EQ(again.company, QStringLiteral("Carrière Sud"));
        EXPECT_EQ(again.modemStrings[1], QStringLiteral("ATDT0123"));
        // Rebuilding from the fields just read must give the body that was sent. A field that the
        // decoder and the builder treat differently would show here even if no assertion names it.
        EXPECT_EQ(bodyOf(buildMainRecord(again).recordText), bodyOf(edited.recordText));
        // Called by hand so that the next pass can start a new instrument. The framework calls it
        // once more after the test body, so TearDown has to bear being run twice.
        TearDown();
    }
}

TEST_F(ConfigWrite, TheWireOfAMainRecord)
{
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    const BuildResult r = buildMainRecord(readFields());
    ASSERT_TRUE(r.ok);
    caption = QStringLiteral("Ready");
    const WriteOutcome w = write(WriteTarget::Main, r.recordText);
    ASSERT_EQ(w.end, WriteEnd::Accepted);
    EXPECT_TRUE(w.decoded.startsWith(QStringLiteral("UCMx01")));
    // Each entry pairs a character received with its time in milliseconds. The characters joined
    // give the wire, the times give the pause after the halt.
    const auto timed = instrument([](vxsim::Instrument &in) { return in.timedInput(); });
    std::string wire;
    for (const auto &[c, ms] : timed)
        wire += c;
    EXPECT_EQ(wire, "\r\n\r\nHLTx0000000016FF\r\n" + r.recordText.toStdString());
    // The record starts 2 s after the halt went out.
    const std::size_t haltEnd = std::string("\r\n\r\nHLTx0000000016FF\r\n").size() - 1;
    EXPECT_GE(timed[haltEnd + 1].second - timed[haltEnd].second, 2000);
    // The status line: 1273, stars every ten characters, back after ten.
    EXPECT_EQ(captions.front(), texts::LoadResString(1273));
    EXPECT_EQ(captions[1], texts::LoadResString(1273) + QStringLiteral("*"));
    EXPECT_EQ(caption, texts::LoadResString(1273));
}

TEST_F(ConfigWrite, AnswersRefusalsAndTheClock)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    ConfigFields f = readFields();
    f.changeDT = QStringLiteral("CHANGED");
    f.combo[fld::ClockMonth] = QStringLiteral("MAR");
    f.combo[fld::ClockDay] = QStringLiteral("5");
    f.combo[fld::ClockYear] = QStringLiteral("2006");
    f.combo[fld::ClockHour] = QStringLiteral("10");
    f.combo[fld::ClockMinute] = QStringLiteral("30");
    const QString record = buildMainRecord(f).recordText;
    EXPECT_EQ(write(WriteTarget::Main, record).end, WriteEnd::Accepted);
    const vxsim::Stamp clock = instrument([](vxsim::Instrument &in) { return in.config.clock; });
    // The instrument keeps the year without its century and the month as a number, so 2006 and MAR
    // arrive as 6 and 3.
    EXPECT_EQ(std::vector<int>({clock.year, clock.month, clock.day, clock.hour, clock.minute}),
              std::vector<int>({6, 3, 5, 10, 30}));

    // Three refusals, counted 1 to 3; the last answer is reported.
    instrument([](vxsim::Instrument &in) { in.config.writeScript["UCM"] = {43, 43, 43}; });
    refusals.clear();
    WriteOutcome w = write(WriteTarget::Main, record);
    EXPECT_EQ(w.end, WriteEnd::Refused);
    EXPECT_EQ(w.attempts, 3);
    EXPECT_EQ(refusals, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(writeMessage(w.decoded).message, texts::LoadResString(1396));
    EXPECT_EQ(checks().size(), 3u);

    // A refusal, then the record is taken.
    instrument([](vxsim::Instrument &in) { in.config.writeScript["UCM"] = {2}; });
    refusals.clear();
    w = write(WriteTarget::Main, record);
    EXPECT_EQ(w.end, WriteEnd::Accepted);
    EXPECT_EQ(w.attempts, 2);

    // The request echoed, the odd forms of the answer.
    struct Form {
        vxsim::WriteAnswerForm form;
        int status;
        WriteEnd end;
        // The code that writeStatusCode must read from the answer. It can differ from the status
        // set in the instrument: the Letters and Short rows send status 1 but yield 0, and the
        // write counts as refused.
        int code;
    } forms[] = {{vxsim::WriteAnswerForm::Raw, 1, WriteEnd::Accepted, 1},
                 {vxsim::WriteAnswerForm::Hex0330, 3, WriteEnd::Refused, 3},
                 {vxsim::WriteAnswerForm::Letters, 1, WriteEnd::Refused, 0},
                 {vxsim::WriteAnswerForm::Short, 1, WriteEnd::Refused, 0},
                 {vxsim::WriteAnswerForm::Hex, 0, WriteEnd::Refused, 0}};
    for (const Form &form : forms) {
        instrument([&](vxsim::Instrument &in) {
            in.config.writeAnswer = form.form;
            in.config.writeStatus = form.status;
        });
        w = write(WriteTarget::Main, record);
        EXPECT_EQ(w.end, form.end) << int(form.form);
        EXPECT_EQ(writeStatusCode(w.decoded), form.code) << int(form.form);
    }
    // Here w still holds the answer of the last row, status 0, whose verdict is Request. A row
    // added after it would change what this line checks.
    EXPECT_EQ(writeMessage(w.decoded).verdict, WriteVerdict::Request);
}

TEST_F(ConfigWrite, WhileMonitoringTheInstrumentSays03)
{
    start(vxsim::Model::VX400, vxsim::Form::Hex, true);
    // With 0 the instrument leaves the halt unanswered and goes on monitoring. The writer sends
    // the record all the same, and the instrument refuses it with status 3.
    instrument([](vxsim::Instrument &in) { in.config.haltAnswerFromCycle = 0; });
    const QString record = buildMainRecord(readFields()).recordText;
    const WriteOutcome w = write(WriteTarget::Main, record);
    EXPECT_EQ(w.end, WriteEnd::Refused);
    EXPECT_EQ(writeStatusCode(w.decoded), 3);
    EXPECT_EQ(writeMessage(w.decoded).title, texts::LoadResString(1291));
}

TEST_F(ConfigWrite, AnAnswerInPiecesIsCollectedWithinThePause)
{
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    const QString record = buildMainRecord(readFields()).recordText;
    // A gap of 2 s is shorter than the 3 s collection pause, so the pieces are joined to one
    // answer and the write is accepted.
    fault(FaultKind::Pieces, "UCM", 1, 4, 2);
    EXPECT_EQ(write(WriteTarget::Main, record).end, WriteEnd::Accepted);
    // Pieces more than 3 s apart: only the first counts, and it holds no status.
    fault(FaultKind::Pieces, "UCM", 1, 4, 4);
    refusals.clear();
    const WriteOutcome w = write(WriteTarget::Main, record);
    // A lower bound, since the test fixes only that the first attempt fails and is reported as
    // number 1, not how many more are needed.
    EXPECT_GE(w.attempts, 2) << "the first attempt saw only \"UCMx\"";
    ASSERT_FALSE(refusals.empty());
    EXPECT_EQ(refusals.front(), 1);
}

TEST_F(ConfigWrite, SilenceAbortAndADroppedLineEndTheWrite)
{
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    const QString record = buildMainRecord(readFields()).recordText;

    fault(FaultKind::Silence, "UCM", -1);
    // Taken from the simulated clock, so the limits below measure virtual seconds and don't depend
    // on the speed of the machine.
    const qint64 began = sim->clock.steadyMs();
    WriteOutcome w = write(WriteTarget::Main, record);
    EXPECT_EQ(w.end, WriteEnd::TimedOut);
    // Silence is not retried as a refusal is: the 10 s time-out set in write() ends the exchange
    // on the first attempt and leaves the abort flag at Yes.
    EXPECT_EQ(w.attempts, 1);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_GE(sim->clock.steadyMs() - began, 10000);
    // The time measured includes the 2 s pause after the halt as well as the 10 s of waiting,
    // about 12 s, so the limit leaves some room above that.
    EXPECT_LT(sim->clock.steadyMs() - began, 15000);
    TearDown();

    // Abort pressed while the record goes out: the exchange ends at its next test.
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    int characters = 0;
    pump = [&] {
        if (++characters == 300)
            common::Abort_Flag = QStringLiteral("Yes");
    };
    w = write(WriteTarget::Main, record);
    EXPECT_EQ(w.end, WriteEnd::Aborted);
    pump = {};
    // An abort ends the exchange but not the connection, and the modem part below goes on over the
    // same open port.
    EXPECT_TRUE(port->portOpen());
    // Also during the modem record.
    characters = 0;
    pump = [&] {
        if (++characters == 100)
            common::Abort_Flag = QStringLiteral("Yes");
    };
    // The session goes on without a restart, so the flag left at Yes by the first abort is put
    // back by hand before the next read.
    common::Abort_Flag = QStringLiteral("No");
    ConfigFields f = readFields();
    EXPECT_EQ(write(WriteTarget::Modem, buildModemRecord(f).recordText).end, WriteEnd::Aborted);
    // The function refers to the local counter, so it has to be emptied before the test body ends
    // and the counter is gone.
    pump = {};
    TearDown();

    // The line drops after 100 characters: the rest is not sent, the time-out ends it.
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    instrument([](vxsim::Instrument &in) { in.config.dropLineAfterRecordChars = 100; });
    // Each character read before the next goes, so the drop is seen where it
    // happens, however busy the machine.
    pump = [this] { sim->settle(); };
    w = write(WriteTarget::Main, record);
    pump = {};
    EXPECT_EQ(w.end, WriteEnd::TimedOut);
    const auto timed = instrument([](vxsim::Instrument &in) { return in.timedInput(); });
    // The log also holds the 22 characters sent ahead of the record, and even with these it must
    // stay shorter than the record alone.
    EXPECT_LT(timed.size(), std::size_t(record.size())) << "the rest of the record was not sent";
    EXPECT_FALSE(port->cdHolding());
    TearDown();

    // Every character ignored: silence, the time-out.
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    instrument([](vxsim::Instrument &in) { in.config.ignoreInput = true; });
    EXPECT_EQ(write(WriteTarget::Main, record).end, WriteEnd::TimedOut);
    // No record was logged, so the time-out came from an instrument that took nothing in and not
    // from a lost answer.
    EXPECT_TRUE(checks().empty());
}

TEST_F(ConfigWrite, TheModemRecordIsMaskedInTheTrace)
{
    // The process number in the name keeps test runs that go on at the same time from sharing one
    // trace file.
    const QString trace =
        QDir::temp().filePath(QStringLiteral("config-write-trace-%1.txt").arg(::getpid()));
    QFile::remove(trace);
    // Saved before start(), so that the setting is in place when the port is opened.
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                    QStringLiteral("Trace"), trace);
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    ConfigFields f = readFields();
    f.modemUnlock = QStringLiteral("8642");
    const BuildResult m = buildModemRecord(f);
    ASSERT_TRUE(m.ok);
    caption = QStringLiteral("x");
    EXPECT_EQ(write(WriteTarget::Modem, m.recordText).end, WriteEnd::Accepted);
    // Shows that the record with the new code did reach the instrument. Without this, a record
    // that was not sent at all would also be missing from the trace and the checks below would
    // pass.
    EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                  return in.configuration().get(Field::ModemUnlockCode);
              }),
              8642u);
    EXPECT_EQ(caption,
              texts::LoadResString(1330) + QStringLiteral(" - ") + texts::LoadResString(1477));
    // The port is closed before the file is read, so that the trace is finished by then.
    port->setPortOpen(false);
    QFile t(trace);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray text = t.readAll();
    EXPECT_TRUE(text.contains("<masked")) << text.constData();
    EXPECT_FALSE(text.contains("55 4D 4D 78")) << "the modem record never shows";
    // 21C2 is 8642 in hexadecimal, the unlock code set above.
    EXPECT_FALSE(text.contains("21C2")) << "nor its unlock code";
    QFile::remove(trace);
}

TEST_F(ConfigWrite, StartInEachModeAndHalt)
{
    start(vxsim::Model::VX400, vxsim::Form::Hex);
    struct Mode {
        const char *text;
        int code;
    } modes[] = {{"Waveform", 0x0A}, {"BarGraph", 0x0B}, {"Combo", 0x0C}};
    // Each pass ends with a halt, so the next mode starts from an instrument at rest. The mode is
    // read back from the configuration, which shows that the start stored it there and did not
    // just get an answer.
    for (const Mode &m : modes) {
        EXPECT_EQ(startMonitoring(line, QString::fromLatin1(m.text)), MonitorEnd::Acknowledged)
            << m.text;
        EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                      return int(in.configuration().get(Field::Mode));
                  }),
                  m.code);
        EXPECT_TRUE(instrument([](vxsim::Instrument &in) { return in.config.monitoring; }));
        EXPECT_EQ(haltMonitoring(line), MonitorEnd::Acknowledged);
        EXPECT_FALSE(instrument([](vxsim::Instrument &in) { return in.config.monitoring; }));
    }

    // A halt answered on its third cycle only.
    ASSERT_EQ(startMonitoring(line, QStringLiteral("Waveform")), MonitorEnd::Acknowledged);
    instrument([](vxsim::Instrument &in) {
        in.config.haltAnswerFromCycle = 3;
        // Drops the halts of the loop above from the log, so that the count below covers this halt
        // alone.
        in.clearRecord();
    });
    EXPECT_EQ(haltMonitoring(line), MonitorEnd::Acknowledged);
    // Exactly 3 shows both that the halt is repeated while no answer comes and that it stops once
    // the third is answered.
    EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                  int n = 0;
                  for (const auto &r : in.requests())
                      n += r.mnemonic == "HLT";
                  return n;
              }),
              3);

    // A halt never answered ends by the 45 s time-out.
    ASSERT_EQ(startMonitoring(line, QStringLiteral("Waveform")), MonitorEnd::Acknowledged);
    instrument([](vxsim::Instrument &in) { in.config.haltAnswerFromCycle = 0; });
    const qint64 began = sim->clock.steadyMs();
    EXPECT_EQ(haltMonitoring(line), MonitorEnd::TimedOut);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_GE(sim->clock.steadyMs() - began, 45000);
    // The 5 s above the time-out leave room for a cycle that is still under way when the 45 s are
    // over.
    EXPECT_LT(sim->clock.steadyMs() - began, 50000);
}

TEST_F(ConfigWrite, AStartAnsweredTooLateFailsAndTheNextOneWorks)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    // The start gives up before the 40 s are over, so its acknowledgement is still to come when
    // the call returns.
    instrument([](vxsim::Instrument &in) { in.config.monitorStartDelaySeconds = 40; });
    EXPECT_EQ(startMonitoring(line, QStringLiteral("Waveform")), MonitorEnd::Failed);
    instrument([](vxsim::Instrument &in) { in.config.monitorStartDelaySeconds = 2; });
    // Enough if the start waited at least 25 s before it failed, as 25 + 15 reaches the 40 s of
    // the delay. Without the wait, the late acknowledgement could arrive during the second start
    // and be taken for its answer.
    platform::clock::waitSeconds(15); // the late acknowledgement has come and gone
    EXPECT_EQ(startMonitoring(line, QStringLiteral("Waveform")), MonitorEnd::Acknowledged);
}

} // namespace
