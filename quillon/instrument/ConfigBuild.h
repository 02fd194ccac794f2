#pragma once
// The three configuration records built from the configuration window's
// field values: the main record (UCM, 444 bytes), the modem record (UMM,
// 140 bytes) and the flash record (GFS, 40 bytes, kept in profiles only).
//
// The builders work on a plain value the window fills (ConfigFields) and
// never touch a control. The main record's checks and corrections run at
// fixed points of the frame order; the first refusal ends the build, and
// the corrections made up to it are returned either way, so the window can
// show them. Every number is checked against its field before it is
// written: a text that is no number, or a value the field cannot hold
// (or, where the field's list is the instrument's limit, a value outside
// that list), refuses the build naming the field; a value is never cut.
//
// Record texts: the plain 16-character header, the body as upper-case hex
// digits, the CRC-32 as 8 digits, CR LF (the flash record carries its
// header as hex digits too). Texts go as Windows-1252 bytes.

#include "quillon/instrument/ConfigLevels.h"
#include "quillon/instrument/ConfigRecord.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace instrument {

inline constexpr int ComboFieldCount = 55; // cmbFields 0..54

// Which of the window's boxes a correction or a refusal is about.
struct FieldRef {
    enum Kind {
        Combo,
        Seismic,
        Air,
        Distance,
        Weight,
        ModemUnlock,
        ModemString,
        Other
    } kind = Other;
    int index = 0; // cmbFields, txtEST/txtEAT or Text7 index
    bool operator==(const FieldRef &) const = default;
};

struct Correction {
    FieldRef field;
    QString text; // what the box holds afterwards
};

// Tab numbers of TabStrip1, from 1.
namespace tab {
inline constexpr int Graph = 1, Parameters = 2, Alarm = 3, Timer = 4, Printer = 5, Modem = 6,
                     Profiles = 7;
}

struct Refusal {
    QString message;
    QString title;
    int tab = 0; // 0: no tab comes forward
    FieldRef field;
};

// What the builders read: the field texts, option choices, window members
// and the shared values of the last configuration read.
struct ConfigFields {
    QString instrumentCode;                         // "VX3" or "VX4"
    std::array<QString, ComboFieldCount> combo;     // cmbFields
    QString mode;                                   // sys(0)
    QString status;                                 // sys(2)
    QString channels;                               // sys(5)
    QString bitsShown;                              // sys(7)
    QString bits;                                   // cmbBits
    QString changeDT;                               // txtChangeDT
    QString distance, weight;                       // DistField, WPDField
    std::array<QString, 4> seismic, air;            // txtEST, txtEAT (1 trigger, 2-3 alarms)
    QString company, operatorName, location, notes; // Text4, Text2, Text3, Text1
    int barChannels = 0;                            // Option5(2) Both 0, (3) Seismic 1, (4) Air 2
    AirUnit airUnit = AirUnit::Decibel;             // optdBL / optmb
    bool aWeighting = false;                        // optawayt(1)
    bool sensitivityHigh = false;                   // optSAMP(0)
    bool temperatureDrift = false;                  // optDRIFT(0)
    bool externalTrigger = false;                   // optExtTrig(0)
    bool rs232Power = false;                        // optRS232(0)
    bool printer = false;                           // Option1(0)
    bool vectorSum = false;                         // Option5(0)
    bool imperial = true;                           // Option3(0)
    bool frequencyPlot = false;                     // Option4(0)
    bool timerEnabled = false;                      // Option2(0)
    bool timerDisabled = true;                      // Option2(1)
    bool flashWrapping = false;                     // FlashOnOff(0)
    QString timerActive;                            // auto(3)
    QString firmwareMajor, firmwareMinor;           // Firmware_Major, Firmware_Minor
    double sampleKind = 0, gainSetting = 0;
    double velFactor = 1, weightFactor = 1, distFactor = 1;
    QString replyCopy; // Reply_Copy: hex text of the last main reply
    // The modem tab.
    bool modemOn = false; // ModemOnOff(0)
    QString modemUnlock;
    std::array<QString, 3> modemStrings; // Text7(0) init, (1) dial, (2) reset
    // Label7(11) used, (12) free, (13) wave events, (14) bar hours, (15) calibrations.
    std::array<QString, 5> flashCaptions;
};

struct BuildResult {
    bool ok = false;
    QString recordText; // the record, or as far as it got before a refusal
    QString workText;   // the work file's content (UCM.TXT, UMM.TXT); empty for the flash record
    std::optional<Refusal> refusal;
    std::vector<Correction> corrections;
};

// The firmware version as a single-precision number of "major.minor".
float firmwareVersion(const QString &major, const QString &minor);

BuildResult buildMainRecord(const ConfigFields &f);
BuildResult buildModemRecord(const ConfigFields &f);
BuildResult buildFlashRecord(const ConfigFields &f);

// The fields with the corrections applied.
ConfigFields corrected(ConfigFields f, const std::vector<Correction> &corrections);

// The VX400 air count of a dB level: rounded to hundredths, then raised to
// the next whole number when anything remains.
double vx400AirCountOfDb(double db);

// The work files in the work folder, written under a temporary name and
// renamed, readable by their owner only.
inline const QString MainWorkFile = QStringLiteral("UCM.TXT");
inline const QString ModemWorkFile = QStringLiteral("UMM.TXT");
bool writeWorkFile(const QString &name, const QString &text);

// The plain headers and their hex forms.
inline const QString MainRecordHeader = QStringLiteral("UCMx000000044400");
inline const QString ModemRecordHeader = QStringLiteral("UMMx000000014000");
inline const QString FlashRecordHeaderHex = QStringLiteral("47465378303130303030303034304646");
inline constexpr qsizetype MainRecordChars = 874, ModemRecordChars = 266, FlashRecordChars = 82;

// The fixed refusal texts.
inline const QString BothTriggersOffMessage =
    QStringLiteral("Both triggers can not be set to zero.");
inline const QString UnlockLengthMessage =
    QStringLiteral("Modem Unlock code MUST be 4 numbers in length!");
inline const QString UnlockDigitsMessage = QStringLiteral("Modem Unlock code MUST be all NUMBERS!");

} // namespace instrument
