#include "marrowby/MainConfig.h"

#include "marrowby/Globals.h"

#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

namespace marrowby {

namespace {

constexpr int RegistryBufferBytes = 255;

// The field's text, null for Null; false when the row has no such field.
bool readField(const platform::db::Recordset &row, const char *field, QString &into)
{
    const QString name = QString::fromLatin1(field);
    if (!row.hasField(name))
        return false;
    into = row.text(name);
    return true;
}

} // namespace

MainConfigStatus Read_Main_Config()
{
    Settings_Cache = common::SettingsCache{};
    const QString path = platform::fs::Paths::join(platform::fs::Paths::fromWindows(Program_Folder),
                                                   QStringLiteral("KRPCONFIG.mdb"));
    platform::db::Database db;
    if (!db.open(path, /*create=*/false))
        return MainConfigStatus::NoFile;
    const QString table = db.tableName(QStringLiteral("Configuration"));
    if (table.isEmpty())
        return MainConfigStatus::NoTable;
    platform::db::Recordset row = db.openSelect(
        QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(platform::db::quoteIdentifier(table)));
    if (!row.isOpen() || row.Eof())
        return MainConfigStatus::NoRow;

    common::SettingsCache &c = Settings_Cache;
    if (!readField(row, "comType", c.comType))
        return MainConfigStatus::NoComType;
    c.comType.clear(); // read, not kept
    if (!readField(row, "Units", c.Units))
        return MainConfigStatus::NoUnits;
    if (!readField(row, "Graphs", c.Graphs))
        return MainConfigStatus::NoGraphs;
    // from here on a missing field is skipped and stays empty
    readField(row, "VXType", c.VXType);
    readField(row, "Customer Phone", c.Customer_Phone);
    readField(row, "Print Mode", c.Print_Mode);
    readField(row, "FreqPlot", c.FreqPlot);
    readField(row, "Color", c.Color);
    readField(row, "Print_VS", c.Print_VS);
    readField(row, "FilePath", c.FilePath);
    return MainConfigStatus::Ok;
}

QString Read_Registry_String(std::int32_t root, const QString &keyPath, const QString &valueName)
{
    if (root < HKEY_CLASSES_ROOT || root > HKEY_DYN_DATA)
        return {};
    const QString value = platform::settings::readRegistryString(root, keyPath, valueName);
    // the value with its terminating zero fits the 255-byte buffer, or reads as nothing
    if (value.toLocal8Bit().size() + 1 > RegistryBufferBytes)
        return {};
    return value;
}

} // namespace marrowby
