/*
 * Checks how a start of a program learns that another copy runs, using lock files in temporary
 * folders. Calls go in a fixed order: tryLock first, then PrevInstance, holderPid and the refusal
 * text, which explain a failed attempt. Other copies are played by a second object in this
 * process, by forked children, or by lock and guard files written by hand. Where a child must stay
 * alive during the checks, pipes keep it waiting until the parent closes its end.
 */
#include "CoreTestSupport.h"

#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "support/LeftLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using platform::app::SingleInstance;

namespace {

// Runs body in a child process and returns its exit code.
template <typename Body> int inChild(Body body)
{
    // The child ends through _exit, so the parent's objects copied by the fork, among them a held
    // lock, are not destroyed in the child.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which no body here returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A lock file's lines as a copy of this program writes them.
QByteArray lockLines(qint64 pid)
{
    // Uses this test binary's own file name, so a case can pair it with the process number of
    // quite another program.
    return testsupport::lockLines(pid,
                                  QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

TEST(CoreSingleInstance, ASecondStartFindsTheFirst)
{
    auto dir = coretest::tempDir();
    SingleInstance first("Quillon", dir->path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_FALSE(first.PrevInstance());
    // A second object in the same process is held off too, and the holder it names is this very
    // process.
    SingleInstance second("Quillon", dir->path());
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.PrevInstance());
    EXPECT_EQ(second.holderPid(), qint64(::getpid()));
    // Another program is not held back.
    SingleInstance other("Dunmere", dir->path());
    EXPECT_TRUE(other.tryLock());
    first.release();
    // The same object may try again: after the release it gets the lock, and PrevInstance turns
    // back to false.
    EXPECT_TRUE(second.tryLock());
    EXPECT_FALSE(second.PrevInstance());
}

TEST(CoreSingleInstance, AnotherProcessIsHeldOffAndNamedWhileTheFirstRuns)
{
    auto dir = coretest::tempDir();
    const QString folder = dir->path();
    SingleInstance first("Quillon", folder);
    ASSERT_TRUE(first.tryLock());
    // The body's code tells where it went wrong: 1 when the lock was obtained or no other copy was
    // seen, 3 when the number, message or exit code differs, 2 when it all agrees.
    const int code = inChild([&] {
        SingleInstance second("Quillon", folder);
        if (second.tryLock() || !second.PrevInstance())
            return 1;
        const QString expected =
            QStringLiteral("Another copy of Quillon runs (process %1), this start ends")
                .arg(::getppid());
        return second.holderPid() == ::getppid() && second.refusal("Quillon") == expected &&
                       second.refusalExitCode() == platform::app::AnotherCopyExitCode
                   ? 2
                   : 3;
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(testsupport::pidNamedIn(first.lockFilePath()), qint64(::getpid()))
        << "the first keeps its lock";
    // A refused start must not leave its take-over guard behind.
    EXPECT_FALSE(QFile::exists(first.lockFilePath() + ".rmlock"));
}

TEST(CoreSingleInstance, ALockLeftByAnEndedProcessIsTakenOver)
{
    auto dir = coretest::tempDir();
    const QString folder = dir->path();
    const int code = inChild([&] {
        auto *held = new SingleInstance("Quillon", folder); // never released: the process dies
        return held->tryLock() ? 0 : 1;
    });
    // inChild has waited for the child, so the number in the lock file belongs to an ended process
    // by now. The file's presence, checked next, shows that a real leftover is being taken over.
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(QFile::exists(folder + "/Quillon.lock"));
    SingleInstance next("Quillon", folder);
    EXPECT_TRUE(next.tryLock());
}

// What a kill (or a power cut) can leave: a lock file that names no live copy, dated two
// hours back, with or without the empty take-over guard of a start killed just now in
// its take-over. Each is taken over.
TEST(CoreSingleInstance, ALockNamingNoLiveCopyIsTakenOverWhateverItsAge)
{
    QProcess other; // a live process of another program
    // Has to stay alive through the whole loop, since the last case uses its number; it is killed
    // only afterwards.
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    const testsupport::LeftLock cases[] = {
        {"an empty file", "", false},
        {"an empty file beside an empty guard", "", true},
        {"an unreadable first line", "not a number\n", false},
        {"an ended process beside an empty guard", lockLines(testsupport::endedProcess()), true},
        {"this start's own number (reused after a reboot)", lockLines(::getpid()), false},
        {"a live process of another program", lockLines(other.processId()), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps one case's lock and guard out of the next.
        auto dir = coretest::tempDir();
        const QString lock = dir->path() + "/Marrowby.lock";
        testsupport::leave(lock, c);
        SingleInstance next("Marrowby", dir->path());
        EXPECT_TRUE(next.tryLock());
        EXPECT_FALSE(next.PrevInstance());
        // Getting the lock is not enough: the file must be rewritten, or a later start would read
        // the old holder from it.
        EXPECT_EQ(testsupport::pidNamedIn(lock), qint64(::getpid()))
            << "the lock file names this start";
        EXPECT_FALSE(QFile::exists(lock + ".rmlock")) << "no guard is left";
    }
    other.kill();
    other.waitForFinished();
}

TEST(CoreSingleInstance, ARunningHolderKeepsItsLockWhileItsFileNamesNoProcess)
{
    // A copy between its lock file's creation and its write: held, though empty.
    auto dir = coretest::tempDir();
    const QString folder = dir->path();
    // The child reports on ready once it holds the lock, and then blocks reading done. It must
    // close its own write end of done first, or that read would never see the end of the pipe.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        SingleInstance holder("Quillon", folder);
        // Emptied only after the lock is taken, so the holder is alive while its file names
        // nobody.
        const bool held = holder.tryLock() && QFile::resize(holder.lockFilePath(), 0);
        char c = held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1); // until the parent closes its end
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char c = 0;
    // Blocks until the child has reported, so the second start below can't come before the lock is
    // held.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the child holds the lock with an empty file";
    SingleInstance second("Quillon", folder);
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.PrevInstance());
    // With no number in the file the holder is unknown: 0 is given, and the message leaves out its
    // "(process ...)" part.
    EXPECT_EQ(second.holderPid(), 0);
    EXPECT_EQ(second.refusal("Quillon"), "Another copy of Quillon runs, this start ends");
    EXPECT_TRUE(QFile::exists(folder + "/Quillon.lock")) << "the holder's file stays";
    ::close(done[1]);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
}

TEST(CoreSingleInstance, ATakeOverGuardOfALiveCopyHoldsOffTheStartOnceWaitedOut)
{
    // Another copy in its take-over: its guard names it beside the stale lock.
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    // A fork of this test runs the same binary, so its number passes for a live copy of the
    // program. It takes no lock itself and only waits.
    const pid_t copy = ::fork();
    if (copy == 0) {
        ::close(done[1]);
        char c;
        (void)!::read(done[0], &c, 1); // until the parent closes its end
        ::_exit(0);
    }
    ::close(done[0]);
    auto dir = coretest::tempDir();
    const QString lock = dir->path() + "/Dunmere.lock";
    testsupport::leave(lock, {"an empty lock file", {}, false});
    // The lock file is empty and the guard carries the child's number, so the holder reported
    // below can only come from the guard.
    testsupport::writeDated(lock + ".rmlock", lockLines(copy), QDateTime::currentDateTime());
    SingleInstance next("Dunmere", dir->path());
    EXPECT_FALSE(next.tryLock());
    EXPECT_TRUE(next.PrevInstance());
    EXPECT_EQ(next.holderPid(), qint64(copy));
    EXPECT_TRUE(QFile::exists(lock + ".rmlock")) << "the live copy's guard stays";
    ::close(done[1]);
    ::waitpid(copy, nullptr, 0);
}

TEST(CoreSingleInstance, ALockThatCannotBeMadeIsNoOtherCopy)
{
    auto dir = coretest::tempDir();
    // A plain file stands where the folder should be, so no lock file can be created under it.
    const QString notAFolder = dir->path() + "/file";
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SingleInstance app("Dunmere", notAFolder);
    EXPECT_FALSE(app.tryLock());
    // A failed tryLock alone does not mean another copy runs. PrevInstance tells the two apart,
    // and here the exit code and the message, which names the lock's path, speak of the lock
    // instead.
    EXPECT_FALSE(app.PrevInstance());
    EXPECT_EQ(app.refusalExitCode(), platform::app::LockFailedExitCode);
    EXPECT_TRUE(app.refusal("Dunmere").contains(notAFolder + "/Dunmere.lock"));
}

TEST(CoreSingleInstance, DefaultsToTheWorkFolder)
{
    auto dir = coretest::tempDir();
    // Set before the object is made: with no folder given, the lock path comes from
    // Paths::workFolder().
    coretest::ScopedEnv root("QUILLON_ROOT", dir->path());
    SingleInstance app("Marrowby");
    EXPECT_EQ(app.lockFilePath(), platform::fs::Paths::workFolder() + "/Marrowby.lock");
    ASSERT_TRUE(app.tryLock()); // creates the work folder when it is missing
    EXPECT_TRUE(QFile::exists(app.lockFilePath()));
    app.release();
    // A release removes the file, unlike the death of a process, which leaves it for the next
    // start to take over.
    EXPECT_FALSE(QFile::exists(app.lockFilePath()));
}

} // namespace
