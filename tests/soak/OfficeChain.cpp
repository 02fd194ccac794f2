/*
 * Runs a whole office for a long test: a simulated modem and instruments, the caller's window, a
 * real service process, and mail and FTP servers on loopback. open() builds these in order,
 * because the settings name the ports the servers took and the service reads what the caller's
 * side prepared. The caller moves on a virtual clock, while the service sweeps in real time and is
 * watched through counters that triggers keep in its state file. Faults come from restarting a
 * server in another mode, holding the call database, limiting file sizes or killing processes.
 * close() takes everything down, service first.
 */
#include "tests/soak/OfficeChain.h"

#include "tests/dunmere/CallerWindowClock.h"

#include "dunmere/CallCycle.h"
#include "dunmere/CallerSettings.h"
#include "dunmere/ui/DNMain.h"
#include "marrowby/Countdown.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/StoredLogon.h"
#include "marrowby/WebPublishing.h"

#include "common/calldb/CallDb.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/ui/VbTimer.h"
#include "support/ChildProcesses.h"
#include "support/QtTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <netinet/in.h>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace soak {

using dunmere::test::loadedCallerWindow;
using dunmere::test::runCallerFor;
using dunmere::test::stepToTheCallTimer;
using platform::fs::Paths;

// The phone ties a call record to the instrument planned under the same number, and the customer
// code must be one of customers(). Both writeDatabase() and planInstruments() read this list, so a
// site added here gets its record and its instrument together.
const std::vector<Site> &sites()
{
    static const std::vector<Site> all = {
        {QStringLiteral("VX3-20001"), "5550101", vxsim::Model::VX300, vxsim::Form::Binary, true,
         QStringLiteral("ACME"), QStringLiteral("NORTH"), QStringLiteral("06"), 101},
        {QStringLiteral("VX4-30002"), "5550102", vxsim::Model::VX400, vxsim::Form::Hex, false,
         QStringLiteral("ACME"), QStringLiteral("QUARRY"), QStringLiteral("12"), 201},
        {QStringLiteral("VX3-20003"), "5550103", vxsim::Model::VX300, vxsim::Form::Hex, true,
         QStringLiteral("BETA"), QStringLiteral("EAST"), QStringLiteral("18"), 301},
    };
    return all;
}

// The codes match Site::customer: ACME owns two of the sites and BETA one.
const std::vector<Customer> &customers()
{
    static const std::vector<Customer> all = {
        {QStringLiteral("ACME"), QStringLiteral("Acme Quarries"), QStringLiteral("ops@acme.test")},
        {QStringLiteral("BETA"), QStringLiteral("Beta Works"), QStringLiteral("site@beta.test")},
    };
    return all;
}

const char *nameOf(MailMode m)
{
    // Without a default label a compiler can warn when a new mode lacks a name; the "?" below is
    // reached only by a value outside the enumerators.
    switch (m) {
    case MailMode::Answering:
        return "answering";
    case MailMode::Refusing:
        return "refusing";
    case MailMode::Silent:
        return "silent";
    case MailMode::Down:
        return "down";
    }
    return "?";
}

const char *nameOf(FtpMode m)
{
    switch (m) {
    case FtpMode::Answering:
        return "answering";
    case FtpMode::RefusingRenames:
        return "refusing renames";
    case FtpMode::CuttingDataLines:
        return "cutting data lines";
    case FtpMode::Full:
        return "full";
    }
    return "?";
}

namespace {

// How long a statement of the caller waits for the held call database, in ms.
constexpr const char *CallerBusyTimeOut = platform::db::BusyTimeoutVariable;

// Sums the file sizes in the folder and all its subfolders, hidden files included; an empty folder
// gives 0. startFtpServer() uses it to place a quota just above what is already stored.
qint64 bytesBelow(const QString &folder)
{
    qint64 total = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        total += QFileInfo(it.next()).size();
    return total;
}

void limitFiles(pid_t pid, qint64 bytes)
{
    rlimit limit{};
    limit.rlim_cur = bytes < 0 ? RLIM_INFINITY : rlim_t(bytes);
    // The hard limit stays unlimited so that a later call can raise or lift the soft one again.
    limit.rlim_max = RLIM_INFINITY;
    EXPECT_EQ(prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0) << "file limit of " << pid;
}

// Whether a listening socket can take the loopback port now (as the test servers bind:
// with SO_REUSEADDR, so a closed connection's TIME_WAIT does not count).
bool loopbackPortFree(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The bind itself is the test: nothing listens, and the socket is closed again so the server
    // can take the port.
    const bool free = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

// A loopback port below the range the system hands out to outgoing connections and to
// the FTP server's passive data sockets (net.ipv4.ip_local_port_range): a server
// stopped for a fault takes the same port again when it restarts, which a port inside
// that range, taken meanwhile by some connection on a busy machine, would refuse
// ("Address already in use"). 0 when no port is free.
int restartablePort(std::mt19937 &random)
{
    // Used when the system's range cannot be read; otherwise the first number of the file replaces
    // it.
    int ephemeralLow = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly))
        ephemeralLow =
            QString::fromLatin1(range.readAll()).split(QLatin1Char('\t')).value(0).toInt();
    // The top is one below the system's range, and never less than low. A range starting at 32768
    // gives ports 10000 to 32767; one starting at 1024 leaves just 10000.
    const int low = 10000, high = std::max(low + 1, ephemeralLow) - 1;
    std::uniform_int_distribution<int> pick(low, high);
    for (int tries = 0; tries < 200; ++tries) {
        const int port = pick(random);
        if (loopbackPortFree(port))
            return port;
    }
    return 0;
}

} // namespace

OfficeChain::OfficeChain() = default;

// Ends the service process and the servers even when a test returns early; a second close() after
// an explicit one finds nothing left to stop.
OfficeChain::~OfficeChain()
{
    close();
}

// The call record and the Locations row both use this form, while siteFolder() gives the same
// site's folder on the local disk. EAST becomes C:\SITES\EAST here and SITES/EAST below the root
// there.
QString OfficeChain::windowsFolder(const Site &s)
{
    return QStringLiteral("C:\\SITES\\") + s.folderName;
}

QString OfficeChain::siteFolder(const Site &s)
{
    return Paths::root() + QStringLiteral("/SITES/") + s.folderName;
}

bool OfficeChain::open(const QDateTime &start)
{
    QDir().mkpath(Paths::programFolder());
    // The order matters: the work folder comes first, then the database is checked, and only then
    // does writeDatabase() open and fill it.
    if (!Paths::makeWorkFolder() || !calldb::Check_DB().ok || !writeDatabase(start.date())) {
        ADD_FAILURE() << "the call database was not made";
        return false;
    }
    for (const Site &s : sites())
        QDir().mkpath(siteFolder(s));
    // Must be set before webFolder() is called, which builds its path from it.
    share_ = Paths::root() + QStringLiteral("/share");
    QDir().mkpath(webFolder());
    mailFolder_ = Paths::root() + QStringLiteral("/mail-server");
    QDir().mkpath(mailFolder_);
    std::mt19937 random{std::random_device{}()};
    smtpPort_ = restartablePort(random);
    ftpPort_ = restartablePort(random);
    if (smtpPort_ == 0 || ftpPort_ == 0) {
        ADD_FAILURE() << "no free loopback port below the system's range for outgoing connections";
        return false;
    }
    // The servers start before writeSettings(), since each writes back the port it really has and
    // the settings carry those numbers.
    if (!startMailServer(MailMode::Answering) || !startFtpServer(FtpMode::Answering))
        return false;
    writeSettings();
    // The caller's writes wait out the held call database on the real clock: its 5 s
    // a write, shortened here as in the caller's window tests, the outcome the same (the
    // hold lasts the call, in which no wait of the window's thread ends it). The test's
    // own holding connection, opened above, and the service keep the 5 s.
    qputenv(CallerBusyTimeOut, "300");
    // A write past a file limit fails with EFBIG, as on a full disk, rather than
    // raising the signal; the service inherits this.
    std::signal(SIGXFSZ, SIG_IGN);

    auto modem = std::make_unique<vxsim::HayesModem>();
    planInstruments(*modem);
    sim_ = std::make_unique<vxsim::SimSession>(std::move(modem));
    // Looks the window up at each call instead of keeping a pointer, so it gives null while no
    // caller window is loaded.
    sim_->hostPort = [] {
        DNMain *w = loadedCallerWindow();
        return w ? w->VXInstrument.data() : nullptr;
    };
    sim_->afterSettle = [this] { stepToTheCallTimer(*sim_); };
    // Moves the clock by its distance to start, before it is told to drive the window's timers.
    sim_->clock.advanceMs(sim_->clock.now().msecsTo(start));
    sim_->clock.setDrivesWindowTimers(true);
    if (!sim_->start()) {
        ADD_FAILURE() << "the simulator did not start";
        return false;
    }
    Forms::DNMain().Show();
    // The service comes last, when its settings, the folders and both servers are there.
    return startService();
}

void OfficeChain::close()
{
    // Asks the service to end with SIGTERM and gives it 30 seconds before killService() forces it,
    // so that no process outlives the test.
    if (service_ && service_->state() != QProcess::NotRunning) {
        ::kill(pid_t(service_->processId()), SIGTERM);
        if (!service_->waitForFinished(30000))
            killService();
    }
    service_.reset();
    // The windows go while the simulator still exists, as its hostPort refers to a control of the
    // caller's window.
    ui::Forms::unloadAll();
    db_.close();
    if (sim_)
        sim_->stop();
    sim_.reset();
    smtp_.reset();
    ftp_.reset();
    qunsetenv(CallerBusyTimeOut);
}

// Replaces the contents of the three tables with the rows of sites() and customers(), stopping at
// the first statement that fails. The connection stays open afterwards, because
// holdTheDatabaseDuringTheNextCall() locks the database through it.
bool OfficeChain::writeDatabase(const QDate &firstCall)
{
    if (!db_.open(calldb::databasePath(), false) ||
        !db_.execute(QStringLiteral("DELETE FROM \"Remote Tremlogs\"")) ||
        !db_.execute(QStringLiteral("DELETE FROM Customers")) ||
        !db_.execute(QStringLiteral("DELETE FROM Locations")))
        return false;
    for (const Site &s : sites()) {
        // The values follow the column order. The Firmware column carries newEventsOnly as Yes or
        // No, and the unlock code has to equal the one planInstruments() gives the instrument.
        if (!db_.execute(
                QStringLiteral(
                    "INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphPhone, GraphFolder, "
                    "CallFRQ, CallDate, CallHour, UnlockCode, CDelay, TDelay, ModemINIT, "
                    "DialRetry, Firmware, SendHangYN, CustCode, Notifications, NotifPPV, "
                    "NotifAir) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {s.serial, QString::fromStdString(s.phone), windowsFolder(s), "Daily",
                 firstCall.toString(QStringLiteral("yyyyMMdd")), s.callHour, "6194", "2", "30",
                 "ATE0", "1", s.newEventsOnly ? "Yes" : "No", "Yes", s.customer, "WE", AlarmLevel,
                 "NONE"}))
            return false;
        // LocPath has to be the same text as GraphFolder in the record above.
        if (!db_.execute(
                QStringLiteral("INSERT INTO Locations (LocPath, LastMod) VALUES (?, 'NONE')"),
                {windowsFolder(s)}))
            return false;
    }
    for (const Customer &c : customers())
        if (!db_.execute(QStringLiteral("INSERT INTO Customers (CustCode, CustName, CustEmail, "
                                        "CustINMM) VALUES (?, ?, ?, 'IN')"),
                         {c.code, c.name, c.mail}))
            return false;
    return true;
}

void OfficeChain::writeSettings()
{
    using namespace marrowby;
    platform::settings::SaveSetting(dunmere::SettingsApp, "Startup", "COMSPEED", "9600");
    platform::settings::SaveSetting(dunmere::SettingsApp, "Startup", "MRETRY", "2");
    dunmere::saveUseSerial(0);
    serial::CommPort::setSettingsApplication(dunmere::SettingsApp);

    ASSERT_TRUE(
        Scramble_Logon(MWFunctions::Base64Encode(QStringLiteral("127.0.0.1:%1").arg(smtpPort_)),
                       QString(), QString()));
    saveStartupSetting(QStringLiteral("Mail Reply"), QStringLiteral("alarms@office.test"));
    // Hours and minutes both 0 make the sweeps follow each other almost without a pause;
    // bringTheServiceToRest() later raises the hours to 1.
    saveStartupSetting(HoursIntervalKey, QStringLiteral("0"));
    saveStartupSetting(MinutesIntervalKey, QStringLiteral("0"));
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    saveStartupSetting(MWFunctions::SitesShareKey, share_);
    // Here a space separates host and port, unlike the colon in the mail setting.
    saveStartupSetting(WebServerKey, QStringLiteral("127.0.0.1 %1").arg(ftpPort_));
    // webFolder() ends in this same code, so a change here has to be made there too.
    saveStartupSetting(SiteCodeKey, QStringLiteral("AB1"));
    saveStartupSetting(WebServicesKey, QStringLiteral("6"));
    saveStartupSetting(FtpTimeLimitKey, QStringLiteral("60"));
}

void OfficeChain::planInstruments(vxsim::HayesModem &m)
{
    for (const Site &s : sites()) {
        auto in = std::make_unique<vxsim::Instrument>();
        in->config.model = s.model;
        in->config.form = s.form;
        in->config.unlockCode = "6194";
        in->config.serial = s.serial.toStdString();
        // Sets the mark one below the site's first event: with firstEvent 101 the instrument holds
        // 100 as last downloaded, so event 101 counts as new.
        in->config.lastDownloaded = std::uint16_t(s.firstEvent - 1);
        m.plan(s.phone, {{vxsim::DialResult::Connect, 20, "9600"}}, std::move(in));
    }
}

QDateTime OfficeChain::now() const
{
    return sim_ ? sim_->clock.now() : QDateTime();
}

// Turns the distance from the virtual now into seconds, so 90000 ms become 90.0. The target is a
// point in time, so repeated calls do not add up rounding or overrun.
void OfficeChain::runCallerUntil(const QDateTime &when)
{
    runCallerFor(double(now().msecsTo(when)) / 1000);
}

void OfficeChain::holdTheDatabaseDuringTheNextCall()
{
    // Two steps in turn: the first waits for the unlock and takes the lock, and only then is the
    // second one registered. Outbound_Active is also false before a call, so registering both at
    // once could commit before anything was held.
    sim_->during(
        [] { return loadedCallerWindow() && loadedCallerWindow()->cycle().state().Graph_Unlocked; },
        [this] {
            ASSERT_TRUE(db_.execute("BEGIN EXCLUSIVE")) << db_.lastError().toStdString();
            sim_->during([] { return !loadedCallerWindow()->cycle().state().Outbound_Active; },
                         [this] { ASSERT_TRUE(db_.execute("COMMIT")); });
        });
}

bool OfficeChain::startService()
{
    // Set in this process before the environment is copied, so the copy for the service contains
    // it.
    qputenv("MARROWBY_FTP_RUNNER", FTP_RUNNER);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // open() shortened the caller's time-out in this process; without the removal the service
    // would inherit the 300 ms.
    environment.remove(QString::fromLatin1(CallerBusyTimeOut));
    service_ = std::make_unique<QProcess>();
    service_->setProcessEnvironment(environment);
    service_->setProcessChannelMode(QProcess::ForwardedChannels);
    service_->start(QStringLiteral(MARROWBY_PROGRAM), QStringList{});
    if (!service_->waitForStarted(30000)) {
        ADD_FAILURE() << "the service did not start";
        return false;
    }
    // A new process knows nothing of a limit set on the one before, so a restart during a
    // full-disk phase applies it again.
    if (fileLimit_ >= 0)
        limitFiles(pid_t(service_->processId()), fileLimit_);
    return true;
}

void OfficeChain::killService()
{
    // Does nothing when no service was made or it has already ended, so close() and the tests can
    // call it at any time.
    if (!service_ || service_->state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(service_->processId()), SIGKILL);
    EXPECT_TRUE(service_->waitForFinished(30000)) << "the killed service did not end";
}

bool OfficeChain::serviceRunning() const
{
    return service_ && service_->state() == QProcess::Running;
}

// Finds the runner by the path of its batch file among the process arguments, looking every 5 ms
// because a transfer may be short. All matching processes get SIGKILL; false means that none
// appeared in time.
bool OfficeChain::killFtpRunnerWithin(int deadlineMs)
{
    const QString batch = Paths::programFolder() + QStringLiteral("/sendpdf.bat");
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        const std::vector<pid_t> runners = testsupport::processesWithArgument(batch);
        if (!runners.empty()) {
            for (pid_t pid : runners)
                ::kill(pid, SIGKILL);
            return true;
        }
        QTest::qWait(5);
    }
    return false;
}

namespace {

// Names the counter table and prefixes both triggers. The check for an existing installation looks
// for exactly this name, which only the table has.
const QString SweepCounts = QStringLiteral("soak_sweeps");

QString stateFilePath()
{
    return Paths::programFolder() + QStringLiteral("/MarrowbyState.db");
}

// Adds the counting triggers to the service's state file once its table "sweep" is there;
// whether they are there now.
bool countSweeps()
{
    platform::db::Database db;
    if (!QFileInfo::exists(stateFilePath()) || !db.open(stateFilePath(), false))
        return false;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
                  {SweepCounts})
            .toInt() == 1)
        return true;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sweep'"))
            .toInt() != 1)
        return false;
    // One transaction, so the table is never there without its triggers. A row with finished = 0
    // raises started, and one with finished = 1 copies started to lastFinished. When the fourth
    // sweep begins the row goes from 3, 3 to 4, 3, and at its end to 4, 4.
    const QStringList statements = {
        QStringLiteral("BEGIN IMMEDIATE"),
        QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "started INTEGER NOT NULL, lastFinished INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO %1 VALUES (1, 0, 0)"),
        QStringLiteral("CREATE TRIGGER %1_start AFTER INSERT ON sweep WHEN NEW.finished = 0 "
                       "BEGIN UPDATE %1 SET started = started + 1; END"),
        QStringLiteral("CREATE TRIGGER %1_end AFTER INSERT ON sweep WHEN NEW.finished = 1 "
                       "BEGIN UPDATE %1 SET lastFinished = started; END"),
        QStringLiteral("COMMIT"),
    };
    // BEGIN and COMMIT hold no placeholder, and QString::arg() would warn about them. On a
    // failure, such as a busy file, the rollback leaves nothing behind and the next sweeps() tries
    // again.
    for (const QString &statement : statements)
        if (!db.execute(statement.contains(QLatin1String("%1")) ? statement.arg(SweepCounts)
                                                                : statement)) {
            db.execute(QStringLiteral("ROLLBACK"));
            return false;
        }
    return true;
}

} // namespace

std::optional<OfficeChain::Sweeps> OfficeChain::sweeps()
{
    // Once the triggers are in, the flag spares later calls the check; until then each call tries
    // to add them.
    counting_ = counting_ || countSweeps();
    if (!counting_)
        return std::nullopt;
    platform::db::Database db;
    // Read-only, so that polling the counters never writes to the file the service is working
    // with.
    if (!db.openReadOnly(stateFilePath()))
        return std::nullopt;
    auto rs = db.openSelect(
        QStringLiteral("SELECT started, lastFinished FROM %1 WHERE id = 1").arg(SweepCounts));
    if (!rs.isOpen())
        return std::nullopt;
    rs.MoveFirst();
    if (rs.Eof())
        return std::nullopt;
    return Sweeps{rs.text("started").toLongLong(), rs.text("lastFinished").toLongLong()};
}

// Compares against the number started at the time of the call, so a sweep already under way does
// not count. With started 5 and lastFinished 4, the end of sweep 5 gives 5, which is not above 5;
// only the end of sweep 6 returns true.
bool OfficeChain::waitForAFinishedSweep(int deadlineMs)
{
    std::optional<Sweeps> since = sweeps();
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        // An unexpected end is recorded as a failure, but the service is started again so that the
        // wait and the rest of the test can go on.
        if (!serviceRunning()) {
            ADD_FAILURE() << "the service ended by itself, exit " << service_->exitCode();
            startService();
        }
        const std::optional<Sweeps> now = sweeps();
        if (!since)
            since = now; // the service's first sweep made its state file meanwhile
        else if (now && now->lastFinished > since->started)
            return true;
        QTest::qWait(20);
    }
    ADD_FAILURE() << "no sweep finished within " << deadlineMs << " ms";
    return false;
}

// The new period is saved before the stop, so the service started at the end works with it. It
// stays at one hour until the setting is written again.
void OfficeChain::bringTheServiceToRest()
{
    marrowby::saveStartupSetting(marrowby::HoursIntervalKey, QStringLiteral("1"));
    waitForAFinishedSweep(300000);
    ::kill(pid_t(service_->processId()), SIGTERM);
    EXPECT_TRUE(service_->waitForFinished(30000)) << "the service did not stop";
    startService();
}

void OfficeChain::limitServiceFiles(qint64 bytes)
{
    // Remembered even while no service runs, for startService() to apply.
    fileLimit_ = bytes;
    if (serviceRunning())
        limitFiles(pid_t(service_->processId()), bytes);
}

bool OfficeChain::startMailServer(MailMode mode)
{
    smtp_.reset(); // the port is free again
    mailMode_ = mode;
    // Down leaves no server at all, so connections to the port find nobody listening, whereas
    // Silent runs a server with its silent option set.
    if (mode == MailMode::Down)
        return true;
    testsupport::SmtpServerOptions o;
    o.folder = mailFolder_;
    o.port = smtpPort_;
    o.silent = mode == MailMode::Silent;
    // A count of failures far beyond what a test sends stands for refusing everything.
    if (mode == MailMode::Refusing)
        o.failNext = 1000000;
    smtp_ = std::make_unique<testsupport::SmtpTestServer>(o);
    if (!smtp_->running()) {
        ADD_FAILURE() << "the mail server did not start on port " << smtpPort_;
        return false;
    }
    smtpPort_ = smtp_->port();
    return true;
}

bool OfficeChain::startFtpServer(FtpMode mode)
{
    // The old server has to go before the new one is made, as both use the same port and the
    // service's settings keep naming it.
    ftp_.reset();
    ftpMode_ = mode;
    testsupport::FtpServerOptions o;
    o.port = ftpPort_;
    o.refuseRename = mode == FtpMode::RefusingRenames;
    if (mode == FtpMode::CuttingDataLines)
        o.cutStoresAt = 2000;
    // The quota includes what is already stored: with 50000 bytes in the folder it becomes 51000,
    // leaving room for only 1000 more.
    if (mode == FtpMode::Full)
        o.quota = bytesBelow(webFolder()) + 1000;
    ftp_ = std::make_unique<testsupport::FtpTestServer>(webFolder(), o);
    if (!ftp_->running()) {
        ADD_FAILURE() << "the FTP server did not start on port " << ftpPort_;
        return false;
    }
    ftpPort_ = ftp_->port();
    return true;
}

// The same mode again leaves the running server alone; a change replaces it on its old port, so no
// setting has to be rewritten.
void OfficeChain::setMailMode(MailMode mode)
{
    if (mode != mailMode_)
        startMailServer(mode);
}

void OfficeChain::setFtpMode(FtpMode mode)
{
    if (mode != ftpMode_)
        startFtpServer(mode);
}

// Reads the folder, not the server, so mails taken by earlier servers still count after a restart
// or while the server is down.
QList<QByteArray> OfficeChain::mails() const
{
    return testsupport::messagesIn(mailFolder_);
}

} // namespace soak
