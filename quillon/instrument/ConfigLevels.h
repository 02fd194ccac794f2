#pragma once
// The trigger and alarm levels of the configuration window as arithmetic:
// counts at the ADC resolution against levels in the units shown, the
// decoding of the record's level fields, the one-count spin rules, the
// checks of typed levels and their display forms. The levels a box shows
// carry the user's decimal separator, and a box's level is read back with it
// or a period (vb::FormatShown, vb::ValShown); the records keep their own
// form (ConfigBuild).
//
// B bits give full scale FS = 2^B / 2 counts and the smallest level
// MIN = 2^(B - 10) counts. Seismic: the range R = sensor code / gain / 100
// in/s, shown × V (the velocity factor); c = (L / V) × FS / R. Air: 5.12 mb
// at full scale, X = 5.12 / FS mb per count; dB = 20 log10(p / 2×10⁻⁷ mb).
// Counts are doubles throughout: 32768 at 16 bits holds and shows right.
// Whole counts round half to even.

#include "common/Units.h"
#include "quillon/instrument/ConfigRecord.h"

#include <QString>

#include <optional>

namespace instrument {

enum class AirUnit { None, Decibel, Millibar };

// The operation codes of a level slot; any other code is a spin step.
inline constexpr int AirTyped = -5, BitsChanged = -4, Typed = -3, ShowCounts = -2;

inline constexpr double FullScaleMb = common::AirFullScaleMb;
inline constexpr double MbRecordScale = 10000; // VX300 millibar levels: mb × 10000
inline constexpr double ReferenceMb = common::AirReferenceMb;
inline constexpr double LowestDb = 92, HighestDb = 148;

// Display patterns.
inline const QString SeismicPattern = QStringLiteral("##.00###");
inline const QString MillibarPattern = QStringLiteral("0.0000");
inline const QString DecibelPattern = QStringLiteral("##0");
inline const QString StepPattern = QStringLiteral("#.00###");
inline const QString OffText = QStringLiteral("N");

struct LevelScale {
    int bits = 0;
    double sampleKind = 0; // seismic sensor code
    double gain = 0;       // 4 high, 2 low
    double velFactor = 1;
    AirUnit air = AirUnit::None;

    double fullScale() const;  // FS
    double minimum() const;    // MIN
    double mbPerCount() const; // X
    double range() const;      // R, in/s
    double shownRange() const; // R × V
    bool usable() const;       // bits and range known
};

double mbFromDb(double db);
double dbFromMb(double mb);

// Seismic counts of a level in display units, unrounded, and back.
double seismicCounts(const LevelScale &s, double level);
double seismicLevel(const LevelScale &s, double counts);

// One slot's level as the window holds it: the counts and the box's text.
struct SlotLevel {
    double counts = 0;
    QString text;
};

// One conversion of a slot's level (the window's Set_Trigger_Level):
// code AirTyped, BitsChanged and Typed read current.text; ShowCounts takes
// `source` as counts; a step d moves current.counts (seismic, air in mb)
// or the number in current.text (air in dB) by the spin rules. Air in dB
// leaves the counts as they were.
SlotLevel setSeismicLevel(const LevelScale &s, int code, const SlotLevel &current,
                          double source = 0);
SlotLevel setAirLevel(const LevelScale &s, int code, const SlotLevel &current, double source = 0);

// The step labels: one seismic count, one air count ("1" in dB).
QString seismicStepText(const LevelScale &s);
QString airStepText(const LevelScale &s);

// The record's level fields. Slot 1 is the trigger, 2 and 3 the alarms.
// counts: the slot's counts to show by ShowCounts; text: a text the
// decoding writes itself (the VX400 alarm air boxes), in which case the
// counts go with the text (set from it in mb, unchanged in dB).
struct DecodedLevel {
    bool off = false;
    double counts = 0;
    std::optional<QString> text;
    bool keepCounts = false; // the slot's counts stay as they were (VX400 alarm air in dB)
};
// `mbRecord`: a VX300 record above firmware 1.54 with the air unit in mb
// holds millibar × 10000 instead of dB.
DecodedLevel decodeLevel(int slot, bool seismic, Model model, std::uint32_t value,
                         const LevelScale &s, bool mbRecord);

// The alarm type code t of a model (base b = 2 for the VX300, 1 for the
// VX400) as the list shows it, given whether the trigger boxes are off.
QString alarmTypeText(Model model, int code, bool seismicTriggerOff, bool airTriggerOff);

// The checks of a typed level before the box is left.
enum class Check { Accepted, Restored, Off, Rejected };
struct CheckResult {
    Check result = Check::Accepted;
    QString text;    // what the box holds afterwards
    QString message; // for Rejected
};
CheckResult checkSeismic(const LevelScale &s, const QString &typed, const QString &saved);
// Without a unit the value is taken without a range.
CheckResult checkAir(AirUnit unit, const QString &typed, const QString &saved);
inline const QString ValidationTitle = QStringLiteral("Validation error!");

// Weight per delay and distance as left: the nearest whole number, halves
// to even ("N" and other texts are 0).
QString wholeFieldText(const QString &text);

} // namespace instrument
