/*
 * Writes a record to the instrument character by character and starts or halts monitoring.
 * writeRecord repeats prelude, sendCharacters and collectAnswer until the answer is anything but a
 * refusal or the attempts run out. All waiting loops here poll common::Abort_Flag: prelude resets
 * it to "No", and a time-out in this code sets it to "Yes". haltMonitoring does not reset it, so
 * it returns Aborted without sending anything if the flag is still "Yes" on entry. The port is
 * fetched again before each use and may be null at any of them.
 */
#include "quillon/instrument/ConfigWrite.h"

#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/ConfigRecord.h"
#include "quillon/instrument/WriteReply.h"

#include "common/LinkBuffers.h"
#include "link/Waits.h"
#include "platform/bytes/QtHex.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "texts/Texts.h"

namespace instrument {

namespace {

using platform::clock::Deadline;
using platform::clock::waitSeconds;

constexpr int WritingText = 1273, DoneText = 1330, ReceivingText = 1477;
constexpr double PollSeconds = 0.5;
const QString Star = QStringLiteral("*");
const QString TenStars = QStringLiteral("**********");
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

bool aborted()
{
    return common::Abort_Flag == QLatin1String("Yes");
}

void pump(const vxlink::Line &line)
{
    if (line.pump)
        line.pump();
}

// A port that is not open counts as no input, so collectAnswer's first loop then runs on until the
// abort or the time-out.
int waiting(const vxlink::Line &line)
{
    serial::CommPort *port = openPort(line);
    return port ? port->inBufferCount() : 0;
}

void discardInput(const vxlink::Line &line)
{
    if (serial::CommPort *port = openPort(line))
        port->setInBufferCount(0);
}

void show(const WriteHooks &h, const QString &text)
{
    if (h.caption)
        h.caption(text);
}

QString current(const WriteHooks &h)
{
    return h.currentCaption ? h.currentCaption() : QString();
}

struct Attempt {
    WriteEnd end = WriteEnd::Refused;
    QString decoded;
};

// CR LF, the quiet line, and for the main record the halt.
QString prelude(const vxlink::Line &line, WriteTarget target, const WriteHooks &hooks)
{
    show(hooks, texts::LoadResString(WritingText));
    common::Abort_Flag = QStringLiteral("No");
    discardInput(line);
    if (hooks.showLink)
        hooks.showLink();
    // Without carrier detect the write is skipped silently; no error is raised at this point.
    if (serial::CommPort *port = openPort(line); port && port->cdHolding())
        port->output(LineEnd);
    vxlink::discardPendingInput(line, hooks.timeoutSeconds);
    if (serial::CommPort *port = openPort(line))
        port->setOutBufferCount(0);
    if (target == WriteTarget::Main) {
        if (serial::CommPort *port = openPort(line); port && port->cdHolding())
            port->output(haltCommand().toLatin1());
        waitSeconds(HaltPauseSeconds, line.pump);
    }
    // The caption is kept as the base for the progress stars. The second discard drops the answer
    // to the halt, which collectAnswer would otherwise take for the answer to the record.
    const QString saved = current(hooks);
    discardInput(line);
    return saved;
}

// The abort flag is not looked at while characters go out, so an abort raised here takes effect
// only in collectAnswer, after the whole record.
void sendCharacters(const vxlink::Line &line, WriteTarget target, const QString &record,
                    const QString &saved, const WriteHooks &hooks)
{
    const bool secret = target == WriteTarget::Modem;
    auto progress = [&](qsizetype i) {
        if (i % 10 == 0)
            show(hooks, progressCaption(current(hooks), saved, i));
    };
    for (qsizetype i = 1; i <= record.size(); ++i) {
        if (target == WriteTarget::Main)
            progress(i);
        if (serial::CommPort *port = openPort(line); port && port->cdHolding()) {
            const QByteArray c(1, char(record[i - 1].toLatin1()));
            if (secret)
                port->outputSecret(c);
            else
                port->output(c);
        }
        if (target == WriteTarget::Modem)
            progress(i);
        pump(line);
    }
    if (target == WriteTarget::Main)
        show(hooks, saved);
}

// The answer: the first character within the time-out, then pieces until
// no input waits after a 3 s pause.
Attempt collectAnswer(const vxlink::Line &line, WriteTarget target, const WriteHooks &hooks)
{
    // One deadline covers both loops. With 30 s and a first piece at 29 s, the 3 s pause ends at
    // about 32 s: if nothing more waits, the answer is still decoded, but if more input waits, the
    // attempt ends as timed out.
    const Deadline limit = Deadline::afterSeconds(hooks.timeoutSeconds);
    auto timedOut = [] {
        common::Abort_Flag = QStringLiteral("Yes");
        return Attempt{WriteEnd::TimedOut, {}};
    };
    while (waiting(line) == 0) {
        if (aborted())
            return {WriteEnd::Aborted, {}};
        if (limit.expired())
            return timedOut();
        waitSeconds(PollSeconds, line.pump);
    }
    if (target == WriteTarget::Modem)
        show(hooks, texts::LoadResString(DoneText) + QStringLiteral(" - ") +
                        texts::LoadResString(ReceivingText));
    QString collected;
    while (waiting(line) > 0) {
        pump(line);
        if (aborted())
            return {WriteEnd::Aborted, {}};
        if (serial::CommPort *port = openPort(line))
            collected += QString::fromLatin1(port->input());
        if (limit.expired())
            return timedOut();
        waitSeconds(AnswerPauseSeconds, line.pump);
    }
    // The loop also ends when the last pause brought no input, so an abort raised during that
    // pause has to be caught here.
    if (aborted())
        return {WriteEnd::Aborted, {}};
    const QString decoded = decodeWriteAnswer(collected);
    return {writeAccepted(decoded) ? WriteEnd::Accepted : WriteEnd::Refused, decoded};
}

} // namespace

QString progressCaption(const QString &caption, const QString &saved, qsizetype i)
{
    if (i % 10 != 0)
        return caption;
    // The caption itself is the counter. From a saved "Writing", i = 10 gives one star and i = 90
    // nine; at i = 100 the tenth star would complete TenStars, so the saved text returns and the
    // cycle restarts.
    const QString grown = caption + Star;
    return grown.endsWith(TenStars) ? saved : grown;
}

// Nothing is returned both when the limit does not apply and when the rate is already 1024, so a
// value always means a change is needed.
std::optional<QString> barGraphRate(const QString &instrumentCode, const QString &modeText,
                                    const QString &rateText)
{
    const QString only = QStringLiteral("1024");
    if (instrumentCode == u"VX3" && modeText == u"BarGraph" && rateText != only)
        return only;
    return std::nullopt;
}

bool writeTookEdits(bool mainAccepted, bool modemSent, bool modemAccepted)
{
    // modemAccepted counts only if the modem record was sent: (true, false, false) gives true,
    // (true, true, false) gives false.
    return mainAccepted && (!modemSent || modemAccepted);
}

QString haltCommand()
{
    return QStringLiteral("\r\n") + HaltRequest + QStringLiteral("\r\n");
}

QString startCommand(const QString &modeText)
{
    const QString code = modeText == u"BarGraph" ? QStringLiteral("0B")
                         : modeText == u"Combo"  ? QStringLiteral("0C")
                                                 : QStringLiteral("0A");
    return QStringLiteral("\r\nGMNx0000000018FF") + code + QStringLiteral("\r\n");
}

// Line breaks are removed first because one may fall inside the hex text, as in "474D\r\n4E78".
// The second search encodes the untouched text, where a raw "GMN" becomes "474D4E".
bool acknowledged(const QString &collected, const QString &ackHex)
{
    QString text = collected;
    text.remove(u'\r');
    text.remove(u'\n');
    return text.contains(ackHex) || rawToHex(collected).contains(ackHex);
}

WriteOutcome writeRecord(const vxlink::Line &line, WriteTarget target, const QString &recordText,
                         const WriteHooks &hooks)
{
    WriteOutcome out;
    while (out.attempts < WriteAttempts) {
        ++out.attempts;
        const QString saved = prelude(line, target, hooks);
        sendCharacters(line, target, recordText, saved, hooks);
        const Attempt a = collectAnswer(line, target, hooks);
        out.end = a.end;
        out.decoded = a.decoded;
        // Only a refusal is retried. Another round would go through prelude, which sets the flag
        // back to "No" and so would cancel the user's abort.
        if (a.end != WriteEnd::Refused)
            return out;
        if (hooks.refused)
            hooks.refused(out.attempts);
    }
    return out;
}

MonitorEnd startMonitoring(const vxlink::Line &line, const QString &modeText)
{
    discardInput(line);
    common::Command_Buffer = startCommand(modeText);
    bool done = false;
    // Cleared so that an acknowledgement left from an earlier exchange cannot be found below.
    // Apart from NotOpen, how the exchange ended does not matter: the text in this buffer alone
    // decides.
    common::Receive_Buffer.clear();
    if (vxlink::sendAndCollect(line, common::Command_Buffer, done, false) == vxlink::Ended::NotOpen)
        return MonitorEnd::Failed;
    return acknowledged(common::Receive_Buffer, StartAckHex) ? MonitorEnd::Acknowledged
                                                             : MonitorEnd::Failed;
}

MonitorEnd haltMonitoring(const vxlink::Line &line, double timeoutSeconds)
{
    const Deadline limit = Deadline::afterSeconds(timeoutSeconds);
    discardInput(line);
    common::Command_Buffer = haltCommand();
    // Kept across cycles, so an acknowledgement split between two reads is still found.
    QString collected;
    while (!aborted()) {
        pump(line);
        if (serial::CommPort *port = openPort(line))
            port->output((common::Command_Buffer + u'\r').toLatin1());
        waitSeconds(HaltCycleSeconds, line.pump);
        if (serial::CommPort *port = openPort(line))
            collected += QString::fromLatin1(port->input());
        if (aborted())
            break;
        // Searched before the deadline is checked, so an acknowledgement that arrives in the last
        // cycle still wins over the time-out.
        if (acknowledged(collected, HaltAckHex))
            return MonitorEnd::Acknowledged;
        if (limit.expired()) {
            common::Abort_Flag = QStringLiteral("Yes");
            return MonitorEnd::TimedOut;
        }
    }
    return MonitorEnd::Aborted;
}

} // namespace instrument
