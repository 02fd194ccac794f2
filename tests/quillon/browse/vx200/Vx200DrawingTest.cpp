// The VX200 traces and calibration pulses on recording surfaces: time axis
// and labels, count-to-y rule, peak and vector-sum markers, the pulses held
// at the bottom edge, and the analysis window's differences.

#include "quillon/browse/vx200/Vx200Drawing.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/KnownEvent.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using common::Channel_Data;
using common::Event_Header;
using draw::RecordingSurface;
namespace v2 = browse::vx200;

// Colours carry red in the low byte, so 0x0000FF is red and not blue.
constexpr draw::Color MarkRed = 0x0000FF;
constexpr draw::Color MarkGreen = 0x00FF00;

// Traces 10000 wide at x 1200 from y 3000, pulses 1000 x 1000 at 11400; a
// window 12000 x 9265 gives traces (9265 - 3000 - 1065) / 4 = 1300 high.
struct Vx200Pictures {
    browse::DrawingGeometry g;
    RecordingSurface L, T, V, A, LCal, TCal, VCal, ACal, Form;
    // Members initialise in declaration order, so the surfaces must stay declared above this
    // bundle. Drawing goes through s, and the tests then read the results from L, T, V, A and the
    // rest.
    browse::EventSurfaces s{L, T, V, A, LCal, TCal, VCal, ACal, Form};
    int applied = 0;

    Vx200Pictures()
    {
        RecordingSurface *waves[4] = {&L, &T, &V, &A};
        RecordingSurface *cals[4] = {&LCal, &TCal, &VCal, &ACal};
        browse::PictureRect *wr[4] = {&g.LWave, &g.TWave, &g.VWave, &g.AWave};
        browse::PictureRect *cr[4] = {&g.LCal, &g.TCal, &g.VCal, &g.ACal};
        for (int k = 0; k < 4; ++k) {
            *wr[k] = {1200, 3000 + 1300.0 * k, 10000, 1300};
            *cr[k] = {11400, 3000 + 1300.0 * k, 1000, 1000};
            // The surfaces start 1000 high although their rectangles say 1300. A height of 1300
            // after a browser draw thus shows that the size callback ran.
            waves[k]->setSize(10000, 1000);
            cals[k]->setSize(1000, 1000);
        }
        g.Width = 12000;
        g.Height = 9265;
        Form.setSize(g.Width, g.Height);
    }
    // Plays the window's part: the drawing code hands over the computed sizes and this resizes the
    // four traces, counting the calls. The callback captures this, so it must not outlive the
    // struct.
    browse::ApplySizes apply()
    {
        return [this](const browse::WaveSizes &z) {
            ++applied;
            for (RecordingSurface *p : {&L, &T, &V, &A})
                p->setSize(10000, z.LWave);
        };
    }
    double browser() { return v2::Draw_Wave_Traces(s, g, apply(), v2::TraceWindow::Browser); }
    // The empty callback means nothing is resized, so the analysis window draws at whatever size
    // the surfaces already have.
    double analysis() { return v2::Draw_Wave_Traces(s, g, {}, v2::TraceWindow::Analysis); }
};

// Builds a silent event at gain and magnification 1, where 512 counts reach the edge of a strip
// and 128 counts are 1 in/s. Tests then poke single samples into the channels.
void setEvent(double rate, double recordTime)
{
    testevent::blank()
        .sampleRate(rate)
        .record(recordTime, 0, 0)
        .plotScales(1, 1)
        .gain(1)
        .units(QStringLiteral("IN"))
        .apply();
    common::Unit_Factors.Vel_Factor = 1;
    // The arrays hold what a record of this size would fill (none for a rate that is no number).
    const double samples = rate * recordTime;
    // Converting NaN to int is undefined, so a non-finite count becomes 0 first. The minimum keeps
    // an oversized record, such as 1024 x 1e6, within the arrays.
    Channel_Data.touch(std::isfinite(samples) ? int(std::min(samples, double(common::MaxSamples)))
                                              : 0);
}

// The default event has 1024 x 2.25 = 2304 samples. The test framework builds a new fixture for
// each test, so p starts with nothing recorded, while the event globals are shared and are cleared
// in TearDown.
class Vx200DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        common::Settings_Cache.Units = QStringLiteral("IN");
        setEvent(1024, 2.25);
    }
    void TearDown() override
    {
        common::Clear_Event_Data();
        vb::resetShownNumberLocale();
    }
    Vx200Pictures p;
};

std::vector<QString> texts(const RecordingSurface &s)
{
    std::vector<QString> out;
    for (const auto &t : s.texts())
        out.push_back(t.text);
    return out;
}

// Vertical ticks of a picture from `top` down to `bottom`, by their x.
std::vector<double> ticks(const RecordingSurface &s, double top, double bottom)
{
    // Ticks are told apart by their height alone: a vertical line counts only if both ends match,
    // within a small tolerance for rounding.
    std::vector<double> xs;
    for (const auto &l : s.lines())
        if (l.x1 == l.x2 && std::abs(l.y1 - top) < 1e-6 && std::abs(l.y2 - bottom) < 1e-6)
            xs.push_back(l.x1);
    return xs;
}

TEST_F(Vx200DrawingTest, TimeAxisOfATwoAndAQuarterSecondRecord)
{
    p.browser();
    EXPECT_EQ(p.applied, 1);
    // One second is 10000 / 2.25 = 4444.4 wide, so the record ends a quarter second past its last
    // full-second tick.
    const double SH = 1300, SW = 10000, rt = 2.25;
    EXPECT_DOUBLE_EQ(p.L.ScaleHeight(), SH);
    auto x = [&](double t) { return t * SW / rt; };
    const auto quarter = ticks(p.A, 0.98 * SH, SH);
    // The short ticks appear only in the first second, three of them from 0.25 to 0.75, although
    // the record runs to 2.25. Full seconds get the tallest ticks and half seconds the middle
    // height.
    ASSERT_EQ(quarter.size(), 3u);
    EXPECT_DOUBLE_EQ(quarter[0], x(0.25));
    EXPECT_DOUBLE_EQ(quarter[2], x(0.75));
    EXPECT_EQ(ticks(p.A, 0.9 * SH, SH), (std::vector<double>{x(1), x(2)}));
    EXPECT_EQ(ticks(p.A, 0.95 * SH, SH), (std::vector<double>{x(0.5), x(1.5)}));

    std::vector<draw::TextOp> labels;
    for (const auto &t : p.Form.texts())
        if (t.y == 3000 + 4 * 1300 + 10)
            labels.push_back(t);
    // Labels sit 10 below the last trace, at y 8210. Their times count from the trigger, one
    // second into the record, so the tick at 1 s reads .00.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, QStringLiteral("  -1.00"));
    EXPECT_EQ(labels[1].text, QStringLiteral("  .00"));
    EXPECT_EQ(labels[2].text, QStringLiteral("  1.00"));
    // In window coordinates that tick is at 1200 + 4444.4 = 5644.4, so its label starts 1100 to
    // the left of it.
    EXPECT_DOUBLE_EQ(labels[1].x, x(1) + 100);
    EXPECT_EQ(labels[0].fontSize, 8.25); // the window's font, before the scale labels
    EXPECT_EQ(p.Form.FontSize(), 8);
}

TEST_F(Vx200DrawingTest, BrowserClearsMarginsDrawsZeroLinesLettersAndScaleLabels)
{
    p.browser();
    const auto boxes = p.Form.boxes();
    // One box covers the margin left of the traces, up to x 1200, and the other the strip below
    // them from y 8200. Without clearing, labels from an earlier event would remain under the new
    // ones.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].x1, 1);
    EXPECT_EQ(boxes[0].y1, 3000);
    EXPECT_EQ(boxes[0].x2, 1200);
    EXPECT_EQ(boxes[1].y1, 9265 - 1065);
    EXPECT_EQ(boxes[1].color, browse::MenuBarColor);
    for (RecordingSurface *w : {&p.L, &p.T, &p.V, &p.A}) {
        EXPECT_EQ(w->clsCount(), 1);
        // The zero line has to be the first line drawn on a trace; it lies at half of 1300. The
        // channel letter stands 190 above it.
        const auto zero = w->lines().front();
        EXPECT_EQ(zero.state.drawStyle, draw::vbDot);
        EXPECT_EQ(zero.y1, 650);
        const auto letters = w->texts();
        ASSERT_FALSE(letters.empty());
        EXPECT_EQ(letters[0].y, 650 - 190);
    }
    EXPECT_EQ(p.L.texts()[0].text, QStringLiteral("R"));
    EXPECT_EQ(p.A.texts()[0].text, QStringLiteral("A"));
    // F = 4 / 1 x gain 2 x 1 x 25.4 for a metric file
    p.Form.clear();
    Event_Header.Gain_Setting = 2;
    Event_Header.File_Units = QStringLiteral("MM");
    p.browser();
    const auto all = texts(p.Form);
    // The three seismic traces share one full scale, 4 x 2 x 25.4 = 203.20. The air trace does not
    // carry this label.
    EXPECT_EQ(std::count(all.begin(), all.end(), QStringLiteral("203.20")), 3);
    EXPECT_EQ(std::count(all.begin(), all.end(), QStringLiteral("    0")), 3);
    for (const auto &t : p.Form.texts())
        if (t.text == QStringLiteral("    0")) {
            EXPECT_EQ(t.fontSize, 5);
        }
}

TEST_F(Vx200DrawingTest, CountsMapOntoTheBoxAndEverySampleIsOneSegment)
{
    auto &c = Channel_Data;
    // y = 650 + 1300 x 512 / 1024 = 1300. Positive counts go downwards.
    c.Channel_R[10] = 512; // magnification 1: exactly the bottom edge
    c.Channel_A[20] = 32;
    // 32 x 16 = 512 effective counts, the same deflection as the R sample above.
    Event_Header.Air_Plot_Scale = 16; // +32 at 16 is the bottom edge too
    p.browser();
    const auto rs = p.L.polylines();
    ASSERT_EQ(rs.size(), 1u);
    const std::size_t n = std::size_t(1024 * 2.25);
    // Channel arrays count from 1, and the polyline's start point is kept apart in from. Sample 10
    // is therefore points[9], at x = 10 x 10000 / 2304.
    ASSERT_EQ(rs[0].points.size(), n);
    EXPECT_EQ(rs[0].from, QPointF(0, 650));
    EXPECT_DOUBLE_EQ(rs[0].points[9].y(), 1300);
    EXPECT_DOUBLE_EQ(rs[0].points[9].x(), 10 * 10000 / 2304.0);
    EXPECT_DOUBLE_EQ(p.A.polylines()[0].points[19].y(), 1300);
}

// A large event: the reader left no magnification. The traces take the
// effective one (counts of 1500 at 2^-2 stay in their strip) and the labels
// read its full scale, 4 / 0.25 = 16 in/s.
TEST_F(Vx200DrawingTest, ALargeEventWithoutAMagnificationStaysInItsStripsAndIsLabelled)
{
    Event_Header.Seismic_Plot_Scale = 0;
    Channel_Data.Channel_R[10] = 1500;
    Channel_Data.Channel_V[30] = -2048; // exactly the top edge at 2^-2
    p.browser();
    const auto all = texts(p.Form);
    EXPECT_EQ(std::count(all.begin(), all.end(), QStringLiteral("16.00")), 3);
    const auto r = p.L.polylines(), v = p.V.polylines();
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(v.size(), 1u);
    // 1500 counts at 0.25 act as 375, giving y of about 1126, inside the 1300-high strip. At
    // magnification 1 the same sample would land far below it.
    EXPECT_DOUBLE_EQ(r[0].points[9].y(), 650 + 0.25 * 1300 * 1500 / 1024);
    EXPECT_DOUBLE_EQ(v[0].points[29].y(), 0);
}

TEST_F(Vx200DrawingTest, MarkersStayOnTheFirstOfEqualPeaksAndVectorSumAtTheBottom)
{
    auto &c = Channel_Data;
    // Equal sizes with opposite signs show that peaks are compared by magnitude, and that a later
    // equal value does not move the marker from sample 100.
    c.Channel_T[100] = -60;
    c.Channel_T[300] = 60; // a tie: the first keeps the marker
    // 128 counts are 1 in/s, against 60 / 128 = 0.47 on T, so the largest vector sum falls at
    // sample 500. Its green marker appears on the T trace at that time, not at T's own peak.
    c.Channel_R[500] = 128;
    const double N = 2304, SW = 10000, SH = 1300;
    p.browser();
    const auto t = p.T.circles();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].color, MarkRed);
    EXPECT_DOUBLE_EQ(t[0].x, 100 * SW / N);
    EXPECT_DOUBLE_EQ(t[0].y, v2::traceY(-60, 1, SH));
    EXPECT_EQ(t[0].radius, 50);
    EXPECT_EQ(t[1].color, MarkGreen);
    EXPECT_DOUBLE_EQ(t[1].x, 500 * SW / N);
    EXPECT_DOUBLE_EQ(t[1].y, SH - 5);
    // The single circle is the air channel's own peak marker.
    EXPECT_EQ(p.A.circles().size(), 1u); // no vector-sum marker on the air trace
    EXPECT_DOUBLE_EQ(common::Event_Peaks.Vector_Sum, 1);
}

TEST_F(Vx200DrawingTest, MetricUnitsTurnTheBrowsersVectorSumButNotTheAnalysisWindows)
{
    Channel_Data.Channel_R[7] = 128;
    // Vel_Factor is still 1 from setEvent, so the 25.4 in the browser's result follows from Units
    // alone.
    common::Settings_Cache.Units = QStringLiteral("MM");
    EXPECT_DOUBLE_EQ(p.browser(), 25.4);
    EXPECT_DOUBLE_EQ(common::Event_Peaks.Vector_Sum, 25.4);
    EXPECT_DOUBLE_EQ(p.analysis(), 1);
}

TEST_F(Vx200DrawingTest, ZeroRecordTimeDrawsNoSegmentsTicksOrMarkers)
{
    // Zero seconds means zero samples and a zero time span. Positions are divided by that span, so
    // the axis and the markers must be skipped rather than computed.
    setEvent(1024, 0);
    p.browser();
    for (RecordingSurface *w : {&p.L, &p.T, &p.V, &p.A}) {
        EXPECT_TRUE(w->polylines().empty());
        EXPECT_TRUE(w->circles().empty());
        EXPECT_EQ(w->lines().size(), 1u); // the zero line alone
    }
}

TEST_F(Vx200DrawingTest, SampleCountBeyondTheArraysIsClamped)
{
    // 1024 x 1e6 asks for about a thousand million samples, far more than the arrays hold; the
    // count must stop at MaxSamples or the draw loop would read past them.
    setEvent(1024, 1e6);
    EXPECT_EQ(v2::traceSampleCount(), common::MaxSamples);
    setEvent(std::nan(""), 2);
    EXPECT_EQ(v2::traceSampleCount(), 0);
}

TEST_F(Vx200DrawingTest, AnalysisWindowDrawsOverItsBoxesWithItsOwnTicksAndFont)
{
    for (RecordingSurface *w : {&p.L, &p.T, &p.V, &p.A}) {
        w->setSize(10000, 1000);
        // A colour other than black is set beforehand so that the check for 0 below proves the
        // draw sets the pen itself.
        w->setForeColor(MarkRed);
    }
    Event_Header.File_Units = QStringLiteral("MM");
    p.analysis();
    EXPECT_EQ(p.applied, 0);
    for (RecordingSurface *w : {&p.L, &p.T, &p.V, &p.A}) {
        // The analysis window does not clear its traces, so whatever was drawn there before stays
        // beneath the new curve.
        EXPECT_EQ(w->clsCount(), 0);
        EXPECT_EQ(w->ForeColor(), 0);
    }
    EXPECT_TRUE(p.Form.boxes().empty());
    const double SH = 1000, SW = 10000, rt = 2.25;
    // Tick heights are swapped against the browser: full seconds get the 5% ticks here and half
    // seconds the 10% ones.
    EXPECT_EQ(ticks(p.A, 0.95 * SH, SH), (std::vector<double>{1 * SW / rt, 2 * SW / rt}));
    EXPECT_EQ(ticks(p.A, 0.9 * SH, SH), (std::vector<double>{0.5 * SW / rt, 1.5 * SW / rt}));
    const auto all = texts(p.Form);
    // The metric file leaves the label at 4 / 1 x gain 1 = 4.00, while the browser would multiply
    // it by 25.4.
    EXPECT_EQ(std::count(all.begin(), all.end(), QStringLiteral("4.00")), 3); // no 25.4
    EXPECT_EQ(p.Form.FontSize(), 5);
}

TEST_F(Vx200DrawingTest, CalibrationPulsesAreHeldInsideTheirPictures)
{
    // Gives the x of a pulse point from 0 to 400 in a picture 1000 wide. Its margins are 80 on
    // either side, so a step is 840 / 400 = 2.1.
    const auto across = [](int point) { return common::pulseAcrossPicture(point, 400, 1000); };
    auto &c = Channel_Data;
    // A count moves the pulse by 1000 / 64 = 15.625, so 40 counts are 625 from the middle line at
    // 500. The clamp works at both edges: 1125 becomes 1000 and -125 becomes 0.
    c.Preview_R[1] = 40;  // 500 + 625: held at 1000
    c.Preview_T[2] = -16; // 500 - 250
    c.Preview_V[3] = -40; // 500 - 625: held at 0
    c.Preview_A[400] = 8; // 500 + 125
    v2::Draw_Cal_Pulses(p.s);
    for (RecordingSurface *cal : {&p.LCal, &p.TCal, &p.VCal, &p.ACal}) {
        EXPECT_EQ(cal->clsCount(), 1);
        ASSERT_EQ(cal->polylines().size(), 1u);
        // The line starts at point 0 on the middle line and then runs through samples 1 to 400, so
        // Preview_R[1] is points[0] and Preview_A[400] is points[399].
        EXPECT_EQ(cal->polylines()[0].points.size(), 400u);
        EXPECT_EQ(cal->polylines()[0].from, QPointF(across(0), 500));
    }
    // across the picture (1000 wide) inside its margins
    EXPECT_DOUBLE_EQ(across(0), 80);
    EXPECT_DOUBLE_EQ(across(400), 920);
    EXPECT_EQ(p.LCal.polylines()[0].points[0], QPointF(across(1), 1000));
    EXPECT_EQ(p.TCal.polylines()[0].points[1], QPointF(across(2), 250));
    EXPECT_EQ(p.VCal.polylines()[0].points[2], QPointF(across(3), 0));
    EXPECT_EQ(p.ACal.polylines()[0].points[399], QPointF(across(400), 625));
}

} // namespace
