// The landscape bar-graph page on recorded pages and through the PDF writer:
// the rows by Bar_Count and zoom, the Graphs flags, the peak table with its
// offset, the displacement values, the scale labels and the interval line.

#include "BarFixture.h"
#include "TraceSegments.h"

#include "common/Units.h"
#include "platform/print/PageClashes.h"
#include "platform/print/PdfSink.h"
#include "platform/vb/Format.h"
#include "reports/BarChart.h"
#include "reports/Pages.h"

#include <numbers>

namespace bartest {
namespace {

using common::Channel_Data;
using common::Event_Header;

// Prints the landscape bar page and checks the recorded boxes and texts, then the PDF made from
// them. Each test changes the global event, settings or zoom state that SetUp filled, calls
// print(), and looks up shapes at positions given as fractions of W and H. Those two are measured
// by print() itself, so bars() and centredAt() only make sense after it. A test that prints again
// calls dropDocument() first, so that page 0 is the new page; the PDF test leaves that out to
// collect two pages.
class BarLandscape : public BarPageTest {
protected:
    void print(bool first = true)
    {
        reports::Print_BarLandscape_VX300(*module, true, first);
        // The usable size is read from the document the print call has just used, so this has to
        // follow it.
        const auto size = reports::usableLandscape(*module->Report_Doc());
        W = size.Usable_Width;
        H = size.Usable_Height;
    }
    // Seismic bars: filled rectangles 0.002 W wide standing on 0.75 H.
    std::vector<draw::BoxOp> bars(double base, int pageIndex = 0) const
    {
        std::vector<draw::BoxOp> out;
        // Only solid fill, the exact bar width and the base line together single out a bar;
        // frames, ticks and other boxes fail at least one. A base of 0.75 selects the seismic
        // strip and 0.95 the air strip.
        for (const draw::BoxOp &b : page(pageIndex).boxes())
            if (b.state.fillStyle == draw::vbFSSolid &&
                std::abs((b.x2 - b.x1) - 0.002 * W) < 1e-6 && std::abs(b.y1 - base * H) < 1e-6)
                out.push_back(b);
        return out;
    }
    // Channels are filled from index 1, and touch() gets the last index written. Set Bar_Count
    // before calling, since it bounds the loop.
    void fill(common::ChannelArray &channel, int value)
    {
        for (int i = 1; i <= Event_Header.Bar_Count; ++i)
            channel[i] = value;
        Channel_Data.touch(Event_Header.Bar_Count);
    }
    // Finds a text by the centre it was placed on, not by its left edge. x0 is the sideways shift
    // of the whole peak table, added after centring.
    std::optional<draw::TextOp> centredAt(double cx, double cy, double x0 = 0) const
    {
        for (const auto &t : texts()) {
            // centredX and centredY measure the text in the document's current font, so the font
            // recorded with each text is set again first. This leaves the document in the font of
            // the last text tried.
            doc().setFontSize(t.state.font.size);
            doc().setFontBold(t.state.font.bold);
            doc().setFontItalic(t.state.font.italic);
            if (std::abs(t.x - (reports::centredX(doc(), W, cx, t.text) + x0)) < 1e-6 &&
                std::abs(t.y - reports::centredY(doc(), H, cy, t.text)) < 1e-6)
                return t;
        }
        return std::nullopt;
    }
};

// Above 174 intervals a bar stands for a block of several. 175 gives blocks of two starting at 1,
// 3, ... 175, which is 88 bars, while the printed number is 175 / 2 = 87. 350 gives blocks of
// three starting at 1, 4, ... 349, so 117 bars and 116 printed.
TEST_F(BarLandscape, RowsAndTheIntervalLineByBarCount)
{
    struct Case {
        int count;
        std::size_t bars;
        const char *line;
    };
    const Case cases[] = {
        {174, 174, "174/174"}, {175, 88, "175/87"}, {350, 117, "350/116"}, {1, 1, "1/1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        Channel_Data = common::ChannelData{};
        Event_Header.Bar_Count = c.count;
        fill(Channel_Data.Channel_R, 100);
        // The large count sits at the very last interval. With 350 the last block starts at 349,
        // so its bar reaches 5000 only if the block's maximum is taken and not its first value.
        Channel_Data.Channel_R[c.count] = 5000; // the last pair's larger value
        progress.bar = -1;
        module->dropDocument();
        print();
        const auto b = bars(0.75);
        ASSERT_EQ(b.size(), c.bars);
        EXPECT_TRUE(
            findPrefix(QStringLiteral("Bar Samples total/shown: ") + QString::fromLatin1(c.line)));
        // the last bar at 0.96 W, the largest count of its block
        EXPECT_NEAR(
            b.back().x1,
            0.03 * W + 0.93 * W * ((b.size() - 1) * reports::barStep(c.count) + 1) / c.count, 1e-6);
        // Full scale is half of the 65536 ADC counts, 32768, and fills a strip 0.2 H high; 5000
        // counts give about 0.03 H.
        EXPECT_NEAR(b.back().y2, 0.75 * H - 5000.0 / 32768 * H * 0.2, 1e-6);
        // one interval: the page start's 0 stays
        EXPECT_EQ(progress.bar == 0, c.count == 1);
    }
    // The page left from the loop is the one with a single interval, whose bar stands at 0.03 +
    // 0.93 = 0.96 of W.
    EXPECT_NEAR(bars(0.75).back().x1 / W, 0.96, 1e-9);
}

// The second flag "S" turns on the air strip, its labels and its gain line; the third makes the
// seismic bars and the vector sum red. Without air the remaining table moves right by 0.205 W.
TEST_F(BarLandscape, GraphsFlagsShiftTheTableAndChooseAirAndRed)
{
    fill(Channel_Data.Channel_R, 16384);
    fill(Channel_Data.Channel_A, 8192);
    common::Settings_Cache.Print_VS = QStringLiteral("Y");
    struct Case {
        const char *graphs;
        bool air;
        draw::Color fill;
    };
    // Each string sets one flag at a time, so an effect can be traced to its position.
    for (const Case c : {Case{"NNN", false, 0}, {".S.", true, 0}, {"..S", false, 255}}) {
        SCOPED_TRACE(c.graphs);
        common::Settings_Cache.Graphs = QString::fromLatin1(c.graphs);
        module->dropDocument();
        print();
        const auto seismic = bars(0.75);
        ASSERT_EQ(seismic.size(), 100u);
        EXPECT_EQ(seismic.front().state.fill, c.fill);
        EXPECT_NEAR(seismic.front().y2, 0.75 * H - 0.5 * 0.2 * H, 1e-6); // half scale
        EXPECT_EQ(bars(0.95).size(), c.air ? 100u : 0u);
        EXPECT_EQ(hasText(QStringLiteral("A")), c.air);
        EXPECT_EQ(hasText(QStringLiteral("136")), c.air);
        const auto gains = allWithPrefix(QStringLiteral("Gain: "));
        EXPECT_EQ(gains.size(), c.air ? 2u : 1u);
        EXPECT_NEAR(gains.front().x, 0.05 * W + (c.air ? 0 : 0.205 * W), 1e-6);
        const double x0 = c.air ? 0 : 0.205 * W;
        EXPECT_TRUE(centredAt(0.275, 0.3465, x0)) << "R velocity cell";
        EXPECT_EQ(centredAt(0.275, 0.3465, x0)->text, QStringLiteral("0.125"));
        const auto vs = textStarting(QStringLiteral("Vector Sum: "));
        ASSERT_TRUE(vs);
        EXPECT_NEAR(vs->x, 0.4 * W + x0, 1e-6);
        // 0.625 is exact in binary, so .63 pins rounding a half away from zero; rounding to even
        // would print .62.
        EXPECT_EQ(vs->text, QStringLiteral("Vector Sum: .63  in/s"));
        EXPECT_EQ(textColour(*vs), c.fill);
        EXPECT_EQ(centredAt(0.665, 0.465).has_value(), c.air); // the air "Time" label
    }
}

TEST_F(BarLandscape, HeaderTextsByUnitsDistanceAndFirmware)
{
    Event_Header.Firmware_Text = QStringLiteral("2.2");
    Event_Header.GPS_Line = QStringLiteral("kept");
    print();
    EXPECT_TRUE(hasText(QStringLiteral("Distance-Source: N")));
    EXPECT_TRUE(hasText(QStringLiteral("End Time: 10:16:40")));
    EXPECT_TRUE(hasText(QStringLiteral("Velocity (in/s)")));
    EXPECT_FALSE(hasText(QStringLiteral("No GPS Data")));
    EXPECT_EQ(Event_Header.GPS_Line, QStringLiteral("kept"));

    // Firmware 2.3 brings the GPS text where 2.2 had none. The distance is entered in feet and
    // turns metric with the velocity factor 25.4: 1000 ft is 304.8 m, printed as 305.
    Event_Header.Firmware_Text = QStringLiteral("2.3");
    common::Event_Details.Blast_Distance = QStringLiteral("1000");
    common::Unit_Factors.Vel_Factor = 25.4;
    module->dropDocument();
    print();
    EXPECT_TRUE(hasText(QStringLiteral("Distance-Source: 305 m")));
    EXPECT_TRUE(hasText(QStringLiteral("Velocity (mm/s)")));
    ASSERT_TRUE(findText(QStringLiteral("No GPS Data")));
    EXPECT_EQ(findText(QStringLiteral("No GPS Data"))->state.font.size, 8);

    common::Unit_Factors.Vel_Factor = 1;
    // With "MG" the unit text replaces in/s in the table headings and in the scale line, while the
    // value 10.0 stays because the factor is back at 1.
    common::Velocity_Unit = QStringLiteral("MG");
    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    module->dropDocument();
    print();
    EXPECT_TRUE(hasText(QStringLiteral("Velocity (mg)")));
    EXPECT_TRUE(hasText(QStringLiteral("Displacement (mg)")));
    EXPECT_TRUE(textStarting(QStringLiteral("Seismic Scale: 10.0 mg/div.")));
}

TEST_F(BarLandscape, SummaryIntervalUnitsAndAirLabels)
{
    common::Settings_Cache.Graphs = QStringLiteral("NSN");
    struct Case {
        double interval;
        const char *text;
    };
    // The unit is chosen from the number alone: 15 and 0 read as minutes, 2 as hours.
    for (const Case c : {Case{15, "Summary Interval (min): 15"},
                         {2, "Summary Interval (hr): 2"},
                         {0, "Summary Interval (min): 0"}}) {
        Event_Header.Summary_Interval = c.interval;
        module->dropDocument();
        print();
        EXPECT_TRUE(hasText(QString::fromLatin1(c.text))) << c.text;
    }
    EXPECT_TRUE(hasText(QStringLiteral("136")));
    EXPECT_TRUE(hasText(QStringLiteral("92")));
    EXPECT_TRUE(hasText(QStringLiteral("Bar Interval (sec): 2")));
    // The psimb setting swaps the air scale labels 136 and 92 for 1.26 and .01.
    user[QStringLiteral("psimb")] = QStringLiteral("1");
    module->dropDocument();
    print();
    EXPECT_TRUE(hasText(QStringLiteral("1.26")));
    EXPECT_TRUE(hasText(QStringLiteral(".01")));
}

// Displacement is P / (2 pi F) and acceleration 2 pi F P / g. The transverse channel at 0 Hz has
// no quotient: its cells show "0" and "0.000", and the vector sum is built from R and V only.
TEST_F(BarLandscape, DisplacementAndAccelerationWithAChannelAtZeroHertz)
{
    user[QStringLiteral("ReportDA")] = QStringLiteral("1");
    common::Event_Peaks.Freq_T = 0;
    print();
    const double dR = 0.125 / (2 * std::numbers::pi * 12.5), dV = 0.5 / (2 * std::numbers::pi * 40);
    // R gives 0.125 / (2 pi 12.5), about 0.0016 in. The cells are looked up with the 0.205 W shift
    // because the air columns are off here.
    EXPECT_EQ(centredAt(0.275, 0.435, 0.205 * W)->text, vb::Format(dR, QStringLiteral("0.0000")));
    EXPECT_EQ(centredAt(0.385, 0.435, 0.205 * W)->text, QStringLiteral("0"));
    EXPECT_EQ(centredAt(0.385, 0.465, 0.205 * W)->text, QStringLiteral("0.000"));
    const auto vs = textStarting(QStringLiteral("Displacement: "));
    ASSERT_TRUE(vs);
    EXPECT_EQ(vs->text, QStringLiteral("Displacement: ") +
                            vb::Format(std::sqrt(dR * dR + dV * dV), QStringLiteral("0.0000")) +
                            QStringLiteral(" in"));
    const double gR = 0.125 * 12.5 * 2 * std::numbers::pi / common::GravityInPerS2;
    EXPECT_EQ(centredAt(0.275, 0.465, 0.205 * W)->text, vb::Format(gR, QStringLiteral("0.000")));
}

// Both strips are 0.2 H high. 32768 counts reach the top exactly, so 60000 and the air value 40000
// must end at the same height and not run into the area above.
TEST_F(BarLandscape, FullScaleReachesTheStripTopAndLargerCountsAreCut)
{
    common::Settings_Cache.Graphs = QStringLiteral("NSN");
    Channel_Data.Channel_R[1] = 32768; // ADC_Counts / 2
    Channel_Data.Channel_R[2] = 60000;
    Channel_Data.Channel_A[1] = 40000;
    Event_Header.Bar_Count = 2;
    Channel_Data.touch(2);
    print();
    const auto s = bars(0.75);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].y2, 0.55 * H, 1e-6);
    EXPECT_NEAR(s[1].y2, 0.55 * H, 1e-6);
    // Channel_A[2] is not set here, yet the air strip still holds one box for each interval.
    ASSERT_EQ(bars(0.95).size(), 2u);
    EXPECT_NEAR(bars(0.95)[0].y2, 0.75 * H, 1e-6);
}

// Bounds 11 and 20 draw ten bars but count as 20 - 11 = 9 intervals, both in the printed number
// and in the spacing. Bar 11 therefore stands at 1/9 of the width and bar 20 at 10/9, beyond the
// frame.
TEST_F(BarLandscape, ZoomedRangeLabelsAndSpacing)
{
    fill(Channel_Data.Channel_R, 100);
    analysis.ZoomPrint = true;
    analysis.ZoomLPrint = QStringLiteral("11");
    analysis.ZoomRPrint = QStringLiteral("20");
    print();
    const auto b = bars(0.75);
    ASSERT_EQ(b.size(), 10u);
    EXPECT_NEAR(b.front().x1, 0.03 * W + 0.93 * W / 9, 1e-6);
    EXPECT_GT(b.back().x1, 0.97 * W); // right of the frame
    EXPECT_TRUE(findPrefix(QStringLiteral("Bar Samples total/shown: 100/9")));
    EXPECT_TRUE(hasText(QStringLiteral("BarGraph (zoom)")));
    // 10 s per interval: 10:01:50 and 10:03:20 in the long time form
    EXPECT_TRUE(hasText(vb::Format(QTime(10, 1, 50), QStringLiteral("Long Time"))));
    EXPECT_TRUE(hasText(vb::Format(QTime(10, 3, 20), QStringLiteral("Long Time"))));
    // 90 s / 3600 = 0.025 h, printed with two decimals as 00.03.
    EXPECT_TRUE(hasText(QStringLiteral("<------ 00.03------>"))); // 90 s

    // from 0: the bars start at interval 1, Bars_Shown the last number
    analysis.ZoomLPrint = QStringLiteral("0");
    analysis.ZoomRPrint = QStringLiteral("5");
    module->dropDocument();
    print();
    ASSERT_EQ(bars(0.75).size(), 5u);
    EXPECT_NEAR(bars(0.75).front().x1, 0.03 * W + 0.93 * W / 5, 1e-6);

    // equal bounds and no intervals: no bars, nothing undefined
    analysis.ZoomLPrint = analysis.ZoomRPrint = QStringLiteral("7");
    // Equal bounds leave a span of zero, by which the bar spacing would be divided; allFinite
    // checks that no infinite or undefined coordinate reached the page.
    module->dropDocument();
    print();
    EXPECT_TRUE(bars(0.75).empty());
    EXPECT_TRUE(reporttest::allFinite(page()));
    Event_Header.Bar_Count = 0;
    // The bar height is divided by half of ADC_Counts, so zero is a divisor here too. The zoom
    // from above is still on, with both bounds at 7.
    Event_Header.ADC_Counts = 0;
    Event_Header.Gain_Setting = 0;
    module->dropDocument();
    print();
    EXPECT_TRUE(reporttest::allFinite(page()));
}

TEST_F(BarLandscape, GermanTexts)
{
    setLanguage(texts::Language::German);
    common::Settings_Cache.Graphs = QStringLiteral("NSN");
    print();
    EXPECT_TRUE(hasText(QStringLiteral("Übersichtsintervall (min): 15")));
    EXPECT_TRUE(hasText(QStringLiteral("Balkenintervall (s): 2")));
    EXPECT_TRUE(textStarting(caption(1218) + QStringLiteral(": ")));
    EXPECT_TRUE(textStarting(caption(1061) + QStringLiteral(": ")));
    EXPECT_EQ(centredAt(0.665, 0.465)->text, caption(1044)); // the air time label
}

// Ticks are found as boxes without width at a fixed height. The comparison of doubles is exact and
// covers number and order, so the expected list has to be built by the same repeated addition: its
// rounding decides whether the tick at the right end is still drawn.
TEST_F(BarLandscape, TicksByRepeatedAdditionFrom430Twips)
{
    print();
    std::vector<double> xs;
    for (const draw::BoxOp &b : page().boxes())
        if (b.x1 == b.x2 && std::abs(b.y1 - 0.735 * 0.75 * H) < 1e-6)
            xs.push_back(b.x1);
    std::vector<double> expected;
    const double step = 0.93 * W / 8;
    for (double c = 0; c <= 0.93 * W; c += step)
        expected.push_back(430 + c);
    EXPECT_EQ(xs, expected);
}

// The portrait bar page read back from the PDF, in English and German: no
// text over another or over a line.
TEST_F(BarLandscape, PortraitPdfTextsStandClearInEveryLanguage)
{
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(int(language));
        setLanguage(language);
        module->dropDocument();
        // Goes past the print() helper, so W and H are not measured; the clash check needs only
        // the recorded pages.
        reports::Print_BarPortrait_VX300(*module, true, true);
        const QStringList collisions =
            pdfcheck::documentClashes(doc().pages(), QString::number(int(language)));
        EXPECT_TRUE(collisions.isEmpty()) << collisions.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(BarLandscape, PagesOfAPdfAreLetterLandscapeWithBarsInTheirStrips)
{
    common::Settings_Cache.Graphs = QStringLiteral("NSS");
    common::Settings_Cache.Color = QStringLiteral("Y");
    fill(Channel_Data.Channel_R, 16384);
    fill(Channel_Data.Channel_A, 16384);
    print(true);
    // Without dropDocument() in between, the second call adds a page to the same document.
    print(false);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bars.pdf"));
    ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
    const auto info = pdfcheck::info(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.widthPt, 792, 0.5);
    EXPECT_NEAR(info.heightPt, 612, 0.5);
    // texts in drawing order
    const QString raw = pdfcheck::rawText(pdf);
    const int title = raw.indexOf(QStringLiteral("Acme Blasting - Report"));
    const int table = raw.indexOf(QStringLiteral("Velocity (in/s)"));
    const int chart = raw.indexOf(QStringLiteral("BarGraph"));
    const int line = raw.indexOf(QStringLiteral("Bar Samples total/shown: 100/100"));
    // indexOf returns -1 for a missing text. Once the title is known to be at 0 or later, the
    // strict chain below also proves that the other three exist.
    EXPECT_GE(title, 0);
    EXPECT_LT(title, chart);
    EXPECT_LT(chart, table);
    EXPECT_LT(table, line);

    const QImage image = pdfcheck::render(pdf, 1, 72);
    ASSERT_EQ(image.width(), 792);
    // At 72 dpi a pixel is a point, or 20 twips; 566.93 twips, 1 cm, is the margin between the
    // paper's edge and the usable area.
    const auto px = [](double twips) { return 566.93 / 20 + twips / 20; };
    // red seismic bars between 0.65 H and 0.75 H (half scale), black air bars
    // between 0.85 H and 0.95 H; nothing red elsewhere below the table
    int redIn = 0, redOut = 0, darkAir = 0;
    // The scan stays just inside the frame and starts below the table, so the red vector sum text
    // is not counted. The colour limits and the 2 pixels of slack allow for smoothed edges.
    for (int y = int(px(0.55 * H)); y < int(px(0.96 * H)); ++y)
        for (int x = int(px(0.031 * W)); x < int(px(0.969 * W)); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool red = c.red() > 150 && c.green() < 120 && c.blue() < 120;
            if (red)
                ++((y >= px(0.65 * H) - 2 && y <= px(0.75 * H) + 2) ? redIn : redOut);
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80 && y > px(0.86 * H) &&
                y < px(0.94 * H))
                ++darkAir;
        }
    EXPECT_GT(redIn, 100);
    EXPECT_EQ(redOut, 0);
    EXPECT_GT(darkAir, 50);
    // no rendered page is blank
    for (int p = 1; p <= 2; ++p) {
        // At 36 dpi the page is 396 by 306 pixels, so 500 dark ones are about 0.4 percent of it.
        const QImage img = pdfcheck::render(pdf, p, 36);
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 128)
                    ++dark;
        EXPECT_GT(dark, 500) << "page " << p;
    }
}

} // namespace
} // namespace bartest
