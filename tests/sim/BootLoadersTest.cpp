// The VX300 and VX400 boot loaders on real pseudo-terminals in virtual time,
// driven through the host's own port: the port numbers, power-on by the test
// and by DTR, the menus and prompts, the VX300's acknowledgements with its
// own record check and its end reports, the VX400's streams and reports, the
// faults and the record. Last, the running instrument's upload command.
#include "sim/BootLoaders.h"
#include "sim/Instrument.h"
#include "sim/PortBank.h"
#include "sim/SimClock.h"
#include "support/FirmwareImages.h"

#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"

#include <gtest/gtest.h>

#include <memory>

using vxsim::BootStage;
using vxsim::Vx300BootLoader;
using vxsim::Vx400BootLoader;

namespace {

constexpr char Ack = 6, Nak = 21;

// The loader keeps each line with its CR LF, as it came in, so the expected lists need the line
// ends too before they can be compared.
std::vector<std::string> withLineEnds(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &l : lines)
        out.push_back(l + "\r\n");
    return out;
}

std::string bytesText(const vxsim::Bytes &b)
{
    return std::string(b.begin(), b.end());
}

// The host's side: a port of the process on the bank's terminals, the clock
// both share, and what came in.
class OnTerminals : public ::testing::Test {
protected:
    // Several tests call this at the top of each loop pass to start afresh, so it must also work
    // before begin() has run. The settle hook uses both the host's port and the bank, so it is
    // cleared before the bank stops.
    void TearDown() override
    {
        host.setPortOpen(false);
        clock.setSettle({});
        ports.stop();
        scoped.reset();
    }

    // The tests put their devices on the bank before calling this. A failed start returns from
    // begin() alone, as an ASSERT does in a helper; the calling test goes on.
    void begin()
    {
        ASSERT_TRUE(ports.start());
        clock.setSettle(
            [this] { EXPECT_TRUE(ports.settle(&host)) << "a terminal did not settle"; });
        scoped = std::make_unique<platform::clock::ScopedClock>(clock);
    }

    // Closes the port first, so one test can move from terminal to terminal. A missing port gives
    // false, which the search for the VX300 counts on for port 2.
    bool open(int port, bool dtr)
    {
        host.setPortOpen(false);
        if (!host.setCommPort(port) || !host.setSettings(QStringLiteral("38400,N,8,1")) ||
            !host.setPortOpen(true))
            return false;
        // The open raises DTR by itself, so with `dtr` false the device sees a rise followed by a
        // drop.
        host.setDtr(dtr);
        return true;
    }

    // The size is passed along, so zero bytes in a raw image go out like the others instead of
    // ending the text.
    void send(const std::string &s) { host.output(QByteArray(s.data(), qsizetype(s.size()))); }

    std::string take()
    {
        const QByteArray b = host.input();
        return std::string(b.constData(), std::size_t(b.size()));
    }

    // What arrives within `seconds` of virtual time.
    std::string runFor(double seconds)
    {
        std::string in;
        platform::clock::waitSeconds(seconds, [&] { in += take(); });
        return in;
    }

    // What arrived until the text holds `what`, within `seconds`.
    std::string runUntil(const std::string &what, double seconds)
    {
        std::string in;
        platform::clock::waitUntil(
            seconds, [&] { return in.find(what) != std::string::npos; }, [&] { in += take(); });
        return in;
    }

    // The reply to one line: ACK, NAK or both, or nothing within 5 s.
    std::string sendLine(const std::string &line)
    {
        send(line + "\r\n");
        std::string in;
        // The two escapes are Ack and Nak, 6 and 21. The wait ends on either, and a time-out
        // leaves the text empty, which uploadLines() takes as an unanswered line.
        platform::clock::waitUntil(
            5, [&] { return in.find_first_of("\x06\x15") != std::string::npos; },
            [&] { in += take(); });
        return in;
    }

    // Each line until acknowledged, at most 10 sends; the number of refusals,
    // or -1 when a line went unanswered or was refused 10 times.
    int uploadLines(const std::vector<std::string> &lines)
    {
        int refusals = 0;
        for (const std::string &line : lines) {
            // This counter hides the member send() inside the loop; the sending is done by
            // sendLine().
            for (int send = 1;; ++send) {
                const std::string reply = sendLine(line);
                // Tested before the refusal is counted: the tenth NAK of one line ends the upload
                // with -1, and no eleventh send follows.
                if (reply.empty() || (reply.find(Nak) != std::string::npos && send == 10))
                    return -1;
                if (reply.find(Nak) == std::string::npos)
                    break;
                ++refusals;
            }
        }
        return refusals;
    }

    // Port 3 a VX300 boot loader (powered on), 1 silent, 2 and the rest missing;
    // the host at the menu's prompt, choice made.
    Vx300BootLoader &vx300AtPrompt(char choice = '1')
    {
        auto loader = std::make_unique<Vx300BootLoader>();
        // Moving the unique_ptr into the bank does not move the loader itself, so this reference
        // still points at the served device.
        Vx300BootLoader &b = *loader;
        ports.serve(3, std::move(loader));
        b.powerOn();
        begin();
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void and this one returns the loader.
        EXPECT_TRUE(open(3, false));
        // The VX300 is asked with STX and a line end; the VX400 helper below sends STX alone.
        send("\x02\r\n");
        EXPECT_NE(runUntil("choice", 2).find("choice"), std::string::npos);
        send(std::string(1, choice));
        EXPECT_NE(runUntil("file...", 2).find("file..."), std::string::npos);
        return b;
    }

    // Port 5 a VX400 boot loader, powered on by the host's DTR; the host at
    // its file prompt.
    Vx400BootLoader &vx400AtPrompt()
    {
        auto loader = std::make_unique<Vx400BootLoader>();
        Vx400BootLoader &b = *loader;
        ports.serve(5, std::move(loader));
        begin();
        EXPECT_TRUE(open(5, true));
        // The banner shows that DTR has switched the loader on and that it has booted, so STX is
        // not sent into a loader that is still starting.
        EXPECT_NE(runUntil("VX400 Fresh boot", 5).find("VX400 Fresh boot"), std::string::npos);
        send("\x02");
        EXPECT_NE(runUntil("choice", 3).find("choice"), std::string::npos);
        send("1");
        EXPECT_NE(runUntil("file...", 2).find("file..."), std::string::npos);
        return b;
    }

    // Gives `fn` the device on `port` as a D, the type that was served there, and hands back its
    // result. Tests use it to change scripts and faults and to read the record while the bank
    // runs.
    template <class D, class F> auto at(int port, F &&fn)
    {
        return ports.with<D>(port, std::forward<F>(fn));
    }

    // The order of these members matters. The bank takes the clock's address, so the clock comes
    // first, and as destruction runs backwards, the scoped clock goes before the clock it refers
    // to.
    vxsim::SimClock clock;
    vxsim::PortBank ports{&clock};
    serial::CommPort host;
    std::unique_ptr<platform::clock::ScopedClock> scoped;
};

// 128 bytes of data, twice the 64-byte code space that the end-report test sets to make the loader
// fail.
const std::vector<std::string> McoreLines =
    fwfixture::sRecordLines(fwfixture::Model::Mcore, 32 * 4);

} // namespace

TEST(BootLoaderRecordCheck, TakesOnlyWholeRightRecords)
{
    struct Case {
        const char *line;
        bool valid;
        std::size_t data;
    } const cases[] = {
        {"S9030000FC", true, 0},  {"S503000AF2", true, 0},     {"S9030000FD", false, 0},
        {"S9040000FB", false, 0}, // count says 4 bytes, 3 follow
        {"S90300G0FC", false, 0}, {"X9030000FC", false, 0},    {"S9", false, 0},
        {"S9030000fc", true, 0},  {"S1050000ABCD82", true, 2},
    };
    // The checksum is the ones' complement of the low byte of the sum of count, address and data.
    // S1050000ABCD82 sums to 05+00+00+AB+CD = 17D, whose low byte 7D gives 82; its count of 5 less
    // two address bytes and the checksum leaves 2 data bytes.
    for (const Case &c : cases) {
        // 99 matches no expected count, so a valid record without data passes only if the check
        // really writes 0.
        std::size_t data = 99;
        EXPECT_EQ(vxsim::validSRecord(c.line, &data), c.valid) << c.line;
        if (c.valid) {
            EXPECT_EQ(data, c.data) << c.line;
        }
    }
    // The fixture builds these lines and the loader's check judges them. They must agree here, or
    // the uploads in the tests below would be refused for the wrong reason.
    for (const std::string &line : McoreLines)
        EXPECT_TRUE(vxsim::validSRecord(line)) << line;
    EXPECT_TRUE(vxsim::isEndRecord(McoreLines.back()));
}

// COM1 silent, COM2 missing, COM3 the loader: only COM3 answers, and only
// once powered; the upload is taken line by line and kept as sent.
TEST_F(OnTerminals, Vx300FoundOnItsPortTakesTheImageAndReports)
{
    ports.silent(1);
    ports.serve(3, std::make_unique<Vx300BootLoader>());
    begin();
    EXPECT_FALSE(open(2, false));
    ASSERT_TRUE(open(1, false));
    send("\x02\r\n");
    EXPECT_EQ(runFor(2), "");
    ASSERT_TRUE(open(3, false));
    send("\x02\r\n");
    EXPECT_EQ(runFor(2), "") << "off until powered";
    at<Vx300BootLoader>(3, [](Vx300BootLoader &b) { b.powerOn(); });
    // The STX sent while the loader was off is not answered later, so the host has to ask again
    // after power-on.
    send("\x02\r\n");
    const std::int64_t asked = clock.steadyMs();
    EXPECT_NE(runUntil("choice", 2).find("choice"), std::string::npos);
    EXPECT_LE(clock.steadyMs() - asked, 2000);
    send("1");
    EXPECT_NE(runUntil("file...", 2).find("file..."), std::string::npos);
    EXPECT_EQ(uploadLines(McoreLines), 0);
    EXPECT_NE(runUntil("Program=ok", 3).find("Program=ok"), std::string::npos);

    // The silent terminal still records what it gets, which proves that the question did go out on
    // port 1 and the silence was not a lost write.
    EXPECT_EQ(at<vxsim::SilentTerminal>(1, [](auto &t) { return t.receivedText(); }), "\x02\r\n");
    at<Vx300BootLoader>(3, [](Vx300BootLoader &b) {
        EXPECT_EQ(b.choice(), '1');
        EXPECT_EQ(b.image().accepted, withLineEnds(McoreLines));
        EXPECT_EQ(b.image().lines, withLineEnds(McoreLines));
        const auto &got = b.received();
        std::string all;
        for (std::size_t i = 0; i < got.size(); ++i) {
            all.push_back(char(got[i].byte));
            if (i) {
                EXPECT_GE(got[i].ms, got[i - 1].ms);
            }
        }
        // received() also holds the STX questions and the menu choice that came before the image,
        // so only its tail is compared with the accepted lines.
        EXPECT_EQ(all.substr(all.size() - b.image().acceptedText().size()),
                  b.image().acceptedText());
        ASSERT_FALSE(b.dtrChanges().empty());
        EXPECT_FALSE(b.dtrChanges().back().on) << "the host dropped DTR (the open raises it)";
    });
}

TEST_F(OnTerminals, Vx300RefusesAsScriptedAndBadRecords)
{
    // A `nak` names the line, how many times to refuse it, with -1 for no end, and whether an ACK
    // goes out with the refusal.
    struct Case {
        const char *what;
        vxsim::BootFaults::Nak nak;
        int refusals; // -1: stopped after 10 sends of line 2
    } const cases[] = {
        {"line 2 twice", {2, 2, false}, 2},
        {"line 2 for ever", {2, -1, false}, -1},
        {"line 2 once, with an ACK", {2, 1, true}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        ports.serve(3, std::make_unique<Vx300BootLoader>());
        at<Vx300BootLoader>(3, [&](Vx300BootLoader &b) {
            b.faults.naks.push_back(c.nak);
            b.powerOn();
        });
        begin();
        ASSERT_TRUE(open(3, false));
        send("\x02\r\n");
        runUntil("choice", 2);
        send("2");
        runUntil("file...", 2);
        if (c.nak.withAck) {
            ASSERT_EQ(sendLine(McoreLines[0]), std::string(1, Ack));
            EXPECT_EQ(sendLine(McoreLines[1]), "\x06\x15");
        }
        const auto rest = c.nak.withAck
                              ? std::vector<std::string>(McoreLines.begin() + 1, McoreLines.end())
                              : McoreLines;
        EXPECT_EQ(uploadLines(rest), c.refusals - (c.nak.withAck ? 1 : 0));
        at<Vx300BootLoader>(3, [&](Vx300BootLoader &b) {
            const auto &lines = b.image().lines;
            const long sends = std::count(lines.begin(), lines.end(), McoreLines[1] + "\r\n");
            EXPECT_EQ(sends, c.refusals < 0 ? 10 : c.refusals + 1);
            EXPECT_EQ(b.refusals(2), c.refusals < 0 ? 10 : c.refusals);
            if (c.refusals >= 0) {
                EXPECT_EQ(b.image().accepted, withLineEnds(McoreLines));
            }
        });
        if (c.refusals >= 0) {
            // Choice 2 ends with its own report, where choice 1 ends with "Program=ok".
            EXPECT_NE(runUntil("430 update", 3).find("430 update"), std::string::npos);
        }
    }
}

TEST_F(OnTerminals, Vx300NaksALineWhoseChecksumIsWrong)
{
    vx300AtPrompt();
    std::string bad = McoreLines[1];
    // The new last digit is always different and still a hex digit, so the record stays well
    // formed and just its sum is wrong.
    bad.back() = bad.back() == '0' ? '1' : '0';
    EXPECT_EQ(sendLine(bad), std::string(1, Nak));
    EXPECT_EQ(sendLine(McoreLines[1].substr(0, 12)), std::string(1, Nak)) << "cut short";
    EXPECT_EQ(sendLine("hello"), std::string(1, Nak));
    // The same line, now whole, is taken after three refusals: a NAK leaves the loader waiting for
    // the line and does not end the upload.
    EXPECT_EQ(sendLine(McoreLines[1]), std::string(1, Ack));
}

// The report depends on the script and on the size of the data. A code space of 0 sets no limit,
// as the first case still succeeds with it, while 64 is too small for the 128 bytes of the image.
TEST_F(OnTerminals, Vx300EndReportsByScriptAndInPieces)
{
    struct Case {
        vxsim::EndReport report;
        std::size_t codeSpace;
        int pieces;
        const char *text;
    } const cases[] = {
        {vxsim::EndReport::ByChoice, 0, 2, "Program=ok"},
        {vxsim::EndReport::Failed, 0, 1, "Failed"},
        {vxsim::EndReport::ByChoice, 64, 1, "Failed"}, // more data than the code space
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        vx300AtPrompt();
        // Set at the prompt, before the first line goes out, so that the script is in place when
        // the last line calls for the report.
        at<Vx300BootLoader>(3, [&](Vx300BootLoader &l) {
            l.script.report = c.report;
            l.script.codeSpaceBytes = c.codeSpace;
            l.faults.reportPieces = c.pieces;
            l.faults.pieceSeconds = 1;
        });
        ASSERT_EQ(uploadLines(McoreLines), 0);
        std::vector<std::string> reads;
        // Each read that is not empty counts as one piece. The pieces are a second apart, so two
        // of them cannot fall into one read, and 4 seconds are enough for both.
        platform::clock::waitSeconds(4, [&] {
            if (std::string in = take(); !in.empty())
                reads.push_back(in);
        });
        std::string all;
        for (const std::string &r : reads)
            all += r;
        EXPECT_NE(all.find(c.text), std::string::npos);
        EXPECT_EQ(reads.size(), std::size_t(c.pieces));
        if (c.pieces > 1) {
            EXPECT_EQ(reads.front().find(c.text), std::string::npos) << "no piece holds it all";
        }
    }
}

TEST_F(OnTerminals, Vx300SilentAtEachStage)
{
    for (const BootStage stage :
         {BootStage::Menu, BootStage::FilePrompt, BootStage::Ack, BootStage::EndReport}) {
        SCOPED_TRACE(int(stage));
        TearDown();
        auto loader = std::make_unique<Vx300BootLoader>();
        loader->faults.silent = {stage};
        loader->faults.silentLine = 3;
        loader->powerOn();
        ports.serve(3, std::move(loader));
        begin();
        ASSERT_TRUE(open(3, false));
        send("\x02\r\n");
        const bool menu = runUntil("choice", 3).find("choice") != std::string::npos;
        EXPECT_EQ(menu, stage != BootStage::Menu);
        // Without a menu there is nothing to choose from, so the later stages are skipped for this
        // case; the missing prompt below does the same.
        if (!menu)
            continue;
        send("1");
        const bool prompt = runUntil("file...", 3).find("file...") != std::string::npos;
        EXPECT_EQ(prompt, stage != BootStage::FilePrompt);
        if (!prompt)
            continue;
        const int uploaded = uploadLines(McoreLines);
        EXPECT_EQ(uploaded, stage == BootStage::Ack ? -1 : 0);
        if (uploaded < 0) {
            at<Vx300BootLoader>(3, [](auto &b) { EXPECT_EQ(b.image().accepted.size(), 2u); });
            continue;
        }
        // Only the EndReport case gets this far: the whole image was acknowledged and then nothing
        // more comes.
        EXPECT_EQ(runFor(5), "");
    }
}

TEST_F(OnTerminals, Vx300LineDropsAfterLinesOrBytes)
{
    for (const bool byBytes : {false, true}) {
        SCOPED_TRACE(byBytes ? "bytes" : "lines");
        TearDown();
        auto loader = std::make_unique<Vx300BootLoader>();
        if (byBytes)
            loader->faults.dropAfterBytes = McoreLines[0].size() + 2 + 10;
        else
            loader->faults.dropAfterLines = 2;
        loader->powerOn();
        ports.serve(3, std::move(loader));
        begin();
        ASSERT_TRUE(open(3, false));
        send("\x02\r\n");
        runUntil("choice", 2);
        send("1");
        runUntil("file...", 2);
        // The line that meets the break gets no reply, so the upload ends with -1 instead of
        // counting a refusal.
        EXPECT_EQ(uploadLines(McoreLines), -1);
        EXPECT_TRUE(ports.server(3).lineDropped());
        EXPECT_FALSE(host.cdHolding());
        // One accepted line in both cases: with dropAfterLines at 2, the second line sets off the
        // drop and is not itself taken.
        at<Vx300BootLoader>(3, [&](auto &b) { EXPECT_EQ(b.image().accepted.size(), 1u); });
    }
}

// The VX400 powered on by the host's DTR: the banner after its delay, the
// menu on STX alone, "file..." on "1" (the repeats before the image passed
// over), the S-record stream and the three reports, then "6".
TEST_F(OnTerminals, Vx400PoweredByDtrTakesTheSRecordStreamAndReports)
{
    auto loader = std::make_unique<Vx400BootLoader>();
    loader->script.bannerSeconds = 1.5;
    ports.serve(5, std::move(loader));
    begin();
    // Three seconds pass with the port still closed, twice the banner delay, to show that time
    // alone does not power the loader.
    runFor(3);
    at<Vx400BootLoader>(5, [](auto &b) { EXPECT_FALSE(b.poweredOn()); });
    const std::int64_t on = clock.steadyMs();
    ASSERT_TRUE(open(5, true)); // the open raises DTR
    EXPECT_NE(runUntil("VX400 Fresh boot", 5).find("VX400 Fresh boot"), std::string::npos);
    EXPECT_NEAR(double(clock.steadyMs() - on), 1500, 250);
    send("\x02");
    EXPECT_NE(runUntil("choice", 2).find("choice"), std::string::npos);
    send("1");
    // The prompt is gathered over both waits because it may come before or after the second "1".
    // That extra "1" must not end up in the image, which the check of the accepted lines confirms.
    std::string prompt = runFor(1);
    send("1"); // the choice again, before the prompt was seen
    prompt += runFor(5);
    EXPECT_NE(prompt.find("file..."), std::string::npos);
    const auto lines = fwfixture::sRecordLines(fwfixture::Model::Vx400, 32 * 10);
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Vx400, 32 * 10);
    send(image);
    const std::int64_t sent = clock.steadyMs();
    // The reception report counts the bytes of the S-record text as sent, but the code space
    // counts data: 256 * 1024 - 320 = 261824 for the 320 bytes in the records. The space after the
    // number keeps a longer number from matching.
    const std::string reports = runUntil("Code space left:", 10);
    const auto done = reports.find("Done receiving remote file (Received " +
                                   std::to_string(image.size()) + " bytes)");
    const auto valid = reports.find("Image validated");
    const auto space = reports.find("Code space left: " + std::to_string(256 * 1024 - 320) + " ");
    ASSERT_NE(done, std::string::npos) << reports;
    EXPECT_LT(done, valid);
    EXPECT_LT(valid, space);
    EXPECT_GE(clock.steadyMs() - sent, 3000) << "each report after its delay";
    // 16 is the length of "Code space left:". The wait may have ended on that phrase, so one more
    // second collects the rest of the report.
    std::string tail = reports.substr(space + 16) + runFor(1);
    EXPECT_GT(tail.size(), 35u);
    // After the reports, "6" leaves the loader and starts the instrument, seen in started().
    send("6");
    runFor(1);
    at<Vx400BootLoader>(5, [&](Vx400BootLoader &b) {
        EXPECT_TRUE(b.started());
        EXPECT_EQ(b.image().accepted, withLineEnds(lines));
        ASSERT_FALSE(b.dtrChanges().empty());
        EXPECT_TRUE(b.dtrChanges().front().on);
    });
}

// A raw image has no end record, so its end comes from a length given beforehand or from a pause
// in the bytes. The code space of 999 is one byte short of the 1000 sent.
TEST_F(OnTerminals, Vx400RawStreamEndsByLengthOrGapAndIsValidated)
{
    struct Case {
        const char *what;
        std::size_t size;
        bool told; // the length told, else the idle gap ends it
        bool damaged;
        std::size_t codeSpace;
        const char *verdict;
    } const cases[] = {
        {"by the idle gap", 1000, false, false, 0, "Image validated"},
        {"by its length", 1000, true, false, 0, "Image validated"},
        {"a flipped byte", 1000, false, true, 0, "Image invalid"},
        {"too large", 1000, false, false, 999, "Image invalid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        vx400AtPrompt();
        vxsim::Bytes image = fwfixture::binaryImage(c.size, 7);
        // One flipped bit leaves the length as it was, so only a check of the contents can tell
        // this image from a good one.
        if (c.damaged)
            image[10] ^= 0x40;
        at<Vx400BootLoader>(5, [&](Vx400BootLoader &b) {
            if (c.told)
                b.script.rawLength = image.size();
            b.script.codeSpaceBytes = c.codeSpace;
        });
        // Reads away whatever still follows the prompt, so that `reports` holds only what comes
        // after the image.
        runFor(5);
        send(bytesText(image));
        const std::string reports = runFor(8);
        EXPECT_NE(reports.find("(Received 1000 bytes)"), std::string::npos) << reports;
        EXPECT_NE(reports.find(c.verdict), std::string::npos) << reports;
        // The code space is reported for a valid image alone; after "Image invalid" the reports
        // stop.
        EXPECT_EQ(reports.find("Code space left:") != std::string::npos,
                  std::string(c.verdict) == "Image validated");
        // The image is kept as it was sent, even when the verdict is invalid.
        at<Vx400BootLoader>(5, [&](Vx400BootLoader &b) { EXPECT_EQ(b.image().binary, image); });
    }
}

TEST_F(OnTerminals, Vx400SilenceAndSlowReports)
{
    // No banner.
    auto quiet = std::make_unique<Vx400BootLoader>();
    // An empty delay means no banner at all, unlike a delay of 0. The loader is powered all the
    // same, as the check below shows.
    quiet->script.bannerSeconds.reset();
    ports.serve(5, std::move(quiet));
    begin();
    ASSERT_TRUE(open(5, true));
    EXPECT_EQ(runFor(5), "");
    at<Vx400BootLoader>(5, [](auto &b) { EXPECT_TRUE(b.poweredOn()); });

    // Silent after the reception report; slow reports in pieces.
    for (const BootStage stage :
         {BootStage::EndReport, BootStage::Validation, BootStage::CodeSpace}) {
        SCOPED_TRACE(int(stage));
        TearDown();
        vx400AtPrompt();
        at<Vx400BootLoader>(5, [&](Vx400BootLoader &b) {
            b.faults.silent = {stage};
            b.faults.reportPieces = 3;
            // Six seconds put the validation beyond the first 4-second window and inside the 10
            // seconds that follow, so its absence from `first` shows the delay at work.
            b.script.validatedSeconds = 6;
        });
        runFor(5);
        send(fwfixture::sRecordImage(fwfixture::Model::Vx400, 64));
        const std::string first = runFor(4);
        EXPECT_EQ(first.find("Done receiving remote file") != std::string::npos,
                  stage != BootStage::EndReport);
        EXPECT_EQ(first.find("mage validated"), std::string::npos) << "slow";
        const std::string later = runFor(10);
        // Silence at one stage also holds back the stages after it: a loader silent at EndReport
        // never validates, so the validation is seen only when CodeSpace is the silent stage.
        EXPECT_EQ(later.find("mage validated") != std::string::npos, stage == BootStage::CodeSpace);
        EXPECT_EQ(later.find("Code space left:"), std::string::npos);
    }
}

// The running instrument, unlocked: the upload command of its model hands
// over to the boot loader.
TEST(RunningInstrument, UploadCommandHandsOverToTheBootLoader)
{
    // No terminal and no clock here: the bytes go straight in at time 0, and joinedBytes() puts
    // the replies together without regard to their delays.
    const auto feed = [](vxsim::Instrument &in, const std::string &s) {
        return vxsim::joinedBytes(
            in.feed(reinterpret_cast<const std::uint8_t *>(s.data()), s.size(), 0));
    };
    vxsim::Instrument vx300;
    EXPECT_EQ(feed(vx300, "DAI00000\r\n"), "") << "locked";
    EXPECT_FALSE(vx300.inUploadMode());
    ASSERT_FALSE(feed(vx300, "UNL6194B\r").empty());
    EXPECT_EQ(feed(vx300, "DAI0000\r\n"), "") << "the VX400's command";
    // The VX300's command leads directly to the file prompt, without a menu. Two commands in one
    // read must not put the second one into the image, which the accepted lines below show.
    EXPECT_NE(feed(vx300, "DAI00000\r\nDAI00000\r\n").find("file..."), std::string::npos);
    EXPECT_EQ(feed(vx300, "DAI00000\r\n"), "") << "a repeat passed over";
    EXPECT_EQ(feed(vx300, McoreLines[0] + "\r\n"), std::string(1, Ack));
    EXPECT_EQ(vx300.uploadLoader().image().accepted,
              std::vector<std::string>{McoreLines[0] + "\r\n"});

    vxsim::Instrument vx400;
    vx400.config.model = vxsim::Model::VX400;
    ASSERT_FALSE(feed(vx400, "UNL6194B\r").empty());
    EXPECT_EQ(feed(vx400, "DAI00000\r\n"), "");
    // The VX400's command has one zero less and brings up the menu first, so a "1" is needed to
    // reach the file prompt.
    EXPECT_NE(feed(vx400, "DAI0000\r\n").find("choice"), std::string::npos);
    EXPECT_NE(feed(vx400, "DAI0000\r\n1").find("file..."), std::string::npos);
}
