// Line segments of a recorded page, whether the document kept a line alone
// or merged it into a polyline with its neighbours.
#pragma once

#include "platform/draw/RecordingSurface.h"

#include <QString>

#include <cmath>
#include <vector>

namespace reporttest {

struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    draw::Color color = 0;
    int style = 0;
};

inline std::vector<Segment> segments(const draw::RecordingSurface &page)
{
    std::vector<Segment> out;
    for (const auto &op : page.ops()) {
        if (const auto *l = std::get_if<draw::LineOp>(&op)) {
            out.push_back({l->x1, l->y1, l->x2, l->y2, l->color, l->state.drawStyle});
        } else if (const auto *p = std::get_if<draw::PolylineOp>(&op)) {
            QPointF from = p->from;
            for (const QPointF &to : p->points) {
                out.push_back({from.x(), from.y(), to.x(), to.y(), p->color, p->state.drawStyle});
                from = to;
            }
        }
    }
    return out;
}

// Every coordinate and text of the page is finite and shows no "nan" or "inf".
inline bool allFinite(const draw::RecordingSurface &page)
{
    for (const Segment &s : segments(page))
        if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) ||
            !std::isfinite(s.y2))
            return false;
    for (const auto &c : page.marks())
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return false;
    for (const auto &t : page.texts()) {
        if (!std::isfinite(t.x) || !std::isfinite(t.y))
            return false;
        const QString s = t.text.toLower();
        if (s.contains(QLatin1String("nan")) || s.contains(QLatin1String("inf")))
            return false;
    }
    return true;
}

} // namespace reporttest
