/*
 * Drives a serial boot loader through a firmware upload: small functions build the commands and
 * marks and judge the replies, and the step functions send and wait with them. The steps keep
 * nothing between calls, so the caller runs them in protocol order (wake, menu choice, file
 * prompt, image, reports) and stops at the first Step other than Done. Port, event pump, abort
 * test and time-out come from the Session passed to each step. Because pumped events can close the
 * port, loops fetch it again through Session::port() before using it.
 */
#include "quillon/instrument/FirmwareUpload.h"

#include "quillon/instrument/FirmwareImage.h"

#include "common/LinkBuffers.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"

#include <algorithm>

namespace instrument::upload {

namespace {

constexpr char Stx = 2, Ack = 6, Nak = 21;
const QByteArray CrLf = QByteArrayLiteral("\r\n");
constexpr double ProbeSeconds = 2;
constexpr double RepeatSeconds = 1;
constexpr double CodeSpacePassSeconds = 2;
// The report runs this far past the start of "Code space left:".
constexpr int CodeSpaceReportChars = 50;

// A test set in the session replaces the global flag entirely; the flag counts only when it is
// exactly "Yes".
bool abortHolds(const Session &s)
{
    return s.aborted ? s.aborted() : common::Abort_Flag == QLatin1String("Yes");
}

vxlink::AnyOf waitFor(const Session &s, std::vector<QByteArray> marks, double seconds,
                      bool pumped = true)
{
    vxlink::AnyOf w;
    w.marks = std::move(marks);
    w.seconds = seconds;
    w.pumpEvents = pumped;
    // Holds the session by reference, so the returned wait must not outlive s. The steps here use
    // it up before they return.
    w.aborted = [&s] { return abortHolds(s); };
    return w;
}

// Found becomes Done, which says only that a mark arrived, not that its text is good news. A value
// outside the enumeration falls through to PortGone, so it ends the upload.
Step stepOf(vxlink::Awaited how)
{
    switch (how) {
    case vxlink::Awaited::Found:
        return Step::Done;
    case vxlink::Awaited::Deadline:
        return Step::TimedOut;
    case vxlink::Awaited::Aborted:
        return Step::Aborted;
    case vxlink::Awaited::PortGone:
        return Step::PortGone;
    }
    return Step::PortGone;
}

void pumpedDelay(const Session &s, double seconds)
{
    if (s.delay)
        s.delay(seconds);
    else
        platform::clock::waitSeconds(seconds, s.line.pump);
}

// The upload time-out; none when it is 0 (a timer of interval 0 never ticks).
bool timedOut(const Session &s, const platform::clock::Deadline &limit)
{
    return s.timeoutSeconds > 0 && limit.expired();
}

void report(const Session &s, double fraction)
{
    if (s.progress)
        s.progress(fraction);
}

} // namespace

QByteArray vx300Wake()
{
    return QByteArray(1, Stx) + CrLf;
}
QByteArray vx400Wake()
{
    return QByteArray(1, Stx);
}
// Every type except exactly "430" gets "1", an empty or unknown one too, so check the type with
// isVx300Image first.
QByteArray vx300MenuChoice(const QString &recType)
{
    return recType == QLatin1String(Type430) ? QByteArrayLiteral("2") : QByteArrayLiteral("1");
}
QByteArray vx400MenuChoice()
{
    return QByteArrayLiteral("1");
}
QByteArray vx300UploadCommand()
{
    return QByteArrayLiteral("DAI00000") + CrLf;
}
QByteArray vx400UploadCommand()
{
    return QByteArrayLiteral("DAI0000") + CrLf;
}
QByteArray vx400StartFirmware()
{
    return QByteArrayLiteral("6");
}
QByteArray lineToSend(const QByteArray &line)
{
    return line + CrLf;
}

QByteArray menuMark()
{
    return QByteArrayLiteral("choice");
}
QByteArray filePromptMark()
{
    return QByteArrayLiteral("file...");
}
QByteArray vx400BannerMark()
{
    return QByteArrayLiteral("VX400 Fresh boot");
}
// "Failed" is among the marks so that a failed update ends the wait at once instead of running
// into the time-out.
std::vector<QByteArray> vx300EndReports()
{
    return {QByteArrayLiteral("Program=ok"), QByteArrayLiteral("Failed"),
            QByteArrayLiteral("430 update")};
}
QByteArray vx400Received()
{
    return QByteArrayLiteral("Done receiving remote file (Received");
}
// Begins after the first letter, so "Image validated" and "image validated" both match.
QByteArray vx400Validated()
{
    return QByteArrayLiteral("mage validated");
}
QByteArray vx400CodeSpace()
{
    return QByteArrayLiteral("Code space left:");
}

// NAK is tested first, so a reply of ACK followed by NAK is Refused and the line goes out again.
// Pending means neither byte is there.
LineReply lineReply(const QByteArray &reply)
{
    if (reply.contains(Nak))
        return LineReply::Refused;
    if (reply.contains(Ack))
        return LineReply::Accepted;
    return LineReply::Pending;
}

// With the mark at index 10, 10 + 1 + 50 = 61 characters stay: 10 before the mark, its own 16 and
// 35 after it. Shorter text stays whole, as does text without the mark.
QString vx400Report(const QString &text)
{
    const qsizetype at = text.indexOf(QString::fromLatin1(vx400CodeSpace()));
    if (at < 0)
        return text;
    return text.left(at + 1 + CodeSpaceReportChars);
}

QString resultText(const QString &report, int nakCount)
{
    return report + QStringLiteral("\r\n\r\nNAK count = ") + QString::number(nakCount);
}

bool reportFailed(const QString &report)
{
    return report.contains(QLatin1String("Failed"));
}

// The cap matters for files whose lines end in one byte: ten lines of 44 characters with LF make
// 450 bytes, but 460 are sent with CR LF. An empty total counts as finished and avoids dividing by
// zero.
double textFraction(qint64 sent, qint64 total)
{
    return total <= 0 ? 1.0 : std::min(1.0, double(sent) / double(total));
}

// For 1000 bytes the last index is 999: the first block of 512 ends at index 511 and gives about
// 0.51, the second ends at 999 and gives 1. A one-byte image has last index 0 and gives 1 without
// a division.
double binaryFraction(qint64 lastIndexSent, qint64 lastIndex)
{
    return lastIndex <= 0 ? 1.0 : std::min(1.0, double(lastIndexSent) / double(lastIndex));
}

bool isVx300Image(const QString &recType)
{
    return recType == QLatin1String(TypeMcore) || recType == QLatin1String(Type430);
}

bool isVx400Image(const QString &recType)
{
    return recType == QLatin1String(TypeVx400S) || recType == QLatin1String(TypeVx400B);
}

// Empty for a type of neither model, which the caller has to handle before comparing codes.
QString instrumentCodeFor(const QString &recType)
{
    if (isVx300Image(recType))
        return QStringLiteral("VX3");
    if (isVx400Image(recType))
        return QStringLiteral("VX4");
    return {};
}

// Treats an unset getter, a null port and a closed port alike, so callers need a single null test.
serial::CommPort *Session::port() const
{
    serial::CommPort *p = line.port ? line.port() : nullptr;
    return p && p->portOpen() ? p : nullptr;
}

void busyWait(double seconds)
{
    platform::clock::waitSeconds(seconds);
}

// Old input is dropped first so that only text received after the wake is judged. The single read
// comes after the full wait, so a later answer counts as Nothing. The banner is tested before the
// menu: a read holding both is reported as Vx400Banner.
Probe probeVx300(serial::CommPort &port)
{
    port.setInBufferCount(0);
    if (!port.output(vx300Wake()))
        return Probe::WriteFailed;
    busyWait(ProbeSeconds);
    const QByteArray read = port.input();
    if (read.contains(vx400BannerMark()))
        return Probe::Vx400Banner;
    return read.contains(menuMark()) ? Probe::Menu : Probe::Nothing;
}

// Each pass sends the command and waits up to a second for the mark; only a pass that runs out
// leads to another. The buffer lives across passes, so earlier text is kept for the caller. The
// time-out is tested after a wait, so the command goes out at least once if the port is open.
Step repeatUntil(const Session &s, const QByteArray &command, const QByteArray &mark,
                 QByteArray *arrivedOut)
{
    QByteArray arrived;
    const auto limit = platform::clock::Deadline::afterSeconds(s.timeoutSeconds);
    for (;;) {
        serial::CommPort *port = s.port();
        if (!port)
            return Step::PortGone;
        if (!port->output(command))
            return Step::WriteFailed;
        // The last pass is cut to what remains: with 300 ms left it waits 0.3 s, not 1 s. The
        // floor of 1 ms keeps the wait above zero once the limit has passed. Without a time-out
        // the limit is not consulted.
        const double pass =
            s.timeoutSeconds > 0
                ? std::min<double>(RepeatSeconds, std::max<qint64>(limit.remainingMs(), 1) / 1000.0)
                : RepeatSeconds;
        const vxlink::AwaitResult r = vxlink::awaitAny(s.line, arrived, waitFor(s, {mark}, pass));
        if (arrivedOut)
            *arrivedOut = arrived;
        if (r.how != vxlink::Awaited::Deadline)
            return stepOf(r.how);
        if (timedOut(s, limit))
            return Step::TimedOut;
    }
}

Step sendAndAwait(const Session &s, const QByteArray &command, const QByteArray &mark,
                  double seconds)
{
    serial::CommPort *port = s.port();
    if (!port)
        return Step::PortGone;
    if (!port->output(command))
        return Step::WriteFailed;
    QByteArray arrived;
    return stepOf(vxlink::awaitAny(s.line, arrived, waitFor(s, {mark}, seconds)).how);
}

Step awaitBusily(const Session &s, const QByteArray &mark, double seconds)
{
    QByteArray arrived;
    vxlink::AnyOf w = waitFor(s, {mark}, seconds, false);
    // Replaces the session's abort test, so this wait cannot return Aborted; the caller must test
    // for an abort afterwards.
    w.aborted = [] { return false; }; // seen after the wait
    return stepOf(vxlink::awaitAny(s.line, arrived, w).how);
}

// Stop and wait: the next line goes out only after the current one is accepted. failedLine is set
// before each line and cleared at the end, so an early return names the line it stopped at.
Vx300Transfer sendVx300Lines(const Session &s, const QList<QByteArray> &lines, qint64 totalBytes)
{
    Vx300Transfer t;
    qint64 sent = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        t.failedLine = int(i + 1);
        const QByteArray out = lineToSend(lines[i]);
        for (int sends = 1;; ++sends) {
            serial::CommPort *port = s.port();
            if (!port)
                return t.step = Step::PortGone, t;
            // Drops leftover bytes so that a late ACK or NAK for an earlier send is not taken as
            // the answer to this one.
            port->setInBufferCount(0);
            if (!port->output(out))
                return t.step = Step::WriteFailed, t;
            QByteArray reply;
            const vxlink::AwaitResult r = vxlink::awaitAny(
                s.line, reply,
                waitFor(s, {QByteArray(1, Ack), QByteArray(1, Nak)}, s.timeoutSeconds));
            if (r.how != vxlink::Awaited::Found)
                return t.step = stepOf(r.how), t;
            if (s.replied)
                s.replied();
            if (lineReply(reply) == LineReply::Accepted)
                break;
            // Tested before the count goes up, so nakCount holds repeats, not refusals: a line
            // refused ten times adds 9.
            if (sends == MaxSendsPerLine)
                return t.step = Step::Refused, t;
            ++t.nakCount;
        }
        sent += out.size();
        report(s, textFraction(sent, totalBytes));
    }
    t.failedLine = 0;
    t.step = Step::Done;
    return t;
}

// Done means one of the end reports came, a failure included; pass the text to reportFailed to
// tell. The text is filled in even when the wait ends otherwise.
Step awaitVx300Report(const Session &s, QString &reportText)
{
    QByteArray arrived;
    const vxlink::AwaitResult r =
        vxlink::awaitAny(s.line, arrived, waitFor(s, vx300EndReports(), s.timeoutSeconds));
    reportText = QString::fromLatin1(arrived);
    return stepOf(r.how);
}

Step sendVx400Lines(const Session &s, const QList<QByteArray> &lines, qint64 totalBytes)
{
    qint64 sent = 0;
    for (const QByteArray &line : lines) {
        if (abortHolds(s))
            return Step::Aborted;
        serial::CommPort *port = s.port();
        if (!port || !port->cdHolding())
            return Step::PortGone;
        port->setDtr(true);
        port->setInBufferCount(0);
        port->setInputMode(serial::InputMode::Text);
        const QByteArray out = lineToSend(line);
        if (!port->output(out))
            return Step::WriteFailed;
        sent += out.size();
        report(s, textFraction(sent, totalBytes));
        // Lets an abort press be handled, which the test at the top of the next round then sees.
        // After the last line there is no further test, so the step returns Done.
        if (s.line.pump)
            s.line.pump();
    }
    return Step::Done;
}

Step sendVx400Bytes(const Session &s, const QByteArray &image)
{
    serial::CommPort *port = s.port();
    if (!port)
        return Step::PortGone;
    port->setDtr(true);
    port->setInBufferCount(0);
    port->setOutBufferCount(0);
    port->setInputMode(serial::InputMode::Binary);
    const qint64 lastIndex = image.size() - 1;
    Step step = Step::Done;
    for (qsizetype at = 0; at < image.size(); at += BinaryBlockBytes) {
        if (abortHolds(s)) {
            // Leaves the loop rather than the function, so that the input mode is put back to text
            // below.
            step = Step::Aborted;
            break;
        }
        port = s.port();
        if (!port || !port->cdHolding()) {
            step = Step::PortGone;
            break;
        }
        const QByteArray block = image.mid(at, BinaryBlockBytes);
        if (!port->output(block)) {
            step = Step::WriteFailed;
            break;
        }
        report(s, binaryFraction(at + block.size() - 1, lastIndex));
        if (s.line.pump)
            s.line.pump();
    }
    // Fetched again because the port may have closed during the loop; one that lost only its
    // carrier is still open and gets text mode back.
    if ((port = s.port()))
        port->setInputMode(serial::InputMode::Text);
    return step;
}

// One buffer collects all three reports, so the text shown builds up from the first. The first two
// waits each get the full time-out and call replied; the third has its own limit and does not. On
// an early end reportText keeps the uncut text as last updated.
Step awaitVx400Reports(const Session &s, QString &reportText)
{
    QByteArray arrived;
    for (const QByteArray &mark : {vx400Received(), vx400Validated()}) {
        const vxlink::AwaitResult r =
            vxlink::awaitAny(s.line, arrived, waitFor(s, {mark}, s.timeoutSeconds));
        reportText = QString::fromLatin1(arrived);
        if (r.how != vxlink::Awaited::Found)
            return stepOf(r.how);
        if (s.replied)
            s.replied();
    }
    // The code-space report is read every 2 s between pumped pauses.
    const auto limit = platform::clock::Deadline::afterSeconds(s.timeoutSeconds);
    for (;;) {
        if (abortHolds(s))
            return Step::Aborted;
        pumpedDelay(s, CodeSpacePassSeconds);
        serial::CommPort *port = s.port();
        if (!port || !port->cdHolding())
            return Step::PortGone;
        // Appending before searching finds a mark split between two reads. The time-out is tested
        // after the search, so a report read in the last pass still counts.
        arrived += port->input();
        reportText = QString::fromLatin1(arrived);
        if (arrived.contains(vx400CodeSpace()))
            break;
        if (timedOut(s, limit))
            return Step::TimedOut;
    }
    reportText = vx400Report(reportText);
    return Step::Done;
}

} // namespace instrument::upload
