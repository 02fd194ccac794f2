// The built program starts: with its settings naming a simulated Hayes modem, it shows
// its window, finds the modem ("Modem OK " in dunmere.log), starts the automated system
// and keeps running until a signal ends it. It keeps one running copy: a second start
// says so in dunmere.log with the first's process number and ends with
// AnotherCopyExitCode, and a lock that a kill left (empty, or naming an ended process,
// with or without its take-over guard) is taken over whatever its age.

#include "dunmere/CallerLog.h"
#include "dunmere/CallerSettings.h"

#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "sim/HayesModem.h"
#include "sim/PtyServer.h"
#include "support/ProgramLock.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

QString logText()
{
    QFile f(dunmere::logFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

TEST(DunmereProgram, FindsTheModemStartsTheSystemAndKeepsRunning)
{
    vxsim::PtyServer server(nullptr, 0, std::make_unique<vxsim::HayesModem>());
    ASSERT_TRUE(server.start());
    const QString app = dunmere::SettingsApp;
    ASSERT_TRUE(platform::settings::SaveSetting(app, QStringLiteral("Ports"),
                                                QStringLiteral("COM1"),
                                                QString::fromStdString(server.slavePath())));
    ASSERT_TRUE(platform::settings::SaveSetting(
        app, QStringLiteral("Startup"), QStringLiteral("COMSPEED"), QStringLiteral("9600")));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(DUNMERE_PROGRAM),
                  {}); // the environment names the offscreen platform
    ASSERT_TRUE(program.waitForStarted(10000));

    const auto started = [] { return logText().contains(QLatin1String("STARTED Auto-Receive: ")); };
    // The modem reads the init line a moment after the program logged its test.
    const auto initSent = [&server] {
        return server.with<vxsim::HayesModem>([](vxsim::HayesModem &m) {
            return !m.commands().empty() && m.commands().back().line == "ATS0=1";
        });
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(started() && initSent()) && program.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QString text = logText();
    EXPECT_TRUE(text.contains(QLatin1String("Modem OK "))) << text.toStdString();
    EXPECT_TRUE(started()) << "the automated system did not start";
    EXPECT_TRUE(initSent()) << "the caller's modem is set to answer";
    program.waitForFinished(500);
    EXPECT_EQ(program.state(), QProcess::Running)
        << "the program ended by itself, exit " << program.exitCode();

    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    server.stop();
}

QString lockPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                     QStringLiteral("dunmere.lock"));
}

void start(QProcess &program)
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(DUNMERE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
}

void endBySignal(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(30000));
}

TEST(DunmereProgram, ASecondStartSaysSoInTheLogAndEndsWithItsStatus)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(testsupport::holdsLock(first, lockPath()));
    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(30000)) << "a second copy finds the first and ends";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), platform::app::AnotherCopyExitCode);
    const QString refusal =
        QStringLiteral("Another copy of Dunmere runs (process %1), this start ends: ")
            .arg(first.processId());
    EXPECT_TRUE(logText().contains(refusal)) << logText().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    endBySignal(first);
}

TEST(DunmereProgram, ALockLeftByAKillIsTakenOverWhateverItsAge)
{
    ASSERT_TRUE(platform::fs::Paths::makeWorkFolder());
    for (const testsupport::LeftLock &left : testsupport::leftLocks(QStringLiteral("dunmere"))) {
        SCOPED_TRACE(left.what);
        testsupport::leave(lockPath(), left);
        QProcess program;
        start(program);
        EXPECT_TRUE(testsupport::holdsLock(program, lockPath()));
        EXPECT_TRUE(testsupport::guardRemoved(lockPath()));
        endBySignal(program);
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("Another copy"))) << logText().toStdString();
}

} // namespace
