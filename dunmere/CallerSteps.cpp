// The instrument steps of a call: unlock, identification, quick summary and one event.
#include "dunmere/Caller.h"

#include "dunmere/CallList.h"

#include "common/calldb/CallDb.h"
#include "link/ReplyHeaders.h"
#include "link/Unlock.h"
#include "link/VxFrames.h"
#include "platform/bytes/QtHex.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"

#include <QFile>

namespace dunmere {

namespace {

using platform::fs::Paths;

constexpr int GadPasses = 5;
constexpr int SummaryPasses = 3;
constexpr double ChatterLimitSeconds = 2;
constexpr double ChatterQuietSeconds = 0.5;
constexpr qsizetype SerialAt = 32, SerialChars = 10;  // bytes 16-25 in hex text


QString eTxtPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("e.txt"));
}

} // namespace

QByteArray eTxtRoundTrip(const QString &reply)
{
    const QByteArray bytes = reply.toLatin1();
    if (!platform::fs::writeFileOwnerOnly(eTxtPath(), bytes + "\r\n")) return bytes;
    QFile f(eTxtPath());
    if (!f.open(QIODevice::ReadOnly)) return bytes;
    return f.read(bytes.size());
}

QString identificationSerial(const QString &hex, qsizetype h)
{
    QString serial;
    for (qsizetype i = 0; i < SerialChars; ++i)
        serial += QChar(hex.mid(h + SerialAt + 2 * i, 2).toInt(nullptr, 16));
    return serial;
}

void Caller::Unlock_Graph()
{
    using vxlink::LockState;
    const QString code = record().UnlockCode;
    const vxlink::Line line = this->line();
    // The reply to the last command sent decides, over both forms (link/Unlock.h).
    vxlink::UnlockTally tally;
    const auto stopped = [this] { return isYes(state.Abort_Flag) || state.Closing; };
    view_.setText(Box::Action, QStringLiteral("Connected! Attempting unlock in BINARY mode ....."));
    const QString binary = QStringLiteral("UNL") + code + QStringLiteral("B");
    constexpr int Tries = vxlink::UnlockTriesPerForm;
    const bool binaryUnlocked = vxlink::unlockTries(line, binary, LockState::Unlocked, Tries, tally, stopped).reached;
    if (binaryUnlocked) state.Reply_Mode = QStringLiteral("B");
    else if (!stopped()) state.Reply_Mode = QStringLiteral("H");
    if (!binaryUnlocked && !isYes(state.Abort_Flag)) {
        view_.stop(Timer::Watchdog);
        armWatchdog();
        state.Abort_Flag = QStringLiteral("No");
        view_.setText(Box::Action, QStringLiteral("BINARY UNLOCK FAILED. Attempting original format ....."));
        tally.restartIfNothingHeard();
        const QString hex = QStringLiteral("UNL") + code;
        const bool hexUnlocked =
            vxlink::unlockTries(line, hex, LockState::Unlocked, Tries - 1, tally, stopped).reached;
        if (!hexUnlocked && !stopped()) {
            // The fifth command is still sent, but its answer no longer counts.
            vxlink::unlockTries(line, hex, LockState::Unlocked, 1, tally, stopped);
            state.Abort_Flag = QStringLiteral("Yes");
        }
        if (hexUnlocked && !isYes(state.Abort_Flag)) state.Reply_Mode = QStringLiteral("H");
        else state.Abort_Flag = QStringLiteral("Yes");
    }
    view_.stop(Timer::Watchdog);
    if (!isYes(state.Abort_Flag)) {
        view_.setText(Box::Action, state.Reply_Mode == QLatin1String("B") ? QStringLiteral("Sending BINARY commands ....")
                                                                          : QStringLiteral("Sending HEX commands ...."));
        log(QStringLiteral("Graph unlocked @ ") + timeNow());
        view_.setBackColour(Box::Next, colour::Green);
        state.Graph_Unlocked = true;
    } else {
        log(QStringLiteral("FAILED TO UNLOCK"));
        state.Graph_Unlocked = false;
    }
}

void Caller::Get_GAD_Data(bool &crcPassed, bool &gotGad)
{
    crcPassed = false;
    bool done = false;
    for (int pass = 1; pass <= GadPasses && !done && !state.Closing;) {
        state.Receive_Buffer.clear();
        serial::CommPort &port = view_.port();
        if (port.ctsHolding() && port.cdHolding()) {
            port.setInBufferCount(0);
            view_.stop(Timer::Watchdog);
            armWatchdog();
            view_.setText(Box::Action, QStringLiteral("Sending BINARY comnmands ") + QString(pass, QLatin1Char('.')));
            QString request = vxlink::callerGadRequest();
            bool eventDone = false;
            Send_Graph_Command(request, eventDone);
            if (state.Receive_Buffer.contains(QLatin1String(vxlink::GadReply.binary)))
                state.Receive_Buffer = platform::bytes::hexQString(
                    platform::bytes::byteSpan(eTxtRoundTrip(state.Receive_Buffer)));
            if (!state.Receive_Buffer.isEmpty()) Check_CRC(crcPassed, pass, true);
        }
        if (crcPassed) {
            const qsizetype h = state.Receive_Buffer.indexOf(QLatin1String(vxlink::GadMnemonic.hex));
            QString serial = identificationSerial(state.Receive_Buffer, h);
            if (view_.useSerial()) state.Current_Serial = loadServedRecord(schedule_, view_.log(), serial).currentSerial;
            else state.Current_Serial = record().GraphSerial;
            done = gotGad = true;
            log(QStringLiteral("CRC check passed on Graph Serial # ") + state.Current_Serial);
        } else {
            log(QStringLiteral("CRC check FAILED on pass # ") + QString::number(pass));
            ++pass;
            state.Current_Serial = record().GraphSerial;
        }
    }
    if (done) Save_Last_Success();
}

void Caller::Save_Last_Success()
{
    const calldb::WriteResult w = calldb::Save_Last_Success(record().GraphSerial, platform::clock::Now());
    if (w.write == calldb::Write::Failed) log(databaseErrorLine(w.error));
}

void Caller::Get_Quick_Summary(bool &passed)
{
    if (!state.Inbound_Active) {
        bool own = false, gad = false;
        Get_GAD_Data(own, gad);
    }
    serial::CommPort &port = view_.port();
    port.setInBufferCount(0);
    if (port.ctsHolding() && port.cdHolding()) port.output(QByteArrayLiteral("\r\n"));
    // Whatever answers the line end is dropped until the line is quiet, for at most 2 s.
    const auto limit = platform::clock::Deadline::afterSeconds(ChatterLimitSeconds);
    auto quiet = platform::clock::Deadline::afterSeconds(ChatterQuietSeconds);
    while (!limit.expired() && !quiet.expired() && !state.Closing) {
        view_.pump();
        if (port.inBufferCount() > 0) {
            port.setInBufferCount(0);
            quiet = platform::clock::Deadline::afterSeconds(ChatterQuietSeconds);
        }
        platform::clock::current().idle();
    }

    passed = false;
    QString request;
    for (int pass = 1; pass < SummaryPasses + 1 && !passed && state.Abort_Flag == QLatin1String("No"); ++pass) {
        view_.stop(Timer::Watchdog);
        armWatchdog();
        view_.setText(Box::Action, QStringLiteral("Attempting QUICK Summary ") + QString(pass, QLatin1Char('.')));
        request = QString::fromLatin1(vxlink::DqmRequest);
        bool eventDone = false;
        Send_Graph_Command(request, eventDone);
        view_.stop(Timer::Watchdog);
        if (state.Receive_Buffer.isEmpty()) state.Receive_Buffer = QStringLiteral("DQS");
        eTxtRoundTrip(state.Receive_Buffer);
        if (state.Reply_Mode == QLatin1String("B")) {
            const QString raw = state.Receive_Buffer;
            const qsizetype n = raw.size();
            for (qsizetype i = 1; i <= n; ++i)
                if (i * 100 % n == 0)
                    view_.setText(Box::Action, QStringLiteral("Decompressing binary file ..... ")
                                                   + QString::number(i * 100 / n) + QLatin1Char('%'));
            state.Receive_Buffer = platform::bytes::hexOfLatin1(raw);
        }
        Check_CRC(passed, pass, false);
    }
    if (!passed) {
        log(QStringLiteral("Three (3) successive failures - summary not received @ ") + timeNow());
        state.Abort_Flag = QStringLiteral("Yes");
        return;
    }
    const qsizetype p = state.Receive_Buffer.indexOf(QLatin1String(vxlink::DqsReply.hex));
    if (p < 0) {
        log(QStringLiteral("Summary FAILED @ ") + timeNow());
        state.Abort_Flag = QStringLiteral("Yes");
        return;
    }
    state.Receive_Buffer = state.Receive_Buffer.mid(p, state.Receive_Buffer.size() - p - 1);
    log(QStringLiteral("Summary retrieved @ ") + timeNow());
}

void Caller::Download_Event(const QString &eventNumber)
{
    view_.setText(Box::Action, QStringLiteral("Downloading Event Number: ") + eventNumber);
    log(QStringLiteral("Downloading Event Number: ") + eventNumber + QStringLiteral(" @ ") + timeNow());
    state.Receive_Buffer.clear();
    state.Abort_Flag = QStringLiteral("No");
    view_.pump();
    QString request = vxlink::callerDemRequest(eventNumber.toInt());
    bool done = false;
    if (carrier()) Send_Graph_Command(request, done);
    const QString header =
        QLatin1String(state.Reply_Mode == QLatin1String("H") ? vxlink::DemReply.hex : vxlink::DemReply.binary);
    const qsizetype p = state.Receive_Buffer.indexOf(header);
    if (p >= 0) state.Receive_Buffer = state.Receive_Buffer.mid(p, state.Receive_Buffer.size() - p - 1);
    Save_Event_Data(eventNumber);
    view_.stop(Timer::Watchdog);
    state.Abort_Flag = carrier() ? QStringLiteral("No") : QStringLiteral("Yes");
}

} // namespace dunmere
