// CRC-32 as the system defines it, and the library's debug log.
#include "VxfileTestSupport.h"

#include "vxfile/Crc32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

using namespace vxtest;
namespace fx = vxfile::fixture;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a missing log shows
// up in the checks made on its text.
std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no empty entry, while blank lines in between are kept: "a\n\nb\n" gives
// "a", "", "b". The tests rely on this when they take back() as the last line written.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        out.push_back(line);
    return out;
}

// These patterns are used with regex_match, so the whole line must fit; stray text before or after
// the time stamp fails.
const std::regex openLine(R"(Debug File Open: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
const std::regex closeLine(R"(Debug File Closed: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
// Blanks may pad the number inside the brackets, as in "[   0.012] text", and exactly one blank
// separates it from the message.
const std::regex stepLine(R"(\[ *\d+\.\d{3}\] \S.*)");

} // namespace

TEST(Crc32, KnownValues)
{
    // The usual check value for these nine digits is 0xCBF43926. The value expected here is its
    // bitwise complement, so this CRC goes without the final inversion.
    const std::string check = "123456789";
    const auto *p = reinterpret_cast<const std::uint8_t *>(check.data());
    EXPECT_EQ(vxfile::crc32(p, check.size()), 0x340BC6D9u);
    EXPECT_EQ(fx::crc32(p, check.size()), 0x340BC6D9u);

    // The download request of event 1: template bytes, then 00 00 01 99 99.
    std::string request = "DEMx000000004800000000SN123456132233XX";
    Bytes bytes(request.begin(), request.end());
    // The binary tail is appended as bytes because a zero inside the literal would end the string
    // there. The CRC covers 38 + 5 = 43 bytes.
    bytes.insert(bytes.end(), {0x00, 0x00, 0x01, 0x99, 0x99});
    EXPECT_EQ(vxfile::crc32(bytes.data(), bytes.size()), 0xE8AEB826u);
}

TEST(Crc32, EightByteLoopEqualsByteLoop)
{
    // A fixed seed gives the same data on each run, so a failing length can be reproduced.
    std::mt19937 random(7);
    Bytes data(10007);
    for (auto &b : data)
        b = std::uint8_t(random());
    // The lengths fall on and around multiples of eight: 7 is all remainder, 8 is one full group,
    // 9 is a group and one byte, 10007 is 1250 groups and 7 bytes. Length 0 covers empty input.
    for (std::size_t n :
         {0u, 1u, 7u, 8u, 9u, 63u, 255u, 256u, 257u, 271u, 320u, 4096u, 10000u, 10007u})
        EXPECT_EQ(vxfile::crc32(data.data(), n), fx::crc32(data.data(), n)) << n;
}

TEST(DebugLog, OpeningStepAndClosingLines)
{
    Folder folder;
    const std::string log = folder.path("VANTADLL.LOG");
    const std::string in = folder.write("in.tmp", fx::encode(smallWaveform(), fx::Kind::Vxc));
    // InitVexalDll reports success with a nonzero value, the reverse of the vexal_ functions,
    // which return 0.
    ASSERT_NE(InitVexalDll(log.c_str()), 0);
    ASSERT_EQ(vexal_ProcessDownloads(in.c_str(), folder.path("out.tmp").c_str()), 0);

    // Every line is on disk before the log is closed.
    std::vector<std::string> got = lines(readText(log));
    // Two blank lines, the opening line and at least two steps. Stopping here also protects the
    // indexing below.
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(got[1], "");
    EXPECT_TRUE(std::regex_match(got[2], openLine)) << got[2];
    for (std::size_t i = 3; i < got.size(); ++i)
        EXPECT_TRUE(std::regex_match(got[i], stepLine)) << got[i];
    EXPECT_NE(got.back().find("vexal_ProcessDownloads: result 0"), std::string::npos);

    EXPECT_EQ(vexal_CloseLogFile(), 0);
    got = lines(readText(log));
    EXPECT_TRUE(std::regex_match(got.back(), closeLine)) << got.back();
    // A second close writes nothing.
    const std::string before = readText(log);
    // Closing a log that is already closed still returns 0, so callers need not track its state.
    EXPECT_EQ(vexal_CloseLogFile(), 0);
    EXPECT_EQ(readText(log), before);
}

TEST(DebugLog, ReopeningClosesFirstAndAppends)
{
    Folder folder;
    const std::string log = folder.path("log.txt");
    fx::writeFile(log, Bytes{'o', 'l', 'd', '\n'});
    EXPECT_EQ(vexal_OpenLogFile(log.c_str()), 0);
    // The second open has to write the closing line of the first session before it starts its own,
    // even though the path is the same.
    EXPECT_EQ(vexal_OpenLogFile(log.c_str()), 0);
    EXPECT_EQ(vexal_CloseLogFile(), 0);
    const std::vector<std::string> got = lines(readText(log));
    // One old line and two sessions of four lines each (blank, blank, opened, closed) make 1 + 2 *
    // 4 = 9. The opening lines are therefore at 3 and 7, the closing lines at 4 and 8.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0], "old");
    EXPECT_TRUE(std::regex_match(got[3], openLine));
    EXPECT_TRUE(std::regex_match(got[4], closeLine));
    EXPECT_TRUE(std::regex_match(got[7], openLine));
    EXPECT_TRUE(std::regex_match(got[8], closeLine)) << got[8];
}

TEST(DebugLog, UnopenableLogStaysClosedAndExportsStillWork)
{
    Folder folder;
    // The result is 0 even though the log cannot be opened, so a caller cannot learn of the
    // failure from it.
    EXPECT_EQ(vexal_OpenLogFile(folder.path("missing/folder/log.txt").c_str()), 0);
    const std::string in = folder.write("in.tmp", fx::encode(smallWaveform(), fx::Kind::Vxh));
    EXPECT_EQ(vexal_ProcessDownloads(in.c_str(), folder.path("out.tmp").c_str()), 0);
    EXPECT_EQ(vexal_CloseLogFile(), 0);
    // Neither a log nor the missing folder was created along the way.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.tmp", "out.tmp"}));
}

TEST(DebugLog, EmptyPathMeansDefaultLogUnderRoot)
{
    Folder folder;
    fs::create_directories(folder.path("QUILLON.TMP"));
    ::setenv("QUILLON_ROOT", folder.path("").c_str(), 1);
    EXPECT_NE(InitVexalDll(""), 0);
    EXPECT_EQ(vexal_CloseLogFile(), 0);
    const std::vector<std::string> got =
        lines(readText(folder.path("QUILLON.TMP/debugLogDll.txt")));
    // Step lines from the initialisation may stand between the opening and closing lines, so the
    // closing line is looked for at the end and not at a fixed index.
    ASSERT_GE(got.size(), 4u);
    EXPECT_TRUE(std::regex_match(got[2], openLine));
    EXPECT_TRUE(std::regex_match(got.back(), closeLine));
}

TEST(DebugLog, ExportsWorkWithoutInitialisation)
{
    // As the background service uses the library: log opened, never Init.
    Folder folder;
    const std::string log = folder.path("vantaMWdll.log");
    EXPECT_EQ(vexal_OpenLogFile(log.c_str()), 0);
    const std::string in = folder.write("e.vxc", fx::encode(smallWaveform(), fx::Kind::Vxc));
    EXPECT_EQ(vexal_ProcessDownloads(in.c_str(), folder.path("e.vxz").c_str()), 0);
    // This reads the file the call before it produced, so the order of the two matters.
    EXPECT_EQ(vexal_ReadVexalCreateTmp(folder.path("e.vxz").c_str(), folder.path("flat").c_str()),
              0);
    EXPECT_EQ(vexal_ClearStructures(), 0);
    EXPECT_NE(readText(log).find("vexal_ReadVexalCreateTmp: result 0"), std::string::npos);
}

TEST(DebugLog, WorkAreaIsAllocatedOnce)
{
    Folder folder;
    EXPECT_NE(InitVexalDll(folder.path("first.log").c_str()), 0);
    EXPECT_NE(InitVexalDll(folder.path("second.log").c_str()), 0);
    EXPECT_EQ(vexal_CloseLogFile(), 0);
    // Only the second log is examined. The work area lives as long as the process, so an earlier
    // test may already have allocated it and the first log proves nothing either way.
    const std::string second = readText(folder.path("second.log"));
    EXPECT_NE(second.find("InitVexalDll"), std::string::npos);
    EXPECT_EQ(second.find("work area"), std::string::npos) << second;
}
