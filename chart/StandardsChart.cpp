/*
 * Builds the standards chart in two stages: pure functions turn grid values, curve segments, event
 * points and label inputs into lists of lines, circles and texts, and the draw functions put those
 * lists on a surface. Standards come from a database that readWith opens, searches and reads in
 * one go, so drawing works on copies held in StandardCurves. Curves and points pass through a
 * ValueScale and then the log-log mapping of the chart's width and height. Surfaces keep their pen
 * between calls, so the colour and style one step leaves behind carry over to the next step that
 * does not set them.
 */
#include "chart/StandardsChart.h"

#include "chart/ChartRules.h"
#include "chart/StandardsDb.h"

#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <functional>

namespace chart {

namespace {

constexpr double TickShare = 0.02;
constexpr int LabelWidth = 8;

LogLogMapping chartArea(double W, double H)
{
    return {0, 0, W, H};
}

// The grid's values: the exact multiples of each value decade, the first
// decade from its first multiple, the others from their second.
std::vector<double> gridValues()
{
    std::vector<double> out;
    for (std::size_t d = 0; d < TickDecades.size(); ++d) {
        const std::vector<double> values = exactDecadeValues(TickDecades[d], d == 0 ? 1 : 2);
        out.insert(out.end(), values.begin(), values.end());
    }
    return out;
}

// Set right-aligned into eight blanks; a longer text keeps its first eight.
QString inLabelField(const QString &text)
{
    return text.size() >= LabelWidth ? text.left(LabelWidth) : text.rightJustified(LabelWidth);
}

// The labels' case: acceleration, else "IN", else every other unit text
// (the millimetre labels).
std::array<double, 4> labelValues(const LabelInputs &in, bool withAcceleration)
{
    // Without acceleration the sample kind is replaced by 0, which is how the settings page gets
    // velocity labels whatever the event holds.
    const int kind = withAcceleration ? in.sampleKind : 0;
    return decadeLabelValues(in.units == QLatin1String("IN") ? in.units : QStringLiteral("MM"),
                             kind);
}

std::array<double, 4> vx200LabelValues(const LabelInputs &in)
{
    // The unit of the event file picks the base, not the Units setting. 254 is 10 in/s in mm/s,
    // and each label down is a tenth of the one above: with a velFactor of 1 a metric file gives
    // 254, 25.4, 2.54 and 0.254.
    const double base = in.fileUnits == QLatin1String("MM") ? 254 : 10;
    return {base * in.velFactor, base / 10 * in.velFactor, base / 100 * in.velFactor,
            base / 1000 * in.velFactor};
}

std::array<QString, 4> formattedLabels(const std::array<double, 4> &values, bool fineBottom)
{
    std::array<QString, 4> out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The values run from top to bottom, so index 3 is the bottom label.
        const bool fine = fineBottom && i == 3;
        out[i] = inLabelField(vb::FormatShown(values[i], fine ? QStringLiteral("###0.00")
                                                              : QStringLiteral("####0.00")));
    }
    return out;
}

std::array<QString, 4> plainLabels(const std::array<double, 4> &values)
{
    std::array<QString, 4> out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = vb::shownNumberText(vb::Str(values[i]));
    return out;
}

bool openFor(platform::db::Database &db, const QString &path, StandardsAccess access)
{
    // The read-only branch goes round openStandardsDb and so has to put in the default path for an
    // empty one itself.
    if (access == StandardsAccess::Owner)
        return openStandardsDb(db, path);
    return db.openReadOnly(path.isEmpty() ? standardsDbPath() : path);
}

StandardCurves readWith(const QString &path,
                        const std::function<StandardLookup(platform::db::Database &)> &find,
                        StandardsAccess access = StandardsAccess::Owner)
{
    StandardCurves out;
    platform::db::Database db;
    if (!openFor(db, path, access)) {
        // The tables stay empty here, and find is never called.
        out.lookup.status = LookupStatus::NoDatabase; // nothing can be drawn
        return out;
    }
    // find gets a database that lives only until this function returns, so its result must not
    // refer back to it. The tables are read even when find comes back without a standard.
    out.lookup = find(db);
    out.tables = readTables(db);
    return out;
}

} // namespace

void drawLines(draw::Surface &s, const std::vector<ChartLine> &lines)
{
    for (const ChartLine &l : lines) {
        s.setForeColor(l.colour);
        s.setDrawStyle(l.style);
        s.Line(l.x1, l.y1, l.x2, l.y2);
    }
}

void drawCircles(draw::Surface &s, const std::vector<ChartCircle> &circles)
{
    // The draw style is not set here, so it stays as the surface had it; whoever draws dashed or
    // dotted lines first has to put it back to solid.
    for (const ChartCircle &c : circles) {
        s.setForeColor(c.colour);
        s.Circle(c.x, c.y, c.radius);
    }
}

void drawTexts(draw::Surface &s, const std::vector<ChartText> &texts)
{
    for (const ChartText &t : texts) {
        // Printing moves the current position, so both coordinates are set again for each text.
        // The colour is the one the surface already has.
        s.setCurrentX(t.x);
        s.setCurrentY(t.y);
        s.Print(t.text);
    }
}

std::vector<ChartLine> gridLines(double W, double H)
{
    const LogLogMapping m = chartArea(W, H);
    std::vector<ChartLine> out;
    for (double f : tickFrequencies()) {
        const double x = m.x(f);
        // The grey line goes first so that its black tick lies on top. On a chart 0.99 high the
        // tick runs from 0.9702 down to 0.99.
        out.push_back({x, 0, x, H, GridGrey});
        out.push_back({x, (1 - TickShare) * H, x, H, Black});
    }
    for (double v : gridValues()) {
        const double y = m.y(v);
        out.push_back({0, y, W, y, GridGrey});
        out.push_back({0, y, TickShare * W, y, Black});
    }
    return out;
}

QString captionUnit(ChartVariant variant, const LabelInputs &in)
{
    // Tested before the sample kind, so acceleration does not change this window's caption.
    if (variant == ChartVariant::Vx200Window)
        return in.units == QLatin1String("IN") ? QStringLiteral(" (in/s)")
                                               : QStringLiteral(" (mm/s)");
    if (isAcceleration(in.sampleKind))
        return QStringLiteral(" (mg)");
    // The factor decides here, not units, and the comparison is exact: anything but 1 reads as
    // mm/s.
    return in.velFactor == 1 ? QStringLiteral(" (in/s)") : QStringLiteral(" (mm/s)");
}

std::array<QString, 4> valueTexts(ChartVariant variant, const LabelInputs &in)
{
    switch (variant) {
    case ChartVariant::Vx200Window:
        return formattedLabels(vx200LabelValues(in), false);
    case ChartVariant::SettingsPage:
        return plainLabels(labelValues(in, false));
    case ChartVariant::Browser:
    case ChartVariant::Vx300Window:
        break;
    }
    // The browser and the VX300 window share this path, the only one where the sample kind affects
    // the labels.
    return formattedLabels(labelValues(in, true), true);
}

std::vector<ChartText> valueLabels(ChartVariant variant, const LabelInputs &in, double Hv)
{
    // The texts are indexed from the top but placed from the bottom up. Three equal decades put
    // the labels at thirds of the strip: for Hv = 3000 the y values are 2800, 2000, 1000 and 0,
    // and on the settings page 2750, 1850, 950 and 0.
    const std::array<QString, 4> t = valueTexts(variant, in);
    if (variant == ChartVariant::SettingsPage)
        return {
            {5, Hv - 250, t[3]}, {5, 2 * Hv / 3 - 150, t[2]}, {5, Hv / 3 - 50, t[1]}, {5, 0, t[0]}};
    return {{1, Hv - 200, t[3]}, {1, 2 * Hv / 3, t[2]}, {1, Hv / 3, t[1]}, {1, 0, t[0]}};
}

std::vector<ChartText> frequencyLabels(ChartVariant variant, double Wh)
{
    const bool browser = variant == ChartVariant::Browser;
    const double oneY = variant == ChartVariant::SettingsPage ? 50 : 5;
    // On a logarithmic axis from 1 to 100, 10 falls in the middle. The offsets move the texts
    // left, since x is their left edge: a strip 6000 wide has them at 0, 2850 and 5750, or 5700
    // for the last one in the browser.
    return {{0, oneY, FrequencyNumbers[0]},
            {Wh / 2 - 150, 50, FrequencyNumbers[1]},
            {Wh - (browser ? 300 : 250), 50, FrequencyNumbers[2]}};
}

std::vector<ChartLine> curveLines(const std::vector<CurveSegment> &segments,
                                  const ValueScale &scale, double W, double H, draw::Color colour,
                                  int style)
{
    const LogLogMapping m = chartArea(W, H);
    std::vector<ChartLine> out;
    for (const CurveSegment &s : segments) {
        // Amplitudes are scaled before they are mapped, because the mapping works in chart values.
        // Both ends must have a logarithm; a segment with one end at zero is dropped whole, not
        // shortened, which leaves a gap in the curve.
        const auto a = m.point(s.from.frq, scale.value(s.from.amp));
        const auto b = m.point(s.to.frq, scale.value(s.to.amp));
        if (a && b)
            out.push_back({a->x(), a->y(), b->x(), b->y(), colour, style});
    }
    return out;
}

std::vector<ChartCircle> pointCircles(const std::vector<EventPoint> &points,
                                      const ValueScale &scale, double W, double H,
                                      draw::Color colour)
{
    const LogLogMapping m = chartArea(W, H);
    std::vector<ChartCircle> out;
    for (const EventPoint &p : points)
        if (const auto at = m.point(p.frequency, scale.value(p.amplitude)))
            out.push_back({at->x(), at->y(), PointRadius, colour});
    return out;
}

StandardCurves readStandardCurves(const QString &key, const QString &path, StandardsAccess access,
                                  const std::function<void()> &afterRecord)
{
    return readWith(
        path, [&](platform::db::Database &db) { return findStandardByKey(db, key, afterRecord); },
        access);
}

StandardCurves readStandardCurvesByIndex(int index, const QString &path)
{
    return readWith(path, [&](platform::db::Database &db) {
        StandardLookup lookup;
        // The index is filled in before the search, so a caller can still pick this standard's
        // curves out of the tables when no title row is found.
        lookup.standard.bomdex = index;
        if (const auto row = findStandardByIndex(db, index)) {
            lookup.status = LookupStatus::Found;
            lookup.standard = {row->bomdex, row->key, row->title};
        }
        return lookup;
    });
}

std::vector<CurveSegment> ordinaryCurves(const std::vector<TableRows> &tables, int bomdex)
{
    std::vector<CurveSegment> out;
    for (const TableRows &t : tables) {
        if (!t.pointTable)
            continue;
        // Segments are made table by table, so the last point of one table is never joined to the
        // first point of the next.
        const std::vector<CurveSegment> s = ordinarySegments(t.rows, bomdex);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

ClassStyle classStyleOfTable(std::size_t n)
{
    const BuildingClass &c = screenClassOfTable(n);
    return {c.screenStyle, c.colour};
}

std::vector<ChartLine> classCurveLines(const std::vector<TableCurve> &curves,
                                       const ValueScale &scale, double W, double H)
{
    std::vector<ChartLine> out;
    for (std::size_t n = 0; n < curves.size(); ++n) {
        // The style follows the position in curves. An entry without segments still uses up its
        // place, so removing empty entries beforehand would change the style of the classes after
        // them.
        const ClassStyle style = classStyleOfTable(n);
        const std::vector<ChartLine> lines =
            curveLines(curves[n].segments, scale, W, H, style.colour, style.style);
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

QString classCaption(const QString &title)
{
    QString out = title;
    for (const BuildingClass &c : buildingClasses())
        out += QStringLiteral("\r\n") + c.letter + QLatin1Char(' ') + c.legend;
    return out;
}

// One row of the legend per class, 200 twips apart, in legend order.
std::vector<ChartLine> classLegendLines()
{
    std::vector<ChartLine> out;
    // Rows lie at y = 100, 300, 500 and so on, while classLegendTexts starts at 10 with the same
    // step, because a text is placed by its top edge. The two functions must keep the same order
    // and spacing, or letters and lines no longer match.
    double y = 100;
    for (const BuildingClass &c : buildingClasses()) {
        out.push_back({50, y, 1000, y, c.colour, c.screenStyle});
        y += 200;
    }
    return out;
}

std::vector<ChartText> classLegendTexts()
{
    std::vector<ChartText> out;
    double y = 10;
    for (const BuildingClass &c : buildingClasses()) {
        out.push_back({1100, y, c.letter});
        y += 200;
    }
    return out;
}

void drawGrid(draw::Surface &chart)
{
    chart.setDrawStyle(draw::vbSolid);
    drawLines(chart, gridLines(chart.ScaleWidth(), chart.ScaleHeight()));
    chart.setForeColor(Black);
}

void drawValueLabels(draw::Surface &strip, ChartVariant variant, const LabelInputs &in)
{
    drawTexts(strip, valueLabels(variant, in, strip.ScaleHeight()));
}

void drawFrequencyLabels(draw::Surface &strip, ChartVariant variant)
{
    drawTexts(strip, frequencyLabels(variant, strip.ScaleWidth()));
}

void drawSegments(draw::Surface &chart, const std::vector<CurveSegment> &segments,
                  const ValueScale &scale, draw::Color colour, int style)
{
    // Set here as well as for each line, so that the surface ends up with this colour and style
    // even when no line can be drawn.
    chart.setForeColor(colour);
    chart.setDrawStyle(style);
    drawLines(chart,
              curveLines(segments, scale, chart.ScaleWidth(), chart.ScaleHeight(), colour, style));
}

void drawPoints(draw::Surface &chart, const std::vector<EventPoint> &points,
                const ValueScale &scale, draw::Color colour)
{
    chart.setForeColor(colour);
    drawCircles(chart,
                pointCircles(points, scale, chart.ScaleWidth(), chart.ScaleHeight(), colour));
}

std::optional<StandardCurves> chosenStandard(const QString &key, const QString &title)
{
    StandardCurves curves = readStandardCurves(key);
    if (curves.lookup.found())
        return curves;
    // Every lookup that is not found ends in this same message, whatever the reason held in its
    // status.
    platform::dialogs::MsgBox(texts::LoadResString(1327), platform::dialogs::vbOKOnly, title);
    return std::nullopt;
}

std::optional<Standard> drawStandardCurves(const ScanSurfaces &charts, const QString &key,
                                           CurveRule rule, const ValueScale &scale,
                                           const QString &messageTitle)
{
    // The database is read once for all charts. Segments are in frequency and amplitude and can be
    // shared, but lines depend on a chart's own width and height and are worked out for each one.
    const std::optional<StandardCurves> curves = chosenStandard(key, messageTitle);
    if (!curves)
        return std::nullopt;
    const Standard &standard = curves->lookup.standard;
    if (rule == CurveRule::Ordinary) {
        const std::vector<CurveSegment> segments = ordinaryCurves(curves->tables, standard.bomdex);
        for (draw::Surface *c : charts)
            drawSegments(*c, segments, scale, Red);
        return standard;
    }
    const std::vector<TableCurve> tables = limitCurves(curves->tables, standard.bomdex, true);
    for (draw::Surface *c : charts) {
        drawLines(*c, classCurveLines(tables, scale, c->ScaleWidth(), c->ScaleHeight()));
        // The last class drawn may have left a dashed or dotted style, which would carry over into
        // the circles drawn next, as drawPoints sets only the colour.
        c->setDrawStyle(draw::vbSolid);
    }
    return standard;
}

void drawChannelPoints(const ScanSurfaces &charts, const ValueScale &scale,
                       const std::function<void(int)> &progress)
{
    // charts and ChannelPlots are matched by position, so a change of order in one needs the same
    // change in the other. Each of the three pointers is dereferenced and must not be null.
    for (std::size_t i = 0; i < ChannelPlots.size(); ++i) {
        const ChannelPlot &p = ChannelPlots[i];
        drawPoints(*charts[i], eventPoints(p.channel), scale, p.colour);
        // Reported after the channel's points are drawn: 50, then 80, then 100. An empty function
        // is skipped, as calling it would throw.
        if (progress)
            progress(p.progressAfter);
    }
}

} // namespace chart
