#pragma once
// English texts and a fresh settings cache for every test (the test main gives
// each case empty root, program and settings folders), and the configuration
// database helpers the tests share.

#include "quillon/startup/ConfigDatabase.h"
#include "texts/Texts.h"

#include "common/SettingsCache.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

namespace startuptest {

inline void emptyFolder(const QString &path)
{
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

inline QString workFile(const char *name)
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(), QString::fromUtf8(name));
}

inline QString setting(const char *key, const QString &def = QString())
{
    return platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                          QString::fromUtf8(key), def);
}

inline void saveSetting(const char *key, const QString &value)
{
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                    QString::fromUtf8(key), value);
}

// Runs SQL on the configuration database (created by the test).
inline void sql(const QString &statement, const QVariantList &params = {})
{
    QDir().mkpath(platform::fs::Paths::programFolder());
    platform::db::Database db;
    ASSERT_TRUE(db.open(startup::configDatabasePath(), true)) << db.lastError().toStdString();
    ASSERT_TRUE(db.execute(statement, params))
        << statement.toStdString() << ": " << db.lastError().toStdString();
}

inline QVariant scalar(const QString &statement, const QVariantList &params = {})
{
    platform::db::Database db;
    if (!db.open(startup::configDatabasePath(), false))
        return {};
    return db.scalar(statement, params);
}

// A number text written with a period, in the user's form.
inline QString userForm(const char *periodText)
{
    return QString::fromLatin1(periodText).replace('.', QLocale::system().decimalPoint());
}

// A configuration with a stored language, so no question comes up.
inline void configured(const char *vxType)
{
    ASSERT_TRUE(startup::Check_DB());
    sql(QStringLiteral("UPDATE Configuration SET DLang = 'English', VXType = ?"),
        {QString::fromUtf8(vxType)});
}

// A configuration file of an old release: only the columns every file has,
// one row, an address book with the old Phone column, no Headers, no Network.
inline void makeOldDatabase(const QString &graphs = QStringLiteral("SSS"),
                            const QVariant &optionEV = 0)
{
    sql(QStringLiteral(
        "CREATE TABLE Configuration (comType TEXT, comPort TEXT, comSpeed TEXT, optionEV INTEGER, "
        "Units TEXT, Graphs TEXT, VXType TEXT, Terminal TEXT, DLang TEXT, TDelay TEXT, "
        "CDelay TEXT, DDD TEXT)"));
    sql(QStringLiteral(
            "INSERT INTO Configuration VALUES ('Modem', '3', '19200', ?, 'MM', ?, 'VX300', 'ON', "
            "'French', '20', '2', '/data')"),
        {optionEV, graphs});
    sql(QStringLiteral(
        "CREATE TABLE \"KRP Addressbook\" (Company TEXT, Location TEXT, Phone TEXT)"));
    sql(QStringLiteral(
        "INSERT INTO \"KRP Addressbook\" VALUES ('Quarry A', 'North pit', '5551234'), "
        "('Quarry B', 'South pit', '5559876')"));
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts::setTableLanguage(texts::Language::English);
        common::Settings_Cache = common::SettingsCache{};
    }
};

} // namespace startuptest
