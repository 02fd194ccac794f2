// The program itself, started as a user starts it, on a real display.

#include "tests/quillon/startup/StartupFixture.h"

#include "platform/app/SingleInstance.h"
#include "tests/support/QtTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace startuptest;

namespace {

class StartProcessTest : public StartupTest {
protected:
    int run(QProcess &p, int waitMs)
    {
        p.setProgram(QStringLiteral(QUILLON_PROGRAM));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        EXPECT_TRUE(p.waitForStarted());
        EXPECT_TRUE(p.waitForFinished(waitMs)) << p.readAll().toStdString();
        return p.exitCode();
    }

    // Waits until the started program shows a window of this title on the
    // test's display; false when the program ends first or time runs out.
    static bool waitForWindow(QProcess &program, const QString &title, int timeoutMs)
    {
        const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"),
                                 QLatin1Char('^') + title + QLatin1Char('$')};
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && program.state() == QProcess::Running) {
            QProcess tool;
            tool.start(QStringLiteral("xdotool"), search);
            if (tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit &&
                tool.exitCode() == 0)
                return true;
            program.waitForFinished(100);
        }
        return false;
    }
};

TEST_F(StartProcessTest, SecondCopyEndsAtOnce)
{
    QDir().mkpath(platform::fs::Paths::workFolder());
    platform::app::SingleInstance first(QStringLiteral("Quillon"));
    ASSERT_TRUE(first.tryLock());
    QProcess p;
    EXPECT_EQ(run(p, 20000), platform::app::AnotherCopyExitCode);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAll())
                    .contains(QStringLiteral("Another copy of Quillon runs (process %1)")
                                  .arg(QCoreApplication::applicationPid())))
        << "the refusal names the running copy on standard error";
    EXPECT_FALSE(QFile::exists(startup::configDatabasePath()));
    EXPECT_FALSE(QFile::exists(workFile("VANTADLL.LOG")));
}

TEST_F(StartProcessTest, StartsCountsDownAndWaitsAtAMessageWhenNoMainWindowIsConfigured)
{
    // A model without a main window no longer ends the program silently
    // after the countdown: it stays at the message that says why (which
    // ends it with code 1 once answered).
    ASSERT_TRUE(testsupport::onWindowManager());
    ASSERT_TRUE(startup::Check_DB());
    sql(QStringLiteral("UPDATE Configuration SET DLang = 'English', VXType = 'VX270'"));
    QProcess p;
    p.setProgram(QStringLiteral(QUILLON_PROGRAM));
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(waitForWindow(p, texts::LoadResString(1270), 30000))
        << "the message does not appear";
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(workFile("VANTADLL.LOG")));
    p.kill();
    p.waitForFinished();
}

} // namespace
