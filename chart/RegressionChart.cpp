#include "chart/RegressionChart.h"

#include "chart/ChartMapping.h"
#include "chart/StandardsChart.h"

#include "platform/vb/ShownNumber.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chart {

namespace {

// ticks: the last 2 % of the height, the first 2 % of the width
constexpr double RegressionTickShare = 0.02;
constexpr double StripOffset = 2;          // twips from the strip's edge to its numbers
constexpr double LastDistanceAt = 600;     // the number of S = 1000 stands at 600, inside the strip
constexpr double LowestVelocityAt = 0.014; // the number of V = 0.01, lifted off the bottom edge
// An event is the standards chart's small ring, as a share of the chart's width:
// a ring of four user units was a quarter of the chart and hid the points.
constexpr double PointShare = PointRadius / ChartScaleWidth;
constexpr double FirstS = 1;
constexpr double LastS = 1000;

RegressionMapping mappingOf(const draw::Surface &s)
{
    return {s.ScaleWidth(), s.ScaleHeight()};
}

// 2..9 x each decade from `first`, then the decade's end: the grid values
// of `decades` decades, exact to the decimal (not summed step by step).
std::vector<double> decadeSteps(int firstExponent, int decades)
{
    std::vector<double> values;
    for (int e = firstExponent; e < firstExponent + decades; ++e) {
        const double decade = std::pow(10.0, e);
        for (int m = 2; m <= 10; ++m)
            values.push_back(m * decade);
    }
    return values;
}

void printAt(draw::Surface &s, double x, double y, const QString &text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text);
}

// A number's start along its strip: where it is wanted, or earlier so that
// it ends at `limit`; `limit` then moves to `gap` before its start, for the
// number placed next.
double endingBefore(double wanted, double size, double &limit, double gap)
{
    const double at = std::min(wanted, limit - size);
    limit = at - gap;
    return at;
}

void drawLine(draw::Surface &chart, const RegressionMapping &m, double K, double slope,
              draw::Color colour)
{
    chart.Line(m.x(FirstS), m.y(K * std::pow(FirstS, slope)), m.x(LastS),
               m.y(K * std::pow(LastS, slope)), colour);
}

} // namespace

std::array<QString, 5> regressionVelocityLabels(double velFactor)
{
    if (velFactor == 1)
        return {QStringLiteral("0.01"), QStringLiteral("0.1"), QStringLiteral("1.0"),
                QStringLiteral("10"), QStringLiteral("100")};
    return {QStringLiteral("0.254"), QStringLiteral("2.54"), QStringLiteral("25.4"),
            QStringLiteral("254"), QStringLiteral("2540")};
}

void drawRegressionGrid(draw::Surface &chart, draw::Surface &scaledDistance,
                        draw::Surface &velocity, double velFactor)
{
    scaledDistance.Cls();
    velocity.Cls();
    chart.setDrawStyle(draw::vbSolid);
    const RegressionMapping m = mappingOf(chart);
    const double W = chart.ScaleWidth(), H = chart.ScaleHeight();

    // Vertical lines at S = 2 .. 1000, ticks at the bottom edge.
    for (double S : decadeSteps(0, 3)) {
        chart.Line(m.x(S), 0, m.x(S), H, RegressionGridGrey);
        chart.Line(m.x(S), (1 - RegressionTickShare) * H, m.x(S), H, draw::vbBlack);
    }
    // Horizontal lines at V = 0.01 .. 90, ticks at the left edge; the top
    // edge (100) has none.
    std::vector<double> velocities{0.01};
    for (double V : decadeSteps(-2, 4))
        if (V < 100)
            velocities.push_back(V);
    for (double V : velocities) {
        chart.Line(0, m.y(V), W, m.y(V), RegressionGridGrey);
        chart.Line(0, m.y(V), RegressionTickShare * W, m.y(V), draw::vbBlack);
    }
    chart.setForeColor(draw::vbBlack);

    // The numbers, in twips of their strips.
    const RegressionMapping h = mappingOf(scaledDistance), v = mappingOf(velocity);
    const std::array<double, 4> distances{1, 10, 100, LastDistanceAt};
    const std::array<const char *, 4> distanceTexts{"1", "10", "100", "1000"};
    // A number that would run past its strip's far edge (a small chart)
    // ends at that edge, and one that would run into the next ends before it.
    std::array<double, 4> xs{};
    double limit = scaledDistance.ScaleWidth();
    const double blank = scaledDistance.TextWidth(QStringLiteral(" "));
    for (std::size_t i = distances.size(); i-- > 0;)
        xs[i] = endingBefore(h.x(distances[i]),
                             scaledDistance.TextWidth(QString::fromLatin1(distanceTexts[i])), limit,
                             blank);
    for (std::size_t i = 0; i < distances.size(); ++i)
        printAt(scaledDistance, xs[i], StripOffset, QString::fromLatin1(distanceTexts[i]));
    const std::array<double, 5> levels{LowestVelocityAt, 0.1, 1, 10, 100};
    const std::array<QString, 5> labels = regressionVelocityLabels(velFactor);
    limit = velocity.ScaleHeight();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const QString text = vb::shownNumberText(labels[i]);
        printAt(velocity, StripOffset,
                endingBefore(v.y(levels[i]), velocity.TextHeight(text), limit, 0), text);
    }
}

double regressionChartSide(const RegressionChartRoom &room)
{
    const auto fitting = [&](double bottom) {
        return std::max(
            0.0, std::min(RegressionChartDesignSide, bottom - 0.02 * room.areaHeight - room.below));
    };
    const double toTheBottom = fitting(room.areaHeight);
    const double leftEdge = room.areaWidth - 1.2 * toTheBottom - room.leftStrip;
    return leftEdge >= room.rowRight ? toTheBottom : fitting(room.rowTop);
}

void drawRegressionFit(draw::Surface &chart, const RegressionFit &fit)
{
    const RegressionMapping m = mappingOf(chart);
    chart.setDrawWidth(1);
    chart.setForeColor(draw::vbBlack);
    for (std::size_t k = 0; k < fit.S.size(); ++k)
        chart.Circle(m.x(fit.S[k]), m.y(fit.V[k]), PointShare * chart.ScaleWidth(), draw::vbBlack);
    drawLine(chart, m, ComparisonK, ComparisonSlope, draw::vbGreen);
    drawLine(chart, m, fit.K95, fit.b, draw::vbRed);
    drawLine(chart, m, fit.K975, fit.b, draw::vbBlue);
    drawLine(chart, m, fit.K, fit.b, draw::vbBlack);
}

void drawRegressionLegend(draw::Surface &legend, const RegressionFit &fit)
{
    legend.Cls();
    legend.setDrawWidth(1);
    const double Hb = legend.ScaleHeight();
    const std::vector<QString> texts = regressionLegendTexts(fit);
    // A tenth of the box from line to line; in a box too low for that, a
    // text's height, so that the lines never run into one another.
    const double pitch = std::max(0.1 * Hb, legend.TextHeight(QString()));
    const std::array<draw::Color, 4> colours{draw::vbBlue, draw::vbRed, draw::vbBlack,
                                             draw::vbGreen};
    // Each line's mark, then a blank's width before its text.
    const double mark = legend.TextWidth(QStringLiteral("--")),
                 textLeft = mark + legend.TextWidth(QStringLiteral(" "));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double row = pitch * double(i);
        legend.setForeColor(colours[i]);
        legend.Line(0, 0.05 * Hb + row, mark, 0.05 * Hb + row);
        printAt(legend, textLeft, 0.02 * Hb + row, texts[i]);
    }
    legend.setForeColor(draw::vbBlack);
    printAt(legend, 1, 0.02 * Hb + 4 * pitch, texts[4]);
    printAt(legend, 1, 0.02 * Hb + 5 * pitch, texts[5]);
}

namespace {

constexpr double PictureSide = 32; // the pictures' user scale

// A small chart: axes, two grid lines and a falling fit line.
void drawSmallChart(draw::Surface &p)
{
    p.Box(4, 4, 28, 28, draw::vbWhite, true);
    p.Box(4, 4, 28, 28, draw::vbBlack);
    p.Line(4, 12, 28, 12, RegressionGridGrey);
    p.Line(4, 20, 28, 20, RegressionGridGrey);
    p.Line(12, 4, 12, 28, RegressionGridGrey);
    p.Line(20, 4, 20, 28, RegressionGridGrey);
}

void drawFitLine(draw::Surface &p)
{
    p.setDrawWidth(2);
    p.Line(6, 8, 26, 24, draw::vbRed);
    p.setDrawWidth(1);
}

void drawSign(draw::Surface &p, bool plus)
{
    p.setDrawWidth(3);
    p.Line(16, 27, 30, 27, draw::vbBlue);
    if (plus)
        p.Line(23, 20, 23, 31, draw::vbBlue);
    p.setDrawWidth(1);
}

// A folder with an arrow into it (inward) or out of it.
void drawFolder(draw::Surface &p, bool inward)
{
    const draw::Color folder = draw::FolderYellow;
    p.Box(2, 12, 26, 28, folder, true);
    p.Box(2, 9, 12, 12, folder, true);
    p.Box(2, 12, 26, 28, draw::vbBlack);
    p.setDrawWidth(2);
    const double from = inward ? 4 : 18, to = inward ? 18 : 4;
    p.Line(22, from, 22, to, draw::vbBlue);
    p.Line(22, to, 18, to + (inward ? -4 : 4), draw::vbBlue);
    p.Line(22, to, 26, to + (inward ? -4 : 4), draw::vbBlue);
    p.setDrawWidth(1);
}

} // namespace

void drawRegressionButtonPicture(draw::Surface &picture, int index)
{
    picture.Scale(0, 0, PictureSide, PictureSide);
    picture.setBackColor(draw::vbButtonFace);
    picture.Cls();
    switch (index) {
    case 0:
        drawSmallChart(picture);
        drawFitLine(picture);
        drawSign(picture, true);
        break;
    case 1:
        drawSmallChart(picture);
        drawFitLine(picture);
        drawSign(picture, false);
        break;
    case 2:
        drawFolder(picture, true);
        break;
    case 3:
        drawFolder(picture, false);
        break;
    case 4:
        drawSmallChart(picture);
        drawFitLine(picture);
        break;
    case 5:
        drawSmallChart(picture);
        break;
    default:
        break;
    }
}

void drawChartClosePicture(draw::Surface &picture)
{
    picture.Scale(0, 0, PictureSide, PictureSide);
    picture.setBackColor(draw::vbButtonFace);
    picture.Cls();
    picture.Box(1, 1, PictureSide - 2, PictureSide - 2, draw::vbBlack);
    picture.setDrawWidth(3);
    picture.Line(8, 8, PictureSide - 9, PictureSide - 9, draw::vbRed);
    picture.Line(8, PictureSide - 9, PictureSide - 9, 8, draw::vbRed);
    picture.setDrawWidth(1);
}

} // namespace chart
