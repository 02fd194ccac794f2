/*
 * Turns fractions of the usable page into twips and fits texts into limited room. Centring
 * measures the text in the document's current font, so the font must be set before a position is
 * asked for. The fitting functions lower that font in steps.
 */
#include "reports/PageGeometry.h"
#include "reports/PageStyle.h"

#include <algorithm>

namespace reports {

UsableSize usablePortrait(const print::PageDoc &doc)
{
    return {doc.PrintWidth() * 0.95, doc.PrintHeight() * 0.9};
}

UsableSize usableLandscape(const print::PageDoc &doc)
{
    return {doc.PrintWidth() * 0.9, doc.PrintHeight() * 0.95};
}

double centredX(const print::PageDoc &doc, double W, double cx, const QString &s)
{
    const double page = doc.PageWidth();
    // With no page width to divide by, the text starts at the centre point itself.
    if (page <= 0)
        return W * cx;
    // With W 9000, PageWidth 10000, cx 0.5 and a bracketed width of 1000, x is 4050;
    // absoluteCentredX would give 4000.
    return W * (cx - (doc.TextWidth(bracketed(s)) / 2.0) / page);
}

double centredY(const print::PageDoc &doc, double H, double cy, const QString &s)
{
    const double page = doc.PageHeight();
    if (page <= 0)
        return H * cy;
    return H * (cy - (doc.TextHeight(bracketed(s)) / 2.0) / page);
}

double absoluteCentredX(const print::PageDoc &doc, double W, const QString &s)
{
    return W / 2 - doc.TextWidth(bracketed(s)) / 2.0;
}

double cellCentredX(const print::PageDoc &doc, double W, double cx, double xOffset,
                    const QString &s)
{
    return centredX(doc, W, cx, s) + xOffset;
}

void addCentredText(print::PageDoc &doc, double W, double H, double cx, double cy, const QString &s)
{
    doc.AddTextAt(s, centredX(doc, W, cx, s), centredY(doc, H, cy, s));
}

double clearOfFrameBottom(const print::PageDoc &doc, double H, double top, const QString &s)
{
    return std::min(top, PageFrameBottom * H - doc.TextHeight(s));
}

double shrinkToFit(print::PageDoc &doc, const QString &s, double room)
{
    constexpr double Smallest = 6, Step = 0.5;
    const double was = doc.FontSize();
    // From 7.2 points the sizes run 6.7, 6.2, 6. A text still too wide at 6 stays so, and a font
    // already at 6 or below is unchanged.
    for (double size = was; size > Smallest && doc.TextWidth(s) > room;) {
        size = std::max(Smallest, size - Step);
        doc.setFontSize(size);
    }
    return was;
}

void addStackedLines(print::PageDoc &doc, double W, double H, const QStringList &lines, double x,
                     double top, double bottom)
{
    if (lines.isEmpty())
        return;
    constexpr double Smallest = 6, Step = 0.5;
    // top is already in twips, while bottom is a fraction of H.
    const double was = doc.FontSize(), room = bottom * H - top;
    // The first line's height stands for every line's.
    while (doc.FontSize() > Smallest && lines.size() * doc.TextHeight(lines.front()) > room)
        doc.setFontSize(std::max(Smallest, doc.FontSize() - Step));
    // Only the first line is placed; the others follow from the text position it leaves.
    doc.AddTextAt(lines.front(), x * W, top);
    for (qsizetype i = 1; i < lines.size(); ++i)
        doc.AddText(lines[i]);
    doc.setFontSize(was);
}

QString labelField(const QString &s)
{
    // The final true cuts longer texts, which would otherwise pass whole.
    return s.rightJustified(6, QLatin1Char(' '), true);
}

} // namespace reports
