#pragma once
// The one rule of the page tests for texts that stand over a page's lines
// or over one another: the words as a reader of the PDF finds them
// (pdftotext's word boxes) against each other and against the lines and box
// edges as the page recorded them, both in points from the sheet's top left.

#include "platform/draw/PainterSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/PdfReadBack.h"
#include "platform/print/PdfSink.h"
#include "platform/print/PrintPreview5.h"

#include <QFile>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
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

// Where a word stands: pdftotext's box spans its font's whole ascent and
// descent. A line clashes with the box less half a point on every side.
// Another word clashes with its ink: the box less its top fifth (above the
// capitals and ascenders), half a point at either end and, for a word
// without a descending glyph, the descent under its baseline. Two inks clash
// when they overlap by more than InkSlack both ways: a descender may not
// reach into the capitals of the line under it (lines set close may meet
// with their ascent, and the title's descenders come 0.43 pt towards the
// telephone line under it).
constexpr double InkSlack = 0.45;
constexpr double DescentOfBox = 0.196; // the fonts' descent, of the box's height

struct Area {
    double left, top, right, bottom;
};

inline Area lineArea(const Word &w)
{
    return {w.xMin + 0.5, w.yMin + 0.5, w.xMax - 0.5, w.yMax - 0.5};
}

inline bool descends(const QString &text)
{
    static const QString descending = QStringLiteral("gjpqy\u00e7Q,;()[]{}|@");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return descending.contains(c); });
}

inline Area ink(const Word &w)
{
    const double h = w.yMax - w.yMin;
    return {w.xMin + 0.5, w.yMin + 0.2 * h, w.xMax - 0.5,
            w.yMax - (descends(w.text) ? 0 : DescentOfBox * h)};
}

// Whether the segment passes through the area (Liang-Barsky clipping).
inline bool crosses(const Segment &s, const Area &c)
{
    if (c.left >= c.right || c.top >= c.bottom)
        return false;
    // Most of a page's strokes lie wholly to one side of a word: told apart at once.
    if (std::max(s.x1, s.x2) < c.left || std::min(s.x1, s.x2) > c.right ||
        std::max(s.y1, s.y2) < c.top || std::min(s.y1, s.y2) > c.bottom)
        return false;
    double t0 = 0, t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {s.x1 - c.left, c.right - s.x1, s.y1 - c.top, c.bottom - s.y1};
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

inline bool overlap(const Area &a, const Area &b)
{
    return std::min(a.right, b.right) - std::max(a.left, b.left) > InkSlack &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > InkSlack;
}

inline QString where(const Word &w)
{
    return QStringLiteral("\"%1\" (%2, %3)")
        .arg(w.text)
        .arg(w.xMin, 0, 'f', 1)
        .arg(w.yMin, 0, 'f', 1);
}

// One line per word of page `pageIndex` (0-based) that a line crosses (the
// first such line) and per word that overlaps it, of the words of `texts` (every word when empty);
// empty when they all stand clear.
inline QStringList clashes(const std::vector<Word> &words, const std::vector<Segment> &lines,
                           int pageIndex, const QStringList &texts = {})
{
    const auto watched = [&](const Word &w) {
        return texts.isEmpty() || std::any_of(texts.begin(), texts.end(), [&](const QString &t) {
                   return t.split(QLatin1Char(' ')).contains(w.text);
               });
    };
    std::vector<const Word *> onPage;
    for (const Word &w : words)
        if (w.page == pageIndex && !w.text.trimmed().isEmpty())
            onPage.push_back(&w);
    QStringList out;
    for (std::size_t i = 0; i < onPage.size(); ++i) {
        const Word &w = *onPage[i];
        if (!watched(w))
            continue;
        const Area box = lineArea(w), inked = ink(w);
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const Segment &s) { return crosses(s, box); });
        if (line != lines.end())
            out << where(w) + QStringLiteral(" crossed by the line (%1, %2)-(%3, %4)")
                                  .arg(line->x1, 0, 'f', 1)
                                  .arg(line->y1, 0, 'f', 1)
                                  .arg(line->x2, 0, 'f', 1)
                                  .arg(line->y2, 0, 'f', 1);
        for (std::size_t j = 0; j < onPage.size(); ++j) {
            const Word &other = *onPage[j];
            // a pair of watched words is told once
            if (j != i && (j > i || !watched(other)) && overlap(inked, ink(other)))
                out << where(w) + QStringLiteral(" over ") + where(other);
        }
    }
    return out;
}

// A document's pages each on a PDF sheet of its own size, without margins:
// a preview's picture as the window shows it (its page units span the
// picture's twips, its fonts keep their points), where the paper's PDF
// would stretch the sheet to the paper.
struct SheetSurface : draw::PainterSurface {
    using PainterSurface::PainterSurface;
    using PainterSurface::setSizeTwips;
};

inline bool writeAtSheetSize(const print::Pages &pages, const QString &pdf)
{
    QPdfWriter writer(pdf);
    constexpr double TwipsPerPoint = 20;
    std::unique_ptr<SheetSurface> surface;
    for (const print::Page &page : pages.pages) {
        const QPageLayout layout(
            QPageSize(QSizeF(page.widthTwips / TwipsPerPoint, page.heightTwips / TwipsPerPoint),
                      QPageSize::Point),
            QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
        if (!writer.setPageLayout(layout) || (surface && !writer.newPage()))
            return false;
        if (!surface) {
            surface = std::make_unique<SheetSurface>(&writer, page.widthTwips, page.heightTwips);
            if (!surface->begin())
                return false;
        }
        surface->setSizeTwips(page.widthTwips, page.heightTwips);
        surface->ScaleDefault();
        page.recording->replay(*surface);
    }
    if (surface)
        surface->end();
    return surface != nullptr;
}

// How a document reaches its PDF: on the paper as printed, or each page at
// its sheet's own size as a preview's picture shows it.
enum class Sheet { Paper, Picture };

// The clashes of a document's pages, written to a PDF of its own (kept as
// PAGE_PDF_KEEP + tag + ".pdf" when that variable names a path stem, to look
// at), each entry led by its page's number; a PDF that cannot be written is
// one entry.
inline QStringList documentClashes(const print::Pages &pages, const QString &tag,
                                   const QStringList &texts = {}, Sheet sheet = Sheet::Paper)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    if (!(sheet == Sheet::Paper ? print::writePdf(pages, pdf).ok : writeAtSheetSize(pages, pdf)))
        return {QStringLiteral("the PDF could not be written")};
    if (const QByteArray keep = qgetenv("PAGE_PDF_KEEP"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + tag + QStringLiteral(".pdf"));
    const std::vector<Word> read = words(pdf);
    QStringList out;
    for (std::size_t p = 0; p < pages.pages.size(); ++p)
        for (const QString &c : clashes(read, pageLines(pages.pages[p]), int(p), texts))
            out << QStringLiteral("page %1: ").arg(p + 1) + c;
    return out;
}

} // namespace pdfcheck
