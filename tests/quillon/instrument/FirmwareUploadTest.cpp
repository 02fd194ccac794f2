// The updater's dialogue with the boot loaders: the protocol's pure rules
// as tables, then the steps over real pseudo-terminals against the
// simulated VX300 and VX400 boot loaders in virtual time, each image
// compared byte for byte with what the simulator received.
#include "quillon/instrument/FirmwareUpload.h"
#include "quillon/instrument/FirmwareImage.h"

#include "common/LinkBuffers.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "sim/BootLoaders.h"
#include "sim/PortBank.h"
#include "sim/SimClock.h"
#include "support/FirmwareImages.h"
#include "tests/support/PortBankLine.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace up = instrument::upload;
using up::Step;
using vxsim::BootStage;
using vxsim::Vx300BootLoader;
using vxsim::Vx400BootLoader;

namespace {

TEST(FirmwareProtocol, CommandsAndMarks)
{
    // The VX300 is woken by STX with CR LF after it, the VX400 by a bare STX. Likewise the upload
    // commands differ in length, five zeros against four, so neither string may be shared between
    // the two models.
    EXPECT_EQ(up::vx300Wake(), QByteArray("\x02\r\n"));
    EXPECT_EQ(up::vx400Wake(), QByteArray("\x02"));
    EXPECT_EQ(up::vx300MenuChoice(QStringLiteral("MCORE")), QByteArray("1"));
    EXPECT_EQ(up::vx300MenuChoice(QStringLiteral("430")), QByteArray("2"));
    EXPECT_EQ(up::vx300UploadCommand(), QByteArray("DAI00000\r\n"));
    EXPECT_EQ(up::vx400UploadCommand(), QByteArray("DAI0000\r\n"));
    EXPECT_EQ(up::instrumentCodeFor(QStringLiteral("430")), QStringLiteral("VX3"));
    EXPECT_EQ(up::instrumentCodeFor(QStringLiteral("VX400B")), QStringLiteral("VX4"));
}

TEST(FirmwareProtocol, LineRepliesReportsAndFractions)
{
    EXPECT_EQ(up::lineReply(""), up::LineReply::Pending);
    EXPECT_EQ(up::lineReply("\x06"), up::LineReply::Accepted);
    EXPECT_EQ(up::lineReply("\x15"), up::LineReply::Refused);
    // The order in which the two bytes arrive does not help: an ACK already read is overruled by
    // the NAK behind it. Taking the ACK alone would move the transfer on past a line the loader
    // refused.
    EXPECT_EQ(up::lineReply("\x06\x15"), up::LineReply::Refused) << "NAK with ACK is a refusal";

    // The mark "Code space left:" is 16 characters long. With the blank after it and the 34 of
    // rest, 51 characters are kept from the start of the mark, so the last one stands at offset
    // 50. Text before the mark stays whole.
    const QString head = QStringLiteral("Image validated\r\nCode space left: ");
    // 35 characters after the mark: its blank and 34 more.
    const QString rest = QString(34, QLatin1Char('x'));
    struct Cut {
        QString text, report;
    };
    const Cut cuts[] = {
        {head + QStringLiteral("1234"), head + QStringLiteral("1234")}, // shorter
        {head + rest, head + rest},                                     // exactly +50
        {head + rest + QStringLiteral("MORE"), head + rest},            // longer
        {QStringLiteral("no mark"), QStringLiteral("no mark")},
    };
    // A report shorter than the cut, or without the mark, comes back unchanged, so a loader that
    // says less than expected still has its text shown to the end.
    for (const Cut &c : cuts)
        EXPECT_EQ(up::vx400Report(c.text), c.report) << c.text.toStdString();
    EXPECT_TRUE(head.endsWith(QStringLiteral("left: ")));

    EXPECT_EQ(up::resultText(QStringLiteral("Program=ok"), 2),
              QStringLiteral("Program=ok\r\n\r\nNAK count = 2"));
    EXPECT_TRUE(up::reportFailed(QStringLiteral("Update Failed\r\n")));
    // The word "update" alone, in whatever report it appears, must not count as a failure.
    EXPECT_FALSE(up::reportFailed(QStringLiteral("430 update")));

    EXPECT_DOUBLE_EQ(up::textFraction(50, 100), 0.5);
    EXPECT_DOUBLE_EQ(up::textFraction(120, 100), 1.0) << "never above 1";
    // Both fractions must reach exactly 1 at the end. An image of no bytes counts as finished,
    // which keeps 0 / 0 out of the progress display.
    EXPECT_DOUBLE_EQ(up::binaryFraction(99, 99), 1.0);
    EXPECT_DOUBLE_EQ(up::binaryFraction(0, 0), 1.0);
}

using testbytes::bytesOf;

// A checked image holds its lines without their ends, while the simulator records them as
// received, with CR LF. Adding the ends here lets the two lists be compared directly.
std::vector<std::string> withLineEnds(const QList<QByteArray> &lines)
{
    std::vector<std::string> out;
    for (const QByteArray &l : lines)
        out.push_back(l.toStdString() + "\r\n");
    return out;
}

// The host's port on the bank's terminals, in virtual time; the session the
// updater lends the steps, with a time-out of 10 s.
class Upload : public ::testing::Test, protected testsupport::PortBankLine {
protected:
    // The abort flag is a global that outlives the fixture, so it is put back to "No" both before
    // and after a test. Otherwise an abort set in one test could end the transfers of the next.
    void SetUp() override { common::Abort_Flag = QStringLiteral("No"); }
    void TearDown() override
    {
        stopBank();
        common::Abort_Flag = QStringLiteral("No");
    }

    void begin()
    {
        // A failed ASSERT leaves only begin(), not the calling test. The session then has no port,
        // time-out or progress callback, and the failures that follow come from that.
        ASSERT_TRUE(startBank());
        session.line.port = [this] { return &host; };
        session.timeoutSeconds = 10;
        // The recorded fractions also serve as a count of progress steps: the abort cases below
        // decide by fractions.size() when to stop the transfer.
        session.progress = [this](double f) { fractions.push_back(f); };
    }

    // A fresh bank and session for the next case of a table.
    void reset()
    {
        // The bank is stopped before it is replaced, while its object still exists. The new
        // session drops the callbacks of the last case, above all its abort condition, and the
        // fractions start again from none. The clock is not reset, so elapsed times have to be
        // measured as differences.
        TearDown();
        ports = std::make_unique<vxsim::PortBank>(&clock);
        session = {};
        fractions.clear();
        common::Abort_Flag = QStringLiteral("No");
    }

    bool open(int port, bool dtr)
    {
        // Closing first lets a test go from one port to the next on the same host object. A port
        // that is missing or cannot be opened gives false, which the search test uses for COM 2.
        host.setPortOpen(false);
        if (!host.setCommPort(port) || !host.setSettings(QStringLiteral("38400,N,8,1")) ||
            !host.setPortOpen(true))
            return false;
        host.setDtr(dtr); // a silent terminal has no lines to set
        return true;
    }

    instrument::ImageCheck image(fwfixture::Model m, std::size_t dataBytes)
    {
        // The image goes through the real checker, so the tests send the lines and bytes the
        // checker delivers and not the raw fixture text.
        return instrument::checkSRecordImage(bytesOf(fwfixture::sRecordImage(m, dataBytes)));
    }

    // A VX300 boot loader on COM 3, powered, at its prompt for an MCORE image.
    Vx300BootLoader &vx300AtPrompt(const std::function<void(Vx300BootLoader &)> &script = {})
    {
        auto loader = std::make_unique<Vx300BootLoader>();
        // Faults and scripts are set before the bank takes the loader over and starts. The
        // reference kept here stays usable only while the bank holds the loader; once the bank
        // runs, the tests reach the loader through at().
        if (script)
            script(*loader);
        Vx300BootLoader &b = *loader;
        ports->silent(1);
        ports->serve(3, std::move(loader));
        b.powerOn();
        begin();
        // These checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value. After a failure here the test therefore runs on, and its later failures may be
        // mere consequences.
        EXPECT_TRUE(open(3, false));
        EXPECT_EQ(up::probeVx300(host), up::Probe::Menu);
        EXPECT_EQ(up::sendAndAwait(session, up::vx300MenuChoice(QStringLiteral("MCORE")),
                                   up::filePromptMark(), 10),
                  Step::Done);
        return b;
    }

    // A VX400 boot loader on COM 5 from power-on: the banner, STX and its
    // menu, "1" until the prompt.
    void
    vx400AtPrompt(std::unique_ptr<Vx400BootLoader> loader = std::make_unique<Vx400BootLoader>())
    {
        // The order differs from the VX300: here the loader speaks first. The banner is awaited
        // with DTR raised, and STX goes out only after it has been found. The menu choice is then
        // repeated until the file prompt shows.
        ports->serve(5, std::move(loader));
        begin();
        ASSERT_TRUE(open(5, true));
        QByteArray arrived;
        vxlink::AnyOf banner;
        banner.marks = {up::vx400BannerMark()};
        banner.seconds = 5;
        EXPECT_EQ(vxlink::awaitAny(session.line, arrived, banner).how, vxlink::Awaited::Found);
        EXPECT_EQ(up::sendAndAwait(session, up::vx400Wake(), up::menuMark(), 10), Step::Done);
        EXPECT_EQ(up::repeatUntil(session, up::vx400MenuChoice(), up::filePromptMark()),
                  Step::Done);
    }

    // D must be the type of the device served on that port. The plain auto return type hands back
    // a value, so a result such as the received text is a copy that can be kept after the call.
    template <class D, class F> auto at(int port, F &&f)
    {
        return ports->with<D>(port, std::forward<F>(f));
    }

    up::Session session;
    std::vector<double> fractions;
};

TEST_F(Upload, Vx300SearchProbesEachPortThatOpens)
{
    ports->silent(1);
    ports->serve(3, std::make_unique<Vx300BootLoader>());
    begin();
    at<Vx300BootLoader>(3, [](Vx300BootLoader &b) { b.powerOn(); });
    EXPECT_FALSE(open(2, false)) << "COM 2 is missing";
    ASSERT_TRUE(open(1, false));
    const std::int64_t began = clock.steadyMs();
    // A silent port costs the search the full wait of 2 s, measured in virtual time. The check of
    // the received text at the end shows that the wake went out once and was not repeated
    // meanwhile.
    EXPECT_EQ(up::probeVx300(host), up::Probe::Nothing);
    EXPECT_GE(clock.steadyMs() - began, 2000) << "one read after 2 s";
    ASSERT_TRUE(open(3, false));
    EXPECT_EQ(up::probeVx300(host), up::Probe::Menu);
    EXPECT_EQ(at<vxsim::SilentTerminal>(1, [](auto &t) { return t.receivedText(); }), "\x02\r\n");
}

TEST_F(Upload, Vx300TakesEveryLineOnceAndReports)
{
    Vx300BootLoader &loader = vx300AtPrompt();
    (void)loader;
    const instrument::ImageCheck img = image(fwfixture::Model::Mcore, 320);
    ASSERT_TRUE(img.accepted());
    const up::Vx300Transfer t = up::sendVx300Lines(session, img.lines, img.bytes.size());
    EXPECT_EQ(t.step, Step::Done);
    EXPECT_EQ(t.nakCount, 0);
    QString report;
    EXPECT_EQ(up::awaitVx300Report(session, report), Step::Done);
    EXPECT_TRUE(report.contains(QStringLiteral("Program=ok")));
    // Progress is reported once for a line, so the number of fractions equals the number of lines,
    // and the last one is 1.
    EXPECT_EQ(fractions.size(), std::size_t(img.lines.size()));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    at<Vx300BootLoader>(3, [&](Vx300BootLoader &b) {
        EXPECT_EQ(b.choice(), '1');
        EXPECT_EQ(b.image().acceptedText(), img.bytes.toStdString()) << "byte for byte";
        // The lines list holds what arrived, repeats included, while acceptedText() holds what was
        // acknowledged. Equality with the image therefore also proves that no line was sent twice.
        EXPECT_EQ(b.image().lines, withLineEnds(img.lines));
    });
}

TEST_F(Upload, Vx300RefusalsAreRepeatedAndCounted)
{
    struct Case {
        const char *name;
        vxsim::BootFaults::Nak nak;
        Step step;
        int naks;
        int sendsOfLine2;
    };
    // The fault names the line, how often it is refused (-1 for ever) and whether an ACK comes
    // along with the NAK. Two refusals mean three sends, the third accepted. Refused for ever, the
    // line is sent ten times and the transfer gives up; the tenth refusal ends it and is not
    // counted, so nakCount stays at 9.
    const Case cases[] = {
        {"line 2 refused twice", {2, 2, false}, Step::Done, 2, 3},
        {"ACK and NAK together once", {2, 1, true}, Step::Done, 1, 2},
        {"line 2 refused for ever", {2, -1, false}, Step::Refused, 9, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Vx300BootLoader &b =
            vx300AtPrompt([&](Vx300BootLoader &l) { l.faults.naks.push_back(c.nak); });
        (void)b;
        const instrument::ImageCheck img = image(fwfixture::Model::Mcore, 128);
        const up::Vx300Transfer t = up::sendVx300Lines(session, img.lines, img.bytes.size());
        EXPECT_EQ(t.step, c.step);
        EXPECT_EQ(t.nakCount, c.naks);
        at<Vx300BootLoader>(3, [&](Vx300BootLoader &l) {
            // When the transfer succeeds, the last send was accepted, so there is one refusal
            // fewer than sends: 3 - 1 = 2. When it gives up, all 10 sends were refused.
            EXPECT_EQ(l.refusals(2), c.sendsOfLine2 - (c.step == Step::Done ? 1 : 0));
            const std::string line2 = img.lines[1].toStdString() + "\r\n";
            EXPECT_EQ(std::count(l.image().lines.begin(), l.image().lines.end(), line2),
                      c.sendsOfLine2);
            if (c.step == Step::Done) {
                EXPECT_EQ(l.image().acceptedText(), img.bytes.toStdString());
            } else
                EXPECT_EQ(l.image().accepted.size(), 1u) << "nothing after the refused line";
        });
        reset();
    }
}

TEST_F(Upload, Vx300EndReportsInPiecesAndFailed)
{
    for (const auto report : {vxsim::EndReport::ProgramOk, vxsim::EndReport::Failed}) {
        Vx300BootLoader &b = vx300AtPrompt([&](Vx300BootLoader &l) {
            l.script.report = report;
            l.faults.reportPieces = 2;
        });
        (void)b;
        const instrument::ImageCheck img = image(fwfixture::Model::Mcore, 64);
        EXPECT_EQ(up::sendVx300Lines(session, img.lines, img.bytes.size()).step, Step::Done);
        QString text;
        // Done means that the report arrived whole, though it came in two pieces. It says nothing
        // about the programming itself: a failed update also ends in Done, and reportFailed() has
        // to be asked.
        EXPECT_EQ(up::awaitVx300Report(session, text), Step::Done);
        EXPECT_EQ(up::reportFailed(text), report == vxsim::EndReport::Failed) << text.toStdString();
        reset();
    }
}

TEST_F(Upload, Vx300SilenceTimesOutAndAbortAndDropEndTheTransfer)
{
    struct Case {
        const char *name;
        std::function<void(Vx300BootLoader &)> script;
        bool abort;
        Step step;
    };
    // An aborted transfer needs no fault in the loader, so its script is empty and vx300AtPrompt()
    // skips it.
    const Case cases[] = {
        {"no acknowledgement of line 3",
         [](Vx300BootLoader &l) { l.faults.silent = {BootStage::Ack}, l.faults.silentLine = 3; },
         false, Step::TimedOut},
        {"no end report", [](Vx300BootLoader &l) { l.faults.silent = {BootStage::EndReport}; },
         false, Step::TimedOut},
        {"the line dropped after 2 lines", [](Vx300BootLoader &l) { l.faults.dropAfterLines = 2; },
         false, Step::PortGone},
        {"aborted", {}, true, Step::Aborted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vx300AtPrompt(c.script);
        const instrument::ImageCheck img = image(fwfixture::Model::Mcore, 128);
        // The condition turns true when two lines are reported. By the time it is seen the third
        // is already sent, hence the three lines counted below.
        if (c.abort)
            session.aborted = [this] { return fractions.size() >= 2; };
        const std::int64_t began = clock.steadyMs();
        const up::Vx300Transfer t = up::sendVx300Lines(session, img.lines, img.bytes.size());
        Step step = t.step;
        // With only the end report missing, the lines themselves all succeed, so the time-out
        // shows up in the second step. The case's result is that of the first step that did not
        // end in Done.
        if (step == Step::Done) {
            QString text;
            step = up::awaitVx300Report(session, text);
        }
        EXPECT_EQ(step, c.step);
        if (c.step == Step::TimedOut) {
            EXPECT_GE(clock.steadyMs() - began, 10000);
        }
        if (c.abort) {
            // Seen at the wait of the line in flight: nothing after it.
            EXPECT_TRUE(ports->settle(&host));
            at<Vx300BootLoader>(3,
                                [](Vx300BootLoader &l) { EXPECT_EQ(l.image().lines.size(), 3u); });
        }
        reset();
    }
}

// A command repeated until its answer goes at most once a second.
TEST_F(Upload, ARepeatedCommandGoesAtMostOnceASecond)
{
    auto loader = std::make_unique<Vx300BootLoader>();
    // The prompt comes 2.5 s after the choice, so the command goes out at 0, 1 and 2 s, three
    // times in all. The wake sent by the probe contains no "1" and does not disturb the count.
    loader->script.promptSeconds = 2.5;
    ports->serve(4, std::move(loader));
    begin();
    ASSERT_TRUE(open(4, false));
    at<Vx300BootLoader>(4, [](Vx300BootLoader &b) { b.powerOn(); });
    EXPECT_EQ(up::probeVx300(host), up::Probe::Menu);
    const std::int64_t began = clock.steadyMs();
    EXPECT_EQ(up::repeatUntil(session, up::vx300MenuChoice(QStringLiteral("MCORE")),
                              up::filePromptMark()),
              Step::Done);
    EXPECT_GE(clock.steadyMs() - began, 2500);
    const std::string got =
        at<Vx300BootLoader>(4, [](Vx300BootLoader &b) { return b.receivedText(); });
    EXPECT_EQ(std::count(got.begin(), got.end(), '1'), 3) << "once a second: " << got;
}

// VX400 from power-on: the banner, STX, the menu, "1" once a second, then
// each stream received byte for byte and the three reports, cut.
TEST_F(Upload, Vx400StreamsAreReceivedByteForByte)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "S-record");
        auto loader = std::make_unique<Vx400BootLoader>();
        const std::vector<std::uint8_t> raw = fwfixture::binaryImage(3000);
        // Only the binary case gives the loader a raw length, and it must be that of the image
        // sent.
        if (binary)
            loader->script.rawLength = raw.size();
        vx400AtPrompt(std::move(loader));
        instrument::ImageCheck img =
            binary ? instrument::checkBinaryImage(QByteArray(
                         reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())))
                   : image(fwfixture::Model::Vx400, 1000);
        ASSERT_TRUE(img.accepted()) << img.reason.toStdString();
        const Step sent = binary ? up::sendVx400Bytes(session, img.bytes)
                                 : up::sendVx400Lines(session, img.lines, img.bytes.size());
        EXPECT_EQ(sent, Step::Done);
        // Whichever stream was sent, the port must be in text mode afterwards, because the reports
        // that follow are read as text.
        EXPECT_EQ(host.inputMode(), serial::InputMode::Text);
        QString report;
        EXPECT_EQ(up::awaitVx400Reports(session, report), Step::Done);
        EXPECT_TRUE(report.contains(QStringLiteral("Image validated"))) << report.toStdString();
        const qsizetype mark = report.indexOf(QStringLiteral("Code space left:"));
        // Without the mark indexOf() gives -1 and the length below would mean nothing, so the test
        // stops here.
        ASSERT_GE(mark, 0);
        EXPECT_EQ(report.size(), mark + 16 + 35) << "cut 35 characters past the mark";
        at<Vx400BootLoader>(5, [&](Vx400BootLoader &b) {
            if (binary) {
                EXPECT_EQ(b.image().binary, raw);
            } else
                EXPECT_EQ(b.image().acceptedText(), img.bytes.toStdString());
        });
        EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
        reset();
    }
}

TEST_F(Upload, Vx400SilenceBeforeValidationTimesOut)
{
    auto loader = std::make_unique<Vx400BootLoader>();
    loader->faults.silent = {BootStage::Validation};
    vx400AtPrompt(std::move(loader));
    const instrument::ImageCheck img = image(fwfixture::Model::Vx400, 64);
    EXPECT_EQ(up::sendVx400Lines(session, img.lines, img.bytes.size()), Step::Done);
    QString report;
    // The stream itself ended in Done, so the silence is noticed only while waiting for the
    // reports. What arrived before the time-out is still handed back, here the first report.
    EXPECT_EQ(up::awaitVx400Reports(session, report), Step::TimedOut);
    EXPECT_TRUE(report.contains(QStringLiteral("Done receiving")));
}

TEST_F(Upload, Vx400StreamStopsAtAnAbortBetweenLines)
{
    vx400AtPrompt();
    const instrument::ImageCheck img = image(fwfixture::Model::Vx400, 320);
    session.aborted = [this] { return fractions.size() >= 3; };
    EXPECT_EQ(up::sendVx400Lines(session, img.lines, img.bytes.size()), Step::Aborted);
    // The abort is seen before the fourth line goes out, so exactly three are reported. The VX300
    // transfer above notices it while waiting for a line's answer instead.
    EXPECT_EQ(fractions.size(), 3u);
}

} // namespace
