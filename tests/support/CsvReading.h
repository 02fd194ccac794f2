// A CSV file as Python's csv module reads it (tests/support/csv_check.py):
// the row count, the field count of each row and chosen cells. The test
// target defines CSV_CHECK_SCRIPT, the script's path.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace testsupport {

struct CsvReading {
    int rows = -1;
    std::vector<int> fields;
    std::map<QString, QString> cells; // "row:col" -> text; a missing cell is absent
};

inline CsvReading readWithPython(const QString &path, const QStringList &cells = {})
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral(CSV_CHECK_SCRIPT), path} + cells);
    CsvReading r;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "csv_check.py failed: " << p.readAllStandardError().toStdString();
        return r;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.rows = o.value(QStringLiteral("rows")).toInt();
    for (const QJsonValue v : o.value(QStringLiteral("fields")).toArray())
        r.fields.push_back(v.toInt());
    const QJsonObject c = o.value(QStringLiteral("cells")).toObject();
    for (auto it = c.begin(); it != c.end(); ++it)
        if (!it.value().isNull())
            r.cells[it.key()] = it.value().toString();
    return r;
}

} // namespace testsupport
