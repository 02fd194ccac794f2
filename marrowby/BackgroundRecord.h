#pragma once
// The background service's one event in memory: its fields, kinds and reset values (the
// service's own, not those of the event data in common), and its reset. The reader
// (BackgroundEvent.h) fills its fields from the summary, the record decoder
// (EventDecoder.h) its sample arrays; the alarm tests, the CSV writers and the report
// pages then take everything from Event_Record.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace marrowby {

// A field that holds empty text, a text or a number, and keeps which: the
// CSV writers write a text quoted and a number bare.
class HeldValue {
public:
    enum class Kind { Empty, Text, Number };

    HeldValue() = default;
    HeldValue(double number) : kind_(Kind::Number), number_(number) {}
    HeldValue(const QString &text) : kind_(text.isEmpty() ? Kind::Empty : Kind::Text), text_(text)
    {}
    HeldValue(const char *text) : HeldValue(QString::fromLatin1(text)) {}

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isNumber() const { return kind_ == Kind::Number; }
    // The number; a text reads as its number (0 when it is none), empty as 0.
    double toNumber() const;
    // The text; a number in its shortest general form.
    QString toText() const;

    friend bool operator==(const HeldValue &a, const HeldValue &b)
    {
        return a.kind_ == b.kind_ && a.number_ == b.number_ && a.text_ == b.text_;
    }

private:
    Kind kind_ = Kind::Empty;
    double number_ = 0;
    QString text_;
};

// Channel arrays hold samples 1..MaxBackgroundSamples (interval records of
// a bar graph too), calibration arrays points 1..MaxBackgroundPulsePoints;
// index 0 is unused. 32-bit slots: a 16-bit converter's +32768 fits.
constexpr int MaxBackgroundSamples = 150000;
constexpr int MaxBackgroundPulsePoints = 400;
// The Sample_Kind of an acceleration event: its peaks are in mg.
constexpr int AccelerationKind = 51200;

using SampleArray = std::vector<std::int32_t>;

// The record's fields, at their reset values. Fields whose kind changes
// between a read and the reset (or between event types) are HeldValues; the
// others keep one type.
struct BackgroundEventFields {
    // Header.
    QString Event_Type;             // "0A", "0B", "0D", other codes unchanged; "" when not read
    HeldValue Event_Number;         // number 0..65535
    QString Event_Date, Event_Time; // DD-Mon-YY, hh:mm:ss
    QString End_Date, End_Time;     // bar graphs
    // The start and end time stamps as stored (UTC, no zone); invalid for a
    // stamp that is no date. The bar CSV's record hours come from these.
    QDateTime Event_Stamp, End_Stamp;
    QString Cal_Date; // DDMonYY
    QString Serial_Text;
    double Sample_Rate = 0; // samples per second per channel
    int Sample_Kind = 0;    // 51200: acceleration (mg)
    QString Velocity_Unit;  // "MG" or ""
    int Gain_Setting = 0;   // 4 high gain, 2 low
    double Record_Time = 0; // seconds, with the extra samples
    int Extra_Samples = 0;
    std::int64_t Sample_Count = 0; // Sample_Rate x stored record time
    int Cal_Pulse_Count = 0;
    double Seismic_Trigger = 0; // in the peaks' unit, 0 for none
    HeldValue Air_Trigger{0.0}; // dB, "N" for none
    double Battery_Level = 0;   // volts
    QString File_Units;         // "IN"
    HeldValue Bar_Interval, Summary_Interval, Bar_Summary_Value;
    HeldValue Event_Data_Length; // hex digits of the event block (bar graphs)
    HeldValue Bar_Count;         // interval records decoded, less one
    QString Air_Peak_Time, Peak_Time_R, Peak_Time_T, Peak_Time_V;
    int Plot_Scale_1 = 0, Plot_Scale_2 = 0; // seismic and air plot magnifications
    // Converter resolution b and half scale 2^(b - 1): the count that stands
    // for S = Sample_Kind / Gain_Setting / 100. 2048 for the 12-bit VX300.
    int Converter_Bits = 0;
    int Half_Scale = 0;

    // Peaks, in the file's units (in/s, or mg; air in psi).
    double Peak_R = 0, Peak_T = 0, Peak_V = 0, Peak_Max = 0;
    double Vector_Sum = 0;
    double Air_Peak = 0;
    HeldValue Air_dB; // whole-number text, the number 0 for no air
    // Hz: numbers for waveform events, "##0.0" texts for bar graphs.
    HeldValue Freq_R{0.0}, Freq_T{0.0}, Freq_V{0.0}, Air_Freq{0.0};

    // Details.
    QString Company, Operator, Location, Notes;
    HeldValue Blast_Distance{0.0}, Charge_Weight{0.0}; // whole-number texts

    // The event's hexadecimal text: the 734 bytes of header and summary, or
    // a .VXH file's line.
    QString Receive_Buffer;
};

// The record: its fields and the sample arrays, allocated once.
struct BackgroundEvent : BackgroundEventFields {
    SampleArray Channel_R, Channel_T, Channel_V, Channel_A;
    SampleArray Preview_R, Preview_T, Preview_V, Preview_A;

    BackgroundEvent();
    // Samples 1..n that the half-cycle measures examine: Sample_Rate x
    // Record_Time, whole, within the arrays.
    int measuredSamples() const;
};

// The record duration of a waveform event as the service's report, alarm mail and
// waveform CSV name it: common::recordDuration to RecordDurationDigits significant
// digits; the record time itself for a rate that is not above 0.
inline constexpr int RecordDurationDigits = 7;
double recordDurationOf(const BackgroundEventFields &e);

// The one record of the service.
extern BackgroundEvent Event_Record;

// psi to kPa: 1, or common::KpaPerPsi for "MM"; never touched by the
// reset. (Vel_Factor, 1 or 25.4, is in Globals.h.)
extern double Air_Factor;

// The progress of a long decode, a percentage; the window clamps it to its
// bar (setProgress, ServiceView.h).
using Progress = std::function<void(float percent)>;

// Empties the record: every field to its reset value, every array element
// to 0. The unit factors, Current_File, Summary_Only and Units stay.
void Clear_Event_Data();

} // namespace marrowby
