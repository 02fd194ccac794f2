#pragma once
// The VX300/VX400 configuration records: the main record (DCM, 444 bytes),
// the modem record (DMM, 140 bytes) and the flash record (GFS, 40 bytes).
//
// One layout table gives every field's frame byte, width and the models
// that carry it; the decoders here, the record builders and the simulator
// all read positions from it. Frame bytes count from 0 at the header's
// first byte; data byte k is frame byte 16 + k; the last 4 bytes are the
// CRC-32.
//
// The records travel as hex text (two upper-case digits a byte). A frame
// is anchored by the first "4646" in the text, the header's closing "FF"
// (frame bytes 14 and 15); every read goes through the hex byte reader and
// fails at the text's end or at a digit that is no hex digit, so a short
// or damaged text never reads past its end. Numbers are unsigned, most
// significant byte first. Texts are one byte a character in Windows-1252
// and end at the first zero byte or at the field's end.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace instrument {

enum class Model : std::uint8_t { Vx300 = 1, Vx400 = 2, Other = 4 };
// "VX3" and "VX4" of the unlock; anything else is Other, which reads the
// VX300 positions.
Model modelOf(const QString &instrumentCode);

enum class Field : std::uint8_t {
    // main record
    Mode,
    Status,
    Clock,
    Distance,
    Weight,
    SampleRate,
    SensorCode,
    AirSensorType,
    Bits,
    AirWeighting,
    Channels,
    BarChannels,
    FirmwareMajor,
    FirmwareMinor,
    ChannelTable,
    SeismicTrigger,
    AirTrigger,
    RecordTime,
    Sensitivity,
    BarScale,
    BarInterval,
    SummaryInterval,
    Company,
    Operator,
    Location,
    Notes,
    TemperatureDrift,
    PreTrigger,
    AutoMonitor,
    AutoCalibration,
    ExternalTrigger,
    Rs232Power,
    Printer,
    PrintLanguage,
    FrequencyPlot,
    PrintedUnits,
    VectorSum,
    PlotStandard,
    Alarm1Type,
    Alarm2Type,
    Alarm1Seismic,
    Alarm1Air,
    Alarm2Seismic,
    Alarm2Air,
    Alarm1Duration,
    Alarm2Duration,
    TimerMode,
    TimerFrequency,
    TimerActive,
    TimerStart,
    TimerStop,
    FlashWrapping,
    BuildLetter,
    // modem record
    ModemOn,
    ModemUnlockCode,
    ModemInit,
    ModemDial,
    ModemReset,
    DialAttempts,
    DialMinutes,
    // flash record
    BytesUsed,
    BytesFree,
    WaveEventsLeft,
    BarHoursLeft,
    CalibrationsLeft,
    UsedPercent,
    FreePercent,
    FlashSpare,
};

struct FieldSpec {
    Field field;
    std::uint16_t offset; // frame byte
    std::uint8_t width;   // bytes
    std::uint8_t models;  // Model bits
};

inline constexpr std::uint8_t Both = std::uint8_t(Model::Vx300) | std::uint8_t(Model::Vx400);
inline constexpr std::uint8_t Vx300Only = std::uint8_t(Model::Vx300);
inline constexpr std::uint8_t Vx400Only = std::uint8_t(Model::Vx400);

inline constexpr std::size_t HeaderBytes = 16, CrcBytes = 4;
inline constexpr std::size_t MainFrameBytes = 444, ModemFrameBytes = 140, FlashFrameBytes = 40;
inline constexpr std::size_t ClockGroupBytes = 9, ChannelRows = 8, ChannelEntryBytes = 4;
inline constexpr std::size_t TextFieldBytes = 32, NotesFieldBytes = 102;

// clang-format off
inline constexpr std::array<FieldSpec, 60> MainLayout{{
    {Field::Mode, 16, 1, Both},            {Field::Status, 17, 1, Both},
    {Field::Clock, 20, 9, Both},           {Field::Distance, 32, 4, Both},
    {Field::Weight, 36, 4, Both},          {Field::SampleRate, 40, 2, Both},
    {Field::SensorCode, 42, 2, Both},      {Field::AirSensorType, 44, 2, Vx300Only},
    {Field::AirSensorType, 357, 1, Vx400Only},
    {Field::Bits, 46, 1, Both},            {Field::AirWeighting, 47, 1, Vx400Only},
    {Field::Channels, 48, 1, Both},        {Field::BarChannels, 49, 1, Vx300Only},
    {Field::BarChannels, 354, 1, Vx400Only},
    {Field::FirmwareMajor, 50, 1, Both},   {Field::FirmwareMinor, 51, 1, Both},
    {Field::ChannelTable, 52, 32, Both},   {Field::SeismicTrigger, 84, 4, Both},
    {Field::AirTrigger, 88, 4, Both},      {Field::RecordTime, 92, 4, Both},
    {Field::Sensitivity, 98, 2, Vx300Only}, {Field::Sensitivity, 356, 1, Vx400Only},
    {Field::BarScale, 100, 2, Vx300Only},  {Field::BarScale, 355, 1, Vx400Only},
    {Field::BarInterval, 102, 2, Both},    {Field::SummaryInterval, 104, 2, Both},
    {Field::Company, 106, 32, Both},       {Field::Operator, 138, 32, Both},
    {Field::Location, 170, 32, Both},      {Field::Notes, 202, 102, Both},
    {Field::TemperatureDrift, 304, 1, Vx400Only},
    {Field::PreTrigger, 304, 1, Vx300Only}, {Field::PreTrigger, 305, 1, Vx400Only},
    {Field::AutoMonitor, 344, 1, Both},    {Field::AutoCalibration, 345, 1, Both},
    {Field::ExternalTrigger, 346, 1, Both}, {Field::Rs232Power, 347, 1, Both},
    {Field::Printer, 348, 1, Both},        {Field::PrintLanguage, 349, 1, Both},
    {Field::FrequencyPlot, 350, 1, Both},  {Field::PrintedUnits, 351, 1, Both},
    {Field::VectorSum, 352, 1, Both},      {Field::PlotStandard, 353, 1, Both},
    {Field::Alarm1Type, 356, 1, Vx300Only}, {Field::Alarm2Type, 357, 1, Vx300Only},
    {Field::Alarm1Type, 358, 1, Vx400Only}, {Field::Alarm2Type, 359, 1, Vx400Only},
    {Field::Alarm1Seismic, 360, 4, Both},  {Field::Alarm1Air, 368, 4, Both},
    {Field::Alarm2Seismic, 376, 4, Both},  {Field::Alarm2Air, 384, 4, Both},
    {Field::Alarm1Duration, 392, 4, Both}, {Field::Alarm2Duration, 396, 4, Both},
    {Field::TimerMode, 404, 1, Both},      {Field::TimerFrequency, 405, 1, Both},
    {Field::TimerActive, 406, 2, Both},    {Field::TimerStart, 408, 9, Both},
    {Field::TimerStop, 420, 9, Both},      {Field::FlashWrapping, 432, 1, Vx300Only},
    {Field::BuildLetter, 433, 1, Both},
}};

inline constexpr std::array<FieldSpec, 7> ModemLayout{{
    {Field::ModemOn, 16, 4, Both},         {Field::ModemUnlockCode, 20, 2, Both},
    {Field::ModemInit, 22, 64, Both},      {Field::ModemDial, 86, 32, Both},
    {Field::ModemReset, 118, 16, Both},    {Field::DialAttempts, 134, 1, Both},
    {Field::DialMinutes, 135, 1, Both},
}};

inline constexpr std::array<FieldSpec, 8> FlashLayout{{
    {Field::BytesUsed, 16, 4, Both},       {Field::BytesFree, 20, 4, Both},
    {Field::WaveEventsLeft, 24, 2, Both},  {Field::BarHoursLeft, 26, 2, Both},
    {Field::CalibrationsLeft, 28, 2, Both}, {Field::UsedPercent, 30, 1, Both},
    {Field::FreePercent, 31, 1, Both},     {Field::FlashSpare, 32, 4, Both},
}};
// clang-format on

// The field's place for a model (Other reads the VX300 places); nullptr
// when the model does not carry it.
constexpr const FieldSpec *fieldSpec(Field field, Model model)
{
    const std::uint8_t placed = std::uint8_t(model == Model::Other ? Model::Vx300 : model);
    using Table = std::span<const FieldSpec>;
    for (Table table : {Table(MainLayout), Table(ModemLayout), Table(FlashLayout)})
        for (const FieldSpec &s : table)
            if (s.field == field && (s.models & placed))
                return &s;
    return nullptr;
}

// The hex text of a raw reply: each character's code as two upper-case
// digits (0x0A is "0A").
QString rawToHex(QStringView raw);

// Windows-1252 bytes of the record texts, both ways. A character the code
// page lacks is written as "?".
QString textFromCp1252(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> cp1252FromText(const QString &text);

// A frame held as hex text, anchored by its first "4646".
class FrameView {
public:
    explicit FrameView(QStringView hex);
    bool anchored() const { return anchor_ >= 0; }
    // The anchor as a position counted from 1 (29 when the text starts with
    // the header); 0 without one.
    qsizetype anchorPosition() const { return anchor_ + 1; }

    // Frame bytes [offset, offset + width) as a number; nothing when the
    // text ends first or a digit is no hex digit (also without an anchor).
    std::optional<std::uint64_t> number(std::size_t offset, std::size_t width) const;
    std::optional<std::vector<std::uint8_t>> bytes(std::size_t offset, std::size_t width) const;
    // The hex digits of the bytes, as they stand.
    std::optional<QString> digits(std::size_t offset, std::size_t width) const;

private:
    QStringView hex_;
    qsizetype anchor_ = -1; // 0-based index of "4646"
};

// A clock group: +0 year in the century, +1 month, +2 day, +5 hour,
// +6 minute, +7 second.
struct ClockGroup {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QString digits; // its 18 hex digits
    bool allZero() const;
    // The timer's "not set" forms: the first four digits "FFFF" or "0000".
    bool unset() const;
};

struct ChannelEntry {
    std::uint8_t type = 0, number = 0, options = 0; // entry bytes 0, 1, 2
};

// The main record as numbers and texts, with the model it was read for.
struct MainRecord {
    Model model = Model::Vx300;
    std::uint8_t mode = 0, status = 0;
    ClockGroup clock;
    std::uint32_t distance = 0, weight = 0; // × 100, feet and pounds
    std::uint32_t sampleRate = 0, sensorCode = 0, airSensorType = 0;
    std::uint8_t bits = 0, airWeighting = 0, channels = 0, barChannels = 0;
    std::uint8_t firmwareMajor = 0, firmwareMinor = 0;
    std::array<ChannelEntry, ChannelRows> channelTable{};
    std::uint32_t seismicTrigger = 0, airTrigger = 0;
    std::uint32_t recordTime = 0, sensitivity = 0, barScale = 0, barInterval = 0,
                  summaryInterval = 0;
    QString company, operatorName, location, notes;
    std::uint8_t temperatureDrift = 0, preTrigger = 0;
    std::uint8_t autoMonitor = 0, autoCalibration = 0, externalTrigger = 0, rs232Power = 0,
                 printer = 0;
    std::uint8_t printLanguage = 0, frequencyPlot = 0, printedUnits = 0, vectorSum = 0,
                 plotStandard = 0;
    std::uint8_t alarm1Type = 0, alarm2Type = 0;
    std::uint32_t alarm1Seismic = 0, alarm1Air = 0, alarm2Seismic = 0, alarm2Air = 0;
    std::uint32_t alarm1Duration = 0, alarm2Duration = 0; // × 100, seconds
    std::uint8_t timerMode = 0, timerFrequency = 0;
    std::uint32_t timerActive = 0;
    ClockGroup timerStart, timerStop;
    std::uint8_t flashWrapping = 0;
    std::uint8_t buildLetter = 0;
};

struct ModemRecord {
    std::uint32_t onOff = 0; // 1 = on
    std::uint32_t unlockCode = 0;
    QString init, dial, reset;
    std::uint8_t attempts = 0, minutes = 0;
};

struct FlashRecord {
    std::uint32_t bytesUsed = 0, bytesFree = 0;
    std::uint32_t waveEventsLeft = 0, barHoursLeft = 0, calibrationsLeft = 0;
    std::uint8_t usedPercent = 0, freePercent = 0;
};

// The decoders: nothing when the text has no anchor or ends before a field
// the model carries (or holds a non-hex digit there). Header and CRC are
// the callers' to check.
std::optional<MainRecord> decodeMain(QStringView hex, Model model);
std::optional<ModemRecord> decodeModem(QStringView hex);
std::optional<FlashRecord> decodeFlash(QStringView hex);

// The level fields' off codes, "00001FFF" and "0000EFFF".
inline constexpr std::uint32_t OffCodeVx300 = 0x1FFF, OffCodeVx400 = 0xEFFF;
inline bool isOffCode(std::uint32_t level)
{
    return level == OffCodeVx300 || level == OffCodeVx400;
}

} // namespace instrument
