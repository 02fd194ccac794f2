/*
 * Exercises the settings store through its free functions: values are saved, read back with a
 * default, listed by section and deleted, and install paths are looked up by registry-style keys.
 * The fixture points XDG_CONFIG_HOME at a fresh temporary folder before a test body runs, so a
 * store written by one test is not met by the next. Some tests go round the functions to the store
 * file itself, to write its text, change its mode or check it. The last test relies on the sync
 * recorder, which must be cleared between the preparing save and the one measured.
 */
#include "CoreTestSupport.h"

#include "platform/settings/Settings.h"

#include "support/SyncRecorder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::settings;

namespace {

class CoreSettings : public ::testing::Test {
protected:
    // The order of these two members matters: config reads dir->path() in its initializer, so dir
    // has to be built first. On the way out config goes first, while the folder still exists.
    std::unique_ptr<QTemporaryDir> dir = coretest::tempDir();
    coretest::ScopedEnv config{"XDG_CONFIG_HOME", dir->path()};
};

TEST_F(CoreSettings, StoresValuesAndGivesTheReadersDefault)
{
    EXPECT_EQ(GetSetting("Quillon", "Startup", "DLang", "English"), "English");
    // With no default given, an absent key yields a null string, which a caller can tell from a
    // stored empty one by isNull().
    EXPECT_TRUE(GetSetting("Quillon", "Startup", "DLang").isNull());
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "DLang", "Deutsch"));
    EXPECT_EQ(GetSetting("Quillon", "Startup", "DLang", "English"), "Deutsch");
    // An empty stored value is a value, not an absence.
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "ReportCD", ""));
    // The default "1" is what makes this check work: a store that took the empty value for an
    // absent one would hand back "1".
    EXPECT_EQ(GetSetting("Quillon", "Startup", "ReportCD", "1"), "");
    // Another application has its own store.
    EXPECT_EQ(GetSetting("Dunmere", "Startup", "DLang", "none"), "none");
}

TEST_F(CoreSettings, NamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "psimb", "psi"));
    EXPECT_EQ(GetSetting("QUILLON", "STARTUP", "PSIMB"), "psi");
    ASSERT_TRUE(SaveSetting("quillon", "startup", "PsImB", "mb"));
    EXPECT_EQ(GetSetting("Quillon", "Startup", "psimb"), "mb");
    // The save under another spelling replaced the value and kept the first spelling of the key.
    // Had it added a second entry, the list would hold both "psimb" and "PsImB".
    EXPECT_EQ(sectionKeys("Quillon", "startup"), QStringList{"psimb"});
}

TEST_F(CoreSettings, KeepsAwkwardValuesExactly)
{
    // Each value would be damaged by a plain "key=value" line format: blanks trimmed, a line break
    // ending the entry, a bracket or semicolon read as syntax. The fourth holds a real backslash
    // followed by an n, which must not come back as a line break.
    const QStringList values = {"  leading and trailing  ",
                                "a=b=c",
                                "line1\nline2\r\nline3",
                                "back\\slash\\n",
                                "[Section]",
                                "; not a comment",
                                "Zürich µm/s",
                                "C:\\QUILLON.TMP\\X"};
    // The whole list is saved before the first value is read, so a value that spilled into its
    // neighbours' lines shows up as well.
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(SaveSetting("Quillon", "Odd", QString("k%1").arg(i), values[i]));
    // The section name holds the bracket that closes a section line, the key the equals sign that
    // ends a key. Both have to survive as part of the name.
    ASSERT_TRUE(SaveSetting("Quillon", "Odd]Name", "x=y", "1"));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(GetSetting("Quillon", "Odd", QString("k%1").arg(i)), values[i]) << i;
    EXPECT_EQ(GetSetting("Quillon", "Odd]Name", "x=y"), "1");
}

TEST_F(CoreSettings, StoreFileLivesUnderTheConfigFolderReadableByOwnerOnly)
{
    ::umask(022);
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "DLang", "English"));
    const QString file = storeFile("Quillon");
    EXPECT_TRUE(file.startsWith(dir->path() + "/"));
    ASSERT_TRUE(QFile::exists(file));
    // Under the umask of 022 a plainly created file would get 0644 and a folder 0755, so 0600 and
    // 0700 must be set by the store itself.
    EXPECT_EQ(coretest::modeOf(file), 0600);
    EXPECT_EQ(coretest::modeOf(storeFolder()), 0700);
    // Saving over an existing store must not loosen the mode either.
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "DLang", "Italiano"));
    EXPECT_EQ(coretest::modeOf(file), 0600);
}

TEST_F(CoreSettings, ApplicationNamesCannotLeaveTheStoreFolder)
{
    const QString file = storeFile("../../etc/passwd");
    EXPECT_TRUE(file.startsWith(storeFolder() + "/"));
    // The prefix check alone would also accept a path that climbs out again with "..". With no
    // further slash the name is a single entry directly in the store folder.
    EXPECT_FALSE(file.mid(storeFolder().size() + 1).contains('/'));
}

TEST_F(CoreSettings, DeletesAKeyOrAWholeSection)
{
    SaveSetting("Quillon", "Grid", "SortCol", "3");
    SaveSetting("Quillon", "Grid", "SortAsc", "1");
    SaveSetting("Quillon", "Window", "Left", "120");
    // Given a key, only that entry goes, and SortAsc in the same section stays. Without a key, as
    // further down, the whole section goes and Window stays.
    ASSERT_TRUE(DeleteSetting("Quillon", "GRID", "sortcol"));
    EXPECT_EQ(GetSetting("Quillon", "Grid", "SortCol", "none"), "none");
    EXPECT_EQ(GetSetting("Quillon", "Grid", "SortAsc"), "1");
    ASSERT_TRUE(DeleteSetting("Quillon", "grid"));
    EXPECT_TRUE(sectionKeys("Quillon", "Grid").isEmpty());
    EXPECT_EQ(GetSetting("Quillon", "Window", "Left"), "120");
    // Deleting what is not there is no failure and creates no store.
    EXPECT_TRUE(DeleteSetting("Quillon", "Grid", "SortCol"));
    EXPECT_TRUE(DeleteSetting("Marrowby", "Any"));
    EXPECT_FALSE(QFile::exists(storeFile("Marrowby")));
}

TEST_F(CoreSettings, ReadsAHandWrittenFile)
{
    ASSERT_TRUE(SaveSetting("Portwick", "A", "x", "1")); // creates the folder
    QFile f(storeFile("Portwick"));
    // Opening for writing only truncates the file, so the saved x is gone and just the text below
    // is read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text has what a person or another system may put there: a comment, CRLF line ends,
    // blanks round the equals sign, and a line without one. That last line defines no key, so
    // reading "noequals" gives the default.
    f.write("; comment\r\n[Ports]\r\nCOM1 = /dev/ttyUSB0\r\n\r\n[Empty]\r\nnoequals\r\n");
    f.close();
    EXPECT_EQ(GetSetting("Portwick", "ports", "com1"), "/dev/ttyUSB0");
    EXPECT_EQ(GetSetting("Portwick", "Empty", "noequals", "d"), "d");
}

TEST_F(CoreSettings, AStoreFoundReadableByOthersIsMadeOwnerOnlyWhenRead)
{
    ASSERT_TRUE(SaveSetting("Portwick", "A", "x", "1"));
    const QString file = storeFile("Portwick");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The file stands at 0644 here. A read alone, with no save in between, has to bring it back to
    // 0600.
    EXPECT_EQ(GetSetting("Portwick", "A", "x"), "1");
    EXPECT_EQ(coretest::modeOf(file), 0600);
}

// Both processes write to one store file, in separate sections. A save that read the file before
// the other's write and wrote it back afterwards would drop the other's key, and a count below 40
// would show it.
TEST_F(CoreSettings, WritersInTwoProcessesLoseNothing)
{
    constexpr int Writes = 40;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither goes on with the remaining tests nor runs the
    // fixture's destructors, which would remove the folder the parent still uses.
    if (child == 0) {
        bool ok = true;
        // The call stands left of the &&, so it is made even after an earlier save has failed.
        for (int i = 0; i < Writes; ++i)
            ok = SaveSetting("Dunmere", "Child", QString("k%1").arg(i), QString::number(i)) && ok;
        ::_exit(ok ? 0 : 1);
    }
    for (int i = 0; i < Writes; ++i)
        ASSERT_TRUE(SaveSetting("Dunmere", "Parent", QString("k%1").arg(i), QString::number(i)));
    int status = 0;
    // Counting has to wait for the child's end. Its exit code of 0 says that its own saves
    // reported success.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(sectionKeys("Dunmere", "Child").size(), Writes);
    EXPECT_EQ(sectionKeys("Dunmere", "Parent").size(), Writes);
}

TEST_F(CoreSettings, InstallPathsStandInForRegistryReads)
{
    const QString key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dunmere.exe";
    EXPECT_EQ(readRegistryString(0x80000002L, key, ""), "");
    ASSERT_TRUE(recordInstalledAppPath("Dunmere", "/opt/suite/dunmere"));
    EXPECT_EQ(installedAppPath("DUNMERE"), "/opt/suite/dunmere");
    EXPECT_EQ(readRegistryString(0x80000002L, key, ""), "/opt/suite/dunmere");
    // The entry recorded once also answers under the Wow6432Node form of the key, again without
    // regard to case.
    EXPECT_EQ(
        readRegistryString(
            0x80000002L,
            "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\dunmere.EXE",
            ""),
        "/opt/suite/dunmere");
    // Asking for a value named "Path", or for an unrelated key, finds nothing although the program
    // is recorded.
    EXPECT_EQ(readRegistryString(0x80000002L, key, "Path"), "");
    EXPECT_EQ(readRegistryString(0x80000002L, "SOFTWARE\\Other\\Key", ""), "");
}

} // namespace

namespace {

// A power cut right after a save leaves the old store or the new one: the
// new file is synced before its rename, the folder after it.
TEST_F(CoreSettings, ASaveIsOnDiskBeforeItsNameIs)
{
    // This first save creates the folder and the file, and the clear drops its syncs. What is
    // recorded afterwards belongs to the replacing save alone.
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "DLang", "English"));
    synctest::clear();
    ASSERT_TRUE(SaveSetting("Quillon", "Startup", "DLang", "Deutsch"));
    const std::vector<std::string> synced = synctest::synced();
    // Paths are compared as text, so symbolic links in the folder's path are resolved first.
    const std::string folder =
        QFile::encodeName(QFileInfo(storeFolder()).canonicalFilePath()).toStdString();
    const auto temporary = std::find_if(synced.begin(), synced.end(), [&](const std::string &p) {
        // A prefix test: it matches a file inside the folder but not the folder itself, which has
        // no trailing slash.
        return p.rfind(folder + "/", 0) == 0; // named or not yet named (O_TMPFILE)
    });
    ASSERT_NE(temporary, synced.end()) << ::testing::PrintToString(synced) << folder;
    // The search starts at the file's entry, so a sync of the folder counts only when it comes
    // after the file's.
    EXPECT_NE(std::find(temporary, synced.end(), folder), synced.end());
}

} // namespace
