// The built program: it starts under the offscreen platform and keeps running with its
// window until a signal ends it; a second start while it runs finds the first, says so
// in marrowby.log with the first's process number and ends with AnotherCopyExitCode, and
// so does a start while another process holds the lock. A lock that a kill left (empty,
// or naming an ended process, with or without its take-over guard) is taken over
// whatever its age. What a stopped run left (the FTP script with the password, the
// publishing copies of the call database, the temporaries of stopped writes) is removed
// at start, by the copy that holds the lock only; a run killed while it publishes ends
// its FTP runner with it. Started with --setup it opens the mail account window from
// Setup and keeps running with both windows. With a period of 0 the countdown reaches
// the sweep at its first tick, which sweeps a generated root.

#include "tests/marrowby/CallDatabase.h"

#include "common/calldb/CallDb.h"
#include "marrowby/Countdown.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/WebPublishing.h"
#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "support/ChildProcesses.h"
#include "support/FtpTestServer.h"
#include "support/ProgramLock.h"
#include "vxfile/fixture/Fixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using platform::fs::Paths;

// Starts the program with the test's environment (the offscreen platform, the sandbox).
void start(QProcess &program, const QStringList &args = {})
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(MARROWBY_PROGRAM), args);
}

QString lockPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("marrowby.lock"));
}

QString logText()
{
    QFile f(marrowby::serviceLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void endBySignal(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
}

// Starts a copy that must be refused; its exit code, -1 when it does not end.
int refusedStart()
{
    QProcess program;
    start(program);
    EXPECT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(30000)) {
        ADD_FAILURE() << "the refused copy did not end within 30 s";
        program.kill();
        program.waitForFinished();
        return -1;
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    return program.exitCode();
}

QString refusalFor(qint64 pid)
{
    return QStringLiteral("Another copy of Marrowby runs (process %1), this start ends").arg(pid);
}

TEST(MarrowbyProgram, StartsKeepsOneCopyAndEndsOnASignal)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(testsupport::holdsLock(first, lockPath()));

    EXPECT_EQ(refusedStart(), platform::app::AnotherCopyExitCode)
        << "a second copy finds the first and ends";
    EXPECT_TRUE(logText().contains(refusalFor(first.processId()))) << logText().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    endBySignal(first);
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

TEST(MarrowbyProgram, AStartWhileAnotherProcessHoldsTheLockEndsAndNamesIt)
{
    ASSERT_TRUE(Paths::makeWorkFolder());
    platform::app::SingleInstance running(QStringLiteral("marrowby"));
    ASSERT_TRUE(running.tryLock());
    EXPECT_EQ(refusedStart(), platform::app::AnotherCopyExitCode);
    EXPECT_TRUE(logText().contains(refusalFor(QCoreApplication::applicationPid())))
        << logText().toStdString();
}

TEST(MarrowbyProgram, ALockLeftByAKillIsTakenOverWhateverItsAge)
{
    ASSERT_TRUE(Paths::makeWorkFolder());
    for (const testsupport::LeftLock &left : testsupport::leftLocks(QStringLiteral("marrowby"))) {
        SCOPED_TRACE(left.what);
        testsupport::leave(lockPath(), left);
        QProcess program;
        start(program);
        ASSERT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(testsupport::holdsLock(program, lockPath()));
        EXPECT_TRUE(testsupport::guardRemoved(lockPath()));
        endBySignal(program);
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("Another copy"))) << logText().toStdString();
}

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QStringList existing(const QStringList &paths)
{
    QStringList found;
    for (const QString &p : paths)
        if (QFile::exists(p))
            found << p;
    return found;
}

std::string listed(const QStringList &paths)
{
    return paths.join(QLatin1Char(' ')).toStdString();
}

TEST(MarrowbyProgram, WhatAStoppedRunLeftIsRemovedAtStartAndNotByARefusedStart)
{
    const QString program = Paths::programFolder(), work = Paths::workFolder();
    const QString site = Paths::root() + QStringLiteral("/SITES/North");
    const QString sms = Paths::root() + QStringLiteral("/SMS");
    marrowby::test::writeCallDatabase(
        marrowby::test::folderRows({QStringLiteral("C:\\SITES\\North")}));
    ASSERT_TRUE(platform::settings::SaveSetting(calldb::CallerSettingsApp,
                                                calldb::CallerSettingsSection, calldb::SmsPathKey,
                                                QStringLiteral("C:\\SMS\\")));
    // A long period: no sweep in this test's time lists the location folders.
    ASSERT_TRUE(marrowby::saveStartupSetting(marrowby::HoursIntervalKey, QStringLiteral("12")));
    const QString marrowbyStore = platform::settings::storeFile(marrowby::SettingsApp);
    const QStringList leftovers = {
        program + QStringLiteral("/sendpdf.ftp"),
        work + QStringLiteral("/dunmere-publish-Ab3dE9.mdb"),
        work + QStringLiteral("/dunmere-publish-Ab3dE9.mdb-journal"),
        work + QStringLiteral("/dunmere-publish-Qw3rTy.mdb.part"),
        work + QStringLiteral("/dunmere-publish-Qw3rTy.mdb.part-journal"), // killed in the backup
        work + QStringLiteral("/vantaMWfile.tmp.part0"), // the event's image, killed while written
        work + QStringLiteral("/vantaMWfile.tmp.part1"),
        site + QStringLiteral("/WWW/QLNSummary.CSV.part0"),
        site + QStringLiteral("/WWW/.E2.pdf.part0"),
        site + QStringLiteral("/WWW/.E2.pdf.part0.Zx9Yw8"),
        site + QStringLiteral("/Waveform/E2.CSV.part0"),
        sms + QStringLiteral("/SMSFILE.TXT.part0"),
        marrowbyStore + QStringLiteral(".Ab3dE9"),
    };
    const QStringList kept = {
        program + QStringLiteral("/sendpdf.bat"),
        work + QStringLiteral("/dunmere-publish-notes.txt"),
        work + QStringLiteral("/vantaMWfile.tmp.partial"),
        site + QStringLiteral("/WWW/E1.pdf"),
        site + QStringLiteral("/WWW/QLNSummary.CSV"),
        site + QStringLiteral("/Waveform/E1.CSV"),
        sms + QStringLiteral("/SMSFILE.TXT"),
        platform::settings::storeFile(QStringLiteral("Dunmere")) + QStringLiteral(".Ab3dE9"),
        marrowbyStore,
    };
    writeFile(leftovers[0], "open 127.0.0.1\r\nAB1\r\nsecret\r\n");
    for (const QString &path : leftovers.mid(1) + kept.mid(0, kept.size() - 1))
        writeFile(path);

    QProcess first;
    start(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(testsupport::holdsLock(first, lockPath()));
    testsupport::waitFor(
        "the leftovers removed", [&] { return existing(leftovers).isEmpty(); },
        testsupport::windowSystemDeadlineMs, [&] { return listed(existing(leftovers)); });
    EXPECT_EQ(listed(existing(kept)), listed(kept))
        << "only what a stopped run of the service left goes";
    EXPECT_TRUE(
        logText().contains(QStringLiteral("Removed what a stopped run left: ") + leftovers[0]))
        << logText().toStdString();

    // A start refused while the first runs removes nothing of the first's.
    for (const QString &path : leftovers.mid(0, 5))
        writeFile(path);
    EXPECT_EQ(refusedStart(), platform::app::AnotherCopyExitCode);
    EXPECT_EQ(listed(existing(leftovers.mid(0, 5))), listed(leftovers.mid(0, 5)));
    endBySignal(first);
}

// The marrowby-ftp processes running the batch file at batch.
int runnersOf(const QString &batch)
{
    return int(testsupport::processesWithArgument(batch).size());
}

QStringList publishingCopies()
{
    QStringList copies;
    for (const QString &name : QDir(Paths::workFolder()).entryList(QDir::Files))
        if (marrowby::isPublishingCopy(name))
            copies << name;
    return copies;
}

TEST(MarrowbyProgram, ARunKilledWhilePublishingEndsItsRunnerAndTheNextStartRemovesItsFiles)
{
    const QString share = Paths::root() + QStringLiteral("/share");
    QDir().mkpath(share + QStringLiteral("/AB1"));
    testsupport::FtpServerOptions stall;
    stall.stall = true;
    testsupport::FtpTestServer server(share + QStringLiteral("/AB1"), stall);
    ASSERT_TRUE(server.running());
    using namespace marrowby;
    saveStartupSetting(MWFunctions::SitesShareKey, share);
    saveStartupSetting(WebServerKey, server.address());
    saveStartupSetting(SiteCodeKey, QStringLiteral("AB1"));
    saveStartupSetting(WebServicesKey, QStringLiteral("6"));
    saveStartupSetting(FtpTimeLimitKey, QStringLiteral("300"));
    saveStartupSetting(HoursIntervalKey, QStringLiteral("0"));
    saveStartupSetting(MinutesIntervalKey, QStringLiteral("0"));
    marrowby::test::writeCallDatabase(
        {{{QStringLiteral("GraphFolder"), QStringLiteral("C:\\SITES\\North")},
          {QStringLiteral("CustCode"), QStringLiteral("ACME")},
          {QStringLiteral("Notifications"), QStringLiteral("WE")}}});
    QDir().mkpath(Paths::root() + QStringLiteral("/SITES/North"));
    const QString script = Paths::programFolder() + QStringLiteral("/sendpdf.ftp");
    const QString batch = Paths::programFolder() + QStringLiteral("/sendpdf.bat");

    QProcess publishing;
    start(publishing);
    ASSERT_TRUE(publishing.waitForStarted(10000));
    ASSERT_TRUE(testsupport::waitFor(
        "the publishing run under way",
        [&] {
            return QFile::exists(script) && !publishingCopies().isEmpty() && runnersOf(batch) == 1;
        },
        testsupport::windowSystemDeadlineMs,
        [&] { return "runners " + std::to_string(runnersOf(batch)); }));
    endBySignal(publishing);
    testsupport::waitFor("the runner ended with the service",
                         [&] { return runnersOf(batch) == 0; });

    saveStartupSetting(WebServicesKey, QStringLiteral("7")); // the next run publishes nothing
    QProcess next;
    start(next);
    ASSERT_TRUE(next.waitForStarted(10000));
    ASSERT_TRUE(testsupport::holdsLock(next, lockPath()));
    testsupport::waitFor(
        "the killed run's script and copy removed",
        [&] { return !QFile::exists(script) && publishingCopies().isEmpty(); },
        testsupport::windowSystemDeadlineMs,
        [&] { return listed(publishingCopies()) + (QFile::exists(script) ? " sendpdf.ftp" : ""); });
    endBySignal(next);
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
