/*
 * Runs the path mapping of Paths and the file functions of platform::fs on real files in temporary
 * folders. Windows paths are mapped below QUILLON_ROOT, which ScopedEnv sets for one test. Copies
 * and writes are staged beside the target under a name with .part and a number and then renamed,
 * so many cases look for leftover .part files. Hooks bring about what is hard to get otherwise:
 * setCopyFaultsForTests breaks off a copy or makes a move copy, synctest records syncs, and
 * FifoWatch tells whether a reader blocked. FileBatch puts many writes, copies and moves behind
 * one commit.
 */
#include "CoreTestSupport.h"

#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/FifoWatch.h"
#include "support/SyncRecorder.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::fs;

namespace {

using testbytes::writeBytes;

// The marker text keeps a missing file from looking like an empty one in a comparison.
QByteArray readFile(const QString &path)
{
    return testbytes::fileBytes(path, "<missing>");
}

TEST(CorePaths, DriveLettersMapOntoTheRootFolder)
{
    // Both variables are pinned, as values from the surrounding environment would change the
    // results. QUILLON_HOME is unset so that programFolder falls back to a folder below the root.
    coretest::ScopedEnv root("QUILLON_ROOT", "/srv/q");
    coretest::ScopedEnv home("QUILLON_HOME", "", true);
    // C: is the root folder itself and D: a folder named D below it. The case of the names is
    // kept, doubled and trailing separators go, and a path without a drive just gets forward
    // slashes.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"C:\\QUILLON.TMP\\VANTADL.LOG", "/srv/q/QUILLON.TMP/VANTADL.LOG"},
                 {"c:\\quillon.tmp\\x", "/srv/q/quillon.tmp/x"},
                 {"C:\\", "/srv/q"},
                 {"C:", "/srv/q"},
                 {"C:/Data//Events\\", "/srv/q/Data/Events"},
                 {"D:\\Backup\\A.mdb", "/srv/q/D/Backup/A.mdb"},
                 {"Profiles\\Site1.ini", "Profiles/Site1.ini"},
                 {"/home/user/x.vxz", "/home/user/x.vxz"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Paths::fromWindows(c.in), c.out) << c.in;
    // A path outside the root gets no drive and keeps its leading separator. /srv/qq begins with
    // the same letters as the root /srv/q but is another folder, so the root has to match as a
    // whole name.
    const struct {
        const char *local;
        const char *stored;
    } back[] = {{"/srv/q", "C:\\"},
                {"/srv/q/SITES/NORTH/WWW/1.pdf", "C:\\SITES\\NORTH\\WWW\\1.pdf"},
                {"/srv/q/Quillon/", "C:\\Quillon"},
                {"/srv/qq/x", "\\srv\\qq\\x"},
                {"/elsewhere/x", "\\elsewhere\\x"}};
    for (const auto &c : back) {
        EXPECT_EQ(Paths::toWindows(c.local), c.stored) << c.local;
        // The stored form has to lead back to the same local path; cleanPath takes off the
        // trailing slash that /srv/q/Quillon/ comes with.
        EXPECT_EQ(Paths::fromWindows(c.stored), QDir::cleanPath(c.local)) << c.local;
    }
    EXPECT_EQ(Paths::programFolder(), "/srv/q/Quillon");
    EXPECT_EQ(Paths::workFolder(), "/srv/q/QUILLON.TMP");
    // Exactly one separator goes between the parts, whether both bring one or the first part is
    // nothing but a slash.
    EXPECT_EQ(Paths::join("/srv/q/", "/x"), "/srv/q/x");
    EXPECT_EQ(Paths::join("/", "x"), "/x");
}

TEST(CorePaths, DefaultsFollowTheHomeFolder)
{
    coretest::ScopedEnv root("QUILLON_ROOT", "", true);
    coretest::ScopedEnv home("QUILLON_HOME", "", true);
    EXPECT_EQ(Paths::root(), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(Paths::programFolder(), QDir::cleanPath(QDir::homePath()) + "/Quillon");
    // Set after the checks above so that they see the fallback; from here on QUILLON_HOME decides,
    // without its trailing slash.
    coretest::ScopedEnv prog("QUILLON_HOME", "/opt/quillon/");
    EXPECT_EQ(Paths::programFolder(), "/opt/quillon");
}

TEST(CorePaths, TheSystemDriveRootIsSlashAndTheRootFolder)
{
    coretest::ScopedEnv root("QUILLON_ROOT", "/srv/q");
    // The path is mapped and cleaned before it is compared: /srv/q/Data/.. comes down to the root
    // folder and counts as well.
    for (const char *yes : {"/", "C:\\", "C:", "/srv/q", "/srv/q/", "/srv/q/Data/..", "//"})
        EXPECT_TRUE(Paths::isSystemDriveRoot(yes)) << yes;
    // Neither an empty path, nor the parent of the root folder, nor another drive is taken for the
    // system drive's root.
    for (const char *no : {"", "/srv", "/srv/q/Data", "C:\\Data", "D:\\"})
        EXPECT_FALSE(Paths::isSystemDriveRoot(no)) << no;
}

TEST(CorePaths, ResolvedFoldersFindEachLevelInAnyCaseAndCreateTheRestAsSpelled)
{
    auto dir = coretest::tempDir();
    coretest::ScopedEnv root("QUILLON_ROOT", dir->path());
    ASSERT_TRUE(QDir().mkpath(dir->path() + "/QUILLON.TMP/TMP"));
    // Every spelling of an existing folder reaches it; nothing new is made.
    for (const char *spelling :
         {"c:\\quillon.tmp\\tmp", "C:\\QUILLON.TMP\\TMP", "C:\\Quillon.Tmp\\tmp\\"})
        EXPECT_EQ(Paths::resolveFolder(spelling), dir->path() + "/QUILLON.TMP/TMP") << spelling;
    // A second entry, such as quillon.tmp, would mean that a spelling had been created instead of
    // found.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"QUILLON.TMP"});
    // Below the last existing level the path is created as spelled, empty levels skipped.
    EXPECT_EQ(Paths::resolveFolder("c:\\quillon.tmp\\Site A\\\\Day1\\"),
              dir->path() + "/QUILLON.TMP/Site A/Day1");
    EXPECT_TRUE(QFileInfo(dir->path() + "/QUILLON.TMP/Site A/Day1").isDir());
    // Without create a missing level gives nothing and makes nothing; so does a relative path.
    EXPECT_EQ(Paths::resolveFolder("C:\\quillon.tmp\\none\\x", false), QString());
    EXPECT_FALSE(QFileInfo(dir->path() + "/QUILLON.TMP/none").exists());
    EXPECT_EQ(Paths::resolveFolder("relative\\x"), QString());
    // A level that exists as a file cannot become a folder.
    ASSERT_TRUE(writeBytes(dir->path() + "/QUILLON.TMP/plain", "x"));
    EXPECT_EQ(Paths::resolveFolder("C:\\QUILLON.TMP\\plain\\sub"), QString());
    // A drive is never made: a folder on a drive without its folder stays missing.
    EXPECT_EQ(Paths::resolveFolder("D:\\Gone"), QString());
    EXPECT_FALSE(QFileInfo(dir->path() + "/D").exists());
    ASSERT_TRUE(QDir().mkpath(dir->path() + "/D"));
    // Once the folder D stands, the same call succeeds, and the drive letter is found in lower
    // case too.
    EXPECT_EQ(Paths::resolveFolder("d:\\Gone"), dir->path() + "/D/Gone");
}

TEST(CoreFiles, PatternsMatchWithoutRegardToCase)
{
    // A star takes any run of characters, even none, and a question mark exactly one. The pattern
    // *.* matches README though it holds no dot, as on Windows. Plus signs and brackets stand for
    // themselves, so a pattern must be escaped before it can be used as a regular expression.
    const struct {
        const char *name;
        const char *pattern;
        bool match;
    } cases[] = {{"1.vxz", "*.VXZ", true},
                 {"EVENT001.VX4", "event*", true},
                 {"a.vxz.bak", "*.VXZ", false},
                 {"README", "*.*", true},
                 {"ab", "a?", true},
                 {"abc", "a?", false},
                 {"a+b(1).vxz", "a+b(1).*", true},
                 {"x.vx4", "*.vx?", true},
                 {"", "*", true},
                 {"x", "", false}};
    for (const auto &c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    // The extension may be given with or without its dot.
    EXPECT_TRUE(hasExtension("E1.vx4", ".VX4"));
    EXPECT_TRUE(hasExtension("E1.VX4", "vx4"));
    EXPECT_FALSE(hasExtension("E1.vx40", ".vx4"));
    // A name that is nothing but the extension does not count as having one.
    EXPECT_FALSE(hasExtension(".vx4", ".vx4"));
}

TEST(CoreFiles, ListsFilesAndFoldersByPattern)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    for (const char *n : {"2.VXZ", "1.vxz", "EVENT7.VX4", "notes.txt", ".hidden.vxz"})
        ASSERT_TRUE(writeBytes(d + "/" + n, "x"));
    QDir(d).mkdir("Sub.vxz");
    QDir(d).mkdir("Site A");
    // The list comes back sorted, although 2.VXZ was made first. The hidden file and the folder
    // Sub.vxz both fit the pattern and are still left out.
    EXPECT_EQ(listFiles(d, "*.VXZ"), (QStringList{"1.vxz", "2.VXZ"}));
    EXPECT_EQ(listFiles(d, "event*"), QStringList{"EVENT7.VX4"});
    // Four of the five files, as the hidden one is missing here too.
    EXPECT_EQ(listFiles(d).size(), 4);
    EXPECT_EQ(listFolders(d), (QStringList{"Site A", "Sub.vxz"}));
    EXPECT_TRUE(listFiles(d + "/absent", "*").isEmpty());
    EXPECT_TRUE(fileExists(d + "/1.vxz"));
    EXPECT_FALSE(fileExists(d + "/Sub.vxz"));
    EXPECT_TRUE(folderExists(d + "/Sub.vxz"));
    EXPECT_FALSE(folderExists(d + "/1.vxz"));
    EXPECT_EQ(fileSize(d + "/1.vxz"), 1);
    // -1 tells a missing file from an empty one, whose size is 0.
    EXPECT_EQ(fileSize(d + "/absent"), -1);
    EXPECT_TRUE(fileDateTime(d + "/1.vxz").isValid());
    EXPECT_FALSE(fileDateTime(d + "/absent").isValid());
}

TEST(CoreFiles, NativeNamesKeepEveryByte)
{
    // Valid UTF-8 decodes as Qt decodes it; any other byte survives the round trip.
    for (const char *valid : {"1.VXZ", "Site A", "caf\xc3\xa9.VXZ", "\xf0\x9f\x98\x80.vx4", ""}) {
        EXPECT_EQ(fromNativeName(valid), QFile::decodeName(valid)) << valid;
        EXPECT_EQ(nativeName(QFile::decodeName(valid)), QByteArray(valid)) << valid;
    }
    // The names break UTF-8 in different ways: a stray byte, a sequence cut short, an overlong
    // form, an encoded surrogate and a code above U+10FFFF. Two of them start with a valid
    // character, so decoding has to pick up the bad byte after it.
    for (const char *invalid : {"caf\xe9.VXZ", "\xff", "end\xc3", "\xc0\xaf", "\xed\xa0\x80",
                                "\xc3\xa9\xe9", "\xf0\x9f\x98\x80\x80", "\xf4\x90\x80\x80"}) {
        const QString text = fromNativeName(invalid);
        EXPECT_EQ(nativeName(text), QByteArray(invalid)) << QByteArray(invalid).toHex().constData();
        // QFile::encodeName does not give these bytes back, so a name obtained from fromNativeName
        // has to go through nativeName to reach its file.
        EXPECT_NE(QFile::encodeName(text), QByteArray(invalid));
    }
    // A byte that is not part of valid UTF-8 becomes the lone surrogate 0xDC00 plus the byte, so
    // 0xE9 gives U+DCE9. Such a code cannot come from valid UTF-8, which makes the way back
    // unambiguous.
    EXPECT_EQ(fromNativeName("caf\xe9.VXZ"), QString::fromUtf16(u"caf\xdce9.VXZ"));
    // The valid pair decodes to U+00E9 and just the byte after it is escaped, though that byte is
    // 0xE9 as well.
    EXPECT_EQ(fromNativeName("\xc3\xa9\xe9"), QString::fromUtf16(u"\u00e9\xdce9"));
}

TEST(CoreFiles, NamesThatAreNotUtf8AreListedAndOpened)
{
    auto dir = coretest::tempDir();
    const QByteArray d = QFile::encodeName(dir->path());
    auto create = [&](const QByteArray &name, const QByteArray &bytes) {
        // The system call takes the name as plain bytes, which QFile could not pass on for names
        // like these. O_EXCL makes a name that is already there an error.
        const int fd = ::open((d + '/' + name).constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name.toHex().constData();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    };
    create("caf\xe9.VXZ", "event bytes");
    create("b.vxz", "x");
    create(".\xe9.VXZ", "hidden");
    ASSERT_EQ(::mkdir((d + "/Site \xe9").constData(), 0755), 0);
    // The FIFO's name fits *.VXZ, yet it must stay out of the listing, and opening it for reading
    // has to fail at once: an ordinary open would wait for a writer.
    ASSERT_EQ(::mkfifo((d + "/pipe\xe9.VXZ").constData(), 0644), 0);

    const QString folder = dir->path();
    const QString odd = fromNativeName("caf\xe9.VXZ");
    EXPECT_EQ(listFiles(folder, "*.VXZ"), (QStringList{"b.vxz", odd}));
    EXPECT_EQ(listFiles(folder, "caf?.vxz"), QStringList{odd}); // one byte, one character
    EXPECT_EQ(listFolders(folder), QStringList{fromNativeName("Site \xe9")});
    const QString path = folder + '/' + odd;
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(folderExists(folder + '/' + fromNativeName("Site \xe9")));
    EXPECT_EQ(fileSize(path), 11);
    EXPECT_TRUE(fileDateTime(path).isValid());
    QFile f;
    ASSERT_TRUE(openForReading(f, path));
    EXPECT_EQ(f.readAll(), "event bytes");
    f.close();
    EXPECT_FALSE(openForReading(f, folder + '/' + fromNativeName("pipe\xe9.VXZ")));
    EXPECT_TRUE(deleteFile(path));
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(listFiles(folder, "*.VXZ"), QStringList{"b.vxz"});
    for (const char *name : {".\xe9.VXZ", "Site \xe9", "pipe\xe9.VXZ"}) // QTemporaryDir cannot
        std::filesystem::remove((d + '/' + name).toStdString());
}

// Each refusal of a copy or a move names its reason; the files stay as they were.
TEST(CoreFiles, CopyAndMoveTellWhyTheyFailed)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    ASSERT_TRUE(writeBytes(d + "/a.vxz", "aaa"));
    ASSERT_TRUE(writeBytes(d + "/b.vxz", "bbb"));
    ASSERT_TRUE(QDir().mkdir(d + "/sub"));
    // A second name for the same file, which no comparison of paths would reveal. A copy onto it
    // would overwrite its own source.
    ASSERT_EQ(::link((d + "/a.vxz").toUtf8().constData(), (d + "/hard.vxz").toUtf8().constData()),
              0);
    ASSERT_TRUE(writeBytes(d + "/ro.vxz", "kept"));
    ASSERT_EQ(::chmod((d + "/ro.vxz").toUtf8().constData(), 0444), 0);
    // Two rows reach a.vxz by another spelling, through /./ and /sub/../, and must still be known
    // as the same file. A copy may replace an ordinary file, so it is refused for the target's
    // kind or rights, while a move gives Exists for a file that is simply there.
    const struct {
        const char *what;
        bool move;
        QString from, to;
        FileFault fault;
    } cases[] = {
        {"copy of a missing file", false, d + "/absent", d + "/c.vxz", FileFault::NotFound},
        {"copy into a missing folder", false, d + "/a.vxz", d + "/no/c.vxz", FileFault::NotFound},
        {"copy onto itself", false, d + "/a.vxz", d + "/./a.vxz", FileFault::SameFile},
        {"copy onto a hard link of itself", false, d + "/a.vxz", d + "/hard.vxz",
         FileFault::SameFile},
        {"copy onto a folder", false, d + "/a.vxz", d + "/sub", FileFault::AccessDenied},
        {"copy onto a read-only file", false, d + "/a.vxz", d + "/ro.vxz", FileFault::AccessDenied},
        {"move onto a file", true, d + "/a.vxz", d + "/b.vxz", FileFault::Exists},
        {"move onto itself", true, d + "/a.vxz", d + "/sub/../a.vxz", FileFault::SameFile},
        {"move of a missing file", true, d + "/absent", d + "/q", FileFault::NotFound},
        {"move of a folder", true, d + "/sub", d + "/sub2", FileFault::AccessDenied},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FileOutcome outcome = c.move ? moveFile(c.from, c.to) : copyFile(c.from, c.to);
        EXPECT_EQ(outcome.fault, c.fault);
        // The outcome converts to true on success, so callers can use it like a bool and ask for
        // the fault or its description afterwards.
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.description().isEmpty());
    }
    // With false as the third argument a copy no longer replaces an existing file.
    EXPECT_EQ(copyFile(d + "/a.vxz", d + "/b.vxz", false).description(),
              QStringLiteral("File already exists"));
    EXPECT_EQ(readFile(d + "/a.vxz"), "aaa");
    EXPECT_EQ(readFile(d + "/b.vxz"), "bbb");
    EXPECT_EQ(readFile(d + "/ro.vxz"), "kept");
    EXPECT_TRUE(listFiles(d, "*.part*").isEmpty());
}

// A copy that breaks off part-way (the seam stops the second copy after
// three bytes) leaves its source, the file it was to replace and no temporary
// file; the next copy works again.
TEST(CoreFiles, ACopyThatFailsPartWayLeavesNoTrace)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    const QByteArray big(200000, 'x');
    ASSERT_TRUE(writeBytes(d + "/one.vxz", "first"));
    ASSERT_TRUE(writeBytes(d + "/two.vxz", big));
    ASSERT_TRUE(QDir().mkdir(d + "/to"));
    ASSERT_TRUE(writeBytes(d + "/to/two.vxz", "kept"));
    // The three values say which copy is to fail, after how many bytes, and whether a move has to
    // act as if it crossed file systems.
    setCopyFaultsForTests({2, 3, false});
    EXPECT_TRUE(copyFile(d + "/one.vxz", d + "/to/one.vxz"));
    // The broken copy is reported as a full disk.
    EXPECT_EQ(copyFile(d + "/two.vxz", d + "/to/two.vxz").fault, FileFault::NoSpace);
    EXPECT_TRUE(copyFile(d + "/two.vxz", d + "/to/three.vxz"));
    // The setting outlasts the calls above, so it is cleared before the test ends; otherwise it
    // could reach copies made by later tests.
    setCopyFaultsForTests({});
    EXPECT_EQ(readFile(d + "/two.vxz"), big);
    EXPECT_EQ(readFile(d + "/to/two.vxz"), "kept");
    EXPECT_EQ(readFile(d + "/to/three.vxz"), big);
    EXPECT_EQ(listFiles(d + "/to"), (QStringList{"one.vxz", "three.vxz", "two.vxz"}));
}

// Across file systems (forced by the seam) the source goes only once its
// checked copy is in place; a copy that fails keeps the source, and a file
// standing at the target by then is never replaced.
TEST(CoreFiles, AMoveAcrossFileSystemsRemovesTheSourceOnlyAfterTheCopy)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    ASSERT_TRUE(QDir().mkdir(d + "/to"));
    ASSERT_TRUE(writeBytes(d + "/a.vxz", "alpha"));
    ASSERT_TRUE(writeBytes(d + "/b.vxz", "bravo"));
    // The first copy breaks off after 2 bytes. The fault hits that one copy alone, so the second
    // move of the same file goes through, while the forced crossing stays on until the reset.
    setCopyFaultsForTests({1, 2, true});
    EXPECT_EQ(moveFile(d + "/a.vxz", d + "/to/a.vxz").fault, FileFault::NoSpace);
    EXPECT_EQ(readFile(d + "/a.vxz"), "alpha");
    // The broken copy must leave neither a short a.vxz nor a staging file in the target folder.
    EXPECT_TRUE(listFiles(d + "/to").isEmpty());
    EXPECT_TRUE(moveFile(d + "/a.vxz", d + "/to/a.vxz"));
    EXPECT_FALSE(fileExists(d + "/a.vxz"));
    EXPECT_EQ(readFile(d + "/to/a.vxz"), "alpha");
    ASSERT_TRUE(writeBytes(d + "/to/b.vxz", "there first"));
    // This move is still forced to copy, and the file in the way has to stop it as it would stop a
    // plain one.
    EXPECT_EQ(moveFile(d + "/b.vxz", d + "/to/b.vxz").fault, FileFault::Exists);
    setCopyFaultsForTests({});
    EXPECT_EQ(readFile(d + "/b.vxz"), "bravo");
    EXPECT_EQ(readFile(d + "/to/b.vxz"), "there first");
    EXPECT_TRUE(listFiles(d + "/to", "*.part*").isEmpty());
}

// A read-only source is copied (it is only read), and the copy keeps its mode.
TEST(CoreFiles, AReadOnlySourceIsCopied)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    ASSERT_TRUE(writeBytes(d + "/ro.vxz", "locked"));
    ASSERT_EQ(::chmod((d + "/ro.vxz").toUtf8().constData(), 0444), 0);
    EXPECT_TRUE(copyFile(d + "/ro.vxz", d + "/copy.vxz"));
    EXPECT_EQ(readFile(d + "/copy.vxz"), "locked");
    EXPECT_EQ(readFile(d + "/ro.vxz"), "locked");
    struct stat st {};
    ASSERT_EQ(::stat((d + "/copy.vxz").toUtf8().constData(), &st), 0);
    // 0444 is the source's mode; a new file under a usual umask would have the owner's write bit.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A file of the user's that happens to carry a temporary name beside the
// target is never taken for the copy's own: a copy and a move across file
// systems stage under the next free name and leave it as it was.
TEST(CoreFiles, ACopyNeverTakesAnotherFilesTemporaryName)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    ASSERT_TRUE(writeBytes(d + "/a.vxz", "alpha"));
    ASSERT_TRUE(QDir().mkdir(d + "/to"));
    // With part0 taken the copy of a.vxz has to go on to part1. For m.vxz part0 and part1 are both
    // taken, so the move has to go on to part2.
    for (const char *name : {"/to/a.vxz.part0", "/to/m.vxz.part0", "/to/m.vxz.part1"})
        ASSERT_TRUE(writeBytes(d + name, "the user's"));
    EXPECT_TRUE(copyFile(d + "/a.vxz", d + "/to/a.vxz"));
    // No copy is picked to fail this time; the hook just makes the move copy, since a plain rename
    // would need no staging name.
    setCopyFaultsForTests({0, 0, true});
    EXPECT_TRUE(moveFile(d + "/a.vxz", d + "/to/m.vxz"));
    setCopyFaultsForTests({});
    EXPECT_EQ(readFile(d + "/to/a.vxz"), "alpha");
    EXPECT_EQ(readFile(d + "/to/m.vxz"), "alpha");
    EXPECT_FALSE(fileExists(d + "/a.vxz"));
    for (const char *name : {"/to/a.vxz.part0", "/to/m.vxz.part0", "/to/m.vxz.part1"})
        EXPECT_EQ(readFile(d + name), "the user's") << name;
    // The two new targets and the user's three files make five; a staging file left behind would
    // make six.
    EXPECT_EQ(listFiles(d + "/to").size(), 5);
}

TEST(CoreFiles, CopyMoveAndDeleteReportFailure)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    ASSERT_TRUE(writeBytes(d + "/a.vxz", "new"));
    ASSERT_TRUE(writeBytes(d + "/b.vxz", "old"));
    EXPECT_FALSE(copyFile(d + "/a.vxz", d + "/b.vxz", false));
    EXPECT_EQ(readFile(d + "/b.vxz"), "old");
    EXPECT_TRUE(copyFile(d + "/a.vxz", d + "/b.vxz"));
    EXPECT_EQ(readFile(d + "/b.vxz"), "new");
    EXPECT_FALSE(copyFile(d + "/absent", d + "/c.vxz"));
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(fileExists(d + "/c.vxz"));
    EXPECT_FALSE(copyFile(d + "/a.vxz", d + "/no/such/folder/c.vxz"));
    EXPECT_TRUE(listFiles(d, "*.part*").isEmpty());

    EXPECT_TRUE(createFolder(d + "/x/y/z"));
    // The second call finds the folders in place and still succeeds, so callers need not check
    // first.
    EXPECT_TRUE(createFolder(d + "/x/y/z"));
    EXPECT_TRUE(moveFile(d + "/a.vxz", d + "/x/y/z/a.vxz"));
    EXPECT_FALSE(fileExists(d + "/a.vxz"));
    EXPECT_EQ(readFile(d + "/x/y/z/a.vxz"), "new");
    ASSERT_TRUE(writeBytes(d + "/a.vxz", "again"));
    // A move has no form here that replaces its target: the second file stays where it was.
    EXPECT_FALSE(moveFile(d + "/a.vxz", d + "/x/y/z/a.vxz"));
    EXPECT_TRUE(fileExists(d + "/a.vxz"));
    EXPECT_FALSE(moveFile(d + "/absent", d + "/q"));

    EXPECT_TRUE(deleteFile(d + "/a.vxz"));
    // A file that is already gone is a failure, not a deletion done.
    EXPECT_FALSE(deleteFile(d + "/a.vxz"));
    // deleteFile refuses a folder; that takes deleteFolder, with true as the second argument when
    // the folder has contents.
    EXPECT_FALSE(deleteFile(d + "/x"));
    EXPECT_FALSE(deleteFolder(d + "/x")); // not empty
    EXPECT_TRUE(deleteFolder(d + "/x", true));
    EXPECT_FALSE(folderExists(d + "/x"));
}

TEST(CoreFiles, NeverDeletesTheRootFolder)
{
    auto dir = coretest::tempDir();
    // The root is set to the temporary folder first, so if the guard should ever fail, the
    // deletion would reach this folder and not the user's home folder, which is the default root.
    coretest::ScopedEnv root("QUILLON_ROOT", dir->path());
    ASSERT_TRUE(writeBytes(dir->path() + "/keep.txt", "x"));
    // The same folder is refused by its local path and by its Windows name, so the guard has to
    // compare after the mapping.
    EXPECT_FALSE(deleteFolder(dir->path(), true));
    EXPECT_FALSE(deleteFolder("C:\\", true));
    EXPECT_TRUE(fileExists(dir->path() + "/keep.txt"));
}

} // namespace

TEST(CoreFiles, AtomicWritesReplaceOnlyWhenAskedAndLeaveNothingHalfDone)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    ASSERT_TRUE(writeBytes(d + "/old.vxz", "old"));

    EXPECT_TRUE(writeFileAtomic(d + "/old.vxz", "replaced"));
    EXPECT_EQ(readFile(d + "/old.vxz"), "replaced");
    // Empty content still has to produce a file, not count as nothing to write.
    EXPECT_TRUE(writeFileAtomic(d + "/empty.tmp", QByteArray()));
    EXPECT_EQ(fileSize(d + "/empty.tmp"), 0);

    // The never-replacing forms: an existing target stays as it was.
    EXPECT_FALSE(writeFileNew(d + "/old.vxz", "new"));
    // The source is empty, so a target replaced by mistake would show as lost content in the next
    // check.
    EXPECT_FALSE(copyFileNew(d + "/empty.tmp", d + "/old.vxz"));
    EXPECT_EQ(readFile(d + "/old.vxz"), "replaced");
    EXPECT_TRUE(writeFileNew(d + "/fresh.vxz", "fresh"));
    EXPECT_TRUE(copyFileNew(d + "/fresh.vxz", d + "/copy.vxz"));
    EXPECT_EQ(readFile(d + "/copy.vxz"), "fresh");
    EXPECT_FALSE(copyFileNew(d + "/absent.vxz", d + "/other.vxz"));
    // A copy whose source is missing must not create its target.
    EXPECT_FALSE(fileExists(d + "/other.vxz"));

    // Failures: a folder in the way, a missing folder, a folder that cannot be written.
    createFolder(d + "/sub");
    // A folder standing at the target cannot be replaced by a file.
    EXPECT_FALSE(writeFileAtomic(d + "/sub", "x"));
    EXPECT_FALSE(writeFileAtomic(d + "/no/such/folder/x.tmp", "x"));
    if (::geteuid() != 0) { // root writes into any folder
        ASSERT_TRUE(writeBytes(d + "/sub/kept.vxz", "kept"));
        // Without the write right no staging file can be created in the folder, so the write has
        // to fail rather than fall back to overwriting kept.vxz in place.
        QFile::setPermissions(d + "/sub", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(writeFileAtomic(d + "/sub/kept.vxz", "lost"));
        EXPECT_FALSE(writeFileNew(d + "/sub/new.vxz", "lost"));
        // The right is given back so that the temporary folder can be removed with its contents at
        // the end.
        QFile::setPermissions(d + "/sub", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        EXPECT_EQ(readFile(d + "/sub/kept.vxz"), "kept");
        EXPECT_FALSE(fileExists(d + "/sub/new.vxz"));
    }
    EXPECT_TRUE(listFiles(d, "*.part*").isEmpty());
    EXPECT_TRUE(listFiles(d + "/sub", "*.part*").isEmpty());
}

// Whatever stands at a target and is not a regular file stays as it is: the
// writes refuse it, and reading one never blocks.
TEST(CoreFiles, NonRegularTargetsAreRefusedAndNeverBlockAReader)
{
    auto dir = coretest::tempDir();
    const QString d = dir->path();
    fifotest::FifoWatch fifo(QFile::encodeName(d + "/f.VXZ").toStdString());
    ASSERT_TRUE(fifo.made());
    const QString f = d + "/f.VXZ";
    // A rename would silently put a file in place of the FIFO, so the writes have to look at what
    // stands at the target before they replace it.
    EXPECT_FALSE(writeFileAtomic(f, "x"));
    EXPECT_FALSE(writeFileNew(f, "x"));
    ASSERT_TRUE(writeBytes(d + "/a.vxz", "a"));
    // The FIFO is refused as the source of a copy and, in the next line, as its target.
    EXPECT_FALSE(copyFileNew(f, d + "/b.vxz"));
    EXPECT_FALSE(copyFileNew(d + "/a.vxz", f));
    QFile reader;
    EXPECT_FALSE(openForReading(reader, f));
    // FifoWatch is asked last, after the writes, copies and the read have all had their chance to
    // replace the FIFO or to hang on it.
    EXPECT_TRUE(fifo.intact());
    EXPECT_FALSE(fifo.blocked());
    ASSERT_TRUE(QFile::link(d + "/a.vxz", d + "/link.vxz"));
    // Writing through the link would change a.vxz, and a rename onto it would replace the link.
    // The two checks that follow rule out both.
    EXPECT_FALSE(writeFileAtomic(d + "/link.vxz", "through"));
    EXPECT_TRUE(QFileInfo(d + "/link.vxz").isSymLink());
    EXPECT_EQ(readFile(d + "/a.vxz"), "a");
    ASSERT_TRUE(openForReading(reader, d + "/a.vxz"));
    EXPECT_EQ(reader.readAll(), "a");
    EXPECT_TRUE(listFiles(d, "*.part*").isEmpty());
}

// A written file takes the umask (left as it was) and is on disk before its
// name: synced under its temporary name, then its folder after the rename.
TEST(CoreFiles, WritesTakeTheUmaskAndAreSyncedAroundTheRename)
{
    auto dir = coretest::tempDir();
    // The recorder's names are compared as text, so links in the temporary folder's path are
    // resolved first.
    const std::string d =
        std::filesystem::canonical(QFile::encodeName(dir->path()).toStdString()).string();
    const QString target = QString::fromStdString(d + "/e.vxz");
    const mode_t old = ::umask(027);
    synctest::clear();
    ASSERT_TRUE(writeFileNew(target, "event"));
    // umask sets a mask and returns the one in force until then, so this line both restores the
    // old mask and shows that the write left 027 unchanged.
    EXPECT_EQ(::umask(old), mode_t(027));
    // The order matters: if the rename came before the file's sync, a crash could leave the name
    // on a file without its content. The folder's sync then makes the name itself last.
    EXPECT_EQ(synctest::synced(), (std::vector<std::string>{d + "/e.vxz.part0", d}));
    struct stat st {};
    ASSERT_EQ(::stat((d + "/e.vxz").c_str(), &st), 0);
    // 0666 without the bits in 027 is 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    synctest::clear();
    ASSERT_TRUE(writeFileAtomic(target, "again"));
    // Replacing an existing file has to go through the same two syncs as creating one.
    EXPECT_EQ(synctest::synced(), (std::vector<std::string>{d + "/e.vxz.part0", d}));
}

// A batch names no target before its commit; the commit syncs the files'
// data under their temporary names at once, one syncfs (so a name, once
// there, holds a whole file), then renames them and syncs their folder once. A target that cannot
// be put in place is reported and leaves nothing behind; the others are in place.
TEST(CoreFiles, ABatchIsSyncedOnceAndNamesOnlyWholeFiles)
{
    auto dir = coretest::tempDir();
    const std::string d =
        std::filesystem::canonical(QFile::encodeName(dir->path()).toStdString()).string();
    const QString q = QString::fromStdString(d);
    ASSERT_TRUE(writeBytes(q + "/b.csv", "old b"));
    synctest::clear();
    QStringList failed;
    {
        // The batch has a block of its own so that its destructor has run before the checks below
        // look for leftovers.
        FileBatch batch;
        EXPECT_TRUE(batch.write(q + "/a.csv", "first"));
        EXPECT_TRUE(batch.write(q + "/b.csv", "second"));
        EXPECT_TRUE(batch.write(q + "/c.csv", "third"));
        // A file that cannot even be staged is refused at once by write itself. The commit does
        // not list it again: its failures name c.csv alone.
        EXPECT_FALSE(batch.write(q + "/no/such/d.csv", "lost"));
        // Written, not yet named, nothing synced.
        EXPECT_FALSE(fileExists(q + "/a.csv"));
        EXPECT_EQ(readFile(q + "/b.csv"), "old b");
        EXPECT_EQ(listFiles(q, "*.part*"),
                  QStringList({"a.csv.part0", "b.csv.part0", "c.csv.part0"}));
        // No sync yet, since the data of all the files is to be flushed together at the commit.
        EXPECT_TRUE(synctest::synced().empty());
        createFolder(q + "/c.csv"); // in the way by the time of the commit
        failed = batch.commit();
    }
    // The folder at c.csv makes that one rename fail; the commit reports it and carries on with
    // the others.
    EXPECT_EQ(failed, QStringList{q + "/c.csv"});
    // syncfs flushes the whole file system that the given file lies on, so one staged file is
    // enough to cover all three. The folder follows once, after the renames.
    EXPECT_EQ(synctest::synced(), (std::vector<std::string>{"syncfs " + d + "/a.csv.part0", d}));
    EXPECT_EQ(readFile(q + "/a.csv"), "first");
    EXPECT_EQ(readFile(q + "/b.csv"), "second");
    EXPECT_TRUE(folderExists(q + "/c.csv"));
    EXPECT_TRUE(listFiles(q, "*.part*").isEmpty());

    // A batch that ends without its commit leaves nothing.
    {
        // Both calls succeed in staging their files, so it is the destructor that has to remove
        // them.
        FileBatch abandoned;
        EXPECT_TRUE(abandoned.write(q + "/e.csv", "never"));
        EXPECT_TRUE(abandoned.copy(q + "/a.csv", q + "/f.csv"));
    }
    EXPECT_FALSE(fileExists(q + "/e.csv"));
    EXPECT_FALSE(fileExists(q + "/f.csv"));
    EXPECT_TRUE(listFiles(q, "*.part*").isEmpty());

    // A batch of one file syncs that file alone, not its whole file system.
    synctest::clear();
    {
        FileBatch one;
        EXPECT_TRUE(one.write(q + "/g.csv", "alone"));
        EXPECT_TRUE(one.commit().isEmpty());
    }
    // The entry carries no syncfs in front: one file is synced by itself, which spares flushing
    // unrelated data.
    EXPECT_EQ(synctest::synced(), (std::vector<std::string>{d + "/g.csv.part0", d}));
    EXPECT_EQ(readFile(q + "/g.csv"), "alone");
}

// Copies and moves of many files in one batch: copyFile's and moveFile's
// checks at once, the copies named only at the commit, which syncs their data
// once and each folder touched once (the moves' two folders among them).
TEST(CoreFiles, ABatchCopiesAndMovesWithOneSyncOfTheDataAndOfEachFolder)
{
    auto dir = coretest::tempDir();
    const std::string d =
        std::filesystem::canonical(QFile::encodeName(dir->path()).toStdString()).string();
    const QString from = QString::fromStdString(d) + "/from",
                  to = QString::fromStdString(d) + "/to";
    ASSERT_TRUE(createFolder(from) && createFolder(to));
    for (const char *name : {"1.VXZ", "2.VXZ", "3.VXZ", "4.VXZ"})
        ASSERT_TRUE(writeBytes(from + "/" + name, QByteArray("event ") + name));
    // 2.VXZ is to be replaced by a copy, while 4.VXZ has to stop a move, the same difference as
    // between copyFile and moveFile.
    ASSERT_TRUE(writeBytes(to + "/2.VXZ", "old 2"));
    ASSERT_TRUE(writeBytes(to + "/4.VXZ", "kept 4"));
    synctest::clear();
    std::vector<FileBatch::Failure> failures;
    {
        FileBatch batch;
        EXPECT_TRUE(batch.copy(from + "/1.VXZ", to + "/1.VXZ"));
        EXPECT_TRUE(batch.copy(from + "/2.VXZ", to + "/2.VXZ"));
        // Refusals are told at once, with the same faults as outside a batch, and do not spoil the
        // rest of the batch.
        EXPECT_EQ(batch.copy(from + "/none.VXZ", to + "/none.VXZ").fault, FileFault::NotFound);
        EXPECT_EQ(batch.copy(from + "/1.VXZ", from + "/1.VXZ").fault, FileFault::SameFile);
        EXPECT_TRUE(batch.move(from + "/3.VXZ", to + "/3.VXZ"));
        EXPECT_EQ(batch.move(from + "/4.VXZ", to + "/4.VXZ").fault, FileFault::Exists);
        EXPECT_FALSE(fileExists(to + "/1.VXZ"));
        EXPECT_EQ(readFile(to + "/2.VXZ"), "old 2");
        // A move within one file system takes effect at once, before the commit, while the copies
        // still wait under their temporary names.
        EXPECT_EQ(readFile(to + "/3.VXZ"), "event 3.VXZ");
        EXPECT_TRUE(synctest::synced().empty());
        failures = batch.commitFailures();
    }
    // Three calls were refused above, but those were already answered then; the commit lists just
    // what fails during the commit itself.
    EXPECT_TRUE(failures.empty());
    // The data is flushed once, through the first staged copy. The folder from is synced because
    // the move took a name out of it, and to because it received the new names.
    EXPECT_EQ(synctest::synced(), (std::vector<std::string>{"syncfs " + d + "/to/1.VXZ.part0",
                                                            d + "/from", d + "/to"}));
    EXPECT_EQ(readFile(to + "/1.VXZ"), "event 1.VXZ");
    EXPECT_EQ(readFile(to + "/2.VXZ"), "event 2.VXZ");
    EXPECT_EQ(readFile(to + "/4.VXZ"), "kept 4");
    // A copy leaves its source in place, whereas the moved 3.VXZ below is gone from its old
    // folder.
    EXPECT_EQ(readFile(from + "/1.VXZ"), "event 1.VXZ");
    EXPECT_FALSE(fileExists(from + "/3.VXZ"));
    EXPECT_TRUE(listFiles(to, "*.part*").isEmpty());
}
