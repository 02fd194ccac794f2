// The summary block of the portrait bar-graph page.

#include "reports/BarChart.h"
#include "reports/Pages.h"

#include "common/Units.h"
#include "platform/vb/Format.h"
#include "tests/reports/BarFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace reports;

// Draws only the summary block on a blank portrait page and checks its texts, positions, colours
// and the font state it leaves behind. The input is the global event, unit and settings data that
// SetUp fills and each test then alters; draw() opens a new page every time, so it can be repeated
// within one test. Lines are looked up either by their text or by their height in the left column,
// which also shows when a place is empty. One test also compares the peak displacement and
// acceleration functions with closed formulas.
class BarSummaryTest : public bartest::BarPageTest {
protected:
    void draw()
    {
        // startPage() has to come first, as it sets the W and H that are passed on.
        startPage();
        Draw_Bar_Summary_Portrait(*module, W, H);
    }
    // The text at the left column's line n, or "" when none is there.
    QString leftLine(double y) const
    {
        for (const draw::TextOp &t : page().texts())
            if (std::abs(t.x - 0.04 * W) < 1e-6 && std::abs(t.y - y * H) < 1e-6)
                return t.text;
        // An empty result compares equal to QString(), which is how the tests assert that a line
        // was left out.
        return {};
    }
    void expectAt(const QString &text, double x, double y) const
    {
        // The whole expected text serves as the prefix, so a drawn text with something appended is
        // still found and then fails the comparison below. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        const auto t = textStarting(text);
        ASSERT_TRUE(t) << text.toStdString();
        EXPECT_EQ(t->text, text);
        EXPECT_NEAR(t->x, x * W, 1e-6) << text.toStdString();
        EXPECT_NEAR(t->y, y * H, 1e-6) << text.toStdString();
    }
};

// The left column starts at 0.18 H in steps of 0.02 H. The air line's place at 0.24 H stays empty
// when air is off, and the vector sum does not move up into it.
TEST_F(BarSummaryTest, EnglishInchesWithoutTheOptionalLines)
{
    draw();
    // The event lasts 1000 s, and 1000 / 3600 = 0.278 h prints as 00.28.
    expectAt(QStringLiteral("End Time: 10:16:40 (00.28 hr)"), 0.65,
             0.077); // clear of the event line's descenders
    expectAt(QStringLiteral("Graph: BA12345"), 0.65, 0.095);
    EXPECT_FALSE(textStarting(QStringLiteral("Last Calibration")));
    expectAt(QStringLiteral("Radial: 0.125 in/s @ 12.5 Hz (10:03:05)"), 0.04, 0.18);
    expectAt(QStringLiteral("Transverse: 0.250 in/s @ 20 Hz (10:04:10)"), 0.04, 0.20);
    expectAt(QStringLiteral("Vertical: 0.500 in/s @ 40 Hz (10:05:15)"), 0.04, 0.22);
    EXPECT_EQ(leftLine(0.24), QString()); // no air line with "NNN"
    expectAt(QStringLiteral("Vector Sum: .63  in/s"), 0.04, 0.26);
    expectAt(QStringLiteral("Summary Interval (min): 15"), 0.55, 0.195);
    expectAt(QStringLiteral("Bar Interval (sec): 2"), 0.55, 0.21);
    expectAt(QStringLiteral("Distance-Source: N"), 0.55, 0.225);
    expectAt(QStringLiteral("Sample Rate: 1024/sec"), 0.55, 0.24);
    expectAt(QStringLiteral("Seismic Scale: 10.0 in/s/div."), 0.55, 0.255);
    EXPECT_FALSE(textStarting(QStringLiteral("Displacement")));
    // The block changes size, weight and colour while drawing; whatever is drawn next relies on
    // finding 11 point, not bold and black again.
    EXPECT_EQ(module->Report_Doc()->FontSize(), 11);
    EXPECT_FALSE(module->Report_Doc()->FontBold());
    EXPECT_EQ(module->Report_Doc()->ForeColor(), 0u);

    const auto heading = textStarting(QStringLiteral("Amplitudes / Frequencies"));
    ASSERT_TRUE(heading);
    EXPECT_DOUBLE_EQ(heading->y, 0.15 * H);
    print::PageDoc &d = *module->Report_Doc();
    d.setFontSize(heading->fontSize); // measured in the font it was drawn in
    d.setFontBold(heading->state.font.bold);
    EXPECT_DOUBLE_EQ(heading->x, centredX(d, W, 0.25, heading->text));
    EXPECT_TRUE(textStarting(QStringLiteral("BarGraph")));
}

// Two more lines have to fit, so the column starts higher, at 0.165 H, with the tighter step
// 0.0155 H. Places are fixed by number: 3 is air, 4 the vector sum, 5 and 6 the added lines, and
// an absent one leaves its gap.
TEST_F(BarSummaryTest, DisplacementAndAccelerationMoveTheColumnUp)
{
    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    user[QStringLiteral("ReportCD")] = QStringLiteral("1");
    common::Settings_Cache.Print_VS = QStringLiteral("N");
    draw();
    const auto line = [](int n) { return 0.165 + n * 0.0155; };
    EXPECT_TRUE(leftLine(line(0)).startsWith(QStringLiteral("Radial: ")));
    EXPECT_TRUE(leftLine(line(2)).startsWith(QStringLiteral("Vertical: ")));
    EXPECT_EQ(leftLine(line(4)), QString()); // Print_VS "N": the place stays empty
    EXPECT_TRUE(leftLine(line(5)).startsWith(QStringLiteral("Displacement (Peak): ")));
    EXPECT_TRUE(leftLine(line(6)).startsWith(QStringLiteral("Acceleration (Peak): ")));
    expectAt(QStringLiteral("Last Calibration: 01Jun26"), 0.65, 0.115);
}

// Closed forms with the exact constants: displacement P / (2 pi F) summed
// as a vector, acceleration 2 pi F P over g = 9.80665 m/s^2 in inches.
TEST_F(BarSummaryTest, DisplacementAndAccelerationAgainstClosedForms)
{
    // A reference to the global peaks, so the values set here are also what draw() prints further
    // down.
    auto &p = common::Event_Peaks;
    p.Peak_R = 1.0;
    p.Freq_R = 100;
    p.Peak_T = 0.5;
    p.Freq_T = 0; // no frequency: nothing to the displacement, nothing to the acceleration
    p.Peak_V = 0.3;
    p.Freq_V = 1;
    const double pi = std::numbers::pi, g = 9.80665 / 0.0254;
    const double dR = 1.0 / (2 * pi * 100), dV = 0.3 / (2 * pi * 1);
    const double displacement = std::sqrt(dR * dR + dV * dV);
    // Acceleration is the largest channel, here R, and not a vector sum. Adding V as a vector
    // would change the result by only about 5 parts in a million, which the 1e-9 tolerance still
    // catches.
    const double acceleration = 2 * pi * 100 * 1.0 / g;
    EXPECT_NEAR(peakDisplacement(p, 1), displacement, 1e-9 * displacement);
    EXPECT_NEAR(peakAccelerationG(p), acceleration, 1e-9 * acceleration);
    EXPECT_NEAR(peakDisplacement(p, common::MmPerInch), displacement * 25.4,
                1e-9 * displacement * 25.4);

    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    draw();
    // V dominates: dR is 0.0016 and dV 0.0477, together 0.0478 in.
    EXPECT_EQ(leftLine(0.165 + 5 * 0.0155), QStringLiteral("Displacement (Peak): 0.0478 in"));
    EXPECT_EQ(leftLine(0.165 + 6 * 0.0155),
              QStringLiteral("Acceleration (Peak): 1.627 g's")); // 386.4 gives 1.626

    // With all peaks and frequencies at zero both functions return exactly 0, without dividing by
    // the frequency.
    p = {};
    EXPECT_EQ(peakAccelerationG(p), 0);
    EXPECT_EQ(peakDisplacement(p, 1), 0);
}

TEST_F(BarSummaryTest, SummaryIntervalUnits)
{
    // The unit does not follow from a simple limit: 10, 15 and 60 are minutes, but 2 and also 24,
    // which lies between them, are hours. Zero counts as minutes.
    struct Case {
        double interval;
        const char *text;
    } cases[] = {{15, "Summary Interval (min): 15"}, {10, "Summary Interval (min): 10"},
                 {60, "Summary Interval (min): 60"}, {0, "Summary Interval (min): 0"},
                 {2, "Summary Interval (hr): 2"},    {24, "Summary Interval (hr): 24"}};
    for (const Case &c : cases) {
        common::Event_Header.Summary_Interval = c.interval;
        draw();
        EXPECT_TRUE(hasText(QString::fromLatin1(c.text))) << c.text;
    }
}

TEST_F(BarSummaryTest, MetricUnitsDistanceAndAir)
{
    // The velocity factor scales the peaks and the scale line alike: 0.125 in/s becomes 3.175
    // mm/s, and 10 in/s per division becomes 254.0.
    common::Unit_Factors.Vel_Factor = common::MmPerInch;
    common::Settings_Cache.Units = QStringLiteral("MM");
    common::Settings_Cache.Graphs = QStringLiteral("NSS");
    common::Event_Details.Blast_Distance = QStringLiteral("1000");
    draw();
    EXPECT_TRUE(hasText(QStringLiteral("Radial: 3.175 mm/s @ 12.5 Hz (10:03:05)")));
    EXPECT_TRUE(hasText(QStringLiteral("Distance-Source: 305 m")));
    EXPECT_TRUE(hasText(QStringLiteral("Seismic Scale: 254.0 mm/s/div.")));
    // The pressure is stored in psi; 0.0029 psi is about 0.02 kPa. The format has no fixed digit
    // before the point, so no leading zero is printed.
    const QString kPa = vb::Format(0.0029 * common::KpaPerPsi, QStringLiteral("#.00##"));
    EXPECT_EQ(leftLine(0.24),
              QStringLiteral("Air: 120 dBL @ 8Hz / ") + kPa + QStringLiteral("kPa (10:06:20)"));
    const auto vs = textStarting(QStringLiteral("Vector Sum"));
    ASSERT_TRUE(vs);
    EXPECT_EQ(vs->state.text.value_or(0), 255u); // third Graphs flag "S"
    EXPECT_EQ(module->Report_Doc()->ForeColor(), 0u);

    // Units is still "MM" here, yet the distance returns to feet: it follows the velocity factor.
    // The psimb setting makes the air line show mb instead of kPa.
    common::Unit_Factors.Vel_Factor = 1;
    user[QStringLiteral("psimb")] = QStringLiteral("1");
    draw();
    EXPECT_TRUE(hasText(QStringLiteral("Distance-Source: 1000 ft")));
    const QString mb = vb::Format(0.0029 * common::MbarPerPsi, QStringLiteral("#.00##"));
    EXPECT_EQ(leftLine(0.24),
              QStringLiteral("Air: 120 dBL @ 8Hz / ") + mb + QStringLiteral("mb (10:06:20)"));
}

TEST_F(BarSummaryTest, ColoursAccelerationUnitsAndADurationAcrossMidnight)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    common::Velocity_Unit = QStringLiteral("MG");
    auto &h = common::Event_Header;
    h.Event_Time = QStringLiteral("23:00:00");
    h.End_Time = QStringLiteral("01:00:00");
    // The end date is needed for the duration: from 23:00 to 01:00 the times alone would give
    // minus 22 hours, with the next day it is 2.
    h.End_Date = bartest::eventDate(17, 12, 2026);
    draw();
    EXPECT_TRUE(hasText(QStringLiteral("End Time: 01:00:00 (02.00 hr)")));
    const auto radial = textStarting(QStringLiteral("Radial"));
    const auto vertical = textStarting(QStringLiteral("Vertical"));
    ASSERT_TRUE(radial && vertical);
    EXPECT_EQ(radial->text, QStringLiteral("Radial: 0.125 mg @ 12.5 Hz (10:03:05)"));
    // Colours hold red in the lowest byte, so 16711680, 0xFF0000, is blue; 2263842, 0x228B22, is a
    // green. The vector sum stays black, as the third Graphs flag is not set.
    EXPECT_EQ(radial->state.text.value_or(0), 16711680u);
    EXPECT_EQ(vertical->state.text.value_or(0), 2263842u);
    EXPECT_EQ(textStarting(QStringLiteral("Vector Sum"))->state.text.value_or(0), 0u);
    EXPECT_TRUE(hasText(QStringLiteral("Seismic Scale: 10.0 mg/div.")));
}

TEST_F(BarSummaryTest, GermanTexts)
{
    setLanguage(texts::Language::German);
    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    draw();
    EXPECT_TRUE(hasText(QStringLiteral("Übersichtsintervall (min): 15")));
    EXPECT_TRUE(hasText(QStringLiteral("Balkenintervall (s): 2")));
    // The channel name and the decimal point are the same as in English; only the captions around
    // them change.
    EXPECT_TRUE(textStarting(QStringLiteral("Radial: 0.125 in/s")));
    EXPECT_TRUE(textStarting(QStringLiteral("Schwingweg (Spitze): ")));
    EXPECT_TRUE(textStarting(QStringLiteral("Endzeit: 10:16:40")));
}

TEST_F(BarSummaryTest, ZeroScalesAndAnUnreadableTimePrintNoQuotients)
{
    auto &h = common::Event_Header;
    // A gain of zero gives a printed scale of 0.0 instead of a quotient. An end time that cannot
    // be read is printed as it stands, without the hours in brackets.
    h.Gain_Setting = 0;
    h.End_Time = QStringLiteral("--:--");
    draw();
    EXPECT_TRUE(hasText(QStringLiteral("Seismic Scale: 0.0 in/s/div.")));
    EXPECT_TRUE(hasText(QStringLiteral("End Time: --:--")));
}

} // namespace
