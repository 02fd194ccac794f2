// The variants of the landscape VX200 page against the printed page: their
// texts (text, place in page units, font) are the printed page's but for
// their named forms and places. The spectrum window's page; and the
// preview, drawn on a surface document as its window draws it, whose lines
// are thin but for the traces, pulses and chart ticks.

#include "tests/reports/Vx200PageFixture.h"

#include "reports/scaled/PreviewPages.h"
#include "reports/scaled/Vx200Pages.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/print/SurfaceDoc.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace vx200pagetest;

constexpr double SidewaysW = LetterH - 2 * Margin,
                 SidewaysH = LetterW - 2 * Margin; // the printed page, twips

// A text as the page places it: its text, its top-left corner in page units
// (to 0.01) and its font.
std::string entry(const draw::TextOp &t, double pageW, double pageH)
{
    char place[96];
    std::snprintf(place, sizeof place, " @ %.2f,%.2f %g%s%s", t.x * 200 / pageW, t.y * 100 / pageH,
                  t.state.font.size, t.state.font.bold ? " bold" : "",
                  t.state.font.italic ? " italic" : "");
    return t.text.toStdString() + place +
           (t.state.font.name == QStringLiteral("Times New Roman") ? "" : " other font");
}

std::vector<std::string> entries(const draw::RecordingSurface &page, double pageW, double pageH)
{
    std::vector<std::string> out;
    for (const auto &t : page.texts())
        out.push_back(entry(t, pageW, pageH));
    return out;
}

// A kept difference: the printed page's text and what the preview draws in
// its place (empty: nothing).
struct Kept {
    std::string printed, previewed;
};

// The printed texts with the kept differences applied, each of them once.
std::vector<std::string> withKept(const std::vector<std::string> &printed,
                                  const std::vector<Kept> &kept)
{
    std::vector<std::string> out;
    std::vector<int> used(kept.size(), 0);
    for (const std::string &p : printed) {
        auto k =
            std::find_if(kept.begin(), kept.end(), [&p](const Kept &c) { return c.printed == p; });
        if (k == kept.end()) {
            out.push_back(p);
            continue;
        }
        ++used[std::size_t(k - kept.begin())];
        if (!k->previewed.empty())
            out.push_back(k->previewed);
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(used[i], 1) << kept[i].printed;
    return out;
}

// The printed page's displacement and acceleration cells, which the
// variants leave out.
std::vector<Kept> motionCellsLeftOut(const std::vector<std::string> &printed)
{
    std::vector<Kept> out;
    for (const char *cell :
         {"50.00,37.50", "74.00,37.50", "98.00,37.50", "50.00,40.50", "74.00,40.50", "98.00,40.50"})
        for (const std::string &p : printed)
            if (p.ends_with(std::string(" @ ") + cell + " 10"))
                out.push_back({p, ""});
    EXPECT_EQ(out.size(), 6u);
    return out;
}

// The places where two lists differ, "printed | previewed", one line each
// (a missing entry as "-"); empty when they are equal.
std::vector<std::string> mismatches(const std::vector<std::string> &printed,
                                    const std::vector<std::string> &previewed)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < std::max(printed.size(), previewed.size()); ++i) {
        const std::string a = i < printed.size() ? printed[i] : "-",
                          b = i < previewed.size() ? previewed[i] : "-";
        if (a != b)
            out.push_back(a + " | " + b);
    }
    return out;
}

class Vx200LandscapeVariants : public Vx200Portrait {
protected:
    std::vector<std::string> printedTexts()
    {
        printer.jobs.clear();
        const reports::RunResult r = reports::Print_Landscape_VX200(*module);
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        return entries(printed(), SidewaysW, SidewaysH);
    }
    // The preview on a surface document whose sheet is the surface, as the
    // window draws it on its picture; the surface as large as the printed
    // page, so that centred texts stand where they stand there.
    const draw::RecordingSurface &previewed(double widthTwips = SidewaysW,
                                            double heightTwips = SidewaysH)
    {
        surface = std::make_unique<draw::RecordingSurface>(widthTwips, heightTwips);
        print::SurfaceDoc doc(*surface);
        doc.setSheetSize(widthTwips, heightTwips);
        const reports::RunResult r = reports::Preview_Landscape_VX200(*module, doc);
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        sheetW = doc.PrintWidth();
        sheetH = doc.PrintHeight();
        doc.CloseDocument();
        return *surface;
    }
    std::vector<std::string> previewTexts()
    {
        const draw::RecordingSurface &page = previewed();
        return entries(page, sheetW, sheetH);
    }
    double sheetW = 0, sheetH = 0;
    std::unique_ptr<draw::RecordingSurface> surface;
};

// The spectrum window's page: the date line, the weight and the scaled
// distance further right, the latter without its colon when not given, the
// table's "Velocity (" and "Frequency (Hz)" fixed whatever the language,
// and no displacement or acceleration rows; the seismic legend and the
// chart labels of the printed page.
TEST_F(Vx200LandscapeVariants, SpectrumWindowsPageIsThePrintedPageButForItsDifferences)
{
    struct Case {
        texts::Language language;
        const char *weight;
        std::vector<Kept> kept;
    };
    const std::vector<Case> cases = {
        {texts::Language::English,
         "125.5",
         {{"13-Mar-21 at 10:24:36 Event # 12 @ 128.00,9.00 14 bold",
           "13-Mar-21 at 10:24:36 Event # 12 @ 133.00,9.00 14 bold"},
          {"Wgt. Per Delay: 276.68 lb @ 82.00,20.00 10 italic",
           "Wgt. Per Delay: 276.68 lb @ 84.00,20.00 10 italic"},
          {"Scaled Distance: 69.03 @ 114.00,20.00 10 italic",
           "Scaled Distance: 69.03 @ 118.00,20.00 10 italic"}}},
        {texts::Language::German,
         "0",
         {{"13-Mar-21 um 10:24:36 Ereignis # 12 @ 128.00,9.00 14 bold",
           "13-Mar-21 um 10:24:36 Ereignis # 12 @ 133.00,9.00 14 bold"},
          {"Ladung/Zündstufe: N/A @ 82.00,20.00 10 italic",
           "Ladung/Zündstufe: N/A @ 84.00,20.00 10 italic"},
          {"Skalierte Entfernung: N/A @ 114.00,20.00 10 italic",
           "Skalierte Entfernung N/A @ 118.00,20.00 10 italic"},
          // shrunk to end before the first channel column
          {"Geschwindigkeit (mm/s) @ 14.00,31.50 9 bold", "Velocity (mm/s) @ 14.00,31.50 10 bold"},
          {"Frequenz (Hz) @ 14.00,34.50 10 bold", "Frequency (Hz) @ 14.00,34.50 10 bold"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.weight);
        setLanguage(c.language);
        common::Settings_Cache.Units =
            c.language == texts::Language::English ? QStringLiteral("IN") : QStringLiteral("MM");
        const std::string unit = c.language == texts::Language::English ? "in" : "mm";
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.weight = c.weight;
        e.units = "MM"; // the file's unit: the legend and labels keep its factor
        ASSERT_EQ(loadVx200(e), 0);
        const std::vector<std::string> printedList = printedTexts();
        printer.jobs.clear();
        ASSERT_EQ(reports::Print_FFTWindow_Landscape_VX200(*module).pages, 1);
        std::vector<Kept> kept = c.kept;
        kept.push_back({caption(1459).toStdString() + " ( " + unit + ") @ 14.00,37.50 10", ""});
        kept.push_back({caption(1481).toStdString() + " (g) @ 14.00,40.50 10", ""});
        const std::vector<Kept> cells = motionCellsLeftOut(printedList);
        kept.insert(kept.end(), cells.begin(), cells.end());
        EXPECT_EQ(mismatches(withKept(printedList, kept), entries(printed(), SidewaysW, SidewaysH)),
                  std::vector<std::string>{});
    }
}

// The kept differences of the fixture's event in every unit: the maker
// line, the table headings and the record facts. The rows of displacement
// and acceleration and the trigger are the printed page's.
std::vector<Kept> everyEvent()
{
    std::vector<Kept> k = {
        {"Vexal Dizudivizede, Inc. @ 177.00,1.00 8 italic",
         "Vexal Dizudivizede, Inc. @ 167.00,1.00 8 italic"},
        {"Seismic @ 45.00,23.00 14 bold", "Seismic @ 54.00,23.00 14 bold"},
        {"Air @ 155.00,23.00 14 bold", "Air @ 159.00,23.00 14 bold"},
        {"Record Duration: 5.0 sec @ 165.00,16.00 10 italic",
         "Record Duration: 5.0 sec @ 160.00,16.00 10 italic"},
        {"Sample Rate: 1024/sec @ 165.00,18.00 10 italic",
         "Sample Rate: 1024/sec @ 160.00,18.00 10 italic"},
        {"Last Calibration: 01Dec20 @ 165.00,20.00 10 italic",
         "Last Calibration: 01Dec20 @ 160.00,20.00 10 italic"},
    };
    return k;
}

TEST_F(Vx200LandscapeVariants, TextsAreThePrintedPagesButForTheKeptDifferences)
{
    struct Case {
        const char *name, *units, *printVs, *weight;
        bool peakBeforeTrigger;
        std::vector<Kept> kept; // besides everyEvent's
    };
    const std::vector<Case> cases = {
        {"inches",
         "IN",
         "Y",
         "125.5",
         false,
         {
             {"Air Scale .00230 psi/div. @ 77.00,52.50 9 italic",
              "Air Scale: .00230 psi  / div. @ 77.00,52.50 9 italic"},
         }},
        // A charge weight of 0 is "N/A" on both pages.
        {"millimetres, no charge weight, without the vector sum, a peak long before the trigger",
         "MM",
         "N",
         "0",
         true,
         {{"Air Scale .01589 kPa/div. @ 77.00,52.50 9 italic",
           "Air Scale: .01589 kPa  / div. @ 77.00,52.50 9 italic"},
          {"Vector Sum: 50.8  mm/s @ 88.00,26.00 10", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        common::Settings_Cache.Print_VS = QString::fromLatin1(c.printVs);
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.seismicTrigger = "0.125"; // ".13" on both: the printed page's form
        e.weight = c.weight;
        if (c.peakBeforeTrigger)
            e.samples[0][99] = fx::Vx200MaxSample; // sample 100, the trigger at 1024
        ASSERT_EQ(loadVx200(e), 0);
        const std::vector<std::string> printedList = printedTexts();
        std::vector<Kept> kept = everyEvent();
        kept.insert(kept.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(mismatches(withKept(printedList, kept), previewTexts()),
                  std::vector<std::string>{});
    }
}

// Lines 1 step wide but for the traces, the pulses and the chart's ticks;
// the traces and pulses upright strokes; the trigger line dash-dot-dot.
TEST_F(Vx200LandscapeVariants, ThinLinesButTheTracesPulsesAndChartTicks)
{
    const draw::RecordingSurface &page = previewed();
    auto unitsOf = [this](double x, double y) {
        return QPointF(x * 200 / sheetW, y * 100 / sheetH);
    };
    // The pulses may reach above their bands (they are held at the bottom edge only).
    const QRectF traceArea(QPointF(5, 50), QPointF(115, 95)),
        chart(QPointF(125, 55), QPointF(195, 95));
    int strokes = 0, ticks = 0, triggerLines = 0;
    for (const auto &l : page.lines()) {
        const QPointF a = unitsOf(l.x1, l.y1), b = unitsOf(l.x2, l.y2);
        if (l.state.drawStyle == 4)
            ++triggerLines;
        if (l.state.penWidth == 5)
            continue;
        ASSERT_EQ(l.state.penWidth, 10) << a.x() << "," << a.y();
        if (traceArea.contains(a) && traceArea.contains(b)) {
            EXPECT_NEAR(a.x(), b.x(), 1e-9);
            ++strokes;
        } else {
            EXPECT_TRUE(chart.adjusted(-0.01, -0.01, 0.01, 0.01).contains(a))
                << a.x() << "," << a.y();
            EXPECT_LT(std::hypot(a.x() - b.x(), a.y() - b.y()), 1.01);
            ++ticks;
        }
    }
    for (const auto &p : page.polylines())
        EXPECT_EQ(p.state.penWidth, 5);
    for (const auto &c : page.circles())
        EXPECT_EQ(c.state.penWidth, 5);
    EXPECT_GT(strokes, 4 * 5 * 1024); // four channels of the 5 s record
    EXPECT_GT(ticks, 20);
    EXPECT_EQ(triggerLines, 1);
}

// The progress window shows text 1364 and "....." while the page is drawn,
// never lets window events run, and is hidden at the end.
TEST_F(Vx200LandscapeVariants, ProgressLabelInTheUsersLanguageHiddenAtTheEnd)
{
    for (const auto &[lang, label] :
         {std::pair{texts::Language::English, QStringLiteral("Preparing landscape preview.....")},
          std::pair{texts::Language::German,
                    QStringLiteral("Vorschau im Querformat wird vorbereitet.....")}}) {
        setLanguage(lang);
        previewed();
        EXPECT_EQ(progress.label, label);
        EXPECT_EQ(progress.bar, 99);
        EXPECT_FALSE(progress.visible);
        EXPECT_EQ(progress.pumps, 0);
    }
}

TEST(LandscapePreviewDispatch, ModelAndEventTypeChooseThePage)
{
    struct Case {
        const char *model, *type;
        reports::PreviewPage want;
    };
    const Case cases[] = {
        {"VX200", "", &reports::Preview_Landscape_VX200},
        {"VX200", "0B", &reports::Preview_Landscape_VX200},
        {"VX300", "0A", &reports::Preview_Landscape_VX300},
        {"VX300", "0D", &reports::Preview_Landscape_VX300},
        {"VX300", "0B", &reports::Preview_BarLandscape_VX300},
        {"VX300", "0C", nullptr},
        {"VX300", "", nullptr},
        {"VX300", "0a", nullptr},
        {"vx200", "0A", nullptr},
        {"", "0A", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reports::landscapePreviewPage(QString::fromLatin1(c.model),
                                                QString::fromLatin1(c.type)),
                  c.want)
            << c.model << " " << c.type;
}

} // namespace
