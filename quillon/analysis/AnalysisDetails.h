#pragma once
// The analysis window's details panel without the window: every text, caption
// and colour that ShowDetail and ShowBarDetail write for the event in memory,
// and the rules of the distance and charge edits.
//
// Distance and charge are shown and written back with the same factors:
// shown = stored x Dist_Factor (Weight_Factor), written = typed / factor.
// Typed numbers are read by their leading number with a period (vb::Val).

#include <QString>

#include <array>
#include <optional>

namespace analysis {

struct PanelTexts {
    QString caption; // the window caption
    QString LText, TText, VText;
    std::optional<QString> AText; // unset: the box keeps its text
    QString SampleRate;
    QString SeismicTrigger;
    std::optional<long> seismicTriggerColour; // unset: the colour stays as it is
    QString AcousticTrigger;
    QString LastCal;
    QString DD; // duration
    QString MCharge, DBlast;
    QString Label17, Label18;        // beside AcousticTrigger and SeismicTrigger
    std::optional<QString> Label11;  // beside MCharge; unset: kept
    std::array<QString, 4> comments; // company, location, operator, notes
};

// The panel of a waveform event ("0A", "0D") and of a bar-graph event
// ("0B"). An empty Velocity_Unit first becomes Units & "/s" in the event.
PanelTexts waveformPanelTexts();
PanelTexts barPanelTexts();

// The two edited values.
enum class EditedValue { Distance, Charge };

// Typing limits of Comments(0..3).
inline constexpr std::array<int, 4> CommentLengths{30, 30, 30, 100};

// The box text of a stored value: the value times the factor, "#####", and
// the unit of the Units setting ("ft"/"lb" for "IN", else "m"/"kg"); "N/A"
// when the stored text is not a number.
QString shownValue(const QString &stored, EditedValue which, const QString &units, double factor);

// The stored text of a typed one: its leading number (the user's decimal
// separator or a period) divided by the factor, "#####" (empty for 0).
QString storedValue(const QString &typed, double factor);

// The largest number the box keeps for the Units setting; none for a
// setting other than "IN" and "MM".
std::optional<double> upperLimit(EditedValue which, const QString &units);

// The box text once the box has lost the focus: the leading number (typed with
// the user's separator or a period) as a plain number with the user's
// separator, raised to 0 and cut to the upper limit.
QString textOnLeaving(const QString &typed, EditedValue which, const QString &units);

} // namespace analysis
