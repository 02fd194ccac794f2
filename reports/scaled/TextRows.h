#pragma once
// Text rows: a text block of a scaled page as a table. Each row has its
// place (a position, or the next line after the row before), a centring
// rule, its whole font state, a colour role and a function giving its text
// at drawing time. Rows are drawn in order and each sets its font and colour
// itself, so no row inherits the state a row before it left. A row whose
// text function gives an empty text is skipped: a "next line" row after it
// follows the last row drawn.

#include "reports/scaled/ScaledPage.h"

#include <functional>
#include <vector>

namespace reports {

enum class RowColour {
    Current, // no colour chosen: the surface's colour
    Black,
    Longitudinal, // the channel colours of the page values
    Transverse,
    Vertical,
    Air,      // black
    DarkBlue, // with colour on, else black
    DarkRed,
    LimeGreen,
};

enum class RowCentring {
    None,   // the text's left edge at x
    OnPage, // centred on the page: x = scale width / 2 - width / 2
    OnX,    // centred on x
};

struct TextRow {
    bool nextLine = false; // at x, one line of the row before's font below it
    double x = 0, y = 0;
    RowCentring centring = RowCentring::None;
    PageFont font;
    RowColour colour = RowColour::Black;
    std::function<QString()> text; // empty text: the row is not drawn
    // > 0: the line (a column border, the frame) the text must end before;
    // a longer text is shrunk the least that mends it (shrinkToFit).
    double endsBefore = 0;
};

// The colour of a role on this page: channel colours and dark blue, dark red
// and lime green only with colour on; black otherwise.
draw::Color rowColour(const PageValues &values, RowColour role);

void drawRows(ScaledPage &page, const std::vector<TextRow> &rows);

// A row of a fixed text with its left edge at (x, y).
TextRow textAt(double x, double y, const PageFont &font, const QString &text,
               RowColour colour = RowColour::Black);
// A row of a fixed text with its left edge at (x, y), shrunk where it would
// reach the line at `endsBefore`.
TextRow textWithin(double x, double y, const PageFont &font, const QString &text, double endsBefore,
                   RowColour colour = RowColour::Black);
// A row of a fixed text centred on the page at y.
TextRow textCentred(double y, const PageFont &font, const QString &text);

} // namespace reports
