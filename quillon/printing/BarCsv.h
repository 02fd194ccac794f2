#pragma once
// The CSV of one bar-graph event ("0B"), written into the caller's open
// device: a header block, the column headings and one line per summary
// interval (kind "Summary") or per bar interval (kind "Detail"); any other
// kind writes the header block alone. The caller adds the two closing lines
// and writes the file whole.
//
// The summary lines come from a flat image of the event file: a .VXC file
// itself, a .VXZ or .VX4 file converted by the library into a temporary
// file of this writer's own in the work folder (removed again), a .VXH
// file's hexadecimal text as the reader left it. The walk looks for the
// marker EE CC CC EE on bytes: the first one in the event block opens the
// sequence, each later one closes one interval summary (the 200 bytes
// before it), up to the first missing marker or the end of the event block.
//
// Where the file differs from the plain reading of its layout:
//   - a text's double quote is doubled and CR or LF become blanks;
//   - markers are found on byte boundaries only;
//   - an event whose flat image cannot be made gets no summary lines and
//     counts as not exported, never an image of another event;
//   - the record duration is counted from the start and end stamps;
//   - line 9 of the summary kind gives the summary interval (minutes),
//     followed by "Count: " and the number of summary intervals;
//   - a zero air count gives an empty dB cell (and an empty millibar cell);
//   - the A-weighting adds the gain of IEC 61672 (a positive gain raises
//     the level);
//   - 1 g is 386.0886 in/s^2; mb per psi 68.94757.

#include <QString>

class QIODevice;

namespace printing {

// Writes the bar-graph CSV of the event in memory (read from Current_File)
// for the report kind `choice`. False when the kind is "Summary" and no
// flat image of the event could be made: the device then holds the header
// and headings only, and the file is not to be written.
bool writeBarCsv(QIODevice &out, const QString &choice);

// The A-weighted level of an air level in dB at a frequency in Hz (0 for
// none: unweighted), in the pattern "###.0" with the user's decimal
// separator; 0 when the weighting changes the level's sign.
QString Format_Bar_Value(double level, double frequency);

} // namespace printing
