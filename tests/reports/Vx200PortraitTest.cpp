// The portrait VX200 page's set-up and header on recorded pages: events of
// the VX200 fixture builder read by the VX200 reader, printed through a
// printer that keeps each job's pages. Positions are checked in page units
// (100 x 100 over the printable area inside the 0.25 in margins). Also the
// scaled-page family's formatters and the VX200 counts-to-units model.

#include "tests/reports/Vx200PageFixture.h"

#include "common/Peaks.h"
#include "common/Units.h"
#include "common/Vx200Reader.h"
#include "platform/draw/TextMetrics.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200BlockTexts.h"
#include "reports/scaled/Vx200Model.h"
#include "reports/scaled/Vx200Pages.h"
#include "reports/scaled/Vx200PortraitPage.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QFile>
#include <QThread>

#include <cmath>
#include <stdexcept>

namespace {

using namespace vx200pagetest;

// The title sits centred in the frame's top edge, so that edge is drawn as two segments whose
// inner ends move with the title's width. A short, an empty and a long customer name check this;
// with the empty one the title is just " - Report".
TEST_F(Vx200Portrait, TheHeaderStandsWhereThePageUnitsPutItAndTheFrameGapFollowsTheTitle)
{
    for (const QString &name :
         {QString("Acme"), QString(), QString("Northern Quarrying and Blasting Services Ltd.")}) {
        SCOPED_TRACE(name.toStdString());
        // printed() expects exactly one job, and every pass of this loop adds one, so the jobs of
        // the pass before must go first.
        printer.jobs.clear();
        common::Settings_Cache.Customer_Name = name;
        const reports::RunResult r = reports::Print_Portrait_VX200(*module);
        ASSERT_TRUE(r.succeeded()) << r.error.toStdString();
        const print::Page &sheet = printer.jobs.back().pages.front();
        EXPECT_EQ(sheet.widthTwips, LetterW);
        EXPECT_EQ(sheet.heightTwips, LetterH);
        EXPECT_EQ(sheet.marginLeft, Margin);
        EXPECT_EQ(sheet.marginBottom, Margin);

        const auto maker = printedText(QStringLiteral("Vexal Dizudivizede, Inc."));
        ASSERT_TRUE(maker);
        EXPECT_NEAR(unitsX(maker->x), 85, 0.01);
        EXPECT_NEAR(unitsY(maker->y), 1, 0.01);
        EXPECT_EQ(maker->state.font.size, 8);
        EXPECT_TRUE(maker->state.font.italic);
        EXPECT_FALSE(maker->state.font.bold);
        EXPECT_EQ(maker->state.font.name, QStringLiteral("Times New Roman"));

        const QString title = name + QStringLiteral(" - Report");
        const auto t = printedText(title);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->state.font.size, 20);
        EXPECT_TRUE(t->state.font.bold);
        EXPECT_FALSE(t->state.font.italic);
        draw::Font titleFont = t->state.font;
        // The title is measured in the font it was recorded with and turned into percent of the
        // printable width, 11520 twips. A title 2304 twips wide gives w = 20: it starts at x = 40,
        // and the top edge stops at 39 and resumes at 61, one unit clear on either side.
        const double w = unitsX(draw::textWidthTwips(titleFont, title));
        EXPECT_NEAR(unitsX(t->x), 50 - w / 2, 0.01);
        EXPECT_NEAR(unitsY(t->y), 3, 0.01);

        // hasSegment accepts a segment drawn in either direction and within 0.02 units, so the
        // right half of the top edge can be given from the corner inwards.
        const auto all = segments(printed());
        EXPECT_TRUE(hasSegment(all, {1, 5, 50 - w / 2 - 1, 5}));
        EXPECT_TRUE(hasSegment(all, {99, 5, 50 + w / 2 + 1, 5}));
        EXPECT_TRUE(hasSegment(all, {1, 5, 1, 99}));
        EXPECT_TRUE(hasSegment(all, {1, 99, 99, 99}));
        EXPECT_TRUE(hasSegment(all, {99, 5, 99, 99}));
        // The helper stops at the first 10 twip pen, so the waveform strokes and whatever follows
        // them are not held to these two widths.
        for (const auto &l :
             linesBeforeTraces(printed())) // width 3, 5 twips each; the limit curves' 5
            EXPECT_TRUE(l.state.penWidth == 15 || l.state.penWidth == 25) << l.state.penWidth;
    }
}

// Draws the page on a bare document for each colour setting, then prints once through the spectrum
// window's own entry. Only an exact capital "Y" turns colour on; "y" and an empty setting give a
// black title.
TEST_F(Vx200Portrait, ColourOnlyForColourYAndTheSpectrumWindowsPageNeverChoosesOne)
{
    struct Case {
        const char *color;
        bool spectrumWindow;
        draw::Color title;
    };
    // Red differs from black and from the title's dark blue, so an item that still has it shows
    // that the page left the surface's colour alone.
    const draw::Color surfaceColour = draw::vbRed; // what the variant's surface starts with here
    for (const Case &c :
         {Case{"Y", false, draw::DarkBlue}, Case{"N", false, 0}, Case{"y", false, 0},
          Case{"", false, 0}, Case{"Y", true, surfaceColour}}) {
        SCOPED_TRACE(std::string(c.color) + (c.spectrumWindow ? " spectrum window" : ""));
        common::Settings_Cache.Color = QString::fromLatin1(c.color);
        print::PrintPreview5 doc;
        // Both colours must be set before drawing, since the recorded items are compared with what
        // the surface held when the page began.
        doc.setForeColor(surfaceColour);
        doc.setLineColor(surfaceColour);
        const auto variant =
            c.spectrumWindow ? reports::PageVariant::SpectrumWindow : reports::PageVariant::Main;
        const reports::RunResult r = reports::drawVx200Portrait(
            doc, *module,
            {reports::PageOrientation::Portrait, reports::PageDevice::Preview, variant});
        EXPECT_EQ(r.pages, 1);
        const auto &page = doc.page(0);
        // The maker's line keeps the surface colour on the main page too, while the title gets its
        // own. On the spectrum window's page every text must keep the surface colour.
        for (const auto &t : page.texts()) {
            if (t.text.endsWith(QLatin1String(" - Report"))) {
                EXPECT_EQ(textColour(t), c.title);
            } else if (t.text == QLatin1String("Vexal Dizudivizede, Inc.") || c.spectrumWindow) {
                EXPECT_EQ(textColour(t), surfaceColour) << t.text.toStdString();
            }
        }
        for (const auto &m : page.marks()) {
            if (c.spectrumWindow) {
                EXPECT_EQ(m.color, surfaceColour);
            }
        }
        // The main page's lines ahead of the traces are black even with colour on, so only that
        // part is checked there; on the spectrum window's page all lines count.
        for (const auto &l : c.spectrumWindow ? page.lines() : linesBeforeTraces(page))
            EXPECT_EQ(l.color, c.spectrumWindow ? surfaceColour : 0);
    }
    // The spectrum window's print entry: the same header, one job, colour "Y" unused.
    common::Settings_Cache.Color = QStringLiteral("Y");
    common::Settings_Cache.Customer_Name = QStringLiteral("Acme");
    // The drawings above went to documents without a destination, so this is the first job the
    // printer keeps and printedText finds the single job it expects.
    ASSERT_TRUE(reports::Print_FFTWindow_Portrait_VX200(*module).succeeded());
    const auto title = printedText(QStringLiteral("Acme - Report"));
    ASSERT_TRUE(title);
    EXPECT_EQ(textColour(*title), 0);
    EXPECT_TRUE(printedText(QStringLiteral("Vexal Dizudivizede, Inc.")));
}

// Checks the values behind the page without drawing it. The unit is in/s only for an exact "IN";
// "in", "MM" and an empty setting all give mm/s. With colour off, the three channel colours are 0,
// which is black.
TEST_F(Vx200Portrait, PageValuesFollowTheUnitsAndColourSettings)
{
    struct Case {
        const char *units, *color;
        QString unit;
        bool colourOn;
        draw::Color blue, red, green;
    };
    for (const Case &c :
         {Case{"IN", "Y", " in/s", true, Blue, Red, Green},
          Case{"MM", "N", " mm/s", false, 0, 0, 0}, Case{"in", "y", " mm/s", false, 0, 0, 0},
          Case{"", "", " mm/s", false, 0, 0, 0}}) {
        SCOPED_TRACE(std::string(c.units) + "/" + c.color);
        common::SettingsCache s;
        s.Units = QString::fromLatin1(c.units);
        s.Color = QString::fromLatin1(c.color);
        const reports::PageValues v = reports::pageValues(s, reports::PageVariant::Main);
        EXPECT_EQ(v.velocityUnit, c.unit);
        EXPECT_EQ(v.colourOn, c.colourOn);
        EXPECT_EQ(v.blue, c.blue);
        EXPECT_EQ(v.red, c.red);
        EXPECT_EQ(v.green, c.green);
        const reports::PageValues spectrum =
            reports::pageValues(s, reports::PageVariant::SpectrumWindow);
        // The spectrum window's variant ignores colour "Y" but still follows the units setting.
        EXPECT_FALSE(spectrum.colourOn);
        EXPECT_EQ(spectrum.velocityUnit, c.unit);
    }
}

// The label is the translated lead followed by the current file name, and with no file loaded the
// lead stands alone. The bar must end at 100.
TEST_F(Vx200Portrait, TheProgressLabelNamesTheFileInTheUsersLanguage)
{
    for (const auto &[lang, label] :
         {std::pair{texts::Language::English, QStringLiteral("Printing ---> ")},
          std::pair{texts::Language::German, QStringLiteral("Drucken ---> ")}}) {
        setLanguage(lang);
        for (const QString &file : {common::Current_File, QString()}) {
            // The list of the inner loop is built anew from Current_File for each language.
            // Without putting the name back, the German pass would see an empty name twice and
            // never test a real one.
            const QString saved = common::Current_File;
            common::Current_File = file;
            ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
            EXPECT_EQ(progress.label, label + file);
            EXPECT_EQ(progress.bar, 100);
            EXPECT_TRUE(progress.visible); // the caller hides it
            common::Current_File = saved;
        }
    }
    setLanguage(texts::Language::German);
    common::Settings_Cache.Customer_Name = QStringLiteral("Acme");
    // The loop above left four jobs, two languages times two file names, and printedText needs
    // exactly one.
    printer.jobs.clear();
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    EXPECT_TRUE(printedText(QStringLiteral("Acme - Bericht")));
}

// The page has to set portrait itself and not rely on the document it is handed.
TEST_F(Vx200Portrait, APageAfterASidewaysJobIsStillPortrait)
{
    // The document factory made in SetUp reads this flag when it is called, not when it is
    // created, so setting it here still yields a landscape document.
    sidewaysPrinter = true;
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    EXPECT_EQ(printer.jobs.back().orientation, print::OrientationPortrait);
    EXPECT_EQ(printer.jobs.back().pages.front().widthTwips, LetterW);
}

// Two ways for a job to end without a printout: the user aborts while window events run, which
// reports aborted and no pages, or the printer refuses, which reports failed with the printer's
// own words.
TEST_F(Vx200Portrait, AbortOrARefusingPrinterEndsTheJobWithoutPrintingIt)
{
    // The abort is raised from inside the event pump, as a click during printing would be, so the
    // job has to notice it after a pump and also let go of its document.
    progress.onPump = [this] { progress.aborted = true; };
    reports::RunResult r = reports::Print_Portrait_VX200(*module);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.pages, 0);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(module->Report_Doc(), nullptr);

    // The hook and the flag both have to be cleared, or the second run would abort again before it
    // reached the refusing printer.
    progress.onPump = nullptr;
    progress.aborted = false;
    printer.refusal = QStringLiteral("out of paper");
    r = reports::Print_Portrait_VX200(*module);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, QStringLiteral("out of paper"));
    EXPECT_FALSE(r.succeeded());
}

// A document that fails when its first page starts, and counts its closes.
class FailingDoc : public print::PrintPreview5 {
public:
    // The two counts tell a job that was closed unfinished from one that was ended in the regular
    // way; both overrides still pass the call on to the base class.
    int closes = 0, ends = 0;
    print::Result EndDocument(int destination, bool wait) override
    {
        ++ends;
        return PrintPreview5::EndDocument(destination, wait);
    }
    print::Result CloseDocument() override
    {
        ++closes;
        return PrintPreview5::CloseDocument();
    }

protected:
    // The exception is thrown as the first page starts, when nothing has been drawn yet. Its text
    // must come back as the error of the run.
    void beginPage(double, double, double, double, double, double) override
    {
        throw std::runtime_error("no sheet");
    }
};

// The exception must not leave drawVx200Portrait: it becomes a failed result, the document is
// closed exactly once, and EndDocument is not called.
TEST_F(Vx200Portrait, AStepThatFailsClosesTheJobAndSaysWhy)
{
    FailingDoc doc;
    const reports::RunResult r = reports::drawVx200Portrait(doc, *module, {});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, QStringLiteral("no sheet"));
    EXPECT_EQ(doc.closes, 1);
    EXPECT_EQ(doc.ends, 0);
}

// On the printer a plain step pumps window events only when 50 ms have passed, while a step with
// true as second argument pumps at once. The preview page moves the bar but does not pump, even
// when forced.
TEST_F(Vx200Portrait, WindowEventsRunAtProgressStepsOnThePrinterAtMostEvery50Ms)
{
    print::PrintPreview5 doc;
    reports::ScaledPage printerPage(doc, *module, {});
    printerPage.begin(QStringLiteral("label"));
    // Put nothing slow between begin and the next two steps: with 50 ms gone, one of them would
    // pump and the count of 0 would fail.
    printerPage.progressStep(10);
    printerPage.progressStep(20);
    EXPECT_EQ(progress.pumps, 0); // within 50 ms of the start
    printerPage.progressStep(30, true);
    EXPECT_EQ(progress.pumps, 1);
    EXPECT_EQ(progress.bar, 30);
    // 60 ms is longer than the 50 ms limit, so the next plain step has to pump without being
    // forced.
    QThread::msleep(60);
    printerPage.progressStep(40);
    EXPECT_EQ(progress.pumps, 2);

    reports::ScaledPage previewPage(
        doc, *module, {reports::PageOrientation::Portrait, reports::PageDevice::Preview});
    previewPage.begin(QStringLiteral("label"));
    QThread::msleep(60);
    previewPage.progressStep(50);
    previewPage.progressStep(100, true);
    // The count is still the printer page's 2, although the preview page waited 60 ms and its last
    // step was forced.
    EXPECT_EQ(progress.pumps, 2);
    EXPECT_EQ(progress.bar, 100);
}

// A whole preview run: the label is the caller's text as given, the progress display is hidden
// again at the end, and the page stays in the document without reaching the printer.
TEST_F(Vx200Portrait, ThePreviewDeviceNeverPumpsAndHidesItsProgress)
{
    print::PrintPreview5 doc;
    const reports::RunResult r =
        reports::drawVx200Portrait(doc, *module,
                                   {reports::PageOrientation::Portrait,
                                    reports::PageDevice::Preview, reports::PageVariant::Main},
                                   QStringLiteral("Previewing"));
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(progress.pumps, 0);
    EXPECT_FALSE(progress.visible);
    EXPECT_EQ(progress.label, QStringLiteral("Previewing"));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(doc.pageCount(), 1);
}

// Every row sets its whole font state: an italic row before a plain one
// leaves the plain one upright; an empty text draws nothing; "next line"
// rows follow the row before at the left edge.
TEST_F(Vx200Portrait, TextRowsSetTheirOwnFontAndColourAndFollowOnLines)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    print::PrintPreview5 doc;
    // These margins are the 360 twips that unitsX and unitsY assume, so the recorded positions can
    // be compared in page units.
    doc.AddFirstPage("0.25 in", "0.25 in", "0.25 in", "0.25 in");
    reports::ScaledPage page(doc, *module,
                             {reports::PageOrientation::Portrait, reports::PageDevice::Preview});
    using reports::RowCentring;
    using reports::RowColour;
    const reports::PageFont italic{10, false, true}, plain{10, false, false};
    // A row gives its "next line" flag, x, y, centring, font, colour and a function for its text.
    // Four rows yield three texts, because the second one is empty.
    reports::drawRows(page, {{false, 10, 20, RowCentring::None, italic, RowColour::DarkRed,
                              [] { return QString("A"); }},
                             {false, 10, 22, RowCentring::None, italic, RowColour::Black,
                              [] { return QString(); }},
                             {true, 0, 0, RowCentring::None, plain, RowColour::Longitudinal,
                              [] { return QString("B"); }},
                             {false, 60, 30, RowCentring::OnX, plain, RowColour::LimeGreen,
                              [] { return QString("C"); }}});
    const auto texts = doc.page(0).texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].state.font.italic);
    EXPECT_EQ(textColour(texts[0]), draw::DarkRed);
    EXPECT_FALSE(texts[1].state.font.italic);
    EXPECT_EQ(textColour(texts[1]), Blue);
    EXPECT_NEAR(unitsX(texts[1].x), 0, 1e-9);
    // The line follows the "A" row at y = 20, not the empty row at 22: a row that draws nothing
    // does not move the place from which the next one goes on.
    EXPECT_NEAR(unitsY(texts[1].y), 20 + unitsY(draw::lineHeightTwips(texts[0].state.font)), 0.01);
    EXPECT_NEAR(unitsX(texts[2].x), 60 - unitsX(draw::textWidthTwips(texts[2].state.font, "C")) / 2,
                0.01);
    EXPECT_EQ(textColour(texts[2]), draw::LimeGreen);
}

// ---- formatters ---------------------------------------------------------------

// The legends are the true pressures per division, 0.036864 psi / scale, to
// five decimals in psi or in kPa; the page's own style keeps "0" before 16's
// kPa figure, the spectrum window's style a blank in place of ": ".
TEST(Vx200PageFormats, AirScaleLegendsAreTheTruePressuresPerDivision)
{
    using reports::AirScaleStyle;
    for (const double scale : {32.0, 16.0, 8.0, 4.0, 2.0, 1.0}) {
        for (const bool inches : {true, false}) {
            SCOPED_TRACE(std::to_string(scale) + (inches ? " psi" : " kPa"));
            const double perDivision = 0.036864 / scale * (inches ? 1 : common::KpaPerPsi);
            // Every figure here is below 1, the largest being 0.25417 kPa at scale 1, so cutting
            // the first character removes just the leading zero.
            QString figure = QString::number(perDivision, 'f', 5); // "0.00794"
            const QString unit = inches ? QStringLiteral(" psi/") : QStringLiteral(" kPa/");
            const QString bare = figure.mid(1); // ".00794"
            const QString colonFigure = (!inches && scale == 16) ? figure : bare;
            EXPECT_EQ(reports::airScaleText(AirScaleStyle::Colon, scale, inches),
                      QStringLiteral(": ") + colonFigure + unit);
            EXPECT_EQ(reports::airScaleText(AirScaleStyle::Blank, scale, inches),
                      QStringLiteral(" ") + bare + unit);
            const QString previewLead = inches ? QStringLiteral(": ") : QStringLiteral(" ");
            // The preview style keeps the leading zero at another scale than the page's own style:
            // 8 in kPa, where the other has 16.
            const QString previewFigure = (!inches && scale == 8) ? figure : bare;
            EXPECT_EQ(reports::airScaleText(AirScaleStyle::Preview, scale, inches),
                      previewLead + previewFigure + unit.chopped(1) + QStringLiteral("  / "));
        }
    }
    // Written-out strings check the same function without the arithmetic above: 0.036864 / 16 psi
    // is 0.002304 psi, or 0.01589 kPa.
    EXPECT_EQ(reports::airScaleText(AirScaleStyle::Colon, 16, false),
              QStringLiteral(": 0.01589 kPa/"));
    EXPECT_EQ(reports::airScaleText(AirScaleStyle::Colon, 32, true),
              QStringLiteral(": .00115 psi/"));
    EXPECT_EQ(reports::airScaleText(AirScaleStyle::Preview, 32, true),
              QStringLiteral(": .00115 psi  / "));
    EXPECT_EQ(reports::airScaleText(AirScaleStyle::Preview, 8, false),
              QStringLiteral(" 0.03177 kPa  / "));
    // Only the six scales above have a legend. The 3 shows that a value between them is not
    // rounded to a neighbour, and 64 that the doubling does not go on.
    for (const double outside : {0.0, 3.0, 64.0, 128.0}) {
        EXPECT_EQ(reports::airScaleText(AirScaleStyle::Colon, outside, true), std::nullopt);
        EXPECT_EQ(reports::airScaleText(AirScaleStyle::Blank, outside, false), std::nullopt);
    }
}

// Scaled distance is distance over the square root of the charge: 850 / sqrt(120.5) = 77.43.
// Without a positive charge there is none, but a zero distance still gives ".00" although its own
// text is "N/A". Text that is no number counts as not given.
TEST(Vx200PageFormats, ChargeDistanceAndScaledDistanceWithTheirNotGivenRules)
{
    struct Case {
        QString charge, distance;
        bool metric;
        QString chargeText, distanceText;
        std::optional<QString> scaled;
    };
    const Case cases[] = {
        {"120.5", "850", false, "120.5 lb", "850.00 ft", QString("77.43")},
        {"0", "850", false, "N/A", "850.00 ft", std::nullopt},
        {"100", "0", false, "100.0 lb", "N/A", QString(".00")},
        {"-4", "300", false, "N/A", "300.00 ft",
         std::nullopt}, // no square root of a negative charge
        {"50", "100", true, "50.0 kg", "100.00 m", QString("14.14")},
        {"abc", "", false, "N/A", "N/A", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charge.toStdString() + " / " + c.distance.toStdString());
        EXPECT_EQ(reports::chargeText(c.charge, 1, c.metric), c.chargeText);
        EXPECT_EQ(reports::distanceText(c.distance, 1, c.metric), c.distanceText);
        EXPECT_EQ(reports::scaledDistanceText(c.distance, 1, c.charge, 1), c.scaled);
    }
    // the factors apply before the formats; a zero charge printed where a page asks for it
    EXPECT_EQ(reports::chargeText("100", 0.4536, true), QStringLiteral("45.36 kg"));
    // The metric flag only picks the unit's name; the conversion comes from the factor, here 100 x
    // 0.3048 = 30.48.
    EXPECT_EQ(reports::distanceText("100", 0.3048, true), QStringLiteral("30.48 m"));
    EXPECT_EQ(reports::chargeText("0", 1, false, {false, true, true}), QStringLiteral(".0 lb"));
}

// An event number is read from the leading digits: zeros in front and letters or blanks behind are
// dropped, and text that starts with a letter, or is empty, gives 0.
TEST(Vx200PageFormats, EventNumbersAndNumbersInTheUsersSeparator)
{
    for (const auto &[text, n] : {std::pair{"012-A", 12}, std::pair{"123  ", 123},
                                  std::pair{"0034", 34}, std::pair{"", 0}, std::pair{"A12", 0}})
        EXPECT_EQ(reports::eventNumber(QString::fromLatin1(text)), n) << text;
    // The locale set here outlasts the calls below until it is reset at the end. Keep to EXPECT in
    // between, since a failing ASSERT would leave the test before the reset.
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(reports::patternNumber(16, "0.0#"), QStringLiteral("16,0"));
    EXPECT_EQ(reports::shortestNumber(0.1, true), QStringLiteral("0,1"));
    vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A # shows a digit only where there is one, so 0.5 loses its leading zero but keeps both
    // decimals; under "0.0#" above, 16 gets a single decimal.
    EXPECT_EQ(reports::patternNumber(0.5, "###.#0"), QStringLiteral(".50"));
    EXPECT_EQ(reports::shortestNumber(0.1, true), QStringLiteral("0.1"));
    vb::resetShownNumberLocale();
}

// ---- the VX200 model ------------------------------------------------------------

TEST(Vx200ModelScale, TheEffectiveScaleKeepsLargeEventsInTheirStrips)
{
    struct Case {
        double stored;
        long long largest;
        double scale;
    };
    // A stored scale is kept however large the event. With 0 stored, the scale starts at 1 and is
    // halved until the largest count times the scale is at most 512: 1500 gives 0.25 (375 counts),
    // and 40000 gives 1/128 (312.5), as 1/64 would leave 625.
    for (const Case &c : {Case{4, 5000, 4}, Case{0, 100, 1}, Case{0, 512, 1}, Case{0, 513, 0.5},
                          Case{0, 1024, 0.5}, Case{0, 1500, 0.25}, Case{0, 40000, 1.0 / 128}}) {
        SCOPED_TRACE(c.largest);
        EXPECT_EQ(common::effectiveSeismicPlotScale(c.stored, c.largest), c.scale);
    }
}

// The legend's scale is 4 in/s x gain / plot scale, and 128 counts are 1 in/s at gain 1. A file in
// MM, or a velocity factor of 25.4, multiplies both by 25.4.
TEST_F(Vx200Portrait, TheModelConvertsCountsAndScalesByGainUnitsAndMagnification)
{
    reports::PageEvent &event = module->event();
    auto &h = common::Event_Header;
    struct Case {
        double gain, plotScale;
        const char *fileUnits;
        double velFactor;
        double scale, vectorSumOf128;
    };
    // Second case: 4 x 2 / 16 = 0.5 and 128 counts x gain 2 = 2 in/s. Third case: 4 x 1 / 8 = 0.5,
    // times 25.4 = 12.7 mm/s.
    const Case cases[] = {
        {1, 4, "IN", 1, 1.0, 1},     {2, 16, "IN", 1, 0.5, 2},       {1, 8, "MM", 1, 12.7, 25.4},
        {0.5, 4, "IN", 1, 0.5, 0.5}, {1, 4, "IN", 25.4, 25.4, 25.4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        h.Gain_Setting = c.gain;
        h.Seismic_Plot_Scale = c.plotScale;
        h.File_Units = QString::fromLatin1(c.fileUnits);
        // The factor is global and the last case leaves 25.4 in it, so it is put back to 1 before
        // the large event below.
        common::Unit_Factors.Vel_Factor = c.velFactor;
        const reports::Vx200Model model(event);
        EXPECT_NEAR(model.seismicScale(), c.scale, 1e-12);
        EXPECT_NEAR(model.vectorSum(128), c.vectorSumOf128, 1e-12);
        // This conversion stays in in/s whatever the file units or the velocity factor: 512 counts
        // are 4 in/s times the gain in every case.
        EXPECT_NEAR(model.countInPerS(512), 4 * c.gain, 1e-12);
    }
    // A large event: no stored magnification, counts of 1500 give 2^-2 and
    // a legend of 16.0 in/s per division at gain 1.
    common::Unit_Factors.Vel_Factor = 1;
    h.File_Units = QStringLiteral("IN");
    h.Gain_Setting = 1;
    h.Seismic_Plot_Scale = 0;
    // A negative sample shows that the size of the count decides, not its sign. The index lies
    // three samples past the pre-trigger part, which is one second long.
    common::Channel_Data.Channel_T[h.Sample_Rate + 3] = -1500;
    common::Channel_Data.touch(int(h.Sample_Rate) + 3);
    const reports::Vx200Model large(event);
    EXPECT_EQ(large.seismicPlotScale(), 0.25);
    EXPECT_EQ(reports::patternNumber(large.seismicScale(), "0.0#"), QStringLiteral("16.0"));
    // Called without arguments, the function must reach the same 0.25 as the model.
    EXPECT_EQ(common::effectiveSeismicPlotScale(), 0.25);
}

// Samples are rate times seconds, so 1024 x 1.5 = 1536, and a zero in either gives none. The
// product is held to the length of the arrays: 65535 x 65535 is about 4.29 billion, more than a
// 32-bit int can hold, so the limit has to apply before the value becomes an int.
TEST_F(Vx200Portrait, RecordLengthsOfWholeAndHalfSecondsAndNone)
{
    auto &h = common::Event_Header;
    for (const auto &[rate, seconds, samples] :
         {std::tuple{1024.0, 2.0, 2048}, std::tuple{1024.0, 1.5, 1536}, std::tuple{0.0, 2.0, 0},
          std::tuple{512.0, 0.0, 0},
          // a header beyond the arrays (16-bit rate and time of a damaged record): the arrays'
          // length
          std::tuple{1000.0, 1000.0, common::MaxSamples},
          std::tuple{65535.0, 65535.0, common::MaxSamples}}) {
        h.Sample_Rate = rate;
        h.Record_Time = seconds;
        const reports::Vx200Model model(module->event());
        EXPECT_EQ(model.recordSamples(), samples) << rate << " x " << seconds;
        // The pre-trigger length depends on the rate alone; it is not cut to the record, so a
        // record of 0 seconds at 512 still reports 512.
        EXPECT_EQ(model.preTriggerSamples(), int(rate));
        printer.jobs.clear();
        EXPECT_TRUE(reports::Print_Portrait_VX200(*module)
                        .succeeded()); // the header draws whatever the record
    }
}

} // namespace
