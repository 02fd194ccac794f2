// The portrait VX200 page's event information, peak values, scales and
// triggers, charge and distance, and its inner frame and titles, on pages
// drawn from events the VX200 reader read from fixture files (texts, and
// .ETC records). Positions in page units; the values the page prints are
// checked against figures computed here with the exact constants.

#include "tests/reports/Vx200PageFixture.h"

#include "common/Units.h"
#include "platform/draw/TextMetrics.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/Vx200Pages.h"

namespace {

using namespace vx200pagetest;
using reports::PageVariant;

// The text's font as a size, bold and italic.
struct Style {
    double size;
    bool bold, italic;
};

// An ASSERT that fails here ends this helper alone, not the calling test. Callers that go on to
// dereference the text therefore assert it themselves first.
void expectAt(const std::optional<draw::TextOp> &t, double x, double y, Style style)
{
    ASSERT_TRUE(t);
    SCOPED_TRACE(t->text.toStdString());
    EXPECT_NEAR(unitsX(t->x), x, 0.01);
    EXPECT_NEAR(unitsY(t->y), y, 0.01);
    EXPECT_EQ(t->state.font.size, style.size);
    EXPECT_EQ(t->state.font.bold, style.bold);
    EXPECT_EQ(t->state.font.italic, style.italic);
    EXPECT_EQ(t->state.font.name, QStringLiteral("Times New Roman"));
}

class Vx200Blocks : public Vx200Portrait {};

// ---- event information ---------------------------------------------------------

TEST_F(Vx200Blocks, DetailsPrintTheirPiecesInTheirFontsAndNothingForMissingOnes)
{
    // The customer and location lines use the large bold font, the three lines after them the
    // plain one.
    const Style large{12, true, false}, plain{10, false, false};
    struct Case {
        const char *name;
        QString details;            // empty: as the reader left it
        std::vector<QString> shown; // customer, location, operator, company, notes
    };
    const QChar cr(13);
    // A carriage return separates the pieces. The first two keep their blanks, so "  Acme "
    // follows the label's own space unchanged, while the later ones are trimmed. A piece that is
    // absent prints no label, but one that is present and empty does, as "Notes: " shows.
    const Case cases[] = {
        {"the text reader's four fields and the empty fifth",
         {},
         {"Customer: Quarry Co", "Location: East Pit", "Operator: J. Doe",
          "Company: Synthetic event 12", "Notes: "}},
        {"none", QStringLiteral(""), {}},
        {"two, untrimmed",
         QString("  Acme ") + cr + " West",
         {"Customer:   Acme ", "Location:  West"}},
        {"five, the last three trimmed",
         QString("A") + cr + "B" + cr + "  op  " + cr + " co " + cr + "  n  ",
         {"Customer: A", "Location: B", "Operator: op", "Company: co", "Notes: n"}},
        {"six: the sixth never",
         QString("A") + cr + "B" + cr + "C" + cr + "D" + cr + "E" + cr + "F",
         {"Customer: A", "Location: B", "Operator: C", "Company: D", "Notes: E"}},
    };
    const double xs[] = {2, 2, 2, 32, 2}, ys[] = {7, 9, 11, 11, 13};
    const QString labels[] = {"Customer: ", "Location: ", "Operator: ", "Company: ", "Notes: "};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Just a null string keeps the reader's text; the empty literal of the second case is not
        // null and clears it. The case that relies on the reader must come first, because later
        // cases overwrite the shared details.
        if (!c.details.isNull())
            common::Event_Details.Details_Text = c.details;
        drawn();
        for (int k = 0; k < 5; ++k) {
            const auto t = drawnText(labels[k]);
            // Past the end of the expected list the label itself must be missing, not merely its
            // value.
            if (k >= int(c.shown.size())) {
                EXPECT_FALSE(t) << labels[k].toStdString();
                continue;
            }
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text, c.shown[std::size_t(k)]);
            expectAt(t, xs[k], ys[k], k < 2 ? large : plain);
        }
        // The sixth piece is the single letter F, so if it were printed anywhere it would turn up
        // among the texts that begin with F.
        for (const auto &t :
             drawnTexts(QStringLiteral("F"))) // only the charts' titles and captions
            EXPECT_TRUE(t.text.startsWith(QStringLiteral("Frequency"))) << t.text.toStdString();
        // No details: the telephone line's italic stays with the telephone line.
        expectAt(drawnText(QStringLiteral("Graph: ")), 62, 9, {11, false, false});
    }
}

TEST_F(Vx200Blocks, TheEventLineReadsTheLeadingNumberAndIsDarkRedOnlyWithColour)
{
    struct Case {
        std::string number; // text events; empty: an .ETC record of event 12 ("0012")
        const char *color;
        const char *shown;
        draw::Color colour;
    };
    // Leading zeros go and reading stops at the first character that is no digit, so "012-A" gives
    // 12 and "x" gives 0. The lower case "y" in the last case does not switch colour on.
    for (const Case &c : {Case{"012  ", "Y", "12", draw::DarkRed}, Case{"012-A", "N", "12", 0},
                          Case{"", "Y", "12", draw::DarkRed}, Case{"x    ", "y", "0", 0}}) {
        SCOPED_TRACE(c.number);
        common::Settings_Cache.Color = QString::fromLatin1(c.color);
        if (c.number.empty()) {
            vx200files::EtcEvent e;
            e.eventNumber = 12;
            ASSERT_EQ(loadEtc(e), 0);
            // The header holds the number padded to four digits, so the 12 on the page shows that
            // the leading zeros are removed when the line is printed.
            EXPECT_EQ(common::Event_Header.Event_Number, QStringLiteral("0012"));
        } else {
            fx::Vx200Event e = fx::numberedVx200Event(12);
            e.eventNumber = c.number;
            ASSERT_EQ(loadVx200(e), 0);
        }
        // Date and time are taken from the loaded header, so the expected line follows whichever
        // reader filled it.
        const auto &h = common::Event_Header;
        drawn();
        const auto line = drawnText(h.Event_Date + QStringLiteral(" at ") + h.Event_Time);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text, h.Event_Date + " at " + h.Event_Time + " Event # " + c.shown);
        expectAt(line, 62, 7, {12, true, false});
        EXPECT_EQ(textColour(*line), c.colour);
        // The dark red must not carry over to texts drawn in other blocks of the page.
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Graph: "))), 0);
        EXPECT_EQ(textColour(*drawnText(QStringLiteral("Customer: "))), 0);
    }
    // The spectrum window's page never chooses the dark red.
    common::Settings_Cache.Color = QStringLiteral("Y");
    // Colour is switched on again first, since the last case left it at a value that prints black
    // and the check would then pass for the wrong reason.
    drawn(PageVariant::SpectrumWindow);
    EXPECT_EQ(textColour(*drawnText(common::Event_Header.Event_Date)), 0);
}

TEST_F(Vx200Blocks, TelephoneAndInstrumentLinesStackByTheLineRule)
{
    // With an empty number the label is still printed, and centred by its own, shorter width.
    for (const QString &phone : {QStringLiteral("555-0100"), QString()}) {
        common::Settings_Cache.Customer_Phone = phone;
        drawn();
        const auto tel = drawnText(QStringLiteral("Telephone: "));
        ASSERT_TRUE(tel);
        EXPECT_EQ(tel->text, QStringLiteral("Telephone: ") + phone);
        // The line is centred on the page at 50, so its left edge depends on the measured width of
        // the whole text in the font it was drawn with.
        const double w = unitsX(draw::textWidthTwips(tel->state.font, tel->text));
        expectAt(tel, 50 - w / 2, 6, {8, false, true});
    }
    // Text event of 10 s: 512 per second; ETC record of 2 s at 1024.
    struct Case {
        bool etc;
        QString graph, calibration, rate, duration;
    };
    for (const Case &c : {Case{false, "Graph: 1234567/H", "Last Calibration: 01Dec20",
                               "Sample Rate:512/sec", "Record Duration: 10 sec"},
                          Case{true, "Graph: ETC-0001", "Last Calibration: 01Jan22",
                               "Sample Rate:1024/sec", "Record Duration: 2 sec"}}) {
        SCOPED_TRACE(c.graph.toStdString());
        if (c.etc) {
            ASSERT_EQ(loadEtc({}), 0);
        } else {
            fx::Vx200Event e;
            // Ten seconds selects the lower sampling rate of 512 per second, while the two second
            // record of the other case keeps 1024.
            e.recordSeconds = 10;
            ASSERT_EQ(loadVx200(e), 0);
        }
        drawn();
        const auto graph = drawnText(QStringLiteral("Graph: "));
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->text, c.graph);
        // The lines below the first are spaced by the font's own line height, not by a fixed step:
        // the k-th text lies k + 1 heights below 9.
        const double line = unitsY(draw::lineHeightTwips(graph->state.font));
        const QString below[] = {c.calibration, c.rate, c.duration};
        for (int k = 0; k < 3; ++k)
            expectAt(drawnText(below[k]), 62, 9 + (k + 1) * line, {11, false, false});
    }
    // The labels follow the user's language; the separators do not.
    setLanguage(texts::Language::German);
    drawn();
    EXPECT_TRUE(drawnText(QStringLiteral("Abtastrate:1024/sec")));
    EXPECT_TRUE(drawnText(QStringLiteral("Telefon: ")));
    EXPECT_TRUE(drawnText(QStringLiteral("Ladung/Zündstufe: ")));
    EXPECT_TRUE(drawnText(QStringLiteral("Skalierte Entfernung: ")));
    // Back to English before the headings below are looked up by their English wording.
    setLanguage(texts::Language::English);
    drawn();
    expectAt(drawnText(QStringLiteral("Amplitudes / Frequencies")), 8, 17, {10, true, false});
    expectAt(drawnText(QStringLiteral("Trigger >>> Peak")), 36, 17, {10, true, false});
    EXPECT_TRUE(hasSegment(segments(sheet->page(0)), {1, 16, 99, 16}));
}

// ---- peak values -----------------------------------------------------------------

TEST_F(Vx200Blocks, PeakLinesInTheirUnitsWithMarkersAndTheBlackVerticalMarker)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    // The values are chosen for their rounding: 0.126 prints as 0.13, the frequency 8.0 loses its
    // zero, 12.46 becomes 12.5, and ">100" is no number and passes through as text.
    fx::Vx200Event e;
    e.peakR = 0.25;
    e.peakT = 0.126;
    e.peakV = 0;
    e.freqR = "12.5";
    e.freqT = "8.0";
    e.freqV = ">100";
    e.airPeak = "0.0020";
    e.airDb = "120";
    e.freqA = "12.46";
    struct Case {
        const char *units;
        std::vector<QString> lines;
    };
    // About 0.01379 kPa. The page prints it without the zero before the point, which the mid(1)
    // below takes off.
    const double kpa =
        0.002 * common::KpaPerPsi; // the reader's Air_Factor for an IN file shown in MM
    const Case cases[] = {
        {"IN",
         {"Longitudinal: 0.25 in/s @ 12.5 Hz", "Transverse: 0.13 in/s @ 8 Hz",
          "Vertical: 0.00 in/s @ >100 Hz", "Air: 120 dB / .002 psi @ 12.5 Hz"}},
        {"MM",
         {"Longitudinal: 6.35 mm/s @ 12.5 Hz", "Transverse: 3.20 mm/s @ 8 Hz",
          "Vertical: 0.00 mm/s @ >100 Hz",
          "Air: 120 dB / " + QString::number(kpa, 'f', 5).mid(1) + " kPa @ 12.5 Hz"}},
    };
    // The vertical line's text is green but its marker is black, so texts and markers need
    // separate lists. The air line is black in both.
    const draw::Color lineColours[] = {Blue, Red, Green, 0}, markerColours[] = {Blue, Red, 0, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units);
        // Set before loading, because the reader already derives its conversion factors from the
        // display unit.
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        ASSERT_EQ(loadVx200(e), 0);
        const auto &page = drawn();
        std::vector<draw::MarkOp> marks; // the peak column's, above the charts and traces
        for (const auto &m : page.marks())
            if (unitsY(m.y) < 30)
                marks.push_back(m);
        ASSERT_EQ(marks.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            // The four lines stand 2 units apart from 20 on, and each marker's centre lies 0.7
            // below the top of its text.
            const double y = 20 + 2 * k;
            // The colon in the search text keeps the charts' captions out, which begin with the
            // same word but go on with a bracket.
            const auto t = drawnText(c.lines[std::size_t(k)].section(':', 0, 0) + ": ");
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text, c.lines[std::size_t(k)]);
            expectAt(t, 6, y, {10, false, false});
            EXPECT_EQ(textColour(*t), lineColours[k]);
            EXPECT_NEAR(unitsX(marks[std::size_t(k)].x), 4.7, 1e-6);
            EXPECT_NEAR(unitsY(marks[std::size_t(k)].y), y + 0.7, 1e-6);
            EXPECT_NEAR(unitsX(marks[std::size_t(k)].radiusTwips), 0.5, 1e-6);
            EXPECT_EQ(marks[std::size_t(k)].color, markerColours[k]) << k;
        }
    }
}

TEST_F(Vx200Blocks, TheAirPeakIsReadInSinglePrecisionOnThePrintedPageOnly)
{
    // One recorded text with the figure expected on each of the two pages; a difference between
    // them comes from the precision alone.
    struct Case {
        std::string recorded;
        QString page, spectrumWindow;
    };
    // 0.000015 is just above the half in double precision, just below it in
    // single; a text that is no number is 0, which "##.#####" would leave a
    // bare "." and which reads "0".
    for (const Case &c : {Case{"0.000015", ".00001", ".00002"}, Case{"none", "0", "0"},
                          Case{"0.00243", ".00243", ".00243"}}) {
        SCOPED_TRACE(c.recorded);
        fx::Vx200Event e;
        e.airPeak = c.recorded;
        ASSERT_EQ(loadVx200(e), 0);
        drawn();
        // The text is kept before the second page is drawn, because lookups answer for the page
        // drawn last.
        const QString air = drawnText(QStringLiteral("Air: "))->text;
        drawn(PageVariant::SpectrumWindow);
        const QString variant = drawnText(QStringLiteral("Air: "))->text;
        // The figure is the first word after the slash: "Air: 120 dB / .002 psi" would give
        // ".002".
        EXPECT_EQ(air.section(" / ", 1).section(' ', 0, 0), c.page) << air.toStdString();
        EXPECT_EQ(variant.section(" / ", 1).section(' ', 0, 0), c.spectrumWindow)
            << variant.toStdString();
    }
}

// ---- scales, triggers, charge and distance -----------------------------------------

TEST_F(Vx200Blocks, AirScaleOnThePageForEveryMagnificationAndNoneOutsideThem)
{
    // Air peaks that the reader magnifies 1, 2 ... 32 times.
    const std::pair<const char *, double> peaks[] = {{"0.030", 1}, {"0.010", 2},  {"0.005", 4},
                                                     {"0.003", 8}, {"0.002", 16}, {"0.001", 32}};
    for (const char *units : {"IN", "MM"}) {
        common::Settings_Cache.Units = QString::fromLatin1(units);
        for (const auto &[peak, scale] : peaks) {
            SCOPED_TRACE(std::string(units) + " " + peak);
            fx::Vx200Event e;
            e.airPeak = peak;
            ASSERT_EQ(loadVx200(e), 0);
            // Confirms that the peak really led the reader to this magnification; otherwise the
            // figure below would be compared with the wrong divisor.
            ASSERT_EQ(common::Event_Header.Air_Plot_Scale, scale);
            drawn();
            const bool psi = QLatin1String(units) == QLatin1String("IN");
            // One division is 0.036864 psi at magnification 1 and shrinks with it: at 2 it is
            // 0.018432, printed as .01843.
            const double perDivision = 0.036864 / scale * (psi ? 1 : common::KpaPerPsi);
            // The zero before the point is dropped except in kPa at magnification 16, where
            // 0.01589 is printed in full. The condition below is that one exception, not a
            // rounding rule.
            QString figure = QString::number(perDivision, 'f', 5);
            if (psi || scale != 16)
                figure = figure.mid(1);
            const auto t = drawnText(QStringLiteral("Air Scale"));
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text, "Air Scale: " + figure + (psi ? " psi/div." : " kPa/div."));
            expectAt(t, 51, 20, {10, false, false});
        }
    }
    // Set directly in the header, since the peaks above all lead to a magnification. With 0 there
    // is no figure to print, so the line is left out while its neighbours stay.
    common::Event_Header.Air_Plot_Scale = 0;
    drawn();
    EXPECT_FALSE(drawnText(QStringLiteral("Air Scale")));
    EXPECT_TRUE(drawnText(QStringLiteral("Seismic Scale: "))); // the block goes on
}

TEST_F(Vx200Blocks, ChargeDistanceAndScaledDistanceWithExactFactors)
{
    struct Case {
        const char *units;
        std::string weight, distance;
        QString charge, dist;
        // A value of 0.0 is not the same as none: a distance of 0 still gives a scaled distance
        // and prints a number, whereas a charge of 0 or less gives N/A.
        std::optional<double> scaled; // none: "Scaled Distance N/A"
    };
    const double lbToKg = 0.45359237, ftToM = 0.3048;
    // The scaled distance is the distance over the square root of the charge, both in the display
    // unit. For 125.5 lb and 350 ft that is 31.24; in metric units 106.68 m and 56.93 kg give
    // about 14.14. Pounds print with one decimal, kilograms with two, and "350 ft" is read up to
    // its number.
    const Case cases[] = {
        {"IN", "125.5", "350 ft", "125.5 lb", "350.00 ft", 350 / std::sqrt(125.5)},
        {"MM", "125.5", "350 ft", "56.93 kg", "106.68 m", 350 * ftToM / std::sqrt(125.5 * lbToKg)},
        {"IN", "0", "350", "N/A", "350.00 ft", std::nullopt},
        {"IN", "100", "0", "100.0 lb", "N/A", 0.0},
        {"IN", "-4", "300", "N/A", "300.00 ft", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.weight + " / " + c.distance);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e;
        e.weight = c.weight;
        e.distance = c.distance;
        ASSERT_EQ(loadVx200(e), 0);
        drawn();
        const auto charge = drawnText(QStringLiteral("Wgt. Per Delay: "));
        ASSERT_TRUE(charge);
        EXPECT_EQ(charge->text, "Wgt. Per Delay: " + c.charge);
        expectAt(charge, 79, 20, {10, false, false});
        const auto distance = drawnText(QStringLiteral("Distance: "));
        ASSERT_TRUE(distance);
        EXPECT_EQ(distance->text, "Distance: " + c.dist);
        expectAt(distance, 79, 22, {10, false, false});
        // Searched without the colon, because the N/A form has none.
        const auto scaled = drawnText(QStringLiteral("Scaled Distance"));
        ASSERT_TRUE(scaled);
        const QString want =
            c.scaled ? "Scaled Distance: " + reports::patternNumber(*c.scaled, "#####.#0")
                     : QStringLiteral("Scaled Distance N/A");
        EXPECT_EQ(scaled->text, want);
        expectAt(scaled, 79, 24, {10, false, false});
    }
    // The expected texts above come from the same formatting function the reports provide, so one
    // result is checked here against a written figure.
    EXPECT_EQ(reports::patternNumber(350 / std::sqrt(125.5), "#####.#0"), QStringLiteral("31.24"));
}

TEST_F(Vx200Blocks, SeismicScaleByFileUnitsGainAndTheEffectiveScale)
{
    struct Case {
        const char *units, *fileUnits, *serial;
        double peak;
        QString shown; // 4 in/s x gain / magnification in the display unit
    };
    // At the magnification of 8 used in each case, 4 in/s becomes 0.5 in/s or 12.7 mm/s per
    // division. The gain multiplies it: 2 gives 1.0 in/s and 0.5 gives 0.25 in/s.
    const Case cases[] = {
        {"IN", "IN", "1234567", 0.5, "0.5 in/s"},    // x8
        {"MM", "MM", "1234567", 10, "12.7 mm/s"},    // x8 of 25.4 mm/s
        {"MM", "IN", "1234567", 0.5, "12.7 mm/s"},   // 12.7 mm/s shown: x8
        {"IN", "IN", "1234567/H", 0.9, "1.0 in/s"},  // gain 2, x8
        {"IN", "IN", "1234567/L", 0.2, "0.25 in/s"}, // gain 0.5, x8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fileUnits) + " shown in " + c.units + " " + c.serial);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e;
        e.units = c.fileUnits;
        e.serial = c.serial;
        e.peakR = c.peak;
        // With the other channels at zero the radial peak alone decides the magnification.
        e.peakT = e.peakV = 0;
        ASSERT_EQ(loadVx200(e), 0);
        drawn();
        const auto t = drawnText(QStringLiteral("Seismic Scale: "));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->text, "Seismic Scale: " + c.shown + "/div.");
        expectAt(t, 51, 22, {10, false, false});
    }
    // A large event (5 in/s, counts of 1500): no stored magnification, the
    // traces drawn at 2^-2 and the legend of what they show.
    common::Settings_Cache.Units = QStringLiteral("IN");
    vx200files::EtcEvent big;
    // Two seconds at 1024 per second make the 2048 samples of each channel; a single sample of the
    // first one carries the large count.
    big.peakR = 5;
    big.samples = {std::vector<int>(2048, 0), std::vector<int>(2048, 0), std::vector<int>(2048, 0),
                   std::vector<int>(2048, 0)};
    big.samples[0][1500] = 1500;
    ASSERT_EQ(loadEtc(big), 0);
    // The stored magnification is 0, so dividing by it could give no legend. The figure has to
    // come from the scale the traces are drawn at: 4 in/s divided by 1/4 is 16 in/s.
    ASSERT_EQ(common::Event_Header.Seismic_Plot_Scale, 0);
    drawn();
    EXPECT_EQ(drawnText(QStringLiteral("Seismic Scale: "))->text,
              QStringLiteral("Seismic Scale: 16.0 in/s/div."));
}

TEST_F(Vx200Blocks, TriggersAsHeldAndInTheDisplayUnit)
{
    struct Case {
        const char *units;
        std::string air;
        QString airShown, seismicShown;
    };
    // Just the capital N stands without a unit; the small n is treated like any other value and
    // gets dBL. The seismic level loses its outer zeros, 0.020 becoming .02, and in metric units
    // 0.020 times 25.4 is 0.508, printed as .51.
    for (const Case &c : {Case{"IN", "N", "Air Trigger: N", "Seismic Trigger: .02 in/s"},
                          Case{"IN", "n", "Air Trigger: n dBL", "Seismic Trigger: .02 in/s"},
                          Case{"MM", "120", "Air Trigger: 120 dBL", "Seismic Trigger: .51 mm/s"}}) {
        SCOPED_TRACE(c.air);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e;
        e.airTrigger = c.air;
        e.seismicTrigger = "0.020";
        ASSERT_EQ(loadVx200(e), 0);
        drawn();
        const auto air = drawnText(QStringLiteral("Air Trigger: "));
        ASSERT_TRUE(air);
        EXPECT_EQ(air->text, c.airShown);
        expectAt(air, 51, 24, {10, false, false});
        const auto seismic = drawnText(QStringLiteral("Seismic Trigger: "));
        ASSERT_TRUE(seismic);
        EXPECT_EQ(seismic->text, c.seismicShown);
        expectAt(seismic, 51, 26, {10, false, false});
    }
    expectAt(drawnText(QStringLiteral("Scales / Triggers")), 57, 17, {10, true, false});
    expectAt(drawnText(QStringLiteral("Charge / Distance")), 82, 17, {10, true, false});
}

// ---- frame and titles ---------------------------------------------------------------

TEST_F(Vx200Blocks, TheInnerFrameAndTitlesInEnglishAndGerman)
{
    struct Case {
        texts::Language language;
        QString waveform, calibration;
    };
    for (const Case &c :
         {Case{texts::Language::English, "Seismic / Air Waveform Analysis", "Calibration"},
          Case{texts::Language::German, "Seismisch / Luft Wellenformanalyse", "Kalibrierung"}}) {
        setLanguage(c.language);
        const auto &page = drawn();
        const auto all = segments(page);
        // These lines divide the band between 16 and 30 into its four columns: peak values,
        // trigger to peak, scales and triggers, charge and distance.
        for (double x : {35.0, 50.0, 78.0})
            EXPECT_TRUE(hasSegment(all, {x, 16, x, 30})) << x;
        EXPECT_TRUE(hasSegment(all, {1, 30, 99, 30}));
        EXPECT_TRUE(hasSegment(all, {1, 70, 99, 70}));
        for (double left : {10.0, 40.0, 70.0}) {
            SCOPED_TRACE(left);
            // The box is traced from its top left corner to the right, down, back to the left and
            // up. Its 20 by 20 units are the area on which the standards charts place 1 to 100 Hz.
            EXPECT_TRUE(hasSegment(all, {left, 75, left + 20, 75}));
            EXPECT_TRUE(hasSegment(all, {left + 20, 75, left + 20, 95}));
            EXPECT_TRUE(hasSegment(all, {left + 20, 95, left, 95}));
            EXPECT_TRUE(hasSegment(all, {left, 95, left, 75})); // closed where it began
        }
        // The traces are left out because the rule on pen widths and black lines is checked for
        // the frame and charts alone.
        for (const auto &l :
             linesBeforeTraces(page)) { // the frame's pen; the limit curves' 5 steps
            EXPECT_TRUE(l.state.penWidth == 15 || l.state.penWidth == 25) << l.state.penWidth;
            EXPECT_EQ(l.color, 0);
        }
        expectAt(drawnText(c.waveform), 32, 31, {12, true, false});
        expectAt(drawnText(c.calibration), 87, 31, {12, true, false});
    }
    // The language is set back first, so the window's heading is compared in English. It differs
    // from the main page's by having no slash between "Seismic" and "Air".
    setLanguage(texts::Language::English);
    drawn(PageVariant::SpectrumWindow);
    expectAt(drawnText(QStringLiteral("Seismic Air Waveform Analysis")), 32, 31, {12, true, false});
}

} // namespace
