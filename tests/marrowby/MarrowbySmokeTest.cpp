// The built program: it starts under the offscreen platform and keeps running with its
// window until a signal ends it; a second start while it runs finds the first and ends at
// once, and a start while another copy holds the lock shows nothing. Started with --setup
// it opens the mail account window from Setup and keeps running with both windows.
// With a period of 0 the countdown reaches the sweep at its first tick, which sweeps a
// generated root.

#include "tests/marrowby/CallDatabase.h"

#include "marrowby/Countdown.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/StartupSettings.h"
#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "vxfile/fixture/Fixture.h"

#include <QFile>
#include <QThread>

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Starts the program with the test's environment (the offscreen platform, the sandbox).
void start(QProcess &program, const QStringList &args = {})
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(MARROWBY_PROGRAM), args);
}

TEST(MarrowbyProgram, StartsKeepsOneCopyAndEndsOnASignal)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    // Running, with its window shown: it does not end by itself.
    EXPECT_FALSE(first.waitForFinished(1500))
        << "the program ended by itself, exit " << first.exitCode();

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForStarted(10000));
    EXPECT_TRUE(second.waitForFinished(10000)) << "a second copy finds the first and ends";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit) << "ended by the signal";
}

TEST(MarrowbyProgram, OpensTheMailAccountWindowOnSetupAndEndsOnASignal)
{
    QProcess program;
    start(program, {QStringLiteral("--setup")});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(2000))
        << "the program ended with the mail window, exit " << program.exitCode();
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
}

TEST(MarrowbyProgram, AStartWhileAnotherCopyHoldsTheLockEndsAtOnce)
{
    ASSERT_TRUE(platform::fs::Paths::makeWorkFolder());
    platform::app::SingleInstance running(QStringLiteral("marrowby"));
    ASSERT_TRUE(running.tryLock());
    QProcess program;
    start(program);
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(MarrowbyProgram, CountsDownToTheSweepAndEndsOnASignal)
{
    marrowby::saveStartupSetting(marrowby::HoursIntervalKey, "0");
    marrowby::saveStartupSetting(marrowby::MinutesIntervalKey, "0");
    // A generated root: one location folder with one event.
    const QString folder = platform::fs::Paths::root() + QStringLiteral("/SITES/North");
    QDir().mkpath(folder);
    namespace fx = vxfile::fixture;
    fx::WaveformSpec spec;
    spec.extraSamples = 0;
    spec.recordSeconds = 1;
    ASSERT_TRUE(fx::writeFile((folder + QStringLiteral("/1.VXZ")).toStdString(),
                              fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz)));
    marrowby::test::writeCallDatabase(
        marrowby::test::folderRows({QStringLiteral("C:\\SITES\\North")}));

    QProcess program;
    start(program);
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString summary = folder + QStringLiteral("/WWW/QLNSummary.CSV");
    for (int i = 0; i < 300 && !QFile::exists(summary); ++i)
        QThread::msleep(100);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/WWW/1.pdf")))
        << "the sweep made the report";
    EXPECT_TRUE(QFile::exists(summary));
    EXPECT_EQ(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(10000));
}

} // namespace
