/*
 * Fills Settings_Cache at program start. Get_Defaults first lets Check_DB bring the database up to
 * date, because the reading relies on the columns it adds; it then repairs FilterT, copies the row
 * and the Folder setting, and asks for the language last. startupSetting and saveStartupSetting
 * tie the settings store to one application and section, and the other start-up code goes through
 * them too.
 */
#include "quillon/startup/GetDefaults.h"

#include "quillon/startup/ConfigDatabase.h"

#include "common/SettingsCache.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"

namespace startup {

using common::Settings_Cache;
using platform::db::Database;
using platform::db::Recordset;

QString startupSetting(const char *key, const QString &defaultValue)
{
    return platform::settings::GetSetting(QString::fromUtf8(SettingsApp),
                                          QString::fromUtf8(SettingsSection),
                                          QString::fromUtf8(key), defaultValue);
}

bool saveStartupSetting(const char *key, const QString &value)
{
    return platform::settings::SaveSetting(QString::fromUtf8(SettingsApp),
                                           QString::fromUtf8(SettingsSection),
                                           QString::fromUtf8(key), value);
}

namespace {

// A column's value as the database gives it: its text, a null text when the
// row holds no value, an empty (not null) text when the column is missing.
QString fieldText(const Recordset &rs, const char *field)
{
    const QString name = QString::fromUtf8(field);
    // The column is looked up first so that a missing one can be told from one that holds no
    // value.
    if (!rs.hasField(name))
        return QStringLiteral("");
    const QVariant v = rs.value(name);
    if (v.isNull())
        return QString();
    QString text = v.toString();
    // Null is kept for "no value" alone, so a value whose text comes out null is turned into an
    // empty text. The language question depends on this difference.
    return text.isNull() ? QStringLiteral("") : text;
}

// Yes/No column: False when it holds no value or cannot be read.
bool fieldBool(const Recordset &rs, const char *field)
{
    const QString name = QString::fromUtf8(field);
    if (!rs.hasField(name))
        return false;
    const QVariant v = rs.value(name);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // A flag may also arrive as text or as a number: "true" in any letter case and any number
    // other than 0, such as -1, count as True. Other text counts as False.
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (vb::IsNumeric(text))
        return vb::Val(text) != 0;
    return false;
}

// The copy step: the first row and the Folder setting into Settings_Cache;
// whether DLang holds no value through dlangNull.
bool readSettingsCache(QString *error, bool *dlangNull)
{
    // Cleared before the first possible return, so the caller has a defined value after a failure
    // too.
    if (dlangNull)
        *dlangNull = false;
    Database db;
    if (!openConfigDatabase(db, error))
        return false;
    const QString table = QString::fromUtf8(ConfigurationTable);
    // A missing table, an unreadable one and an empty one are tested separately so that each gets
    // its own message.
    if (!db.tableExists(table))
        return failWith(error, configDatabaseMessage(QStringLiteral(
                                   "The configuration database has no table Configuration")));
    Recordset rs = db.openTable(table);
    if (!rs.isOpen())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The table Configuration cannot be read"),
                                         rs.lastError()));
    if (rs.Eof())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The table Configuration holds no row")));
    rs.MoveFirst();

    // Every configuration row has these; without one the program cannot run.
    for (const char *field : {"comType", "comPort", "comSpeed", "optionEV", "Units", "Graphs"})
        if (!rs.hasField(QString::fromUtf8(field)))
            return failWith(error, configDatabaseMessage(
                                       QStringLiteral("The table Configuration has no field %1")
                                           .arg(QString::fromUtf8(field))));

    // All failure returns lie above this line, so a failed read leaves Settings_Cache as it was.
    // Keep new checks that can fail above it.
    common::SettingsCache &c = Settings_Cache;
    c.comType = fieldText(rs, "comType");
    c.comPort = fieldText(rs, "comPort");
    c.comSpeed = fieldText(rs, "comSpeed");
    c.Units = fieldText(rs, "Units");
    c.Graphs = fieldText(rs, "Graphs");

    // From here a field that cannot be read stays empty and the rest go on.
    c.Folder = startupSetting("Folder", QString::fromUtf8(DefaultFolder));
    c.VXType = fieldText(rs, "VXType");
    c.DLang = fieldText(rs, "DLang");
    c.TDelay = fieldText(rs, "TDelay");
    c.CDelay = fieldText(rs, "CDelay");
    c.Customer_Name = fieldText(rs, "Customer Name");
    c.Customer_Phone = fieldText(rs, "Customer Phone");
    c.Print_Mode = fieldText(rs, "Print Mode");
    c.FreqPlot = fieldText(rs, "FreqPlot");
    c.Color = fieldText(rs, "Color");
    c.Print_VS = fieldText(rs, "Print_VS");
    c.RedialNum = fieldText(rs, "RedialNum");
    c.RedialMin = fieldText(rs, "RedialMin");
    c.FilePath = fieldText(rs, "FilePath");
    c.DisplayTime = fieldBool(rs, "DisplayTime");

    // Only a DLang column without a value sets this. A missing column or a stored empty text gives
    // a text that is not null, and then no question is asked.
    if (dlangNull)
        *dlangNull = c.DLang.isNull();
    return true;
}

} // namespace

bool Get_Defaults(const std::function<void()> &askLanguage, QString *error)
{
    // Must come first: it creates a missing database file, whereas openConfigDatabase, used by the
    // read below, never does.
    if (!Check_DB(error))
        return false;
    // The result of the save is not looked at, so a settings store that cannot be written does not
    // stop the start.
    if (!vb::IsNumeric(startupSetting("FilterT", QStringLiteral("0"))))
        saveStartupSetting("FilterT", QStringLiteral("0"));
    bool askForLanguage = false;
    if (!readSettingsCache(error, &askForLanguage))
        return false;
    // By now the database and recordset of readSettingsCache are out of scope, so the callback
    // does not run while they are open. Calling an empty std::function would throw, hence the
    // second test.
    if (askForLanguage && askLanguage)
        askLanguage();
    return true;
}

} // namespace startup
