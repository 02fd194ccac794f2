// From the browser's grid to a PDF with the real pages: a folder of
// generated waveform and bar-graph events through Print_All_VX300, read back
// with poppler-utils (page count, texts in drawing order, rendered colours),
// and the same run previewed to check where the pages put their marks.
#include "tests/quillon/printing/DriverFixture.h"

#include "chart/LimitCurves.h"
#include "chart/StandardsDb.h"
#include "platform/db/Database.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/NumberForm.h"

#include <QImage>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace drivertest;

namespace {

// The printable origin of a Letter page, in points.
constexpr double MarginPt = 566.929 / 20;

struct Region {
    double x0, x1, y0, y1; // fractions of W and H
    bool contains(double fx, double fy) const
    {
        return fx >= x0 && fx <= x1 && fy >= y0 && fy <= y1;
    }
};

struct Rendered {
    QImage image;
    double Wpt = 0, Hpt = 0;
    // The pixel's position as fractions of the usable width and height.
    QPointF fractions(int x, int y) const
    {
        return {(x + 0.5 - MarginPt) / Wpt, (y + 0.5 - MarginPt) / Hpt};
    }
};

// A page rendered at 72 dpi, with the usable size of its orientation:
// portrait 0.95 x 0.9 of the printable Letter page, landscape 0.9 x 0.95.
Rendered renderPage(const QString &pdf, int page, const QString &stem, bool landscape = false)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "72", "-f", QString::number(page), "-l",
                                         QString::number(page), "-singlefile", pdf, stem});
    p.waitForFinished(60000);
    Rendered r;
    r.image = QImage(stem + QStringLiteral(".ppm"));
    const double printWidth = (landscape ? 792.0 : 612.0) - 2 * MarginPt; // in points
    const double printHeight = (landscape ? 612.0 : 792.0) - 2 * MarginPt;
    r.Wpt = printWidth * (landscape ? 0.9 : 0.95);
    r.Hpt = printHeight * (landscape ? 0.95 : 0.9);
    return r;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90;
}
bool isRed(QRgb c)
{
    return qRed(c) > 180 && qBlue(c) < 90 && qGreen(c) < 90;
}

// The pixels of a colour that lie outside every allowed region, and how many
// lie inside; only pixels within `scope` are counted.
struct Census {
    int inside = 0, outside = 0;
    QPointF firstOutside;
};

constexpr Region WholePage{-1, 2, -1, 2};

Census census(const Rendered &r, bool (*colour)(QRgb), const std::vector<Region> &allowed,
              const Region &scope = WholePage)
{
    Census c;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            if (!colour(r.image.pixel(x, y)))
                continue;
            const QPointF f = r.fractions(x, y);
            if (!scope.contains(f.x(), f.y()))
                continue;
            const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                        [&f](const Region &g) { return g.contains(f.x(), f.y()); });
            if (ok)
                ++c.inside;
            else if (c.outside++ == 0)
                c.firstOutside = f;
        }
    return c;
}

QString standardTitle(const QString &key)
{
    platform::db::Database db;
    if (!chart::openStandardsDb(db))
        return {};
    return chart::findStandardByKey(db, key).standard.title;
}

// A destination that keeps the pages it is given to preview (a print fails).
struct KeptPreview : print::Destinations {
    print::Pages kept;
    print::Result print(const print::Pages &) override
    {
        return print::Result::failed("no printer");
    }
    print::Result preview(const print::Pages &d) override
    {
        kept = d;
        return print::Result::success();
    }
};

} // namespace

class PrintEndToEnd : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        if (IsSkipped())
            return;
        auto &c = common::Settings_Cache;
        c.Customer_Name = QStringLiteral("Acme Blasting");
        c.Customer_Phone = QStringLiteral("555-0100");
        c.Color = QStringLiteral("Y");
        c.FilePath = QStringLiteral("YN");
        c.FreqPlot = QStringLiteral("USBM RI 8507");
        putWaveforms(2);
        fx::BarSpec bar;
        bar.eventNumber = 3;
        put(name(3), fx::makeBarGraph(bar));
    }
};

TEST_F(PrintEndToEnd, EventsOfAFolderBecomeOnePdfPageEach)
{
    KRPPresentVX300 &w = openDriver();
    ASSERT_EQ(common::Event_List_Count, 3);
    const QString pdf = path(QStringLiteral("events.pdf"));
    w.PDFName->setText(pdf);
    const printing::RunResult r = driver->Print_All_VX300(true);
    ASSERT_TRUE(r.succeeded()) << r.error.toStdString();
    ASSERT_EQ(pdfPages(pdf), 3);

    // Texts in drawing order: header, summary, traces, chart title.
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    for (const QString &page : pages) // the user's decimal separator only
        testsupport::expectOneNumberForm(page, QLocale::system().decimalPoint().front());
    const QString title = standardTitle(common::Settings_Cache.FreqPlot);
    ASSERT_FALSE(title.isEmpty());
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QString &t = pages[p];
        int at = -1;
        for (const QString &s :
             {QStringLiteral("Acme Blasting - Report"), QStringLiteral("Telephone:"),
              QStringLiteral("Company:"), QStringLiteral("Location:"), QStringLiteral("Operator:"),
              QStringLiteral("Notes:"), QStringLiteral("Event #"), QStringLiteral("Radial"),
              QStringLiteral("Frequency vs. Amplitude Plot")}) {
            const int next = t.indexOf(s, at + 1);
            EXPECT_GT(next, at) << s.toStdString();
            at = std::max(at, next);
        }
        EXPECT_TRUE(t.simplified().contains(title.simplified())) << title.toStdString();
        EXPECT_TRUE(t.contains(name(p + 1))) << "file line";
    }
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Acme Blasting - Report")));
    EXPECT_TRUE(pages[2].contains(name(3)));

    // Rendered: the page is drawn, and the R and T colours stay in their places.
    const Rendered page = renderPage(pdf, 1, path(QStringLiteral("page1")));
    ASSERT_FALSE(page.image.isNull());
    int ink = 0;
    for (int y = 0; y < page.image.height(); ++y)
        for (int x = 0; x < page.image.width(); ++x)
            ink += qGray(page.image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 2000);
    const Census blue = census(
        page, isBlue, {{0.01, 0.83, 0.31, 0.41}, {0.0, 1.0, 0.17, 0.20}, {0.1, 0.3, 0.78, 0.96}});
    EXPECT_GT(blue.inside, 50);
    EXPECT_EQ(blue.outside, 0) << "first at " << blue.firstOutside.x() << " W, "
                               << blue.firstOutside.y() << " H";
    const Census red = census(
        page, isRed, {{0.01, 0.83, 0.41, 0.51}, {0.0, 1.0, 0.19, 0.22}, {0.7, 0.9, 0.78, 0.96}});
    EXPECT_GT(red.inside, 50);
    EXPECT_EQ(red.outside, 0) << "first at " << red.firstOutside.x() << " W, "
                              << red.firstOutside.y() << " H";
}

// In a colour run of waveform and bar-graph events every page draws its frame
// in black: no page takes the colour the page before it ended with (the
// standards chart's mark colour).
TEST_F(PrintEndToEnd, EveryPageOfAColourRunDrawsItsFrameInBlack)
{
    KRPPresentVX300 &w = openDriver();
    ASSERT_EQ(common::Event_List_Count, 3);
    const QString pdf = path(QStringLiteral("mixed.pdf"));
    w.PDFName->setText(pdf);
    const printing::RunResult r = driver->Print_All_VX300(true);
    ASSERT_TRUE(r.succeeded()) << r.error.toStdString();
    ASSERT_EQ(pdfPages(pdf), 3);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const Rendered page = renderPage(pdf, p, path(QStringLiteral("mixed%1").arg(p)));
        ASSERT_FALSE(page.image.isNull());
        int ink = 0, coloured = 0;
        // The left side of the frame, below the traces.
        for (int y = 0; y < page.image.height(); ++y)
            for (int x = 0; x < page.image.width(); ++x) {
                const QPointF f = page.fractions(x, y);
                if (f.x() < 0.0 || f.x() > 0.02 || f.y() < 0.55 || f.y() > 0.95)
                    continue;
                const QRgb c = page.image.pixel(x, y);
                if (qGray(c) > 200)
                    continue;
                ++ink;
                const bool tinted = std::max({qRed(c), qGreen(c), qBlue(c)}) -
                                        std::min({qRed(c), qGreen(c), qBlue(c)}) >
                                    40;
                coloured += tinted;
            }
        EXPECT_GT(ink, 20);
        EXPECT_EQ(coloured, 0);
    }
}

// The same events previewed: every mark below the traces lies in a chart box,
// and each box has some.
TEST_F(PrintEndToEnd, ChartMarksLieInsideTheChartBoxes)
{
    KeptPreview keep;
    openDriver();
    module =
        std::make_unique<reports::ReportModule>(module->inputs(), printing::documentFactory(&keep));
    driver = std::make_unique<printing::PrintDriver>(*module, events);
    ASSERT_TRUE(driver->Print_All_VX300(true).succeeded());
    ASSERT_EQ(keep.kept.pages.size(), 3u);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const print::Page &page = keep.kept.pages[std::size_t(p)];
        const double W = (page.widthTwips - page.marginLeft - page.marginRight) * 0.95;
        const double H = (page.heightTwips - page.marginTop - page.marginBottom) * 0.9;
        int perBox[3] = {0, 0, 0};
        for (const auto &m : page.recording->marks()) {
            if (m.y < 0.745 * H)
                continue;
            int box = -1;
            for (int b = 0; b < 3; ++b) {
                const double x0 = (0.1 + 0.3 * b) * W;
                if (m.x >= x0 - 1 && m.x <= x0 + 0.2 * W + 1 && m.y >= 0.78 * H - 1 &&
                    m.y <= 0.96 * H + 1)
                    box = b;
            }
            EXPECT_GE(box, 0) << "mark at " << m.x / W << " W, " << m.y / H << " H";
            if (box >= 0)
                ++perBox[box];
        }
        for (int b = 0; b < 3; ++b)
            EXPECT_GT(perBox[b], 0) << "box " << b + 1;
    }
}

// The progress window names the run and the event being drawn, in the
// user's language.
TEST_F(PrintEndToEnd, ProgressLabelNamesTheRunAndTheEvent)
{
    KRPPresentVX300 &w = openDriver();
    struct Case {
        const char *what;
        bool pdf, preview;
        texts::Language language;
        int text; // 0: "PDF"
    };
    for (const Case c : {Case{"PDF", true, true, texts::Language::English, 0},
                         Case{"preview", false, true, texts::Language::German, 1480},
                         Case{"printer", false, false, texts::Language::English, 1074}}) {
        SCOPED_TRACE(c.what);
        texts::setTableLanguage(c.language);
        w.PDFName->setText(c.pdf ? path(QStringLiteral("label.pdf")) : QString());
        // The label as each page leaves it.
        QStringList labels;
        printing::PageRoutines pages = printing::PageRoutines::reportPages();
        for (printing::PageRoutines::Page *page : {&pages.portrait, &pages.barPortrait})
            *page = [inner = *page, &labels](reports::ReportModule &m, bool Preview,
                                             bool First_Page) {
                inner(m, Preview, First_Page);
                labels << Forms::KRPProgressBar().PGText->text();
            };
        printing::PrintDriver labelled(*module, events, pages);
        ASSERT_TRUE(labelled.Print_All_VX300(c.preview).succeeded());
        const QString prefix = c.text
                                   ? texts::tableText(c.language, c.text) + QStringLiteral(" ---> ")
                                   : QStringLiteral("PDF ---> ");
        EXPECT_EQ(labels, QStringList({prefix + name(1), prefix + name(2), prefix + name(3)}));
    }
    texts::setTableLanguage(texts::Language::English);
}

// The same kind of folder with Print Mode "Landscape": Letter landscape pages,
// one per event, each block's marks in its place.
namespace {

// Forest green (V) only: the light green of the vector-sum marks is left out.
bool isGreen(QRgb c)
{
    return qGreen(c) > 110 && qGreen(c) < 170 && qRed(c) < 70 && qBlue(c) < 70;
}
bool isInk(QRgb c)
{
    return qGray(c) < 160;
}

int inkIn(const Rendered &r, const Region &g)
{
    int n = 0;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            const QPointF f = r.fractions(x, y);
            n += g.contains(f.x(), f.y()) && isInk(r.image.pixel(x, y));
        }
    return n;
}

// pdfinfo's size of every page, "792 x 612".
QStringList pageSizes(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "9999", pdf});
    p.waitForFinished(30000);
    QStringList sizes;
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+ x [\\d.]+) pts"));
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (const auto m = size.match(line); m.hasMatch())
            sizes << m.captured(1);
    return sizes;
}

// Each text found after the one before it.
void expectInOrder(const QString &text, const QStringList &order)
{
    int at = -1;
    for (const QString &s : order) {
        const int next = text.indexOf(s, at + 1);
        EXPECT_GT(next, at) << s.toStdString();
        at = std::max(at, next);
    }
}

} // namespace

class PrintLandscapeEndToEnd : public PrintEndToEnd {
protected:
    void SetUp() override
    {
        PrintEndToEnd::SetUp();
        if (IsSkipped())
            return;
        common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
        common::Settings_Cache.Graphs = QStringLiteral("NSS"); // air shown, red seismic bars
        fx::BarSpec bar;
        bar.eventNumber = 3;
        bar.blocks = {{60}, {60}, {60}};
        bar.endTime.year = 21; // an hour after the event
        put(name(3), fx::makeBarGraph(bar));
    }
};

TEST_F(PrintLandscapeEndToEnd, EventsOfAFolderBecomeLandscapePagesWithEachBlockInItsPlace)
{
    KRPPresentVX300 &w = openDriver();
    ASSERT_EQ(common::Event_List_Count, 3);
    const QString pdf = path(QStringLiteral("landscape.pdf"));
    w.PDFName->setText(pdf);
    const printing::RunResult r = driver->Print_All_VX300(true);
    ASSERT_TRUE(r.succeeded()) << r.error.toStdString();
    EXPECT_EQ(pageSizes(pdf), QStringList(3, QStringLiteral("792 x 612")));

    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    for (const QString &page : pages) // the user's decimal separator only
        testsupport::expectOneNumberForm(page, QLocale::system().decimalPoint().front());
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        expectInOrder(pages[p],
                      {"Acme Blasting - Report", "Radial", "Telephone:", "Company:", "Event # ",
                       "Distance:", "Velocity (in/s)", "Frequency (Hz)", "Trigger >>> Peak", "R",
                       "A", "Seismic Scale:", "Record Duration:", "Vector Sum:", "Appendix B",
                       "Waveform Analysis / Frequency Plot", "Frequency (Hz)"});
    }
    expectInOrder(pages[2], {"Acme Blasting - Report", "Event # 3", "BarGraph",
                             "End Time: 15:30:05", "Velocity (in/s)", "Vector Sum:", "14:30",
                             "15:30", "<------ " + vb::shownNumberText("01.00") + "------>",
                             "Bar Samples total/shown: 180/90"});

    // The waveform page: each channel's colour below the tables lies in its
    // band of the trace panel or in the chart frame; the calibration pulses
    // stand between the traces' end and 0.55 W.
    const Rendered wave = renderPage(pdf, 1, path(QStringLiteral("wave")), true);
    ASSERT_FALSE(wave.image.isNull());
    ASSERT_EQ(wave.image.width(), 792);
    constexpr double Slack = 0.004;
    const Region panel{0, 0.575, 0.54, 1}, chartSide{0.575, 1, 0.54, 1};
    const Region chartFrame{0.6 - Slack, 0.97 + Slack, 0.55 - Slack, 0.95 + Slack};
    struct Channel {
        const char *name;
        bool (*colour)(QRgb);
        double bandTop;
    };
    for (const Channel &c :
         {Channel{"R", isBlue, 0.55}, Channel{"T", isRed, 0.65}, Channel{"V", isGreen, 0.75}}) {
        SCOPED_TRACE(c.name);
        // R and V also allow the light green vector-sum marks where they meet the panel's black
        // edges.
        const Census trace = census(wave, c.colour,
                                    {{0.03 - Slack, 0.5 + Slack, c.bandTop, c.bandTop + 0.1},
                                     {0, 0.5, 0.54, 0.56},
                                     {0, 0.5, 0.944, 0.96}},
                                    panel);
        EXPECT_GT(trace.inside, 50);
        EXPECT_EQ(trace.outside, 0)
            << "first at " << trace.firstOutside.x() << " W, " << trace.firstOutside.y() << " H";
        const Census letters = census(wave, c.colour, {chartFrame}, chartSide);
        EXPECT_GT(letters.inside, 5);
        EXPECT_EQ(letters.outside, 0) << "first at " << letters.firstOutside.x() << " W, "
                                      << letters.firstOutside.y() << " H";
    }
    for (const double top : {0.55, 0.65, 0.75, 0.85}) {
        EXPECT_GT(inkIn(wave, {0.5 + Slack, 0.55 - Slack, top + Slack, top + 0.1 - Slack}), 3)
            << "pulse at " << top;
        EXPECT_GT(inkIn(wave, {0.04, 0.49, top + Slack, top + 0.1 - Slack}), 50)
            << "trace at " << top;
    }

    // The bar-graph page: the bars fill the seismic strip above 0.75 H and the
    // air strip above 0.95 H. Their outline takes the line colour the page
    // before left (the page start resets only the text settings), so they are
    // counted as ink of any colour.
    const Rendered bars = renderPage(pdf, 3, path(QStringLiteral("bars")), true);
    ASSERT_FALSE(bars.image.isNull());
    EXPECT_GT(inkIn(bars, {0.04, 0.96, 0.6, 0.74}), 300) << "seismic strip";
    EXPECT_GT(inkIn(bars, {0.04, 0.96, 0.8, 0.94}), 300) << "air strip";

    // No rendered page is blank.
    for (int p = 1; p <= 3; ++p)
        EXPECT_GT(inkIn(renderPage(pdf, p, path(QStringLiteral("page%1").arg(p)), true), WholePage),
                  2000)
            << "page " << p;
}

// One blast recorded by a VX300 and by a VX400 (16 times the counts on every
// channel and pulse, the same summary), printed to a PDF and previewed: each
// band's trace and calibration pulse spans the same rows on both pages.
namespace {

// A band of the portrait page: its trace and pulse areas (fractions of W and
// H, inside the band's frame).
struct Band {
    const char *channel;
    Region trace, pulse;
};
constexpr double BandTop[4] = {0.31, 0.41, 0.51, 0.61};
std::vector<Band> portraitBands()
{
    std::vector<Band> bands;
    const char *names[4] = {"R", "T", "V", "A"};
    for (int k = 0; k < 4; ++k) {
        const double top = BandTop[k] + 0.004, bottom = BandTop[k] + 0.096;
        bands.push_back({names[k], {0.03, 0.80, top, bottom}, {0.85, 0.98, top, bottom}});
    }
    return bands;
}

// The first and last rows (page fractions) holding ink in a region, rows
// inked over half the region's width (frame and zero lines) left out.
std::pair<double, double> inkRowSpan(const Rendered &r, const Region &g)
{
    double top = 2, bottom = -1;
    for (int y = 0; y < r.image.height(); ++y) {
        int ink = 0, width = 0;
        for (int x = 0; x < r.image.width(); ++x) {
            const QPointF f = r.fractions(x, y);
            if (!g.contains(f.x(), f.y()))
                continue;
            ++width;
            ink += isInk(r.image.pixel(x, y));
        }
        if (ink == 0 || 2 * ink > width)
            continue;
        const double fy = r.fractions(0, y).y();
        top = std::min(top, fy), bottom = std::max(bottom, fy);
    }
    return {top, bottom};
}

// The same of the preview's recorded lines, in fractions of W and H.
std::pair<double, double> lineSpan(const print::Page &page, const Region &g)
{
    const double W = (page.widthTwips - page.marginLeft - page.marginRight) * 0.95;
    const double H = (page.heightTwips - page.marginTop - page.marginBottom) * 0.9;
    double top = 2, bottom = -1;
    auto take = [&](double x, double y) {
        if (g.contains(x / W, y / H))
            top = std::min(top, y / H), bottom = std::max(bottom, y / H);
    };
    for (const draw::LineOp &l : page.recording->lines())
        if (std::abs(l.y2 - l.y1) > 0 || std::abs(l.x2 - l.x1) < 0.3 * (g.x1 - g.x0) * W)
            take(l.x1, l.y1), take(l.x2, l.y2);
    for (const draw::PolylineOp &p : page.recording->polylines()) {
        take(p.from.x(), p.from.y());
        for (const QPointF &q : p.points)
            take(q.x(), q.y());
    }
    return {top, bottom};
}

} // namespace

class Vx400PrintEndToEnd : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        if (IsSkipped())
            return;
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        const fx::Stamp when{21, 3, 10, 14, 30, 5};
        put(QStringLiteral("EV001.VXZ"), fx::makeWaveform(browsetest::waveform(1, when)));
        put(QStringLiteral("EV002.VX4"),
            fx::makeWaveform(fx::recordedBy(browsetest::waveform(2, when), fx::Model::VX400)));
    }
};

TEST_F(Vx400PrintEndToEnd, AVx400EventPrintsItsTracesAndPulsesAsTheSameVx300Event)
{
    KRPPresentVX300 &w = openDriver();
    ASSERT_EQ(common::Event_List_Count, 2);
    const QString pdf = path(QStringLiteral("models.pdf"));
    w.PDFName->setText(pdf);
    ASSERT_TRUE(driver->Print_All_VX300(true).succeeded());
    ASSERT_EQ(pdfPages(pdf), 2);
    const Rendered vx300 = renderPage(pdf, 1, path(QStringLiteral("vx300"))),
                   vx400 = renderPage(pdf, 2, path(QStringLiteral("vx400")));
    ASSERT_FALSE(vx300.image.isNull());
    ASSERT_FALSE(vx400.image.isNull());
    const double pixel = 1.5 / vx300.Hpt; // a row and a half of the 72 dpi rendering
    for (const Band &b : portraitBands())
        for (const auto &[what, region] : {std::pair{"trace", b.trace}, {"pulse", b.pulse}}) {
            SCOPED_TRACE(std::string(b.channel) + " " + what);
            const auto [top300, bottom300] = inkRowSpan(vx300, region);
            const auto [top400, bottom400] = inkRowSpan(vx400, region);
            EXPECT_GT(bottom300 - top300, 3 * pixel) << "the VX300 draws some height";
            EXPECT_NEAR(top400, top300, pixel);
            EXPECT_NEAR(bottom400, bottom300, pixel);
        }

    KeptPreview keep;
    module =
        std::make_unique<reports::ReportModule>(module->inputs(), printing::documentFactory(&keep));
    driver = std::make_unique<printing::PrintDriver>(*module, events);
    w.PDFName->setText(QString());
    ASSERT_TRUE(driver->Print_All_VX300(true).succeeded());
    ASSERT_EQ(keep.kept.pages.size(), 2u);
    for (const Band &b : portraitBands())
        for (const auto &[what, region] : {std::pair{"trace", b.trace}, {"pulse", b.pulse}}) {
            SCOPED_TRACE(std::string("preview ") + b.channel + " " + what);
            const auto [top300, bottom300] = lineSpan(keep.kept.pages[0], region);
            const auto [top400, bottom400] = lineSpan(keep.kept.pages[1], region);
            EXPECT_GT(bottom300 - top300, 0.01) << "the VX300 draws some height";
            EXPECT_NEAR(top400, top300, 0.002);
            EXPECT_NEAR(bottom400, bottom300, 0.002);
        }
}
