#pragma once
// Page geometry shared by every report block: the usable page and the
// centring rules. Positions are fractions of the usable width W and height H,
// from the printable origin, x to the right and y downwards.

#include "platform/print/PageDoc.h"

#include <QString>
#include <QStringList>

namespace reports {

struct UsableSize {
    double Usable_Width = 0;
    double Usable_Height = 0;
};

// Portrait PrintWidth x 0.95 and PrintHeight x 0.9; landscape 0.9 and 0.95.
UsableSize usablePortrait(const print::PageDoc &doc);
UsableSize usableLandscape(const print::PageDoc &doc);

// The fractional centring rule: s is measured as "(" & s & ")", the half
// width is divided by PageWidth and scaled by W: x = W * (cx - TW / 2 / PageWidth).
double centredX(const print::PageDoc &doc, double W, double cx, const QString &s);
double centredY(const print::PageDoc &doc, double H, double cy, const QString &s);
// Absolute centring on the usable width: x = W / 2 - TW("(" & s & ")") / 2.
double absoluteCentredX(const print::PageDoc &doc, double W, const QString &s);
// Cell centring of the landscape tables: the fractional rule with the cell
// centre cx moved right by xOffset twips (the shifted seismic table).
double cellCentredX(const print::PageDoc &doc, double W, double cx, double xOffset,
                    const QString &s);
// Writes s centred on (cx, cy) by the fractional rule.
void addCentredText(print::PageDoc &doc, double W, double H, double cx, double cy,
                    const QString &s);

// A text that would run over a column border or the frame is shrunk the
// least that mends it: the document's font size becomes the largest of the
// current one and the half-point steps below it (down to 6 points) at which
// s is at most `room` twips wide. Returns the size it had, to set back.
double shrinkToFit(print::PageDoc &doc, const QString &s, double room);
// The page frame's bottom line (drawTitleAndFrame), a fraction of H.
inline constexpr double PageFrameBottom = 0.99;
// The top `top` (twips) of the text s, or higher where s would stand on the
// page frame's bottom line: then it ends on it.
double clearOfFrameBottom(const print::PageDoc &doc, double H, double top, const QString &s);
// The landscape page start's blast box, 0.28 to 0.73 W, from 0.19 H to this.
inline constexpr double LandscapeBlastBoxBottom = 0.22;
// The room, a fraction of W, a text so fitted keeps from the line after it.
inline constexpr double LineClearance = 0.002;
// The font of the portrait bar page's right-hand column of lines, 0.015 H apart.
inline constexpr double RightColumnPoints = 9;

// Lines one under the other from (x W, top twips), each a text height below the one
// before, in the document's font brought down by half points (to 6 points) until the
// last ends above `bottom` (H); the font size is set back afterwards.
void addStackedLines(print::PageDoc &doc, double W, double H, const QStringList &lines, double x,
                     double top, double bottom);

// The six-character right-aligned label field of the chart axes: s padded
// with leading blanks to six characters; a longer text keeps its first six.
QString labelField(const QString &s);

} // namespace reports
