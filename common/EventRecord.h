#pragma once
// The one event held in memory by the main program. The readers fill it,
// every browser, analysis window, chart, report page, preview and export
// reads it. Numbers stay in the file's units (VX300/VX400: inches, pounds,
// feet, psi); the unit factors convert them for display.

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace common {

constexpr int MaxSamples = 920000;  // channel arrays hold indices 1..920000
constexpr int MaxPulsePoints = 400; // calibration-pulse arrays hold 1..400
// A stored pulse count names up to 402 frames (Cal_Point_Count); the pulse
// arrays keep room for them, so reading 1..Cal_Point_Count stays inside.
constexpr int PulseArraySize = MaxPulsePoints + 3;
// A figure the record does not hold: pages print it as not given, never as 0.
constexpr double NotHeld = std::numeric_limits<double>::quiet_NaN();

struct EventHeader {
    QString Event_Type;   // "0A"/"0D" waveform, "0B" bar graph; empty for VX200
    QString Event_Number; // VX300: decimal text; VX200: "123-A" or "123  "
    QString Event_Date;   // VX300 "DD-Mon-YY"; VX200 "DDMonYY" as written
    QString Event_Time;   // "hh:mm:ss"
    QString End_Date;     // bar graphs
    QString End_Time;
    QString Cal_Date; // "DDMonYY"
    QString Serial_Text;
    QString Firmware_Text;
    double Battery_Level = 0;         // volts
    double Sample_Rate = 0;           // samples per second
    double Record_Time = 0;           // seconds, pre-trigger included
    int Sample_Count = 0;             // samples after time 0
    int Extra_Samples = 0;            // samples before time 0
    std::int32_t ADC_Counts = 0;      // full-scale count
    int Sample_Kind = 0;              // 51200: the arrays hold acceleration (mg)
    double Gain_Setting = 0;          // VX300/VX400 2 low, 4 high; VX200 0.5, 1, 2
    double Seismic_Trigger = 0;       // file velocity unit; 0 when off
    QString Air_Trigger;              // dB text, "N" when off
    QString File_Units;               // "IN" or "MM"
    double Bar_Interval = 0;          // seconds
    double Summary_Interval = 0;      // minutes
    int Summary_Count = 0;            // summary intervals of a bar-graph event
    int Bar_Count = 0;                // interval records decoded
    long long Event_Hex_Length = 0;   // hex digits of the event block (2 x bytes)
    int Cal_Pulse_Count = 0;          // calibration frames stored in the event
    int Cal_Point_Count = 0;          // stored pulse frames (<= 402), see docs/formats.md
    double Instrument_AWeighting = 0; // 1: air recorded A-weighted
    int Combo_Event_Count = 0;
    int Combo_First_Event = 0;
    int Combo_Last_Event = 0;
    double Seismic_Plot_Scale = 0;
    double Air_Plot_Scale = 0;
    // True once the VX200 A-weighting has replaced Channel_A; every read clears it.
    bool Air_A_Weighted = false;
    // GPS position of the event; GPS_Position_Text empty when it has none
    QString GPS_Position_Text;
    QString GPS_Line;
    int GPS_Lat_Deg = 0, GPS_Lat_Min = 0, GPS_Lon_Deg = 0, GPS_Lon_Min = 0;
    double GPS_Lat_Frac = 0, GPS_Lon_Frac = 0;      // fraction of the minute
    QString GPS_Lat_Hemisphere, GPS_Lon_Hemisphere; // "N"/"S", "E"/"W"
    int GPS_Year = 0, GPS_Month = 0, GPS_Day = 0, GPS_Hour = 0, GPS_Minute = 0, GPS_Second = 0;
};

struct EventPeaks {
    double Peak_R = 0, Peak_T = 0, Peak_V = 0;
    double Peak_Max = 0; // largest of R, T, V
    double Vector_Sum = 0;
    double Air_Peak = 0; // psi (VX200: the file's pressure unit)
    QString Air_dB;      // whole-number dB text
    double Freq_R = 0, Freq_T = 0, Freq_V = 0, Air_Freq = 0; // Hz
    // VX200 event text: a frequency recorded as a text that is no number
    // (">100", over the instrument's range) is shown as recorded; its number
    // above stays 0.
    QString Freq_Text_R, Freq_Text_T, Freq_Text_V, Air_Freq_Text;
    QString Peak_Time_R, Peak_Time_T, Peak_Time_V, Peak_Time_A; // bar graphs
    // VX200 event text only, as the instrument wrote them; NotHeld where the
    // record holds none (a blank field, or a record of another form).
    double Disp_R = NotHeld, Disp_T = NotHeld, Disp_V = NotHeld;
    double Accel_R = NotHeld, Accel_T = NotHeld, Accel_V = NotHeld;
};

struct EventDetails {
    QString Company, Location, Operator, Notes;
    QString Blast_Distance; // feet (VX300) or the file's unit, whole-number text
    QString Charge_Weight;  // pounds (VX300) or the file's unit
    // VX300/VX400: company, location, operator, notes joined by CR LF;
    // VX200: each text followed by CR.
    QString Details_Text;
};

// One channel: index 1..MaxSamples, index 0 unused, all 0 at first. The
// zeros come from calloc, so the system supplies the 3.7 MB of each channel
// page by page on first use: a program that never reads an event pays
// nothing for the four channels at its start (filled in place they cost
// each process 15 MB and, in the sanitizer build, about 13 ms).
class ChannelArray {
public:
    ChannelArray();
    std::int32_t &operator[](int i) { return v_[static_cast<std::size_t>(i)]; }
    std::int32_t operator[](int i) const { return v_[static_cast<std::size_t>(i)]; }
    std::int32_t *data() { return v_.get(); }
    const std::int32_t *data() const { return v_.get(); }

private:
    struct Free {
        void operator()(std::int32_t *p) const;
    };
    std::unique_ptr<std::int32_t[], Free> v_;
};

struct ChannelData {
    ChannelArray Channel_R, Channel_T, Channel_V, Channel_A;
    std::int32_t Preview_R[PulseArraySize]{};
    std::int32_t Preview_T[PulseArraySize]{};
    std::int32_t Preview_V[PulseArraySize]{};
    std::int32_t Preview_A[PulseArraySize]{};
    // Highest channel index that may be non-zero. The readers raise it; code
    // that writes past the record it was given calls touch(). Clearing zeroes
    // 1..Used_Count, and the whole record too once Used_Count is above 0, so a
    // summary read of a large folder stays cheap.
    int Used_Count = 0;
    // The VX200 air samples as read, kept by the first A-weighting of an
    // event so that a second one starts from them again (Air_A_Weighted).
    std::vector<std::int32_t> Air_As_Read;
    void touch(int n)
    {
        if (n > Used_Count)
            Used_Count = n > MaxSamples ? MaxSamples : n;
    }
};

struct UnitFactors {
    double Vel_Factor = 1;
    double Weight_Factor = 1;
    double Dist_Factor = 1;
    double Air_Factor = 1; // pressure
};

extern EventHeader Event_Header;
extern EventPeaks Event_Peaks;
extern EventDetails Event_Details;
extern ChannelData Channel_Data;
extern UnitFactors Unit_Factors;
extern QString Velocity_Unit; // "in/s", "mm/s", "MG" or empty

// Program-wide values that go with the event.
extern QString Instrument_Code;   // "VX3"/"VX4" of the event read or instrument unlocked last
extern QString Gain_Changed;      // "Yes": the VX200 readers keep Gain_Setting
extern double Conversion_Result;  // scratch value, result of Hex_To_Dec
extern double AWeighting_Setting; // copy of the aWeighting setting for the CSV writers

// Browser state.
extern QString Current_File;   // event file the next reader or writer works on
extern QString Summary_Only;   // "Yes": header and summary only, no samples
extern QString Selection_Mode; // "SS" one event, "SM" the marked events
extern int Current_Row;
// The grid row last clicked in the VX200 browser (or the multi-use window's
// current row); the VX200 browser selects it again after a rebuild.
extern int Last_Clicked_Row;
extern int Event_List_Count;
extern QString Command_File; // file of the command line; the first grid build selects its row
// Path of the event now fully in memory: a read with Summary_Only "No" sets it
// when it succeeds, Clear_Event_Data empties it (so after a summary read it is
// empty). Tells the event on show from the one in memory.
extern QString Event_File;

// Empties every field and array of the event in memory, Velocity_Unit,
// Receive_Buffer and Event_File. Gain_Setting is kept while the VXType
// setting is "VX200"; the unit factors, Instrument_Code and the rest of the
// browser state are not touched.
void Clear_Event_Data();

// Samples held per channel for the event in memory, Sample_Rate x
// Record_Time, clamped to the arrays.
int recordSamples();

} // namespace common
