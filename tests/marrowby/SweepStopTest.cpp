// The built program under the offscreen platform with a period of 0, over a generated
// root of 5 locations x 10 alarming events and the test SMTP server, killed (SIGKILL)
// after seeded random delays and once while the server holds its answer to DATA, and
// started again each time until a sweep finishes. Nothing may be lost or repeated.
#include "tests/marrowby/SweepFixture.h"

#include "marrowby/Countdown.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/StoredLogon.h"
#include "marrowby/Sweep.h"

#include "common/calldb/CallDb.h"
#include "platform/settings/Settings.h"
#include "support/SmtpTestServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <map>
#include <random>

namespace marrowby::test {
namespace {

constexpr int Locations = 5, EventsPerLocation = 10;
constexpr int TextMessageLocations = 2; // the first two alarm by short text

// The program runs as a child process and the SMTP server inside the test, so the messages
// received outlast each kill. What a killed run held in memory is gone, and the next start has to
// go by what was stored.
class StopAndResume : public SweepCase {
public:
    std::unique_ptr<testsupport::SmtpTestServer> server;
    int kills = 0;

    void prepare(const testsupport::SmtpServerOptions &options = {})
    {
        server = std::make_unique<testsupport::SmtpTestServer>(options);
        ASSERT_TRUE(server->running());
        ASSERT_TRUE(
            Scramble_Logon(MWFunctions::Base64Encode(server->address()), QString(), QString()));
        saveStartupSetting(QStringLiteral("Mail Reply"), QStringLiteral("alarms@site.test"));
        saveStartupSetting(HoursIntervalKey, QStringLiteral("0"));
        saveStartupSetting(MinutesIntervalKey, QStringLiteral("0"));
        saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
        QDir().mkpath(smsFolder());
        platform::settings::SaveSetting(calldb::CallerSettingsApp, calldb::CallerSettingsSection,
                                        calldb::SmsPathKey, QStringLiteral("C:\\SMS\\"));
        std::vector<CallRow> rows;
        for (int l = 0; l < Locations; ++l) {
            const QString name = QStringLiteral("L%1").arg(l);
            const QString folder = makeFolder(name);
            // Names are zero-padded, 01.VXZ to 10.VXZ, and recur in every location; the serials
            // VX3-100 to VX3-104 tell events with equal numbers apart.
            for (int n = 1; n <= EventsPerLocation; ++n)
                writeWaveform(folder, QStringLiteral("%1.VXZ").arg(n, 2, 10, QLatin1Char('0')), n,
                              0x0A, fx::Kind::Vxz, "VX3-" + std::to_string(100 + l));
            // L0 and L1 get S, L2 to L4 get E. The level 0 replaces the default NONE, so that the
            // events alarm.
            rows.push_back(
                location(windowsFolder(name), QStringLiteral("ACME"),
                         l < TextMessageLocations ? QStringLiteral("S") : QStringLiteral("E"),
                         QStringLiteral("0")));
        }
        writeDatabase(rows, {{QStringLiteral("ACME"), QStringLiteral("Acme"),
                              QStringLiteral("ops@acme.test")}});
    }
    static QString smsFolder() { return platform::fs::Paths::root() + QStringLiteral("/SMS"); }

    static void start(QProcess &program)
    {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(MARROWBY_PROGRAM), QStringList{});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // SIGKILL can't be caught, so the program gets no chance to tidy up. The wait lets it be gone
    // before a caller reads the files or starts it again. Each kill raises the number of second
    // copies allowed.
    void killNow(QProcess &program)
    {
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(10000);
        ++kills;
    }
    // Whether the state file says the last sweep finished (false before any sweep).
    static bool sweepFinished()
    {
        // Polled while the program runs, so the state file is opened read-only. No file, no row or
        // a value other than 1 counts as unfinished.
        platform::db::Database db;
        if (!db.openReadOnly(platform::fs::Paths::programFolder() +
                             QStringLiteral("/MarrowbyState.db")))
            return false;
        const QVariant v = db.scalar(QStringLiteral("SELECT finished FROM sweep WHERE id = 1"));
        return !v.isNull() && v.toInt() == 1;
    }
    // Runs the program until a sweep has finished, then kills it.
    void runUntilASweepFinishes()
    {
        QProcess program;
        start(program);
        QElapsedTimer t;
        t.start();
        // The flag may already be 1 from an earlier start; the loop then ends at once and the new
        // run is killed right away.
        while (!sweepFinished() && t.elapsed() < 240000)
            QThread::msleep(50);
        killNow(program);
        // With a period of 0 the next sweep may have begun before the kill and the flag may be 0
        // again, so time left over also counts: a finish seen at 30 s passes whatever the flag
        // says now.
        ASSERT_TRUE(sweepFinished() || t.elapsed() < 240000) << "no sweep finished";
    }

    void checkNothingLostOrRepeated()
    {
        QStringList ids;
        std::map<QString, int> copies;
        for (const QByteArray &m : server->messages()) {
            // A second copy must carry the same Message-ID as the first to count as a repeat;
            // under a new ID it would raise the number of IDs above 5 x 10 = 50.
            const QString id =
                QRegularExpression(QStringLiteral("\r\nMessage-ID: <([^>\r\n]*)>\r\n"))
                    .match(QString::fromUtf8(m))
                    .captured(1);
            ++copies[id];
        }
        EXPECT_EQ(int(copies.size()), Locations * EventsPerLocation)
            << "every alarmed event reached the server";
        int repeated = 0;
        for (const auto &[id, n] : copies)
            repeated += n - 1;
        // The limit allows one second copy per kill, for a message the server took before the
        // program could note it as sent. StopAtRandom kills four times and once more at the end,
        // so up to 5 repeats pass.
        EXPECT_LE(repeated, kills) << "only a kill inside an SMTP exchange leaves a second copy";
        for (int l = 0; l < Locations; ++l) {
            const QString folder =
                platform::fs::Paths::root() + QStringLiteral("/SITES/L%1").arg(l);
            // filesIn sorts by name, so this list is built in that order: 01.pdf to 10.pdf, then
            // QLNSummary.CSV. A leftover temporary file makes the two differ.
            QStringList expected;
            for (int n = 1; n <= EventsPerLocation; ++n)
                expected << QStringLiteral("%1.pdf").arg(n, 2, 10, QLatin1Char('0'));
            expected << QStringLiteral("QLNSummary.CSV");
            EXPECT_EQ(filesIn(folder + QStringLiteral("/WWW")), expected)
                << "every report, no temporary file";
            EXPECT_EQ(filesIn(folder + QStringLiteral("/Waveform")).size(), EventsPerLocation);
            const QByteArray summary = fileBytes(folder + QStringLiteral("/WWW/QLNSummary.CSV"));
            EXPECT_EQ(summary.count("\r\n"), EventsPerLocation + 3)
                << "the header, a row per event, two closing lines";
        }
        EXPECT_EQ(filesIn(smsFolder()).size(), TextMessageLocations * EventsPerLocation)
            << "each text-message file written once";
    }
};

class StopAtRandom : public StopAndResume, public ::testing::WithParamInterface<unsigned> {};

TEST_P(StopAtRandom, KilledAfterRandomDelaysLosesAndRepeatsNothing)
{
    prepare();
    // The seed fixes the delays, so a failing seed can be run again, though where each kill falls
    // still depends on the machine's speed.
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> delayMs(150, 3000);
    for (int i = 0; i < 4; ++i) {
        QProcess program;
        start(program);
        QThread::msleep(unsigned(delayMs(random)));
        killNow(program);
    }
    runUntilASweepFinishes();
    checkNothingLostOrRepeated();
}

INSTANTIATE_TEST_SUITE_P(Seeds, StopAtRandom, ::testing::Values(1u, 7u, 42u));

// Killed while the first folder's files are written: they are staged under temporary
// names until the folder's last one, so nothing stands yet under a report's, a CSV's or
// the summary's name, and the next start finds every event new. It removes the
// temporary files (and logs each) and sweeps the folder whole.
TEST_F(StopAndResume, KilledWhileAFoldersFilesAreStagedLeavesOnlyTemporaryNames)
{
    prepare();
    const QString site = platform::fs::Paths::root() + QStringLiteral("/SITES/L0/");
    // Each name keeps its folder, as in WWW/name, so that it can be looked up in the log's paths
    // below.
    const auto written = [&site] {
        QStringList names;
        for (const QString &folder : {QStringLiteral("WWW"), QStringLiteral("Waveform")})
            for (const QString &name : filesIn(site + folder))
                names << folder + QLatin1Char('/') + name;
        return names;
    };
    QProcess program;
    start(program);
    QElapsedTimer t;
    t.start();
    // Polls every 2 ms, as the temporary names stand just until the folder's files are put in
    // place.
    while (written().isEmpty() && t.elapsed() < 120000)
        QThread::msleep(2);
    killNow(program);
    const QStringList left = written();
    ASSERT_FALSE(left.isEmpty()) << "nothing was written in the first folder within 120 s";
    for (const QString &name : left)
        EXPECT_TRUE(isLeftoverTemporary(QFileInfo(name).fileName())) << qPrintable(name);

    runUntilASweepFinishes();
    checkNothingLostOrRepeated();
    const QString log = logText();
    for (const QString &name : left)
        EXPECT_TRUE(log.contains(QStringLiteral("Removed what a stopped run left: ")) &&
                    log.contains(QStringLiteral("/SITES/L0/") + name))
            << qPrintable(name);
}

TEST_F(StopAndResume, KilledWhileTheServerHoldsItsAnswerToData)
{
    testsupport::SmtpServerOptions o;
    o.holdData = true;
    prepare(o);
    QProcess program;
    start(program);
    QElapsedTimer t;
    t.start();
    while (!server->dataHeld() && t.elapsed() < 60000)
        QThread::msleep(20);
    // Without this check the kill could fall outside the exchange and the test would show nothing
    // about DATA.
    ASSERT_TRUE(server->dataHeld());
    killNow(program);
    // Released only after the kill, so the killed program can't read the answer, and before the
    // next start, which needs a server that answers. The held message may arrive a second time,
    // which the count of kills allows for.
    server->releaseData();
    runUntilASweepFinishes();
    checkNothingLostOrRepeated();
}

} // namespace
} // namespace marrowby::test
