#include "reports/scaled/Vx200PortraitPage.h"

#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/StandardsChart.h"
#include "reports/TraceEngine.h"
#include "reports/scaled/PageHeader.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200BlockTexts.h"
#include "reports/scaled/Vx200Model.h"

#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/TextNumbers.h"

#include <algorithm>

#include <exception>

namespace reports {

namespace {

// The portrait shell: maker line at (85, 1), title at y 3, frame (1, 5) to
// (99, 99) with width 3 (ShellLayout's values). The preview's maker line
// stands at (75, 1) and its frame is 1 wide.
ShellLayout portraitShell(const ScaledPage &page)
{
    ShellLayout shell;
    if (page.options().previewLook) {
        shell.makerX = 75;
        shell.frameWidth = 1;
    }
    return shell;
}

constexpr double PortraitUnits = 100;

} // namespace

void fitPreviewFonts(ScaledPage &page, PageOrientation orientation)
{
    constexpr double LetterShort = 12240, LetterLong = 15840; // twips
    const double printed = 2 * print::parseLengthTwips(Vx200PageMargin);
    const bool landscape = orientation == PageOrientation::Landscape;
    const double paperW = (landscape ? LetterLong : LetterShort) - printed;
    const double paperH = (landscape ? LetterShort : LetterLong) - printed;
    print::PageDoc &doc = page.doc();
    doc.setFontScale(std::min({1.0, doc.PrintWidth() / paperW, doc.PrintHeight() / paperH}));
}

void setUpPortraitSheet(ScaledPage &page)
{
    print::PageDoc &doc = page.doc();
    const QString margin = page.options().previewLook ? QStringLiteral("0 in") : Vx200PageMargin;
    doc.AddFirstPage(margin, margin, margin, margin);
    doc.setOrientation(print::OrientationPortrait);
    if (page.options().previewLook)
        fitPreviewFonts(page, PageOrientation::Portrait);
    page.setScale(PortraitUnits, PortraitUnits);
}

void drawPortraitHeader(ScaledPage &page)
{
    const ShellLayout shell = portraitShell(page);
    drawMakerLine(page, shell);
    drawTitleAndFrame(page, shell);
}

namespace {

// Fonts of the information band. Every row sets its own, so no style of a
// row before it (the telephone line's italic) stays in force.
const PageFont Telephone{8, false, true};
const PageFont Large{12, true, false};
const PageFont Plain10{10, false, false};
const PageFont Bold10{10, true, false};
const PageFont Plain11{11, false, false};
const PageFont Plain9{9, false, false}; // the preview's event block
const PageFont Title12{12, true, false};
const PageFont NoPointNote{8, false, true}; // a chart without a point

using namespace texts; // the text numbers (texts/TextNumbers.h)

using C = RowColour;
using R = RowCentring;

} // namespace

// The column borders of the information band and the frame's right line,
// which its texts end before.
constexpr double AmplitudesRight = 35, ScalesLeft = 50, ChargeLeft = 78, FrameRightLine = 99;
// The three chart boxes, longitudinal, transverse and vertical: their left
// edges, side and top.
constexpr double ChartBoxLeft[] = {10, 40, 70};
constexpr double ChartBoxSide = 20, ChartBoxTop = 75;
// The line of the waveform and calibration titles over the traces.
constexpr double TitlesY = 31;

namespace {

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
    const PageFont &eventFont = page.options().previewLook ? Plain9 : Plain11;
    drawRows(page, {
                       {false, 0, 6, R::OnPage, Telephone, C::Black, [&t] { return t.telephone; }},
                       textAt(2, 7, Large, t.details[0]),
                       textAt(2, 9, Large, t.details[1]),
                       textAt(2, 11, Plain10, t.details[2]),
                       textAt(32, 11, Plain10, t.details[3]),
                       textAt(2, 13, Plain10, t.details[4]),
                       textAt(62, 7, Large, t.eventLine, C::DarkRed),
                       textAt(62, 9, eventFont, t.graph),
                       below(62, eventFont, t.lastCalibration),
                       below(62, eventFont, t.sampleRate),
                       below(62, eventFont, t.recordDuration),
                   });
    page.chooseColour(0);
    page.line(1, 16, 99, 16); // the frame's pen
    drawRows(page, {textWithin(8, 17, Bold10, in.caption(TextAmplitudes), AmplitudesRight),
                    textWithin(36, 17, Bold10, in.caption(TextTriggerToPeak), ScalesLeft)});
}

// The peak lines at (6, 20 + 2k), each with its circle 1.3 left of the
// line and 0.7 below its top. The vertical marker is black, as the air's;
// on the preview all four are black.
void drawPeakValues(ScaledPage &page)
{
    const bool colouredMarkers = !page.options().previewLook;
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
        drawRows(page, {textAt(6, y, Plain10, p.text, p.line)});
        page.chooseColour(rowColour(page.values(), colouredMarkers ? p.marker : C::Black));
        page.circle(4.7, y + 0.7, 0.5);
        y += 2;
    }
}

// The scales and triggers column at x 51, the charge column at x 79.
void drawScalesAndCharge(ScaledPage &page)
{
    const Vx200ScaleTexts t = vx200ScaleTexts(page.module(), page.values(), page.options());
    const PageInputs &in = page.module().inputs();
    drawRows(page, {
                       textWithin(57, 17, Bold10, in.caption(TextScalesTriggers), ChargeLeft),
                       textWithin(82, 17, Bold10, in.caption(TextChargeDistance), FrameRightLine),
                       textWithin(51, 20, Plain10, t.airScale, ChargeLeft),
                       textWithin(79, 20, Plain10, t.charge, FrameRightLine),
                       textWithin(79, 22, Plain10, t.distance, FrameRightLine),
                       textWithin(79, 24, Plain10, t.scaledDistance, FrameRightLine),
                       textWithin(51, 22, Plain10, t.seismicScale, ChargeLeft),
                       textWithin(51, 24, Plain10, t.airTrigger, ChargeLeft),
                       textWithin(51, 26, Plain10, t.seismicTrigger, ChargeLeft),
                   });
}

} // namespace

void drawPortraitRulesAndTitles(ScaledPage &page)
{
    page.chooseColour(0);
    for (double x : {ScalesLeft, AmplitudesRight, ChargeLeft})
        page.line(x, 16, x, 30);
    page.line(1, 30, 99, 30);
    page.line(1, 70, 99, 70);
    for (double left : ChartBoxLeft)
        page.box(left, ChartBoxTop, left + ChartBoxSide, ChartBoxTop + ChartBoxSide);
    const QString waveform = vx200WaveformTitle(page.module(), page.options().variant);
    // The preview's calibration title keeps a trailing blank.
    const QString calibration = page.module().inputs().caption(TextCalibration) +
                                (page.options().previewLook ? QStringLiteral(" ") : QString());
    // At 31, under the vector-sum mark that hangs from the rule at 30 (at 30.2
    // the mark reached into the title's letters); the pulses, inside their
    // boxes under the line, stand clear of the calibration title.
    drawRows(page, {textAt(32, TitlesY, Title12, waveform),
                    textWithin(87, TitlesY, Title12, calibration, FrameRightLine)});
}

namespace {

// The three standards charts in the boxes of the frame: title, captions,
// ticks at the frame's pen, the chosen standard's curves and the event's
// points, with the progress at 10, 20 and 30.
void drawCharts(ScaledPage &page)
{
    page.chooseColour(0);
    page.setPen(3);
    print::PageDoc &doc = page.doc();
    const bool window = page.options().variant == PageVariant::SpectrumWindow;
    const ChartLayout &layout =
        page.options().previewLook ? vx200PreviewChartLayout() : vx200PortraitChartLayout(window);
    StandardsChart chart(page.module(), doc, doc.PrintWidth(), doc.PrintHeight(), layout);
    chart.setUnitText(page.values().velocityUnit);
    chart.setProgressStep([&page](double percent) { page.progressStep(percent, true); });
    if (!chart.drawFramesAndTitle(QString()))
        return;
    chart.drawRest();
    // A channel whose half cycles all fall outside its chart (above 100 Hz,
    // say) says so in its box, so that no channel is left out unseen.
    const QString none = page.module().inputs().caption(TextNoPointInChart);
    const chart::EventChannel channels[] = {chart::EventChannel::R, chart::EventChannel::T,
                                            chart::EventChannel::V};
    for (int k = 0; k < 3; ++k)
        if (chart.marksDrawn(channels[k]) == 0)
            drawRows(page, {textWithin(ChartBoxLeft[k] + 1, ChartBoxTop + 0.5, NoPointNote, none,
                                       ChartBoxLeft[k] + ChartBoxSide)});
}

// The waveform band and the page end on their own scale.
constexpr double TraceUnitsW = 12000, TraceUnitsH = 14190;
constexpr double PeakTimeX = 4700;
constexpr double PeakTimeY[5] = {2800, 3100, 3400, 3700, 4000}; // L, T, V, A, vector sum

// The time of a peak after the trigger, negative before it; "N/A" without
// a sample rate or a peak.
QString peakTimeText(const Vx200Model &model, int sample)
{
    const std::optional<double> ms = model.msAfterTrigger(sample);
    if (!ms)
        return QStringLiteral("N/A");
    return vb::FormatShown(*ms, QStringLiteral("####0.0")) + QStringLiteral(" ms");
}

// The seconds axis, trigger line, letters and full-scale marks, then the
// four traces with their peaks and the vector sum, the progress going
// from 30 to 100.
TraceResult drawTraceBand(ScaledPage &page, const Vx200Model &model, const TraceLayout &l)
{
    print::PageDoc &doc = page.doc();
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    const PageEvent &event = page.module().event();
    const auto &h = event.header();
    page.setScale(TraceUnitsW, TraceUnitsH);
    // The charts leave their last channel's colour in force; the axis, the
    // trigger line, the letters and marks and the air trace are black.
    page.chooseColour(0);
    page.setPen(2);
    drawSecondsAxis(doc, W, H, l, h.Record_Time);
    drawChannelLetters(doc, W, H, l);
    drawBandEdgeTicks(doc, W, H, l);

    TraceInput in;
    in.channel = {event.samples(chart::EventChannel::R), event.samples(chart::EventChannel::T),
                  event.samples(chart::EventChannel::V), event.samples(chart::EventChannel::A)};
    const double seismic = model.seismicPlotScale();
    in.amplification = {seismic, seismic, seismic, h.Air_Plot_Scale};
    const PageValues &v = page.values();
    in.colour = {v.blue, v.red, v.green, 0};
    in.useColour = page.options().variant == PageVariant::Main;
    in.fullScaleCount = Vx200Model::TraceCountRange;
    in.printStart = 0;
    in.printEnd = model.recordSamples();
    in.vectorSumPerCount = 1; // counts; Vx200Model converts the largest
    in.afterChannel = [&page](int c) { page.progressStep(30 + 70.0 * (c + 1) / TraceChannels); };
    TracePump pump(page.printer() ? page.module().inputs().progress : nullptr);
    return drawTraces(doc, W, H, l, in, pump);
}

// The black peak circles, the vector-sum marker and its line with the
// legend, and the five trigger-to-peak times.
void drawPeaksAndTimes(ScaledPage &page, const Vx200Model &model, const TraceLayout &l,
                       const TraceResult &r)
{
    print::PageDoc &doc = page.doc();
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    const double n = model.recordSamples();
    page.chooseColour(0);
    drawPeakMarks(doc, W, H, l, r, n, false);
    const bool preview = page.options().previewLook;
    const draw::Color byFlag = page.values().colourOn ? draw::Color(draw::LimeGreen) : 0;
    if (!preview) {
        page.chooseColour(byFlag);
        drawVectorSumMarks(doc, W, H, l, r.vsSample, n);
    } else if (n > 0) {
        // The preview's mark on the traces is always lime green, its legend by the colour flag.
        const double xv = vectorSumX(l, W, r.vsSample, n);
        page.chooseColour(draw::LimeGreen);
        drawMarkTriangle(doc, W, H, l.vectorSumMarks.at(0), xv, l.marksFollowCurrentPosition);
        page.chooseColour(byFlag);
        drawMarkTriangle(doc, W, H, l.vectorSumMarks.at(1), xv, l.marksFollowCurrentPosition);
    }
    page.chooseColour(0);
    const PageInputs &in = page.module().inputs();
    const QString sum = in.caption(TextVectorSum) + QStringLiteral(": ") +
                        vb::FormatShown(model.vectorSum(r.vsMax), QStringLiteral("##0.0#")) +
                        page.values().velocityUnit;
    if (!preview || in.settings->Print_VS == QLatin1String("Y"))
        drawRows(page, {textAt(725, 3950, Plain10, sum)});
    const int samples[5] = {r.peak[0].sample, r.peak[1].sample, r.peak[2].sample, r.peak[3].sample,
                            r.vsSample};
    for (int k = 0; k < 5; ++k)
        drawRows(page, {textAt(PeakTimeX, PeakTimeY[k], Plain10, peakTimeText(model, samples[k]))});
}

void drawWaveformsAndEnd(ScaledPage &page)
{
    const Vx200Model model(page.module().event());
    const TraceLayout &l =
        page.options().previewLook
            ? vx200PreviewTraceLayout()
            : vx200PortraitTraceLayout(page.options().variant == PageVariant::SpectrumWindow);
    const TraceResult r = drawTraceBand(page, model, l);
    drawPeaksAndTimes(page, model, l, r);
    print::PageDoc &doc = page.doc();
    PulseRules allFour;
    allFour.airFollowsGraphs = false;
    CalPulsePlacement placement = vx200PortraitPulsePlacement(doc.PrintWidth());
    placement.verticalStrokes = page.options().previewLook;
    drawCalPulses(page.module(), doc, doc.PrintHeight(), placement, allFour);
}

} // namespace

RunResult drawVx200Portrait(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options,
                            const QString &progressLabel)
{
    options.orientation = PageOrientation::Portrait;
    ScaledPage page(doc, module, options);
    page.begin(progressLabel.isEmpty() ? printingLabel(module) : progressLabel);
    try {
        setUpPortraitSheet(page);
        drawPortraitHeader(page);
        drawEventInformation(page);
        drawPeakValues(page);
        drawScalesAndCharge(page);
        drawPortraitRulesAndTitles(page);
        drawCharts(page);
        drawWaveformsAndEnd(page);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    page.progressStep(100, true);
    return page.end();
}

} // namespace reports
