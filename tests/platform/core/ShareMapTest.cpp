// A share on a drive letter: the first free letter M to Z, a share that is missing or
// cannot be listed, and drive-letter paths that reach into the share while it is mapped.
#include "CoreTestSupport.h"

#include "platform/fs/Paths.h"
#include "platform/fs/ShareMap.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform::fs;

namespace {

// Gives a test a temporary folder with the root in "root" and the share in "sites" beside it, so a
// path inside the share can't be mistaken for one under the root.
class ShareMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = coretest::tempDir();
        // Must be set before Paths::root() is asked below, or the root folder would be made
        // elsewhere.
        root = std::make_unique<coretest::ScopedEnv>("QUILLON_ROOT", dir->path() + "/root");
        share = dir->path() + "/sites";
        ASSERT_TRUE(QDir().mkpath(share + "/AB1"));
        ASSERT_TRUE(QDir().mkpath(Paths::root()));
    }
    void TearDown() override
    {
        // Mappings belong to Paths, not to this object, so they would outlast the test and take
        // letters from the next one.
        for (const char *l = ShareDriveLetters; *l; ++l)
            Paths::unmapDrive(QLatin1Char(*l));
    }
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<coretest::ScopedEnv> root;
    QString share;
};

TEST_F(ShareMapTest, TakesTheFirstLetterNeitherMappedNorADriveFolderOfTheRoot)
{
    const struct {
        const char *name;
        QStringList driveFolders; // present under the root
        QStringList mapped;       // mapped already
        const char *drive;
    } cases[] = {
        {"nothing taken", {}, {}, "M:"},
        {"M and N in use", {}, {"M", "N"}, "O:"},
        {"M a folder, N mapped", {"M"}, {"N"}, "O:"},
        {"folders and mappings mixed", {"M", "O"}, {"N", "P"}, "Q:"},
        {"a lower-case folder is no drive", {"m"}, {}, "M:"},
        {"all but Z", {"M", "N", "O", "P", "Q", "R", "S"}, {"T", "U", "V", "W", "X", "Y"}, "Z:"},
        {"all fourteen taken",
         {"M", "N", "O", "P", "Q", "R", "S"},
         {"T", "U", "V", "W", "X", "Y", "Z"},
         ""},
    };
    // Folders and mappings take letters alike. With folders M and O and mappings N and P, the
    // first letter left is Q. In the last case seven folders and seven mappings use up M to Z, so
    // no drive comes back and the mapping check is skipped.
    for (const auto &c : cases) {
        for (const QString &f : c.driveFolders)
            ASSERT_TRUE(QDir().mkpath(Paths::join(Paths::root(), f)));
        for (const QString &m : c.mapped)
            Paths::mapDrive(m[0], dir->path());
        const QString drive = mapShare(share);
        EXPECT_EQ(drive, c.drive) << c.name;
        if (!drive.isEmpty()) {
            EXPECT_EQ(Paths::mappedFolder(drive[0]), share) << c.name;
        }
        // Called by hand to release the letters between cases; with the folders removed too, the
        // next case starts with nothing taken. The framework calls it once more at the end, when
        // there is nothing left to unmap.
        TearDown();
        for (const QString &f : c.driveFolders)
            QDir(Paths::join(Paths::root(), f)).removeRecursively();
    }
}

TEST_F(ShareMapTest, AMissingShareOrAFileMapsNothing)
{
    // The unnamed QFile closes at the end of the statement and leaves an empty plain file.
    ASSERT_TRUE(QFile(dir->path() + "/plain").open(QIODevice::WriteOnly));
    ASSERT_EQ(
        ::symlink("/nonexistent/sites", QFile::encodeName(dir->path() + "/dangling").constData()),
        0);
    for (const QString &s :
         {QString(), dir->path() + "/missing", dir->path() + "/plain", dir->path() + "/dangling"}) {
        EXPECT_EQ(mapShare(s), QString()) << s.toStdString();
        // M would be the first letter handed out, so this shows that a refused share was not
        // mapped all the same.
        EXPECT_EQ(Paths::mappedFolder('M'), QString()) << s.toStdString();
    }
}

TEST_F(ShareMapTest, AShareThatCannotBeListedMapsNothing)
{
    // Root passes over permission bits, so a mode of 0 would not stop the listing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "as root every folder can be listed";
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 0), 0);
    // EXPECT, not ASSERT, so that a failure still reaches the line that restores the mode. With
    // mode 0 the share could not be emptied when the temporary folder is removed.
    EXPECT_EQ(mapShare(share), QString());
    ::chmod(QFile::encodeName(share).constData(), S_IRWXU);
}

TEST_F(ShareMapTest, DriveLetterPathsReachIntoTheShareOnlyWhileMapped)
{
    const QString drive = mapShare(share);
    ASSERT_EQ(drive, "M:");
    EXPECT_EQ(Paths::fromWindows("M:\\AB1\\x"), share + "/AB1/x");
    // fromWindows only rewrites the text and keeps "ab1" as typed, while resolveFolder below looks
    // at the disk and finds "AB1".
    EXPECT_EQ(Paths::fromWindows("m:\\ab1"), share + "/ab1");
    EXPECT_TRUE(Paths::driveExists("M:"));
    EXPECT_EQ(Paths::resolveFolder("m:\\ab1", false), share + "/AB1")
        << "levels found without regard to case";
    // With true the missing level "x" is created; the next check finds it on disk.
    EXPECT_EQ(Paths::resolveFolder("M:\\AB1\\x", true), share + "/AB1/x");
    EXPECT_TRUE(QFileInfo(share + "/AB1/x").isDir());
    EXPECT_EQ(Paths::fromWindows("C:\\AB1"), Paths::root() + "/AB1") << "other drives unchanged";

    unmapShare(drive);
    // Once unmapped, M is read as a folder M under the root. None exists there, so resolveFolder
    // gives nothing, even when asked to create.
    EXPECT_EQ(Paths::fromWindows("M:\\AB1\\x"), Paths::root() + "/M/AB1/x");
    EXPECT_FALSE(Paths::driveExists("M:"));
    EXPECT_EQ(Paths::resolveFolder("M:\\AB1\\x", true), QString()) << "no drive M any more";
    unmapShare(QString()); // nothing mapped: nothing changes
    unmapShare("Q:");
    EXPECT_EQ(mapShare(share), "M:") << "the released letter is free again";
}

} // namespace
