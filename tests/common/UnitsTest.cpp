// Air-unit conversion and the display factors, against hand-computed values;
// the value of a hexadecimal text and the GPS line of the event in memory.
#include "common/Units.h"
#include "common/EventRecord.h"
#include "common/GpsLine.h"
#include "common/HexValue.h"
#include "common/SettingsCache.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

using namespace common;

namespace {
// Stores the setting that chooses the pressure unit in the table below: "0" for psi, kPa or dBL,
// "1" for mb.
void psimb(const char *v)
{
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                    QStringLiteral("psimb"), QString::fromLatin1(v));
}
} // namespace

TEST(Units, AirConversions)
{
    struct Case {
        const char *psimb;
        const char *units;
        bool dB;
        const char *in;
        const char *out;
        const char *unit;
    };
    // The leading zero is dropped and the number of decimals differs by case. For 0.5 psi, 0.5 x
    // 6.894757 = 3.4473785 gives "3.4474"; 140 dB is 10^7 x 20 uPa = 200 Pa = 2 mb. A level of
    // "<80" stays as text in dBL but becomes ".00" in mb.
    const Case cases[] = {
        // 1 psi = 6.894757 kPa = 68.94757 mb
        {"0", "IN", false, "0.0145", ".01450", "psi"},
        {"0", "IN", false, "0.00003625", ".0000363", "psi"},
        {"0", "MM", false, "1", "6.8948", "kPa"},
        {"0", "MM", false, "0.5", "3.4474", "kPa"},
        {"0", "IN", true, "142", "142.0", "dBL"},
        {"0", "IN", true, "<80", "<80", "dBL"},
        {"1", "IN", false, "1", "68.9476", "mb"},
        {"1", "MM", false, "0.0145", ".9997", "mb"},
        // 120 dB = 10^6 x 20 uPa = 20 Pa = 0.2 mb
        {"1", "IN", true, "120", ".20", "mb"},
        {"1", "IN", true, "140", "2.00", "mb"},
        {"1", "IN", true, "<80", ".00", "mb"},
    };
    for (const auto &c : cases) {
        psimb(c.psimb);
        Settings_Cache.Units = QString::fromLatin1(c.units);
        // The unit starts with a text no row expects, so each conversion has to write it.
        QString value = QString::fromLatin1(c.in), unit = QStringLiteral("x");
        Convert_Air_Units(c.dB, value, unit);
        EXPECT_EQ(value, QLatin1String(c.out)) << c.psimb << c.units << c.in;
        EXPECT_EQ(unit, QLatin1String(c.unit)) << c.psimb << c.units << c.in;
    }
    // The last rows leave "1" in the stored setting, which would change the unit for whatever
    // reads it next.
    psimb("0");
}

TEST(Units, DisplayFactorsAreExact)
{
    // The factors multiply a value in the first unit to give the second: 1 in is 25.4 mm, 1 ft is
    // 0.3048 m.
    setUnitFactors(QStringLiteral("IN"), QStringLiteral("MM"));
    EXPECT_DOUBLE_EQ(Unit_Factors.Vel_Factor, 25.4);
    EXPECT_DOUBLE_EQ(Unit_Factors.Dist_Factor, 0.3048);
    EXPECT_DOUBLE_EQ(Unit_Factors.Weight_Factor, 0.45359237);
    EXPECT_NEAR(Unit_Factors.Air_Factor, 6.894757, 1e-6);
    setUnitFactors(QStringLiteral("MM"), QStringLiteral("IN"));
    EXPECT_DOUBLE_EQ(Unit_Factors.Vel_Factor * 25.4, 1.0);
    // Relies on the call before it: the MM to IN factors must still be in place.
    setUnitFactors(QStringLiteral("MM"), QStringLiteral("XX")); // unknown pair: unchanged
    EXPECT_DOUBLE_EQ(Unit_Factors.Vel_Factor * 25.4, 1.0);
    setUnitFactors(QStringLiteral("IN"), QStringLiteral("IN"));
    EXPECT_DOUBLE_EQ(Unit_Factors.Vel_Factor, 1.0);
    EXPECT_NEAR(psiToDb(0.03712), 142.14, 0.01); // 1024 air counts
    // Zero has no logarithm, so the level is given as 0.
    EXPECT_EQ(psiToDb(0), 0);
}

TEST(Units, DecibelsReferToTwentyMicropascal)
{
    // p0 = 20 uPa = 2e-7 mb = 2.9007548e-9 psi
    struct Case {
        double psi, dB;
    };
    // Ten times the pressure adds 20 dB, as the first two rows show. For 1 psi, 20 x log10(1 /
    // 2.9007548e-9) is 170.750.
    const Case cases[] = {
        {2.9007547546e-9, 0}, {2.9007547546e-8, 20}, {0.0145, 133.977},
        {0.03712, 142.142},   {1, 170.750},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(psiToDb(c.psi), c.dB, 0.001) << c.psi;
    EXPECT_EQ(psiToDb(-1), 0);
}

TEST(HexValue, ReadsFromTheLastDigitAndLeavesTheConversionResult)
{
    // A named variable, because the call also changes its argument to capitals; the value is left
    // in Conversion_Result as well.
    QString t = QStringLiteral("0fff");
    EXPECT_EQ(Hex_To_Dec(t), 4095);
    EXPECT_EQ(t, QLatin1String("0FFF"));
    EXPECT_EQ(Conversion_Result, 4095);
    EXPECT_EQ(Hex_To_Dec(QStringLiteral("0800")), 2048);
    // Above the range of a signed 32-bit integer, so the result needs a wider type.
    EXPECT_EQ(Hex_To_Dec(QStringLiteral("FFFFFFFF")), 4294967295.0);
    // G adds nothing but holds the units place, so the 1 counts as 16.
    EXPECT_EQ(Hex_To_Dec(QStringLiteral("1G")), 16); // a foreign character still takes its place
    EXPECT_EQ(Hex_To_Dec(QString()), 0);
}

TEST(GpsLine, PositionAndTimeFromTheHeader)
{
    // The header is shared, so GPS values from an earlier test have to go before the empty case is
    // checked.
    Clear_Event_Data();
    // Starts non-empty to show that the call empties it when there is no position.
    QString position = QStringLiteral("x");
    EXPECT_TRUE(GPS_Text(position).isEmpty());
    EXPECT_TRUE(position.isEmpty());
    EventHeader &h = Event_Header;
    h.GPS_Position_Text = QStringLiteral("fix");
    h.GPS_Lat_Deg = 51;
    h.GPS_Lat_Min = 7;
    h.GPS_Lat_Frac = 0.25;
    // S and W turn into minus signs in the text; the degrees themselves stay positive.
    h.GPS_Lat_Hemisphere = QStringLiteral("S");
    h.GPS_Lon_Deg = 3;
    h.GPS_Lon_Min = 30;
    h.GPS_Lon_Frac = 0.5;
    h.GPS_Lon_Hemisphere = QStringLiteral("W");
    h.GPS_Year = 2021;
    h.GPS_Month = 3;
    h.GPS_Day = 9;
    h.GPS_Hour = 8;
    h.GPS_Minute = 5;
    h.GPS_Second = 1;
    const QString all = GPS_Text(position);
    EXPECT_EQ(position, QLatin1String("GPS Coordinates: -51 07.0.25, -03 30.0.5"));
    // The call also fills GPS_Line, on one line, while the returned text puts CR LF between
    // position and time.
    EXPECT_EQ(h.GPS_Line, position + QStringLiteral("@ UTC: 2021/03/09 08:05:01"));
    EXPECT_EQ(all, position + QStringLiteral("\r\n@ UTC: 2021/03/09 08:05:01"));
}
