/*
 * Draws time axes, channel traces, peak circles and vector-sum triangles by multiplying the
 * fractions of a TraceLayout with W and H at each call. The layout functions build constant tables
 * on first use and hand out references to them. The drawing functions share only the document's
 * pen, font and current position, and the TraceResult. drawTraces has to run before drawPeakMarks,
 * which takes the peaks from its result. While the traces are drawn, a TraceLineRun gathers
 * segments and a TracePump decides when window events may run; a stop request is asked for right
 * after such a pump.
 */
#include "reports/TraceEngine.h"

#include "common/TraceScan.h"
#include "platform/clock/Clock.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PageGeometry.h"
#include "reports/ReportModule.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace reports {

namespace {

// A record the arrays can hold has far fewer seconds than this; the bound
// only keeps absurd file values from looping for ever.
constexpr double MaxAxisSeconds = common::MaxSamples;

bool positive(double v)
{
    // NaN and infinity fail here as well as zero and negatives, so one test covers a zero divisor
    // and a damaged value.
    return std::isfinite(v) && v > 0;
}

// Rounds to a whole number, halves to the even neighbour.
double wholeEven(double v)
{
    // nearbyint follows the rounding mode in force; in the default one 2.5 gives 2 and 3.5 gives
    // 4.
    return std::nearbyint(v);
}

double labelX(double W, double tickX, const AxisLabelRule &rule)
{
    // Both shifts are added before the one rounding: a tick at 1234.5 moved by -200 twips is
    // 1034.5 and becomes 1034.
    return wholeEven(tickX + rule.shiftW * W + rule.shiftTwips);
}

double labelY(const print::PageDoc &doc, double H, const AxisLabelRule &rule, const QString &text)
{
    const double y = rule.centredOnY ? centredY(doc, H, rule.y, text) : rule.y * H;
    return rule.roundY ? wholeEven(y) : y;
}

// The layout's time-label size while it lives, the one before after.
class LabelFont {
public:
    // The size in force is read in the initialiser list, ahead of the change in the body. The
    // destructor puts it back on each way out of an axis function, also when the layout named no
    // size.
    LabelFont(print::PageDoc &doc, const TraceLayout &l) : doc_(doc), before_(doc.FontSize())
    {
        if (l.axisLabelPoints > 0)
            doc_.setFontSize(l.axisLabelPoints);
    }
    ~LabelFont() { doc_.setFontSize(before_); }
    // A copy would restore the size a second time at the end of its own life, over a size set in
    // between.
    LabelFont(const LabelFont &) = delete;
    LabelFont &operator=(const LabelFont &) = delete;

private:
    print::PageDoc &doc_;
    double before_;
};

// Where a layout's time labels may start at the earliest.
std::optional<double> labelsFrom(const TraceLayout &l, double W)
{
    // No value means no lower bound, so writeLabel uses the rounded x as it is.
    if (!l.textsClearOfLines)
        return std::nullopt;
    return (l.traceLeft + LineClearance) * W;
}

// Writes a label through the document's current position, as the pages do:
// set, read back, write at the values read.
void writeLabel(print::PageDoc &doc, double W, double H, double tickX, const AxisLabelRule &rule,
                const QString &text, std::optional<double> leftmost = std::nullopt)
{
    // The bound is applied after the rounding, so a label held at it is set to the bound's own,
    // unrounded value.
    doc.setCurrentX(leftmost ? std::max(labelX(W, tickX, rule), *leftmost)
                             : labelX(W, tickX, rule));
    doc.setCurrentY(labelY(doc, H, rule, text));
    doc.AddTextAt(text, doc.CurrentX(), doc.CurrentY());
}

} // namespace

const TraceLayout &vx200PortraitTraceLayout(bool spectrumWindow)
{
    // Units of the 12000 x 14190 scale as fractions of W and H.
    constexpr double UW = 12000, UH = 14190;
    // Places are written in page units and divided here; the later multiplication brings them
    // back, so 4700 / 14190 at an H of 14190 is 4700 again. The fourth band ends at 8300 + 1200 =
    // 9500, which leaves 200 units down to the axis line.
    static const auto make = [](bool window) {
        TraceLayout l;
        l.traceLeft = 125 / UW;
        l.traceRight = 10125 / UW;
        l.bandHeight = 1200 / UH;
        l.bandTop = {4700 / UH, 5900 / UH, 7100 / UH, 8300 / UH};
        l.letters = {QStringLiteral("L"), QStringLiteral("T"), QStringLiteral("V"),
                     QStringLiteral("A")};
        l.letter = {{{225 / UW, 5100 / UH},
                     {225 / UW, 6300 / UH},
                     {225 / UW, 7500 / UH},
                     {225 / UW, 8700 / UH}}};
        l.axisLineY = 9700 / UH;
        l.tickBase = 9700 / UH;
        l.wholeTickEnd = 9650 / UH;
        l.triggerLineTop = 4250 / UH;
        l.triggerLineBottom = 9700 / UH;
        l.triggerLineStyle = 3; // dash-dot
        l.triggerLineWidth = 1;
        l.widthAfterTriggerLine = 2;
        // The values are shiftW, shiftTwips, y, centredOnY, roundY and blanksBelow10, in that
        // order. drawSecondsAxis and drawTriggerTimeAxis read only shiftW and y.
        l.fullLabel = {-200 / UW, 0, 9710 / UH, false, false, 0};
        l.edgeTickLength = 125 / UW;
        l.peakMarkRadiusOfW = 50 / UW;
        // The apex of the moving triangle has the same x as traceLeft, here 125, so adding the
        // vector-sum shift puts its tip traceLeft plus that shift across the page. Keep the two
        // equal when moving the traces; the other layouts follow the same rule.
        l.vectorSumMarks = {
            {{75 / UW, 4250 / UH}, {175 / UW, 4250 / UH}, {125 / UW, 4350 / UH}, true},
            {{500 / UW, 4050 / UH}, {600 / UW, 4050 / UH}, {550 / UW, 4150 / UH}, false},
        };
        l.marksFollowCurrentPosition = false;
        l.firstSegmentFromTop = true;
        l.peaksBeforeTrigger = true;
        l.vectorSumBeforeTrigger = true;
        l.verticalStrokes = window;
        return l;
    };
    // Both variants are built at the first call whichever is asked for, and live until the program
    // ends, so callers may keep the reference.
    static const TraceLayout main = make(false);
    static const TraceLayout window = make(true);
    return spectrumWindow ? window : main;
}

const TraceLayout &vx200PreviewTraceLayout()
{
    static const TraceLayout l = [] {
        // Starts from a copy of the printed page's layout, so a changed number there changes this
        // preview too.
        TraceLayout l = vx200PortraitTraceLayout(false);
        l.verticalStrokes = true;
        l.triggerLineStyle = 4; // dash-dot-dot
        return l;
    }();
    return l;
}

const TraceLayout &vx300PortraitTraceLayout()
{
    constexpr double UW = 12000, UH = 14190;
    static const TraceLayout l = [] {
        TraceLayout l = vx200PortraitTraceLayout(false);
        l.letters = {QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("V"),
                     QStringLiteral("A")};
        // axisLineY is read by drawSecondsAxis alone and the trigger mark below by
        // drawTriggerTimeAxis alone, so this layout goes with the latter.
        l.axisLineY = 0;
        l.triggerLineTop = 4265 / UH;
        l.triggerLineStyle = 4; // dash-dot-dot
        l.triggerLineWidth = 1;
        l.widthAfterTriggerLine = 1;
        l.triggerMark = QStringLiteral("T");
        l.triggerMarkShiftW = -100 / UW;
        l.firstSegmentFromTop = false;
        l.peaksBeforeTrigger = true;
        // The two searches start at different samples here: the peaks at the first printed one,
        // the vector sum not before extraSamples + 1.
        l.vectorSumBeforeTrigger = false;
        return l;
    }();
    return l;
}

// Names no letter places, ticks or trigger line. They keep their zero defaults, so this layout has
// nothing usable for the axis and letter functions; vx300LandscapeTraceLayout fills them in on its
// copy.
const TraceLayout &vx200LandscapeTraceLayout(bool verticalStrokes)
{
    constexpr double UW = 200, UH = 100;
    static const auto make = [](bool strokes) {
        TraceLayout l;
        l.traceLeft = 5 / UW;
        l.traceRight = 100 / UW;
        l.bandHeight = 10 / UH;
        l.bandTop = {55 / UH, 65 / UH, 75 / UH, 85 / UH};
        l.letters = {QStringLiteral("L"), QStringLiteral("T"), QStringLiteral("V"),
                     QStringLiteral("A")};
        l.peakMarkRadiusOfW = 0.5 / UW;
        l.vectorSumMarks = {
            {{4 / UW, 54.5 / UH}, {6 / UW, 54.5 / UH}, {5 / UW, 56 / UH}, true},
            {{85 / UW, 26 / UH}, {87 / UW, 26 / UH}, {86 / UW, 27.5 / UH}, false},
        };
        l.marksFollowCurrentPosition = false;
        l.firstSegmentFromTop = true;
        l.peaksBeforeTrigger = true;
        l.vectorSumBeforeTrigger = true;
        l.verticalStrokes = strokes;
        return l;
    };
    static const TraceLayout polyline = make(false);
    static const TraceLayout strokes = make(true);
    return verticalStrokes ? strokes : polyline;
}

const TraceLayout &vx300LandscapeTraceLayout()
{
    constexpr double UW = 200, UH = 100;
    static const TraceLayout l = [] {
        // Bands, trace range, vector-sum marks and the search over the whole record come from the
        // copied layout and move with it.
        TraceLayout l = vx200LandscapeTraceLayout(false);
        l.letters = {QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("V"),
                     QStringLiteral("A")};
        l.letter = {
            {{5.3 / UW, 58 / UH}, {5.3 / UW, 68 / UH}, {5.3 / UW, 78 / UH}, {5.3 / UW, 88 / UH}}};
        l.tickBase = 95 / UH;
        l.wholeTickEnd = 94 / UH;
        l.fullLabel.shiftW = -2 / UW;
        l.fullLabel.y = 95.1 / UH;
        l.triggerMark = QStringLiteral("T");
        l.triggerMarkShiftW = -0.95 / UW;
        l.triggerLineTop = 55 / UH;
        l.triggerLineBottom = 95 / UH;
        l.triggerLineStyle = 4; // dash-dot-dot
        l.triggerLineWidth = 1;
        l.widthAfterTriggerLine = 1;
        // With the copied value of true each trace would begin with a line from its band's top
        // edge; now it begins at the centre.
        l.firstSegmentFromTop = false;
        return l;
    }();
    return l;
}

const TraceLayout &portraitTraceLayout()
{
    static const TraceLayout layout = [] {
        TraceLayout l;
        l.traceLeft = 0.01;
        l.traceRight = 0.83;
        l.bandHeight = 0.1;
        l.bandTop = {0.31, 0.41, 0.51, 0.61};
        l.letter = {{{0.02, 0.35}, {0.02, 0.45}, {0.02, 0.55}, {0.02, 0.65}}};
        l.textsClearOfLines = true;
        l.triggerLineTop = 0.28;
        l.triggerLineBottom = 0.725;
        l.tickBase = 0.725;
        l.wholeTickEnd = 0.715;
        l.halfTickEnd = 0.72;
        // The left shift is given in twips and not as a fraction of W, so it stays 200 on a page
        // of another width. Here y is the label's centre, and it is rounded too.
        l.fullLabel = {0, -200, 0.7315, true, true, 3};
        l.zoomTickEnd = 0.715;
        l.zoomLabel = {-0.005, 0, 0.7315, true, false, 0};
        l.axisLabelPoints = 9; // in 10 at 0.7325 H they stood on the rule at 0.74 H
        l.edgeTickLength = 0.01;
        l.peakMarkSize = 50;
        // The first triangle points down into the panel from above and the second up into it from
        // below, both moving with the vector sum. The third stays in place as the legend.
        l.vectorSumMarks = {
            {{0.005, 0.28},
             {0.015, 0.28},
             {0.01, 0.29},
             true}, // hanging from the summary's frame line
            {{0.005, 0.728}, {0.015, 0.728}, {0.01, 0.718}, true},
            {{0.03, 0.26}, {0.04, 0.26}, {0.035, 0.27}, false},
        };
        l.marksFollowCurrentPosition = true;
        return l;
    }();
    return layout;
}

const TraceLayout &landscapeTraceLayout()
{
    // Designated initialisers have to follow the field order of TraceLayout, so reordering its
    // fields stops this table from building. Fields left out keep their defaults, such as trigger
    // line style 2.
    static const TraceLayout layout{
        .traceLeft = 0.03,
        .traceRight = 0.5,
        .bandHeight = 0.1,
        .bandTop = {0.55, 0.65, 0.75, 0.85},
        .letter = {{{0.035, 0.58}, {0.035, 0.68}, {0.035, 0.78}, {0.035, 0.88}}},
        .textsClearOfLines = true,
        .triggerLineTop = 0.55,
        .triggerLineBottom = 0.95,
        .tickBase = 0.95,
        .wholeTickEnd = 0.93,
        .halfTickEnd = 0.94,
        .fullLabel = {-0.01, 0, 0.95, false, false, 2},
        .axisRules = {},
        .zoomTickEnd = 0.94,
        .zoomLabel = {-0.01, 0, 0.95, false, false, 0},
        .edgeTickLength = 0,
        .peakMarkSize = 50,
        .vectorSumMarks =
            {
                {{0.025, 0.545}, {0.035, 0.545}, {0.03, 0.56}, true},
                {{0.025, 0.96}, {0.035, 0.96}, {0.03, 0.945}, true},
                {{0.33, 0.28}, {0.34, 0.28}, {0.335, 0.295}, false},
            },
        .marksFollowCurrentPosition = false,
    };
    return layout;
}

int timeLabelStep(double recordTime)
{
    // The tests run from the largest bound down, so the first that holds decides. NaN fails them
    // all and gets 1, so the step is not 0 when timeLabelAt divides by it.
    if (recordTime >= 70)
        return 5;
    if (recordTime >= 60)
        return 4;
    if (recordTime >= 40)
        return 3;
    if (recordTime >= 20)
        return 2;
    return 1;
}

double timeAxisLimit(double recordTime, int extraSamples)
{
    // Single precision lifts a record time just short of a whole number: 7.9999999999 becomes 8,
    // and the tick at 8 is still drawn. With 513 samples before the trigger a record of 8 s ends
    // at 7, with 512 at 8.
    return static_cast<float>(extraSamples > 512 ? recordTime - 1 : recordTime);
}

bool halfSecondTick(double t)
{
    return t != std::floor(t);
}

bool timeLabelAt(double t, double recordTime, double preTriggerTime)
{
    const double step = timeLabelStep(recordTime);
    const bool onStep = std::fmod(t, step) == 0;
    // In a record of 8 s with 1 s before the trigger, t = 7 is the end and gets its label, while t
    // = 6 is left out to make room for it. If the pre-trigger time is 0.3 s, no whole t equals
    // 6.7, so none is left out by this test.
    return (onStep && t != recordTime - preTriggerTime - 1) || t + preTriggerTime == recordTime;
}

QString timeLabelText(double t, int blanksBelow10)
{
    // With 3 blanks asked for, 5 gets three and 12 gets two, which makes up for its extra digit.
    // The maximum keeps the count at 0 when the layout asks for none.
    const int blanks = t < 10 ? blanksBelow10 : std::max(0, blanksBelow10 - 1);
    return QString(blanks, QLatin1Char(' ')) + vb::FormatShown(t, QStringLiteral("#0")) +
           QStringLiteral("s");
}

double fullScaleCount(const QString &vxType, double adcCounts)
{
    // The match is exact and case-sensitive; a type that differs in any way, an empty one
    // included, gets 1024. A count of 0 passes through, and drawTraces then leaves the lines out.
    return vxType == QLatin1String("VX300") ? adcCounts : 1024;
}

void drawFullTimeAxis(print::PageDoc &doc, double W, double H, const TraceLayout &l,
                      const TimeAxis &a)
{
    if (!positive(a.recordTime) || a.recordTime > MaxAxisSeconds ||
        !std::isfinite(a.preTriggerTime))
        return;
    const double width = l.traceWidth() * W;
    auto tickX = [&](double t) {
        // t counts from the trigger and the record starts preTriggerTime earlier. With a width of
        // 8000, a record of 8 s and 1 s before the trigger, t = 0 stands 1000 right of the traces'
        // left edge.
        return l.traceLeft * W + width * (t + a.preTriggerTime) / a.recordTime;
    };

    doc.setDrawStyle(l.triggerLineStyle);
    if (l.triggerLineWidth > 0)
        doc.setDrawWidth(l.triggerLineWidth);
    const double trigger = tickX(0);
    doc.DrawLine(trigger, l.triggerLineTop * H, trigger, l.triggerLineBottom * H);
    // With 0 here the trigger line's width stays in force for the ticks and for whatever the page
    // draws next.
    if (l.widthAfterTriggerLine > 0)
        doc.setDrawWidth(l.widthAfterTriggerLine);
    doc.setDrawStyle(0);

    // Has to stand before the first label and live to the end of the function, since the size goes
    // back when it is destroyed.
    const LabelFont font(doc, l);
    const AxisRules &rules = l.axisRules;
    const double limit = rules.limit(a.recordTime, a.extraSamples);
    // 0.5 is exact in binary, so t gathers no error over the steps and the exact comparisons in
    // the label and tick rules hold.
    for (double t = 0; t <= limit; t += 0.5) {
        const double x = tickX(t);
        doc.DrawLine(x, (rules.shortTick(t) ? l.halfTickEnd : l.wholeTickEnd) * H, x,
                     l.tickBase * H);
        if (!rules.labelAt(t, a.recordTime, a.preTriggerTime))
            continue;
        // From 8 s on the label at the trigger is not written. CurrentX is still moved to its
        // place, without the left bound, while CurrentY is left alone.
        if (a.recordTime >= 8 && t == 0) {
            doc.setCurrentX(labelX(W, x, l.fullLabel));
            continue;
        }
        writeLabel(doc, W, H, x, l.fullLabel, timeLabelText(t, l.fullLabel.blanksBelow10),
                   labelsFrom(l, W));
    }
}

ZoomFractions zoomFractions(double first, double last, int sampleCountPlusExtra)
{
    if (sampleCountPlusExtra <= 0 || !std::isfinite(first) || !std::isfinite(last))
        return {};
    const double n = sampleCountPlusExtra;
    // The + 1 counts both end samples: first 101 and last 200 of 1000 give a start of 0.101 and a
    // width of 0.1. The absolute value keeps the width positive when the ends are swapped.
    return {first / n, (std::abs(last - first) + 1) / n, true};
}

void drawZoomTimeAxis(print::PageDoc &doc, double W, double H, const TraceLayout &l,
                      const TimeAxis &a, const ZoomFractions &zoom)
{
    if (!positive(a.recordTime) || a.recordTime > MaxAxisSeconds)
        return;
    const double width = l.traceWidth() * W;
    // Unusable fractions or pre-trigger time drop only the labels; the ticks do not depend on
    // them.
    const bool labels = zoom.valid && std::isfinite(a.preTriggerTime);
    const LabelFont font(doc, l);
    for (double t = 0; t <= a.recordTime; t += 1) {
        const double x = l.traceLeft * W + width * t / a.recordTime;
        doc.DrawLine(x, l.zoomTickEnd * H, x, l.tickBase * H);
        if (!labels)
            continue;
        // t is a place across the panel and not a time shown. For 8 s, start 0.101, width 0.1 and
        // 1 s before the trigger, the left tick reads 0.808 - 1 = -0.192 and the right one 0.608,
        // before formatting.
        const double value = a.recordTime * zoom.start + t * zoom.width - a.preTriggerTime;
        writeLabel(doc, W, H, x, l.zoomLabel, vb::FormatShown(value, QStringLiteral("##.00")),
                   labelsFrom(l, W));
    }
}

void drawChannelLetters(print::PageDoc &doc, double W, double H, const TraceLayout &l)
{
    for (int c = 0; c < TraceChannels; ++c) {
        // Taking the text height off the centre gives the highest top at which the letter still
        // ends on the centre line; the smaller y wins, so letters are only ever raised. The height
        // is measured in the font in force, so that must be set before the call.
        const double centre = (l.bandTop[c] + l.bandHeight / 2) * H;
        const double y = l.letter[c].y * H;
        doc.AddTextAt(l.letters[c], l.letter[c].x * W,
                      l.textsClearOfLines ? std::min(y, centre - doc.TextHeight(l.letters[c])) : y);
    }
}

void drawSecondsAxis(print::PageDoc &doc, double W, double H, const TraceLayout &l,
                     double recordTime)
{
    const double left = l.traceLeft * W, width = l.traceWidth() * W;
    const double base = l.tickBase * H;
    // Drawn ahead of the test below, so a page without a usable record time still gets its axis
    // line.
    doc.DrawLine(left, l.axisLineY * H, left + width, l.axisLineY * H);
    if (!(recordTime > 0) || !std::isfinite(recordTime))
        return;
    auto x = [&](double i) { return left + width * i / recordTime; };
    for (int i = 0; i <= recordTime; ++i) {
        // For a record of 8 s, i = 8 takes the other branch and closes the panel with a line up to
        // triggerLineTop. For 7.5 s the loop ends at 7 and there is no closing line.
        if (i < recordTime)
            doc.DrawLine(x(i), l.wholeTickEnd * H, x(i), base);
        else
            doc.DrawLine(x(i), l.triggerLineTop * H, x(i), base);
        // Second 1 is the trigger and reads 0, so the tick at i = 3 is labelled 2. Second 0 has no
        // label.
        if (i != 0)
            doc.AddTextAt(vb::FormatShown(i - 1, QStringLiteral("##.00")) + QLatin1Char('s'),
                          x(i) + l.fullLabel.shiftW * W, l.fullLabel.y * H);
    }
    // Set after the ticks so that only the trigger line takes this pen. Both widths are passed on
    // as they stand, also a 0 that the other axes would skip, so a layout used here should name
    // them.
    doc.setDrawWidth(l.triggerLineWidth);
    doc.setDrawStyle(l.triggerLineStyle);
    doc.DrawLine(x(1), l.triggerLineTop * H, x(1), l.triggerLineBottom * H);
    doc.setDrawWidth(l.widthAfterTriggerLine);
    doc.setDrawStyle(0);
}

void drawTriggerTimeAxis(print::PageDoc &doc, double W, double H, const TraceLayout &l,
                         double recordTime, double preTriggerTime)
{
    if (!positive(recordTime) || recordTime > MaxAxisSeconds || !std::isfinite(preTriggerTime))
        return;
    const double left = l.traceLeft * W, width = l.traceWidth() * W;
    auto x = [&](double t) { return left + width * (t + preTriggerTime) / recordTime; };
    // With a record of 8 s and 1.5 s before the trigger, t runs from 0 to 6, since 6 + 1.5 fits
    // and 7 + 1.5 does not. The stretch before the trigger gets no ticks.
    for (int t = 0; t + preTriggerTime <= recordTime; ++t) {
        doc.DrawLine(x(t), l.wholeTickEnd * H, x(t), l.tickBase * H);
        doc.AddTextAt(vb::FormatShown(t, QStringLiteral("##.00")) + QLatin1Char('s'),
                      x(t) + l.fullLabel.shiftW * W, l.fullLabel.y * H);
    }
    const double trigger = x(0);
    if (!l.triggerMark.isEmpty())
        doc.AddTextAt(l.triggerMark, trigger + l.triggerMarkShiftW * W, l.fullLabel.y * H);
    if (l.triggerLineWidth > 0)
        doc.setDrawWidth(l.triggerLineWidth);
    doc.setDrawStyle(l.triggerLineStyle);
    doc.DrawLine(trigger, l.triggerLineTop * H, trigger, l.triggerLineBottom * H);
    if (l.widthAfterTriggerLine > 0)
        doc.setDrawWidth(l.widthAfterTriggerLine);
    doc.setDrawStyle(0);
}

void drawBandEdgeTicks(print::PageDoc &doc, double W, double H, const TraceLayout &l)
{
    // Written as a negated comparison so that NaN also draws nothing.
    if (!(l.edgeTickLength > 0))
        return;
    const double x1 = l.traceLeft * W, x2 = (l.traceLeft + l.edgeTickLength) * W;
    // Where bands touch, the bottom tick of one and the top tick of the next fall on the same
    // place and are drawn twice.
    for (double top : l.bandTop) {
        doc.DrawLine(x1, top * H, x2, top * H);
        doc.DrawLine(x1, (top + l.bandHeight) * H, x2, (top + l.bandHeight) * H);
    }
}

// ---- the event pump ----------------------------------------------------------

TracePump::TracePump(ProgressSink *progress)
    : progress_(progress), lastMs_(platform::clock::current().steadyMs())
{}

// Reached at every 256th counted sample. The clock is read only while fewer than 4096 samples are
// counted, because the first test settles the matter otherwise. The result is true without a
// progress sink too, so drawTraces still asks stopRequested then.
bool TracePump::checkAndPump()
{
    const bool due =
        sinceLast_ >= PumpSamples || platform::clock::current().steadyMs() - lastMs_ >= PumpMs;
    if (due)
        pump();
    return due;
}

void TracePump::pump()
{
    sinceLast_ = 0;
    if (progress_)
        progress_->pumpEvents();
    // Read after the events have run, so the time they took does not count towards the next pump.
    lastMs_ = platform::clock::current().steadyMs();
}

// ---- traces ------------------------------------------------------------------

void TraceLineRun::flush()
{
    // May be called with an empty run, as by the destructor after the flush at a channel's end.
    // Clearing keeps the reserved memory for the next run.
    doc_.DrawLines(run_);
    run_.clear();
}

namespace {

// The vector-sum factor of R, T and V, in the unit of the event: count /
// (full scale / 2) x Sample_Kind / Gain / 100; none without a usable full
// scale and gain.
std::optional<double> vectorSumFactor(const TraceInput &in)
{
    // A factor that was handed in is used as it is; the checks below apply only to the computed
    // one.
    if (in.vectorSumPerCount)
        return in.vectorSumPerCount;
    // A zero gain or full scale gives infinity or NaN here and is caught on the next line. An
    // infinite full scale would give a finite 0, hence the separate test. Sample_Kind 100, gain 1
    // and full scale 1024 give 1 / 512 for each count.
    const double factor = in.sampleKind / in.gainSetting / 100 / (in.fullScaleCount / 2);
    if (!positive(in.fullScaleCount) || !std::isfinite(factor))
        return std::nullopt;
    return factor;
}

} // namespace

TraceResult drawTraces(print::PageDoc &doc, double W, double H, const TraceLayout &l,
                       const TraceInput &in, TracePump &pump)
{
    TraceResult r;
    const double left = l.traceLeft * W;
    const double width = l.traceWidth() * W;
    const double band = l.bandHeight * H;
    const double span = in.printEnd - in.printStart;
    const bool drawable = span > 0; // one sample, or none, draws no line
    r.traceEndX = left;
    // Sample numbers start at 1, and only whole samples inside the range are used: 10.4 to 20.7
    // gives 11 to 20, while x is still scaled over the full 10.3.
    const int first = static_cast<int>(std::ceil(std::max(1.0, in.printStart)));
    int last = static_cast<int>(std::floor(std::min<double>(in.printEnd, common::MaxSamples)));
    // The shortest channel ends the pass for all four, so no index goes past an array.
    for (const common::ChannelSamples &channel : in.channel)
        last = std::min(last, channel.last());

    const std::optional<double> sumFactor = vectorSumFactor(in);
    const int afterTrigger = std::max(first, in.extraSamples + 1);
    // The search runs before any line is drawn and once for the four channels, so a stopped
    // drawing still has its vector sum.
    const common::TraceScanResult found =
        common::scanTracePeaks(in.channel, l.peaksBeforeTrigger ? first : afterTrigger,
                               l.vectorSumBeforeTrigger ? first : afterTrigger, last, sumFactor);
    r.vsValid = sumFactor.has_value();
    r.vsMax = found.sum;
    r.vsSample = found.sumSample;

    for (int c = 0; c < TraceChannels; ++c) {
        const common::ChannelSamples &data = in.channel[c];
        // Half the full scale fills half the band: at 1024 counts, amplification 1 and a band of
        // 1000, 512 counts move the line by 500. y grows down the page, so positive counts lie
        // below the centre.
        const double scale = band * in.amplification[c] / in.fullScaleCount;
        const double middle = band / 2;
        ChannelPeak &peak = r.peak[c];
        peak.drawn = positive(in.fullScaleCount) && std::isfinite(scale);
        // Count and sample are filled in even when the channel cannot be scaled; only the offset
        // needs a scale.
        peak.count = static_cast<double>(found.peak[c].size);
        peak.sample = found.peak[c].sample;
        if (peak.drawn && peak.sample > 0)
            peak.offset = middle + data[peak.sample] * scale;

        // A channel without lines still goes through the loop below, so pumping, the stop request,
        // traceEndX and afterChannel work the same for it.
        const bool lines = drawable && peak.drawn && !(c == AirChannel && in.airHidden);
        if (in.useColour)
            doc.setLineColor(in.colour[c]);
        const double top = l.bandTop[c] * H;
        double previous = l.firstSegmentFromTop ? 0 : middle;
        TraceLineRun run(doc);
        // The loop's inputs as locals, which no store of the run can change.
        const common::ChannelSamples samples = data;
        const double printStart = in.printStart;
        const bool vertical = l.verticalStrokes, fromLeft = l.firstSegmentAtLeft;
        double endX = r.traceEndX;
        // x of sample i - 1: the previous pass's xCur, the same expression.
        double step = ((first - 1) - printStart) * width / span;
        // The segments of samples i to end (at most ClockCheckSamples), with
        // no call between them, into the run.
        std::array<draw::LineSegment, TracePump::ClockCheckSamples> chunk;
        const auto take = [&](int i, int end) {
            // Has to come before the divisions: with a span of 0 the x values would not be finite.
            if (!drawable)
                return;
            std::size_t n = 0;
            for (; i <= end; ++i) {
                const double offset = middle + samples[i] * scale;
                const double xCur = (i - printStart) * width / span;
                // For the first sample, step is one sample left of the range, for example -80 with
                // a width of 8000 and a span of 100. The maximum brings it to 0, which makes the
                // first segment start on the left edge.
                const double xPrev = vertical ? xCur : fromLeft ? std::max(0.0, step) : step;
                if (lines) {
                    chunk[n++] = {left + xPrev, top + previous, left + xCur, top + offset};
                    previous = offset;
                }
                endX = left + xCur;
                step = xCur;
            }
            run.add(chunk.data(), n);
        };
        for (int i = first; i <= last; ++i) {
            // Sample i and those before the next that may pump.
            const int quiet = std::min(pump.quietSamples(), last - i);
            take(i, i + quiet);
            // The quiet samples must be counted before run.sample, or its count would miss the
            // multiple of 256 and the pump would not come due.
            pump.countQuiet(quiet);
            i += quiet;
            if (run.sample(pump) && in.stopRequested && in.stopRequested()) {
                r.traceEndX = endX;
                // Channels not yet reached keep their default peak with drawn false, so
                // drawPeakMarks skips them.
                r.stopped = true;
                return r;
            }
        }
        r.traceEndX = endX;
        // The run must reach the document before the next channel sets its line colour and before
        // afterChannel reports this one as done.
        run.flush();
        if (in.afterChannel)
            in.afterChannel(c);
    }
    return r;
}

void drawPeakMarks(print::PageDoc &doc, double W, double H, const TraceLayout &l,
                   const TraceResult &traces, double samples, bool airHidden)
{
    if (!positive(samples))
        return;
    for (int c = 0; c < TraceChannels; ++c) {
        if (c == AirChannel && airHidden)
            continue;
        const ChannelPeak &p = traces.peak[c];
        if (!p.drawn)
            continue;
        // x counts from sample 0 over the given total and takes no account of printStart: sample
        // 1000 of 4000 lies a quarter of the trace width from the left edge.
        const double x = l.traceLeft * W + p.sample * l.traceWidth() * W / samples;
        doc.DrawMark(x, l.bandTop[c] * H + p.offset,
                     l.peakMarkRadiusOfW ? *l.peakMarkRadiusOfW * W : l.peakMarkSize);
    }
}

void drawVectorSumMarks(print::PageDoc &doc, double W, double H, const TraceLayout &l, int vsSample,
                        double divisor)
{
    if (!positive(divisor))
        return;
    const double xv = vectorSumX(l, W, vsSample, divisor);
    for (const MarkTriangle &m : l.vectorSumMarks)
        drawMarkTriangle(doc, W, H, m, xv, l.marksFollowCurrentPosition);
}

double vectorSumX(const TraceLayout &l, double W, int vsSample, double divisor)
{
    // Does not test the divisor, so a caller must bring one that is not 0; drawVectorSumMarks
    // checks it first.
    return vsSample * l.traceWidth() * W / divisor;
}

void drawMarkTriangle(print::PageDoc &doc, double W, double H, const MarkTriangle &m, double xv,
                      bool followCurrentPosition)
{
    const double dx = m.xFollowsVectorSum ? xv : 0;
    auto X = [&](const FractionPoint &p) { return p.x * W + dx; };
    auto Y = [&](const FractionPoint &p) { return p.y * H; };
    doc.DrawLine(X(m.a), Y(m.a), X(m.b), Y(m.b));
    // Each side starts where the previous DrawLine left the position, so nothing that moves it may
    // come between these calls. The read-back is rounded, so a corner at 150.5 continues from 150.
    if (followCurrentPosition) {
        doc.DrawLine(wholeEven(doc.CurrentX()), wholeEven(doc.CurrentY()), X(m.c), Y(m.c));
        doc.DrawLine(wholeEven(doc.CurrentX()), wholeEven(doc.CurrentY()), X(m.a), Y(m.a));
    } else {
        doc.DrawLine(X(m.b), Y(m.b), X(m.c), Y(m.c));
        doc.DrawLine(X(m.c), Y(m.c), X(m.a), Y(m.a));
    }
}

QString triggerToSampleText(int sample, int extraSamples, double sampleRate, bool clampNegative)
{
    if (!positive(sampleRate))
        return {};
    // The factor 1000.0 makes the whole expression floating point. Sample 1536 with 512 before the
    // trigger at a rate of 1024 gives 1000 ms; a sample before the trigger gives a negative time.
    const double ms = 1000.0 * (sample - extraSamples) / sampleRate;
    if (clampNegative && ms < 0)
        return QStringLiteral("0");
    return vb::FormatShown(ms, QStringLiteral("####0.0"));
}

} // namespace reports
