#pragma once
// Text rules the Quillon report pages share (summary report, transcription).

#include "platform/print/PageDoc.h"

#include <QString>

namespace printing {

inline constexpr draw::Color TitleBlue = 9109504; // a title's dark blue: blue 139

inline void setPageFont(print::PageDoc &doc, double points, bool bold, bool italic)
{
    doc.setFontSize(points);
    doc.setFontBold(bold);
    doc.setFontItalic(italic);
}

// A text's measured width: with "(" and ")" around it; the parentheses are
// measured, not drawn.
inline double measuredWidth(const print::PageDoc &doc, const QString &text)
{
    return doc.TextWidth(QLatin1Char('(') + text + QLatin1Char(')'));
}

} // namespace printing
