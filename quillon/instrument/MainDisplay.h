#pragma once
// What the configuration window shows for a decoded main record: the unit
// factors and the sensor, the controls each model enables, the resolution
// (a VX300 remembers the one read last), the mode, clock, air sensor and the
// texts of the list fields. A pure function of the record and its context;
// the window applies the result in the order its controls react to it.

#include "common/EventRecord.h"
#include "quillon/instrument/ConfigRecord.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace instrument {

// What the display depends on besides the record.
struct MainDisplayContext {
    QString units;                 // the settings' units, "IN" or "MM"
    common::UnitFactors factors;   // the factors in force before
    bool serialLink = false;       // the link is a cable ("Serial")
    int lastVx300Bits = 0;         // the resolution of the VX300 read last; 0 before any
    bool showingProfile = false;   // a profile's records are shown, not the instrument's
    QDateTime now;                 // the PC's clock
};

// The greying the mode text asks for.
enum class ModeGreying { None, Waveform, BarGraph };

struct AirSensorDisplay {
    QString type;   // sys(4)
    bool mb = false;  // millibar; otherwise dBL
};

struct MainDisplay {
    // Units and seismic sensor: an accelerometer shows mg with unit factors.
    common::UnitFactors factors;
    QString sensitivity;  // sys(3), e.g. "10.24 in"
    int sampleKind = 0;   // the sensor code
    bool highSensitivity = false;
    int gainSetting = 2;  // 4 high, 2 normal

    // The controls each model enables.
    bool vx400Controls = false;     // resolution list, pre-trigger and their labels
    bool nonVx300Controls = false;  // external trigger, drift, RS232 and their labels
    bool enableAirWeighting = false;  // the VX400 enables the air weighting; others leave it as it is

    // Resolution: the bits shown, and the VX300 resolution to remember.
    int bits = 0;
    int lastVx300Bits = 0;
    int airWeighting = 0;  // the weighting button chosen: 1 for the record's weighting 1 on a VX400

    QString modeText;  // sys(0)
    ModeGreying greying = ModeGreying::None;
    bool sampling = false;

    // The instrument clock; an all-zero clock is the PC's, seconds 0.
    ClockGroup clock;
    QString eventDate, eventTime;  // as the event header holds them

    std::optional<AirSensorDisplay> airSensor;  // none for an unknown type: left as it is

    // Firmware: its number, the frame title (empty for none) and what it offers.
    double firmware = 0;
    QString firmwareTitle;
    bool airUnitChoice = false;  // the mb/dBL choice is shown
    bool preTriggerOffered = false;

    QString distance, weight;  // "N" for none
    QString summaryInterval, summaryLabel;
    QString barScale, preTrigger, autoMonitor, autoCalibration, printLanguage, plotStandard, timerFrequency;

    // Flash wrapping: button (0) for the record's 1, button (1) otherwise;
    // a VX400 gets button (1) with button (0) disabled.
    bool wrapChoiceEnabled = true;
    int wrapButton = 1;

    QString buildTip;
};

MainDisplay mainDisplay(const MainRecord& r, const MainDisplayContext& context);

// A four-digit year text ("2021") of a two-digit year.
QString yearText(int year);

} // namespace instrument
