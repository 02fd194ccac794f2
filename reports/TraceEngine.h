#pragma once
// The trace engine of the report pages: time axis, channel traces with the
// shared peak and vector-sum search, peak marks, vector-sum marks and the
// trigger-to-peak times, drawn on a PageDoc at fractions of the usable width
// W and height H. Every number of a page's layout (bands, x range, ticks,
// label rules, mark places) is a TraceLayout; the portrait trace block is the
// first layout, the landscape block a second one. The blocks compose the
// pieces in their own order and read their inputs; the engine reads only
// the channel arrays it is handed.
//
// Values that would divide by zero (a sample rate, record time, full-scale
// count or gain of 0, a print range of one sample) leave the element they
// govern undrawn; no text shows "inf" or "nan".

#include "common/EventRecord.h"
#include "common/TraceScan.h"
#include "platform/draw/Surface.h"
#include "platform/print/PageDoc.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace reports {

class ProgressSink;

inline constexpr int TraceChannels = 4; // R, T, V, A
inline constexpr int AirChannel = 3;

// A point or a segment end at fractions of W and H.
struct FractionPoint {
    double x = 0, y = 0;
};

// One triangle of the vector-sum marks: the base from `a` to `b`, the apex
// `c`. A triangle that follows the document's current position draws its
// second and third sides from where the previous side ended (read back as
// whole numbers); otherwise from the points themselves.
struct MarkTriangle {
    FractionPoint a, b, c;
    bool xFollowsVectorSum = true; // false: a fixed legend
};

// How a time-axis label is placed: x is the tick's x moved by shiftW (of W)
// and shiftTwips, rounded to a whole number (halves to even); y is either the
// label's top or its centre by the page's centring rule.
struct AxisLabelRule {
    double shiftW = 0;
    double shiftTwips = 0;
    double y = 0;
    bool centredOnY = false;
    bool roundY = false;
    int blanksBelow10 = 0; // leading blanks of a full-axis label below 10 s
};

// The rules of a full time axis, by t in seconds after the start of the
// record (steps of 0.5 s): where the axis ends, which ticks are short and
// which get a label. Quillon's rules are the defaults:
// - halfSecondTick: a short tick where t is not a whole second;
// - timeAxisLimit: the last t, Record_Time - 1 with more than 512 samples
//   before the trigger, else Record_Time; held in single precision;
// - timeLabelAt (exact comparisons): a multiple of the label step that is
//   not one second before the end of the record, or the end itself.
bool halfSecondTick(double t);
double timeAxisLimit(double recordTime, int extraSamples);
bool timeLabelAt(double t, double recordTime, double preTriggerTime);
struct AxisRules {
    double (*limit)(double recordTime, int extraSamples) = timeAxisLimit;
    bool (*shortTick)(double t) = halfSecondTick;
    bool (*labelAt)(double t, double recordTime, double preTriggerTime) = timeLabelAt;
};

struct TraceLayout {
    double traceLeft = 0, traceRight = 0; // x range of the traces
    double bandHeight = 0.1;
    std::array<double, TraceChannels> bandTop{}; // R, T, V, A
    std::array<FractionPoint, TraceChannels> letter{};
    // The report pages' texts kept clear of the lines: a letter that would
    // reach down to its band's centre line, where the trace starts, is raised
    // until it ends on it; a time label that would start left of the traces'
    // left edge (the frame) starts LineClearance after it.
    bool textsClearOfLines = false;
    // The time labels' font size; 0: the one in force.
    double axisLabelPoints = 0;

    // Time axis, full record.
    double triggerLineTop = 0, triggerLineBottom = 0;
    int triggerLineStyle = 2;      // DrawStyle of the trigger line; 0 after it
    int triggerLineWidth = 0;      // DrawWidth of the trigger line; 0: the width in force
    int widthAfterTriggerLine = 0; // DrawWidth after it; 0: unchanged
    double tickBase = 0;           // the end of every tick on the axis
    double wholeTickEnd = 0;       // the other end of a whole-second tick
    double halfTickEnd = 0;        // ... of a half-second tick
    AxisLabelRule fullLabel;
    AxisRules axisRules;
    // Time axis, zoomed.
    double zoomTickEnd = 0;
    AxisLabelRule zoomLabel;

    // Short ticks at the band edges (0: none).
    double edgeTickLength = 0;

    double peakMarkSize = 50;
    // The vector-sum marks; xv = VS_Sample x trace width / the block's divisor.
    std::vector<MarkTriangle> vectorSumMarks;
    bool marksFollowCurrentPosition = true;

    // The first segment of a trace: from the band centre at the traces' left
    // end (a vertical line), or from one sample step left of it.
    bool firstSegmentAtLeft = true;
    // The peak and vector-sum searches take the samples before the trigger
    // too, or start after it.
    bool peaksBeforeTrigger = false;
    bool vectorSumBeforeTrigger = false;

    // Rules of the VX200 portrait page; the defaults are the other pages'.
    std::array<QString, TraceChannels> letters = {QStringLiteral("R"), QStringLiteral("T"),
                                                  QStringLiteral("V"), QStringLiteral("A")};
    double axisLineY = 0;             // the seconds axis's line; drawSecondsAxis
    bool firstSegmentFromTop = false; // the first segment starts at the band top, not its centre
    bool verticalStrokes = false; // each segment at the sample's own x (the spectrum window's page)
    std::optional<double>
        peakMarkRadiusOfW{}; // the peak circles' radius as a fraction of W; none: peakMarkSize
    // The VX300 previews' trigger mark: its text at the trigger line moved
    // by triggerMarkShiftW (of W), at the labels' top.
    QString triggerMark{};
    double triggerMarkShiftW = 0;

    double traceWidth() const { return traceRight - traceLeft; }
};

// The portrait page's layout: bands 0.31 to 0.71 H, traces 0.01 to 0.83 W.
const TraceLayout &portraitTraceLayout();
// The landscape page's layout: bands 0.55 to 0.95 H, traces 0.03 to 0.5 W,
// labels hanging below the panel, the vector-sum marks as explicit lines.
const TraceLayout &landscapeTraceLayout();
// The portrait VX200 page's layout on 12000 x 14190 units: strips 1200 high
// from 4700, traces 125 to 10125, the seconds axis at 9700; the spectrum
// window's page draws vertical strokes.
const TraceLayout &vx200PortraitTraceLayout(bool spectrumWindow = false);
// The portrait VX200 preview's: the printed page's with vertical strokes and
// a dash-dot-dot trigger line.
const TraceLayout &vx200PreviewTraceLayout();
// The portrait VX300 preview's on the same scale: the letters R, T, V, A,
// the first segment from the band's zero line, the "T" mark and a
// dash-dot-dot trigger line from 4265 to 9700, pen 1 throughout, peaks over
// the whole record and the vector sum after the trigger.
const TraceLayout &vx300PortraitTraceLayout();
// The landscape VX200 page's layout on 200 x 100 page units: bands 10 high
// from 55, traces 5 to 100, peaks and vector sum over the whole record, the
// vector-sum triangle over the radial band and its legend at (85, 26); the
// preview draws vertical strokes.
const TraceLayout &vx200LandscapeTraceLayout(bool verticalStrokes = false);
// The landscape VX300 preview's on the same units: the letters R, T, V, A
// at x 5.3, the first segment from the band's zero line, the time axis from
// the trigger (ticks 94 to 95, labels 2 left of the tick at 95.1, the "T"
// mark 0.95 left of the dash-dot-dot trigger line from 55 to 95), pen 1;
// peaks and the vector sum over the whole record, the vector-sum triangle
// and its legend as the VX200 page's.
const TraceLayout &vx300LandscapeTraceLayout();

// Pure rules of the time axis --------------------------------------------

// Seconds between full-axis labels: 5 from 70 s, 4 from 60, 3 from 40,
// 2 from 20, else 1.
int timeLabelStep(double recordTime);

// Full-axis label text: blanks, t in "#0", "s" (one blank fewer from 10 s).
QString timeLabelText(double t, int blanksBelow10);

// Full-scale count: ADC_Counts for a VX300 set-up, 1024 otherwise.
double fullScaleCount(const QString &vxType, double adcCounts);

// Drawing ------------------------------------------------------------------

struct TimeAxis {
    double recordTime = 0;
    double preTriggerTime = 0; // Extra_Samples / Sample_Rate
    int extraSamples = 0;
};

// The whole-record axis: the broken trigger line, whole and short ticks, and
// the labels, by the layout's axis rules. Leaves DrawStyle 0. Nothing without a positive record
// time and a finite pre-trigger time.
void drawFullTimeAxis(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                      const TimeAxis &axis);

// The zoomed axis: a tick every second and labels in "##.00" of
// Record_Time x f0 + t x fw - Pre_Trigger_Time. Without usable fractions
// (an N of 0) only the ticks.
struct ZoomFractions {
    double start = 0; // f0
    double width = 0; // fw
    bool valid = false;
};
ZoomFractions zoomFractions(double first, double last, int sampleCountPlusExtra);
void drawZoomTimeAxis(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                      const TimeAxis &axis, const ZoomFractions &zoom);

// The axis of a record in whole seconds: the line at axisLineY across the
// traces, a tick at every whole second before recordTime, the closing line
// at recordTime when it is whole, the labels i - 1 in "##.00" and "s" from
// second 1 at the tick moved by the full label's shift, and the trigger line
// at second 1 in its style and width. Only the line without a positive
// record time.
void drawSecondsAxis(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                     double recordTime);

// The axis from the trigger: a tick at every whole second t after it while
// the record lasts (t + preTriggerTime <= recordTime), labelled t in
// "##.00" and "s" at the tick moved by the full label's shift; the trigger
// mark and the trigger line in its style and width. Nothing without a
// positive record time and a finite pre-trigger time.
void drawTriggerTimeAxis(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                         double recordTime, double preTriggerTime);

// The layout's channel letters.
void drawChannelLetters(print::PageDoc &doc, double W, double H, const TraceLayout &layout);
// Ticks at each band's top and bottom edge, from the traces' left end.
void drawBandEdgeTicks(print::PageDoc &doc, double W, double H, const TraceLayout &layout);

// Lets pending window events run every PumpSamples samples, or sooner when
// PumpMs milliseconds passed (platform::clock), so Abort stays responsive.
// Without a progress sink no events run, and it never may pump next.
class TracePump {
public:
    static constexpr int PumpSamples = 4096;
    static constexpr int ClockCheckSamples = 256;
    static constexpr qint64 PumpMs = 50;
    static_assert(PumpSamples % ClockCheckSamples == 0, "pumps fall on clock checks");
    explicit TracePump(ProgressSink *progress);
    // true when it let window events run; only at every ClockCheckSamples-th sample.
    bool sample() { return ++sinceLast_ % ClockCheckSamples == 0 && checkAndPump(); }
    // The next sample() may let window events run.
    bool mayPumpNext() const { return progress_ && (sinceLast_ + 1) % ClockCheckSamples == 0; }
    // The samples from the next on whose sample() neither pumps nor may pump,
    // and those samples counted at once (n of them at most).
    int quietSamples() const { return ClockCheckSamples - 1 - sinceLast_ % ClockCheckSamples; }
    void countQuiet(int n) { sinceLast_ += n; }

private:
    bool checkAndPump(); // at a clock check: pumps when due
    void pump();
    ProgressSink *progress_;
    int sinceLast_ = 0;
    qint64 lastMs_ = 0;
};

// The segments of a trace or curve, handed to the document in runs
// (PageDoc::DrawLines): the same page as one DrawLine per segment. A run is
// handed over before the pump may let window events run, at flush() and at
// the latest every MaxRun segments.
class TraceLineRun {
public:
    static constexpr std::size_t MaxRun = 4096;
    explicit TraceLineRun(print::PageDoc &doc) : doc_(doc) { run_.reserve(MaxRun); }
    ~TraceLineRun() { flush(); }
    TraceLineRun(const TraceLineRun &) = delete;
    TraceLineRun &operator=(const TraceLineRun &) = delete;
    void add(double x1, double y1, double x2, double y2)
    {
        if (run_.size() >= MaxRun)
            flush();
        run_.push_back({x1, y1, x2, y2});
    }
    // pump.sample(), the run handed over first when it may pump.
    bool sample(TracePump &pump)
    {
        if (pump.mayPumpNext())
            flush();
        return pump.sample();
    }
    void flush();
    // n segments at once (n <= MaxRun), the run handed over first when it
    // has no room for them.
    void add(const draw::LineSegment *segments, std::size_t n)
    {
        if (run_.size() + n > MaxRun)
            flush();
        run_.insert(run_.end(), segments, segments + n);
    }

private:
    print::PageDoc &doc_;
    std::vector<draw::LineSegment> run_;
};

struct TraceInput {
    common::TraceChannelSet channel{};                 // each bounds the samples read
    std::array<double, TraceChannels> amplification{}; // plot scales
    std::array<draw::Color, TraceChannels> colour{};
    bool useColour = false; // off: LineColor is not touched
    bool airHidden = false; // no air line; its peak is still tracked
    double fullScaleCount = 0;
    double printStart = 1, printEnd = 0; // sample numbers, inside the arrays
    int extraSamples = 0;
    double sampleKind = 0, gainSetting = 0; // vector-sum arithmetic
    std::optional<double>
        vectorSumPerCount; // set: each count times this, in place of the rule above
    // After each channel's pass (0..3): the block's progress step.
    std::function<void(int channel)> afterChannel;
    // Asked after each pump: true stops the drawing at once (no further
    // samples, channels or afterChannel).
    std::function<bool()> stopRequested;
};

struct ChannelPeak {
    double count = 0;   // |largest count| after the trigger
    int sample = 0;     // its sample number, 0 when none
    double offset = 0;  // its offset from the band top
    bool drawn = false; // the channel's trace could be scaled
};

struct TraceResult {
    std::array<ChannelPeak, TraceChannels> peak{};
    double vsMax = 0;
    int vsSample = 0;
    bool vsValid = false; // full-scale count and gain usable
    double traceEndX = 0; // twips
    bool stopped = false; // stopRequested answered true
};

// One segment per sample per channel, handed over in runs (TraceLineRun;
// the document merges them into one polyline), and the peak of each channel and the largest vector
// sum within the printed samples, after the trigger unless the layout says otherwise
// (common::scanTracePeaks).
TraceResult drawTraces(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                       const TraceInput &in, TracePump &pump);

// Peak marks of R, T, V and (unless hidden) A; x over `samples` samples
// (Sample_Count + Extra_Samples). Nothing when samples is not positive.
void drawPeakMarks(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                   const TraceResult &traces, double samples, bool airHidden);

// The lines of the layout's vector-sum marks at xv = VS_Sample x trace
// width / divisor, in the LineColor in force. Nothing when divisor is not
// positive.
void drawVectorSumMarks(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                        int vsSample, double divisor);
// xv of the vector-sum marks: VS_Sample x trace width / divisor (twips).
double vectorSumX(const TraceLayout &layout, double W, int vsSample, double divisor);
// One triangle, moved right by xv twips when it follows the vector sum.
void drawMarkTriangle(print::PageDoc &doc, double W, double H, const MarkTriangle &mark, double xv,
                      bool followCurrentPosition);

// Milliseconds from the trigger to a sample, 1000 x (sample - Extra_Samples)
// / Sample_Rate; empty text when the rate is not positive. Pattern "####0.0";
// with clampNegative a negative time is written as "0".
QString triggerToSampleText(int sample, int extraSamples, double sampleRate, bool clampNegative);

} // namespace reports
