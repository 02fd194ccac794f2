/*
 * Turns the text a modem sends after a dial into one outcome, and that outcome into a message.
 * dialRepliesFound looks for the table's words anywhere in the collected text, and
 * classifyDialReplies weighs its result against the elapsed time. No state is kept between calls,
 * so a caller passes all the text collected so far each time.
 */
#include "link/modem/ModemReplies.h"

#include "texts/Texts.h"

#include <algorithm>

namespace vxlink {

namespace {

struct ReplyWord {
    const char *word;
    DialOutcome outcome;
};

// In the order the replies are tested.
constexpr ReplyWord ReplyWords[] = {
    {"NO DIAL TONE", DialOutcome::NoDialTone},
    {"NO DIALTONE", DialOutcome::NoDialTone},
    {"NO CARRIER", DialOutcome::NoCarrier},
    {"NO ANSWER", DialOutcome::NoAnswer},
    {"BUSY", DialOutcome::Busy},
    {"ERROR", DialOutcome::ModemError},
    {"CONNECT", DialOutcome::Connected},
};

bool holds(const std::vector<DialOutcome> &outcomes, DialOutcome outcome)
{
    return std::find(outcomes.begin(), outcomes.end(), outcome) != outcomes.end();
}

} // namespace

std::vector<DialOutcome> dialRepliesFound(const QString &replies)
{
    std::vector<DialOutcome> found;
    for (const ReplyWord &w : ReplyWords) {
        // Two table entries share NoDialTone, so a text with both spellings still yields it once.
        if (replies.contains(QLatin1String(w.word)) && !holds(found, w.outcome))
            found.push_back(w.outcome);
    }
    return found;
}

DialOutcome classifyDialReplies(const QString &replies, double elapsedSeconds)
{
    const std::vector<DialOutcome> found = dialRepliesFound(replies);
    DialOutcome outcome = DialOutcome::Pending;
    // The last failure in table order wins, wherever the words stand in the text: "BUSY" followed
    // by "NO CARRIER" gives Busy.
    for (const DialOutcome o : found) {
        if (isDialFailure(o))
            outcome = o;
    }
    // Past the bound, Timeout replaces even a failure already found; at exactly 90 seconds the
    // words still decide.
    if (elapsedSeconds > DialResultSeconds)
        outcome = DialOutcome::Timeout;
    if (outcome == DialOutcome::Pending && holds(found, DialOutcome::Connected))
        outcome = DialOutcome::Connected;
    return outcome;
}

QString dialResultText(DialOutcome outcome)
{
    switch (outcome) {
    case DialOutcome::NoDialTone:
        return texts::LoadResString(1314);
    case DialOutcome::NoCarrier:
        return QStringLiteral("No Carrier");
    case DialOutcome::NoAnswer:
        return QStringLiteral("No Answer");
    case DialOutcome::Busy:
        return texts::LoadResString(1414);
    case DialOutcome::ModemError:
        return texts::LoadResString(1072) + QLatin1Char(' ') + texts::LoadResString(1212);
    case DialOutcome::Timeout:
        return texts::LoadResString(1079);
    case DialOutcome::Pending:
    case DialOutcome::Connected:
        break;
    }
    return {};
}

bool isModemText(const QString &text)
{
    // An empty text passes, so callers that need content test for it themselves.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
}

bool isDialableNumber(const QString &number)
{
    // Trimming serves these two tests only; blanks around a number do not rule it out.
    if (number.trimmed().isEmpty() ||
        number.trimmed().compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
        return false;
    return isModemText(number) && !number.contains(QLatin1Char(';'));
}

} // namespace vxlink
