/*
 * Carries the settings window's values between the Configuration row, a ConfigRow in memory and
 * the program-wide Settings_Cache. Two lists that pair a column name with a ConfigRow member drive
 * both reading and writing, so a text field added to a list is handled in both directions. Loading
 * opens the database here, while saving hands an ordered value list to writeConfiguration. Neither
 * of them touches Settings_Cache; that takes a separate call of cacheConfigRow.
 */
#include "quillon/startup/ConfigFields.h"

#include "quillon/startup/ConfigDatabase.h"
#include "quillon/startup/GetDefaults.h"

#include "common/SettingsCache.h"
#include "platform/db/Database.h"
#include "platform/vb/Convert.h"

namespace startup {

using platform::db::Database;
using platform::db::Recordset;

namespace {

// The column name is kept apart from the member because the two can differ: the column "Customer
// Name" holds a space, the member Customer_Name an underscore.
struct FieldRef {
    const char *name;
    QString ConfigRow::*member;
};

// Text fields in the order OK writes them; DisplayTime is written between
// FilePath and VXType.
const std::vector<FieldRef> &textFieldsBeforeDisplayTime()
{
    // DisplayTime cannot stand in this list, since the member pointer accepts QString members only
    // and DisplayTime is a bool. That is why the fields are split into two lists around it.
    static const std::vector<FieldRef> list = {
        {"comType", &ConfigRow::comType},
        {"comPort", &ConfigRow::comPort},
        {"comSpeed", &ConfigRow::comSpeed},
        {"TDelay", &ConfigRow::TDelay},
        {"CDelay", &ConfigRow::CDelay},
        {"RedialNum", &ConfigRow::RedialNum},
        {"RedialMin", &ConfigRow::RedialMin},
        {"Customer Name", &ConfigRow::Customer_Name},
        {"Customer Phone", &ConfigRow::Customer_Phone},
        {"Print Mode", &ConfigRow::Print_Mode},
        {"Color", &ConfigRow::Color},
        {"Print_VS", &ConfigRow::Print_VS},
        {"Graphs", &ConfigRow::Graphs},
        {"Units", &ConfigRow::Units},
        {"FilePath", &ConfigRow::FilePath},
    };
    return list;
}

const std::vector<FieldRef> &textFieldsAfterDisplayTime()
{
    static const std::vector<FieldRef> list = {
        {"VXType", &ConfigRow::VXType}, {"Terminal", &ConfigRow::Terminal},
        {"DLang", &ConfigRow::DLang},   {"FreqPlot", &ConfigRow::FreqPlot},
        {"DDD", &ConfigRow::DDD},
    };
    return list;
}

QString textOf(const Recordset &rs, const char *field)
{
    // A field without a value stays a null QString, so the caller can still tell it from a stored
    // empty text.
    const QVariant v = rs.value(QString::fromUtf8(field));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool readConfigRow(ConfigRow &row, QString *error)
{
    Database db;
    if (!openConfigDatabase(db, error))
        return false;
    Recordset rs = db.openTable(QString::fromUtf8(ConfigurationTable));
    // An unopened table and an empty one end here alike, before any member of row has been
    // assigned.
    if (!rs.isOpen() || rs.Eof())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The table Configuration holds no row"),
                                         rs.lastError()));
    rs.MoveFirst();
    for (const auto *list : {&textFieldsBeforeDisplayTime(), &textFieldsAfterDisplayTime()})
        for (const FieldRef &f : *list)
            row.*f.member = textOf(rs, f.name);
    const QVariant shown = rs.value(QStringLiteral("DisplayTime"));
    row.DisplayTime = !shown.isNull() && shown.toBool();
    return true;
}

std::vector<std::pair<QString, QVariant>> configWriteList(const ConfigRow &row)
{
    std::vector<std::pair<QString, QVariant>> out;
    // The three steps fix the write order: first list, DisplayTime, second list. Moving an entry
    // within a list moves it in the write as well.
    for (const FieldRef &f : textFieldsBeforeDisplayTime())
        out.emplace_back(QString::fromUtf8(f.name), row.*f.member);
    out.emplace_back(QStringLiteral("DisplayTime"), row.DisplayTime);
    for (const FieldRef &f : textFieldsAfterDisplayTime())
        out.emplace_back(QString::fromUtf8(f.name), row.*f.member);
    return out;
}

bool saveConfigRow(const ConfigRow &row, QString *error)
{
    return writeConfiguration(configWriteList(row), error);
}

void cacheConfigRow(const ConfigRow &row)
{
    // The fields are copied one by one, not through the lists, so a new field needs its own line
    // here. Terminal and DDD are not copied.
    common::SettingsCache &c = common::Settings_Cache;
    c.comType = row.comType;
    c.comPort = row.comPort;
    c.comSpeed = row.comSpeed;
    c.Units = row.Units;
    c.Graphs = row.Graphs;
    c.VXType = row.VXType;
    c.DLang = row.DLang;
    c.TDelay = row.TDelay;
    c.CDelay = row.CDelay;
    c.Customer_Name = row.Customer_Name;
    c.Customer_Phone = row.Customer_Phone;
    c.Print_Mode = row.Print_Mode;
    c.FreqPlot = row.FreqPlot;
    c.Color = row.Color;
    c.Print_VS = row.Print_VS;
    c.RedialNum = row.RedialNum;
    c.RedialMin = row.RedialMin;
    c.FilePath = row.FilePath;
    c.DisplayTime = row.DisplayTime;
}

int storedFlag(const char *key, int defaultValue)
{
    // The default travels as text because the store holds text. Val reads the leading number and
    // int drops a fraction, so a stored "2.7" gives 2.
    return int(vb::Val(startupSetting(key, QString::number(defaultValue))));
}

bool storeFlag(const char *key, int value)
{
    return saveStartupSetting(key, QString::number(value));
}

} // namespace startup
