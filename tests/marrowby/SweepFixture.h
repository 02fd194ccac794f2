/*
 * Gives each test a known starting state, lets it store event files and call rows, and reads back
 * what the sweep left on disk. A test makes folders with makeFolder, fills them with writeWaveform
 * or writeBar, passes the call rows to writeDatabase and then runs sweep, which reports to the
 * fixture's own view. SetUp resets process-wide globals first, because one test's values would
 * otherwise reach the next. The writing helpers use ASSERT_TRUE, which leaves only the helper, so
 * the test itself goes on after a failed write.
 */
#pragma once
// What the sweep's tests share: a sandbox whose drive "C:" holds location folders of
// fixture events stored through the library, a call database made by the call-database
// library (call records, customers, locations), a recording window, and readers of the
// folders' results.
#include "tests/marrowby/CallDatabase.h"

#include "marrowby/Globals.h"
#include "marrowby/LocationList.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/Sweep.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace marrowby::test {

namespace fx = vxfile::fixture;

// The sweep's window: what it was told, in order.
class RecordingView : public ServiceView {
public:
    QStringList statuses, pdfNames;
    std::vector<bool> controls, countdown;
    std::vector<std::pair<bool, QString>> alarms;
    void showPdfName(const QString &path) override { pdfNames << path; }
    void showProgress(int) override {}
    void showStatus(const QString &text, std::uint32_t) override { statuses << text; }
    void enableSweepControls(bool on) override { controls.push_back(on); }
    void enableCountdown(bool on) override { countdown.push_back(on); }
    void showAlarmOutcome(bool sent, const QString &tooltip) override
    {
        alarms.emplace_back(sent, tooltip);
    }
};

// The constructor is not explicit, so a braced code alone makes a customer without name or
// addresses. Units are no constructor argument: a metric customer sets the field afterwards.
struct Customer {
    Customer(QString code, QString name = {}, QString email1 = {}, QString email2 = {},
             QString email3 = {})
        : code(std::move(code)), name(std::move(name)), email1(std::move(email1)),
          email2(std::move(email2)), email3(std::move(email3))
    {}
    QString code, name, email1, email2, email3, units = QStringLiteral("IN");
};

// A file that can't be opened reads as empty, so two missing files compare equal; check for
// existence or content where that matters.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden files are listed because temporary names may begin with a dot. A folder that doesn't
// exist gives an empty list, and subfolders are left out.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A waveform ("0A", or type) or bar-graph event stored as name in folder.
inline void writeWaveform(const QString &folder, const QString &name, int number,
                          std::uint8_t type = 0x0A, fx::Kind kind = fx::Kind::Vxz,
                          const std::string &serial = "VX3-10421")
{
    fx::WaveformSpec spec;
    spec.serial = serial;
    spec.eventType = type;
    spec.eventNumber = std::uint16_t(number);
    spec.extraSamples = 0;
    spec.recordSeconds = 1;
    ASSERT_TRUE(fx::writeFile((folder + QLatin1Char('/') + name).toStdString(),
                              fx::encode(fx::makeWaveform(spec), kind)));
}

inline void writeBar(const QString &folder, const QString &name, int number)
{
    fx::BarSpec spec;
    spec.eventNumber = std::uint16_t(number);
    ASSERT_TRUE(fx::writeFile((folder + QLatin1Char('/') + name).toStdString(),
                              fx::encode(fx::makeBarGraph(spec), fx::Kind::Vxz)));
}

inline void writeText(const QString &path, const QByteArray &bytes)
{
    // Makes the parent folder first, so a test can place a file in WWW before a sweep has made
    // that folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QString logText()
{
    return QString::fromUtf8(fileBytes(serviceLogPath()));
}

class SweepCase : public ::testing::Test {
public:
    // googletest builds a new fixture object for each test, so the lists start empty, but several
    // sweeps in one test add to the same lists.
    RecordingView view;

    void SetUp() override
    {
        QDir().mkpath(platform::fs::Paths::programFolder());
        texts::setTableLanguage(texts::Language::English);
        Program_Folder = DNPath = platform::fs::Paths::programFolder();
        SMSPath.clear();
        Site_Code.clear();
        File_Locations.clear();
        // The whole cache is emptied before the fields below are set, so a field that one test
        // changed, such as FreqPlot, does not last into the next.
        Settings_Cache = {};
        Settings_Cache.Units = QStringLiteral("IN");
        Settings_Cache.Print_Mode = QStringLiteral("Portrait");
        Settings_Cache.Print_VS = QStringLiteral("Y");
        Units = QStringLiteral("IN");
        Vel_Factor = 1;
    }

    // A location folder "C:\SITES\<name>" made on the sandbox's drive; its local path.
    static QString makeFolder(const QString &name)
    {
        // The sandbox root stands for drive C:, so C:\SITES\North is the folder SITES/North under
        // the root.
        const QString local = platform::fs::Paths::root() + QStringLiteral("/SITES/") + name;
        QDir().mkpath(local);
        return local;
    }
    static QString windowsFolder(const QString &name)
    {
        return QStringLiteral("C:\\SITES\\") + name;
    }

    // The call database: the call rows, the customers and one Locations row per path.
    static void writeDatabase(const std::vector<CallRow> &rows,
                              const std::vector<Customer> &customers = {},
                              const QStringList &locationPaths = {})
    {
        writeCallDatabase(rows);
        platform::db::Database db;
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
        // Both tables are emptied so that they hold just the rows passed in, also when a test
        // calls this again between two sweeps.
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Customers")));
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Locations")));
        for (const Customer &c : customers)
            ASSERT_TRUE(db.execute(
                QStringLiteral("INSERT INTO Customers (CustCode, CustName, CustEmail, CustEmail2, "
                               "CustEmail3, CustINMM) VALUES (?, ?, ?, ?, ?, ?)"),
                {c.code, c.name, c.email1, c.email2, c.email3, c.units}));
        // Each path starts at NONE, so another value later shows a stamp, and writing the database
        // again clears the earlier stamp.
        for (const QString &p : locationPaths)
            ASSERT_TRUE(db.execute(
                QStringLiteral("INSERT INTO Locations (LocPath, LastMod) VALUES (?, 'NONE')"),
                {p}));
    }

    // Pass the path spelled as it was given to writeDatabase. A failed open is an EXPECT because
    // ASSERT_TRUE can't be used in a function that returns a value.
    static QString lastMod(const QString &locPath)
    {
        platform::db::Database db;
        EXPECT_TRUE(db.open(calldb::databasePath(), false));
        return db
            .scalar(QStringLiteral("SELECT LastMod FROM Locations WHERE LocPath = ?"), {locPath})
            .toString();
    }

    // A call row of a folder with its customer and levels.
    static CallRow location(const QString &folder, const QString &cust = QStringLiteral("ACME"),
                            const QString &notifications = QStringLiteral("E"),
                            const QString &ppv = QStringLiteral("NONE"),
                            const QString &air = QStringLiteral("NONE"))
    {
        return {{QStringLiteral("GraphFolder"), folder},
                {QStringLiteral("CustCode"), cust},
                {QStringLiteral("Notifications"), notifications},
                {QStringLiteral("NotifPPV"), ppv},
                {QStringLiteral("NotifAir"), air}};
    }

    void sweep() { Serve_Files(view); }
};

} // namespace marrowby::test
