// Writing an event's details back into its file, in every stored form.
#include "VxfileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

using namespace vxtest;
namespace fx = vxfile::fixture;
using fx::putBe32;

namespace {

// A text field takes width + 2 bytes: the zero-padded text, then 00 FF. The fields written below
// therefore touch: 182 + 32 = 214, 214 + 32 = 246, 246 + 32 = 278. The summary must reach at least
// to at + width + 1.
void putText(Bytes &summary, std::size_t at, std::size_t width, const std::string &text)
{
    // Clearing the whole width first keeps the tail of a longer old text from showing behind a
    // shorter new one.
    std::memset(summary.data() + at, 0, width);
    std::memcpy(summary.data() + at, text.data(), std::min(width, text.size()));
    summary[at + width] = 0x00;
    summary[at + width + 1] = 0xFF;
}

// Longer than the 100 bytes the notes field holds, so the cut is tested there too.
const std::string LongNotes(120, 'n');

// The event with the details the tests write.
fx::Event patched(fx::Event e)
{
    // 38 characters into a field of 30: "Company with a name longer tha" is what remains.
    putText(e.summary, 182, 30, "Company with a name longer than thirty");
    putText(e.summary, 214, 30, "A. Operator");
    putText(e.summary, 246, 30, "Pit 3");
    putText(e.summary, 278, 100, LongNotes);
    putBe32(e.summary, 108, 100066);
    putBe32(e.summary, 112, 4536);
    return e;
}

// The values must stay the same as those in patched(), which builds the expected result. The long
// texts are passed whole, so cutting them is left to the library.
unsigned char update(const std::string &path)
{
    return vexal_UpdateDetails(path.c_str(), "Company with a name longer than thirty",
                               "A. Operator", "Pit 3", LongNotes.c_str(), 100066, 4536);
}

// Leaves flat.tmp in the folder, which a later check of the folder's names has to include. The
// held structures are cleared so nothing carries over to the next read.
Bytes flatOf(const Folder &folder, const std::string &path)
{
    const std::string tmp = folder.path("flat.tmp");
    EXPECT_EQ(vexal_ReadVexalCreateTmp(path.c_str(), tmp.c_str()), 0);
    vexal_ClearStructures();
    return fx::readFile(tmp);
}

TEST(UpdateDetails, CompressedFileGetsDetailsNewCrcAndKeepsItsVolatileRecord)
{
    Folder folder;
    const fx::Event event = smallWaveform();
    const std::string in = folder.write("in", fx::encode(event, fx::Kind::Dlz));
    const std::string vxz = folder.path("12.VXZ");
    ASSERT_EQ(vexal_ProcessDownloads(in.c_str(), vxz.c_str()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(vxz.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "every output of the library is its owner's alone";

    // The user's own file keeps the access it had when its details are written.
    ASSERT_EQ(::chmod(vxz.c_str(), 0640), 0);
    ASSERT_EQ(update(vxz), 0);
    ASSERT_EQ(::stat(vxz.c_str(), &st), 0);
    // 0640 differs from the 0600 of a newly written output, so a file replaced without carrying
    // over its access would be noticed.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // patched() changes the summary alone, so equality of all bytes covers the new CRC and the
    // untouched volatile record together.
    EXPECT_EQ(fx::readFile(vxz), fx::encode(patched(event), fx::Kind::Vxz));
    EXPECT_EQ(flatOf(folder, vxz), fx::flatFile(patched(event)));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"12.VXZ", "flat.tmp", "in"}));
}

TEST(UpdateDetails, NullTextsAndNegativeNumbersKeepTheStoredValues)
{
    Folder folder;
    const fx::Event event = smallBarGraph(fx::Model::VX400);
    const std::string vxz = folder.write("2.VX4", fx::encode(event, fx::Kind::Vxz));
    // Just two values are given, the third text and the last number. The expected event changes
    // only at 246 and 112; the -1 leaves the number at 108 as it was.
    ASSERT_EQ(vexal_UpdateDetails(vxz.c_str(), nullptr, nullptr, "Pit 3", nullptr, -1, 4536), 0);
    fx::Event expected = event;
    putText(expected.summary, 246, 30, "Pit 3");
    putBe32(expected.summary, 112, 4536);
    EXPECT_EQ(fx::readFile(vxz), fx::encode(expected, fx::Kind::Vxz));
}

TEST(UpdateDetails, BinaryFileKeepsItsCrcRight)
{
    Folder folder;
    const fx::Event event = smallWaveform();
    const std::string vxc = folder.write("e.VXC", fx::encode(event, fx::Kind::Vxc));
    ASSERT_EQ(update(vxc), 0);
    EXPECT_EQ(fx::readFile(vxc), fx::encode(patched(event), fx::Kind::Vxc));
    // A CRC slot of zeros stays zeros.
    fx::EncodeOptions noCrc;
    // The same options encode both the input and the expected file, so a CRC filled in by the
    // update would make them differ.
    noCrc.withCrc = false;
    const std::string bare = folder.write("bare.VXC", fx::encode(event, fx::Kind::Vxc, noCrc));
    ASSERT_EQ(update(bare), 0);
    EXPECT_EQ(fx::readFile(bare), fx::encode(patched(event), fx::Kind::Vxc, noCrc));
}

TEST(UpdateDetails, BinaryFileWithAWrongCrcKeepsIt)
{
    // A CRC that did not match before is not made to match now.
    Folder folder;
    Bytes bytes = fx::encode(smallWaveform(), fx::Kind::Vxc);
    // One flipped bit is enough to make the stored CRC wrong while the file can still be read and
    // updated.
    bytes[734 + 9] ^= 0x01;
    const std::string vxc = folder.write("e.VXC", bytes);
    ASSERT_EQ(update(vxc), 0);
    // Result 5 is the CRC mismatch. Had the update computed a fresh CRC over the damaged bytes,
    // this call would return 0.
    EXPECT_EQ(vexal_ProcessDownloads(vxc.c_str(), folder.path("o").c_str()), 5);
}

TEST(UpdateDetails, HexFileWithHexOrRawCrc)
{
    for (bool raw : {false, true}) {
        Folder folder;
        const fx::Event event = smallWaveform();
        fx::EncodeOptions options;
        options.hexRawCrc = raw;
        const std::string vxh = folder.write("e.VXH", fx::encode(event, fx::Kind::Vxh, options));
        ASSERT_EQ(update(vxh), 0);
        // Encoding with the same options demands that the CRC is written back in the form it was
        // found in, hex digits or raw bytes.
        EXPECT_EQ(fx::readFile(vxh), fx::encode(patched(event), fx::Kind::Vxh, options)) << raw;
    }
}

TEST(UpdateDetails, FailureLeavesTheFileUnchanged)
{
    Folder folder;
    const fx::Event event = smallWaveform();
    Bytes bad = fx::encode(event, fx::Kind::Vxz);
    bad[100] ^= 0x04;
    const std::string vxz = folder.write("bad.VXZ", bad);
    // A damaged compressed file is refused with 4, and the comparison after it shows that nothing
    // was written before the damage was found.
    EXPECT_EQ(update(vxz), 4);
    EXPECT_EQ(fx::readFile(vxz), bad);

    const Bytes download = fx::encode(event, fx::Kind::Dlz);
    const std::string dlz = folder.write("download", download);
    // A download that has not yet been converted is refused with 9, although it is intact.
    EXPECT_EQ(update(dlz), 9);
    EXPECT_EQ(fx::readFile(dlz), download);
    // The same download carried as hex text.
    std::string hex;
    // Each byte becomes two digits, high half first: 0x4F gives "4" and then "F".
    for (std::uint8_t b : download)
        hex += "0123456789ABCDEF"[b >> 4], hex += "0123456789ABCDEF"[b & 15];
    const Bytes hexDownload(hex.begin(), hex.end());
    const std::string dlzHex = folder.write("download.hex", hexDownload);
    EXPECT_EQ(update(dlzHex), 9);
    EXPECT_EQ(fx::readFile(dlzHex), hexDownload);
    EXPECT_EQ(update(folder.path("absent")), 7);
    // The failed calls left no temporary file and did not create "absent".
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"bad.VXZ", "download", "download.hex"}));
}

} // namespace
