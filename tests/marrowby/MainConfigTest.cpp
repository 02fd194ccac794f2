// The main program's settings as the service reads them, from KRPCONFIG
// files built here, and the registry read behind the App Paths lookup.
#include "marrowby/MainConfig.h"
#include "marrowby/Globals.h"

#include "platform/db/Database.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <optional>

using namespace marrowby;

namespace {

// fullRow() pairs these names with its values by position, so a change of order or number here
// needs the same change there.
const char *const Fields[] = {"comType",    "Units",    "Graphs", "VXType",   "Customer Phone",
                              "Print Mode", "FreqPlot", "Color",  "Print_VS", "FilePath"};

// The full row; a field mapped to nullopt is left out of the table, one
// mapped to a null QVariant holds Null.
using Row = std::map<QString, std::optional<QVariant>>;

Row fullRow()
{
    Row r;
    const char *const values[] = {"Serial",   "MM",   "NSN", "VX300", "555-0100",
                                  "Portrait", "USBM", "Y",   "N",     "YN"};
    for (std::size_t i = 0; i < std::size(Fields); ++i)
        r[QString::fromLatin1(Fields[i])] = QVariant(QString::fromLatin1(values[i]));
    return r;
}

// Each test has its own temporary directory, used both as the program folder and as the base of
// the user's settings, so it starts without a KRPCONFIG.mdb. build() writes that file and
// Read_Main_Config() reads it into the global Settings_Cache, which SetUp does not reset.
class MainConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        Program_Folder = dir.path();
    }
    QString configPath() const { return dir.path() + QStringLiteral("/KRPCONFIG.mdb"); }
    // Makes the file afresh with just the columns the row has, all of them text. With withRow
    // false the table is there but empty, which is how the NoRow status is reached.
    void build(const Row &row, bool withRow = true)
    {
        // A test may build several times; createTable would otherwise meet the table of the
        // previous case.
        QFile::remove(configPath());
        platform::db::Database db;
        ASSERT_TRUE(db.open(configPath()));
        std::vector<platform::db::FieldDef> defs;
        QStringList names, marks;
        QVariantList values;
        // The map runs in order of field name, not in the order of Fields. Names, marks and values
        // grow together in this loop, so each value still meets its own column.
        for (const auto &[name, value] : row) {
            // This tests whether the field is present at all. A null QVariant is present: it gets
            // its column and is stored as Null.
            if (!value)
                continue;
            defs.push_back({name, platform::db::FieldType::Text, 50, {}});
            // Names such as "Print Mode" contain a space and would break the INSERT unquoted.
            names << platform::db::quoteIdentifier(name);
            marks << QStringLiteral("?");
            values << *value;
        }
        ASSERT_TRUE(db.createTable(QStringLiteral("Configuration"), defs));
        if (withRow) {
            ASSERT_TRUE(
                db.execute(QStringLiteral("INSERT INTO `Configuration` (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                           values));
        }
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(MainConfigTest, ReadsTheRowAndReportsWhatIsMissing)
{
    struct Case {
        const char *name;
        std::function<void(Row &)> change;
        MainConfigStatus status;
    };
    // A missing Units, comType or Graphs column has a status of its own, while a missing FreqPlot
    // or a Null Print Mode still reads as Ok and leaves that setting empty.
    const Case cases[] = {
        {"full row", [](Row &) {}, MainConfigStatus::Ok},
        {"Print Mode null", [](Row &r) { r[QStringLiteral("Print Mode")] = QVariant(); },
         MainConfigStatus::Ok},
        {"no FreqPlot", [](Row &r) { r[QStringLiteral("FreqPlot")] = std::nullopt; },
         MainConfigStatus::Ok},
        {"no Units", [](Row &r) { r[QStringLiteral("Units")] = std::nullopt; },
         MainConfigStatus::NoUnits},
        {"no comType", [](Row &r) { r[QStringLiteral("comType")] = std::nullopt; },
         MainConfigStatus::NoComType},
        {"no Graphs", [](Row &r) { r[QStringLiteral("Graphs")] = std::nullopt; },
         MainConfigStatus::NoGraphs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Row row = fullRow();
        c.change(row);
        build(row);
        // The cache lives on between cases, so without this a read that never set Color could pass
        // on the "Y" of the case before.
        Settings_Cache.Color = QStringLiteral("left from before");
        EXPECT_EQ(Read_Main_Config(), c.status);
        if (c.status != MainConfigStatus::Ok)
            continue;
        const common::SettingsCache &s = Settings_Cache;
        EXPECT_EQ(s.Units, QLatin1String("MM"));
        EXPECT_EQ(s.Graphs, QLatin1String("NSN"));
        EXPECT_EQ(s.VXType, QLatin1String("VX300"));
        EXPECT_EQ(s.Customer_Phone, QLatin1String("555-0100"));
        EXPECT_EQ(s.Color, QLatin1String("Y"));
        EXPECT_EQ(s.Print_VS, QLatin1String("N"));
        EXPECT_EQ(s.FilePath, QLatin1String("YN"));
        EXPECT_TRUE(s.comType.isEmpty()); // read, not kept
        const bool nullMode = std::string(c.name) == "Print Mode null";
        EXPECT_EQ(s.Print_Mode, nullMode ? QString() : QStringLiteral("Portrait"));
        const bool noPlot = std::string(c.name) == "no FreqPlot";
        EXPECT_EQ(s.FreqPlot, noPlot ? QString() : QStringLiteral("USBM"));
    }
}

TEST_F(MainConfigTest, NoFileTableOrRowIsReportedAndNothingIsCreated)
{
    EXPECT_EQ(Read_Main_Config(), MainConfigStatus::NoFile);
    EXPECT_FALSE(QFile::exists(configPath()));

    {
        // The block closes this database before Read_Main_Config opens the same file. The table
        // has a Units column but the wrong name, so the name alone decides NoTable.
        platform::db::Database db;
        ASSERT_TRUE(db.open(configPath()));
        ASSERT_TRUE(
            db.createTable(QStringLiteral("Other"),
                           {{QStringLiteral("Units"), platform::db::FieldType::Text, 50, {}}}));
    }
    EXPECT_EQ(Read_Main_Config(), MainConfigStatus::NoTable);

    build(fullRow(), /*withRow=*/false);
    EXPECT_EQ(Read_Main_Config(), MainConfigStatus::NoRow);

    // a file that is no database
    QFile::remove(configPath());
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, just text of some length to look like a file");
    f.close();
    // A file that cannot be read as a database gets the same status as a missing one.
    EXPECT_EQ(Read_Main_Config(), MainConfigStatus::NoFile);
}

TEST_F(MainConfigTest, ReadingWritesNothing)
{
    build(fullRow());
    // The lambda closes the file before the read under test, and the bytes are compared whole
    // afterwards, so even a change that left the settings alone would show.
    const QByteArray before = [&] {
        QFile f(configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_EQ(Read_Main_Config(), MainConfigStatus::Ok);
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(MainConfigTest, RegistryStringRootsAndAppPaths)
{
    const QString key =
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dunmere.exe");
    EXPECT_EQ(Read_Registry_String(HKEY_LOCAL_MACHINE, key, QString()),
              QString()); // nothing recorded yet
    ASSERT_TRUE(platform::settings::recordInstalledAppPath(QStringLiteral("Dunmere"),
                                                           QStringLiteral("/opt/dunmere")));
    EXPECT_EQ(Read_Registry_String(HKEY_LOCAL_MACHINE, key, QString()),
              QLatin1String("/opt/dunmere"));
    // The value was recorded once, yet three different roots give it: the root is only checked for
    // being a known one. 0, the number after HKEY_DYN_DATA and 0x7FFFFFFF, just below
    // HKEY_CLASSES_ROOT, give an empty string.
    EXPECT_EQ(Read_Registry_String(HKEY_CLASSES_ROOT, key, QString()),
              QLatin1String("/opt/dunmere"));
    EXPECT_EQ(Read_Registry_String(HKEY_DYN_DATA, key, QString()), QLatin1String("/opt/dunmere"));
    EXPECT_EQ(Read_Registry_String(0, key, QString()), QString());
    EXPECT_EQ(Read_Registry_String(HKEY_DYN_DATA + 1, key, QString()), QString());
    EXPECT_EQ(Read_Registry_String(0x7FFFFFFF, key, QString()), QString());

    // a value of 254 bytes fits the buffer with its zero; 255 and 300 do not
    for (const int length : {254, 255, 300}) {
        // The slash counts towards the length: 254 is one slash and 253 letters, all ASCII, so
        // characters and bytes agree.
        const QString folder = QLatin1Char('/') + QString(length - 1, QLatin1Char('d'));
        ASSERT_TRUE(platform::settings::recordInstalledAppPath(QStringLiteral("Dunmere"), folder));
        // A value that is too long comes back empty, not cut short, so a caller never gets part of
        // a path.
        EXPECT_EQ(Read_Registry_String(HKEY_LOCAL_MACHINE, key, QString()),
                  length <= 254 ? folder : QString())
            << length;
    }
}
