// The standards chart tests' helpers: a standards database of the test's
// own (a real SQLite file), and the drawn segments of a recorded page.
#pragma once

#include "platform/db/Database.h"
#include "platform/draw/RecordingSurface.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace reporttest {

struct StandardRow {
    int index;
    double frq, amp;
};

// A fresh standards file at `path`: BOMTITLES with the rows (BOMDEX,
// BOMSTAND, BOMTITLE) and the point tables "BOMSET 1" to "BOMSET 3" with the
// rows of each numbered line.
inline void writeStandards(const QString &path,
                           std::initializer_list<std::tuple<int, QString, QString>> titles,
                           std::initializer_list<std::pair<int, std::vector<StandardRow>>> lines)
{
    using platform::db::FieldType;
    QFile::remove(path);
    platform::db::Database db;
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(db.createTable("BOMTITLES", {{"BOMDEX", FieldType::Long, 0, {}},
                                             {"BOMSTAND", FieldType::Text, 50, {}},
                                             {"BOMTITLE", FieldType::Text, 255, {}}}));
    for (const auto &[dex, key, title] : titles)
        ASSERT_TRUE(db.execute("INSERT INTO \"BOMTITLES\" VALUES (?, ?, ?)", {dex, key, title}));
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(db.createTable(QStringLiteral("BOMSET %1").arg(n),
                                   {{"Index", FieldType::Long, 0, {}},
                                    {"FRQ", FieldType::Double, 0, {}},
                                    {"AMP", FieldType::Double, 0, {}}}));
    for (const auto &[line, rows] : lines)
        for (const StandardRow &r : rows)
            ASSERT_TRUE(
                db.execute(QStringLiteral("INSERT INTO \"BOMSET %1\" VALUES (?, ?, ?)").arg(line),
                           {r.index, r.frq, r.amp}));
}

// Every drawn segment of a page, whether recorded as a line or within a
// polyline.
inline std::vector<draw::LineOp> drawnSegments(const draw::RecordingSurface &page)
{
    std::vector<draw::LineOp> out = page.lines();
    for (const auto &p : page.polylines()) {
        QPointF from = p.from;
        for (const QPointF &to : p.points) {
            out.push_back({from.x(), from.y(), to.x(), to.y(), p.color, p.state, p.scale});
            from = to;
        }
    }
    return out;
}

} // namespace reporttest
