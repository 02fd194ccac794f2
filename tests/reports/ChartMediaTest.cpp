// The standards chart on both media from one set of rules: a table of
// standards (USBM, a DIN class, an "INDIA" standard with building classes, a
// missing one) drawn by the screen path (chart/StandardsChart.h on recording
// pictures) and by the page path (the portrait page's chart) gives the same
// curves, ticks, labels and class entries; only the class line styles differ,
// as chart::buildingClasses names them.

#include "tests/reports/ReportFixture.h"
#include "tests/reports/StandardsFile.h"

#include "chart/ChartRules.h"
#include "chart/StandardsChart.h"
#include "chart/StandardsDb.h"
#include "platform/fs/Paths.h"
#include "reports/Pages.h"
#include "reports/StandardsChart.h"
#include "support/CaseSandbox.h"
#include "support/DialogCheck.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Row = reporttest::StandardRow;

// A segment in the chart's own unit square: (0, 0) top left, (1, 1) bottom right.
struct UnitSegment {
    double u1, v1, u2, v2;
    draw::Color colour;
    int style;
};

bool sameSegment(const UnitSegment &a, const UnitSegment &b)
{
    constexpr double tol = 1e-9;
    return std::abs(a.u1 - b.u1) < tol && std::abs(a.v1 - b.v1) < tol &&
           std::abs(a.u2 - b.u2) < tol && std::abs(a.v2 - b.v2) < tol;
}

bool operator<(const UnitSegment &a, const UnitSegment &b)
{
    return std::tie(a.u1, a.v1, a.u2, a.v2) < std::tie(b.u1, b.v1, b.u2, b.v2);
}

// A screen picture: the browser's chart scale.
struct Picture : draw::RecordingSurface {
    Picture() : RecordingSurface(2775, 2625)
    {
        setScaleWidth(chart::ChartScaleWidth);
        setScaleHeight(chart::BrowserChartHeight);
    }
    std::vector<UnitSegment> segments() const
    {
        std::vector<UnitSegment> out;
        const double W = ScaleWidth(), H = ScaleHeight();
        for (const auto &l : lines())
            out.push_back({l.x1 / W, l.y1 / H, l.x2 / W, l.y2 / H, l.color, l.state.drawStyle});
        return out;
    }
};

struct StandardCase {
    const char *name;
    QString key; // FreqPlot
    bool found;
    int tables; // point tables with the standard's rows
};

const std::vector<Row> LineOne = {{7, 2, 0.2}, {7, 4, 0.75}, {7, 40, 2}, {7, 80, 2}};
const std::vector<Row> LineTwo = {{7, 3, 0.3}, {7, 15, 0.5}, {7, 50, 1.5}};
const std::vector<Row> LineThree = {{7, 2.5, 0.12}, {7, 20, 0.4}, {7, 70, 0.9}};
const std::vector<Row> Steps = {{9, 2, 0.2},  {9, 8, 0.2},  {9, 8, 0.5},
                                {9, 25, 0.5}, {9, 25, 1.2}, {9, 90, 1.2}};

class ChartMedia : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        settingstest::useCaseRoot(QStringLiteral("chart-media-"));
        ASSERT_TRUE(QDir().mkpath(platform::fs::Paths::programFolder()));
        dbPath = chart::standardsDbPath();
        module->inputs().standardsDbPath = dbPath;
        common::Settings_Cache.Units = QStringLiteral("IN");
        reporttest::writeStandards(
            dbPath,
            {{3, "USBM RI 8507", "USBM RI 8507 Appendix B"},
             {7, "DIN 4150-3", "DIN 4150-3 line 1"},
             {9, "DGMS INDIA", "DGMS India"}},
            {{1, {{3, 2, 0.5}, {3, 4, 0.75}, {3, 11, 0.75}, {3, 40, 2}, {3, 90, 2}}},
             {1, LineOne},
             {2, LineTwo},
             {3, LineThree},
             {1, Steps},
             {2, Steps},
             {3, Steps}});
    }

    // The screen path: the grid on one picture, the standard's curves on
    // the three charts of a scan (true when the standard was drawn).
    struct ScreenCharts {
        Picture grid, r, t, v;
    };
    static bool drawScreen(ScreenCharts &s, const QString &key)
    {
        chart::drawGrid(s.grid);
        const auto rule =
            chart::isIndianStandard(key) ? chart::CurveRule::Classes : chart::CurveRule::Ordinary;
        return chart::drawStandardCurves({&s.r, &s.t, &s.v}, key, rule, chart::curveScale("IN"))
            .has_value();
    }

    // The page path: the portrait page's chart.
    void drawPage(const QString &key)
    {
        common::Settings_Cache.FreqPlot = key;
        openBlankPage();
        reports::Draw_Chart_Portrait(*module, W, H, QString());
    }

    // The page's lines inside its first box, in the box's unit square.
    std::vector<UnitSegment> pageSegments() const
    {
        const double left = 0.1 * W, top = 0.78 * H, width = 0.2 * W, height = 0.18 * H;
        std::vector<UnitSegment> out;
        for (const auto &l : reporttest::drawnSegments(page())) {
            const UnitSegment s{(l.x1 - left) / width,
                                (l.y1 - top) / height,
                                (l.x2 - left) / width,
                                (l.y2 - top) / height,
                                l.color,
                                l.state.drawStyle};
            auto inside = [](double a) { return a > -1e-9 && a < 1 + 1e-9; };
            if (inside(s.u1) && inside(s.u2) && inside(s.v1) && inside(s.v2))
                out.push_back(s);
        }
        return out;
    }

    // Frame edges and ticks touch the border; curves stand inside it.
    static bool onBorder(double a) { return std::abs(a) < 1e-9 || std::abs(a - 1) < 1e-9; }
    static bool isTick(const UnitSegment &s) { return std::hypot(s.u2 - s.u1, s.v2 - s.v1) < 0.03; }
    static bool isFrequencyTick(const UnitSegment &s) { return isTick(s) && s.u1 == s.u2; }
    static bool isValueTick(const UnitSegment &s) { return isTick(s) && s.v1 == s.v2; }
    // The frame's edges run from the current position read back in whole
    // twips: near the border rather than on it.
    static bool nearBorder(double a) { return std::abs(a) < 1e-3 || std::abs(a - 1) < 1e-3; }
    static bool isCurve(const UnitSegment &s)
    {
        const bool edge = (nearBorder(s.u1) && nearBorder(s.u2) && std::abs(s.u1 - s.u2) < 1e-3) ||
                          (nearBorder(s.v1) && nearBorder(s.v2) && std::abs(s.v1 - s.v2) < 1e-3);
        return !edge && !isTick(s);
    }

    // Sorted ticks at the chart's bottom (frequency) and left (value) edges.
    static std::vector<double> frequencyTicks(const std::vector<UnitSegment> &all)
    {
        std::vector<double> out;
        for (const auto &s : all)
            if (isFrequencyTick(s) && (onBorder(s.v1) || onBorder(s.v2)) &&
                std::max(s.v1, s.v2) > 0.5)
                out.push_back(s.u1);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<double> valueTicks(const std::vector<UnitSegment> &all)
    {
        std::vector<double> out;
        for (const auto &s : all)
            if (isValueTick(s) && std::min(s.u1, s.u2) < 1e-9)
                out.push_back(s.v1);
        std::sort(out.begin(), out.end());
        return out;
    }

    static void expectSameTicks(std::vector<double> screen, std::vector<double> page)
    {
        ASSERT_EQ(screen.size(), page.size());
        for (std::size_t i = 0; i < screen.size(); ++i)
            EXPECT_NEAR(screen[i], page[i], 1e-9) << i;
    }

    // Curves by colour, each sorted.
    static std::map<draw::Color, std::vector<UnitSegment>>
    curvesByColour(const std::vector<UnitSegment> &all)
    {
        std::map<draw::Color, std::vector<UnitSegment>> out;
        for (const auto &s : all)
            if (isCurve(s))
                out[s.colour].push_back(s);
        for (auto &[colour, list] : out)
            std::sort(list.begin(), list.end());
        return out;
    }

    static void expectSameCurves(const std::vector<UnitSegment> &screen,
                                 const std::vector<UnitSegment> &page)
    {
        ASSERT_EQ(screen.size(), page.size());
        for (std::size_t i = 0; i < screen.size(); ++i)
            EXPECT_TRUE(sameSegment(screen[i], page[i])) << i;
    }

    QString dbPath;
};

TEST_F(ChartMedia, OneTableOfStandardsDrawsTheSameChartOnScreenAndPage)
{
    const std::vector<StandardCase> cases = {
        {"USBM", "USBM RI 8507", true, 1},
        {"a DIN class", "DIN 4150-3", true, 3},
        {"an INDIA standard", "DGMS INDIA", true, 3},
        {"missing", "NOT THERE", false, 0},
    };
    for (const StandardCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCharts screen;
        const Picture &r = screen.r;
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        const bool screenDrawn = drawScreen(screen, c.key);
        testsupport::answerButton(platform::dialogs::vbOK);
        drawPage(c.key);
        const std::vector<UnitSegment> onPage = pageSegments();

        EXPECT_EQ(screenDrawn, c.found);
        if (!c.found) {
            // Both tell text 1327, the page keeps only its frames.
            ASSERT_EQ(testsupport::messages().size(), 2u);
            EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1327));
            EXPECT_EQ(testsupport::messages()[1].text, caption(1327));
            EXPECT_TRUE(r.lines().empty());
            EXPECT_TRUE(curvesByColour(onPage).empty());
            EXPECT_TRUE(frequencyTicks(onPage).empty());
            continue;
        }
        EXPECT_TRUE(testsupport::messages().empty());

        // Ticks: the same frequencies and values on both.
        const std::vector<UnitSegment> onGrid = screen.grid.segments();
        expectSameTicks(frequencyTicks(onGrid), frequencyTicks(onPage));
        expectSameTicks(valueTicks(onGrid), valueTicks(onPage));
        EXPECT_EQ(frequencyTicks(onPage).size(), chart::tickFrequencies().size());

        // Curves: the same segments; an ordinary standard in one colour on
        // screen, the classes each in its class colour on both media.
        const auto screenCurves = curvesByColour(r.segments());
        const auto pageCurves = curvesByColour(onPage);
        if (!chart::isIndianStandard(c.key)) {
            std::vector<UnitSegment> screenAll, pageAll;
            for (const auto &[colour, list] : screenCurves)
                screenAll.insert(screenAll.end(), list.begin(), list.end());
            for (const auto &[colour, list] : pageCurves)
                pageAll.insert(pageAll.end(), list.begin(), list.end());
            std::sort(screenAll.begin(), screenAll.end());
            std::sort(pageAll.begin(), pageAll.end());
            expectSameCurves(screenAll, pageAll);
            EXPECT_FALSE(screenAll.empty());
            continue;
        }
        ASSERT_EQ(screenCurves.size(), 3u);
        ASSERT_EQ(pageCurves.size(), 3u);
        for (std::size_t n = 0; n < 3; ++n) {
            const chart::BuildingClass &k = chart::screenClassOfTable(n);
            SCOPED_TRACE(k.legend.toStdString());
            ASSERT_TRUE(screenCurves.count(k.colour));
            ASSERT_TRUE(pageCurves.count(k.colour));
            expectSameCurves(screenCurves.at(k.colour), pageCurves.at(k.colour));
            for (const auto &s : screenCurves.at(k.colour))
                EXPECT_EQ(s.style, k.screenStyle);
            for (const auto &s : pageCurves.at(k.colour))
                EXPECT_EQ(s.style, k.pageStyle);
        }

        // Class entries: the legend of each class in its colour on both, the
        // screen's caption naming the page's legend text.
        const auto legendLines = chart::classLegendLines();
        const QString captionText = chart::classCaption(QStringLiteral("DGMS India"));
        for (std::size_t i = 0; i < chart::buildingClasses().size(); ++i) {
            const chart::BuildingClass &k = chart::buildingClasses()[i];
            const auto legend = findText(k.legend);
            ASSERT_TRUE(legend) << k.legend.toStdString();
            EXPECT_EQ(textColour(*legend), legendLines[i].colour);
            EXPECT_EQ(legendLines[i].colour, k.colour);
            EXPECT_EQ(legendLines[i].style, k.screenStyle);
            EXPECT_EQ(chart::classLegendTexts()[i].text, k.letter);
            EXPECT_TRUE(captionText.contains(k.letter + QLatin1Char(' ') + legend->text));
        }
    }
}

TEST_F(ChartMedia, ValueLabelsAndFrequencyNumbersAreTheSameOnScreenAndPage)
{
    drawPage(QStringLiteral("USBM RI 8507"));
    for (const QString &units : {QStringLiteral("IN"), QStringLiteral("MM")}) {
        SCOPED_TRACE(units.toStdString());
        const auto screen = chart::valueTexts(chart::ChartVariant::Browser, {units, 1000, 1, {}});
        const std::vector<QString> onPage = reports::chartValueLabels(units, 1000);
        const auto values = chart::decadeLabelValues(units, 1000);
        for (std::size_t i = 0; i < 4; ++i) {
            // Two decimals on screen, the page's field: the same value.
            const double tol = std::max(0.0051, values[i] * 1e-3);
            EXPECT_NEAR(screen[i].trimmed().toDouble(), values[i], tol) << i;
            EXPECT_NEAR(onPage[i].trimmed().toDouble(), values[i], tol) << i;
        }
    }
    const auto screenNumbers = chart::frequencyLabels(chart::ChartVariant::Browser, 1000);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screenNumbers[i].text, chart::FrequencyNumbers[i]);
        EXPECT_TRUE(findText(chart::FrequencyNumbers[i])) << i;
    }
}

} // namespace
