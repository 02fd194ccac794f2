/*
 * Plays an instrument that is worked by typed commands at a prompt. receive takes the host's bytes
 * singly: type echoes a character and adds it to line_, and a CR makes runLine build the answer
 * with answerTo and pass it to send, which cuts it into replies. Armed faults in faults_ bend this
 * at two stages, the echo ones while the line is typed, the others while its answer is built or
 * sent. A fault is spent once for a line it touched and removed when its count reaches zero.
 */
#include "sim/Vx200Instrument.h"

#include "sim/DeviceText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vxsim {

namespace {

constexpr std::uint8_t CtrlC = 3, BS = 8, DEL = 127;
const std::string Prompt = vxfile::fixture::Vx200Prompt;
const std::string DownloadCommand = "OUTD ";
const std::string DownloadStart =
    "OK\r\n"; // with the echo of the CR, 6 characters before the record

// The directory answer.
constexpr std::size_t ListingAt = 34; // from 0: the answer's 35th character
constexpr std::size_t NameChars = 15;
constexpr std::size_t EventNameChars = 8, DateChars = 9, TimeChars = 8;

struct Texts {
    const char *unknownCommand;
    const char *unknownEvent;
};
constexpr Texts English{"?? UNKNOWN COMMAND", "?? NO SUCH EVENT"};
constexpr Texts French{"?? COMMANDE INCONNUE", "?? EVENEMENT INCONNU"};
constexpr char FrenchHint[] = "Tapez REP pour le repertoire";

// s cut or blank-filled to width.
std::string fitted(const std::string &s, std::size_t width)
{
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

// The line typed so far can still become one that begins with command.
bool mayBecome(const std::string &typed, const std::string &command)
{
    // Only the common length is compared: for "DIR", both "DI" and "DIRX" pass and "DX" does not.
    const std::size_t n = std::min(typed.size(), command.size());
    return typed.compare(0, n, command, 0, n) == 0;
}

bool isEchoFault(Vx200Instrument::FaultKind k)
{
    using K = Vx200Instrument::FaultKind;
    return k == K::NoEcho || k == K::EchoFirst || k == K::WrongEcho || k == K::LateEcho;
}

// Adds bytes to what goes out, joined to the last piece when due at once
// with it.
void push(std::vector<Reply> &out, const std::string &bytes, double delaySeconds)
{
    if (bytes.empty())
        return;
    if (out.empty() || out.back().dropLine || out.back().delaySeconds != delaySeconds)
        out.push_back(Reply{{}, delaySeconds});
    out.back().bytes.insert(out.back().bytes.end(), bytes.begin(), bytes.end());
}

// "05Mar21" as the listing shows it: "05-MAR-21".
std::string listedDate(const std::string &textDate)
{
    std::string month = textDate.substr(2, 3);
    for (char &c : month)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return textDate.substr(0, 2) + '-' + month + '-' + textDate.substr(5, 2);
}

} // namespace

std::string Vx200Instrument::listedName(const std::string &eventName)
{
    return fitted(eventName, EventNameChars);
}

void Vx200Instrument::addEvent(const std::string &eventName, const std::string &date,
                               const std::string &time, const vxfile::fixture::Vx200Event &content)
{
    events.push_back({eventName, date, time, vxfile::fixture::vx200Record(content)});
}

void Vx200Instrument::addNumberedEvents(int count)
{
    for (int n = 1; n <= count; ++n) {
        const vxfile::fixture::Vx200Event content = vxfile::fixture::numberedVx200Event(n);
        char eventName[16];
        // The modulo keeps the number at three digits and the name at the listing's eight
        // characters, so event 1001 repeats "EVENT001" and a download finds the first of the two.
        std::snprintf(eventName, sizeof eventName, "EVENT%03d", n % 1000);
        addEvent(eventName, listedDate(content.date), content.time, content);
    }
}

std::string Vx200Instrument::receivedText() const
{
    std::string s;
    for (const ReceivedByte &b : received_)
        s.push_back(char(b.byte));
    return s;
}

std::vector<Reply> Vx200Instrument::receive(const std::uint8_t *data, std::size_t n,
                                            std::int64_t nowMs)
{
    std::vector<Reply> out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = data[i];
        received_.push_back({c, nowMs});
        switch (c) {
        case LF:
            break;
        case CR:
            runLine(nowMs, out);
            break;
        case CtrlC:
            cancelLine(out);
            break;
        case BS:
        case DEL:
            erase(out);
            break;
        default:
            type(c, out);
        }
    }
    return out;
}

void Vx200Instrument::type(std::uint8_t c, std::vector<Reply> &out)
{
    line_.push_back(char(c));
    const std::size_t at = line_.size() - 1;
    bool echoed = true;
    char echo = char(c);
    double delay = 0;
    for (ArmedFault &a : faults_) {
        const Fault &f = a.fault;
        if (!isEchoFault(f.kind) || !mayBecome(line_, f.command))
            continue;
        // Marked at the first character that fits, and spent by endLine even if the line turns
        // into another command.
        a.onLine = true;
        switch (f.kind) {
        case FaultKind::NoEcho:
            echoed = false;
            break;
        case FaultKind::EchoFirst:
            echoed = echoed && at < f.at;
            break;
        case FaultKind::WrongEcho:
            // A "?" is echoed as "!" and other characters as "?", so even a typed "?" gets a wrong
            // echo.
            if (at == f.at)
                echo = echo == '?' ? '!' : '?';
            break;
        case FaultKind::LateEcho:
            delay = f.seconds;
            break;
        default:
            break;
        }
    }
    if (echoed)
        push(out, std::string(1, echo), delay);
}

void Vx200Instrument::erase(std::vector<Reply> &out)
{
    if (line_.empty())
        return;
    line_.pop_back();
    push(out, "\b", 0);
}

void Vx200Instrument::cancelLine(std::vector<Reply> &out)
{
    line_.clear();
    endLine();
    send("", "^C" + LineEnd + Prompt, out); // answered as a wake-up
}

void Vx200Instrument::runLine(std::int64_t nowMs, std::vector<Reply> &out)
{
    const std::string line = line_;
    line_.clear();
    endLine();
    if (!line.empty())
        commands_.push_back({line, nowMs});
    // The leading line end is the echo of the CR and counts in a fault's offsets: in a download, 2
    // + 4 characters come before the record, so at = 6 is the record's first byte.
    send(line, LineEnd + answerTo(line), out);
}

std::string Vx200Instrument::answerTo(const std::string &line)
{
    const bool french = firmware == Firmware::French;
    const Texts &texts = french ? French : English;
    auto error = [](const char *text) { return text + LineEnd + Prompt; };
    if (line.empty())
        return Prompt;
    // French firmware answers DIR with a hint only; its listing comes with REP, which other
    // firmware rejects as unknown.
    if (line == "DIR")
        return french ? FrenchHint + LineEnd + Prompt
                      : directory(line, "DIRECTORY OF", "EVENTS FOUND");
    if (line == "REP" && french)
        return directory(line, "REPERTOIRE DE", "TROUVES");
    if (startsWith(line, DownloadCommand)) {
        const std::string operand = line.substr(DownloadCommand.size());
        // The operand must equal the name as listed, trailing blanks included: an event "AB" needs
        // "AB" and six blanks.
        for (const Event &e : events)
            if (listedName(e.name) == operand)
                return DownloadStart + std::string(e.record.begin(), e.record.end()) + Prompt;
        return error(texts.unknownEvent);
    }
    return error(texts.unknownCommand);
}

std::string Vx200Instrument::directory(const std::string &line, const char *nameMarker,
                                       const char *countMarker)
{
    std::size_t listed = events.size();
    if (ArmedFault *f = answerFault(line, FaultKind::ShortListing)) {
        listed = std::min(listed, f->fault.at);
        spend(*f);
    }
    // The listing must begin at ListingAt, so the heading is filled up with line ends and, for an
    // odd remainder, a single CR. With a name of up to 15 characters the English heading is 30
    // long, and 2 + 30 + 2 makes 34; the French one is 31, and 2 + 31 + 1 does. A much longer name
    // pushes the listing further back.
    std::string a = std::string(nameMarker) + ' ' +
                    (name.size() < NameChars ? fitted(name, NameChars) : name) + LineEnd;
    // line ends up to the listing, counting the echo of the CR before the answer
    while (LineEnd.size() + a.size() + LineEnd.size() <= ListingAt)
        a += LineEnd;
    if (LineEnd.size() + a.size() < ListingAt)
        a += char(CR);
    for (std::size_t i = 0; i < listed; ++i) {
        const Event &e = events[i];
        a += listedName(e.name) + ' ' + fitted(e.date, DateChars) + "  " +
             fitted(e.time, TimeChars) + char(CR);
    }
    char count[16];
    // Counts the stored events, not the listed ones, so a shortened listing falls short of its own
    // total.
    std::snprintf(count, sizeof count, "%3zu", events.size());
    return a + LineEnd + countText.value_or(count) + ' ' + countMarker + LineEnd + Prompt;
}

// Gives the first fault of this kind whose command begins the line, so a second one waits until
// the first is used up. Spent faults stay in the list until prune, hence the test of times. The
// pointer leads into faults_ and must not be used after prune.
Vx200Instrument::ArmedFault *Vx200Instrument::answerFault(const std::string &line, FaultKind kind)
{
    for (ArmedFault &a : faults_)
        if (a.fault.kind == kind && a.fault.times != 0 && startsWith(line, a.fault.command))
            return &a;
    return nullptr;
}

void Vx200Instrument::send(const std::string &line, std::string answer, std::vector<Reply> &out)
{
    // The prompt is cut while it still ends the answer; after a Drop the tail might be shorter,
    // and the cut would take text instead.
    if (ArmedFault *f = answerFault(line, FaultKind::NoPrompt)) {
        if (answer.size() >= Prompt.size())
            answer.resize(answer.size() - Prompt.size());
        spend(*f);
    }
    if (ArmedFault *f = answerFault(line, FaultKind::Silence)) {
        answer.clear();
        spend(*f);
    }
    if (ArmedFault *f = answerFault(line, FaultKind::Drop)) {
        if (f->fault.at < answer.size())
            answer.erase(f->fault.at, f->fault.count);
        spend(*f);
    }
    std::size_t end = answer.size();
    ArmedFault *drop = answerFault(line, FaultKind::DropLine);
    if (drop)
        end = std::min(end, drop->fault.at);
    std::size_t chunk = std::max<std::size_t>(end, 1);
    double pause = 0;
    if (ArmedFault *f = answerFault(line, FaultKind::Chunks)) {
        // At least 1, or the loop below would never advance. With at = 10, 0.5 seconds and 25
        // characters, pieces of 10, 10 and 5 get delays of 0, 0.5 and 1 second; without a pause,
        // push joins them again.
        chunk = std::max<std::size_t>(f->fault.at, 1);
        pause = f->fault.seconds;
        spend(*f);
    }
    double delay = 0;
    for (std::size_t from = 0, j = 0; from < end; from += chunk, ++j) {
        delay = double(j) * pause;
        push(out, answer.substr(from, std::min(chunk, end - from)), delay);
    }
    if (drop) {
        Reply hangUp;
        hangUp.delaySeconds = delay;
        hangUp.dropLine = true; // after all that went before it
        out.push_back(hangUp);
        spend(*drop);
    }
    // Left to the end, since erasing moves the elements that drop points into.
    prune();
}

void Vx200Instrument::endLine()
{
    for (ArmedFault &a : faults_)
        if (a.onLine) {
            a.onLine = false;
            spend(a);
        }
    prune();
}

void Vx200Instrument::spend(ArmedFault &a)
{
    // A negative count is left alone and never reaches the 0 that prune removes, so such a fault
    // stays armed for good.
    if (a.fault.times > 0)
        --a.fault.times;
}

void Vx200Instrument::prune()
{
    faults_.erase(std::remove_if(faults_.begin(), faults_.end(),
                                 [](const ArmedFault &a) { return a.fault.times == 0; }),
                  faults_.end());
}

} // namespace vxsim
