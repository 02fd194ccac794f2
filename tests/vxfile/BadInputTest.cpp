// Bad input: every export, given any file, returns its code and leaves no
// output (a stale output is removed, an earlier flat file keeps its content).
#include "VxfileTestSupport.h"
#include "support/FifoWatch.h"
#include "support/SyncRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

using namespace vxtest;
namespace fx = vxfile::fixture;
using fx::putBe32;

namespace {

const Bytes OldFlat = {'o', 'l', 'd', ' ', 'f', 'l', 'a', 't'};
const Bytes Stale = {'s', 't', 'a', 'l', 'e'};

// Compressed forms: the CRC follows the trailer; `tail` bytes after it.
void reseal(Bytes &b, std::size_t tail)
{
    // The CRC covers every byte ahead of it. In a 1000-byte form with a tail of 3 it sits at 993
    // to 996 and covers 0 to 992.
    const std::size_t crcAt = b.size() - tail - 4;
    putBe32(b, crcAt, fx::crc32(b.data(), crcAt));
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated. n must be at least
// 1, because the first byte is overwritten.
Bytes randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b(n);
    for (auto &x : b)
        x = std::uint8_t(random());
    b[0] = 0xFF; // not a hex digit
    return b;
}

// One damaged input and the codes expected for it. The input is held as a function, so its bytes
// are built when its test runs and not when the table is listed. The two codes differ where only
// the download checks the CRC.
struct Crafted {
    std::string name;
    std::function<Bytes()> make;
    int download; // expected code of vexal_ProcessDownloads
    int stored;   // expected code of vexal_ReadVexalCreateTmp
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Crafted &c, std::ostream *os)
{
    *os << c.name;
}

const fx::Event &wave()
{
    // Built once, on first use. All the forms encode this same event, so offsets worked out from
    // its length fit each of them.
    static const fx::Event e = smallWaveform();
    return e;
}

std::size_t eventLength()
{
    return wave().eventBlock.size();
}

Bytes vxc()
{
    return fx::encode(wave(), fx::Kind::Vxc);
}
Bytes vxh()
{
    return fx::encode(wave(), fx::Kind::Vxh);
}

Bytes withDigits(Bytes b, const std::string &digits)
{
    // Overwrites in place from offset 6, so eight digits cover bytes 6 to 13 and the length of the
    // frame stays the same. The caller's copy is untouched, as b is passed by value.
    std::copy(digits.begin(), digits.end(), b.begin() + 6);
    return b;
}

std::string digitsFor(std::size_t summary)
{
    // Adding 100000000 forces nine digits, and dropping the first leaves eight with leading zeros.
    // A summary of 651 and an event of 1000 bytes give 38 + 651 + 1000 + 4 = 1693, so "00001693".
    return std::to_string(100000000 + 38 + summary + eventLength() + 4).substr(1);
}

// Compressed forms with one field changed and the CRC made right again,
// so the check after the CRC is the one that fails.
Bytes compressed(fx::Kind kind, std::function<void(Bytes &, std::size_t lengthsAt)> change,
                 fx::EncodeOptions options = {})
{
    Bytes b = fx::encode(wave(), kind, options);
    const std::size_t tail = kind == fx::Kind::Dlz ? 3 : 0;
    // The change has to come before the CRC is renewed, or the CRC check would answer first and
    // hide the check under test. The length fields start at 38 in a Dlz form and at 42 in a Vxz
    // form; the callback gets that offset and must leave the file size and the tail alone.
    change(b, kind == fx::Kind::Dlz ? 38 : 42);
    reseal(b, tail);
    return b;
}

std::vector<Crafted> craftedInputs()
{
    using K = fx::Kind;
    // Each row ends with the download code and then the code for reading a stored file.
    std::vector<Crafted> out = {
        {"Empty", [] { return Bytes{}; }, 11, 11},
        {"Only385Bytes",
         [] {
             Bytes b = vxc();
             b.resize(385);
             return b;
         },
         11, 11},
        {"RandomBytes", [] { return randomBytes(4000, 1); }, 9, 9},
        {"PlainText",
         [] {
             std::string t(1000, 'x');
             return Bytes(t.begin(), t.end());
         },
         9, 9},
        {"VxcSummary651", [] { return withDigits(vxc(), digitsFor(651)); }, 2, 2},
        {"VxcSummary905", [] { return withDigits(vxc(), digitsFor(905)); }, 2, 2},
        {"VxcEventLengthZero",
         [] {
             // The dashes leave no number in the header's digits, and the 32-bit event length at
             // offset 62 is set to zero. The next two rows use the same arrangement with lengths
             // that are too large.
             Bytes b = withDigits(vxc(), "--------");
             putBe32(b, 38 + 24, 0);
             return b;
         },
         2, 2},
        {"VxcEventBeyondFile",
         [] {
             Bytes b = withDigits(vxc(), "--------");
             putBe32(b, 38 + 24, std::uint32_t(eventLength() + 100));
             return b;
         },
         2, 2},
        {"VxcHugeEventLength",
         [] {
             Bytes b = withDigits(vxc(), "--------");
             // Close to the top of the 32-bit range, so a sum would wrap: adding 734 in 32 bits
             // gives 718, which looks as if it fits the file. The length must be refused all the
             // same.
             putBe32(b, 38 + 24, 0xFFFFFFF0u);
             return b;
         },
         2, 2},
        {"VxcFlippedEventByte",
         [] {
             Bytes b = vxc();
             // The event block starts at 734, so this is a byte inside it. Only the CRC can show
             // the change, hence 5 for the download, while a stored file is read as it stands and
             // gives 0.
             b[734 + 100] ^= 0x01;
             return b;
         },
         5, 0},
        {"VxcFlippedCrcByte",
         [] {
             Bytes b = vxc();
             // Three line-end bytes follow the CRC, which therefore sits at size - 7 to size - 4;
             // this is its third byte.
             b[b.size() - 5] ^= 0x80;
             return b;
         },
         5, 0},
        {"VxhNotHexInSummary",
         [] {
             Bytes b = vxh();
             // Two characters stand for one byte, so byte 138 of the frame begins at character
             // 276.
             b[2 * (38 + 100)] = 'G';
             return b;
         },
         1, 1},
        {"VxhOfUnknownBytes",
         [] {
             // The 800 random bytes are spelt as 1600 valid hex digits, so the text decodes and it
             // is the decoded content that has to be refused.
             Bytes r = randomBytes(800, 2), t;
             for (auto x : r) {
                 t.push_back("0123456789ABCDEF"[x >> 4]);
                 t.push_back("0123456789ABCDEF"[x & 15]);
             }
             return t;
         },
         1, 1},
        {"VxhFlippedDigit",
         [] {
             Bytes b = vxh();
             auto &c = b[2 * (734 + 50)];
             // The new character is again a valid digit, so the text still decodes and only the
             // CRC can tell the difference.
             c = c == '0' ? '1' : '0';
             return b;
         },
         5, 0},
        {"VxhEventBeyondText",
         [] {
             Bytes b = vxh();
             // The text ends after 774 frame bytes, at a whole pair of digits but only 40 bytes
             // into the event.
             b.resize(2 * (734 + 40));
             return b;
         },
         1, 1},
    };
    // The same damage is applied to both compressed forms. A wrong trailer, CRC or block byte
    // gives 3 for Dlz and 4 for Vxz; the rows about lengths, version and sizes give the same code
    // for both.
    for (K kind : {K::Dlz, K::Vxz}) {
        const std::string p = kind == K::Dlz ? "Dlz" : "Vxz";
        const int check = kind == K::Dlz ? 3 : 4;
        const std::size_t tail = kind == K::Dlz ? 3 : 0;
        // These functions run long after the loop has ended, so they capture its variables by
        // value; references would dangle.
        out.push_back({p + "BadTrailer",
                       [=] {
                           return compressed(kind, [=](Bytes &b, std::size_t) {
                               // The byte four places ahead of the CRC, in the trailer. The CRC is
                               // renewed afterwards, so the trailer alone is wrong.
                               b[b.size() - 8 - tail] ^= 0xFF;
                           });
                       },
                       check, check});
        out.push_back({p + "BadCrc",
                       [=] {
                           // Encoded directly and not resealed, because here the mismatch of the
                           // CRC is the damage itself.
                           Bytes b = fx::encode(wave(), kind);
                           b[b.size() - 1 - tail] ^= 0x01;
                           return b;
                       },
                       check, check});
        out.push_back({p + "FlippedBlockByte",
                       [=] {
                           Bytes b = fx::encode(wave(), kind);
                           b[200] ^= 0x10;
                           return b;
                       },
                       check, check});
        out.push_back({p + "EventLengthPastEnd",
                       [=] {
                           return compressed(kind, [](Bytes &b, std::size_t at) {
                               putBe32(b, at + 12, fx::be32(b, at + 12) + 100000);
                           });
                       },
                       13, 13});
        out.push_back({p + "SummaryLengthPastEnd",
                       [=] {
                           return compressed(kind, [](Bytes &b, std::size_t at) {
                               // A length this large wraps in 32-bit sums: adding 256 already
                               // gives 0. It must still count as running past the end.
                               putBe32(b, at + 4, 0xFFFFFF00u);
                           });
                       },
                       13, 13});
        out.push_back({p + "Version3",
                       [=] { return compressed(kind, [](Bytes &b, std::size_t) { b[31] = '3'; }); },
                       100, 100});
        out.push_back({p + "SummaryBlockTooShort",
                       [=] {
                           // The encoder itself builds the odd-sized summary block, so the
                           // callback has nothing to change. A block of 600 is refused with 11,
                           // and the 905 of the next row with 16.
                           fx::EncodeOptions o;
                           o.summaryBlockLength = 600;
                           return compressed(
                               kind, [](Bytes &, std::size_t) {}, o);
                       },
                       11, 11});
        out.push_back({p + "SummaryBlockTooLong",
                       [=] {
                           fx::EncodeOptions o;
                           o.summaryBlockLength = 905;
                           return compressed(
                               kind, [](Bytes &, std::size_t) {}, o);
                       },
                       16, 16});
        out.push_back({p + "EventLongerThanItsBuffer",
                       [=] {
                           return compressed(kind, [](Bytes &b, std::size_t at) {
                               // The stated size is 8 bytes less than the event needs, so the
                               // event cannot fit and the code is 10. The opposite error, 8 bytes
                               // too many in the last row of this loop, gives 16.
                               putBe32(b, at + 8, fx::be32(b, at + 8) - 8);
                           });
                       },
                       10, 10});
        out.push_back({p + "EventBufferBeyondLimit",
                       [=] {
                           return compressed(kind, [](Bytes &b, std::size_t at) {
                               // 40 << 20 is 41943040 bytes. A size over the limit is refused with
                               // the same code as one that is too small.
                               putBe32(b, at + 8, 40u << 20);
                           });
                       },
                       10, 10});
        out.push_back({p + "EventShorterThanItsLength",
                       [=] {
                           return compressed(kind, [](Bytes &b, std::size_t at) {
                               putBe32(b, at + 8, fx::be32(b, at + 8) + 8);
                           });
                       },
                       16, 16});
    }
    return out;
}

class CraftedInput : public ::testing::TestWithParam<Crafted> {};

TEST_P(CraftedInput, GivesItsCodeAndLeavesNoOutput)
{
    // Both outputs exist before the calls, so the test can tell an output that was removed from
    // one that was never written, and a flat file that was kept from one that was replaced.
    const Crafted &c = GetParam();
    Folder folder;
    const std::string in = folder.write("in", c.make());
    const std::string out = folder.write("out", Stale);
    const std::string tmp = folder.write("tmp", OldFlat);

    EXPECT_EQ(int(vexal_ProcessDownloads(in.c_str(), out.c_str())), c.download);
    if (c.download != 0) {
        EXPECT_FALSE(exists(out)) << "a failed conversion left an output";
    }
    EXPECT_EQ(int(vexal_ReadVexalCreateTmp(in.c_str(), tmp.c_str())), c.stored);
    // Called after a failed read as well as a good one, and has to return 0 in both cases.
    EXPECT_EQ(vexal_ClearStructures(), 0);
    if (c.stored != 0) {
        EXPECT_EQ(fx::readFile(tmp), OldFlat);
    }
    // Finds temporary files left behind under other names, which the checks on the two outputs
    // would miss.
    for (const std::string &name : folder.names())
        EXPECT_TRUE(name == "in" || name == "out" || name == "tmp") << name;
}

INSTANTIATE_TEST_SUITE_P(Table, CraftedInput, ::testing::ValuesIn(craftedInputs()),
                         [](const auto &info) { return info.param.name; });

TEST(Paths, UnopenableInputAndOutput)
{
    // Code 7 stands for an input that cannot be opened and 8 for such an output. The row with two
    // null pointers gives 7, so the input is judged first. The name of 300 characters is longer
    // than the 255 bytes that common file systems allow.
    Folder folder;
    const std::string good = folder.write("good", vxc());
    const std::string longPath = folder.path(std::string(300, 'a'));
    const std::string noFolder = folder.path("missing/out");
    const std::string o = folder.path("o");
    struct Row {
        const char *in;
        const char *out;
        int code;
    };
    const Row rows[] = {
        {"", "x", 7},
        {nullptr, nullptr, 7},
        {"/nonexistent/absent", o.c_str(), 7},
        {"/", o.c_str(), 7}, // a folder
        {longPath.c_str(), o.c_str(), 7},
        {good.c_str(), noFolder.c_str(), 8},
        {good.c_str(), longPath.c_str(), 8},
        {good.c_str(), "", 8},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(int(vexal_ProcessDownloads(row.in, row.out)), row.code)
            << (row.in ? row.in : "null");
        EXPECT_EQ(int(vexal_ReadVexalCreateTmp(row.in, row.out)), row.code);
    }
    // No row may leave an output or a temporary file; the good input is all that remains.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"good"}));
}

TEST(DownloadCrc, ZeroCrcSlotIsRefusedForADownloadAndReadInAStoredFile)
{
    // A reply frame always carries its CRC; a stored file may hold zeros there.
    Folder folder;
    // The CRC slot keeps its place in the frame but is not filled in, so the lengths still add up
    // and only the CRC check can object.
    fx::EncodeOptions noCrc;
    noCrc.withCrc = false;
    for (const fx::Kind kind : {fx::Kind::Vxc, fx::Kind::Vxh}) {
        const std::string in = folder.write("in", fx::encode(wave(), kind, noCrc));
        EXPECT_EQ(vexal_ProcessDownloads(in.c_str(), folder.path("out").c_str()), 5);
        EXPECT_FALSE(exists(folder.path("out")));
        EXPECT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), folder.path("tmp").c_str()), 0);
    }
}

// Bytes lost on the line (a UART overrun) or a CRC cut off: the shortened
// frame is never taken as an event, though it may still "fit" its lengths.
TEST(DownloadCrc, LostBytesOrCutCrcAreNeverStored)
{
    Folder folder;
    const std::string in = folder.path("in"), out = folder.path("out");
    for (const fx::Kind kind : {fx::Kind::Vxc, fx::Kind::Vxh}) {
        const Bytes full = fx::encode(wave(), kind);
        const std::size_t scale = kind == fx::Kind::Vxh ? 2 : 1; // characters per frame byte
        const std::size_t lineEnd = 3, crcChars = 4 * scale;
        // The last position is 8 bytes before the end of the event, so a loss of 9 to 12 bytes
        // also eats 1 to 4 bytes of the CRC. The frame must reach past byte 5012 for the middle
        // position to be valid.
        for (const std::size_t at :
             {std::size_t(800), std::size_t(5000), 734 + eventLength() - 8}) {
            for (std::size_t n = 1; n <= 12; ++n) {
                SCOPED_TRACE(testing::Message() << (scale == 2 ? "hex" : "binary") << ": " << n
                                                << " bytes lost at " << at);
                Bytes lost = full;
                // Positions and counts are in frame bytes. For hex both are doubled, so whole
                // pairs go and the remaining digits stay aligned: byte 800 starts at character
                // 1600.
                const auto from = lost.begin() + std::ptrdiff_t(scale * at);
                lost.erase(from, from + std::ptrdiff_t(scale * n));
                fx::writeFile(in, lost);
                // Any failure code will do, since the number of lost bytes decides which check
                // meets the damage first.
                EXPECT_NE(vexal_ProcessDownloads(in.c_str(), out.c_str()), 0);
                EXPECT_FALSE(exists(out));
            }
        }
        SCOPED_TRACE("CRC cut");
        Bytes cut = full;
        // Takes out the CRC and keeps the line end behind it. The CRC is 4 bytes in binary and 8
        // characters in hex, while the line end is 3 in both.
        cut.erase(cut.end() - std::ptrdiff_t(lineEnd + crcChars),
                  cut.end() - std::ptrdiff_t(lineEnd));
        fx::writeFile(in, cut);
        EXPECT_EQ(vexal_ProcessDownloads(in.c_str(), out.c_str()), 5);
        EXPECT_FALSE(exists(out));
        EXPECT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), folder.path("tmp").c_str()),
                  0); // a stored file needs no CRC
    }
}

TEST(DownloadCrc, ConvertingAFileOntoItselfKeepsItOnFailure)
{
    Folder folder;
    Bytes bad = vxc();
    bad[734 + 3] ^= 0x40;
    const std::string path = folder.write("e.vxc", bad);
    // A failed conversion normally removes its output, which here is also the only copy of the
    // input. The input must survive with its bytes unchanged.
    EXPECT_EQ(vexal_ProcessDownloads(path.c_str(), path.c_str()), 5);
    EXPECT_EQ(fx::readFile(path), bad);
}

// Every truncation and single-byte change of every form: either a failure
// code with no output, or success with exactly the good event.
struct Form {
    std::string name;
    fx::Kind kind;
    bool bar;
};

void PrintTo(const Form &c, std::ostream *os)
{
    *os << c.name;
}

class Damaged : public ::testing::TestWithParam<Form> {};

TEST_P(Damaged, TruncationsAndFlipsNeverGiveACorruptedEvent)
{
    const Form &f = GetParam();
    Folder folder;
    const fx::Event event = f.bar ? smallBarGraph() : wave();
    const Bytes full = fx::encode(event, f.kind);
    const std::string in = folder.path("in"), out = folder.path("out"), tmp = folder.path("tmp");

    // The undamaged form is converted first, and its two results are the reference for every later
    // comparison. The write goes to the same path as `in`, which the stored read then uses.
    ASSERT_EQ(vexal_ProcessDownloads(folder.write("in", full).c_str(), out.c_str()), 0);
    const Bytes goodVxz = fx::readFile(out);
    ASSERT_EQ(vexal_ReadVexalCreateTmp(in.c_str(), tmp.c_str()), 0);
    const Bytes goodFlat = fx::readFile(tmp);

    const bool stepHex = f.kind == fx::Kind::Vxh;
    // Runs both exports on one input. The flat file is reset each time, because an earlier success
    // has replaced it. The output is left as the previous input left it, so a failure right after
    // a success also proves that the old output is removed. A failed assertion only leaves the
    // lambda, and the loops go on with the next input.
    auto check = [&](const Bytes &input, const std::string &what, bool storedMayDiffer) {
        fx::writeFile(in, input);
        fx::writeFile(tmp, OldFlat);
        const int pd = vexal_ProcessDownloads(in.c_str(), out.c_str());
        // Success is allowed after damage, for example when only bytes behind the CRC are gone,
        // but the output must then equal the good one byte for byte.
        if (pd == 0)
            ASSERT_EQ(fx::readFile(out), goodVxz) << what;
        else
            ASSERT_FALSE(exists(out)) << what;
        const int rt = vexal_ReadVexalCreateTmp(in.c_str(), tmp.c_str());
        vexal_ClearStructures();
        if (rt != 0)
            ASSERT_EQ(fx::readFile(tmp), OldFlat) << what;
        else if (!storedMayDiffer)
            ASSERT_EQ(fx::readFile(tmp), goodFlat) << what;
        else
            ASSERT_TRUE(exists(tmp)) << what;
    };
    // Every byte through the header and lengths, then steps through the
    // summary, the blocks and the tail; the end of each part is met.
    auto next = [&](std::size_t at) { return at < 64 ? 1 : at < 900 ? 5 : stepHex ? 37 : 23; };
    const std::size_t length = event.eventBlock.size();
    // The start of the event, its end and the end of its CRC in a binary frame, then the first two
    // again in hex characters. Each is cut one byte short, exactly and one byte over, and those
    // beyond the file are skipped.
    const std::size_t ends[] = {734, 734 + length, 738 + length, 2 * 734, 2 * (734 + length)};
    for (std::size_t end : ends)
        for (std::size_t cut = end - 1; cut <= end + 1 && cut < full.size(); ++cut)
            check(Bytes(full.begin(), full.begin() + cut), "cut at " + std::to_string(cut), false);
    // Starts with the empty file. The step is 1 below 64, 5 below 900 and then 37 for hex or 23
    // for the other forms, which keeps the number of conversions down.
    for (std::size_t cut = 0; cut < full.size(); cut += next(cut))
        check(Bytes(full.begin(), full.begin() + cut), "cut at " + std::to_string(cut), false);
    // Covers each cut through the tail: CRC and line end take 11 characters in hex and 7 bytes in
    // binary, so 16 is enough for both.
    for (std::size_t cut = full.size() - 16; cut < full.size(); ++cut)
        check(Bytes(full.begin(), full.begin() + cut), "cut at " + std::to_string(cut), false);
    // Stored binary and hex files are not checked against a CRC, so a
    // changed byte may be read as it stands; the download never takes it.
    const bool uncheckedWhenStored = f.kind == fx::Kind::Vxc || f.kind == fx::Kind::Vxh;
    for (std::size_t at = 0; at < full.size(); at += next(at)) {
        Bytes changed = full;
        // Odd positions get a small change and even ones have all their bits inverted. In hex text
        // the first turns '0' into '1', still a digit, and the second makes a byte that is no
        // digit. The steps are odd, so both kinds occur in each part of the file.
        changed[at] ^= (at % 2 ? 0x01 : 0xFF);
        check(changed, "byte " + std::to_string(at), uncheckedWhenStored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Damaged,
    ::testing::Values(Form{"VxcWave", fx::Kind::Vxc, false}, Form{"VxhWave", fx::Kind::Vxh, false},
                      Form{"DlzWave", fx::Kind::Dlz, false}, Form{"VxzWave", fx::Kind::Vxz, false},
                      Form{"VxzBar", fx::Kind::Vxz, true}, Form{"DlzBar", fx::Kind::Dlz, true}),
    [](const auto &info) { return info.param.name; });

} // namespace

// A FIFO named like an event file is refused at once by every export that
// reads, and a FIFO or link standing at the output is neither replaced nor removed.
TEST(Paths, NonRegularFilesAreRefusedWithoutBlocking)
{
    Folder folder;
    const std::string good = folder.write("good", vxc());
    const std::string out = folder.path("out");
    {
        // Opening a FIFO for reading normally waits for a writer, so the code 7 must come without
        // such a wait. The block's end matters too: the listing at the end of the test expects
        // this FIFO to be gone.
        fifotest::FifoWatch fifo(folder.path("f.VXZ"));
        ASSERT_TRUE(fifo.made());
        const char *in = fifo.path().c_str();
        EXPECT_EQ(int(vexal_ProcessDownloads(in, out.c_str())), 7);
        EXPECT_EQ(int(vexal_ReadVexalCreateTmp(in, out.c_str())), 7);
        EXPECT_EQ(int(vexal_UpdateDetails(in, "C", "O", "L", "N", 100, 200)), 7);
        EXPECT_FALSE(fifo.blocked());
    }
    {
        fifotest::FifoWatch fifo(folder.path("target.VXZ"));
        ASSERT_TRUE(fifo.made());
        EXPECT_EQ(int(vexal_ProcessDownloads(good.c_str(), fifo.path().c_str())), 8);
        EXPECT_EQ(int(vexal_ReadVexalCreateTmp(good.c_str(), fifo.path().c_str())), 8);
        // The output side gives 8, and the FIFO itself must still be standing: renaming a finished
        // file over it would replace it.
        EXPECT_TRUE(fifo.intact());
        EXPECT_FALSE(fifo.blocked());
    }
    const std::string link = folder.path("link.VXZ");
    ASSERT_EQ(::symlink(good.c_str(), link.c_str()), 0);
    EXPECT_EQ(int(vexal_ProcessDownloads(good.c_str(), link.c_str())), 8);
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to the good file and could not
    // show whether the link had been replaced. Reading the good file next shows that nothing was
    // written through the link.
    EXPECT_TRUE(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    EXPECT_EQ(fx::readFile(good), vxc());
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"good", "link.VXZ"}));
}

// Outputs are created owner-only, the umask applied (never read or changed), and
// every event written is on disk before its name is: the file is synced under
// its temporary name, then the folder after the rename. The flat file rebuilt on every read is not.
TEST(Paths, OutputsTakeTheUmaskAndAreSyncedAroundTheRename)
{
    Folder folder;
    const std::string good = folder.write("good", vxc());
    const std::string out = folder.path("out.VXZ");
    // umask() can only be read by setting it, so the old mask is kept here and put back below,
    // where the returned value shows that the export left 027 in place.
    const mode_t old = ::umask(027);
    // Forgets earlier syncs, so the list holds only those of the next call.
    synctest::clear();
    ASSERT_EQ(int(vexal_ProcessDownloads(good.c_str(), out.c_str())), 0);
    const std::vector<std::string> synced = synctest::synced();
    EXPECT_EQ(::umask(old), mode_t(027)); // read, never changed
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // A file created with 0666 would come out as 0640 under this mask, so 0600 shows that the
    // owner-only mode was asked for at creation.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Links in the path of the temporary folder are resolved, so that it can be compared with the
    // recorded paths.
    const std::filesystem::path where =
        std::filesystem::canonical(std::filesystem::path(out).parent_path());
    ASSERT_EQ(synced.size(), 2u);
    // The order is the point: the contents under the temporary name first, the folder that holds
    // the new name second.
    EXPECT_EQ(synced[0], (where / "out.VXZ.part0").string());
    EXPECT_EQ(synced[1], where.string());

    synctest::clear();
    // Updating the details of an existing event has to sync twice as well, as it also writes an
    // event.
    ASSERT_EQ(int(vexal_UpdateDetails(out.c_str(), "C", "O", "L", "N", 100, 200)), 0);
    EXPECT_EQ(synctest::synced().size(), 2u);
    synctest::clear();
    ASSERT_EQ(int(vexal_ReadVexalCreateTmp(out.c_str(), folder.path("flat.TMP").c_str())), 0);
    // The flat file can be made again from the event, so no sync at all is expected for it.
    EXPECT_TRUE(synctest::synced().empty());
}
