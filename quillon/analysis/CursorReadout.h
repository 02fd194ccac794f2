#pragma once
// CursorReadout: the values of the event in memory under the analysis
// window's pointer, and the texts the window shows for them.
//
// In readout mode the status bar's four panels show them; in hover mode the
// picture under the pointer shows its own value as its tooltip. What each
// picture shows differs by mode and event kind; panels() and tooltip() give
// the whole table, so the window only puts the texts where they go.
//
// Numbers go out with the user's decimal separator.

#include <QString>

#include <array>
#include <optional>

namespace analysis {

enum class WavePicture { LWave, TWave, VWave, AWave };

// Status-bar panel alignments, as the panel codes.
enum class PanelAlignment { Left = 0, Centre = 1, Right = 2 };

struct PanelText {
    QString text;
    std::optional<PanelAlignment> alignment; // set only where the text asks for one
};
// Panels 1 to 4 (radial, transverse, vertical, air); empty: the panel keeps its text.
using StatusPanels = std::array<std::optional<PanelText>, 4>;

// The sample (or bar record) under x on a picture `width` wide, for the
// window first..last on display: (first - 1) + (last - first + 1) * x / width,
// rounded to a whole number with halves away from zero. Empty for an index of
// 0 or less and for a picture of no width; above the last sample drawn or the
// last one held it is that sample.
std::optional<int> cursorIndex(double x, double width, double first, double last, int lastHeld);

// Samples (or bar records) the event in memory holds.
int heldSamples();

// Seismic value of a count: count x Vel_Factor / (ADC_Counts / 2) x
// Sample_Kind / 100 / Gain_Setting (the count as given).
double seismicValue(double count);

// Air level of an air count in dB: 20 log10(s / 2e-7), s = |a| x 5.12 /
// (ADC_Counts / 2) in single precision; empty for a count of 0.
std::optional<double> airLevelDb(double count);

// The air reading as shown: its value and unit from Convert_Air_Units ("<80"
// for a count of 0).
struct AirReading {
    QString value; // with the user's separator
    QString unit;
    bool zero = false; // the value reads as 0 or is not a number: the zero rule shows "N "
};
AirReading airReading(double count);

// Milliseconds from the trigger of waveform sample `index`.
double sampleMilliseconds(int index);

// Move_Line: the x the left (37) and right (39) arrow keys move the cursor
// to, one scale unit from Cursor_X (empty reads as 0); other keys do nothing.
std::optional<float> arrowKeyX(int keyCode, const std::optional<float> &cursorX);

class CursorReadout {
public:
    // The readout at x on a picture `width` wide over the window first..last
    // of the event in memory; empty when there is none (an index of 0 or
    // less, no width, a zero Sample_Rate, ADC_Counts or Gain_Setting, no bar
    // records, or an event of no known kind).
    static std::optional<CursorReadout> at(double x, double width, double first, double last);

    int index() const { return index_; }
    bool barGraph() const { return bar_; }

    // Readout mode: the panels the pointer on `picture` sets.
    StatusPanels panels(WavePicture picture) const;
    // Hover mode: the tooltip of `picture`; empty when it shows none.
    std::optional<QString> tooltip(WavePicture picture) const;

private:
    int index_ = 0;
    bool bar_ = false;
    QString time_;                    // "####0" ms for a waveform, the clock for a bar graph
    QString unit_;                    // Units in lower case
    std::array<double, 3> seismic_{}; // R, T, V values (waveform: of the absolute counts)
    std::int32_t airCount_ = 0;
    AirReading air_;

    QString seismicText(int channel, const QString &letter, bool formatted) const;
    QString barSeismicText(const QString &label) const;
    QString airText(bool zeroRule) const;
    QString intervalSuffix() const;
};

} // namespace analysis
