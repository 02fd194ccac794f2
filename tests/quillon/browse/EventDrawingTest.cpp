// The event drawings on recording surfaces: traces and their peak marks, the
// time axis, scale labels, the bar graph, the calibration pulses, and the
// values from files that must not break a drawing.

#include "quillon/browse/EventDrawing.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/app/UserDates.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/vb/ShownNumber.h"
#include "tests/quillon/browse/EventFolderFixture.h"
#include "tests/support/KnownEvent.h"
#include "tests/support/NumberForm.h"
#include "texts/Texts.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using common::Channel_Data;
using common::Event_Header;
using draw::RecordingSurface;

// Colours keep red in the low byte and blue in the high one, so 0x0000FF is red here, the reverse
// of the usual web order.
constexpr draw::Color Red = 0x0000FF;
constexpr draw::Color Green = 0x00FF00;

// The window's definition: traces 10695 x 1200 at 360 from 3600 down,
// pulses 735 wide at 11040; outer size 11940 x 9465.
browse::DrawingGeometry browserGeometry()
{
    browse::DrawingGeometry g;
    // The tops lie 1200 apart, which is also the picture height, so the rows touch. A picture
    // stretched to 2400 or 4800 therefore covers exactly two or four rows, which the bar graph
    // tests count on.
    const double tops[4] = {3600, 4800, 6000, 7200};
    browse::PictureRect *waves[4] = {&g.LWave, &g.TWave, &g.VWave, &g.AWave};
    browse::PictureRect *cals[4] = {&g.LCal, &g.TCal, &g.VCal, &g.ACal};
    for (int k = 0; k < 4; ++k) {
        *waves[k] = {360, tops[k], 10695, 1200};
        *cals[k] = {11040, tops[k], 735, 1200};
    }
    g.Width = 11940;
    g.Height = 9465;
    return g;
}

// Recording surfaces for the eight pictures and the window surface; the
// sizes callback resizes them as the window would and keeps what it was given.
struct Pictures {
    // Must stay the first member: the constructor, the callback and the drawing calls all take
    // their sizes from it.
    browse::DrawingGeometry geometry = browserGeometry();
    RecordingSurface L, T, V, A, LCal, TCal, VCal, ACal, Form;
    std::vector<browse::WaveSizes> applied;
    // Built from the recording surfaces above, so it has to be declared after them. What the
    // drawings put on it is read back from those members.
    browse::EventSurfaces surfaces{L, T, V, A, LCal, TCal, VCal, ACal, Form};

    Pictures()
    {
        const auto &g = geometry;
        // The first element spells out std::pair so that the list's element type can be deduced;
        // the braced ones after it are converted to that type.
        for (auto [s, r] : {std::pair{&L, &g.LWave},
                            {&T, &g.TWave},
                            {&V, &g.VWave},
                            {&A, &g.AWave},
                            {&LCal, &g.LCal},
                            {&TCal, &g.TCal},
                            {&VCal, &g.VCal},
                            {&ACal, &g.ACal}})
            s->setSize(r->Width, r->Height);
        Form.setSize(g.Width, g.Height);
    }
    browse::ApplySizes apply()
    {
        // Captures this, so the callback must not outlive the Pictures object. It notes the
        // request before resizing, and it changes heights alone: widths stay as in the geometry,
        // and the pulse pictures and the window surface are left as they are.
        return [this](const browse::WaveSizes &z) {
            applied.push_back(z);
            L.setSize(geometry.LWave.Width, z.LWave);
            T.setSize(geometry.TWave.Width, z.TWave);
            V.setSize(geometry.VWave.Width, z.VWave);
            A.setSize(geometry.AWave.Width, z.AWave);
        };
    }
    browse::TraceResult traces(const browse::TraceOptions &o = {})
    {
        return browse::Draw_Wave_Traces(surfaces, geometry, apply(), o);
    }
    QString bars() { return browse::Draw_Bar_Graph(surfaces, geometry, apply()); }
    void pulses() { browse::Draw_Cal_Pulses(surfaces); }
    std::vector<RecordingSurface *> all()
    {
        return {&L, &T, &V, &A, &LCal, &TCal, &VCal, &ACal, &Form};
    }
};

// A VX300 waveform: 1000 samples/s, 2 s with 0.25 s before the trigger.
void setWaveform(double rate = 1000, double recordTime = 2, int extra = 250)
{
    // Clearing comes first, so a test has to put in its samples, pulse counts and event type after
    // this call, not before it.
    common::Clear_Event_Data();
    auto &h = Event_Header;
    h.Event_Type = QStringLiteral("0A");
    h.Sample_Rate = rate;
    h.Record_Time = recordTime;
    h.Extra_Samples = extra;
    // Sample_Count holds the samples after the trigger only. With the defaults, 1000 x 2 = 2000
    // samples less 250 before the trigger leaves 1750, and Sample_Count + Extra_Samples is again
    // the whole record.
    h.Sample_Count = int(std::lround(rate * recordTime)) - extra;
    h.ADC_Counts = 4096;
    h.Sample_Kind = 1000;
    h.Gain_Setting = 4;
    h.Seismic_Plot_Scale = 1;
    h.Air_Plot_Scale = 1;
    common::Unit_Factors.Vel_Factor = 1;
    common::Instrument_Code = QStringLiteral("VX3");
}

// The drawings read global state: header, channels, settings, unit factors, instrument code and
// number locale. SetUp gives each of these a known value before every test, and a test then
// changes just what it is about.
class EventDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts::setTableLanguage(texts::Language::English);
        vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // One flag per character, S for on. The first hides the air trace and air pulse, the
        // second gives air its own picture in the bar graph, and the third turns the seismic bars
        // into vector sums.
        common::Settings_Cache.Graphs = QStringLiteral("NNN");
        setWaveform();
    }
    void TearDown() override
    {
        common::Clear_Event_Data();
        vb::resetShownNumberLocale();
    }
};

std::vector<draw::TextOp> textsAt(const RecordingSurface &s, double y)
{
    // The matches keep the order in which they were drawn, so a test can compare a whole row of
    // labels as one list.
    std::vector<draw::TextOp> out;
    for (const auto &t : s.texts())
        if (std::abs(t.y - y) < 1e-9)
            out.push_back(t);
    return out;
}

std::vector<QString> textList(const std::vector<draw::TextOp> &ops)
{
    std::vector<QString> out;
    for (const auto &t : ops)
        out.push_back(t.text);
    return out;
}

bool hasText(const RecordingSurface &s, const QString &text)
{
    // Held in a local so that begin() and end() belong to the same list.
    const auto t = s.texts();
    return std::any_of(t.begin(), t.end(), [&](const draw::TextOp &op) { return op.text == text; });
}

// Vertical lines (ticks) of a picture, by their length as a share of `height`.
int ticksOfLength(const RecordingSurface &s, double share, double height)
{
    // On a picture 1200 high, the shares 0.02, 0.05 and 0.1 mean ticks of 24, 60 and 120 units.
    // The direction of the stroke does not matter, and the horizontal zero line is left out
    // because its x values differ.
    int n = 0;
    for (const auto &l : s.lines())
        if (l.x1 == l.x2 && std::abs(std::abs(l.y2 - l.y1) - share * height) < 1e-6)
            ++n;
    return n;
}

// ---- traces ------------------------------------------------------------------

TEST_F(EventDrawingTest, PeakMarksSitAtTheFirstLargestCountAfterTheTrigger)
{
    auto &c = Channel_Data;
    c.Channel_R[250] = 3000; // the last sample before the trigger: never a peak
    c.Channel_R[700] = 1500;
    c.Channel_R[900] = -1500; // a tie: the first keeps the mark
    c.Channel_V[1200] = -2000;
    c.Channel_A[1600] = 800;
    // transverse stays 0: its mark goes to the top left corner

    Pictures p;
    p.traces();

    ASSERT_EQ(p.applied.size(), 1u);
    EXPECT_EQ(p.applied[0].LWave, 1200);
    EXPECT_EQ(p.applied[0].AWave, 1200);
    EXPECT_TRUE(p.applied[0].VWaveVisible);

    // The index is scaled by the whole record, 1750 + 250 = 2000 samples, not by the part after
    // the trigger. Index 700 lands at 700 x 10695 / 2000 = 3743.25, and count 1500 at 600 + 1200 x
    // 1500 / 4096 = 1039.45, so positive counts go down.
    const double SW = 10695, SH = 1200, N = 2000;
    auto red = [](const RecordingSurface &s) {
        std::vector<draw::CircleOp> out;
        // The vector sum mark is a circle on the same picture, so the colour is what tells the
        // peak marks apart.
        for (const auto &k : s.circles())
            if (k.color == Red)
                out.push_back(k);
        return out;
    };
    struct Mark {
        RecordingSurface *s;
        double index, count;
    };
    for (auto [s, index, count] :
         {Mark{&p.L, 700, 1500}, Mark{&p.V, 1200, -2000}, Mark{&p.A, 1600, 800}}) {
        const auto marks = red(*s);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_DOUBLE_EQ(marks[0].x, index * SW / N);
        EXPECT_DOUBLE_EQ(marks[0].y, SH / 2 + SH * count / 4096);
        EXPECT_EQ(marks[0].radius, 50);
    }
    ASSERT_EQ(red(p.T).size(), 1u);
    EXPECT_EQ(red(p.T)[0].x, 0);
    // No transverse count exceeds 0, so no peak index is found. The mark is at y 0 and not at 600,
    // where the usual formula would place a count of 0.
    EXPECT_EQ(red(p.T)[0].y, 0);

    // the largest vector sum is the vertical 2000 at 1200, marked green at the bottom
    for (RecordingSurface *s : {&p.L, &p.T, &p.V}) {
        const auto all = s->circles();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].color, Green);
        // The 3000 at index 250 must be left out of the vector sum too; otherwise this mark would
        // sit at 250, before the trigger.
        EXPECT_DOUBLE_EQ(all[1].x, 1200 * SW / N);
        EXPECT_DOUBLE_EQ(all[1].y, SH - 5);
    }
    // The vector sum is made of the three seismic channels, so the air picture carries its own
    // peak mark and no green one.
    EXPECT_EQ(p.A.circles().size(), 1u);
}

TEST_F(EventDrawingTest, EachTraceIsOnePolylineOverEverySampleFromTheZeroLine)
{
    // Full height stands for 4096 counts, so 2048 moves the line by 1200 x 2048 / 4096 = 600,
    // exactly from the centre to an edge.
    Channel_Data.Channel_R[50] = 2048;  // + half scale: the bottom edge
    Channel_Data.Channel_R[51] = -2048; // - half scale: the top edge
    Event_Header.Seismic_Plot_Scale = 1;

    Pictures p;
    p.traces();
    for (RecordingSurface *s : {&p.L, &p.T, &p.V, &p.A}) {
        const auto lines = s->polylines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].from, QPointF(0, 600));
        // The starting point is kept apart in `from`, so the list holds one point per sample and
        // points[k] is sample k + 1. That is why r[49] below is checked against Channel_R[50].
        ASSERT_EQ(lines[0].points.size(), 2000u);
        EXPECT_DOUBLE_EQ(lines[0].points.back().x(), 10695);
        EXPECT_DOUBLE_EQ(lines[0].scale.height, 1200);
    }
    const auto r = p.L.polylines()[0].points;
    EXPECT_DOUBLE_EQ(r[49].x(), 50 * 10695.0 / 2000);
    EXPECT_DOUBLE_EQ(r[49].y(), 1200);
    EXPECT_DOUBLE_EQ(r[50].y(), 0);
    EXPECT_DOUBLE_EQ(r[0].y(), 600);
}

TEST_F(EventDrawingTest, FramesAndLettersOnEveryPicture)
{
    Pictures p;
    p.traces();
    const char *letters = "RTVA";
    int k = 0;
    for (RecordingSurface *s : {&p.L, &p.T, &p.V, &p.A}) {
        EXPECT_EQ(s->clsCount(), 1);
        // The zero line has to be the first line drawn on each picture, since it is found here by
        // position and not by its look.
        const auto zero = s->lines().front();
        EXPECT_EQ(zero.state.drawStyle, draw::vbDot);
        EXPECT_EQ(zero.color, 0);
        EXPECT_EQ(zero.y1, 600);
        EXPECT_EQ(zero.x2, 10695);
        // The solid style must be back after the dotted zero line, or whatever is drawn next on
        // the surface would be dotted as well.
        EXPECT_EQ(s->state().drawStyle, draw::vbSolid);
        const auto texts = s->texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, QString(QLatin1Char(letters[k++])));
        EXPECT_EQ(texts[0].x, 2);
        EXPECT_EQ(texts[0].y, 600 - 190);
    }
    // the two label strips in the menu-bar colour
    const auto strips = p.Form.boxes();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_TRUE(strips[0].filled);
    EXPECT_EQ(strips[0].color, browse::MenuBarColor);
    EXPECT_EQ(strips[0].x1, 1);
    EXPECT_EQ(strips[0].y1, 3600);
    EXPECT_EQ(strips[0].x2, 360);
    EXPECT_EQ(strips[0].y2, 9465);
    // 9465 - 1065 = 8400 is the bottom edge of the air picture, so the lower strip starts right
    // below the traces.
    EXPECT_EQ(strips[1].y1, 9465 - 1065);
    EXPECT_EQ(strips[1].x2, 11940);
}

TEST_F(EventDrawingTest, AirHiddenKeepsItsFrameLetterAndAxisOnly)
{
    Channel_Data.Channel_A[1600] = 800;
    common::Settings_Cache.Graphs = QStringLiteral("SNN");
    Pictures p;
    p.traces();
    EXPECT_TRUE(p.A.polylines().empty());
    EXPECT_TRUE(p.A.circles().empty());
    EXPECT_TRUE(hasText(p.A, QStringLiteral("A")));
    // The ticks of the time axis are drawn on the air picture, so hiding the air trace must not
    // skip that picture altogether.
    EXPECT_GT(ticksOfLength(p.A, 0.1, 1200), 0);
    EXPECT_EQ(p.L.polylines().size(), 1u);
}

// ---- the time axis -------------------------------------------------------------

struct AxisCase {
    const char *name;
    QString type;
    double rate, recordTime;
    int extra;
    std::vector<QString> labels; // on the label row, in order
    // Tick counts on the air picture, told apart by length: 2 % of its height before the trigger,
    // 10 % at whole seconds and 5 % at half seconds.
    int preTicks, wholeTicks, halfTicks;
};

std::vector<QString> secondLabels(std::initializer_list<int> seconds)
{
    std::vector<QString> out;
    // The padding brings one-digit and two-digit seconds to the same six characters, \"    5s\"
    // and \"   10s\".
    for (int t : seconds)
        out.push_back(QString(t < 10 ? "    " : "   ") + QString::number(t) + "s");
    return out;
}

TEST_F(EventDrawingTest, TimeAxisTicksAndLabels)
{
    auto every = [](int from, int to, int step) {
        std::vector<QString> out;
        for (int t = from; t <= to; t += step)
            out.push_back(QString(t < 10 ? "    " : "   ") + QString::number(t) + "s");
        return out;
    };
    auto withPre = [](std::vector<QString> v) {
        // The label before the trigger is drawn ahead of the others, and the lists are compared in
        // order, so it goes to the front.
        v.insert(v.begin(), QStringLiteral("  -.25"));
        return v;
    };
    // Ticks stay at every second while the labels thin out. A 30 s record has ticks at 0 to 30,
    // which makes 31, but labels only at 2, 4 and so on up to 30; a 90 s record has 91 ticks and
    // labels from 4 to 88.
    const std::vector<AxisCase> cases = {
        {"2.25 s, 0.25 s before", "0A", 1024, 2.25, 256, withPre(secondLabels({0, 1, 2})), 6, 3, 2},
        {"5 s", "0A", 1024, 5, 256, withPre(every(0, 5, 1)), 6, 6, 5},
        {"8 s: none at 0", "0A", 1024, 8, 256, withPre(every(1, 8, 1)), 6, 9, 8},
        {"10 s", "0A", 1024, 10, 256, withPre(every(1, 10, 1)), 6, 11, 10},
        {"30 s: every 2 s", "0A", 1024, 30, 256, withPre(every(2, 30, 2)), 6, 31, 30},
        {"90 s: every 4 s", "0A", 1024, 90, 256, withPre(every(4, 88, 4)), 6, 91, 90},
        {"0D: steps of 1 s, no label before 0", "0D", 1024, 2.25, 256, secondLabels({0, 1, 2}), 2,
         3, 2},
        {"no samples before the trigger", "0A", 1024, 2, 0, secondLabels({0, 1, 2}), 0, 3, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setWaveform(c.rate, c.recordTime, c.extra);
        // Has to follow setWaveform, which puts the type back to 0A.
        Event_Header.Event_Type = c.type;
        Pictures p;
        p.traces();
        // The labels are on the window surface, 10 units below the air picture, while their ticks
        // are on the picture itself.
        const double labelRow = 7200 + 1200 + 10;
        const auto labels = textsAt(p.Form, labelRow);
        EXPECT_EQ(textList(labels), c.labels);
        EXPECT_EQ(ticksOfLength(p.A, 0.02, 1200), c.preTicks);
        EXPECT_EQ(ticksOfLength(p.A, 0.1, 1200), c.wholeTicks);
        EXPECT_EQ(ticksOfLength(p.A, 0.05, 1200), c.halfTicks);

        // label positions: x(t) + 100, the pre-trigger label at 100
        const double pre = c.extra / c.rate;
        for (const auto &l : labels) {
            if (l.text.startsWith(QLatin1String("  -"))) {
                EXPECT_EQ(l.x, 100);
                continue;
            }
            // Turns \"    1s\" into 1. In the 2.25 s case with 0.25 s before the trigger, that
            // label belongs at 1.25 x 10695 / 2.25 + 100 = 6041.67.
            const double t = l.text.trimmed().chopped(1).toDouble();
            EXPECT_NEAR(l.x, (t + pre) * 10695 / c.recordTime + 100, 1e-6) << l.text.toStdString();
        }
    }
}

TEST_F(EventDrawingTest, TicksAfterThePictureEndStillGetTheirLabels)
{
    // 5 s with 0.25 s before the trigger: the picture ends at 4.75 s
    setWaveform(1024, 5, 256);
    Pictures p;
    p.traces();
    // 5.25 x 2139 = 11229.75, which is 534.75 past the right edge of the picture. The label 100
    // further on, at 11329.75, still falls within the window's width of 11940.
    const double x5 = 5.25 * 10695 / 5;
    int beyond = 0;
    for (const auto &l : p.A.lines())
        if (l.x1 == l.x2 && l.x1 > 10695) {
            EXPECT_DOUBLE_EQ(l.x1, x5);
            ++beyond;
        }
    // Just the tick at 5 s may pass the edge; the last half second, at 4.5 s, is still inside the
    // 4.75 s that the picture shows after the trigger.
    EXPECT_EQ(beyond, 1);
    const auto labels = textsAt(p.Form, 8410);
    EXPECT_EQ(labels.back().text, QStringLiteral("    5s"));
    EXPECT_DOUBLE_EQ(labels.back().x, x5 + 100);
}

TEST_F(EventDrawingTest, AnalysisOptionsMoveThePreTriggerLabelAndLengthenItsTicks)
{
    setWaveform(1024, 2.25, 256);
    Pictures p;
    const auto r = p.traces(browse::analysisTraceOptions());
    // With these options the six ticks before the trigger grow from 2 % to 5 % of the height, the
    // length of the half-second ticks, so both kinds are counted together.
    EXPECT_EQ(ticksOfLength(p.A, 0.05, 1200), 6 + 2); // before the trigger, and the half seconds
    const auto labels = textsAt(p.Form, 8410);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0].text, QStringLiteral("  -.25"));
    EXPECT_EQ(labels[0].x, 0 + 100); // x(-pre) is the left edge
    // The lower strip starts at 8265 here, 135 higher than the 8400 of the browser's own drawing.
    EXPECT_EQ(p.Form.boxes()[1].y1, 9465 - 1200);
    // air labels: the reference 92 dB and the air full scale, and ScaleNum
    EXPECT_TRUE(hasText(p.Form, QStringLiteral("   92.0")));
    EXPECT_TRUE(hasText(p.Form, QStringLiteral("148.0")));
    // Joins the seismic full scale and the air full scale in one text. The browser's own drawing
    // leaves ScaleNum empty, as the next test checks.
    EXPECT_EQ(r.ScaleNum, QStringLiteral("2.50 / 148.0dBL"));
}

// ---- scale labels ----------------------------------------------------------------

TEST_F(EventDrawingTest, FullScaleLabelsBesideTheSeismicPictures)
{
    Event_Header.Sample_Kind = 1000;
    Event_Header.Gain_Setting = 4;
    // The full scale is divided by the plot scale: the same header shows 2.50 at scale 1 and 1.25
    // at scale 2.
    Event_Header.Seismic_Plot_Scale = 2;
    common::Unit_Factors.Vel_Factor = 1;
    for (auto [locale, text] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "1.25"},
                                {QLocale(QLocale::German, QLocale::Germany), "1,25"}}) {
        vb::setShownNumberLocale(locale);
        Pictures p;
        const auto r = p.traces();
        EXPECT_TRUE(r.ScaleNum.isEmpty());
        std::vector<std::pair<double, double>> at; // (x, y) of the full-scale texts
        for (const auto &t : p.Form.texts())
            if (t.text == QLatin1String(text)) {
                at.emplace_back(t.x, t.y);
                EXPECT_EQ(t.fontSize, 5);
            }
        // One label at the top of each seismic picture and none beside the air picture at 7200,
        // because the comparison covers the whole list.
        EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{10, 3600}, {10, 4800}, {10, 6000}}));
        std::vector<double> zeros;
        for (const auto &t : p.Form.texts())
            if (t.text == QLatin1String("    0")) {
                zeros.push_back(t.y);
                EXPECT_EQ(t.x, 0);
            }
        EXPECT_EQ(zeros, (std::vector<double>{3600 + 500, 4800 + 500, 6000 + 500}));
        // The scale labels are written at size 5, so this shows that the drawing sets the window
        // surface to size 8 again afterwards.
        EXPECT_EQ(p.Form.FontSize(), 8);
        EXPECT_FALSE(hasText(p.Form, QStringLiteral("   92")));
    }
}

// ---- values from files ---------------------------------------------------------------

TEST_F(EventDrawingTest, ZeroDivisorsDrawFramesLettersAndLabelsOnly)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing; they change the
        // global header directly.
        void (*spoil)();
    };
    const Case cases[] = {
        {"ADC_Counts", [] { Event_Header.ADC_Counts = 0; }},
        {"Sample_Rate", [] { Event_Header.Sample_Rate = 0; }},
        {"Record_Time", [] { Event_Header.Record_Time = 0; }},
        {"Gain_Setting", [] { Event_Header.Gain_Setting = 0; }},
        {"Plot_Scale", [] { Event_Header.Seismic_Plot_Scale = 0; }},
        {"Air_Plot_Scale", [] { Event_Header.Air_Plot_Scale = 0; }},
        {"no samples",
         [] {
             Event_Header.Sample_Count = 0;
             Event_Header.Extra_Samples = 0;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets every field that a case spoils, so the zero from one case does not carry over into
        // the next.
        setWaveform();
        // A peak that would get its mark in a sound record, so the missing circles below show that
        // the drawing was skipped and not that there was nothing to mark.
        Channel_Data.Channel_R[700] = 1500;
        Channel_Data.Preview_R[5] = 40;
        Event_Header.Cal_Point_Count = 100;
        Event_Header.Bar_Count = 100;
        c.spoil();
        for (const char *type : {"0A", "0B"}) {
            Event_Header.Event_Type = QLatin1String(type);
            Pictures p;
            const auto r = p.traces(browse::analysisTraceOptions());
            p.pulses();
            const QString shown = p.bars();
            for (RecordingSurface *s : {&p.L, &p.T, &p.V, &p.A}) {
                EXPECT_TRUE(s->circles().empty());
                EXPECT_FALSE(s->lines().empty()); // frames, centre lines and ticks
            }
            EXPECT_TRUE(p.L.polylines().empty());
            EXPECT_TRUE(hasText(p.T, QStringLiteral("T")));
            EXPECT_TRUE(hasText(p.Form, QStringLiteral("    0")));
            for (RecordingSurface *s : p.all())
                for (const auto &t : s->texts())
                    EXPECT_FALSE(testsupport::showsNonFinite(t.text)) << t.text.toStdString();
            EXPECT_FALSE(testsupport::showsNonFinite(r.ScaleNum));
            // The returned text depends on the interval count alone: 100 / 175 + 1 gives groups of
            // 1, hence 100 of 100, whatever divisor is zero.
            EXPECT_EQ(shown, QStringLiteral("100/100"));
        }
    }
}

TEST_F(EventDrawingTest, RecordsLargerThanTheArraysStayInside)
{
    // 10000/s x 100 s is more than the arrays hold
    setWaveform(10000, 100, 2500);
    Event_Header.Cal_Point_Count = 5000;
    Event_Header.Bar_Count = common::MaxSamples + 5000;
    Pictures p;
    p.traces();
    ASSERT_EQ(p.L.polylines().size(), 1u);
    // The header asks for 1,000,000 samples, and the trace has to stop at the array limit instead
    // of reading on.
    EXPECT_EQ(p.L.polylines()[0].points.size(), std::size_t(common::MaxSamples));
    p.pulses();
    ASSERT_EQ(p.LCal.polylines().size(), 1u);
    // The pulse arrays are filled from index 1, so PulseArraySize - 1 points is everything from
    // there to the last element.
    EXPECT_EQ(p.LCal.polylines()[0].points.size(), std::size_t(common::PulseArraySize - 1));
    Event_Header.Event_Type = QStringLiteral("0B");
    // The count is cut to MaxSamples before the group size is worked out from it, so both numbers
    // in the text follow the cut value.
    EXPECT_EQ(p.bars(), QString("%1/%2")
                            .arg(common::MaxSamples)
                            .arg(common::MaxSamples / (common::MaxSamples / 175 + 1)));
}

// ---- bar graph -----------------------------------------------------------------------

void setBarGraph(int count)
{
    const QString date = testevent::eventDate(10, 3, 2021);
    testevent::blank()
        .type(QStringLiteral("0B"))
        .bars(count, 0, 0)
        .adcCounts(4096)
        .sampleKind(1000)
        .gain(4)
        .plotScales(1, 1)
        .date(date)
        .time(QStringLiteral("14:30:05"))
        .end(date, QStringLiteral("16:00:05"))
        .apply();
    common::Unit_Factors.Vel_Factor = 1;
    for (int i = 1; i <= count; ++i) {
        // The values rise steadily, so a bar that took the first or the mean value of its group
        // would be too low. Air gets twice the seismic value so that the two cannot be confused.
        Channel_Data.Channel_R[i] = i; // a group's maximum is its last interval
        Channel_Data.Channel_A[i] = 2 * i;
    }
    Channel_Data.touch(count);
}

TEST_F(EventDrawingTest, BarsAreGroupMaximaOfAtMostAbout175Groups)
{
    // The group size is count / 175 + 1 in whole numbers: 175 gives 2 and 1000 gives 5 + 1 = 6.
    // The text rounds the number of groups down, 1000 / 6 = 166, while 167 bars are drawn because
    // the last, partial group gets one as well.
    struct Case {
        int count, group;
        const char *shown;
    };
    for (const Case c :
         {Case{100, 1, "100/100"}, Case{175, 2, "175/87"}, Case{1000, 6, "1000/166"}}) {
        SCOPED_TRACE(c.count);
        setBarGraph(c.count);
        // With air shown separately, the seismic bars go to the L picture and the air bars to the
        // V picture, each two rows or 2400 high.
        common::Settings_Cache.Graphs = QStringLiteral("NSN");
        Pictures p;
        EXPECT_EQ(p.bars(), QLatin1String(c.shown));
        EXPECT_EQ(browse::barGroupSize(c.count), c.group);

        const double SW = 10695, SH = 2400;
        const auto seismic = p.L.boxes(), air = p.V.boxes();
        const std::size_t bars = std::size_t((c.count + c.group - 1) / c.group);
        ASSERT_EQ(seismic.size(), bars);
        ASSERT_EQ(air.size(), bars);
        for (std::size_t b = 0; b < bars; ++b) {
            const int j = 1 + int(b) * c.group;
            // The last group can be short. With 1000 intervals in groups of 6, the last bar starts
            // at 997 and must end at 1000, not at 1002.
            const int last = std::min(j + c.group - 1, c.count);
            // The factor 0.99 leaves room for the bar's width: even at j = count the bar starts at
            // 10588.05 and ends at 10613.05, inside 10695.
            EXPECT_DOUBLE_EQ(seismic[b].x1, j * 0.99 * SW / c.count);
            EXPECT_DOUBLE_EQ(seismic[b].x2, seismic[b].x1 + 25);
            EXPECT_DOUBLE_EQ(seismic[b].y1, SH);
            // Bars grow from the bottom, and half of ADC_Counts fills the picture. A maximum of
            // 100 gives 2400 x 100 / 2048 = 117.19, so its top is at 2282.81.
            EXPECT_DOUBLE_EQ(seismic[b].y2, SH - SH * last / 2048.0);
            EXPECT_DOUBLE_EQ(air[b].y2, SH - SH * 2 * last / 2048.0);
            EXPECT_TRUE(seismic[b].filled);
            EXPECT_EQ(seismic[b].color, 0);
        }
    }
}

TEST_F(EventDrawingTest, BarLayoutFollowsTheAirAndVectorSumFlags)
{
    setBarGraph(20);
    {
        common::Settings_Cache.Graphs = QStringLiteral("NNN");
        Pictures p;
        p.bars();
        ASSERT_EQ(p.applied.size(), 1u);
        // Without the air flag the seismic picture takes all four rows, 4800, and the V picture is
        // hidden because it would lie on top of it. It is still given its two-row height.
        EXPECT_FALSE(p.applied[0].VWaveVisible);
        EXPECT_EQ(p.applied[0].LWave, 4 * 1200);
        EXPECT_EQ(p.applied[0].VWave, 2 * 1200);
        EXPECT_EQ(p.applied[0].TWave, 1200);
        EXPECT_EQ(p.L.ScaleHeight(), 4800);
        EXPECT_EQ(textList(p.ACal.texts()), std::vector<QString>{texts::LoadResString(1085)});
        EXPECT_EQ(textList(p.LCal.texts()), std::vector<QString>{texts::LoadResString(1085)});
        EXPECT_EQ(p.LCal.texts()[0].y, 300);
        EXPECT_FALSE(hasText(p.Form, QStringLiteral("   92")));
        EXPECT_EQ(p.L.boxes()[0].color, 0);
        // the "0" label sits at the stretched picture's bottom
        EXPECT_EQ(textsAt(p.Form, 3600 + 4800 - 200).size(), 1u);
    }
    {
        common::Settings_Cache.Graphs = QStringLiteral("NSS");
        Pictures p;
        p.bars();
        EXPECT_TRUE(p.applied[0].VWaveVisible);
        EXPECT_EQ(p.applied[0].LWave, 2 * 1200);
        EXPECT_EQ(textList(p.ACal.texts()), std::vector<QString>{texts::LoadResString(1086)});
        // 8200, or 200 above the bottom edge of the air picture: the lower end of the air scale.
        // Its upper end is the label at 6000, the top of the V picture.
        const auto reference = textsAt(p.Form, 9465 - 1065 - 200);
        ASSERT_EQ(reference.size(), 1u);
        EXPECT_EQ(reference[0].text, QStringLiteral("   92"));
        EXPECT_EQ(reference[0].x, 0);
        const auto level = textsAt(p.Form, 6000);
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(level[0].text, QStringLiteral("148"));
        // Red shows that the bars are vector sums; the air bars keep the surface's own colour, as
        // the flag concerns the seismic values alone.
        EXPECT_EQ(p.L.boxes()[0].color, Red);
        EXPECT_EQ(p.V.boxes()[0].color, p.V.ForeColor());
    }
    // centre lines dotted, seven top ticks per picture, 5 % at the even eighths
    setBarGraph(20);
    common::Settings_Cache.Graphs = QStringLiteral("NSN");
    Pictures p;
    p.bars();
    const auto lines = p.L.lines();
    // The centre line comes first, so lines[n] is the tick at n eighths of the width. At n = 2
    // that is x = 2673.75 with a length of 120; at n = 1, x = 1336.875 and 48.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].state.drawStyle, draw::vbDot);
    EXPECT_EQ(lines[0].y1, 1200);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_DOUBLE_EQ(lines[n].x1, n * 10695 / 8.0);
        EXPECT_DOUBLE_EQ(lines[n].y1, (n % 2 == 0 ? 0.05 : 0.02) * 2400);
        EXPECT_EQ(lines[n].y2, 0);
        EXPECT_EQ(lines[n].state.drawStyle, draw::vbSolid);
    }
}

TEST_F(EventDrawingTest, GroupsOfNegativeValuesLieFlatOnTheBottom)
{
    setBarGraph(3);
    // Three intervals give groups of one, so each value has a bar of its own. A maximum of zero or
    // less must give height 0, since a negative one would put the bar's end below the picture.
    for (int i = 1; i <= 3; ++i)
        Channel_Data.Channel_R[i] = -100 * i;
    Channel_Data.Channel_R[2] = 0;
    Pictures p;
    p.bars();
    for (const auto &b : p.L.boxes())
        EXPECT_EQ(b.y2, b.y1);
}

TEST_F(EventDrawingTest, BarTimesAndDuration)
{
    setBarGraph(10);
    Event_Header.Event_Time = QStringLiteral("23:30:00");
    Event_Header.End_Time = QStringLiteral("00:30:00");
    // The end moves to the next day, so the hour has to be worked out across midnight. The month
    // name comes from the platform, in the form in which dates are read back.
    Event_Header.End_Date = QStringLiteral("11-%1-21").arg(platform::app::Month_Name(3));
    for (auto [locale, duration] :
         {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "<------ 01.00 hr ------>"},
          {QLocale(QLocale::German, QLocale::Germany), "<------ 01,00 hr ------>"}}) {
        vb::setShownNumberLocale(locale);
        Pictures p;
        p.bars();
        const auto row = textsAt(p.Form, 7200 + 1200 + 10);
        // Start time, end time and duration are drawn in this order. The times lose their seconds,
        // and the duration follows the number locale, as the two decimal signs show.
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0].text, QStringLiteral("23:30"));
        EXPECT_EQ(row[0].x, 360 - 200);
        EXPECT_EQ(row[1].text, QStringLiteral("00:30"));
        EXPECT_EQ(row[1].x, 11940 - 735 - 200);
        EXPECT_EQ(row[2].text, QLatin1String(duration));
        EXPECT_EQ(row[2].x, 11940 / 2.0 - 735);
    }
}

TEST_F(EventDrawingTest, RecordHours)
{
    const QString mar = platform::app::Month_Name(3), dec = platform::app::Month_Name(12),
                  jan = platform::app::Month_Name(1);
    auto d = [](int day, const QString &m, int y) {
        return QStringLiteral("%1-%2-%3")
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(m)
            .arg(y, 2, 10, QLatin1Char('0'));
    };
    struct Case {
        QString d0, t0, d1, t1;
        // Empty when either stamp cannot be read as a date and time.
        std::optional<double> hours;
    };
    // Two-digit years have to cross the century: 99 counts as 1999 and 00 as 2000, which makes two
    // hours and not minus a hundred years. From 28 February to 1 March 2024 there are 48 hours
    // because the 29th lies between.
    const Case cases[] = {
        {d(10, mar, 21), "14:30:05", d(10, mar, 21), "16:00:05", 1.5},
        {d(10, mar, 21), "23:30:00", d(11, mar, 21), "00:30:00", 1.0},
        {d(10, mar, 21), "08:00:00", d(10, mar, 21), "18:00:00", 10.0},
        {d(31, dec, 99), "23:00:00", d(1, jan, 0), "01:00:00", 2.0}, // 1999 into 2000
        {d(28, QStringLiteral("FEB"), 24), "12:00:00", d(1, mar, 24), "12:00:00",
         48.0}, // English upper case, leap year
        {"255-255-255", "255:255:255", d(10, mar, 21), "16:00:05", std::nullopt},
        {d(10, mar, 21), "14:30:05", d(10, mar, 21), "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.d0 + " " + c.t0 + " - " + c.d1 + " " + c.t1).toStdString());
        const auto h = browse::recordHours(c.d0, c.t0, c.d1, c.t1);
        ASSERT_EQ(h.has_value(), c.hours.has_value());
        // The assertion above made both sides agree, so a present result means that c.hours can be
        // read too.
        if (h) {
            EXPECT_DOUBLE_EQ(*h, *c.hours);
        }
    }
    // an unset stamp leaves the duration out
    setBarGraph(10);
    Event_Header.Event_Date = QStringLiteral("255-255-255");
    Pictures p;
    p.bars();
    // The start and end times remain; the third text of the row, the duration, is the one left
    // out.
    EXPECT_EQ(textsAt(p.Form, 8410).size(), 2u);
}

// ---- calibration pulses ----------------------------------------------------------------

void setPulses(int count, int value)
{
    auto &c = Channel_Data;
    Event_Header.Cal_Point_Count = count;
    // Fills the arrays from index 1 to the end and not just up to count, so a drawing that ran too
    // far would show in its number of points. Transverse gets the opposite sign to check the
    // direction.
    for (int i = 1; i < common::PulseArraySize; ++i) {
        c.Preview_R[i] = value;
        c.Preview_T[i] = -value;
        c.Preview_V[i] = value;
        c.Preview_A[i] = value;
    }
}

// Deflection of the seismic pulse below the centre line, as the reference formula gives it.
double seismicDeflection(double p, double kind, double m, double g, double adc, double sh)
{
    // For 40 counts of kind 1000 with m 1, g 2 and 4096 ADC counts: 40 x 0.78125 x 1000 / 8192 =
    // 3.815, times 1200 / 50 = 91.55 units. With g 1 it is 183.11, still well inside the 600 below
    // the centre.
    return sh * (p * 0.78125 * kind / (m * g * adc)) / 25 / 2;
}

TEST_F(EventDrawingTest, PulsesByInstrumentGainAndKind)
{
    struct Case {
        const char *name;
        QString code;
        double gain;
        int kind;
        // Expected divisors: g comes from instrument and gain, m from the sample kind, 1 for kind
        // 1000 and 100 for kind 51200.
        double g;
        double m;
    };
    const Case cases[] = {
        {"VX300 gain 4", "VX3", 4, 1000, 2, 1},
        {"VX300 gain 2", "VX3", 2, 1000, 1, 1},
        {"VX300 gain 1 draws as gain 2", "VX3", 1, 1000, 1, 1},
        {"VX300 gain 0.5 draws as gain 2", "VX3", 0.5, 1000, 1, 1},
        {"VX300 gain 0", "VX3", 0, 1000, 1, 1},
        {"VX400 gain 4", "VX4", 4, 1000, 1, 1},
        {"VX400 gain 2", "VX4", 2, 1000, 1, 1},
        {"acceleration", "VX3", 4, 51200, 2, 100},
    };
    const double SH = 1200, SW = 735;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setWaveform();
        common::Instrument_Code = c.code;
        Event_Header.Gain_Setting = c.gain;
        Event_Header.Sample_Kind = c.kind;
        setPulses(102, 40); // within the picture at every gain
        Pictures p;
        p.pulses();
        for (RecordingSurface *s : {&p.LCal, &p.TCal, &p.VCal, &p.ACal}) {
            EXPECT_EQ(s->clsCount(), 1);
            ASSERT_EQ(s->polylines().size(), 1u);
            EXPECT_EQ(s->polylines()[0].from,
                      QPointF(common::pulseAcrossPicture(0, 102, SW), SH / 2));
            ASSERT_EQ(s->polylines()[0].points.size(), 100u);
        }
        // points[9] is pulse point 10, because the polyline starts from the separate point 0 on
        // the centre line.
        const QPointF r = p.LCal.polylines()[0].points[9];
        EXPECT_DOUBLE_EQ(r.x(), common::pulseAcrossPicture(10, 102, SW));
        EXPECT_NEAR(r.y(), SH / 2 + seismicDeflection(40, c.kind, c.m, c.g, 4096, SH), 1e-9);
        EXPECT_NEAR(p.TCal.polylines()[0].points[9].y(),
                    SH / 2 - seismicDeflection(40, c.kind, c.m, c.g, 4096, SH), 1e-9);
        // the air pulse never depends on gain or kind
        EXPECT_NEAR(p.ACal.polylines()[0].points[9].y(),
                    SH / 2 + SH * 40 * 0.78125 * 506 / 4096 / 25 / 2, 1e-9);
    }
}

// A pulse larger than its picture runs along the picture's edges (as on the
// printed page) rather than off them, so the whole pulse shows.
TEST_F(EventDrawingTest, ALargePulseRunsAlongThePictureEdges)
{
    setWaveform();
    common::Instrument_Code = QStringLiteral("VX3");
    Event_Header.Gain_Setting = 2;
    // 1000 counts at divisor 1 would deflect by about 4578 units, far beyond the 600 between the
    // centre line and an edge, so both directions must be cut off.
    setPulses(102, 1000);
    Pictures p;
    p.pulses();
    const double SH = 1200;
    const auto r = p.LCal.polylines()[0].points; // a copy: polylines() gives a new list
    EXPECT_EQ(r[9].y(), SH) << "positive counts below the centre, at most to the bottom";
    EXPECT_EQ(p.TCal.polylines()[0].points[9].y(), 0) << "negative counts at most to the top";
    for (const QPointF &point : r) {
        EXPECT_GE(point.y(), 0);
        EXPECT_LE(point.y(), SH);
    }
}

TEST_F(EventDrawingTest, PulseEndsTwoPointsShortAndAirCanBeHidden)
{
    setPulses(256, 50);
    common::Settings_Cache.Graphs = QStringLiteral("SNN");
    Pictures p;
    p.pulses();
    const auto points = p.LCal.polylines()[0].points;
    ASSERT_EQ(points.size(), 254u);
    EXPECT_DOUBLE_EQ(points.back().x(), common::pulseAcrossPicture(254, 256, 735));
    EXPECT_TRUE(p.ACal.polylines().empty());
    // The hidden air pulse picture is still cleared once, so nothing from an earlier event stays
    // on it.
    EXPECT_EQ(p.ACal.clsCount(), 1);

    // With the line ending two points short, counts up to 2 leave no point to draw, and the end
    // index must not go negative.
    for (int count : {0, 1, 2}) {
        setPulses(count, 50);
        Pictures q;
        q.pulses();
        EXPECT_TRUE(q.LCal.polylines().empty()) << count;
    }
}

TEST_F(EventDrawingTest, GainDivisorRoundsHalvesToEvenAndNeverFallsBelowOne)
{
    struct Case {
        const char *code;
        double gain;
        int g;
    };
    // For VX3 the divisor is half the gain. Gain 3 gives 1.5 and rounds to 2, gain 5 gives 2.5 and
    // also rounds to 2, and gain 0.5 gives 0.25, which rounds to 0 and is raised to 1. For VX4 it
    // is 1 at both gains tried.
    for (const Case c : {Case{"VX3", 4, 2},
                         {"VX3", 2, 1},
                         {"VX3", 3, 2},
                         {"VX3", 5, 2},
                         {"VX3", 6, 3},
                         {"VX3", 1, 1},
                         {"VX3", 0.5, 1},
                         {"VX3", 0, 1},
                         {"VX3", -4, 1},
                         {"VX4", 4, 1},
                         {"VX4", 8, 1}})
        EXPECT_EQ(browse::calGainDivisor(QLatin1String(c.code), c.gain), c.g)
            << c.code << " " << c.gain;
}

TEST_F(EventDrawingTest, DrawingTwiceGivesTheSamePicture)
{
    Channel_Data.Channel_R[700] = 1500;
    Pictures p;
    p.traces();
    const auto first = p.L.ops().size();
    const auto firstForm = p.Form.texts().size();
    // Drops the recorded operations, so that the counts after the second drawing are its own and
    // not the sum of both.
    p.L.clear();
    p.Form.clear();
    p.traces();
    EXPECT_EQ(p.L.ops().size(), first);
    EXPECT_EQ(p.Form.texts().size(), firstForm);
    EXPECT_EQ(p.L.circles()[0].x, 700 * 10695.0 / 2000);
}

TEST_F(EventDrawingTest, TheTimeLabelsKeepTheirSizeFromDrawingToDrawing)
{
    // The analysis window's drawing leaves its surface at the scale labels' size.
    Pictures p;
    p.Form.setFontSize(8);
    for (int drawing = 1; drawing <= 2; ++drawing) {
        SCOPED_TRACE(drawing);
        p.Form.clear();
        p.traces(browse::analysisTraceOptions());
        const auto labels = textsAt(p.Form, 8410);
        ASSERT_FALSE(labels.empty());
        for (const auto &l : labels)
            EXPECT_EQ(l.fontSize, 8) << l.text.toStdString();
    }
}

// ---- an event as the reader leaves it ------------------------------------------------------

class DrawnFromFile : public browsetest::EventFolder {};

TEST_F(DrawnFromFile, ReadWaveformIsDrawnWholeWithItsPeakAndPulse)
{
    const auto event = browsetest::waveformEvent();
    // Goes through a real file, so the header and channels drawn below are what the reader stored
    // and not values set by the test.
    ASSERT_EQ(read(write(QStringLiteral("12.VXZ"), event, browsetest::fx::Kind::Vxz), false),
              common::ReadOk);
    const auto &h = Event_Header;
    const int total = h.Sample_Count + h.Extra_Samples;
    ASSERT_GT(h.Extra_Samples, 0);

    // the fixture's own radial samples: the first largest |count| after the trigger
    const auto &r = event.expected.r;
    int peak = 0, best = 0;
    // The expected samples start at index 0, so sample i is r[i - 1]. The strict comparison keeps
    // the first of equal values, the same rule as for the drawn mark, and the search starts right
    // after the last sample before the trigger.
    for (int i = h.Extra_Samples + 1; i <= total && i <= int(r.size()); ++i)
        if (std::abs(r[std::size_t(i - 1)]) > best) {
            best = std::abs(r[std::size_t(i - 1)]);
            peak = i;
        }
    // With all samples zero, the mark would go to the corner and the position check below would
    // mean nothing.
    ASSERT_GT(peak, 0);

    Pictures p;
    p.traces();
    p.pulses();
    ASSERT_EQ(p.L.polylines().size(), 1u);
    EXPECT_EQ(int(p.L.polylines()[0].points.size()),
              int(std::lround(h.Sample_Rate * h.Record_Time)));
    const auto marks = p.L.circles();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].color, Red);
    EXPECT_DOUBLE_EQ(marks[0].x, peak * 10695.0 / total);
    ASSERT_EQ(p.LCal.polylines().size(), 1u);
    EXPECT_EQ(int(p.LCal.polylines()[0].points.size()), h.Cal_Point_Count - 2);
}

} // namespace
