// The landscape trace block on recorded pages: the time axis of the whole
// and the zoomed record, the record duration, scale labels, traces and
// marks, the values written into the summary's rows, and the weighted-air
// column.

#include "ReportFixture.h"
#include "TraceSegments.h"

#include "common/Units.h"
#include "platform/vb/Format.h"
#include "reports/Pages.h"

#include <cmath>

namespace reporttest {
namespace {

using common::Channel_Data;
using common::Event_Header;

// Draws the landscape trace block onto a recorded page and reads the result back as segments,
// marks and texts. Each test first sets the global event header, samples or analysis state, then
// calls draw(), then asks ticks(), axisLabels(), centredAt() or textAt() about the page. Positions
// are given as fractions of W and H. A centred text is found by computing where it would have to
// start for its own font and width, because the recording keeps a text's start and not its centre.
class LandscapeTraces : public ReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the samples are cleared. Channel_Data is global, so
        // samples from an earlier test would otherwise stay and move the peaks; several tests
        // count on silent channels.
        ReportFixture::SetUp();
        Channel_Data = common::ChannelData{};
    }
    // A new blank page is opened for each call, so the tests that draw in a loop count the ticks
    // and labels of one drawing only. The returned text is checked by just one test, which expects
    // it empty.
    QString draw()
    {
        openBlankPage(print::OrientationLandscape);
        return reports::Draw_Waves_Landscape(*module, W, H);
    }
    // The tolerance is in page units, not a fraction, so callers multiply by W or H before
    // comparing.
    static bool near(double a, double b, double tol = 0.01) { return std::abs(a - b) <= tol; }
    // Whole- and half-second ticks, ending on the axis at 0.95 H.
    std::vector<Segment> ticks() const
    {
        // A tick is exactly vertical, ends at 0.95 H and starts at 0.93 H or 0.94 H. The two start
        // heights keep the frame's sides and the trace segments out of the count.
        std::vector<Segment> out;
        for (const Segment &s : segments(page()))
            if (s.x1 == s.x2 && near(s.y2, 0.95 * H) &&
                (near(s.y1, 0.93 * H) || near(s.y1, 0.94 * H)))
                out.push_back(s);
        return out;
    }
    std::vector<QString> axisLabels() const
    {
        // Labels are recognised by height alone and returned in drawing order, so the tests can
        // compare the whole list, including the padding blanks.
        std::vector<QString> out;
        for (const auto &t : texts())
            if (near(fracY(t), 0.95, 1e-9))
                out.push_back(t.text);
        return out;
    }
    std::optional<draw::TextOp> centredAt(double cx, double cy) const
    {
        // The document must take on each text's recorded font before centredX and centredY measure
        // it, otherwise the computed start would belong to another font. The call therefore leaves
        // the document's font changed. The first text that fits both coordinates is returned.
        for (const auto &t : texts()) {
            doc().setFontSize(t.state.font.size);
            doc().setFontBold(t.state.font.bold);
            doc().setFontItalic(t.state.font.italic);
            const double x = reports::centredX(doc(), W, cx, t.text);
            if (std::abs(t.x - x) < 1e-6 &&
                std::abs(t.y - reports::centredY(doc(), H, cy, t.text)) < 1e-6)
                return t;
        }
        return std::nullopt;
    }
    QString textAt(double cx, double cy) const
    {
        const auto t = centredAt(cx, cy);
        // The placeholder makes a missing text show up as a plain mismatch in the failure message
        // instead of an empty optional being read.
        return t ? t->text : QStringLiteral("<none>");
    }
};

std::vector<QString> labels(std::initializer_list<const char *> list)
{
    std::vector<QString> out;
    for (const char *s : list)
        out.push_back(QString::fromLatin1(s));
    return out;
}

TEST_F(LandscapeTraces, FullAxisTicksAndLabels)
{
    struct Case {
        double recordTime;
        int extra;
        int ticks;
        std::vector<QString> labels;
    };
    // Ticks stand every half second from the trigger on: 5 s without pre-trigger samples give 0,
    // 0.5 .. 5, which is 11. With 1024 extra samples one second lies before the trigger, so the
    // ticks run from 0 to 4 and number 9. Labels are fewer than whole-second ticks: the first row
    // lacks 4s, the second 0s and 9s.
    const Case cases[] = {
        {5, 0, 11, labels({"  0s", "  1s", "  2s", "  3s", "  5s"})},
        {10, 0, 21,
         labels({"  1s", "  2s", "  3s", "  4s", "  5s", "  6s", "  7s", "  8s", " 10s"})},
        {5, 1024, 9, labels({"  0s", "  1s", "  2s", "  4s"})},
        {5, 256, 11, labels({"  0s", "  1s", "  2s", "  3s", "  4s", "  5s"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recordTime);
        Event_Header.Record_Time = c.recordTime;
        Event_Header.Extra_Samples = c.extra;
        Event_Header.Sample_Count = static_cast<int>(1024 * c.recordTime) - c.extra;
        draw();
        EXPECT_EQ(ticks().size(), static_cast<std::size_t>(c.ticks));
        EXPECT_EQ(axisLabels(), c.labels);
    }
    // 256 pre-trigger samples: the tick for t = 5 at 0.5235 W
    const auto t = ticks();
    // This reads the last case of the loop. The pre-trigger time, 256 / 1024 = 0.25 s, is added to
    // t before scaling, so the last tick lies beyond 0.50 W, where 5 s would fall without it.
    EXPECT_NEAR(t.back().x1 / W, 0.03 + 0.47 * (5 + 0.25) / 5, 1e-9);
    EXPECT_NEAR(0.03 + 0.47 * 5.25 / 5, 0.5235, 1e-12);
}

TEST_F(LandscapeTraces, LabelStepsAndTheRecordDuration)
{
    Event_Header.Sample_Rate = 16; // long records, few samples
    struct Case {
        double recordTime;
        int step;
    };
    // The pairs sit at record times where the label step has changed: 19 s still labels each
    // second, 20 s every second one.
    for (const Case c : {Case{19, 1}, {20, 2}, {40, 3}, {60, 4}, {70, 5}}) {
        SCOPED_TRACE(c.recordTime);
        Event_Header.Record_Time = c.recordTime;
        Event_Header.Extra_Samples = 0;
        draw();
        const auto l = axisLabels();
        ASSERT_GE(l.size(), 2u);
        // The first label equals the step because these long records carry no 0s label. The last
        // is the record time even when the step does not reach it: 40 s in steps of 3 would stop
        // at 39.
        EXPECT_EQ(l[0].trimmed(), QString::number(c.step) + QStringLiteral("s"));
        EXPECT_EQ(l.back().trimmed(), QString::number(c.recordTime) + QStringLiteral("s"));
    }
    // The duration leaves out the pre-trigger part: 5 s less 1024 samples at 1024 per second is
    // 4.0 sec.
    Event_Header.Sample_Rate = 1024;
    Event_Header.Record_Time = 5;
    Event_Header.Extra_Samples = 1024;
    draw();
    EXPECT_EQ(textAt(0.85, 0.1675), QStringLiteral("Record Duration: 4.0 sec"));
}

TEST_F(LandscapeTraces, ScaleLabels)
{
    struct Case {
        double airScale;
        const char *psimb;
        const char *air;
    };
    // The psi texts are compared as literals; .07373 / 64 rounds to .00115, not to the .00116
    // expected here, so do not replace them by a quotient. A null text means the expected value is
    // computed for millibar.
    const Case cases[] = {
        {1, "0", "Air Scale: .07373 psi/div."},
        {64, "0", "Air Scale: .00116 psi/div."},
        {3, "0", ""},
        {1, "1", nullptr}, // millibar: exact factor
    };
    for (const auto &c : cases) {
        Event_Header.Air_Plot_Scale = c.airScale;
        user[QStringLiteral("psimb")] = QString::fromLatin1(c.psimb);
        draw();
        const QString expected =
            c.air ? QString::fromLatin1(c.air)
                  : QStringLiteral("Air Scale: ") +
                        vb::Format(0.07373 * common::MbarPerPsi, QStringLiteral("#.#####")) +
                        QStringLiteral("mb/div.");
        const auto t = findText(expected);
        ASSERT_TRUE(t) << expected.toStdString();
        EXPECT_NEAR(fracX(*t), 0.4, 1e-9);
        // raised from 0.53 H to end on the vector-sum mark's top over the panel
        doc().setFontSize(t->state.font.size);
        // Size and italics must be set before TextHeight measures the label, since its top is
        // 0.545 H less its own height.
        doc().setFontItalic(t->state.font.italic);
        EXPECT_NEAR(fracY(*t), 0.545 - doc().TextHeight(t->text) / H, 1e-9);
    }
    // 1000 / 4 / 100 / 1 in/s per division; mg for an acceleration event
    EXPECT_TRUE(findText(QStringLiteral("Seismic Scale: 2.5 in/s/div.")));
    common::Velocity_Unit = QStringLiteral("MG");
    draw();
    EXPECT_TRUE(findText(QStringLiteral("Seismic Scale: 2.5 mg/div.")));
}

TEST_F(LandscapeTraces, TracesPeakMarksVectorSumAndTimes)
{
    // R peaks at sample 512 (256 ms after the trigger), V at 300
    Channel_Data.Channel_R[512] = 400;
    Channel_Data.Channel_V[300] = -200;
    const QString mark = draw();
    EXPECT_TRUE(mark.isEmpty());
    // R's trace in blue inside its band, the panel frame and the closing line
    bool blueInBand = false;
    for (const Segment &s : segments(page()))
        if (s.color == Blue && s.y2 > 0.55 * H && s.y2 < 0.65 * H)
            blueInBand = true;
    EXPECT_TRUE(blueInBand);
    const auto boxes = page().boxes();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const draw::BoxOp &b) {
        return near(b.x1, 0.03 * W) && near(b.y1, 0.55 * H) && near(b.x2, 0.55 * W) &&
               near(b.y2, 0.95 * H);
    }));
    // peak marks of R T V A; R at its sample and offset
    const auto marks = page().marks();
    // Four marks are expected although T and A are silent: a channel without a peak still gets its
    // mark.
    ASSERT_EQ(marks.size(), 4u);
    // The record's 3072 samples share 0.47 W, so sample 512 lies one sixth of the way along. R's
    // zero line is at 0.60 H, 2048 counts are 0.1 H, and positive values go down: 400 counts give
    // about 0.6195 H.
    EXPECT_NEAR(marks[0].x, 0.03 * W + 512 * 0.47 * W / 3072, 1e-6);
    EXPECT_NEAR(marks[0].y, 0.55 * H + 0.05 * H + 400.0 / 2048 * 0.1 * H, 1e-6);
    // nine explicit vector-sum lines in light green, the legend at 0.33 W
    int green = 0;
    for (const Segment &s : segments(page()))
        if (s.color == LightGreen)
            ++green;
    EXPECT_EQ(green, 9);
    const auto all = segments(page());
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Segment &l) {
        return near(l.x1, 0.33 * W) && near(l.y1, 0.28 * H) && near(l.x2, 0.34 * W);
    }));
    // trigger-to-peak times in the summary's row, the air one under its heading
    EXPECT_EQ(textAt(0.275, 0.465), QStringLiteral("250.0"));
    EXPECT_EQ(textAt(0.385, 0.465), QStringLiteral("0")); // all zero: negative time written as 0
    EXPECT_EQ(textAt(0.495, 0.465), QStringLiteral("43.0"));
    EXPECT_EQ(textAt(0.89, 0.3465), QStringLiteral("0"));
    // the vector-sum line
    EXPECT_TRUE(findPrefix(QStringLiteral("Vector Sum: 0.3  in/s @ ")));
    // The colour and width left on the document are part of the result, because whatever is drawn
    // next inherits them.
    EXPECT_EQ(doc().ForeColor(), 0);
    EXPECT_EQ(doc().DrawWidth(), 3);
    EXPECT_TRUE(allFinite(page()));
}

TEST_F(LandscapeTraces, ColourOffKeepsTheIncomingLineColour)
{
    common::Settings_Cache.Color = QStringLiteral("N");
    Channel_Data.Channel_R[512] = 400;
    // The page is opened here rather than through draw(), since the line colour has to be set
    // between opening and drawing. 4242 is merely a value that no channel colour would produce by
    // chance.
    openBlankPage(print::OrientationLandscape).setLineColor(4242);
    reports::Draw_Waves_Landscape(*module, W, H);
    const auto marks = page().marks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].color, 4242);
    EXPECT_EQ(doc().LineColor(), 0); // the end of the vector-sum step
}

TEST_F(LandscapeTraces, ZoomedAxisRaisesTheZoomTableStart)
{
    analysis.ZoomPrint = true;
    analysis.ZoomLPrint = QStringLiteral("0");
    analysis.ZoomRPrint = QStringLiteral("1536");
    common::Zoom_Level = 9; // clamped to 5
    common::Zoom_Table[5][0] = 0;
    common::Zoom_Table[5][1] = 1536;
    draw();
    // The start is raised in row 5, which also shows that level 9 was clamped before the table was
    // used.
    EXPECT_EQ(common::Zoom_Table[5][0], 1);
    EXPECT_TRUE(page().marks().empty());
    const auto l = axisLabels();
    ASSERT_EQ(l.size(), 4u); // t = 0 .. 3
    // 3 x 1 / 3072 + t x 1536 / 3072 - 0.25
    EXPECT_EQ(l[0], vb::FormatShown(3.0 / 3072 - 0.25, QStringLiteral("##.00")));
    // Labels are 1536 / 3072 = 0.5 s apart: for t = 2 the sum is 0.001 + 1 - 0.25 = 0.751, shown
    // as .75.
    EXPECT_EQ(l[2], QStringLiteral(".75"));
    EXPECT_TRUE(findPrefix(QStringLiteral("Vector Sum: ")));
}

TEST_F(LandscapeTraces, FilteredVectorSumWithoutHalfCycleIsRedAtZeroHertz)
{
    // All channels are silent here, so no half cycle exists from which a frequency could be taken.
    analysis.FilterMode = true;
    common::Filter_Settings.Filter_Type = QStringLiteral("Low-Pass");
    draw();
    const auto vs = findPrefix(QStringLiteral("Vector Sum: "));
    ASSERT_TRUE(vs);
    EXPECT_EQ(textColour(*vs), 255);
    EXPECT_TRUE(vs->text.endsWith(QStringLiteral("@ .00 Hz")) ||
                vs->text.endsWith(QStringLiteral("@ 0.00 Hz")))
        << vs->text.toStdString();
    EXPECT_FALSE(centredAt(0.85, 0.3735)); // no weighted-air column for a seismic filter
}

TEST_F(LandscapeTraces, WeightedAirColumn)
{
    analysis.FilterMode = true;
    struct Case {
        const char *type;
        bool airOnly;
        const char *box;
        int peak;
        const char *value;
    };
    // The column appears for A-Weighting, or for another filter type when it is applied to air
    // only. The box text is cut before its bracket, which keeps the blank: "98.5 dBA ".
    const Case cases[] = {
        {"A-Weighting", false, "98.5 dBA (0.0012 psi)", 100, "98.5 dBA "},
        {"A-Weighting", false, "98.5 dBA", 100, "98.5 dBA"}, // no "(": whole
        {"Low-Pass", true, "0.0004 psi", 100, "0.0004 psi"},
        {"A-Weighting", false, "98.5 dBA (x)", 0, nullptr}, // no peak: the value stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        common::Filter_Settings.Filter_Type = QString::fromLatin1(c.type);
        module->Air_Only_Filter = c.airOnly;
        analysis.AF = QString::fromLatin1(c.box);
        Channel_Data = common::ChannelData{};
        Channel_Data.Channel_A[600] = c.peak;
        draw();
        // The upper value comes from the samples, not from the box text: 100 counts are 100 x 5.12
        // / 1024 = 0.5 mb, then converted to psi.
        const QString value =
            vb::FormatShown(c.peak * 5.12 / 1024 / common::MbarPerPsi, QStringLiteral("#.#####"));
        EXPECT_EQ(textAt(0.85, 0.3735), value);
        // Without a peak the second row is expected to repeat the first row's value instead of the
        // box text.
        EXPECT_EQ(textAt(0.85, 0.4035),
                  c.value ? QString::fromLatin1(c.value) : textAt(0.85, 0.3735));
        // one sample: a half cycle of 1 sample, 512 Hz; none: 0 Hz
        EXPECT_EQ(textAt(0.85, 0.4335), c.peak ? QStringLiteral("512.00") : QStringLiteral(".00"));
        EXPECT_EQ(textColour(*centredAt(0.85, 0.3735)), 255);
    }
}

TEST_F(LandscapeTraces, GermanTexts)
{
    setLanguage(texts::Language::German);
    draw();
    // This guards the checks below, which would pass with English captions too if the language had
    // not changed.
    EXPECT_NE(caption(1059), QStringLiteral("Record Duration"));
    EXPECT_TRUE(textAt(0.85, 0.1675).startsWith(caption(1059) + QStringLiteral(": ")));
    EXPECT_TRUE(findPrefix(caption(1061) + QStringLiteral(": ")));
}

TEST_F(LandscapeTraces, ZeroDivisorsDrawNoNonsense)
{
    struct Case {
        double recordTime, sampleRate;
        int adc;
        double gain;
    };
    // Each case sets one divisor to zero and keeps the other three usable, so a failure points at
    // a single division. The weighted-air filter is on to bring that column's conversions and
    // frequency into the check as well.
    for (const Case c :
         {Case{0, 1024, 2048, 4}, {3, 0, 2048, 4}, {3, 1024, 0, 4}, {3, 1024, 2048, 0}}) {
        Event_Header.Record_Time = c.recordTime;
        Event_Header.Sample_Rate = c.sampleRate;
        Event_Header.ADC_Counts = c.adc;
        Event_Header.Gain_Setting = c.gain;
        analysis.FilterMode = true;
        common::Filter_Settings.Filter_Type = QStringLiteral("A-Weighting");
        Channel_Data.Channel_A[10] = 50;
        draw();
        EXPECT_TRUE(allFinite(page()))
            << c.recordTime << " " << c.sampleRate << " " << c.adc << " " << c.gain;
    }
}

} // namespace
} // namespace reporttest
