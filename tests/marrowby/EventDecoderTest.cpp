// The background record decoder: sample words of both converters, the frame
// counts of waveform and calibration-pulse events, bar-graph records and
// blocks, the markers, and events that would overflow each array.
#include "ReaderFixture.h"

#include "marrowby/EventDecoder.h"
#include "marrowby/ServiceView.h"

#include <cmath>

using namespace marrowby;
using namespace marrowby::testing;
namespace sm = vxfile::summary;
namespace eb = vxfile::event;

namespace {

class ProgressView : public ServiceView {
public:
    std::vector<int> progress;
    void showPdfName(const QString &) override {}
    void showProgress(int value) override { progress.push_back(value); }
};

// Offset of bar-graph interval record i (from 0) in the first block.
std::size_t barRecordAt(std::size_t i)
{
    return sizeof eb::BarMarker + eb::BarRecordBytes * i;
}

} // namespace

TEST_F(ReaderTest, SampleWordsOfBothConverters)
{
    struct Case {
        fx::Model model;
        std::uint16_t word;
        std::int32_t sample;
    };
    const Case cases[] = {
        {fx::Model::VX300, 0x0800, 0},      {fx::Model::VX300, 0x0000, 2048},
        {fx::Model::VX300, 0x0FFF, -2047},  {fx::Model::VX300, 0xF800, 0}, // top four bits ignored
        {fx::Model::VX400, 0x8000, 0},      {fx::Model::VX400, 0x0000, 32768},
        {fx::Model::VX400, 0xFFFF, -32767}, {fx::Model::VX400, 0x7FFF, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        fx::WaveformSpec spec;
        spec.model = c.model;
        fx::Event ev = fx::makeWaveform(spec);
        for (std::size_t w = 0; w < 4; ++w)
            put16(ev.eventBlock, 2 * w, c.word);
        for (const char *name : {"W.VXC", "W.VXH", "W.VXZ"}) {
            read(QString::fromLatin1(name), ev);
            EXPECT_EQ(Event_Record.Channel_A[1], c.sample) << name;
            EXPECT_EQ(Event_Record.Channel_R[1], c.sample) << name;
            EXPECT_EQ(Event_Record.Channel_V[1], c.sample) << name;
            EXPECT_EQ(Event_Record.Channel_T[1], c.sample) << name;
        }
    }
}

TEST_F(ReaderTest, WaveformAndPulseFrameCounts)
{
    // 1000 samples, no extra samples, 102 pulse frames: samples 1 to 1001,
    // frame 1001 skipped, pulse points 1 to 100 from frames 1002 to 1101
    fx::WaveformSpec spec;
    spec.sampleRate = 500;
    spec.recordSeconds = 2;
    spec.extraSamples = 0;
    spec.calFrames = 102;
    fx::Event ev = fx::makeWaveform(spec);
    putFrame(ev, 1001, {777, 777, 777, 777});
    read(QStringLiteral("A.VXC"), ev);
    const BackgroundEvent &e = Event_Record;
    ASSERT_EQ(ev.expected.r.size(), 1001u);
    for (std::size_t i = 0; i < 1001; ++i)
        ASSERT_EQ(e.Channel_R[i + 1], ev.expected.r[i]) << i;
    EXPECT_EQ(e.Channel_R[1002], 0);
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_EQ(e.Preview_V[i + 1], ev.expected.calV[i]) << i;
    EXPECT_EQ(e.Preview_V[101], 0);
    for (const SampleArray *p : {&e.Preview_A, &e.Preview_R, &e.Preview_T, &e.Preview_V})
        EXPECT_EQ(std::count(p->begin(), p->end(), 777), 0);

    fx::WaveformSpec pulse;
    pulse.eventType = 0x0D;
    pulse.calFrames = 300;
    read(QStringLiteral("D.VXH"), fx::makeWaveform(pulse));
    EXPECT_EQ(e.Sample_Count, 300);
    EXPECT_EQ(e.Sample_Rate, 100);
    EXPECT_EQ(e.Record_Time, 1);
    EXPECT_EQ(e.Extra_Samples, 0);
    for (std::size_t i = 1; i <= 300; ++i) {
        ASSERT_EQ(e.Preview_R[i], e.Channel_R[i]) << i;
        ASSERT_EQ(e.Preview_A[i], e.Channel_A[i]) << i;
    }
    EXPECT_NE(e.Channel_R[75], 0);
    EXPECT_EQ(e.Channel_R[301], 0);
}

TEST_F(ReaderTest, BarGraphRecordsAndBlocks)
{
    // one record 00 05 01 23 00 00 01 90
    fx::Event ev = fx::makeBarGraph({});
    const std::uint8_t record[8] = {0x00, 0x05, 0x01, 0x23, 0x00, 0x00, 0x01, 0x90};
    std::copy(record, record + 8, ev.eventBlock.begin() + std::ptrdiff_t(barRecordAt(0)));
    for (const char *name : {"B.VXC", "B.VXH", "B.VXZ"}) {
        SCOPED_TRACE(name);
        read(QString::fromLatin1(name), ev);
        const BackgroundEvent &e = Event_Record;
        EXPECT_EQ(e.Channel_A[1], 5);
        EXPECT_EQ(e.Channel_R[1], 291);
        EXPECT_EQ(e.Channel_V[1], 20); // the root of 400
        EXPECT_EQ(e.Channel_T[1], 0);
        // two blocks of 10 and 7 records
        EXPECT_EQ(e.Bar_Count, HeldValue(16.0));
        EXPECT_EQ(e.Channel_R[17], ev.expected.barSeismic[16]);
        EXPECT_EQ(e.Channel_R[18], 0);
    }
}

TEST_F(ReaderTest, BarMarkersCountOnlyOnByteBoundaries)
{
    // record bytes 0E EC CC CE E0 00 00 00: the hex text holds "EECCCCEE"
    // across byte boundaries, which is no marker
    fx::Event ev = fx::makeBarGraph({});
    const std::uint8_t record[8] = {0x0E, 0xEC, 0xCC, 0xCE, 0xE0, 0x00, 0x00, 0x00};
    std::copy(record, record + 8, ev.eventBlock.begin() + std::ptrdiff_t(barRecordAt(3)));
    for (const char *name : {"M.VXH", "M.VXC"}) {
        SCOPED_TRACE(name);
        read(QString::fromLatin1(name), ev);
        EXPECT_EQ(Event_Record.Bar_Count, HeldValue(16.0));
        EXPECT_EQ(Event_Record.Channel_A[4], 0xEEC);
        EXPECT_EQ(Event_Record.Channel_R[4], 0xCCE);
        EXPECT_EQ(Event_Record.Channel_R[11], ev.expected.barSeismic[10]);
    }
}

TEST_F(ReaderTest, BlocksPastTheEventLengthAndOtherTypes)
{
    // the event length ends inside the second block: its records are not read
    fx::Event ev = fx::makeBarGraph({});
    fx::putBe32(ev.summary, sm::EventLength, std::uint32_t(ev.eventBlock.size() - 5));
    read(QStringLiteral("L.VXC"), ev);
    EXPECT_EQ(Event_Record.Bar_Count, HeldValue(9.0));
    EXPECT_EQ(Event_Record.Channel_R[11], 0);

    // no closing marker at all
    fx::Event none = fx::makeBarGraph({});
    none.eventBlock.assign(none.eventBlock.size(), 0x11);
    read(QStringLiteral("N.VXC"), none);
    EXPECT_EQ(Event_Record.Bar_Count, HeldValue(-1.0));

    // "0C" and any other type decode nothing
    for (const std::uint8_t type : {std::uint8_t(0x0C), std::uint8_t(0x7F)}) {
        fx::Event other = fx::makeWaveform({});
        other.summary[sm::EventType] = type;
        read(QStringLiteral("C.VXC"), other);
        EXPECT_FALSE(Event_Record.Event_Type.isEmpty());
        for (const SampleArray *a :
             {&Event_Record.Channel_R, &Event_Record.Channel_A, &Event_Record.Preview_V})
            EXPECT_EQ(std::count(a->begin(), a->end(), 0), std::ptrdiff_t(a->size()));
    }
}

TEST_F(ReaderTest, EventsThatWouldOverflowTheArraysStopAtTheirBounds)
{
    const BackgroundEvent &e = Event_Record;
    // a waveform of 200 s at 1024 per second and 1000 pulse frames, stated
    // in a short file: the samples past the file read as field 0
    fx::Event big = fx::makeWaveform({});
    fx::putBe32(big.summary, sm::RecordSeconds, 200);
    put16(big.summary, sm::CalPulses, 1000);
    read(QStringLiteral("Big.VXC"), big);
    EXPECT_EQ(e.Sample_Count, 204800);
    EXPECT_EQ(e.Channel_R.size(), std::size_t(MaxBackgroundSamples) + 1);
    EXPECT_EQ(e.Channel_R[MaxBackgroundSamples], 2048);
    EXPECT_EQ(e.Preview_R.size(), std::size_t(MaxBackgroundPulsePoints) + 1);
    EXPECT_EQ(e.Preview_R[MaxBackgroundPulsePoints], 2048);

    // a calibration pulse of 1000 frames keeps 400 points
    fx::WaveformSpec pulse;
    pulse.eventType = 0x0D;
    pulse.calFrames = 1000;
    const fx::Event pev = fx::makeWaveform(pulse);
    read(QStringLiteral("Pulse.VXC"), pev);
    EXPECT_EQ(e.Channel_R[1000], pev.expected.r[999]);
    EXPECT_EQ(e.Preview_R[400], pev.expected.r[399]);

    // bar-graph blocks of more than 150000 records in all
    fx::BarSpec bars;
    bars.blocks = {{100000}, {60000}};
    const fx::Event bev = fx::makeBarGraph(bars);
    read(QStringLiteral("Bars.VXC"), bev);
    EXPECT_EQ(e.Bar_Count, HeldValue(double(MaxBackgroundSamples - 1)));
    EXPECT_EQ(e.Channel_R[MaxBackgroundSamples], bev.expected.barSeismic[MaxBackgroundSamples - 1]);

    // a block trailer that claims more records than its block holds
    fx::Event lying = fx::makeBarGraph({});
    const std::size_t firstTrailer = barRecordAt(10);
    fx::putBe32(lying.eventBlock, firstTrailer + eb::IntervalRecordCount, 0x7FFFFFFF);
    read(QStringLiteral("Lying.VXC"), lying);
    EXPECT_EQ(e.Bar_Count, HeldValue(16.0));
    EXPECT_EQ(e.Channel_R[1], lying.expected.barSeismic[0]);
}

TEST_F(ReaderTest, BarGraphProgressFromHexTextStaysOnTheBar)
{
    ProgressView view;
    fx::BarSpec spec;
    spec.blocks = {{10}, {7}, {5}};
    read(QStringLiteral("P.VXH"), fx::makeBarGraph(spec), {}, progressOf(view));
    ASSERT_EQ(view.progress.size(), 3u);
    for (const int p : view.progress) {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
    }
    // a byte image reports none
    view.progress.clear();
    read(QStringLiteral("P.VXC"), fx::makeBarGraph(spec), {}, progressOf(view));
    EXPECT_TRUE(view.progress.empty());
}

TEST(BytesOfHexText, PairsOfDigitsInEitherCase)
{
    EXPECT_EQ(bytesOfHexText(QStringLiteral("AAbb0f1")), QByteArray("\xAA\xBB\x0F", 3));
    EXPECT_EQ(bytesOfHexText(QStringLiteral("zz41")), QByteArray("\x00\x41", 2));
    EXPECT_TRUE(bytesOfHexText(QString()).isEmpty());
}
