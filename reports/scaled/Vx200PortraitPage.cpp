#include "reports/scaled/Vx200PortraitPage.h"

#include "reports/PageStyle.h"
#include "reports/StandardsChart.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200BlockTexts.h"

#include <exception>

namespace reports {

namespace {

// The portrait shell: maker line at (85, 1), title at y 3, frame (1, 5) to
// (99, 99) with width 3 (ShellLayout's values).
const ShellLayout PortraitShell{};

constexpr double PortraitUnits = 100;

// Set-up: the sheet, the page units and the page font.
void setUpPage(ScaledPage &page)
{
    print::PageDoc &doc = page.doc();
    doc.AddFirstPage(Vx200PageMargin, Vx200PageMargin, Vx200PageMargin, Vx200PageMargin);
    doc.setOrientation(print::OrientationPortrait);
    page.setScale(PortraitUnits, PortraitUnits);
}

void drawHeader(ScaledPage &page)
{
    drawMakerLine(page, PortraitShell);
    drawTitleAndFrame(page, PortraitShell);
}

// Fonts of the information band. Every row sets its own, so no style of a
// row before it (the telephone line's italic) stays in force.
const PageFont Telephone{8, false, true};
const PageFont Large{12, true, false};
const PageFont Plain10{10, false, false};
const PageFont Bold10{10, true, false};
const PageFont Plain11{11, false, false};
const PageFont Title12{12, true, false};

enum Heading {
    TextAmplitudes = 1190, TextTriggerToPeak = 1191, TextScalesTriggers = 1195, TextChargeDistance = 1196,
};

using C = RowColour;
using R = RowCentring;

TextRow at(double x, double y, const PageFont &font, const QString &text, RowColour colour = C::Black)
{
    return {false, x, y, R::None, font, colour, [text] { return text; }};
}

TextRow below(double x, const PageFont &font, const QString &text)
{
    return {true, x, 0, R::None, font, C::Black, [text] { return text; }};
}

// Telephone line, details, event line and the instrument lines; the rule
// at y 16 and the headings of the peak column.
void drawEventInformation(ScaledPage &page)
{
    const Vx200InfoTexts t = vx200InfoTexts(page.module());
    const PageInputs &in = page.module().inputs();
    drawRows(page, {
        {false, 0, 6, R::OnPage, Telephone, C::Black, [&t] { return t.telephone; }},
        at(2, 7, Large, t.details[0]),
        at(2, 9, Large, t.details[1]),
        at(2, 11, Plain10, t.details[2]),
        at(32, 11, Plain10, t.details[3]),
        at(2, 13, Plain10, t.details[4]),
        at(62, 7, Large, t.eventLine, C::DarkRed),
        at(62, 9, Plain11, t.graph),
        below(62, Plain11, t.lastCalibration),
        below(62, Plain11, t.sampleRate),
        below(62, Plain11, t.recordDuration),
    });
    page.chooseColour(0);
    page.line(1, 16, 99, 16);  // the frame's pen
    drawRows(page, {at(8, 17, Bold10, in.caption(TextAmplitudes)), at(36, 17, Bold10, in.caption(TextTriggerToPeak))});
}

// The peak lines at (6, 20 + 2k), each with its circle 1.3 left of the
// line and 0.7 below its top. The vertical marker is black, as the air's.
void drawPeakValues(ScaledPage &page)
{
    const Vx200PeakTexts t = vx200PeakTexts(page.module(), page.options().variant);
    struct Peak {
        const QString &text;
        RowColour line, marker;
    };
    const Peak peaks[] = {{t.longitudinal, C::Longitudinal, C::Longitudinal},
                          {t.transverse, C::Transverse, C::Transverse},
                          {t.vertical, C::Vertical, C::Black},
                          {t.air, C::Air, C::Black}};
    double y = 20;
    for (const Peak &p : peaks) {
        drawRows(page, {at(6, y, Plain10, p.text, p.line)});
        page.chooseColour(rowColour(page.values(), p.marker));
        page.circle(4.7, y + 0.7, 0.5);
        y += 2;
    }
}

// The scales and triggers column at x 51, the charge column at x 79.
void drawScalesAndCharge(ScaledPage &page)
{
    const Vx200ScaleTexts t = vx200ScaleTexts(page.module(), page.values(), page.options().variant);
    const PageInputs &in = page.module().inputs();
    drawRows(page, {
        at(57, 17, Bold10, in.caption(TextScalesTriggers)),
        at(82, 17, Bold10, in.caption(TextChargeDistance)),
        at(51, 20, Plain10, t.airScale),
        at(79, 20, Plain10, t.charge),
        at(79, 22, Plain10, t.distance),
        at(79, 24, Plain10, t.scaledDistance),
        at(51, 22, Plain10, t.seismicScale),
        at(51, 24, Plain10, t.airTrigger),
        at(51, 26, Plain10, t.seismicTrigger),
    });
}

// A closed box: its top edge, then on from the current position.
void box(ScaledPage &page, double left, double top, double right, double bottom)
{
    page.line(left, top, right, top);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.lineTo(left, top);
}

// The information band's dividers, the rules at y 30 and 70, the three
// chart boxes, and the titles of the waveform band.
void drawFrameAndTitles(ScaledPage &page)
{
    page.chooseColour(0);
    for (double x : {50.0, 35.0, 78.0}) page.line(x, 16, x, 30);
    page.line(1, 30, 99, 30);
    page.line(1, 70, 99, 70);
    for (double left : {10.0, 40.0, 70.0}) box(page, left, 75, left + 20, 95);
    const QString waveform = vx200WaveformTitle(page.module(), page.options().variant);
    drawRows(page, {at(32, 31, Title12, waveform), at(87, 31, Title12, page.module().inputs().caption(TextCalibration))});
}

// The three standards charts in the boxes of the frame: title, captions,
// ticks at the frame's pen, the chosen standard's curves and the event's
// points, with the progress at 10, 20 and 30.
void drawCharts(ScaledPage &page)
{
    page.chooseColour(0);
    page.setPen(3);
    print::PageDoc &doc = page.doc();
    const bool window = page.options().variant == PageVariant::SpectrumWindow;
    StandardsChart chart(page.module(), doc, doc.PrintWidth(), doc.PrintHeight(), vx200PortraitChartLayout(window));
    chart.setProgressStep([&page](double percent) { page.progressStep(percent, true); });
    if (chart.drawFramesAndTitle(QString()))
        chart.drawRest();
}

}  // namespace

RunResult drawVx200Portrait(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options,
                            const QString &progressLabel)
{
    options.orientation = PageOrientation::Portrait;
    ScaledPage page(doc, module, options);
    page.begin(progressLabel.isEmpty() ? printingLabel(module) : progressLabel);
    try {
        setUpPage(page);
        drawHeader(page);
        drawEventInformation(page);
        drawPeakValues(page);
        drawScalesAndCharge(page);
        drawFrameAndTitles(page);
        drawCharts(page);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    page.progressStep(100, true);
    return page.end();
}

}  // namespace reports
