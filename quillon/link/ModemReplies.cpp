/*
 * Turns the modem's text into a dial outcome, words that outcome for the user and decides which
 * numbers may be dialled. classifyDialReplies judges the whole text gathered so far and keeps no
 * state, so it can be called again after each new piece.
 */
#include "quillon/link/ModemReplies.h"

#include "common/Texts.h"

#include <algorithm>

namespace vxlink {

namespace {

struct ReplyWord {
    const char* word;
    DialOutcome outcome;
};

// In the order the replies are tested; a later match overrides an earlier one.
constexpr ReplyWord FailureWords[] = {
    {"NO DIAL TONE", DialOutcome::NoDialTone},
    {"NO DIALTONE", DialOutcome::NoDialTone},
    {"NO CARRIER", DialOutcome::NoCarrier},
    {"NO ANSWER", DialOutcome::NoAnswer},
    {"BUSY", DialOutcome::Busy},
    {"ERROR", DialOutcome::ModemError},
};

} // namespace

DialOutcome classifyDialReplies(const QString& replies, double elapsedSeconds)
{
    DialOutcome outcome = DialOutcome::Pending;
    for (const ReplyWord& w : FailureWords) {
        if (replies.contains(QLatin1String(w.word)))
            outcome = w.outcome;
    }
    // The time-out overrides whatever the words said, a "CONNECT" included.
    if (elapsedSeconds > DialResultSeconds)
        outcome = DialOutcome::Timeout;
    // "CONNECT" counts only while no failure was found: a text with both "CONNECT" and "NO
    // CARRIER" gives NoCarrier.
    if (outcome == DialOutcome::Pending && replies.contains(QLatin1String("CONNECT")))
        outcome = DialOutcome::Connected;
    return outcome;
}

QString dialResultText(DialOutcome outcome)
{
    switch (outcome) {
    case DialOutcome::NoDialTone: return common::LoadResString(1314);
    case DialOutcome::NoCarrier: return QStringLiteral("No Carrier");
    case DialOutcome::NoAnswer: return QStringLiteral("No Answer");
    case DialOutcome::Busy: return common::LoadResString(1414);
    case DialOutcome::ModemError:
        return common::LoadResString(1072) + QLatin1Char(' ') + common::LoadResString(1212);
    case DialOutcome::Timeout: return common::LoadResString(1079);
    case DialOutcome::Pending:
    case DialOutcome::Connected: break;
    }
    return {};
}

bool isModemText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
}

bool isDialableNumber(const QString& number)
{
    if (number.trimmed().isEmpty() || number.trimmed().compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
        return false;
    // A CR would end the dial command and a semicolon returns the modem to command mode, so both
    // are refused; the printable range already excludes CR.
    return isModemText(number) && !number.contains(QLatin1Char(';'));
}

} // namespace vxlink
