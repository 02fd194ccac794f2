#pragma once
// The waveform CSV of one event ("0A", "0C", "0D" and every VX200 event):
// the details block, the peak lines, the column headings and one line per
// sample, written into the caller's open device. The caller adds the two
// closing lines and writes the file whole.
//
// Lines follow the suite's CSV line writer (common/CsvLines.h); pattern
// texts and numbers joined into texts take the user's decimal separator,
// bare numbers a period. Where the file differs from the plain reading of
// its layout:
//   - a text's double quote is doubled and CR or LF become blanks;
//   - the VX200 headings name the six columns its lines hold;
//   - VX200 samples are counts x 4/512 x gain in in/s, shown in the display
//     unit (x 25.4 and "(mm/s)" when it is millimetres), so no combination
//     of file and display unit writes zeros;
//   - the accelerations take the exact g (386.0886 in/s^2) and full pi;
//   - the half-cycle lengths come from the suite's one half-cycle pass
//     (common/CsvHalfCycles.h), counted back from each half cycle's peak.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace common {
class CsvLines;
}

namespace printing {

// The units of a waveform CSV: whether the display unit is millimetres, the
// velocity unit u after a velocity heading or value (" (in/s)", " (mm/s)",
// " mg" for an acceleration event) and the displacement unit du (" in",
// " mm"). A VX300/VX400 file is in inches; a VX200 file in its File_Units.
struct WaveUnits {
    bool millimetres = false;
    QString u, du;
};
WaveUnits waveUnitsOfEvent();

// The in/s of a VX200 count times the factor to the display unit.
double vx200SampleFactor();

// Whether the event in memory takes the VX300/VX400 sample lines (VXType
// "VX300" or a VX400 event), else the VX200 lines.
bool vx300Samples();

// Writes the whole waveform CSV of the event in memory, closing lines aside.
void writeWaveformCsv(QIODevice &out);

// The VX300/VX400 sample lines, with the half-cycle frequency texts.
void Write_Wave_Samples(common::CsvLines &out);

} // namespace printing
