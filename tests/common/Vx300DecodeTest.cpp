// Whether the bytes of an event file are whole, on every stored form the fixture builder
// writes: each part of a file written in two parts is not yet whole, the whole file is.
#include "common/Vx300Decode.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

namespace fx = vxfile::fixture;
using common::vx300::fileWholeness;
using common::vx300::Wholeness;

namespace {

QByteArray bytesOf(const fx::Bytes &b, std::size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(n));
}

// The line end a stored binary or hex frame carries after its CRC.
std::size_t lineEndOf(fx::Kind kind)
{
    return kind == fx::Kind::Vxz ? 0 : 3;
}

} // namespace

TEST(Vx300Wholeness, EveryFirstPartOfEveryFormIsNotYetWholeAndTheWholeFileIs)
{
    fx::WaveformSpec wave;
    wave.sampleRate = 64;
    wave.recordSeconds = 1;
    wave.extraSamples = 16;
    wave.calFrames = 10;
    fx::BarSpec bars;
    bars.blocks = {{3}, {2}};
    struct Case {
        const char *name;
        fx::Event event;
        fx::Kind kind;
        fx::EncodeOptions options;
    };
    fx::EncodeOptions rawCrc;
    rawCrc.hexRawCrc = true;
    const Case cases[] = {
        {"waveform VXC", fx::makeWaveform(wave), fx::Kind::Vxc, {}},
        {"waveform VXH", fx::makeWaveform(wave), fx::Kind::Vxh, {}},
        {"waveform VXH, raw CRC", fx::makeWaveform(wave), fx::Kind::Vxh, rawCrc},
        {"waveform VXZ", fx::makeWaveform(wave), fx::Kind::Vxz, {}},
        {"bar graph VXC", fx::makeBarGraph(bars), fx::Kind::Vxc, {}},
        {"bar graph VXH", fx::makeBarGraph(bars), fx::Kind::Vxh, {}},
        {"bar graph VXZ", fx::makeBarGraph(bars), fx::Kind::Vxz, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fx::Bytes file = fx::encode(c.event, c.kind, c.options);
        const std::size_t frameEnd = file.size() - lineEndOf(c.kind);
        for (std::size_t n = 0; n < frameEnd; ++n)
            ASSERT_EQ(fileWholeness(bytesOf(file, n)), Wholeness::NotYetWhole)
                << n << " of " << file.size();
        for (std::size_t n = frameEnd; n <= file.size(); ++n)
            EXPECT_EQ(fileWholeness(bytesOf(file, n)), Wholeness::Whole) << n;
    }
}

TEST(Vx300Wholeness, TheCrcMustHoldOrBeAbsentAndTheLengthsMustAgree)
{
    const fx::Event event = fx::makeWaveform({});
    // one byte changed after the CRC was made: an event-block byte, one of its hex
    // digits, a byte of the compressed blocks
    const std::size_t eventByte = vxfile::FlatEventAt + 100;
    fx::Bytes vxc = fx::encode(event, fx::Kind::Vxc);
    vxc[eventByte] ^= 0x01;
    fx::Bytes vxh = fx::encode(event, fx::Kind::Vxh);
    vxh[2 * eventByte] = vxh[2 * eventByte] == '0' ? '1' : '0';
    fx::Bytes vxz = fx::encode(event, fx::Kind::Vxz);
    vxz[vxfile::VxzLengthsAt + vxfile::LengthsSize + 10] ^= 0x01;
    for (const fx::Bytes *changed : {&vxc, &vxh, &vxz})
        EXPECT_EQ(fileWholeness(bytesOf(*changed, changed->size())), Wholeness::NotYetWhole);
    // a hex text whose digits stop inside the frame, followed by other bytes as many as
    // the rest of the frame would take
    fx::Bytes cutHex = fx::encode(event, fx::Kind::Vxh);
    std::fill(cutHex.begin() + long(cutHex.size() / 2), cutHex.end(), std::uint8_t('Z'));
    EXPECT_EQ(fileWholeness(bytesOf(cutHex, cutHex.size())), Wholeness::NotYetWhole);

    // a frame stored without its CRC (a slot of zeros)
    fx::EncodeOptions noCrc;
    noCrc.withCrc = false;
    for (const fx::Kind kind : {fx::Kind::Vxc, fx::Kind::Vxh}) {
        const fx::Bytes file = fx::encode(event, kind, noCrc);
        EXPECT_EQ(fileWholeness(bytesOf(file, file.size())), Wholeness::Whole);
    }

    // a summary that names more frames than its event block holds, and bytes of no kind
    fx::Event lying = event;
    fx::putBe32(lying.summary, vxfile::summary::RecordSeconds, 3);
    const fx::Bytes lyingFile = fx::encode(lying, fx::Kind::Vxc);
    EXPECT_EQ(fileWholeness(bytesOf(lyingFile, lyingFile.size())), Wholeness::NotAnEvent);
    EXPECT_EQ(fileWholeness(QByteArray("not an event, ").repeated(8)), Wholeness::NotAnEvent);
    EXPECT_EQ(fileWholeness(QByteArray("not an event")), Wholeness::NotYetWhole)
        << "too few bytes to tell";
}
