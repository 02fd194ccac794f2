// The portrait summary block: its texts, positions and numbers.
#include "ReportFixture.h"

#include "common/Units.h"
#include "platform/vb/Format.h"
#include "reports/Pages.h"
#include "reports/SummaryValues.h"

#include <cmath>

namespace reporttest {
namespace {

// Checks the portrait summary block against exact texts, positions and colours. A test changes the
// shared event, settings and unit records, the per-user switches or the analysis view, draws the
// block alone on a blank page and looks its texts up by content or prefix. The module reads its
// switches, view and language through the fixture, so changes made after set-up still reach it.
// Looped cases redraw on a new document and must set each value they depend on, since the records
// keep what the case before left. A derived fixture adds the filtered view and its samples.
class Summary : public ReportFixture {
protected:
    // Opening the page gives W and H their values, so it must come before the block is drawn with
    // them.
    void draw()
    {
        openBlankPage();
        reports::Draw_Summary_Portrait(*module, W, H);
    }
    // A missing text is reported, but an empty one is returned, so the checks that follow go on
    // without reading an empty optional.
    draw::TextOp expectText(const QString &text) const
    {
        const auto t = findText(text);
        EXPECT_TRUE(t.has_value()) << "no text " << text.toStdString();
        return t.value_or(draw::TextOp{});
    }
    // Takes the whole text, not a prefix, and positions as fractions of W and H. Rows without a
    // colour of their own are expected in black, 0.
    void expectAt(const QString &text, double x, double y, draw::Color colour = 0) const
    {
        SCOPED_TRACE(text.toStdString());
        const auto t = expectText(text);
        EXPECT_NEAR(t.x, x * W, 1e-6);
        EXPECT_NEAR(t.y, y * H, 1e-6);
        EXPECT_EQ(textColour(t), colour);
    }
    // The recorded text starting with prefix, or "" when there is none.
    QString textWith(const QString &prefix) const
    {
        const auto t = findPrefix(prefix);
        return t ? t->text : QString();
    }
    std::vector<draw::MarkOp> marks() const { return page().marks(); }
};

TEST_F(Summary, DefaultEventTextsPositionsAndColours)
{
    draw();
    // These numbers hold blue in the high byte and red in the low one: 16711680 is FF0000 in
    // hexadecimal, yet blue.
    const draw::Color blue = 16711680, red = 255, green = 2263842;
    expectAt("Graph: VX3-10421", 0.65, 0.077);
    expectAt("Radial: 0.125 in/s @ 40 Hz", 0.05, 0.18, blue);
    expectAt("Transverse: 0.063 in/s @ 25 Hz", 0.05, 0.20, red);
    expectAt("Vertical: 0.250 in/s @ 64 Hz", 0.05, 0.22, green);
    expectAt("Air: 112 dBL @ 15Hz / .00120psi", 0.05, 0.24);
    expectAt("Air Scale: .07373 psi/div.", 0.51, 0.18);
    expectAt("Seismic Scale: 2.5 in/s/div.", 0.51, 0.20);
    expectAt("Air Trigger: 120 dBL", 0.51, 0.22);
    expectAt("Seismic Trigger: .02 in/s", 0.51, 0.24);
    expectAt("Wgt. Per Delay: 100 lb", 0.81, 0.18);
    expectAt("Distance: 500 ft", 0.81, 0.20);
    // 500 ft / sqrt(100 lb) = 50.0.
    expectAt("Scaled Distance: 50.0", 0.81, 0.22);
    // This line needs the switch ReportCD, which is "0" unless a test sets it. The weighting mark
    // below needs a VX4 instrument.
    EXPECT_FALSE(findPrefix(QStringLiteral("Last Calibration")));
    EXPECT_FALSE(findPrefix(QStringLiteral("Graph / ")));

    // the record facts follow the instrument line, one line each
    auto &d = doc();
    // TextHeight measures in the document's current font, so the font of these lines must be set
    // before the line steps can be worked out.
    d.setFontSize(10);
    d.setFontBold(false);
    const auto graph = expectText(QStringLiteral("Graph: VX3-10421"));
    // Record time less the extra samples: 3 - 256 / 1024 = 2.75 s.
    const auto duration = expectText(QStringLiteral("Record Duration: 2.75 sec"));
    const auto rate = expectText(QStringLiteral("Sample Rate: 1024/sec"));
    EXPECT_EQ(duration.x, graph.x);
    EXPECT_EQ(rate.x, graph.x);
    EXPECT_NEAR(duration.y, graph.y + d.TextHeight(graph.text), 1e-6);
    EXPECT_NEAR(rate.y, duration.y + d.TextHeight(duration.text), 1e-6);

    // headings, 11 pt bold, centred on their columns by the page-width rule
    d.setFontSize(11);
    d.setFontBold(true);
    const struct {
        const char *text;
        double centre;
    } headings[] = {{"Amplitudes / Frequencies", 0.17},
                    {"Trigger >>> Peak", 0.415},
                    {"Scales / Triggers", 0.65},
                    {"Charge / Distance", 0.895}};
    for (const auto &h : headings) {
        const auto t = expectText(QString::fromLatin1(h.text));
        EXPECT_NEAR(t.x, reports::centredX(d, W, h.centre, t.text), 1e-6) << h.text;
        EXPECT_NEAR(t.y, 0.15 * H, 1e-6);
        EXPECT_TRUE(t.state.font.bold);
        EXPECT_EQ(t.state.font.size, 11);
    }

    // the column rules and the four legend marks
    const auto lines = page().lines();
    // The column rules must be the first three lines recorded; further lines may follow. The
    // assertion also keeps the loop from reading past the end of a shorter list.
    ASSERT_GE(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lines[i].x1, (std::array{0.33, 0.5, 0.8}[i]) * W, 1e-6);
        EXPECT_NEAR(lines[i].y1, 0.14 * H, 1e-6);
        EXPECT_NEAR(lines[i].y2, 0.28 * H, 1e-6);
    }
    const auto m = marks();
    // One mark for each row from Radial to Air, placed just left of the texts, which start at 0.05
    // W.
    ASSERT_EQ(m.size(), 4u);
    const double rows[] = {0.18, 0.20, 0.22, 0.24};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m[i].x, 0.04 * W, 1e-6);
        EXPECT_NEAR(m[i].y, rows[i] * H, 1e-6);
        EXPECT_EQ(m[i].radiusTwips, 50);
    }
    EXPECT_EQ(progress.bar, 20);
    // The block must leave black as the current colour although it wrote coloured rows, or
    // whatever is drawn next would take on the last colour.
    EXPECT_EQ(d.ForeColor(), 0);
}

TEST_F(Summary, ChargeDistanceAndScaledDistanceInBothUnitSystems)
{
    // In metric units 100 lb is 45.36 kg and 500 ft is 152.4 m, so the scaled distance is 152.4 /
    // sqrt(45.36) = 22.6. A zero shows as N. A charge of zero or less gives 0.0 instead of a
    // division by zero or the root of a negative number. A charge of 0.3 leaves the number blank
    // in the weight line, but still counts in the scaled distance: 300 / sqrt(0.3) = 547.7.
    struct Case {
        const char *charge, *distance, *units;
        double velFactor;
        QString weight, dist, scaled;
        double exact;
    } cases[] = {
        {"100", "500", "IN", 1, "Wgt. Per Delay: 100 lb", "Distance: 500 ft",
         "Scaled Distance: 50.0", 50.0},
        {"100", "500", "MM", 25.4, "Wgt. Per Delay: 45 kg", "Distance: 152 m",
         "Scaled Distance: 22.6",
         500 * common::MetresPerFoot / std::sqrt(100 * common::KgPerPound)},
        // the scaled distance follows Units, the two lines above Vel_Factor
        {"100", "500", "MM", 1, "Wgt. Per Delay: 100 lb", "Distance: 500 ft",
         "Scaled Distance: 22.6",
         500 * common::MetresPerFoot / std::sqrt(100 * common::KgPerPound)},
        {"0", "0", "IN", 1, "Wgt. Per Delay: N", "Distance: N", "Scaled Distance: 0.0", 0},
        {"-5", "500", "IN", 1, "Wgt. Per Delay: -5 lb", "Distance: 500 ft", "Scaled Distance: 0.0",
         0},
        {"0.3", "300", "IN", 1, "Wgt. Per Delay:  lb", "Distance: 300 ft", "Scaled Distance: 547.7",
         300 / std::sqrt(0.3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.charge) + " " + c.distance + " " + c.units);
        common::Event_Details.Charge_Weight = QString::fromLatin1(c.charge);
        common::Event_Details.Blast_Distance = QString::fromLatin1(c.distance);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        common::Unit_Factors.Vel_Factor = c.velFactor;
        // Compares the value before it is rounded for display. The tolerance is relative, but is
        // never below 1e-9, so the cases that expect 0 can still be compared.
        EXPECT_NEAR(reports::scaledDistance(common::Settings_Cache.Units), c.exact,
                    1e-9 * std::max(1.0, c.exact));
        draw();
        EXPECT_EQ(textWith(QStringLiteral("Wgt. Per Delay")), c.weight);
        EXPECT_EQ(textWith(QStringLiteral("Distance")), c.dist);
        EXPECT_EQ(textWith(QStringLiteral("Scaled Distance")), c.scaled);
    }
}

TEST_F(Summary, RecordFactsAndTheirGuards)
{
    // The duration is the record time less extra samples / rate: 10 - 1024 / 2048 = 9.5 s. With a
    // rate of 0 it shows 0, not the full record time.
    struct Case {
        double recordTime, sampleRate;
        int extra;
        bool reportCd;
        QStringList lines; // after the instrument line
    } cases[] = {
        {3, 1024, 256, false, {"Record Duration: 2.75 sec", "Sample Rate: 1024/sec"}},
        {3,
         1024,
         256,
         true,
         {"Last Calibration: 01Feb21", "Record Duration: 2.75 sec", "Sample Rate: 1024/sec"}},
        {10, 2048, 1024, false, {"Record Duration: 9.5 sec", "Sample Rate: 2048/sec"}},
        {3,
         0,
         256,
         false,
         {"Record Duration: 0 sec", "Sample Rate: 0/sec"}}, // no rate: no division
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        common::Event_Header.Record_Time = c.recordTime;
        common::Event_Header.Sample_Rate = c.sampleRate;
        common::Event_Header.Extra_Samples = c.extra;
        // The module asks for the switch through a function that reads this map, so no new module
        // is needed.
        user[QStringLiteral("ReportCD")] = c.reportCd ? QStringLiteral("1") : QStringLiteral("0");
        draw();
        const auto all = texts();
        // From the instrument line the loop walks the texts in the order they were drawn. Each
        // expected line must be the very next one, so a calibration line that should be absent
        // would fail the first comparison.
        auto graph = std::find_if(all.begin(), all.end(), [](const draw::TextOp &t) {
            return t.text.startsWith(QStringLiteral("Graph:"));
        });
        ASSERT_NE(graph, all.end());
        for (const auto &line : c.lines) {
            ++graph;
            ASSERT_NE(graph, all.end());
            EXPECT_EQ(graph->text, line);
        }
    }
}

TEST_F(Summary, AccelerationEventsShowMgOnTheSeismicValuesOnly)
{
    // The stored unit is in capitals, but the texts show "mg". The scale is 51200 / 4 / 100 =
    // 128.0; charge and air values keep their units.
    common::Velocity_Unit = QStringLiteral("MG");
    common::Event_Header.Sample_Kind = 51200;
    draw();
    EXPECT_EQ(textWith(QStringLiteral("Radial")), QStringLiteral("Radial: 0.125 mg @ 40 Hz"));
    EXPECT_EQ(textWith(QStringLiteral("Vertical")), QStringLiteral("Vertical: 0.250 mg @ 64 Hz"));
    EXPECT_EQ(textWith(QStringLiteral("Seismic Scale")),
              QStringLiteral("Seismic Scale: 128.0 mg/div."));
    EXPECT_EQ(textWith(QStringLiteral("Seismic Trigger")),
              QStringLiteral("Seismic Trigger: .02 mg"));
    EXPECT_EQ(textWith(QStringLiteral("Wgt.")), QStringLiteral("Wgt. Per Delay: 100 lb"));
    EXPECT_EQ(textWith(QStringLiteral("Air Scale")), QStringLiteral("Air Scale: .07373 psi/div."));
}

TEST_F(Summary, AirValuesByUnitsAndPsimb)
{
    // closed forms with the exact factors
    const QString mbPeak = vb::Format(0.0012 * common::MbarPerPsi, QStringLiteral("#.00##"));
    const QString kpaPeak = vb::Format(0.0012 * common::KpaPerPsi, QStringLiteral("#.00##"));
    // 120 dB is 2e-7 x 10^6 = 0.2 mb. The value is rounded to seven decimals before it is
    // formatted, so the power's floating-point remainder cannot reach the text.
    const QString mbTrigger =
        vb::Format(std::round(2e-7 * std::pow(10.0, 120.0 / 20) * 1e7) / 1e7, "#.00##");
    // The expected texts are built with the same formatter as the page, so two of them are also
    // pinned to literal values.
    EXPECT_EQ(mbPeak, QStringLiteral(".0827"));
    EXPECT_EQ(mbTrigger, QStringLiteral(".20"));
    // The switch psimb turns peak, scale and trigger to millibars: .07373 psi gives 5.0835 mb.
    // Without it, peak and scale follow the units, and the trigger stays in dB even in metric. The
    // scales come from a table and not from a division, as .07373 / 64 would be .00115 and not
    // .00116. A plot scale the table lacks writes no scale line, which textWith returns as "".
    struct Case {
        const char *units;
        double velFactor, airPlotScale;
        bool psimb;
        QString air, scale, trigger;
    } cases[] = {
        {"IN", 1, 1, true, "Air: 112 dBL @ 15Hz / " + mbPeak + "mb", "Air Scale: 5.0835mb/div.",
         "Air Trigger: " + mbTrigger + "mb"},
        {"IN", 1, 32, false, "Air: 112 dBL @ 15Hz / .00120psi", "Air Scale: .0023 psi/div.",
         "Air Trigger: 120 dBL"},
        {"MM", 25.4, 32, false, "Air: 112 dBL @ 15Hz / " + kpaPeak + "kPa",
         "Air Scale: " + vb::Format(0.0023 * common::KpaPerPsi, "#.#####") + " kPa/div.",
         "Air Trigger: 120 dBL"},
        {"IN", 1, 64, false, "Air: 112 dBL @ 15Hz / .00120psi", "Air Scale: .00116 psi/div.",
         "Air Trigger: 120 dBL"},
        {"IN", 1, 3, false, "Air: 112 dBL @ 15Hz / .00120psi", "",
         "Air Trigger: 120 dBL"}, // off the table
    };
    EXPECT_EQ(vb::Format(0.0023 * common::KpaPerPsi, "#.#####"), QStringLiteral(".01586"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale.toStdString());
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        common::Unit_Factors.Vel_Factor = c.velFactor;
        common::Event_Header.Air_Plot_Scale = c.airPlotScale;
        user[QStringLiteral("psimb")] = c.psimb ? QStringLiteral("1") : QStringLiteral("0");
        draw();
        EXPECT_EQ(textWith(QStringLiteral("Air:")), c.air);
        EXPECT_EQ(textWith(QStringLiteral("Air Scale")), c.scale);
        EXPECT_EQ(textWith(QStringLiteral("Air Trigger")), c.trigger);
    }

    // A trigger that is not a number is written as stored, spaces included, even when millibars
    // are asked for. The second space after the colon belongs to the value.
    common::Event_Header.Air_Trigger = QStringLiteral(" N ");
    user[QStringLiteral("psimb")] = QStringLiteral("1");
    draw();
    EXPECT_EQ(textWith(QStringLiteral("Air Trigger")), QStringLiteral("Air Trigger:  N "));
}

TEST_F(Summary, HiddenAirLeavesOutEveryAirItem)
{
    // An S as the first letter of Graphs hides the air items, and so does event type 0B. Type 0D
    // instead drops the seismic trigger and leaves air alone. The two rules are independent, so
    // SSS with 0D loses both.
    struct Case {
        const char *graphs, *type;
        bool airShown, seismicTrigger;
    } cases[] = {
        {"NNN", "0A", true, true},  {"SNN", "0A", false, true},  {"NNN", "0B", false, true},
        {"NNN", "0D", true, false}, {"SSS", "0D", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.graphs) + " " + c.type);
        common::Settings_Cache.Graphs = QString::fromLatin1(c.graphs);
        common::Event_Header.Event_Type = QString::fromLatin1(c.type);
        draw();
        for (const char *air : {"Air:", "Air Scale", "Air Trigger"})
            EXPECT_EQ(findPrefix(QString::fromLatin1(air)).has_value(), c.airShown) << air;
        // The air row's legend mark goes with its texts, which leaves three.
        EXPECT_EQ(marks().size(), c.airShown ? 4u : 3u);
        EXPECT_EQ(findPrefix(QStringLiteral("Seismic Trigger")).has_value(), c.seismicTrigger);
        EXPECT_TRUE(findPrefix(QStringLiteral("Vertical: ")));
        EXPECT_TRUE(findPrefix(QStringLiteral("Seismic Scale")));
    }
}

TEST_F(Summary, ZoomPrintLeavesOutTheLegendMarks)
{
    analysis.ZoomPrint = true;
    draw();
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(findPrefix(QStringLiteral("Radial: ")));
    EXPECT_TRUE(findPrefix(QStringLiteral("Air: ")));
}

TEST_F(Summary, ColourOffWritesTheRowsBlack)
{
    // A value other than Y, here "x", turns colour off just as "N" does.
    for (const char *color : {"N", "x"}) {
        common::Settings_Cache.Color = QString::fromLatin1(color);
        draw();
        for (const auto &t : texts())
            EXPECT_EQ(textColour(t), 0) << color << " " << t.text.toStdString();
    }
}

// The summary with the filtered view on. The base set-up has to come first, because it loads the
// known event and the samples are written into that record afterwards. The four box texts stand
// for what the analysis view shows; the block takes its amplitudes from them and its frequencies
// from the channel samples.
class FilteredSummary : public Summary {
protected:
    void SetUp() override
    {
        Summary::SetUp();
        analysis.FilterMode = true;
        analysis.LF = QStringLiteral("0.1234 in/s");
        analysis.TF = QStringLiteral("0.0456 in/s");
        analysis.VF = QStringLiteral("0.2000 in/s");
        analysis.AF = QStringLiteral("95.2 dBA");
        // a half cycle of 8 samples on R (1024 / 16 = 64 Hz), 5 on V, none on T
        for (int i = 100; i < 108; ++i)
            common::Channel_Data.Channel_R[i] = 300;
        for (int i = 200; i < 205; ++i)
            common::Channel_Data.Channel_V[i] = -500;
        // The value lies beyond the last sample written, 204.
        common::Channel_Data.touch(300);
    }
};

TEST_F(FilteredSummary, RowsFromTheBoxesWithFrequenciesOfTheFilteredSamples)
{
    auto &f = common::Filter_Settings;
    f.Filter_Type = QStringLiteral("Band-Pass");
    f.Filter_Low = 10;
    // An upper limit of 9999 is written as >>>> in the description.
    f.Filter_High = 9999;
    f.Filter_Order = 4;
    draw();
    ASSERT_TRUE(findText(QStringLiteral("Filtered Amp. / Freq.")));
    EXPECT_FALSE(findText(QStringLiteral("Amplitudes / Frequencies")));
    expectAt("Radial: 0.1234 in/s @ 64.0 Hz", 0.05, 0.18, 16711680);
    // Channel T holds no half cycle, so its frequency is 0, which the format ##.0 writes as ".0".
    expectAt("Transverse: 0.0456 in/s @ .0 Hz", 0.05, 0.20, 255);
    expectAt("Vertical: 0.2000 in/s @ " + vb::Format(1024.0 / 10, "##.0") + " Hz", 0.05, 0.22,
             2263842);
    expectAt("Filtered - Band-Pass @ 10 / >>>>", 0.03, 0.29, 255);
    expectAt("Order: 4", 0.7, 0.29, 255);
    // With a band-pass filter the air row keeps its unfiltered text and stays black; the text in
    // the AF box is not used.
    EXPECT_EQ(textWith(QStringLiteral("Air:")), QStringLiteral("Air: 112 dBL @ 15Hz / .00120psi"));
    EXPECT_EQ(textColour(*findText(QStringLiteral("Air: 112 dBL @ 15Hz / .00120psi"))), 0);
}

TEST_F(FilteredSummary, FilterDescriptionLines)
{
    // An order of -1 means no order line. The DIN and A-Weighting filters show their name alone,
    // without limits, and DIN leaves out its order even when it is set to 3.
    struct Case {
        const char *type;
        int low, high;
        double order;
        QString line1, line2;
    } cases[] = {
        {"Low-Pass", 1, 100, -1, "Filtered - Low-Pass @ 1 / 100", ""},
        {"High-Pass", 5, 9999, 2, "Filtered - High-Pass @ 5 / >>>>", "Order: 2"},
        {"German Regulation DIN", 1, 80, 3, "German Regulation DIN", ""},
        {"A-Weighting", 1, 9999, -1, "A-Weighting", ""},
        {"a-weighting", 1, 9999, -1, "Filtered - a-weighting @ 1 / >>>>", ""}, // exact case only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        common::Filter_Settings = {c.low, c.high, QString::fromLatin1(c.type), c.order};
        draw();
        // Both flags start false and are set only by a text at the right place. An empty second
        // line must therefore still be recorded as an empty text at 0.7 W; drawing nothing there
        // would fail the case.
        bool one = false, two = false;
        for (const auto &t : texts()) {
            if (std::abs(t.y - 0.29 * H) > 1e-6)
                continue;
            EXPECT_EQ(textColour(t), 255);
            if (std::abs(t.x - 0.03 * W) < 1e-6)
                one = (t.text == c.line1);
            if (std::abs(t.x - 0.7 * W) < 1e-6)
                two = (t.text == c.line2);
        }
        EXPECT_TRUE(one && two);
    }
}

TEST_F(FilteredSummary, AWeightingWritesTheAirBoxInRed)
{
    common::Filter_Settings.Filter_Type = QStringLiteral("A-Weighting");
    draw();
    // Under A-Weighting the air row is the AF box's text as it stands, with no frequency or
    // pressure after it.
    expectAt("Air: 95.2 dBA", 0.05, 0.24, 255);
    EXPECT_EQ(marks().size(), 4u);
    EXPECT_EQ(doc().ForeColor(), 0);
}

TEST_F(Summary, InstrumentWeightingMarkOnlyForVx4WithWeightingOne)
{
    // The weighting must equal 1 exactly, as 1.5 gives no mark, and the instrument must be a VX4.
    struct Case {
        const char *code;
        double weighting;
        bool mark;
    } cases[] = {{"VX4", 1, true}, {"VX3", 1, false}, {"VX4", 0, false}, {"VX4", 1.5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        common::Instrument_Code = QString::fromLatin1(c.code);
        common::Event_Header.Instrument_AWeighting = c.weighting;
        draw();
        const auto t = findText(QStringLiteral("Graph / aWeighting"));
        // Stops the test on a mismatch; the checks below run only in the case that expects the
        // mark.
        ASSERT_EQ(t.has_value(), c.mark);
        if (t) {
            EXPECT_EQ(textColour(*t), 16711680);
            EXPECT_NEAR(t->x, 0.51 * W, 1e-6);
            EXPECT_NEAR(t->y, 0.26 * H, 1e-6);
        }
    }
}

TEST_F(Summary, SeismicScaleDivisorGainAndPlotScale)
{
    // The scale is 1000 / gain / 100 / plot scale x velocity factor: 1000 / 4 / 100 / 0.5 x 25.4 =
    // 127.0. A VX200 divides by a further 5.12, so 2.5 becomes 0.49. When gain or plot scale is
    // zero the value is a bare 0 without decimals.
    struct Case {
        const char *vxType;
        double gain, plotScale, velFactor;
        QString text;
    } cases[] = {
        {"VX300", 4, 1, 1, "Seismic Scale: 2.5 in/s/div."},
        {"VX200", 4, 1, 1, "Seismic Scale: " + vb::Format(2.5 / 5.12, "0.0#") + " in/s/div."},
        {"VX300", 2, 8, 1,
         "Seismic Scale: " + vb::Format(1000.0 / 2 / 100 / 8, "0.0#") + " in/s/div."},
        {"VX300", 4, 0.5, 25.4, "Seismic Scale: 127.0 mm/s/div."},
        {"VX300", 0, 1, 1, "Seismic Scale: 0 in/s/div."}, // no gain: no division
        {"VX300", 4, 0, 1, "Seismic Scale: 0 in/s/div."},
    };
    EXPECT_EQ(vb::Format(2.5 / 5.12, "0.0#"), QStringLiteral("0.49"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        common::Settings_Cache.VXType = QString::fromLatin1(c.vxType);
        common::Event_Header.Gain_Setting = c.gain;
        common::Event_Header.Seismic_Plot_Scale = c.plotScale;
        common::Unit_Factors.Vel_Factor = c.velFactor;
        draw();
        EXPECT_EQ(textWith(QStringLiteral("Seismic Scale")), c.text);
    }
}

TEST_F(Summary, EventReadFromAFileDrawsItsSummary)
{
    fx::WaveformSpec spec;
    spec.recordSeconds = 3;
    // Weight and distance are stored in hundredths: 10000 is 100 lb and 50000 is 500 ft, which
    // again gives 50.0.
    spec.details.weightHundredths = 10000;
    spec.details.distanceHundredths = 50000;
    // The event from the set-up shows the same three texts, so the read result has to be checked
    // before they can count for the file.
    ASSERT_EQ(loadEvent(fx::makeWaveform(spec)), common::ReadOk);
    draw();
    EXPECT_TRUE(findText(QStringLiteral("Graph: VX3-10421")));
    EXPECT_TRUE(findText(QStringLiteral("Sample Rate: 1024/sec")));
    EXPECT_TRUE(findText(QStringLiteral("Scaled Distance: 50.0")));
}

TEST_F(Summary, GermanCaptions)
{
    // The module looks texts up through the fixture's current language, so it can be switched
    // after the module is made. Number format and units do not change with it, but the "div." of
    // the scale line is a caption and does.
    setLanguage(texts::Language::German);
    draw();
    for (int n : {1190, 1191, 1195, 1196})
        EXPECT_TRUE(findText(caption(n))) << n;
    EXPECT_TRUE(findText(caption(1129) + QStringLiteral(": 100 lb")));
    EXPECT_TRUE(findText(caption(1218) + QStringLiteral(": 2.5 in/s/") + caption(1225)));
    EXPECT_TRUE(findPrefix(caption(1192) + QStringLiteral(": 0.125 in/s @ 40 Hz")));
}

} // namespace
} // namespace reporttest
