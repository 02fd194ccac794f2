#pragma once
// The VX200 as the simulator plays it: a command-line instrument that
// echoes what is typed and ends every answer with its prompt "TQD>".
//
// Input, one byte at a time: a command character is echoed as it is read;
// LF is ignored (not echoed: the host sends LF CR before every try and only
// looks at the echo of what it types after them); BS or DEL takes back the
// last character (echoed as BS); Ctrl-C drops the line typed so far and
// answers "^C", CR LF and the prompt; CR runs the line. A line the host gave
// up on is still run by the next CR, as by the instrument.
//
// Answers. Every answer counts from the echo of the CR that ran the command,
// which is CR LF; lines end with CR LF:
//   empty line        CR LF, the prompt (6 characters)
//   "DIR"             "DIRECTORY OF ", the name (blank-filled to 15, a longer
//                     name whole), CR LF, line ends up to the 34th character,
//                     then from the 35th one record of 29 characters per event:
//                     name (8) at offset 0, date (9) at 9, time (8) at 20, CR at
//                     28; then CR LF, the count text, a blank, "EVENTS FOUND",
//                     CR LF, the prompt. So the listing ends 6 characters before
//                     the count marker. A name longer than 19 characters reaches
//                     into the listing: the host then needs no "E" in its tail.
//   French firmware   "DIR" gets a hint holding "pour"; "REP" the directory
//                     with "REPERTOIRE DE" and "TROUVES".
//   "OUTD " + name    CR LF "OK" CR LF (6 characters), the event's packed
//                     record, the prompt; the name as the listing shows it
//                     (8 characters, trailing blanks kept).
//   anything else     an error line and the prompt (an unknown event too).
//
// Faults hit the lines that begin with their command ("" every line, the
// empty lines of the wake-up too), once, some times or every time. Echo
// faults act on the command characters while the line is typed, the others
// on all the instrument sends after the CR, the echo of the CR included.
//
// Everything received is recorded with its time, and every command line run.

#include "sim/Device.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vxsim {

class Vx200Instrument : public Device {
public:
    enum class Firmware { English, French };

    struct Event {
        std::string name; // listed blank-filled (or cut) to 8 characters
        std::string date; // 9
        std::string time; // 8
        Bytes record;     // the packed record "OUTD" sends
    };

    enum class FaultKind {
        NoEcho,       // the command characters are not echoed
        EchoFirst,    // only the first `at` characters of the line are echoed
        WrongEcho,    // the character at `at` (from 0) is echoed as another
        LateEcho,     // each echo comes `seconds` after its character
        Silence,      // nothing at all after the CR
        NoPrompt,     // the answer lacks the prompt
        ShortListing, // the directory lists only the first `at` events; the count stays
        Chunks,       // the answer goes out `at` bytes at a time, `seconds` apart
        DropLine,     // the line drops after `at` bytes of the answer
        Drop,         // `count` bytes of the answer from `at` on are left out
    };

    struct Fault {
        FaultKind kind = FaultKind::Silence;
        std::string command; // "DIR", "OUTD", "OUTD EVENT002"; "" every line
        int times = 1;       // lines it hits; -1 every line
        std::size_t at = 0;
        double seconds = 0;
        std::size_t count = 1; // Drop: the bytes left out
    };

    struct ReceivedByte {
        std::uint8_t byte;
        std::int64_t ms; // the server's (virtual) time it was read at
    };

    struct RanCommand {
        std::string line; // as typed, without its CR
        std::int64_t ms;
    };

    std::string name = "TREMLOG UNIT 1";
    Firmware firmware = Firmware::English;
    std::vector<Event> events;
    // Written as it stands before the blank and the count marker; default
    // the number of events in 3 characters (" 12").
    std::optional<std::string> countText;

    void addEvent(const std::string &eventName, const std::string &date, const std::string &time,
                  const vxfile::fixture::Vx200Event &content);
    // Events "EVENT001" .. from the fixture's numberedVx200Event(1 ..).
    void addNumberedEvents(int count);
    void addFault(const Fault &f) { faults_.push_back({f, false}); }

    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                               std::int64_t nowMs) override;

    const std::vector<ReceivedByte> &received() const { return received_; }
    std::string receivedText() const; // the received bytes alone
    const std::vector<RanCommand> &commands() const { return commands_; }
    void clearRecord()
    {
        received_.clear();
        commands_.clear();
    }

    // The name as the listing shows it: the operand "OUTD" takes.
    static std::string listedName(const std::string &eventName);

private:
    struct ArmedFault {
        Fault fault;
        bool onLine; // it acted on the line being typed
    };

    void type(std::uint8_t c, std::vector<Reply> &out);
    void erase(std::vector<Reply> &out);
    void cancelLine(std::vector<Reply> &out);
    void runLine(std::int64_t nowMs, std::vector<Reply> &out);
    std::string answerTo(const std::string &line);
    std::string directory(const std::string &line, const char *nameMarker, const char *countMarker);
    // What goes out after the CR of line, with the faults that hit it.
    void send(const std::string &line, std::string answer, std::vector<Reply> &out);
    ArmedFault *answerFault(const std::string &line, FaultKind kind);
    void endLine(); // the echo faults that acted on the line are spent
    static void spend(ArmedFault &f);
    void prune(); // faults spent

    std::vector<ArmedFault> faults_;
    std::string line_;
    std::vector<ReceivedByte> received_;
    std::vector<RanCommand> commands_;
};

} // namespace vxsim
