// The portrait VX200 page's waveform band and page end: the seconds axis,
// trigger line, letters, full-scale marks, the four traces, peak circles,
// the vector sum, the trigger-to-peak times and the calibration graphs.
// Positions in the band's 12000 x 14190 units, computed here from the
// exact constants.

#include "tests/reports/Vx200PageFixture.h"

#include "common/EventRecord.h"
#include "platform/vb/Format.h"
#include "reports/scaled/Vx200Model.h"
#include "reports/scaled/Vx200Pages.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace vx200pagetest;
using reports::PageVariant;

double bandX(double twips)
{
    return twips * 12000 / PrintW;
}
double bandY(double twips)
{
    return twips * 14190 / PrintH;
}

struct BandSegment {
    double x1, y1, x2, y2;
    double pen;
    int style;
    draw::Color colour;
};

// Every drawn segment in band units, lines and polylines alike.
std::vector<BandSegment> bandSegments(const draw::RecordingSurface &page)
{
    std::vector<BandSegment> out;
    for (const auto &l : page.lines())
        out.push_back({bandX(l.x1), bandY(l.y1), bandX(l.x2), bandY(l.y2), l.state.penWidth,
                       l.state.drawStyle, l.color});
    for (const auto &p : page.polylines()) {
        QPointF from = p.from;
        for (const QPointF &to : p.points) {
            out.push_back({bandX(from.x()), bandY(from.y()), bandX(to.x()), bandY(to.y()),
                           p.state.penWidth, p.state.drawStyle, p.color});
            from = to;
        }
    }
    return out;
}

int countSegments(const std::vector<BandSegment> &all, double x1, double y1, double x2, double y2)
{
    auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    int n = 0;
    for (const BandSegment &s : all)
        n += near(s.x1, x1) && near(s.y1, y1) && near(s.x2, x2) && near(s.y2, y2);
    return n;
}

class Vx200Traces : public Vx200Portrait {
protected:
    int load(std::array<std::vector<int>, 4> samples, int recordSeconds = 3,
             const std::string &serial = "1234567", std::array<std::vector<int>, 4> pulse = {})
    {
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.recordSeconds = recordSeconds;
        e.serial = serial;
        e.samples = std::move(samples);
        e.pulse = std::move(pulse);
        return loadVx200(e);
    }
    std::optional<draw::TextOp> textAt(const QString &text) const
    {
        for (const auto &t : sheet->page(0).texts())
            if (t.text == text)
                return t;
        return std::nullopt;
    }
    void expectTextAt(const QString &text, double x, double y) const
    {
        const auto t = textAt(text);
        ASSERT_TRUE(t) << text.toStdString();
        EXPECT_NEAR(bandX(t->x), x, 0.01) << text.toStdString();
        EXPECT_NEAR(bandY(t->y), y, 0.01) << text.toStdString();
    }
};

TEST_F(Vx200Traces, TheAxisOfA3SecondRecordAt1024PerSecond)
{
    // In colour, with a vertical burst whose chart points are drawn green
    // just before the band: the axis, lines and marks are still black.
    common::Settings_Cache.Color = QStringLiteral("Y");
    std::vector<int> burst(3072, 0);
    for (int i = 1100; i < 1160; ++i)
        burst[std::size_t(i)] = (i / 8) % 2 ? 30 : -30;
    ASSERT_EQ(load({std::vector<int>(3072, 0), {}, burst, {}}), 0);
    const draw::RecordingSurface &page = drawn();
    const std::vector<draw::MarkOp> marks = page.marks();
    ASSERT_TRUE(std::any_of(marks.begin(), marks.end(),
                            [](const draw::MarkOp &m) { return m.color == Green; }));
    for (const auto &l : page.lines())
        if (l.state.penWidth <= 10 && bandY(l.y1) > 4200) {
            EXPECT_EQ(l.color, 0) << bandX(l.x1) << " " << bandY(l.y1);
        }
    for (const auto &t : page.texts()) // the letters and the time labels
        if (bandY(t.y) > 4700 && bandY(t.y) < 9800) {
            EXPECT_EQ(textColour(t), 0) << t.text.toStdString();
        }
    const auto all = bandSegments(page);
    EXPECT_EQ(countSegments(all, 125, 9700, 10125, 9700), 1); // the axis
    const double x1 = 125 + 10000.0 / 3, x2 = 125 + 20000.0 / 3;
    for (double x : {125.0, x1, x2})
        EXPECT_EQ(countSegments(all, x, 9650, x, 9700), 1) << x;
    EXPECT_EQ(countSegments(all, 10125, 4250, 10125, 9700), 1); // the closing line
    int trigger = 0;
    for (const BandSegment &s : all)
        if (std::abs(s.x1 - x1) < 0.01 && std::abs(s.y1 - 4250) < 0.01 &&
            std::abs(s.y2 - 9700) < 0.01) {
            ++trigger;
            EXPECT_EQ(s.style, draw::vbDashDot);
            EXPECT_EQ(s.pen, 5);
        }
    EXPECT_EQ(trigger, 1);
    expectTextAt(".00s", x1 - 200, 9710);
    expectTextAt("1.00s", x2 - 200, 9710);
    expectTextAt("2.00s", 10125 - 200, 9710);
    EXPECT_FALSE(textAt("-1.00s"));
    const struct {
        const char *letter;
        double y;
    } letters[] = {{"L", 5100}, {"T", 6300}, {"V", 7500}, {"A", 8700}};
    for (const auto &l : letters)
        expectTextAt(l.letter, 225, l.y);
    for (double y : {4700.0, 9500.0})
        EXPECT_EQ(countSegments(all, 125, y, 250, y), 1) << y;
    for (double y : {5900.0, 7100.0, 8300.0})
        EXPECT_EQ(countSegments(all, 125, y, 250, y), 2) << y;
}

TEST_F(Vx200Traces, RecordTimesOf2Point5And1Second)
{
    // 2.5 s: there is no such VX200 setting, so the record time is changed after the read.
    ASSERT_EQ(load({}), 0);
    common::Event_Header.Record_Time = 2.5;
    auto all = bandSegments(drawn());
    for (double x : {125.0, 4125.0, 8125.0})
        EXPECT_EQ(countSegments(all, x, 9650, x, 9700), 1) << x;
    EXPECT_EQ(countSegments(all, 10125, 4250, 10125, 9700), 0);
    expectTextAt(".00s", 4125 - 200, 9710);
    expectTextAt("1.00s", 8125 - 200, 9710);
    EXPECT_FALSE(textAt("2.00s"));

    common::Event_Header.Record_Time = 1;
    all = bandSegments(drawn());
    EXPECT_EQ(countSegments(all, 125, 9650, 125, 9700), 1);
    EXPECT_EQ(countSegments(all, 10125, 4250, 10125, 9700),
              2); // closing and trigger lines together
    expectTextAt(".00s", 9925, 9710);
    EXPECT_FALSE(textAt("1.00s"));

    common::Event_Header.Record_Time = 0; // the axis line, letters and marks only
    all = bandSegments(drawn());
    EXPECT_EQ(countSegments(all, 125, 9700, 10125, 9700), 1);
    EXPECT_EQ(countSegments(all, 125, 9650, 125, 9700), 0);
    expectTextAt("L", 225, 5100);
    for (const auto &p : sheet->page(0).polylines())
        EXPECT_LT(p.points.size(), 10u);
}

TEST_F(Vx200Traces, FourTracesOfEverySampleWithTheirPeaksAndFactors)
{
    std::vector<int> l(3072, 0), a(3072, 0);
    l[0] = 0, l[1] = 5, l[2] = -7, l[3] = 7; // the first of the equal peaks: sample 3
    a[99] = 100;
    ASSERT_EQ(load({l, {}, {}, a}), 0);
    const auto &page = drawn();
    std::vector<draw::PolylineOp> traces;
    for (const auto &p : page.polylines())
        if (p.points.size() == 3072)
            traces.push_back(p);
    ASSERT_EQ(traces.size(), 4u);
    const double factor = reports::Vx200Model(module->event()).seismicPlotScale();
    const double air = common::Event_Header.Air_Plot_Scale;
    const double step = 10000.0 / 3072;
    // From the strip's top edge to the first sample.
    EXPECT_NEAR(bandX(traces[0].from.x()), 125, 0.01);
    EXPECT_NEAR(bandY(traces[0].from.y()), 4700, 0.01);
    EXPECT_NEAR(bandX(traces[0].points[2].x()), 125 + 3 * step, 0.01);
    EXPECT_NEAR(bandY(traces[0].points[2].y()), 4700 + 600 - 7 * 1200.0 / 1024 * factor, 0.01);
    EXPECT_NEAR(bandY(traces[3].points[99].y()), 8300 + 600 + 100 * 1200.0 / 1024 * air, 0.01);
    EXPECT_NEAR(bandX(traces[3].points.back().x()), 10125, 0.01);

    std::vector<draw::MarkOp> circles;
    for (const auto &m : page.marks())
        if (std::abs(bandX(m.radiusTwips) - 50) < 0.01)
            circles.push_back(m);
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_NEAR(bandX(circles[0].x), 125 + 3 * step, 0.01);
    EXPECT_NEAR(bandY(circles[0].y), 4700 + 600 - 7 * 1200.0 / 1024 * factor, 0.01);
    for (int k : {1, 2}) { // the flat T and V have no peak sample: the strip's top left corner
        EXPECT_NEAR(bandX(circles[std::size_t(k)].x), 125, 0.01);
        EXPECT_NEAR(bandY(circles[std::size_t(k)].y), 4700 + 1200 * k, 0.01);
    }
    EXPECT_NEAR(bandX(circles[3].x), 125 + 100 * step, 0.01);
    for (const auto &c : circles)
        EXPECT_EQ(c.color, 0);
}

TEST_F(Vx200Traces, VectorSumAndTimesFromTheTrigger)
{
    struct Case {
        const char *serial;
        QString sum;
    };
    // 96, 128 and 0 counts: 160 counts, 1.25 x the gain in in/s.
    for (const Case &c :
         {Case{"1234567", "Vector Sum: 1.25 in/s"}, Case{"1234567/H", "Vector Sum: 2.5 in/s"}}) {
        SCOPED_TRACE(c.serial);
        std::vector<int> r(3072, 0), t(3072, 0), v(3072, 0);
        r[1024] = 96, t[1024] = 128; // sample 1025: 1 ms after the trigger
        v[100] = 20;                 // before the trigger: -901.4 ms
        common::Settings_Cache.Color = QStringLiteral("Y");
        ASSERT_EQ(load({r, t, v, {}}, 3, c.serial), 0);
        const auto &page = drawn();
        expectTextAt(c.sum, 725, 3950);
        const auto times = [&] {
            std::vector<draw::TextOp> out;
            for (const auto &x : page.texts())
                if (std::abs(bandX(x.x) - 4700) < 0.01 && bandY(x.y) > 2700)
                    out.push_back(x);
            return out;
        }();
        ASSERT_EQ(times.size(), 5u);
        // The air stays at 0: no peak, no time.
        const QString want[] = {"1.0 ms", "1.0 ms", "-901.4 ms", "N/A", "1.0 ms"};
        const double ys[] = {2800, 3100, 3400, 3700, 4000};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(times[std::size_t(k)].text, want[k]);
            EXPECT_NEAR(bandY(times[std::size_t(k)].y), ys[k], 0.01);
        }
        const auto all = bandSegments(page);
        const double d = 10000.0 * 1025 / 3072;
        int green = 0;
        for (const BandSegment &s : all)
            green += s.colour == draw::LimeGreen;
        EXPECT_EQ(green, 6);
        EXPECT_EQ(countSegments(all, 75 + d, 4250, 175 + d, 4250), 1);
        EXPECT_EQ(countSegments(all, 500, 4050, 600, 4050), 1);
    }
}

TEST_F(Vx200Traces, CalibrationGraphsHeldInsideTheirStrips)
{
    std::vector<int> pulse(400, 0);
    pulse[0] = 0, pulse[1] = 32, pulse[2] = 33, pulse[3] = -40;
    ASSERT_EQ(load({}, 3, "1234567", {pulse, {}, {}, {}}), 0);
    const auto all = bandSegments(drawn());
    EXPECT_EQ(countSegments(all, 10200, 4700, 10204, 4700 + 600), 1); // from the strip's top edge
    EXPECT_EQ(countSegments(all, 10204, 5300, 10208, 4700 + 600 + 32 * 18.75), 1);
    EXPECT_EQ(countSegments(all, 10208, 5900, 10212, 5900), 1); // 33 held at 1200
    EXPECT_EQ(countSegments(all, 10212, 5900, 10216, 4700), 1); // -40 held at the top edge
    EXPECT_EQ(countSegments(all, 11796, 8900, 11800, 8900), 1); // the air graph's last point
}

TEST_F(Vx200Traces, TheSpectrumWindowsPageDrawsBlackVerticalStrokes)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    std::vector<int> l(3072, 0);
    l[9] = 50;
    ASSERT_EQ(load({l, {}, {}, {}}), 0);
    const auto &page = drawn(PageVariant::SpectrumWindow);
    const auto all = bandSegments(page);
    const double step = 10000.0 / 3072;
    const double factor = reports::Vx200Model(module->event()).seismicPlotScale();
    EXPECT_EQ(countSegments(all, 125 + step, 4700, 125 + step, 5300),
              1); // the first stroke from the top
    EXPECT_EQ(countSegments(all, 125 + 10 * step, 5300, 125 + 10 * step,
                            5300 + 50 * 1200.0 / 1024 * factor),
              1);
    for (const BandSegment &s : all)
        EXPECT_EQ(s.colour, 0);
    for (const auto &m : page.marks())
        EXPECT_EQ(m.color, 0);
    for (const auto &t : page.texts())
        EXPECT_EQ(t.state.text, 0) << t.text.toStdString();
}

// A binary record holds counts beyond the event text's range: 384, 512 and 0
// give 640 counts, 5.0 x the gain in in/s; pulses of 255 stay at the strip's
// bottom edge all along.
TEST_F(Vx200Traces, LargeCountsOfABinaryRecord)
{
    vx200files::EtcEvent e;
    e.sampleRate = 1024;
    e.recordSeconds = 2;
    for (auto &c : e.samples)
        c.assign(2048, 0);
    e.samples[0][1024] = 384;
    e.samples[1][1024] = 512;
    for (auto &p : e.pulse)
        p.assign(400, 255);
    ASSERT_EQ(loadEtc(e), 0);
    const double gain = common::Event_Header.Gain_Setting;
    const auto &page = drawn();
    const auto sum = drawnText(QStringLiteral("Vector Sum: "));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->text, QStringLiteral("Vector Sum: ") +
                             vb::Format(640 * 4.0 / 512 * gain, QStringLiteral("##0.0#")) +
                             QStringLiteral(" in/s"));
    const auto all = bandSegments(page);
    const double tops[] = {4700, 5900, 7100, 8300};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(countSegments(all, 10200, tops[c], 10204, tops[c] + 1200), 1) << c;
        for (int i = 2; i <= 400; ++i)
            ASSERT_EQ(countSegments(all, 10200 + 4 * (i - 1), tops[c] + 1200, 10200 + 4 * i,
                                    tops[c] + 1200),
                      1)
                << c << " " << i;
    }
}

// On the printer window events run after each chart's points (10, 20, 30)
// and as the traces go from 30 to 100; a preview never lets them run.
TEST_F(Vx200Traces, ProgressStepsLetWindowEventsRunOnThePrinter)
{
    ASSERT_EQ(load({}), 0);
    std::vector<double> bars;
    progress.onPump = [&] { bars.push_back(progress.bar); };
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    progress.onPump = nullptr;
    ASSERT_GE(bars.size(), 4u);
    EXPECT_EQ(std::vector<double>(bars.begin(), bars.begin() + 3),
              (std::vector<double>{10, 20, 30}));
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_EQ(bars.back(), 100);
    EXPECT_EQ(printer.jobs.size(), 1u);
}

} // namespace
