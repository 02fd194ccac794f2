// The portrait VX200 page through the real writer: the page kept by the
// recorded printer goes to "Print to File" in a temporary folder and is read
// back with pdftotext -bbox; its block texts stand where the page units put
// them, with the 18 pt margins of the Letter sheet. The landscape page the
// same way on the sideways sheet, and both rendered by pdftoppm to find
// where their colours lie.

#include "tests/reports/Vx200PageFixture.h"

#include "platform/print/ui/PrinterSink.h"
#include "reports/scaled/Vx200Pages.h"
#include "tests/platform/print/PdfReadBack.h"

#include <QDir>

#include <algorithm>
#include <functional>

namespace {

using namespace vx200pagetest;

// The printed pages, a suite apart from the drawn ones.
using Vx200PortraitPdf = Vx200Portrait;

TEST_F(Vx200PortraitPdf, PrintedToFileTheBlockTextsStandWhereThePageUnitsPutThem)
{
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    ASSERT_EQ(printer.jobs.size(), 1u);
    QTemporaryDir folder;
    ASSERT_TRUE(
        print::printPages(printer.jobs.front(), print::PrinterChoice::file(folder.path())).ok);
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("Print-001.pdf"));
    const auto words = pdfcheck::words(pdf);
    // Page units over the 576 x 756 pt printable area from (18, 18).
    auto pageX = [](double units) { return 18 + units * 576 / 100; };
    auto pageY = [](double units) { return 18 + units * 756 / 100; };
    struct Where {
        const char *word;
        double x, y;
    };
    for (const Where &w :
         {Where{"Customer:", 2, 7}, Where{"Operator:", 2, 11}, Where{"Company:", 32, 11},
          Where{"Graph:", 62, 9}, Where{"Amplitudes", 8, 17}, Where{"Longitudinal:", 6, 20},
          Where{"Air:", 6, 26}, Where{"Scales", 57, 17}, Where{"Wgt.", 79, 20},
          Where{"Seismic", 51, 22}, Where{"Calibration", 87, 31}}) {
        SCOPED_TRACE(w.word);
        const auto it = std::find_if(words.begin(), words.end(), [&](const pdfcheck::Word &word) {
            return word.text == QLatin1String(w.word) && std::abs(word.xMin - pageX(w.x)) < 2;
        });
        ASSERT_NE(it, words.end());
        EXPECT_NEAR(it->yMin, pageY(w.y), 2);
    }
}

// A colour page with bursts on the radial and transverse channels: its sheet,
// fonts and texts, and where its blue and red pixels lie.
TEST_F(Vx200PortraitPdf, PrintedToFileTheChartsAndTracesStandWhereTheirUnitsPutThem)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.recordSeconds = 3;
    std::vector<int> burst(3072, 0);
    for (int i = 1100; i < 1160; ++i)
        burst[std::size_t(i)] = (i / 8) % 2 ? 30 : -30; // 64 Hz half cycles, inside the strips
    e.samples = {burst, burst, {}, {}};
    ASSERT_EQ(loadVx200(e), 0);
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    QTemporaryDir folder;
    ASSERT_TRUE(
        print::printPages(printer.jobs.front(), print::PrinterChoice::file(folder.path())).ok);
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("Print-001.pdf"));

    const pdfcheck::Info info = pdfcheck::info(pdf);
    EXPECT_NEAR(info.widthPt, 612, 0.5);
    EXPECT_NEAR(info.heightPt, 792, 0.5);
    EXPECT_EQ(info.pages, 1);
    const auto fonts = pdfcheck::fonts(pdf);
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const pdfcheck::Font &f) {
        return f.name.contains(QLatin1String("LiberationSerif")) && f.embedded;
    }));

    // Page units, and the band's 12000 x 14190, over the printable area from (18, 18).
    auto pageX = [](double units) { return 18 + units * 576 / 100; };
    auto pageY = [](double units) { return 18 + units * 756 / 100; };
    auto bandX = [](double units) { return 18 + units * 576 / 12000; };
    auto bandY = [](double units) { return 18 + units * 756 / 14190; };
    struct Where {
        const char *word;
        double x, y; // points
    };
    const auto words = pdfcheck::words(pdf);
    for (const Where &w :
         {Where{"Frequency", pageX(15), pageY(97)}, Where{"Longitudinal", pageX(13), pageY(73)},
          Where{"10.00", pageX(6) - 0.6, pageY(74)},
          Where{".00s", bandX(125 + 10000.0 / 3 - 200), bandY(9710)},
          Where{"L", bandX(225), bandY(5100)}, Where{"Vector", bandX(725), bandY(3950)}}) {
        SCOPED_TRACE(w.word);
        const auto it = std::find_if(words.begin(), words.end(), [&](const pdfcheck::Word &word) {
            return word.text == QLatin1String(w.word) && std::abs(word.xMin - w.x) < 2 &&
                   std::abs(word.yMin - w.y) < 2;
        });
        EXPECT_NE(it, words.end());
    }

    // Blue: the L strip, the radial peak line and chart 1; red: the T strip, its line and chart 2.
    const QImage image = pdfcheck::render(pdf, 1, 150);
    ASSERT_FALSE(image.isNull());
    const double px = 150.0 / 72;
    struct Area {
        double x1, y1, x2, y2; // points
    };
    auto inside = [&](const std::vector<Area> &areas, int x, int y) {
        for (const Area &a : areas)
            if (x >= a.x1 * px - 3 && x <= a.x2 * px + 3 && y >= a.y1 * px - 3 &&
                y <= a.y2 * px + 3)
                return true;
        return false;
    };
    const std::vector<Area> blueAreas = {{bandX(125), bandY(4700), bandX(10125), bandY(5900)},
                                         {pageX(4), pageY(19.5), pageX(50), pageY(21.5)},
                                         {pageX(10), pageY(75), pageX(30), pageY(95)}};
    const std::vector<Area> redAreas = {{bandX(125), bandY(5900), bandX(10125), bandY(7100)},
                                        {pageX(4), pageY(21.5), pageX(50), pageY(23.5)},
                                        {pageX(40), pageY(75), pageX(60), pageY(95)}};
    int blue = 0, red = 0, strayBlue = 0, strayRed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 90 && c.green() < 90) {
                ++blue;
                strayBlue += !inside(blueAreas, x, y);
            } else if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                ++red;
                strayRed += !inside(redAreas, x, y);
            }
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(strayBlue, 0);
    EXPECT_EQ(strayRed, 0);
}

// The landscape page in colour with bursts on the radial, transverse and
// vertical channels: the sideways sheet, its fonts, texts at their places
// (18 + 3.78 x, 18 + 5.76 y) and its colours by region at 150 dpi.
TEST_F(Vx200PortraitPdf, PrintedToFileTheLandscapePageStandsWhereItsUnitsPutItInItsColours)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.recordSeconds = 3;
    std::vector<int> burst(3072, 0);
    for (int i = 1100; i < 1160; ++i)
        burst[std::size_t(i)] = (i / 8) % 2 ? 30 : -30; // 64 Hz half cycles
    e.samples = {burst, burst, burst, {}};
    ASSERT_EQ(loadVx200(e), 0);
    ASSERT_TRUE(reports::Print_Landscape_VX200(*module).succeeded());
    ASSERT_EQ(printer.jobs.size(), 1u);
    QTemporaryDir folder;
    ASSERT_TRUE(
        print::printPages(printer.jobs.front(), print::PrinterChoice::file(folder.path())).ok);
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("Print-001.pdf"));

    const pdfcheck::Info info = pdfcheck::info(pdf);
    EXPECT_NEAR(info.widthPt, 792, 0.5);
    EXPECT_NEAR(info.heightPt, 612, 0.5);
    EXPECT_EQ(info.pages, 1);
    const auto fonts = pdfcheck::fonts(pdf);
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const pdfcheck::Font &f) {
        return f.name.contains(QLatin1String("LiberationSerif")) && f.embedded;
    }));

    auto pageX = [](double units) { return 18 + units * 3.78; };
    auto pageY = [](double units) { return 18 + units * 5.76; };
    struct Where {
        const char *word;
        double x, y; // page units
    };
    const auto words = pdfcheck::words(pdf);
    for (const Where &w :
         {Where{"Vexal", 177, 1}, Where{"Seismic", 45, 23}, Where{"Air", 155, 23},
          Where{"Channel", 17, 28.5}, Where{"Measurement", 129, 28.5}, Where{"Record", 165, 16},
          Where{"Distance:", 58, 20}, Where{"Velocity", 118, 53}, Where{"L", 5.3, 58},
          Where{"A", 5.3, 88}, Where{"Waveform", 100 - 0, 48}}) {
        SCOPED_TRACE(w.word);
        const bool centred = QByteArray(w.word) == "Waveform";
        const auto it = std::find_if(words.begin(), words.end(), [&](const pdfcheck::Word &word) {
            return word.text == QLatin1String(w.word) &&
                   (centred || std::abs(word.xMin - pageX(w.x)) < 2) &&
                   std::abs(word.yMin - pageY(w.y)) < 2;
        });
        EXPECT_NE(it, words.end());
    }

    // Blue: the L band, its velocity cell and the chart; red and green alike
    // for T and V (the lime vector-sum mark's edge on the frame at the L
    // band's top reads as green); in the upper half, the title dark blue and
    // the date line dark red (below, the traces' first strokes down the
    // frame's edge blend to dark).
    const QImage image = pdfcheck::render(pdf, 1, 150);
    ASSERT_FALSE(image.isNull());
    const double px = 150.0 / 72;
    struct Area {
        double x1, y1, x2, y2; // page units
    };
    auto inside = [&](const std::vector<Area> &areas, int x, int y) {
        for (const Area &a : areas)
            if (x >= pageX(a.x1) * px - 3 && x <= pageX(a.x2) * px + 3 &&
                y >= pageY(a.y1) * px - 3 && y <= pageY(a.y2) * px + 3)
                return true;
        return false;
    };
    const Area chart{125, 55, 195, 95};
    struct Colour {
        const char *name;
        std::function<bool(const QColor &)> is;
        std::vector<Area> allowed;
        double below = 100; // searched above this page y
        int count = 0, stray = 0;
    } colours[] = {
        {"blue",
         [](const QColor &c) { return c.blue() > 200 && c.red() < 90 && c.green() < 90; },
         {{4, 55, 100, 65}, {50, 31, 60, 34}, chart}},
        {"red",
         [](const QColor &c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; },
         {{4, 65, 100, 75}, {74, 31, 84, 34}, chart}},
        {"green",
         [](const QColor &c) {
             return c.green() > 110 && c.green() < 170 && c.red() < 70 && c.blue() < 70;
         },
         {{4, 75, 100, 85}, {98, 31, 108, 34}, {4, 54, 100, 56}, chart}},
        {"dark blue",
         [](const QColor &c) {
             return c.blue() > 110 && c.blue() < 170 && c.red() < 40 && c.green() < 40;
         },
         {{40, 2, 160, 7}},
         53},
        {"dark red",
         [](const QColor &c) {
             return c.red() > 110 && c.red() < 170 && c.green() < 40 && c.blue() < 40;
         },
         {{128, 8.5, 199, 12}},
         53},
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            for (Colour &k : colours)
                if (y < pageY(k.below) * px && k.is(c)) {
                    ++k.count;
                    k.stray += !inside(k.allowed, x, y);
                }
        }
    for (const Colour &k : colours) {
        SCOPED_TRACE(k.name);
        EXPECT_GT(k.count, 20);
        EXPECT_EQ(k.stray, 0);
    }
}

} // namespace
