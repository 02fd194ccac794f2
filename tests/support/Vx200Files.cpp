/*
 * Generates small event files for tests, building each one in memory and then writing it out. The
 * binary record is laid out here: a fixed 288-byte header of big-endian numbers and fixed-width
 * text, then the samples and the pulse as interleaved four-channel frames. The packed and text
 * forms come from the fixture's encoders. The two folder writers create the directory first, pick
 * an encoder by file kind and return the names for the caller to compare with a listing.
 */
#include "tests/support/Vx200Files.h"
#include "tests/support/TestBytes.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vx200files {

namespace {

void putBe16(fx::Bytes &b, std::size_t at, int v)
{
    // A negative value keeps its two's complement bits: -200 becomes 0xFF38 and is stored as FF
    // 38. Higher bits of a larger value are dropped.
    const auto u = static_cast<std::uint16_t>(v);
    b[at] = std::uint8_t(u >> 8);
    b[at + 1] = std::uint8_t(u);
}

void putBe32(fx::Bytes &b, std::size_t at, std::uint32_t u)
{
    for (int k = 0; k < 4; ++k)
        b[at + std::size_t(k)] = std::uint8_t(u >> (24 - 8 * k));
}

void putFloat(fx::Bytes &b, std::size_t at, float f)
{
    // Stores the bit pattern of the float, not a rounded number: 0.5f is 0x3F000000 and gives 3F
    // 00 00 00.
    putBe32(b, at, std::bit_cast<std::uint32_t>(f));
}

void putText(fx::Bytes &b, std::size_t at, std::size_t size, const std::string &text)
{
    // Longer text is cut at the field width and no terminator is added. Shorter text leaves the
    // rest of the field at the zeros the record was created with.
    std::memcpy(b.data() + at, text.data(), std::min(size, text.size()));
}

void appendFrames(fx::Bytes &b, const std::array<std::vector<int>, 4> &ch, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        for (const auto &c : ch) {
            // A channel shorter than n is filled up with zeros, so each frame keeps its four
            // values and eight bytes.
            const int v = i < c.size() ? c[i] : 0;
            b.push_back(std::uint8_t(std::uint16_t(v) >> 8));
            b.push_back(std::uint8_t(v));
        }
}

std::size_t longest(const std::array<std::vector<int>, 4> &ch)
{
    std::size_t n = 0;
    for (const auto &c : ch)
        n = std::max(n, c.size());
    return n;
}

} // namespace

fx::Bytes etcRecord(const EtcEvent &e)
{
    fx::Bytes b(288, 0);
    putText(b, 0, 4, "ETC1");
    putBe16(b, 4, e.eventNumber);
    putText(b, 6, 7, e.date);
    putText(b, 13, 8, e.time);
    putText(b, 21, 16, e.serial);
    putText(b, 37, 7, e.calDate);
    putText(b, 44, 2, e.units);
    putBe16(b, 46, e.sampleRate);
    putBe16(b, 48, e.recordSeconds);
    const float floats[] = {e.peakR,      e.peakT,    e.peakV,   e.freqR, e.freqT,
                            e.freqV,      e.airPeak,  e.airFreq, e.airDb, e.seismicTrigger,
                            e.airTrigger, e.distance, e.weight};
    // Thirteen floats of four bytes fill offsets 50 to 101, which is why the next text starts at
    // 102.
    for (std::size_t k = 0; k < std::size(floats); ++k)
        putFloat(b, 50 + 4 * k, floats[k]);
    putText(b, 102, 30, e.company);
    putText(b, 132, 30, e.location);
    putText(b, 162, 30, e.operatorName);
    putText(b, 192, 30, e.notes);
    putText(b, 222, 60, e.fifth);
    // Both counts are frames, not bytes, and must match what is appended below: 2048 samples add
    // 16384 bytes.
    const std::size_t n = longest(e.samples), points = longest(e.pulse);
    putBe32(b, 282, std::uint32_t(n));
    putBe16(b, 286, int(points));
    appendFrames(b, e.samples, n);
    appendFrames(b, e.pulse, points);
    return b;
}

fx::Vx200Event spikeEvent(int recordSeconds, std::array<int, 4> peak, std::array<int, 4> at)
{
    fx::Vx200Event e;
    e.recordSeconds = recordSeconds;
    // The rate falls as the record gets longer: 2 s gives 2048 samples, 10 s gives 5120 and 15 s
    // gives 3840, before the cap on the next line.
    const int rate = recordSeconds == 10 ? 512 : recordSeconds == 15 ? 256 : 1024;
    const int n = std::min(rate * recordSeconds, fx::Vx200SampleChars);
    for (std::size_t c = 0; c < 4; ++c)
        e.samples[c] = fx::vx200Series(n, [&](int i) { return i == at[c] ? peak[c] : 0; });
    return e;
}

bool writeBytes(const QString &path, const fx::Bytes &bytes)
{
    return testbytes::writeBytes(path, testbytes::bytesOf(bytes));
}

bool writeText(const QString &path, const std::string &text)
{
    return testbytes::writeBytes(path, testbytes::bytesOf(text));
}

QStringList writeEveryKind(const QString &dir)
{
    QDir().mkpath(dir);
    const QDir d(dir);
    writeBytes(d.filePath(QStringLiteral("A.VXB")), fx::vx200Record(fx::numberedVx200Event(1)));
    writeText(d.filePath(QStringLiteral("B.ETB")), fx::vx200Text(fx::numberedVx200Event(2)));
    EtcEvent etc;
    etc.samples = {fx::vx200Series(2048, [](int i) { return i == 100 ? 300 : 0; }),
                   fx::vx200Series(2048, [](int i) { return i == 200 ? -200 : 0; }),
                   fx::vx200Series(2048, [](int i) { return i == 300 ? 100 : 0; }),
                   fx::vx200Series(2048, [](int i) { return i == 400 ? 50 : 0; })};
    // Only the first channel has points. The longest channel sets the count to 400, and the three
    // empty ones are written as zeros.
    etc.pulse = {fx::vx200Series(400, [](int i) { return i < 200 ? 20 : 0; }), {}, {}, {}};
    writeBytes(d.filePath(QStringLiteral("C.ETC")), etcRecord(etc));
    writeText(d.filePath(QStringLiteral("EVENT0001")), fx::vx200Text(fx::numberedVx200Event(3)));
    writeText(d.filePath(QStringLiteral("EPRVE7.dat")), fx::vx200Text(fx::numberedVx200Event(4)));
    for (const char *other : {"EVENT5.VXH", "x.vxh", "y.vxz"})
        writeText(d.filePath(QLatin1String(other)), "not an event");
    // Sorted order, not the order of writing: P comes before V, so EPRVE7.dat precedes EVENT0001.
    return {QStringLiteral("A.VXB"), QStringLiteral("B.ETB"), QStringLiteral("C.ETC"),
            QStringLiteral("EPRVE7.dat"), QStringLiteral("EVENT0001")};
}

QStringList writeMany(const QString &dir, int count)
{
    QDir().mkpath(dir);
    const QDir d(dir);
    QStringList names;
    const char *kinds[] = {".VXB", ".ETB", ".ETC"};
    for (int i = 1; i <= count; ++i) {
        // Numbers are padded to four digits, and the extension repeats every three files, so event
        // 4 is EV0004.VXB.
        const QString name = QStringLiteral("EV%1").arg(i, 4, 10, QLatin1Char('0')) +
                             QLatin1String(kinds[(i - 1) % 3]);
        const fx::Vx200Event e = fx::numberedVx200Event(i);
        if ((i - 1) % 3 == 0)
            writeBytes(d.filePath(name), fx::vx200Record(e));
        else if ((i - 1) % 3 == 1)
            writeText(d.filePath(name), fx::vx200Text(e));
        else {
            // Only the number and the waveforms come from the fixture event; the other header
            // fields keep the EtcEvent defaults.
            EtcEvent etc;
            etc.eventNumber = i;
            etc.samples = e.samples;
            etc.pulse = e.pulse;
            writeBytes(d.filePath(name), etcRecord(etc));
        }
        names << name;
    }
    return names;
}

} // namespace vx200files
