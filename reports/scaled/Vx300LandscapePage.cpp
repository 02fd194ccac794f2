/*
 * Draws the landscape VX300 waveform preview: tables, traces with their peak marks, the standards
 * chart and the calibration pulses. drawVx300Landscape runs the blocks in a fixed order on one
 * Vx300Page, and the time marks and traces share one TraceLayout so that axis and curves agree.
 * The traces yield the peak samples, so the marks and trigger-to-peak times can only follow them.
 * The chart is drawn in two parts around the texts and waveforms, its second part only if the
 * first reports a standard. Progress is opened before the blocks and closed by end() or fail().
 */
#include "reports/scaled/Vx300LandscapePage.h"

#include "reports/PageGeometry.h"
#include "reports/Pages.h"
#include "reports/StandardsChart.h"
#include "reports/TraceEngine.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PreviewTexts.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200LandscapePage.h"
#include "reports/scaled/Vx300Texts.h"

#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/TextNumbers.h"

#include <exception>
#include <limits>

namespace reports {

// The page's own names (a named namespace: the library builds as one unit).
namespace vx300landscape {

using namespace texts; // the text numbers (texts/TextNumbers.h)

using C = RowColour;

const PageFont Heading{14, true, false};
const PageFont Plain10{10, false, false};
const PageFont Bold10{10, true, false};
const PageFont Italic10{10, false, true};

// The shell is laid out from these options while the ScaledPage is built from its own copy in
// drawVx300Landscape; the two sets of values must stay the same.
LandscapeVx200Options shellOptions()
{
    return landscapeVx200Options(
        {PageOrientation::Landscape, PageDevice::Preview, PageVariant::Main, true});
}

// Block A.
void drawFrameAndTables(Vx300Page &p, const LandscapeVx200Options &o)
{
    ScaledPage &page = p.page;
    setUpLandscapePage(page, o);
    ShellLayout shell = landscapeShell(o);
    shell.makerY = 3;
    drawLandscapeHeaderAndFrame(page, shell);
    // The air flag is a constant true. Unlike the bar-graph page, this one does not ask
    // airShown(), so the air headings, values and caption are drawn for every event.
    drawRows(page, landscapeTableHeadings(page.module().inputs(),
                                          {p.caption(TextRadial), p.units.air, true, true}));
    drawLandscapeAirTable(page);
    // The trace box ends at x 115, where the bar-graph page's box runs on to 195. The scale
    // legends at y 53 sit just above its top edge.
    page.box(5, 55, 115, 95);
    constexpr double ScaleLegendTop = 53;
    drawRows(page, landscapeScaleLegends(p.seismicScale(), p.airScale(), ScaleLegendTop));
    page.chooseColour(0);
    drawLandscapeBandTicks(page);
}

// Block B.
void drawTimeMarks(Vx300Page &p, const TraceLayout &l)
{
    ScaledPage &page = p.page;
    print::PageDoc &doc = page.doc();
    page.setFont({9, false, false});
    page.chooseColour(0);
    // Without a pre-trigger time there is no zero point for the axis, so it is left out; the
    // channel letters do not depend on it and are still drawn.
    if (const std::optional<double> pre = p.model.preTriggerSeconds())
        drawTriggerTimeAxis(doc, doc.PrintWidth(), doc.PrintHeight(), l,
                            p.event.header().Record_Time, *pre);
    drawChannelLetters(doc, doc.PrintWidth(), doc.PrintHeight(), l);
}

// Block D.
std::vector<TextRow> summaryRows(const Vx300Page &p)
{
    const common::EventHeader &h = p.event.header();
    const std::optional<double> duration = p.model.recordDuration();
    // An absent duration gives an empty number between the label and " sec"; a duration of 7 gives
    // 7.0.
    const QString durationText = modelValue(duration, QStringLiteral("#0.0"));
    return {
        textAt(165, 16, Italic10,
               p.labelled(TextRecordDuration, durationText + QStringLiteral(" sec"))),
        textAt(165, 18, Italic10,
               p.labelled(TextSampleRate, shortestNumber(h.Sample_Rate) + QStringLiteral("/sec"))),
        textAt(165, 20, Italic10, p.labelled(TextLastCalibration, h.Cal_Date)),
        textAt(58, 20, Italic10, p.distance(QStringLiteral(" N"))),
        textAt(84, 20, Italic10, p.weight()),
        textAt(118, 20, Italic10, p.scaledDistance()),
    };
}

std::vector<TextRow> tableValueRows(const Vx300Page &p)
{
    const common::EventHeader &h = p.event.header();
    const common::EventPeaks &pk = p.event.peaks();
    const QString hz = QStringLiteral("0.00");
    // Air_Trigger is text, and "N" stands for no level: it prints bare, while "120" prints as "120
    // dBL". Blanks around the N are ignored for the comparison only, and a small n does not match.
    const bool airOff = h.Air_Trigger.trimmed() == QLatin1String("N");
    // The seismic trigger is multiplied by velFactor() so that it matches the velocity unit
    // printed after it: a stored 0.02 with a factor of 25.4 gives 0.508. The caption at y 43.5 has
    // no values here, because its times are known only after the traces are drawn; drawWaveforms
    // fills that row.
    return {
        textAt(50, 31.5, Bold10, p.velocity(pk.Peak_R), C::Longitudinal),
        textAt(74, 31.5, Bold10, p.velocity(pk.Peak_T), C::Transverse),
        textAt(98, 31.5, Bold10, p.velocity(pk.Peak_V), C::Vertical),
        textAt(14, 34.5, Bold10, p.caption(TextFrequency) + QStringLiteral(" (Hz)")),
        textAt(50, 34.5, Bold10, patternNumber(pk.Freq_R, hz)),
        textAt(74, 34.5, Bold10, patternNumber(pk.Freq_T, hz)),
        textAt(98, 34.5, Bold10, patternNumber(pk.Freq_V, hz)),
        textAt(8, 43.5, Plain10, p.caption(TextTriggerToPeak)),
        textAt(8, 26, Plain10, p.gain()),
        textAt(47, 26, Plain10,
               p.labelled(TextTrigger, computedNumber(p.velFactor() * h.Seismic_Trigger,
                                                      QStringLiteral("###.###"))) +
                   QLatin1Char(' ') + p.units.velocity),
        textAt(135, 26, Plain10, p.labelled(TextGain, QStringLiteral("1"))),
        textAt(
            165, 26, Plain10,
            p.labelled(TextTrigger, h.Air_Trigger + (airOff ? QString() : QStringLiteral(" dBL")))),
        textAt(153, 37.5, Plain10, shortestNumber(pk.Air_Freq)),
        textAt(153, 31.5, Plain10, p.airPeak()),
        textAt(154, 34.5, Bold10, pk.Air_dB),
    };
}

void drawSecondTextBlock(Vx300Page &p)
{
    ScaledPage &page = p.page;
    const QString subTitle =
        p.caption(TextWaveformAnalysis) + QStringLiteral(" / ") + p.caption(TextFrequencyPlot);
    drawRows(page,
             {textAt(54, 23, Heading, p.caption(TextSeismic)),
              textAt(159, 23, Heading, p.caption(TextAir)), textCentred(48, Heading, subTitle)});
    // The underline is centred like the text: on a page 200 wide a sub-title 60 wide gets a line
    // from 70 to 130. The measurement relies on the sub-title being the last row drawn above.
    const double w = page.textWidth(subTitle), c = page.scaleWidth() / 2;
    page.chooseColour(0);
    page.line(c - w / 2, 51, c + w / 2, 51);
    drawRows(page, {textCentred(7, {8, false, true}, p.telephone())});
    drawRows(page, landscapeDetailRows(p));
    const double size = landscapeDetailSize(p);
    drawRows(page, {textCentred(9.7, {size, true, false},
                                p.labelled(TextUnitNumber, p.event.header().Serial_Text)),
                    textAt(130, 9, {14, true, false}, p.eventLine(), C::DarkRed)});
    page.chooseColour(0);
    drawRows(page, summaryRows(p));
    drawRows(page, {textAt(14, 31.5, Bold10,
                           p.caption(TextVelocity) + QStringLiteral(" (") +
                               p.units.velocity.mid(1) + QLatin1Char(')'))});
    // The small ring beside the velocity caption uses pen 2, as the peak marks on the traces do
    // later. The pen goes back to 1 before the value rows.
    page.setPen(2);
    page.circle(11, 32.5, 0.5);
    page.setPen(1);
    drawRows(page, tableValueRows(p));
    page.chooseColour(0);
}

// Block E.
void drawWaveforms(Vx300Page &p, const TraceLayout &l)
{
    ScaledPage &page = p.page;
    print::PageDoc &doc = page.doc();
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    const common::EventHeader &h = p.event.header();
    page.chooseColour(0);
    page.setPen(1);

    const PageValues &v = page.values();
    // This sample count both limits the traces and places the vector-sum mark, so the two share
    // one time scale. It can be 0, hence the checks on n below.
    const int n = p.model.recordSamples();
    TraceInput in = p.traceInput(n);
    // The traces take the first 70 parts of the progress: with four channels the steps are 17.5,
    // 35, 52.5 and 70. The lambda holds the page by reference and is used while drawTraces runs.
    in.afterChannel = [&page](int c) { page.progressStep(70.0 * (c + 1) / TraceChannels); };
    TracePump pump(nullptr);
    const TraceResult r = drawTraces(doc, W, H, l, in, pump);

    page.chooseColour(0);
    page.setPen(2);
    // The marks are placed from the peaks that drawTraces has just found, so this cannot move
    // ahead of it.
    drawPeakMarks(doc, W, H, l, r, n, false);
    const draw::Color lime = rowColour(v, C::LimeGreen);
    page.chooseColour(lime);
    // The position is worked out from the sample's place among n samples, so the mark needs both a
    // valid vector sum and a record that is not empty.
    if (r.vsValid && n > 0)
        drawMarkTriangle(doc, W, H, l.vectorSumMarks[0], vectorSumX(l, W, r.vsSample, n), false);
    page.chooseColour(0);
    page.setPen(1);
    if (n > 0) {
        // traceEndX is in the document's units, while line() takes page units; unitsX converts it.
        // The line closes the traces where they really end, over the height of the box.
        const double end = page.unitsX(r.traceEndX);
        page.line(end, 55, end, 95);
    }

    auto time = [&h](int sample) {
        return triggerToSampleText(sample, h.Extra_Samples, h.Sample_Rate, false);
    };
    // Columns 50, 74 and 98 repeat those of the R, T and V peaks in tableValueRows, so trace
    // channels 0, 1 and 2 must stay in that order.
    drawRows(page,
             {
                 textAt(177, 31.5, Plain10, time(r.peak[AirChannel].sample)),
                 textAt(50, 43.5, Plain10, time(r.peak[0].sample)),
                 textAt(74, 43.5, Plain10, time(r.peak[1].sample)),
                 textAt(98, 43.5, Plain10, time(r.peak[2].sample)),
                 textAt(88, 26, Plain10,
                        p.vectorSumShown() ? p.vectorSum(QStringLiteral("##0.0#")) : QString()),
             });
    // The second triangle has the lime of the one on the traces, tying the printed vector sum to
    // its mark. Its x argument is a fixed 0, not a sample position.
    page.chooseColour(lime);
    drawMarkTriangle(doc, W, H, l.vectorSumMarks[1], 0, false);
    page.chooseColour(0);

    PulseRules rules;
    rules.roundedGain = false;
    rules.airFollowsGraphs = false;
    // The seismic span comes from this event's model, while the air span is a static function and
    // so the same for every model object.
    rules.spans = PulseRules::Spans{p.model.calSeismicSpan(), Vx300Model::calAirSpan()};
    drawCalPulses(page.module(), doc, H, vx300LandscapePulsePlacement(W), rules);
}

} // namespace vx300landscape

// The page is begun before the try block, and each path after that closes it through end() or
// fail(). The chart lives inside the block, so it is gone before either the model it refers to or
// the page.
RunResult drawVx300Landscape(print::PageDoc &doc, ReportModule &module)
{
    using namespace vx300landscape;
    ScaledPage page(doc, module,
                    {PageOrientation::Landscape, PageDevice::Preview, PageVariant::Main, true});
    Vx300Page p(page);
    const LandscapeVx200Options o = shellOptions();
    const TraceLayout &traces = vx300LandscapeTraceLayout();
    page.begin(landscapePreviewLabel(module));
    try {
        drawFrameAndTables(p, o);
        drawTimeMarks(p, traces);

        page.chooseColour(0);
        StandardsChart chart(module, doc, doc.PrintWidth(), doc.PrintHeight(),
                             vx300LandscapeChartLayout());
        const Vx300Model &model = p.model;
        // The chart keeps a callback that refers to the model, so p has to outlive the chart; it
        // does, being declared outside the try block.
        chart.setMarkPoints(
            [&model](chart::EventChannel channel) { return model.chartPoints(channel); });
        std::vector<QString> labels;
        const std::array<double, 4> values = model.chartLabelValues();
        // The first three values get two decimals and the last one three: 0.5 reads 0.50 in the
        // first three places and 0.500 in the fourth.
        for (std::size_t k = 0; k < values.size(); ++k)
            labels.push_back(labelField(
                vb::FormatShown(values[k], k + 1 < values.size() ? QStringLiteral("####0.00")
                                                                 : QStringLiteral("####0.000"))));
        chart.setValueLabels(std::move(labels));
        // The result decides whether drawRest runs at the end. The frames are drawn now, before
        // the texts and traces.
        const bool standard = chart.drawFramesAndTitle(QString());

        drawSecondTextBlock(p);
        drawWaveforms(p, traces);

        // The text and waveform blocks have changed font, colour and pen, so all three are set
        // again before the rest of the chart is drawn.
        page.setFont({10, false, false});
        page.chooseColour(0);
        page.setPen(1);
        if (standard)
            chart.drawRest();
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    return page.end();
}

} // namespace reports
