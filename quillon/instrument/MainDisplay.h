#pragma once
// What the configuration window shows for a decoded main record: the unit
// factors and the sensor, the controls each model enables, the resolution
// (a VX300 remembers the one read last), the mode, clock, air sensor, the
// firmware and what it offers, the trigger and alarm levels, the timer and
// the texts of the list fields. A pure function of the record and its
// context; the window applies the result in the order its controls react to
// it.

#include "common/EventRecord.h"
#include "quillon/instrument/ConfigLevels.h"
#include "quillon/instrument/ConfigRecord.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace instrument {

// What the display depends on besides the record.
struct MainDisplayContext {
    QString units;                   // the settings' units, "IN" or "MM"
    common::UnitFactors factors;     // the factors in force before
    bool serialLink = false;         // the link is a cable ("Serial")
    int lastVx300Bits = 0;           // the resolution of the VX300 read last; 0 before any
    bool showingProfile = false;     // a profile's records are shown, not the instrument's
    QDateTime now;                   // the PC's clock
    AirUnit airUnit = AirUnit::None; // the air unit chosen before (the mb and dBL buttons)
};

// The greying the mode text asks for.
enum class ModeGreying { None, Waveform, BarGraph };

struct AirSensorDisplay {
    QString type;    // sys(4)
    bool mb = false; // millibar; otherwise dBL
};

// The list fields' texts of a clock group: month name, day, four-digit year,
// hour, minute.
struct ClockTexts {
    QString month, day, year, hour, minute;
};

// How one slot's level is shown. An off alarm slot shows "N" with 0 counts
// as it is; otherwise the slot takes the decoded counts and text, if any,
// and a converted slot is then expressed in the scale's units (ShowCounts).
// Neither counts nor text: the slot keeps what it holds (an unknown
// model's air level, a VX400 alarm air level in dB keeps its counts).
struct LevelShowing {
    bool offText = false;
    std::optional<double> counts;
    std::optional<QString> text;
    bool convert = false;
};

// One conversion of a slot's level as the window keeps it, its counts and
// box text: none when the scale cannot express it (no resolution yet, or a
// seismic level without a range) and the slot stays as it is. Air counts are
// kept whole, and only in mb.
std::optional<SlotLevel> convertedLevel(const LevelScale &s, bool seismic, int code,
                                        const SlotLevel &current, double source = 0);

// The slot's level after a showing: `before` is what it holds at that moment.
// `textShown`: the box gets the level's text; `converted`: a conversion ran
// (the slot's spins come to rest).
struct ShownLevel {
    SlotLevel level;
    bool textShown = false;
    bool converted = false;
};
ShownLevel showLevel(const LevelShowing &how, bool seismic, const LevelScale &s,
                     const SlotLevel &before);

struct MainLevels {
    LevelScale scale; // the scale of the display: its resolution, sensor, gain, factor and air unit
    // Slots 1-3 (0 unused): 1 the trigger, 2 and 3 the alarms.
    std::array<LevelShowing, 4> seismic, air;
    int alarm1Type = 0, alarm2Type = 0; // the record's alarm type codes
    Model model = Model::Vx300;

    // An alarm's type text (alarm 1 or 2), given the trigger boxes' texts
    // once the trigger levels are shown.
    QString alarmType(int alarm, const QString &seismicTrigger, const QString &airTrigger) const;
};

struct TimerDisplay {
    int modeButton = 1;          // Option2: (0) for the record's timer mode 1
    bool fieldsGreyed = false;   // the timer's fields are disabled (the timer is off)
    bool stopDateGreyed = false; // a one-time timer has no stop date
    ClockTexts start, stop;      // an unset group shows 1 January 2000, 12:01
};

struct MainDisplay {
    // Units and seismic sensor: an accelerometer shows mg with unit factors.
    common::UnitFactors factors;
    QString sensitivity; // sys(3), e.g. "10.24 in"
    int sampleKind = 0;  // the sensor code
    bool highSensitivity = false;
    int gainSetting = 2; // 4 high, 2 normal

    // The controls each model enables.
    bool vx400Controls = false;    // resolution list, pre-trigger and their labels
    bool nonVx300Controls = false; // external trigger, drift, RS232 and their labels
    bool enableAirWeighting =
        false; // the VX400 enables the air weighting; others leave it as it is

    // Resolution: the bits shown, and the VX300 resolution to remember.
    int bits = 0;
    int lastVx300Bits = 0;
    int airWeighting = 0; // the weighting button chosen: 1 for the record's weighting 1 on a VX400

    QString modeText; // sys(0)
    ModeGreying greying = ModeGreying::None;
    bool sampling = false;

    // The instrument clock; an all-zero clock is the PC's, seconds 0.
    ClockGroup clock;
    QString eventDate, eventTime; // as the event header holds them
    ClockTexts clockTexts;

    // The channel table's rows up to the count, at most its eight: type,
    // number and options as two hex digits each.
    std::vector<std::array<QString, 3>> channelRows;
    int barChannelsButton = 2; // Option5: (3) one channel, (4) two, (2) otherwise

    std::optional<AirSensorDisplay> airSensor; // none for an unknown type: left as it is

    // Firmware: its number, the frame title (empty for none) and what it offers.
    double firmware = 0;
    QString firmwareTitle;
    bool firmwarePage = false;  // the firmware page stays: the record names a major version
    bool airUnitChoice = false; // the mb/dBL choice is shown
    bool preTriggerOffered = false;

    MainLevels levels;
    QString alarm1Time, alarm2Time;
    TimerDisplay timer;
    // A VX400 shows its temperature drift (the record's value); other models leave it.
    std::optional<std::uint32_t> vx400Drift;

    QString distance, weight; // "N" for none
    QString summaryInterval, summaryLabel;
    QString barScale, preTrigger, autoMonitor, autoCalibration, printLanguage, plotStandard,
        timerFrequency;

    // Flash wrapping: button (0) for the record's 1, button (1) otherwise;
    // a VX400 gets button (1) with button (0) disabled.
    bool wrapChoiceEnabled = true;
    int wrapButton = 1;

    QString buildTip;
};

MainDisplay mainDisplay(const MainRecord &r, const MainDisplayContext &context);

// A four-digit year text ("2021") of a two-digit year.
QString yearText(int year);

} // namespace instrument
