/*
 * Draws an event into the analysis window's four pictures, with its labels on the form around
 * them, and moves a cursor line across them. Samples, scales and times come from the global event
 * record, which must be loaded first; surfaces and geometry come from the caller. A whole waveform
 * is left to the browser's trace drawing, while whole bar graphs and both zoomed views are drawn
 * here. The zoomed entry chooses traces or bars by event type. scaleClick changes the plot scales
 * in that same record, so its effect appears at the next drawing.
 */
#include "quillon/analysis/AnalysisDrawing.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

using browse::printAt;
using common::Event_Header;

constexpr double BarWidth = 25;
constexpr double LabelDrop = 10;                // time labels start this far under AWave
constexpr double AirReferenceFromBottom = 1265; // the 92 dB label of the whole bar graph
constexpr double ZoomedAirReferenceFromBottom = 1365;
constexpr double SeismicScaleLimit = 256;
constexpr double AirUpLimitDb = 106, AirDownLimitDb = 148;
constexpr double AirUpLimitMb = 0.0425, AirDownLimitMb = 5;
constexpr int SeismicText = 1085, AirText = 1086;

bool positive(double v)
{
    // NaN and infinity are refused too, since a scale like that would spoil the coordinates of
    // every bar.
    return std::isfinite(v) && v > 0;
}

std::array<draw::Surface *, 4> wavePictures(const browse::EventSurfaces &s)
{
    return {&s.LWave, &s.TWave, &s.VWave, &s.AWave};
}

void clearForRedraw(draw::Surface &p)
{
    p.Cls();
    // The cursor functions leave the pictures in vbInvert; without this reset the next drawing
    // would invert pixels instead of painting them.
    p.setDrawMode(draw::vbCopyPen);
}

// Makes the picture's inner coordinates run over its layout width and height, so lengths such as
// BarWidth are in the same units as the geometry. The zoomed views set no scale and use the one
// they find.
void setOwnScale(draw::Surface &s, const browse::PictureRect &r)
{
    s.setScaleWidth(r.Width);
    s.setScaleHeight(r.Height);
}

bool psimbSetting()
{
    const QString v =
        platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                       QStringLiteral("psimb"), QStringLiteral("0"));
    return vb::Val(v) == 1;
}

// A bound of a zoom window as an index into the arrays (0 .. MaxSamples + 1).
int sampleBound(double v)
{
    // Clamped before the cast, because converting a double outside the int range is undefined. The
    // top value lies one past MaxSamples, so callers cap the last index again; as a first index it
    // gives an empty loop.
    return static_cast<int>(std::clamp(v, 0.0, common::MaxSamples + 1.0));
}

// Callers switch the pictures to vbInvert first. In that mode a second line at the same x restores
// the pixels, so one function both draws and erases.
void invertColumn(const browse::EventSurfaces &s, float x)
{
    const double height = s.LWave.ScaleHeight();
    for (draw::Surface *p : wavePictures(s))
        p->Line(x, 0, x, height, draw::vbBlack);
}

double labelY(const browse::DrawingGeometry &g)
{
    return g.AWave.Top + g.AWave.Height + LabelDrop;
}

QString durationText(double hours)
{
    return QStringLiteral("<------ ") + vb::FormatShown(hours, QStringLiteral("00.00")) +
           QStringLiteral(" hr ------>");
}

// ---- the whole bar graph ----------------------------------------------------

void applyBarLayout(browse::DrawingGeometry &g, const browse::ApplySizes &apply, bool airBars)
{
    const browse::WaveSizes z = browse::barLayout(g, airBars);
    // The callback lets the caller resize the real pictures. It may be empty; the heights are
    // copied into g either way, and the drawing that follows relies on them.
    if (apply)
        apply(z);
    g.LWave.Height = z.LWave;
    g.TWave.Height = z.TWave;
    g.VWave.Height = z.VWave;
    g.AWave.Height = z.AWave;
}

void drawBarTimes(const browse::EventSurfaces &s, const browse::DrawingGeometry &g)
{
    const auto &h = Event_Header;
    draw::Surface &form = s.FormSurface;
    const double y = labelY(g);
    printAt(form, g.LWave.Left - 200, y, h.Event_Time);
    printAt(form, g.Width - g.LCal.Width - 200, y, h.End_Time);
    // Without a valid duration the start and end times still appear, only the middle text is left
    // out.
    if (const auto hours = browse::recordHours(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time))
        printAt(form, g.Width / 2 - g.LCal.Width, y, durationText(*hours));
}

// The scale labels of the whole bar graph; returns ScaleNum's text.
QString drawBarScaleLabels(const browse::EventSurfaces &s, const browse::DrawingGeometry &g,
                           bool airBars)
{
    draw::Surface &form = s.FormSurface;
    form.setFontSize(5);
    QString air, unit;
    if (airBars) {
        // Receives the unit of the 92 dB label and is then dropped; the returned text carries only
        // the unit of the full-scale level.
        QString referenceUnit;
        printAt(form, 10, g.Height - AirReferenceFromBottom,
                QStringLiteral(" ") + browse::shownAirLevel(QStringLiteral("92"), referenceUnit));
        const QString db = browse::airFullScaleDb();
        if (!db.isEmpty()) {
            air = browse::shownAirLevel(db, unit);
            printAt(form, 10, g.VWave.Top, air);
        }
    }
    const QString fs = browse::seismicFullScaleText();
    if (!fs.isEmpty())
        printAt(form, 10, g.LWave.Top, fs);
    // Back to the larger size, so that the small font stays limited to the scale labels.
    form.setFontSize(8);
    return fs + QStringLiteral(" / ") + air + unit;
}

// Bars of records first..last, bar k (from 1) at x(k); the air bar only when
// `keepAirInside` is off or its top stays inside the picture.
template <class X>
void drawBars(const browse::EventSurfaces &s, int first, int last, X x, bool keepAirInside)
{
    const auto &h = Event_Header;
    const auto &c = common::Channel_Data;
    // ADC_Counts is a divisor below, and one bad scale of either kind stops both sets of bars.
    if (h.ADC_Counts <= 0 || !positive(h.Seismic_Plot_Scale) || !positive(h.Air_Plot_Scale))
        return;
    const double W = s.LWave.ScaleWidth(), H = s.LWave.ScaleHeight();
    const double half = h.ADC_Counts / 2.0;
    first = std::max(first, 1);
    last = std::min(last, common::MaxSamples);
    for (int i = first; i <= last; ++i) {
        const double left = x(i, W);
        // Bars grow upwards from the bottom edge, H. With 4096 ADC counts half is 2048, so a
        // sample of 512 at scale 2 gives 512 / 2048 * 2, a bar of half the picture's height.
        s.LWave.Box(left, H, left + BarWidth, H - H * c.Channel_R[i] / half * h.Seismic_Plot_Scale,
                    {}, true);
        const double top = H - H * c.Channel_A[i] / half * h.Air_Plot_Scale;
        if (!keepAirInside || top >= 0)
            s.VWave.Box(left, H, left + BarWidth, top, {}, true);
    }
}

// ---- the zoomed views ---------------------------------------------------------

void drawZoomedAxis(const browse::EventSurfaces &s, const browse::DrawingGeometry &g,
                    const ZoomedAxis &a)
{
    const double W = s.LWave.ScaleWidth(), H = s.LWave.ScaleHeight();
    // The cap keeps a very large record time from drawing ticks almost without end.
    const double seconds = std::min(a.recordTime, static_cast<double>(common::MaxSamples));
    for (double t = 0; t <= seconds; ++t) {
        // Positions depend only on recordTime: a value of 4 puts five ticks at 0, W/4, W/2, 3W/4
        // and W. The label beneath comes from tickSeconds and need not equal t.
        const double x = t * W / a.recordTime;
        for (draw::Surface *p : wavePictures(s))
            p->Line(x, 0.95 * H, x, H);
        printAt(s.FormSurface, x + 100, labelY(g), zoomTickLabel(a.tickSeconds(t)));
    }
}

void drawZoomedTraces(const browse::EventSurfaces &s, const ZoomedAxis &a, bool filtered)
{
    const auto &h = Event_Header;
    const auto &c = common::Channel_Data;
    const double W = s.LWave.ScaleWidth(), H = s.LWave.ScaleHeight();
    const auto pictures = wavePictures(s);
    for (draw::Surface *p : pictures) {
        p->setCurrentX(0);
        p->setCurrentY(H / 2);
    }
    if (h.ADC_Counts <= 0)
        return;
    // This order must match wavePictures and yPerCount, since one index runs through all three.
    // Channel_R belongs to LWave.
    const std::array<const common::ChannelArray *, 4> channels{&c.Channel_R, &c.Channel_T,
                                                               &c.Channel_V, &c.Channel_A};
    // Divides by the full ADC range, not half as the bars do, because a trace swings both ways
    // from the middle. With 4096 counts, H = 1000 and scale 2, a sample of 512 moves 250 and lands
    // at y = 750; positive samples go down.
    const double seismic = h.Seismic_Plot_Scale * H / h.ADC_Counts,
                 air = h.Air_Plot_Scale * H / h.ADC_Counts;
    const std::array<double, 4> yPerCount{seismic, seismic, seismic, air};
    const int first = sampleBound(a.view.first);
    const int last = std::min(sampleBound(a.view.last), common::MaxSamples);
    const draw::Color colour = filtered ? draw::vbRed : draw::vbBlack;
    std::vector<QPointF> trace;
    // An empty range would give a negative size, which the cast would turn into an enormous one;
    // the max makes it 0.
    trace.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (std::size_t ch = 0; ch < 4; ++ch) {
        trace.clear();
        for (int i = first; i <= last; ++i)
            trace.emplace_back(a.x(i, W), H / 2 + (*channels[ch])[i] * yPerCount[ch]);
        pictures[ch]->Polyline(trace, colour);
    }
}

void drawZoomedWaveform(const browse::EventSurfaces &s, const browse::DrawingGeometry &g,
                        ZoomedDrawing &out, bool filtered)
{
    browse::Draw_Channel_Letters(s);
    // The margins are wiped before any axis or scale label is printed, or the new labels would be
    // erased with the old.
    browse::Clear_Scale_Margins(s.FormSurface, g, browse::AnalysisLabelStrip);
    const auto axis = zoomedAxis(out.view);
    if (axis)
        drawZoomedAxis(s, g, *axis);
    // These labels do not depend on the time axis, so they are drawn even when there is none; the
    // traces and ZoomPercent are then left out.
    browse::seismicScaleLabels(s.FormSurface, g);
    if (!axis)
        return;
    out.ZoomPercent = zoomPercentText(axis->shownShare());
    drawZoomedTraces(s, *axis, filtered);
}

void drawZoomedBars(const browse::EventSurfaces &s, const browse::DrawingGeometry &g,
                    ZoomedDrawing &out)
{
    const auto &h = Event_Header;
    const ViewBounds v = out.view;
    out.AcousticTrigger =
        vb::CStrShown(v.last - v.first) + QLatin1Char('/') + QString::number(h.Bar_Count);
    draw::Surface &form = s.FormSurface;
    browse::Clear_Scale_Margins(form, g, browse::AnalysisLabelStrip);
    form.setFontSize(5);
    const QString fs = browse::seismicFullScaleText();
    if (!fs.isEmpty())
        printAt(form, 10, g.LWave.Top, fs);
    const QString db = browse::airFullScaleDb();
    if (!db.isEmpty())
        printAt(form, 10, g.VWave.Top, db);
    printAt(form, 10, g.LWave.Top + g.LWave.Height - 200, QStringLiteral("     0"));
    printAt(form, 10, g.Height - ZoomedAirReferenceFromBottom, QStringLiteral("   92"));

    // When the time per bar is unknown, the clock labels are skipped and the bars are still drawn.
    if (const auto perBar = secondsPerBar()) {
        const BarClock start = barClock(h.Event_Time, v.first * *perBar),
                       end = barClock(h.Event_Time, v.last * *perBar);
        const double y = labelY(g);
        printAt(form, g.LWave.Left - 200, y, start.text);
        printAt(form, g.Width - g.LCal.Width - 400, y, end.text);
        // Seconds become hours, so a start and end 5400 seconds apart read 01.50 hr. The cast
        // keeps the fraction.
        printAt(form, g.Width / 2 - g.LCal.Width, y,
                durationText(static_cast<double>(end.seconds - start.seconds) / 3600));
    }
    const double n = v.last - v.first + 1;
    drawBars(
        s, sampleBound(v.first), sampleBound(v.last),
        [&](int i, double W) { return 0.99 * (i - v.first + 1) * W / n; }, true);
}

} // namespace

QString Draw_Waves(const browse::EventSurfaces &s, const browse::DrawingGeometry &g)
{
    return browse::Draw_Wave_Traces(s, g, {}, browse::analysisTraceOptions()).ScaleNum;
}

// The geometry is taken by value, so the new heights stay in this copy; the caller learns of them
// only through the callback.
QString Draw_Bar_Event(const browse::EventSurfaces &s, browse::DrawingGeometry g,
                       const browse::ApplySizes &apply)
{
    const auto &h = Event_Header;
    for (draw::Surface *p :
         {&s.LWave, &s.LCal, &s.TWave, &s.TCal, &s.VWave, &s.VCal, &s.AWave, &s.ACal})
        clearForRedraw(*p);
    // Undoes the red that an earlier drawing may have left on this picture.
    s.LWave.setForeColor(draw::vbBlack);

    const bool airBars = browse::graphsFlagS(1);
    applyBarLayout(g, apply, airBars);
    // Written as "not greater than 0" so that NaN is caught as well. By now the pictures are
    // cleared and the new layout applied; only the drawing is skipped, and the scale text is
    // empty.
    if (!(g.LWave.Width > 0) || !(g.LWave.Height > 0) || !(g.VWave.Height > 0))
        return {};
    for (auto [p, r] : {std::pair{&s.LWave, &g.LWave},
                        {&s.TWave, &g.TWave},
                        {&s.VWave, &g.VWave},
                        {&s.AWave, &g.AWave}})
        setOwnScale(*p, *r);

    browse::Clear_Scale_Margins(s.FormSurface, g, browse::AnalysisLabelStrip);
    printAt(s.LCal, 2, 0.25 * g.LCal.Height, texts::LoadResString(SeismicText));
    printAt(s.ACal, 2, 0.25 * g.ACal.Height, texts::LoadResString(airBars ? AirText : SeismicText));
    browse::Draw_Wave_Frames(s);
    drawBarTimes(s, g);
    const QString scaleNum = drawBarScaleLabels(s, g, airBars);

    // Set after the frames are drawn, so they cannot take the red.
    if (h.Event_Type == QLatin1String("0B") && browse::graphsFlagS(2))
        s.LWave.setForeColor(draw::vbRed);
    // A count of 0 leaves the loop in drawBars empty, so the division by count is never reached.
    const int count = std::clamp(h.Bar_Count, 0, common::MaxSamples);
    drawBars(
        s, 1, count, [count](int i, double W) { return i * W / count; }, false);
    return scaleNum;
}

ZoomedDrawing Draw_Zoomed_Waves(const browse::EventSurfaces &s, const browse::DrawingGeometry &g,
                                const ZoomState &zoom, bool filtered)
{
    ZoomedDrawing out;
    out.view = zoom.view();
    out.ZoomLNum = zoomLevelsAbove(zoom.level());
    out.ZoomRNum = zoomLevelsBelow(zoom.level());
    for (draw::Surface *p : wavePictures(s))
        clearForRedraw(*p);
    browse::Draw_Wave_Frames(s);
    const QString &type = Event_Header.Event_Type;
    // Any other event type gets only empty frames, the view and the zoom level texts.
    if (type == QLatin1String("0A") || type == QLatin1String("0D"))
        drawZoomedWaveform(s, g, out, filtered);
    else if (type == QLatin1String("0B"))
        drawZoomedBars(s, g, out);
    return out;
}

void moveCursorLine(const browse::EventSurfaces &s, const std::optional<float> &from, float to)
{
    for (draw::Surface *p : wavePictures(s))
        p->setDrawMode(draw::vbInvert);
    // The old position must be a column where a line stands now, since inverting it there removes
    // the line. On a freshly drawn picture there is none, and a value passed then would add a
    // stray line.
    if (from)
        invertColumn(s, *from);
    invertColumn(s, to);
}

void eraseCursorLine(const browse::EventSurfaces &s, float x)
{
    for (draw::Surface *p : wavePictures(s))
        p->setDrawMode(draw::vbInvert);
    // Needs the exact x last drawn; another value would leave the old line and add a second one.
    invertColumn(s, x);
}

std::optional<AirFullScale> shownAirFullScale()
{
    const QString db = browse::airFullScaleDb();
    if (db.isEmpty())
        return {};
    AirFullScale a;
    a.millibar = psimbSetting();
    a.value = db;
    common::Convert_Air_Units(true, a.value, a.unit, a.millibar, common::Settings_Cache.Units);
    return a;
}

ScaleButtons scaleClick(int index, bool up)
{
    auto &h = Event_Header;
    double &scale = index == 0 ? h.Seismic_Plot_Scale : h.Air_Plot_Scale;
    // The record is changed at once, and what follows only decides whether the same button may be
    // pressed again. Every index except 0 means the air scale.
    scale = up ? scale * 2 : scale / 2;
    ScaleButtons b;
    bool &clicked = up ? b.upEnabled : b.downEnabled;
    if (index == 0) {
        // Looks one step ahead: going up from 64 gives 128, and 256 is still allowed; from 128 the
        // scale reaches 256 and the button goes off. Going down stops at 1.
        clicked = up ? !(scale * 2 > SeismicScaleLimit) : !(scale / 2 < 1);
        return b;
    }
    const auto shown = shownAirFullScale();
    // With no air level to compare, the clicked button is switched off, although the scale has
    // already changed.
    if (!shown) {
        clicked = false;
        return b;
    }
    // A larger scale makes taller bars, so the full picture stands for a lower level. That is why
    // up is bounded by a low level and down by a high one, in mb or dB to match the shown value.
    const double v = vb::Val(shown->value);
    if (up)
        clicked = v > (shown->millibar ? AirUpLimitMb : AirUpLimitDb);
    else
        clicked = v < (shown->millibar ? AirDownLimitMb : AirDownLimitDb);
    return b;
}

} // namespace analysis
