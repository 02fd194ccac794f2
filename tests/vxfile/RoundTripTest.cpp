// Round trips: each input form -> compressed event file -> flat file gives
// the same summary and samples, equal to the synthetic input; the flat
// layout byte for byte at the positions the readers use; the flat image held
// in memory is the flat file's bytes.
#include "VxfileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vxtest;
namespace fx = vxfile::fixture;

namespace {

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct Case {
    std::string name;
    fx::Model model;
    std::uint8_t type;
    fx::Kind kind;
    fx::EncodeOptions options;
};

// GoogleTest finds this through the argument's type and prints the name in failures instead of the
// object's raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Two models, three types and four kinds give 24 cases, and the nine variants below bring the
// total to 33.
std::vector<Case> cases()
{
    std::vector<Case> out;
    const std::pair<fx::Kind, const char *> kinds[] = {{fx::Kind::Vxh, "Vxh"},
                                                       {fx::Kind::Vxc, "Vxc"},
                                                       {fx::Kind::Dlz, "Dlz"},
                                                       {fx::Kind::Vxz, "Vxz"}};
    for (fx::Model model : {fx::Model::VX300, fx::Model::VX400})
        for (std::uint8_t type : {0x0A, 0x0B, 0x0D})
            for (const auto &[kind, name] : kinds)
                out.push_back({std::string(model == fx::Model::VX300 ? "VX300_" : "VX400_") +
                                   (type == 0x0A   ? "Wave_"
                                    : type == 0x0B ? "Bar_"
                                                   : "Pulse_") +
                                   name,
                               model,
                               type,
                               kind,
                               {}});
    // Each variant starts from a VX300 waveform with default options and changes one option, so a
    // failure points at that option.
    auto variant = [&](std::string name, fx::Kind kind, auto change) {
        Case c{std::move(name), fx::Model::VX300, 0x0A, kind, {}};
        change(c.options);
        out.push_back(c);
    };
    variant("Vxc_Summary652", fx::Kind::Vxc, [](auto &o) { o.summaryLength = 652; });
    variant("Vxc_Summary680", fx::Kind::Vxc, [](auto &o) { o.summaryLength = 680; });
    // 904 is the 696-byte summary and the 208-byte volatile record behind it.
    variant("Vxc_WithVolatileRecord", fx::Kind::Vxc, [](auto &o) { o.summaryLength = 904; });
    variant("Vxc_ZeroCrc", fx::Kind::Vxc, [](auto &o) { o.withCrc = false; });
    variant("Vxc_NoLineEnd", fx::Kind::Vxc, [](auto &o) { o.lineEnd = false; });
    variant("Vxh_RawCrc", fx::Kind::Vxh, [](auto &o) { o.hexRawCrc = true; });
    variant("Vxh_LowerCase", fx::Kind::Vxh, [](auto &o) { o.hexLowerCase = true; });
    variant("Vxh_Summary652", fx::Kind::Vxh, [](auto &o) { o.summaryLength = 652; });
    variant("Vxh_ZeroCrc", fx::Kind::Vxh, [](auto &o) { o.withCrc = false; });
    return out;
}

fx::Event makeEvent(const Case &c)
{
    // Type 0x0D goes through the waveform builder as 0x0A does; only 0x0B has the bar graph
    // layout.
    return c.type == 0x0B ? smallBarGraph(c.model) : smallWaveform(c.model, c.type);
}

// The event as the library must hold it after reading this input form: a
// short summary filled with zeros, the volatile record only where the input
// carries one.
fx::Event asStored(fx::Event event, const Case &c)
{
    // For the two other kinds the summary length decides: 904 includes the record, while 696 or
    // less does not.
    const bool hasVolatile =
        c.kind == fx::Kind::Dlz || c.kind == fx::Kind::Vxz || c.options.summaryLength > 696;
    if (!hasVolatile)
        event.volatileRecord.assign(208, 0);
    // With a length of 652 the bytes 652 to 695 become zero, with 680 the last 16. At 696 or 904
    // the loop does not run.
    if (c.kind == fx::Kind::Vxc || c.kind == fx::Kind::Vxh)
        for (std::size_t i = std::size_t(c.options.summaryLength); i < 696; ++i)
            event.summary[i] = 0;
    return event;
}

// The flat image the library holds after reading `path`, taken as the
// programs take it: the header and summary with the read, the rest after.
Bytes flatInMemory(const std::string &path)
{
    // 734 is the 38-byte header and the 696-byte summary, so the first read gets less than the
    // whole image but still learns its full length.
    Bytes image(734);
    unsigned long length = 0;
    // An empty result cannot equal an expected flat file, so a failed read fails the caller's
    // comparison.
    if (vexal_ReadVexalFlat(path.c_str(), image.data(), image.size(), &length) != 0)
        return {};
    image.resize(length);
    // The copy starts again at the first byte of the image, so the buffer needs room for all of it
    // and not just for the part still lacking.
    EXPECT_EQ(vexal_CopyFlat(image.data(), image.size()), 0);
    // The image must be copied before this call, which drops it.
    vexal_ClearStructures();
    return image;
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTrip, SameEventThroughEveryStep)
{
    const Case &c = GetParam();
    Folder folder;
    const fx::Event event = makeEvent(c);
    const fx::Event stored = asStored(event, c);
    const std::string in = folder.write("VANTAIN.TMP", fx::encode(event, c.kind, c.options));
    const std::string vxz = folder.path("VANTAOUT.TMP");

    // The conversion is refused here, so there is no compressed file to go on with; the branch
    // checks the direct reads and returns.
    if (!c.options.withCrc) {
        // A reply frame always carries its CRC: without one it is no
        // download; as a stored file it reads as the same event.
        EXPECT_EQ(vexal_ProcessDownloads(in.c_str(), vxz.c_str()), 5);
        ASSERT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), folder.path("direct.tmp").c_str()), 0);
        EXPECT_EQ(fx::readFile(folder.path("direct.tmp")), fx::flatFile(stored));
        EXPECT_EQ(flatInMemory(in), fx::flatFile(stored)) << "flat image from the input";
        return;
    }
    ASSERT_EQ(vexal_ProcessDownloads(in.c_str(), vxz.c_str()), 0);
    // The comparison is with the stored form, not the original event: a short summary has been
    // filled up and a volatile record the input lacked is zeros.
    EXPECT_EQ(fx::readFile(vxz), fx::encode(stored, fx::Kind::Vxz)) << "compressed event file";

    const Bytes flat = fx::flatFile(stored);
    ASSERT_EQ(vexal_ReadVexalCreateTmp(vxz.c_str(), folder.path("VANTAFILE.TMP").c_str()), 0);
    EXPECT_EQ(vexal_ClearStructures(), 0);
    EXPECT_EQ(fx::readFile(folder.path("VANTAFILE.TMP")), flat) << "flat file from the VXZ";
    // Reading the input directly must give the same flat file as going through the compressed one,
    // so both paths are held to one expected value.
    ASSERT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), folder.path("direct.tmp").c_str()), 0);
    EXPECT_EQ(fx::readFile(folder.path("direct.tmp")), flat) << "flat file from the input";
    EXPECT_EQ(flatInMemory(vxz), flat) << "flat image from the VXZ";
    EXPECT_EQ(flatInMemory(in), flat) << "flat image from the input";
    // Four files and no more: no temporary names remain, and the reads into memory wrote nothing.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"VANTAFILE.TMP", "VANTAIN.TMP",
                                                        "VANTAOUT.TMP", "direct.tmp"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, RoundTrip, ::testing::ValuesIn(cases()),
                         [](const auto &info) { return info.param.name; });

TEST(FlatImage, CopiesAtMostTheRoomGivenHoldsTheImageUntilClearedAndWritesNoFile)
{
    Folder folder;
    const fx::Event event = smallWaveform();
    const Bytes flat = fx::flatFile(event);
    const std::string vxz = folder.write("1.VXZ", fx::encode(event, fx::Kind::Vxz));
    // The fill of 0xEE and the 16 spare bytes make a write past the permitted room visible.
    const Bytes untouched(flat.size() + 16, 0xEE);

    Bytes image = untouched;
    // Starting from 1, a value that can be neither a real length nor the zero of a failure, shows
    // that the call sets it.
    unsigned long length = 1;
    // Room for 10 bytes is no error: ten are copied and the length still reports the full image.
    ASSERT_EQ(vexal_ReadVexalFlat(vxz.c_str(), image.data(), 10, &length), 0);
    EXPECT_EQ(length, flat.size());
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 10), Bytes(flat.begin(), flat.begin() + 10));
    EXPECT_EQ(Bytes(image.begin() + 10, image.end()),
              Bytes(untouched.begin() + 10, untouched.end()))
        << "nothing past the room given";
    image = untouched;
    ASSERT_EQ(vexal_CopyFlat(image.data(), image.size()), 0);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + long(flat.size())), flat);
    EXPECT_EQ(Bytes(image.begin() + long(flat.size()), image.end()), Bytes(16, 0xEE));
    length = 1;
    // A null buffer is accepted even with a room of 100; nothing is copied and the length is set.
    ASSERT_EQ(vexal_ReadVexalFlat(vxz.c_str(), nullptr, 100, &length), 0) << "no room: length only";
    EXPECT_EQ(length, flat.size());

    vexal_ClearStructures();
    image = untouched;
    EXPECT_EQ(vexal_CopyFlat(image.data(), image.size()), VEXAL_INPUT_OPEN) << "cleared";
    EXPECT_EQ(image, untouched);

    // A failed read copies nothing and holds no image, not even the one before.
    ASSERT_EQ(vexal_ReadVexalFlat(vxz.c_str(), nullptr, 0, nullptr), 0);
    // The first 600 bytes of a flat file end inside the summary, which would run to 734, so this
    // cannot be read as an event.
    const std::string damaged = folder.write("2.VXZ", Bytes(flat.begin(), flat.begin() + 600));
    length = 1;
    EXPECT_NE(vexal_ReadVexalFlat(damaged.c_str(), image.data(), image.size(), &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(image, untouched);
    // The successful read just before had left an image in memory. Getting VEXAL_INPUT_OPEN here
    // shows that the failed read dropped it.
    EXPECT_EQ(vexal_CopyFlat(image.data(), image.size()), VEXAL_INPUT_OPEN);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"1.VXZ", "2.VXZ"}));
}

class FlatSamples : public ::testing::TestWithParam<fx::Model> {};
} // namespace

namespace vxfile::fixture {
// This has to stand in the namespace of Model for GoogleTest to find it, which is why the unnamed
// namespace is closed before it and opened again after.
void PrintTo(Model m, std::ostream *os)
{
    *os << (m == Model::VX300 ? "VX300" : "VX400");
}
} // namespace vxfile::fixture

namespace {

// The readers' view of the flat file: fixed positions and the samples.
TEST_P(FlatSamples, PositionsAndSamplesEqualTheSyntheticInput)
{
    Folder folder;
    const fx::Event event = smallWaveform(GetParam());
    const fx::Expected &e = event.expected;
    const std::string in = folder.write("in", fx::encode(event, fx::Kind::Dlz));
    ASSERT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), folder.path("flat").c_str()), 0);
    const Bytes flat = fx::readFile(folder.path("flat"));
    const std::size_t length = event.eventBlock.size();

    // 741 is the 38-byte header, the 696-byte summary and a tail of 7 bytes. That leaves no place
    // for the volatile record in the flat file.
    ASSERT_EQ(flat.size(), 741 + length);
    EXPECT_EQ(std::string(flat.begin(), flat.begin() + 6), "DEMx01");
    // Adding 100000000 and dropping the leading 1 pads to eight digits: a length of 5000 gives
    // 100005738 and then "00005738". The number counts the file without its last three bytes,
    // since 741 - 738 = 3.
    EXPECT_EQ(std::string(flat.begin() + 6, flat.begin() + 14),
              std::to_string(100000000 + 738 + length).substr(1));
    EXPECT_EQ(flat[30], '1');
    EXPECT_EQ(flat[31], '1');
    EXPECT_EQ(flat[34], '2');
    EXPECT_EQ(fx::be32(flat, 38), 0xAABBBBAAu);
    EXPECT_EQ(fx::be32(flat, 38 + 24), length);
    EXPECT_EQ(fx::be16(flat, 38 + 688), e.eventNumber);
    EXPECT_EQ(flat[38 + 690], 0x0A);
    EXPECT_EQ(fx::be16(flat, 38 + 116), 512);
    EXPECT_EQ(fx::be16(flat, 38 + 496), e.peakR);
    EXPECT_EQ(fx::be16(flat, 38 + 498), 400); // 40 Hz x 10
    EXPECT_EQ(std::string(flat.begin() + 38 + 182, flat.begin() + 38 + 197), "Tremlog Test Co");
    // Four zero bytes stand before the line end 0D 0D 0A, together the 7 bytes counted in the size
    // above.
    EXPECT_EQ(Bytes(flat.end() - 7, flat.end()), (Bytes{0, 0, 0, 0, 0x0D, 0x0D, 0x0A}));

    // Record frames 0..N: air, radial, vertical, transverse.
    const std::size_t n = 512 * 1 + 128;
    ASSERT_EQ(e.r.size(), n + 1);
    for (std::size_t j = 0; j <= n; ++j) {
        ASSERT_EQ(sampleAt(flat, j, 0, e.bits), e.a[j]) << j;
        ASSERT_EQ(sampleAt(flat, j, 1, e.bits), e.r[j]) << j;
        ASSERT_EQ(sampleAt(flat, j, 2, e.bits), e.v[j]) << j;
        ASSERT_EQ(sampleAt(flat, j, 3, e.bits), e.t[j]) << j;
    }
    // Calibration points 1..M-2 from frames N+2 on.
    for (std::size_t i = 0; i < e.calR.size(); ++i)
        ASSERT_EQ(sampleAt(flat, n + 2 + i, 1, e.bits), e.calR[i]) << i;
    // The burst's known peak: amplitude within a sample's rounding.
    const double amplitude = GetParam() == fx::Model::VX300 ? 600 : 12000;
    // The tolerance follows the model's scale: 6 counts around 600, 120 around 12000.
    EXPECT_NEAR(e.peakR, amplitude, amplitude * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Models, FlatSamples, ::testing::Values(fx::Model::VX300, fx::Model::VX400),
                         [](const auto &info) {
                             return info.param == fx::Model::VX300 ? "VX300" : "VX400";
                         });

TEST(FlatBarGraph, MarkersAndIntervalRecordsWhereTheReadersLook)
{
    Folder folder;
    const fx::Event event = smallBarGraph();
    const fx::Expected &e = event.expected;
    const std::string in = folder.write("in", fx::encode(event, fx::Kind::Vxh));
    ASSERT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), folder.path("flat").c_str()), 0);
    const Bytes flat = fx::readFile(folder.path("flat"));

    // Walk the blocks as the readers do: markers from the event block on.
    std::vector<std::size_t> markers;
    // The search moves one byte at a time because blocks differ in length with their number of
    // records, so a marker may start at any offset.
    for (std::size_t i = 649; i + 4 <= flat.size(); ++i)
        if (fx::be32(flat, i) == 0xEECCCCEEu)
            markers.push_back(i);
    // One marker opens the event block and one more belongs to each block of records.
    ASSERT_EQ(markers.size(), 1 + e.blockRecords.size());
    EXPECT_EQ(markers[0], 734u);
    // This index runs on across the blocks, since the expected values are one continuous list.
    std::size_t record = 0;
    for (std::size_t b = 1; b < markers.size(); ++b) {
        const std::size_t m = markers[b];
        // A block is read backwards from its marker: the record count stands 60 bytes before it.
        const std::uint32_t v = fx::be32(flat, m - 60);
        ASSERT_EQ(int(v), e.blockRecords[b - 1]);
        for (std::size_t k = 0; k < v; ++k, ++record) {
            // The records end 200 bytes before the marker. With v = 3 they start at m - 224, m -
            // 216 and m - 208.
            const std::size_t at = m - 200 - 8 * v + 8 * k;
            // Each 8-byte record holds air, seismic and the squared vector in 2, 2 and 4 bytes.
            // The top four bits of each are masked off before comparing.
            EXPECT_EQ(fx::be16(flat, at) & 0x0FFF, e.barAir[record]);
            EXPECT_EQ(fx::be16(flat, at + 2) & 0x0FFF, e.barSeismic[record]);
            EXPECT_EQ(fx::be32(flat, at + 4) & 0x0FFFFFFF, e.barVectorSquared[record]);
        }
    }
    // Confirms that the blocks together held every expected record, so a block cut short cannot
    // pass unnoticed.
    EXPECT_EQ(record, e.barSeismic.size());
}

} // namespace

namespace {

TEST(Recognition, KindIsToldByContentNotByName)
{
    Folder folder;
    const fx::Event event = smallWaveform(fx::Model::VX400);
    const Bytes flat = fx::flatFile(event);
    // Each name carries the extension of a different form than its content, so a choice made by
    // extension would go wrong in each case.
    const std::pair<const char *, fx::Kind> misnamed[] = {{"e.VXH", fx::Kind::Vxz},
                                                          {"e.VXZ", fx::Kind::Vxh},
                                                          {"e.VX4", fx::Kind::Vxc},
                                                          {"e.VXC", fx::Kind::Dlz}};
    for (const auto &[name, kind] : misnamed) {
        fx::Event stored = event;
        // These two forms carry no volatile record by default, so the compressed output has zeros
        // there.
        if (kind == fx::Kind::Vxh || kind == fx::Kind::Vxc)
            stored.volatileRecord.assign(208, 0);
        const std::string path = folder.write(name, fx::encode(event, kind));
        ASSERT_EQ(vexal_ReadVexalCreateTmp(path.c_str(), folder.path("flat").c_str()), 0) << name;
        // The same flat file is expected for all four forms, because the volatile record, the one
        // thing that differs, is not part of it.
        EXPECT_EQ(fx::readFile(folder.path("flat")), flat) << name;
        ASSERT_EQ(vexal_ProcessDownloads(path.c_str(), folder.path("out").c_str()), 0) << name;
        EXPECT_EQ(fx::readFile(folder.path("out")), fx::encode(stored, fx::Kind::Vxz)) << name;
    }
}

} // namespace
