#pragma once
// The GPS line of the event in memory: its position and time as one text,
// from the GPS fields of its header.

#include <QString>

namespace common {

// Builds the GPS position text into `Position` and GPS_Line (position then
// time) from the GPS fields of the event; returns position, CR LF, time.
// An event without a position gives empty texts.
QString GPS_Text(QString &Position);

} // namespace common
