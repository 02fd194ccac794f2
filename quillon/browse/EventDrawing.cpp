/*
 * Draws the event held in common's globals on surfaces supplied by the caller. Draw_Wave_Traces
 * and Draw_Bar_Graph follow the same path: clear the pictures, settle the heights, set the scales,
 * empty the label strips, then draw lines, labels and data. The scales must come before the
 * drawing, because most coordinates are shares of ScaleWidth and ScaleHeight. Traces get their
 * points and peaks from scanTraces, whose buffers outlive the call. Draw_Cal_Pulses sets no scale
 * and uses the one its pictures already have.
 */
#include "quillon/browse/EventDrawing.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/TraceScan.h"
#include "common/Units.h"
#include "platform/vb/ShownNumber.h"
#include "quillon/browse/EventGrid.h"
#include "texts/Texts.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace browse {

namespace {

using common::Event_Header;

constexpr double MarkRadius = 50;
constexpr double LetterRise = 190;    // channel letters stand this far above the zero line
constexpr double LabelDrop = 10;      // time labels start this far under AWave
constexpr double TimeLabelPoints = 8; // whatever size the drawing before left the window at
constexpr double ZeroLabelRise = 100; // "0" labels stand this far above a zero line
constexpr double AirReferenceLabelFromBottom = 1265; // analysis window: the air reference level
using common::AirFullScaleMb;
using common::AirReferenceMb;
constexpr double BarWidth = 25;
// The time axis of a record the arrays can hold has fewer ticks than this;
// the bound only keeps absurd file values from looping for ever.
constexpr double MaxAxisSeconds = common::MaxSamples;
// Two half-second ticks for each second, plus the one at the start.
constexpr double MaxTicks = 2 * MaxAxisSeconds + 1;
// Slack for rounding in the tick times; without it a tick that falls exactly on the end could be
// lost.
constexpr double TimeEpsilon = 1e-9;

// NaN and infinity fail as well as zero and negatives, so one test is enough before a header value
// is used as a divisor.
bool positive(double v)
{
    return std::isfinite(v) && v > 0;
}

// Makes one unit of the picture's scale equal one twip of its rectangle.
void setOwnScale(draw::Surface &s, const PictureRect &r)
{
    s.setScaleWidth(r.Width);
    s.setScaleHeight(r.Height);
}

std::array<draw::Surface *, 4> wavePictures(const EventSurfaces &s)
{
    return {&s.LWave, &s.TWave, &s.VWave, &s.AWave};
}

void applySizes(DrawingGeometry &g, const WaveSizes &z, const ApplySizes &apply)
{
    // An empty std::function throws when called, so a caller without a callback is allowed for
    // here.
    if (apply)
        apply(z);
    // Only the heights change; every Top used later is still the one the caller passed in.
    g.LWave.Height = z.LWave;
    g.TWave.Height = z.TWave;
    g.VWave.Height = z.VWave;
    g.AWave.Height = z.AWave;
}

void scaleWavePictures(const EventSurfaces &s, const DrawingGeometry &g)
{
    setOwnScale(s.LWave, g.LWave);
    setOwnScale(s.TWave, g.TWave);
    setOwnScale(s.VWave, g.VWave);
    setOwnScale(s.AWave, g.AWave);
}

// Display value of a count of ADC_Counts / 2 at magnification 1.
double fullScale()
{
    const auto &h = Event_Header;
    // ADC_Counts cancels out of this value. Gain_Setting must have been checked by the caller.
    // With factor 1, Sample_Kind 1000 and gain 2 the result is 1000 / 2 / 100 = 5.
    return common::Unit_Factors.Vel_Factor * h.Sample_Kind / h.Gain_Setting / 100;
}

// ---- the time axis under AWave -------------------------------------------

struct Axis {
    double pre = 0; // seconds before the trigger
    double recordTime = 0;
    double width = 0, height = 0; // AWave's scale
    // Time 0 is the trigger and -pre the left edge. With pre 0.25, recordTime 2 and width 8000 the
    // trigger lies at 0.25 * 8000 / 2 = 1000.
    double x(double t) const { return (t + pre) * width / recordTime; }
};

void drawPreTriggerTicks(const EventSurfaces &s, const Axis &a, double labelY,
                         const TraceOptions &o)
{
    const bool calibration = Event_Header.Event_Type == QLatin1String("0D");
    // Calibration events step by whole seconds from the left edge, others by the length of the
    // pre-trigger part. With pre 0.25 the ticks fall at -0.25, 0, 0.25, 0.5, 0.75 and 1.
    const double step = calibration ? 1 : a.pre;
    if (!(step > 0))
        return; // no samples before the trigger: no ticks, no label
    for (double k = 0; k < MaxTicks; ++k) {
        // Computed from k each time instead of added up, so rounding errors do not pile up over
        // many ticks.
        const double t = -a.pre + k * step;
        if (t > 1 + TimeEpsilon)
            break;
        s.AWave.Line(a.x(t), (1 - o.preTriggerTick) * a.height, a.x(t), a.height);
    }
    // Calibration events get the ticks but no label for the time before the trigger.
    if (calibration)
        return;
    const double t = -a.pre;
    if (o.preTriggerLabel == PreTriggerLabel::AtLeftEdge)
        printAt(s.FormSurface, 100, labelY,
                QStringLiteral("  ") + vb::FormatShown(t, QStringLiteral("#.0#")));
    else
        printAt(s.FormSurface, a.x(t) + 100, labelY,
                QStringLiteral("  ") + vb::FormatShown(t, QStringLiteral("#.#0")));
}

void drawSecondTicks(const EventSurfaces &s, const Axis &a, double labelY)
{
    const int n = labelInterval(a.recordTime);
    for (long long k = 0; k * 0.5 <= a.recordTime + TimeEpsilon; ++k) {
        const double t = k * 0.5;
        const bool half = k % 2 != 0;
        s.AWave.Line(a.x(t), (half ? 0.95 : 0.9) * a.height, a.x(t), a.height);
        // The tick on the right edge is labelled even when it is off the interval: a 31 s record
        // without pre-trigger samples has interval 2, yet shows 31s.
        const bool atEnd = std::abs(t + a.pre - a.recordTime) < TimeEpsilon;
        // k counts half seconds, so k / 2 is the whole second. A 30 s record has n = 2 and
        // considers 0, 2, 4 and so on.
        const bool onInterval = !half && (k / 2) % n == 0;
        if (!(atEnd || onInterval))
            continue;
        // In records of 8 s or more the zero second keeps its tick but loses its label.
        if (a.recordTime >= 8 && k == 0)
            continue;
        // One blank fewer from 10 s on keeps the label at six characters up to 99 s.
        const QString blanks = t < 10 ? QStringLiteral("    ") : QStringLiteral("   ");
        printAt(s.FormSurface, a.x(t) + 100, labelY,
                blanks + vb::FormatShown(t, QStringLiteral("#0")) + QStringLiteral("s"));
    }
}

void drawTimeAxis(const EventSurfaces &s, const DrawingGeometry &g, const TraceOptions &o)
{
    const auto &h = Event_Header;
    if (!positive(h.Sample_Rate) || !positive(h.Record_Time) || h.Record_Time > MaxAxisSeconds)
        return;
    // 256 extra samples at a rate of 1024 put 0.25 s before the trigger. The ticks are drawn on
    // AWave but measured in LWave's scale, so the two must match.
    const Axis a{h.Extra_Samples / h.Sample_Rate, h.Record_Time, s.LWave.ScaleWidth(),
                 s.LWave.ScaleHeight()};
    if (!std::isfinite(a.pre) || a.pre > MaxAxisSeconds)
        return;
    const double labelY = g.AWave.Top + g.AWave.Height + LabelDrop;
    s.FormSurface.setFontSize(TimeLabelPoints);
    drawPreTriggerTicks(s, a, labelY, o);
    drawSecondTicks(s, a, labelY);
}

// ---- scale labels left of the pictures -----------------------------------

QString waveScaleLabels(const EventSurfaces &s, const DrawingGeometry &g, const TraceOptions &o)
{
    draw::Surface &form = s.FormSurface;
    seismicScaleLabels(form, g);
    QString scaleNum;
    if (o.airLabels) {
        QString unit;
        printAt(form, 10, g.Height - AirReferenceLabelFromBottom,
                QStringLiteral("   ") + shownAirLevel(QStringLiteral("92"), unit));
        QString air = airFullScaleDb();
        // The unit of the reference label is dropped here, so that ScaleNum carries no unit when
        // there is no air full scale.
        unit.clear();
        if (!air.isEmpty()) {
            air = shownAirLevel(air, unit);
            printAt(form, 10, g.AWave.Top, air);
        }
        scaleNum = seismicFullScaleText() + QStringLiteral(" / ") + air + unit;
    }
    form.setFontSize(o.endFontSize);
    return scaleNum;
}

// ---- traces and peak marks -----------------------------------------------

bool tracesDrawable()
{
    const auto &h = Event_Header;
    // ADC_Counts, Gain_Setting and the sum of the sample counts are divisors in
    // drawTracesAndMarks, so this has to hold before that runs.
    return h.ADC_Counts > 0 && positive(h.Sample_Rate) && positive(h.Record_Time) &&
           positive(h.Gain_Setting) && positive(h.Seismic_Plot_Scale) &&
           positive(h.Air_Plot_Scale) && h.Sample_Count + h.Extra_Samples > 0;
}

void drawTracesAndMarks(const EventSurfaces &s)
{
    const auto &h = Event_Header;
    // LWave's scale serves all four pictures, so they must share one width and height.
    const double SW = s.LWave.ScaleWidth(), SH = s.LWave.ScaleHeight();
    const auto pictures = wavePictures(s);
    for (draw::Surface *p : pictures) {
        p->setCurrentX(0);
        p->setCurrentY(SH / 2);
    }
    const int total = h.Sample_Count + h.Extra_Samples;
    // total fixes the horizontal scale, while n limits what is read from the arrays. If the header
    // promises more samples than recordSamples() gives, the right part stays empty and the trace
    // is not stretched.
    const int n = std::min(common::recordSamples(), total);
    // y grows downwards, so a positive count goes below the zero line. With SH 1000, ADC_Counts
    // 4096 and plot scale 1, count 2048 adds 500 to the zero line's 500 and reaches the lower
    // edge.
    const std::array<double, 4> yPerCount{
        h.Seismic_Plot_Scale * SH / h.ADC_Counts, h.Seismic_Plot_Scale * SH / h.ADC_Counts,
        h.Seismic_Plot_Scale * SH / h.ADC_Counts, h.Air_Plot_Scale * SH / h.ADC_Counts};
    // Vel_Factor can be left out, because this drawing uses only the place of the largest sum, and
    // a constant factor does not move it.
    const double velocityPerCount =
        1.0 / (h.ADC_Counts / 2.0) * h.Sample_Kind / h.Gain_Setting / 100;
    // Samples up to Extra_Samples lie before the trigger: they are drawn, but the search for peaks
    // and sums starts after them.
    const TraceScan scan =
        scanTraces(n, {SW / total, yPerCount, SH / 2, velocityPerCount, h.Extra_Samples + 1});

    const bool air = !graphsFlagS(0);
    for (std::size_t ch = 0; ch < 4; ++ch)
        if (ch < 3 || air)
            pictures[ch]->Polyline(scan.points[ch]);

    auto mark = [&](draw::Surface &p, const TracePeak &k) {
        // The same x scale as the trace points, so the circle sits on the trace at its peak.
        p.Circle(k.index * SW / total, k.y, MarkRadius, draw::vbRed);
    };
    if (air)
        mark(s.AWave, scan.peaks[3]);
    mark(s.LWave, scan.peaks[0]);
    mark(s.VWave, scan.peaks[2]);
    mark(s.TWave, scan.peaks[1]);
    // The sum belongs to the three seismic channels together, so its circle stands at the same x
    // in each of them, 5 units above the lower edge, and AWave gets none.
    for (draw::Surface *p : {&s.LWave, &s.VWave, &s.TWave})
        p->Circle(scan.sumIndex * SW / total, SH - 5, MarkRadius, draw::vbGreen);
}

// ---- bar graph ------------------------------------------------------------

void drawBarTimes(const EventSurfaces &s, const DrawingGeometry &g)
{
    const auto &h = Event_Header;
    draw::Surface &form = s.FormSurface;
    const double y = g.AWave.Top + g.AWave.Height + LabelDrop;
    // The first five characters of each time are shown: "10:15:30" becomes "10:15".
    printAt(form, g.LWave.Left - 200, y, h.Event_Time.left(5));
    printAt(form, g.Width - g.LCal.Width - 200, y, h.End_Time.left(5));
    // Without a computable duration the middle text is left out and the two times remain.
    if (const auto hours = recordHours(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time))
        printAt(form, g.Width / 2 - g.LCal.Width, y,
                QStringLiteral("<------ ") + vb::FormatShown(*hours, QStringLiteral("00.00")) +
                    QStringLiteral(" hr ------>"));
}

void drawBarScaleTexts(const EventSurfaces &s, const DrawingGeometry &g, bool airBars)
{
    draw::Surface &form = s.FormSurface;
    form.setFontSize(5);
    const QString fs = seismicFullScaleText();
    if (!fs.isEmpty())
        printAt(form, 10, g.LWave.Top, fs);
    if (airBars) {
        // The air texts of the bar graph stay in dB and do not pass through shownAirLevel as those
        // of the waveform drawing do.
        printAt(form, 0, g.Height - BrowserLabelStrip - 200, QStringLiteral("   92"));
        const QString air = airFullScaleDb();
        if (!air.isEmpty())
            printAt(form, 10, g.VWave.Top, air);
    }
    // The zero label stands at LWave's foot, because bars rise from the lower edge and not from
    // the middle.
    printAt(form, 0, g.LWave.Top + g.LWave.Height - 200, QStringLiteral("     0"));
    form.setFontSize(8);
}

void drawBars(const EventSurfaces &s, int count, int group)
{
    const auto &h = Event_Header;
    const auto &c = common::Channel_Data;
    if (h.ADC_Counts <= 0 || !positive(h.Seismic_Plot_Scale))
        return;
    // This asks whether the air scale is usable, unlike the flag of the same name in
    // Draw_Bar_Graph, which comes from the Graphs setting.
    const bool airBars = positive(h.Air_Plot_Scale);
    const double SW = s.LWave.ScaleWidth(), SH = s.LWave.ScaleHeight();
    const double halfScale = h.ADC_Counts / 2.0;
    // Samples count from 1, and group must be at least 1 or the loop would not advance. A count of
    // 0 skips the loop and with it the division by count.
    for (int j = 1; j <= count; j += group) {
        // The last group may be short: count 10 in groups of 4 gives 1 to 4, 5 to 8 and 9 to 10.
        const int last = std::min(j + group - 1, count);
        // The factor 0.99 makes even a bar at j = count start left of the right edge.
        const double x = j * 0.99 * SW / count;
        const int r = groupMaximum(c.Channel_R, j, last);
        // A maximum of ADC_Counts / 2 at plot scale 1 fills the picture. With SH 1000 and
        // ADC_Counts 4096 a maximum of 1024 gives a bar 500 high.
        s.LWave.Box(x, SH, x + BarWidth, SH - h.Seismic_Plot_Scale * SH * r / halfScale, {}, true);
        if (!airBars)
            continue;
        const int a = groupMaximum(c.Channel_A, j, last);
        s.VWave.Box(x, SH, x + BarWidth, SH - h.Air_Plot_Scale * SH * a / halfScale, {}, true);
    }
}

} // namespace

// ---- public ----------------------------------------------------------------

int labelInterval(double recordTime)
{
    if (recordTime >= 90)
        return 4;
    if (recordTime >= 60)
        return 3;
    if (recordTime >= 30)
        return 2;
    return 1;
}

TraceScan scanTraces(int samples, const TraceScales &scales)
{
    // The returned TraceScan refers to these buffers, so its points hold only until the next call,
    // and two calls must not overlap.
    static std::array<std::vector<QPointF>, 4> buffers;
    const auto &c = common::Channel_Data;
    const common::TraceChannelSet channels{&c.Channel_R, &c.Channel_T, &c.Channel_V, &c.Channel_A};
    auto yOf = [&](std::size_t ch, int i) {
        return scales.yPerCount[ch] * channels[ch][i] + scales.yZero;
    };
    for (std::size_t ch = 0; ch < 4; ++ch) {
        auto &b = buffers[ch];
        // clear() keeps the vector's capacity, which is what makes keeping the buffers worthwhile.
        b.clear();
        // A negative count would turn into a huge size_t, hence the floor of 0.
        b.reserve(static_cast<std::size_t>(std::max(samples, 0)));
        for (int i = 1; i <= samples; ++i)
            b.emplace_back(i * scales.xPerSample, yOf(ch, i));
    }
    const common::TraceScanResult found = common::scanTracePeaks(
        channels, std::max(scales.firstCounted, 1), samples, scales.sumPerCount);
    TraceScan scan{buffers};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        const common::PeakSample &p = found.peak[ch];
        // Sample numbers start at 1, so 0 means that no peak was found and the entry keeps its
        // zeros.
        if (p.sample > 0)
            scan.peaks[ch] = {p.size, p.sample, yOf(ch, p.sample)};
    }
    scan.bestSum = found.sum;
    scan.sumIndex = found.sumSample;
    return scan;
}

bool graphsFlagS(int k)
{
    // common::graphsFlag counts from 1 and this function from 0.
    return common::graphsFlag(k + 1) == QLatin1String("S");
}

void printAt(draw::Surface &s, double x, double y, const QString &text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text);
}

QString seismicFullScaleText()
{
    const auto &h = Event_Header;
    if (!positive(h.Gain_Setting) || !positive(h.Seismic_Plot_Scale))
        return {};
    // A larger plot scale means a smaller value at full height: a full scale of 5 at plot scale 2
    // gives 2.50.
    return vb::FormatShown(fullScale() / h.Seismic_Plot_Scale, QStringLiteral("###.#0"));
}

QString airFullScaleDb()
{
    const double scale = Event_Header.Air_Plot_Scale;
    if (!positive(scale))
        return {};
    // Twenty times the logarithm of a pressure ratio, so doubling the plot scale lowers the result
    // by about 6 dB.
    return vb::FormatShown(20 * std::log10(AirFullScaleMb / scale / AirReferenceMb),
                           QStringLiteral("###"));
}

QString shownAirLevel(const QString &levelDb, QString &unit)
{
    // Convert_Air_Units overwrites its first text, so the caller's level is copied before the
    // call.
    QString value = levelDb;
    common::Convert_Air_Units(true, value, unit);
    return vb::shownNumberText(value);
}

void Draw_Channel_Letters(const EventSurfaces &s)
{
    const std::array<QString, 4> letters{QStringLiteral("R"), QStringLiteral("T"),
                                         QStringLiteral("V"), QStringLiteral("A")};
    const auto pictures = wavePictures(s);
    for (std::size_t k = 0; k < 4; ++k)
        printAt(*pictures[k], 2, pictures[k]->ScaleHeight() / 2 - LetterRise, letters[k]);
}

void seismicScaleLabels(draw::Surface &form, const DrawingGeometry &g)
{
    form.setFontSize(5);
    const QString fs = seismicFullScaleText();
    if (!fs.isEmpty())
        for (int k = 0; k < 3; ++k)
            printAt(form, 10, g.LWave.Top + k * g.LWave.Height, fs);
    for (const PictureRect *r : {&g.LWave, &g.TWave, &g.VWave})
        printAt(form, 0, r->Top + r->Height / 2 - ZeroLabelRise, QStringLiteral("    0"));
}

std::array<PictureRect, 2> scaleMargins(const DrawingGeometry &g, double strip)
{
    // The left strip runs down to the window's lower edge, so the two overlap in the lower left
    // corner.
    return {PictureRect{1, g.LWave.Top, g.LWave.Left - 1, g.Height - g.LWave.Top},
            PictureRect{1, g.Height - strip, g.Width - 1, strip}};
}

void Clear_Scale_Margins(draw::Surface &form, const DrawingGeometry &g, double strip)
{
    // Box takes two corners, so each width and height is added to its origin.
    for (const PictureRect &r : scaleMargins(g, strip))
        form.Box(r.Left, r.Top, r.Left + r.Width, r.Top + r.Height, MenuBarColor, true);
}

void Draw_Wave_Frames(const EventSurfaces &s)
{
    const auto pictures = wavePictures(s);
    for (draw::Surface *p : pictures) {
        p->setDrawStyle(draw::vbDot);
        p->Line(0, p->ScaleHeight() / 2, p->ScaleWidth(), p->ScaleHeight() / 2, draw::vbBlack);
    }
    for (draw::Surface *p : pictures)
        p->setDrawStyle(draw::vbSolid);
}

TraceResult Draw_Wave_Traces(const EventSurfaces &s, DrawingGeometry g, const ApplySizes &apply,
                             const TraceOptions &options)
{
    for (draw::Surface *p : wavePictures(s)) {
        p->Cls();
        p->setDrawMode(draw::vbCopyPen); // a cursor line may have left invert mode on
    }
    // Draw_Bar_Graph may have left LWave's colour red, and the trace is drawn in the surface's
    // current colour.
    s.LWave.setForeColor(draw::vbBlack);

    // The room between LWave's top and the label strip is split into four. A window height of 9065
    // and a top of 400 give (9065 - 400 - 1065) / 4 = 1900.
    const double h =
        options.fitHeights ? (g.Height - g.LWave.Top - BrowserLabelStrip) / 4 : g.LWave.Height;
    // NaN fails these tests too. The strips are still emptied, so labels of the previous event do
    // not remain.
    if (!(h > 0) || !(g.LWave.Width > 0)) { // no room for the pictures
        Clear_Scale_Margins(s.FormSurface, g, options.labelStrip);
        return {};
    }
    if (options.fitHeights)
        applySizes(g, {h, h, h, h, true}, apply);
    scaleWavePictures(s, g);

    // Old labels lie in these strips, so they are filled before any new label is printed.
    Clear_Scale_Margins(s.FormSurface, g, options.labelStrip);
    Draw_Wave_Frames(s);
    Draw_Channel_Letters(s);

    // The axis needs font size 8 and the scale labels 5; waveScaleLabels runs second because it
    // also leaves the final font size behind.
    drawTimeAxis(s, g, options);
    TraceResult result;
    result.ScaleNum = waveScaleLabels(s, g, options);
    if (tracesDrawable())
        drawTracesAndMarks(s);
    return result;
}

QString Draw_Bar_Graph(const EventSurfaces &s, DrawingGeometry g, const ApplySizes &apply)
{
    const auto &h = Event_Header;
    s.LWave.Cls();
    s.LCal.Cls();
    s.LWave.setForeColor(draw::vbBlack);
    for (draw::Surface *p : {&s.TWave, &s.TCal, &s.VWave, &s.VCal, &s.AWave, &s.ACal})
        p->Cls();

    const bool airBars = graphsFlagS(1);
    const WaveSizes sizes = barLayout(g, airBars);
    applySizes(g, sizes, apply);
    // Bar_Count comes from the event, so it is held between 0 and what the arrays can take before
    // it limits a loop.
    const int count = std::clamp(h.Bar_Count, 0, common::MaxSamples);
    const int group = barGroupSize(count);
    // Integer division, so a short last group is not counted: 10 samples in groups of 4 would read
    // "10/2". The group size must not be 0, even for an empty record.
    const QString shown =
        QString::number(count) + QLatin1Char('/') + QString::number(count / group);
    // The count text needs no picture, so it is returned even when there is no room to draw.
    if (!(g.LWave.Width > 0) || !(g.LWave.Height > 0) || !(g.VWave.Height > 0))
        return shown;
    scaleWavePictures(s, g);

    Clear_Scale_Margins(s.FormSurface, g);
    printAt(s.LCal, 2, 0.25 * g.LCal.Height, texts::LoadResString(1085));
    printAt(s.ACal, 2, 0.25 * g.ACal.Height, texts::LoadResString(airBars ? 1086 : 1085));

    for (draw::Surface *p : {&s.LWave, &s.VWave}) {
        p->setDrawStyle(draw::vbDot);
        p->Line(0, p->ScaleHeight() / 2, p->ScaleWidth(), p->ScaleHeight() / 2);
    }
    drawBarTimes(s, g);
    for (draw::Surface *p : wavePictures(s))
        p->setDrawStyle(draw::vbSolid);

    const double w = g.LWave.Width;
    // Seven ticks divide the width into eighths. The quarters, n = 2, 4 and 6, are 5 % of the
    // height long and the others 2 %.
    for (int n = 1; n <= 7; ++n) {
        const double k = n % 2 == 0 ? 0.05 : 0.02;
        s.LWave.Line(n * w / 8, k * g.LWave.Height, n * w / 8, 0);
        s.VWave.Line(n * w / 8, k * g.VWave.Height, n * w / 8, 0);
    }
    drawBarScaleTexts(s, g, airBars);

    // Set after the centre line and the ticks, so that they stay black and only the bars, which
    // pass no colour of their own, turn red.
    if (h.Event_Type == QLatin1String("0B") && graphsFlagS(2))
        s.LWave.setForeColor(draw::vbRed);
    drawBars(s, count, group);
    return shown;
}

void Draw_Cal_Pulses(const EventSurfaces &s)
{
    const auto &h = Event_Header;
    const auto &c = common::Channel_Data;
    const double SH = s.LCal.ScaleHeight(), SW = s.LCal.ScaleWidth();
    // For a Sample_Kind of 51200 this divisor brings the factor in the deflection down to 512.
    const double m = h.Sample_Kind == 51200 ? 100 : 1;
    const std::array<draw::Surface *, 4> pictures{&s.LCal, &s.TCal, &s.VCal, &s.ACal};
    for (draw::Surface *p : pictures)
        p->Cls();
    const int g = calGainDivisor(common::Instrument_Code, h.Gain_Setting);
    const int count = h.Cal_Point_Count;
    for (draw::Surface *p : pictures) {
        p->setCurrentX(common::pulseAcrossPicture(0, std::max(count, 1), SW));
        p->setCurrentY(SH / 2);
    }
    // Bounded by the header's point count and by the array. With two points or fewer last is below
    // 1, and the pictures stay cleared.
    const int last = std::min(count - 2, common::PulseArraySize - 1);
    if (h.ADC_Counts <= 0 || last < 1)
        return;

    const double adc = h.ADC_Counts;
    const std::array<const std::int32_t *, 4> pulses{c.Preview_R, c.Preview_T, c.Preview_V,
                                                     c.Preview_A};
    const double row = s.LCal.pixelRowHeight();
    // Half the deflection is added to the middle line, after pulseInBand has limited it, so a
    // strong pulse stays within its band.
    const auto inPicture = [SH, row](double d) { return SH / 2 + pulseInBand(d / 2, SH, row); };
    std::array<std::vector<QPointF>, 4> curves;
    for (int i = 1; i <= last; ++i) {
        // Spaced by count and not by last, so a pulse cut off at the array's end keeps its
        // horizontal scale.
        const double x = common::pulseAcrossPicture(i, count, SW);
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const double d = SH * (pulses[ch][i] * 0.78125 * h.Sample_Kind / (m * g * adc)) / 25;
            curves[ch].emplace_back(x, inPicture(d));
        }
        // The air pulse depends on neither Sample_Kind nor the gain divisor; the fixed 506 takes
        // the place of Sample_Kind / (m * g).
        const double d = SH * pulses[3][i] * 0.78125 * 506 / adc / 25;
        curves[3].emplace_back(x, inPicture(d));
    }
    for (std::size_t ch = 0; ch < 3; ++ch)
        pictures[ch]->Polyline(curves[ch]);
    if (!graphsFlagS(0))
        s.ACal.Polyline(curves[3]);
}

WaveSizes barLayout(const DrawingGeometry &g, bool airBars)
{
    const double row = g.TWave.Height;
    // TWave keeps its own height, so drawing again with the resulting sizes gives the same layout.
    // A row of 500 makes LWave 1000 high with air bars and 2000 without.
    return {(airBars ? 2 : 4) * row, row, 2 * row, g.AWave.Height, airBars};
}

int calGainDivisor(const QString &instrumentCode, double gain)
{
    if (instrumentCode == QLatin1String("VX4"))
        return 1;
    // Gain 5 gives 2.5 and rounds to 2, while gain 7 gives 3.5 and rounds to 4.
    const double half = std::nearbyint(gain / 2); // the default rounding: halves to even
    // Zero, negative and NaN gains end here too, so the result can be used as a divisor.
    if (!(half > 1))
        return 1;
    // Capped before the cast, because converting a double outside int's range is undefined.
    return static_cast<int>(std::min(half, 1e9));
}

} // namespace browse
