// The VX200 device fed bytes directly: its directory answers read with the
// host's own parser, its download answer, its line editing, its faults and
// its record.
#include "sim/Vx200Instrument.h"

#include "link/vx200/Vx200Dialogue.h"

#include <gtest/gtest.h>

#include <QString>

using vxsim::Vx200Instrument;
using Fault = Vx200Instrument::Fault;
using Kind = Vx200Instrument::FaultKind;

namespace {

// Hands all the bytes to a single receive call and joins the reply bytes, which loses the delays
// and line drops. Tests that check those call receive themselves.
std::string feedVx200(Vx200Instrument &d, const std::string &bytes, std::int64_t ms = 0)
{
    return vxsim::joinedBytes(
        d.receive(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), ms));
}

// Types text one character at a time, as the host does; returns the echo.
std::string type(Vx200Instrument &d, const std::string &text)
{
    std::string echo;
    for (char c : text)
        echo += feedVx200(d, std::string(1, c));
    return echo;
}

// What the instrument sends after the CR that runs command.
std::string run(Vx200Instrument &d, const std::string &command)
{
    // The echo of the typed command is discarded, so offsets into the result count from the echo
    // of the CR. An empty command types nothing and sends the CR alone.
    type(d, command);
    return feedVx200(d, "\r");
}

QString text(const std::string &s)
{
    // Latin-1 turns each byte into one QChar, so the positions the parser counts stay byte
    // positions. Passing the size keeps a zero byte from ending the text.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool endsWithPrompt(const std::string &s)
{
    // The size test must come first: on a shorter string size() - 4 would wrap round and compare
    // would throw.
    return s.size() >= 4 && s.compare(s.size() - 4, 4, "TQD>") == 0;
}

} // namespace

TEST(Vx200Instrument, WakesAtThePromptAndEditsItsLine)
{
    Vx200Instrument d;
    for (const char *wake : {"\r", "\x03"}) {
        const std::string answer = feedVx200(d, wake);
        // The shortest wake-up answer is CR LF and the prompt, 6 characters. The wake byte is
        // printed as a number because it is a control character.
        EXPECT_GT(answer.size(), 5u) << int(wake[0]);
        EXPECT_TRUE(endsWithPrompt(answer)) << int(wake[0]);
    }
    EXPECT_EQ(feedVx200(d, "\n"), ""); // LF is ignored
    // Ctrl-C drops what was typed; BS takes back a character
    EXPECT_EQ(type(d, "XY\x03"), "XY^C\r\nTQD>");
    // The echo keeps the X and the BS, while the stored line becomes "DIR".
    EXPECT_EQ(type(d, "DIX\bR"), "DIX\bR");
    EXPECT_NE(feedVx200(d, "\r").find("DIRECTORY OF"), std::string::npos);
    // Only "DIR" is recorded: neither the empty line run by the first CR nor the "XY" dropped by
    // Ctrl-C counts as a command.
    ASSERT_EQ(d.commands().size(), 1u);
    EXPECT_EQ(d.commands()[0].line, "DIR");
}

// The contract with the host: the directory answer read by the host's own
// parser gives the scripted name, count and records, in both languages.
TEST(Vx200Instrument, DirectoryReadsBackThroughTheHostsParser)
{
    struct Case {
        const char *what;
        Vx200Instrument::Firmware firmware;
        std::string name;
        int events;
    } cases[] = {
        {"English", Vx200Instrument::Firmware::English, "QUARRY EAST 01", 3},
        {"French", Vx200Instrument::Firmware::French, "CARRIERE NORD", 3},
        {"a name of 15", Vx200Instrument::Firmware::English, "ABCDEFGHIJKLMNO", 2},
        {"a 20-character name", Vx200Instrument::Firmware::English, "QUARRY NORTH PIT 123", 2},
        {"French, a 20-character name", Vx200Instrument::Firmware::French, "CARRIERE DU SUD 123",
         1},
        {"no events", Vx200Instrument::Firmware::English, "EMPTY", 0},
        {"twelve events", Vx200Instrument::Firmware::English, "UNIT 12", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Vx200Instrument d;
        d.firmware = c.firmware;
        d.name = c.name;
        d.addNumberedEvents(c.events);
        std::string answer = run(d, "DIR");
        ASSERT_TRUE(endsWithPrompt(answer));
        const bool french = c.firmware == Vx200Instrument::Firmware::French;
        // A French instrument answers "DIR" with a hint and no directory, so the listing has to be
        // fetched again with "REP".
        EXPECT_EQ(vx200::asksForFrenchCommand(text(answer)), french);
        if (french)
            answer = run(d, "REP");
        EXPECT_NE(answer.find(french ? "REPERTOIRE DE" : "DIRECTORY OF"), std::string::npos);

        const vx200::Directory dir = vx200::parseDirectory(text(answer));
        ASSERT_TRUE(dir.found);
        // Padding before cutting gives 15 characters for any length: "EMPTY" gains ten blanks,
        // "QUARRY NORTH PIT 123" becomes "QUARRY NORTH PI".
        EXPECT_EQ(dir.name, text((c.name + std::string(15, ' ')).substr(0, 15)));
        EXPECT_EQ(dir.count, c.events);
        // the first record at position 35; a longer name pushes it on
        if (c.events > 0 && c.name.size() <= 15) {
            EXPECT_TRUE(dir.listing.startsWith(QLatin1String("EVENT001")));
        }
        const auto records = vx200::splitListing(dir.listing, dir.count);
        // Must stop the test on a mismatch, since the loop indexes d.events by the record number.
        // With no events it checks that nothing is split off.
        ASSERT_EQ(records.size(), d.events.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].name, text(Vx200Instrument::listedName(d.events[i].name)));
            EXPECT_EQ(records[i].date, text(d.events[i].date));
            EXPECT_EQ(records[i].time, text(d.events[i].time));
        }
    }
}

TEST(Vx200Instrument, DownloadsAnEventByItsListedName)
{
    for (auto firmware : {Vx200Instrument::Firmware::English, Vx200Instrument::Firmware::French}) {
        Vx200Instrument d;
        d.firmware = firmware;
        d.addNumberedEvents(2);
        d.addEvent("E12", "01-APR-21", "12:00:00", vxfile::fixture::numberedVx200Event(12));
        // Event 1, "EVENT002", fills the 8-character name field; event 2, "E12", needs five
        // trailing blanks in the command.
        for (std::size_t i : {std::size_t(1), std::size_t(2)}) {
            const std::string answer =
                run(d, "OUTD " + Vx200Instrument::listedName(d.events[i].name));
            const std::string record(d.events[i].record.begin(), d.events[i].record.end());
            // 6 for CR LF "OK" CR LF and 4 for the prompt around the record. The substr below
            // relies on this length.
            ASSERT_EQ(answer.size(), 6 + record.size() + 4);
            EXPECT_EQ(answer.substr(6, record.size()), record);
            EXPECT_EQ(answer.find("TQD>"), answer.size() - 4); // the prompt ends it, and only there
        }
        // the name without its trailing blanks, a name not listed, an unknown command:
        // an error line and the prompt
        for (const char *wrong : {"OUTD E12", "OUTD EVENT009", "OUTDEVENT001", "DELETE", "REP"}) {
            // "REP" is the directory command of the French firmware, so it is wrong only for the
            // English one.
            if (std::string(wrong) == "REP" && firmware == Vx200Instrument::Firmware::French)
                continue;
            const std::string answer = run(d, wrong);
            EXPECT_LT(answer.size(), 40u) << wrong;
            EXPECT_TRUE(endsWithPrompt(answer)) << wrong;
            EXPECT_NE(answer.find("??"), std::string::npos) << wrong;
        }
    }
}

TEST(Vx200Instrument, EchoFaultsActWhileTheLineIsTyped)
{
    struct Case {
        const char *what;
        // Filled in field order: kind, command, times, at, seconds, count. Fields left out keep
        // their defaults, so {NoEcho, "DIR"} hits one line.
        Fault fault;
        std::string echo; // of "DIR"
    } cases[] = {
        {"no echo", {Kind::NoEcho, "DIR"}, ""},
        {"the first 2 only", {Kind::EchoFirst, "DIR", 1, 2}, "DI"},
        {"a wrong character at 1", {Kind::WrongEcho, "DIR", 1, 1}, "D?R"},
        {"on another command", {Kind::NoEcho, "OUTD"}, "DIR"},
        {"on every line", {Kind::NoEcho, ""}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Vx200Instrument d;
        d.addFault(c.fault);
        // The fault has to act from the "D" on, before the command is complete, or the echo of the
        // first characters would slip through.
        EXPECT_EQ(type(d, "DIR"), c.echo);
        // the host gives up; its next LF CR still runs the line
        EXPECT_NE(feedVx200(d, "\n\r").find("EVENTS FOUND"), std::string::npos);
        // An echo fault is used up when its line ends, not per character. The one for "OUTD" never
        // matched, so "DIR" echoes normally there as well.
        EXPECT_EQ(type(d, "DIR"), "DIR") << "spent after one line";
    }

    Vx200Instrument late;
    late.addFault({Kind::LateEcho, "", -1, 0, 2.5});
    for (int line = 0; line < 3; ++line) {
        const auto replies = late.receive(reinterpret_cast<const std::uint8_t *>("D"), 1, 0);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].delaySeconds, 2.5);
        // Ends the line so that the next "D" starts a new one; this shows that a fault with times
        // -1 outlives the lines it hits.
        feedVx200(late, "\r");
    }

    Vx200Instrument twice;
    twice.addFault({Kind::EchoFirst, "DIR", 2, 1});
    for (const char *echo : {"D", "D", "DIR"}) {
        EXPECT_EQ(type(twice, "DIR"), echo);
        feedVx200(twice, "\r");
    }
}

TEST(Vx200Instrument, AnswerFaults)
{
    auto instrument = [](const Fault &f) {
        auto d = std::make_unique<Vx200Instrument>();
        d->addNumberedEvents(3);
        d->addFault(f);
        return d;
    };
    Vx200Instrument plain;
    plain.addNumberedEvents(3);
    // The faultless answer that the cut and dropped ones below are measured against.
    const std::string normal = run(plain, "DIR");

    EXPECT_EQ(run(*instrument({Kind::Silence, "DIR"}), "DIR"), "");
    EXPECT_EQ(run(*instrument({Kind::Silence, ""}), ""), "") << "the wake-up too";

    const std::string noPrompt = run(*instrument({Kind::NoPrompt, "DIR"}), "DIR");
    EXPECT_EQ(noPrompt, normal.substr(0, normal.size() - 4));

    const vx200::Directory shortList =
        vx200::parseDirectory(text(run(*instrument({Kind::ShortListing, "DIR", 1, 1}), "DIR")));
    // One event of three is listed but the count still says 3. The missing second event shows up
    // as a record with an empty name.
    ASSERT_TRUE(shortList.found);
    EXPECT_EQ(shortList.count, 3);
    const auto records = vx200::splitListing(shortList.listing, shortList.count);
    EXPECT_EQ(records[0].name, QLatin1String("EVENT001"));
    EXPECT_TRUE(records[1].name.isEmpty());

    Vx200Instrument letters;
    letters.addNumberedEvents(3);
    letters.countText = "ABC";
    EXPECT_FALSE(vx200::parseDirectory(text(run(letters, "DIR"))).found);

    // in chunks of 100 bytes, each 2.5 s after the one before
    auto chunked = instrument({Kind::Chunks, "OUTD", 1, 100, 2.5});
    // Typed separately so that the replies to the CR hold the answer alone, without the command's
    // echo.
    type(*chunked, "OUTD EVENT001");
    const auto replies = chunked->receive(reinterpret_cast<const std::uint8_t *>("\r"), 1, 0);
    // Adding 99 rounds the division up: 2200 bytes make 22 chunks, 2201 make 23.
    EXPECT_EQ(replies.size(), (6 + chunked->events[0].record.size() + 4 + 99) / 100);
    for (std::size_t j = 0; j < replies.size(); ++j) {
        // Delays count from the CR, not from the previous chunk: 0, 2.5, 5 and so on.
        EXPECT_EQ(replies[j].delaySeconds, 2.5 * double(j));
        EXPECT_LE(replies[j].bytes.size(), 100u);
    }
    EXPECT_TRUE(endsWithPrompt(vxsim::joinedBytes(replies)));

    // 16 bytes from byte 2000 on left out, twice; the third answer whole
    auto dropping16 = instrument({Kind::Drop, "OUTD", 2, 2000, 0, 16});
    Vx200Instrument whole;
    whole.addNumberedEvents(3);
    const std::string event = run(whole, "OUTD EVENT001");
    // The same instrument answers all three times, so the fault's two uses run down between the
    // runs.
    for (int answer = 0; answer < 3; ++answer) {
        std::string want = event;
        if (answer < 2)
            want.erase(2000, 16);
        // Offset 2000 counts the 6 characters before the record, so the gap starts at record byte
        // 1994.
        EXPECT_EQ(run(*dropping16, "OUTD EVENT001"), want) << answer;
    }

    // the line drops after 50 bytes, behind them
    auto dropping = instrument({Kind::DropLine, "DIR", 1, 50});
    type(*dropping, "DIR");
    const auto dropped = dropping->receive(reinterpret_cast<const std::uint8_t *>("\r"), 1, 0);
    EXPECT_EQ(vxsim::joinedBytes(dropped), normal.substr(0, 50));
    // back() below needs at least one reply.
    ASSERT_FALSE(dropped.empty());
    EXPECT_TRUE(dropped.back().dropLine);
    EXPECT_EQ(dropped.back().dropAfter, 0u);
}

TEST(Vx200Instrument, RecordsEveryByteWithItsTimeAndEveryCommand)
{
    Vx200Instrument d;
    const std::string bytes = "\rDIR\r\n\r\x03";
    // Byte i arrives at 1000 + 250 * i ms: the "I" at index 2 at 1500, the CR that runs "DIR" at
    // index 4 at 2000.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        feedVx200(d, bytes.substr(i, 1), 1000 + 250 * std::int64_t(i));
    // Seven bytes in one call, all stamped 9000.
    feedVx200(d, "OUTD X\r", 9000);
    ASSERT_EQ(d.received().size(), bytes.size() + 7);
    EXPECT_EQ(d.receivedText(), bytes + "OUTD X\r");
    EXPECT_EQ(d.received()[2].byte, 'I');
    EXPECT_EQ(d.received()[2].ms, 1500);
    EXPECT_EQ(d.received().back().ms, 9000);
    // The record of bytes keeps LF, empty lines and Ctrl-C, while the commands hold only the two
    // non-empty lines, including "OUTD X", which names no event.
    ASSERT_EQ(d.commands().size(), 2u);
    EXPECT_EQ(d.commands()[0].line, "DIR");
    EXPECT_EQ(d.commands()[0].ms, 2000);
    EXPECT_EQ(d.commands()[1].line, "OUTD X");
}
