/*
 * Puts tables of text rows on a scaled page and builds the plain kinds of row such tables hold.
 * drawRows asks each row for its text at drawing time, then sets the font, shrinks, picks the
 * colour and places the text, in that order, because the widths used for shrinking and centring
 * depend on the font.
 */
#include "reports/scaled/TextRows.h"

#include "reports/PageGeometry.h"

namespace reports {

draw::Color rowColour(const PageValues &values, RowColour role)
{
    if (!values.colourOn)
        return 0;
    switch (role) {
    case RowColour::Longitudinal:
        return values.blue;
    case RowColour::Transverse:
        return values.red;
    case RowColour::Vertical:
        return values.green;
    case RowColour::DarkBlue:
        return draw::DarkBlue;
    case RowColour::DarkRed:
        return draw::DarkRed;
    case RowColour::LimeGreen:
        return draw::LimeGreen;
    default:
        return 0;
    }
}

void drawRows(ScaledPage &page, const std::vector<TextRow> &rows)
{
    for (const TextRow &row : rows) {
        // Calling an empty std::function throws, so a row without a text function counts as having
        // an empty text.
        const QString text = row.text ? row.text() : QString();
        if (text.isEmpty())
            continue;
        page.setFont(row.font);
        // The room runs from row.x whatever the centring, so the limit suits left-aligned rows: x
        // 14 with a limit of 40 leaves 26 units less the clearance.
        if (row.endsBefore > 0)
            shrinkToFit(page.doc(), text,
                        page.twipsX(row.endsBefore - row.x - LineClearance * page.scaleWidth()));
        if (row.colour != RowColour::Current)
            page.chooseColour(rowColour(page.values(), row.colour));
        double x = row.x;
        const double y = row.nextLine ? page.y() : row.y;
        if (row.centring == RowCentring::OnPage)
            x = page.scaleWidth() / 2 - page.textWidth(text) / 2;
        else if (row.centring == RowCentring::OnX)
            x -= page.textWidth(text) / 2;
        page.moveTo(x, y);
        page.print(text);
    }
}

TextRow textAt(double x, double y, const PageFont &font, const QString &text, RowColour colour)
{
    return {false, x, y, RowCentring::None, font, colour, [text] { return text; }};
}

TextRow textWithin(double x, double y, const PageFont &font, const QString &text, double endsBefore,
                   RowColour colour)
{
    TextRow row = textAt(x, y, font, text, colour);
    row.endsBefore = endsBefore;
    return row;
}

TextRow textCentred(double y, const PageFont &font, const QString &text)
{
    return {false, 0, y, RowCentring::OnPage, font, RowColour::Black, [text] { return text; }};
}

} // namespace reports
