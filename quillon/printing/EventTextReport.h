#pragma once
// The plain-text block of one event in the summary listing (KRPExportSL's
// SLText). Every block begins with a line of 83 "-"; then, by the event in
// memory:
//   - the waveform block for a "0A" event and for every VX200 event: event
//     line, seismic and air trigger, battery, the R, T, V lines, the vector
//     sum when it is printed and the air line when the air graph is on;
//   - the calibration block for a "0D" event: its event line and the R, T, V,
//     vector-sum and air lines;
//   - the bar-graph block for a "0B" event: its event line and the R, T, V
//     lines with each channel's peak time, and the air line with its time;
//   - nothing more for any other type ("0C" among them);
//   - for a VX300/VX400 event file that could not be read (no type), one line
//     naming the file and saying so.
// Texts are looked up by number when the block is made; pattern texts take
// the user's decimal separator; air values are shown as Convert_Air_Units
// gives them (the psimb and Units settings).

#include "texts/TextNumbers.h"

#include <QString>

namespace printing {

// "File could not be read": the unreadable event's text of the listing and
// the summary report.
using texts::TextFileUnreadable;

// The velocity unit of the event in memory: "mg" for an acceleration event
// (Sample_Kind 51200), else "in/s" when Vel_Factor is 1, "mm/s" otherwise.
QString eventVelocityUnit();

// An air value (a level in dB when isDb, else a pressure in psi) as
// Convert_Air_Units shows it, with the user's decimal separator, "N " in
// place of a zero, and its unit: "120.0dBL", "N dBL", ".20mb".
QString airValueText(bool isDb, const QString &value);

// What a block depends on besides the event in memory.
struct TextReportOptions {
    bool vx200 = false;          // VXType "VX200": every event takes the waveform block
    bool printVectorSum = false; // Print_VS "Y"
    bool airLine = false;        // the second Graphs flag "S"
    // The options of the settings cache now.
    static TextReportOptions current();
};

// Appends the block of the event in memory, read from the file `fileName`.
void appendEventTextBlock(QString &listing, const TextReportOptions &options,
                          const QString &fileName);

// Appends the block of an event file that could not be read: the separator
// and "<file name>: File could not be read".
void appendUnreadableBlock(QString &listing, const QString &fileName);

} // namespace printing
