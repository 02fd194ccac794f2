// What the configuration window shows for a main record, decided without a
// window: units and sensor against every model, the controls each model
// enables, the remembered VX300 resolution, and the clock, air sensor and
// flash choices that follow the model.

#include "quillon/instrument/MainDisplay.h"

#include "common/Units.h"

#include <gtest/gtest.h>

namespace {

using namespace instrument;

constexpr std::uint32_t Geophone = 2048, Accelerometer = 51200;

MainDisplayContext inchesContext(const QString& units)
{
    MainDisplayContext c;
    c.units = units;
    c.now = QDateTime(QDate(2026, 12, 18), QTime(3, 45, 27));
    return c;
}

MainRecord recordOf(Model model, std::uint32_t sensor = Geophone)
{
    MainRecord r;
    r.model = model;
    r.sensorCode = sensor;
    return r;
}

TEST(MainDisplay, UnitsSensorsAndModelControlsAreIndependent)
{
    // Units other than IN and MM keep the factors in force, here metric.
    const common::UnitFactors metric = common::unitFactorsFor(QStringLiteral("IN"), QStringLiteral("MM"), {});
    struct Units {
        const char* setting;
        const char* geophone;       // the sensitivity shown
        double velFactor;
    } const units[] = {
        {"IN", "10.24 in", 1},
        {"MM", "260.096 mm", common::MmPerInch},
        {"", "260.096", common::MmPerInch},
    };
    struct Controls {
        Model model;
        bool vx400, nonVx300;
    } const models[] = {{Model::Vx300, false, false}, {Model::Vx400, true, true}, {Model::Other, false, true}};

    for (const Controls& m : models)
        for (const Units& u : units)
            for (const std::uint32_t sensor : {Geophone, Accelerometer}) {
                SCOPED_TRACE(testing::Message() << "model " << int(m.model) << " units '" << u.setting << "' sensor "
                                                << sensor);
                MainDisplayContext c = inchesContext(QString::fromLatin1(u.setting));
                c.factors = metric;
                const MainDisplay d = mainDisplay(recordOf(m.model, sensor), c);
                const bool accel = sensor == Accelerometer;
                // An accelerometer shows mg, whatever the units.
                EXPECT_EQ(d.sensitivity, accel ? QStringLiteral("256.00 mg") : QString::fromLatin1(u.geophone));
                EXPECT_DOUBLE_EQ(d.factors.Vel_Factor, accel ? 1 : u.velFactor);
                EXPECT_DOUBLE_EQ(d.factors.Dist_Factor, accel ? 1 : u.velFactor == 1 ? 1 : common::MetresPerFoot);
                EXPECT_EQ(d.sampleKind, int(sensor));
                EXPECT_EQ(d.vx400Controls, m.vx400);
                EXPECT_EQ(d.nonVx300Controls, m.nonVx300);
                EXPECT_EQ(d.enableAirWeighting, m.vx400);
                EXPECT_EQ(d.wrapChoiceEnabled, !m.vx400);
            }
}

TEST(MainDisplay, Vx300RemembersTheResolutionReadLast)
{
    struct Case {
        Model model;
        int bits, last;
        bool profile;
        int shown, remembered;
    } const cases[] = {
        {Model::Vx300, 0, 0, false, 16, 0},   // a written-back record before any read: 16 bits
        {Model::Vx300, 0, 12, false, 12, 12}, // the resolution read last stays
        {Model::Vx300, 14, 12, false, 14, 14},
        {Model::Vx300, 14, 12, true, 14, 12}, // a profile is not the instrument
        {Model::Vx400, 0, 12, false, 0, 12},  // only the VX300 fills in or remembers
        {Model::Vx400, 24, 12, false, 24, 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(k.model) << " bits " << k.bits << " last " << k.last);
        MainRecord r = recordOf(k.model);
        r.bits = std::uint8_t(k.bits);
        MainDisplayContext c = inchesContext(QStringLiteral("IN"));
        c.lastVx300Bits = k.last;
        c.showingProfile = k.profile;
        const MainDisplay d = mainDisplay(r, c);
        EXPECT_EQ(d.bits, k.shown);
        EXPECT_EQ(d.lastVx300Bits, k.remembered);
    }
}

TEST(MainDisplay, ModelDecidesAirSensorWeightingAndFlash)
{
    for (const Model model : {Model::Vx300, Model::Vx400}) {
        const bool vx400 = model == Model::Vx400;
        MainRecord r = recordOf(model);
        r.airSensorType = 2;
        r.airWeighting = 1;
        r.flashWrapping = 1;
        const MainDisplay d = mainDisplay(r, inchesContext(QStringLiteral("IN")));
        ASSERT_TRUE(d.airSensor);
        EXPECT_EQ(d.airSensor->type, vx400 ? QStringLiteral("Microphone - mb") : QStringLiteral("Normal - mb"));
        EXPECT_TRUE(d.airSensor->mb);
        EXPECT_EQ(d.airWeighting, vx400 ? 1 : 0);
        EXPECT_EQ(d.wrapButton, vx400 ? 1 : 0);
    }
    MainRecord legacy = recordOf(Model::Vx400);
    legacy.airSensorType = 0;
    EXPECT_EQ(mainDisplay(legacy, inchesContext("IN")).airSensor->type, QStringLiteral("Normal - legacy firmware dBL"));
    legacy.airSensorType = 7;
    EXPECT_FALSE(mainDisplay(legacy, inchesContext("IN")).airSensor);
}

TEST(MainDisplay, ClockModeAndFirmwareTexts)
{
    MainRecord r = recordOf(Model::Vx300);
    r.mode = 0x0B;
    r.status = 0x10;
    r.firmwareMajor = 1;
    r.firmwareMinor = 60;
    r.distance = 0;
    r.weight = 12345;  // 123.45 lb
    r.clock.digits = QString(18, QLatin1Char('0'));
    MainDisplay d = mainDisplay(r, inchesContext(QStringLiteral("IN")));
    // An all-zero clock is the PC's with seconds 0.
    EXPECT_EQ(d.clock.year, 26);
    EXPECT_EQ(d.clock.hour, 3);
    EXPECT_EQ(d.clock.second, 0);
    EXPECT_EQ(d.eventTime, QStringLiteral("03:45:00"));
    EXPECT_EQ(d.modeText, QStringLiteral("BarGraph"));
    EXPECT_EQ(d.greying, ModeGreying::BarGraph);
    EXPECT_FALSE(d.sampling);
    EXPECT_EQ(d.firmwareTitle, QStringLiteral("Firmware Version: 1.60"));
    EXPECT_TRUE(d.airUnitChoice);
    EXPECT_FALSE(d.preTriggerOffered);
    EXPECT_EQ(d.distance, QStringLiteral("N"));
    EXPECT_EQ(d.weight, QStringLiteral("123"));
    // A cable offers OFF for automatic monitoring, a modem 2 hours.
    MainDisplayContext modem = inchesContext(QStringLiteral("IN"));
    modem.serialLink = false;
    MainDisplayContext serial = modem;
    serial.serialLink = true;
    EXPECT_EQ(mainDisplay(r, serial).autoMonitor, QStringLiteral("OFF"));
    EXPECT_EQ(mainDisplay(r, modem).autoMonitor, QStringLiteral("2"));
    r.firmwareMajor = 0;
    d = mainDisplay(r, modem);
    EXPECT_TRUE(d.firmwareTitle.isEmpty());
    EXPECT_FALSE(d.airUnitChoice);
}

} // namespace
