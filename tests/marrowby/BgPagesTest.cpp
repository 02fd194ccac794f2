// The service's report frame on recorded pages and through the PDF writer:
// the page starts' texts, lines, fonts, colours and positions in both
// orientations, the event view over the background record, the dispatch by
// event type and Print Mode with its finish rule, and the PDF put in place
// whole or not at all.
#include "tests/marrowby/PageFixture.h"

#include "marrowby/pages/BgReport.h"

#include <stdexcept>

using namespace marrowby;
using namespace marrowby::pagetest;

namespace {

// The expected numbers are fractions of W and H, so the test holds for whatever print area the
// writer reports. The checks go from the document's setup to the texts, then the strokes, then the
// preview window.
TEST_F(ServicePages, LandscapeStartDrawsTheHeaderAndBothTablesInOrder)
{
    startLandscape();
    auto &d = doc();
    EXPECT_EQ(d.Orientation(), print::OrientationLandscape);
    EXPECT_EQ(d.PaperSize(), print::PaperLetter);
    // Landscape takes 0.9 of the print width and 0.95 of the height; the portrait start swaps the
    // two factors.
    EXPECT_DOUBLE_EQ(W, d.PrintWidth() * 0.9);
    EXPECT_DOUBLE_EQ(H, d.PrintHeight() * 0.95);

    // The rows stand in drawing order, because the same list also serves for the order check
    // below. Cell positions are the middles of the table boxes: "Radial" at 0.275 lies halfway
    // between the column edges 0.22 and 0.33, and 0.315 halfway between the row edges 0.30 and
    // 0.33. A change to a box edge therefore needs the matching text position changed too.
    const std::vector<TextRow> rows = {
        {"Created by Marrowby ", 8, false, true, Place::Fixed, 0.01, 0.023},
        {"Vexal Dizudivizede, Inc.", 8, false, true, Place::Right, 0, 0.023},
        {"Report", 20, true, false, Place::PageCentred, 0, 0.02, DarkBlue},
        {"Channel", 11, true, false, Place::Cell, 0.125, 0.315},
        {"Radial", 11, true, false, Place::Cell, 0.275, 0.315},
        {"Transverse", 11, true, false, Place::Cell, 0.385, 0.315},
        {"Vertical", 11, true, false, Place::Cell, 0.495, 0.315},
        {"Measurement", 10, true, false, Place::Cell, 0.665, 0.315},
        {"Value", 10, true, false, Place::Cell, 0.77, 0.315},
        {"dBL", 10, true, false, Place::Cell, 0.665, 0.375, 0, Measure::Plain},
        {"Hz", 10, false, false, Place::Cell, 0.665, 0.405, 0, Measure::Plain},
        {" psi", 10, false, false, Place::Cell, 0.665, 0.348},
        {"Telephone: 555-0100", 8, false, true, Place::PageCentred, 0, 0.06},
        {"Company: Tremlog Test Co", 13, true, true, Place::LeftCentred, 0.02, 0.08},
        {"Location: North Quarry", 13, true, true, Place::LeftCentred, 0.02, 0.135},
        {"Operator: J. Smith", 10, true, true, Place::LeftCentred, 0.55, 0.135},
        {"Notes: Synthetic event", 10, true, true, Place::LeftCentred, 0.02, 0.17},
        {"Unit #: 3456", 10, true, false, Place::PageCentred, 0, 0.09},
        {"10-Mar-21 at 14:30:05 Event # 12", 14, true, false, Place::Fixed, 0.6, 0.09, DarkRed},
        {"Seismic", 14, true, false, Place::Cell, 0.29, 0.26},
        {"Air", 14, true, false, Place::Cell, 0.785, 0.26},
        {"Sample Rate: 1024/sec", 10.5, false, true, Place::Cell, 0.85,
         0.185}, // over the calibration line
        {"Last Calibration: 01Feb21", 11, false, true, Place::Cell, 0.85, 0.2025},
    };
    // the text state the landscape pages start from
    EXPECT_EQ(d.FontName(), QStringLiteral("Times New Roman"));
    // Size 11, not bold, italic is the state the last row, the calibration line, leaves behind.
    // Code that draws after the page start inherits it.
    EXPECT_EQ(d.FontSize(), 11);
    EXPECT_FALSE(d.FontBold());
    EXPECT_TRUE(d.FontItalic());
    // The title and the event line are drawn in colour, so the colour must be back at 0 by the
    // end, or later drawing would take it over.
    EXPECT_EQ(d.ForeColor(), 0);

    std::vector<QString> order;
    // The expected texts are written with English month names; the helper brings them to the names
    // the service uses before they are compared.
    for (const auto &r : rows)
        order.push_back(marrowbytest::withServiceMonthNames(r.text));
    // Comparing the whole list makes an extra text fail as well as a missing or misplaced one;
    // looking up rows singly would not notice an addition.
    EXPECT_EQ(textsInOrder(), order); // no file, version or filter line
    expectRows(*this, rows);

    // Half the measured width of the bracketed title, as a fraction of W. The two top frame lines
    // run inwards from 0.01 and 0.99 and stop at this distance from the middle: a title 0.2 W wide
    // gives a gap of 0.1, and the lines end at 0.4 and 0.6.
    const double gap = width(bracketed(QStringLiteral("Report")), 20, true, false) / 2 / W;
    // Entries with a leading true give two opposite corners of a box; those with false are
    // straight lines, with the same x or the same y at both ends. Order counts for the first two,
    // which the title test picks by index.
    expectStrokes(strokes(),
                  {
                      {false, 0.01, 0.04, 0.5 - gap, 0.04}, {false, 0.99, 0.04, 0.5 + gap, 0.04},
                      {false, 0.01, 0.04, 0.01, 0.99},      {false, 0.01, 0.99, 0.99, 0.99},
                      {false, 0.99, 0.04, 0.99, 0.99},      {false, 0.01, 0.12, 0.99, 0.12},
                      {false, 0.01, 0.15, 0.99, 0.15},      {false, 0.01, 0.22, 0.99, 0.22},
                      {true, 0.28, 0.19, 0.73, 0.22},       {true, 0.03, 0.30, 0.55, 0.48},
                      {true, 0.03, 0.33, 0.55, 0.333},      {true, 0.03, 0.36, 0.55, 0.39},
                      {true, 0.03, 0.42, 0.55, 0.45},       {true, 0.22, 0.30, 0.33, 0.48},
                      {false, 0.44, 0.30, 0.44, 0.48},      {true, 0.60, 0.30, 0.97, 0.48},
                      {true, 0.60, 0.33, 0.97, 0.333},      {true, 0.60, 0.36, 0.97, 0.39},
                      {true, 0.60, 0.42, 0.97, 0.45},       {true, 0.73, 0.30, 0.81, 0.48},
                      {false, 0.89, 0.36, 0.89, 0.48},
                  });

    // the preview window's settings, one pump, and the window's bar at 0
    const auto &p = d.preview();
    EXPECT_EQ(p.WindowState, 2);
    EXPECT_EQ(p.Zoom, -3);
    EXPECT_FALSE(p.ShowStatusBar);
    EXPECT_FALSE(p.ShowMailButton);
    EXPECT_EQ(p.Caption, QStringLiteral("Previewing Event(s)"));
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(window.bars, std::vector<int>{0});
}

// Differs from the landscape start in its texts, fonts and preview settings: the file line
// appears, and there are no tables and no calibration or sample rate lines.
TEST_F(ServicePages, PortraitStartDrawsTheHeaderWithTheFullPath)
{
    startPortrait();
    auto &d = doc();
    EXPECT_EQ(d.Orientation(), print::OrientationPortrait);
    // The factors are the landscape ones exchanged, 0.95 across and 0.9 down.
    EXPECT_DOUBLE_EQ(W, d.PrintWidth() * 0.95);
    EXPECT_DOUBLE_EQ(H, d.PrintHeight() * 0.9);

    // The path is set at run time, so the expected line is put together here from the same global
    // the page start reads.
    const QString fileLine = QStringLiteral("File: ") + Current_File;
    // The empty row at 0.12 is the second notes line. It is drawn even when the notes fit on the
    // first, so it has its place in the order check.
    const std::vector<TextRow> rows = {
        {"Report", 20, true, false, Place::PageCentred, 0, 0.02, DarkBlue},
        {"Created by Marrowby ", 8, false, true, Place::Fixed, 0.01, 0.023},
        {"Vexal Dizudivizede, Inc.", 8, false, true, Place::Right, 0, 0.01},
        {"Telephone: 555-0100", 8, false, true, Place::PageCentred, 0, 0.05},
        {fileLine, 8, false, false, Place::PageCentred, 0, 0.01},
        {"Company: Tremlog Test Co", 11, true, false, Place::Fixed, 0.03, 0.06},
        {"Location: North Quarry", 11, true, false, Place::Fixed, 0.03, 0.075},
        {"Operator: J. Smith", 11, true, false, Place::Fixed, 0.03, 0.09},
        {"Notes: Synthetic event", 9, true, false, Place::Fixed, 0.03, 0.105},
        {"", 9, true, false, Place::Fixed, 0.03, 0.12},
        {"10-Mar-21 at 14:30:05 Event # 12", 12, true, false, Place::Fixed, 0.6, 0.06, DarkRed},
    };
    // The state left by the event line, the last row: size 12, bold, upright. Its dark red must
    // not remain, as the colour check shows.
    EXPECT_EQ(d.FontSize(), 12);
    EXPECT_TRUE(d.FontBold());
    EXPECT_FALSE(d.FontItalic());
    EXPECT_EQ(d.ForeColor(), 0);

    std::vector<QString> order;
    for (const auto &r : rows)
        order.push_back(marrowbytest::withServiceMonthNames(r.text));
    EXPECT_EQ(textsInOrder(), order);
    expectRows(*this, rows);

    // Worked out as for landscape, but W is the portrait width here, so the same title takes up
    // another fraction of the line.
    const double gap = width(bracketed(QStringLiteral("Report")), 20, true, false) / 2 / W;
    expectStrokes(strokes(), {
                                 {false, 0.01, 0.04, 0.5 - gap, 0.04},
                                 {false, 0.99, 0.04, 0.5 + gap, 0.04},
                                 {false, 0.01, 0.04, 0.01, 0.99},
                                 {false, 0.01, 0.99, 0.99, 0.99},
                                 {false, 0.99, 0.04, 0.99, 0.99},
                                 {false, 0.01, 0.14, 0.99, 0.14},
                                 {false, 0.01, 0.28, 0.99, 0.28},
                             });

    // only the preview window's state and zoom; the progress bar untouched
    EXPECT_EQ(d.preview().WindowState, 2);
    EXPECT_EQ(d.preview().Zoom, -3);
    EXPECT_TRUE(d.preview().Caption.isEmpty());
    EXPECT_EQ(pumps, 1);
    EXPECT_TRUE(window.bars.empty());
}

// The settings are read anew at each page start, so every change below is followed by a fresh
// start before its effect is checked.
TEST_F(ServicePages, TitleColourUnitsAndFileLineFollowTheSettings)
{
    // With a company name saved, the title becomes "Acme Blasting - Report"; without one it is
    // "Report" alone, as in the tests above.
    saveStartupSetting(QStringLiteral("Company Name"), QStringLiteral("Acme Blasting"));
    // A factor of 25.4, millimetres to the inch, switches the page to metric units, so the
    // pressure label further down reads " kPa" instead of " psi".
    Vel_Factor = 25.4;
    // The leading zeros are dropped in the event line: "0012" is drawn as "Event # 12".
    Event_Record.Event_Number = QStringLiteral("0012");
    for (const char *colour : {"N", "X", ""}) { // only "Y" colours the title and the event line
        SCOPED_TRACE(colour);
        Settings_Cache.Color = QString::fromLatin1(colour);
        startLandscape();
        // A text with no recorded colour gives -1 and fails, so it can't pass for one drawn in
        // colour 0.
        EXPECT_EQ(expectText(QStringLiteral("Acme Blasting - Report")).state.text.value_or(-1), 0);
        EXPECT_EQ(
            expectText(QStringLiteral("10-Mar-21 at 14:30:05 Event # 12")).state.text.value_or(-1),
            0);
        startPortrait();
        EXPECT_EQ(expectText(QStringLiteral("Acme Blasting - Report")).state.text.value_or(-1), 0);
        EXPECT_EQ(
            expectText(QStringLiteral("10-Mar-21 at 14:30:05 Event # 12")).state.text.value_or(-1),
            0);
    }
    startLandscape();
    EXPECT_TRUE(findText(QStringLiteral(" kPa")));
    // a longer title: the top frame stops at its measured width
    const double gap =
        width(bracketed(QStringLiteral("Acme Blasting - Report")), 20, true, false) / 2;
    // The first two strokes are the halves of the top frame line, and x2 is the inner end of each.
    // The gap is in page units here, not divided by W, so the ends are multiplied by W before they
    // are compared.
    const auto s = strokes();
    EXPECT_NEAR(s[0].x2 * W, W / 2 - gap, 1e-6);
    EXPECT_NEAR(s[1].x2 * W, W / 2 + gap, 1e-6);

    // Of these values, "NN" alone hides the file line; a single Y is enough to show it, and so is
    // an empty setting.
    const struct {
        const char *filePath;
        bool shown;
    } cases[] = {{"NN", false}, {"YY", true}, {"YN", true}, {"", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filePath);
        Settings_Cache.FilePath = QString::fromLatin1(c.filePath);
        // The portrait start is used because the landscape one draws no file line under any
        // setting tried here.
        startPortrait();
        EXPECT_EQ(findText(QStringLiteral("File: ") + Current_File).has_value(), c.shown);
    }
}

// A blank at character 71 or earlier can end the first line; the blank stays at that line's end
// and the rest goes to the second. Without such a blank the notes stay whole on the first line,
// however long.
TEST_F(ServicePages, PortraitNotesBreakAtTheLastBlankUpToCharacter71)
{
    const QString seventy(70, QLatin1Char('a'));
    QString sixty =
        QString(59, QLatin1Char('b')) + QLatin1Char(' ') + QString(40, QLatin1Char('c'));
    // In the third case the first blank is character 72, one too late, so all 100 characters stay
    // on one line. In the fourth the blank is character 60: the first line takes 59 letters and
    // the blank, the second the 40 letters after it.
    const struct {
        QString notes, line1, line2;
    } cases[] = {
        {seventy, seventy, ""},
        {seventy + ' ', seventy + ' ', ""},
        {QString(71, 'd') + ' ' + QString(28, 'e'), QString(71, 'd') + ' ' + QString(28, 'e'), ""},
        {sixty, sixty.left(60), sixty.mid(60)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notes.toStdString());
        Event_Record.Notes = c.notes;
        startPortrait();
        const auto one = findText(QStringLiteral("Notes: ") + c.line1);
        ASSERT_TRUE(one);
        EXPECT_NEAR(one->y, 0.105 * H, 1e-6);
        // The second line is looked up by its height, since it may be empty. The flag stays false
        // if nothing was drawn there, so an empty second line must still be drawn as a text.
        bool found = false;
        for (const auto &t : page().texts())
            if (std::abs(t.y - 0.12 * H) < 1e-6)
                found = t.text == c.line2;
        EXPECT_TRUE(found);
    }
}

TEST_F(ServicePages, FirstPageMakesANewDocumentAndALaterPageKeepsIt)
{
    startLandscape();
    // The pointer is kept for comparison and not read through, since the next first page replaces
    // the document it points to.
    const print::PageDoc *first = module().Report_Doc();
    startLandscape();
    EXPECT_NE(module().Report_Doc(), first);
    // The second start is a first page again, so its document holds one page and not two.
    EXPECT_EQ(doc().pageCount(), 1);
    startPortrait(false); // a later page keeps the document's paper and orientation
    EXPECT_EQ(doc().pageCount(), 2);
    EXPECT_EQ(doc().Orientation(), print::OrientationLandscape);
    // Three page starts, three pumps: a later page pumps once just like a first one.
    EXPECT_EQ(pumps, 3);
}

// German stands for a language without a table of its own and must fall back to English. The check
// is for presence, not order or position, which the two tests above cover.
TEST_F(ServicePages, PageStartsSpeakFrenchAndItalianAndOtherwiseEnglish)
{
    const struct {
        const char *locale;
        QStringList landscape, portrait;
    } cases[] = {
        {"fr_FR.UTF-8",
         {"Rapport", "Voie", "Radial", "Transversal", "Vertical", "Mesure", "Valeur",
          "Unité #: 3456", "Sismique", "Surpression", "Taux d'échantillonnage: 1024/sec",
          "Dernier calibrage: 01Feb21", "Situation: North Quarry",
          "10-Mar-21 à 14:30:05 Evénement # 12"},
         {"Société: Tremlog Test Co", "Opérateur: J. Smith", "Notes: Synthetic event",
          "Téléphone: 555-0100", QStringLiteral("Fichier: ") + Current_File}},
        {"it_IT.UTF-8",
         {"Rapporto", "Canale", "Radiale", "Trasversale", "Verticale", "Misura", "Valore",
          "Unità #: 3456", "Sismico", "Acustico", "Frequenza di campionamento: 1024/sec",
          "Ultima calibrazione: 01Feb21", "Sito: North Quarry", "10-Mar-21al14:30:05 Evento # 12"},
         {"Azienda: Tremlog Test Co", "Operatore: J. Smith", "Note: Synthetic event",
          "Telefono: 555-0100", QStringLiteral("File: ") + Current_File}},
        {"de_DE.UTF-8",
         {"Report", "Channel", "Measurement", "Value", "Unit #: 3456", "Seismic", "Air",
          "Sample Rate: 1024/sec", "Last Calibration: 01Feb21", "Location: North Quarry"},
         {"Company: Tremlog Test Co", "Operator: J. Smith", "Notes: Synthetic event",
          "Telephone: 555-0100"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // The language has to be set before the dates are rewritten and the pages started, since
        // both depend on it.
        texts::setTableLanguage(texts::languageOfLocale(QString::fromLatin1(c.locale)));
        // the dates as the reader writes them in that language
        Event_Record.Event_Date = marrowbytest::withServiceMonthNames(QStringLiteral("10-Mar-21"));
        Event_Record.Cal_Date = marrowbytest::withServiceMonthNames(QStringLiteral("01Feb21"));
        startLandscape();
        for (const auto &text : c.landscape)
            EXPECT_TRUE(findText(text)) << text.toStdString();
        // This start replaces the landscape page, so the portrait texts can't be found by chance
        // on the page before.
        startPortrait();
        for (const auto &text : c.portrait)
            EXPECT_TRUE(findText(text)) << text.toStdString();
    }
}

// The record is filled before the view is made, because the view takes its values from it at that
// point and again in refresh().
TEST_F(ServicePages, ViewGivesHeldTextsByTheirLeadingNumberAndNumbersInPlainForm)
{
    BackgroundEvent &e = Event_Record;
    // The number keeps its zeros in the view, while the interval "5 sec" is reduced to its leading
    // number, 5.
    e.Event_Number = QStringLiteral("0012");
    e.Bar_Interval = QStringLiteral("5 sec");
    // The double just below 3. Written with all its digits it would read 2.9999999999999996; the
    // view must round it to "3".
    e.Blast_Distance = 2.9999999999999996;
    e.Air_Trigger = QStringLiteral("N");
    e.Half_Scale = 2048;
    e.Channel_R[150000] = 7;
    ServicePageEvent view;
    EXPECT_EQ(view.header().Event_Number, QStringLiteral("0012"));
    EXPECT_EQ(view.header().Bar_Interval, 5);
    EXPECT_EQ(view.details().Blast_Distance, QStringLiteral("3"));
    EXPECT_EQ(view.header().Air_Trigger, QStringLiteral("N"));
    EXPECT_EQ(view.halfScale(), 2048);
    EXPECT_EQ(view.lastSample(chart::EventChannel::R), MaxBackgroundSamples);
    EXPECT_EQ(view.samples(chart::EventChannel::R)[150000], 7);
    // One more than the maximum, because the index runs from 0 up to and including the maximum.
    EXPECT_EQ(view.pulsePoints(chart::EventChannel::A).size(),
              std::size_t(MaxBackgroundPulsePoints) + 1);
    Vel_Factor = 25.4;
    e.Company = QStringLiteral("Later Co");
    view.refresh(); // the record taken anew
    // The factor 25.4 set above means metric, so the view must no longer report inches.
    EXPECT_FALSE(view.inchUnits());
    EXPECT_EQ(view.details().Company, QStringLiteral("Later Co"));
}

// The dispatch with page procedures that record what was called; each draws
// the page start of its orientation.
class Dispatch : public ServicePages {
protected:
    // Builds the set of four from one factory, so that they differ in kind and orientation alone.
    // The procedures hold a pointer to this fixture and must not be used after it is gone.
    PageProcedures recordingPages()
    {
        auto page = [this](PageKind kind, bool landscape) {
            return [this, kind, landscape](reports::ReportModule &m, bool combine, bool first) {
                called.push_back(kind);
                // The page start hands back its width and height here; the recording pages draw
                // nothing more, so both are dropped.
                double w, h;
                landscape ? New_Landscape_Page(m, w, h, combine, first)
                          : New_Portrait_Page(m, w, h, combine, first);
            };
        };
        // The members are filled by position: portrait, landscape, then the two bar pages in the
        // same order. Swapping two would make the dispatch tests record the wrong kind.
        return {page(PageKind::Portrait, false), page(PageKind::Landscape, true),
                page(PageKind::BarPortrait, false), page(PageKind::BarLandscape, true)};
    }
    // Grows with each call, so a test that runs several cases has to clear it before each one.
    std::vector<PageKind> called;
};

// Checks the choice twice for each pair, first through pageKindFor alone and then through the
// whole dispatch with the record and settings set to match.
TEST_F(Dispatch, EventTypeAndPrintModeChooseThePage)
{
    // The comparison is exact: "portrait" in lower case and an empty mode both give the landscape
    // side.
    const char *modes[] = {"Portrait", "portrait", "", "Landscape"};
    const struct {
        const char *type;
        PageKind portrait, other;
    } types[] = {
        {"0A", PageKind::Portrait, PageKind::Landscape},
        {"0D", PageKind::Portrait, PageKind::Landscape},
        {"0B", PageKind::BarPortrait, PageKind::BarLandscape},
        {"0C", PageKind::None, PageKind::None},
        {"", PageKind::None, PageKind::None},
    };
    for (const auto &t : types)
        for (const char *mode : modes) {
            SCOPED_TRACE(std::string(t.type) + " / " + mode);
            const PageKind want =
                QLatin1String(mode) == QLatin1String("Portrait") ? t.portrait : t.other;
            EXPECT_EQ(pageKindFor(QString::fromLatin1(t.type), QString::fromLatin1(mode)), want);
            Event_Record.Event_Type = QString::fromLatin1(t.type);
            Settings_Cache.Print_Mode = QString::fromLatin1(mode);
            called.clear();
            // Combining with one event remaining keeps the document open, so no case writes a PDF;
            // the check after the loops relies on this.
            const ReportResult r = Print_This_VX300(module(), true, true, 1, recordingPages());
            EXPECT_EQ(r.outcome,
                      want == PageKind::None ? ReportOutcome::NoPage : ReportOutcome::LeftOpen);
            EXPECT_EQ(called, want == PageKind::None ? std::vector<PageKind>{}
                                                     : std::vector<PageKind>{want});
        }
    EXPECT_FALSE(QFile::exists(PDFName));
}

// The document stays open only when combining with events still to come. Without combining it is
// finished at once, even with 3 remaining.
TEST_F(Dispatch, CombineAndRemainingDecideTheFinish)
{
    const struct {
        bool combine;
        int remaining;
        ReportOutcome outcome;
    } cases[] = {
        {true, 2, ReportOutcome::LeftOpen},
        {true, 0, ReportOutcome::Finished},
        {false, 0, ReportOutcome::Finished},
        {false, 3, ReportOutcome::Finished},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.combine) + " " + std::to_string(c.remaining));
        // A PDF left by the case before would make the existence check below pass or fail for the
        // wrong reason.
        QFile::remove(PDFName);
        const ReportResult r =
            Print_This_VX300(module(), c.combine, true, c.remaining, recordingPages());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(QFile::exists(PDFName), c.outcome == ReportOutcome::Finished);
    }
    // the closed document stays until the next first page replaces it
    ASSERT_NE(module().Report_Doc(), nullptr);
    // Finishing empties the document but leaves the pointer set, so a caller can't take a non-null
    // document for an open one.
    EXPECT_EQ(module().Report_Doc()->pageCount(), 0);
}

// The caller logs the failure from its reason (the sweep, once while it lasts).
TEST_F(Dispatch, APageThatThrowsFailsWithoutAFileAndGivesItsReason)
{
    // Only the portrait procedure is filled in, so the fixture's event type and Print Mode have to
    // lead to it.
    PageProcedures pages;
    pages.portrait = [](reports::ReportModule &, bool, bool) {
        throw std::runtime_error("no memory");
    };
    // With nothing remaining, a page that succeeded would be finished and written; the missing
    // file is therefore due to the exception, which comes back as a result instead of leaving the
    // call.
    const ReportResult r = Print_This_VX300(module(), true, true, 0, pages);
    EXPECT_EQ(r.outcome, ReportOutcome::Failed);
    EXPECT_EQ(r.error, QStringLiteral("no memory"));
    EXPECT_FALSE(QFile::exists(PDFName));
}

TEST_F(Dispatch, PageStartsAloneMakeOneLetterPageWithTheFontsEmbedded)
{
    // Letter paper is 8.5 by 11 inches, at 72 points to the inch 612 by 792; landscape exchanges
    // the two.
    const struct {
        const char *mode;
        const char *size;
    } cases[] = {{"Portrait", "612 x 792 pts"}, {"Landscape", "792 x 612 pts"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Settings_Cache.Print_Mode = QString::fromLatin1(c.mode);
        QFile::remove(PDFName);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0, recordingPages()).outcome,
                  ReportOutcome::Finished);
        expectOnePage(PDFName, QString::fromLatin1(c.size));
        // nothing but the PDF is left in the folder
        EXPECT_EQ(QDir(dir.path() + QStringLiteral("/WWW")).entryList(QDir::Files),
                  QStringList{QStringLiteral("EV000012.pdf")});
    }
}

// A folder no file can be created in while it lives: by its permissions,
// or, for root, whom they do not stop, by the immutable attribute.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path) : path_(path)
    {
        // Reading and entering stay allowed, so the folder can still be listed and its files
        // opened; without the write bit no entry can be added, replaced or removed.
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!creatable())
            return;
        // The flag is set only if the command ran and returned 0. If it can't be started or is
        // refused, the folder stays writable, which holds() then reports.
        immutable_ =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
    }
    // The attribute goes first, because an immutable folder refuses a change of permissions. Write
    // permission comes back so that the folder can be used and cleared away afterwards.
    ~ReadOnlyFolder()
    {
        if (immutable_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    // Must be asked before relying on the folder, since the constructor doesn't report whether
    // either way worked.
    bool holds() const { return !creatable(); }

private:
    // Finds out by really creating a file, as permission bits say nothing about what root may do.
    // The probe is removed again so that it doesn't turn up in a folder listing.
    bool creatable() const
    {
        QFile probe(path_ + QStringLiteral("/probe"));
        const bool made = probe.open(QIODevice::WriteOnly);
        if (made)
            probe.remove();
        return made;
    }
    QString path_;
    // Remembers that the attribute was set here, so the destructor clears it only in that case.
    bool immutable_ = false;
};

TEST_F(Dispatch, AReadOnlyFolderFailsAndKeepsTheOlderPdf)
{
    QFile older(PDFName);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older report");
    // Closing writes the buffered text to disk, so the older report is complete before the folder
    // is locked.
    older.close();
    const QString www = dir.path() + QStringLiteral("/WWW");
    // Declared outside the block so that the result outlives the lock; the folder is writable
    // again by the time the checks run.
    ReportResult r;
    {
        ReadOnlyFolder readOnly(www);
        // The skip returns from the test, and the destructor still restores the folder on the way
        // out.
        if (!readOnly.holds())
            GTEST_SKIP() << "no way to make a folder read-only here";
        r = Print_This_VX300(module(), true, true, 0, recordingPages());
    }
    EXPECT_EQ(r.outcome, ReportOutcome::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    QFile kept(PDFName);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("older report"));
    // The listing shows that the failed attempt left no partial or temporary file beside the older
    // PDF.
    EXPECT_EQ(QDir(www).entryList(QDir::Files), QStringList{QStringLiteral("EV000012.pdf")});
}

// Not combining makes the dispatch finish and try to write at once, so the failure comes from the
// absent folder, which must still be absent afterwards.
TEST_F(Dispatch, AMissingFolderIsNotCreated)
{
    PDFName = dir.path() + QStringLiteral("/Missing/EV000012.pdf");
    EXPECT_EQ(Print_This_VX300(module(), false, true, 0, recordingPages()).outcome,
              ReportOutcome::Failed);
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/Missing")).exists());
}

} // namespace
