// The landscape VX300 waveform preview on a recording: the page function
// drawn on a surface document whose sheet is the surface, as the landscape
// preview window draws it on its picture, from events of the fixture
// builder read by the VX300 reader and a standards file of the test's own.
// Positions in page units, 200 x 100 over the sheet.

#include "tests/reports/ReportFixture.h"
#include "tests/reports/StandardsFile.h"

#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PreviewPages.h"
#include "reports/scaled/Vx200Pages.h"

#include "common/Units.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/SurfaceDoc.h"
#include "support/DialogCheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vx300landscapetest {

using namespace reporttest;
namespace fx = vxfile::fixture;

constexpr double PictureW = 14055, PictureH = 9375; // the landscape window's picture, twips
// A font's points on the picture: the page's at the picture's share of the
// printed page's height (Letter sideways inside 0.25 in margins).
double onPicture(double points)
{
    // 12240 less 720 is 11520 twips of printable height, so the factor is 9375 / 11520 = 0.8138: a
    // 13 pt font of the page is expected at 10.58 pt here, a 9 pt one at 7.32 pt. Font checks must
    // go through this function, since the recording holds the reduced sizes.
    return points * (PictureH / (12240 - 720));
}

// Draws the page and looks things up on the recording. loadEvent fills the global event data in
// common, redrawn() draws from whatever those globals hold at that moment, and the lookups read
// the last recording. Tests therefore load first, change single header or detail fields next and
// call redrawn() last; calling drawn() again would load the event anew. The lookups dereference
// surface and divide by the sheet size, so none may run before a first drawing.
class Vx300Landscape : public ReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the colour and the standards path set below stand
        // over whatever it leaves in place.
        ReportFixture::SetUp();
        common::Settings_Cache.Color = QStringLiteral("N");
        dbPath = dir.filePath(QStringLiteral("KRPBOMI.mdb"));
        module->inputs().standardsDbPath = dbPath;
        // One standard whose points give a frequency and then an amplitude: 0.1 at 1 Hz, 1 at 10
        // Hz and 2 at 100 Hz. A test that needs another curve writes the same path again before it
        // draws.
        writeStandards(dbPath, {{1, "USBM RI 8507", "USBM Appendix B"}},
                       {{1, {{1, 1, 0.1}, {1, 10, 1}, {1, 100, 2}}}});
    }

    const draw::RecordingSurface &drawn(const fx::WaveformSpec &spec)
    {
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // reported and the drawing still goes on with the globals as they are.
        EXPECT_EQ(loadEvent(fx::makeWaveform(spec)), 0);
        return redrawn();
    }
    const draw::RecordingSurface &
    redrawn(reports::PreviewPage page = &reports::Preview_Landscape_VX300)
    {
        // Each drawing gets a recording of its own, so counts of lines and texts never mix two
        // pages. The previous recording is destroyed here, which ends every reference an earlier
        // call returned; whatever a test wants to compare across drawings has to be copied out
        // first.
        surface = std::make_unique<draw::RecordingSurface>(PictureW, PictureH);
        print::SurfaceDoc doc(*surface);
        doc.setSheetSize(PictureW, PictureH);
        const reports::RunResult r = page(*module, doc);
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        // The document is local to this function while ux() and uy() are used long after it, so
        // its printable size is copied into the fixture before it is closed.
        sheetW = doc.PrintWidth();
        sheetH = doc.PrintHeight();
        doc.CloseDocument();
        return *surface;
    }
    double ux(double twips) const { return twips * 200 / sheetW; }
    double uy(double twips) const { return twips * 100 / sheetH; }

    std::vector<draw::TextOp> drawnTexts(const QString &prefix) const
    {
        std::vector<draw::TextOp> out;
        for (const auto &t : surface->texts())
            if (t.text.startsWith(prefix))
                out.push_back(t);
        return out;
    }
    std::optional<draw::TextOp> drawnText(const QString &prefix) const
    {
        // A prefix is expected to name a single text: two matches fail the test, though the first
        // one drawn is still returned. Use drawnTexts() where several may start alike.
        const auto all = drawnTexts(prefix);
        EXPECT_LE(all.size(), 1u) << prefix.toStdString();
        if (all.empty())
            return std::nullopt;
        return all.front();
    }
    QString textOf(const QString &prefix) const
    {
        const auto t = drawnText(prefix);
        return t ? t->text : QString();
    }
    // The text whose top-left corner is at (x, y).
    std::optional<draw::TextOp> textAt(double x, double y) const
    {
        // The corner must match within a millionth of a page unit, so a text moved only slightly
        // counts as missing. Where two texts share a corner, the one drawn first is returned.
        for (const auto &t : surface->texts())
            if (std::abs(ux(t.x) - x) < 1e-6 && std::abs(uy(t.y) - y) < 1e-6)
                return t;
        return std::nullopt;
    }
    QString textAtOr(double x, double y) const
    {
        const auto t = textAt(x, y);
        // The dash stands for no text at this place, which keeps that case apart from a text that
        // was drawn but is empty.
        return t ? t->text : QStringLiteral("-");
    }
    // Lines and polylines in drawing order, in page units.
    std::vector<Piece> pieces() const
    {
        std::vector<Piece> out = piecesOf(*surface);
        // The braced list is complete before it is assigned, so each coordinate is converted from
        // twips once. Colour and pen state are carried over unchanged; pen widths therefore stay
        // in the recording's own measure, not in page units.
        for (Piece &p : out)
            p = {ux(p.x1), uy(p.y1), ux(p.x2), uy(p.y2), p.color, p.state};
        return out;
    }
    std::optional<draw::TextOp> title() const
    {
        for (const auto &t : surface->texts())
            if (t.text.endsWith(QStringLiteral("- Report")))
                return t;
        return std::nullopt;
    }

    // The directory is removed with the fixture and the standards file inside it, so no test sees
    // the curve another one wrote.
    QTemporaryDir dir;
    QString dbPath;
    std::unique_ptr<draw::RecordingSurface> surface;
    double sheetW = 0, sheetH = 0;
};

// ---- Text blocks (block A and D) ---------------------------------------------

TEST_F(Vx300Landscape, UnitsByTheVelocityFactorAndMgForAcceleration)
{
    struct Case {
        const char *units;
        int sampleKind;
        const char *velocity, *air, *distance, *weight;
    };
    // The metric figures follow from the first row: 305 ft x 0.3048 = 92.964, shown as 92.96 m,
    // and 126 lb x 0.45359237 = 57.153, shown as 57.15 kg. The third row changes only the sample
    // kind, which turns the velocity unit into mg and leaves psi, ft and lb alone.
    const Case cases[] = {
        {"IN", 1000, "in/s", " psi", "Distance: 305.0 ft", "Wgt. Per Delay: 126.0 lb"},
        {"MM", 1000, "mm/s", " kPa", "Distance: 92.96 m", "Wgt. Per Delay: 57.15 kg"},
        {"IN", 51200, "mg", " psi", "Distance: 305.0 ft", "Wgt. Per Delay: 126.0 lb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units + std::to_string(c.sampleKind));
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::WaveformSpec spec;
        spec.sampleKind = c.sampleKind;
        drawn(spec);
        const QString velocity = QString::fromLatin1(c.velocity);
        const double vf = common::Unit_Factors.Vel_Factor;
        EXPECT_EQ(textAtOr(14, 31.5), QStringLiteral("Velocity (") + velocity + QLatin1Char(')'));
        EXPECT_EQ(textAtOr(118, 53),
                  QStringLiteral("Velocity (") + velocity + QLatin1Char(')')); // the chart's
        EXPECT_EQ(textAtOr(135, 31.5), QString::fromLatin1(c.air));
        EXPECT_EQ(textAtOr(58, 20), QString::fromLatin1(c.distance));
        EXPECT_EQ(textAtOr(84, 20), QString::fromLatin1(c.weight));
        EXPECT_EQ(textAtOr(45, 28.5), QStringLiteral("Radial"));
        const auto &h = common::Event_Header;
        const double scale = vf * h.Sample_Kind / h.Gain_Setting / 100 / h.Seismic_Plot_Scale;
        const QString seismic = textAtOr(15, 53);
        EXPECT_TRUE(seismic.endsWith(QLatin1Char(' ') + velocity + QStringLiteral("/div.")))
            << seismic.toStdString();
        // Split at single blanks, "Seismic Scale: 2.50 in/s/div." has the number as section 2,
        // counted from 0. The tolerance of 0.005 is the rounding of two decimals. A missing number
        // would leave an empty section, read as 0, and fail for a scale above the tolerance.
        EXPECT_NEAR(seismic.section(QLatin1Char(' '), 2, 2).toDouble(), scale, 0.005);
        EXPECT_TRUE(
            textAtOr(77, 53).endsWith(QString::fromLatin1(c.air) + QStringLiteral("/div.")));
        EXPECT_EQ(textAtOr(50, 31.5), QString::number(vf * common::Event_Peaks.Peak_R, 'f', 2));
        const double airFactor = vf == 1 ? 1 : common::KpaPerPsi;
        // The tolerance is half a unit of the fifth decimal plus a little slack, so a value
        // rounded to five decimals passes and one rounded to four generally does not.
        EXPECT_NEAR(textAtOr(153, 31.5).toDouble(), airFactor * common::Event_Peaks.Air_Peak,
                    5.01e-6);
        // The seismic trigger with two blanks before the unit.
        EXPECT_TRUE(textAtOr(47, 26).endsWith(QStringLiteral("  ") + velocity))
            << textAtOr(47, 26).toStdString();
    }
}

// The details by their line numbers: Company, Location, Operator at their
// places; the notes lines 3 to 5 joined, at 10 pt after an Operator line
// and else at 13 pt, like the unit line.
TEST_F(Vx300Landscape, DetailsByLineNumberWithTheNotesJoined)
{
    struct Case {
        QString details;
        const char *company, *location, *operatorLine, *notes;
        double size;
    };
    const Case cases[] = {
        {QString(), "-", "-", "-", "Notes: ", 13},
        {QStringLiteral("Acme\r\nPit 3"), "Company: Acme", "Location: Pit 3", "-", "Notes: ", 13},
        {QStringLiteral("Acme\r\nPit 3\r\nJo"), "Company: Acme", "Location: Pit 3", "Operator: Jo",
         "Notes: ", 10},
        {QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh"), "Company: a", "Location: b",
         "Operator: c", "Notes: def", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.details.toStdString());
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        // Loading fills the event's globals, so the details text is replaced after the load and
        // the page drawn without a second one.
        common::Event_Details.Details_Text = c.details;
        redrawn();
        EXPECT_EQ(textAtOr(2, 7), QString::fromLatin1(c.company));
        EXPECT_EQ(textAtOr(2, 12.2), QString::fromLatin1(c.location));
        EXPECT_EQ(textAtOr(107, 12.5), QString::fromLatin1(c.operatorLine));
        const auto notes = textAt(2, 16);
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->text, QString::fromLatin1(c.notes));
        EXPECT_DOUBLE_EQ(notes->fontSize, onPicture(c.size));
        EXPECT_TRUE(notes->state.font.bold && notes->state.font.italic);
        const auto unit = drawnText(QStringLiteral("Unit #: "));
        ASSERT_TRUE(unit);
        EXPECT_DOUBLE_EQ(unit->fontSize, onPicture(c.size));
        EXPECT_FALSE(unit->state.font.italic);
        // The empty details give no Company text, so its size is checked only where the text
        // exists. It stays at 13 pt in the rows where the notes and the unit line shrink to 10 pt.
        if (const auto company = textAt(2, 7)) {
            EXPECT_DOUBLE_EQ(company->fontSize, onPicture(13));
        }
    }
}

TEST_F(Vx300Landscape, ChargeDistanceAndScaledDistance)
{
    struct Case {
        const char *charge, *distance, *units;
        const char *weightText, *distanceText, *scaled;
    };
    // The scaled distance is the distance over the square root of the charge, 100 / sqrt(25) =
    // 20.0, with one decimal in feet and two in metres. A charge of 0 must give 0.0 and not a
    // division by zero, and a negative charge, which has no real root, gives N/A. The weight keeps
    // its colon before the N, the distance loses it.
    const Case cases[] = {
        {"25", "100", "IN", "Wgt. Per Delay: 25.0 lb", "Distance: 100.0 ft",
         "Scaled Distance: 20.0"},
        // 30.48 m / sqrt(11.33981 kg)
        {"25", "100", "MM", "Wgt. Per Delay: 11.34 kg", "Distance: 30.48 m",
         "Scaled Distance: 9.05"},
        {"0", "100", "IN", "Wgt. Per Delay: N", "Distance: 100.0 ft", "Scaled Distance: 0.0"},
        {"25", "0", "IN", "Wgt. Per Delay: 25.0 lb", "Distance N", "Scaled Distance: 0.0"},
        {"0", "0", "IN", "Wgt. Per Delay: N", "Distance N", "Scaled Distance: 0.0"},
        {"-4", "100", "IN", "Wgt. Per Delay: -4.0 lb", "Distance: 100.0 ft",
         "Scaled Distance: N/A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.charge) + " " + c.distance + " " + c.units);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        common::Event_Details.Charge_Weight = QString::fromLatin1(c.charge);
        common::Event_Details.Blast_Distance = QString::fromLatin1(c.distance);
        redrawn();
        EXPECT_EQ(textAtOr(84, 20), QString::fromLatin1(c.weightText));
        EXPECT_EQ(textAtOr(58, 20), QString::fromLatin1(c.distanceText));
        EXPECT_EQ(textAtOr(118, 20), QString::fromLatin1(c.scaled));
    }
}

TEST_F(Vx300Landscape, AirScalesOfTheTableInPsiAndExactKpa)
{
    struct Case {
        double scale;
        const char *psi, *kpa; // nullptr: no air-scale label
    };
    // Each kPa figure is the rounded psi figure of its row times 6.894757. For scale 16, .00461 x
    // 6.894757 = .031785, cut to five decimals as .03178; starting from the unrounded .07373 / 16
    // would give .03177. Changing the digits of a psi entry therefore changes the kPa text too.
    // Scale 5 is not in the table and has no label.
    const Case cases[] = {{32, ".0023", ".01586"}, {16, ".00461", ".03178"},
                          {8, ".00922", ".06357"}, {4, ".01843", ".12707"},
                          {2, ".03686", ".25414"}, {1, ".07373", ".50835"},
                          {5, nullptr, nullptr}};
    for (const char *units : {"IN", "MM"}) {
        common::Settings_Cache.Units = QString::fromLatin1(units);
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(units) + " " + std::to_string(c.scale));
            // The event is loaded once for each unit and only this field changes between drawings,
            // so a difference between two rows can come from the plot scale alone.
            common::Event_Header.Air_Plot_Scale = c.scale;
            redrawn();
            const bool inches = std::string(units) == "IN";
            const char *value = inches ? c.psi : c.kpa;
            if (!value) {
                // The seismic label is checked as well, to show that an unknown air scale drops
                // its own label and not the whole line.
                EXPECT_FALSE(drawnText(QStringLiteral("Air Scale")).has_value());
                EXPECT_TRUE(drawnText(QStringLiteral("Seismic Scale")).has_value());
                continue;
            }
            EXPECT_EQ(textAtOr(77, 53),
                      QStringLiteral("Air Scale: ") + QString::fromLatin1(value) +
                          (inches ? QStringLiteral(" psi") : QStringLiteral(" kPa")) +
                          QStringLiteral("/div."));
            EXPECT_TRUE(textAt(77, 53)->state.font.italic);
        }
    }
}

// The summary and the tables' fixed rows: the record after the trigger,
// the gains (Gain_Setting / 2, the air's always 1), the triggers with and
// without air trigger, the event number.
TEST_F(Vx300Landscape, SummaryGainsTriggersAndEventNumbers)
{
    fx::WaveformSpec spec;
    // 256 samples at 1024 a second are 0.25 s, which the summary takes off again: 5.25 - 0.25 =
    // 5.0 sec.
    spec.recordSeconds = 5; // Record_Time 5.25 with 256 samples before the trigger
    drawn(spec);
    EXPECT_NEAR(common::Event_Header.Record_Time, 5.25, 1e-9);
    EXPECT_EQ(textAtOr(165, 16), QStringLiteral("Record Duration: 5.0 sec"));
    EXPECT_EQ(textAtOr(165, 18), QStringLiteral("Sample Rate: 1024/sec"));
    EXPECT_EQ(textAtOr(165, 20),
              QStringLiteral("Last Calibration: ") + common::Event_Header.Cal_Date);
    EXPECT_EQ(textAtOr(8, 26),
              QStringLiteral("Gain: ") + QString::number(common::Event_Header.Gain_Setting / 2));
    EXPECT_EQ(textAtOr(135, 26), QStringLiteral("Gain: 1"));
    EXPECT_EQ(textAtOr(8, 43.5), QStringLiteral("Trigger >>> Peak"));
    EXPECT_EQ(textAtOr(166, 28.5), QStringLiteral("Trigger >>> Peak"));

    struct Trigger {
        const char *stored, *shown;
    };
    // The middle row shows that blanks around the N do not make it a level: no dBL is added, and
    // the text is printed with its blanks as stored.
    for (const Trigger &t : {Trigger{"N", "Trigger: N"}, Trigger{" N ", "Trigger:  N "},
                             Trigger{"120", "Trigger: 120 dBL"}}) {
        common::Event_Header.Air_Trigger = QString::fromLatin1(t.stored);
        redrawn();
        EXPECT_EQ(textAtOr(165, 26), QString::fromLatin1(t.shown));
    }
    // The number is read from the leading digits: "0042" loses its zeros, and "012-A" ends at the
    // dash and gives 12.
    for (const auto &[stored, shown] :
         {std::pair{"0042", "Event # 42"}, std::pair{"012-A", "Event # 12"}}) {
        common::Event_Header.Event_Number = QString::fromLatin1(stored);
        redrawn();
        const auto line = textAt(130, 9);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text, common::Event_Header.Event_Date + QStringLiteral(" at ") +
                                  common::Event_Header.Event_Time + QStringLiteral(" ") +
                                  QString::fromLatin1(shown));
        EXPECT_DOUBLE_EQ(line->fontSize, onPicture(14));
    }
    // A second language: the table's texts.
    setLanguage(texts::Language::German);
    // The module is made anew for the new language, and the standards path that SetUp put on the
    // old one went with it, so it is set again before drawing.
    module = std::make_unique<reports::ReportModule>(inputs());
    module->inputs().standardsDbPath = dbPath;
    redrawn();
    EXPECT_EQ(textAtOr(45, 28.5), caption(1192));
    EXPECT_EQ(textAtOr(165, 18), caption(1050) + QStringLiteral(": 1024/sec"));
    // Guards the check above: if the caption were still the English text, a page that ignored the
    // language would pass.
    EXPECT_NE(caption(1050), QStringLiteral("Sample Rate"));
}

TEST_F(Vx300Landscape, ColoursOnlyWithColourOn)
{
    struct Case {
        const char *color;
        draw::Color title, eventLine, radial, transverse, vertical, triangle;
    };
    for (const Case &c : {Case{"Y", draw::DarkBlue, 139, Blue, Red, Green, LightGreen},
                          Case{"N", 0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.color);
        common::Settings_Cache.Color = QString::fromLatin1(c.color);
        drawn({});
        ASSERT_TRUE(title());
        EXPECT_EQ(textColour(*title()), c.title);
        EXPECT_EQ(textColour(*textAt(130, 9)), c.eventLine);
        EXPECT_EQ(textColour(*textAt(50, 31.5)), c.radial);
        EXPECT_EQ(textColour(*textAt(74, 31.5)), c.transverse);
        EXPECT_EQ(textColour(*textAt(98, 31.5)), c.vertical);
        // The value in the next row of the radial column stays black with colour on, so the
        // channel colour belongs to the peak line and not to the column.
        EXPECT_EQ(textColour(*textAt(50, 34.5)), 0u);
        int legend = 0;
        for (const Piece &p : pieces())
            if (std::abs(p.x1 - 85) < 1e-6 && std::abs(p.y1 - 26) < 1e-6) {
                EXPECT_EQ(p.color, c.triangle);
                ++legend;
            }
        EXPECT_EQ(legend, 1);
    }
}

// ---- Frame and tables shared with the VX200 page ------------------------------

// The frame, the header bands, both tables, the waveform area and the band
// ticks are the landscape VX200 preview's, shape for shape.
TEST_F(Vx300Landscape, FrameTablesAndBandTicksAreTheVx200PagesShapes)
{
    drawn({});
    // Reads whatever recording is current, so the VX300 pieces must be collected before the other
    // page is drawn and replaces it. Both pages are drawn from the same loaded event, so
    // differences in the shapes come from the page functions alone.
    auto frameShapes = [this] {
        std::vector<Piece> out;
        for (const Piece &p : pieces()) {
            // Pieces are compared in drawing order, so an extra line early in either page shifts
            // all that follow. Later pieces belong to what each page draws after the frame and are
            // left out.
            if (out.size() == 61)
                break; // shapes 1 to 25: 61 lines
            out.push_back(p);
        }
        return out;
    };
    const std::vector<Piece> vx300 = frameShapes();
    redrawn(&reports::Preview_Landscape_VX200);
    const std::vector<Piece> vx200 = frameShapes();
    ASSERT_EQ(vx300.size(), 61u);
    ASSERT_EQ(vx200.size(), 61u);
    // Positions and pen widths are compared, colours are not.
    for (std::size_t k = 0; k < vx300.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(vx300[k].x1, vx200[k].x1, 1e-9);
        EXPECT_NEAR(vx300[k].y1, vx200[k].y1, 1e-9);
        EXPECT_NEAR(vx300[k].x2, vx200[k].x2, 1e-9);
        EXPECT_NEAR(vx300[k].y2, vx200[k].y2, 1e-9);
        EXPECT_EQ(vx300[k].state.penWidth, vx200[k].state.penWidth);
    }
    // The last three: the band ticks.
    for (int k = 0; k < 3; ++k) {
        // Index 58 is the first of the last three: the ticks run from x 5 to 6 at y 65, 75 and 85,
        // the borders between the four bands of 10 units.
        EXPECT_NEAR(vx300[58 + k].x1, 5, 1e-9);
        EXPECT_NEAR(vx300[58 + k].x2, 6, 1e-9);
        EXPECT_NEAR(vx300[58 + k].y1, 65 + 10 * k, 1e-9);
    }
    // The maker line at (167, 3) on this page.
    const auto maker = drawnText(QStringLiteral("Vexal"));
    ASSERT_TRUE(maker);
    EXPECT_NEAR(ux(maker->x), 167, 1e-6);
}

// ---- Chart (blocks C and F) -----------------------------------------------------

class Vx300LandscapeChart : public Vx300Landscape {
protected:
    // The two-stroke marks: the left side's top point of each, and its colour.
    struct Mark {
        double x, y;
        draw::Color colour;
    };
    // Finds a mark as two neighbouring pieces: a stroke 0.6 down, then one 0.6 to the right that
    // starts where the first ended. The point returned is the mark's centre, half a side from the
    // corner. A mark centred at (160, 80) is the strokes (159.7, 79.7) to (159.7, 80.3) and on to
    // (160.3, 80.3). Since the strokes must be adjacent in the recording, drawing anything between
    // them hides the mark from this search.
    std::vector<Mark> marks() const
    {
        std::vector<Mark> out;
        const std::vector<Piece> all = pieces();
        // Adding on the left side keeps an empty list out of the loop; all.size() - 1 would wrap
        // round to a huge unsigned number.
        for (std::size_t k = 0; k + 1 < all.size(); ++k) {
            const Piece &a = all[k], &b = all[k + 1];
            const bool left = std::abs(a.x1 - a.x2) < 1e-9 && std::abs(a.y2 - a.y1 - 0.6) < 1e-9;
            const bool bottom = std::abs(b.y1 - b.y2) < 1e-9 &&
                                std::abs(b.x2 - b.x1 - 0.6) < 1e-9 &&
                                std::abs(b.x1 - a.x2) < 1e-9 && std::abs(b.y1 - a.y2) < 1e-9;
            // 124.7 is the frame's left side at 125 less half a mark, so a mark centred exactly at
            // 1 Hz still counts while similar strokes further left on the page do not.
            if (left && bottom && a.x1 >= 124.7) {
                EXPECT_EQ(a.state.penWidth, 10); // two pixels
                out.push_back({a.x1 + 0.3, a.y1 + 0.3, a.color});
            }
        }
        return out;
    }
    // Two decades over 70 units: 1 Hz lies at x 125, 10 Hz at 160 and 100 Hz at 195.
    static double chartX(double hz) { return 125 + 35 * std::log10(hz); }
    // Three decades over 40 units, upwards: 0.01 lies at y 95, 0.1 at 81.67, 1 at 68.33 and 10 at
    // 55. The value must be above 0, because its logarithm is taken.
    static double chartY(double value) { return 95 - 40.0 / 3 * (std::log10(value) + 2); }
    static double chartValue(double counts)
    {
        const auto &h = common::Event_Header;
        // The count's share of half the converter range times the full scale. The 0.01 added at
        // the end puts a count of 0 on the chart's bottom line, where log10(0.01) + 2 is 0,
        // instead of taking the logarithm of zero. No unit factor enters, so the result does not
        // depend on the Units setting.
        return counts / (h.ADC_Counts / 2.0) * (h.Sample_Kind / h.Gain_Setting) / 100 + 0.01;
    }
    static int samples()
    {
        const auto &h = common::Event_Header;
        // Rounded and not cut off, since a product that falls a hair below a whole number would
        // otherwise lose the last sample.
        return static_cast<int>(std::lround(h.Sample_Rate * h.Record_Time));
    }
    static fx::WaveformSpec radialOnly(double counts, double hz)
    {
        fx::WaveformSpec spec;
        spec.radial = {counts, hz, 0.5, 4};
        // The other channels are flat, so every mark a test finds comes from the radial burst.
        spec.transverse = spec.vertical = spec.air = {0, 0, 0, 0};
        return spec;
    }
};

// A 32 Hz sine at 1024/s: one half cycle of 15 samples to the zero closing
// it (f = 1024 / 30), one mark and no filler marks; a 102.4 Hz sine lies
// right of the frame and draws none.
TEST_F(Vx300LandscapeChart, HalfCyclesInOneChartWithoutFillers)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    drawn(radialOnly(1000, 32));
    std::vector<Mark> m = marks();
    ASSERT_EQ(m.size(), 1u);
    // A 32 Hz cycle has 32 samples at 1024 a second, so 15 non-zero samples lie between two zero
    // crossings. The page's frequency is 1024 / (2 x 15) = 34.13 Hz and not 32, which puts the
    // mark at x 125 + 35 x 1.533 = 178.66.
    EXPECT_NEAR(m[0].x, chartX(1024.0 / 30), 1e-6);
    EXPECT_NEAR(m[0].y, chartY(chartValue(1000)), 1e-6);
    EXPECT_EQ(m[0].colour, Blue);

    drawn(radialOnly(1000, 102.4));
    EXPECT_TRUE(marks().empty());
}

// A VX400 event of a 16-bit converter (ADC_Counts 65536): a peak of 16000
// counts at its place by the event's own half scale.
TEST_F(Vx300LandscapeChart, SixteenBitPeaksByTheirHalfScale)
{
    fx::WaveformSpec spec = radialOnly(16000, 32);
    spec.model = fx::Model::VX400;
    drawn(spec);
    // Without this check a fixture event of a smaller converter could pass while the half scale of
    // 32768 was never tried.
    ASSERT_EQ(common::Event_Header.ADC_Counts, 65536);
    int peak = 0;
    // The expected peak is taken from the loaded channel, so the check does not depend on the
    // fixture's sine reaching 16000 exactly on a sample. Samples are numbered from 1.
    for (int i = 1; i <= samples(); ++i)
        peak = std::max(peak, int(common::Channel_Data.Channel_R[i]));
    const std::vector<Mark> m = marks();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].y, chartY(chartValue(peak)), 1e-6);
}

// The same burst on radial and transverse: two marks at one place, the
// transverse one drawn after the radial one; colour off, both black.
TEST_F(Vx300LandscapeChart, MarksOfAllChannelsInOneChartRadialFirst)
{
    fx::WaveformSpec spec = radialOnly(1000, 32);
    spec.transverse = spec.radial;
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        drawn(spec);
        const std::vector<Mark> m = marks();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_NEAR(m[0].x, m[1].x, 1e-9);
        EXPECT_NEAR(m[0].y, m[1].y, 1e-9);
        EXPECT_EQ(m[0].colour, colour[0] == 'Y' ? Blue : 0u);
        EXPECT_EQ(m[1].colour, colour[0] == 'Y' ? Red : 0u);
    }
}

// The curve at its stored amplitude + 0.01, 2 pixels wide, not clipped: a
// stored 10 at y 54.994; the title alone at (150, 53) and the ticks on all
// four sides, eleven in the lowest decade.
TEST_F(Vx300LandscapeChart, CurveTitleAndTicks)
{
    // Must be written before the drawing. The amplitude 0 at 1 Hz becomes 0.01 and lies on the
    // bottom line at y 95; the 10 at 10 Hz becomes 10.01 and ends just above the frame's top at
    // 55, which a clipped curve could not do.
    writeStandards(dbPath, {{1, "USBM RI 8507", "USBM Appendix B"}},
                   {{1, {{1, 1, 0}, {1, 10, 10}}}});
    drawn({});
    std::vector<Piece> curve;
    int leftTicks = 0, rightTicks = 0, topTicks = 0, bottomTicks = 0;
    for (const Piece &p : pieces()) {
        // The curve is told from ticks and marks by its width of more than 5 units. The upper
        // limit is 54 and not 55 because the curve is meant to rise slightly past the frame.
        if (p.x1 >= 125 && p.x1 <= 195 && p.y1 >= 54 && p.y2 >= 54 && std::abs(p.x2 - p.x1) > 5)
            curve.push_back(p);
        // A tick is recognised by starting on a side of the frame and pointing inwards, 1 unit
        // long on the left and right, 0.8 on the top and bottom.
        if (std::abs(p.x1 - 125) < 1e-9 && std::abs(p.x2 - 126) < 1e-9)
            ++leftTicks;
        if (std::abs(p.x1 - 195) < 1e-9 && std::abs(p.x2 - 194) < 1e-9)
            ++rightTicks;
        if (std::abs(p.y1 - 55) < 1e-9 && std::abs(p.y2 - 55.8) < 1e-9)
            ++topTicks;
        if (std::abs(p.y1 - 95) < 1e-9 && std::abs(p.y2 - 94.2) < 1e-9)
            ++bottomTicks;
    }
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_NEAR(curve[0].y1, 95, 1e-6);
    EXPECT_NEAR(curve[0].y2, chartY(10.01), 1e-6);
    EXPECT_NEAR(curve[0].y2, 54.994, 5e-4);
    EXPECT_EQ(curve[0].state.penWidth, 10);
    EXPECT_EQ(leftTicks, 11 + 10 + 9);
    EXPECT_EQ(rightTicks, leftTicks);
    EXPECT_EQ(topTicks, 18);
    EXPECT_EQ(bottomTicks, 18);
    const auto title = textAt(150, 53);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("USBM Appendix B"));
    EXPECT_DOUBLE_EQ(title->fontSize, onPicture(9));
    EXPECT_FALSE(title->state.font.bold);
    const auto frequency = textAt(153, 97);
    ASSERT_TRUE(frequency);
    EXPECT_EQ(frequency->text, QStringLiteral("Frequency (Hz)"));
    EXPECT_TRUE(frequency->state.font.bold);
    // The labels start 0, 1 and 2 units left of their decades at 125, 160 and 195, further left as
    // they get longer.
    for (const auto &[x, text] :
         {std::pair{125.0, "1"}, std::pair{159.0, "10"}, std::pair{193.0, "100"}})
        EXPECT_EQ(textAtOr(x, 95.5), QString::fromLatin1(text));
}

// The labels by Vel_Factor, or the mg decades for acceleration whatever the
// Units, the bottom one with three decimals; an acceleration event's marks
// stand at the same place under "IN" and "MM".
TEST_F(Vx300LandscapeChart, LabelsAndAccelerationMarksWhateverTheUnits)
{
    struct Case {
        const char *units;
        int sampleKind;
        std::vector<QString> labels;
    };
    // The top label is 10 times the unit's factor: 10 x 25.4 = 254.00 for mm/s and 10 x 25.6 =
    // 256.00 for mg. The upper three are padded with blanks to six characters, and the blanks are
    // part of the comparison.
    const Case cases[] = {
        {"IN", 1000, {" 10.00", "  1.00", "  0.10", " 0.000"}},
        {"MM", 1000, {"254.00", " 25.40", "  2.54", " 0.000"}},
        {"IN", 51200, {"256.00", " 25.60", "  2.56", " 0.000"}},
        {"MM", 51200, {"256.00", " 25.60", "  2.56", " 0.000"}},
    };
    std::vector<Mark> first;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.sampleKind));
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::WaveformSpec spec = radialOnly(1500, 32);
        spec.sampleKind = c.sampleKind;
        drawn(spec);
        std::vector<QString> labels;
        for (double y : {54.7, 67.7, 80.7, 94.0})
            labels.push_back(textAtOr(118, y));
        EXPECT_EQ(labels, c.labels);
        if (c.sampleKind != 51200)
            continue;
        const std::vector<Mark> m = marks();
        ASSERT_EQ(m.size(), 1u);
        const auto &h = common::Event_Header;
        const double mg = 1500 / (h.ADC_Counts / 2.0) * (51200 / h.Gain_Setting) / 100;
        // Dividing by 25.6 brings the mg value onto the chart's 0.01 to 10 scale, where 256 mg is
        // 10. The 0.01 is added after the division, so it is not scaled with the value.
        EXPECT_NEAR(m[0].y, chartY(mg / 25.6 + 0.01), 1e-6);
        // Keeps the marks of the first acceleration row, so the comparison has its effect in the
        // second one, where only the Units differ.
        if (first.empty())
            first = m;
        EXPECT_NEAR(m[0].x, first[0].x, 1e-9);
        EXPECT_NEAR(m[0].y, first[0].y, 1e-9);
    }
}

TEST_F(Vx300LandscapeChart, MissingStandardToldOnceChartWithoutIt)
{
    common::Settings_Cache.FreqPlot = QStringLiteral("No such standard");
    // The answer has to be in place before the drawing, because the message comes up while the
    // page function runs.
    testsupport::answerButton(platform::dialogs::vbOK);
    drawn(radialOnly(1000, 32));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, caption(1327));
    testsupport::clearMessages();
    EXPECT_FALSE(textAt(150, 53).has_value());
    EXPECT_EQ(marks().size(), 1u);
    // The value labels and the mark of the half cycle remain, so a missing standard takes away the
    // curve's title and not the chart.
    EXPECT_EQ(textAtOr(118, 54.7), QStringLiteral(" 10.00"));
}

// ---- Traces (blocks B and E) ------------------------------------------------------

class Vx300LandscapeTraces : public Vx300Landscape {
protected:
    static int peakSample(const common::ChannelArray &x, int first, int n)
    {
        int at = 0;
        long long best = 0;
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
        // Time from the trigger, negative before it. Sample 0, which peakSample() gives for a flat
        // channel, comes out as 1000 x (0 - 256) / 1024 = -250.0 with 256 samples before the
        // trigger.
        return QString::number(1000.0 * (sample - h.Extra_Samples) / h.Sample_Rate, 'f', 1);
    }
    static int samples()
    {
        const auto &h = common::Event_Header;
        return static_cast<int>(std::lround(h.Sample_Rate * h.Record_Time));
    }
    std::vector<draw::MarkOp> circles() const
    {
        std::vector<draw::MarkOp> out;
        for (const auto &c : surface->marks())
            if (uy(c.y) > 54 && uy(c.y) < 96 && ux(c.x) < 101)
                out.push_back(c);
        return out;
    }
};

TEST_F(Vx300LandscapeTraces, TimeMarksFromTheTriggerAndTheLetters)
{
    for (const int extra : {256, 0}) {
        SCOPED_TRACE(extra);
        fx::WaveformSpec spec;
        spec.extraSamples = extra;
        spec.recordSeconds = 2;
        drawn(spec);
        const double rt = common::Event_Header.Record_Time, pre = extra / 1024.0;
        // With 256 samples before the trigger, 0.25 of 2.25 s lies ahead of it and the trigger
        // stands at x 5 + 95 / 9 = 15.56; without them it stands on the left border at 5. The
        // letter is set 0.95 to the left of that.
        const double xT = 5 + 95 * pre / rt;
        const auto mark = textAt(xT - 0.95, 95.1);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->text, QStringLiteral("T"));
        const std::vector<Piece> all = pieces();
        for (int t = 0; t <= 2; ++t) {
            const double x = 5 + 95 * (t + pre) / rt;
            EXPECT_EQ(textAtOr(x - 2, 95.1),
                      (t == 0 ? QString() : QString::number(t)) + QStringLiteral(".00s"));
            bool tick = false;
            for (const Piece &p : all)
                tick |= std::abs(p.x1 - x) < 1e-9 && std::abs(p.y1 - 94) < 1e-9 &&
                        std::abs(p.y2 - 95) < 1e-9;
            EXPECT_TRUE(tick) << t;
        }
        int trigger = 0;
        for (const Piece &p : all)
            if (p.state.drawStyle == 4) {
                EXPECT_NEAR(p.x1, xT, 1e-9);
                EXPECT_NEAR(p.y1, 55, 1e-9);
                EXPECT_NEAR(p.y2, 95, 1e-9);
                EXPECT_EQ(p.state.penWidth, 5);
                ++trigger;
            }
        EXPECT_EQ(trigger, 1);
        for (const auto &[y, letter] : {std::pair{58.0, "R"}, std::pair{68.0, "T"},
                                        std::pair{78.0, "V"}, std::pair{88.0, "A"}}) {
            const auto l = textAt(5.3, y);
            ASSERT_TRUE(l);
            EXPECT_EQ(l->text, QString::fromLatin1(letter));
            EXPECT_DOUBLE_EQ(l->fontSize, onPicture(9));
        }
    }
}

// Peaks and the vector sum over the whole record (before the trigger too):
// negative times without a unit; circles of radius 0.5 at width 2, a flat
// channel's at (5, its band top); the triangle at the largest vector sum.
TEST_F(Vx300LandscapeTraces, PeaksTimesAndTheVectorSumBeforeTheTrigger)
{
    fx::WaveformSpec spec;
    spec.radial = {900, 40, 0.05, 2}; // before the trigger (0.25 s)
    spec.transverse = {0, 0, 0, 0};   // flat
    spec.vertical = {300, 30, 0.8, 3};
    common::Settings_Cache.Color = QStringLiteral("Y");
    drawn(spec);
    const auto &h = common::Event_Header;
    const auto &d = common::Channel_Data;
    const int n = samples();
    const int r = peakSample(d.Channel_R, 1, n), v = peakSample(d.Channel_V, 1, n),
              a = peakSample(d.Channel_A, 1, n);
    // The burst at 0.05 s has to lie before the trigger at 0.25 s; otherwise the negative time
    // below would prove nothing.
    ASSERT_LT(r, h.Extra_Samples);
    EXPECT_EQ(textAtOr(50, 43.5), ms(r));
    EXPECT_TRUE(ms(r).startsWith(QLatin1Char('-')));
    EXPECT_EQ(textAtOr(74, 43.5), QStringLiteral("-250.0"));
    EXPECT_EQ(textAtOr(98, 43.5), ms(v));
    EXPECT_EQ(textAtOr(177, 31.5), ms(a));
    int vs = 0;
    double best = 0;
    for (int i = 1; i <= n; ++i) {
        // The squares are summed as double, because three squares of large 16-bit counts exceed a
        // 32-bit int: 3 x 32767 x 32767 is about 3.2 billion.
        const double s = double(d.Channel_R[i]) * d.Channel_R[i] +
                         double(d.Channel_T[i]) * d.Channel_T[i] +
                         double(d.Channel_V[i]) * d.Channel_V[i];
        if (s > best) {
            best = s;
            vs = i;
        }
    }
    ASSERT_LT(vs, h.Extra_Samples); // the radial burst's, before the trigger
    const double X = 95.0 * vs / n;
    int triangle = 0;
    for (const Piece &p : pieces())
        if (std::abs(p.y1 - 54.5) < 1e-9 && std::abs(p.y2 - 54.5) < 1e-9) {
            EXPECT_NEAR(p.x1, 4 + X, 1e-9);
            EXPECT_NEAR(p.x2, 6 + X, 1e-9);
            EXPECT_EQ(p.color, LightGreen);
            EXPECT_EQ(p.state.penWidth, 10);
            ++triangle;
        }
    EXPECT_EQ(triangle, 1);
    const std::vector<draw::MarkOp> peaks = circles();
    ASSERT_EQ(peaks.size(), 4u);
    // Circles come in channel order, so index 1 is the flat transverse channel. With no peak to
    // mark, its circle lies at the start of the time axis on the band's top, y 65, and not on the
    // zero line at 70.
    EXPECT_NEAR(ux(peaks[1].x), 5, 1e-6);
    EXPECT_NEAR(uy(peaks[1].y), 65, 1e-6);
    EXPECT_NEAR(ux(peaks[0].x), 5 + 95.0 * r / n, 1e-6);
    // The band's top plus 5 is its zero line, and positive counts go down the page. A peak of 900
    // counts at plot scale 1 lies 10 x 900 / 4096 = 2.20 units below 60, at y 62.20.
    EXPECT_NEAR(uy(peaks[0].y), 55 + 5 + h.Seismic_Plot_Scale * 10 * d.Channel_R[r] / 4096.0, 1e-6);
    EXPECT_NEAR(ux(peaks[0].radiusTwips), 0.5, 1e-6);
    EXPECT_EQ(peaks[0].state.penWidth, 10);
    // The stored vector sum, two blanks before the unit; the border at x 100.
    EXPECT_EQ(textAtOr(88, 26),
              QStringLiteral("Vector Sum: ") +
                  reports::patternNumber(common::Event_Peaks.Vector_Sum, QStringLiteral("##0.0#")) +
                  QStringLiteral("  in/s"));
    bool border = false;
    for (const Piece &p : pieces())
        border |= std::abs(p.x1 - 100) < 1e-9 && std::abs(p.x2 - 100) < 1e-9 &&
                  std::abs(p.y1 - 55) < 1e-9 && std::abs(p.y2 - 95) < 1e-9;
    EXPECT_TRUE(border);
}

TEST_F(Vx300LandscapeTraces, VectorSumTextOnlyWithPrintVsYesTheTrianglesAlways)
{
    common::Settings_Cache.Print_VS = QStringLiteral("N");
    drawn({});
    EXPECT_FALSE(textAt(88, 26).has_value());
    int legend = 0, mark = 0;
    for (const Piece &p : pieces()) {
        legend += std::abs(p.x1 - 85) < 1e-9 && std::abs(p.y1 - 26) < 1e-9;
        mark += std::abs(p.y1 - 54.5) < 1e-9 && std::abs(p.y2 - 54.5) < 1e-9;
    }
    EXPECT_EQ(legend, 1);
    EXPECT_EQ(mark, 1);
}

// A "0D" event: the circles sit on the traces they mark.
TEST_F(Vx300LandscapeTraces, CalibrationEventCirclesSitOnTheTrace)
{
    fx::WaveformSpec spec;
    spec.eventType = 0x0D;
    drawn(spec);
    ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0D"));
    const std::vector<Piece> all = pieces();
    int marked = 0, onTrace = 0;
    for (const auto &c : circles()) {
        // A flat channel's circle sits at the band's corner and not on its trace, so it is passed
        // over.
        if (std::abs(ux(c.x) - 5) < 1e-6)
            continue; // a flat channel's
        ++marked;
        for (const Piece &p : all)
            if (std::abs(p.x2 - ux(c.x)) < 1e-6 && std::abs(p.y2 - uy(c.y)) < 1e-6) {
                ++onTrace;
                break;
            }
    }
    // Without a lower bound the comparison below would also hold for a page with no circles at
    // all.
    EXPECT_GE(marked, 3);
    EXPECT_EQ(onTrace, marked);
}

// A sample beyond its band leaves it; the calibration graphs stay within 0
// to 10 of their band, from its zero line, at x 100 + 15 i / P; two pulse
// points draw none.
TEST_F(Vx300LandscapeTraces, TracesUnclippedCalibrationHeldInTheBand)
{
    drawn({});
    // Changed after the load and drawn with redrawn(), as are the pulse points below; loading
    // again would replace them.
    common::Event_Header.Seismic_Plot_Scale = 16;
    auto &d = common::Channel_Data;
    for (int i = 1; i <= common::MaxPulsePoints; ++i) {
        d.Preview_R[i] = 30000;
        d.Preview_T[i] = d.Preview_V[i] = 0;
        d.Preview_A[i] = -10;
    }
    redrawn();
    const auto &h = common::Event_Header;
    const double P = h.Cal_Point_Count;
    double lowest = 0;
    std::vector<Piece> radial, air;
    for (const Piece &p : pieces()) {
        if (p.x2 <= 100 && p.y2 > 54 && p.state.drawStyle == 0)
            lowest = std::max(lowest, p.y2);
        if (p.x1 >= 100 - 1e-9 && p.x2 <= 115 + 1e-9 && p.x2 > p.x1) {
            if (p.y1 >= 55 - 1e-9 && p.y1 <= 65 + 1e-9)
                radial.push_back(p);
            if (p.y1 >= 85 - 1e-9 && p.y1 <= 95 + 1e-9)
                air.push_back(p);
        }
    }
    EXPECT_GT(lowest, 65); // the radial trace below its band
    // Of P pulse points, P - 2 lines are expected, which is why a count of 2 further down has to
    // leave the graph empty.
    ASSERT_EQ(radial.size(), std::size_t(P - 2));
    EXPECT_NEAR(radial[0].y1, 60, 1e-9);
    EXPECT_NEAR(radial[0].y2, 65, 1e-9); // held at the band's edge
    ASSERT_EQ(air.size(), std::size_t(P - 2));
    // Works out to -0.386, and half of it is taken off the air band's zero line at 90, so every
    // line ends at y 89.807. This is well within the band, so it checks the scaling while the
    // radial points check the limit.
    const double c = 10 * (506.0 / 4096) * (-10 * 0.78125) / 25;
    for (std::size_t k = 0; k < air.size(); ++k) {
        EXPECT_NEAR(air[k].x2, 100 + 15 * (k + 1) / P, 1e-9);
        EXPECT_NEAR(air[k].y2, 85 + 5 + c / 2, 1e-9);
    }
    common::Event_Header.Cal_Point_Count = 2;
    redrawn();
    for (const Piece &p : pieces())
        EXPECT_FALSE(p.x1 > 100.01 && p.x2 > p.x1 && p.x2 <= 115 && p.y1 > 55 && p.y1 < 95);
}

// Zero gain, rate, record time or plot scale: values left out, nothing
// "inf"; a record longer than the arrays ends at their last sample.
TEST_F(Vx300LandscapeTraces, ZeroAndOversizedValuesStayInside)
{
    drawn({});
    common::Event_Header.Record_Time = 1000; // 1024000 samples at 1024/s
    common::Event_Header.Cal_Point_Count = 500;
    redrawn();
    double right = 0;
    for (const Piece &p : pieces())
        if (p.x1 < 100 - 1e-9 && p.x2 < 100.5 && p.y1 > 55 && p.y2 > 55 && p.y1 < 95 && p.x2 > p.x1)
            right = std::max(right, p.x2);
    EXPECT_NEAR(right, 100, 1e-6);
    // Pointers to the header's fields, so one loop covers all four. The event is loaded afresh
    // each time, so only one field is 0 in a drawing and a failure points to it.
    for (auto zero :
         {&common::EventHeader::Gain_Setting, &common::EventHeader::Sample_Rate,
          &common::EventHeader::Record_Time, &common::EventHeader::Seismic_Plot_Scale}) {
        ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
        common::Event_Header.*zero = 0;
        redrawn();
        for (const auto &t : surface->texts()) {
            EXPECT_FALSE(t.text.contains(QStringLiteral("inf"))) << t.text.toStdString();
            EXPECT_FALSE(t.text.contains(QStringLiteral("nan"))) << t.text.toStdString();
        }
    }
    // Reads the loop's last drawing, the one with Seismic_Plot_Scale at 0, so the order of the
    // list above matters. The number is gone, and the two blanks that stood around it remain.
    EXPECT_EQ(textAtOr(15, 53), QStringLiteral("Seismic Scale:  in/s/div."));
}

// The progress window with text 1364 and ".....", its bar at 70 after the
// traces, hidden at the end, never pumped.
TEST_F(Vx300Landscape, ProgressShownWithItsLabelAndHidden)
{
    for (const auto lang : {texts::Language::English, texts::Language::French}) {
        setLanguage(lang);
        drawn({});
        EXPECT_EQ(progress.label, caption(1364) + QStringLiteral("....."));
        // The bar keeps its last value after the window is hidden, so 70 is read here once the
        // page is finished.
        EXPECT_EQ(progress.bar, 70);
        EXPECT_FALSE(progress.visible);
        EXPECT_EQ(progress.pumps, 0);
    }
    // The loop ends in French, so this shows that the caption compared there really was a
    // translated one.
    EXPECT_NE(caption(1364), QStringLiteral("Preparing landscape preview"));
}

} // namespace vx300landscapetest
