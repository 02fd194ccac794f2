/*
 * Draws the whole landscape page in one pass: the sheet and its frame, the tables and legends, the
 * time axis, the texts, the traces with what is measured from them, and the standards chart. The
 * page options are first turned into one set of positions, pens and switches, which every block
 * then reads, so the blocks need few tests of their own. All blocks share the page's scale, pen,
 * font and colour, and a block that changes the scale must put it back before the next one draws.
 * The traces yield the peak samples and the largest vector sum, so the texts showing those come
 * after them.
 */
#include "reports/scaled/Vx200LandscapePage.h"

#include "reports/Pages.h"
#include "reports/StandardsChart.h"
#include "reports/TraceEngine.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PageHeader.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200BlockTexts.h"
#include "reports/scaled/Vx200Model.h"
#include "reports/scaled/Vx200PortraitPage.h"

#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/TextNumbers.h"

#include <exception>

namespace reports {

LandscapeVx200Options landscapeVx200Options(const ScaledPageOptions &options)
{
    LandscapeVx200Options o;
    // The two blocks of this function change different fields, so a spectrum window with the
    // preview look gets both sets of changes, and neither block depends on the order. Fields not
    // named here keep the defaults of LandscapeVx200Options.
    if (options.variant == PageVariant::SpectrumWindow) {
        o.dateLineX = 133;
        o.chargeX = 84;
        o.scaledDistanceX = 118;
        o.scaledNotGiven = QStringLiteral(" N/A");
        o.fixedTableLabels = true;
        o.displacementRows = false;
    }
    if (options.previewLook) {
        o.previewSheet = true;
        o.linePen = 1;
        o.markPen = 1;
        o.triggerLineStyle = 4;
        o.makerX = 167;
        o.seismicHeadingX = 54;
        o.airHeadingX = 159;
        o.airScale = AirScaleStyle::ColonSpaced;
        o.factsX = 160;
        o.verticalStrokes = true;
        o.vectorSumOnlyWithPrintVs = true;
    }
    return o;
}

namespace {

constexpr double LandscapeUnitsW = 200, LandscapeUnitsH = 100;

using namespace texts; // the text numbers (texts/TextNumbers.h)

using C = RowColour;

// The table headings, the air table's frame, the trace area's frame and
// the seismic and air scale legends.
void drawTablesAndLegends(ScaledPage &page, const LandscapeVx200Options &o)
{
    const PageInputs &in = page.module().inputs();
    const bool psi = in.settings->Units == QLatin1String("IN");
    // The two true flags ask for the air table's headings and for its trigger-to-peak column.
    drawRows(page, landscapeTableHeadings(in, {in.caption(TextLongitudinal),
                                               psi ? QStringLiteral("psi") : QStringLiteral("kPa"),
                                               true, true}));
    drawLandscapeAirTable(page);
    page.box(5, 55, 115, 95);

    const PageEvent &event = page.module().event();
    const Vx200ScaleTexts t = vx200ScaleTexts(page.module(), page.values(), page.options());
    // The air scale is formatted again in the style of the landscape options; t.airScale follows
    // the style chosen in vx200ScaleTexts, and only the seismic text of t is used here. An unknown
    // plot scale gives an empty text, so its legend is skipped.
    const std::optional<QString> air = airScaleText(o.airScale, event.header().Air_Plot_Scale, psi);
    // Half a unit above the VX300's legends, so that they end above the
    // vector-sum mark's top (54.5) over the first band.
    constexpr double LegendTop = 52.5;
    drawRows(page, landscapeScaleLegends(
                       t.seismicScale,
                       air ? in.caption(TextAirScale) + *air + in.caption(TextDivision) : QString(),
                       LegendTop));
}

// The stored date ddMMMyy as dd-MMM-yy; a shorter date cut as far as it reaches.
QString cutDate(const QString &date)
{
    // "05MAR24" becomes "05-MAR-24". left and mid stop at the end of the text, so "05M" gives
    // "05-M-": both hyphens are written whatever the length.
    return date.left(2) + QLatin1Char('-') + date.mid(2, 3) + QLatin1Char('-') + date.mid(5, 2);
}

// The telephone line, the details, the unit and date lines, the recording
// facts and the blast line.
void drawInformation(ScaledPage &page, const LandscapeVx200Options &o)
{
    ReportModule &module = page.module();
    const PageInputs &in = module.inputs();
    const common::EventHeader &h = module.event().header();
    const common::EventDetails &d = module.event().details();
    const common::UnitFactors &f = module.event().units();
    // Only the telephone line and the details are taken from here. This page builds its own date
    // line, with the date cut by cutDate, and its own recording facts, with other patterns and
    // colons than the shared texts have.
    const Vx200InfoTexts info = vx200InfoTexts(module);
    const Vx200ScaleTexts blast = vx200ScaleTexts(module, page.values(), page.options());
    const QString colon = QStringLiteral(": ");
    // A distance of 0 gives a scaled distance of 0 here.
    NotGivenRules anyDistance;
    anyDistance.zeroDistance = false;
    const std::optional<QString> scaled = scaledDistanceText(
        d.Blast_Distance, f.Dist_Factor, d.Charge_Weight, f.Weight_Factor, anyDistance);
    const QString dateLine = eventLineText(module, cutDate(h.Event_Date));

    // The recording facts end before the frame's right line.
    const double frameRight = landscapeShell(o).frameRight;
    const PageFont telephone{8, false, true}, large{14, true, true}, detail{10, true, true};
    const PageFont unit{10, true, false}, date{14, true, false}, facts{10, false, true};
    // Each row has a fixed position, so a missing detail leaves a gap and does not pull the later
    // rows up. The three facts share factsX and get the width limit because they stand close to
    // the frame.
    drawRows(page, {
                       textCentred(7, telephone, info.telephone),
                       textAt(2, 7, large, info.details[0]),
                       textAt(2, 12.2, large, info.details[1]),
                       textAt(93, 12.5, detail, info.details[2]),
                       textAt(140, 12.5, detail, info.details[3]),
                       textAt(2, 16, detail, info.details[4]),
                       textCentred(9.7, unit, in.caption(TextUnitNumber) + colon + h.Serial_Text),
                       textAt(o.dateLineX, 9, date, dateLine, C::DarkRed),
                       textWithin(o.factsX, 16, facts,
                                  in.caption(TextRecordDuration) + colon +
                                      patternNumber(h.Record_Time, QStringLiteral("#0.0")) +
                                      QStringLiteral(" sec"),
                                  frameRight),
                       textWithin(o.factsX, 18, facts,
                                  in.caption(TextSampleRate) + colon +
                                      shortestNumber(h.Sample_Rate) + QStringLiteral("/sec"),
                                  frameRight),
                       textWithin(o.factsX, 20, facts,
                                  in.caption(TextLastCalibration) + colon + h.Cal_Date, frameRight),
                       textAt(o.chargeX, 20, facts, blast.charge),
                       textAt(58, 20, facts, blast.distance),
                       textAt(o.scaledDistanceX, 20, facts,
                              in.caption(TextScaledDistance) +
                                  (scaled ? colon + *scaled : o.scaledNotGiven)),
                   });
    page.chooseColour(0);
}

// The time axis on its fine scale of 20000 across: a tick per whole second
// from 0 to Record_Time and the seconds from the trigger (t - 1) under
// them, then the dash-dot trigger line at second 1. No axis without a
// record time.
constexpr double FineUnitsW = 20000;

double timeAxisX(double t, double recordTime)
{
    // The axis runs from 500 to 10000 on the fine scale, which is 5 to 100 in page units: from the
    // left edge of the trace frame to the border of the pulse strip. With a record time of 5,
    // second 0 lies at 500, second 1 at 2400 and second 5 at 10000.
    return static_cast<float>(500 + (t * 9500) / recordTime);
}

void drawSecondsTicks(ScaledPage &page, double recordTime, const LandscapeVx200Options &o)
{
    // Written as a negated comparison, this also turns away NaN, and it keeps a zero record time
    // out of the division in timeAxisX.
    if (!(recordTime > 0))
        return;
    // Only the horizontal scale changes; y still counts 100 down the page. Every coordinate across
    // is therefore 100 times the page unit until the scale is put back at the end.
    page.setScale(FineUnitsW, LandscapeUnitsH);
    const PageFont label{9, false, false};
    // t counts whole seconds while recordTime may have a fraction: 2.5 gives ticks at 0, 1 and 2
    // and none at the end of the record.
    for (int t = 0; t <= recordTime; ++t) {
        const double x = timeAxisX(t, recordTime);
        page.line(x, 94, x, 95);
        // Second 0 gets a tick but no label. Second 3 is labelled 2.00s, because the trigger falls
        // at second 1. The label starts 200 fine units, or 2 page units, left of its tick and
        // keeps the black chosen by the caller.
        if (t != 0)
            drawRows(page, {textAt(x - 200, 95.1, label,
                                   patternNumber(t - 1, QStringLiteral("##.00")) + QLatin1Char('s'),
                                   C::Current)});
    }
    // The width must be 1 here whatever linePen is, since a wider pen would come out solid and
    // lose the style.
    page.setPen(1, o.triggerLineStyle);
    const double trigger = timeAxisX(1, recordTime);
    page.line(trigger, 55, trigger, 95);
    page.setPen(o.linePen);
    // The blocks that follow count 200 across; left on the fine scale, they would be squeezed into
    // the leftmost hundredth of the page.
    page.setScale(LandscapeUnitsW, LandscapeUnitsH);
}

// The band ticks, the time axis, the channel letters, the chart's frame,
// the table headings and the heading of the lower half.
void drawTimeAxisAndHeadings(ScaledPage &page, const LandscapeVx200Options &o)
{
    const PageInputs &in = page.module().inputs();
    page.chooseColour(0);
    drawLandscapeBandTicks(page);
    drawSecondsTicks(page, page.module().event().header().Record_Time, o);
    const PageFont plain9{9, false, false}, heading{14, true, false};
    // The trace frame from 55 to 95 holds four bands 10 high, and each letter stands 3 below the
    // top of its band.
    drawRows(page, {textAt(5.3, 58, plain9, QStringLiteral("L")),
                    textAt(5.3, 68, plain9, QStringLiteral("T")),
                    textAt(5.3, 78, plain9, QStringLiteral("V")),
                    textAt(5.3, 88, plain9, QStringLiteral("A"))});
    page.box(125, 55, 195, 95);
    const QString pageHeading =
        in.caption(TextWaveformAnalysis) + QStringLiteral(" / ") + in.caption(TextFrequencyPlot);
    drawRows(page, {
                       textAt(o.seismicHeadingX, 23, heading, in.caption(TextSeismic)),
                       textAt(o.airHeadingX, 23, heading, in.caption(TextAir)),
                       textCentred(48, heading, pageHeading),
                   });
    // textWidth measures in the current font, which is still the heading font because pageHeading
    // was the last row drawn; a row in another font added after it would spoil the underline. A
    // heading 60 wide on the 200 scale is underlined from 71 to 130.
    const double w = page.textWidth(pageHeading), c = page.scaleWidth() / 2;
    page.line(c - w / 2 + 1, 51, c + w / 2, 51);
}

// A stored text in a number pattern when it reads as a number, else as stored.
QString storedNumber(const QString &stored, const QString &pattern)
{
    bool ok = false;
    const double v = stored.trimmed().toDouble(&ok);
    return ok ? patternNumber(v, pattern) : stored;
}

// The peak tables' values: velocities in the channel colours, frequencies,
// displacements in the display unit, accelerations, the gains, triggers and
// the air values.
void drawPeakTables(ScaledPage &page, const LandscapeVx200Options &o)
{
    ReportModule &module = page.module();
    const PageInputs &in = module.inputs();
    const common::EventHeader &h = module.event().header();
    const common::EventPeaks &p = module.event().peaks();
    const double velFactor = module.event().units().Vel_Factor;
    const QString unit = page.values().velocityUnit;
    const QString colon = QStringLiteral(": ");
    const PageFont bold{10, true, false}, plain{10, false, false};
    // The spectrum window prints these two labels as fixed English words, whatever the user's text
    // table holds.
    const QString velocity =
        o.fixedTableLabels ? QStringLiteral("Velocity") : in.caption(TextVelocity);
    const QString frequency =
        o.fixedTableLabels ? QStringLiteral("Frequency") : in.caption(TextFrequency);
    // The row labels end before the table's first channel column.
    constexpr double LabelsEnd = 40;
    drawRows(page, {textWithin(14, 31.5, bold,
                               velocity + QStringLiteral(" (") + unit.trimmed() + QLatin1Char(')'),
                               LabelsEnd)});
    // The small circle left of the velocity label uses the same pen as the peak marks on the
    // traces, so the two look alike. The line pen has to be restored afterwards.
    page.setPen(o.markPen);
    page.circle(11, 32.5, 0.5);
    page.setPen(o.linePen);

    // One table column per channel. recordedHz refers to the event's own string without copying
    // it, so this table must not outlive the event; the rows built from it hold finished texts of
    // their own.
    struct Channel {
        double x;
        RowColour colour;
        double peak, hz;
        const QString &recordedHz;
        double disp, accel;
    };
    const Channel channels[] = {
        {50, C::Longitudinal, p.Peak_R, p.Freq_R, p.Freq_Text_R, p.Disp_R, p.Accel_R},
        {74, C::Transverse, p.Peak_T, p.Freq_T, p.Freq_Text_T, p.Disp_T, p.Accel_T},
        {98, C::Vertical, p.Peak_V, p.Freq_V, p.Freq_Text_V, p.Disp_V, p.Accel_V}};
    std::vector<TextRow> rows;
    // Only the velocities carry the channel colour; the rows below them keep textAt's default,
    // black.
    for (const Channel &c : channels)
        rows.push_back(textAt(
            c.x, 31.5, bold, computedNumber(c.peak * velFactor, QStringLiteral("0.00")), c.colour));
    rows.push_back(textWithin(14, 34.5, bold, frequency + QStringLiteral(" (Hz)"), LabelsEnd));
    for (const Channel &c : channels)
        rows.push_back(
            textAt(c.x, 34.5, bold, heldFrequency(c.hz, c.recordedHz, QStringLiteral("0.00"))));
    if (o.displacementRows) {
        // replace() changes the string it is called on, so it works on a copy and unit stays whole
        // for the trigger text further down. " in/s" turns into " in)", which also closes the
        // bracket opened before it.
        QString displacementUnit = unit;
        // the unit keeps its leading blank: "( in)"
        rows.push_back(
            textWithin(14, 37.5, plain,
                       in.caption(TextDisplacement) + QStringLiteral(" (") +
                           displacementUnit.replace(QStringLiteral("/s"), QStringLiteral(")")),
                       LabelsEnd));
        for (const Channel &c : channels) // the file's length unit in the display unit
            rows.push_back(textAt(c.x, 37.5, plain,
                                  computedNumber(c.disp * velFactor, QStringLiteral("#0.#000"))));
        rows.push_back(textWithin(
            14, 40.5, plain, in.caption(TextAcceleration) + QStringLiteral(" (g)"), LabelsEnd));
        // Accelerations are shown in g in both unit systems, so no unit factor is applied.
        for (const Channel &c : channels)
            rows.push_back(
                textAt(c.x, 40.5, plain, computedNumber(c.accel, QStringLiteral("#0.#00"))));
    }
    // The same gain text is printed twice, above the seismic table and above the air table.
    const QString gain = in.caption(TextGain) + colon + shortestNumber(h.Gain_Setting);
    rows.insert(
        rows.end(),
        {
            textAt(8, 43.5, plain, in.caption(TextTriggerToPeak)),
            textAt(8, 26, plain, gain),
            textAt(47, 26, plain,
                   in.caption(TextTrigger) + colon +
                       seismicTriggerText(h.Seismic_Trigger * velFactor) + QLatin1Char(' ') + unit),
            textAt(135, 26, plain, gain),
            textAt(165, 26, plain,
                   in.caption(TextTrigger) + colon + h.Air_Trigger + QStringLiteral(" dBL")),
            textAt(153, 37.5, plain,
                   heldFrequency(p.Air_Freq, p.Air_Freq_Text, QStringLiteral("###.0")) +
                       QStringLiteral(" Hz")),
            textAt(153, 31.5, plain,
                   computedNumber(p.Air_Peak * module.event().units().Air_Factor,
                                  QStringLiteral("##.#####"))),
            textAt(154, 34.5, bold, storedNumber(p.Air_dB, QStringLiteral("###.0"))),
        });
    drawRows(page, rows);
    page.chooseColour(0);
}

// The four traces in one polyline per channel with the progress to 70, the
// peak circles, the vector-sum marks, the border of the pulse strip, the
// trigger-to-peak times and the vector sum, then the calibration pulses and
// the progress at 75.
void drawTracesAndPulses(ScaledPage &page, const LandscapeVx200Options &o)
{
    ReportModule &module = page.module();
    print::PageDoc &doc = page.doc();
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    const PageEvent &event = module.event();
    const Vx200Model model(event);
    const TraceLayout &l = vx200LandscapeTraceLayout(o.verticalStrokes);
    const PageValues &v = page.values();
    page.chooseColour(0);
    page.setPen(2);

    TraceInput in;
    // The order R, T, V, air is the index used throughout this function: amplification, colour and
    // the peaks in the result must all follow it.
    in.channel = {event.samples(chart::EventChannel::R), event.samples(chart::EventChannel::T),
                  event.samples(chart::EventChannel::V), event.samples(chart::EventChannel::A)};
    // The three seismic traces share one scale, so their heights can be compared with each other;
    // the air trace has the event's own plot scale.
    const double seismic = model.seismicPlotScale();
    in.amplification = {seismic, seismic, seismic, event.header().Air_Plot_Scale};
    in.colour = {v.blue, v.red, v.green, 0};
    in.useColour = page.options().variant == PageVariant::Main;
    in.fullScaleCount = Vx200Model::TraceCountRange;
    in.printStart = 0;
    const int n = model.recordSamples();
    in.printEnd = n;
    in.vectorSumPerCount = 1; // counts; Vx200Model converts the largest
    // c counts from 0, so with four channels the bar moves to 17.5, 35, 52.5 and 70 as each trace
    // is finished.
    in.afterChannel = [&page](int c) { page.progressStep(70.0 * (c + 1) / TraceChannels); };
    // Only a printed page hands its progress object to the pump; a preview passes a null pointer.
    TracePump pump(page.printer() ? module.inputs().progress : nullptr);
    const TraceResult r = drawTraces(doc, W, H, l, in, pump);

    page.chooseColour(0);
    page.setPen(o.markPen);
    // The marks are placed from the samples found by drawTraces, so they have to follow it. They
    // use the mark pen, and the black chosen just before keeps the last trace's colour off them.
    drawPeakMarks(doc, W, H, l, r, n, false);
    page.chooseColour(rowColour(v, C::LimeGreen));
    drawVectorSumMarks(doc, W, H, l, r.vsSample, n);
    page.chooseColour(0);
    page.setPen(o.linePen);
    // x 100 is where the time axis ends; the strip between it and the frame's right edge at 115 is
    // kept for the calibration pulses. Without samples the border is left out.
    if (n > 0)
        page.line(100, 55, 100, 95);

    const PageFont plain{10, false, false};
    // A sample for which the model has no time prints "N/A", so the table cell is filled either
    // way.
    auto time = [&model](int sample) {
        const std::optional<double> ms = model.msAfterTrigger(sample);
        return ms ? vb::FormatShown(*ms, QStringLiteral("####0.0")) : QStringLiteral("N/A");
    };
    const PageInputs &texts = module.inputs();
    // In the preview look the vector sum appears only when Print_VS is exactly "Y". Otherwise the
    // row below gets an empty text and is skipped, while the vector-sum marks on the traces do not
    // depend on this setting.
    const bool vectorSumLine =
        !o.vectorSumOnlyWithPrintVs || texts.settings->Print_VS == QLatin1String("Y");
    drawRows(page, {
                       textAt(177, 31.5, plain, time(r.peak[AirChannel].sample)),
                       textAt(50, 43.5, plain, time(r.peak[0].sample)),
                       textAt(74, 43.5, plain, time(r.peak[1].sample)),
                       textAt(98, 43.5, plain, time(r.peak[2].sample)),
                       textAt(88, 26, plain,
                              vectorSumLine ? texts.caption(TextVectorSum) + QStringLiteral(": ") +
                                                  computedNumber(model.vectorSum(r.vsMax),
                                                                 QStringLiteral("##0.0#")) +
                                                  QLatin1Char(' ') + v.velocityUnit
                                            : QString()),
                   });
    // The pulses are drawn with the same width of 2 as the traces, and the line pen set for the
    // border has to be replaced first.
    page.setPen(2);
    PulseRules allFour;
    allFour.airFollowsGraphs = false;
    CalPulsePlacement pulses = vx200LandscapePulsePlacement(W);
    pulses.verticalStrokes = o.verticalStrokes;
    drawCalPulses(module, doc, H, pulses, allFour);
    // The forced step lets a printed page handle window events even if the last pump was less than
    // 50 ms ago.
    page.progressStep(75, true);
}

// The standards chart in the frame of the time-axis block: the chosen
// standard's title and curve (none, and message 1327 once, for a standard
// that cannot be read), the axis titles, ticks, labels and the event's
// letter marks with the progress at 80, 90 and 99.
void drawChart(ScaledPage &page, const LandscapeVx200Options &o)
{
    page.chooseColour(0);
    page.setPen(2);
    print::PageDoc &doc = page.doc();
    const bool window = page.options().variant == PageVariant::SpectrumWindow;
    ChartLayout layout = vx200LandscapeChartLayout(window);
    // The layout is this function's own copy, so the widths set here reach the chart and no other
    // user of the layout.
    layout.curveWidth = o.markPen;
    layout.markWidth = o.markPen;
    StandardsChart chart(page.module(), doc, doc.PrintWidth(), doc.PrintHeight(), layout);
    // The unit text and the progress callback are set before the first drawing call, so that both
    // are in place for whatever that call draws or reports.
    chart.setUnitText(page.values().velocityUnit);
    chart.setProgressStep([&page](double percent) { page.progressStep(percent, true); });
    // A false result leaves out the rest of the chart and the notes below, but it is not an error
    // of the page: drawing ends normally and the page is still closed by end().
    if (!chart.drawFramesAndTitle(QString()))
        return;
    chart.drawRest();
    // Each channel whose half cycles all fall outside the chart (above 100
    // Hz, say) is named under the ticks of the box's top edge, its letter first.
    const QString none = page.module().inputs().caption(TextNoPointInChart);
    const auto &letters = vx200LandscapeTraceLayout(o.verticalStrokes).letters;
    const chart::EventChannel channels[] = {chart::EventChannel::R, chart::EventChannel::T,
                                            chart::EventChannel::V};
    constexpr double NoteLeft = 127, NoteRight = 195, FirstNoteTop = 56.5, NoteStep = 2;
    const PageFont note{8, false, true};
    // top moves down only when a note is written, so the notes close up without gaps. If only T
    // and V have no marks, T stands at 56.5 and V at 58.5. The counts are read after drawRest,
    // which puts the marks in the chart.
    double top = FirstNoteTop;
    for (int k = 0; k < 3; ++k)
        if (chart.marksDrawn(channels[k]) == 0) {
            drawRows(page, {textWithin(NoteLeft, top, note,
                                       letters[std::size_t(k)] + QStringLiteral(": ") + none,
                                       NoteRight)});
            top += NoteStep;
        }
}

} // namespace

// Both the frame and the width limit of the recording facts take their values from here, which
// keeps the two in step. The right line stands at 199, one unit inside the page.
ShellLayout landscapeShell(const LandscapeVx200Options &o)
{
    ShellLayout l;
    l.makerX = o.makerX;
    l.frameRight = 199;
    l.frameWidth = o.linePen;
    return l;
}

void setUpLandscapePage(ScaledPage &page, const LandscapeVx200Options &o)
{
    print::PageDoc &doc = page.doc();
    // The preview sheet has no margins and is not turned; it gets its fonts fitted instead. In
    // both cases the scale is set last, and every coordinate on the page relies on 200 across.
    const QString margin = o.previewSheet ? QStringLiteral("0 in") : Vx200PageMargin;
    doc.AddFirstPage(margin, margin, margin, margin);
    if (!o.previewSheet)
        doc.setOrientation(print::OrientationLandscape);
    else
        fitPreviewFonts(page, PageOrientation::Landscape);
    page.setScale(LandscapeUnitsW, LandscapeUnitsH);
    page.setPen(o.linePen);
}

void drawLandscapeHeaderAndFrame(ScaledPage &page, const ShellLayout &shell)
{
    drawMakerLine(page, shell);
    drawTitleAndFrame(page, shell);
    for (double y : {12.0, 15.0, 22.0})
        page.line(1, y, 199, y);
    // This box frames the blast line, whose charge, distance and scaled distance are printed at y
    // 20.
    page.box(55, 19, 145, 22);
    // The seismic table is made of nested boxes that share their edges. The thin box from 30.7 to
    // 31 gives a double rule under the headings, the boxes from 34 and 40 add the row lines down
    // to 46, and the column lines stand at 40, 65 and 90. The text positions in drawPeakTables
    // depend on these numbers.
    page.box(5, 28, 115, 46);
    page.box(5, 30.7, 115, 31);
    page.box(5, 34, 115, 37);
    page.box(5, 40, 115, 43);
    page.box(40, 28, 65, 46);
    page.line(90, 28, 90, 46);
}

std::vector<TextRow> landscapeTableHeadings(const PageInputs &in, const LandscapeHeadings &h)
{
    const PageFont bold{11, true, false}, plain{11, false, false};
    std::vector<TextRow> rows = {
        textAt(17, 28.5, bold, in.caption(TextChannel)),
        textAt(45, 28.5, bold, h.radial),
        textAt(70, 28.5, bold, in.caption(TextTransverse)),
        textAt(97, 28.5, bold, in.caption(TextVertical)),
    };
    // Without the air table the four channel headings are the whole result, and triggerColumn has
    // no effect.
    if (!h.airShown)
        return rows;
    rows.insert(rows.end(), {
                                textAt(129, 28.5, bold, in.caption(TextMeasurement)),
                                textAt(154, 28.5, bold, in.caption(TextValue)),
                                textAt(135, 34.5, bold, QStringLiteral("dBL")),
                            });
    if (h.triggerColumn)
        rows.push_back(textAt(166, 28.5, plain, in.caption(TextTriggerToPeak)));
    rows.insert(rows.end(), {
                                textAt(135, 31.5, plain, h.airUnit),
                                textAt(135, 37.5, plain, QStringLiteral("Hz")),
                            });
    return rows;
}

void drawLandscapeAirTable(ScaledPage &page)
{
    page.chooseColour(0);
    // The rows have the same heights as those of the seismic table, so values at 31.5, 34.5 and
    // 37.5 line up across both tables.
    page.box(125, 28, 195, 46);
    page.box(125, 30.7, 195, 31);
    page.box(125, 34, 195, 37);
    page.box(125, 40, 195, 43);
    page.box(150, 28, 165, 46);
    // The last column line starts at 34 and not at the top, which leaves the heading at 166 and
    // the trigger-to-peak time at 177 in the first row uncrossed.
    page.line(180, 34, 180, 46);
}

std::vector<TextRow> landscapeScaleLegends(const QString &seismic, const QString &air, double top)
{
    const PageFont legend{9, false, true};
    // An empty text for either legend is allowed: drawRows skips that row, and the other one keeps
    // its place.
    return {textAt(15, top, legend, seismic), textAt(77, top, legend, air)};
}

void drawLandscapeBandTicks(ScaledPage &page)
{
    // The ticks mark the inner borders of the four trace bands, 1 unit long from the left edge of
    // the trace frame.
    for (double y : {65.0, 75.0, 85.0})
        page.line(5, y, 6, y);
}

RunResult drawVx200Landscape(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options,
                             const QString &progressLabel)
{
    // options is a copy, so the orientation is forced to landscape here whatever the caller
    // passed, and the caller's own options do not change.
    options.orientation = PageOrientation::Landscape;
    const LandscapeVx200Options o = landscapeVx200Options(options);
    ScaledPage page(doc, module, options);
    page.begin(progressLabel.isEmpty() ? printingLabel(module) : progressLabel);
    // From here on a standard exception thrown by any block ends in fail() and not in end(), so
    // the page is closed exactly once and half-drawn sheets are not printed. The order of the
    // blocks also keeps the progress rising: 70 after the traces, 75 after the pulses, then the
    // chart's steps.
    try {
        setUpLandscapePage(page, o);
        drawLandscapeHeaderAndFrame(page, landscapeShell(o));
        drawTablesAndLegends(page, o);
        drawTimeAxisAndHeadings(page, o);
        drawInformation(page, o);
        drawPeakTables(page, o);
        drawTracesAndPulses(page, o);
        drawChart(page, o);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    return page.end();
}

} // namespace reports
