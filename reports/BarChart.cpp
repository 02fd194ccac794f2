/*
 * Turns a bar-graph event into a range of intervals, the range into rows, and each row into
 * rectangles on a page. drawPortraitBarChart runs the portrait page: requestedBars picks the
 * range, then drawBarRows takes each start from rowStarts through rowValues, rowOffset and barRect
 * to the document. Steps that can have no valid result return an empty optional or empty text, and
 * the drawing code leaves that item out. The portrait helpers share the document's font, fill and
 * line style, so their order matters: titles, then scale labels, then time labels.
 */
#include "reports/BarChart.h"

#include "common/RecordSpan.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace reports {

// Range ---------------------------------------------------------------------

int barStep(int Bar_Count)
{
    return common::barGroupSize(Bar_Count);
}

BarRange wholeEventBars(int Bar_Count)
{
    const int count = std::clamp(Bar_Count, 0, common::MaxSamples);
    return {1, count, count, barStep(count), false};
}

namespace {

// An interval number from a zoom box: its leading number, clamped to
// 0..Bar_Count, rounded half to even as the boxes' whole numbers convert.
int zoomBound(const QString &text, int Bar_Count)
{
    // A value that is not finite becomes 0 here, because clamp would let NaN through and its
    // conversion to int is undefined.
    double v = vb::Val(text);
    if (!std::isfinite(v))
        v = 0;
    // Clamping first keeps the rounded number inside the event. Half to even means 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int>(vb::Round(std::clamp(v, 0.0, double(Bar_Count))));
}

} // namespace

BarRange zoomedBars(const QString &ZoomLPrint, const QString &ZoomRPrint, int Bar_Count)
{
    const int count = std::clamp(Bar_Count, 0, common::MaxSamples);
    // Bounds 0 and 10 give rows 1 to 10 with Bars_Shown 10. Reversed bounds such as 8 and 3 give
    // Bars_Shown 0 and no row starts.
    const int first = zoomBound(ZoomLPrint, count);
    const int last = zoomBound(ZoomRPrint, count);
    // The spacing counts from the bound as given, so a zoom from 0 keeps it.
    return {std::max(first, 1), last, std::max(last - first, 0), 1, true};
}

int shownRows(const BarRange &range)
{
    // Whole division drops an incomplete last block: 400 intervals in steps of 3 count as 133.
    // Bar_Step must not be 0.
    return range.Bars_Shown / range.Bar_Step;
}

std::vector<int> rowStarts(const BarRange &range)
{
    std::vector<int> starts;
    // The counter is 64 bits wide so that adding the step cannot overflow next to a large
    // Last_Bar. Bar_Step has to be at least 1 or the loop would not end.
    for (long long i = range.First_Bar; i <= range.Last_Bar; i += range.Bar_Step)
        starts.push_back(static_cast<int>(i));
    return starts;
}

BarValues rowValues(const BarRange &range, int i, const PageEvent &event)
{
    const auto seismic = event.samples(chart::EventChannel::R);
    const auto air = event.samples(chart::EventChannel::A);
    // A zoomed row is one interval, and its number is used directly as the array index. The
    // shorter of the two channels limits both, so an interval beyond it gives zeros for seismic
    // and air alike.
    if (range.zoomed) {
        if (i < 1 || i >= static_cast<int>(std::min(seismic.size(), air.size())))
            return {};
        return {std::max(seismic[std::size_t(i)], 0), std::max(air[std::size_t(i)], 0)};
    }
    const int last = i + range.Bar_Step - 1; // may pass Bar_Count; stops at the arrays
    return {common::groupMaximum(seismic, i, last), common::groupMaximum(air, i, last)};
}

std::optional<double> rowProgress(const BarRange &range, int i)
{
    // This also keeps the division below from having a zero divisor.
    if (range.Last_Bar <= range.First_Bar)
        return {};
    // Progress follows the row's start, so the last row may stop short of 100: with 401 intervals
    // in steps of 3 it starts at 400 and gives 99.75.
    return static_cast<float>(double(i - range.First_Bar) / (range.Last_Bar - range.First_Bar) *
                              100);
}

std::vector<double> tickPositions(double axisLength, bool byMultiples)
{
    std::vector<double> positions;
    // The negated comparison also rejects NaN. A length of 0 or infinity would keep the adding
    // loop below running forever.
    if (!(axisLength > 0) || !std::isfinite(axisLength))
        return positions;
    if (byMultiples) {
        for (int k = 0; k <= 8; ++k)
            positions.push_back(k * axisLength / 8);
        return positions;
    }
    const double step = axisLength / 8;
    for (double c = 0; c <= axisLength; c += step)
        positions.push_back(c);
    return positions;
}

// Geometry ------------------------------------------------------------------

std::optional<double> rowOffset(const BarGeometry &g, const BarRange &range, double W, double H,
                                int i)
{
    if (range.Bars_Shown <= 0)
        return {};
    const double along = g.timeDown ? H : W;
    // Spacing is per interval, not per row, so rows of 3 intervals lie 3 spacings apart. The + 1
    // puts the first row one spacing past the axis start, and interval 400 of 400 lands exactly
    // one axis length along.
    return (g.axisLength * along / range.Bars_Shown) * (i - range.First_Bar + 1);
}

std::optional<BarRect> barRect(const BarGeometry &g, const BarGeometry::Half &half, double W,
                               double H, double offset, int count, int ADC_Counts, double plotScale)
{
    // A half with its own full-scale count ignores ADC_Counts; the others use half the converter
    // range, for example 2048 for 4096 counts.
    const double full = half.fullScaleCount > 0 ? half.fullScaleCount : ADC_Counts / 2.0;
    if (!(full > 0))
        return {};
    const double along = g.timeDown ? H : W;
    const double across = g.timeDown ? W : H;
    const double start = half.base * across;
    const double limit = half.limit * across;
    // In the portrait seismic half, 512 of 2048 counts at scale 1 reach 0.01 + 0.25 x 0.48 = 0.13
    // of the width. At scale 8 the end would be 0.97 and is cut to 0.49.
    double end = start + (count / full) * (half.span * across) * plotScale;
    if (!std::isfinite(end))
        return {};
    // With a negative span the bar grows towards smaller coordinates and the limit lies below the
    // base. The bounds change places because clamp needs the lower one first.
    end = half.span >= 0 ? std::clamp(end, start, limit) : std::clamp(end, limit, start);
    const double from = g.barFrom * along + offset;
    const double to = g.barTo * along + offset;
    if (g.timeDown)
        return BarRect{start, from, end, to};
    return BarRect{from, start, to, end};
}

// Labels ----------------------------------------------------------------------

std::optional<double> seismicFullScale(const common::EventHeader &h, double Vel_Factor)
{
    if (h.Gain_Setting == 0 || h.Seismic_Plot_Scale == 0)
        return {};
    const double f = Vel_Factor * (h.Sample_Kind / h.Gain_Setting / 100 / h.Seismic_Plot_Scale);
    if (!std::isfinite(f))
        return {};
    return f;
}

QString seismicFullScaleLabel(const common::EventHeader &h, double Vel_Factor)
{
    const auto f = seismicFullScale(h, Vel_Factor);
    return f ? vb::FormatShown(*f, QStringLiteral("###.#0")) : QString();
}

namespace {

// The lower air label, in dB.
constexpr double AirLowerDb = 92;

// A level in dB as the air labels print it: as it is, or in millibar.
QString airLevelLabel(const QString &dB, bool inMillibar)
{
    if (!inMillibar)
        return dB;
    QString value = dB, unit;
    common::Convert_Air_Units(true, value, unit, true, QString());
    return vb::FormatShown(vb::Val(value), QStringLiteral("#.##"));
}

} // namespace

AirScaleLabels airScaleLabels(const common::EventHeader &h, bool inMillibar)
{
    const double adc = h.ADC_Counts;
    if (!(adc > 0) || !(h.Air_Plot_Scale > 0))
        return {};
    // The full-scale pressure of the converter (5.12 V span) over 20 uPa.
    const double ratio = ((adc / 2) / h.Air_Plot_Scale) * ((5.12 / adc) / 2) / 2e-7;
    // ADC_Counts cancels out of the ratio, which is 1.28 / 2e-7 = 6.4 million at Air_Plot_Scale 1,
    // or about 136.1 dB. Doubling the plot scale lowers the level by about 6 dB.
    const QString upper =
        vb::FormatShown(std::log(ratio) / std::log(10.0) * 20, QStringLiteral("###"));
    // Both labels start as dB text, so the millibar form of the upper one is converted from the
    // level already rounded for display.
    return {airLevelLabel(upper, inMillibar), airLevelLabel(vb::CStrShown(AirLowerDb), inMillibar)};
}

QString timeOfDayAfter(const QString &start, double seconds)
{
    if (!std::isfinite(seconds))
        seconds = 0;
    // The bound keeps the conversions to 64-bit integers below within range.
    seconds = std::clamp(seconds, -1e15, 1e15);
    // The fields are read at fixed positions, so the hour needs two digits; the separators
    // themselves are not checked.
    const double hh = vb::Round(vb::Val(start.mid(0, 2)));
    const double mm = vb::Round(vb::Val(start.mid(3, 2)));
    const double ss = vb::Val(start.mid(6, 2));
    // Whole blocks of 30000 s go to the minutes, the rest joins the seconds
    // field and is rounded with it, so a half second rounds as it always did.
    const long long blocks = std::max(0LL, static_cast<long long>(vb::Round(seconds)) / 30000);
    // For "08:00:10" plus 30001.5 s, one block adds 500 minutes and 10 + 1.5 = 11.5 rounds to 12,
    // which gives "16:20:12".
    const double secondsField = vb::Round(ss + seconds - 30000.0 * double(blocks));
    const long long total = static_cast<long long>(hh) * 3600 +
                            (static_cast<long long>(mm) + 500 * blocks) * 60 +
                            static_cast<long long>(secondsField);
    const long long day = 86400;
    // The second remainder brings a negative total back into the day: -60 becomes 86340, or
    // "23:59:00".
    const long long t = ((total % day) + day) % day;
    return QStringLiteral("%1:%2:%3")
        .arg(t / 3600, 2, 10, QLatin1Char('0'))
        .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(t % 60, 2, 10, QLatin1Char('0'));
}

TimeLabels barTimeLabels(const BarRange &range, const common::EventHeader &h)
{
    if (!range.zoomed)
        return {h.Event_Time, h.End_Time};
    const int count = std::clamp(h.Bar_Count, 0, common::MaxSamples);
    const auto seconds = common::recordSeconds(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time);
    if (count <= 0 || !seconds)
        return {};
    // A record of 3600 s with 240 intervals has 15 s per interval, so a zoom from 20 to 60 is
    // labelled 300 s and 900 s after Event_Time. A zoom from 0 uses First_Bar 1 and is labelled
    // one interval in.
    const double interval = double(*seconds) / count;
    return {timeOfDayAfter(h.Event_Time, interval * range.First_Bar),
            timeOfDayAfter(h.Event_Time, interval * range.Last_Bar)};
}

QString summaryIntervalUnit(double interval)
{
    const double whole = vb::Round(std::clamp(interval, -1e15, 1e15));
    // The right side divides whole numbers and drops the remainder: 15 compares 3 with 3 and gives
    // minutes, 12 compares 2.4 with 2 and gives hours. An interval of 0 counts as minutes.
    const bool minutes = interval / 5 == double(static_cast<long long>(whole) / 5);
    return minutes ? QStringLiteral("(min)") : QStringLiteral("(hr)");
}

QString barCountLine(const ReportModule &module, const BarRange &range, int Bar_Count)
{
    int total = Bar_Count, shown = shownRows(range);
    // The recorded count replaces both numbers, so neither the zoom nor the caller's clamped count
    // affects the line in that layout.
    if (module.inputs().barPages.recordedBarCount) {
        total = module.event().header().Bar_Count;
        shown = total / barStep(total);
    }
    return module.inputs().caption(1062) + QStringLiteral(": ") + QString::number(total) +
           QLatin1Char('/') + QString::number(shown);
}

AirScaleLabels chartAirLabels(const ReportModule &module)
{
    // Fixed labels bypass the event's plot scale and the millibar switch.
    if (module.inputs().barPages.fixedAirLabels)
        return {QStringLiteral("148"), QStringLiteral("92")};
    return airScaleLabels(module.event().header(),
                          module.inputs().userSwitch(QStringLiteral("psimb")));
}

bool redBarsShown(const ReportModule &module)
{
    return module.inputs().barPages.redWithGraphsFlag && graphsFlag(module, 2);
}

BarRange requestedBars(const ReportModule &module)
{
    const PageEvent &event = module.event();
    // The count is held to the R channel's last sample before a range is built, so the zoom bounds
    // are clamped to recorded data as well.
    const int count =
        std::clamp(event.header().Bar_Count, 0, event.lastSample(chart::EventChannel::R));
    const AnalysisView &view = *module.inputs().analysis;
    if (view.zoomPrintTicked())
        return zoomedBars(view.zoomLPrint(), view.zoomRPrint(), count);
    return wholeEventBars(count);
}

// Summary values --------------------------------------------------------------

namespace {

struct PeakAndFrequency {
    double peak, freq;
};

std::array<PeakAndFrequency, 3> channelPeaks(const common::EventPeaks &p)
{
    return {{{p.Peak_R, p.Freq_R}, {p.Peak_T, p.Freq_T}, {p.Peak_V, p.Freq_V}}};
}

} // namespace

double peakDisplacement(const common::EventPeaks &p, double Vel_Factor)
{
    double sum = 0;
    for (const PeakAndFrequency &c : channelPeaks(p)) {
        // A frequency that is 0, negative or NaN is skipped here, since it divides below.
        if (!(c.freq > 0))
            continue;
        // A peak of 1 in/s at 10 Hz with factor 1 gives 1 / 62.8 = 0.0159 in; three such channels
        // combine to 0.0276 in.
        const double d = c.peak * Vel_Factor / (2 * std::numbers::pi * c.freq);
        sum += d * d;
    }
    return std::sqrt(sum);
}

double peakAccelerationG(const common::EventPeaks &p)
{
    double best = 0;
    for (const PeakAndFrequency &c : channelPeaks(p)) {
        if (!(c.peak > 0) || !(c.freq > 0))
            continue;
        // The channels are compared, not summed, and no Vel_Factor applies because the result is
        // in g whatever the display units.
        best = std::max(best, 2 * std::numbers::pi * c.freq * c.peak / common::GravityInPerS2);
    }
    return best;
}

// Drawing ---------------------------------------------------------------------

namespace {

// y of a text centred on cy, its height measured on the text itself.
double ownCentredY(const print::PageDoc &doc, double H, double cy, const QString &s)
{
    // TextHeight depends on the font in force, so callers set the size first. A text 0.02 of the
    // page high, centred on 0.29, starts at 0.28 H.
    const double page = doc.PageHeight();
    if (page <= 0)
        return H * cy;
    return H * (cy - (doc.TextHeight(s) / 2.0) / page);
}

void drawPortraitFrame(print::PageDoc &doc, double W, double H)
{
    doc.DrawLine(0.01 * W, 0.3 * H, 0.99 * W, 0.3 * H);
    doc.DrawLine(0.49 * W, 0.28 * H, 0.51 * W, 0.99 * H, 1); // the central strip
    // These lines stand at 0.25 W and 0.75 W, the middle of each half's 0.48 W bar length, so they
    // mark half of full scale. The style goes back to 0 so that later lines do not inherit it.
    doc.setDrawStyle(2);
    doc.DrawLine((0.48 / 2 + 0.01) * W, 0.3 * H, (0.48 / 2 + 0.01) * W, 0.99 * H);
    doc.DrawLine((0.48 / 2 + 0.51) * W, 0.3 * H, (0.48 / 2 + 0.51) * W, 0.99 * H);
    doc.setDrawStyle(0);
}

// Centred on their row (0.28 to 0.3 H), in 11.5 points: in 12 they stood on
// the row's line.
void drawPortraitTitles(ReportModule &module, double W, double H, bool airShown)
{
    print::PageDoc &doc = *module.Report_Doc();
    doc.setFontSize(11.5);
    // Bold stays on through the scale and time labels until drawPortraitBarChart turns it off
    // after the bars.
    doc.setFontBold(true);
    const AnalysisView &view = *module.inputs().analysis;
    const QString zoom = view.zoomPrintTicked() ? QStringLiteral(" (zoom)") : QString();
    addCentredText(doc, W, H, 0.49 / 2 + 0.01, 0.29, module.inputs().caption(1085) + zoom);
    if (airShown)
        addCentredText(doc, W, H, 0.49 / 2 + 0.51, 0.29, module.inputs().caption(1086) + zoom);
}

void drawPortraitScaleLabels(ReportModule &module, double W, double H, bool airShown)
{
    print::PageDoc &doc = *module.Report_Doc();
    doc.setFontSize(8);
    doc.AddTextAt(QStringLiteral("0"), 0.017 * W, ownCentredY(doc, H, 0.29, QStringLiteral("0")));
    const PageEvent &event = module.event();
    const QString full = seismicFullScaleLabel(event.header(), event.units().Vel_Factor);
    if (!full.isEmpty())
        doc.AddTextAt(full, 0.48 * W - doc.TextWidth(bracketed(full)),
                      centredY(doc, H, 0.29, full));
    if (!airShown)
        return;
    const AirScaleLabels air = chartAirLabels(module);
    // An undefined air scale leaves out the lower label too, although its level is fixed.
    if (air.upper.isEmpty())
        return;
    const auto upper = [&] {
        doc.AddTextAt(air.upper, 0.99 * W - doc.TextWidth(bracketed(air.upper)),
                      ownCentredY(doc, H, 0.29, air.upper));
    };
    const auto lower = [&] {
        doc.AddTextAt(air.lower, 0.517 * W, ownCentredY(doc, H, 0.29, air.lower));
    };
    // Both orders print the same texts at the same places; only their sequence in the document
    // differs.
    if (module.inputs().barPages.portraitLowerAirLabelFirst) {
        lower();
        upper();
    } else {
        upper();
        lower();
    }
}

// The time labels stand clear of the central strip, the frame and the
// bars: the start label beside the strip in the band between the label
// row's line (0.3 H) and the axis top, its size brought down from 8 pt in
// half points until it fits the band; the end label centred under the
// frame's bottom line (0.99 H).
void drawPortraitTimeLabels(print::PageDoc &doc, double W, double H, const TimeLabels &labels)
{
    const double gap = 0.004;
    if (!labels.start.isEmpty()) {
        const double band = (PortraitBars.axisStart - 0.3) * H;
        // This must match the font size in force on entry, the 8 points set by
        // drawPortraitScaleLabels, because the first measurement is made before any size is set
        // here.
        double size = 8;
        while (size > 4 && doc.TextHeight(labels.start) > band)
            doc.setFontSize(size -= 0.5);
        doc.AddTextAt(labels.start, (0.51 + gap) * W,
                      0.3 * H + (band - doc.TextHeight(labels.start)) / 2);
        // The end label is printed in 8 points even when the start label had to shrink.
        doc.setFontSize(8);
    }
    if (!labels.end.isEmpty())
        doc.AddTextAt(labels.end, centredX(doc, W, 0.99 / 2 + 0.01, labels.end),
                      (0.99 + gap / 2) * H);
}

// Long ticks at the odd positions, short ones between, on the inner edge of
// each half.
void drawPortraitTicks(print::PageDoc &doc, double W, double H, bool byMultiples)
{
    doc.setDrawStyle(0);
    const BarGeometry &g = PortraitBars;
    const std::vector<double> ticks = tickPositions(g.axisLength * H, byMultiples);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const double y = g.axisStart * H + ticks[k];
        // The index counts from 0, so the long ticks fall on the quarters of the axis: 0, 2, 4, 6
        // and 8 eighths.
        const bool isLong = k % 2 == 0;
        doc.DrawLine(0.99 * W, y, (isLong ? 0.97 : 0.98) * W, y);
        doc.DrawLine(0.49 * W, y, (isLong ? 0.47 : 0.48) * W, y);
    }
}

void drawBar(print::PageDoc &doc, const std::optional<BarRect> &r, int flag)
{
    if (r)
        doc.DrawLine(r->x1, r->y1, r->x2, r->y2, flag);
}

} // namespace

void drawBarRows(ReportModule &module, double W, double H, const BarGeometry &g,
                 const BarRange &range, bool airShown, bool redBars)
{
    drawBarRows(module, *module.Report_Doc(), W, H, g, range, airShown, redBars, true);
}

void drawBarRows(ReportModule &module, print::PageDoc &doc, double W, double H,
                 const BarGeometry &g, const BarRange &range, bool airShown, bool redBars,
                 bool progress)
{
    const auto &h = module.event().header();
    for (const int i : rowStarts(range)) {
        const BarValues v = rowValues(range, i, module.event());
        // Without an offset the row draws nothing, but its progress is still reported below.
        if (const auto offset = rowOffset(g, range, W, H, i)) {
            // The colour is set again for each row because the air bar of the row before leaves it
            // black.
            doc.setFillColor(redBars ? 255 : 0);
            drawBar(
                doc,
                barRect(g, g.seismic, W, H, *offset, v.seismic, h.ADC_Counts, h.Seismic_Plot_Scale),
                g.seismic.flag);
            if (airShown) {
                doc.setFillColor(0);
                drawBar(doc,
                        barRect(g, g.air, W, H, *offset, v.air, h.ADC_Counts, h.Air_Plot_Scale),
                        g.air.flag);
            }
        }
        if (!progress)
            continue;
        if (const auto percent = rowProgress(range, i))
            module.inputs().progress->setBar(*percent);
    }
}

void drawPortraitBarChart(ReportModule &module, double W, double H)
{
    print::PageDoc &doc = *module.Report_Doc();
    const bool airShown = graphsFlag(module, 1);
    const bool redBars = redBarsShown(module);

    drawPortraitFrame(doc, W, H);
    drawPortraitTitles(module, W, H, airShown);
    drawPortraitScaleLabels(module, W, H, airShown);

    // The range is read once; the analysis window does not change while a
    // page draws.
    const BarRange range = requestedBars(module);
    // The same range feeds the time labels, the bars and the count line, so all three describe the
    // same intervals.
    drawPortraitTimeLabels(doc, W, H, barTimeLabels(range, module.event().header()));
    drawPortraitTicks(doc, W, H, module.inputs().barPages.ticksByMultiples);

    doc.setFillColor(0);
    doc.setFillStyle(0);
    doc.DrawLine(0, 0, 1, 1, 1);
    drawBarRows(module, W, H, PortraitBars, range, airShown, redBars);

    doc.setFontBold(false);
    doc.setFontSize(RightColumnPoints); // the first line of the right column
    // This repeats the clamp in requestedBars, so the printed total matches the count the range
    // was built from.
    const int count = std::clamp(module.event().header().Bar_Count, 0,
                                 module.event().lastSample(chart::EventChannel::R));
    doc.AddTextAt(barCountLine(module, range, count), 0.55 * W, 0.18 * H);
    // The document is left in 10 points, not bold, for whatever is printed next.
    doc.setFontSize(10);
}

} // namespace reports
