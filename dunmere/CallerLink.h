#pragma once
// The automatic caller's own reading of the instrument's replies and of its modem, as
// pure functions: the reply collector's rule set, the CRC check of the identification
// and summary frames, the dial result table and the checks of the modem commands that
// come from the call database.
//
// Frames as the caller holds them: in binary reply form ("B") the reply has been turned
// into hex text, so a frame of L bytes is 2L characters ending in the CRC's 8 digits. In
// hex form ("H") the instrument sends the first L - 4 bytes as hex text and the CRC as 4
// raw bytes, or (older firmware) all L bytes as hex text; the check takes either.

#include "link/ReplyCollector.h"
#include "link/ReplyFrame.h"
#include "link/modem/ModemReplies.h"

#include <QString>
#include <QStringList>

namespace dunmere {

// The CRC closing a frame, in bytes.
inline constexpr qsizetype CrcBytes = vxlink::FrameCrcBytes;

// The collector's rules for the caller: the length is read once 20 characters are in,
// as the leading decimal digits of the 8 characters 6 places after the first occurrence
// of the reply's mnemonic (characters 5 to 12 when it is not there, as in hex form,
// where the reply then ends by silence); an event reply is at its completion point when
// it ends in CR LF, holds "DEMx01" (or its hex text "44454D783031") and is at least as
// long as the frame length its header names.
const vxlink::CollectorRules &callerRules();

// Check_CRC as a pure test: the frame of the GAD ("47414478") or DQS ("445153783031")
// header in buffer carries its correct CRC (vxlink::checkFrame; in reply mode "H" the CRC
// as 8 hex digits or as its 4 raw bytes). A frame that does not fit in the buffer, or is
// shorter than header and CRC, fails.
bool frameCrcPasses(const QString &buffer, bool isGad, const QString &replyMode);
// "CRC failure # " & pass & " of 2" (GAD), "Summary CRC failure # " & pass & " of 3".
QString crcFailureLine(bool isGad, int pass);

// The line the caller logs for a modem result (without its " @ " & time): the no dial
// tone text for "NO DIAL TONE" and "NO DIALTONE", "Carrier dropped" for "NO CARRIER", the
// busy text for "BUSY"; empty for a result the caller does not stop the dial on.
QString dialFailureLine(vxlink::DialOutcome outcome);

// The dial's reading of what the modem said so far, in the order of the shared reply
// table (link/modem/ModemReplies.h): one line to log for each failing result and whether
// the dial has ended.
struct DialReading {
    QStringList lines;
    bool failed = false;
    bool connected = false;
};
DialReading readDialText(const QString &modemText);

// The phone number as dialled: every "//" removed.
QString dialledNumber(const QString &graphPhone);
// A GraphPhone holds only digits, blanks and * # , W P T ! @ - ( ) / (any letter case).
bool isValidPhone(const QString &graphPhone);
// A ModemINIT is one line of printable characters.
bool isValidModemInit(const QString &modemInit);
// "Invalid phone number or modem init for " & serial & " - call not placed @ " & time.
QString invalidCommandLine(const QString &serial, const QString &time);

} // namespace dunmere
