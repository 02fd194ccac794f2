#pragma once
// Texts of a written page that stand over its lines or over one another:
// the words as a reader of the PDF finds them (pdftotext's word boxes) and
// the lines and box edges as the page recorded them, both in points from
// the sheet's top left.

#include "platform/print/PdfReadBack.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <variant>
#include <vector>

namespace pdfcheck {

struct Segment {
    double x1, y1, x2, y2;
};

// Every line, polyline piece and box edge of a recorded page (twips from the
// printable origin), moved by the page's margins into points of the sheet.
inline std::vector<Segment> pageLines(const print::Page &page)
{
    constexpr double TwipsPerPoint = 20;
    const auto pt = [&](double x, double y) {
        return QPointF((page.marginLeft + x) / TwipsPerPoint, (page.marginTop + y) / TwipsPerPoint);
    };
    std::vector<Segment> out;
    const auto add = [&](QPointF a, QPointF b) { out.push_back({a.x(), a.y(), b.x(), b.y()}); };
    for (const draw::Op &op : page.recording->ops()) {
        if (const auto *l = std::get_if<draw::LineOp>(&op)) {
            add(pt(l->x1, l->y1), pt(l->x2, l->y2));
        } else if (const auto *p = std::get_if<draw::PolylineOp>(&op)) {
            QPointF from = p->from;
            for (const QPointF &to : p->points) {
                add(pt(from.x(), from.y()), pt(to.x(), to.y()));
                from = to;
            }
        } else if (const auto *b = std::get_if<draw::BoxOp>(&op)) {
            const QPointF a = pt(b->x1, b->y1), c = pt(b->x2, b->y2);
            add(a, {c.x(), a.y()});
            add({c.x(), a.y()}, c);
            add(c, {a.x(), c.y()});
            add({a.x(), c.y()}, a);
        }
    }
    return out;
}

// Whether the segment passes through the word's box shrunk by `inset`
// points on every side (the box holds the font's whole ascent and descent).
inline bool crosses(const Segment &s, const Word &w, double inset)
{
    const double left = w.xMin + inset, right = w.xMax - inset, top = w.yMin + inset, bottom = w.yMax - inset;
    if (left >= right || top >= bottom)
        return false;
    // Clip the segment to the box (Liang-Barsky).
    double t0 = 0, t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {s.x1 - left, right - s.x1, s.y1 - top, bottom - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 < t1;
}

inline bool overlap(const Word &a, const Word &b, double inset)
{
    return a.xMin + inset < b.xMax - inset && b.xMin + inset < a.xMax - inset && a.yMin + inset < b.yMax - inset &&
           b.yMin + inset < a.yMax - inset;
}

// One line per word of page `pageIndex` (0-based) that is a word of one of
// `texts` and that a line crosses or another word overlaps; empty when they
// all stand clear.
inline QStringList clashes(const std::vector<Word> &words, const std::vector<Segment> &lines, int pageIndex,
                           const QStringList &texts, double inset = 0.5)
{
    QStringList out;
    const auto watched = [&](const Word &w) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const QString &t) { return t.split(QLatin1Char(' ')).contains(w.text); });
    };
    for (const Word &w : words) {
        if (w.page != pageIndex || !watched(w))
            continue;
        for (const Segment &s : lines)
            if (crosses(s, w, inset))
                out << QStringLiteral("\"%1\" crossed by the line (%2, %3)-(%4, %5)")
                           .arg(w.text).arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2);
        for (const Word &other : words)
            if (&other != &w && other.page == pageIndex && overlap(w, other, inset))
                out << QStringLiteral("\"%1\" over \"%2\"").arg(w.text, other.text);
    }
    return out;
}

}  // namespace pdfcheck
