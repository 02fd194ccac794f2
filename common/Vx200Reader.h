#pragma once
// Readers of VX200 event files: the packed record (.VXB), the binary record
// (.ETC) and the event text (.ETB and names beginning "EVENT" or "EPRVE").
// Layouts: docs/formats.md, "VX200 files".

#include <QByteArray>
#include <QString>

namespace common {

// The length of one packed record: a .VXB file begins with one, and a
// download reply carries exactly one before its prompt.
inline constexpr int VxbRecordSize = 15000;

// Reads Current_File into the event in memory after Clear_Event_Data; the
// kind follows the name's last three characters ("ETC", "VXB", anything
// else event text). For the packed record and event text the event's text
// is left in Receive_Buffer. Parse errors are skipped field by field.
// Returns 0, or 7 when the file cannot be opened or read, 9 when it is not
// of its kind (the event then stays cleared); a .VXB shorter than one packed
// record is not.
int Read_VX200_Event();

// Unpacks a packed record (its first 15000 bytes) into event text, ending
// with the bytes 255, 170, 26. With maxChars > 0 unpacking stops once that
// many characters are out (no end bytes then).
QByteArray unpackVxbRecord(const QByteArray &record, int maxChars = 0);

// Parses event text into the event in memory (cleared by the caller).
void parseVx200Text(const QByteArray &text, bool summaryOnly);

} // namespace common
