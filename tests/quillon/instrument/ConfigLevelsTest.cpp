// The level arithmetic: conversions by code, model, resolution and unit
// against closed forms, the decoding of the record's level fields, the spin
// rules at their edges, and the checks of typed levels.

#include "quillon/instrument/ConfigLevels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace instrument;

// 16 bits with a display full scale of 10 (sensor code 2000, gain 2, inches).
LevelScale scale16(AirUnit air = AirUnit::Millibar)
{
    // A default LevelScale is not usable, so the bits, code and gain must be set before anything
    // converts. The velocity factor keeps its default, which leaves the range at 10.
    LevelScale s;
    s.bits = 16;
    s.sampleKind = 2000;
    s.gain = 2;
    s.air = air;
    return s;
}

// The closed forms, written out independently.
double closedDb(double counts, double fs)
{
    // Counts become mb first, then 20 log10 of the ratio to 2e-7 mb: 1280 counts of 32768 are 0.2
    // mb, a ratio of 1e6, so 120 dB. Counts must be above zero for the logarithm.
    return 20 * std::log10(counts * 5.12 / fs / 2e-7);
}
double closedMb(double counts, double fs)
{
    return counts * 5.12 / fs;
}

TEST(Levels, ScaleQuantities)
{
    // The minimum is 1/512 of full scale at each resolution: 1, 4, 16 and 64 counts against 512,
    // 2048, 8192 and 32768. Powers of two are exact in a double, so plain equality is enough.
    for (int bits : {10, 12, 14, 16}) {
        LevelScale s = scale16();
        s.bits = bits;
        EXPECT_EQ(s.fullScale(), std::pow(2.0, bits) / 2);
        EXPECT_EQ(s.minimum(), std::pow(2.0, bits - 10));
    }
    EXPECT_DOUBLE_EQ(scale16().range(), 10);
    EXPECT_FALSE(LevelScale{}.usable());
}

TEST(Levels, ConversionsMatchTheClosedForms)
{
    const LevelScale s = scale16();
    // Tolerances are relative to the expected value, so the list starts at 1 count: zero would
    // leave no tolerance and no finite dB value.
    for (double counts : {1.0, 64.0, 1280.0, 4096.0, 32767.0, 32768.0}) {
        const double mb = closedMb(counts, s.fullScale());
        EXPECT_NEAR(counts * s.mbPerCount(), mb, 1e-9 * mb);
        EXPECT_NEAR(dbFromMb(counts * s.mbPerCount()), closedDb(counts, s.fullScale()),
                    1e-9 * closedDb(counts, 32768));
        EXPECT_NEAR(mbFromDb(dbFromMb(mb)), mb, 1e-9 * mb);
        EXPECT_NEAR(seismicCounts(s, seismicLevel(s, counts)), counts, 1e-9 * counts);
    }
}

TEST(Levels, TypedSeismicLevelAtSixteenBits)
{
    const LevelScale s = scale16();
    EXPECT_EQ(seismicStepText(s), QStringLiteral(".00031"));
    // 0.5 × 32768 / 10 is 1638.4. The counts round to 1638, and the text is then rebuilt from the
    // rounded counts, hence .49988 and not the typed 0.5.
    const SlotLevel typed = setSeismicLevel(s, Typed, {0, QStringLiteral("0.5")});
    EXPECT_EQ(typed.counts, 1638);
    EXPECT_EQ(typed.text, QStringLiteral(".49988"));
    EXPECT_EQ(setSeismicLevel(s, 1, {0, OffText}).text, QStringLiteral(".01953"))
        << "one step from off is MIN";
    // Full scale converts and shows: 32768 counts hold (no 16-bit overflow).
    const SlotLevel full = setSeismicLevel(s, Typed, {0, QStringLiteral("10")});
    EXPECT_EQ(full.counts, 32768);
    EXPECT_EQ(full.text, QStringLiteral("10.00"));
}

TEST(Levels, SpinRulesAtTheirEdges)
{
    const LevelScale s = scale16();
    const double min = s.minimum(), fs = s.fullScale();
    struct Case {
        double before;
        int step;
        double seismic, air;
    };
    // Going up from 0 jumps to the minimum of 64, and going down from 64 drops to 0, so no spin
    // stops at a level between. 65 goes down to 64 and not to off, and full scale is a ceiling.
    for (const Case &c : {Case{0, 1, min, min}, Case{min, -1, 0, 0}, Case{min + 1, -1, min, min},
                          Case{fs, 1, fs, fs}, Case{fs - 1, 1, fs, fs}, Case{1000, 0, 1000, 1000},
                          Case{0, -1, 0, 0}}) {
        // The text is passed empty, so these results can come only from the counts.
        EXPECT_EQ(setSeismicLevel(s, c.step, {c.before, {}}).counts, c.seismic)
            << c.before << " by " << c.step;
        EXPECT_EQ(setAirLevel(s, c.step, {c.before, {}}).counts, c.air)
            << c.before << " by " << c.step;
    }
    // 64 counts × 5.12 / 32768 is 0.01 mb, the lowest level above off, reached here from both
    // sides.
    EXPECT_EQ(setAirLevel(s, -1, {65, {}}).text, QStringLiteral("0.0100"));
    EXPECT_EQ(setAirLevel(s, 1, {0, OffText}).text, QStringLiteral("0.0100"));

    // In dB the text drives the spin, in whole steps from 92 to 148 with N below 92. The count of
    // 777 is an arbitrary marker that shows the counts pass through unchanged.
    const LevelScale db = scale16(AirUnit::Decibel);
    struct DbCase {
        const char *before;
        int step;
        const char *after;
    };
    for (const DbCase &c :
         {DbCase{"N", 1, "92"}, DbCase{"92", -1, "N"}, DbCase{"148", 1, "148"},
          DbCase{"120", 1, "121"}, DbCase{"120", -1, "119"}, DbCase{"N", -1, "N"}}) {
        const SlotLevel out = setAirLevel(db, c.step, {777, QLatin1String(c.before)});
        EXPECT_EQ(out.text, QLatin1String(c.after)) << c.before << " by " << c.step;
        EXPECT_EQ(out.counts, 777) << "dB leaves the counts";
    }
}

TEST(Levels, AirUnitChangeThereAndBack)
{
    // The text still holds the dB figure when the unit is already mb: 2e-7 × 10^(120/20) is 0.2
    // mb, and 0.2 × 32768 / 5.12 is 1280 counts. The next check converts that result back to 120.
    const SlotLevel mb = setAirLevel(scale16(AirUnit::Millibar), Typed, {0, QStringLiteral("120")});
    EXPECT_EQ(mb.counts, 1280);
    EXPECT_EQ(mb.text, QStringLiteral("0.2000"));
    EXPECT_EQ(setAirLevel(scale16(AirUnit::Decibel), Typed, mb).text, QStringLiteral("120"));
    EXPECT_EQ(setAirLevel(scale16(AirUnit::Decibel), Typed, {0, OffText}).text, OffText);
    // Off clears the stale count of 5.
    EXPECT_EQ(setAirLevel(scale16(AirUnit::Millibar), Typed, {5, OffText}).counts, 0);
}

TEST(Levels, ResolutionChangeKeepsTheShownLevel)
{
    LevelScale s = scale16();
    const SlotLevel at16 = setSeismicLevel(s, Typed, {0, QStringLiteral("0.5")});
    s.bits = 12;
    // 0.49988 × 2048 / 10 is about 102.375 and stays fractional, whereas a typed level is rounded
    // to whole counts.
    const SlotLevel at12 = setSeismicLevel(s, BitsChanged, at16);
    EXPECT_NEAR(at12.counts, 0.49988 * 2048 / 10, 1e-9) << "from the shown level, unrounded";
    EXPECT_EQ(at12.text, at16.text);
    EXPECT_EQ(s.minimum(), 4);
    EXPECT_EQ(seismicStepText(s), QStringLiteral(".00488"));
    EXPECT_EQ(setAirLevel(s, BitsChanged, {0, QStringLiteral("0.2")}).counts, 80)
        << "0.2 mb at 12 bits";
}

TEST(Levels, DecodingTheLevelFamily)
{
    // Raw 4000 becomes 1000 at 14 bits, a division by 4 or 2^(16 − 14). Slot 3 then loses one
    // count, which at raw 1 on the other model leaves 0.
    LevelScale vx400 = scale16();
    vx400.bits = 14;
    EXPECT_EQ(decodeLevel(1, true, Model::Vx400, 4000, vx400, false).counts, 1000);
    EXPECT_EQ(decodeLevel(3, true, Model::Vx400, 4000, vx400, false).counts, 999)
        << "alarm 2 stores one less";
    EXPECT_EQ(decodeLevel(3, true, Model::Vx300, 1, scale16(), false).counts, 0) << "shows N";

    // The same 1280 counts come from raw 120 read as dB and, with the last argument true, from raw
    // 2000 read as 0.2 mb.
    const LevelScale vx300 = scale16(AirUnit::Decibel);
    EXPECT_EQ(decodeLevel(1, false, Model::Vx300, 120, vx300, false).counts, 1280);
    EXPECT_EQ(decodeLevel(1, false, Model::Vx300, 2000, scale16(), true).counts, 1280)
        << "mb × 10000";
    EXPECT_EQ(decodeLevel(2, false, Model::Vx300, 2000, scale16(), true).counts, 1279);
    EXPECT_EQ(decodeLevel(3, false, Model::Vx300, 2000, scale16(), true).counts, 1279);
    EXPECT_EQ(decodeLevel(2, false, Model::Vx300, 120, vx300, false).counts, 1280)
        << "dB: no subtraction";

    // 4096 × 5.12 / 32768 is 0.64 mb, and 0.64 converts back to exactly 4096.
    const DecodedLevel mb =
        decodeLevel(2, false, Model::Vx400, 4096, scale16(AirUnit::Millibar), false);
    EXPECT_EQ(mb.text, QStringLiteral("0.64"));
    EXPECT_EQ(mb.counts, 4096) << "the counts follow the shown text";
    // The exact level is about 130.1 dB. Converting the shown 130 back would give roughly 4048
    // counts, so keepCounts tells the caller not to derive counts from this text. The scale named
    // vx300 serves here only as a 16-bit dB scale.
    const DecodedLevel db = decodeLevel(3, false, Model::Vx400, 4096, vx300, false);
    EXPECT_EQ(db.text, QStringLiteral("130"));
    EXPECT_TRUE(db.keepCounts);
    EXPECT_EQ(decodeLevel(1, false, Model::Vx400, 4096, scale16(), false).counts, 4096);

    for (std::uint32_t off : {OffCodeVx300, OffCodeVx400})
        for (int slot : {1, 2, 3})
            for (Model m : {Model::Vx300, Model::Vx400})
                EXPECT_TRUE(decodeLevel(slot, slot != 2, m, off, vx300, false).off);
}

TEST(Levels, AlarmTypesByModelAndTriggerBoxes)
{
    // Code 2 means Seismic on one model and Air on the other. A single type turns OFF when its own
    // trigger is off, Both only when the two are off, and codes 0 and 7 give OFF whatever the
    // triggers.
    struct Case {
        Model model;
        int code;
        bool seismicOff, airOff;
        const char *text;
    };
    for (const Case &c :
         {Case{Model::Vx300, 4, false, true, "Both"}, Case{Model::Vx300, 4, true, true, "OFF"},
          Case{Model::Vx400, 2, false, true, "OFF"}, Case{Model::Vx400, 2, false, false, "Air"},
          Case{Model::Vx300, 2, false, false, "Seismic"}, Case{Model::Vx400, 1, true, false, "OFF"},
          Case{Model::Vx300, 7, false, false, "OFF"}, Case{Model::Vx400, 7, false, false, "OFF"},
          Case{Model::Vx300, 0, false, false, "OFF"}})
        EXPECT_EQ(alarmTypeText(c.model, c.code, c.seismicOff, c.airOff), QLatin1String(c.text))
            << c.code;
}

TEST(Levels, ChecksOfTypedLevels)
{
    const LevelScale s = scale16();
    // An empty entry brings back the previous text, while text that is no number means off.
    EXPECT_EQ(checkSeismic(s, QString(), QStringLiteral("1.5")).text, QStringLiteral("1.5"));
    EXPECT_EQ(checkSeismic(s, QStringLiteral("abc"), QStringLiteral("1.5")).result, Check::Off);
    for (const char *bad : {"-1", "10.001"}) {
        const CheckResult r = checkSeismic(s, QLatin1String(bad), QStringLiteral("1.5"));
        EXPECT_EQ(r.result, Check::Rejected) << bad;
        EXPECT_EQ(r.text, QLatin1String(bad)) << "the typed text stays";
        // "0.###" keeps the point of a whole number: 10 shows as "10.".
        EXPECT_EQ(r.message.toStdString(), "Please enter a PPV value within 0 and 10..");
    }
    EXPECT_EQ(checkSeismic(s, QStringLiteral("10"), {}).result, Check::Accepted);
    // The limit scales with the velocity factor: 10 × 25.4 is 254, so 300 is rejected.
    LevelScale metric = s;
    metric.velFactor = 25.4;
    EXPECT_EQ(checkSeismic(metric, QStringLiteral("300"), {}).message.toStdString(),
              "Please enter a PPV value within 0 and 254..");

    // Unlike the seismic check, a rejected air level restores the previous text. Both limits of a
    // range count as inside it, as 5.12 shows below.
    const CheckResult db = checkAir(AirUnit::Decibel, QStringLiteral("91"), QStringLiteral("120"));
    EXPECT_EQ(db.result, Check::Rejected);
    EXPECT_EQ(db.text, QStringLiteral("120")) << "the previous text comes back";
    EXPECT_EQ(db.message, QStringLiteral("Please enter a dBL value within 92 and 148."));
    EXPECT_EQ(checkAir(AirUnit::Millibar, QStringLiteral("5.2"), {}).message,
              QStringLiteral("Please enter a mb value within 0 and 5.12."));
    EXPECT_EQ(checkAir(AirUnit::Millibar, QStringLiteral("5.12"), {}).result, Check::Accepted);
    EXPECT_EQ(checkAir(AirUnit::Decibel, QStringLiteral("x"), {}).result, Check::Off);
    // Without a unit no range applies: 300 would fail in both dB and mb.
    EXPECT_EQ(checkAir(AirUnit::None, QStringLiteral("300"), {}).result, Check::Accepted);
}

TEST(Levels, WeightAndDistanceRoundHalfToEven)
{
    // 12.5 goes down to 12 where rounding halves up would give 13. Only the first entry names
    // std::pair, because the list takes its element type from it. Text that is no number, or
    // empty, gives 0.
    for (auto [in, out] :
         {std::pair{"12.5", "12"}, {"13.5", "14"}, {"N", "0"}, {"", "0"}, {"376.4", "376"}})
        EXPECT_EQ(wholeFieldText(QLatin1String(in)), QLatin1String(out)) << in;
}

} // namespace
