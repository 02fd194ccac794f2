/*
 * Builds the windows' exchanges as plain Request values and sends nothing itself. Each function
 * joins a request text with the header its reply is known by, a number of tries and, where a CRC
 * decides, the mnemonic to check it under. Summaries, log and clock go through crcCheckedRequest;
 * the event, halt and start requests are filled by hand, so fields they leave alone keep Request's
 * defaults.
 */
#include "link/Requests.h"

#include "link/VxFrames.h"

namespace vxlink {

namespace {

constexpr int SummaryTries = 3;
constexpr int EventTries = 4;
constexpr int LogTries = 3;
constexpr int LogLeastChars = 60;
constexpr int ClockTries = 3;
constexpr int HaltTries = 60;

ExpectedReply hexReply(const ReplyHeader &h, const char *crcMnemonic = "")
{
    return {QString::fromLatin1(h.hex), QString::fromLatin1(crcMnemonic)};
}

// A request whose reply is read as hex text and accepted by its CRC.
Request crcCheckedRequest(const QString &text, std::vector<ExpectedReply> replies, int tries)
{
    Request r;
    r.text = text;
    r.replies = std::move(replies);
    r.tries = tries;
    r.asHex = true;
    return r;
}

} // namespace

Request quickSummaryRequest()
{
    return crcCheckedRequest(QString::fromLatin1(DqmRequest), {hexReply(DqsReply, "DQS")},
                             SummaryTries);
}

Request fullSummaryRequest()
{
    return crcCheckedRequest(DsmRequest, {hexReply(DsmReply, "DSM")}, SummaryTries);
}

Request eventRequest(int eventNumber, const QString &replyMode)
{
    Request r;
    r.text = demRequest(eventNumber);
    // Only the exact mode ".VXH" looks for the header as hex digits; every other value looks for
    // its binary characters.
    const bool hex = replyMode == QLatin1String(".VXH");
    r.replies = {{QString::fromLatin1(hex ? DemReply.hex : DemReply.binary), QString()}};
    r.tries = EventTries;
    return r;
}

Request logRequest()
{
    Request r = crcCheckedRequest(VmlRequest,
                                  {hexReply(Vm5Reply, "VM5"), hexReply(VmlReply, "VML")}, LogTries);
    r.resendBelowChars = LogLeastChars;
    return r;
}

Request clockRequest()
{
    Request r =
        crcCheckedRequest(QString::fromLatin1(DcmRequest), {hexReply(DcmReply, "DCM")}, ClockTries);
    // parseClock gives nothing for a record too short to hold its CRC flag, which is rejected; a
    // zero flag accepts the record without a CRC check.
    r.inspect = [](const QString &fromHeader) {
        const auto reading = parseClock(fromHeader);
        if (!reading)
            return Verdict::Reject;
        return reading->needsCrc ? Verdict::CheckCrc : Verdict::Accept;
    };
    return r;
}

Request haltRequest()
{
    Request r;
    r.text = QString::fromLatin1(HltRequest);
    r.replies = {hexReply(HltReply)};
    r.tries = HaltTries;
    return r;
}

Request startRequest()
{
    Request r;
    r.text = QString::fromLatin1(GmnRequest);
    r.replies = {hexReply(GmnReply)};
    r.tries = 1;
    r.honoursAbort = false;
    return r;
}

} // namespace vxlink
