// From the browser's grid to a PDF with the real pages: a folder of
// generated waveform and bar-graph events through Print_All_VX300, read back
// with poppler-utils (page count, texts in drawing order, rendered colours),
// and the same run previewed to check where the pages put their marks.
#include "tests/quillon/report/DriverFixture.h"

#include "platform/db/Database.h"
#include "platform/draw/RecordingSurface.h"
#include "quillon/chart/LimitCurves.h"
#include "quillon/chart/StandardsDb.h"

#include <QImage>
#include <QRectF>

#include <gtest/gtest.h>

using namespace drivertest;

namespace {

// Letter portrait: the usable size in points and the printable origin.
constexpr double MarginPt = 566.929 / 20;

// A rectangle on the page that includes its edges, given as fractions so that one set of numbers
// fits any unit the page is measured in.
struct Region {
    double x0, x1, y0, y1;  // fractions of W and H
    bool contains(double fx, double fy) const { return fx >= x0 && fx <= x1 && fy >= y0 && fy <= y1; }
};

// One PDF page as pixels. At 72 dpi a pixel is one point, so taking the pixel's centre and
// subtracting the margin gives its place on the usable area directly.
struct Rendered {
    QImage image;
    double Wpt = 0, Hpt = 0;
    // The pixel's position as fractions of the usable width and height.
    QPointF fractions(int x, int y) const { return {(x + 0.5 - MarginPt) / Wpt, (y + 0.5 - MarginPt) / Hpt}; }
};

// Runs pdftoppm for one page, given as both first and last. With -singlefile the output is
// stem.ppm without a page number added. If the tool does not run or writes nothing, the image is
// null, which the caller has to check.
Rendered renderPage(const QString &pdf, int page, const QString &stem)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "72", "-f", QString::number(page), "-l", QString::number(page),
                                        "-singlefile", pdf, stem});
    p.waitForFinished(60000);
    Rendered r;
    r.image = QImage(stem + QStringLiteral(".ppm"));
    // Letter is 612 by 792 points. Less a margin of 28.35 on each side that is 555.31 by 735.31,
    // and the factors 0.95 and 0.9 below reduce it to about 527.5 by 661.8, the W and H of the
    // fractions.
    r.Wpt = 612.0 - 2 * MarginPt;  // PrintWidth in points
    r.Hpt = 792.0 - 2 * MarginPt;
    r.Wpt *= 0.95;
    r.Hpt *= 0.9;
    return r;
}

// Both colour tests accept strong colour only. A smoothed edge halfway between blue and white,
// about (128, 128, 255), fails on red and green and is left out of the count.
bool isBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; }
bool isRed(QRgb c) { return qRed(c) > 180 && qBlue(c) < 90 && qGreen(c) < 90; }

// The pixels of a colour that lie outside every allowed region, and how many
// lie inside.
struct Census {
    int inside = 0, outside = 0;
    // Set once, at the first stray pixel in reading order, so that a failure message can say where
    // to look.
    QPointF firstOutside;
};

// A pixel is counted once even where allowed regions overlap. Pixels of other colours are passed
// over, so inside plus outside is the number of pixels of that colour.
Census census(const Rendered &r, bool (*colour)(QRgb), const std::vector<Region> &allowed)
{
    Census c;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            if (!colour(r.image.pixel(x, y))) continue;
            const QPointF f = r.fractions(x, y);
            const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                        [&f](const Region &g) { return g.contains(f.x(), f.y()); });
            if (ok) ++c.inside;
            else if (c.outside++ == 0) c.firstOutside = f;
        }
    return c;
}

// Looks up the title that the standards database holds for a key. An empty result also stands for
// a database that did not open, so callers must test for it.
QString standardTitle(const QString &key)
{
    platform::db::Database db;
    if (!chart::openStandardsDb(db)) return {};
    return chart::findStandardByKey(db, key).standard.title;
}

}  // namespace

// Sets up a folder of three events, numbers 1 and 2 as waveforms and 3 as a bar graph, which the
// tests expect on pages 1 to 3 in that order.
class PrintEndToEnd : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to look
        // for it and stop as well.
        if (IsSkipped()) return;
        auto &c = common::Settings_Cache;
        // The pages are checked against these settings: the customer name heads each one, the
        // colours are counted pixel by pixel, and FreqPlot is the key by which the chart title is
        // looked up.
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
    // The PDF name decides where the run goes: with a name in the box a file is written, although
    // the argument asks for a preview.
    const report::RunResult r = driver->Print_All_VX300(true);
    ASSERT_TRUE(r.succeeded()) << r.error.toStdString();
    ASSERT_EQ(pdfPages(pdf), 3);

    // Texts in drawing order: header, summary, traces, chart title.
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    // A form feed ends the text of each page, so three pages split into four pieces, the last one
    // empty.
    ASSERT_GE(pages.size(), 3);
    const QString title = standardTitle(common::Settings_Cache.FreqPlot);
    // Every text contains the empty string, so without this check a title that was not found would
    // pass the comparison below.
    ASSERT_FALSE(title.isEmpty());
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QString &t = pages[p];
        // Each search starts one past the last hit, so the texts must appear in this order.
        // Starting at -1 makes the first search begin at 0.
        int at = -1;
        for (const QString &s : {QStringLiteral("Acme Blasting - Report"), QStringLiteral("Telephone:"),
                                 QStringLiteral("Company:"), QStringLiteral("Location:"),
                                 QStringLiteral("Operator:"), QStringLiteral("Notes:"),
                                 QStringLiteral("Event #"), QStringLiteral("Radial"),
                                 QStringLiteral("Frequency vs. Amplitude Plot")}) {
            const int next = t.indexOf(s, at + 1);
            EXPECT_GT(next, at) << s.toStdString();
            // A missing text gives -1; keeping the larger value holds the last good position, so
            // one miss does not spoil the checks that follow it.
            at = std::max(at, next);
        }
        // simplified() turns line breaks and runs of spaces into single spaces, so a title that
        // the page wraps still matches.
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
        for (int x = 0; x < page.image.width(); ++x) ink += qGray(page.image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 2000);
    // Blue may appear in its trace band, in a thin band higher up and in the first of the three
    // chart boxes; red has the matching places below, with the third box. The two thin bands
    // overlap between 0.19 and 0.20 H, which is why each colour has its own list.
    const Census blue = census(page, isBlue, {{0.01, 0.83, 0.31, 0.41}, {0.0, 1.0, 0.17, 0.20},
                                              {0.1, 0.3, 0.78, 0.96}});
    // Without a lower limit, a page drawn with no blue at all would satisfy the check for strays.
    EXPECT_GT(blue.inside, 50);
    EXPECT_EQ(blue.outside, 0) << "first at " << blue.firstOutside.x() << " W, " << blue.firstOutside.y() << " H";
    const Census red = census(page, isRed, {{0.01, 0.83, 0.41, 0.51}, {0.0, 1.0, 0.19, 0.22},
                                            {0.7, 0.9, 0.78, 0.96}});
    EXPECT_GT(red.inside, 50);
    EXPECT_EQ(red.outside, 0) << "first at " << red.firstOutside.x() << " W, " << red.firstOutside.y() << " H";
}

// The same events previewed: every mark below the traces lies in a chart box,
// and each box has some.
TEST_F(PrintEndToEnd, ChartMarksLieInsideTheChartBoxes)
{
    // Stands in for printer and preview window: it keeps the pages it is asked to preview, and it
    // fails a print job, so a run that went to the printer by mistake would not succeed.
    struct Keep : print::Destinations {
        print::Pages kept;
        print::Result print(const print::Pages &) override { return print::Result::failed("no printer"); }
        print::Result preview(const print::Pages &d) override { kept = d; return print::Result::success(); }
    } keep;
    openDriver();
    // The new module takes over the inputs of the one that openDriver made, and only its
    // destination differs. The driver is constructed on a particular module, so it has to be made
    // again after it.
    module = std::make_unique<reports::ReportModule>(module->inputs(), report::documentFactory(&keep));
    driver = std::make_unique<report::PrintDriver>(*module, events);
    ASSERT_TRUE(driver->Print_All_VX300(true).succeeded());
    ASSERT_EQ(keep.kept.pages.size(), 3u);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const print::Page &page = keep.kept.pages[std::size_t(p)];
        // W and H here are in twips, but they use the same margins and factors as renderPage, so
        // the fractions mean the same places in both tests.
        const double W = (page.widthTwips - page.marginLeft - page.marginRight) * 0.95;
        const double H = (page.heightTwips - page.marginTop - page.marginBottom) * 0.9;
        int perBox[3] = {0, 0, 0};
        for (const auto &m : page.recording->marks()) {
            // Header, summary and traces lie above this height and are not part of the check.
            if (m.y < 0.745 * H) continue;
            int box = -1;
            for (int b = 0; b < 3; ++b) {
                // The boxes start at 0.1, 0.4 and 0.7 W and are each 0.2 W wide. One twip of slack
                // absorbs rounding at the edges, while a mark at 0.35 W falls between two boxes
                // and fails.
                const double x0 = (0.1 + 0.3 * b) * W;
                if (m.x >= x0 - 1 && m.x <= x0 + 0.2 * W + 1 && m.y >= 0.78 * H - 1 && m.y <= 0.96 * H + 1) box = b;
            }
            EXPECT_GE(box, 0) << "mark at " << m.x / W << " W, " << m.y / H << " H";
            if (box >= 0) ++perBox[box];
        }
        for (int b = 0; b < 3; ++b) EXPECT_GT(perBox[b], 0) << "box " << b + 1;
    }
}

// The progress window names the run and the event being drawn, in the
// user's language.
TEST_F(PrintEndToEnd, ProgressLabelNamesTheRunAndTheEvent)
{
    KRPPresentVX300 &w = openDriver();
    // One kind of run. A text other than 0 is the number of the run's name in the language table;
    // 0 stands for the literal word PDF, which is not translated.
    struct Case {
        const char *what;
        bool pdf, preview;
        common::Language language;
        int text;  // 0: "PDF"
    };
    for (const Case c : {Case{"PDF", true, true, common::Language::English, 0},
                         Case{"preview", false, true, common::Language::German, 1480},
                         Case{"printer", false, false, common::Language::English, 1074}}) {
        SCOPED_TRACE(c.what);
        common::setTableLanguage(c.language);
        // The box keeps what the previous case typed, so it is emptied for the runs that must not
        // write a file.
        w.PDFName->setText(c.pdf ? path(QStringLiteral("label.pdf")) : QString());
        // The label as each page leaves it.
        QStringList labels;
        report::PageRoutines pages = report::PageRoutines::reportPages();
        // Both page routines are wrapped, as the folder holds waveforms and a bar graph. The
        // capture copies the original routine before the assignment replaces it, so the wrapper
        // calls that one and not itself.
        for (report::PageRoutines::Page *page : {&pages.portrait, &pages.barPortrait})
            *page = [inner = *page, &labels](reports::ReportModule &m, bool Preview, bool First_Page) {
                inner(m, Preview, First_Page);
                labels << Forms::KRPProgressBar().PGText->text();
            };
        report::PrintDriver labelled(*module, events, pages);
        ASSERT_TRUE(labelled.Print_All_VX300(c.preview).succeeded());
        const QString prefix = c.text ? common::tableText(c.language, c.text) + QStringLiteral(" ---> ")
                                      : QStringLiteral("PDF ---> ");
        // Comparing the whole list checks three things at once: one label for each event, the
        // order of the events, and no label left over from the event before.
        EXPECT_EQ(labels, QStringList({prefix + name(1), prefix + name(2), prefix + name(3)}));
    }
    // The table language is shared by the whole program, so it is put back for the tests that run
    // after this one.
    common::setTableLanguage(common::Language::English);
}
