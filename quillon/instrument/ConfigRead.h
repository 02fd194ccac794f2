#pragma once
// The configuration read dialogue below the window: each of the three
// records (main, modem, flash) with its request, the hex key its reply is
// found by, three tries and its CRC rule, as a caller of the link exchange.
//
// Before its requests a record sends CR LF straight on the port (the main
// record only with the carrier held: without it the read is aborted). The
// flash record then drops what input is pending, for at most the reply
// time-out. Replies are turned into hex text by the reply mode, cut before
// their header and after the frame's end that the header gives, so either
// reply form leaves the same text in common::Receive_Buffer. A main reply
// of firmware major 0 is accepted unchecked when it holds its whole frame.
// An accepted reply goes to its scratch file in the work folder, written
// under a temporary name and readable by its owner only (the modem record
// carries the modem unlock code, and the port's trace masks that reply).

#include "link/Exchange.h"

#include <QString>

#include <functional>

namespace instrument {

enum class RecordKind { Main, Modem, Flash };

struct RecordRead {
    RecordKind kind;
    const char *request;   // handed to the transport, which appends CR
    const char *searchKey; // hex text of the reply's first six characters
    const char *mnemonic;  // the CRC check's
    qsizetype frameBytes;
    const char *scratchName; // in the work folder
};
const RecordRead &recordRead(RecordKind kind);

// The exchange of one record: 3 tries, hex text, the CRC rule. A main
// reply's firmware major digits go to *firmwareMajor ("01" without header).
vxlink::Request configRequest(RecordKind kind, QString *firmwareMajor = nullptr);

// The status line while the record is read.
QString readingText(RecordKind kind);
// The notice after a failed try: "CRC failure count n of 3".
QString failureNotice(int failures);
inline const QString CrcFailureMessage =
    QStringLiteral("CRC failure retrieving remote configuration.");

// The hex text from its header on, ending where the header's length says
// (a shorter text is kept whole).
QString cutToFrame(const QString &hexFromHeader, RecordKind kind);

// Writes the reply as one line ended by CR LF to the record's scratch file.
bool writeScratch(RecordKind kind, const QString &reply);

enum class ReadOutcome { Accepted, Failed, Aborted, TimedOut };

struct ReadHooks {
    std::function<void(const QString &)> status; // the status line's text
    std::function<void()> armTimer;              // the reply time-out, for the first request only
    std::function<void()> stopTimer;
    std::function<void(int failures)> failedTry; // after each failed request
    std::function<bool()> timerFired;            // the time-out ended the read
    double timeoutSeconds = 30;                  // TDelay: bounds the flash read's discard
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Failed;
    int failures = 0;
    QString firmwareMajor; // main record: frame byte 50's digits, "01" without header
};

// Reads one record. Afterwards common::Receive_Buffer holds the reply from
// its header on (cut at the frame's end when accepted); the main record
// also leaves it in common::Reply_Copy after success and after failure.
ReadResult readRecord(const vxlink::Line &line, RecordKind kind, const ReadHooks &hooks);

// The line's port when it is open, else null.
serial::CommPort *openPort(const vxlink::Line &line);

} // namespace instrument
