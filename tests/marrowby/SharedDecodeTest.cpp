// The main program's reader and the background service's read one decode: a table of
// fixture events in every stored form, each read through both, every field they share
// compared (each in its own record's kind).
#include "ReaderFixture.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"

#include <algorithm>
#include <functional>

using namespace marrowby;
using namespace marrowby::testing;
namespace sm = vxfile::summary;

namespace {

// The builder is held as a function, so an event is made only when the test's loop reaches its
// row, and the name labels any failure.
struct EventCase {
    const char *name;
    std::function<fx::Event()> make;
};

// Starts from the default spec and applies the change before the event is built. The two functions
// below differ: they patch the summary of an event that is already finished, so only that byte
// departs from what the builder wrote.
fx::Event waveform(const std::function<void(fx::WaveformSpec &)> &change)
{
    fx::WaveformSpec spec;
    change(spec);
    return fx::makeWaveform(spec);
}

// A VX400 event whose resolution byte states more bits than a sample word holds.
fx::Event overstatedBits()
{
    fx::WaveformSpec spec;
    spec.model = fx::Model::VX400;
    fx::Event ev = fx::makeWaveform(spec);
    // Both readers must take 20 as 16 bits, giving 65536 counts; the last test checks that number
    // itself.
    ev.summary[sm::AdcBits] = 20;
    return ev;
}

// A resolution byte of 0 must be read as 12 bits by both readers, giving 4096 counts.
fx::Event unstatedBits()
{
    fx::Event ev = fx::makeWaveform({});
    ev.summary[sm::AdcBits] = 0;
    return ev;
}

const EventCase SharedDecodeEvents[] = {
    {"VX300 waveform", [] { return fx::makeWaveform({}); }},
    {"VX400 waveform",
     [] { return waveform([](fx::WaveformSpec &s) { s.model = fx::Model::VX400; }); }},
    {"acceleration, low gain, triggers on",
     [] {
         return waveform([](fx::WaveformSpec &s) {
             s.sampleKind = 51200;
             s.gainByte = 1;
             s.seismicTrigger = 400;
             s.airTrigger = 120;
             s.extraSamples = 0;
         });
     }},
    {"calibration pulse",
     [] {
         return waveform([](fx::WaveformSpec &s) {
             // This type takes the "0D" branches of expectSameEvent, which change how many samples
             // and pulse points are compared.
             s.eventType = 0x0D;
             s.calFrames = 300;
         });
     }},
    {"VX300 bar graph", [] { return fx::makeBarGraph({}); }},
    {"VX400 bar graph",
     [] {
         fx::BarSpec s;
         s.model = fx::Model::VX400;
         s.blocks = {{4}, {9}, {1}};
         return fx::makeBarGraph(s);
     }},
    {"resolution byte over 16 bits", overstatedBits},
    {"resolution byte 0", unstatedBits},
};

// ReaderTest::read picks the encoding from the last three letters of these names, so the extension
// decides which stored form is tested.
const char *const StoredForms[] = {"E.VXC", "E.VXH", "E.VXZ"};

// Samples count from 1 in both records, so element 0 is not compared. A mismatch ends this helper
// only; the caller goes on to the next channel.
template <typename Array>
void expectSameSamples(const char *what, const common::ChannelArray &quillon, const Array &service,
                       int count)
{
    for (int i = 1; i <= count; ++i)
        ASSERT_EQ(quillon[i], service[std::size_t(i)]) << what << " " << i;
}

// The main program's points come as a bare pointer without a length, so the caller must keep count
// within both arrays. A count of 0 or less compares nothing.
void expectSamePulse(const char *what, const std::int32_t *quillon, const SampleArray &service,
                     int count)
{
    for (int i = 1; i <= count; ++i)
        ASSERT_EQ(quillon[i], service[std::size_t(i)]) << what << " " << i;
}

// Compares the global records both readers fill, so each must just have read the same file.
void expectSameEvent()
{
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    const common::EventDetails &d = common::Event_Details;
    const common::ChannelData &c = common::Channel_Data;
    const BackgroundEvent &e = Event_Record;

    // An empty type means the service's reader gave no event; stopping here avoids a long list of
    // follow-on mismatches.
    ASSERT_FALSE(e.Event_Type.isEmpty());
    EXPECT_EQ(h.Event_Type, e.Event_Type);
    EXPECT_EQ(h.Event_Number.toDouble(), e.Event_Number.toNumber());
    EXPECT_EQ(h.Event_Date, e.Event_Date);
    EXPECT_EQ(h.Event_Time, e.Event_Time);
    EXPECT_EQ(h.Cal_Date, e.Cal_Date);
    EXPECT_EQ(h.Serial_Text, e.Serial_Text);
    EXPECT_EQ(h.Sample_Kind, e.Sample_Kind);
    EXPECT_EQ(h.Gain_Setting, e.Gain_Setting);
    // The service keeps half the range and the bit number, the main program the full count: 12
    // bits give 4096 counts and a half scale of 2048.
    EXPECT_EQ(h.ADC_Counts, 2 * e.Half_Scale);
    EXPECT_EQ(h.ADC_Counts, 1 << e.Converter_Bits);
    EXPECT_EQ(h.Battery_Level, e.Battery_Level);
    EXPECT_EQ(h.File_Units, e.File_Units);
    EXPECT_EQ(common::Velocity_Unit, e.Velocity_Unit);
    EXPECT_EQ(h.Seismic_Plot_Scale, e.Plot_Scale_1);
    EXPECT_EQ(h.Air_Plot_Scale, e.Plot_Scale_2);

    EXPECT_EQ(p.Peak_R, e.Peak_R);
    EXPECT_EQ(p.Peak_T, e.Peak_T);
    EXPECT_EQ(p.Peak_V, e.Peak_V);
    EXPECT_EQ(p.Peak_Max, e.Peak_Max);
    EXPECT_EQ(p.Vector_Sum, e.Vector_Sum);
    EXPECT_EQ(p.Air_Peak, e.Air_Peak);
    EXPECT_EQ(p.Air_dB, e.Air_dB.toText());
    EXPECT_EQ(p.Freq_R, e.Freq_R.toNumber());
    EXPECT_EQ(p.Freq_T, e.Freq_T.toNumber());
    EXPECT_EQ(p.Freq_V, e.Freq_V.toNumber());
    EXPECT_EQ(p.Air_Freq, e.Air_Freq.toNumber());

    EXPECT_EQ(d.Company, e.Company);
    EXPECT_EQ(d.Operator, e.Operator);
    EXPECT_EQ(d.Location, e.Location);
    EXPECT_EQ(d.Notes, e.Notes);
    EXPECT_EQ(d.Blast_Distance, e.Blast_Distance.toText());
    EXPECT_EQ(d.Charge_Weight, e.Charge_Weight.toText());

    // Bar graphs have their own times, intervals and counts, and return before the waveform
    // checks.
    if (e.Event_Type == QLatin1String("0B")) {
        EXPECT_EQ(h.End_Date, e.End_Date);
        EXPECT_EQ(h.End_Time, e.End_Time);
        EXPECT_EQ(h.Event_Hex_Length, e.Event_Data_Length.toNumber());
        EXPECT_EQ(h.Bar_Interval, e.Bar_Interval.toNumber());
        EXPECT_EQ(h.Summary_Interval, e.Summary_Interval.toNumber());
        EXPECT_EQ(p.Peak_Time_A, e.Air_Peak_Time);
        EXPECT_EQ(p.Peak_Time_R, e.Peak_Time_R);
        EXPECT_EQ(p.Peak_Time_T, e.Peak_Time_T);
        EXPECT_EQ(p.Peak_Time_V, e.Peak_Time_V);
        // the service counts its records less one
        ASSERT_EQ(h.Bar_Count, e.Bar_Count.toNumber() + 1);
        // With a count of 0 the loops below would pass without comparing anything.
        ASSERT_GT(h.Bar_Count, 0);
        expectSameSamples("bar R", c.Channel_R, e.Channel_R, h.Bar_Count);
        expectSameSamples("bar V", c.Channel_V, e.Channel_V, h.Bar_Count);
        expectSameSamples("bar A", c.Channel_A, e.Channel_A, h.Bar_Count);
        return;
    }
    EXPECT_EQ(h.Sample_Rate, e.Sample_Rate);
    EXPECT_EQ(h.Record_Time, e.Record_Time);
    EXPECT_EQ(h.Extra_Samples, e.Extra_Samples);
    EXPECT_EQ(h.Sample_Count, e.Sample_Count);
    EXPECT_EQ(h.Cal_Pulse_Count, e.Cal_Pulse_Count);
    EXPECT_EQ(h.Seismic_Trigger, e.Seismic_Trigger);
    EXPECT_EQ(h.Air_Trigger, e.Air_Trigger.toText());
    // Types other than "0D" hold one sample more: a Sample_Count of 2048 with no extra samples
    // compares 2049, but 2048 for "0D".
    const int samples =
        int(h.Sample_Count) + h.Extra_Samples + (e.Event_Type == QLatin1String("0D") ? 0 : 1);
    ASSERT_GT(samples, 0);
    expectSameSamples("R", c.Channel_R, e.Channel_R, samples);
    expectSameSamples("T", c.Channel_T, e.Channel_T, samples);
    expectSameSamples("V", c.Channel_V, e.Channel_V, samples);
    expectSameSamples("A", c.Channel_A, e.Channel_A, samples);
    // A pulse count of 300 compares 300 points for "0D" and 298 otherwise, cut to the service's
    // array limit where that is lower.
    const int points =
        std::min(e.Event_Type == QLatin1String("0D") ? h.Cal_Pulse_Count : h.Cal_Pulse_Count - 2,
                 MaxBackgroundPulsePoints);
    expectSamePulse("pulse R", c.Preview_R, e.Preview_R, points);
    expectSamePulse("pulse T", c.Preview_T, e.Preview_T, points);
    expectSamePulse("pulse V", c.Preview_V, e.Preview_V, points);
    expectSamePulse("pulse A", c.Preview_A, e.Preview_A, points);
}

} // namespace

TEST_F(ReaderTest, BothReadersGiveTheSameEventFromEveryForm)
{
    // The fixture's SetUp fills only the service's settings; the main program keeps its own, and
    // its units must match the "IN" set there.
    common::Settings_Cache.Units = QStringLiteral("IN");
    common::Settings_Cache.Graphs = QStringLiteral("NNN");
    for (const EventCase &event : SharedDecodeEvents) {
        const fx::Event ev = event.make();
        for (const char *name : StoredForms) {
            SCOPED_TRACE(std::string(event.name) + ", " + name);
            // This writes the file and sets the service's Current_File, so it must come before the
            // path is handed to the main program's reader.
            read(QString::fromLatin1(name), ev);
            common::Current_File = Current_File;
            common::Summary_Only = QStringLiteral("No");
            // A failed read ends the test, since the main program's records could not be trusted
            // to hold this event.
            ASSERT_EQ(common::Read_VX300_Event(), common::ReadOk);
            expectSameEvent();
        }
    }
}

// Checks the bit number against fixed values, which comparing the readers with each other cannot
// do: 0 becomes 12, 12 to 16 stay, and more becomes 16.
TEST_F(ReaderTest, TheConverterBitsAreTheResolutionByteUpToASampleWord)
{
    struct Case {
        std::uint8_t stored;
        int bits;
    };
    for (const Case c :
         {Case{0, 12}, Case{12, 12}, Case{14, 14}, Case{16, 16}, Case{20, 16}, Case{24, 16}}) {
        // Cast to int because a std::uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.stored));
        fx::Event ev = fx::makeWaveform({});
        ev.summary[sm::AdcBits] = c.stored;
        read(QStringLiteral("B.VXC"), ev);
        EXPECT_EQ(Event_Record.Converter_Bits, c.bits);
        common::Current_File = Current_File;
        // The count comes from the summary, so the main program's reader needs no samples here;
        // the service's reader still reads in full, as SetUp chose.
        common::Summary_Only = QStringLiteral("Yes");
        common::Read_VX300_Event();
        EXPECT_EQ(common::Event_Header.ADC_Counts, 1 << c.bits);
    }
}
