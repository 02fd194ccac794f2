// The program itself, started as a user starts it.

#include "tests/quillon/startup/StartupFixture.h"

#include "platform/app/SingleInstance.h"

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
};

TEST_F(StartProcessTest, SecondCopyEndsAtOnce)
{
    QDir().mkpath(platform::fs::Paths::workFolder());
    platform::app::SingleInstance first(QStringLiteral("Quillon"));
    ASSERT_TRUE(first.tryLock());
    QProcess p;
    EXPECT_EQ(run(p, 20000), 0);
    EXPECT_FALSE(QFile::exists(startup::configDatabasePath()));
    EXPECT_FALSE(QFile::exists(workFile("VANTADLL.LOG")));
}

TEST_F(StartProcessTest, StartsCountsDownAndEndsWhenNoMainWindowIsConfigured)
{
    // A hidden instrument type opens no main window, so the program ends by
    // itself after the countdown.
    ASSERT_TRUE(startup::Check_DB());
    sql(QStringLiteral("UPDATE Configuration SET DLang = 'English', VXType = 'VX270'"));
    QProcess p;
    EXPECT_EQ(run(p, 30000), 0);
    EXPECT_TRUE(QFile::exists(workFile("VANTADLL.LOG")));
}

} // namespace
