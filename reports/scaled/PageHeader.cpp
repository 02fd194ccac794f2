/*
 * Draws the parts around a scaled page's content, the maker line and the titled frame, and builds
 * the event line's text. Wording comes from the module's captions, settings and event header, and
 * positions from the ShellLayout. drawTitleAndFrame measures the title after drawing it, so the
 * gap in the frame follows the customer's name.
 */
#include "reports/scaled/PageHeader.h"

#include "reports/scaled/PageFormats.h"
#include "reports/scaled/TextRows.h"

#include "reports/PageStart.h"

#include "common/EventRecord.h"
#include "texts/TextNumbers.h"

namespace reports {

namespace {

using namespace texts; // the text numbers (texts/TextNumbers.h)

} // namespace

QString reportTitle(const ReportModule &module)
{
    const PageInputs &in = module.inputs();
    return in.settings->Customer_Name + QStringLiteral(" - ") + in.caption(TextReport);
}

QString eventLineText(const ReportModule &module, const QString &date)
{
    const PageInputs &in = module.inputs();
    const common::EventHeader &h = module.event().header();
    // No blank is added around the "at" caption, so its spacing must come from the caption text
    // itself.
    return date + in.caption(TextAt) + h.Event_Time + QLatin1Char(' ') +
           in.caption(TextEventNumber) + QLatin1Char(' ') +
           QString::number(eventNumber(h.Event_Number));
}

void drawMakerLine(ScaledPage &page, const ShellLayout &layout)
{
    drawRows(page, {{false, layout.makerX, layout.makerY, RowCentring::None, layout.makerFont,
                     RowColour::Current, [] { return MakerText; }}});
}

void drawTitleAndFrame(ScaledPage &page, const ShellLayout &layout)
{
    const QString title = reportTitle(page.module());
    drawRows(page, {{false, 0, layout.titleY, RowCentring::OnPage, layout.titleFont,
                     RowColour::DarkBlue, [&title] { return title; }}});
    const double w = page.textWidth(title); // the title font is still in force
    const double centre = page.scaleWidth() / 2;
    page.chooseColour(0);
    page.setPen(layout.frameWidth);
    const double top = layout.frameTop, bottom = layout.frameBottom;
    const double left = layout.frameLeft, right = layout.frameRight;
    // On a scale 100 wide, a title 30 wide with a gap of 1 leaves the top edge open from 34 to 66.
    page.line(left, top, centre - w / 2 - layout.titleGap, top);
    page.line(right, top, centre + w / 2 + layout.titleGap, top);
    page.line(left, top, left, bottom);
    page.line(left, bottom, right, bottom);
    page.line(right, top, right, bottom);
}

} // namespace reports
