#include "CoreTestSupport.h"

#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using platform::app::SingleInstance;

namespace {

// Runs body in a child process and returns its exit code.
template <typename Body> int inChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CoreSingleInstance, ASecondStartFindsTheFirst)
{
    auto dir = coretest::tempDir();
    SingleInstance first("Quillon", dir->path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_FALSE(first.PrevInstance());
    SingleInstance second("Quillon", dir->path());
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.PrevInstance());
    // Another program is not held back.
    SingleInstance other("Dunmere", dir->path());
    EXPECT_TRUE(other.tryLock());
    first.release();
    EXPECT_TRUE(second.tryLock());
    EXPECT_FALSE(second.PrevInstance());
}

TEST(CoreSingleInstance, AnotherProcessIsHeldOffWhileTheFirstRuns)
{
    auto dir = coretest::tempDir();
    const QString folder = dir->path();
    SingleInstance first("Quillon", folder);
    ASSERT_TRUE(first.tryLock());
    const int code = inChild([&] {
        SingleInstance second("Quillon", folder);
        return second.tryLock() ? 0 : (second.PrevInstance() ? 2 : 1);
    });
    EXPECT_EQ(code, 2);
}

TEST(CoreSingleInstance, ALockLeftByAnEndedProcessIsTakenOver)
{
    auto dir = coretest::tempDir();
    const QString folder = dir->path();
    const int code = inChild([&] {
        auto *held = new SingleInstance("Quillon", folder); // never released: the process dies
        return held->tryLock() ? 0 : 1;
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(QFile::exists(folder + "/Quillon.lock"));
    SingleInstance next("Quillon", folder);
    EXPECT_TRUE(next.tryLock());
}

TEST(CoreSingleInstance, DefaultsToTheWorkFolder)
{
    auto dir = coretest::tempDir();
    coretest::ScopedEnv root("QUILLON_ROOT", dir->path());
    SingleInstance app("Marrowby");
    EXPECT_EQ(app.lockFilePath(), platform::fs::Paths::workFolder() + "/Marrowby.lock");
    ASSERT_TRUE(app.tryLock()); // creates the work folder when it is missing
    EXPECT_TRUE(QFile::exists(app.lockFilePath()));
    app.release();
    EXPECT_FALSE(QFile::exists(app.lockFilePath()));
}

} // namespace
