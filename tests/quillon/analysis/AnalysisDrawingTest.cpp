// The analysis window's drawings on recording surfaces: where the whole
// record differs from the browser's, the scale buttons' limits, the bar
// graph of every record, and both zoomed views.

#include "quillon/analysis/AnalysisDrawing.h"

#include "common/EventRecord.h"
#include "platform/draw/ImageSurface.h"
#include "tests/quillon/analysis/AnalysisFixture.h"

#include <cmath>
#include <memory>

namespace {

using analysistest::hasText;
using analysistest::Pictures;
using analysistest::textOf;
using common::Channel_Data;
using common::Event_Header;

// Colours here keep red in the lowest byte, the reverse of the usual RRGGBB order.
constexpr draw::Color Red = 0x0000FF;

// The tests draw on surfaces that record each operation with its pen state, then compare
// coordinates, texts and colours with values worked out from the global event record. The helpers
// below put the surfaces or the record into a known state first.
class AnalysisDrawingTest : public analysistest::EventTest {
protected:
    // Every line, polyline and box a picture drew was drawn in copy-pen mode.
    static void expectCopyPen(draw::RecordingSurface &s)
    {
        // Each recorded shape carries the pen state it was drawn with, so a wrong mode shows up
        // even if the surface was set back afterwards.
        for (const auto &l : s.lines())
            EXPECT_EQ(l.state.drawMode, draw::vbCopyPen);
        for (const auto &l : s.polylines())
            EXPECT_EQ(l.state.drawMode, draw::vbCopyPen);
        for (const auto &b : s.boxes())
            EXPECT_EQ(b.state.drawMode, draw::vbCopyPen);
    }
    // Puts the four pictures into the mode in which the cursor lines are drawn. A drawing routine
    // that relied on the mode it found, instead of setting copy pen itself, would then fail
    // expectCopyPen.
    static void leaveInvertMode(Pictures &p)
    {
        for (auto *s : p.waves())
            s->setDrawMode(draw::vbInvert);
    }
    // A record of 10000 samples, sample s of every channel counting s.
    static void countingRecord()
    {
        // Values equal to their index let a test work out any point's height from the sample
        // number alone. With both plot scales at 1 and 65536 counts over the picture's height,
        // sample s lies s x height / 65536 from the middle.
        auto &h = Event_Header;
        h.Event_Type = QStringLiteral("0A");
        h.Sample_Rate = 1000;
        h.Record_Time = 10;
        h.Sample_Count = 10000;
        h.Extra_Samples = 0;
        h.ADC_Counts = 65536;
        h.Sample_Kind = 1000;
        h.Gain_Setting = 4;
        h.Seismic_Plot_Scale = 1;
        h.Air_Plot_Scale = 1;
        // Samples are counted from 1; element 0 of the arrays is not part of the record and stays
        // untouched.
        for (int s = 1; s <= 10000; ++s)
            for (auto *ch : {&Channel_Data.Channel_R, &Channel_Data.Channel_T,
                             &Channel_Data.Channel_V, &Channel_Data.Channel_A})
                (*ch)[s] = s;
    }
    // The full scale in dB over 2e-7, for a full scale of 5.12 divided by the plot scale. Scale 1
    // gives 148.2 dB, scale 4 gives 1.28 and so 136.1 dB, and scale 128 gives 0.04 and so 106.0
    // dB.
    static double airFullScaleDb(double scale) { return 20 * std::log10(5.12 / (scale * 2e-7)); }
};

TEST_F(AnalysisDrawingTest, WholeRecordAtThePicturesOwnHeights)
{
    loadWaveform();
    // English has to come first: german() is not undone inside the loop.
    for (bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman)
            german();
        Pictures p;
        leaveInvertMode(p);
        const QString scaleNum = analysis::Draw_Waves(p.surfaces, p.geometry);

        const double fs = Event_Header.Sample_Kind / Event_Header.Gain_Setting / 100 /
                          Event_Header.Seismic_Plot_Scale;
        EXPECT_NEAR(fs, 1.25, 1e-12);
        EXPECT_NEAR(airFullScaleDb(Event_Header.Air_Plot_Scale), 136.12, 0.005);
        // The air part is rounded to whole dB and then written with a zero decimal, so 136.12
        // reads 136.0 and not 136.1.
        EXPECT_EQ(scaleNum,
                  inGerman ? QStringLiteral("1,25 / 136,0dBL") : QStringLiteral("1.25 / 136.0dBL"));

        EXPECT_TRUE(p.applied.empty()); // the window's heights stay
        EXPECT_EQ(p.L.ScaleHeight(), 1320);
        // the first tick before the trigger: 5 % of the height, labelled beside it
        bool tick = false;
        // The tick runs from 1254 (95 % of 1320) down to the bottom edge at 1320. The loop looks
        // for one matching line among all the lines of the picture, because their order is not
        // part of the rule.
        for (const auto &l : p.A.lines())
            tick |= l.x1 == 0 && l.x2 == 0 && l.y1 == 0.95 * 1320 && l.y2 == 1320;
        EXPECT_TRUE(tick);
        // The time before the trigger is written without a leading zero, as "-.25", and with the
        // decimal separator of the language.
        const auto pre = textOf(p.Form, QStringLiteral("  -") + vb::shownDecimalSeparator() +
                                            QStringLiteral("25"));
        ASSERT_TRUE(pre);
        EXPECT_EQ(pre->x, 0 + 100);
        // 7080 is the height at which the upper air label is drawn as well, 1320 is the picture's
        // height and 10 the gap below it, which gives 8410.
        EXPECT_EQ(pre->y, 7080 + 1320 + 10);
        // the label strip, and the air labels on the window
        EXPECT_EQ(p.Form.boxes()[1].y1, p.geometry.Height - 1200);
        const auto reference = textOf(
            p.Form, QStringLiteral("   92") + vb::shownDecimalSeparator() + QStringLiteral("0"));
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->x, 10);
        EXPECT_EQ(reference->y, p.geometry.Height - 1265);
        const auto air = textOf(p.Form, QStringLiteral("136") + vb::shownDecimalSeparator() +
                                            QStringLiteral("0"));
        ASSERT_TRUE(air);
        EXPECT_EQ(air->y, 7080);
        EXPECT_EQ(p.Form.FontSize(), 5);

        for (auto *s : p.waves())
            expectCopyPen(*s);
        EXPECT_EQ(p.L.circles().size(), 2u); // the peak and the vector sum
    }
}

// Inverting the same pixels twice restores them, so a move draws the line at the old place again
// and then one at the new place: two lines on each of four pictures.
TEST_F(AnalysisDrawingTest, ACursorMoveDrawsEightInvertedLinesAndNothingElse)
{
    Pictures p;
    analysis::moveCursorLine(p.surfaces, 120.5f, 4000);
    for (auto *s : p.waves()) {
        // The full list of operations is compared too, so an extra clear or text on a picture
        // would fail even though the two lines were right.
        ASSERT_EQ(s->ops().size(), 2u);
        const auto lines = s->lines();
        ASSERT_EQ(lines.size(), 2u);
        for (const auto &l : lines) {
            EXPECT_EQ(l.x1, l.x2);
            EXPECT_EQ(l.y1, 0);
            EXPECT_EQ(l.y2, 1320); // LWave's scale height
            EXPECT_EQ(l.color, 0);
            EXPECT_EQ(l.state.drawMode, draw::vbInvert);
        }
        // The line at the old position comes first, the one at the new position second.
        EXPECT_EQ(lines[0].x1, 120.5f);
        EXPECT_EQ(lines[1].x1, 4000);
    }
    for (auto *s : {&p.LCal, &p.TCal, &p.VCal, &p.ACal, &p.Form})
        EXPECT_TRUE(s->ops().empty());

    p.forget();
    analysis::moveCursorLine(p.surfaces, {}, 50); // Cursor_X empty: no old line to take away
    analysis::eraseCursorLine(p.surfaces, 50);
    // One line comes from the move without an old position and one from the erase. A move that
    // drew a line for the empty position would make it three.
    for (auto *s : p.waves())
        EXPECT_EQ(s->lines().size(), 2u);
}

// The recorded lines of the test above cannot show how positions round to pixels, so this one
// compares real images before and after.
TEST_F(AnalysisDrawingTest, MovesThenTheEraseLeaveEveryPixelAsItWas)
{
    // four small pictures with a trace on each, at 15 twips per pixel
    std::vector<std::unique_ptr<draw::ImageSurface>> images;
    // 713 x 15 = 10695 and 88 x 15 = 1320, so the scale sizes fit the pixel sizes exactly. The
    // sloping trace gives the cursor something to invert besides plain background.
    for (int k = 0; k < 4; ++k) {
        images.push_back(std::make_unique<draw::ImageSurface>(QSize(713, 88)));
        images.back()->setScaleWidth(10695);
        images.back()->setScaleHeight(1320);
        images.back()->Cls();
        images.back()->Line(0, 660, 10695, 400 + 200 * k);
    }
    // The cursor routines draw on the four waves alone, so one dummy surface can stand for all
    // four calibration pictures.
    draw::RecordingSurface cal, form;
    const browse::EventSurfaces s{*images[0], *images[1], *images[2], *images[3], cal,
                                  cal,        cal,        cal,        form};
    std::vector<QImage> before;
    for (const auto &i : images)
        before.push_back(i->image().copy());

    std::optional<float> cursor;
    // The positions cover a move to the same place (5 twice), fractions, the right edge, and two
    // places less than a pixel apart (16 and 17 at 15 twips per pixel). If the old and new lines
    // were rounded differently, a stray column would be left behind.
    for (float x : {5.0f, 5.0f, 733.3f, 10694.9f, 16.0f, 17.0f, 3001.25f}) {
        analysis::moveCursorLine(s, cursor, x);
        cursor = x;
    }
    // Without this check the test would also pass if no cursor had been drawn at all.
    EXPECT_NE(images[0]->image(), before[0]); // the cursor stands at the last x
    // The erase has to get exactly the last x drawn; any other position would invert a second
    // column instead of restoring the first.
    analysis::eraseCursorLine(s, *cursor);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(images[k]->image(), before[k]) << k;
}

// A click up doubles the plot scale and a click down halves it. The seismic scale runs from 1 to
// 256, the air scale from 1 to 128, in dB and in mb alike.
TEST_F(AnalysisDrawingTest, ScaleButtonsStopAtTheirLimits)
{
    loadWaveform();
    struct Case {
        const char *name;
        int index;
        const char *psimb;
        double start;
        std::vector<double> up, down;
    };
    const Case cases[] = {
        {"seismic", 0, "0", 2, {4, 8, 16, 32, 64, 128, 256}, {128, 64, 32, 16, 8, 4, 2, 1}},
        {"air in dB", 1, "0", 4, {8, 16, 32, 64, 128}, {64, 32, 16, 8, 4, 2, 1}},
        {"air in mb", 1, "1", 4, {8, 16, 32, 64, 128}, {64, 32, 16, 8, 4, 2, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings(QStringLiteral("IN"), QStringLiteral("NNN"), QStringLiteral("Y"), c.psimb);
        // A reference into the global event record, so each scaleClick below shows its effect
        // through it.
        double &scale =
            c.index == 0 ? Event_Header.Seismic_Plot_Scale : Event_Header.Air_Plot_Scale;
        scale = c.start;
        std::vector<double> seen;
        // The loop clicks until the button reports itself disabled. It is entered because a fresh
        // ScaleButtons has both buttons enabled; from 2 the seismic scale needs seven clicks to
        // reach 256.
        for (analysis::ScaleButtons b{}; b.upEnabled;) {
            b = analysis::scaleClick(c.index, true);
            // A click up leaves the lower limit, so the down button has to be enabled after each
            // one, the last included.
            EXPECT_TRUE(b.downEnabled);
            seen.push_back(scale);
        }
        EXPECT_EQ(seen, c.up);
        seen.clear();
        // This starts from the upper limit the first loop left behind: from 256 it takes eight
        // clicks down to 1.
        for (analysis::ScaleButtons b{}; b.downEnabled;) {
            b = analysis::scaleClick(c.index, false);
            EXPECT_TRUE(b.upEnabled);
            seen.push_back(scale);
        }
        EXPECT_EQ(seen, c.down);
    }
    // the limits as shown: 106 dB (0.0399 mb) at 128, 148 dB (5.02 mb) at 1
    EXPECT_EQ(std::lround(airFullScaleDb(128)), 106);
    EXPECT_EQ(std::lround(airFullScaleDb(1)), 148);
    // Going back from the rounded dB figures: 106 dB is 0.0399 and 148 dB is 5.02.
    EXPECT_LE(std::pow(10, 106 / 20.0) * 2e-7, 0.0425);
    EXPECT_GE(std::pow(10, 148 / 20.0) * 2e-7, 5);
    Event_Header.Air_Plot_Scale = 128;
    // This relies on the last case above, which left the setting for millibar in force. The value
    // comes from the rounded 106 dB, hence .0399 and not 5.12 / 128 = .0400.
    const auto shown = analysis::shownAirFullScale();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value + shown->unit, QStringLiteral(".0399mb"));
}

TEST_F(AnalysisDrawingTest, BarGraphDrawsEveryRecord)
{
    loadBars();
    const int count = Event_Header.Bar_Count;
    ASSERT_GT(count, 175); // more than the browser's groups
    struct Case {
        const char *graphs;
        bool airBars;
        bool red;
    };
    // The second flag shows the air bars and the third one colours the seismic bars red.
    for (const Case c :
         {Case{"NNN", false, false}, Case{"NSN", true, false}, Case{"NNS", false, true}}) {
        SCOPED_TRACE(c.graphs);
        settings(QStringLiteral("IN"), QLatin1String(c.graphs), QStringLiteral("Y"), "0");
        Pictures p;
        leaveInvertMode(p);
        // The drawing hands its new picture heights to the callback from p.apply(), which keeps
        // them in p.applied for the checks below.
        const QString scaleNum = analysis::Draw_Bar_Event(p.surfaces, p.geometry, p.apply());
        ASSERT_EQ(p.applied.size(), 1u);
        EXPECT_EQ(p.applied[0].VWaveVisible, c.airBars);
        // With air bars the height of four pictures is shared, two for each kind (2640); without
        // them the seismic bars take all four (5280).
        EXPECT_EQ(p.applied[0].LWave, (c.airBars ? 2 : 4) * 1320);
        EXPECT_EQ(p.applied[0].VWave, 2 * 1320);

        const auto seismic = p.L.boxes(), air = p.V.boxes();
        ASSERT_EQ(seismic.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(air.size(), static_cast<std::size_t>(count)); // also while VWave is hidden
        // Read after the drawing, because the drawing hands out new heights.
        const double W = p.L.ScaleWidth(), H = p.L.ScaleHeight();
        // The first, a middle and the last record: an index that is off by one shows at the ends.
        for (int i : {1, count / 2, count}) {
            const auto &b = seismic[static_cast<std::size_t>(i - 1)];
            // Record i stands at i steps of W / count, so the first bar is one step in from the
            // left and the last one ends up at x = W.
            EXPECT_DOUBLE_EQ(b.x1, i * W / count);
            // Half of the ADC counts fills the picture at plot scale 1: a value of a quarter of
            // the counts reaches half the height. Heights are measured up from the bottom edge H.
            EXPECT_DOUBLE_EQ(b.y2, H - H * Channel_Data.Channel_R[i] /
                                           (Event_Header.ADC_Counts / 2.0) *
                                           Event_Header.Seismic_Plot_Scale);
            EXPECT_EQ(b.color, c.red ? Red : 0);
        }
        for (auto *s : p.waves())
            expectCopyPen(*s);

        EXPECT_TRUE(hasText(p.ACal, c.airBars ? QStringLiteral("Air") : QStringLiteral("Seismic")));
        const auto start = textOf(p.Form, Event_Header.Event_Time); // the whole time
        ASSERT_TRUE(start);
        EXPECT_EQ(start->x, 360 - 200);
        EXPECT_TRUE(hasText(p.Form, Event_Header.End_Time));
        const QString fs = browse::seismicFullScaleText();
        if (c.airBars) {
            EXPECT_TRUE(hasText(p.Form, QStringLiteral(" 92.0")));
            EXPECT_EQ(scaleNum, fs + QStringLiteral(" / ") + browse::airFullScaleDb() +
                                    QStringLiteral(".0dBL"));
        } else {
            EXPECT_FALSE(hasText(p.Form, QStringLiteral(" 92.0")));
            // Without air bars the separator stays at the end, with nothing after it.
            EXPECT_EQ(scaleNum, fs + QStringLiteral(" / "));
        }
        EXPECT_EQ(p.Form.FontSize(), 8);
    }
}

TEST_F(AnalysisDrawingTest, ZoomedWaveformDrawsTheWindowsSamples)
{
    // The first flag hides the air trace in the whole view, but the zoomed view is expected to
    // draw it all the same.
    settings(QStringLiteral("IN"), QStringLiteral("SNN"), QStringLiteral("Y"),
             "0"); // the air trace hidden in the whole view
    countingRecord();
    analysis::ZoomState z;
    z.clear(10000);
    // The drag from 100 to 300 on a width of 1000 covers the fractions 0.1 to 0.3, so samples 1001
    // to 3001 of 10000. Both ends belong to the window, which makes 2001 samples.
    ASSERT_TRUE(z.zoomFromDrag(100, 300, 1000));
    for (bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman)
            german();
        for (bool filtered : {false, true}) {
            Pictures p;
            leaveInvertMode(p);
            const auto out = analysis::Draw_Zoomed_Waves(p.surfaces, p.geometry, z, filtered);
            EXPECT_EQ(out.view.first, 1001);
            EXPECT_EQ(out.view.last, 3001);
            // The window runs from about 1.001 s to 3.001 s, and the two texts are rounded
            // outwards to whole seconds: 1 and 4.
            EXPECT_EQ(out.ZoomLNum, QStringLiteral("1"));
            EXPECT_EQ(out.ZoomRNum, QStringLiteral("4"));
            const double shown = 2001.0 / 10000; // (D + 1) / N
            EXPECT_EQ(out.ZoomPercent,
                      inGerman ? QStringLiteral("20,01%") : QStringLiteral("20.01%"));

            const double W = 10695, H = 1320;
            for (auto *s : p.waves()) {
                const auto traces = s->polylines();
                ASSERT_EQ(traces.size(), 1u); // the air trace too
                const auto &points = traces[0].points;
                ASSERT_EQ(points.size(), 2001u);
                EXPECT_DOUBLE_EQ(points.front().x(), 0);
                EXPECT_DOUBLE_EQ(points.back().x(), W);
                // Positive values go down from the middle: sample 1001 lies at 660 + 1001 x 1320 /
                // 65536 = 680.16 and sample 3001 at 720.45.
                EXPECT_DOUBLE_EQ(points.front().y(), H / 2 + 1001 * H / 65536);
                EXPECT_DOUBLE_EQ(points.back().y(), H / 2 + 3001 * H / 65536);
                EXPECT_EQ(traces[0].color, filtered ? Red : 0);
                EXPECT_TRUE(s->circles().empty());
                // The ticks are counted by their shape, from 95 % of the height to the bottom
                // edge, which sets them apart from the other lines.
                int ticks = 0;
                for (const auto &l : s->lines())
                    ticks += l.y1 == 0.95 * H && l.y2 == H;
                EXPECT_EQ(ticks, 11); // seconds 0 to 10
                expectCopyPen(*s);
            }
            for (int t : {0, 1, 10}) {
                // The window's 2001 samples last 2.001 s over ten steps, so a step is 0.2001 s,
                // the same number as the fraction shown. The labels for t = 0, 1 and 10 are 1.001,
                // 1.2011 and 3.002 s, written with two decimals.
                const double seconds = 10 * (1001.0 / 10000) + t * shown;
                const auto label =
                    textOf(p.Form, QStringLiteral("  ") +
                                       vb::FormatShown(seconds, QStringLiteral("##.00")));
                ASSERT_TRUE(label) << t;
                EXPECT_DOUBLE_EQ(label->x, t * W / 10 + 100);
            }
            // A literal beside the computed labels, so that a fault in FormatShown cannot hide on
            // both sides of the comparison.
            EXPECT_TRUE(
                hasText(p.Form, inGerman ? QStringLiteral("  1,20") : QStringLiteral("  1.20")));
            EXPECT_EQ(p.Form.FontSize(), 5);
        }
    }
}

TEST_F(AnalysisDrawingTest, ZoomedBarsFromTheirClockTimes)
{
    loadBars();
    settings(QStringLiteral("IN"), QStringLiteral("NSN"), QStringLiteral("Y"), "0");
    const auto &h = Event_Header;
    Pictures p;
    // The whole record is drawn first so that its callback gives the pictures their bar graph
    // heights, which the zoomed drawing then works with.
    analysis::Draw_Bar_Event(p.surfaces, p.geometry, p.apply());
    analysis::ZoomState z;
    z.clear(h.Bar_Count);
    ASSERT_TRUE(z.zoomFromDrag(250, 750, 1000));
    const auto v = z.view();
    // Half of the counts already fills the picture, so a value of all the counts lies above its
    // top. That bar is left out, which is why the air picture has n - 1 boxes below.
    Channel_Data.Channel_A[static_cast<int>(v.first) + 3] =
        h.ADC_Counts; // above the picture: not drawn
    // Drops what the whole view recorded, so that the counts below cover the zoomed drawing alone.
    p.forget();
    const auto out = analysis::Draw_Zoomed_Waves(p.surfaces, p.geometry, z, false);

    // The number in front is last - first, while n below counts both ends of the window.
    EXPECT_EQ(out.AcousticTrigger,
              QString::number(v.last - v.first) + QLatin1Char('/') + QString::number(h.Bar_Count));
    const int n = static_cast<int>(v.last - v.first + 1);
    const auto bars = p.L.boxes();
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(n));
    // The zoomed bars are spread over 99 % of the width, so the last one stays clear of the right
    // edge.
    EXPECT_DOUBLE_EQ(bars[0].x1, 0.99 * 1 * p.L.ScaleWidth() / n);
    EXPECT_EQ(p.V.boxes().size(), static_cast<std::size_t>(n - 1));

    // The dates go into the span as well, so a record running past midnight still has the right
    // length.
    const auto span = browse::recordSeconds(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time);
    ASSERT_TRUE(span);
    const QTime start = QTime::fromString(h.Event_Time, QStringLiteral("hh:mm:ss"));
    // A record's clock time is its share of the span added to the start: record 100 of 400 lies a
    // quarter of the span after it. addSecs wraps at midnight, so the text stays a valid time of
    // day.
    auto clock = [&](double record) {
        return start.addSecs(static_cast<int>(std::lround(record * *span / h.Bar_Count)))
            .toString(QStringLiteral("hh:mm:ss"));
    };
    const double y = 7080 + 1320 + 10;
    const auto first = textOf(p.Form, clock(v.first)), last = textOf(p.Form, clock(v.last));
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    EXPECT_EQ(first->x, 360 - 200);
    EXPECT_EQ(first->y, y);
    EXPECT_EQ(last->x, p.geometry.Width - 735 - 400);
    const auto reference = textOf(p.Form, QStringLiteral("   92"));
    ASSERT_TRUE(reference);
    // In the bar view the reference label stands 100 higher than in the whole waveform view and
    // has no decimal.
    EXPECT_EQ(reference->y, p.geometry.Height - 1365);
    EXPECT_TRUE(hasText(p.Form, browse::airFullScaleDb())); // whole dB, never millibar
}

} // namespace
