#pragma once
// Writing the configuration records to the instrument and the monitoring
// commands, as callers of the link exchange library.
//
// A record goes straight to the port, one character at a time with the
// window's events processed after each, not through the command transport.
// Before the main record the instrument is halted ("HLTx0000000016FF"
// framed by CR LF, then 2 s, and the halt's answer dropped). The answer is
// awaited within the reply time-out, then collected until no input waits
// after a 3 s pause, and decoded (quillon/instrument/WriteReply.h). A
// record is sent up to three times until its answer says 01. The modem
// record carries the modem unlock code: it goes out as a secret, so the
// port's trace shows only its length.
//
// Monitoring: the start "GMNx0000000018FF0A" (0B, 0C by mode) goes through
// the link exchange, whose first wait for a start is 30 s; the halt is
// written again about every 3 s, collecting between, until its
// acknowledgement is in the collected text or the time-out. The
// acknowledgements are searched as hex text; a collected text that is not
// hex text (raw bytes after a binary unlock) is hex-encoded first.

#include "link/Exchange.h"

#include <QString>

#include <functional>
#include <optional>

namespace instrument {

enum class WriteTarget { Main, Modem };

inline constexpr int WriteAttempts = 3;
inline constexpr double HaltPauseSeconds = 2;
inline constexpr double AnswerPauseSeconds = 3;
inline constexpr double HaltCycleSeconds = 3;
inline constexpr double StartTimeoutSeconds = 60;
inline constexpr double HaltTimeoutSeconds = 45;

inline const QString HaltRequest = QStringLiteral("HLTx0000000016FF");
inline const QString StartAckHex =
    QStringLiteral("474D4E78303130303030303032304646"); // GMNx0100000020FF
inline const QString HaltAckHex =
    QStringLiteral("484C5478303130303030303032304646"); // HLTx0100000020FF

// The status label after character i (from 1) of a record went out: a "*"
// every 10 characters, and the saved caption back after ten stars.
QString progressCaption(const QString &caption, const QString &saved, qsizetype i);

// The halt as it is written: CR LF, the request, CR LF.
QString haltCommand();
// The start request of a mode text ("Waveform" 0A, "BarGraph" 0B, "Combo"
// 0C, any other 0A), framed by CR LF; the transport appends CR.
QString startCommand(const QString &modeText);
// The acknowledgement's hex text anywhere in a collected text.
bool acknowledged(const QString &collected, const QString &ackHex);

// A VX300 in bar-graph mode records at 1024 samples per second only: the
// rate the write must set first, if the shown one differs.
std::optional<QString> barGraphRate(const QString &instrumentCode, const QString &modeText,
                                    const QString &rateText);

// Whether the write may reset the change marks: only when the instrument
// took the main record and, when it was sent, the modem record too;
// otherwise closing the window must still offer to write the edits.
bool writeTookEdits(bool mainAccepted, bool modemSent, bool modemAccepted);

struct WriteHooks {
    std::function<void(const QString &)> caption; // the link window's status label
    std::function<QString()> currentCaption;
    std::function<void()> showLink; // the link window shown, modeless
    std::function<void(int failures)>
        refused;                // after a refused attempt: "CRC failure count k of 3"
    double timeoutSeconds = 30; // the reply time-out (TDelay)
};

enum class WriteEnd { Accepted, Refused, Aborted, TimedOut };

struct WriteOutcome {
    WriteEnd end = WriteEnd::Refused;
    int attempts = 0;
    QString decoded; // the last attempt's decoded answer
};

// One record, up to three attempts. Aborted: common::Abort_Flag became
// "Yes"; TimedOut: no (whole) answer within the reply time-out; the flag
// is then "Yes" too.
WriteOutcome writeRecord(const vxlink::Line &line, WriteTarget target, const QString &recordText,
                         const WriteHooks &hooks);

enum class MonitorEnd { Acknowledged, Failed, Aborted, TimedOut };

// The start of monitoring in the mode shown; Failed when no acknowledgement
// came (also with the port closed).
MonitorEnd startMonitoring(const vxlink::Line &line, const QString &modeText);
// The halt cycles until the acknowledgement, the abort flag or the 45 s
// time-out (which sets the abort flag).
MonitorEnd haltMonitoring(const vxlink::Line &line, double timeoutSeconds = HaltTimeoutSeconds);

} // namespace instrument
