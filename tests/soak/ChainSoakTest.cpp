// A month of an office's work in minutes: the three instruments record events on their
// own hours, the caller calls each once a day and stores what is new, and the service
// sweeps the folders into reports, CSVs, alarm mails and web copies, while faults chosen
// at random from a seed arrive: lines dropped and replies garbled in calls, busy numbers,
// the call database held by another connection, the service and its FTP runner killed
// (SIGKILL, a power cut), the mail server refusing, silent or down, the FTP server
// refusing renames, cutting data lines or full, and the disk full for the service. At the
// end, with the faults gone, every event must be accounted for.
//
// QUILLON_SOAK_DAYS (default 7) and QUILLON_SOAK_SEED (default: a random one, printed)
// choose the run; scripts/soak runs any length and seeds.
#include "tests/soak/OfficeChain.h"

#include "dunmere/CallerLog.h"
#include "marrowby/ServiceLog.h"

#include "platform/fs/Paths.h"
#include "support/QtPrinters.h"
#include "support/QtTestSupport.h"
#include "texts/Texts.h"
#include "vxfile/vexal.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace soak {
namespace {

namespace fx = vxfile::fixture;
using platform::fs::Paths;

unsigned seedOfRun()
{
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("QUILLON_SOAK_SEED").toUInt(&ok);
    return ok ? seed : std::random_device{}();
}

int daysOfRun()
{
    bool ok = false;
    const int days = qEnvironmentVariable("QUILLON_SOAK_DAYS").toInt(&ok);
    return ok && days > 0 ? days : 7;
}

// One event an instrument made.
struct MadeEvent {
    const Site *site;
    std::uint16_t number;
    bool loud;        // over the site's alarm level
    QByteArray event; // the instrument's event, as the library reads it
};

// What was injected, by kind.
using Tally = std::map<std::string, int>;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString textOf(const QString &path)
{
    return QString::fromLatin1(bytesOf(path));
}

int linesBesidesFtpSuccesses(const QString &log)
{
    static const QRegularExpression ftpOk(QStringLiteral("  FTP .*: ok$"),
                                          QRegularExpression::MultilineOption);
    return int(log.count('\n') - log.count(ftpOk));
}

// An event file as the library reads it (its flat temporary form); empty when unread.
QByteArray eventOf(const QByteArray &file)
{
    const QString folder = Paths::workFolder();
    const QString in = folder + QStringLiteral("/soak-event.in"),
                  flat = folder + QStringLiteral("/soak-event.flat");
    QFile::remove(flat);
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return {};
    f.close();
    const bool read = vexal_ReadVexalCreateTmp(QFile::encodeName(in).constData(),
                                               QFile::encodeName(flat).constData()) == 0;
    vexal_ClearStructures();
    const QByteArray out = read ? bytesOf(flat) : QByteArray();
    QFile::remove(in);
    QFile::remove(flat);
    return out;
}

QStringList filesIn(const QString &folder, const QStringList &patterns = {})
{
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name);
}

class ChainSoak : public ::testing::Test {
protected:
    const unsigned seed = seedOfRun();
    const int days = daysOfRun();
    std::mt19937 random{seed};
    OfficeChain office;
    std::vector<MadeEvent> made;
    std::map<const Site *, std::uint16_t> nextNumber;
    Tally injected;
    // The service's faults of days that met work (noteWhatTheDayMet): each must have left
    // its lines in the log.
    Tally felt;
    std::vector<std::string> todays;
    // The full disk: each file the service and its runner write stops at this size.
    static constexpr qint64 FullDiskBytes = 40 * 1024;
    // The full disk met the day's new events; the service's lines of files not
    // written when the day began.
    bool fullDiskMetWork = false;
    qsizetype notWrittenBefore = 0;
    int serviceKills = 0;

    bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; }
    int upTo(int n) { return std::uniform_int_distribution<>(0, n)(random); }
    template <class T> T pick(const std::vector<T> &from)
    {
        return from[std::size_t(upTo(int(from.size()) - 1))];
    }

    // Each instrument records an event in about one hour in ten.
    void recordTheHour()
    {
        const QDateTime t = office.now();
        for (const Site &s : sites()) {
            if (!chance(0.1))
                continue;
            std::uint16_t &n = nextNumber.try_emplace(&s, s.firstEvent).first->second;
            fx::WaveformSpec w;
            w.model = s.model == vxsim::Model::VX400 ? fx::Model::VX400 : fx::Model::VX300;
            w.serial = s.serial.toStdString();
            w.eventNumber = n;
            w.recordSeconds = 1;
            w.eventTime = fx::Stamp{std::uint8_t(t.date().year() % 100),
                                    std::uint8_t(t.date().month()),
                                    std::uint8_t(t.date().day()),
                                    std::uint8_t(t.time().hour()),
                                    std::uint8_t(upTo(59)),
                                    std::uint8_t(upTo(59))};
            const bool loud = chance(0.4);
            if (!loud)
                for (fx::Burst *b : {&w.radial, &w.transverse, &w.vertical, &w.air})
                    b->amplitude /= 40;
            const fx::Event e = fx::makeWaveform(w);
            office.modem([&](vxsim::HayesModem &m) { office.instrument(m, s).addEvent(e); });
            const fx::Bytes file = fx::encode(e, fx::Kind::Vxz);
            made.push_back({&s, n, loud,
                            eventOf(QByteArray(reinterpret_cast<const char *>(file.data()),
                                               qsizetype(file.size())))});
            ++n;
        }
    }

    // The fault of the site's call this hour, when it has something to fetch: an event
    // its folder lacks, so that the call asks for one. A fault armed for a call that asks
    // for nothing would never be spent, and its kind would miss its line in the log.
    void armTheCall(const Site &s)
    {
        const bool somethingToFetch =
            std::any_of(made.begin(), made.end(), [&](const MadeEvent &e) {
                return e.site == &s && !QFileInfo::exists(storedFileOf(e));
            });
        if (!somethingToFetch || !chance(0.5))
            return;
        using K = vxsim::FaultKind;
        // A byte inside the first event the call asks for.
        const std::size_t inside = office.modem([&](vxsim::HayesModem &m) {
            std::size_t shortest = SIZE_MAX;
            for (const MadeEvent &e : made)
                if (e.site == &s)
                    shortest = std::min(shortest, office.instrument(m, s).replySize(e.number));
            return std::size_t(50 + upTo(int(shortest) - 150));
        });
        switch (upTo(3)) {
        case 0:
            office.modem([&](vxsim::HayesModem &m) {
                office.instrument(m, s).addFault({K::DropLine, "DEM", 1, 0, inside});
            });
            ++injected["line drops"];
            break;
        case 1:
            office.modem([&](vxsim::HayesModem &m) {
                office.instrument(m, s).addFault({K::Garble, "DEM", 1, 0, inside, 8});
            });
            ++injected["garbled replies"];
            break;
        case 2:
            office.modem([&](vxsim::HayesModem &m) {
                m.replan(s.phone, {{vxsim::DialResult::Busy, 8, ""},
                                   {vxsim::DialResult::Connect, 20, "9600"}});
            });
            ++injected["busy numbers"];
            break;
        case 3:
            office.holdTheDatabaseDuringTheNextCall();
            ++injected["call database held"];
            break;
        }
    }

    // The servers and the disk for the day.
    void chooseTheDaysServers()
    {
        const MailMode mail =
            chance(0.6) ? MailMode::Answering
                        : pick<MailMode>({MailMode::Refusing, MailMode::Silent, MailMode::Down});
        const FtpMode ftp = chance(0.6) ? FtpMode::Answering
                                        : pick<FtpMode>({FtpMode::RefusingRenames,
                                                         FtpMode::CuttingDataLines, FtpMode::Full});
        office.setMailMode(mail);
        office.setFtpMode(ftp);
        todays.clear();
        if (mail != MailMode::Answering)
            todays.push_back(std::string("mail server ") + nameOf(mail));
        if (ftp != FtpMode::Answering)
            todays.push_back(std::string("FTP server ") + nameOf(ftp));
        const bool full = chance(0.15);
        office.limitServiceFiles(full ? FullDiskBytes : -1);
        if (full)
            todays.push_back("disk full");
        notWrittenBefore = notWrittenLines();
        for (const std::string &kind : todays)
            ++injected[kind];
    }

    // The events stored in the sites' folders: all, and those over their levels.
    std::pair<int, int> storedEvents() const
    {
        int all = 0, loud = 0;
        for (const MadeEvent &e : made)
            if (QFileInfo::exists(storedFileOf(e))) {
                ++all;
                loud += e.loud;
            }
        return {all, loud};
    }

    // The day's faults of the servers and the disk that met work: files to write and to
    // publish, and (the disk having room) alarms to send.
    void noteWhatTheDayMet(std::pair<int, int> before)
    {
        const auto [all, loud] = storedEvents();
        const bool full = std::count(todays.begin(), todays.end(), "disk full") > 0;
        for (const std::string &kind : todays) {
            const bool mail = kind.rfind("mail server", 0) == 0;
            if (kind != "disk full" && (mail ? loud > before.second && !full : all > before.first))
                ++felt[kind];
        }
        fullDiskMetWork = full && all > before.first; // felt once logged (runTheServicesDay)
    }

    // The full disk that met the day's new events leaves its line in the log, unless
    // the log itself, which stops at the limit too, has no room left for the line.
    void awaitTheFullDiskInTheLog()
    {
        const auto noRoomInTheLog = [] {
            return QFileInfo(marrowby::serviceLogPath()).size() > FullDiskBytes - 256;
        };
        const auto logged = [&] { return notWrittenLines() > notWrittenBefore; };
        EXPECT_TRUE(testsupport::waitFor(
            "the service to log the files the full disk stopped",
            [&] { return logged() || noRoomInTheLog(); }, 120000));
        if (logged())
            ++felt["disk full"];
    }

    static qsizetype notWrittenLines()
    {
        return textOf(marrowby::serviceLogPath()).count(NotWritten);
    }
    static inline const QString NotWritten = QStringLiteral(" not written");

    void runTheCallersDay()
    {
        const QDateTime midnight = office.now();
        for (int hour = 0; hour < 24; ++hour) {
            recordTheHour();
            // An hour ahead: the clock's last step into an hour may pass its first call tick.
            for (const Site &s : sites())
                if (s.callHour.toInt() == hour + 1)
                    armTheCall(s);
            office.runCallerUntil(midnight.addSecs(3600 * (hour + 1)));
        }
        // A fault the call did not reach is spent with the day.
        office.modem([&](vxsim::HayesModem &m) {
            for (const Site &s : sites()) {
                office.instrument(m, s).clearFaults();
                m.replan(s.phone, {{vxsim::DialResult::Connect, 20, "9600"}});
            }
        });
    }

    // The service's day: killed at random moments, its runner too, then a whole sweep.
    void runTheServicesDay()
    {
        for (int k = upTo(2); k > 0; --k) {
            QTest::qWait(200 + upTo(3000));
            office.killService();
            ++serviceKills;
            ASSERT_TRUE(office.startService());
        }
        if (chance(0.3) && office.killFtpRunnerWithin(15000))
            ++injected["FTP runner kills"];
        // A full disk that met the day's new events is in the log before the disk gets
        // room: the day's last sweep may have begun before the last of them was stored.
        if (fullDiskMetWork)
            awaitTheFullDiskInTheLog();
        // The disk gets room before the day's last sweep: the service's state file, past
        // the limit, would not take the sweep's end.
        office.limitServiceFiles(-1);
        office.waitForAFinishedSweep(300000);
    }

    // Faults gone: the caller's next day fetches what is left and the service sweeps
    // until every event is accounted for (or the deadline).
    void settle()
    {
        office.setMailMode(MailMode::Answering);
        office.setFtpMode(FtpMode::Answering);
        office.limitServiceFiles(-1);
        office.runCallerUntil(office.now().addDays(1));
        for (int sweeps = 0; sweeps < 8 && !missing().isEmpty(); ++sweeps)
            office.waitForAFinishedSweep(300000);
    }

    // The site's event as the caller stores it, its report and its waveform CSV, and the
    // report's copies on the web server.
    static QString storedFileOf(const MadeEvent &e)
    {
        return OfficeChain::siteFolder(*e.site) + QStringLiteral("/%1.VXZ").arg(e.number);
    }
    static QString reportOf(const MadeEvent &e)
    {
        return OfficeChain::siteFolder(*e.site) + QStringLiteral("/WWW/%1.pdf").arg(e.number);
    }
    static QString waveformCsvOf(const MadeEvent &e)
    {
        return OfficeChain::siteFolder(*e.site) + QStringLiteral("/Waveform/%1.CSV").arg(e.number);
    }
    QStringList webCopiesOf(const QString &name) const
    {
        QStringList copies;
        for (QDirIterator it(office.webFolder(), {name}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            copies << it.next();
        return copies;
    }
    // The alarm mails naming the event's report, by message id.
    std::map<QString, int> alarmsOf(const MadeEvent &e, const QList<QByteArray> &mails) const
    {
        std::map<QString, int> ids;
        static const QRegularExpression idLine(QStringLiteral("\r\nMessage-ID: <([^>\r\n]*)>\r\n"));
        const QByteArray name = QStringLiteral("%1.pdf").arg(e.number).toUtf8();
        for (const QByteArray &m : mails)
            if (m.contains("\"" + name + "\"") || m.contains("=" + name + "\r\n"))
                ++ids[idLine.match(QString::fromUtf8(m)).captured(1)];
        return ids;
    }

    // What is missing of each event, one line each ("" when all is there).
    QStringList missing() const
    {
        QStringList lines;
        const QList<QByteArray> mails = office.mails();
        for (const MadeEvent &e : made) {
            const QString event = QStringLiteral("%1 event %2").arg(e.site->serial).arg(e.number);
            const QString file = storedFileOf(e);
            if (e.event.isEmpty() || eventOf(bytesOf(file)) != e.event)
                lines << event + (QFileInfo::exists(file) ? ": stored altered" : ": not stored");
            const QByteArray report = bytesOf(reportOf(e));
            if (!report.startsWith("%PDF") || !report.trimmed().endsWith("%%EOF"))
                lines << event + ": no whole report";
            const QStringList web = webCopiesOf(QStringLiteral("%1.pdf").arg(e.number));
            if (web.size() != 1 || bytesOf(web.value(0)) != report)
                lines << event + QStringLiteral(": %1 web copies, as the local one: %2")
                                     .arg(web.size())
                                     .arg(web.size() == 1 && bytesOf(web[0]) == report);
            if (!QFileInfo(waveformCsvOf(e)).size())
                lines << event + ": no waveform CSV";
            const int rows = summaryRowsOf(e);
            if (rows != 1)
                lines << event + QStringLiteral(": %1 summary rows").arg(rows);
            const auto alarms = alarmsOf(e, mails);
            if (int(alarms.size()) != (e.loud ? 1 : 0))
                lines << event + QStringLiteral(": %1 alarms (%2)")
                                     .arg(alarms.size())
                                     .arg(e.loud ? "over its level" : "under its level");
        }
        return lines;
    }

    // The summary rows of the event, each naming its file and its report.
    static int summaryRowsOf(const MadeEvent &e)
    {
        const QString summary =
            textOf(OfficeChain::siteFolder(*e.site) + QStringLiteral("/WWW/QLNSummary.CSV"));
        const QString windows = OfficeChain::windowsFolder(*e.site);
        const QString row = QStringLiteral("\"%1\\%2.VXZ\",%2,").arg(windows).arg(e.number);
        const QString report =
            QStringLiteral(",\"%1\\WWW\\%2.pdf\"\r\n").arg(windows).arg(e.number);
        int n = 0;
        for (const QString &line : summary.split(QStringLiteral("\r\n")))
            n += line.startsWith(row) && (line + QStringLiteral("\r\n")).endsWith(report);
        return n;
    }

    // Files in the folders of the chain that no event accounts for: left-overs of cut or
    // stopped writes, second copies.
    QStringList leftOvers() const
    {
        std::set<QString> expected;
        for (const MadeEvent &e : made) {
            const QString folder = OfficeChain::siteFolder(*e.site);
            const QString web = office.webFolder() + QStringLiteral("/") + e.site->customer +
                                QStringLiteral("/SITES/") + e.site->folderName;
            for (const QString &f : {storedFileOf(e), reportOf(e), waveformCsvOf(e),
                                     web + QStringLiteral("/%1.pdf").arg(e.number)})
                expected.insert(f);
            expected.insert(folder + QStringLiteral("/WWW/QLNSummary.CSV"));
            expected.insert(web + QStringLiteral("/QLNSummary.CSV"));
        }
        expected.insert(office.webFolder() + QStringLiteral("/dunmere.mdb"));
        QStringList left;
        for (const QString &top : {Paths::root() + QStringLiteral("/SITES"), office.webFolder()})
            for (QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                 it.hasNext();) {
                const QString path = it.next();
                if (!expected.count(path))
                    left << path;
            }
        for (const QString &folder : {Paths::workFolder(), Paths::programFolder()})
            for (const QString &name : filesIn(folder))
                if (name.startsWith('.') || name.contains(QStringLiteral(".part")) ||
                    name.startsWith(QStringLiteral("dunmere-publish")) ||
                    name == QStringLiteral("sendpdf.ftp"))
                    left << folder + QLatin1Char('/') + name;
        return left;
    }

    // A fault that happened and left no line of its kind in the logs, one line a kind.
    QStringList faultsNotLogged() const
    {
        const QString caller = textOf(dunmere::logFilePath());
        const QString service = textOf(marrowby::serviceLogPath());
        struct Lines {
            const Tally *happened;
            const QString *log;
            QString text;
        };
        const std::map<std::string, Lines> lines = {
            {"busy numbers", {&injected, &caller, QStringLiteral("Call failed.")}},
            {"call database held", {&injected, &caller, QStringLiteral("Call database error: ")}},
            {"line drops", {&injected, &caller, QStringLiteral(" not stored: ")}},
            {"FTP server refusing renames", {&felt, &service, QStringLiteral("FTP run failed")}},
            {"FTP server cutting data lines", {&felt, &service, QStringLiteral("FTP run failed")}},
            {"FTP server full", {&felt, &service, QStringLiteral("FTP run failed")}},
            {"disk full", {&felt, &service, NotWritten}},
            {"mail server refusing", {&felt, &service, QStringLiteral("Alarm not sent")}},
            {"mail server silent", {&felt, &service, QStringLiteral("Alarm not sent")}},
            {"mail server down", {&felt, &service, QStringLiteral("Alarm not sent")}},
        };
        QStringList missed;
        for (const auto &[kind, l] : lines) {
            const int happened = l.happened->count(kind) ? l.happened->at(kind) : 0;
            const int logged = int(l.log->count(l.text));
            // A service's fault lasts its day and is logged once however many sweeps meet it.
            if (happened > 0 && logged < (l.happened == &injected ? happened : 1))
                missed << QStringLiteral("%1: %2 happened, %3 logged")
                              .arg(QString::fromStdString(kind))
                              .arg(happened)
                              .arg(logged);
        }
        return missed;
    }

    void printFigures(const QStringList &lost)
    {
        const auto line = [](const std::string &what, long n) {
            std::cout << "soak: " << what << " " << n << std::endl;
        };
        line("seed", seed);
        line("days", days);
        line("events made", long(made.size()));
        int stored = 0, reported = 0, alarms = 0, published = 0;
        const QList<QByteArray> mails = office.mails();
        for (const MadeEvent &e : made) {
            stored += eventOf(bytesOf(storedFileOf(e))) == e.event;
            reported += QFileInfo::exists(reportOf(e));
            alarms += int(alarmsOf(e, mails).size());
            published += int(webCopiesOf(QStringLiteral("%1.pdf").arg(e.number)).size());
        }
        line("events stored", stored);
        line("events reported", reported);
        line("alarms mailed", alarms);
        line("reports published", published);
        for (const auto &[kind, n] : injected)
            line("faults " + kind, n);
        line("service kills", serviceKills);
        line("lost", lost.size());
    }
};

TEST_F(ChainSoak, EveryEventIsStoredReportedMailedAndPublishedOnce)
{
    std::cout << "soak: seed " << seed << " (QUILLON_SOAK_SEED=" << seed
              << " QUILLON_SOAK_DAYS=" << days << " repeats the run)" << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_TRUE(office.open(QDateTime(QDate(2024, 5, 6), QTime(0, 0))));
    for (int day = 0; day < days; ++day) {
        QElapsedTimer watch;
        watch.start();
        chooseTheDaysServers();
        const std::pair<int, int> storedBefore = storedEvents();
        runTheCallersDay();
        noteWhatTheDayMet(storedBefore);
        const qint64 caller = watch.restart();
        runTheServicesDay();
        std::string faults;
        for (const std::string &kind : todays)
            faults += (faults.empty() ? " (" : ", ") + kind;
        std::cout << "soak: day " << day + 1 << (faults.empty() ? "" : faults + ")")
                  << ": the caller's day " << caller << " ms, the service's " << watch.elapsed()
                  << " ms" << std::endl;
        if (HasFatalFailure())
            return;
    }
    settle();
    office.bringTheServiceToRest();
    const QStringList lost = missing();
    printFigures(lost);
    EXPECT_TRUE(lost.isEmpty()) << "seed " << seed << ":\n" << lost.join('\n').toStdString();
    testsupport::waitFor(
        "no file left over", [&] { return leftOvers().isEmpty(); }, 30000,
        [&] { return leftOvers().join(' ').toStdString(); });
    EXPECT_EQ(faultsNotLogged(), QStringList()) << "seed " << seed;
    // The logs grow with the calls, the events and the faults, not with the sweeps. The
    // FTP runner's line per command that went well comes with every publishing sweep by
    // design (docs/formats.md) and is left out.
    const int happenings = int(made.size()) + days * int(sites().size()) + serviceKills + 10;
    for (const QString &log : {dunmere::logFilePath(), marrowby::serviceLogPath()})
        EXPECT_LT(linesBesidesFtpSuccesses(textOf(log)), 60 * happenings)
            << log.toStdString() << ", seed " << seed;
    std::cout << "soak: service log lines " << textOf(marrowby::serviceLogPath()).count('\n')
              << ", of them FTP commands that went well "
              << textOf(marrowby::serviceLogPath()).count(QStringLiteral(": ok\n")) << std::endl;
}

} // namespace
} // namespace soak
