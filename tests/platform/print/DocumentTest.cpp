// The report document's member rules on its recorded pages: sizes and
// margins, text and the current position, the line flags, the state in force
// across pages, whole-number metrics, the merged polylines and the finishing
// calls. Runs under the GUI main, so text is measured with the real fonts.

#include "platform/draw/ImageSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/draw/TextMetrics.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/SurfaceDoc.h"
#include "tests/platform/print/FirstPage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using print::PrintPreview5;

using printtest::firstPage;

TEST(DocumentSizes, LengthTexts)
{
    const std::pair<const char *, double> cases[] = {
        {"1 cm", 1440 / 2.54},
        {"1cm", 1440 / 2.54},
        {"10 mm", 1440 / 2.54},
        {"0.5 in", 720},
        {"1,5 CM", 1.5 * 1440 / 2.54},
        {"12 pt", 240},
        {"720 twip", 720},
        {"720", 720},
        {" .25in ", 360},
    };
    for (const auto &[text, twips] : cases) {
        bool ok = false;
        EXPECT_NEAR(print::parseLengthTwips(text, &ok), twips, 1e-9) << text;
        EXPECT_TRUE(ok) << text;
    }
    for (const char *bad : {"", "cm", "1 furlong", "one cm", "1 cm 2"}) {
        bool ok = true;
        EXPECT_EQ(print::parseLengthTwips(bad, &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

// Paper and orientation are set after AddFirstPage, as the page starts do,
// and reshape the page already begun.
TEST(DocumentSizes, PaperAndOrientationInWholeTwips)
{
    struct Case {
        int paper, orientation;
        long pageW, pageH, printW, printH;
    };
    const Case cases[] = {
        {print::PaperLetter, print::OrientationPortrait, 12240, 15840, 11106, 14706},
        {print::PaperLetter, print::OrientationLandscape, 15840, 12240, 14706, 11106},
        {print::PaperA4, print::OrientationPortrait, 11906, 16838, 10772, 15704},
        {print::PaperA4, print::OrientationLandscape, 16838, 11906, 15704, 10772},
        {0, print::OrientationPortrait, 12240, 15840, 11106, 14706}, // unknown paper: Letter
    };
    for (const Case &c : cases) {
        PrintPreview5 doc;
        firstPage(doc, c.paper, c.orientation);
        EXPECT_EQ(doc.PageWidth(), c.pageW) << c.paper << "/" << c.orientation;
        EXPECT_EQ(doc.PageHeight(), c.pageH) << c.paper << "/" << c.orientation;
        EXPECT_EQ(doc.PrintWidth(), c.printW) << c.paper << "/" << c.orientation;
        EXPECT_EQ(doc.PrintHeight(), c.printH) << c.paper << "/" << c.orientation;
        const print::Pages pages = doc.pages();
        const print::Page &page = pages.pages.at(0);
        EXPECT_EQ(page.widthTwips, c.pageW);
        EXPECT_NEAR(page.marginLeft, 566.93, 0.01);
        EXPECT_NEAR(doc.page(0).WidthTwips(), double(c.pageW) - 2 * 1440 / 2.54, 1e-9);
    }
}

TEST(DocumentText, PlacedByItsTopLeftInTheStateInForce)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setFontName("Times New Roman");
    doc.setFontSize(11);
    doc.setFontBold(true);
    doc.setForeColor(0x8B0000);
    doc.setLineColor(draw::vbRed); // lines only
    doc.AddTextAt("Company: A", 300, 800);
    doc.setFontBold(false);
    doc.AddTextAt("two\r\nlines\n", 10, 20);

    const auto texts = doc.page(0).texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Company: A");
    EXPECT_EQ(texts[0].x, 300);
    EXPECT_EQ(texts[0].y, 800);
    EXPECT_EQ(texts[0].state.font.name, "Times New Roman");
    EXPECT_EQ(texts[0].fontSize, 11);
    EXPECT_TRUE(texts[0].state.font.bold);
    EXPECT_EQ(texts[0].state.text, draw::Color(0x8B0000));
    EXPECT_EQ(texts[1].text, "two  lines "); // each CR and LF a blank
    EXPECT_FALSE(texts[1].state.font.bold);
}

// After a text the position is the next line under it; after a line its end.
// A position set through CurrentX/CurrentY places the next text.
TEST(DocumentText, CurrentPosition)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setFontSize(9);
    const long line = doc.TextHeight("x");
    doc.AddTextAt("Graph", 500, 1000);
    EXPECT_EQ(doc.CurrentX(), 500);
    EXPECT_EQ(doc.CurrentY(), 1000 + line);
    doc.AddText("Last Calibration");
    doc.AddText("Record Duration");
    doc.DrawLine(10, 20, 300, 400);
    EXPECT_EQ(doc.CurrentX(), 300);
    EXPECT_EQ(doc.CurrentY(), 400);
    doc.DrawLine(0, 0, 50, 60, 1);
    EXPECT_EQ(doc.CurrentX(), 50);
    EXPECT_EQ(doc.CurrentY(), 60);
    doc.DrawMark(900, 900, 20); // keeps the position
    EXPECT_EQ(doc.CurrentX(), 50);
    doc.setCurrentX(1234);
    doc.setCurrentY(2345);
    doc.AddText("Sample Rate");

    const auto texts = doc.page(0).texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].x, 500);
    EXPECT_EQ(texts[1].y, 1000 + line);
    EXPECT_EQ(texts[2].y, 1000 + 2 * line);
    EXPECT_EQ(texts[3].x, 1234);
    EXPECT_EQ(texts[3].y, 2345);
}

// Whole twips from the shared metrics: the same numbers on the recorded
// document and on a document drawn onto a screen image.
TEST(DocumentText, WholeNumberMetricsAlikeOnEverySink)
{
    ASSERT_TRUE(draw::referenceMetricsAvailable());
    PrintPreview5 recorded;
    firstPage(recorded);
    draw::ImageSurface screen(QSize(300, 400), 40, 40);
    print::SurfaceDoc direct(screen);
    firstPage(direct);
    for (double size : {8.0, 9.0, 11.0, 20.0})
        for (bool bold : {false, true}) {
            for (print::PageDoc *d : {static_cast<print::PageDoc *>(&recorded),
                                      static_cast<print::PageDoc *>(&direct)}) {
                d->setFontSize(size);
                d->setFontBold(bold);
            }
            const QString text = "(Vexal Report 12.5 s)";
            const draw::Font font{"Times New Roman", size, bold};
            EXPECT_EQ(recorded.TextWidth(text), std::lround(draw::textWidthTwips(font, text)))
                << size;
            EXPECT_EQ(recorded.TextHeight(text), std::lround(draw::lineHeightTwips(font))) << size;
            EXPECT_EQ(direct.TextWidth(text), recorded.TextWidth(text)) << size;
            EXPECT_EQ(direct.TextHeight(text), recorded.TextHeight(text)) << size;
        }
    EXPECT_EQ(recorded.TextWidth("a\nb"), recorded.TextWidth("a b"));
}

TEST(DocumentLines, FlagsStylesWidthsAndMarks)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setLineColor(draw::vbBlue);
    doc.setFillColor(draw::vbRed);
    doc.setFillStyle(0);
    doc.setDrawStyle(1);
    doc.setDrawWidth(3);
    doc.DrawLine(0, 0, 100, 100);    // a line
    doc.DrawLine(0, 0, 100, 100, 1); // an outline, never filled
    doc.DrawLine(0, 0, 100, 100, 2); // filled, outline stroked
    doc.setFillStyle(1);
    doc.DrawLine(0, 0, 100, 100, 2); // transparent: the outline only
    doc.DrawLine(0, 0, 100, 100, 7); // another flag: a line
    doc.setLineStyle(2);
    EXPECT_EQ(doc.DrawStyle(), 2);
    doc.DrawMark(50, 60, 20);
    doc.setDrawStyle(3);
    doc.setDrawWidth(0);
    doc.DrawLine(5, 5, 6, 6);
    doc.setDrawStyle(4);
    doc.DrawLine(6, 6, 7, 7);
    doc.setDrawStyle(5);
    doc.DrawLine(7, 7, 8, 8);

    const auto &rec = doc.page(0);
    const auto lines = rec.lines();
    const auto boxes = rec.boxes();
    ASSERT_EQ(lines.size(), 5u);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(lines[0].color, draw::vbBlue);
    EXPECT_EQ(lines[0].state.drawStyle, draw::vbDash);
    EXPECT_EQ(lines[0].state.penWidth, 15); // 3 x 5 twips
    EXPECT_EQ(boxes[0].state.fillStyle, draw::vbFSTransparent);
    EXPECT_EQ(boxes[1].state.fillStyle, draw::vbFSSolid);
    EXPECT_EQ(boxes[1].state.fill, draw::vbRed);
    EXPECT_EQ(boxes[1].color, draw::vbBlue);
    EXPECT_FALSE(boxes[1].filled); // the inside in FillColor, the outline in LineColor
    EXPECT_EQ(boxes[2].state.fillStyle, draw::vbFSTransparent);
    const auto marks = rec.marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].radiusTwips, 20);
    EXPECT_EQ(marks[0].color, draw::vbBlue);
    EXPECT_EQ(marks[0].state.drawStyle, draw::vbDot);
    EXPECT_EQ(lines[2].state.drawStyle, draw::vbDashDot);
    EXPECT_EQ(lines[2].state.penWidth, 5); // width 0 is 1
    EXPECT_EQ(lines[3].state.drawStyle, draw::vbDashDotDot);
    EXPECT_EQ(lines[4].state.drawStyle, draw::vbSolid); // style 5 draws solid
    EXPECT_EQ(doc.DrawStyle(), 5);                      // and reads back as set
}

// The other names of the width and the mark are the same members.
TEST(DocumentLines, WidthAndMarkUnderTheirOtherNames)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setLineWidth(2);
    EXPECT_EQ(doc.DrawWidth(), 2);
    doc.setLineAttribute(4);
    EXPECT_EQ(doc.LineWidth(), 4);
    doc.DrawCircle(10, 20, 30);
    EXPECT_TRUE(doc.PointMark(40, 50, 60).isEmpty());
    const auto marks = doc.page(0).marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].radiusTwips, 30);
    EXPECT_EQ(marks[0].state.penWidth, 20); // the width in force: 4 x 5 twips
    EXPECT_EQ(marks[1].x, 40);
    EXPECT_EQ(marks[1].radiusTwips, 60);
}

// A zero-width filled rectangle is a tick: drawn, it is visible in the line
// colour, and a filled box shows the fill inside its outline.
TEST(DocumentLines, ZeroWidthFilledRectangleStaysVisible)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setLineColor(draw::vbBlue);
    doc.setFillColor(draw::vbRed);
    doc.setFillStyle(0);
    doc.DrawLine(600, 100, 600, 1000, 2);
    doc.DrawLine(1200, 100, 2400, 1000, 2);

    draw::ImageSurface image(QSize(400, 100), 10, 10);
    image.Cls();
    doc.page(0).replay(image);
    EXPECT_EQ(image.Point(600, 500), draw::vbBlue);
    EXPECT_EQ(image.Point(1200, 500), draw::vbBlue);
    EXPECT_EQ(image.Point(1800, 500), draw::vbRed);
    EXPECT_EQ(image.Point(900, 500), draw::vbWhite);
}

TEST(DocumentPages, StateStaysInForceAcrossPages)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setFontName("Arial");
    doc.setFontSize(14);
    doc.setFontItalic(true);
    doc.setForeColor(draw::vbRed);
    doc.setLineColor(draw::vbGreen);
    doc.setDrawStyle(2);
    doc.setDrawWidth(2);
    doc.setFillColor(draw::vbBlue);
    doc.setFillStyle(0);
    doc.AddTextAt("p1", 0, 0);
    doc.DrawLine(0, 0, 10, 10);
    doc.AddPageTemplate();
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.CurrentX(), 0); // a new page starts at the origin
    EXPECT_EQ(doc.CurrentY(), 0);
    doc.AddText("p2");
    doc.DrawLine(0, 0, 10, 10, 2);

    const print::Pages pages = doc.pages();
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(pages.pages[1].widthTwips, 12240);
    const auto &page2 = doc.page(1);
    const auto texts = page2.texts();
    ASSERT_EQ(texts.size(), 1u);
    const draw::State &text = texts[0].state;
    EXPECT_EQ(text.font.name, "Arial");
    EXPECT_EQ(text.font.size, 14);
    EXPECT_TRUE(text.font.italic);
    EXPECT_EQ(text.text, draw::vbRed);
    const auto boxes = page2.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const draw::BoxOp &box = boxes[0];
    EXPECT_EQ(box.color, draw::vbGreen);
    EXPECT_EQ(box.state.drawStyle, draw::vbDot);
    EXPECT_EQ(box.state.penWidth, 10);
    EXPECT_EQ(box.state.fill, draw::vbBlue);
    EXPECT_EQ(box.state.fillStyle, draw::vbFSSolid);
    EXPECT_EQ(doc.page(0).texts().size(), 1u); // page 1 kept what it had
}

// AddNewPage gives the newest page margins of its own (the sizes answer for
// it); AddPageTemplate takes the first page's again. Page numbers by page.
TEST(DocumentPages, OwnMarginsAndPageNumbers)
{
    PrintPreview5 doc;
    firstPage(doc);
    const long firstWidth = doc.PrintWidth(), firstHeight = doc.PrintHeight();
    doc.AddPageNumberAt("Page ??", 100, 200);
    EXPECT_EQ(doc.PageNumberText(), "1");
    doc.AddNewPage("0.5 cm", "2 cm", "1 cm", "1 cm");
    EXPECT_EQ(doc.PrintWidth(), std::lround(12240 - 1.5 * 1440 / 2.54));
    EXPECT_EQ(doc.PrintHeight(), std::lround(15840 - 3 * 1440 / 2.54));
    EXPECT_EQ(doc.PageNumberText(), "2");
    doc.AddPageNumberAt("?? of ??", 0, 0);
    doc.AddPageTemplate();
    EXPECT_EQ(doc.PrintWidth(), firstWidth);
    EXPECT_EQ(doc.PrintHeight(), firstHeight);
    const print::Pages pages = doc.pages();
    ASSERT_EQ(pages.pages.size(), 3u);
    EXPECT_NEAR(pages.pages[1].marginLeft, 720 / 2.54, 1e-9);
    EXPECT_NEAR(pages.pages[1].marginTop, 2 * 1440 / 2.54, 1e-9);
    EXPECT_EQ(pages.pages[2].marginLeft, pages.pages[0].marginLeft);
    EXPECT_EQ(doc.page(0).texts().at(0).text, "Page 1");
    EXPECT_EQ(doc.page(1).texts().at(0).text, "2 of 2");
}

// A table line: "l w;s" left in its cell, "c w;s" centred, each cell
// followed by its space; every top at the current y; afterwards the row's
// x one line lower. A format of another shape is "l 0;0".
TEST(DocumentText, TableLine)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setCurrentX(300);
    doc.setCurrentY(1000);
    doc.AddTable({"A", "Centre", "B", "C"}, {"l 200;100", "c 1000;500", "c 0;0", "bad"});
    const auto texts = doc.page(0).texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].x, 300);
    EXPECT_NEAR(texts[1].x, 300 + 300 + (1000 - doc.TextWidth("Centre")) / 2.0, 1e-9);
    EXPECT_NEAR(texts[2].x, 300 + 300 + 1500 - doc.TextWidth("B") / 2.0, 1e-9);
    EXPECT_NEAR(texts[3].x, 2100, 1e-9);
    for (const auto &t : texts)
        EXPECT_EQ(t.y, 1000) << t.text.toStdString();
    EXPECT_EQ(doc.CurrentX(), 300);
    EXPECT_EQ(doc.CurrentY(), 1000 + doc.TextHeight("x"));

    // Format shapes: where the cell after one starts (0: as "l 0;0").
    const struct {
        const char *format;
        double next;
    } shapes[] = {{" c 800 ; 700 ", 1500}, {"L 400;0", 400}, {"c 1;2;3", 0}, {"c 800", 0},
                  {"c -5;0", 0},           {"c800;700", 0},  {"l 4x;0", 0},  {"", 0}};
    for (const auto &shape : shapes) {
        PrintPreview5 row;
        firstPage(row);
        row.AddTable({"A", "B"}, {shape.format, "l 0;0"});
        EXPECT_NEAR(row.page(0).texts()[1].x, shape.next, 1e-9) << shape.format;
    }
}

// Flow text starts a new line at the same x at each CR LF, CR or LF; a
// positioned text draws its line breaks as blanks.
TEST(DocumentText, FlowTextKeepsItsLineBreaks)
{
    PrintPreview5 doc;
    firstPage(doc);
    const long line = doc.TextHeight("x");
    doc.setCurrentX(500);
    doc.setCurrentY(100);
    doc.AddTextAt("one\r\ntwo\rthree\nfour");
    doc.AddTextAt("a\r\nb", 0, 5000);
    const auto texts = doc.page(0).texts();
    ASSERT_EQ(texts.size(), 5u);
    const char *lines[] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[size_t(i)].text, lines[i]);
        EXPECT_EQ(texts[size_t(i)].x, 500);
        EXPECT_EQ(texts[size_t(i)].y, 100 + i * line);
    }
    EXPECT_EQ(texts[4].text, "a  b");
    EXPECT_EQ(doc.CurrentY(), 5000 + line);
    doc.setBoxSetting1(draw::vbBlue);
    doc.setBoxSetting2(0);
    EXPECT_EQ(doc.FillColor(), draw::vbBlue);
    EXPECT_EQ(doc.FillStyle(), 0);
}

// Connected segments with one pen become one polyline; a change of colour,
// style or a gap starts the next.
TEST(DocumentRecording, ConnectedSegmentsMergeIntoPolylines)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.DrawLine(0, 0, 10, 5);
    doc.DrawLine(10, 5, 20, 0);
    doc.DrawLine(20, 0, 30, 5);
    doc.setLineColor(draw::vbRed);
    doc.DrawLine(30, 5, 40, 0); // another colour
    doc.DrawLine(41, 0, 50, 5); // a gap
    doc.DrawLine(50, 5, 60, 0);
    doc.setDrawStyle(1);
    doc.DrawLine(60, 0, 70, 5); // another style
    doc.AddTextAt("t", 0, 0);
    doc.DrawLine(70, 5, 80, 0); // after a text

    const auto &rec = doc.page(0);
    const auto polys = rec.polylines();
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].from, QPointF(0, 0));
    EXPECT_EQ(polys[0].points, (std::vector<QPointF>{{10, 5}, {20, 0}, {30, 5}}));
    EXPECT_EQ(polys[1].from, QPointF(41, 0));
    EXPECT_EQ(polys[1].points, (std::vector<QPointF>{{50, 5}, {60, 0}}));
    EXPECT_EQ(rec.lines().size(), 3u); // the red one, the dashed one, the one after the text
}

// A run of segments (DrawLines) records what one DrawLine per segment
// records: it extends the record before it only where that one ends at the
// run's start with the same pen, and a gap or a vertical stroke inside the
// run starts a record of its own.
TEST(DocumentRecording, RunOfLinesRecordsAsOneDrawLineEach)
{
    using Run = std::vector<draw::LineSegment>;
    const std::vector<std::pair<const char *, Run>> runs = {
        {"continues the line before", {{30, 5, 40, 0}, {40, 0, 50, 5}}},
        {"a gap inside", {{30, 5, 40, 0}, {41, 0, 50, 5}, {50, 5, 60, 0}}},
        {"vertical strokes", {{30, 5, 30, 9}, {31, 9, 31, 2}, {32, 2, 32, 4}}},
        {"starts elsewhere", {{0, 0, 5, 5}, {5, 5, 7, 1}}},
        {"one segment", {{30, 5, 35, 1}}},
        {"empty", {}},
    };
    for (const auto &[name, run] : runs) {
        for (bool otherColour : {false, true}) {
            SCOPED_TRACE(std::string(name) + (otherColour ? ", another colour" : ""));
            PrintPreview5 byRun, byLine;
            for (PrintPreview5 *doc : {&byRun, &byLine}) {
                firstPage(*doc);
                doc->DrawLine(20, 0, 30, 5);
                if (otherColour)
                    doc->setLineColor(draw::vbRed);
            }
            byRun.DrawLines(run);
            for (const draw::LineSegment &l : run)
                byLine.DrawLine(l.x1, l.y1, l.x2, l.y2);
            EXPECT_EQ(byRun.CurrentX(), byLine.CurrentX());
            EXPECT_EQ(byRun.CurrentY(), byLine.CurrentY());
            const auto &a = byRun.page(0), &b = byLine.page(0);
            ASSERT_EQ(a.ops().size(), b.ops().size());
            for (std::size_t i = 0; i < a.ops().size(); ++i)
                EXPECT_EQ(a.ops()[i].index(), b.ops()[i].index()) << i;
            const auto la = a.lines(), lb = b.lines();
            ASSERT_EQ(la.size(), lb.size());
            for (std::size_t i = 0; i < la.size(); ++i) {
                EXPECT_TRUE(la[i].x1 == lb[i].x1 && la[i].y1 == lb[i].y1 && la[i].x2 == lb[i].x2 &&
                            la[i].y2 == lb[i].y2);
                EXPECT_TRUE(la[i].color == lb[i].color && la[i].state == lb[i].state &&
                            la[i].scale == lb[i].scale);
            }
            const auto pa = a.polylines(), pb = b.polylines();
            ASSERT_EQ(pa.size(), pb.size());
            for (std::size_t i = 0; i < pa.size(); ++i) {
                EXPECT_TRUE(pa[i].from.x() == pb[i].from.x() && pa[i].from.y() == pb[i].from.y());
                ASSERT_EQ(pa[i].points.size(), pb[i].points.size());
                for (std::size_t k = 0; k < pa[i].points.size(); ++k)
                    EXPECT_TRUE(pa[i].points[k].x() == pb[i].points[k].x() &&
                                pa[i].points[k].y() == pb[i].points[k].y());
                EXPECT_TRUE(pa[i].color == pb[i].color && pa[i].state == pb[i].state &&
                            pa[i].scale == pb[i].scale);
            }
        }
    }
}

// The size of the largest page: four traces of 920000 samples drawn one
// segment at a time stay four records.
TEST(DocumentRecording, FourLargestTracesAreFourPolylines)
{
    PrintPreview5 doc;
    firstPage(doc);
    doc.setDrawWidth(3);
    constexpr int Samples = 920000;
    for (int channel = 0; channel < 4; ++channel) {
        doc.setLineColor(channel == 0 ? draw::vbBlue : draw::vbBlack);
        const double base = 2000 + 3000 * channel;
        double x = 100, y = base;
        for (int i = 1; i < Samples; ++i) {
            const double nx = 100 + i * 0.011, ny = base + (i % 37) * 3;
            doc.DrawLine(x, y, nx, ny);
            x = nx;
            y = ny;
        }
    }
    const auto &rec = doc.page(0);
    ASSERT_EQ(rec.ops().size(), 4u);
    for (const auto &p : rec.polylines())
        EXPECT_EQ(p.points.size(), size_t(Samples - 1));
}

class FakeDestinations : public print::Destinations {
public:
    print::Result print(const print::Pages &d) override
    {
        printed.push_back(d);
        return answer;
    }
    print::Result preview(const print::Pages &d) override
    {
        previewed.push_back(d);
        return answer;
    }
    std::vector<print::Pages> printed, previewed;
    print::Result answer;
};

TEST(DocumentFinishing, EndDocumentGoesToItsDestination)
{
    FakeDestinations to;
    PrintPreview5 doc(&to);
    firstPage(doc, print::PaperA4, print::OrientationLandscape);
    doc.preview().Caption = "Previewing Event(s)";
    doc.AddTextAt("one", 0, 0);
    doc.AddPageTemplate();
    EXPECT_TRUE(doc.EndDocument(print::DestinationPreview, true).ok);
    ASSERT_EQ(to.previewed.size(), 1u);
    EXPECT_EQ(to.previewed[0].pages.size(), 2u);
    EXPECT_EQ(to.previewed[0].paperSize, print::PaperA4);
    EXPECT_EQ(to.previewed[0].orientation, print::OrientationLandscape);
    EXPECT_EQ(to.previewed[0].preview.Caption, "Previewing Event(s)");
    EXPECT_TRUE(to.printed.empty());

    to.answer = print::Result::failed("printer refused");
    const print::Result printed = doc.EndDocument(print::DestinationPrinter);
    EXPECT_FALSE(printed.ok);
    EXPECT_EQ(printed.error, "printer refused");
    EXPECT_EQ(to.printed.size(), 1u);
    EXPECT_FALSE(doc.EndDocument(3).ok);
}

// The pages a destination received stay as they were when handed on.
TEST(DocumentFinishing, HandedOutPagesAreNotChangedByLaterDrawing)
{
    FakeDestinations to;
    PrintPreview5 doc(&to);
    firstPage(doc);
    doc.AddTextAt("one", 0, 0);
    ASSERT_TRUE(doc.EndDocument(print::DestinationPreview).ok);
    doc.AddTextAt("two", 0, 500);
    EXPECT_EQ(to.previewed.at(0).pages.at(0).recording->texts().size(), 1u);
    EXPECT_EQ(doc.page(0).texts().size(), 2u);
    EXPECT_TRUE(doc.CloseDocument().ok);
    EXPECT_EQ(to.previewed.at(0).pages.at(0).recording->texts().at(0).text, "one");
}

TEST(DocumentFinishing, FailuresAndDropping)
{
    PrintPreview5 alone; // no printer, no preview window
    firstPage(alone);
    for (int destination : {print::DestinationPrinter, print::DestinationPreview}) {
        const print::Result r = alone.EndDocument(destination);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_TRUE(alone.CloseDocument().ok); // dropped
    EXPECT_EQ(alone.pageCount(), 0);
    EXPECT_TRUE(alone.pages().pages.empty());
    EXPECT_FALSE(alone.EndDocument(print::DestinationPreview).ok);

    QTemporaryDir dir;
    PrintPreview5 empty;
    empty.PdfFileName(dir.filePath("none.pdf"));
    EXPECT_FALSE(empty.CloseDocument().ok); // nothing to write
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

// A document drawn straight onto a surface: the surface is the whole sheet
// with its origin at the printable corner; a next page asks the owner.
TEST(SurfaceDocument, DrawsOntoTheSheetFromThePrintableOrigin)
{
    draw::RecordingSurface sheet(12240, 15840);
    int newPages = 0;
    int ended = 0;
    print::SurfaceDoc doc(
        sheet,
        [&] {
            ++newPages;
            sheet.clear();
        },
        [&](int destination) {
            ended = destination;
            return print::Result::success();
        });
    firstPage(doc);
    EXPECT_NEAR(sheet.ScaleLeft(), -566.93, 0.01);
    EXPECT_NEAR(sheet.ScaleWidth(), 12240, 1e-9);
    doc.setLineColor(draw::vbRed);
    doc.DrawLine(0, 0, 100, 0);
    doc.AddTextAt("x", 10, 20);
    ASSERT_EQ(sheet.lines().size(), 1u);
    EXPECT_EQ(sheet.lines()[0].color, draw::vbRed);
    EXPECT_EQ(sheet.lines()[0].state.penWidth, 5);
    EXPECT_EQ(newPages, 0);
    doc.AddPageTemplate();
    EXPECT_EQ(newPages, 1);
    doc.setOrientation(print::OrientationLandscape);
    EXPECT_NEAR(sheet.ScaleWidth(), 15840, 1e-9);
    EXPECT_TRUE(doc.EndDocument(print::DestinationPrinter).ok);
    EXPECT_EQ(ended, print::DestinationPrinter);
}

} // namespace
