// The Hayes modem and the radio modem fed bytes at given times: command
// mode, every dial outcome, the dial's cancel, data mode with its escape,
// the ways a call ends and the record; the radio modem's network and
// command modes with their faults, alone and behind the telephone modem.
// Last, the Hayes modem on a real pseudo-terminal, its carrier seen by the
// host's port.
#include "sim/HayesModem.h"
#include "sim/HostSettle.h"
#include "sim/Instrument.h"
#include "sim/PtyServer.h"
#include "sim/RadioModem.h"
#include "sim/SimClock.h"

#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/LineChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using vxsim::DialOutcome;
using vxsim::DialResult;
using vxsim::HangUpCause;
using vxsim::HayesModem;
using vxsim::RadioModem;

namespace {

// Hands the bytes over as a single read at ms and joins the answers, which loses their delays.
// Tests that check a delay call receive themselves.
std::string feed(vxsim::Device &d, const std::string &bytes, std::int64_t ms = 0)
{
    return vxsim::joinedBytes(
        d.receive(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), ms));
}

bool dcd(vxsim::Device &d, std::int64_t ms)
{
    // The optional is read without a test, so this is for devices that report modem lines.
    return d.lines(ms)->dcd;
}

// The far end: records what reached it with the times, answers every read
// with "ack" half a second later.
class FarEnd : public vxsim::Device {
public:
    std::vector<vxsim::Reply> receive(const std::uint8_t *data, std::size_t n,
                                      std::int64_t ms) override
    {
        // Reads are run together in got, while times keeps one entry for each read.
        got.append(reinterpret_cast<const char *>(data), n);
        times.push_back(ms);
        vxsim::Reply r;
        r.bytes = {'a', 'c', 'k'};
        r.delaySeconds = 0.5;
        // With dropAfter set, each answer also asks for the line to be dropped, counted in bytes
        // of that answer; unset, the line stays.
        r.dropLine = dropAfter.has_value();
        r.dropAfter = dropAfter.value_or(0);
        return {r};
    }
    std::string got;
    std::vector<std::int64_t> times;
    std::optional<std::size_t> dropAfter;
};

constexpr const char *Number = "5551234";

// A modem whose number connects after 20 s, echo off; connected at 20 s.
struct HayesModemConnected : ::testing::Test {
    void SetUp() override
    {
        auto end = std::make_unique<FarEnd>();
        // The plain pointer is taken before the modem becomes the owner. It lets the tests look at
        // what arrived and must not be used once the modem is gone.
        far = end.get();
        modem.settings.echo = false;
        modem.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(end));
        // DTR is raised first, so that a later low is a real change from high to low.
        modem.hostLines(true, true, 0);
        feed(modem, "ATDT5551234\r\n", 0);
        ASSERT_EQ(vxsim::joinedBytes(modem.tick(20000)), "\r\nCONNECT 9600\r\n");
    }
    HayesModem modem;
    FarEnd *far = nullptr;
};

TEST(HayesModem, CommandModeAnswersAndEchoes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"AT", "OK"}, {"ATZ", "OK"},     {"ATH", "OK"},    {"AT&F", "OK"},
        {"at", "OK"}, {"ATX4", "ERROR"}, {"ATO", "ERROR"}, {"HELLO", "ERROR"},
    };
    for (const auto &[command, result] : cases) {
        // A fresh modem for each command keeps one command's effect from the next. With echo,
        // "AT\r\n" is expected back as the echoed "AT\r", the result "\r\nOK\r\n" and then the
        // echoed LF.
        HayesModem modem;
        // The LF's echo follows the result.
        EXPECT_EQ(feed(modem, command + "\r\n"), command + "\r\r\n" + result + "\r\n\n") << command;
        modem.settings.echo = false;
        EXPECT_EQ(feed(modem, command + "\r"), "\r\n" + result + "\r\n") << command;
        EXPECT_FALSE(dcd(modem, 0));
    }
    HayesModem modem;
    EXPECT_EQ(feed(modem, "\r"), "\r") << "an empty line has no result";
    feed(modem, "AT\r", 1500);
    // One entry for two lines fed: the empty line is not recorded as a command.
    ASSERT_EQ(modem.commands().size(), 1u);
    EXPECT_EQ(modem.commands()[0].ms, 1500);
    EXPECT_EQ(modem.commands()[0].line, "AT");
}

TEST(HayesModem, EveryDialOutcomeComesAfterItsDelay)
{
    // Both spellings of the missing dial tone are listed, as a host may have to recognise either.
    const std::vector<std::pair<DialOutcome, std::string>> cases = {
        {{DialResult::Connect, 20, "9600"}, "CONNECT 9600"},
        {{DialResult::Connect, 20, ""}, "CONNECT"},
        {{DialResult::NoCarrier, 45, ""}, "NO CARRIER"},
        {{DialResult::NoDialtone, 3, ""}, "NO DIALTONE"},
        {{DialResult::NoDialTone, 3, ""}, "NO DIAL TONE"},
        {{DialResult::Busy, 8, ""}, "BUSY"},
        {{DialResult::NoAnswer, 60, ""}, "NO ANSWER"},
        {{DialResult::Error, 1, ""}, "ERROR"},
    };
    for (const auto &[outcome, text] : cases) {
        HayesModem modem;
        modem.settings.echo = false;
        modem.plan(Number, {outcome});
        const auto at = static_cast<std::int64_t>(outcome.seconds * 1000);
        EXPECT_EQ(feed(modem, "ATDT5551234\r\n", 0), "") << text;
        // One tick a millisecond early and one on time pin the delay exactly: for the 45 s of NO
        // CARRIER, nothing at 44999 and the text at 45000.
        EXPECT_EQ(vxsim::joinedBytes(modem.tick(at - 1)), "") << text;
        EXPECT_EQ(vxsim::joinedBytes(modem.tick(at)), "\r\n" + text + "\r\n");
        // A connection is the one outcome that raises the carrier; after the others the line must
        // be down.
        const bool connect = outcome.result == DialResult::Connect;
        EXPECT_EQ(dcd(modem, at), connect) << text;
        EXPECT_EQ(modem.lineUp(), connect) << text;
        ASSERT_EQ(modem.dials().size(), 1u);
        EXPECT_EQ(modem.dials()[0].number, Number);
        EXPECT_EQ(modem.dials()[0].result, outcome.result);
    }
    // Silence: nothing, however long; the modem is still dialling.
    HayesModem silent;
    silent.plan(Number, {{DialResult::Silence, 0, ""}});
    feed(silent, "ATDT5551234\r\n", 0);
    EXPECT_EQ(vxsim::joinedBytes(silent.tick(600000)), "");
    // Ten minutes without a result still leave the modem off the hook, so the host itself has to
    // end such a dial.
    EXPECT_FALSE(silent.onHook());
}

TEST(HayesModem, EachAttemptTakesTheNextOutcomeAndTheLastRepeats)
{
    HayesModem modem;
    modem.settings.echo = false;
    modem.plan(Number, {{DialResult::Busy, 5, ""}, {DialResult::NoAnswer, 5, ""}});
    std::string results;
    // The dials start 100 s apart and last 5 s, so each has ended before the next begins. The
    // third goes beyond the two planned outcomes and must repeat the last.
    for (std::int64_t start : {0, 100000, 200000}) {
        feed(modem, "ATDT 5551234\r\n", start); // blanks around the number do not count
        results += vxsim::joinedBytes(modem.tick(start + 5000));
    }
    EXPECT_EQ(results, "\r\nBUSY\r\n\r\nNO ANSWER\r\n\r\nNO ANSWER\r\n");
    EXPECT_EQ(modem.attempts(Number), 3u);
    EXPECT_EQ(modem.dials()[1].ms, 100000);
    // A number without a plan gets the modem's default.
    feed(modem, "ATDT999\r", 300000);
    // No outcome was planned for this number; the tick comes 30 s after its dial, which the
    // default's delay must not exceed.
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(330000)), "\r\nNO CARRIER\r\n");
}

TEST(HayesModem, AByteWhileDiallingCancelsButTheLfAfterTheCommandDoesNot)
{
    // CR LF in one read, CR alone, and the LF in a read of its own.
    for (const std::vector<std::string> &reads : {std::vector<std::string>{"ATDT5551234\r\n"},
                                                  {"ATDT5551234\r"},
                                                  {"ATDT5551234\r", "\n"}}) {
        HayesModem modem;
        modem.settings.echo = false;
        modem.plan(Number, {{DialResult::Connect, 20, ""}});
        for (const std::string &r : reads)
            EXPECT_EQ(feed(modem, r, 0), "");
        // In all three forms the dial must still be alive after 20 s; an LF mistaken for a new
        // byte would have cancelled it.
        EXPECT_EQ(vxsim::joinedBytes(modem.tick(20000)), "\r\nCONNECT\r\n");
    }
    HayesModem modem;
    modem.settings.echo = false;
    modem.plan(Number, {{DialResult::Connect, 20, ""}});
    feed(modem, "ATDT5551234\r\n", 0);
    // The LF that belongs to the command came with its CR and has been used up, so this one is a
    // byte typed during the dial.
    EXPECT_EQ(feed(modem, "\n", 5000), "\r\nNO CARRIER\r\n") << "a second LF cancels";
    EXPECT_TRUE(modem.onHook());
    // The planned connection would have been due now; the cancel must have removed it.
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(20000)), "");
    EXPECT_TRUE(modem.dials()[0].cancelled);
    // The modem takes commands again at once.
    EXPECT_EQ(feed(modem, "AT\r", 6000), "\r\nOK\r\n");
}

TEST_F(HayesModemConnected, DataPassesBothWaysWithTheDevicesDelays)
{
    EXPECT_TRUE(dcd(modem, 20000));
    // Calls receive rather than feed because the delay of the answer is checked: the modem has to
    // hand on the far end's half second unchanged.
    const auto replies = modem.receive(reinterpret_cast<const std::uint8_t *>("DQM\r\n"), 5, 21000);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(vxsim::joinedBytes(replies), "ack");
    EXPECT_EQ(replies[0].delaySeconds, 0.5);
    EXPECT_EQ(far->got, "DQM\r\n");
    EXPECT_EQ(feed(modem, "ATH\r", 22000), "ack") << "commands are data while connected";
    EXPECT_TRUE(modem.lineUp());
}

TEST_F(HayesModemConnected, GuardedEscapeThenHangUpOrBackToData)
{
    // The line has been quiet since the connection at 20 s, so the guard time before is met. The
    // second of silence after it ends at 26000, which the two ticks below enclose.
    EXPECT_EQ(feed(modem, "+++", 25000), "");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(25999)), "");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(26000)), "\r\nOK\r\n");
    EXPECT_TRUE(dcd(modem, 26000)) << "online command mode keeps the line";
    EXPECT_EQ(far->got, "") << "the escape stays in the modem";
    // Returning to data repeats the result with the speed of the call, and the next byte must
    // reach the far end again.
    EXPECT_EQ(feed(modem, "ATO\r", 26500), "\r\nCONNECT 9600\r\n");
    EXPECT_TRUE(modem.inDataMode());
    feed(modem, "x", 26600);
    EXPECT_EQ(far->got, "x");

    // The last data went out at 26600, 1.4 s earlier, so the guard time is met once more; the tick
    // at 29000 completes the escape.
    feed(modem, "+++", 28000);
    modem.tick(29000);
    EXPECT_EQ(feed(modem, "ATH\r", 29500), "\r\nOK\r\n");
    EXPECT_FALSE(dcd(modem, 29500));
    EXPECT_TRUE(modem.onHook());
    ASSERT_EQ(modem.hangUps().size(), 1u);
    EXPECT_EQ(modem.hangUps()[0].cause, HangUpCause::Ath);
    // The line was still up in online command mode, so ATH ends a real call, and the record must
    // say so.
    EXPECT_TRUE(modem.hangUps()[0].lineWasUp);
    EXPECT_EQ(modem.hangUps()[0].ms, 29500);
}

TEST_F(HayesModemConnected, AnUnguardedEscapeIsData)
{
    // Less than a second after other data.
    feed(modem, "MRS0000\r\n", 25000);
    // Half a second after data is too soon for an escape, so the three characters pass straight to
    // the far end, which answers them.
    EXPECT_EQ(feed(modem, "+++", 25500), "ack") << "the device answers the +++";
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(27000)), "") << "no OK";
    EXPECT_EQ(far->got, "MRS0000\r\n+++");
    // Guarded before, but more data within the second after.
    feed(modem, "+++", 30000);
    // Comes 0.4 s after the second +++, which the modem was still holding. The held characters go
    // out ahead of the new bytes, and with the three sent earlier they make six in a row.
    feed(modem, "ATDT\r\n", 30400);
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(32000)), "");
    EXPECT_EQ(far->got, "MRS0000\r\n++++++ATDT\r\n");
    EXPECT_TRUE(modem.inDataMode());
}

TEST_F(HayesModemConnected, DtrDropHangsUpUnlessIgnored)
{
    modem.settings.ignoreDtr = true;
    modem.hostLines(false, true, 21000);
    EXPECT_TRUE(modem.lineUp());
    modem.settings.ignoreDtr = false;
    // DTR goes up again before the next drop, since the modem acts on the change and the ignored
    // drop left it low.
    modem.hostLines(true, true, 21500);
    modem.hostLines(false, true, 22000);
    EXPECT_FALSE(dcd(modem, 22000));
    ASSERT_EQ(modem.hangUps().size(), 1u);
    EXPECT_EQ(modem.hangUps()[0].cause, HangUpCause::Dtr);

    // Dropped while dialling: the dial ends with no result.
    modem.hostLines(true, true, 23000);
    // The plan's single outcome repeats, so this dial would connect at 43000. The tick at that
    // time shows that nothing is left of it.
    feed(modem, "ATDT5551234\r", 23000);
    modem.hostLines(false, true, 30000);
    EXPECT_TRUE(modem.onHook());
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(43000)), "");
    ASSERT_EQ(modem.hangUps().size(), 2u);
    EXPECT_EQ(modem.hangUps()[1].cause, HangUpCause::Dtr);
    // A dial cut short is recorded as a line that was up, although no carrier had come.
    EXPECT_TRUE(modem.hangUps()[1].lineWasUp);
}

TEST_F(HayesModemConnected, RemoteHangUpAtATime)
{
    modem.hangUpRemoteAt(30000);
    // The tick one millisecond early shows that the hang-up waits for its time, and the next
    // brings both the text and the loss of carrier.
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(29999)), "");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(30000)), "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(dcd(modem, 30000));
    ASSERT_EQ(modem.hangUps().size(), 1u);
    EXPECT_EQ(modem.hangUps()[0].cause, HangUpCause::Remote);
    EXPECT_EQ(feed(modem, "AT\r", 31000), "\r\nOK\r\n") << "back in command mode";
}

TEST_F(HayesModemConnected, RemoteHangUpAfterBytesOfTheAnswer)
{
    // Armed for 4 bytes: the first "ack" whole, one byte of the second.
    modem.hangUpRemoteAfter(4);
    EXPECT_EQ(feed(modem, "a", 21000), "ack");
    // The first answer used three of the four bytes, which leaves one for this one. It is due at
    // 22500, half a second after the read, so the carrier is still there then and gone by 22600.
    const auto cut = modem.receive(reinterpret_cast<const std::uint8_t *>("b"), 1, 22000);
    EXPECT_EQ(vxsim::joinedBytes(cut), "a");
    EXPECT_TRUE(dcd(modem, 22500)) << "the carrier lasts until the last byte is out";
    const std::string after = vxsim::joinedBytes(modem.tick(22600));
    EXPECT_EQ(after, "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(dcd(modem, 22600));
    // A device that drops its line is the far end hanging up too.
    HayesModem other;
    auto end = std::make_unique<FarEnd>();
    // Here the limit comes from the device's own reply: two of its three bytes pass, then the
    // modem reports the loss like a hang-up set by hand.
    end->dropAfter = 2;
    other.plan(Number, {{DialResult::Connect, 1, ""}}, std::move(end));
    feed(other, "ATDT5551234\r", 0);
    other.tick(1000);
    EXPECT_EQ(feed(other, "q", 2000), "ac");
    EXPECT_EQ(vxsim::joinedBytes(other.tick(3000)), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(other.hangUps().at(0).cause, HangUpCause::Remote);
}

TEST(HayesModem, RingsOnlyOnHook)
{
    HayesModem modem;
    // The ring is due at 5000: nothing a millisecond before, then the text and the ring line
    // together, and the line is low again within a second.
    modem.ringAt(5000);
    EXPECT_FALSE(modem.lines(4999)->ri);
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(5000)), "\r\nRING\r\n");
    EXPECT_TRUE(modem.lines(5000)->ri);
    EXPECT_FALSE(modem.lines(6000)->ri) << "a pulse";

    modem.plan(Number, {{DialResult::Connect, 1, ""}});
    feed(modem, "ATDT5551234\r", 7000);
    modem.tick(8000);
    // The call has been up since 8000, so this ring must give neither text nor a ring signal.
    modem.ringAt(9000);
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(9000)), "");
    EXPECT_FALSE(modem.lines(9000)->ri);
}

// A radio modem with instruments at addresses that contain one another.
struct RadioModemNetwork : ::testing::Test {
    void SetUp() override
    {
        radio.settings.escape = "###";
        // "12" is part of both other addresses, so a modem that matched by part of the text would
        // reach the wrong instrument. Each instrument's unlock code is set to its own address.
        for (const char *a : {"0012", "12", "0123"})
            radio.add(a).config.unlockCode = a;
    }
    RadioModem radio;
};

TEST_F(RadioModemNetwork, SelectsAnAddressAndPassesDataToItsInstrument)
{
    // The address added first is the current one until a command selects another.
    EXPECT_EQ(radio.currentAddress(), "0012");
    EXPECT_EQ(feed(radio, "#"), "");
    EXPECT_EQ(feed(radio, "#"), "");
    EXPECT_EQ(feed(radio, "#", 100), "OK\r\n") << "one byte at a time, no guard time";
    EXPECT_TRUE(radio.inCommandMode());
    // ATDT without a number asks for the current address; with a number it selects one and answers
    // OK alone.
    EXPECT_EQ(feed(radio, "ATDT\r\n"), "0012\r\nOK\r\n");
    EXPECT_EQ(feed(radio, "ATDT12\r\n"), "OK\r\n");
    EXPECT_EQ(radio.currentAddress(), "12");
    EXPECT_EQ(feed(radio, "ATDT\r\n"), "12\r\nOK\r\n");
    EXPECT_EQ(feed(radio, "ATX\r\n"), "ERROR\r\n");
    EXPECT_EQ(feed(radio, "ATCN\r\n"), "OK\r\n");
    EXPECT_FALSE(radio.inCommandMode());

    // The selected instrument must get all of these bytes, "#" included, and the other two nothing
    // at all.
    feed(radio, "#x#\r\n"); // escape characters that are no escape are data
    EXPECT_EQ(radio.instrument("12").rawInput(), "#x#\r\n");
    EXPECT_EQ(radio.instrument("0012").rawInput(), "") << "the escape never reached an instrument";
    EXPECT_EQ(radio.instrument("0123").rawInput(), "");
    // The five are the two queries, the selection, the refused ATX and ATCN: a command that gets
    // ERROR is recorded too, and the escape is not a command.
    ASSERT_EQ(radio.commands().size(), 5u);
    EXPECT_EQ(radio.commands()[1].line, "ATDT12");
    // The escape has the time of its third byte, not that of the first.
    EXPECT_EQ(radio.escapes(), std::vector<std::int64_t>{100});
    EXPECT_TRUE(radio.lines(0)->dcd) << "on the terminal itself it holds the carrier";
}

TEST_F(RadioModemNetwork, Faults)
{
    // These faults silence an answer without stopping its action, so a host that waits for the
    // text cannot tell what state the radio is in.
    radio.settings.answerEscape = false;
    EXPECT_EQ(feed(radio, "###"), "");
    EXPECT_TRUE(radio.inCommandMode()) << "silent, but in command mode";
    radio.settings.answerQuery = false;
    EXPECT_EQ(feed(radio, "ATDT\r\n"), "");
    radio.settings.refused = {"0123"};
    EXPECT_EQ(feed(radio, "ATDT0123\r\n"), "ERROR\r\n");
    // A refused address must leave the selection as it was; otherwise later data would go to an
    // instrument the host was told it did not get.
    EXPECT_EQ(radio.currentAddress(), "0012") << "the address is kept";
    radio.settings.answerCn = false;
    EXPECT_EQ(feed(radio, "ATCN\r\n"), "");
    EXPECT_FALSE(radio.inCommandMode()) << "back in the network all the same";
}

TEST(RadioBehindModem, EscapesThroughTheTelephoneCall)
{
    HayesModem modem;
    modem.settings.echo = false;
    auto gateway = std::make_unique<RadioModem>();
    gateway->settings.escape = "###";
    gateway->add("0012");
    gateway->add("0123");
    modem.plan(Number, {{DialResult::Connect, 20, "9600"}}, std::move(gateway));
    feed(modem, "ATDT5551234\r\n", 0);
    modem.tick(20000);
    // The modem owns the radio after the move, so the test gets it back through the number it
    // answers.
    RadioModem &radio = modem.device<RadioModem>(Number);

    // "###" means nothing to the telephone modem and goes through the call as data, which is why
    // the radio answers without a guard time.
    EXPECT_EQ(feed(modem, "###", 24000), "OK\r\n");
    EXPECT_EQ(feed(modem, "ATDT0123\r\n", 24100), "OK\r\n");
    EXPECT_EQ(feed(modem, "ATCN\r\n", 24200), "OK\r\n");
    EXPECT_EQ(radio.currentAddress(), "0123");

    // A radio escape of "+++" reaches the radio only because the host sends
    // again within the telephone modem's guard time.
    radio.settings.escape = "+++";
    // Quiet since 24200, so the telephone modem holds the +++ as a possible escape of its own and
    // nothing reaches the radio yet.
    EXPECT_EQ(feed(modem, "+++", 30000), "");
    // New bytes after 0.3 s release the held +++. The radio then sees escape and query in a row,
    // and both answers come back at once: OK, then the address with its OK.
    EXPECT_EQ(feed(modem, "ATDT\r\n", 30300), "OK\r\n0123\r\nOK\r\n");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(32000)), "") << "no escape of the telephone modem";
    EXPECT_TRUE(modem.inDataMode());
}

// The modem on a real pseudo-terminal, in virtual time: the host's port
// reports the carrier rising before "CONNECT" and falling with "ATH",
// before its "OK"; a DTR drop hangs up.
TEST(HayesModemOnATerminal, CarrierFollowsTheCallAndDtrHangsUp)
{
    vxsim::SimClock clock;
    // Puts the virtual clock in place of the real one for this test, so that waiting 25 s here
    // need not take 25 s.
    platform::clock::ScopedClock scoped(clock);
    auto modem = std::make_unique<HayesModem>();
    modem->settings.echo = false;
    modem->plan(Number, {{DialResult::Connect, 20, "9600"}}, std::make_unique<FarEnd>());
    vxsim::PtyServer server(&clock, 0, std::move(modem));
    ASSERT_TRUE(server.start());
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int n) { return n == 1 ? device : QString(); });
    serial::CommPort port;
    // The counters belong to the whole process, so what earlier ports have moved is noted as a
    // base and the settling below counts from there.
    const std::uint64_t outBase = serial::CommPort::processBytesOut();
    const std::uint64_t inBase = serial::CommPort::processBytesIn();
    clock.setSettle([&] { vxsim::settleHost(server, &port, outBase, inBase); });

    QStringList log;
    QObject::connect(&port, &serial::CommPort::OnComm, [&] {
        // Carrier changes and received text go into one log in the order the port reports them,
        // which is the order checked below. Trimming removes the CR LF around each result.
        if (port.commEvent() == serial::comEvCD)
            log << QStringLiteral("CD %1").arg(int(port.cdHolding()));
        if (port.commEvent() == serial::comEvReceive)
            log << QString::fromLatin1(port.input()).trimmed();
    });
    const auto runFor = [](double s) {
        platform::clock::waitSeconds(s, [] { QCoreApplication::processEvents(); });
    };
    const auto hangUps = [&server] {
        // The lambda returns the list by value, so the checks work on a copy and not on the
        // modem's own record.
        return server.with<HayesModem>([](HayesModem &m) { return m.hangUps(); });
    };

    ASSERT_TRUE(port.setCommPort(1));
    ASSERT_TRUE(port.setPortOpen(true));
    port.setDtr(true);
    runFor(1);
    port.output("ATDT5551234\r\n");
    // Covers the 20 s of the dial with 5 s to spare.
    runFor(25);
    EXPECT_TRUE(port.cdHolding());
    // A pause of 1.5 s before the +++ and another after it exceed the guard second on both sides.
    runFor(1.5);
    port.output("+++");
    runFor(1.5);
    port.output("ATH\r");
    runFor(1);
    EXPECT_FALSE(port.cdHolding());
    // The carrier comes up before CONNECT. The first OK answers the escape and the last one ATH,
    // after the carrier has fallen.
    EXPECT_EQ(log.join(QLatin1Char('|')).toStdString(), "CD 1|CONNECT 9600|OK|CD 0|OK");
    ASSERT_EQ(hangUps().size(), 1u);
    EXPECT_EQ(hangUps()[0].cause, HangUpCause::Ath);

    port.output("ATDT5551234\r\n");
    runFor(25);
    EXPECT_TRUE(port.cdHolding());
    // The second call ends by DTR alone, without an escape or ATH; the hook state is checked as
    // well, since the lost carrier alone would not show it.
    port.setDtr(false);
    runFor(1);
    EXPECT_FALSE(port.cdHolding());
    ASSERT_EQ(hangUps().size(), 2u);
    EXPECT_EQ(hangUps()[1].cause, HangUpCause::Dtr);
    EXPECT_TRUE(server.with<HayesModem>([](HayesModem &m) { return m.onHook(); }));

    port.setPortOpen(false);
    // The settling function refers to the port and the server, so it is taken off the clock while
    // both still exist.
    clock.setSettle({});
    server.stop();
    // The resolver is shared by all ports and would otherwise still lead later tests to this
    // terminal.
    serial::CommPort::setDeviceResolver({});
}

} // namespace

// The automatic caller's modem: results after the answer delay, characters before "AT"
// ignored, echo and auto-answer set by command.
TEST(HayesModemForTheCaller, AnswerDelayAndBasicCommands)
{
    HayesModem modem;
    modem.settings.answerDelaySeconds = 0.05;
    const auto replies = modem.receive(reinterpret_cast<const std::uint8_t *>("AT\r"), 3, 0);
    // One echo for each of the three bytes and one result, each a reply of its own with its own
    // delay.
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].delaySeconds, 0) << "the echo comes at once";
    EXPECT_EQ(replies.back().delaySeconds, 0.05) << "the result after the delay";
    modem.settings.answerDelaySeconds = 0;
    // ATE0 is itself still echoed, since echo is on while it is typed; the next command shows it
    // off.
    EXPECT_EQ(feed(modem, "ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(feed(modem, "+++ATH\r"), "\r\nOK\r\n")
        << "echo off; what stands before AT is ignored";
    EXPECT_EQ(feed(modem, "ATS0=2\r"), "\r\nOK\r\n");
    EXPECT_EQ(modem.autoAnswerRings(), 2);
    // ATE1 stands last and turns the echo on again, so the answers are searched for OK rather than
    // compared whole.
    for (const char *basic : {"ATM1", "ATL2", "ATV1", "ATQ0", "ATE1"})
        EXPECT_NE(feed(modem, std::string(basic) + "\r").find("OK"), std::string::npos) << basic;
    ASSERT_GE(modem.commands().size(), 2u);
    EXPECT_EQ(modem.commands()[2].line, "+++ATH") << "the record keeps the line as received";
}

TEST(HayesModemForTheCaller, InboundCallRingsAnswersAndSendsTheRecordUnasked)
{
    HayesModem modem;
    modem.settings.echo = false;
    modem.settings.answerDelaySeconds = 0;
    // Sets the modem to answer after the second ring, which fixes the times below: rings at 10 s
    // and 16 s, the connection at 18 s and the unasked bytes one second later.
    feed(modem, "ATS0=2\r");
    vxsim::InboundCall call;
    call.atMs = 10000;
    call.unasked = {'G', 'A', 'D'};
    call.unaskedDelaySeconds = 1;
    modem.inboundCall(call, std::make_unique<vxsim::Instrument>());
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(9999)), "");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(10000)), "\r\nRING\r\n");
    EXPECT_TRUE(modem.lines(10000)->ri);
    EXPECT_FALSE(modem.lines(11500)->ri);
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(15999)), "");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(16000)), "\r\nRING\r\n") << "every 6 s";
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(18000)), "\r\nCONNECT 9600\r\n")
        << "answered after two rings";
    EXPECT_TRUE(modem.lines(18000)->dcd);
    EXPECT_TRUE(modem.lines(18000)->cts);
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(18999)), "");
    EXPECT_EQ(vxsim::joinedBytes(modem.tick(19000)), "GAD");
    EXPECT_EQ(modem.ringsSent(), 2);

    // CONNECT without a ring; auto-answer off: rings until the caller gives up, or ATA.
    HayesModem direct;
    vxsim::InboundCall plain;
    plain.connectWithoutRing = true;
    // With no speed the result is the bare CONNECT. The modem connects without auto-answer having
    // been set.
    plain.speed.clear();
    direct.inboundCall(plain, nullptr);
    EXPECT_EQ(vxsim::joinedBytes(direct.tick(0)), "\r\nCONNECT\r\n");
    HayesModem manual;
    manual.settings.echo = false;
    manual.settings.answerDelaySeconds = 0;
    vxsim::InboundCall ringing;
    ringing.maxRings = 2;
    manual.inboundCall(ringing, nullptr);
    // At a ring every 6 s these 30 s would have room for six; the caller gives up after two and
    // the modem must be on the hook.
    for (std::int64_t t = 0; t <= 30000; t += 1000)
        manual.tick(t);
    EXPECT_EQ(manual.ringsSent(), 2);
    EXPECT_TRUE(manual.onHook());
    HayesModem answering;
    answering.settings.echo = false;
    answering.settings.answerDelaySeconds = 0;
    answering.inboundCall({}, nullptr);
    answering.tick(0);
    // Auto-answer is off, so the call rings from 0 s until the command takes it.
    EXPECT_EQ(feed(answering, "ATA\r", 1000), "\r\nCONNECT 9600\r\n");
    EXPECT_TRUE(answering.lineUp());
}

// The instrument as the automatic caller asks it: the identification frame, the caller's
// event request and the hex form with the CRC raw.
TEST(InstrumentForTheCaller, IdentificationCountersAndRawCrc)
{
    vxsim::Instrument in;
    in.config.serial = "SN42";
    in.config.lastDownloaded = 3;
    vxsim::StoredEvent e;
    e.number = 5;
    e.frameBytes = vxsim::frame("DEMx01", vxsim::Bytes(30, 1));
    in.events.push_back(e);
    const vxsim::Bytes gad = in.gadFrame();
    ASSERT_EQ(gad.size(), 64u);
    EXPECT_EQ(std::string(gad.begin(), gad.begin() + 14), "GADx0100000064");
    EXPECT_EQ(std::string(gad.begin() + 16, gad.begin() + 20), "SN42");
    EXPECT_EQ(gad[20], 0) << "NUL-padded";
    // Each number takes two bytes, the more significant first: the stored event 5 is 0 then 5, and
    // behind it stands the last one downloaded, 3.
    EXPECT_EQ(gad[36] * 256 + gad[37], 5);
    EXPECT_EQ(gad[38] * 256 + gad[39], 3);

    // The same request is sent before and after the unlock line, so the silence can come from
    // nothing but the lock.
    EXPECT_EQ(feed(in, "GADx00\r"), "") << "locked: no answer";
    feed(in, "UNL6194B\r");
    EXPECT_EQ(feed(in, "GADx00\r"), "\r\n" + std::string(gad.begin(), gad.end()) + "\r\n");
    const std::string dem = "DEMx0000000048MODEL123SN123456112233XX0000059999\r";
    EXPECT_FALSE(feed(in, dem).empty());
    EXPECT_TRUE(in.requests().back().accepted);
    EXPECT_EQ(in.config.lastDownloaded, 5) << "a sent event moves the counter on";
    // With the advance off, the counter must stay at the 0 set here although the same request is
    // fed again.
    in.config.advanceLastDownloaded = false;
    in.config.lastDownloaded = 0;
    feed(in, dem);
    EXPECT_EQ(in.config.lastDownloaded, 0);

    in.config.form = vxsim::Form::Hex;
    in.config.hexRawCrc = true;
    const vxsim::Bytes f = in.gadFrame();
    const std::string hex = feed(in, "GADx00\r");
    // The last four bytes of the frame stay raw and the rest turns into hex: for 64 bytes, 60 of
    // them as 120 digits and then the four.
    EXPECT_EQ(hex, "\r\n" + vxsim::hexText(vxsim::Bytes(f.begin(), f.end() - 4)) +
                       std::string(f.end() - 4, f.end()) + "\r\n");
    in.config.chatterSeconds = 1;
    EXPECT_EQ(in.feed(reinterpret_cast<const std::uint8_t *>("\r"), 1).size(), 5u)
        << "chatter every 0.2 s";
}

namespace {

// A far end with modem lines that hangs up after its first byte of answer.
class HangingUpLine : public vxsim::Device {
public:
    std::vector<vxsim::Reply> receive(const std::uint8_t *, std::size_t, std::int64_t) override
    {
        vxsim::Reply r;
        r.bytes = {'x'};
        r.dropLine = true;
        // The one byte of the answer still goes out before the line drops.
        r.dropAfter = 1;
        return {r};
    }
    // Returning a value, even a default one, marks this as a device with modem lines.
    std::optional<vxsim::DeviceLines> lines(std::int64_t) override { return vxsim::DeviceLines{}; }
};

} // namespace

// A server that hangs up gives up its line channel before its terminal: the
// kernel hands the terminal's number to the next terminal opened (by any
// program), whose host must not reach this far end's lines.
TEST(PtyServerLines, AHangUpTakesTheLineChannelWithTheTerminal)
{
    vxsim::PtyServer server(nullptr, 0, std::make_unique<HangingUpLine>());
    ASSERT_TRUE(server.start());
    // O_NOCTTY keeps the opened terminal from becoming the test program's controlling terminal,
    // whose hang-up would send it a signal.
    const int fd = ::open(server.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The same descriptor reaches the lines now, so the failure at the end must come from the
    // hang-up and not from a channel that was missing all along.
    EXPECT_TRUE(serial::LineChannelHost::connect(fd, 2000)) << "the lines while the line is up";
    ASSERT_EQ(::write(fd, "a", 1), 1);
    // Looks every 5 ms and gives up after 1000 tries, about 5 s, so a server that does not hang up
    // fails the test instead of blocking it.
    for (int i = 0; i < 1000 && !server.lineDropped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(server.lineDropped());
    EXPECT_FALSE(serial::LineChannelHost::connect(fd, 200))
        << "a terminal of the same number reached the old far end";
    ::close(fd);
}
