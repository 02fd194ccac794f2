/*
 * Interprets the text of a VX200 dialogue and decides what the caller should show, save or report.
 * A directory answer goes through parseDirectory, whose listing and count feed splitListing. The
 * finished dialogue of a download is judged by dialogueOutcome, which relies on
 * isCompleteEventReply. Terminal text takes two steps: terminalAppend works out the change from
 * the box's length alone, and applyTerminalAppend carries it out on the text.
 */
#include "link/vx200/Vx200Dialogue.h"

#include "common/Vx200Reader.h"

namespace vx200 {

namespace {

struct Marker {
    QLatin1String text;
    int nameOffset; // where the name starts after the marker's first character; 0: a count marker
};

// The markers of both firmware languages, in the order they are tried at
// each position.
const Marker Markers[] = {
    {QLatin1String("DIRECTORY OF"), 13},
    {QLatin1String("REPERTOIRE DE"), 14},
    {QLatin1String("EVENTS FOUND"), 0},
    {QLatin1String("TROUVES"), 0},
};

constexpr int NameLength = 15;
constexpr int ListingStart = 34;    // 0-based: the answer's 35th character
constexpr int CountBefore = 4;      // the count's 3 characters start 4 before the marker
constexpr int ListingEndBefore = 6; // the listing ends 6 before it

constexpr int RecordLength = 29;

// " 12" reads 12; a text with anything but leading blanks and digits is no number.
bool readCount(const QString &text, int &count)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    count = digits.toInt();
    return true;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

} // namespace

Directory parseDirectory(const QString &answer)
{
    Directory d;
    for (int i = 0; i < answer.size() - 1; ++i) {
        const Marker *hit = nullptr;
        for (const Marker &m : Markers)
            if (QStringView(answer).mid(i).startsWith(m.text)) {
                hit = &m;
                break;
            }
        if (!hit)
            continue;
        if (hit->nameOffset > 0) {
            d.name = answer.mid(i + hit->nameOffset, NameLength);
            // A name marker does not end the scan, as the count marker is still to come. The first
            // count marker does end it, usable or not.
            continue;
        }
        const int listingEnd = i - ListingEndBefore;
        // For a marker at 60 the count is read from 56 to 58 and the listing runs from 34 to 53.
        // The smallest position that passes is 40, with an empty listing. The count may be set
        // even when found stays false.
        d.found = i >= CountBefore && readCount(answer.mid(i - CountBefore, 3), d.count) &&
                  listingEnd >= ListingStart;
        if (d.found)
            d.listing = answer.mid(ListingStart, listingEnd - ListingStart);
        break;
    }
    return d;
}

bool asksForFrenchCommand(const QString &dirAnswer)
{
    return dirAnswer.contains(QLatin1String("pour"));
}

std::vector<ListingRecord> splitListing(const QString &listing, int count)
{
    std::vector<ListingRecord> records;
    const qsizetype e = listing.indexOf(QLatin1Char('E'));
    // Without an "E" the records start at the listing's end, so their texts come out empty.
    const qsizetype first = e < 0 ? listing.size() : e;
    for (int j = 0; j < count; ++j) {
        // The record with j = 2 starts 58 after the "E": name from 58, date from 67, time from 78.
        const qsizetype at = first + qsizetype(RecordLength) * j;
        records.push_back({listing.mid(at, 8), listing.mid(at + 9, 9), listing.mid(at + 20, 8)});
    }
    return records;
}

bool echoMatches(const QString &echo, const QString &command, int typed)
{
    return !echo.isEmpty() && echo == command.left(typed);
}

QString withProgressStar(const QString &status, const QString &caption)
{
    const QString label = status.endsWith(QLatin1String("**********")) ? caption : status;
    return label + QLatin1Char('*');
}

bool isCompleteEventReply(const QString &reply)
{
    // The search starts behind the lead characters and takes the first prompt it meets, so one
    // that comes early or late fails the test, and so does a missing one (-1). Text after the
    // prompt is not looked at.
    return reply.indexOf(QLatin1String(Prompt), EventReplyLeadChars) ==
           EventReplyLeadChars + common::VxbRecordSize;
}

LineState lineState(bool portOpen, bool carrierAtStart, bool carrierNow)
{
    if (!portOpen)
        return LineState::Closed;
    return carrierAtStart && !carrierNow ? LineState::Lost : LineState::Up;
}

EventOutcome dialogueOutcome(const DialogueEnd &end)
{
    if (end.answered && isCompleteEventReply(end.reply))
        return EventOutcome::Received;
    if (end.timedOut)
        return end.reply.trimmed().isEmpty() ? EventOutcome::NoReply
                                             : EventOutcome::IncompleteReply;
    // Tested before the line's state, so an abort is reported as such even when the port is closed
    // by now.
    if (end.aborted)
        return EventOutcome::Aborted;
    if (end.line == LineState::Closed)
        return EventOutcome::LinkClosed;
    if (end.line == LineState::Lost)
        return EventOutcome::LineLost;
    return end.answered ? EventOutcome::IncompleteReply : EventOutcome::NoAnswer;
}

QString eventFileName(const QString &eventName)
{
    // A '.' that leads the name or follows another would make a hidden file
    // or a "..".
    QString name = eventName;
    // The tests read eventName, not the copy being changed, so a replaced '.' still counts as the
    // one before: "a..." becomes "a.__". Each character is replaced by one other, which keeps the
    // positions in step.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = eventName[i];
        const bool dotRun =
            c == QLatin1Char('.') && (i == 0 || eventName[i - 1] == QLatin1Char('.'));
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || isControl(c) || dotRun)
            name[i] = QLatin1Char('_');
    }
    return name;
}

TerminalAppend terminalAppend(qsizetype boxLength, const QString &received)
{
    TerminalAppend a;
    a.trim = boxLength > TerminalTrimAbove;
    // The length left after trimming decides whether a character remains to be replaced: 16001
    // becomes 11905.
    const qsizetype length = a.trim ? boxLength - TerminalTrimmedChars : boxLength;
    QString text = received;
    // Backspaces one at a time from the first: one that leads the text takes
    // the box's last character, any other the character before it.
    for (qsizetype at = text.indexOf(QChar(8)); at >= 0; at = text.indexOf(QChar(8))) {
        if (at == 0) {
            a.replaceLast = length > 0;
            text.remove(0, 1);
        } else {
            // Takes the backspace with the character before it: "ab", backspace, "c" becomes "ac".
            // The search then restarts, as a following backspace may now lead the text.
            text.remove(at - 1, 2);
        }
    }
    // Line feeds go before carriage returns are expanded, so CR LF and a lone CR both become one
    // CR LF. The other way round, the inserted line feeds would be lost.
    text.remove(QChar(10));
    text.replace(QChar(13), QStringLiteral("\r\n"));
    a.insert = text;
    return a;
}

QString applyTerminalAppend(const QString &box, const TerminalAppend &append)
{
    // Trimming comes before the last character is dropped, matching the length terminalAppend
    // reckoned with.
    QString text = append.trim ? box.mid(TerminalTrimmedChars) : box;
    if (append.replaceLast && !text.isEmpty())
        text.chop(1);
    return text + append.insert;
}

} // namespace vx200
