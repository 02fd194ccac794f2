/*
 * Converts trigger and alarm levels between ADC counts and the text of a level box, and decodes
 * the record's raw level fields. LevelScale supplies the arithmetic; setSeismicLevel and
 * setAirLevel take a slot's counts and text with an operation code and return a new pair, leaving
 * their input as it was. decodeLevel turns a raw field into counts or text for such a slot. Zero
 * counts stand for off and show as OffText. No state is kept between calls, so the caller holds
 * each slot and passes it in again.
 */
#include "quillon/instrument/ConfigLevels.h"

#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"

#include <cmath>

namespace instrument {

namespace {

constexpr double Vx400SeismicScale = 65536; // VX400 seismic levels: counts on a 16-bit scale
constexpr double Vx400AirScale = 32768;     // VX400 air levels

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, so std::round, which gives 3 for the
// first, is no replacement.
double whole(double v)
{
    return vb::Round(v);
}

// The number a pattern shows, read back.
double shown(double v, const QString &pattern)
{
    // Formatting and parsing again rounds to the pattern's decimals: 0.02004 with "0.0000" comes
    // back as 0.02.
    return vb::Val(vb::Format(v, pattern));
}

QString seismicText(const LevelScale &s, double counts)
{
    return counts == 0 ? OffText : vb::FormatShown(seismicLevel(s, counts), SeismicPattern);
}

QString millibarText(const LevelScale &s, double counts)
{
    return counts == 0 ? OffText : vb::FormatShown(counts * s.mbPerCount(), MillibarPattern);
}

QString decibelTextOfMb(double mb)
{
    // The zero test also keeps 0 away from log10, which would give minus infinity.
    return mb == 0 ? OffText : vb::FormatShown(dbFromMb(mb), DecibelPattern);
}

// The spin rules on a candidate n: within MIN..FS it holds (air: 0 too),
// below MIN it is off, and one count up from off is MIN; past FS nothing moves.
double stepped(const LevelScale &s, double before, int d, bool zeroHolds)
{
    const double n = before + d;
    const double min = s.minimum();
    double counts = before;
    if ((n >= min || (zeroHolds && n == 0)) && n <= s.fullScale())
        counts = n;
    if (n < min)
        counts = 0;
    // Has to follow the test for n below MIN, which has just set 0. At 16 bits MIN is 64: off
    // stepped up gives n = 1 and jumps to 64, 64 stepped down gives 63 and goes off, and 32768
    // stepped up stays.
    if (n == 1)
        counts = min;
    return counts;
}

QString decibelStepped(const QString &text, int d)
{
    // Off text reads as 0, so a step up gives n = 1 and lands on 92, while 92 stepped down gives
    // 91 and turns off. Up from 148 or down from off, the text is returned unchanged.
    const double n = vb::ValShown(text) + d;
    if (n >= LowestDb && n <= HighestDb)
        return vb::CStrShown(n);
    if (n == 1)
        return vb::CStrShown(LowestDb);
    if (n == LowestDb - 1)
        return OffText;
    return text;
}

} // namespace

double LevelScale::fullScale() const
{
    return std::pow(2.0, bits) / 2;
}
double LevelScale::minimum() const
{
    // 4^((B - 10) / 2) equals 2^(B - 10): 4 counts at 12 bits, 64 at 16. Below 10 bits it rounds
    // to 0.
    return whole(std::pow(4.0, (bits - 10) / 2.0));
}
double LevelScale::mbPerCount() const
{
    return FullScaleMb / fullScale();
}
double LevelScale::range() const
{
    // A gain of 0 gives range 0 instead of a division by zero, and usable() is then false. A code
    // of 4000 at gain 4 gives 10 in/s.
    return gain == 0 ? 0 : sampleKind / gain / 100;
}
double LevelScale::shownRange() const
{
    return range() * velFactor;
}
bool LevelScale::usable() const
{
    return bits > 0 && range() > 0;
}

double mbFromDb(double db)
{
    return std::pow(10.0, db / 20) * ReferenceMb;
}
double dbFromMb(double mb)
{
    return 20 * std::log10(mb / ReferenceMb);
}

double seismicCounts(const LevelScale &s, double level)
{
    // Without a range or a velocity factor there is nothing to divide by, and the level comes out
    // as off. With R = 10, V = 1 and 16 bits, a level of 5 gives 5 × 32768 / 10 = 16384 counts.
    if (s.range() <= 0 || s.velFactor == 0)
        return 0;
    return level / s.velFactor * s.fullScale() / s.range();
}

double seismicLevel(const LevelScale &s, double counts)
{
    return counts / s.fullScale() * s.range() * s.velFactor;
}

// The text is rebuilt from the new counts in every case, so a typed level comes back as the level
// of its nearest count. Codes -4 to -2 are operations here and cannot serve as spin steps.
SlotLevel setSeismicLevel(const LevelScale &s, int code, const SlotLevel &current, double source)
{
    SlotLevel out = current;
    switch (code) {
    case BitsChanged:
        // Not rounded, unlike Typed, so the level shown survives a change of resolution even where
        // it falls between two counts.
        out.counts = seismicCounts(s, vb::ValShown(current.text));
        break;
    case Typed:
        out.counts = whole(seismicCounts(s, vb::ValShown(current.text)));
        break;
    case ShowCounts:
        out.counts = source;
        break;
    default:
        out.counts = stepped(s, current.counts, code, false);
        break;
    }
    out.text = seismicText(s, out.counts);
    return out;
}

// In mb the counts lead and the text is rebuilt from them; in dB, and with no unit set, only the
// text changes and the counts pass through.
SlotLevel setAirLevel(const LevelScale &s, int code, const SlotLevel &current, double source)
{
    SlotLevel out = current;
    if (s.air == AirUnit::Millibar) {
        switch (code) {
        case AirTyped:
        case BitsChanged:
            out.counts = whole(vb::ValShown(current.text) / s.mbPerCount());
            break;
        case Typed:
            // Typed takes the text as dB: 100 dB is 0.02 mb, which at 16 bits (0.00015625 mb per
            // count) gives 128 counts. Off text reads as 0 dB, a tiny fraction of a count, and
            // rounds to 0, so off stays off.
            out.counts = whole(mbFromDb(vb::ValShown(current.text)) / s.mbPerCount());
            break;
        case ShowCounts:
            out.counts = whole(source);
            break;
        default:
            out.counts = stepped(s, current.counts, code, true);
            break;
        }
        out.text = millibarText(s, out.counts);
        return out;
    }
    switch (code) {
    case AirTyped:
    case BitsChanged:
        break;
    case Typed:
        // The opposite conversion: the text is taken as mb, so 0.02 becomes 100, and off text
        // reads as 0 and stays off.
        out.text = decibelTextOfMb(vb::ValShown(current.text));
        break;
    case ShowCounts:
        out.text = decibelTextOfMb(source * s.mbPerCount());
        break;
    default:
        out.text = decibelStepped(current.text, code);
        break;
    }
    return out;
}

QString seismicStepText(const LevelScale &s)
{
    return vb::FormatShown(s.range() / s.fullScale() * s.velFactor, StepPattern);
}

QString airStepText(const LevelScale &s)
{
    if (s.air == AirUnit::Millibar)
        return vb::FormatShown(s.mbPerCount(), StepPattern);
    return vb::FormatShown(1, DecibelPattern);
}

namespace {

// How the members of the level family differ (slot 1 the trigger, 2 and 3
// the alarms).
struct LevelFamily {
    int slot;
    bool seismic;
    double seismicLess;    // counts stored one less (alarm 2 seismic)
    double mbLess;         // VX300 millibar counts one less (alarm air)
    const char *mbPattern; // the millibar value's rounding
    bool vx400Text;        // the VX400 alarm air boxes get a text, not counts
};

constexpr LevelFamily Families[] = {
    {1, true, 0, 0, "", false}, {1, false, 0, 0, "0.0000", false},
    {2, true, 0, 0, "", false}, {2, false, 0, 1, "0.00000", true},
    {3, true, 1, 0, "", false}, {3, false, 0, 1, "0.00000", true},
};

const LevelFamily &familyOf(int slot, bool seismic)
{
    for (const LevelFamily &f : Families)
        if (f.slot == slot && f.seismic == seismic)
            return f;
    // An unknown slot gets the first row, the seismic trigger, so that row must stay first.
    return Families[0];
}

DecodedLevel vx400AlarmAirText(const LevelScale &s, double a)
{
    DecodedLevel d;
    const double counts = a / Vx400AirScale * s.fullScale();
    if (s.air == AirUnit::Millibar) {
        d.text = vb::CStrShown(counts * s.mbPerCount());
        // The counts are taken from the text just written, not from the raw value, so that box and
        // slot agree.
        d.counts = whole(vb::ValShown(*d.text) / s.mbPerCount());
    } else {
        // The reference passes through single precision, so the quotient can differ in its last
        // digits from the one in dbFromMb.
        const double reference = double(float(ReferenceMb));
        d.keepCounts = true;
        d.text = vb::FormatShown(
            20 * std::log10((counts * FullScaleMb / s.fullScale()) / reference), DecibelPattern);
    }
    return d;
}

} // namespace

DecodedLevel decodeLevel(int slot, bool seismic, Model model, std::uint32_t value,
                         const LevelScale &s, bool mbRecord)
{
    DecodedLevel d;
    // Tested first, since an off code put through the scaling below would come out as a level.
    if (isOffCode(value)) {
        d.off = true;
        return d;
    }
    const LevelFamily &f = familyOf(slot, seismic);
    const double v = value;
    if (seismic) {
        // A VX400 value goes from a scale of 65536 to one of 2^B: 1024 gives 64 counts at 12 bits
        // and stays 1024 at 16. The result is not rounded and may be fractional.
        d.counts = (model == Model::Vx400 ? v / Vx400SeismicScale * std::pow(2.0, s.bits) : v) -
                   f.seismicLess;
        return d;
    }
    if (model == Model::Vx400) {
        if (f.vx400Text)
            return vx400AlarmAirText(s, v);
        d.counts = whole(v / Vx400AirScale * s.fullScale());
        return d;
    }
    if (mbRecord)
        d.counts = whole(
            shown(v / MbRecordScale, QString::fromLatin1(f.mbPattern)) / s.mbPerCount() - f.mbLess);
    else
        d.counts = whole(mbFromDb(v) / s.mbPerCount());
    return d;
}

// A single type shows only while its own trigger is on, but Both needs just one of the two. The
// base shifts the meaning: code 3 is Air on a VX300 and Both on a VX400.
QString alarmTypeText(Model model, int code, bool seismicTriggerOff, bool airTriggerOff)
{
    const int b = model == Model::Vx400 ? 1 : 2;
    if (code == b && !seismicTriggerOff)
        return QStringLiteral("Seismic");
    if (code == b + 1 && !airTriggerOff)
        return QStringLiteral("Air");
    if (code == b + 2 && !(seismicTriggerOff && airTriggerOff))
        return QStringLiteral("Both");
    return QStringLiteral("OFF");
}

CheckResult checkSeismic(const LevelScale &s, const QString &typed, const QString &saved)
{
    if (typed.isEmpty())
        return {Check::Restored, saved, {}};
    if (!vb::IsNumericShown(typed))
        return {Check::Off, OffText, {}};
    // Both sides are narrowed to float, so a typed limit that differs from the computed range only
    // beyond single precision still passes.
    const float v = float(vb::ValShown(typed));
    if (v < 0 || v > float(s.shownRange()))
        return {Check::Rejected, typed,
                QStringLiteral("Please enter a PPV value within 0 and ") +
                    vb::FormatShown(s.shownRange(), QStringLiteral("0.###")) + QLatin1Char('.')};
    return {Check::Accepted, typed, {}};
}

CheckResult checkAir(AirUnit unit, const QString &typed, const QString &saved)
{
    if (typed.isEmpty())
        return {Check::Restored, saved, {}};
    if (!vb::IsNumericShown(typed))
        return {Check::Off, OffText, {}};
    if (unit == AirUnit::None)
        return {Check::Accepted, typed, {}};
    const bool db = unit == AirUnit::Decibel;
    // In dB a typed 0 is rejected, as the range starts at 92; in mb it is accepted. A rejected
    // entry gives way to the saved text, whereas checkSeismic leaves the typed one in the box.
    const double low = db ? LowestDb : 0, high = db ? HighestDb : FullScaleMb;
    const float v = float(vb::ValShown(typed));
    if (v < float(low) || v > float(high))
        return {Check::Rejected, saved,
                QStringLiteral("Please enter a %1 value within %2 and %3.")
                    .arg(db ? QStringLiteral("dBL") : QStringLiteral("mb"), vb::CStrShown(low),
                         vb::CStrShown(high))};
    return {Check::Accepted, typed, {}};
}

QString wholeFieldText(const QString &text)
{
    return vb::CStr(whole(vb::ValShown(text)));
}

} // namespace instrument
