#pragma once
// The VX300/VX400 framed protocol: request texts, hex text of replies, and
// the readers of the summary, log and clock replies. Pure functions only.

#include "link/ReplyHeaders.h"

#include <QString>

#include <optional>
#include <vector>

namespace vxlink {

// Requests as handed to the transport (which appends one CR).
inline constexpr const char *DqmRequest = "DQMx0000000016FF";
inline const QString DsmRequest = QStringLiteral("DSMx0000000042MODEL123SN123456112233XX9999\r\n");
inline const QString VmlRequest =
    QStringLiteral("VMLx0000000012FF") + QChar(0) + QChar(0) + QStringLiteral("\r\n");
inline constexpr const char *DcmRequest = "DCMx0000000042FF\r\n";
inline constexpr const char *GmnRequest = "\r\nGMNx0000000018FF0A\r\n";
inline constexpr const char *HltRequest = "\r\nHLTx0000000016FF\r\n";
// Written straight on the port: the restart (no answer) and the erase of the
// event memory (answered by the EEM acknowledgement after the erase).
inline constexpr const char *RstRequest = "RSTx00\r";
inline constexpr const char *EemRequest = "\r\nEEMx0000000016FF\r\n";

// Two upper-case hex digits per character (character code 0 to 255).
QString hexOfText(const QString &text);
// A reply that arrived in hex form as hex text: upper case, every
// character that is no hex digit (line ends) left out.
QString cleanHexReply(const QString &text);
// The reply as hex text, by the reply mode learnt at unlock.
QString replyAsHex(const QString &received, const QString &replyMode);

// Whether received text holds the reply header in its hex form. The text
// is taken as it came and, when that does not hold it, hex-encoded first:
// so a raw-byte answer is recognised as well as a hex-text one.
bool holdsReplyHeader(const QString &received, const ReplyHeader &header);

// The hex text that starts the instrument's reply to a request: the
// request's mnemonic, "x0" and the direction "1". (The transport already
// turned a DQM request into DQS, the mnemonic of its reply.)
QString replyHeaderHex(const QString &command);

// The automatic caller's requests (it appends CR itself): the identification request,
// answered by the GAD frame "GADx01", and its 48-character event request
// "DEMx0000000048MODEL123SN123456112233XX" nnnnnn "9999", which carries no request CRC.
QString callerGadRequest();
QString callerDemRequest(int eventNumber);

// The event request: "DEMx0000000048" CRC "SN123456132233XX" nnnnnn "9999" CR LF.
QString demRequest(int eventNumber);
// The event number an event request asks for (its 6 digits), or -1 for
// any other request.
int demRequestEventNumber(const QString &request);

// The expected length of a reply to `mnemonic` from its header, in
// characters of the collected text, or -1 while the header is not in yet.
// A binary-form header gives its 8 length digits; a hex-form header (the
// mnemonic's hex text) gives twice its length, as each byte is two digits.
long long replyLengthFromHeader(const QString &buffer, const QString &mnemonic);

// Completion of an event reply: the position (0-based) of the reply's
// start when the text ends in CR LF and holds "DEM" (binary form) or its
// hex text "44454D" (hex form); -1 otherwise.
qsizetype demReplyStart(const QString &buffer);

// One row of the download window's event grid.
struct SummaryRow {
    QString type;   // "W", "B", "C", "P" or "" for an unknown code
    QString number; // "###0"
    QString date;   // "dd-Mon-yy", or the incomplete marker
    QString time;   // "hh:mm"
    bool incomplete = false;
};

struct Summary {
    bool full = false; // DSM (true) or DQS
    QString model;     // VXText
    std::vector<SummaryRow> rows;
};

// Reads a checked summary reply held as hex text from its header on.
// Records are found on byte boundaries only. `incompleteDate` and
// `incompleteTime` are the texts a full summary shows for a stamp of FF
// bytes ("current", "record"); a short summary shows "INC".
std::optional<Summary> parseSummary(const QString &hex, const QString &incompleteDate,
                                    const QString &incompleteTime);

// The instrument's clock from a DCM reply held as hex text from its header
// on: "dd-Mon-yy hh:mm". needsCrc tells whether record byte 34 asks for the
// CRC test.
struct ClockReading {
    QString text;
    bool needsCrc = true;
};
std::optional<ClockReading> parseClock(const QString &hexFromHeader);

// Texts of the log listing that come from the language table.
struct LogTexts {
    QString start = QStringLiteral("Start"), end = QStringLiteral("End");
    QString eventNo = QStringLiteral("Event #");
    QString seismicTrigger = QStringLiteral("Seismic Trigger");
    QString airTrigger = QStringLiteral("Air Trigger");
    QString sensorType = QStringLiteral("Seismic Sensor Type");
};

struct LogOptions {
    bool inches = true;     // Units "IN"
    bool psiMb = false;     // psimb = 1
    QString instrumentCode; // "VX3" or "VX4"
    LogTexts texts;
};

// The entries of a checked log reply (hex text, from its header on) as the
// listing's lines between its head and end lines.
QString formatLogEntries(const QString &hexFromHeader, const LogOptions &options);

// "Downloading Event #12 (3/10)" and the like.
QString progressText(const QString &prefix, const QString &eventNo, int k, int m);

} // namespace vxlink
