// The landscape VX200 page, block by block, on pages drawn from events the
// VX200 reader read from fixture files: set-up, title and frame; the table
// headings, frames and scale legends; the event information block; and the
// printed job's end. Positions in page units, 200 x 100 over the printable
// area inside the 0.25 in margins of a Letter sheet turned sideways.

#include "tests/reports/Vx200PageFixture.h"

#include "platform/print/PageClashes.h"
#include "reports/scaled/Vx200LandscapePage.h"
#include "reports/scaled/Vx200Pages.h"

namespace {

using namespace vx200pagetest;
using reports::PageVariant;

// Both lengths are in twips, 1440 to the inch. The sideways sheet takes the Letter height as its
// width: 11 in less two margins of 0.25 in is 15120 twips, and 8.5 in less the same is 11520.
constexpr double LandscapeW = LetterH - 2 * Margin, LandscapeH = LetterW - 2 * Margin; // twips
// Across, one page unit is 15120 / 200 = 75.6 twips. The recorded operations are in twips while
// the expectations are in page units, so every recorded x goes through here before it is compared.
double landX(double twips)
{
    return twips * 200 / LandscapeW;
}
// Down, one page unit is 11520 / 100 = 115.2 twips, not the 75.6 it is across. Mixing up landX and
// landY therefore gives plausible but wrong places, and a shape that measures square in page units
// is taller than wide on paper.
double landY(double twips)
{
    return twips * 100 / LandscapeH;
}

// The part of a font that varies over the page. The face is not held here because expectText
// checks the same one for each text; size, bold and italic are compared exactly, without a
// tolerance.
struct LandscapeFont {
    double size;
    bool bold, italic;
};

// One straight stroke in page units, already converted from twips. The order of its two ends
// carries no meaning for hasLine, which accepts a stroke drawn from either end.
struct LineSeg {
    double x1, y1, x2, y2;
};

// Adds a landscape drawing and page-unit lookups to the portrait fixture, whose module, settings,
// printer and progress it shares. The lookups read page 0 of the current sheet, so drawnLandscape
// has to run first; after a change of settings or event header it has to run again, since a
// recording keeps what was drawn.
class Vx200Landscape : public Vx200Portrait {
protected:
    // Makes a new preview sheet for each call, so one test can draw several times and look only at
    // the latest page. The reference returned belongs to that sheet: do not keep it, or anything
    // pointing into it, across the next call.
    const draw::RecordingSurface &drawnLandscape(PageVariant variant = PageVariant::Main)
    {
        sheet = std::make_unique<print::PrintPreview5>();
        const reports::RunResult r = reports::drawVx200Landscape(
            *sheet, *module,
            {reports::PageOrientation::Landscape, reports::PageDevice::Preview, variant});
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot stand in a function that returns a reference. The run's own error text is shown
        // when the page count is wrong.
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        return sheet->page(0);
    }

    std::vector<LineSeg> lines() const
    {
        // Joined lines are recorded as polylines.
        std::vector<LineSeg> out;
        const auto &page = sheet->page(0);
        for (const auto &l : page.lines())
            out.push_back({landX(l.x1), landY(l.y1), landX(l.x2), landY(l.y2)});
        // A polyline is a start point and the points after it, so n points give n strokes. Without
        // this step a box or rule drawn as joined strokes would not be found by hasLine.
        for (const auto &p : page.polylines()) {
            QPointF from = p.from;
            for (const QPointF &to : p.points) {
                out.push_back({landX(from.x()), landY(from.y()), landX(to.x()), landY(to.y())});
                // Each stroke begins where the one before it ended; without this every stroke
                // would fan out from the polyline's start.
                from = to;
            }
        }
        return out;
    }

    // Looks for one recorded stroke with the wanted ends, each coordinate within 0.02 unit, about
    // 1.5 twips across and 2.3 down. A longer stroke that merely covers the wanted one does not
    // match, nor do two shorter ones that add up to it.
    bool hasLine(LineSeg want) const
    {
        auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
        for (const LineSeg &s : lines()) {
            if (near(s.x1, want.x1) && near(s.y1, want.y1) && near(s.x2, want.x2) &&
                near(s.y2, want.y2))
                return true;
            // The same stroke drawn the other way round. A test can thus name its ends in either
            // order without knowing how the page draws it.
            if (near(s.x1, want.x2) && near(s.y1, want.y2) && near(s.x2, want.x1) &&
                near(s.y2, want.y1))
                return true;
        }
        return false;
    }

    // A box's four edges.
    bool hasBox(double left, double top, double right, double bottom) const
    {
        // Each edge has to be a single stroke from corner to corner, but the four may come from
        // different drawing calls, so this proves the outline on paper and not that one box call
        // made it.
        return hasLine({left, top, right, top}) && hasLine({right, top, right, bottom}) &&
               hasLine({left, bottom, right, bottom}) && hasLine({left, top, left, bottom});
    }

    std::optional<draw::TextOp> text(const QString &wanted) const
    {
        // Exact comparison, blanks included, and the first match in drawing order wins. For a text
        // that is drawn more than once, use expectText, which chooses by place. The result is a
        // copy, so it outlives a redraw.
        for (const auto &t : sheet->page(0).texts())
            if (t.text == wanted)
                return t;
        return std::nullopt;
    }

    void expectText(const QString &wanted, double x, double y, LandscapeFont style) const
    {
        SCOPED_TRACE(wanted.toStdString());
        // Of equal texts ("Frequency (Hz)" twice) the one nearest the place.
        std::optional<draw::TextOp> t;
        // Distance in page units, used only to choose between equal texts. "Frequency (Hz)" stands
        // at 14, 34.5 in the peak table and at 153, 97 under the chart; the nearer one is then
        // held to the strict limits below, so a misplaced text still fails.
        auto distance = [&](const draw::TextOp &o) {
            return std::hypot(landX(o.x) - x, landY(o.y) - y);
        };
        for (const auto &o : sheet->page(0).texts())
            if (o.text == wanted && (!t || distance(o) < distance(*t)))
                t = o;
        // Leaves this helper only: the calling test goes on to its next expectation. The stop is
        // needed because the lines below read through the optional.
        ASSERT_TRUE(t) << "not drawn";
        EXPECT_NEAR(landX(t->x), x, 0.01);
        EXPECT_NEAR(landY(t->y), y, 0.01);
        EXPECT_EQ(t->state.font.size, style.size);
        EXPECT_EQ(t->state.font.bold, style.bold);
        EXPECT_EQ(t->state.font.italic, style.italic);
        EXPECT_EQ(t->state.font.name, QStringLiteral("Times New Roman"));
    }

    // The left edge of a text centred on the page, measured in its font.
    double centredX(const draw::TextOp &t) const
    {
        // The width is measured in the sheet's current font, so all four properties are set before
        // TextWidth. That changes the live sheet's font although this method is const, but not the
        // operations already recorded.
        sheet->setFontName(t.state.font.name);
        sheet->setFontSize(t.state.font.size);
        sheet->setFontBold(t.state.font.bold);
        sheet->setFontItalic(t.state.font.italic);
        // 100 is the middle of the 200 unit page. A text 30 units wide starts at 100 - 15 = 85.
        return 100 - landX(sheet->TextWidth(t.text)) / 2;
    }
};

// ---- set-up, title and frame ------------------------------------------------------

TEST_F(Vx200Landscape, LandscapeSheetMakerLineTitleAndTheThirteenFrameShapes)
{
    drawnLandscape();
    EXPECT_EQ(sheet->Orientation(), print::OrientationLandscape);
    EXPECT_NEAR(sheet->PrintWidth(), LandscapeW, 1);
    expectText(QStringLiteral("Vexal Dizudivizede, Inc."), 177, 1, {8, false, true});

    // Seven single strokes here and the six boxes below make the thirteen shapes. The outer frame
    // has no full top edge among them: its sides begin at y 5, where the rule broken by the title
    // runs, which the next test checks.
    const LineSeg edges[] = {{1, 5, 1, 99},    {1, 99, 199, 99}, {199, 5, 199, 99},
                             {1, 12, 199, 12}, {1, 15, 199, 15}, {1, 22, 199, 22},
                             {90, 28, 90, 46}};
    for (const LineSeg &e : edges)
        EXPECT_TRUE(hasLine(e)) << e.x1 << "," << e.y1 << " " << e.x2 << "," << e.y2;
    // Left, top, right, bottom. The box from 30.7 to 31 is only 0.3 unit high, so it prints as a
    // double rule under the headings; the others overlap it to form the rows and columns of the
    // table.
    const double boxes[][4] = {{55, 19, 145, 22}, {5, 28, 115, 46}, {5, 30.7, 115, 31},
                               {5, 34, 115, 37},  {5, 40, 115, 43}, {40, 28, 65, 46}};
    for (const auto &b : boxes)
        EXPECT_TRUE(hasBox(b[0], b[1], b[2], b[3])) << b[0] << "," << b[1];
    // DrawWidth 2 everywhere but the dash-dot trigger line at second 1 (the
    // chart's curve and marks are 5 wide).
    int thin = 0;
    // Adds 1 for each stroke under 10. Recorded pen widths are five times the DrawWidth, so
    // DrawWidth 1 is 5, 2 is 10 and 5 is 25. Only single lines are counted here, not polylines.
    for (const auto &l : sheet->page(0).lines())
        thin += l.state.penWidth < 10;
    EXPECT_EQ(thin, 1);
}

// A one-letter name and a long one, so that the rule is shown to follow the measured width of the
// title and not a fixed gap.
TEST_F(Vx200Landscape, TheTitleRuleStopsOneUnitShortOfEitherEndOfTheTitle)
{
    for (const char *name : {"A", "Northern Quarry and Aggregate Holdings Limited"}) {
        SCOPED_TRACE(name);
        common::Settings_Cache.Customer_Name = QString::fromLatin1(name);
        drawnLandscape();
        const QString title = QString::fromLatin1(name) + QStringLiteral(" - Report");
        const auto t = text(title);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->state.font.size, 20);
        EXPECT_TRUE(t->state.font.bold);
        // Turns the left edge back into the full width. For a title 40 units wide, left is 80 and
        // w is 100 - 80 doubled, 40 again.
        const double left = centredX(*t), w = 2 * (100 - left);
        EXPECT_NEAR(landX(t->x), left, 0.01);
        EXPECT_NEAR(landY(t->y), 3, 0.01);
        // With that width of 40 the left rule runs from 1 to 79 and the right one from 199 to 121,
        // which leaves one unit free on either side of the words.
        EXPECT_TRUE(hasLine({1, 5, 100 - w / 2 - 1, 5}));
        EXPECT_TRUE(hasLine({199, 5, 100 + w / 2 + 1, 5}));
    }
}

TEST_F(Vx200Landscape, TitleAndDateLineColoursFollowTheColourSetting)
{
    struct Case {
        const char *color;
        PageVariant variant;
        draw::Color title, date;
    };
    // Only "Y" on the main page gives the two colours. "N", a value that is neither, and the
    // spectrum window's page even with "Y" all fall back to colour 0.
    const Case cases[] = {{"Y", PageVariant::Main, draw::Color(9109504), draw::Color(139)},
                          {"N", PageVariant::Main, 0, 0},
                          {"?", PageVariant::Main, 0, 0},
                          {"Y", PageVariant::SpectrumWindow, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.color);
        common::Settings_Cache.Color = QString::fromLatin1(c.color);
        drawnLandscape(c.variant);
        const auto title = text(common::Settings_Cache.Customer_Name + QStringLiteral(" - Report"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->state.fore, c.title);
        const auto date = text(QStringLiteral("13-Mar-21 at 10:24:36 Event # 12"));
        ASSERT_TRUE(date);
        EXPECT_EQ(date->state.fore, c.date);
        // The date line starts five units further right on the spectrum window's page. The place
        // is checked here because this test is the one that draws both variants.
        EXPECT_NEAR(landX(date->x), c.variant == PageVariant::Main ? 128 : 133, 0.01);
        // Rules and frames stay at colour 0 even when the titles are coloured. The limit of 10
        // takes in DrawWidth 1 and 2 and leaves out the chart's strokes, recorded as 25.
        for (const auto &l : sheet->page(0).lines()) // all but the chart's marks
            if (l.state.penWidth <= 10) {
                EXPECT_EQ(l.color, draw::Color(0));
            }
    }
}

// ---- table headings, frames and legends ---------------------------------------------

TEST_F(Vx200Landscape, TableHeadingsAirLabelsAndFrames)
{
    struct Row {
        const char *text;
        double x, y;
        bool bold;
    };
    // Ten texts with their places, in the inch setting. Bold varies within the table: the dBL row
    // is bold, while the psi and Hz rows and the trigger heading are plain.
    const Row inches[] = {{"Channel", 17, 28.5, true},      {"Longitudinal", 45, 28.5, true},
                          {"Transverse", 70, 28.5, true},   {"Vertical", 97, 28.5, true},
                          {"Measurement", 129, 28.5, true}, {"Value", 154, 28.5, true},
                          {"dBL", 135, 34.5, true},         {"Trigger >>> Peak", 166, 28.5, false},
                          {"psi", 135, 31.5, false},        {"Hz", 135, 37.5, false}};
    drawnLandscape();
    for (const Row &r : inches)
        expectText(QString::fromLatin1(r.text), r.x, r.y, {11, r.bold, false});
    const double boxes[][4] = {{125, 28, 195, 46}, {125, 30.7, 195, 31}, {125, 34, 195, 37},
                               {125, 40, 195, 43}, {150, 28, 165, 46},   {5, 55, 115, 95}};
    for (const auto &b : boxes)
        EXPECT_TRUE(hasBox(b[0], b[1], b[2], b[3])) << b[0] << "," << b[1];
    // This column rule starts at 34, not at the table's top at 28, so the heading and the row
    // under it are not divided at x 180.
    EXPECT_TRUE(hasLine({180, 34, 180, 46}));

    // Only the setting changes and the event is not loaded again, so the pressure unit has to be
    // taken from the setting when the page is drawn. The check that psi is gone rules out both
    // units being printed.
    common::Settings_Cache.Units = QStringLiteral("MM");
    drawnLandscape();
    expectText(QStringLiteral("kPa"), 135, 31.5, {11, false, false});
    EXPECT_FALSE(text(QStringLiteral("psi")));
}

TEST_F(Vx200Landscape, ScaleLegendsAtTheirPlacesInTheDisplayUnit)
{
    struct Case {
        const char *units, *fileUnits, *serial;
        double peak;
        QString seismic;
    };
    // The fixture's event has its stored magnification of 8.
    const Case cases[] = {{"IN", "IN", "1234567", 0.5, "Seismic Scale: 0.5 in/s/div."},
                          {"MM", "IN", "1234567/H", 0.9, "Seismic Scale: 25.4 mm/s/div."},
                          {"MM", "MM", "1234567", 10, "Seismic Scale: 12.7 mm/s/div."},
                          {"IN", "IN", "1234567/L", 0.2, "Seismic Scale: 0.25 in/s/div."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seismic.toStdString());
        // Set before the load, since loading an event also works out factors for the display unit;
        // the peak table test relies on the same order.
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e;
        e.units = c.fileUnits;
        e.serial = c.serial;
        e.peakR = c.peak;
        // Leaves the radial peak as the only one of the three that is not zero, so each legend
        // depends on the peak named in its row.
        e.peakT = e.peakV = 0;
        ASSERT_EQ(loadVx200(e), 0);
        // A precondition, not the subject of the test: the legends in the table hold for this
        // magnification only, so another stored value stops the test here with a clear cause.
        ASSERT_EQ(common::Event_Header.Seismic_Plot_Scale, 8);
        drawnLandscape();
        expectText(c.seismic, 15, 52.5, {9, false, true});
    }
}

TEST_F(Vx200Landscape, AirLegendByAirScaleWithoutAColon)
{
    struct Case {
        double scale;
        const char *psi, *kpa; // nullptr: no legend
    };
    // The value per division doubles as the scale halves, from .00115 psi at 32 to .03686 at 1. A
    // scale of 0, or one between the steps such as 3, has no legend at all. Each text begins with
    // a blank, which takes the place of a colon after "Air Scale".
    const Case cases[] = {{32, " .00115 psi/", " .00794 kPa/"},
                          {16, " .00230 psi/", " .01589 kPa/"},
                          {8, " .00461 psi/", " .03177 kPa/"},
                          {4, " .00922 psi/", " .06354 kPa/"},
                          {2, " .01843 psi/", " .12708 kPa/"},
                          {1, " .03686 psi/", " .25417 kPa/"},
                          {0, nullptr, nullptr},
                          {3, nullptr, nullptr}};
    for (const Case &c : cases) {
        for (const bool inches : {true, false}) {
            SCOPED_TRACE(std::to_string(c.scale) + (inches ? " psi" : " kPa"));
            common::Settings_Cache.Units = inches ? QStringLiteral("IN") : QStringLiteral("MM");
            // Written straight into the loaded header, so no fixture file is needed for each
            // scale. It has to come before the drawing, which reads it.
            common::Event_Header.Air_Plot_Scale = c.scale;
            drawnLandscape();
            const char *row = inches ? c.psi : c.kpa;
            bool drawnAny = false;
            // Searches by beginning and not by the whole text, so that a legend with a wrong
            // figure is also noticed where none should be drawn.
            for (const auto &t : sheet->page(0).texts())
                drawnAny |= t.text.startsWith(QStringLiteral("Air Scale"));
            EXPECT_EQ(drawnAny, row != nullptr);
            if (row)
                expectText(QStringLiteral("Air Scale") + QString::fromLatin1(row) + "div.", 77,
                           52.5, {9, false, true});
        }
    }
}

// ---- time axis and chart headings --------------------------------------------------

TEST_F(Vx200Landscape, TimeAxisTicksLabelsAndTriggerLineByRecordTime)
{
    struct Case {
        double recordTime;
        std::vector<double> ticks; // page x
        std::vector<QString> labels;
    };
    // Seconds are 95 / Record_Time units apart from x 5: for 3 s that is 31.6667, so 36.6667,
    // 68.3333 and 100; for 2.5 s it is 38, so 43 and 81. At 0.5 s only the tick at the start is
    // left, and at 0 there is none.
    const Case cases[] = {{3, {5, 36.6667, 68.3333, 100}, {".00s", "1.00s", "2.00s"}},
                          {2.5, {5, 43, 81}, {".00s", "1.00s"}},
                          {0.5, {5}, {}},
                          {0, {}, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recordTime);
        common::Event_Header.Record_Time = c.recordTime;
        drawnLandscape();
        std::vector<double> ticks;
        std::optional<draw::LineOp> trigger;
        for (const auto &l : sheet->page(0).lines()) {
            // Picks the ticks out of all the strokes by shape: upright, and from y 94 to 95. The
            // trigger line is upright too but starts at 55, so it is not taken for a tick.
            if (std::abs(landY(l.y1) - 94) < 1e-3 && std::abs(landY(l.y2) - 95) < 1e-3 &&
                l.x1 == l.x2)
                ticks.push_back(landX(l.x1));
            // Of the page's single lines this one alone is found by its drawing style, the
            // dash-dot one; its place is checked below.
            if (l.state.drawStyle == 3)
                trigger = l;
        }
        // Fatal, because the loops below index both lists together.
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t k = 0; k < ticks.size(); ++k)
            EXPECT_NEAR(ticks[k], c.ticks[k], 1e-3);
        // Labels begin at the second tick, so index k + 1: the record starts one second before the
        // trigger and time counts from the trigger. For 3 s, ".00s" belongs to the tick at 36.6667
        // and starts 2 units left of it, at 34.6667.
        for (size_t k = 0; k < c.labels.size(); ++k) {
            const auto label = text(c.labels[k]);
            ASSERT_TRUE(label) << c.labels[k].toStdString();
            EXPECT_NEAR(landX(label->x), c.ticks[k + 1] - 2, 1e-3);
            EXPECT_NEAR(landY(label->y), 95.1, 1e-3);
        }
        // The trigger stands at second 1, x = 5 + 95 / Record_Time. For 0.5 s that gives 195,
        // beyond the 100 where the time axis ends, and the line is still expected there; for 0 s
        // there is nothing to divide by and no line.
        if (c.recordTime > 0) {
            ASSERT_TRUE(trigger);
            EXPECT_NEAR(landX(trigger->x1), 5 + 95 / c.recordTime, 1e-3);
            EXPECT_NEAR(landY(trigger->y1), 55, 1e-3);
            EXPECT_NEAR(landY(trigger->y2), 95, 1e-3);
            EXPECT_EQ(trigger->state.penWidth, 5); // DrawWidth 1
        } else {
            EXPECT_FALSE(trigger);
        }
    }
    common::Event_Header.Record_Time = 60;
    drawnLandscape();
    EXPECT_TRUE(
        text(QStringLiteral("59.00s"))); // a label for every second, the last Record_Time - 1
    EXPECT_FALSE(text(QStringLiteral("60.00s")));
}

TEST_F(Vx200Landscape, BandTicksLettersChartFrameAndHeadings)
{
    common::Settings_Cache.Units = QStringLiteral("MM");
    ASSERT_EQ(loadVx200(fx::numberedVx200Event(12)), 0);
    drawnLandscape();
    // The marks between the four channel bands, each 10 units high from 55 to 95. The outer two
    // edges belong to the frame and have no mark of their own.
    for (double y : {65.0, 75.0, 85.0})
        EXPECT_TRUE(hasLine({5, y, 6, y}));
    EXPECT_TRUE(hasBox(125, 55, 195, 95));
    // Each letter stands 3 units below the top of its band: 55 + 3 = 58, then every 10 units.
    const std::pair<const char *, double> letters[] = {{"L", 58}, {"T", 68}, {"V", 78}, {"A", 88}};
    for (const auto &[letter, y] : letters)
        expectText(QString::fromLatin1(letter), 5.3, y, {9, false, false});
    expectText(QStringLiteral("Velocity (mm/s)"), 118, 53, {9, true, false});
    expectText(QStringLiteral("Frequency (Hz)"), 153, 97, {9, true, false});
    expectText(QStringLiteral("Seismic"), 45, 23, {14, true, false});
    expectText(QStringLiteral("Air"), 155, 23, {14, true, false});
    const auto heading = text(QStringLiteral("Waveform Analysis / Frequency Plot"));
    ASSERT_TRUE(heading);
    const double left = centredX(*heading);
    EXPECT_NEAR(landX(heading->x), left, 0.01);
    EXPECT_NEAR(landY(heading->y), 48, 0.01);
    // 200 - left is the right end of a centred text. For a heading 60 units wide, left is 70 and
    // the underline runs from 71 to 130, so it is set in by one unit at the left only.
    EXPECT_TRUE(hasLine({left + 1, 51, 200 - left, 51}));
}

// ---- peak values ----------------------------------------------------------------

TEST_F(Vx200Landscape, PeakTablesInTheDisplayUnitWithTheirColours)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    fx::Vx200Event e;
    // Three different peaks, so that a value printed in the wrong column cannot pass for the right
    // one.
    e.serial = "1234567/H";
    e.peakR = 0.5;
    e.peakT = 0.25;
    e.peakV = 0.125;
    e.seismicTrigger = "0.020";
    e.dispR = "0.0125";
    e.accelR = "0.250";
    ASSERT_EQ(loadVx200(e), 0);
    const LandscapeFont bold{10, true, false}, plain{10, false, false};

    drawnLandscape();
    expectText(QStringLiteral("Velocity (in/s)"), 14, 31.5, bold);
    expectText(QStringLiteral("0.50"), 50, 31.5, bold);
    EXPECT_EQ(text(QStringLiteral("0.50"))->state.fore, draw::Color(16711680));
    EXPECT_EQ(text(QStringLiteral("0.25"))->state.fore, draw::Color(255));
    expectText(QStringLiteral("Frequency (Hz)"), 14, 34.5, bold);
    expectText(QStringLiteral("Displacement ( in)"), 14, 37.5, plain);
    expectText(QStringLiteral("0.0125"), 50, 37.5, plain);
    expectText(QStringLiteral("Acceleration (g)"), 14, 40.5, plain);
    expectText(QStringLiteral("0.250"), 50, 40.5, plain);
    expectText(QStringLiteral("Trigger >>> Peak"), 8, 43.5, plain);
    expectText(QStringLiteral("Trigger: .02  in/s"), 47, 26, plain);
    expectText(QStringLiteral("Trigger: N dBL"), 165, 26, plain);
    ASSERT_EQ(sheet->page(0).texts().size() > 0, true);
    int gains = 0;
    // Counts by whole text, because a lookup would find the first "Gain: 2" and not tell whether
    // the second was drawn.
    for (const auto &t : sheet->page(0).texts())
        gains += t.text == QStringLiteral("Gain: 2");
    EXPECT_EQ(gains, 2);

    // Shown in millimetres: velocities, displacements and the trigger by Vel_Factor.
    common::Settings_Cache.Units = QStringLiteral("MM");
    // Loading again after the change of units is what brings Vel_Factor to 25.4, as the next line
    // makes sure; a redraw alone would not show this.
    ASSERT_EQ(loadVx200(e), 0);
    ASSERT_EQ(common::Unit_Factors.Vel_Factor, 25.4);
    drawnLandscape();
    // 0.5 in/s x 25.4 = 12.70. Likewise the displacement below is 0.0125 x 25.4 = 0.3175, and the
    // trigger 0.02 x 25.4 = 0.508, shown as .51 without a leading zero.
    expectText(QStringLiteral("12.70"), 50, 31.5, bold);
    expectText(QStringLiteral("Displacement ( mm)"), 14, 37.5, plain);
    expectText(QStringLiteral("0.3175"), 50, 37.5, plain);
    expectText(QStringLiteral("Trigger: .51  mm/s"), 47, 26, plain);
}

// ---- traces, marks and pulses -------------------------------------------------------

// Counts at the trigger and before it; 3 s at 1024/s (3072 samples).
TEST_F(Vx200Landscape, TracesPeaksVectorSumTimesAndPulses)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    common::Settings_Cache.Units = QStringLiteral("MM");
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.recordSeconds = 3;
    e.serial = "1234567/H";
    e.units = "MM";
    // All three start flat, so the few counts set below are the only peaks and each expected time
    // and place can be worked out from its index.
    std::vector<int> r(3072, 0), t(3072, 0), v(3072, 0);
    r[1024] = 96, t[1024] = 128; // sample 1025: 1 ms after the trigger; 160 counts of vector sum
    r[2000] = -96;               // an equal peak later: the first stays
    v[100] = 20;                 // before the trigger: -901.4
    // The fourth channel, air, is left empty and stands for a flat trace: it still gets its
    // polyline and its circle below, but N/A as its time.
    e.samples = {r, t, v, {}};
    std::vector<int> pulse(400, 0);
    // Chosen around the edge of the band: 32 counts lands exactly on it, 33 is the first beyond it
    // and -40 passes the opposite one. The fixed offsets of the pulse are worked out at the
    // strokes below.
    pulse[1] = 32, pulse[2] = 33, pulse[3] = -40;
    e.pulse = {pulse, {}, {}, {}};
    ASSERT_EQ(loadVx200(e), 0);
    ASSERT_EQ(common::Event_Header.Gain_Setting, 2);
    drawnLandscape();
    const auto &page = sheet->page(0);

    // One polyline per channel from the band top at x 5 to x 100.
    int traces = 0;
    for (const auto &p : page.polylines()) {
        // A trace has one point per sample, 3 x 1024 = 3072, which tells it from the boxes and the
        // pulses of 400 points.
        if (p.points.size() != 3072)
            continue;
        // The polyline starts at the left edge before sample 1, so sample n lies at 5 + 95 n /
        // 3072 and the last one falls exactly on x 100. The running count gives the band: traces
        // are expected in the order of the bands, top to bottom.
        EXPECT_NEAR(landX(p.from.x()), 5, 1e-3);
        EXPECT_NEAR(landY(p.from.y()), 55 + 10 * traces, 1e-3);
        EXPECT_NEAR(landX(p.points.back().x()), 100, 1e-3);
        ++traces;
    }
    EXPECT_EQ(traces, 4);
    EXPECT_TRUE(hasLine({100, 55, 100, 95}));

    const LandscapeFont plain{10, false, false};
    // 160 counts / 128 x gain 2 x 25.4 for the file in millimetres; two blanks before the unit.
    expectText(QStringLiteral("Vector Sum: 63.5  mm/s"), 88, 26, plain);
    // Index 100 is sample 101, and (101 - 1024) / 1024 s is -901.4 ms. Index 1024 is sample 1025,
    // 1 / 1024 s after the trigger, which rounds to the 1.0 of the two lines below.
    expectText(QStringLiteral("-901.4"), 98, 43.5, plain); // V: before the trigger, as measured
    expectText(QStringLiteral("1.0"), 50, 43.5, plain);    // R
    expectText(QStringLiteral("1.0"), 74, 43.5, plain);    // T
    expectText(QStringLiteral("N/A"), 177, 31.5, plain);   // A: flat, no peak

    // The peak circles: R at sample 1025, V at 101, the flat air at its band's top left.
    const double x1025 = 5 + 95.0 * 1025 / 3072;
    std::vector<std::pair<double, double>> circles;
    for (const auto &m : page.marks())
        circles.push_back({landX(m.x), landY(m.y)});
    // Fatal, since the circles are read by index from here on, and their meaning rests on this
    // drawing order.
    ASSERT_EQ(circles.size(), 5u); // the key beside the velocity row, then R, T, V, A
    EXPECT_NEAR(circles[0].first, 11, 1e-3);
    // x1025 is about 36.7. Had the equal peak at index 2000 replaced the first, the circle would
    // stand at about 66.9.
    EXPECT_NEAR(circles[1].first, x1025, 1e-3);
    EXPECT_NEAR(circles[3].first, 5 + 95.0 * 101 / 3072, 1e-3);
    EXPECT_NEAR(circles[4].first, 5, 1e-3);
    EXPECT_NEAR(circles[4].second, 85, 1e-3);

    // The vector-sum triangle over the radial band at sample 1025, and the legend: lime green.
    EXPECT_TRUE(hasLine({x1025 - 1, 54.5, x1025 + 1, 54.5}));
    // The legend's mark has the same top edge of 2 units as the one over the trace, drawn beside
    // the vector sum text that starts at x 88.
    EXPECT_TRUE(hasLine({85, 26, 87, 26}));

    // Pulses: 5 + 160 p / 1024, held inside the band at 0 and 10.
    const double step = 15.0 / 400;
    // The strip from 100 to 115 holds 400 points, so step is 0.0375 unit. The pulse starts at the
    // band's top corner, and its first value, 0, lies at the middle: 55 + 5 = 60.
    EXPECT_TRUE(hasLine({100, 55, 100 + step, 60}));
    EXPECT_TRUE(hasLine({100 + step, 60, 100 + 2 * step, 65}));     // 32: 10
    EXPECT_TRUE(hasLine({100 + 2 * step, 65, 100 + 3 * step, 65})); // 33: held at 10
    EXPECT_TRUE(hasLine({100 + 3 * step, 65, 100 + 4 * step, 55})); // -40: held at 0
    EXPECT_EQ(progress.bar, 99); // after the chart's three channels
}

TEST_F(Vx200Landscape, NoSampleRateDrawsNoTracesButTheRestOfThePage)
{
    // A rate of zero gives no time scale for the samples. The page still has to come out, with the
    // traces left out and the tables and vector sum line in place.
    common::Event_Header.Sample_Rate = 0;
    drawnLandscape();
    for (const auto &p : sheet->page(0).polylines())
        EXPECT_NE(p.points.size(), 3072u);
    EXPECT_TRUE(text(QStringLiteral("Trigger >>> Peak")));
    // A lambda called on the spot, so that the search can stop at the first match. Only the
    // beginning of the text is checked, as the figure is not what this test is about.
    const auto sum = [&] {
        for (const auto &t : sheet->page(0).texts())
            if (t.text.startsWith(QStringLiteral("Vector Sum: ")))
                return true;
        return false;
    }();
    EXPECT_TRUE(sum);
}

// ---- standards chart and its points --------------------------------------------------

TEST_F(Vx200Landscape, ChartTitleTicksLabelsAndCurveOfTheChosenStandard)
{
    // First of two equal keys; a key in another case never matches.
    writeStandards(dbPath,
                   {{1, "usbm ri 8507", "Lower case"},
                    {2, "USBM RI 8507", "USBM Appendix B"},
                    {3, "USBM RI 8507", "Second"}},
                   {{1, {{2, 1, 0.1}, {2, 10, 1}, {2, 100, 2}}}});
    drawnLandscape();
    expectText(QStringLiteral("USBM Appendix B"), 118, 51.5, {9, false, false});
    EXPECT_FALSE(text(QStringLiteral("Second")));
    expectText(QStringLiteral("Velocity (in/s)"), 118, 53, {9, true, false});
    expectText(QStringLiteral("Frequency (Hz)"), 153, 97, {9, true, false});
    // Frequency ticks on the top and bottom edges, velocity ticks on both sides.
    for (const double x : {135.536, 141.699, 160.0, 170.536, 195.0}) {
        EXPECT_TRUE(hasLine({x, 55.8, x, 55}) || hasLine({x, 55, x, 55.8})) << x;
        EXPECT_TRUE(hasLine({x, 94.2, x, 95}) || hasLine({x, 95, x, 94.2})) << x;
    }
    // A stricter hasLine for level strokes: within 0.002 in y and 0.001 in x against 0.02 there.
    // The tick heights are computed from logarithms and this holds them to the third decimal.
    auto nearLine = [this](double x1, double y, double x2) {
        for (const LineSeg &l : lines())
            if (std::abs(l.y1 - y) < 2e-3 && std::abs(l.y2 - y) < 2e-3 &&
                ((std::abs(l.x1 - x1) < 1e-3 && std::abs(l.x2 - x2) < 1e-3) ||
                 (std::abs(l.x1 - x2) < 1e-3 && std::abs(l.x2 - x1) < 1e-3)))
                return true;
        return false;
    };
    // Velocity covers three decades, 0.01 to 10, in 40 units: y = 95 - 40/3 (log10(v) + 2). These
    // are 0.02, 0.1, 1 and 9 in/s; for 0.1, 95 - 13.333 = 81.667.
    for (const double y : {90.986, 81.667, 68.333, 55.610}) {
        EXPECT_TRUE(nearLine(194, y, 195)) << y;
        EXPECT_TRUE(nearLine(125, y, 126)) << y;
    }
    // The labels are padded with blanks to six characters, and the blanks are part of the text
    // compared. Their y is the top of the text, a little above the line it names: 67.7 for the
    // 1.00 line at 68.333.
    for (const auto &[label, y] : {std::pair{" 10.00", 54.7}, std::pair{"  1.00", 67.7},
                                   std::pair{"  0.10", 80.7}, std::pair{"  0.01", 94.0}})
        expectText(QString::fromLatin1(label), 118, y, {10, false, false});
    // The decades lie at 125, 160 and 195; the numbers start 0, 1 and 2 units left of them, as
    // each has one digit more.
    for (const auto &[number, x] :
         {std::pair{"1", 125.0}, std::pair{"10", 159.0}, std::pair{"100", 193.0}})
        expectText(QString::fromLatin1(number), x, 95.5, {10, false, false});
    // The curve: 1 Hz 0.1 in/s to 10 Hz 1 in/s to 100 Hz 2 in/s, 5 wide.
    const double y01 = 95 - 40.0 / 3 * (std::log10(0.1) + 2), y1 = 95 - 40.0 / 3 * 2;
    // Only the first leg is checked: 0.1 in/s at 1 Hz gives y 81.667, and 1 in/s at 10 Hz gives x
    // 160, y 68.333.
    EXPECT_TRUE(hasLine({125, y01, 160, y1}));
}

TEST_F(Vx200Landscape, ChartLabelsByTheFileAndDisplayUnits)
{
    // The axis title names the page's velocity unit whatever the file's.
    struct Case {
        const char *units, *fileUnits;
        std::array<const char *, 4> labels;
        const char *title;
    };
    // All four pairings of display and file unit. The labels follow the display unit alone, at
    // 25.4 times the inch figures for millimetres: 10 becomes 254.00 and 0.01 becomes 0.25,
    // rounded from 0.254.
    const Case cases[] = {
        {"IN", "IN", {" 10.00", "  1.00", "  0.10", "  0.01"}, "Velocity (in/s)"},
        {"MM", "IN", {"254.00", " 25.40", "  2.54", "  0.25"}, "Velocity (mm/s)"},
        {"IN", "MM", {" 10.00", "  1.00", "  0.10", "  0.01"}, "Velocity (in/s)"},
        {"MM", "MM", {"254.00", " 25.40", "  2.54", "  0.25"}, "Velocity (mm/s)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " / " + c.fileUnits);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.units = c.fileUnits;
        ASSERT_EQ(loadVx200(e), 0);
        drawnLandscape();
        const double ys[] = {54.7, 67.7, 80.7, 94.0};
        for (int k = 0; k < 4; ++k)
            expectText(QString::fromLatin1(c.labels[std::size_t(k)]), 118, ys[k],
                       {10, false, false});
        expectText(QString::fromLatin1(c.title), 118, 53, {9, true, false});
    }
    // The spectrum window's page labels a file in millimetres as the printed page does.
    drawnLandscape(PageVariant::SpectrumWindow);
    // Uses what the last case left behind, millimetres for both display and file, so the loop's
    // last row must stay that pair.
    expectText(QStringLiteral("254.00"), 118, 54.7, {10, false, false});
}

TEST_F(Vx200Landscape, AMissingStandardShowsItsMessageOnceAndTheRestOfTheChart)
{
    common::Settings_Cache.FreqPlot = QStringLiteral("NO SUCH STANDARD");
    // The answer is set before the print, since the message comes up while the page is being drawn
    // and the run goes on only once it is answered.
    testsupport::answerButton(platform::dialogs::vbOK);
    const reports::RunResult r = reports::Print_Landscape_VX200(*module);
    EXPECT_TRUE(r.succeeded());
    // Exactly one message, although the chart needs the standard for its title as well as its
    // curve. The run still counts as succeeded.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, caption(1327));
    testsupport::clearMessages();
    ASSERT_EQ(printer.jobs.size(), 1u);
    // This test prints instead of drawing on the preview, so the page is read from the printer's
    // job and the lookups on sheet do not apply.
    const auto &page = *printer.jobs.back().pages.front().recording;
    bool title = false, labels = false;
    for (const auto &t : page.texts()) {
        title |= t.text == QStringLiteral("USBM Appendix B");
        labels |= t.text == QStringLiteral(" 10.00");
    }
    EXPECT_FALSE(title);
    EXPECT_TRUE(labels);
}

TEST_F(Vx200Landscape, LetterMarksOfTheHalfCyclesInsideTheBox)
{
    // A radial half cycle of 8 samples at 1024/s (64 Hz) with a peak of 100
    // counts at gain 1: 100 x 4/512 = 0.78 in/s.
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.recordSeconds = 3;
    e.serial = "1234567";
    std::vector<int> r(3072, 0);
    // All eight samples have the same sign, which makes them one half cycle between the zeros
    // around them; a single one is higher, so the peak is 100 and not 50.
    for (int i = 0; i < 8; ++i)
        r[1100 + std::size_t(i)] = i == 4 ? 100 : 50;
    e.samples = {r, {}, {}, {}};
    ASSERT_EQ(loadVx200(e), 0);
    common::Settings_Cache.Color = QStringLiteral("Y");
    drawnLandscape();
    // A full cycle is 16 samples, hence 1024 / 16 = 64 Hz and x = 125 + 35 x 1.806 = 188.2. The
    // velocity of 0.78125 in/s gives y = 95 - 13.333 x 1.893 = 69.8.
    const double x = 125 + 35 * std::log10(1024.0 / 16),
                 y = 95 - 40.0 / 3 * (std::log10(100 * 4.0 / 512) + 2);
    // The L: its upright and its foot, blue, 5 wide.
    EXPECT_TRUE(hasLine({x - 0.3, y - 0.3, x - 0.3, y + 0.3}));
    EXPECT_TRUE(hasLine({x - 0.3, y + 0.3, x + 0.3, y + 0.3}));
    // The strokes of a letter may be recorded as single lines or joined into a polyline, so both
    // lists are counted. A width of 25 is DrawWidth 5.
    int blue = 0;
    for (const auto &l : sheet->page(0).lines())
        blue += l.color == draw::Color(16711680) && l.state.penWidth == 25;
    for (const auto &p : sheet->page(0).polylines())
        blue += p.color == draw::Color(16711680) && p.state.penWidth == 25;
    EXPECT_GE(blue, 1);
}

// ---- event information ------------------------------------------------------------

TEST_F(Vx200Landscape, InformationBlockTextsFontsAndPlaces)
{
    common::Settings_Cache.Customer_Phone = QStringLiteral("555-0100");
    fx::Vx200Event e;
    e.eventNumber = "012-A";
    e.serial = "7654321";
    ASSERT_EQ(loadVx200(e), 0);
    // Carriage returns divide the pieces, taken in the order customer, location, operator,
    // company, notes. Blanks around a piece are expected to be cut, and the sixth piece has no
    // label and is not drawn.
    common::Event_Details.Details_Text =
        QStringLiteral("Acme\rEast Pit\r  J. Doe \r Quarry Co \r  Blast 7 \rsixth");
    drawnLandscape();
    const auto phone = text(QStringLiteral("Telephone: 555-0100"));
    ASSERT_TRUE(phone);
    EXPECT_NEAR(landX(phone->x), centredX(*phone), 0.01);
    EXPECT_NEAR(landY(phone->y), 7, 0.01);
    EXPECT_EQ(phone->state.font.size, 8);
    expectText(QStringLiteral("Customer: Acme"), 2, 7, {14, true, true});
    expectText(QStringLiteral("Location: East Pit"), 2, 12.2, {14, true, true});
    expectText(QStringLiteral("Operator: J. Doe"), 93, 12.5, {10, true, true});
    expectText(QStringLiteral("Company: Quarry Co"), 140, 12.5, {10, true, true});
    expectText(QStringLiteral("Notes: Blast 7"), 2, 16, {10, true, true});
    EXPECT_FALSE(text(QStringLiteral("sixth")));
    const auto unit = text(QStringLiteral("Unit #: 7654321"));
    ASSERT_TRUE(unit);
    EXPECT_NEAR(landX(unit->x), centredX(*unit), 0.01);
    EXPECT_NEAR(landY(unit->y), 9.7, 0.01);
    EXPECT_TRUE(unit->state.font.bold);
    EXPECT_FALSE(unit->state.font.italic);
    expectText(QStringLiteral("05-Jan-21 at 10:20:30 Event # 12"), 128, 9, {14, true, false});
    expectText(QStringLiteral("Record Duration: 10.0 sec"), 165, 16, {10, false, true});
    expectText(QStringLiteral("Sample Rate: 512/sec"), 165, 18, {10, false, true});
    expectText(QStringLiteral("Last Calibration: 01Dec20"), 165, 20, {10, false, true});
}

TEST_F(Vx200Landscape, DetailPiecesZeroToTwoLeaveTheRestUndrawn)
{
    struct Case {
        QString details;
        int shown;
    };
    // A piece that is not there takes its label with it: no "Operator: " with nothing after it.
    const Case cases[] = {
        {QString(), 0}, {QStringLiteral("Acme"), 1}, {QStringLiteral("Acme\rPit"), 2}};
    for (const Case &c : cases) {
        common::Event_Details.Details_Text = c.details;
        drawnLandscape();
        int found = 0;
        for (const char *label : {"Customer: ", "Location: ", "Operator: ", "Company: ", "Notes: "})
            for (const auto &t : sheet->page(0).texts())
                found += t.text.startsWith(QString::fromLatin1(label));
        EXPECT_EQ(found, c.shown) << c.details.toStdString();
    }
}

TEST_F(Vx200Landscape, DateLineCutsTheStoredDateAndKeepsTheLeadingEventNumber)
{
    struct Case {
        QString date, number, shown;
    };
    // The stored date is cut by position into two characters, three and the rest, joined by
    // hyphens: "05Jan21" gives 05-Jan-21, "05Ja" gives 05-Ja- and an empty date gives only the two
    // hyphens. Of the event number the leading digits count, read as a number, so "012-A" becomes
    // 12.
    const Case cases[] = {{"05Jan21", "012-A", "05-Jan-21 at 10:20:30 Event # 12"},
                          {"05Jan21", "012  ", "05-Jan-21 at 10:20:30 Event # 12"},
                          {"05Ja", "123", "05-Ja- at 10:20:30 Event # 123"},
                          {"", "7", "-- at 10:20:30 Event # 7"}};
    for (const Case &c : cases) {
        common::Event_Header.Event_Time = QStringLiteral("10:20:30");
        common::Event_Header.Event_Date = c.date;
        common::Event_Header.Event_Number = c.number;
        drawnLandscape();
        EXPECT_TRUE(text(c.shown)) << c.shown.toStdString();
    }
}

TEST_F(Vx200Landscape, BlastLineWithItsNotGivenRules)
{
    struct Case {
        const char *units, *weight, *distance;
        QString charge, dist, scaled;
    };
    // The scaled distance is the distance over the square root of the weight: 400 / 10 = 40.00. A
    // weight that is zero, negative or not a number makes it N/A, but a distance of 0 gives .00
    // although the distance itself reads N/A.
    const Case cases[] = {
        {"IN", "100", "400", "Wgt. Per Delay: 100.0 lb", "Distance: 400.00 ft",
         "Scaled Distance: 40.00"},
        {"IN", "0", "400", "Wgt. Per Delay: N/A", "Distance: 400.00 ft", "Scaled Distance: N/A"},
        {"IN", "abc", "0", "Wgt. Per Delay: N/A", "Distance: N/A", "Scaled Distance: N/A"},
        {"IN", "-25", "x", "Wgt. Per Delay: N/A", "Distance: N/A", "Scaled Distance: N/A"},
        {"IN", "100", "0", "Wgt. Per Delay: 100.0 lb", "Distance: N/A", "Scaled Distance: .00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.weight) + " / " + c.distance);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        common::Event_Details.Charge_Weight = QString::fromLatin1(c.weight);
        common::Event_Details.Blast_Distance = QString::fromLatin1(c.distance);
        // Factors of 1 let the typed figures reach the page unconverted, whatever an earlier load
        // worked out.
        common::Unit_Factors.Weight_Factor = common::Unit_Factors.Dist_Factor = 1;
        drawnLandscape();
        expectText(c.charge, 82, 20, {10, false, true});
        expectText(c.dist, 58, 20, {10, false, true});
        expectText(c.scaled, 114, 20, {10, false, true});
    }
}

TEST_F(Vx200Landscape, ASecondLanguagePrintsItsTexts)
{
    // The language is changed before the page is drawn, and only the absence of two English
    // beginnings is checked, not the German wording.
    setLanguage(texts::Language::German);
    drawnLandscape();
    for (const auto &t : sheet->page(0).texts())
        EXPECT_FALSE(t.text.startsWith(QStringLiteral("Channel")) ||
                     t.text.startsWith(QStringLiteral("Telephone")))
            << t.text.toStdString();
}

// ---- the printed job ----------------------------------------------------------------

TEST_F(Vx200Landscape, PrintedAsOneLandscapeJobOrClosedOnAbort)
{
    ASSERT_TRUE(reports::Print_Landscape_VX200(*module).succeeded());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs.back().orientation, print::OrientationLandscape);
    // The page's width is the sheet's long side, so the page itself is turned and not only the
    // job's orientation mark.
    EXPECT_EQ(printer.jobs.back().pages.front().widthTwips, LetterH);
    // The module no longer holds a document once the run is over, so the next run starts without
    // one.
    EXPECT_EQ(module->Report_Doc(), nullptr);

    // A portrait job after it is portrait again.
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    EXPECT_EQ(printer.jobs.back().orientation, print::OrientationPortrait);

    printer.jobs.clear();
    // The flag is raised before the run and again whenever the run pumps, so an abort stays in
    // force throughout. The run then reports it and leaves no job behind.
    progress.onPump = [this] { progress.aborted = true; };
    progress.aborted = true;
    const reports::RunResult r = reports::Print_Landscape_VX200(*module);
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(printer.jobs.empty());
}

} // namespace

namespace {

// The printed page read back from its PDF: the vector-sum mark of a peak
// under the seismic scale legend stands clear of the legend's words.
TEST_F(Vx200Landscape, VectorSumMarkUnderTheScaleLegendStandsClearOfIt)
{
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.recordSeconds = 3;
    std::vector<int> r(3072, 0), t(3072, 0), v(3072, 0);
    // Sample 501 lies at 5 + 95 x 501 / 3072 = 20.5. The legend's text starts at 15, 52.5 and the
    // mark's upper edge lies at 54.5, close below the words, which makes this the tight case.
    r[500] = 96; // x = 5 + 95 x 501 / 3072, about 20: under "Scale:"
    e.samples = {r, t, v, {}};
    ASSERT_EQ(loadVx200(e), 0);
    // Cleared so that the last job in the list is the one printed here; the page count is checked
    // before that job is read.
    printer.jobs.clear();
    const reports::RunResult run = reports::Print_Landscape_VX200(*module);
    ASSERT_EQ(run.pages, 1) << run.error.toStdString();
    const QStringList clashes =
        pdfcheck::documentClashes(printer.jobs.back(), QStringLiteral("vx200-l"));
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

} // namespace

namespace {

// The fixture's pulses are larger than their bands: each runs along its
// band's edges and none rises over the frame line above it.
TEST_F(Vx200Landscape, EveryPulseStaysInsideItsBand)
{
    ASSERT_EQ(loadVx200(fx::numberedVx200Event(12)), 0);
    drawnLandscape();
    const double step = 15.0 / 400;
    // One counter per channel: strokes ending on the upper edge, strokes ending on the lower edge,
    // and strokes in all.
    std::array<int, 4> atTop{}, atBottom{}, drawn{};
    // The band is worked out from the order alone. A stroke of some other kind that slipped
    // through the filters below would shift the count and set every later pulse against the wrong
    // band.
    int k = 0; // the pulses are drawn point by point, R T V A at each
    for (const LineSeg &s : lines()) {
        // Not the traces, the strip's border nor the chart beyond the strip.
        if (std::min(s.x1, s.x2) < 100 + step / 2 || std::max(s.x1, s.x2) > 115 + 1e-6)
            continue;
        // A pulse stroke spans one step and at most the 10 units of its band. A stretch held at an
        // edge is level and exactly one step long, so it is kept, while a longer level stroke or a
        // taller one belongs to a frame.
        if (std::abs(s.y2 - s.y1) > 10 + 1e-6 || (s.y1 == s.y2 && s.x2 - s.x1 > step + 1e-6))
            continue; // frame lines
        if (std::min(s.y1, s.y2) < 48)
            continue; // the tables above the frame
        const int band = k++ % 4;
        const double top = 55 + 10 * band;
        SCOPED_TRACE(band);
        for (const double y : {s.y1, s.y2}) {
            EXPECT_GE(y, top - 1e-6) << s.x1;
            EXPECT_LE(y, top + 10 + 1e-6) << s.x1;
        }
        ++drawn[band];
        // Only the second end is counted, the newly reached point; the first end was the second of
        // the stroke before it.
        atTop[band] += std::abs(s.y2 - top) < 1e-6;
        atBottom[band] += std::abs(s.y2 - top - 10) < 1e-6;
    }
    for (int c = 0; c < 4; ++c) {
        // 400 points give 400 strokes, less the first, which starts at x 100 and is filtered out
        // with the strip's border. More than 300 shows that the pulse was found whole and not in
        // fragments.
        EXPECT_GT(drawn[c], 300) << c;
        EXPECT_GT(atTop[c], 0) << c; // the whole course: both edges reached
        EXPECT_GT(atBottom[c], 0) << c;
    }
}

} // namespace

namespace {

// The displacement and acceleration rows' labels are the user's language's,
// and read back from the PDF they stand clear of the figures after them.
TEST_F(Vx200Landscape, DisplacementAndAccelerationLabelsInEachLanguage)
{
    // The event is loaded and printed anew in each language, since the captions are looked up in
    // the language in force and the words differ in length.
    for (const texts::Language l : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(int(l));
        setLanguage(l);
        ASSERT_EQ(loadVx200(fx::numberedVx200Event(12)), 0);
        printer.jobs.clear();
        const reports::RunResult run = reports::Print_Landscape_VX200(*module);
        ASSERT_EQ(run.pages, 1) << run.error.toStdString();
        // The expected label is the caption in the current language with the unit added; the blank
        // inside " ( in)" is part of the printed text.
        const QString displacement = caption(1459) + QStringLiteral(" ( in)");
        const QString acceleration = caption(1481) + QStringLiteral(" (g)");
        QStringList drawn;
        for (const auto &t : printer.jobs.back().pages.front().recording->texts())
            drawn << t.text;
        EXPECT_TRUE(drawn.contains(displacement)) << displacement.toStdString();
        EXPECT_TRUE(drawn.contains(acceleration)) << acceleration.toStdString();
        // The recording proves that the words were sent to the page; only the PDF shows whether
        // they run into the figures at x 50, which a longer word in one language could do.
        const QStringList clashes = pdfcheck::documentClashes(
            printer.jobs.back(), QStringLiteral("vx200-l-rows"), {displacement, acceleration});
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
    }
}

} // namespace
