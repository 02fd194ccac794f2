// The instrument steps of a call: unlock, identification, quick summary and one event.
#include "dunmere/Caller.h"

#include "dunmere/CallList.h"
#include "dunmere/CallerLink.h"

#include "common/calldb/CallDb.h"
#include "link/ReplyHeaders.h"
#include "link/Unlock.h"
#include "link/VxFrames.h"
#include "platform/bytes/QtHex.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "texts/Texts.h"

#include <QFile>

namespace dunmere {

namespace {

using platform::fs::Paths;

constexpr int GadPasses = 5;
constexpr int SummaryPasses = 3;
constexpr double ChatterLimitSeconds = 2;
constexpr double ChatterQuietSeconds = 0.5;
constexpr qsizetype SerialAt = 32, SerialChars = 10; // bytes 16-25 in hex text

QString eTxtPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("e.txt"));
}

} // namespace

// Writes the reply to e.txt as Latin-1 with a CR LF behind it and reads back only the reply's own
// length, so the line end is not part of the result. When the file cannot be written or opened,
// the bytes in memory are returned and the call goes on.
QByteArray eTxtRoundTrip(const QString &reply)
{
    const QByteArray bytes = reply.toLatin1();
    if (!platform::fs::writeFileOwnerOnly(eTxtPath(), bytes + "\r\n"))
        return bytes;
    QFile f(eTxtPath());
    if (!f.open(QIODevice::ReadOnly))
        return bytes;
    return f.read(bytes.size());
}

QString identificationSerial(const QString &hex, qsizetype h)
{
    QString serial;
    // Two hex digits make one character: "42" at h + 32 gives "B", and the tenth character comes
    // from h + 50. Past the end of hex the piece is empty and yields a null character, so the
    // result has 10 characters in any case.
    for (qsizetype i = 0; i < SerialChars; ++i)
        serial += QChar(hex.mid(h + SerialAt + 2 * i, 2).toInt(nullptr, 16));
    return serial;
}

// Tries the binary form first and the hex form after it, and leaves the outcome in state:
// Reply_Mode tells later steps how replies arrive, Graph_Unlocked and Abort_Flag whether to go on.
// One tally runs through both forms.
void Caller::Unlock_Graph()
{
    using vxlink::LockState;
    const QString code = record().UnlockCode;
    vxlink::Line line = this->line();
    // The unlock reads the port at the shared unlock's pace, as the workbench's does.
    line.pollSeconds = vxlink::Line().pollSeconds;
    // The reply to the last command sent decides, over both forms (link/Unlock.h).
    vxlink::UnlockTally tally;
    const auto stopped = [this] { return isYes(state.Abort_Flag) || state.Closing; };
    view_.setText(Box::Action, QStringLiteral("Connected! Attempting unlock in BINARY mode ....."));
    const QString binary = vxlink::unlockCommand(code, true);
    constexpr int Tries = vxlink::UnlockTriesPerForm;
    const bool binaryUnlocked =
        vxlink::unlockTries(line, binary, LockState::Unlocked, Tries, tally, stopped).reached;
    if (binaryUnlocked)
        state.Reply_Mode = QStringLiteral("B");
    else if (!stopped())
        state.Reply_Mode = QStringLiteral("H");
    // An abort during the binary tries skips the hex form; the flag stays at Yes and leads to the
    // failure branch at the end.
    if (!binaryUnlocked && !isYes(state.Abort_Flag)) {
        // The watchdog starts afresh, so the hex tries do not have to live on the time the binary
        // tries left over.
        view_.stop(Timer::Watchdog);
        armWatchdog();
        state.Abort_Flag = QStringLiteral("No");
        view_.setText(Box::Action,
                      QStringLiteral("BINARY UNLOCK FAILED. Attempting original format ....."));
        tally.restartIfNothingHeard();
        const QString hex = vxlink::unlockCommand(code, false);
        // One try is held back from the counted ones; it is sent separately below when these fail.
        const bool hexUnlocked =
            vxlink::unlockTries(line, hex, LockState::Unlocked, Tries - 1, tally, stopped).reached;
        if (!hexUnlocked && !stopped()) {
            // The fifth command is still sent, but its answer no longer counts.
            vxlink::unlockTries(line, hex, LockState::Unlocked, 1, tally, stopped);
            state.Abort_Flag = QStringLiteral("Yes");
        }
        // The flag may have changed while the tries waited, so an unlock that comes with an abort
        // still counts as failed.
        if (hexUnlocked && !isYes(state.Abort_Flag))
            state.Reply_Mode = QStringLiteral("H");
        else
            state.Abort_Flag = QStringLiteral("Yes");
    }
    view_.stop(Timer::Watchdog);
    // From here the flag alone decides, so a binary unlock during which an abort came also ends as
    // failed.
    if (!isYes(state.Abort_Flag)) {
        view_.setText(Box::Action, state.Reply_Mode == QLatin1String("B")
                                       ? QStringLiteral("Sending BINARY commands ....")
                                       : QStringLiteral("Sending HEX commands ...."));
        log(QStringLiteral("Graph unlocked @ ") + timeNow());
        view_.setBackColour(Box::Next, colour::Green);
        state.Graph_Unlocked = true;
    } else {
        // A lost carrier gets its own line before the general one, which tells a dropped call from
        // an instrument that did not unlock.
        if (!view_.port().cdHolding())
            log(texts::LoadResString(1596) + QStringLiteral(" @ ") + timeNow());
        log(QStringLiteral("FAILED TO UNLOCK"));
        state.Graph_Unlocked = false;
    }
}

// The passes of the identification (isGad) or the summary: the reply found by its
// header's hex text and judged by its frame's CRC; the abort is read between passes only,
// and a pass whose line was gone is followed by the next.
vxlink::Request Caller::passesRequest(const QString &text, const vxlink::ReplyHeader &header,
                                      int passes, bool isGad)
{
    vxlink::Request request;
    request.text = text;
    // The header is looked for as hex text, so a request for binary replies needs a convert
    // function that makes hex text of them.
    request.replies = {{QLatin1String(header.hex), {}}};
    request.tries = passes;
    request.abortEndsCollection = false;
    request.retryLostLine = true;
    // The reply mode is read when a reply is judged, not when the request is built. isGad is
    // copied because the function outlives this call.
    request.inspect = [this, isGad](const QString &fromHeader) {
        return frameCrcPasses(fromHeader, isGad, state.Reply_Mode) ? vxlink::Verdict::Accept
                                                                   : vxlink::Verdict::Reject;
    };
    return request;
}

// crcPassed is set on each call, but gotGad is only ever set to true, so the caller must start it
// at false. On success Current_Serial is the served record's serial or the call record's,
// depending on the UseSerial setting.
void Caller::Get_GAD_Data(bool &crcPassed, bool &gotGad)
{
    vxlink::Line line = this->line();
    // Only closing the program interrupts the line here; the abort flag is not part of this test,
    // unlike in the summary.
    line.aborted = [this] { return state.Closing; };
    vxlink::Request request =
        passesRequest(vxlink::callerGadRequest(), vxlink::GadMnemonic, GadPasses, true);
    // The binary record goes through e.txt and comes back as hex text.
    request.convert = [](const QString &received) {
        // A reply without the binary header is passed on unchanged, as it may already be hex text.
        if (!received.contains(QLatin1String(vxlink::GadReply.binary)))
            return received;
        return platform::bytes::hexQString(platform::bytes::byteSpan(eTxtRoundTrip(received)));
    };
    vxlink::Hooks hooks;
    hooks.beforeTry = [this](int index) {
        // Emptied before each pass, so the remains of a failed pass are not judged with the next
        // reply and the test in tried sees this pass alone.
        state.Receive_Buffer.clear();
        view_.stop(Timer::Watchdog);
        armWatchdog();
        view_.setText(Box::Action, QStringLiteral("Sending BINARY comnmands ") +
                                       QString(index + 1, QLatin1Char('.')));
    };
    hooks.tried = [this](const vxlink::TryReport &t) {
        if (t.status == vxlink::Status::Ok)
            return;
        const int pass = t.index + 1;
        // A pass that brought nothing has no CRC to fail, so it gets the general line only.
        if (!state.Receive_Buffer.isEmpty())
            log(crcFailureLine(true, pass));
        log(QStringLiteral("CRC check FAILED on pass # ") + QString::number(pass));
        state.Current_Serial = record().GraphSerial;
    };
    crcPassed = vxlink::exchange(line, request, hooks).status == vxlink::Status::Ok;
    if (!crcPassed)
        return;
    const qsizetype h = state.Receive_Buffer.indexOf(QLatin1String(vxlink::GadMnemonic.hex));
    QString serial = identificationSerial(state.Receive_Buffer, h);
    if (view_.useSerial())
        state.Current_Serial = loadServedRecord(schedule_, view_.log(), serial).currentSerial;
    else
        state.Current_Serial = record().GraphSerial;
    gotGad = true;
    log(QStringLiteral("CRC check passed on Graph Serial # ") + state.Current_Serial);
    Save_Last_Success();
}

void Caller::Save_Last_Success()
{
    // Serial and time are copied into the function, so the write uses the values of this moment
    // whenever it runs. The serial is the record's own, not Current_Serial.
    writeDatabase([serial = record().GraphSerial, when = platform::clock::Now()] {
        return calldb::Save_Last_Success(serial, when);
    });
}

void Caller::Get_Quick_Summary(bool &passed)
{
    // Outside an inbound call the identification runs first for its effects on Current_Serial, the
    // log and the last success. Its two results are not looked at, so the summary is requested
    // even when it failed.
    if (!state.Inbound_Active) {
        bool own = false, gad = false;
        Get_GAD_Data(own, gad);
    }
    serial::CommPort &port = view_.port();
    port.setInBufferCount(0);
    // The line end is sent only while both CTS and carrier hold.
    if (port.ctsHolding() && port.cdHolding())
        port.output(QByteArrayLiteral("\r\n"));
    // Whatever answers the line end is dropped until the line is quiet, for at most 2 s.
    const auto limit = platform::clock::Deadline::afterSeconds(ChatterLimitSeconds);
    auto quiet = platform::clock::Deadline::afterSeconds(ChatterQuietSeconds);
    // Each arrival restarts the half second: input at 0.4 s moves the quiet point to 0.9 s. Input
    // that never pauses ends the wait at the 2 s limit.
    while (!limit.expired() && !quiet.expired() && !state.Closing) {
        view_.pump();
        if (port.inBufferCount() > 0) {
            port.setInBufferCount(0);
            quiet = platform::clock::Deadline::afterSeconds(ChatterQuietSeconds);
        }
        platform::clock::current().idle();
    }

    vxlink::Line line = this->line();
    line.aborted = [this] { return isYes(state.Abort_Flag); };
    vxlink::Request request = passesRequest(QString::fromLatin1(vxlink::DqmRequest),
                                            vxlink::DqsReply, SummaryPasses, false);
    request.convert = [this](const QString &received) { return summaryAsHex(received); };
    vxlink::Hooks hooks;
    hooks.beforeTry = [this](int index) {
        view_.stop(Timer::Watchdog);
        armWatchdog();
        view_.setText(Box::Action, QStringLiteral("Attempting QUICK Summary ") +
                                       QString(index + 1, QLatin1Char('.')));
    };
    hooks.tried = [this](const vxlink::TryReport &t) {
        if (t.status != vxlink::Status::Ok)
            log(crcFailureLine(false, t.index + 1));
    };
    passed = vxlink::exchange(line, request, hooks).status == vxlink::Status::Ok;
    if (!passed) {
        log(QStringLiteral("Three (3) successive failures - summary not received @ ") + timeNow());
        // The flag is raised as well as passed being false, so steps that look only at the flag
        // stop too.
        state.Abort_Flag = QStringLiteral("Yes");
        return;
    }
    const qsizetype p = state.Receive_Buffer.indexOf(QLatin1String(vxlink::DqsReply.hex));
    if (p < 0) {
        log(QStringLiteral("Summary FAILED @ ") + timeNow());
        state.Abort_Flag = QStringLiteral("Yes");
        return;
    }
    // Drops what precedes the header and the buffer's last character: with 300 characters and the
    // header at 4, the 295 characters from 4 to 298 remain.
    state.Receive_Buffer = state.Receive_Buffer.mid(p, state.Receive_Buffer.size() - p - 1);
    log(QStringLiteral("Summary retrieved @ ") + timeNow());
}

// The summary as collected, through e.txt, as hex text (binary form: with the
// decompression's progress on the step text). An empty reply reads "DQS".
QString Caller::summaryAsHex(const QString &received)
{
    // The reply is in, so the watchdog must not run out during the conversion.
    view_.stop(Timer::Watchdog);
    const QString raw = received.isEmpty() ? QStringLiteral("DQS") : received;
    // Called for the file it leaves behind; the text in memory is what gets converted.
    eTxtRoundTrip(raw);
    if (state.Reply_Mode != QLatin1String("B"))
        return raw;
    const qsizetype n = raw.size();
    for (qsizetype i = 1; i <= n; ++i)
        if (i * 100 % n == 0)
            view_.setText(Box::Action, QStringLiteral("Decompressing binary file ..... ") +
                                           QString::number(i * 100 / n) + QLatin1Char('%'));
    return platform::bytes::hexOfLatin1(raw);
}

void Caller::Download_Event(const QString &eventNumber)
{
    view_.setText(Box::Action, QStringLiteral("Downloading Event Number: ") + eventNumber);
    log(QStringLiteral("Downloading Event Number: ") + eventNumber + QStringLiteral(" @ ") +
        timeNow());
    // Without this the header of an earlier event could be found again and saved under this
    // number.
    state.Receive_Buffer.clear();
    state.Abort_Flag = QStringLiteral("No");
    view_.pump();
    QString request = vxlink::callerDemRequest(eventNumber.toInt());
    bool done = false;
    // Without carrier no request goes out, but the saving and the final flag below still follow.
    // What done reports is not used.
    if (carrier())
        Send_Graph_Command(request, done);
    // The event is not converted to hex text on arrival, so in binary form its header is looked
    // for as plain characters.
    const QString header = QLatin1String(
        state.Reply_Mode == QLatin1String("H") ? vxlink::DemReply.hex : vxlink::DemReply.binary);
    const qsizetype p = state.Receive_Buffer.indexOf(header);
    if (p >= 0)
        state.Receive_Buffer = state.Receive_Buffer.mid(p, state.Receive_Buffer.size() - p - 1);
    Save_Event_Data(eventNumber);
    view_.stop(Timer::Watchdog);
    // Set anew from the carrier, whatever happened during the download: a failed event on a live
    // line does not stop the next, a lost line does.
    state.Abort_Flag = carrier() ? QStringLiteral("No") : QStringLiteral("Yes");
}

} // namespace dunmere
