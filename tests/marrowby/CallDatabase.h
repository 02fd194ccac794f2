#pragma once
// A call database for the service's tests: DUNMERE.mdb made by the call-database
// library in the program folder, its first record removed, then the rows a test gives.
#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace marrowby::test {

// One row: field name -> value (a null QVariant stores Null); unnamed fields take ""
// for GraphSerial (numbered) and Null otherwise.
using CallRow = std::map<QString, QVariant>;

inline void writeCallDatabase(const std::vector<CallRow> &rows)
{
    QDir().mkpath(platform::fs::Paths::programFolder());
    ASSERT_TRUE(calldb::Check_DB().ok);
    platform::db::Database db;
    ASSERT_TRUE(db.open(calldb::databasePath(), false));
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM \"Remote Tremlogs\"")));
    int n = 0;
    for (const CallRow &row : rows) {
        CallRow r = row;
        if (!r.count(QStringLiteral("GraphSerial")))
            r[QStringLiteral("GraphSerial")] = QStringLiteral("S%1").arg(++n);
        QStringList names, marks;
        QVariantList values;
        for (const auto &[name, value] : r) {
            names << platform::db::quoteIdentifier(name);
            marks << QStringLiteral("?");
            values << value;
        }
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO \"Remote Tremlogs\" (%1) VALUES (%2)")
                                   .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                               values));
    }
}

// Rows naming only their folders.
inline std::vector<CallRow> folderRows(const QStringList &folders)
{
    std::vector<CallRow> rows;
    for (const QString &f : folders)
        rows.push_back({{QStringLiteral("GraphFolder"), f}});
    return rows;
}

} // namespace marrowby::test
