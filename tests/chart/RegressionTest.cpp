// The scaled-distance regression against fits computed by numpy alone
// (data/gen_regression.py), its failures and their step texts, the legend,
// and the chart's grid, points and lines on recording surfaces.

#include "chart/Regression.h"
#include "chart/ChartMapping.h"
#include "chart/RegressionChart.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/vb/ShownNumber.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include <cmath>
#include <set>

namespace {

// Each reference case holds its inputs as text, as the grid does, and the expected fit as numbers.
// The cases go through fitRegression by way of grid cells in two units and two number formats;
// other tests call it with plain numbers. Behind it lies the line log V = a + b log S, with S = D
// / sqrt(W) and K = 10^a. A fit then goes to the legend and chart functions, whose lines, circles
// and texts are read back from recording surfaces. The number format is shared state, which the
// fixture resets after each of its tests.
struct ReferenceCase {
    QString name;
    QStringList weights, distances, velocities;
    double b, a, r, K, se, K95, K975;
};

// Reads one case per line: a name, three blank-separated lists and seven numbers, eleven fields in
// all. The fields are taken by position, so their order in the file must match the order of the
// struct's members.
std::vector<ReferenceCase> referenceCases()
{
    QFile file(QStringLiteral(REGRESSION_CASES));
    // ASSERT_TRUE cannot be used in a function that returns a value, so a file that does not open
    // is noted and reading goes on to an empty list.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << REGRESSION_CASES;
    std::vector<ReferenceCase> cases;
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 because the first line is skipped as a heading.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(','));
        const auto list = [](const QString &s) { return s.split(QLatin1Char(' ')); };
        cases.push_back({f[0], list(f[1]), list(f[2]), list(f[3]), f[4].toDouble(), f[5].toDouble(),
                         f[6].toDouble(), f[7].toDouble(), f[8].toDouble(), f[9].toDouble(),
                         f[10].toDouble()});
    }
    return cases;
}

// The grid's 25 rows with the case's events from row 1, velocities times
// velFactor as the event list shows them, with the user's separator.
std::vector<chart::RegressionCells> gridOf(const ReferenceCase &c, double velFactor = 1)
{
    // Rows beyond the case's events stay empty, as in a partly filled grid. Only the velocity is
    // formatted anew: 0.2 in/s times 25.4 becomes "5.08", or "5,08" with German settings. Weights
    // and distances keep the file's text.
    std::vector<chart::RegressionCells> rows(25);
    for (qsizetype k = 0; k < c.weights.size(); ++k)
        rows[std::size_t(k)] = {c.weights[k], c.distances[k],
                                vb::CStrShown(c.velocities[k].toDouble() * velFactor)};
    return rows;
}

// The reset stands in TearDown so that it also runs when a failed ASSERT leaves a test early with
// the German format still set.
class Regression : public ::testing::Test {
protected:
    void TearDown() override { vb::resetShownNumberLocale(); }
    static void german() { vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany)); }
};

// A failed ASSERT here leaves only this helper, so the caller's loop goes on to its next case.
void expectMatches(const chart::RegressionResult &result, const ReferenceCase &c)
{
    ASSERT_TRUE(result.fit) << result.failedStep.toStdString();
    const chart::RegressionFit &f = *result.fit;
    // K, the spread and the two confidence values can be of any size, so their tolerance is
    // relative. The logarithmic values b and a and the correlation r use a fixed 1e-9.
    const auto rel = [](double v) { return 1e-9 * std::fabs(v); };
    EXPECT_EQ(f.n, c.weights.size());
    EXPECT_NEAR(f.b, c.b, 1e-9);
    EXPECT_NEAR(f.a, c.a, 1e-9);
    EXPECT_NEAR(f.r, c.r, 1e-9);
    EXPECT_NEAR(f.K, c.K, rel(c.K));
    EXPECT_NEAR(f.se, c.se, rel(c.se));
    EXPECT_NEAR(f.K95, c.K95, rel(c.K95));
    EXPECT_NEAR(f.K975, c.K975, rel(c.K975));
}

TEST_F(Regression, AgreesWithTheIndependentReference)
{
    const std::vector<ReferenceCase> cases = referenceCases();
    // Without this a missing or shortened file would let the loop pass with nothing checked.
    ASSERT_GE(cases.size(), 8u);
    for (const ReferenceCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        expectMatches(chart::fitRegression(QString::number(c.weights.size()), gridOf(c), 1), c);
    }
}

// Scaled distances all within 0.5 % of each other: the sums of squares of
// the logarithms cancel in all but their last digits, the centred sums do
// not. The reference is the least-squares fit of the same double
// logarithms in exact rational arithmetic (what numpy.polyfit gives to its
// rounding): b = -5.698027535154345, a = 10.700681283012065,
// K = 10^a = 50197406910.66984.
TEST_F(Regression, ClusteredDistancesKeepEveryDigit)
{
    // With W = 100 the scaled distances run from 100 to 100.45. The squares of their logarithms
    // sum to about 40, the centred squares to about 3.9e-6, so the difference of raw sums would
    // lose some seven of a double's sixteen digits.
    const std::vector<double> W(10, 100.0);
    std::vector<double> D;
    for (int k = 0; k < 10; ++k)
        D.push_back(1000.0 + 0.5 * k);
    const std::vector<double> V = {0.2012, 0.2034, 0.1987, 0.2001, 0.1979,
                                   0.2008, 0.1968, 0.1991, 0.1959, 0.1972};
    const chart::RegressionResult result = chart::fitRegression(W, D, V);
    ASSERT_TRUE(result.fit) << result.failedStep.toStdString();
    const double b = -5.698027535154345, a = 10.700681283012065, K = 50197406910.66984;
    EXPECT_NEAR(result.fit->b, b, 1e-12 * std::fabs(b));
    EXPECT_NEAR(result.fit->a, a, 1e-12 * std::fabs(a));
    // As K = 10^a, its relative error is ln 10, about 2.3, times the error of a. This makes it the
    // strictest of the three checks: a has to be right to about 4e-13.
    EXPECT_NEAR(result.fit->K, K, 1e-12 * K);
}

TEST_F(Regression, MillimetresAndADecimalCommaGiveTheSameFit)
{
    for (const ReferenceCase &c : referenceCases()) {
        SCOPED_TRACE(c.name.toStdString());
        const QString n = QString::number(c.weights.size());
        // The factor goes in twice: the cells are shown in mm/s and the fit is told so, and the
        // result must be the one for in/s.
        expectMatches(chart::fitRegression(n, gridOf(c, 25.4), 25.4), c);
        // The format has to be set before gridOf runs, since that is when the velocity texts are
        // made. It is reset at the end of each round so that the next case starts with the default
        // separator again.
        german();
        const auto rows = gridOf(c, 25.4);
        if (c.name == QLatin1String("example")) {
            EXPECT_EQ(rows[2].velocity, QStringLiteral("5,08"));
        }
        expectMatches(chart::fitRegression(n, rows, 25.4), c);
        vb::resetShownNumberLocale();
    }
}

TEST_F(Regression, CellsAreReadByTheirLeadingNumber)
{
    // Blanks between digits are skipped, and reading stops at the first letter. Point and comma
    // both count as decimal separators, and a text that does not begin with a number gives 0.
    EXPECT_DOUBLE_EQ(chart::gridNumber(QStringLiteral(" 1 2 5 lb")), 125);
    EXPECT_DOUBLE_EQ(chart::gridNumber(QStringLiteral("0,52")), 0.52);
    EXPECT_DOUBLE_EQ(chart::gridNumber(QStringLiteral("0.52")), 0.52);
    EXPECT_DOUBLE_EQ(chart::gridNumber(QStringLiteral("ft 12")), 0);
    EXPECT_DOUBLE_EQ(chart::gridNumber(QString()), 0);
}

TEST_F(Regression, FailuresNameTheirStage)
{
    using Rows = std::vector<chart::RegressionCells>;
    // Fills up to the grid's 25 rows with empty cells.
    const auto rows = [](std::initializer_list<chart::RegressionCells> events) {
        Rows r(events);
        r.resize(25);
        return r;
    };
    const Rows example =
        rows({{"100", "100", "1.0"}, {"100", "200", "0.5"}, {"100", "400", "0.2"}});
    struct Case {
        const char *what;
        QString count;
        Rows rows;
        QString step;
    };
    const QString invalid = QString::fromLatin1(chart::StepInvalidNumbers);
    const QString buildArray = QStringLiteral("Build Array");
    // Row 4 is empty, so a count of 4 meets cells that read as 0, which have no logarithm. Two
    // events lie exactly on a line and leave nothing to estimate a spread from. With S = 10 three
    // times, the logarithms are all 1: their sum and the sum of their squares are both 3, so the
    // slope's divisor is 3*3 - 9 = 0. With all velocities 1 the slope exists and is 0, but the
    // correlation is 0 over 0; the 0.1812 in its text is 2 * 0.30103 squared.
    const Case cases[] = {
        {"no events", "0", example, buildArray},
        {"a count that is no number", "x", example, buildArray},
        {"a count above the grid's rows", "26", example, buildArray},
        {"a count above the filled rows", "4", example, invalid},
        {"one event", "1", example,
         "Calculating sum of standard deviation = Sqr (((1*0) - (0)) / (1* (0)))"},
        {"two events", "2", example, "10"},
        {"one scaled distance", "3",
         rows({{"100", "100", "1"}, {"100", "100", "0.5"}, {"100", "100", "0.25"}}),
         "Calculating the slope =  ((3*-0.903089986991943) - (3*-0.903089986991943)) / ((3*3) - "
         "9)"},
        {"every velocity 1", "3",
         rows({{"100", "100", "1"}, {"100", "200", "1"}, {"100", "400", "1"}}),
         "Calculating Coefficient of Correlation = ((0) / Sqr ((0.181238116578913) * (0)))"},
        {"a distance of 0", "3",
         rows({{"100", "0", "1"}, {"100", "200", "0.5"}, {"100", "400", "0.2"}}), invalid},
        {"a weight of 0", "3",
         rows({{"0", "100", "1"}, {"100", "200", "0.5"}, {"100", "400", "0.2"}}), invalid},
        {"a negative weight", "3",
         rows({{"-4", "100", "1"}, {"100", "200", "0.5"}, {"100", "400", "0.2"}}), invalid},
        {"an empty velocity", "3",
         rows({{"100", "100", ""}, {"100", "200", "0.5"}, {"100", "400", "0.2"}}), invalid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const chart::RegressionResult result = chart::fitRegression(c.count, c.rows, 1);
        EXPECT_FALSE(result.fit);
        // The step text is part of the contract, down to its blanks and digits, since it is put
        // into the message shown to the user.
        EXPECT_EQ(result.failedStep.toStdString(), c.step.toStdString());
    }
    EXPECT_EQ(chart::regressionErrorText(QStringLiteral("10")),
              QStringLiteral("There are errors in the data at step # 10"));

    // The formula texts take the user's separator.
    german();
    // Index 6 is the case with one scaled distance; adding a case ahead of it shifts the index.
    EXPECT_EQ(chart::fitRegression(QStringLiteral("3"), cases[6].rows, 1).failedStep.toStdString(),
              std::string("Calculating the slope =  ((3*-0,903089986991943) - "
                          "(3*-0,903089986991943)) / ((3*3) - 9)"));
}

TEST_F(Regression, APerfectFitHasNoSpread)
{
    // V = 100 S^-1.5 exactly: the residual sum is 0 or rounds below it.
    std::vector<double> W, D, V;
    // W = 49 has the root 7, so D = 7s makes the scaled distance s itself.
    for (double s : {3.0, 7.0, 19.0, 61.0, 250.0}) {
        W.push_back(49);
        D.push_back(7 * s);
        V.push_back(100 * std::pow(s, -1.5));
    }
    const chart::RegressionResult result = chart::fitRegression(W, D, V);
    ASSERT_TRUE(result.fit) << result.failedStep.toStdString();
    EXPECT_NEAR(result.fit->b, -1.5, 1e-12);
    // Looser than the slope's tolerance because the spread is a square root: a rounding rest of
    // 1e-16 becomes 1e-8. If the residual sum fell below 0 and its root were taken, the result
    // would be NaN, which fails this check too.
    EXPECT_NEAR(result.fit->se, 0, 1e-7);
    // Without spread the confidence line falls onto the fitted line.
    EXPECT_NEAR(result.fit->K95, result.fit->K, 1e-6);
}

TEST_F(Regression, LegendTexts)
{
    // The example must stay the first case in the data file, as it is taken by position.
    const ReferenceCase example = referenceCases().front();
    const auto fit = *chart::fitRegression(QStringLiteral("3"), gridOf(example), 1).fit;
    // The example's correlation is about -0.9968; the legend shows its size as a percentage,
    // without the sign. Its square would read 99.4%.
    const std::vector<QString> expected{
        "97.5% Confidence = 17.97", "95% Confidence = 17.47", "50% Intercept = 15.04",
        "Standard Formula",         "Slope = -1.161",         "Correlation Coefficient = 99.7%"};
    EXPECT_EQ(chart::regressionLegendTexts(fit), expected);

    // Only three values are changed, so the 97.5% and correlation texts below still come from the
    // example and show just the change of separator.
    chart::RegressionFit edge = fit;
    edge.K = 0.5;       // no leading zero
    edge.b = -2;        // the separator stays
    edge.K95 = 174.001; // so it does for a value that rounds to a whole number
    EXPECT_EQ(chart::regressionLegendTexts(edge)[1], QStringLiteral("95% Confidence = 174."));
    german();
    const std::vector<QString> texts = chart::regressionLegendTexts(edge);
    EXPECT_EQ(texts[0], QStringLiteral("97.5% Confidence = 17,97"));
    EXPECT_EQ(texts[1], QStringLiteral("95% Confidence = 174,"));
    EXPECT_EQ(texts[2], QStringLiteral("50% Intercept = ,5"));
    EXPECT_EQ(texts[4], QStringLiteral("Slope = -2,"));
    EXPECT_EQ(texts[5], QStringLiteral("Correlation Coefficient = 99,7%"));
}

// The chart ------------------------------------------------------------------

constexpr double ChartWidth = 16.4375, ChartHeight = 0.99;

// The size in twips and the scale are independent. Recorded coordinates are in scale units, 0 to
// 16.4375 across and 0 to 0.99 down, whatever the surface's size.
draw::RecordingSurface chartSurface(double widthTwips = 5000, double heightTwips = 5000)
{
    draw::RecordingSurface s(widthTwips, heightTwips);
    s.Scale(0, 0, ChartWidth, ChartHeight);
    return s;
}

TEST(RegressionChart, MappingPutsTheDecadesOnTheEdgesAndThirds)
{
    // A second, quite different size shows that positions depend on the given width and height
    // alone.
    for (const auto &[w, h] : {std::pair{ChartWidth, ChartHeight}, std::pair{2000.0, 1000.0}}) {
        const chart::RegressionMapping m{w, h};
        // Three decades, 1 to 1000, span the width and four, 0.01 to 100, the height, with y
        // growing downwards: 0.1 lies one decade above the bottom, at 0.75 h.
        EXPECT_NEAR(m.x(1), 0, 1e-9);
        EXPECT_NEAR(m.x(10), w / 3, 1e-9);
        EXPECT_NEAR(m.x(1000), w, 1e-9);
        EXPECT_NEAR(m.y(0.01), h, 1e-9);
        EXPECT_NEAR(m.y(0.1), 0.75 * h, 1e-9);
        EXPECT_NEAR(m.y(1), h / 2, 1e-9);
        EXPECT_NEAR(m.y(100), 0, 1e-9);
        // Zero and negative values have no logarithm; they come back as NaN, not as a position.
        EXPECT_TRUE(std::isnan(m.x(0)));
        EXPECT_TRUE(std::isnan(m.y(-1)));
    }
}

TEST(RegressionChart, GridAndAxisNumbers)
{
    struct Case {
        double velFactor;
        std::vector<QString> velocityTexts;
    };
    const Case cases[] = {
        {1, {"0.01", "0.1", "1.0", "10", "100"}},
        {25.4, {"0.254", "2.54", "25.4", "254", "2540"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.velFactor);
        // The two strips get no scale of their own, so text positions on them are expected in
        // twips, unlike those on the chart.
        draw::RecordingSurface chart = chartSurface(), under(5000, 255), left(570, 5000);
        chart::drawRegressionGrid(chart, under, left, c.velFactor);
        const chart::RegressionMapping m{ChartWidth, ChartHeight};
        std::set<double> xs, ys;
        int ticks = 0;
        for (const draw::LineOp &l : chart.lines()) {
            // Colour tells the grey grid lines from the black ticks. A grid line with equal x ends
            // is vertical and is filed by its x, any other by its y.
            if (l.color == chart::RegressionGridGrey) {
                if (l.x1 == l.x2)
                    xs.insert(l.x1);
                else
                    ys.insert(l.y1);
            } else {
                EXPECT_EQ(l.color, draw::vbBlack);
                ++ticks;
            }
        }
        // Nine lines per decade: 3 * 9 = 27 upright and 4 * 9 = 36 level ones. The count leaves
        // out S = 1 on the left edge and 100 on the top edge.
        EXPECT_EQ(xs.size(), 27u);
        EXPECT_EQ(ys.size(), 36u);
        // Ticks are counted one by one, not gathered in a set, so one drawn twice would show.
        EXPECT_EQ(ticks, 27 + 36);
        // An exact match: the line's position has to come from the same calculation as the
        // mapping's.
        EXPECT_EQ(xs.count(m.x(10)), 1u);
        EXPECT_NEAR(*xs.rbegin(), ChartWidth, 1e-9);  // S = 1000 on the right edge
        EXPECT_NEAR(*ys.begin(), m.y(90), 1e-9);      // nothing at 100, the top edge
        EXPECT_NEAR(*ys.rbegin(), ChartHeight, 1e-9); // 0.01 on the bottom edge

        std::vector<QString> distances, velocities;
        for (const draw::TextOp &t : under.texts())
            distances.push_back(t.text);
        for (const draw::TextOp &t : left.texts())
            velocities.push_back(t.text);
        EXPECT_EQ(distances, (std::vector<QString>{"1", "10", "100", "1000"}));
        EXPECT_EQ(velocities, c.velocityTexts);
        const auto strip = under.texts();
        EXPECT_NEAR(strip[1].x, 5000.0 / 3, 1e-6);
        // "1000" and the lowest velocity stand at 600 and 0.014 unless they
        // would run past their strips' far edges: then they end there.
        EXPECT_NEAR(strip[3].x,
                    std::min(std::log10(600.0) * 5000 / 3, 5000 - under.TextWidth(strip[3].text)),
                    1e-6);
        // The third text, "1.0", is half way up the strip: two of the four decades lie below it.
        EXPECT_NEAR(left.texts()[2].y, 2500, 1e-6);
        // 0.014 lies 0.146 of a decade above the bottom, about 183 of the 5000 twips. Text higher
        // than that would run out of the strip, so the smaller of the two positions is expected.
        EXPECT_NEAR(left.texts()[0].y,
                    std::min(5000 - (std::log10(0.014) + 2) * 1250,
                             5000 - left.TextHeight(left.texts()[0].text)),
                    1e-6);
        for (const draw::TextOp &t : strip)
            EXPECT_LE(t.x + under.TextWidth(t.text), 5000 + 1e-6) << t.text.toStdString();
        for (const draw::TextOp &t : left.texts())
            EXPECT_LE(t.y + left.TextHeight(t.text), 5000 + 1e-6) << t.text.toStdString();
    }
}

TEST(RegressionChart, PointsLinesAndLegendOfTheExample)
{
    // The scaled distances are 10, 20 and 40, since the root of each weight is 10.
    const auto fit = *chart::fitRegression({100, 100, 100}, {100, 200, 400}, {1.0, 0.5, 0.2}).fit;
    draw::RecordingSurface chart = chartSurface(10000, 5000); // twice as wide as high
    chart::drawRegressionFit(chart, fit);
    const chart::RegressionMapping m{ChartWidth, ChartHeight};

    const auto circles = chart.circles();
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_NEAR(circles[0].x, m.x(10), 1e-9);
    EXPECT_NEAR(circles[0].y, m.y(1), 1e-9);
    EXPECT_NEAR(circles[0].x, ChartWidth / 3, 1e-9); // S = 10, V = 1: a third across, half way up
    EXPECT_NEAR(circles[0].y, ChartHeight / 2, 1e-9);
    // The radius is in units of the width, so the ring is compared with the width of a decade, a
    // third of the chart.
    for (const draw::CircleOp &c : circles) // a small ring: at most a tenth of a decade wide
        EXPECT_LE(2 * c.radius, ChartWidth / 3 / 10 * (1 + 1e-9));
    EXPECT_EQ(circles[0].color, draw::vbBlack);

    const auto lines = chart.lines();
    ASSERT_EQ(lines.size(), 4u);
    struct Expected {
        draw::Color colour;
        double K, slope;
    };
    // In drawing order. The fit comes last and so lies on top of the others. The green line
    // belongs to no data: it is the fixed comparison 160 * S^-1.6.
    const Expected expected[] = {{draw::vbGreen, 160, -1.6},
                                 {draw::vbRed, fit.K95, fit.b},
                                 {draw::vbBlue, fit.K975, fit.b},
                                 {draw::vbBlack, fit.K, fit.b}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].color, expected[i].colour);
        EXPECT_NEAR(lines[i].x1, 0, 1e-9);
        EXPECT_NEAR(lines[i].y1, m.y(expected[i].K), 1e-9);
        EXPECT_NEAR(lines[i].x2, ChartWidth, 1e-9);
        // The ends are not cut to the chart. The fit gives about 0.005 at S = 1000, below the
        // bottom edge, and the green line starts at 160, above the top edge of 100.
        EXPECT_NEAR(lines[i].y2, m.y(expected[i].K * std::pow(1000, expected[i].slope)), 1e-9);
    }
    // The fit reaches 0.01 near S = 545, the comparison line near S = 424.
    const auto crossing = [&](const draw::LineOp &l) {
        // A power law is straight on logarithmic axes, so linear interpolation gives the exact
        // crossing. For the green line that is (160 / 0.01)^(1 / 1.6) = 424.2.
        const double t = (m.y(0.01) - l.y1) / (l.y2 - l.y1);
        return std::pow(10, 3 * (l.x1 + t * (l.x2 - l.x1)) / ChartWidth);
    };
    EXPECT_NEAR(crossing(lines[3]), 545.3, 0.1);
    EXPECT_NEAR(crossing(lines[0]), 424.2, 0.1);

    draw::RecordingSurface legend = chartSurface(2775, 2625);
    chart::drawRegressionLegend(legend, fit);
    const auto marks = legend.lines();
    const auto texts = legend.texts();
    // Only the four lines have a mark; the slope and the correlation are plain texts below them.
    ASSERT_EQ(marks.size(), 4u);
    ASSERT_EQ(texts.size(), 6u);
    // The legend's order differs from the drawing order: it runs from the highest intercept of the
    // data down, then the comparison line. The colour is what ties an entry to its line, so it is
    // checked on both mark and text.
    const draw::Color colours[] = {draw::vbBlue, draw::vbRed, draw::vbBlack, draw::vbGreen};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(marks[i].color, colours[i]);
        // A mark lies 0.03 of the height below the top of its text, so that it stands beside the
        // letters.
        EXPECT_NEAR(marks[i].y1, (0.05 + 0.1 * double(i)) * ChartHeight, 1e-9);
        EXPECT_EQ(texts[i].state.fore, colours[i]);
        EXPECT_NEAR(texts[i].y, (0.02 + 0.1 * double(i)) * ChartHeight, 1e-9);
        // A blank's width between the mark and its text.
        EXPECT_GE(texts[i].x - std::max(marks[i].x1, marks[i].x2),
                  legend.TextWidth(QStringLiteral(" ")) - 1e-9);
    }
    EXPECT_EQ(texts[0].text, QStringLiteral("97.5% Confidence = 17.97"));
    EXPECT_EQ(texts[1].text, QStringLiteral("95% Confidence = 17.47"));
    // The sixth text keeps the same spacing, 0.02 + 5 * 0.1, although it has no mark.
    EXPECT_NEAR(texts[5].y, 0.52 * ChartHeight, 1e-9);
    EXPECT_EQ(legend.clsCount(), 1);

    // A box too low for a tenth between lines (the browser at its opening
    // size) sets them a text's height apart, so none runs into the next.
    draw::RecordingSurface low = chartSurface(2775, 1330);
    chart::drawRegressionLegend(low, fit);
    const auto lowTexts = low.texts();
    ASSERT_EQ(lowTexts.size(), 6u);
    for (std::size_t i = 1; i < lowTexts.size(); ++i)
        EXPECT_GE(lowTexts[i].y - lowTexts[i - 1].y, low.TextHeight(QString()) - 1e-9) << i;
    // The wider spacing must not push the last of the six texts out of the box.
    EXPECT_LE(lowTexts[5].y + low.TextHeight(QString()), ChartHeight);
}

} // namespace
