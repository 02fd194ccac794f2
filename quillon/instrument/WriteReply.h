#pragma once
// The instrument's answer to a written record (UCM or UMM): the collected
// text decoded into characters, the verdict, and the message its status
// code stands for.
//
// The answer is the hex text of a frame whose direction field carries the
// status: 01 taken, 00 the request came back, any other code the setting
// refused or the reason. Decoding drops CR and LF, reads "000330" as
// "3033", and turns each pair of digits into one character (a last odd
// digit alone). A text that is not hex text (raw bytes after a binary
// unlock) is turned into hex text first.

#include "quillon/instrument/InstrumentFields.h"

#include <QString>

#include <optional>

namespace instrument {

QString decodeWriteAnswer(const QString &collected);

// Characters 5 and 6 of the decoded answer read as leading digits (none: 0).
int writeStatusCode(const QString &decoded);
inline bool writeAccepted(const QString &decoded)
{
    return writeStatusCode(decoded) == 1;
}

// What Report_Any_Errors shows for an answer.
enum class WriteVerdict { Request, Success, Refused };
struct WriteMessage {
    WriteVerdict verdict = WriteVerdict::Refused;
    QString message;
    QString title;
};
// The "No information available" message, also for any failure on the way.
WriteMessage noInformation();
WriteMessage writeMessage(const QString &decoded);

// After a successful write that carried an edited clock: the running
// instrument clock from the clock fields (month, day, year, hour, minute);
// nothing when they form no date or time.
std::optional<instrument::cfg::InstrumentClock>
clockAfterWrite(const QString &month, const QString &day, const QString &year, const QString &hour,
                const QString &minute);

} // namespace instrument
