// The background event reader on events from the fixture builder: every
// kind of file, both models, the three event types; the summary's edge
// cases; files it cannot read; the unit factors.
#include "ReaderFixture.h"

#include "common/Units.h"
#include "platform/app/UserDates.h"

#include <QFile>

#include <cmath>
#include <functional>

using namespace marrowby;
using namespace marrowby::testing;
namespace sm = vxfile::summary;

namespace {

// The extension decides how the event is encoded and read back. The tests run over the three kinds
// because the record must come out the same from each.
const char *const Kinds[] = {"E.VXZ", "E.VXC", "E.VXH"};

// SampleArray counts from 1 and the builder's vector from 0, hence the i + 1. For 300 samples it
// compares places 1 to 300 and wants 0 at 301, where the rest of a longer earlier event would
// show. An empty vector is refused, as it would compare nothing.
void expectArray(const SampleArray &got, const std::vector<std::int32_t> &want, const char *name)
{
    ASSERT_FALSE(want.empty()) << name;
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(got[i + 1], want[i]) << name << " at " << i + 1;
    EXPECT_EQ(got[want.size() + 1], 0) << name << " past the last";
}

// S and half scale of the builder's event.
double scaleOf(std::uint16_t kind, std::uint8_t gainByte)
{
    // Kind 1000 with gain byte 0 gives 1000 / 4 / 100 = 2.5, and with another gain byte 5. Kind
    // 51200 with gain byte 0 gives the 128 used in the edge cases.
    return kind / (gainByte == 0 ? 4.0 : 2.0) / 100;
}

// Turns psi into pascals and takes the level above 20 micropascals. 0.03712 psi is about 255.9 Pa,
// which gives 142.1 dB.
double db(double psi)
{
    return 20 * std::log10(psi * 6894.757293168361 / 20e-6);
}

} // namespace

// The expected values are worked out here from the builder's raw counts, not copied from the
// reader. Both models run, as x.bits and with it the half scale come from the event.
TEST_F(ReaderTest, WaveformEventsOfEveryKindAndModel)
{
    for (const fx::Model model : {fx::Model::VX300, fx::Model::VX400}) {
        fx::WaveformSpec spec;
        spec.model = model;
        spec.seismicTrigger = 200;
        spec.airTrigger = 120;
        const fx::Event ev = fx::makeWaveform(spec);
        const fx::Expected &x = ev.expected;
        // Half the converter's range: 2048 counts for 12 bits. A count divided by it and
        // multiplied by s is the value in the event's unit.
        const double half = std::ldexp(1.0, x.bits - 1);
        const double s = scaleOf(spec.sampleKind, spec.gainByte);
        for (const char *name : Kinds) {
            SCOPED_TRACE(std::string(name) + (model == fx::Model::VX300 ? " VX300" : " VX400"));
            read(QString::fromLatin1(name), ev);
            // Refers to the global record that each read fills again, so it is no copy of one
            // event.
            const BackgroundEvent &e = Event_Record;
            EXPECT_EQ(e.Event_Type, QLatin1String("0A"));
            // HeldValue keeps numbers and texts apart: the event number is held as a number, while
            // Air_dB and the distance further down are texts. Comparing with the wrong sort would
            // fail.
            EXPECT_EQ(e.Event_Number, HeldValue(1.0));
            // The month's name comes from the program's own date code, so the test does not depend
            // on the language. The event date has dashes, the calibration date none.
            EXPECT_EQ(e.Event_Date,
                      QStringLiteral("10-") + platform::app::Month_Name(3) + QStringLiteral("-21"));
            EXPECT_EQ(e.Event_Time, QLatin1String("14:30:05"));
            EXPECT_EQ(e.Cal_Date,
                      QStringLiteral("10") + platform::app::Month_Name(3) + QStringLiteral("21"));
            EXPECT_EQ(e.Serial_Text, QString::fromStdString(spec.serial));
            EXPECT_EQ(e.Sample_Rate, 1024);
            EXPECT_EQ(e.Sample_Kind, 1000);
            EXPECT_EQ(e.Velocity_Unit, QString());
            EXPECT_EQ(e.Gain_Setting, 4);
            EXPECT_EQ(e.Converter_Bits, x.bits);
            EXPECT_EQ(e.Half_Scale, int(half));
            EXPECT_EQ(e.Extra_Samples, 256);
            EXPECT_EQ(e.Sample_Count, 2048);
            // 2048 samples and the 256 extra ones at 1024 a second: 2304 / 1024 = 2.25 seconds.
            EXPECT_DOUBLE_EQ(e.Record_Time, 2.25);
            EXPECT_EQ(e.Cal_Pulse_Count, 102);
            EXPECT_DOUBLE_EQ(e.Seismic_Trigger, 200 / half * s);
            // The air trigger is kept as stored; the seismic one before it is scaled like a peak.
            EXPECT_EQ(e.Air_Trigger, HeldValue(120.0));
            EXPECT_DOUBLE_EQ(e.Battery_Level, 6.75);
            EXPECT_EQ(e.File_Units, QLatin1String("IN"));
            EXPECT_DOUBLE_EQ(e.Peak_R, x.peakR / half * s);
            EXPECT_DOUBLE_EQ(e.Peak_T, x.peakT / half * s);
            EXPECT_DOUBLE_EQ(e.Peak_V, x.peakV / half * s);
            EXPECT_DOUBLE_EQ(e.Peak_Max, std::max({e.Peak_R, e.Peak_T, e.Peak_V}));
            // The largest vector sum is stored squared, so the root is taken before scaling. It
            // need not equal the root of the three peaks' squares, since the peaks may fall at
            // different moments.
            EXPECT_DOUBLE_EQ(e.Vector_Sum, std::sqrt(double(x.vectorSumSquared)) / half * s);
            EXPECT_DOUBLE_EQ(e.Air_Peak, x.peakA * 0.00003625);
            // The level is held as text, rounded to a whole decibel.
            EXPECT_EQ(e.Air_dB, HeldValue(QString::number(std::lround(db(e.Air_Peak)))));
            // Frequencies are stored in tenths, so a count of 125 would be 12.5.
            EXPECT_EQ(e.Freq_R, HeldValue(x.freqR / 10.0));
            EXPECT_EQ(e.Freq_T, HeldValue(x.freqT / 10.0));
            EXPECT_EQ(e.Freq_V, HeldValue(x.freqV / 10.0));
            EXPECT_EQ(e.Air_Freq, HeldValue(x.freqA / 10.0));
            EXPECT_EQ(e.Company, QLatin1String("Tremlog Test Co"));
            EXPECT_EQ(e.Operator, QLatin1String("J. Smith"));
            EXPECT_EQ(e.Location, QLatin1String("North Quarry"));
            EXPECT_EQ(e.Notes, QLatin1String("Synthetic event"));
            EXPECT_EQ(e.Blast_Distance, HeldValue("305"));
            EXPECT_EQ(e.Charge_Weight, HeldValue("126")); // 125.5 rounds up
            // These two fields belong to bar graph events and must stay empty for a waveform, not
            // become 0.
            EXPECT_TRUE(e.Bar_Count.isEmpty());
            EXPECT_TRUE(e.Event_Data_Length.isEmpty());
            EXPECT_TRUE(e.Receive_Buffer.contains(QLatin1String("AABBBBAA")));
            // the same arrays from all three kinds: the builder's samples
            expectArray(e.Channel_R, x.r, "R");
            expectArray(e.Channel_T, x.t, "T");
            expectArray(e.Channel_V, x.v, "V");
            expectArray(e.Channel_A, x.a, "A");
            expectArray(e.Preview_R, x.calR, "Preview R");
            expectArray(e.Preview_A, x.calA, "Preview A");
        }
    }
}

// Reads a pulse and then a bar graph event in each round, so values of the first that stay in the
// global record can show up in the second.
TEST_F(ReaderTest, PulseAndBarGraphEventsOfEveryKindAndModel)
{
    for (const fx::Model model : {fx::Model::VX300, fx::Model::VX400}) {
        fx::WaveformSpec pulse;
        pulse.model = model;
        pulse.eventType = 0x0D;
        // A pulse event has its frames as samples, so these 300 come back as Sample_Count, at a
        // rate of 100.
        pulse.calFrames = 300;
        const fx::Event pev = fx::makeWaveform(pulse);
        fx::BarSpec bar;
        bar.model = model;
        const fx::Event bev = fx::makeBarGraph(bar);
        // Taken from the pulse event but used for the bar graph as well: both are built for the
        // same model, and s fits both because each keeps kind 1000 and gain byte 0.
        const double half = std::ldexp(1.0, pev.expected.bits - 1);
        const double s = scaleOf(1000, 0);
        for (const char *name : Kinds) {
            SCOPED_TRACE(name);
            read(QString::fromLatin1(name), pev);
            const BackgroundEvent &e = Event_Record;
            EXPECT_EQ(e.Event_Type, QLatin1String("0D"));
            EXPECT_EQ(e.Sample_Count, 300);
            EXPECT_EQ(e.Sample_Rate, 100);
            EXPECT_EQ(e.Record_Time, 1);
            EXPECT_EQ(e.Extra_Samples, 0);
            // Here the vector sum is worked out from the three peaks, unlike the waveform event,
            // whose summary supplies it.
            EXPECT_DOUBLE_EQ(e.Vector_Sum, std::hypot(e.Peak_R, e.Peak_T, e.Peak_V));
            EXPECT_DOUBLE_EQ(e.Peak_V, pev.expected.peakV / half * s);
            expectArray(e.Channel_R, pev.expected.r, "R");
            expectArray(e.Preview_T, pev.expected.calT, "Preview T");

            read(QString::fromLatin1(name), bev);
            const fx::Expected &x = bev.expected;
            EXPECT_EQ(e.Event_Type, QLatin1String("0B"));
            EXPECT_EQ(e.Event_Number, HeldValue(2.0));
            EXPECT_EQ(e.End_Date,
                      QStringLiteral("10-") + platform::app::Month_Name(3) + QStringLiteral("-14"));
            EXPECT_EQ(e.End_Time, QLatin1String("15:30:05"));
            EXPECT_EQ(e.Bar_Interval, HeldValue(5.0));
            EXPECT_EQ(e.Summary_Interval, HeldValue(5.0));
            // The length counts hexadecimal digits, two for each byte of the event block.
            EXPECT_EQ(e.Event_Data_Length, HeldValue(2.0 * double(bev.eventBlock.size())));
            EXPECT_EQ(e.Bar_Count, HeldValue(16.0)); // 17 records, less one
            EXPECT_EQ(e.Record_Time, 0);
            EXPECT_EQ(e.Sample_Count, 0);
            EXPECT_EQ(e.Air_Trigger, HeldValue(0.0));
            EXPECT_DOUBLE_EQ(e.Peak_R, x.peakR / half * s);
            // A bar graph event holds its frequencies as text, where a waveform event holds
            // numbers.
            EXPECT_TRUE(e.Freq_R.isText());
            EXPECT_EQ(e.Peak_Time_R.size(), 8);
            // Bar records share the channel arrays: the seismic value goes to R, the air value to
            // A and the rounded root of the squared vector sum to V. T has no use here and must be
            // 0.
            for (std::size_t i = 0; i < x.barSeismic.size(); ++i) {
                ASSERT_EQ(e.Channel_R[i + 1], x.barSeismic[i]) << i;
                ASSERT_EQ(e.Channel_A[i + 1], x.barAir[i]) << i;
                ASSERT_EQ(e.Channel_V[i + 1], std::lround(std::sqrt(double(x.barVectorSquared[i]))))
                    << i;
                ASSERT_EQ(e.Channel_T[i + 1], 0) << i;
            }
            EXPECT_EQ(e.Channel_R[x.barSeismic.size() + 1], 0);
        }
    }
}

// The summary's edge cases, each a patch of the builder's summary bytes.
TEST_F(ReaderTest, SummaryEdgeCases)
{
    // A case builds a default event, patches the bytes of its summary and checks the record after
    // the read. The samples keep their original values, so a patched peak need not match them.
    struct Case {
        const char *name;
        bool bar;
        std::function<void(fx::Bytes &)> patch;
        std::function<void(const BackgroundEvent &)> check;
    };
    // Sets the raw peaks for a scale of 51200 / 4 / 100 = 128 over 2048 counts. The inner function
    // captures by value, because it is called after this one has returned.
    auto counts = [](unsigned r, unsigned air) {
        return [=](fx::Bytes &s) {
            s[sm::Gain] = 0;
            put16(s, sm::SampleKind, 51200); // S = 128: a count of 16 is 1 mg
            put16(s, sm::PeakR, r), put16(s, sm::PeakT, 0), put16(s, sm::PeakV, 0);
            put16(s, sm::PeakAir, air);
        };
    };
    // Runs the inner patch first and sets the event type last, so the same counts can be tried as
    // another type.
    auto typed = [](std::uint8_t type, std::function<void(fx::Bytes &)> inner) {
        return [=](fx::Bytes &s) { inner(s), s[sm::EventType] = type; };
    };
    // The plot scales are tested at their limits. 1024 counts are a peak of 64, and doubled that
    // meets S = 128 exactly: a waveform stays at scale 1, a pulse goes to 2. With 1023 counts the
    // peak is 63.94, the doubled curve fits, and the waveform gets 2 as well.
    const Case cases[] = {
        {"time stamps", false,
         [](fx::Bytes &s) {
             // Binary year, month and day in the first three bytes, 0x15 0x03 0x0A for 21, 3 and
             // 10. The time follows after two zero bytes: 0x0E 0x1E 0x05 for 14:30:05.
             const std::uint8_t stamp[9] = {0x15, 0x03, 0x0A, 0, 0, 0x0E, 0x1E, 0x05, 0};
             std::copy(stamp, stamp + 9, s.begin() + sm::EventStamp);
             std::copy(stamp, stamp + 9, s.begin() + sm::CalStamp);
         },
         [](const BackgroundEvent &e) {
             EXPECT_EQ(e.Event_Date, QStringLiteral("10-") + platform::app::Month_Name(3) +
                                         QStringLiteral("-21"));
             EXPECT_EQ(e.Event_Time, QLatin1String("14:30:05"));
             EXPECT_EQ(e.Cal_Date,
                       QStringLiteral("10") + platform::app::Month_Name(3) + QStringLiteral("21"));
         }},
        {"distance 12345", false, [](fx::Bytes &s) { fx::putBe32(s, sm::Distance, 12345); },
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Blast_Distance, HeldValue("123")); }},
        {"distance 12390", false, [](fx::Bytes &s) { fx::putBe32(s, sm::Distance, 12390); },
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Blast_Distance, HeldValue("124")); }},
        {"acceleration", false, counts(2048, 1024),
         [](const BackgroundEvent &e) {
             // 2048 counts at 16 to the unit are 128, the full scale.
             EXPECT_DOUBLE_EQ(e.Peak_R, 128);
             EXPECT_EQ(e.Velocity_Unit, QLatin1String("MG"));
             EXPECT_EQ(Vel_Factor, 1); // Units is "MM": acceleration is never converted
             EXPECT_EQ(Air_Factor, common::KpaPerPsi);
         }},
        {"peak 64 of S 128", false, counts(1024, 0),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_1, 1); }},
        {"peak 63.94 of S 128", false, counts(1023, 0),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_1, 2); }},
        {"peak 1 of S 128", false, counts(16, 0),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_1, 64); }},
        {"pulse peak 64", false, typed(0x0D, counts(1024, 0)),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_1, 2); }},
        {"air 1024 counts", false, counts(16, 1024),
         [](const BackgroundEvent &e) {
             // 1024 counts x 0.00003625 psi = 0.03712 psi, whose level rounds to 142 dB.
             EXPECT_DOUBLE_EQ(e.Air_Peak, 0.03712);
             EXPECT_EQ(e.Plot_Scale_2, 2);
             EXPECT_EQ(e.Air_dB, HeldValue("142"));
         }},
        {"pulse air 1024 counts", false, typed(0x0D, counts(16, 1024)),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_2, 4); }},
        {"air 1025 counts", false, counts(16, 1025),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_2, 1); }},
        {"pulse air 1025 counts", false, typed(0x0D, counts(16, 1025)),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_2, 1); }},
        {"air 32 counts", false, counts(16, 32),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_2, 64); }},
        {"no air", false, counts(16, 0),
         [](const BackgroundEvent &e) {
             EXPECT_EQ(e.Air_dB, HeldValue(0.0)); // the number, not a text
             EXPECT_EQ(e.Plot_Scale_2, 64);
         }},
        {"pulse without air", false, typed(0x0D, counts(16, 0)),
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Plot_Scale_2, 128); }},
        {"triggers 00001FFF", false,
         [](fx::Bytes &s) {
             // Both trigger patterns, this one and 0000EFFF below, must read as no trigger: 0 for
             // the seismic one and the text "N" for air. Scaling them like a count would show a
             // level that was never set.
             fx::putBe32(s, sm::SeismicTrigger, 0x1FFF), fx::putBe32(s, sm::AirTrigger, 0x1FFF);
         },
         [](const BackgroundEvent &e) {
             EXPECT_EQ(e.Seismic_Trigger, 0);
             EXPECT_EQ(e.Air_Trigger, HeldValue("N"));
         }},
        {"triggers 0000EFFF", false,
         [](fx::Bytes &s) {
             fx::putBe32(s, sm::SeismicTrigger, 0xEFFF), fx::putBe32(s, sm::AirTrigger, 0xEFFF);
         },
         [](const BackgroundEvent &e) {
             EXPECT_EQ(e.Seismic_Trigger, 0);
             EXPECT_EQ(e.Air_Trigger, HeldValue("N"));
         }},
        {"bar frequency count 5", true,
         [](fx::Bytes &s) {
             // A bar graph event does not read this count as tenths, which would make it 0.5, but
             // works a frequency out of it. A count of 0 must give the text "0.0".
             put16(s, sm::FreqR, 5), put16(s, sm::FreqAir, 0),
                 put16(s, sm::BarSummaryValue, 0x1234);
         },
         [](const BackgroundEvent &e) {
             EXPECT_EQ(e.Bar_Summary_Value, HeldValue(double(0x1234)));
             EXPECT_EQ(e.Freq_R, HeldValue("113.8"));
             EXPECT_EQ(e.Air_Freq, HeldValue("0.0"));
             EXPECT_EQ(e.Record_Time, 0);
             EXPECT_EQ(e.Sample_Count, 0);
             EXPECT_EQ(e.Extra_Samples, 0);
             EXPECT_EQ(e.Cal_Pulse_Count, 0);
             EXPECT_EQ(e.Seismic_Trigger, 0);
             EXPECT_EQ(e.Air_Trigger, HeldValue(0.0));
         }},
        {"another event type", false, [](fx::Bytes &s) { s[sm::EventType] = 0xC3; },
         [](const BackgroundEvent &e) { EXPECT_EQ(e.Event_Type, QLatin1String("C3")); }},
        {"sample rate 0", false, [](fx::Bytes &s) { put16(s, sm::SampleRate, 0); },
         [](const BackgroundEvent &e) {
             // Without a sample rate there is no number of samples to decode, but the rest of the
             // summary is still read. The record time loses the share of the extra samples and
             // stays at the 2 seconds.
             EXPECT_EQ(e.Event_Type, QLatin1String("0A"));
             EXPECT_EQ(e.Sample_Count, 0);
             EXPECT_EQ(e.Record_Time, 2);
             EXPECT_EQ(e.Company, QLatin1String("Tremlog Test Co"));
             // 3000 places reach beyond the 2048 samples the event would otherwise have.
             for (int i = 1; i <= 3000; ++i)
                 ASSERT_EQ(e.Channel_V[std::size_t(i)], 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fx::Event ev = c.bar ? fx::makeBarGraph({}) : fx::makeWaveform({});
        c.patch(ev.summary);
        // Set for each case before the read, as the reader takes its unit factors from Units.
        Units = QStringLiteral("MM");
        read(QStringLiteral("E.VXC"), ev);
        c.check(Event_Record);
    }
}

TEST_F(ReaderTest, FilesNotReadLeaveNothingOfTheEventBefore)
{
    const fx::Event good = fx::makeWaveform({});
    // Looks at a sample of texts, numbers and held values and at the first 3000 places of a
    // channel. Event_Number must be empty, not 0.
    auto expectCleared = [] {
        const BackgroundEvent &e = Event_Record;
        EXPECT_EQ(e.Event_Type, QString());
        EXPECT_TRUE(e.Event_Number.isEmpty());
        EXPECT_EQ(e.Sample_Rate, 0);
        EXPECT_EQ(e.Company, QString());
        EXPECT_EQ(e.Peak_R, 0);
        for (int i = 1; i <= 3000; ++i)
            ASSERT_EQ(e.Channel_R[std::size_t(i)], 0);
    };

    // A good event is read before each of the damaged files, or an untouched record would look the
    // same as a cleared one. The bad files are written and read directly, because read() takes a
    // built event.
    read(QStringLiteral("A.VXZ"), good);
    ASSERT_EQ(Event_Record.Event_Type, QLatin1String("0A"));
    Current_File = write(QStringLiteral("Empty.VXC"), {});
    Read_VX300_Event();
    expectCleared();
    // After the reset the air level is the number 0, not empty like the event number.
    EXPECT_EQ(Event_Record.Air_dB, HeldValue(0.0));

    read(QStringLiteral("A.VXZ"), good);
    fx::Bytes noMarker = fx::encode(good, fx::Kind::Vxc);
    // Spoils the first byte behind the header, so the marker is no longer found although the rest
    // is intact.
    noMarker[vxfile::HeaderSize] = 0xAB;
    Current_File = write(QStringLiteral("NoMarker.VXC"), noMarker);
    Read_VX300_Event();
    expectCleared();

    // the library rejects it, right after the good event
    read(QStringLiteral("A.VXZ"), good);
    fx::Bytes broken = fx::encode(good, fx::Kind::Vxz);
    // Changes bits in the middle of the compressed data. The XOR cannot leave the byte as it was,
    // and the size stays the same.
    broken[broken.size() / 2] ^= 0x5A;
    Current_File = write(QStringLiteral("Broken.VXZ"), broken);
    Read_VX300_Event();
    expectCleared();
    EXPECT_FALSE(
        QFile::exists(backgroundTempPath())); // no earlier event's file is left to be taken

    // another extension is not read at all
    Current_File = write(QStringLiteral("A.VX4"), fx::encode(good, fx::Kind::Vxz));
    Read_VX300_Event();
    expectCleared();
}

TEST_F(ReaderTest, SummaryOnlyDecodesNoArrays)
{
    // Stops the reader after the summary. What the summary states is still filled in; what has to
    // be counted or decoded from the event data stays empty.
    Summary_Only = QStringLiteral("Yes");
    for (const char *name : Kinds) {
        SCOPED_TRACE(name);
        read(QString::fromLatin1(name), fx::makeBarGraph({}));
        EXPECT_EQ(Event_Record.Event_Type, QLatin1String("0B"));
        // The number of bars comes from the records in the event data, so it is missing here,
        // while Sample_Count below follows from the summary alone.
        EXPECT_TRUE(Event_Record.Bar_Count.isEmpty());
        read(QString::fromLatin1(name), fx::makeWaveform({}));
        EXPECT_EQ(Event_Record.Sample_Count, 2048);
        for (int i = 1; i <= 3000; ++i)
            ASSERT_EQ(Event_Record.Channel_V[std::size_t(i)], 0);
        for (int i = 1; i <= 400; ++i)
            ASSERT_EQ(Event_Record.Preview_V[std::size_t(i)], 0);
    }
}

TEST_F(ReaderTest, UnitFactorsFollowUnits)
{
    const fx::Event ev = fx::makeWaveform({});
    struct Step {
        const char *units;
        double vel, air;
    };
    // The order matters, as an unknown unit keeps the factors of the step before: "XX" follows
    // "MM" and keeps 25.4, "mm" follows "IN" and keeps 1. The last step shows that "MM" still
    // takes effect after that.
    const Step steps[] = {
        {"MM", 25.4, common::KpaPerPsi},
        {"XX", 25.4, common::KpaPerPsi}, // neither: the previous read's factors stay
        {"IN", 1, 1},
        {"mm", 1, 1},
        {"MM", 25.4, common::KpaPerPsi},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.units);
        Units = QString::fromLatin1(s.units);
        read(QStringLiteral("E.VXC"), ev);
        EXPECT_EQ(Vel_Factor, s.vel);
        EXPECT_EQ(Air_Factor, s.air);
    }
    // Checks the constant by its value; the steps above compare the factor with the same constant
    // and would not notice a wrong one.
    EXPECT_NEAR(Air_Factor, 6.894757, 1e-6);
    // the reset leaves them alone
    Clear_Event_Data();
    // Clearing an event must not change the unit: the factors and Units belong to the session, not
    // to the record.
    EXPECT_EQ(Vel_Factor, 25.4);
    EXPECT_EQ(Units, QLatin1String("MM"));
}

TEST_F(ReaderTest, ShortVxcAndLowerCaseVxh)
{
    const fx::Event ev = fx::makeWaveform({});
    // a .VXC cut inside the summary: the bytes it lacks count as 00
    fx::Bytes cut = fx::encode(ev, fx::Kind::Vxc);
    // Leaves four bytes of the notes, which therefore read "Synt". The location lies before the
    // cut and is whole; the event type and the peaks lie behind it and read as 00 and 0.
    cut.resize(vxfile::HeaderSize + sm::Notes + 4);
    Current_File = write(QStringLiteral("Short.VXC"), cut);
    Read_VX300_Event();
    const BackgroundEvent &e = Event_Record;
    EXPECT_EQ(e.Event_Type, QLatin1String("00"));
    EXPECT_EQ(e.Sample_Rate, 1024);
    EXPECT_EQ(e.Location, QLatin1String("North Quarry"));
    EXPECT_EQ(e.Notes, QLatin1String("Synt"));
    EXPECT_EQ(e.Peak_R, 0);
    // The buffer still has its full length, with two digits for each of 734 bytes, so fields
    // behind the cut can be taken from it without running past the end.
    EXPECT_EQ(e.Receive_Buffer.size(), 1468);

    fx::EncodeOptions lower;
    lower.hexLowerCase = true;
    // The digits a to f in lower case must decode to the same event. The reference e shows this
    // read as well, since it refers to the global record.
    read(QStringLiteral("Lower.VXH"), ev, lower);
    EXPECT_EQ(e.Event_Type, QLatin1String("0A"));
    EXPECT_EQ(e.Company, QLatin1String("Tremlog Test Co"));
    expectArray(e.Channel_R, ev.expected.r, "R");
}

TEST_F(ReaderTest, TextFieldsOfASmallCompressedFileSurvive)
{
    fx::WaveformSpec spec;
    // A pulse event of two frames has hardly any data, which keeps the compressed file small.
    spec.eventType = 0x0D;
    spec.calFrames = 2;
    const fx::Event ev = fx::makeWaveform(spec);
    // Encoded here just to check the size; read() writes its own file from the event.
    const fx::Bytes vxz = fx::encode(ev, fx::Kind::Vxz);
    ASSERT_LT(vxz.size(), 600u); // smaller than the notes' place in the hexadecimal text
    read(QStringLiteral("Small.VXZ"), ev);
    // The notes and the location have to come from the unpacked summary; taking the compressed
    // file's size as the limit for the text would lose them.
    EXPECT_EQ(Event_Record.Notes, QLatin1String("Synthetic event"));
    EXPECT_EQ(Event_Record.Location, QLatin1String("North Quarry"));
}
