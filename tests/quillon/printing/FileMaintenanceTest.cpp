// Copying and moving event files built by the fixture builder, on real files
// in temporary folders: every source stays byte for byte, nothing is
// replaced without the copy's Yes, and every failure is listed.
#include "quillon/printing/FileMaintenance.h"

#include "platform/fs/Files.h"
#include "tests/support/TestBytes.h"
#include "vxfile/fixture/Fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace fx = vxfile::fixture;
using namespace printing;

struct FileMaintenance : ::testing::Test {
    QTemporaryDir dir;
    QString from, to;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        from = dir.filePath(QStringLiteral("from"));
        to = dir.filePath(QStringLiteral("to"));
        ASSERT_TRUE(QDir().mkdir(from) && QDir().mkdir(to));
    }
    void TearDown() override { platform::fs::setCopyFaultsForTests({}); }

    // An event of each kind under the name, its bytes given back.
    QByteArray putEvent(const QString &folder, const QString &name, int number)
    {
        fx::WaveformSpec wave;
        wave.eventNumber = std::uint16_t(number);
        const fx::Bytes bytes = number % 2 ? fx::encode(fx::makeWaveform(wave), fx::Kind::Vxz)
                                           : fx::encode(fx::makeBarGraph({}), fx::Kind::Vxc);
        const QByteArray data(reinterpret_cast<const char *>(bytes.data()),
                              qsizetype(bytes.size()));
        EXPECT_TRUE(testbytes::writeBytes(folder + QLatin1Char('/') + name, data));
        return data;
    }
    QByteArray bytesOf(const QString &folder, const QString &name) const
    {
        return testbytes::fileBytes(folder + QLatin1Char('/') + name, "<missing>");
    }
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(FileMaintenance, TheListGivesOneNamePerLineAndFailuresOneLineEach)
{
    EXPECT_EQ(namesOfList(QStringLiteral("A.VXZ\r\nB.VXC\r\n")), (QStringList{"A.VXZ", "B.VXC"}));
    EXPECT_EQ(namesOfList(QStringLiteral("A.VXZ\nB.VXC\n")), (QStringList{"A.VXZ", "B.VXC"}));
    EXPECT_TRUE(namesOfList(QString()).isEmpty());
    EXPECT_EQ(pathInFolder(QStringLiteral("/q/D/Blasts"), QStringLiteral("EVT123.VXZ")),
              QStringLiteral("/q/D/Blasts/EVT123.VXZ"));
    EXPECT_EQ(pathInFolder(QStringLiteral("/q/"), QStringLiteral("EVT123.VXZ")),
              QStringLiteral("/q/EVT123.VXZ"));
    EXPECT_EQ(failureList({{"A.VXZ", "File already exists"}, {"B.VXZ", "File not found"}}),
              QStringLiteral("File already exists ----> A.VXZ\r\nFile not found ----> B.VXZ\r\n"));
}

// A copy replaces what the destination holds (after the window's Yes), keeps
// every source, refuses names that are not one component and lists a missing
// source; a read-only source is copied, a read-only destination is listed and
// kept as it was.
TEST_F(FileMaintenance, ACopyReplacesReadsOnlyAndListsWhatFailed)
{
    const QByteArray one = putEvent(from, QStringLiteral("00001.VXZ"), 1);
    const QByteArray two = putEvent(from, QStringLiteral("00002.VXC"), 2);
    const QByteArray three = putEvent(from, QStringLiteral("00003.VXZ"), 3);
    putEvent(to, QStringLiteral("00002.VXC"), 3);
    const QByteArray kept = putEvent(to, QStringLiteral("00003.VXZ"), 5);
    ASSERT_TRUE(QFile::setPermissions(from + QStringLiteral("/00001.VXZ"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(to + QStringLiteral("/00003.VXZ"), QFileDevice::ReadOwner));
    ASSERT_TRUE(testbytes::writeBytes(dir.filePath(QStringLiteral("secret.VXZ")), "outside"));

    const auto failures = runFileJob(
        FileJob::Copy,
        {"00001.VXZ", "00002.VXC", "00003.VXZ", "absent.VXZ", "../secret.VXZ", "a/b.VXZ"}, from,
        to);

    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failureList(failures),
              QStringLiteral("Permission denied ----> 00003.VXZ\r\n"
                             "File not found ----> absent.VXZ\r\n"
                             "Bad file name or number ----> ../secret.VXZ\r\n"
                             "Bad file name or number ----> a/b.VXZ\r\n"));
    EXPECT_EQ(bytesOf(to, QStringLiteral("00001.VXZ")), one);
    EXPECT_EQ(bytesOf(to, QStringLiteral("00002.VXC")), two);
    EXPECT_EQ(bytesOf(to, QStringLiteral("00003.VXZ")), kept);
    EXPECT_EQ(bytesOf(from, QStringLiteral("00001.VXZ")), one);
    EXPECT_EQ(bytesOf(from, QStringLiteral("00002.VXC")), two);
    EXPECT_EQ(bytesOf(from, QStringLiteral("00003.VXZ")), three);
    EXPECT_EQ(entries(to), (QStringList{"00001.VXZ", "00002.VXC", "00003.VXZ"}));
    EXPECT_EQ(entries(dir.path()), QStringList{"secret.VXZ"});
}

TEST_F(FileMaintenance, ACopyOntoTheSameFolderListsEveryFileAndTouchesNone)
{
    const QByteArray one = putEvent(from, QStringLiteral("00001.VXZ"), 1);
    const QByteArray two = putEvent(from, QStringLiteral("00002.VXC"), 2);
    const auto failures =
        runFileJob(FileJob::Copy, {"00001.VXZ", "00002.VXC"}, from, from + QStringLiteral("/."));
    ASSERT_EQ(failures.size(), 2u);
    for (const FileFailure &f : failures)
        EXPECT_EQ(f.description, QStringLiteral("Source and destination are the same file"));
    EXPECT_EQ(bytesOf(from, QStringLiteral("00001.VXZ")), one);
    EXPECT_EQ(bytesOf(from, QStringLiteral("00002.VXC")), two);
    EXPECT_EQ(entries(from), (QStringList{"00001.VXZ", "00002.VXC"}));
}

// Three files moved to a folder that holds the second: the first and third
// move, the second is listed and both its copies stay as they were.
TEST_F(FileMaintenance, AMoveNeverReplacesAFile)
{
    const QByteArray one = putEvent(from, QStringLiteral("00001.VXZ"), 1);
    const QByteArray two = putEvent(from, QStringLiteral("00002.VXC"), 2);
    const QByteArray three = putEvent(from, QStringLiteral("00003.VXZ"), 3);
    const QByteArray there = putEvent(to, QStringLiteral("00002.VXC"), 5);

    const auto failures =
        runFileJob(FileJob::Move, {"00001.VXZ", "00002.VXC", "00003.VXZ"}, from, to);

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failureList(failures), QStringLiteral("File already exists ----> 00002.VXC\r\n"));
    EXPECT_EQ(entries(from), QStringList{"00002.VXC"});
    EXPECT_EQ(bytesOf(from, QStringLiteral("00002.VXC")), two);
    EXPECT_EQ(bytesOf(to, QStringLiteral("00002.VXC")), there);
    EXPECT_EQ(bytesOf(to, QStringLiteral("00001.VXZ")), one);
    EXPECT_EQ(bytesOf(to, QStringLiteral("00003.VXZ")), three);
}

// The second copy breaks off part-way: its source stays, nothing of it is
// left in the destination, it is listed, and the third is still copied. The
// same seam forces a move across file systems, which removes each source
// only once its copy is in place.
TEST_F(FileMaintenance, AFailurePartWayLosesNothingAndTheRestIsHandled)
{
    const QStringList names{"00001.VXZ", "00002.VXC", "00003.VXZ"};
    const QByteArray one = putEvent(from, names[0], 1);
    const QByteArray two = putEvent(from, names[1], 2);
    const QByteArray three = putEvent(from, names[2], 3);
    platform::fs::setCopyFaultsForTests({2, 100, false});
    auto failures = runFileJob(FileJob::Copy, names, from, to);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failureList(failures), QStringLiteral("Disk full ----> 00002.VXC\r\n"));
    EXPECT_EQ(entries(to), (QStringList{"00001.VXZ", "00003.VXZ"}));
    EXPECT_EQ(bytesOf(from, names[1]), two);
    EXPECT_EQ(bytesOf(to, names[2]), three);

    QDir(to).removeRecursively();
    ASSERT_TRUE(QDir().mkdir(to));
    platform::fs::setCopyFaultsForTests({2, 100, true});
    failures = runFileJob(FileJob::Move, names, from, to);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].name, names[1]);
    EXPECT_EQ(entries(from), QStringList{"00002.VXC"});
    EXPECT_EQ(bytesOf(from, names[1]), two);
    EXPECT_EQ(entries(to), (QStringList{"00001.VXZ", "00003.VXZ"}));
    EXPECT_EQ(bytesOf(to, names[0]), one);
    EXPECT_EQ(bytesOf(to, names[2]), three);
}

TEST_F(FileMaintenance, ANewFolderIsOneNameThatIsNotTakenYet)
{
    ASSERT_TRUE(QDir().mkdir(to + QStringLiteral("/old")));
    const struct {
        const char *name;
        bool made;
    } cases[] = {{"new", true}, {"../x", false}, {"", false}, {"old", false}, {"a/b", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFolderIn(to, QString::fromLatin1(c.name));
        EXPECT_EQ(path.isEmpty(), !c.made);
    }
    EXPECT_TRUE(QDir(to + QStringLiteral("/new")).exists());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("x"))).exists());
    EXPECT_EQ(QDir(to).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"new", "old"}));
}

} // namespace
