// The blocks of the service's waveform pages on recorded pages: the summary
// blocks' texts with fonts, colours and positions, the traces with their
// time axis, marks, peak times and vector sum, and the calibration pulses,
// portrait and landscape; values against closed forms with the exact
// constants; the event pump; divisors of 0 and records longer than the
// arrays.
#include "tests/marrowby/PageFixture.h"
#include "tests/marrowby/WaveRecord.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/PageStarts.h"
#include "marrowby/pages/ServiceReports.h"
#include "marrowby/pages/WaveBlocks.h"

#include "common/Units.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/fs/Paths.h"
#include "platform/print/PrintPreview5.h"
#include "platform/vb/Format.h"
#include "reports/SummaryValues.h"
#include "tests/reports/TraceSegments.h"
#include "tests/support/CaseSandbox.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

using namespace marrowby;
using reporttest::Segment;

namespace {

// Packed with red in the lowest byte and blue in the third: 255 is pure red, 16711680 = 255 *
// 65536 pure blue. Blue, Red and Green belong to the R, T and V traces and peaks; Lime marks the
// vector sum's marker and legend, so segmentsIn(Lime) finds those two and nothing of the traces.
constexpr draw::Color Blue = 16711680, Red = 255, Green = 2263842, Lime = 3329330;
constexpr double Pi = std::numbers::pi;

// Sample_Rate 16, Record_Time 3.5 with 8 samples before the trigger: 56
// samples per channel. VX300 scales: half scale 2048, kind 1000, gain 4.
class WaveBlocks : public pagetest::ServicePages {
public:
    // Puts the globals the blocks read into one known state. Tests that loop over cases call it
    // again for each case, on top of the call the framework makes, so whatever one case changes
    // and the next must not see has to be assigned here. onPump, logLines, first and note are not
    // reset.
    void SetUp() override
    {
        ServicePages::SetUp();
        // Cleared before the fields below are filled, since Event_Record is global and would
        // otherwise carry a former test's samples and pulse points into this one.
        Clear_Event_Data();
        BackgroundEvent &e = Event_Record;
        // The 3 is the time after the trigger; 8 samples at 16/s add 0.5 s before it, which gives
        // the 3.5 s and 56 samples.
        pagetest::setWaveformScales(e, 16, 3, 8);
        e.Event_Number = 7.0;
        e.Serial_Text = QStringLiteral("3456");
        e.Cal_Date = QStringLiteral("01Feb21");
        // The three channels get different peaks and frequencies, so a value printed in the wrong
        // channel's place or colour fails a test.
        e.Peak_R = 0.5, e.Peak_T = 0.25, e.Peak_V = 0.125, e.Peak_Max = 0.5;
        e.Freq_R = 10.0, e.Freq_T = 16.0, e.Freq_V = 30.0;
        e.Vector_Sum = 0.625;
        e.Air_Peak = 0.00306;
        e.Air_dB = QStringLiteral("120");
        e.Air_Freq = 12.5;
        e.Seismic_Trigger = 0.02;
        e.Air_Trigger = 120.0;
        // With a charge weight of 100 the scaled distance comes out round: 400 / sqrt(100) = 40.0.
        e.Blast_Distance = QStringLiteral("400");
        e.Charge_Weight = QStringLiteral("100");
        Settings_Cache = {};
        Settings_Cache.Color = QStringLiteral("Y");
        Settings_Cache.Print_VS = QStringLiteral("Y");
        // the service's scales are the VX300's whatever it says; no vector-sum half cycle for this
        // model
        Settings_Cache.VXType = QStringLiteral("VX400");
        Settings_Cache.Graphs = QStringLiteral("SS"); // the air items stay
        Settings_Cache.FilePath = QStringLiteral("NN");
        Units = QStringLiteral("IN");
        Vel_Factor = 1;
        Air_Factor = 1;
        Current_File = dir.path() + QStringLiteral("/EV000007.VXZ");
        saveStartupSetting(QStringLiteral("Company Name"), QString());
        // The two callbacks are the tests' way into the drawing: one runs onPump, the other
        // collects log lines. onPump is looked up at each call, so a test can set or clear it
        // after the service has been built.
        service = std::make_unique<ServiceReports>(
            window,
            [this] {
                if (onPump)
                    onPump();
            },
            QIcon(), [this](const QString &l) { logLines.push_back(l); });
    }
    // Puts the unit globals back to no unit and factors of 1, so that a test that used useMetric
    // leaves nothing behind for the next one.
    void TearDown() override
    {
        ServicePages::TearDown();
        Units.clear();
        Vel_Factor = 1;
        Air_Factor = 1;
    }

    // The unit name and both factors have to change together, or values and unit texts would
    // disagree. Call it after SetUp, which sets inches again, and before the page is started.
    void useMetric()
    {
        Units = QStringLiteral("MM");
        Vel_Factor = common::MmPerInch;
        Air_Factor = common::KpaPerPsi;
    }

    // A page start; what the blocks draw is recorded after its ops.
    void startPortrait()
    {
        // A test makes its changes to Event_Record and the settings before this point; the refresh
        // then comes ahead of the page start and the block.
        service->event().refresh();
        New_Portrait_Page(module(), W, H, true, true);
        // Taken after the page start, so that its own ops fall before this index and the
        // collectors below see just what the block drew. Drawing a second block without a new
        // start leaves the index alone, and the ops of both are then collected.
        first = page().ops().size();
    }
    void startLandscape()
    {
        service->event().refresh();
        New_Landscape_Page(module(), W, H, true, true);
        first = page().ops().size();
    }
    void summaryPortrait()
    {
        startPortrait();
        marrowby::Draw_Summary_Portrait(module(), W, H);
    }
    void summaryLandscape()
    {
        startLandscape();
        marrowby::Draw_Summary_Landscape(module(), W, H);
    }
    void wavesPortrait()
    {
        startPortrait();
        marrowby::Draw_Waves_Portrait(module(), W, H, note);
    }
    void wavesLandscape()
    {
        startLandscape();
        marrowby::Draw_Waves_Landscape(module(), W, H);
    }

    // Walks the recorded ops from first on and copies those of one kind, in drawing order. Many
    // expectations index into the result, so they depend on that order as much as on the values.
    template <class Op> std::vector<Op> blockOps()
    {
        std::vector<Op> out;
        const auto &ops = page().ops();
        for (std::size_t i = first; i < ops.size(); ++i)
            if (const auto *op = std::get_if<Op>(&ops[i]))
                out.push_back(*op);
        return out;
    }
    std::vector<draw::TextOp> texts() { return blockOps<draw::TextOp>(); }
    std::vector<draw::MarkOp> marks() { return blockOps<draw::MarkOp>(); }
    std::vector<draw::PolylineOp> polylines() { return blockOps<draw::PolylineOp>(); }
    std::vector<QString> textStrings()
    {
        std::vector<QString> out;
        for (const auto &t : texts())
            out.push_back(t.text);
        return out;
    }
    std::vector<draw::TextOp> textsOf(const QString &s)
    {
        std::vector<draw::TextOp> out;
        for (const auto &t : texts())
            if (t.text == s)
                out.push_back(t);
        return out;
    }
    // Several texts may be equal, such as the two "Trigger >>> Peak" labels; this gives the one
    // drawn first. Use textsOf where the others matter.
    std::optional<draw::TextOp> findText(const QString &s)
    {
        const auto all = textsOf(s);
        if (all.empty())
            return std::nullopt;
        return all.front();
    }
    // Hands back an empty op when the text is missing, so the failure is reported once and the
    // caller's further checks still run. An ASSERT can't be used here because the function returns
    // a value.
    draw::TextOp expectText(const QString &s)
    {
        const auto t = findText(s);
        EXPECT_TRUE(t) << "no text \"" << s.toStdString() << "\"";
        return t.value_or(draw::TextOp{});
    }
    // Segments of the blocks, lines and polylines alike.
    std::vector<Segment> segments()
    {
        std::vector<Segment> out;
        const auto &ops = page().ops();
        for (std::size_t i = first; i < ops.size(); ++i) {
            if (const auto *l = std::get_if<draw::LineOp>(&ops[i]))
                out.push_back({l->x1, l->y1, l->x2, l->y2, l->color, l->state.drawStyle});
            else if (const auto *p = std::get_if<draw::PolylineOp>(&ops[i])) {
                // A polyline's start is kept apart from its points, so n points give n segments.
                // Leaving it out would lose the first segment of each trace.
                QPointF from = p->from;
                for (const QPointF &to : p->points) {
                    out.push_back(
                        {from.x(), from.y(), to.x(), to.y(), p->color, p->state.drawStyle});
                    from = to;
                }
            }
        }
        return out;
    }
    std::vector<Segment> segmentsIn(draw::Color colour)
    {
        std::vector<Segment> out;
        for (const auto &s : segments())
            if (s.color == colour)
                out.push_back(s);
        return out;
    }

    // Samples count from 1: what goes into Channel_R[5] comes back as points[4] of the first
    // trace.
    void setSample(SampleArray BackgroundEvent::*channel, int i, int count)
    {
        (Event_Record.*channel)[i] = count;
    }

    // Empty unless a test wants to look at the page while a block is still drawing.
    std::function<void()> onPump;
    std::vector<QString> logLines;
    // Index of the first op that belongs to the block under test; set by the two page starts.
    std::size_t first = 0;
    // Starts with a text, so that finding it empty after Draw_Waves_Portrait shows that the block
    // cleared it and did not just leave it alone.
    QString note = QStringLiteral("not yet");
};

// FixedEnds: x = a W, ending at b H.
enum class Place { Fixed, Centred, Cell, LeftCentred, FixedEnds };

// One expected text. a and b are fractions of W and H, and place says whether they give the text's
// corner, its centre or its lower end. A row without a colour expects 0, black.
struct TextRow {
    QString text;
    double size;
    bool bold, italic;
    Place place;
    double a, b;
    draw::Color colour = 0;
};

// The document's font and colours as a block left them.
struct LeftState {
    double size;
    bool bold, italic;
    draw::Color fore, line;
    int width, style;
};
// The values are listed in the order of LeftState's fields; the two have to be changed together,
// as a swap of two numbers or two flags would still compile. Tests take it straight after the
// block, before they measure or draw anything else.
LeftState leftState(print::PageDoc &d)
{
    return {d.FontSize(),  d.FontBold(),      d.FontItalic(), d.ForeColor(),
            d.LineColor(), d.LineAttribute(), d.LineStyle()};
}

// Looks each row up by its text, then compares font, colour and position. It takes the first text
// that matches, so a string drawn twice needs checks of its own, and it says nothing about order
// or about extra texts.
void expectRows(WaveBlocks &t, const std::vector<TextRow> &rows)
{
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        const draw::TextOp op = t.expectText(r.text);
        EXPECT_EQ(op.state.font.name, QStringLiteral("Times New Roman"));
        EXPECT_EQ(op.state.font.size, r.size);
        EXPECT_EQ(op.state.font.bold, r.bold);
        EXPECT_EQ(op.state.font.italic, r.italic);
        // A text without a colour of its own is drawn in the fore colour, so that is what counts
        // when none was recorded.
        EXPECT_EQ(op.state.text.value_or(op.state.fore), r.colour);
        // Centred texts are placed by the size of the text with brackets around it, not of the
        // bare text. The wider measure moves x to the left, and the expected position has to use
        // the same one.
        const QString m = WaveBlocks::bracketed(r.text);
        const double tw = t.width(m, r.size, r.bold, r.italic),
                     th = t.height(m, r.size, r.bold, r.italic);
        const double pw = t.doc().PageWidth(), ph = t.doc().PageHeight();
        // The corner as given, which is what Fixed keeps. The branches below replace one
        // coordinate or both: Centred changes x, LeftCentred y, and Cell both.
        double x = r.a * t.W, y = r.b * t.H;
        // Half the text's width is taken as a share of the page width and subtracted from a before
        // scaling by W. A text a tenth of the page wide, centred on 0.17, starts at 0.12 W.
        if (r.place == Place::Centred || r.place == Place::Cell)
            x = t.W * (r.a - tw / 2 / pw);
        if (r.place == Place::Cell || r.place == Place::LeftCentred)
            y = t.H * (r.b - th / 2 / ph);
        // Here the height is subtracted as it is, without going through a share of the page
        // height, so the text's lower end lies on b H.
        if (r.place == Place::FixedEnds)
            y = r.b * t.H - th;
        EXPECT_NEAR(op.x, x, 1e-6);
        EXPECT_NEAR(op.y, y, 1e-6);
    }
}

// ---- summary blocks --------------------------------------------------------

TEST_F(WaveBlocks, PortraitSummaryTextsFontsColoursAndPlaces)
{
    // The left state is read right after the block and checked at the end of the test; the lookups
    // in between work on the recorded ops.
    summaryPortrait();
    const LeftState state = leftState(doc());
    const std::vector<TextRow> rows = {
        // Four record facts: 9 points, so the last stays above the rule at 0.14 H.
        {"Graph: 3456", 9, false, false, Place::Fixed, 0.65, 0.077},
        {"Amplitudes / Frequencies", 11, true, false, Place::Centred, 0.17, 0.15},
        {"Trigger >>> Peak", 11, true, false, Place::Centred, 0.415, 0.15},
        {"Scales / Triggers", 11, true, false, Place::Centred, 0.65, 0.15},
        {"Charge / Distance", 11, true, false, Place::Centred, 0.895, 0.15},
        {"Wgt. Per Delay: 100 lb", 10, false, false, Place::Fixed, 0.81, 0.18},
        {"Distance: 400 ft", 10, false, false, Place::Fixed, 0.81, 0.20},
        {"Scaled Distance: 40.0", 10, false, false, Place::Fixed, 0.81, 0.22},
        {"Radial: 0.500 in/s @ 10 Hz", 10, false, false, Place::Fixed, 0.05, 0.18, Blue},
        {"Transverse: 0.250 in/s @ 16 Hz", 10, false, false, Place::Fixed, 0.05, 0.20, Red},
        {"Vertical: 0.125 in/s @ 30 Hz", 10, false, false, Place::Fixed, 0.05, 0.22, Green},
        // shrunk the least that keeps it clear of the column border
        {"Air: 120 dBL @ 12.5Hz / .00306 psi", 9.5, false, false, Place::Fixed, 0.05, 0.24},
        {"Air Scale: .00922 psi/div.", 10, false, false, Place::Fixed, 0.51, 0.18},
        {"Seismic Scale: 1.25 in/s/div.", 10, false, false, Place::Fixed, 0.51, 0.20},
        {"Air Trigger (dBL): 120 dBL", 10, false, false, Place::Fixed, 0.51, 0.22},
        {"Seismic Trigger: .02 in/s", 10, false, false, Place::Fixed, 0.51, 0.24},
    };
    // The seismic scale agrees with the trace formula: 1000 / 4 / 100 = 2.5 in/s at half scale,
    // divided by the plot scale of 2, is 1.25. The air scale is the table value for step 8,
    // .00922.
    expectRows(*this, rows);
    const std::vector<QString> order = {"Graph: 3456",
                                        "Last Calibration: 01Feb21",
                                        "Record Duration: 3 sec",
                                        "Sample Rate: 16/sec",
                                        "Amplitudes / Frequencies",
                                        "Trigger >>> Peak",
                                        "Scales / Triggers",
                                        "Charge / Distance",
                                        "Wgt. Per Delay: 100 lb",
                                        "Distance: 400 ft",
                                        "Scaled Distance: 40.0",
                                        "Radial: 0.500 in/s @ 10 Hz",
                                        "Transverse: 0.250 in/s @ 16 Hz",
                                        "Vertical: 0.125 in/s @ 30 Hz",
                                        "Air: 120 dBL @ 12.5Hz / .00306 psi",
                                        "Air Scale: .00922 psi/div.",
                                        "Seismic Scale: 1.25 in/s/div.",
                                        "Air Trigger (dBL): 120 dBL",
                                        "Seismic Trigger: .02 in/s"};
    // Compares the complete list, so a text that is missing, drawn twice or out of turn fails here
    // even though expectRows would not notice it.
    EXPECT_EQ(textStrings(), order);

    // the three lines without a position, each under the one before
    const auto graph = expectText(QStringLiteral("Graph: 3456"));
    // Follows the lines down the page: each one's y is the y before plus the height of the text
    // above it, here measured without brackets. above has to change after y has been advanced,
    // since it is the upper line's height that counts.
    double y = graph.y;
    QString above = graph.text;
    for (const QString s :
         {"Last Calibration: 01Feb21", "Record Duration: 3 sec", "Sample Rate: 16/sec"}) {
        const auto op = expectText(s);
        EXPECT_EQ(op.state.font.size, 9);
        y += height(above, 9, false, false);
        EXPECT_DOUBLE_EQ(op.x, graph.x) << s.toStdString();
        EXPECT_DOUBLE_EQ(op.y, y) << s.toStdString();
        above = s;
    }
    EXPECT_LT(y + height(above, 8.5, false, false), 0.14 * H);

    // one mark, at the air line; the three column rules
    const auto m = marks();
    // An ASSERT, because the lines below index into the vector; with a different count they would
    // read past its end.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].x, 0.04 * W, 1e-9);
    EXPECT_NEAR(m[0].y, 0.24 * H, 1e-9);
    EXPECT_EQ(m[0].radiusTwips, 50);
    const auto rules = segments();
    ASSERT_EQ(rules.size(), 3u);
    // The rules stand between the four headings and run from the rule at 0.14 H to the frame line
    // at 0.28 H.
    const double ruleX[] = {0.33, 0.5, 0.8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rules[i].x1, ruleX[i] * W, 1e-9);
        EXPECT_NEAR(rules[i].y1, 0.14 * H, 1e-9);
        EXPECT_NEAR(rules[i].y2, 0.28 * H, 1e-9);
    }
    // left regular 10 black, and the window's bar untouched
    EXPECT_FALSE(state.bold);
    EXPECT_EQ(state.size, 10);
    EXPECT_EQ(state.fore, 0);
    EXPECT_EQ(window.bars, std::vector<int>{});
}

TEST_F(WaveBlocks, PortraitSummaryEdgeCases)
{
    // The metric scaled distance from the exact conversions: 121.92 m / sqrt(45.359 kg) = 18.1,
    // where the same event gives 40.0 in feet and pounds. It is worked out from the unrounded
    // values, not from the 122 m and 45 kg that are printed.
    const double sdMetric = 400 * 0.3048 / std::sqrt(100 * 0.45359237);
    struct Case {
        const char *name;
        std::function<void()> set;
        std::vector<QString> present, absent;
    };
    // Each case changes the event of SetUp in one respect and names texts that must or must not
    // appear. A weight or distance of 0 prints as N, and a weight of 0 or below gives a scaled
    // distance of 0.0, as it would otherwise be divided by or put under the root.
    const std::vector<Case> cases = {
        {"metric",
         [this] { useMetric(); },
         {"Wgt. Per Delay: 45 kg", "Distance: 122 m",
          "Scaled Distance: " + vb::Format(sdMetric, QStringLiteral("0.0")),
          "Radial: 12.700 mm/s @ 10 Hz", "Seismic Scale: 31.75 mm/s/div.",
          "Seismic Trigger: .508 mm/s",
          "Air: 120 dBL @ 12.5Hz / " +
              vb::Format(0.00306 * common::KpaPerPsi, QStringLiteral("###.#####")) + " kPa"},
         {}},
        {"no weight",
         [] { Event_Record.Charge_Weight = QStringLiteral("0"); },
         {"Wgt. Per Delay: N", "Scaled Distance: 0.0"},
         {}},
        {"no distance",
         [] { Event_Record.Blast_Distance = QStringLiteral("0"); },
         {"Distance: N", "Scaled Distance: 0.0"},
         {}},
        {"negative weight",
         [] { Event_Record.Charge_Weight = QStringLiteral("-100"); },
         {"Wgt. Per Delay: -100 lb", "Scaled Distance: 0.0"},
         {}},
        {"acceleration, metric set-up",
         [this] {
             useMetric();
             Event_Record.Velocity_Unit = QStringLiteral("MG");
             // Comes after useMetric, which sets the factor to 25.4; with 1 the acceleration peak
             // of 0.5 prints as 0.500 mg.
             Vel_Factor = 1;
         },
         {"Radial: 0.500 mg @ 10 Hz", "Seismic Scale: 1.25 mg/div.", "Seismic Trigger: .02 mg",
          "Wgt. Per Delay: 100 lb", "Distance: 400 ft", "Air: 120 dBL @ 12.5Hz / .00306 psi",
          "Scaled Distance: " + vb::Format(sdMetric, QStringLiteral("0.0"))},
         {}},
        {"0D",
         [] { Event_Record.Event_Type = QStringLiteral("0D"); },
         {"Air Trigger (dBL): 120 dBL"},
         {"Seismic Trigger: .02 in/s"}},
        {"air trigger N",
         [] { Event_Record.Air_Trigger = QStringLiteral("N"); },
         {"Air Trigger (dBL): N"},
         {}},
        {"zero divisors",
         [] {
             // A rate of 0 would divide the samples before the trigger, and a gain of 0 the
             // seismic scale. Both are expected to print 0 and to leave finite positions on the
             // page.
             Event_Record.Sample_Rate = 0;
             Event_Record.Gain_Setting = 0;
         },
         {"Record Duration: 0 sec", "Sample Rate: 0/sec", "Seismic Scale: 0 in/s/div."},
         {}},
        {"plot scale 0", [] { Event_Record.Plot_Scale_1 = 0; }, {"Seismic Scale: 0 in/s/div."}, {}},
        // 3 s after 256 samples at 1000/s: 3.256 in single precision less 0.256
        {"record duration in seven digits",
         [] { pagetest::setWaveformScales(Event_Record, 1000, 3, 256); },
         {"Record Duration: 3 sec"},
         {"Record Duration: 3.00000004196167 sec"}},
        {"record duration of a fraction",
         [] { pagetest::setWaveformScales(Event_Record, 1000, 2.5, 125); },
         {"Record Duration: 2.5 sec"},
         {}},
        {"colour N", [] { Settings_Cache.Color = QStringLiteral("N"); }, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Begins each case from the full set-up, before the case's own change; the page is drawn
        // last, so that it sees both.
        SetUp();
        c.set();
        summaryPortrait();
        for (const auto &s : c.present)
            EXPECT_TRUE(findText(s)) << s.toStdString();
        for (const auto &s : c.absent)
            EXPECT_FALSE(findText(s)) << s.toStdString();
        // Catches a division by 0 that reached a coordinate, where no text would show it.
        EXPECT_TRUE(reporttest::allFinite(page()));
        // This case lists no texts, so its check stands here: with colour off the channel lines
        // that are otherwise blue, red and green must be black like the others.
        if (std::string(c.name) == "colour N") {
            for (const auto &t : texts())
                EXPECT_EQ(t.state.text.value_or(t.state.fore), 0) << t.text.toStdString();
        }
        TearDown();
    }
}

TEST_F(WaveBlocks, AirScaleByStepInBothUnitsAndAtStep128)
{
    // Printed scales for steps 1 to 64. They are rounded values and can't be replaced by halving:
    // 0.07373 / 64 is 0.00115, while the table has 0.00116.
    const double table[] = {0.07373, 0.03686, 0.01843, 0.00922, 0.00461, 0.0023, 0.00116};
    for (bool metric : {false, true}) {
        for (int k = 0; k <= 7; ++k) {
            const int step = 1 << k;
            SCOPED_TRACE(step);
            SetUp();
            if (metric)
                useMetric();
            // Step 128 is tried with the event type 0D, the smaller steps with 0A.
            Event_Record.Event_Type = step == 128 ? QStringLiteral("0D") : QStringLiteral("0A");
            Event_Record.Plot_Scale_2 = step;
            // Past the end of the table the scale is halved from the first entry: 0.07373 / 128 =
            // 0.000576, printed as .00058.
            const double psi = k < 7 ? table[k] : 0.07373 / 128;
            const QString value =
                vb::Format(psi * (metric ? common::KpaPerPsi : 1), QStringLiteral("#.#####"));
            const QString unit = metric ? QStringLiteral(" kPa") : QStringLiteral(" psi");
            const QString line = "Air Scale: " + value + unit + "/div.";
            summaryPortrait();
            EXPECT_TRUE(findText(line)) << line.toStdString();
            // Starts a new page, so the lookups from here on see the landscape block and no longer
            // the portrait summary.
            wavesLandscape();
            EXPECT_EQ(bool(findText(line)), step != 128) << line.toStdString();
            // Not finding the expected line could also mean that another value was printed, so at
            // step 128 the page is searched for an air scale of any kind.
            if (step == 128) {
                for (const auto &t : texts())
                    EXPECT_FALSE(t.text.startsWith(QLatin1String("Air Scale")));
            }
            TearDown();
        }
    }
    // the halving past the table prints as the drawn trace is scaled
    EXPECT_EQ(vb::Format(0.07373 / 128, QStringLiteral("#.#####")), QStringLiteral(".00058"));
}

TEST_F(WaveBlocks, LandscapeSummaryCellsLabelsAndGainLine)
{
    summaryLandscape();
    const LeftState state = leftState(doc());
    // Standard gravity in inches per second squared, 386.09, because the event's peaks are in
    // in/s.
    const double g = 9.80665 * 1000 / 25.4;
    // For a sine the acceleration is 2 pi f times the velocity. The radial 0.5 in/s at 10 Hz gives
    // 31.416 / 386.09 = 0.0814 g, and the displacement, velocity / (2 pi f), is 0.5 / 62.83 =
    // 0.0080 in.
    auto accel = [&](double peak, double f) {
        return vb::Format(2 * Pi * f * peak / g, QStringLiteral("0.0000"));
    };
    // The cells share three channel columns centred on 0.275, 0.385 and 0.495 W, with the air
    // column at 0.77. The seismic gain prints as half the setting, so 4 gives "Gain: 2"; the
    // "Gain: 1" at 0.65 W belongs to the air side.
    const std::vector<TextRow> rows = {
        {"Distance: 400 ft", 10, false, true, Place::LeftCentred, 0.30, 0.205},
        {"Wgt. Per Delay: 100 lb", 10, false, true, Place::LeftCentred, 0.43, 0.205},
        {"Scaled Distance: 40.0", 10, false, true, Place::LeftCentred, 0.58, 0.205},
        {"Velocity (in/s)", 10, true, false, Place::Cell, 0.125, 0.3465},
        {"0.500", 10, true, false, Place::Cell, 0.275, 0.3465, Blue},
        {"0.250", 10, true, false, Place::Cell, 0.385, 0.3465, Red},
        {"0.125", 10, true, false, Place::Cell, 0.495, 0.3465, Green},
        {"Frequency (Hz)", 10, true, false, Place::Cell, 0.125, 0.375},
        {"10.00", 10, true, false, Place::Cell, 0.275, 0.375},
        {"16.00", 10, true, false, Place::Cell, 0.385, 0.375},
        {"30.00", 10, true, false, Place::Cell, 0.495, 0.375},
        {"Displacement (in)", 10, true, false, Place::Cell, 0.125, 0.405},
        {vb::Format(0.5 / (20 * Pi), "0.0000"), 10, true, false, Place::Cell, 0.275, 0.405, Blue},
        {vb::Format(0.25 / (32 * Pi), "0.0000"), 10, true, false, Place::Cell, 0.385, 0.405, Red},
        {vb::Format(0.125 / (60 * Pi), "0.0000"), 10, true, false, Place::Cell, 0.495, 0.405,
         Green},
        {"Acceleration (g's)", 10, true, false, Place::Cell, 0.125, 0.435},
        {accel(0.5, 10), 10, true, false, Place::Cell, 0.275, 0.435, Blue},
        {accel(0.25, 16), 10, true, false, Place::Cell, 0.385, 0.435, Red},
        {accel(0.125, 30), 10, true, false, Place::Cell, 0.495, 0.435, Green},
        {"Gain: 2", 10, false, false, Place::Fixed, 0.05, 0.28},
        {"Gain: 1", 10, false, false, Place::Fixed, 0.65, 0.28},
        {"Trigger: 120 dBL", 10, false, false, Place::Fixed, 0.85, 0.28},
        {".00306", 10, false, false, Place::Cell, 0.77, 0.3465},
        {"12.5", 10, false, false, Place::Cell, 0.77, 0.405},
        {"120", 10, true, false, Place::Cell, 0.77, 0.375},
    };
    expectRows(*this, rows);
    // "Trigger >>> Peak" in the label column and over the air column
    const auto labels = textsOf(QStringLiteral("Trigger >>> Peak"));
    // Drawn twice with the same text, which is why it is not in the rows above: labels[0] is the
    // one in the label column, labels[1] the one over the air column.
    ASSERT_EQ(labels.size(), 2u);
    const double th = height(bracketed(labels[0].text), 10, false, false);
    const double tw = width(bracketed(labels[0].text), 10, false, false);
    EXPECT_NEAR(labels[0].x, W * (0.125 - tw / 2 / doc().PageWidth()), 1e-6);
    EXPECT_NEAR(labels[0].y, H * (0.465 - th / 2 / doc().PageHeight()), 1e-6);
    EXPECT_NEAR(labels[1].x, W * (0.89 - tw / 2 / doc().PageWidth()), 1e-6);
    EXPECT_NEAR(labels[1].y, H * (0.315 - th / 2 / doc().PageHeight()), 1e-6);
    // the seismic trigger placed by the width of the unformatted product
    const auto trigger = expectText(QStringLiteral("Trigger: .02  in/s"));
    // Centred on the number alone, as "(0.02)" with its leading zero, although the text drawn is
    // longer and prints .02. Measuring the drawn text would put it further left.
    EXPECT_NEAR(trigger.x, W * (0.205 - width("(0.02)", 10, false, false) / 2 / doc().PageWidth()),
                1e-6);
    EXPECT_NEAR(trigger.y, 0.28 * H, 1e-9);
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(state.bold);
    EXPECT_EQ(state.size, 10);
    EXPECT_FALSE(state.italic);
    EXPECT_EQ(state.fore, 0);
}

TEST_F(WaveBlocks, LandscapeSummaryEdgeCases)
{
    const double g = 9.80665 * 1000 / 25.4;
    struct Case {
        const char *name;
        std::function<void()> set;
        std::vector<QString> present, absent;
    };
    const std::vector<Case> cases = {
        {"metric",
         [this] {
             // The trigger is raised to 0.5 in/s so that its metric value, 12.7, is easy to tell
             // from the default. The acceleration is expected in g as before, since g does not
             // depend on the unit set; the displacement becomes 12.7 / (20 pi) = 0.2021 mm.
             useMetric();
             Event_Record.Seismic_Trigger = 0.5;
         },
         {"12.700", "Velocity (mm/s)", "Displacement (mm)", vb::Format(12.7 / (20 * Pi), "0.0000"),
          vb::Format(2 * Pi * 10 * 0.5 / g, "0.0000"), "Trigger: 12.7  mm/s",
          vb::Format(0.00306 * common::KpaPerPsi, "#.#####")},
         {}},
        {"transverse at 0 Hz",
         [] { Event_Record.Freq_T = 0.0; },
         {"0.0000", "0.00"},
         {vb::Format(0.25 / (32 * Pi), "0.0000")}},
        {"low gain", [] { Event_Record.Gain_Setting = 2; }, {"Gain: 1"}, {"Gain: 2"}},
        {"0D",
         [] { Event_Record.Event_Type = QStringLiteral("0D"); },
         {"Gain: 2", "Trigger: 120 dBL"},
         {"Trigger: .02  in/s"}},
        {"air trigger N",
         [] { Event_Record.Air_Trigger = QStringLiteral("N"); },
         {"Trigger: N"},
         {}},
        {"acceleration",
         [] {
             // In an acceleration record the peak is already in mg: 250 prints as 250.000 in the
             // first row and as 0.2500 g in the last. No displacement is derived from it, so that
             // label loses its unit and the value must be absent.
             Event_Record.Velocity_Unit = QStringLiteral("MG");
             Event_Record.Peak_R = 250;
         },
         {"Velocity (mg)", "Displacement", "250.000", "0.2500", "Trigger: .02  mg"},
         {"Displacement (mg)", vb::Format(250 / (20 * Pi), "0.0000")}},
        {"zero gain and negative weight",
         [] {
             Event_Record.Gain_Setting = 0;
             Event_Record.Charge_Weight = QStringLiteral("-4");
         },
         {"Gain: 0", "Scaled Distance: 0.0"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set();
        summaryLandscape();
        for (const auto &s : c.present)
            EXPECT_TRUE(findText(s)) << s.toStdString();
        for (const auto &s : c.absent)
            EXPECT_FALSE(findText(s)) << s.toStdString();
        EXPECT_TRUE(reporttest::allFinite(page()));
        TearDown();
    }
    // the transverse cell at 0 Hz stays empty: three displacement values less one
    SetUp();
    // With no frequency there is nothing to divide the velocity by, so the displacement cell has
    // no text at all, rather than a 0.
    Event_Record.Freq_T = 0.0;
    summaryLandscape();
    int atDisplacementRow = 0;
    const double th = height("(0.0000)", 10, true, false);
    // Counts texts on the displacement row between 0.2 W and 0.6 W. The limits leave out the row's
    // label at 0.125 W and the air column at 0.77 W, so three channels less the transverse one
    // make 2.
    for (const auto &t : texts())
        if (std::abs(t.y - H * (0.405 - th / 2 / doc().PageHeight())) < 1e-6 && t.x > 0.2 * W &&
            t.x < 0.6 * W)
            ++atDisplacementRow;
    EXPECT_EQ(atDisplacementRow, 2);
}

TEST_F(WaveBlocks, ValuesAgainstClosedFormsWithTheExactConstants)
{
    useMetric();
    // After useMetric, so that the event is refreshed with the metric factors in place.
    service->event().refresh();
    const reports::PageEvent &event = service->event();
    struct Channel {
        double peak, f;
    } const channels[] = {{0.5, 10}, {0.25, 20}, {0.125, 40}, {1.75, 3.5}};
    for (const auto &c : channels) {
        // The expected values go straight from in/s to mm and to g with exact constants. For 0.5
        // in/s at 10 Hz that is 12.7 / 62.83 = 0.2021 mm and 0.0814 g.
        const double displacementMm = c.peak * 25.4 / (2 * Pi * c.f);
        const double accelerationG = c.peak * 0.0254 * 2 * Pi * c.f / 9.80665;
        const auto d = reports::channelDisplacement(event, c.peak, c.f);
        const auto a = reports::channelAccelerationG(event, c.peak, c.f);
        // Both results are optional and are dereferenced below, so the test stops here if one is
        // empty.
        ASSERT_TRUE(d && a);
        // Compared as a ratio, so that the tolerance means the same for small and large values.
        EXPECT_NEAR(*d / displacementMm, 1, 1e-9);
        EXPECT_NEAR(*a / accelerationG, 1, 1e-9);
        EXPECT_EQ(vb::Format(*d, "0.0000"), vb::Format(displacementMm, "0.0000"));
        EXPECT_EQ(vb::Format(*a, "0.0000"), vb::Format(accelerationG, "0.0000"));
    }
    // a count's offset in its band: half the band per half scale, times the
    // plot scale
    Event_Record.Channel_R[5] = 1234;
    wavesPortrait();
    const auto traces = polylines();
    ASSERT_GE(traces.size(), 1u);
    const double offset = traces[0].points[4].y() - 0.31 * H;
    EXPECT_NEAR(offset / (0.05 * H + 2 * 0.1 * H * 1234 / 4096), 1, 1e-9);
}

// An event of the fixture builder written as a file and read by the reader,
// its printed values in closed form from the builder's counts: velocities,
// displacement and acceleration in g, air dB from the pressure, the trace
// offsets and the pulse values on the record's own converter scale (12 bits
// on a VX300, 16 on a VX400).
TEST_F(WaveBlocks, EventsReadFromTheirFilesPrintTheirCountsInClosedForm)
{
    namespace fx = vxfile::fixture;
    QDir().mkpath(platform::fs::Paths::workFolder());
    for (const fx::Model model : {fx::Model::VX300, fx::Model::VX400}) {
        SCOPED_TRACE(model == fx::Model::VX300 ? "VX300" : "VX400");
        fx::WaveformSpec spec;
        spec.model = model;
        const fx::Event ev = fx::makeWaveform(spec);
        const fx::Expected &x = ev.expected;
        // The same path is written to and then read: Read_VX300_Event is given no argument and
        // takes the file from Current_File, which therefore has to be set before the call.
        Current_File = dir.path() + QStringLiteral("/E.VXZ");
        ASSERT_TRUE(fx::writeFile(Current_File.toStdString(), fx::encode(ev, fx::Kind::Vxz)));
        Summary_Only = QStringLiteral("No");
        // Replaces the event made in SetUp by the one in the file. The expectations below use the
        // builder's own counts, so reader and blocks are tested together.
        Read_VX300_Event();
        const BackgroundEvent &e = Event_Record;
        ASSERT_EQ(e.Sample_Count, 2048);

        // Half of the converter's range: 2048 for 12 bits, 32768 for 16.
        const double half = std::ldexp(1.0, x.bits - 1);
        // With 12 bits 2.5 in/s is spread over 2048 counts, about 0.00122 in/s for each; with 16
        // bits a count is worth a sixteenth of that.
        const double perCount = 1000.0 / 4 / 100 / half; // in/s per count at high gain
        // The builder gives frequencies in tenths of a hertz.
        const double radial = x.peakR * perCount, f = x.freqR / 10.0;
        const double psi = x.peakA * 0.00003625;
        // Sound level relative to 20 micropascals, from the pressure turned into pascals. As a
        // measure, 0.00306 psi is 21.1 Pa and gives 120 dB after rounding.
        const long db = std::lround(20 * std::log10(psi * 6894.757293168361 / 20e-6));
        const double inPerS2 = 9.80665 / 0.0254;

        summaryPortrait();
        const auto velocity = expectText("Radial: " + vb::Format(radial, "0.000") + " in/s @ " +
                                         QString::number(f) + " Hz");
        EXPECT_NEAR(velocity.y, 0.18 * H, 1e-9);
        EXPECT_TRUE(findText(QStringLiteral("Air: %1 dBL @ %2Hz / ").arg(db).arg(x.freqA / 10.0) +
                             vb::Format(psi, "###.#####") + " psi"));

        summaryLandscape();
        EXPECT_TRUE(findText(vb::Format(radial, "0.000")));
        EXPECT_TRUE(findText(vb::Format(radial / (2 * Pi * f), "0.0000")));
        EXPECT_TRUE(findText(vb::Format(2 * Pi * f * radial / inPerS2, "0.0000")));

        // the largest radial count in its band, and the first radial pulse point
        wavesPortrait();
        const auto traces = polylines();
        ASSERT_GE(traces.size(), 4u);
        // Finds the largest count whatever its sign; with equal ones the first is kept. The
        // builder's samples count from 0, as do the points of a trace, so the index serves for
        // both.
        std::size_t at = 0;
        for (std::size_t i = 0; i < x.r.size(); ++i)
            if (std::abs(x.r[i]) > std::abs(x.r[at]))
                at = i;
        const double band = 0.1 * H;
        const double offset = band / 2 + e.Plot_Scale_1 * band * x.r[at] / (2 * half);
        EXPECT_NEAR((traces[0].points[at].y() - 0.31 * H) / offset, 1, 1e-9);
        std::size_t p = 0;
        for (std::size_t i = 0; i < x.calR.size(); ++i)
            if (std::abs(x.calR[i]) > std::abs(x.calR[p]))
                p = i;
        // A pulse of zeros would lie on the band's centre, where the search below could succeed
        // without proving anything about the scale.
        ASSERT_NE(x.calR[p], 0);
        // A VX400's pulses are expected without the division by half the gain that a VX300 record
        // at gain 4 needs, which is 2.
        const double gainDivisor = model == fx::Model::VX400 ? 1 : 4.0 / 2;
        const double v = x.calR[p] * 0.78125 * 1000 / gainDivisor / (2 * half) / 25;
        // Pulses stop at the edges of their band, so the expected point has to be clamped in the
        // same way before it is compared.
        const double pulse = std::clamp(band / 2 + v * band / 2, 0.0, band);
        // Point p counts from 0 and is drawn one step further on: the first lies at 1 /
        // Cal_Pulse_Count of the graph's width, not on its left edge.
        const double xp = 0.835 * W + double(p + 1) * 0.15 * W / e.Cal_Pulse_Count;
        bool found = false;
        // The pulses are looked for among everything wavesPortrait drew, by the end point of a
        // segment; x and y together single out one point.
        for (const auto &s : segments())
            found |= std::abs(s.x2 - xp) < 1e-6 && std::abs(s.y2 - (0.31 * H + pulse)) < 1e-9;
        EXPECT_TRUE(found) << "the largest radial pulse point, " << x.calR[p] << " counts";
    }
}

// One motion recorded by a VX300 and by a VX400 (16 times the counts, the
// VX400's seismic pulses at the counts of a VX300 at low gain, both at high
// gain), read from their .VXZ files: every band's trace and calibration pulse
// spans the same heights on the recorded page and on the PDF.
struct BandSpans {
    // The limits start the wrong way round, so the first point replaces both. A band without any
    // point keeps a bottom far above its top and fails the height checks below.
    double traceTop = 1e9, traceBottom = -1e9, pulseTop = 1e9, pulseBottom = -1e9;
};
constexpr double TraceRight = 0.8, PulseLeft = 0.835; // of W

// Draws the same motion from both recorders' files and compares the heights twice: on the recorded
// ops, where each band can be told apart exactly, and on the rendered PDF, which also covers the
// way through Print_This_VX300.
TEST_F(WaveBlocks, AVx400EventDrawsItsTracesAndPulsesAsTheSameVx300Event)
{
    namespace fx = vxfile::fixture;
    QDir().mkpath(platform::fs::Paths::workFolder());
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    std::vector<BandSpans> recorded[2];
    QImage rendered[2];
    for (const fx::Model model : {fx::Model::VX300, fx::Model::VX400}) {
        // The index into recorded and rendered, and the number in the file names: 0 for the VX300,
        // 1 for the VX400.
        const int m = model == fx::Model::VX400;
        fx::WaveformSpec spec;
        Current_File = dir.path() + QStringLiteral("/E%1.VXZ").arg(m);
        ASSERT_TRUE(fx::writeFile(
            Current_File.toStdString(),
            fx::encode(fx::makeWaveform(fx::recordedBy(spec, model)), fx::Kind::Vxz)));
        Summary_Only = QStringLiteral("No");
        Read_VX300_Event();
        ASSERT_EQ(Event_Record.Gain_Setting, 4);

        wavesPortrait();
        marrowby::Draw_CalPulse_Portrait(module(), W, H);
        std::vector<BandSpans> bands(4);
        for (const Segment &s : segments()) {
            if (std::abs(s.x2 - s.x1) > 0.1 * W)
                continue; // frame and zero lines
            for (const auto &[x, y] : {std::pair{s.x1, s.y1}, {s.x2, s.y2}}) {
                // Turns a height into the band's number: y = 0.45 H gives (0.45 - 0.31) / 0.1 =
                // 1.4, so band 1, the transverse one.
                const int k = int((y / H - 0.31) / 0.1);
                if (k < 0 || k > 3)
                    continue;
                BandSpans &b = bands[k];
                // Points between the two limits count for neither graph, which keeps the trace's
                // last part and the gap before the pulses out of the spans.
                if (x < TraceRight * W)
                    b.traceTop = std::min(b.traceTop, y),
                    b.traceBottom = std::max(b.traceBottom, y);
                else if (x > PulseLeft * W)
                    b.pulseTop = std::min(b.pulseTop, y),
                    b.pulseBottom = std::max(b.pulseBottom, y);
            }
        }
        recorded[m] = bands;

        PDFName = dir.path() + QStringLiteral("/E%1.pdf").arg(m);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
        // Each recorder gets a folder of its own, so the second rendering can't be mixed up with
        // the first.
        const QString pngFolder = dir.path() + QStringLiteral("/png%1").arg(m);
        QDir().mkpath(pngFolder);
        rendered[m] = pagetest::renderAt72(PDFName, pngFolder);
        ASSERT_FALSE(rendered[m].isNull());
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("band " + std::to_string(k));
        const BandSpans &a = recorded[0][k], &b = recorded[1][k];
        // Two flat lines would agree with each other as well, so the VX300's own spans must first
        // have a height.
        EXPECT_GT(a.traceBottom - a.traceTop, 0.01 * H) << "the VX300 trace has a height";
        EXPECT_GT(a.pulseBottom - a.pulseTop, 0.01 * H) << "the VX300 pulse has a height";
        // A thousandth of H is a hundredth of a band, close enough to show a wrong converter
        // scale, which would be out by a factor of 16.
        EXPECT_NEAR(b.traceTop, a.traceTop, 1e-3 * H);
        EXPECT_NEAR(b.traceBottom, a.traceBottom, 1e-3 * H);
        EXPECT_NEAR(b.pulseTop, a.pulseTop, 1e-3 * H);
        EXPECT_NEAR(b.pulseBottom, a.pulseBottom, 1e-3 * H);
    }
    // the PDFs: the pulse column's inked rows are the same rows on both pages
    // (rows and columns inked over half the column, frame lines, left out)
    const QImage &p300 = rendered[0], &p400 = rendered[1];
    // Row numbers of the two images are compared below and mean the same height only if the sizes
    // agree.
    ASSERT_EQ(p300.size(), p400.size());
    // Gives the pixel rows of the pulse column that hold ink of a pulse. Frame lines have to go
    // first, as the vertical ones would put ink into each row and join the four pulses into one.
    auto pulseRows = [](const QImage &img) {
        const int x0 = int(0.78 * img.width()), x1 = int(0.92 * img.width());
        const int y0 = int(0.3 * img.height()), y1 = int(0.72 * img.height());
        auto ink = [&img](int x, int y) { return qGray(img.pixel(x, y)) < 160; };
        std::vector<bool> frameColumn(std::size_t(x1 - x0));
        for (int x = x0; x < x1; ++x) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                n += ink(x, y);
            // A column inked over more than half the height is a vertical frame line and is left
            // out of the rows counted below.
            frameColumn[std::size_t(x - x0)] = 2 * n > y1 - y0;
        }
        std::vector<int> rows;
        for (int y = y0; y < y1; ++y) {
            int n = 0;
            for (int x = x0; x < x1; ++x)
                n += !frameColumn[std::size_t(x - x0)] && ink(x, y);
            // A row inked over half the width or more is a horizontal rule, not part of a pulse.
            if (n > 0 && 2 * n < x1 - x0)
                rows.push_back(y);
        }
        return rows;
    };
    // runs of rows: each pulse's first and last row, within a pixel
    auto runs = [](const std::vector<int> &rows) {
        std::vector<std::pair<int, int>> out;
        for (int y : rows)
            if (out.empty() || y > out.back().second + 1)
                out.push_back({y, y});
            else
                out.back().second = y;
        return out;
    };
    const auto runs300 = runs(pulseRows(p300)), runs400 = runs(pulseRows(p400));
    ASSERT_GE(runs300.size(), 4u) << "the VX300's four pulses are drawn";
    // An ASSERT, since the runs are compared in pairs below.
    ASSERT_EQ(runs400.size(), runs300.size());
    for (std::size_t k = 0; k < runs300.size(); ++k) {
        SCOPED_TRACE("PDF pulse " + std::to_string(k));
        EXPECT_NEAR(runs400[k].first, runs300[k].first, 1);
        EXPECT_NEAR(runs400[k].second, runs300[k].second, 1);
    }
}

// ---- traces ----------------------------------------------------------------

std::vector<QString> labelsFor(std::vector<double> ts, const QString &blanksBelow10)
{
    std::vector<QString> out;
    for (double t : ts)
        out.push_back((t < 10 ? blanksBelow10 : blanksBelow10.mid(1)) + QString::number(t) + "s");
    return out;
}
// Includes the end. The steps used here are whole numbers, so adding them up brings no rounding
// error that could drop the last value.
std::vector<double> range(double from, double to, double step)
{
    std::vector<double> out;
    for (double t = from; t <= to; t += step)
        out.push_back(t);
    return out;
}

TEST_F(WaveBlocks, TimeLabelsByRecordTime)
{
    struct Case {
        bool portrait;
        double recordTime;
        std::vector<double> labels;
    };
    // Adds the record's end where the step misses it: steps of 2 reach 44 in a record of 45 s, and
    // 45 follows as the last label.
    auto with = [](std::vector<double> v, double extra) {
        v.push_back(extra);
        return v;
    };
    // The step grows with the record: 1 s up to 20 s here, 2 s at 35 and 45, and 4 s at 120. The
    // short records label 0 as well, the longer ones begin with the first step. A record of 2.25 s
    // ends with 2, without a label for its fraction.
    const std::vector<Case> cases = {
        {true, 120, range(4, 120, 4)}, {true, 45, with(range(2, 44, 2), 45)},
        {true, 20, range(1, 20, 1)},   {true, 5, range(0, 5, 1)},
        {true, 2.25, {0, 1, 2}},       {true, 35, with(range(2, 34, 2), 35)},
        {false, 10, range(1, 10, 1)},  {false, 6, range(0, 6, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recordTime);
        SetUp();
        // A low rate keeps even the record of 120 s at 480 samples; the labels depend on the time
        // alone.
        Event_Record.Sample_Rate = 4;
        Event_Record.Record_Time = c.recordTime;
        Event_Record.Extra_Samples = 0;
        Event_Record.Sample_Count = static_cast<int>(4 * c.recordTime);
        Settings_Cache.Print_VS = QStringLiteral("N");
        c.portrait ? wavesPortrait() : wavesLandscape();
        const QString pad = c.portrait ? QStringLiteral("   ") : QStringLiteral("  ");
        std::vector<QString> got;
        // A time label is told from the page's other texts by its leading blanks together with the
        // s at its end.
        for (const auto &t : texts())
            if (t.text.endsWith(QLatin1Char('s')) && t.text.startsWith(QLatin1Char(' ')))
                got.push_back(t.text);
        EXPECT_EQ(got, labelsFor(c.labels, pad));

        // each label at its tick, rounded to whole twips
        const double left = (c.portrait ? 0.01 : 0.03) * W, width = (c.portrait ? 0.82 : 0.47) * W;
        const double t = c.labels.back();
        const auto op = expectText(labelsFor({t}, pad).front());
        // The last label is checked against its tick, where an error in the scale shows most. The
        // text begins a little to the left of it: 200 twips in portrait, 0.01 W in landscape.
        const double tick = left + width * t / c.recordTime;
        if (c.portrait) {
            EXPECT_EQ(op.x, std::nearbyint(tick - 200));
            const double th =
                height(bracketed(op.text), 9, false, false); // clear of the rule at 0.74 H
            EXPECT_EQ(op.y, std::nearbyint(H * (0.7315 - th / 2 / doc().PageHeight())));
        } else {
            EXPECT_EQ(op.x, std::nearbyint(tick - 0.01 * W));
            EXPECT_NEAR(op.y, 0.95 * H, 1e-9);
        }

        // ticks every 0.5 s to the last multiple of 0.5 within the record;
        // "##.#0" never ends in ".5", so every tick is a long one
        int ticks = 0;
        for (const auto &s : segments())
            if (s.x1 == s.x2 && std::abs(s.y2 - (c.portrait ? 0.725 : 0.95) * H) < 1e-9 &&
                std::abs(s.y1 - (c.portrait ? 0.715 : 0.93) * H) < 1e-9)
                ++ticks;
        // The tick at 0 makes the extra one. A record of 2.25 s has floor(4.5) + 1 = 5: at 0, 0.5,
        // 1, 1.5 and 2 s.
        EXPECT_EQ(ticks, static_cast<int>(std::floor(c.recordTime / 0.5)) + 1);
        TearDown();
    }
}

TEST_F(WaveBlocks, PortraitTracesTriggerLineMarksAndTimes)
{
    // R peaks before the trigger, T after it; V is all zero; A holds a
    // sample of 3000 counts past its band at magnification 1
    setSample(&BackgroundEvent::Channel_R, 3, -900);
    setSample(&BackgroundEvent::Channel_R, 20, 600);
    setSample(&BackgroundEvent::Channel_T, 24, 700);
    setSample(&BackgroundEvent::Channel_A, 30, 3000);
    Event_Record.Plot_Scale_2 = 1;
    wavesPortrait();
    const LeftState state = leftState(doc());
    EXPECT_TRUE(note.isEmpty());

    const double left = 0.01 * W, width = 0.82 * W, n = 56, band = 0.1 * H;
    const auto traces = polylines();
    // An exact count, as the four traces come first and are indexed by channel below.
    ASSERT_EQ(traces.size(), 6u); // four traces, the marker and the legend
    const draw::Color colours[] = {Blue, Red, Green, 0};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const double top = (0.31 + 0.1 * c) * H;
        EXPECT_EQ(traces[c].color, colours[c]);
        ASSERT_EQ(traces[c].points.size(), 56u);
        // The trace starts on the band's centre one step before the first sample, so the 56 points
        // span the whole width from 0.01 W to 0.83 W.
        EXPECT_NEAR(traces[c].from.x(), left - width / (n - 1), 1e-6); // one step left of 0.01 W
        EXPECT_NEAR(traces[c].from.y(), top + band / 2, 1e-9);
        EXPECT_NEAR(traces[c].points.back().x(), left + width, 1e-6);
    }
    EXPECT_NEAR(traces[3].points[29].y() - 0.61 * H, 0.05 * H + 0.1 * H * 3000 / 4096, 1e-9);
    // Negative counts go up the page: 0.05 H less 0.2 H * 900 / 4096 leaves 0.0061 H below the
    // band's top.
    EXPECT_NEAR(traces[0].points[2].y() - 0.31 * H, 0.05 * H - 2 * 0.1 * H * 900 / 4096,
                1e-9); // up

    // peak marks over the drawn samples; V's at the band's top edge
    const auto m = marks();
    ASSERT_EQ(m.size(), 4u);
    // Sample numbers of the largest magnitudes, each found over the whole record, including R's at
    // 3 before the trigger. V has no sample other than 0, so its search ends with index 0.
    const int peaks[] = {3, 24, 0, 30};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Marks divide the width by n and the trace's points by n - 1, so a mark lies close to its
        // peak, within one sample step, but not exactly on it.
        EXPECT_NEAR(m[c].x, left + width * peaks[c] / n, 1e-6);
        EXPECT_EQ(m[c].radiusTwips, 50);
    }
    EXPECT_NEAR(m[2].y, 0.51 * H, 1e-9);
    EXPECT_NEAR(m[3].y, 0.61 * H + 0.05 * H + 0.1 * H * 3000 / 4096, 1e-9);

    // trigger-to-peak times: before the trigger 0, V from index 0 (also 0)
    for (const auto &[text, row] : std::vector<std::pair<QString, double>>{
             {"0 ms", 0.18}, {"1000.0 ms", 0.20}, {"0 ms", 0.22}, {"1375.0 ms", 0.24}}) {
        bool found = false;
        for (const auto &t : textsOf(text))
            if (std::abs(t.y - row * H) < 1e-9) {
                found = true;
                // The base class is named because the local width hides the member function.
                EXPECT_NEAR(t.x,
                            W * (0.415 - ServicePages::width(bracketed(text), 10, false, false) /
                                             2 / doc().PageWidth()),
                            1e-6);
            }
        EXPECT_TRUE(found) << text.toStdString() << " at " << row;
    }

    // the trigger line, dotted, at 0.5 s of 3.5
    const double xT = left + width * 0.5 / 3.5;
    bool trigger = false;
    for (const auto &s : segments())
        if (s.style == 2 && std::abs(s.x1 - xT) < 1e-9 && std::abs(s.y1 - 0.28 * H) < 1e-9 &&
            std::abs(s.y2 - 0.725 * H) < 1e-9)
            trigger = true;
    EXPECT_TRUE(trigger);

    // the vector sum after the trigger: R at 20 loses to T at 24
    const auto line = expectText(QStringLiteral("Vector Sum: 0.63"));
    EXPECT_NEAR(line.y, 0.26 * H, 1e-9);
    const auto green = segmentsIn(Lime);
    // Two triangles of three sides: the marker over the trace comes first, the legend beside the
    // text second.
    ASSERT_EQ(green.size(), 6u);
    const double xv = width * 24 / n;
    EXPECT_NEAR(green[0].x1, 0.005 * W + xv, 1e-6);
    EXPECT_NEAR(green[0].x2, 0.015 * W + xv, 1e-6);
    EXPECT_NEAR(green[1].x2, 0.01 * W + xv, 1e-6);
    EXPECT_NEAR(green[1].y2, 0.29 * H, 1e-9); // hanging from the summary's frame line
    EXPECT_NEAR(green[3].x1, 0.03 * W, 1e-9);
    EXPECT_NEAR(green[4].y2, 0.27 * H, 1e-9);

    // the state the page's chart frames are drawn with
    EXPECT_EQ(state.width, 3);
    EXPECT_EQ(state.style, 0);
    EXPECT_EQ(state.line, 0);
    EXPECT_TRUE(state.bold);
    EXPECT_EQ(state.size, 12);
    EXPECT_TRUE(findText(QStringLiteral("Waveform Analysis")));
    EXPECT_TRUE(findText(QStringLiteral("Calibration")));
}

TEST_F(WaveBlocks, VectorSumTextAndMarksBySettings)
{
    // colour off: every line black, the marker and legend too
    Settings_Cache.Color = QStringLiteral("N");
    wavesPortrait();
    for (const auto &s : segments())
        EXPECT_EQ(s.color, 0);
    EXPECT_TRUE(findText(QStringLiteral("Vector Sum: 0.63")));

    // Print_VS other than "Y": no text, marker or legend
    for (const char *vs : {"N", ""}) {
        // SetUp puts colour back on; otherwise the search for Lime would come out empty whatever
        // Print_VS says.
        SetUp();
        Settings_Cache.Print_VS = QString::fromLatin1(vs);
        wavesPortrait();
        EXPECT_TRUE(segmentsIn(Lime).empty());
        for (const auto &t : texts())
            EXPECT_FALSE(t.text.startsWith(QLatin1String("Vector Sum")));
        wavesLandscape();
        EXPECT_TRUE(segmentsIn(Lime).empty());
        for (const auto &t : texts())
            EXPECT_FALSE(t.text.startsWith(QLatin1String("Vector Sum")));
        TearDown();
    }

    // landscape: the unit in the text; with colour off the marker black and no legend
    SetUp();
    wavesLandscape();
    const auto line = expectText(QStringLiteral("Vector Sum: 0.63  in/s"));
    EXPECT_NEAR(line.x, 0.35 * W, 1e-9);
    EXPECT_NEAR(line.y, 0.28 * H, 1e-9);
    EXPECT_EQ(segmentsIn(Lime).size(), 6u);
    // Changed between two pages of the same case; the new page start refreshes the event, so the
    // next call has to draw with the new setting.
    Settings_Cache.Color = QStringLiteral("N");
    wavesLandscape();
    EXPECT_TRUE(segmentsIn(Lime).empty());
    int marker = 0;
    for (const auto &s : segments())
        if (std::abs(s.y1 - 0.545 * H) < 1e-9 || std::abs(s.y2 - 0.545 * H) < 1e-9)
            ++marker;
    EXPECT_EQ(marker, 3); // three sides, two touching 0.545 H each: a, b; b, c; c, a
}

// The landscape page differs from the portrait one in how it searches: peaks and vector sum are
// taken over the whole record, so both marks land on R's -900 at sample 3, although that lies
// before the trigger.
TEST_F(WaveBlocks, LandscapeTracesFrameScalesAndSearches)
{
    setSample(&BackgroundEvent::Channel_R, 3, -900); // before the trigger: landscape finds it
    setSample(&BackgroundEvent::Channel_R, 20, 600);
    setSample(&BackgroundEvent::Channel_T, 24, 700);
    Event_Record.Extra_Samples = 8;
    wavesLandscape();
    const LeftState state = leftState(doc());

    const double left = 0.03 * W, width = 0.47 * W, n = 56;
    const std::vector<TextRow> rows = {
        // raised from 0.53 H to end on the vector-sum mark over the panel
        {"Seismic Scale: 1.25 in/s/div.", 9, false, true, Place::FixedEnds, 0.1, 0.545},
        {"Air Scale: .00922 psi/div.", 9, false, true, Place::FixedEnds, 0.4, 0.545},
        {"Record Duration: 3.0 sec", 10, false, true, Place::Cell, 0.85, 0.1675},
    };
    expectRows(*this, rows);
    EXPECT_TRUE(findText(QStringLiteral("R")));

    // the frame, the trigger line in width 1 style 1, the border to the pulses
    const auto boxes = blockOps<draw::BoxOp>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x1, 0.03 * W, 1e-9);
    EXPECT_NEAR(boxes[0].y2, 0.95 * H, 1e-9);
    const double xT = left + width * 0.5 / 3.5;
    bool trigger = false, border = false;
    for (const auto &op : blockOps<draw::LineOp>()) {
        // The trigger line is recognised by its place alone; style and pen width are checked
        // inside, and the flag after the loop makes sure that they were checked at all.
        if (std::abs(op.x1 - xT) < 1e-9 && op.x1 == op.x2 && std::abs(op.y1 - 0.55 * H) < 1e-9) {
            trigger = true;
            EXPECT_EQ(op.state.drawStyle, 1);
            EXPECT_DOUBLE_EQ(op.state.penWidth, 5); // LineAttribute 1: five twips on paper
        }
        if (std::abs(op.x1 - 0.5 * W) < 1e-9 && op.x2 == op.x1 &&
            std::abs(op.y2 - 0.95 * H) < 1e-9) {
            border = true;
            EXPECT_DOUBLE_EQ(op.state.penWidth, 15); // LineAttribute 3 again
        }
    }
    EXPECT_TRUE(trigger);
    EXPECT_TRUE(border);

    // traces from the trace origin, vertical first segment
    const auto traces = polylines();
    ASSERT_GE(traces.size(), 4u);
    EXPECT_NEAR(traces[0].from.x(), left, 1e-9);
    EXPECT_NEAR(traces[0].from.y(), 0.55 * H + 0.05 * H, 1e-9);
    // The first point has the same x as the start, so the trace begins with a vertical stroke from
    // the band's centre; the portrait trace comes in from one step further left instead.
    EXPECT_NEAR(traces[0].points[0].x(), left, 1e-9);

    // marks: R's peak at 3, and the vector sum over all samples at 3 too
    const auto m = marks();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_NEAR(m[0].x, left + width * 3 / n, 1e-6);
    const auto green = segmentsIn(Lime);
    ASSERT_EQ(green.size(), 6u);
    EXPECT_NEAR(green[0].x1, 0.04 * W + width * 3 / n, 1e-6);
    EXPECT_NEAR(green[1].y2, 0.56 * H, 1e-9);
    EXPECT_NEAR(green[3].x1, 0.33 * W, 1e-9); // the legend beside the text

    // peak times without a unit, the air one in the air column
    const auto r = expectText(QStringLiteral("0"));
    const double th = height("(0)", 10, false, false);
    EXPECT_NEAR(r.y, H * (0.465 - th / 2 / doc().PageHeight()), 1e-6);
    EXPECT_TRUE(findText(QStringLiteral("1000.0")));
    EXPECT_FALSE(findText(QStringLiteral("1000.0 ms")));

    EXPECT_EQ(state.size, 10);
    EXPECT_FALSE(state.bold);
    EXPECT_FALSE(state.italic);
    EXPECT_EQ(state.width, 3);
    EXPECT_EQ(state.style, 0);
    EXPECT_EQ(state.line, 0);
}

TEST_F(WaveBlocks, LandscapeScaleAndDurationEdgeCases)
{
    struct Case {
        const char *name;
        std::function<void()> set;
        QString text;
    };
    const std::vector<Case> cases = {
        {"metric air step 8", [this] { useMetric(); },
         "Air Scale: " + vb::Format(0.00922 * common::KpaPerPsi, "#.#####") + " kPa/div."},
        {"acceleration", [] { Event_Record.Velocity_Unit = QStringLiteral("MG"); },
         "Seismic Scale: 1.25 mg/div."},
        {"acceleration vector sum", [] { Event_Record.Velocity_Unit = QStringLiteral("MG"); },
         "Vector Sum: 0.63  mg"},
        {"3 s with 512 before at 1024/s",
         [] {
             // Record_Time is the whole length here: 512 samples at 1024/s are 0.5 s before the
             // trigger, which leaves 2.5 s to print.
             Event_Record.Sample_Rate = 1024;
             Event_Record.Record_Time = 3;
             Event_Record.Extra_Samples = 512;
             Event_Record.Sample_Count = 2560;
         },
         "Record Duration: 2.5 sec"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set();
        wavesLandscape();
        EXPECT_TRUE(findText(c.text)) << c.text.toStdString();
        TearDown();
    }
}

TEST_F(WaveBlocks, AFlatTraceShowsNoVectorSumFrequency)
{
    namespace fx = vxfile::fixture;
    QDir().mkpath(platform::fs::Paths::workFolder());
    fx::WaveformSpec spec;
    spec.radial = spec.transverse = spec.vertical = {}; // every seismic channel stays at 0
    Current_File = dir.path() + QStringLiteral("/FLAT.VXZ");
    ASSERT_TRUE(fx::writeFile(Current_File.toStdString(),
                              fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz)));
    Summary_Only = QStringLiteral("No");
    Read_VX300_Event();
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        portrait ? wavesPortrait() : wavesLandscape();
        // The line must still be drawn once on each page, so that the checks inside the loop can't
        // pass for want of a line.
        int lines = 0;
        for (const auto &t : texts())
            if (t.text.startsWith(QLatin1String("Vector Sum: "))) {
                ++lines;
                EXPECT_FALSE(t.text.contains(QLatin1Char('@'))) << t.text.toStdString();
                EXPECT_FALSE(t.text.endsWith(QLatin1Char(' '))) << t.text.toStdString();
            }
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(WaveBlocks, HalfCycleFrequencyOfTheVectorSum)
{
    // a 2 Hz square wave on V at 16 samples per second: half cycles of 4
    for (int i = 1; i <= 56; ++i)
        Event_Record.Channel_V[i] = ((i - 1) / 4) % 2 ? -400 : 400;
    // SetUp names a VX400, for which no half cycle frequency is printed; the test needs the other
    // model to get one.
    Settings_Cache.VXType = QStringLiteral("VX300");
    wavesPortrait();
    EXPECT_TRUE(findText(QStringLiteral("Vector Sum: 0.63  @ 2.0 Hz")));
}

TEST_F(WaveBlocks, CalibrationEventMarksSitOnItsDrawnPeaks)
{
    BackgroundEvent &e = Event_Record;
    e.Event_Type = QStringLiteral("0D");
    e.Sample_Rate = 100;
    e.Record_Time = 1;
    e.Extra_Samples = 0;
    // Set apart from rate times record time on purpose: the block must draw 100 samples, and a
    // mark placed by 250 would sit at two fifths of the right distance.
    e.Sample_Count = 250; // the pulse count, not the samples drawn
    e.Cal_Pulse_Count = 250;
    e.Channel_R[50] = 800;
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        portrait ? wavesPortrait() : wavesLandscape();
        const auto traces = polylines();
        ASSERT_GE(traces.size(), 1u);
        ASSERT_EQ(traces[0].points.size(), 100u);
        const QPointF peak = traces[0].points[49];
        const double width = (portrait ? 0.82 : 0.47) * W;
        const auto m = marks();
        ASSERT_FALSE(m.empty());
        // Mark and point may differ by one sample step across but must agree in height: sample 50
        // is marked at 50 / 100 of the width, while its point lies at about 49 / 99.
        EXPECT_LE(std::abs(m[0].x - peak.x()), width / 100 + 1e-9);
        EXPECT_NEAR(m[0].y, peak.y(), 1e-9);
    }
}

TEST_F(WaveBlocks, RecordsBeyondTheArraysAreDrawnShortenedAndLogged)
{
    Event_Record.Sample_Rate = 1000;
    Event_Record.Record_Time = 151;
    Event_Record.Extra_Samples = 0;
    Event_Record.Sample_Count = 151000;
    // The highest sample number, which is itself a valid index because samples count from 1.
    // Drawing has to reach it and stop there.
    Event_Record.Channel_R[MaxBackgroundSamples] = 500;
    Settings_Cache.Print_VS = QStringLiteral("N");
    wavesLandscape();
    const auto traces = polylines();
    ASSERT_EQ(traces.size(), 4u);
    for (const auto &t : traces)
        EXPECT_EQ(t.points.size(), std::size_t(MaxBackgroundSamples));
    // One line for the page, not one for each of the four channels; it names both the record's
    // 151000 samples and the limit of 150000.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logLines[0].contains(QLatin1String("151000"))) << logLines[0].toStdString();
    EXPECT_TRUE(logLines[0].contains(QLatin1String("150000")));
    EXPECT_TRUE(reporttest::allFinite(page()));
}

TEST_F(WaveBlocks, ZeroDivisorsAndTinyRecordsCompleteThePage)
{
    struct Case {
        const char *name;
        std::function<void()> set;
    };
    const std::vector<Case> cases = {
        {"one sample",
         [] {
             Event_Record.Sample_Rate = 1;
             Event_Record.Record_Time = 1;
             Event_Record.Extra_Samples = 0;
         }},
        {"rate 0", [] { Event_Record.Sample_Rate = 0; }},
        {"record time 0", [] { Event_Record.Record_Time = 0; }},
        {"gain 0", [] { Event_Record.Gain_Setting = 0; }},
        {"plot scale 0",
         [] {
             Event_Record.Plot_Scale_1 = 0;
             Event_Record.Plot_Scale_2 = 0;
         }},
        {"half scale 0", [] { Event_Record.Half_Scale = 0; }},
        {"pulse count 0", [] { Event_Record.Cal_Pulse_Count = 0; }},
    };
    // Each case runs in both orientations, and the summary follows on the same page without a new
    // start, so the checks below cover both blocks.
    for (const auto &c : cases) {
        for (bool portrait : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (portrait ? " portrait" : " landscape"));
            SetUp();
            c.set();
            portrait ? wavesPortrait() : wavesLandscape();
            portrait ? marrowby::Draw_Summary_Portrait(module(), W, H)
                     : marrowby::Draw_Summary_Landscape(module(), W, H);
            EXPECT_TRUE(reporttest::allFinite(page()));
            if (std::string(c.name) == "one sample" || std::string(c.name) == "rate 0") {
                // One sample leaves no step to draw with, as the width is divided by n - 1, and a
                // rate of 0 gives no samples at all. The other blocks of the page are still
                // expected to finish.
                EXPECT_TRUE(segmentsIn(Blue).empty()); // no trace
                EXPECT_TRUE(marks().size() <= 1u);     // the portrait summary's air mark
            }
            TearDown();
        }
    }
}

TEST_F(WaveBlocks, TracesPumpAtLeastEvery4096Samples)
{
    Event_Record.Sample_Rate = 1024;
    Event_Record.Record_Time = 20;
    Event_Record.Extra_Samples = 0;
    Event_Record.Sample_Count = 20480;
    // Without the vector sum the four traces are the page's polylines; the marker and legend would
    // add points and spoil the total at the end.
    Settings_Cache.Print_VS = QStringLiteral("N");
    std::vector<std::size_t> drawn;
    // Notes how many trace points are on the page at that moment. It runs inside the pump
    // callback, in the middle of a trace, and so sees a polyline that is still growing.
    auto count = [&] {
        std::size_t n = 0;
        for (const auto &p : polylines())
            n += p.points.size();
        drawn.push_back(n);
    };
    for (bool portrait : {true, false}) {
        drawn.clear();
        portrait ? startPortrait() : startLandscape();
        // Set after the page start, so that pumping done there is not counted, and cleared right
        // after the block, since the lambda refers to local variables of this test.
        onPump = count;
        portrait ? marrowby::Draw_Waves_Portrait(module(), W, H, note)
                 : marrowby::Draw_Waves_Landscape(module(), W, H);
        onPump = {};
        count(); // the end of the block
        // Four traces of 20480 samples in steps of at most 4096 need at least 20 notes, the one
        // taken at the end included.
        ASSERT_GE(drawn.size(), 4u * 20480 / 4096);
        std::size_t before = 0;
        for (std::size_t d : drawn) {
            // Looks at the step from note to note, so it also catches a long stretch without
            // pumping that a mere count of calls would hide.
            EXPECT_LE(d - before, 4096u);
            before = d;
        }
        EXPECT_EQ(drawn.back(), 4u * 20480);
    }
}

TEST_F(WaveBlocks, FrenchTexts)
{
    // Chosen before the pages are drawn. Labels change with the language, while numbers and units
    // such as 0.63, sec and dBL stay as they are.
    texts::setTableLanguage(texts::Language::French);
    wavesPortrait();
    EXPECT_TRUE(findText(QStringLiteral("Analyse de la forme d'onde")));
    EXPECT_TRUE(findText(QStringLiteral("Étalonnage")));
    EXPECT_TRUE(findText(QStringLiteral("Résultante: 0.63")));
    wavesLandscape();
    EXPECT_TRUE(findText(QStringLiteral("Durée d'enregistrement: 3.0 sec")));
    summaryLandscape();
    EXPECT_TRUE(findText(QStringLiteral("Seuil: 120 dBL")));
}

TEST_F(WaveBlocks, BlocksReadBackFromThePdf)
{
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        if (portrait) {
            summaryPortrait();
            marrowby::Draw_Waves_Portrait(module(), W, H, note);
        } else {
            summaryLandscape();
            marrowby::Draw_Waves_Landscape(module(), W, H);
        }
        PDFName = dir.path() + (portrait ? QStringLiteral("/P.pdf") : QStringLiteral("/L.pdf"));
        // Writes to the path in PDFName, which therefore has to be set first. Summary and traces
        // were drawn on one page, and both must be found in the file.
        ASSERT_TRUE(Finish_Printout(module(), true).ok);
        // Runs of blanks are reduced to one, so the page's "0.63  in/s" with its two blanks is
        // searched for with one.
        const QString text =
            pagetest::poppler(QStringLiteral("pdftotext"), PDFName, {QStringLiteral("-layout")})
                .simplified();
        const QStringList phrases =
            portrait ? QStringList{"Graph: 3456",
                                   "Scaled Distance: 40.0",
                                   "Air Trigger (dBL): 120 dBL",
                                   "Waveform Analysis",
                                   "Vector Sum: 0.63",
                                   "Trigger >>> Peak",
                                   "Calibration"}
                     : QStringList{"Velocity (in/s)", "Acceleration (g's)",
                                   "Seismic Scale: 1.25 in/s/div.", "Record Duration: 3.0 sec",
                                   "Vector Sum: 0.63 in/s"};
        for (const QString &phrase : phrases)
            EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("@ .0 Hz"))) << "no half cycle, no frequency";
    }
}

// ---- calibration pulses -------------------------------------------------------

class Pulses : public WaveBlocks {
public:
    // The pulse segments, drawn point by point R T V A: channel c's are every fourth.
    std::vector<std::vector<Segment>> byChannel()
    {
        // Works on pages that hold the pulse block alone, as portrait() and landscape() below draw
        // it. A single other line ahead of the pulses would shift the remainders and mix the
        // channels.
        std::vector<std::vector<Segment>> out(4);
        const auto all = segments();
        for (std::size_t k = 0; k < all.size(); ++k)
            out[k % 4].push_back(all[k]);
        return out;
    }
    void portrait()
    {
        startPortrait();
        marrowby::Draw_CalPulse_Portrait(module(), W, H);
    }
    void landscape()
    {
        startLandscape();
        // The last argument is the left edge of the graphs, here the border at the middle of the
        // page.
        marrowby::Draw_CalPulse_Landscape(module(), W, H, 0.5 * W);
    }
    void fill(SampleArray BackgroundEvent::*channel, int value)
    {
        // Pulse points count from 1 as the samples do, so index 0 is left alone and the last index
        // is the maximum itself.
        for (int i = 1; i <= MaxBackgroundPulsePoints; ++i)
            (Event_Record.*channel)[i] = value;
    }
};

// v of the Part: a fraction of half the band.
double pulseValue(double p, double kind, double gain, bool air)
{
    // For 100 counts of kind 1000 at gain 4 this is 100 * 0.78125 * 1000 / 2 / 4096 / 25 = 0.381
    // of half the band. The air value uses neither kind nor gain.
    const double k = kind == 51200 ? 100 : 1;
    return air ? p * 0.78125 * (506.0 / 4096) / 25
               : p * 0.78125 * (kind / k) / (gain / 2) / 4096 / 25;
}

TEST_F(Pulses, ValuesClampAndPlacement)
{
    // One channel for each outcome: R on the centre, T far past the lower edge, V far past the
    // upper one, and A past the lower edge with a count that would be small on a seismic channel.
    fill(&BackgroundEvent::Preview_R, 0);
    fill(&BackgroundEvent::Preview_T, 20000);
    fill(&BackgroundEvent::Preview_V, -30000);
    fill(&BackgroundEvent::Preview_A, 1000);
    Event_Record.Preview_R[2] = 100;
    portrait();
    const auto title = expectText(QStringLiteral("Calibration"));
    EXPECT_NEAR(title.y, 0.29 * H, 1e-9);
    EXPECT_NEAR(title.x,
                W * (0.915 - width("(Calibration)", 12, true, false) / 2 / doc().PageWidth()),
                1e-6);
    const auto p = byChannel();
    const double gh = 0.1 * H, x0 = 0.835 * W, gw = 0.15 * W;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Two fewer than the pulse count of 100, so the graph ends at 98 / 100 of its width.
        ASSERT_EQ(p[c].size(), 98u);
        EXPECT_NEAR(p[c].front().x1, x0, 1e-9);
        EXPECT_NEAR(p[c].front().y1, (0.31 + 0.1 * c) * H + gh / 2, 1e-9); // from the centre
        EXPECT_NEAR(p[c].back().x2, x0 + gw * 98 / 100, 1e-6);
    }
    EXPECT_NEAR(p[0].front().y2, 0.31 * H + gh / 2, 1e-9); // 0 on the centre
    const double v = pulseValue(100, 1000, 4, false);
    // Segment 1 ends on point 2, the one that holds 100 counts.
    EXPECT_NEAR((p[0][1].y2 - 0.31 * H - gh / 2) / (v * gh / 2), 1, 1e-9);
    EXPECT_NEAR(p[1].front().y2, 0.41 * H + gh, 1e-9); // clamped to the bottom edge
    EXPECT_NEAR(p[2].front().y2, 0.51 * H, 1e-9);      // and to the top edge
    EXPECT_GT(pulseValue(1000, 0, 0, true), 3.8);      // the air sample of 1000 counts
    EXPECT_NEAR(p[3].front().y2, 0.61 * H + gh, 1e-9);

    // an acceleration record takes Sample_Kind / 100
    Event_Record.Sample_Kind = 51200;
    Event_Record.Gain_Setting = 2;
    portrait();
    const auto q = byChannel();
    EXPECT_NEAR((q[0][1].y2 - 0.31 * H - gh / 2) / (pulseValue(100, 51200, 2, false) * gh / 2), 1,
                1e-9);

    // landscape: from the band's top edge at X0, inside the frame to 0.55 W
    landscape();
    const auto l = byChannel();
    for (int c = 0; c < 4; ++c) {
        // Landscape starts from the top of the band, where portrait starts from its centre, and
        // draws no title.
        EXPECT_NEAR(l[c].front().x1, 0.5 * W, 1e-9);
        EXPECT_NEAR(l[c].front().y1, (0.55 + 0.1 * c) * H, 1e-9);
        EXPECT_NEAR(l[c].back().x2, 0.5 * W + 0.05 * W * 98 / 100, 1e-6);
    }
    EXPECT_TRUE(texts().empty());
}

TEST_F(Pulses, CountsBoundTheGraphsToTheArrays)
{
    struct Case {
        int count;
        std::size_t segments;
    };
    // The number of segments is the count less 2, but not more than 400: 403 would give 401 and is
    // cut. Counts of 2 and 0 draw none, which also keeps the step from being divided by 0.
    for (const Case c :
         {Case{400, 398}, Case{450, 400}, Case{403, 400}, Case{3, 1}, Case{2, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.count);
        Event_Record.Cal_Pulse_Count = c.count;
        portrait();
        const auto p = byChannel();
        EXPECT_EQ(p[0].size(), c.segments);
        if (c.segments > 0) {
            // The step is still the width divided by the full count, so a count of 450 ends at 400
            // / 450 of the graph and is not stretched to fill it.
            EXPECT_NEAR(p[0].back().x2, 0.835 * W + 0.15 * W * c.segments / c.count, 1e-6);
        }
        EXPECT_TRUE(findText(QStringLiteral("Calibration"))); // the title stays
    }
    // an odd gain is not rounded: 3 / 2
    Event_Record.Cal_Pulse_Count = 100;
    // Half of 3 has to stay 1.5: 50 counts then give 0.254 of half the band. Rounded to 2 the
    // divisor would make it 0.191, cut to 1 it would make it 0.381.
    Event_Record.Gain_Setting = 3;
    fill(&BackgroundEvent::Preview_R, 50);
    portrait();
    const auto p = byChannel();
    EXPECT_NEAR((p[0][0].y2 - 0.31 * H - 0.05 * H) / (pulseValue(50, 1000, 3, false) * 0.05 * H), 1,
                1e-9);
}

} // namespace
