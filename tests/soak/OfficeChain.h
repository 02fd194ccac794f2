#pragma once
// An office's unattended chain on one machine, in the case's sandbox: three simulated
// instruments behind the simulated Hayes modem, the caller's window on its virtual
// clock with a call record for each, the built service (a real process) sweeping their
// folders with alarms by mail and web publishing by FTP, and the test SMTP and FTP
// servers on fixed loopback ports (below the system's range for outgoing connections),
// so a server restarted with other faults takes the place of the one before.
#include "sim/HayesModem.h"
#include "sim/Instrument.h"
#include "sim/SimSession.h"
#include "support/FtpTestServer.h"
#include "support/SmtpTestServer.h"
#include "vxfile/fixture/Fixture.h"

#include "platform/db/Database.h"

#include <QDateTime>
#include <QProcess>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace soak {

// One instrument with its call record and its customer's folder.
struct Site {
    QString serial;
    std::string phone;
    vxsim::Model model;
    vxsim::Form form;
    bool newEventsOnly; // the record's "Download New Events only"
    QString customer;   // its code
    QString folderName; // C:\SITES\<folderName>
    QString callHour;   // "06": called daily in this hour
    std::uint16_t firstEvent;
};

const std::vector<Site> &sites();

// The customers' codes, names and mail addresses.
struct Customer {
    QString code, name, mail;
};
const std::vector<Customer> &customers();

// The peak particle velocity (in/s) over which a site alarms: between the quiet events'
// peaks and the loud ones'.
inline const QString AlarmLevel = QStringLiteral("0.05");

// How the mail server behaves for a while.
enum class MailMode { Answering, Refusing, Silent, Down };
// How the FTP server behaves for a while.
enum class FtpMode { Answering, RefusingRenames, CuttingDataLines, Full };

const char *nameOf(MailMode m);
const char *nameOf(FtpMode m);

class OfficeChain {
public:
    OfficeChain();
    ~OfficeChain();

    // Builds the office: the database, the settings, the servers, the instruments and the
    // caller's window at start; false (with a failure) when a part did not come up.
    bool open(const QDateTime &start);
    void close();

    // The caller on its virtual clock.
    vxsim::SimSession &sim() { return *sim_; }
    QDateTime now() const;
    void runCallerUntil(const QDateTime &when);
    template <class F> auto modem(F &&f) { return sim_->server->with<vxsim::HayesModem>(f); }
    vxsim::Instrument &instrument(vxsim::HayesModem &m, const Site &s)
    {
        return m.device<vxsim::Instrument>(s.phone);
    }
    // Holds the call database with a second connection from the unlock of the next call
    // to its end (longer than every write's busy time-out).
    void holdTheDatabaseDuringTheNextCall();

    // The service.
    bool startService();
    void killService(); // SIGKILL, as a power cut
    bool serviceRunning() const;
    // Kills the FTP runner when one runs within deadlineMs; whether one was killed.
    bool killFtpRunnerWithin(int deadlineMs);
    // Waits until a sweep that began after this call finished, restarting the service
    // when it ended; false at the deadline.
    bool waitForAFinishedSweep(int deadlineMs);
    // Every write of the service and its runner limited to this many bytes a file (a full
    // disk); -1 lifts the limit.
    void limitServiceFiles(qint64 bytes);
    // Lets the sweep under way finish, stops the service and starts it with an hour's
    // period, so it rests at the countdown (its start removes what the stop left).
    void bringTheServiceToRest();

    void setMailMode(MailMode mode);
    void setFtpMode(FtpMode mode);

    // Where things are.
    static QString siteFolder(const Site &s);    // the local folder of its events
    static QString windowsFolder(const Site &s); // as the call record names it
    QString webFolder() const { return share_ + QStringLiteral("/AB1"); }
    QString mailFolder() const { return mailFolder_; }
    QList<QByteArray> mails() const;

private:
    bool writeDatabase(const QDate &firstCall);
    void writeSettings();
    void planInstruments(vxsim::HayesModem &m);
    bool startMailServer(MailMode mode);
    bool startFtpServer(FtpMode mode);
    // The service's sweeps as counted in its state file by triggers the test adds: how
    // many started, and which of them finished last. Each sweep marks its start and end
    // there; a period of 0 leaves about a millisecond between two sweeps, too short for
    // a look at the mark alone. None until the service made the file.
    struct Sweeps {
        qint64 started = 0, lastFinished = 0;
    };
    std::optional<Sweeps> sweeps();

    std::unique_ptr<vxsim::SimSession> sim_;
    platform::db::Database db_;
    std::unique_ptr<QProcess> service_;
    std::unique_ptr<testsupport::SmtpTestServer> smtp_;
    std::unique_ptr<testsupport::FtpTestServer> ftp_;
    int smtpPort_ = 0, ftpPort_ = 0;
    MailMode mailMode_ = MailMode::Answering;
    FtpMode ftpMode_ = FtpMode::Answering;
    QString share_, mailFolder_;
    qint64 fileLimit_ = -1;
    bool counting_ = false; // the state file counts the sweeps
};

} // namespace soak
