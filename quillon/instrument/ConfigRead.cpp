/*
 * Reads one configuration record from the instrument over a serial line and reports how the read
 * ended. readRecord prepares the line, hands the request built by configRequest to
 * vxlink::exchange and turns the result into a ReadOutcome. A table gives each kind of record its
 * request, search key, frame size and file name. The reply ends up in the shared
 * common::Receive_Buffer, which is cleared before the exchange and replaced or trimmed after it,
 * so a caller must use or copy it before the next read.
 */
#include "quillon/instrument/ConfigRead.h"

#include "quillon/instrument/ConfigRecord.h"

#include "common/LinkBuffers.h"
#include "link/ReplyHeaders.h"
#include "link/VxFrames.h"
#include "link/Waits.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "texts/Texts.h"

namespace instrument {

namespace {

using common::Receive_Buffer;

constexpr int Tries = 3;
// Frame byte 50 (the firmware major number) lies 72 characters past the anchor.
constexpr qsizetype FirmwareMajorPastAnchor = 72;
const QString NoHeaderFirmware = QStringLiteral("01");

// The main record must stay first, because recordRead falls back to Records[0].
const RecordRead Records[] = {
    {RecordKind::Main, "DCMx0000000042FF", vxlink::DcmReply.hex, "DCM", MainFrameBytes, "DCM.txt"},
    {RecordKind::Modem, "DMMx0000000042FF", vxlink::DmmReply.hex, "DMM", ModemFrameBytes,
     "DMM.txt"},
    {RecordKind::Flash, "GFSx0000000042FF", vxlink::GfsReply.hex, "GFS", FlashFrameBytes,
     "GFS.txt"},
};

// CR LF ahead of the requests; the main record asks for the carrier.
void sendLineEnd(const vxlink::Line &line, RecordKind kind)
{
    serial::CommPort *port = openPort(line);
    const bool carrier = port && port->cdHolding();
    // A missing or closed port counts as no carrier. Only the flag is set here; readRecord goes on
    // to the exchange with it raised.
    if (kind == RecordKind::Main && !carrier) {
        common::Abort_Flag = QStringLiteral("Yes");
        return;
    }
    if (port)
        port->output(QByteArrayLiteral("\r\n"));
}

// The flash record starts on a quiet line: pending input is dropped, for
// no longer than the reply time-out, and pending output too.
void quietLine(const vxlink::Line &line, double limitSeconds)
{
    vxlink::discardPendingInput(line, limitSeconds);
    if (serial::CommPort *port = openPort(line))
        port->setOutBufferCount(0);
}

QString firmwareDigits(const QString &fromHeader)
{
    // "4646" is the hex text of the header's closing FF, frame bytes 14 and 15; 72 characters are
    // 36 bytes, which leads to byte 50. A text that ends too early gives an empty or cut string,
    // which configRequest treats like any major other than 00.
    const qsizetype anchor = fromHeader.indexOf(QLatin1String("4646"));
    return anchor < 0 ? NoHeaderFirmware : fromHeader.mid(anchor + FirmwareMajorPastAnchor, 2);
}

void dropBeforeHeader(QString &buffer, const char *key)
{
    const qsizetype at = buffer.indexOf(QLatin1String(key));
    // A key that is absent (-1) or already at the start leaves the buffer as it is.
    if (at > 0)
        buffer.remove(0, at);
}

} // namespace

serial::CommPort *openPort(const vxlink::Line &line)
{
    // line.port is a callable that may be empty, so it is tested before the call.
    serial::CommPort *port = line.port ? line.port() : nullptr;
    return port && port->portOpen() ? port : nullptr;
}

const RecordRead &recordRead(RecordKind kind)
{
    for (const RecordRead &r : Records)
        if (r.kind == kind)
            return r;
    return Records[0];
}

// The inspector keeps the firmwareMajor pointer, so the string behind it must outlive the exchange
// that uses the request.
vxlink::Request configRequest(RecordKind kind, QString *firmwareMajor)
{
    const RecordRead &rec = recordRead(kind);
    vxlink::Request r;
    r.text = QLatin1String(rec.request);
    r.replies = {{QLatin1String(rec.searchKey), QLatin1String(rec.mnemonic)}};
    r.tries = Tries;
    r.asHex = true;
    r.secretReply = kind == RecordKind::Modem;
    // The modem and flash requests get no inspector, so for them *firmwareMajor is never written.
    if (kind != RecordKind::Main)
        return r;
    // Old firmware (major 0) sends no usable CRC: its reply counts once it holds the whole frame.
    r.inspect = [firmwareMajor, frameChars = 2 * rec.frameBytes](const QString &fromHeader) {
        const QString major = firmwareDigits(fromHeader);
        if (firmwareMajor)
            *firmwareMajor = major;
        if (major != QLatin1String("00"))
            return vxlink::Verdict::CheckCrc;
        // Two characters make one byte, and with no CRC to go by, the length is the only test.
        return fromHeader.size() >= frameChars ? vxlink::Verdict::Accept : vxlink::Verdict::Reject;
    };
    return r;
}

QString readingText(RecordKind kind)
{
    const QString reading = texts::LoadResString(1170);
    switch (kind) {
    case RecordKind::Main:
        return reading;
    case RecordKind::Modem:
        return texts::LoadResString(1072) + QStringLiteral(": ") + reading;
    case RecordKind::Flash:
        return QStringLiteral("Flash: ") + reading;
    }
    return reading;
}

QString failureNotice(int failures)
{
    return QStringLiteral("CRC failure count %1 of %2").arg(failures).arg(Tries);
}

QString cutToFrame(const QString &hexFromHeader, RecordKind kind)
{
    const long long chars =
        vxlink::replyLengthFromHeader(hexFromHeader, QLatin1String(recordRead(kind).mnemonic));
    // Either the header gives no length or the text is no longer than the frame, so there is
    // nothing to cut.
    if (chars <= 0 || chars >= hexFromHeader.size())
        return hexFromHeader;
    return hexFromHeader.left(qsizetype(chars));
}

bool writeScratch(RecordKind kind, const QString &reply)
{
    using platform::fs::Paths;
    if (!Paths::makeWorkFolder())
        return false;
    const QString path =
        Paths::join(Paths::workFolder(), QLatin1String(recordRead(kind).scratchName));
    return platform::fs::writeFileOwnerOnly(path, (reply + QStringLiteral("\r\n")).toLatin1());
}

ReadResult readRecord(const vxlink::Line &line, RecordKind kind, const ReadHooks &hooks)
{
    const RecordRead &rec = recordRead(kind);
    ReadResult result;
    result.firmwareMajor = NoHeaderFirmware;
    sendLineEnd(line, kind);
    if (kind == RecordKind::Flash)
        quietLine(line, hooks.timeoutSeconds);
    if (hooks.status)
        hooks.status(readingText(kind));
    if (hooks.armTimer)
        hooks.armTimer();
    // Cleared so that a failed read cannot pick up an earlier record's reply in the trimming and
    // copying below.
    Receive_Buffer.clear();

    vxlink::Hooks h;
    // Each try starts from the default, so digits taken from a rejected reply do not outlast it.
    h.beforeTry = [&result](int) { result.firmwareMajor = NoHeaderFirmware; };
    h.tried = [&](const vxlink::TryReport &t) {
        // Runs after good and failed tries alike, and once more after the exchange, so stopTimer
        // must accept being called for a timer already stopped.
        if (hooks.stopTimer)
            hooks.stopTimer();
        if (t.status == vxlink::Status::Ok)
            return;
        // Any reported status other than Ok counts as a failure, not just a CRC error.
        ++result.failures;
        if (hooks.failedTry)
            hooks.failedTry(result.failures);
    };
    const vxlink::Outcome out =
        vxlink::exchange(line, configRequest(kind, &result.firmwareMajor), h);
    if (hooks.stopTimer)
        hooks.stopTimer();

    if (out.status == vxlink::Status::Ok) {
        Receive_Buffer = cutToFrame(out.reply, kind);
        // The outcome does not depend on this write: the read is accepted even when the scratch
        // file could not be made.
        writeScratch(kind, Receive_Buffer);
        result.outcome = ReadOutcome::Accepted;
    } else {
        dropBeforeHeader(Receive_Buffer, rec.searchKey);
        const bool cancelled = out.status == vxlink::Status::Cancelled;
        // A cancelled exchange is a time-out only if the timerFired hook is set and returns true;
        // otherwise it is an abort.
        result.outcome = !cancelled                               ? ReadOutcome::Failed
                         : hooks.timerFired && hooks.timerFired() ? ReadOutcome::TimedOut
                                                                  : ReadOutcome::Aborted;
    }
    // An aborted or timed-out read leaves the previous Reply_Copy in place.
    if (kind == RecordKind::Main && result.outcome != ReadOutcome::Aborted &&
        result.outcome != ReadOutcome::TimedOut)
        common::Reply_Copy = Receive_Buffer;
    return result;
}

} // namespace instrument
