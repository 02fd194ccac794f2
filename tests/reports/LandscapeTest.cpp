// The landscape page start and the landscape summary block: the channel
// tables and their shift, the air labels, the filter rule, and the summary's
// rows by the event's values, the filters and the page flags.
#include "ReportFixture.h"

#include "common/Units.h"
#include "platform/print/PageClashes.h"
#include "platform/print/PdfSink.h"
#include "reports/Pages.h"
#include "tests/support/NumberForm.h"

#include <numbers>

namespace reporttest {
namespace {

// Tests share one pattern: set the globals, user settings or analysis values, draw through start()
// or summary(), then search the recorded operations. W and H are filled by start(), so a helper
// that turns a fraction into a position is meaningful only after it has run. A test that draws
// again with other settings calls module->dropDocument() first, so that the page is drawn afresh
// from the new values.
class Landscape : public ReportFixture {
protected:
    // Passing false adds a page to the document already open instead of beginning a new one. W and
    // H are refreshed either way from the returned size.
    void start(bool first = true)
    {
        const auto size = reports::New_Landscape_Page(*module, true, first);
        W = size.Usable_Width;
        H = size.Usable_Height;
    }
    // Draws the page start first because the summary is laid out in the W and H that start()
    // stores. It goes in as a first page, so a repeat call in one test needs dropDocument() before
    // it.
    void summary(bool displacementPage = false, bool accelerationPage = false)
    {
        start();
        reports::Draw_Summary_Landscape(*module, W, H, displacementPage, accelerationPage);
    }
    // The recorded rectangles (outlines) whose left edge is at x (fraction).
    int rectanglesFrom(double x) const
    {
        // Filled boxes are left out so that shading cannot be counted as a table outline. The
        // tolerance is one document unit, a twentieth of a point, which absorbs rounding of x * W.
        int n = 0;
        for (const auto &b : page().boxes())
            if (!b.filled && std::abs(b.x1 - x * W) < 1)
                ++n;
        return n;
    }
    // The centre of a text, as fractions (the text measured in brackets).
    draw::TextOp expect(const QString &text) const
    {
        // A missing text records a failure but does not stop the test: the caller gets a default
        // TextOp, so position or colour checks after it may fail as well. Look at the "no text"
        // message first.
        const auto t = findText(text);
        EXPECT_TRUE(t) << "no text " << text.toStdString();
        return t.value_or(draw::TextOp{});
    }
    std::vector<QString> textList() const
    {
        std::vector<QString> out;
        for (const auto &t : texts())
            out.push_back(t.text);
        return out;
    }
    // Records no failure itself, so it also serves for checking that a text is absent. The whole
    // text must match; findPrefix is the one to use when the tail varies.
    bool has(const QString &text) const { return findText(text).has_value(); }
};

TEST_F(Landscape, LetterLandscapeDocumentWithTheLandscapeUsableSize)
{
    start();
    auto &d = doc();
    EXPECT_EQ(d.Orientation(), print::OrientationLandscape);
    // The usable area is 90% of the print width and 95% of the print height. Letter landscape is
    // 792 x 612 pt and two 1 cm margins take 56.69 pt, so the width is 735.31 x 0.9 = 661.78 and
    // the height 555.31 x 0.95 = 527.54.
    EXPECT_DOUBLE_EQ(W, d.PrintWidth() * 0.9);
    EXPECT_DOUBLE_EQ(H, d.PrintHeight() * 0.95);
    // the 661.78 x 527.54 pt on Letter landscape with 1 cm margins
    EXPECT_NEAR(W / 20, 661.78, 0.1);
    EXPECT_NEAR(H / 20, 527.54, 0.1);
    // The font state left behind by the page start matters, since whatever is drawn next inherits
    // it unless it sets its own.
    EXPECT_EQ(d.FontSize(), 11);
    EXPECT_FALSE(d.FontBold());
    EXPECT_TRUE(d.FontItalic());
    EXPECT_EQ(progress.bar, 0);
    // a second page keeps the document
    start(false);
    EXPECT_EQ(doc().pageCount(), 2);
}

TEST_F(Landscape, TablesAndHeadingsByEventTypeAndGraphs)
{
    // seismicLeft is the expected left edge of the seismic table as a fraction of W, and air says
    // whether the air table is expected beside it.
    struct Case {
        const char *type, *graphs;
        double seismicLeft;
        bool air;
    };
    // The missing air table alone does not move the seismic table: "0B" with "NNN" shifts it right
    // by 0.205, while "0A" with "SNN" also lacks the air table but stays at 0.03.
    const Case cases[] = {
        {"0B", "NNN", 0.03 + 0.205, false},
        {"0B", "NSN", 0.03, true},
        {"0A", "NNN", 0.03, true},
        {"0A", "SNN", 0.03, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.graphs);
        common::Event_Header.Event_Type = QString::fromLatin1(c.type);
        common::Settings_Cache.Graphs = QString::fromLatin1(c.graphs);
        module->dropDocument();
        start();
        // Counting outlines by left edge proves both the presence and the shift of a table. The
        // air table starts at 0.6 in the cases that have one, whatever the event type.
        EXPECT_EQ(rectanglesFrom(c.seismicLeft), 4);
        EXPECT_EQ(rectanglesFrom(0.6), c.air ? 4 : 0);
        EXPECT_EQ(has(QStringLiteral("Air")), c.air);
        EXPECT_EQ(has(QStringLiteral("Measurement")), c.air);
        EXPECT_EQ(has(QStringLiteral("dBL")), c.air);
        // "Radial" centred on its cell, shifted with the table
        const auto radial = expect(QStringLiteral("Radial"));
        const double shift = c.seismicLeft - 0.03;
        // TextWidth measures in the document's current font, so the heading's font has to be set
        // again before measuring; the page start has left another one active. For the shifted case
        // the expected position is 0.275 + 0.205 = 0.480 less half the bracketed width.
        doc().setFontSize(11);
        doc().setFontBold(true);
        doc().setFontItalic(false);
        const double half = doc().TextWidth(QStringLiteral("(Radial)")) / 2.0 / doc().PageWidth();
        EXPECT_NEAR(fracX(radial), 0.275 - half + shift, 1e-6);
    }
}

TEST_F(Landscape, AirUnitLabelByUnitsAndPsimb)
{
    struct Case {
        double velFactor;
        const char *psimb, *unit;
    };
    // A psimb of "1" wins over the velocity factor and gives "mb" in both unit systems. Otherwise
    // the factor decides, 1 for psi and 25.4 for kPa. The leading blank in " psi" and " kPa" is
    // part of the drawn text and must stay for the exact match.
    const Case cases[] = {{1, "0", " psi"}, {25.4, "0", " kPa"}, {25.4, "1", "mb"}, {1, "1", "mb"}};
    for (const auto &c : cases) {
        common::Unit_Factors.Vel_Factor = c.velFactor;
        user[QStringLiteral("psimb")] = QString::fromLatin1(c.psimb);
        module->dropDocument();
        start();
        EXPECT_TRUE(has(QString::fromLatin1(c.unit))) << c.unit;
    }
}

TEST_F(Landscape, AWeightedVx400AirLabelsAreBlueAndTheTelephoneBlack)
{
    common::Instrument_Code = QStringLiteral("VX4");
    common::Event_Header.Instrument_AWeighting = 1;
    analysis.FilterMode = true;
    common::Filter_Settings.Filter_Type = QStringLiteral("A-Weighting");
    start();
    // Colours are numbers with blue in the high byte, so 16711680 (hex FF0000) is blue and 0 is
    // black.
    for (const char *label : {"Graph / aWeighting", "dBL / dBA", "Hz", " psi"})
        EXPECT_EQ(textColour(expect(QString::fromLatin1(label))), 16711680) << label;
    EXPECT_EQ(textColour(expect(QStringLiteral("Telephone: 555-0100"))), 0);
    EXPECT_EQ(textColour(expect(QStringLiteral("Measurement"))), 0);

    // a VX300 event: no weighting row, black labels
    common::Instrument_Code = QStringLiteral("VX3");
    // Only the instrument code has changed here; the weighting flag, filter mode and filter type
    // are still set. This shows that those three are not enough without the right instrument.
    module->dropDocument();
    start();
    EXPECT_FALSE(has(QStringLiteral("Graph / aWeighting")));
    EXPECT_EQ(textColour(expect(QStringLiteral("Hz"))), 0);
}

TEST_F(Landscape, CalibrationLineOnlyWithReportCD)
{
    start();
    // The prefix search makes the absence check independent of the date that would follow the
    // caption.
    EXPECT_FALSE(findPrefix(QStringLiteral("Last Calibration")));
    EXPECT_TRUE(findPrefix(QStringLiteral("Sample Rate: 1024/sec")));
    user[QStringLiteral("ReportCD")] = QStringLiteral("1");
    module->dropDocument();
    start();
    EXPECT_TRUE(findText(QStringLiteral("Last Calibration: 01Feb21")));
}

// When the rule applies, starting the page overwrites Peak_Max and Seismic_Plot_Scale in the
// global event data. When it does not, both must come through untouched.
TEST_F(Landscape, FilterRuleSkipsAirOnlyWeightedAndNumberlessBoxes)
{
    analysis.FilterMode = true;
    analysis.LF = QStringLiteral("2.0000 in/s");
    analysis.TF = QStringLiteral("1.0000 in/s");
    analysis.VF = QStringLiteral("0.5000 in/s");
    struct Case {
        bool airOnly;
        const char *type, *lf;
        bool applied;
    };
    // The first case is the one that applies, and the others each change one thing from it. In the
    // last, a single "n/a" blocks the rule although the other two boxes still hold numbers.
    const Case cases[] = {
        {false, "Low-Pass", "2.0000 in/s", true},
        {true, "Low-Pass", "2.0000 in/s", false},
        {false, "A-Weighting", "2.0000 in/s", false},
        {false, "Low-Pass", "n/a", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Reset on every round, because an applied case overwrites these globals. The values 0.25
        // and 7 differ from the applied results 2.0 and 1, so a wrongly applied or skipped rule
        // shows up.
        common::Event_Peaks.Peak_Max = 0.25;
        common::Event_Header.Seismic_Plot_Scale = 7;
        module->Air_Only_Filter = c.airOnly;
        common::Filter_Settings.Filter_Type = QString::fromLatin1(c.type);
        analysis.LF = QString::fromLatin1(c.lf);
        module->dropDocument();
        start();
        EXPECT_EQ(common::Event_Peaks.Peak_Max, c.applied ? 2.0 : 0.25);
        EXPECT_EQ(common::Event_Header.Seismic_Plot_Scale, c.applied ? 1 : 7); // 2 < 2.5 / 1
    }
}

TEST_F(Landscape, ProgressNameLeavesOutTheVx200FolderOnAVx200SetUp)
{
    common::Current_File = QStringLiteral("/vx200/data/EV1.VXB");
    // The folder has no trailing slash, yet the expected name has no leading one: the separator
    // goes with the folder, leaving "EV1.VXB" from "/vx200/data/EV1.VXB".
    module->inputs().vx200Folder = [] { return QStringLiteral("/vx200/data"); };
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    start();
    EXPECT_EQ(progress.label, QStringLiteral("Previewing ---> EV1.VXB"));
    EXPECT_TRUE(has(QStringLiteral("File: EV1.VXB")));
}

// Summary ----------------------------------------------------------------------

TEST_F(Landscape, BlastLineByDistanceWeightAndUnits)
{
    // Distance and weight are text, as in the event details, so unusable entries such as "far" can
    // be tried too.
    struct Case {
        const char *distance, *weight;
        double velFactor;
        const char *units;
        const char *distanceText, *weightText, *scaled;
    };
    // Vel_Factor chooses the units of the printed distance and weight, while Units chooses those
    // of the scaled distance. With 1000 ft and 100 lb, "IN" gives 1000 / sqrt(100) = 100.0 and
    // "MM" gives 304.8 / sqrt(45.359) = 45.3, under the same metric texts. A distance of 0.4
    // rounds to nothing and leaves only the unit, and a negative weight is printed but yields a
    // scaled distance of 0.0 rather than a root of a negative number.
    const Case cases[] = {
        {"0", "100", 1, "IN", "Distance: N", "Wgt. Per Delay: 100 lb", "Scaled Distance: 0.0"},
        {"far", "0", 1, "IN", "Distance: N", "Wgt. Per Delay: N", "Scaled Distance: 0.0"},
        {"0.4", "100", 1, "IN", "Distance:  ft", "Wgt. Per Delay: 100 lb", "Scaled Distance: 0.0"},
        {"1000", "100", 25.4, "MM", "Distance: 305 m", "Wgt. Per Delay: 45 kg",
         "Scaled Distance: 45.3"},
        {"1000", "100", 25.4, "IN", "Distance: 305 m", "Wgt. Per Delay: 45 kg",
         "Scaled Distance: 100.0"},
        {"500", "-4", 1, "IN", "Distance: 500 ft", "Wgt. Per Delay: -4 lb", "Scaled Distance: 0.0"},
        // 1234 x 0.3048 / sqrt(56 x 0.45359237) = 74.63; 0.305 m and 0.4536 kg would give 74.7
        {"1234", "56", 25.4, "MM", "Distance: 376 m", "Wgt. Per Delay: 25 kg",
         "Scaled Distance: 74.6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.distance);
        common::Event_Details.Blast_Distance = QString::fromLatin1(c.distance);
        common::Event_Details.Charge_Weight = QString::fromLatin1(c.weight);
        common::Unit_Factors.Vel_Factor = c.velFactor;
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        module->dropDocument();
        summary();
        const auto d = expect(QString::fromLatin1(c.distanceText));
        EXPECT_NEAR(fracX(d), 0.3, 1e-9);
        EXPECT_TRUE(d.state.font.italic);
        EXPECT_NEAR(fracX(expect(QString::fromLatin1(c.weightText))), 0.43, 1e-9);
        EXPECT_NEAR(fracX(expect(QString::fromLatin1(c.scaled))), 0.58, 1e-9);
    }
}

// The firmware text is ordered as a decimal number, not as version parts: 2.29 lies below 2.3 and
// gets no GPS line.
TEST_F(Landscape, GpsLineFromFirmware23)
{
    common::Event_Header.GPS_Line = QStringLiteral("old line");
    common::Event_Header.Firmware_Text = QStringLiteral("2.29");
    summary();
    EXPECT_FALSE(has(QStringLiteral("No GPS Data")));
    EXPECT_EQ(common::Event_Header.GPS_Line, QStringLiteral("old line"));

    // From this firmware on, drawing the summary also writes the line back into the event header,
    // replacing the old text. Below it the header is left alone.
    common::Event_Header.Firmware_Text = QStringLiteral("2.3");
    module->dropDocument();
    summary();
    const auto gps = expect(QStringLiteral("No GPS Data"));
    EXPECT_EQ(gps.state.font.size, 8);
    EXPECT_EQ(common::Event_Header.GPS_Line, QStringLiteral("No GPS Data"));
}

TEST_F(Landscape, VelocityAndFrequencyRowsAndTheLegendMark)
{
    summary();
    const auto heading = expect(QStringLiteral("Velocity (in/s)"));
    EXPECT_TRUE(heading.state.font.bold);
    const auto r = expect(QStringLiteral("0.125"));
    // In the same byte order 255 is red, and 2263842 (hex 228B22) is a green. The three channel
    // values are thus told apart by colour as well as by position.
    EXPECT_EQ(textColour(r), 16711680);
    EXPECT_EQ(textColour(expect(QStringLiteral("0.063"))), 255);
    EXPECT_EQ(textColour(expect(QStringLiteral("0.250"))), 2263842);
    EXPECT_TRUE(has(QStringLiteral("40.00")));
    EXPECT_TRUE(has(QStringLiteral("Frequency (Hz)")));
    // This has to be an ASSERT, since the next line indexes the first mark and would read past an
    // empty list.
    ASSERT_EQ(page().marks().size(), 1u);
    EXPECT_NEAR(fracX(page().marks()[0].x), 0.04, 1e-9);
    EXPECT_EQ(doc().DrawWidth(), 2);

    // colour off: black values; ZoomPrint: no mark, DrawWidth as it was
    common::Settings_Cache.Color = QStringLiteral("N");
    analysis.ZoomPrint = true;
    module->dropDocument();
    // summary() is not used here because the draw width must be set between the page start and the
    // summary. Setting it to 1 makes a change to 2, the width left when the mark is drawn,
    // visible.
    start();
    doc().setDrawWidth(1);
    reports::Draw_Summary_Landscape(*module, W, H, false, false);
    EXPECT_EQ(textColour(expect(QStringLiteral("0.125"))), 0);
    EXPECT_TRUE(page().marks().empty());
    EXPECT_EQ(doc().DrawWidth(), 1);

    // acceleration events: mg in the brackets and after the trigger
    common::Velocity_Unit = QStringLiteral("MG");
    module->dropDocument();
    summary();
    EXPECT_TRUE(has(QStringLiteral("Velocity (mg)")));
    EXPECT_TRUE(findPrefix(QStringLiteral("Trigger: .02  mg")));
}

TEST_F(Landscape, DisplacementAndAccelerationWithExactConstants)
{
    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    auto &p = common::Event_Peaks;
    p.Peak_R = 0.1234;
    p.Freq_R = 10;
    p.Peak_T = 0.1234;
    // Zero frequency is the edge case for both formulas: displacement would divide by it and so
    // prints a bare "0", whereas acceleration multiplies by it and keeps its normal format.
    p.Freq_T = 0;
    summary();
    const double d = 0.1234 / (2 * std::numbers::pi * 10);
    const double g = 0.1234 * 10 * 2 * std::numbers::pi / common::GravityInPerS2;
    EXPECT_TRUE(has(vb::FormatShown(d, QStringLiteral("0.0000")))); // 0.0020
    EXPECT_TRUE(has(QStringLiteral("0.0020")));
    EXPECT_TRUE(has(vb::FormatShown(g, QStringLiteral("0.000")))); // 0.020
    EXPECT_TRUE(has(QStringLiteral("Displacement (in)")));
    EXPECT_TRUE(has(QStringLiteral("Acceleration (g's)")));
    // T at 0 Hz: displacement "0", acceleration 0.000
    EXPECT_TRUE(has(QStringLiteral("0")));
    EXPECT_TRUE(has(QStringLiteral("0.000")));

    // a Vel_Factor of 0: acceleration "0" rather than a division by zero
    common::Unit_Factors.Vel_Factor = 0;
    module->dropDocument();
    summary();
    // All drawn texts are scanned, not just the acceleration row, because an infinity or NaN could
    // surface wherever the factor is used.
    for (const auto &t : texts())
        EXPECT_FALSE(testsupport::showsNonFinite(t.text)) << t.text.toStdString();
}

TEST_F(Landscape, ComputedRowsByReportDAAndThePageFlags)
{
    struct Case {
        const char *reportDA;
        bool displacementPage, accelerationPage;
        bool displacementHeading, displacementValues, acceleration;
    };
    // The expected columns follow three rules. The displacement heading needs ReportDA or the
    // displacement page, the displacement values need ReportDA and not the displacement page, and
    // the acceleration row needs ReportDA or the acceleration page.
    const Case cases[] = {
        {"0", false, false, false, false, false}, // waveform page
        {"1", false, false, true, true, true},
        {"0", true, false, true, false, false}, // displacement page
        {"1", true, false, true, false, true},
        {"0", false, true, false, false, true}, // acceleration page
        {"1", false, true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.reportDA) + (c.displacementPage ? " D" : "") +
                     (c.accelerationPage ? " A" : ""));
        user[QStringLiteral("ReportDA")] = QString::fromLatin1(c.reportDA);
        module->dropDocument();
        summary(c.displacementPage, c.accelerationPage);
        // Heading and values are checked apart because the displacement page prints the heading
        // without these computed values. The value looked for is 0.125 / (2 pi x 40), shown as
        // 0.0005.
        EXPECT_EQ(has(QStringLiteral("Displacement (in)")), c.displacementHeading);
        // R: 0.125 in/s at 40 Hz
        EXPECT_EQ(
            has(vb::FormatShown(0.125 / (2 * std::numbers::pi * 40), QStringLiteral("0.0000"))),
            c.displacementValues);
        EXPECT_EQ(has(QStringLiteral("Acceleration (g's)")), c.acceleration);
    }
    // with the filtered row shown neither computed row is printed
    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    // ReportDA and both page flags all ask for the computed rows here, so their absence shows that
    // the filtered row takes precedence.
    analysis.FilterMode = true;
    common::Filter_Settings.Filter_Type = QStringLiteral("Low-Pass");
    module->dropDocument();
    summary(true, true);
    EXPECT_FALSE(has(QStringLiteral("Displacement (in)")));
    EXPECT_FALSE(has(QStringLiteral("Acceleration (g's)")));
}

TEST_F(Landscape, FilterRowsAndDescriptions)
{
    analysis.FilterMode = true;
    analysis.LF = QStringLiteral("0.1000 in/s");
    // One box is deliberately a bare number: it is formatted to "0.200", while a text carrying its
    // unit is printed unchanged.
    analysis.TF = QStringLiteral("0.2");
    analysis.VF = QStringLiteral("0.3000 in/s");
    auto &f = common::Filter_Settings;
    struct Case {
        const char *type;
        int high;
        double order;
        bool airOnly;
        const char *first, *second;
        double x;
        bool filteredRow;
    };
    // An upper limit of 9999 prints as ">>>>", and an order of -1 suppresses the order line.
    // "Regulation DIN" and "A-Weighting" print the bare name without limits, and the former
    // ignores its order of 4. Descriptions that concern only the air channel move to 0.6 and bring
    // no filtered row.
    const Case cases[] = {
        {"Low-Pass", 9999, 4, false, "Filtered - Low-Pass @ 5 / >>>>", "Order: 4", 0.03, true},
        {"Low-Pass", 9999, -1, false, "Filtered - Low-Pass @ 5 / >>>>", nullptr, 0.03, true},
        {"Band-Pass", 80, 2, false, "Filtered - Band-Pass @ 5 / 80", "Order: 2", 0.03, true},
        {"Regulation DIN", 9999, 4, false, "Regulation DIN", nullptr, 0.03, true},
        {"A-Weighting", 9999, -1, false, "A-Weighting", nullptr, 0.6, false},
        {"Low-Pass", 9999, 4, true, "Filtered - Low-Pass @ 5 / >>>>", "Order: 4", 0.6, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        f.Filter_Type = QString::fromLatin1(c.type);
        f.Filter_Low = 5;
        f.Filter_High = c.high;
        f.Filter_Order = c.order;
        module->Air_Only_Filter = c.airOnly;
        module->dropDocument();
        summary();
        const auto first = expect(QString::fromLatin1(c.first));
        EXPECT_NEAR(fracX(first), c.x, 1e-9);
        EXPECT_EQ(textColour(first), 255);
        // With an order line the two texts sit at 0.24 and 0.26. A lone description falls strictly
        // between those heights, so the exact values would not match it.
        if (c.second) {
            EXPECT_NEAR(fracY(first), 0.24, 1e-9);
            EXPECT_NEAR(fracY(expect(QString::fromLatin1(c.second))), 0.26, 1e-9);
        } else {
            EXPECT_LT(fracY(first), 0.26); // centred on 0.26
            EXPECT_GT(fracY(first), 0.24);
        }
        // The exact match matters: descriptions beginning "Filtered - " do not count as the row's
        // "Filtered" label, as the air-only case relies on.
        EXPECT_EQ(has(QStringLiteral("Filtered")), c.filteredRow);
        if (c.filteredRow) {
            EXPECT_TRUE(has(QStringLiteral("0.1000 in/s")));
            EXPECT_TRUE(has(QStringLiteral("0.200"))); // a plain number in "0.000"
        }
    }
    // colour off: the filter texts black
    common::Settings_Cache.Color = QStringLiteral("N");
    f.Filter_Type = QStringLiteral("Low-Pass");
    // The last loop case left this flag true, which would suppress the filtered row checked below.
    module->Air_Only_Filter = false;
    module->dropDocument();
    summary();
    EXPECT_EQ(textColour(expect(QStringLiteral("Filtered"))), 0);
}

TEST_F(Landscape, GainTriggersAndTheAirColumn)
{
    struct Case {
        const char *vxType;
        double gain;
        const char *text;
    };
    // A VX300 setting is translated before printing, 4 to 2 and 2 to 1, while the VX200's 0.5 is
    // printed as stored.
    const Case gains[] = {
        {"VX300", 4, "Gain: 2"}, {"VX300", 2, "Gain: 1"}, {"VX200", 0.5, "Gain: 0.5"}};
    for (const auto &c : gains) {
        common::Settings_Cache.VXType = QString::fromLatin1(c.vxType);
        common::Event_Header.Gain_Setting = c.gain;
        module->dropDocument();
        summary();
        EXPECT_TRUE(has(QString::fromLatin1(c.text))) << c.text;
    }
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    module->dropDocument();
    summary();
    EXPECT_TRUE(doc().FontBold()); // the air values end bold
    const auto trigger = expect(QStringLiteral("Trigger: .02  in/s"));
    // placed by the width of the stored value "0.02"
    doc().setFontSize(10);
    doc().setFontBold(false);
    doc().setFontItalic(false);
    // The trigger is centred on 0.205 and compared in document units, hence the factor W. The
    // three font calls above are needed because the summary leaves bold active, which would change
    // the measured width.
    EXPECT_NEAR(trigger.x,
                W * (0.205 - doc().TextWidth(QStringLiteral("(0.02)")) / 2.0 / doc().PageWidth()),
                1e-6);
    // Gain_Setting still holds 0.5 from the last loop round. A VX300 prints that as 1, so its
    // translation is not a plain halving.
    EXPECT_NEAR(fracX(expect(QStringLiteral("Gain: 1"))), 0.65, 1e-9);
    EXPECT_NEAR(fracX(expect(QStringLiteral("Air Trigger: 120 dBL"))), 0.85, 1e-9);
    EXPECT_TRUE(has(QStringLiteral("112"))); // dB, bold
    EXPECT_TRUE(expect(QStringLiteral("112")).state.font.bold);
    EXPECT_TRUE(has(QStringLiteral("15"))); // frequency

    // "N": as it is; "0D": no seismic trigger; Graphs "S..": no air column
    common::Event_Header.Air_Trigger = QStringLiteral("N");
    common::Event_Header.Event_Type = QStringLiteral("0D");
    module->dropDocument();
    summary();
    EXPECT_TRUE(has(QStringLiteral("Air Trigger: N")));
    // "Air Trigger: N" does not begin with "Trigger: ", so the air line cannot satisfy this prefix
    // search.
    EXPECT_FALSE(findPrefix(QStringLiteral("Trigger: ")));
    common::Settings_Cache.Graphs = QStringLiteral("SNN");
    module->dropDocument();
    summary();
    EXPECT_FALSE(findPrefix(QStringLiteral("Air Trigger")));
    EXPECT_FALSE(has(QStringLiteral("112")));
    // Without the air column the bold air values are never drawn, so the font ends plain, unlike
    // after the first summary above.
    EXPECT_FALSE(doc().FontBold());
}

// The page start and the summary read back from the PDF, in English and
// German: no text over another or over a line.
TEST_F(Landscape, SummaryTextsStandClearInEveryLanguage)
{
    // Text lengths differ by language, so a layout that fits in one can still collide in another.
    // The page is redrawn after each switch.
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(int(language));
        setLanguage(language);
        module->dropDocument();
        summary();
        const QStringList collisions =
            pdfcheck::documentClashes(doc().pages(), QString::number(int(language)));
        EXPECT_TRUE(collisions.isEmpty()) << collisions.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(Landscape, GermanTexts)
{
    setLanguage(texts::Language::German);
    // The module is rebuilt after the language switch, so nothing made under the previous language
    // is carried over. Assigning the new pointer destroys the old module.
    module = std::make_unique<reports::ReportModule>(inputs());
    summary();
    // Expected texts are looked up by caption number, so a change of wording in the language table
    // does not break the test.
    EXPECT_TRUE(findPrefix(caption(1188) + QStringLiteral(": 500 ft")));
    EXPECT_TRUE(has(caption(1191)));
    EXPECT_TRUE(has(caption(1192)));
    // Guards the checks above: if the lookup fell back to English, they could pass without any
    // German text on the page.
    EXPECT_NE(caption(1188), QStringLiteral("Distance"));
}

} // namespace
} // namespace reporttest
