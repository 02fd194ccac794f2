// Clearing the event in memory: nothing of the last event survives into the
// next read, and what belongs to the program rather than the event stays.
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "tests/support/KnownEvent.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

// An acceleration event read in full whose air channel was then A-weighted
// over the whole record, past what the reader filled.
void fillEvent()
{
    testevent::blank()
        .type(QStringLiteral("0A"))
        .number(17)
        .units(QStringLiteral("IN"))
        .triggers(0, QStringLiteral("120"))
        .sampleRate(1024)
        .record(3, 2816, 256)
        .gain(2)
        .plotScales(8, 0)
        .header([](EventHeader &h) { h.GPS_Position_Text = QStringLiteral("GPS"); })
        .peakMax(1.5)
        .vectorSum(2)
        .air(0, QStringLiteral("130"), 0)
        .peakTimes({}, {}, {}, QStringLiteral("10:11:12"))
        .company(QStringLiteral("Quarry"))
        .detailsText(QStringLiteral("Quarry\r\n\r\n\r\n"))
        .apply();
    Velocity_Unit = QStringLiteral("MG");
    Receive_Buffer = QStringLiteral("AABBBBAA");
    Unit_Factors = {25.4, 0.45359237, 0.3048, 6.894757293168361};
    Instrument_Code = QStringLiteral("VX4");
    Current_File = QStringLiteral("C:\\EVENTS\\E17.VXZ");

    ChannelData &c = Channel_Data;
    for (int i = 1; i <= 1000; ++i)
        c.Channel_R[i] = i;
    c.touch(1000);
    for (int i = 1; i <= 3072; ++i)
        c.Channel_A[i] = -i; // the filter's output, no touch()
    c.Preview_V[MaxPulsePoints] = 9;
}

} // namespace

TEST(EventRecord, ClearEmptiesTheEventAndKeepsTheProgramsValues)
{
    for (const char *model : {"VX300", "VX200"}) {
        Settings_Cache.VXType = QString::fromLatin1(model);
        fillEvent();
        Clear_Event_Data();
        const bool vx200 = Settings_Cache.VXType == QLatin1String("VX200");
        const EventHeader &h = Event_Header;
        EXPECT_TRUE(h.Event_Type.isEmpty() && h.Event_Number.isEmpty() && h.File_Units.isEmpty());
        EXPECT_TRUE(h.Air_Trigger.isEmpty() && h.GPS_Position_Text.isEmpty());
        EXPECT_EQ(h.Sample_Rate * h.Record_Time + h.Sample_Count + h.Extra_Samples, 0);
        EXPECT_EQ(h.Seismic_Plot_Scale, 0);
        EXPECT_EQ(h.Gain_Setting, vx200 ? 2 : 0) << model;
        EXPECT_EQ(Event_Peaks.Peak_Max + Event_Peaks.Vector_Sum, 0);
        EXPECT_TRUE(Event_Peaks.Air_dB.isEmpty() && Event_Peaks.Peak_Time_A.isEmpty());
        EXPECT_TRUE(Event_Details.Company.isEmpty() && Event_Details.Details_Text.isEmpty());
        EXPECT_TRUE(Velocity_Unit.isEmpty()) << model;
        EXPECT_TRUE(Receive_Buffer.isEmpty());
        for (int i : {1, 1000, 1001, 3072, 3073})
            EXPECT_EQ(Channel_Data.Channel_R[i] | Channel_Data.Channel_A[i], 0)
                << model << " " << i;
        EXPECT_EQ(Channel_Data.Preview_V[MaxPulsePoints], 0);
        // not the event's: the display factors, the model and the browser's file
        EXPECT_EQ(Unit_Factors.Vel_Factor, 25.4);
        EXPECT_EQ(Instrument_Code, QLatin1String("VX4"));
        EXPECT_EQ(Current_File, QLatin1String("C:\\EVENTS\\E17.VXZ"));
    }
    Settings_Cache.VXType.clear();
    Unit_Factors = {};
}
