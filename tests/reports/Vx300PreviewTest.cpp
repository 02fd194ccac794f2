// The portrait VX300 waveform preview on a recording: the page function
// drawn on a document without margins, as the preview window draws it, from
// events of the fixture builder read by the VX300 reader and a standards
// file of the test's own. Positions in page units (100 x 100 over the
// sheet) or in the trace band's 12000 x 14190 units.

#include "tests/reports/ReportFixture.h"
#include "tests/reports/StandardsFile.h"

#include "reports/StandardsChart.h"
#include "reports/scaled/PreviewPages.h"
#include "reports/scaled/Vx200Pages.h"
#include "reports/scaled/Vx200PortraitPage.h"
#include "reports/scaled/Vx300Model.h"

#include "common/Units.h"
#include "support/DialogCheck.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vx300previewtest {
namespace {

using namespace reporttest;
namespace fx = vxfile::fixture;

// Both grids span the whole sheet, so a trace unit is not the same length across as down, and each
// length has to be converted along its own axis. Trace y 7095 is page y 50, for example.
constexpr double TraceW = 12000, TraceH = 14190;

// The tests work on shared state: loadEvent fills the common:: globals, a test may then change
// them, and redrawn() draws whatever they hold. Settings are set before the event is loaded,
// changes to the event after it.
class Vx300Preview : public ReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because module belongs to the base fixture and is
        // dereferenced below.
        ReportFixture::SetUp();
        // Colour is off unless a test sets "Y" itself before it draws.
        common::Settings_Cache.Color = QStringLiteral("N");
        dbPath = dir.filePath(QStringLiteral("KRPBOMI.mdb"));
        module->inputs().standardsDbPath = dbPath;
        // One standard with one curve. A curve row holds the standard's number, the frequency in
        // Hz and the amplitude, so {1, 10, 1} is the point 10 Hz, 1 of standard 1.
        writeStandards(dbPath, {{1, "USBM RI 8507", "USBM Appendix B"}},
                       {{1, {{1, 1, 0.1}, {1, 10, 1}, {1, 100, 2}}}});
    }

    // Reads `spec`'s event, then draws the page.
    const draw::RecordingSurface &drawn(const fx::WaveformSpec &spec)
    {
        // EXPECT and not ASSERT, because an ASSERT returns without a value and so compiles only in
        // a void function. A failed load is reported, but the drawing goes on.
        EXPECT_EQ(loadEvent(fx::makeWaveform(spec)), 0);
        return redrawn();
    }
    // Draws the page of the event in memory.
    const draw::RecordingSurface &redrawn()
    {
        // The new sheet destroys the former one, so a page reference returned by an earlier call
        // must not be used after this. Helpers read the current sheet and need one drawing before
        // them.
        sheet = std::make_unique<print::PrintPreview5>();
        const reports::RunResult r = reports::Preview_Portrait_VX300(*module, *sheet);
        // The error text is added to the failure, so a run that stops without a page tells its
        // reason.
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        return sheet->page(0);
    }
    // Recorded positions are in twips; this gives them as a percentage of the sheet's width, so
    // half the width is 50 whatever the sheet measures.
    double pageX(double twips) const { return twips * 100 / sheet->PrintWidth(); }
    double pageY(double twips) const { return twips * 100 / sheet->PrintHeight(); }
    double traceX(double twips) const { return twips * TraceW / sheet->PrintWidth(); }
    double traceY(double twips) const { return twips * TraceH / sheet->PrintHeight(); }

    // Keeps the order of drawing. The match is on the start of the text, so "Distance" does not
    // find "Scaled Distance: 20.0", and "Transverse (" tells the chart caption from the
    // "Transverse: " peak line.
    std::vector<draw::TextOp> drawnTexts(const QString &prefix) const
    {
        std::vector<draw::TextOp> out;
        for (const auto &t : sheet->page(0).texts())
            if (t.text.startsWith(prefix))
                out.push_back(t);
        return out;
    }
    std::optional<draw::TextOp> drawnText(const QString &prefix) const
    {
        // More than one match fails the test but still returns the first, so a prefix used here
        // must be unique on the page. No match is no failure: callers that dereference the result
        // rely on the text being there.
        const auto all = drawnTexts(prefix);
        EXPECT_LE(all.size(), 1u) << prefix.toStdString();
        if (all.empty())
            return std::nullopt;
        return all.front();
    }
    QString textOf(const QString &prefix) const
    {
        const auto t = drawnText(prefix);
        // A missing text gives an empty string, which then fails the comparison with the expected
        // words instead of ending the test.
        return t ? t->text : QString();
    }

    // Declared before the other members, so it is destroyed after them; the directory goes with
    // the standards file in it.
    QTemporaryDir dir;
    QString dbPath;
    std::unique_ptr<print::PrintPreview5> sheet;
};

// ---- Text blocks ---------------------------------------------------------------

TEST_F(Vx300Preview, UnitsFollowTheVelocityFactorAndMgTheAcceleration)
{
    struct Case {
        const char *units;
        int sampleKind;
        const char *velocity, *air, *weight, *distance;
    };
    // The event holds 126 lb and 305 ft. Under "MM" these become 126 x 0.45359 = 57.15 kg and 305
    // x 0.3048 = 92.96 m, but an acceleration event keeps pounds, feet and psi even under "MM".
    const Case cases[] = {
        {"IN", 1000, " in/s", " psi", "Wgt. Per Delay: 126.0 lb", "Distance: 305.0 ft"},
        {"MM", 1000, " mm/s", " kPa", "Wgt. Per Delay: 57.15 kg", "Distance: 92.96 m"},
        // The reader shows acceleration unconverted: factor 1.
        {"MM", 51200, " mg", " psi", "Wgt. Per Delay: 126.0 lb", "Distance: 305.0 ft"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units + std::to_string(c.sampleKind));
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::WaveformSpec spec;
        spec.sampleKind = c.sampleKind;
        drawn(spec);
        // Read after drawing, since the factor depends on the units and on the kind of event just
        // loaded.
        const double vf = common::Unit_Factors.Vel_Factor;
        const QString velocity = QString::fromLatin1(c.velocity);
        const QString radial = textOf(QStringLiteral("Radial: "));
        // Checks the line up to " @ " only; what follows the peak is left open here.
        EXPECT_TRUE(radial.startsWith(QStringLiteral("Radial: ") +
                                      QString::number(vf * common::Event_Peaks.Peak_R, 'f', 2) +
                                      velocity + QStringLiteral(" @ ")))
            << radial.toStdString();
        // Only the unit at the end is checked here; the number in the line is compared with the
        // computed scale further down.
        EXPECT_TRUE(
            textOf(QStringLiteral("Seismic Scale: ")).endsWith(velocity + QStringLiteral("/div.")));
        EXPECT_TRUE(textOf(QStringLiteral("Air Scale: "))
                        .endsWith(QString::fromLatin1(c.air) + QStringLiteral("/div.")));
        EXPECT_EQ(textOf(QStringLiteral("Wgt. Per Delay")), QString::fromLatin1(c.weight));
        EXPECT_EQ(textOf(QStringLiteral("Distance")), QString::fromLatin1(c.distance));
        // The air peak in the air unit with the exact factor.
        const QString air = textOf(QStringLiteral("Air: "));
        // A factor of 1 stands for both the "IN" case and the acceleration case, and both show
        // psi; any other factor means kPa.
        const double airFactor = vf == 1 ? 1 : common::KpaPerPsi;
        // From "Air: a / b psi" the first section leaves "b psi" and the second "b".
        const QString value = air.section(QStringLiteral(" / "), 1).section(QLatin1Char(' '), 0, 0);
        // The tolerance is half a unit of the fifth decimal with a little room for binary
        // rounding.
        EXPECT_NEAR(value.toDouble(), airFactor * common::Event_Peaks.Air_Peak, 5.01e-6)
            << air.toStdString();
        EXPECT_TRUE(air.endsWith(QString::fromLatin1(c.air)));
        // The seismic scale: Vel_Factor x Sample_Kind / gain / 100 / plot scale.
        const auto &h = common::Event_Header;
        // Starting with the double vf keeps the whole chain in floating point. With factor 1, kind
        // 1000, gain 2 and plot scale 1 it gives 1000 / 2 / 100 = 5 per division.
        const double scale = vf * h.Sample_Kind / h.Gain_Setting / 100 / h.Seismic_Plot_Scale;
        // Word 2, counted from 0, is the number in "Seismic Scale: 5.00 in/s/div.". The tolerance
        // is half a unit of its second decimal.
        EXPECT_NEAR(
            textOf(QStringLiteral("Seismic Scale: ")).section(QLatin1Char(' '), 2, 2).toDouble(),
            scale, 0.005);
        // The chart captions take the same unit.
        EXPECT_TRUE(drawnText(QStringLiteral("Transverse (")).has_value());
        EXPECT_EQ(textOf(QStringLiteral("Transverse (")),
                  QStringLiteral("Transverse (") + velocity + QLatin1Char(')'));
    }
}

TEST_F(Vx300Preview, DetailsLinesWithTheirSizesAndNoItalic)
{
    struct Case {
        QString details;
        std::vector<std::pair<QString, double>> rows; // text, size
    };
    // The first three lines take the captions Company, Location and Operator at size 12. The
    // fourth starts the notes at size 9, and the notes end after three lines, so "g" and "h" of
    // the last case are not drawn.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("Acme\r\nPit 3"), {{"Company: Acme", 12}, {"Location: Pit 3", 12}}},
        {QStringLiteral("Acme\r\nPit 3\r\nJo"),
         {{"Company: Acme", 12}, {"Location: Pit 3", 12}, {"Operator: Jo", 12}}},
        {QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh"),
         {{"Company: a", 12},
          {"Location: b", 12},
          {"Operator: c", 12},
          {"Notes: d", 9},
          {"e", 9},
          {"f", 9}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.details.toStdString());
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        // Set after loading, so that the case's text and not the event's own is drawn.
        common::Event_Details.Details_Text = c.details;
        redrawn();
        std::vector<draw::TextOp> shown;
        // The block is picked by place and not by text, so an unexpected extra line is caught too:
        // the left margin at x 2, from row 7 down to just above 16.
        for (const auto &t : sheet->page(0).texts())
            if (std::abs(pageX(t.x) - 2) < 1e-6 && pageY(t.y) >= 7 && pageY(t.y) < 16)
                shown.push_back(t);
        // ASSERT, because the loop below indexes c.rows by the number of texts found.
        ASSERT_EQ(shown.size(), c.rows.size());
        double y = 0;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].text, c.rows[k].first);
            EXPECT_EQ(shown[k].fontSize, c.rows[k].second);
            EXPECT_TRUE(shown[k].state.font.bold);
            EXPECT_FALSE(shown[k].state.font.italic); // not the telephone line's
            // Each line must stand lower than the one before it. With y starting at 0 the first
            // passes as well.
            EXPECT_GT(pageY(shown[k].y), y);
            y = pageY(shown[k].y);
        }
        if (!shown.empty()) {
            EXPECT_NEAR(pageY(shown.front().y), 7, 1e-6);
        }
        // With no details the next rows are not italic either.
        EXPECT_FALSE(drawnText(QStringLiteral("Graph: "))->state.font.italic);
    }
}

TEST_F(Vx300Preview, ChargeDistanceAndScaledDistance)
{
    struct Case {
        const char *charge, *distance, *units;
        const char *weightText, *distanceText, *scaled;
    };
    // The stored values are pounds and feet whatever the units. 100 / sqrt(25) = 20.0. Zero charge
    // or zero distance gives "N" in its own line and 0.0 as the scaled distance, while a negative
    // charge has no square root and gives "N/A". The zero distance line has no colon.
    const Case cases[] = {
        {"25", "100", "IN", "Wgt. Per Delay: 25.0 lb", "Distance: 100.0 ft",
         "Scaled Distance: 20.0"},
        // 30.48 m / sqrt(11.33981 kg)
        {"25", "100", "MM", "Wgt. Per Delay: 11.34 kg", "Distance: 30.48 m",
         "Scaled Distance: 9.05"},
        {"0", "100", "IN", "Wgt. Per Delay: N", "Distance: 100.0 ft", "Scaled Distance: 0.0"},
        {"25", "0", "IN", "Wgt. Per Delay: 25.0 lb", "Distance N", "Scaled Distance: 0.0"},
        {"-4", "100", "IN", "Wgt. Per Delay: -4.0 lb", "Distance: 100.0 ft",
         "Scaled Distance: N/A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.charge) + " " + c.distance + " " + c.units);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        // Replaces the 126 lb of the loaded event, so it has to follow loadEvent.
        common::Event_Details.Charge_Weight = QString::fromLatin1(c.charge);
        common::Event_Details.Blast_Distance = QString::fromLatin1(c.distance);
        redrawn();
        EXPECT_EQ(textOf(QStringLiteral("Wgt. Per Delay")), QString::fromLatin1(c.weightText));
        EXPECT_EQ(textOf(QStringLiteral("Distance")), QString::fromLatin1(c.distanceText));
        EXPECT_EQ(textOf(QStringLiteral("Scaled Distance")), QString::fromLatin1(c.scaled));
        // The line keeps its place whichever of the texts it shows.
        EXPECT_NEAR(pageX(drawnText(QStringLiteral("Scaled Distance"))->x), 79, 1e-6);
    }
}

TEST_F(Vx300Preview, AirScalesOfTheTableInPsiAndExactKpa)
{
    struct Case {
        double scale;
        const char *psi, *kpa; // nullptr: no air-scale line
    };
    // The kPa texts follow from the rounded psi texts and not from finer values: .0023 x 6.894757
    // = .01586 and .07373 x 6.894757 = .50835. The zero before the point is left out. A scale that
    // is not in the table, such as 5, has no line at all.
    const Case cases[] = {{32, ".0023", ".01586"}, {16, ".00461", ".03178"},
                          {8, ".00922", ".06357"}, {4, ".01843", ".12707"},
                          {2, ".03686", ".25414"}, {1, ".07373", ".50835"},
                          {5, nullptr, nullptr}};
    for (const char *units : {"IN", "MM"}) {
        common::Settings_Cache.Units = QString::fromLatin1(units);
        // One load for each unit is enough, because the cases change only Air_Plot_Scale and draw
        // again.
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(units) + " " + std::to_string(c.scale));
            common::Event_Header.Air_Plot_Scale = c.scale;
            redrawn();
            const char *value = std::string(units) == "IN" ? c.psi : c.kpa;
            if (!value) {
                EXPECT_FALSE(drawnText(QStringLiteral("Air Scale")).has_value());
                continue;
            }
            const QString unit =
                std::string(units) == "IN" ? QStringLiteral(" psi") : QStringLiteral(" kPa");
            EXPECT_EQ(textOf(QStringLiteral("Air Scale")), QStringLiteral("Air Scale: ") +
                                                               QString::fromLatin1(value) + unit +
                                                               QStringLiteral("/div."));
        }
    }
}

TEST_F(Vx300Preview, EventBlockTriggersHeadingAndNumbers)
{
    fx::WaveformSpec spec;
    spec.recordSeconds = 5; // Record_Time 5.25 with 256 samples before the trigger
    drawn(spec);
    EXPECT_NEAR(common::Event_Header.Record_Time, 5.25, 1e-9);
    // The duration shown leaves out the quarter second before the trigger: 5, although Record_Time
    // is 5.25.
    EXPECT_EQ(textOf(QStringLiteral("Record Duration")), QStringLiteral("Record Duration: 5 sec"));
    EXPECT_EQ(textOf(QStringLiteral("Sample Rate")), QStringLiteral("Sample Rate:1024/sec"));
    EXPECT_NEAR(pageY(drawnText(QStringLiteral("Graph: "))->y), 9, 1e-6);
    EXPECT_TRUE(drawnText(QStringLiteral("Amplitudes / Frequencies")).has_value());

    struct Trigger {
        const char *stored, *shown;
    };
    // A stored "N" gets no unit even with blanks around it, and those blanks are printed as
    // stored. A number gets " dBL".
    for (const Trigger &t : {Trigger{"N", "Air Trigger: N"}, Trigger{" N ", "Air Trigger:  N "},
                             Trigger{"120", "Air Trigger: 120 dBL"}}) {
        common::Event_Header.Air_Trigger = QString::fromLatin1(t.stored);
        redrawn();
        EXPECT_EQ(textOf(QStringLiteral("Air Trigger")), QString::fromLatin1(t.shown));
    }
    // The number is read from the leading digits as a decimal: zeros in front drop out, "-A" ends
    // it, and a text without leading digits counts as 0.
    for (const auto &[stored, shown] :
         {std::pair{"0042", "Event # 42"}, std::pair{"012-A", "Event # 12"},
          std::pair{"X", "Event # 0"}}) {
        common::Event_Header.Event_Number = QString::fromLatin1(stored);
        redrawn();
        // The event line is found by the date it begins with. drawnTexts is used because other
        // texts may begin with the date too; the first one drawn is taken.
        const QString line = drawnTexts(common::Event_Header.Event_Date).front().text;
        EXPECT_TRUE(line.endsWith(QString::fromLatin1(shown))) << line.toStdString();
    }
    analysis.FilterMode = true;
    redrawn();
    EXPECT_TRUE(drawnText(QStringLiteral("Filtered Amp. / Freq.")).has_value());
    EXPECT_FALSE(drawnText(QStringLiteral("Amplitudes / Frequencies")).has_value());
    // A second language: the table's texts.
    setLanguage(texts::Language::German);
    // The new module takes its inputs from the fixture again, so the path of the standards file
    // has to be set once more.
    module = std::make_unique<reports::ReportModule>(inputs());
    module->inputs().standardsDbPath = dbPath;
    redrawn();
    EXPECT_TRUE(drawnText(caption(1466)).has_value());
    EXPECT_EQ(textOf(caption(1050)), caption(1050) + QStringLiteral(":1024/sec"));
    // The caption before the dash is translated; the name after it comes from the standards file
    // and stays as it is there.
    EXPECT_TRUE(drawnText(caption(1198) + QStringLiteral(" - USBM Appendix B")).has_value());
    // Proves that the language really changed. If the captions were still English, the checks
    // above would pass without showing anything.
    EXPECT_NE(caption(1050), QStringLiteral("Sample Rate"));
}

TEST_F(Vx300Preview, ColoursOnlyWithColourOn)
{
    struct Case {
        const char *color;
        draw::Color eventLine, radial, transverse, vertical;
    };
    // With colour on, the event line and the three seismic channels each have their own colour;
    // with it off all four are 0. The checks below for the air line, the sample rate and the
    // markers expect 0 in both cases.
    for (const Case &c : {Case{"Y", 139, Blue, Red, Green}, Case{"N", 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.color);
        common::Settings_Cache.Color = QString::fromLatin1(c.color);
        drawn({});
        EXPECT_EQ(textColour(drawnTexts(common::Event_Header.Event_Date).front()), c.eventLine);
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Radial: "))), c.radial);
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Transverse: "))), c.transverse);
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Vertical: "))), c.vertical);
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Air: "))), 0u);
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Sample Rate"))), 0u);
        int markers = 0;
        // The markers are known by their column at x 4.7. Counting them makes sure that the colour
        // check inside the loop has run.
        for (const auto &m : sheet->page(0).marks())
            if (std::abs(pageX(m.x) - 4.7) < 1e-6) {
                EXPECT_EQ(m.color, 0u);
                ++markers;
            }
        EXPECT_EQ(markers, 4);
    }
}

// ---- Chart ---------------------------------------------------------------------

// The chart's circles of the box at x0 (10, 40, 70) in page units.
struct ChartPoint {
    double x, y;
    draw::Color colour;
};

class Vx300PreviewChart : public Vx300Preview {
protected:
    // Each box is 20 units wide and runs from y 75 to 95. The small margins keep circles that lie
    // exactly on an edge.
    std::vector<ChartPoint> chartCircles(double x0) const
    {
        std::vector<ChartPoint> out;
        for (const auto &c : sheet->page(0).marks()) {
            const double x = pageX(c.x), y = pageY(c.y);
            if (y >= 75 - 1e-9 && y <= 95 + 1e-9 && x >= x0 - 1e-9 && x <= x0 + 20 + 1e-9)
                out.push_back({x, y, c.color});
        }
        return out;
    }
    // The chart value of a peak of `counts`, by the header read.
    static double chartValue(double counts)
    {
        const auto &h = common::Event_Header;
        // The counts as a share of half the converter range, scaled by kind and gain. The 0.01
        // added puts a zero peak on the bottom edge, where the logarithm would otherwise have no
        // value. A quarter of the half range at kind 1000 and gain 2 gives 0.25 x 500 / 100 + 0.01
        // = 1.26.
        return counts / (h.ADC_Counts / 2.0) * (h.Sample_Kind / h.Gain_Setting) / 100 + 0.01;
    }
    // Three decades over 20 units: 0.01 lies at y 95, 10 at y 75, and 1 at 95 - 2 x 20 / 3 =
    // 81.67.
    static double chartY(double value) { return 95 - 20.0 / 3 * (std::log10(value) + 2); }
    // Two decades from 1 to 100 Hz at 10 units each, so 10 Hz lies in the middle of the box and
    // 100 Hz on its right edge.
    static double chartX(double x0, double hz) { return x0 + 10 * std::log10(hz); }

    // A radial burst alone.
    static fx::WaveformSpec radialOnly(double counts, double hz)
    {
        fx::WaveformSpec spec;
        spec.radial = {counts, hz, 0.5, 4};
        // Zero amplitude in the other channels leaves their boxes without circles, so whatever
        // chartCircles(10) finds comes from the radial burst.
        spec.transverse = spec.vertical = spec.air = {0, 0, 0, 0};
        return spec;
    }
};

// A 32 Hz sine at 1024/s has its zeros on samples: each half cycle holds 15
// samples between two zeros, the zero closing it (f = 1024 / 30). Every half
// cycle repeats the one pair, so one circle and no fillers on the bottom
// edge; a 102.4 Hz sine lies above 100 Hz and draws none.
TEST_F(Vx300PreviewChart, HalfCyclesAtTheirRateAndPeakWithoutFillers)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    drawn(radialOnly(1000, 32));
    const std::vector<ChartPoint> radial = chartCircles(10);
    ASSERT_EQ(radial.size(), 1u);
    // The frequency comes from the samples between zeros and not from the sine: 1024 / 30 = 34.13
    // Hz instead of 32, which puts the circle at x = 10 + 10 x 1.533 = 25.33.
    EXPECT_NEAR(radial[0].x, chartX(10, 1024.0 / 30), 1e-6);
    EXPECT_NEAR(radial[0].y, chartY(chartValue(1000)), 1e-6);
    EXPECT_EQ(radial[0].colour, Blue);
    // Below y 70 only the charts have circles; the peak circles of the traces lie higher and have
    // another radius.
    for (const auto &c : sheet->page(0).marks())
        if (pageY(c.y) > 70) {
            EXPECT_NEAR(c.radiusTwips * 100 / sheet->PrintWidth(), 0.1, 1e-9);
        }
    EXPECT_TRUE(chartCircles(40).empty());
    EXPECT_TRUE(chartCircles(70).empty());

    drawn(radialOnly(1000, 102.4));
    EXPECT_TRUE(chartCircles(10).empty());
}

// A peak of half the converter range is 10 in/s at gain 1 and kind 1000,
// plus 0.01: above the top edge and not drawn.
TEST_F(Vx300PreviewChart, APeakAboveTheTopIsNotDrawn)
{
    drawn(radialOnly(1000, 32));
    common::Event_Header.Gain_Setting = 1;
    common::Event_Header.Sample_Kind = 1000;
    const int half = common::Event_Header.ADC_Counts / 2;
    // Raises each nonzero sample to the half range and keeps its sign. Zeros stay zeros, so the
    // half cycles keep their lengths and frequency, and only the peak height can be why no circle
    // is drawn. The arrays are used from index 1.
    for (int i = 1; i <= common::MaxSamples; ++i)
        if (common::Channel_Data.Channel_R[i] != 0)
            common::Channel_Data.Channel_R[i] =
                common::Channel_Data.Channel_R[i] > 0 ? half : -half;
    redrawn();
    // Makes sure the value really lies above the top edge; otherwise an empty chart would prove
    // nothing.
    EXPECT_GT(chartValue(half), 10);
    EXPECT_TRUE(chartCircles(10).empty());
}

TEST_F(Vx300PreviewChart, LabelsByFactorOrMgWhateverTheUnits)
{
    struct Case {
        const char *units;
        int sampleKind;
        std::vector<QString> labels;
    };
    // The labels name the chart values 10, 1, 0.1 and the bottom edge. Velocity multiplies them by
    // the unit factor, 10 x 25.4 = 254.00 under "MM". Acceleration uses 25.6 mg per chart unit
    // under either setting. The bottom label reads 0.00 because the points carry 0.01 more than
    // their value. Blanks pad each label to six characters.
    const Case cases[] = {
        {"IN", 1000, {" 10.00", "  1.00", "  0.10", "  0.00"}},
        {"MM", 1000, {"254.00", " 25.40", "  2.54", "  0.00"}},
        {"IN", 51200, {"256.00", " 25.60", "  2.56", "  0.00"}},
        {"MM", 51200, {"256.00", " 25.60", "  2.56", "  0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.sampleKind));
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::WaveformSpec spec;
        spec.sampleKind = c.sampleKind;
        drawn(spec);
        std::vector<QString> left;
        // The column left of the first box, in the order of drawing, which the comparison expects
        // to run from the top down.
        for (const auto &t : sheet->page(0).texts())
            if (std::abs(pageX(t.x) - 6) < 1e-6 && pageY(t.y) > 70)
                left.push_back(t.text);
        EXPECT_EQ(left, c.labels);
    }
}

// An acceleration event: its points at mg / 25.6 (+ 0.01) under either
// Units, where the labels name them.
TEST_F(Vx300PreviewChart, AccelerationPointsAtTheirLabelsInEitherUnits)
{
    std::vector<ChartPoint> first;
    for (const char *units : {"IN", "MM"}) {
        SCOPED_TRACE(units);
        common::Settings_Cache.Units = QString::fromLatin1(units);
        fx::WaveformSpec spec = radialOnly(1500, 32);
        spec.sampleKind = 51200;
        drawn(spec);
        const auto &h = common::Event_Header;
        // With 4096 counts and gain 2 this would be 1500 / 2048 x 25600 / 100 = 187.5 mg, a chart
        // value of 187.5 / 25.6 + 0.01 = 7.33.
        const double mg = 1500 / (h.ADC_Counts / 2.0) * (51200 / h.Gain_Setting) / 100;
        const std::vector<ChartPoint> radial = chartCircles(10);
        ASSERT_EQ(radial.size(), 1u);
        EXPECT_NEAR(radial[0].y, chartY(mg / 25.6 + 0.01), 1e-6);
        // The first round stores its point and compares it with itself; the second compares "MM"
        // with "IN".
        if (first.empty())
            first = radial;
        EXPECT_NEAR(radial[0].x, first[0].x, 1e-9);
        EXPECT_NEAR(radial[0].y, first[0].y, 1e-9);
    }
}

// The curve as stored (no unit conversion under "MM"), one pixel wide,
// broken by a row of another standard, and the ticks of the lowest decade
// from 0.01 to 0.11.
TEST_F(Vx300PreviewChart, CurveAsStoredAndElevenLowTicks)
{
    // In table 1 the row of standard 2 stands between 10 Hz and 50 Hz, so these two points must
    // not be joined across it. Table 2 holds a separate curve of standard 1, which must not be
    // joined to the end of table 1.
    writeStandards(dbPath, {{1, "USBM RI 8507", "USBM Appendix B"}, {2, "Other", "Other"}},
                   {{1, {{1, 1, 0.1}, {1, 10, 1}, {2, 20, 5}, {1, 50, 2}, {1, 150, 3}}},
                    {2, {{1, 2, 0.02}, {1, 4, 0.04}}}});
    common::Settings_Cache.Units = QStringLiteral("MM");
    drawn({});
    std::vector<Piece> curve, lowTicks;
    for (const Piece &p : piecesOf(sheet->page(0))) {
        const double x1 = pageX(p.x1), y1 = pageY(p.y1), x2 = pageX(p.x2), y2 = pageY(p.y2);
        // Curve pieces are told from the grid, the frame and the ticks by their slope: they move
        // more than half a unit both across and down.
        if (x1 >= 10 && x1 <= 30 && y1 >= 75 && y1 <= 95 && std::abs(x2 - x1) > 0.5 &&
            std::abs(y2 - y1) > 0.5)
            curve.push_back(p);
        // Ticks are 0.4 long and start on the left edge. The limit of 0.115 lies just past the
        // last expected tick at 0.11; y grows downwards, so the lower values have the larger y.
        if (std::abs(x1 - 10) < 1e-9 && std::abs(x2 - 10.4) < 1e-9 && y1 > chartY(0.115))
            lowTicks.push_back(p);
    }
    // 1-10 Hz and the second table's 2-4 Hz; 10-50 broken, 50-150 above
    // 100 Hz, nothing from one table to the next.
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_NEAR(pageY(curve[0].y1), chartY(0.1), 1e-6);
    EXPECT_NEAR(pageY(curve[0].y2), chartY(1), 1e-6);
    EXPECT_NEAR(pageX(curve[1].x1), chartX(10, 2), 1e-6);
    EXPECT_NEAR(pageY(curve[1].y2), chartY(0.04), 1e-6);
    EXPECT_EQ(curve[0].state.penWidth, 5); // one pen step
    // 0.01 to 0.11, and the 0.1 of the next decade.
    ASSERT_EQ(lowTicks.size(), 12u);
    // The ticks are in the order of drawing, from 0.01 up, so index 10 is the eleventh.
    EXPECT_NEAR(pageY(lowTicks[10].y1), chartY(0.11), 1e-6);
}

TEST_F(Vx300PreviewChart, MissingStandardToldOnceChartWithoutIt)
{
    common::Settings_Cache.FreqPlot = QStringLiteral("No such standard");
    // The answer has to be ready before drawing, since the message is shown while the page is
    // being drawn.
    testsupport::answerButton(platform::dialogs::vbOK);
    drawn({});
    // Three charts look for the standard, yet there is one message for the page.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, caption(1327));
    // The messages are kept outside the fixture object, so they are cleared here.
    testsupport::clearMessages();
    EXPECT_EQ(textOf(QStringLiteral("Frequency vs.")),
              QStringLiteral("Frequency vs. Amplitude Plot"));
    EXPECT_FALSE(chartCircles(10).empty());
    EXPECT_TRUE(drawnText(QStringLiteral("Vector Sum")).has_value());
}

// ---- Traces ------------------------------------------------------------------------

class Vx300PreviewTraces : public Vx300Preview {
protected:
    double tx(double twips) const { return traceX(twips); }
    double ty(double twips) const { return traceY(twips); }
    // The first sample of the largest magnitude of a channel among 1..n.
    static int peakSample(const common::ChannelArray &x, int first, int n)
    {
        int at = 0;
        long long best = 0;
        // The strict comparison keeps the first of equal peaks. A flat channel has no sample above
        // 0 and gives index 0, which lies before the first sample at index 1.
        for (int i = first; i <= n; ++i)
            if (std::llabs(x[i]) > best) {
                best = std::llabs(x[i]);
                at = i;
            }
        return at;
    }
    static QString ms(int sample)
    {
        const auto &h = common::Event_Header;
        // Time counts from the trigger. With 256 samples before it at 1024/s, sample 512 is at
        // 250.0 ms and index 0 at -250.0 ms.
        return QString::number(1000.0 * (sample - h.Extra_Samples) / h.Sample_Rate, 'f', 1) +
               QStringLiteral(" ms");
    }
    // The column of peak times: radial at y 2800, transverse 3100, vertical 3400, air 3700 and
    // vector sum 4000.
    std::vector<draw::TextOp> timesAt(double y) const
    {
        std::vector<draw::TextOp> out;
        for (const auto &t : sheet->page(0).texts())
            if (std::abs(tx(t.x) - 4700) < 1e-6 && std::abs(ty(t.y) - y) < 1e-6)
                out.push_back(t);
        return out;
    }
};

TEST_F(Vx300PreviewTraces, TimeAxisFromTheTriggerWithItsMarkAndLine)
{
    struct Case {
        int extra;
    };
    for (const Case &c : {Case{256}, Case{0}}) {
        SCOPED_TRACE(c.extra);
        fx::WaveformSpec spec;
        spec.extraSamples = c.extra;
        spec.recordSeconds = 2;
        drawn(spec);
        const double rt = common::Event_Header.Record_Time, pre = c.extra / 1024.0;
        // The traces start at 125 and are 10000 wide. With 256 samples before the trigger the
        // record lasts 2.25 s, so the trigger lies at 125 + 10000 x 0.25 / 2.25 = 1236.1; without
        // them it lies at 125.
        const double xT = 125 + 10000 * pre / rt;
        std::vector<draw::TextOp> marks;
        for (const auto &t : sheet->page(0).texts())
            if (t.text == QStringLiteral("T") && std::abs(ty(t.y) - 9710) < 1e-6)
                marks.push_back(t);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(tx(marks[0].x), xT - 100, 1e-6);
        for (int t = 0; t <= 2; ++t) {
            // Zero is written without a digit before the point. As a prefix ".00s" does not match
            // "1.00s", so drawnText still finds a single label.
            const QString label =
                t == 0 ? QStringLiteral(".00s") : QString::number(t) + QStringLiteral(".00s");
            const auto l = drawnText(label);
            ASSERT_TRUE(l.has_value()) << t;
            // Labels start 200 to the left of their second. The one for 2 s lies at the right end
            // of the trace, 10125 - 200 = 9925.
            EXPECT_NEAR(tx(l->x), 125 + 10000 * (t + pre) / rt - 200, 1e-6);
        }
        bool trigger = false;
        // The trigger line is known by its drawing style. The flag makes the test fail if no piece
        // has that style.
        for (const Piece &p : piecesOf(sheet->page(0)))
            if (p.state.drawStyle == 4) {
                EXPECT_NEAR(tx(p.x1), xT, 1e-6);
                EXPECT_NEAR(ty(p.y1), 4265, 1e-6);
                EXPECT_NEAR(ty(p.y2), 9700, 1e-6);
                trigger = true;
            }
        EXPECT_TRUE(trigger);
    }
}

// Peaks over the whole record (one before the trigger gives a negative
// time), a flat channel at the band's top-left corner with the trigger's
// negative time, the vector sum after the trigger only.
TEST_F(Vx300PreviewTraces, PeaksTimesAndTheVectorSum)
{
    fx::WaveformSpec spec;
    spec.radial = {900, 40, 0.05, 2}; // before the trigger (0.25 s)
    spec.transverse = {0, 0, 0, 0};   // flat
    spec.vertical = {700, 30, 0.8, 3};
    common::Settings_Cache.Color = QStringLiteral("Y");
    drawn(spec);
    const auto &h = common::Event_Header;
    const int n = static_cast<int>(std::lround(h.Sample_Rate * h.Record_Time));
    const auto &d = common::Channel_Data;
    const int r = peakSample(d.Channel_R, 1, n), v = peakSample(d.Channel_V, 1, n),
              a = peakSample(d.Channel_A, 1, n);
    // The negative time below needs a peak that really lies before the trigger, so the test stops
    // if the burst does not give one.
    ASSERT_LT(r, h.Extra_Samples);
    EXPECT_EQ(timesAt(2800).at(0).text, ms(r));
    EXPECT_TRUE(ms(r).startsWith(QLatin1Char('-')));
    EXPECT_EQ(timesAt(3100).at(0).text, QStringLiteral("-250.0 ms"));
    EXPECT_EQ(timesAt(3400).at(0).text, ms(v));
    EXPECT_EQ(timesAt(3700).at(0).text, ms(a));
    // The vector sum: the largest sum of squares after the trigger.
    int vs = 0;
    double best = 0;
    // Starts after the trigger, so the radial burst before it, although larger than the vertical
    // one, does not decide the vector sum.
    for (int i = h.Extra_Samples + 1; i <= n; ++i) {
        // The factors are widened to double before they are multiplied, so the squares cannot
        // overflow an integer.
        const double s = double(d.Channel_R[i]) * d.Channel_R[i] +
                         double(d.Channel_T[i]) * d.Channel_T[i] +
                         double(d.Channel_V[i]) * d.Channel_V[i];
        if (s > best) {
            best = s;
            vs = i;
        }
    }
    EXPECT_EQ(timesAt(4000).at(0).text, ms(vs));
    const double X = 125 + 10000.0 * vs / n;
    bool triangle = false;
    // The mark is found by its flat side: a level piece at y 4250 that starts 50 to the left of
    // the sample's position.
    for (const Piece &p : piecesOf(sheet->page(0)))
        if (std::abs(ty(p.y1) - 4250) < 1e-6 && std::abs(ty(p.y2) - 4250) < 1e-6 &&
            std::abs(tx(p.x1) - (X - 50)) < 1e-6) {
            EXPECT_EQ(p.color, LightGreen);
            triangle = true;
        }
    EXPECT_TRUE(triangle);
    // The circles: radius 50, the flat channel's at (125, its band top).
    std::vector<draw::MarkOp> peaks;
    // Limits the circles to the height of the four traces, which leaves out those of the charts.
    for (const auto &c : sheet->page(0).marks())
        if (ty(c.y) > 4300 && ty(c.y) < 9600)
            peaks.push_back(c);
    ASSERT_EQ(peaks.size(), 4u);
    EXPECT_NEAR(tx(peaks[1].x), 125, 1e-6);
    // The bands are 1200 high: radial from 4700, transverse 5900, vertical 7100, air 8300. Peaks
    // are drawn in the same order, so index 1 is the flat transverse channel.
    EXPECT_NEAR(ty(peaks[1].y), 5900, 1e-6);
    EXPECT_NEAR(tx(peaks[0].x), 125 + 10000.0 * r / n, 1e-6);
    EXPECT_NEAR(traceX(peaks[0].radiusTwips), 50, 1e-6);
    // The zero line lies 600 below the band's top and positive counts go down from it. At plot
    // scale 1 a sample of 900 lies 1200 x 900 / 4096 = 263.7 below the line.
    EXPECT_NEAR(ty(peaks[0].y), 4700 + 600 + h.Seismic_Plot_Scale * 1200 * d.Channel_R[r] / 4096.0,
                1e-6);
    // The stored vector sum in the display unit.
    EXPECT_EQ(textOf(QStringLiteral("Vector Sum")),
              QStringLiteral("Vector Sum: ") +
                  QString::number(common::Event_Peaks.Vector_Sum, 'f', 2)
                      .remove(QRegularExpression("0$")) +
                  QStringLiteral("  in/s"));
}

TEST_F(Vx300PreviewTraces, VectorSumLineOnlyWithPrintVsYesTheMarksAlways)
{
    // The setting removes only the value line. The time at y 4000, the legend piece at y 4050 and
    // the mark at y 4250 remain.
    common::Settings_Cache.Print_VS = QStringLiteral("N");
    drawn({});
    EXPECT_FALSE(drawnText(QStringLiteral("Vector Sum")).has_value());
    EXPECT_EQ(timesAt(4000).size(), 1u);
    int legend = 0, marks = 0;
    for (const Piece &p : piecesOf(sheet->page(0))) {
        if (std::abs(ty(p.y1) - 4050) < 1e-6 && std::abs(tx(p.x1) - 500) < 1e-6)
            ++legend;
        if (std::abs(ty(p.y1) - 4250) < 1e-6 && std::abs(ty(p.y2) - 4250) < 1e-6)
            ++marks;
    }
    EXPECT_EQ(legend, 1);
    EXPECT_EQ(marks, 1);
}

// A "0D" event spans Sample_Rate x Record_Time samples: its circles sit on
// the traces they mark.
TEST_F(Vx300PreviewTraces, CalibrationEventCirclesSitOnTheTrace)
{
    fx::WaveformSpec spec;
    spec.eventType = 0x0D;
    drawn(spec);
    ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0D"));
    const std::vector<Piece> pieces = piecesOf(sheet->page(0));
    int onTrace = 0, marked = 0;
    for (const auto &c : sheet->page(0).marks()) {
        // A flat channel's circle stands at the band's top-left corner.
        if (ty(c.y) < 4300 || ty(c.y) > 9600 || std::abs(tx(c.x) - 125) < 1e-6)
            continue;
        ++marked;
        // A circle sits on its trace when a segment ends exactly at its centre; both are compared
        // in twips, without conversion.
        for (const Piece &p : pieces)
            if (std::abs(p.x2 - c.x) < 1e-6 && std::abs(p.y2 - c.y) < 1e-6) {
                ++onTrace;
                break;
            }
    }
    // Without this lower bound a page that has no circles would pass with 0 of 0.
    EXPECT_GE(marked, 3);
    EXPECT_EQ(onTrace, marked);
}

// A sample beyond its band leaves it (no clipping); the calibration
// graphs stay inside theirs; two pulse points draw no calibration.
TEST_F(Vx300PreviewTraces, TracesUnclippedCalibrationHeldInTheBand)
{
    drawn({});
    common::Event_Header.Seismic_Plot_Scale = 16;
    // Large enough to leave the band at this plot scale, so the calibration graph has to be held
    // at the edge.
    for (int i = 1; i <= common::MaxPulsePoints; ++i)
        common::Channel_Data.Preview_R[i] = 30000;
    redrawn();
    double lowest = 0;
    bool calibration = false;
    for (const Piece &p : piecesOf(sheet->page(0))) {
        // Pieces left of 10125 are traces. "Lowest" on the sheet is the largest y.
        if (tx(p.x1) < 10125 && ty(p.y2) > 4300)
            lowest = std::max(lowest, ty(p.y2));
        // The calibration strip begins at x 10200; the range of y keeps to the radial band.
        if (tx(p.x1) >= 10200 - 1e-6 && ty(p.y1) >= 4700 - 1e-6 && ty(p.y1) < 5900) {
            calibration = true;
            EXPECT_LE(ty(p.y2), 5900 + 1e-6);
            EXPECT_GE(ty(p.y2), 4700 - 1e-6);
        }
    }
    EXPECT_TRUE(calibration);
    EXPECT_GT(lowest, 5900); // the radial trace below its band
    // Points run from 1 to the count less 2, so a count of 2 leaves none.
    common::Event_Header.Cal_Point_Count = 2;
    redrawn();
    for (const Piece &p : piecesOf(sheet->page(0)))
        EXPECT_FALSE(tx(p.x1) > 10150 && tx(p.x2) > 10150 && ty(p.y1) > 4700 && ty(p.y1) < 9500);
}

// The calibration graphs: point i at 10200 + 1600 i / P, y = 600 + c / 2 in
// the band, c of the seismic rule (kind / q, q 100 for acceleration) and
// of the air rule; points 1 to P - 2.
TEST_F(Vx300PreviewTraces, CalibrationPulsesByTheSeismicAndAirRules)
{
    for (const int kind : {1000, 51200}) {
        SCOPED_TRACE(kind);
        fx::WaveformSpec spec;
        spec.sampleKind = kind;
        drawn(spec);
        // The span counts 4096 whatever the converter, and the gain unrounded.
        common::Event_Header.ADC_Counts = 65536;
        common::Event_Header.Gain_Setting = 3;
        auto &d = common::Channel_Data;
        for (int i = 1; i <= common::MaxPulsePoints; ++i) {
            d.Preview_R[i] = 10;
            d.Preview_A[i] = -40;
        }
        redrawn();
        const auto &h = common::Event_Header;
        const double P = h.Cal_Point_Count, q = kind == 51200 ? 100 : 1;
        const double seismic =
            1200 * (d.Preview_R[1] * 0.78125 * (h.Sample_Kind / q) / (h.Gain_Setting / 2) / 4096) /
            25;
        // The air value depends on neither gain nor kind: 1200 x 506 / 4096 x (-31.25) / 25 =
        // -185.3, so the graph lies at 600 - 92.7 = 507.3 within its band, above the zero line.
        const double air = 1200 * (506.0 / 4096) * (-40 * 0.78125) / 25;
        struct Band {
            double top, y;
        };
        for (const Band &b : {Band{4700, 600 + seismic / 2}, Band{8300, 600 + air / 2}}) {
            SCOPED_TRACE(b.top);
            // Both values must lie inside the band; at an edge the graph would be held there and
            // would not show the rule.
            ASSERT_GT(b.y, 0);
            ASSERT_LT(b.y, 1200);
            std::vector<Piece> graph;
            // Strict limits on both ends leave out lines drawn along the top and bottom of the
            // band.
            for (const Piece &p : piecesOf(sheet->page(0)))
                if (tx(p.x1) >= 10200 - 1e-6 && ty(p.y1) > b.top && ty(p.y1) < b.top + 1200 &&
                    ty(p.y2) > b.top && ty(p.y2) < b.top + 1200)
                    graph.push_back(p);
            ASSERT_EQ(graph.size(), std::size_t(P - 2));
            EXPECT_NEAR(ty(graph[0].y1), b.top + 600, 1e-6); // from the zero line
            for (std::size_t k = 0; k < graph.size(); ++k) {
                // Piece k ends at point k + 1. The spacing uses the full count P, so the last
                // point, P - 2, stops short of the strip's right end.
                EXPECT_NEAR(tx(graph[k].x2), 10200 + 1600 * (k + 1) / P, 1e-6);
                EXPECT_NEAR(ty(graph[k].y2), b.top + b.y, 1e-6);
            }
        }
    }
}

// A record and a pulse count longer than the arrays: the traces end at the
// arrays' last sample, at the right end, and the pulses at the arrays' last
// point.
TEST_F(Vx300PreviewTraces, RecordsLongerThanTheArraysStayInsideThem)
{
    drawn({});
    common::Event_Header.Record_Time = 1000; // 1024000 samples at 1024/s
    // By the usual rule this would give 498 points, more than the arrays hold, so the arrays' size
    // sets the number instead.
    common::Event_Header.Cal_Point_Count = 500;
    // With zeros each piece ends at y 4700 + 600 = 5300, where the loop below can count it.
    for (int i = 1; i <= common::MaxPulsePoints; ++i)
        common::Channel_Data.Preview_R[i] = 0; // on the zero line
    redrawn();
    double right = 0;
    int pulses = 0;
    for (const Piece &p : piecesOf(sheet->page(0))) {
        if (tx(p.x2) < 10150)
            right = std::max(right, tx(p.x2));
        if (tx(p.x1) >= 10200 - 1e-6 && std::abs(ty(p.y2) - 5300) < 1e-6)
            ++pulses;
    }
    // The right end is 125 + 10000. The last sample held lies there, so the trace is spread by the
    // samples drawn and not by the 1024000 of the header.
    EXPECT_NEAR(right, 10125, 1e-6);
    EXPECT_EQ(pulses, common::MaxPulsePoints);
}

// Zero gain, rate or plot scale: the values left out, nothing "inf".
TEST_F(Vx300PreviewTraces, ZeroValuesLeaveElementsOut)
{
    drawn({});
    common::Event_Header.Seismic_Plot_Scale = 0;
    redrawn();
    // The number is left out and the blanks on both sides stay, hence two blanks before the unit.
    EXPECT_EQ(textOf(QStringLiteral("Seismic Scale")), QStringLiteral("Seismic Scale:  in/s/div."));
    // Looks for sloped pieces inside the three seismic bands, 4700 to 8300; level and upright
    // lines belong to the frame and may stay.
    for (const Piece &p : piecesOf(sheet->page(0))) // no radial, transverse or vertical trace
        EXPECT_FALSE(tx(p.x1) > 125 && tx(p.x2) < 10125 && ty(p.y1) > 4700 && ty(p.y2) < 8300 &&
                     p.y1 != p.y2 && p.x1 != p.x2);
    int circles = 0;
    for (const auto &m : sheet->page(0).marks())
        circles += ty(m.y) > 4300 && ty(m.y) < 9600;
    // The air channel has its own plot scale, so it keeps its trace circle when the seismic scale
    // is 0.
    EXPECT_EQ(circles, 1); // the air channel's
    common::Event_Header.Gain_Setting = 0;
    // The scale divides by the gain and the peak times divide by the rate, so both zeros are tried
    // in one drawing.
    common::Event_Header.Sample_Rate = 0;
    redrawn();
    for (const auto &t : sheet->page(0).texts()) {
        EXPECT_FALSE(t.text.contains(QStringLiteral("inf"))) << t.text.toStdString();
        EXPECT_FALSE(t.text.contains(QStringLiteral("nan"))) << t.text.toStdString();
    }
    EXPECT_EQ(textOf(QStringLiteral("Seismic Scale")), QStringLiteral("Seismic Scale:  in/s/div."));
    EXPECT_TRUE(timesAt(2800).empty());
}

// The waveform preview shows the progress window with text 1365 and ".....",
// never pumps and hides it.
TEST_F(Vx300Preview, ProgressShownWithItsLabelAndHidden)
{
    // An empty label means the expected text is looked up with caption() once the language is set;
    // the English one is written out so that the table itself is checked once.
    for (const auto &[lang, label] :
         {std::pair{texts::Language::English, QStringLiteral("Preparing portrait preview.....")},
          std::pair{texts::Language::French, QString()}}) {
        setLanguage(lang);
        drawn({});
        if (!label.isEmpty())
            EXPECT_EQ(progress.label, label);
        else
            EXPECT_EQ(progress.label, caption(1365) + QStringLiteral("....."));
        // The bar has reached its end before the window is hidden.
        EXPECT_EQ(progress.bar, 100);
        EXPECT_FALSE(progress.visible);
        EXPECT_EQ(progress.pumps, 0);
    }
}

} // namespace
} // namespace vx300previewtest
