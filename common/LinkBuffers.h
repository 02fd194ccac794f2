#pragma once
// Program-wide buffers of the instrument link, shared by every window that
// talks to an instrument.

#include <QDateTime>
#include <QString>

namespace common {

// The command the callers pass to the transport.
extern QString Command_Buffer;
// The reply being collected: raw bytes one character per byte (Latin-1,
// codes 0 to 255) or upper-case hexadecimal text, as the reply mode the
// link learnt at the unlock says.
// The event readers also empty and fill it: empty means no event is loaded.
extern QString Receive_Buffer;
// A VX200 event is in memory: every successful VX200 read sets it (a binary
// record too, which leaves Receive_Buffer empty); clearing the event and
// every VX200 instrument exchange clear it (clearVx200Exchange).
extern bool Event_Loaded;
// Empties Receive_Buffer for an instrument exchange, so no event counts as loaded.
inline void clearVx200Exchange()
{
    Receive_Buffer.clear();
    Event_Loaded = false;
}
// The last main configuration reply the configuration window read (hex
// text from its header on), kept for the record it writes back.
extern QString Reply_Copy;
// Date and time of the last receive event of the port.
extern QDateTime Last_Receive_Time;
// "Yes" or "No": the one cancellation signal of every long job.
extern QString Abort_Flag;

} // namespace common
