#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace common {

SettingsCache Settings_Cache;

QString Command_Buffer;
QString Receive_Buffer;
bool Event_Loaded = false;
QString Reply_Copy;
QDateTime Last_Receive_Time;
QString Abort_Flag = QStringLiteral("No");

EventHeader Event_Header;
EventPeaks Event_Peaks;
EventDetails Event_Details;
ChannelData Channel_Data;
UnitFactors Unit_Factors;
QString Velocity_Unit;

QString Instrument_Code;
QString Gain_Changed;
double Conversion_Result = 0;
double AWeighting_Setting = 0;

QString Current_File;
QString Summary_Only = QStringLiteral("No");
QString Selection_Mode;
int Current_Row = 0;
int Last_Clicked_Row = 0;
int Event_List_Count = 0;
QString Command_File;
QString Event_File;

bool Analysis_Zoomed = false;
double Zoom_Table[ZoomLevels][6] = {};
int Zoom_Level = 0;
double View_First = 0;
double View_Last = 0;
std::optional<float> Cursor_X;
std::optional<float> Cursor_Y;
std::optional<float> Drag_Start_X;
std::optional<float> Drag_Start_Y;
FilterSettingsRecord Filter_Settings;

void Clear_Event_Data()
{
    ChannelData &c = Channel_Data;
    // After a read that filled the arrays, the filters and the A-weighting
    // may have written the whole record (Sample_Rate x Record_Time samples)
    // without raising Used_Count; those entries go too, so the next event is
    // always followed by zeros.
    int used = c.Used_Count;
    if (used > 0)
        used = std::max(used, std::min(recordSamples() + 1, MaxSamples));

    const double gain = Event_Header.Gain_Setting;
    Event_Header = EventHeader{};
    if (Settings_Cache.VXType == QLatin1String("VX200"))
        Event_Header.Gain_Setting = gain;
    Event_Peaks = EventPeaks{};
    Event_Details = EventDetails{};
    Velocity_Unit.clear(); // the "MG" of an acceleration event must not outlive it

    const std::size_t n = static_cast<std::size_t>(used) + 1;
    for (ChannelArray *a : {&c.Channel_R, &c.Channel_T, &c.Channel_V, &c.Channel_A})
        std::memset(a->data(), 0, n * sizeof(std::int32_t));
    std::memset(c.Preview_R, 0, sizeof c.Preview_R);
    std::memset(c.Preview_T, 0, sizeof c.Preview_T);
    std::memset(c.Preview_V, 0, sizeof c.Preview_V);
    std::memset(c.Preview_A, 0, sizeof c.Preview_A);
    c.Used_Count = 0;

    Receive_Buffer.clear();
    Event_Loaded = false;
    Event_File.clear();
}

int recordSamples()
{
    const double n = Event_Header.Sample_Rate * Event_Header.Record_Time;
    if (!(n > 0))
        return 0;
    return static_cast<int>(std::min<double>(std::llround(n), MaxSamples));
}

} // namespace common
