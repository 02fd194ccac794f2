// The portrait page start: document and pages, the header's texts, fonts and
// positions, the progress label, and the filter rule.
#include "ReportFixture.h"

#include "platform/print/PageClashes.h"
#include "platform/print/PdfSink.h"
#include "reports/PageStart.h"
#include "reports/Pages.h"

namespace reporttest {
namespace {

using reports::New_Portrait_Page;

// Runs New_Portrait_Page on the fixture's module and checks what it leaves behind: recorded
// drawing operations, document state, the progress label and the shared event values. start()
// makes the page and stores its usable size in W and H, so positions are stated as fractions of
// them and W, H and the text lookups are of use only after it. Tests set the globals in common,
// the analysis boxes or the module's inputs first, because the header is built from them during
// that call. The last two tests add the summary block and check the finished page as a PDF.
class PageStart : public ReportFixture {
protected:
    // With first true each call replaces the document, so a test can call this in a loop and still
    // find its texts on page 0; with first false the page is appended to the current document.
    reports::UsableSize start(bool preview = true, bool first = true)
    {
        const auto size = New_Portrait_Page(*module, preview, first);
        W = size.Usable_Width;
        H = size.Usable_Height;
        return size;
    }
    // TW("(" s ")") in a font, measured on the document.
    double bracketWidth(const QString &s, double size, bool bold, bool italic) const
    {
        // Measuring changes the font of the shared document and leaves it changed. Check the
        // document's own font state before calling this; recorded texts are unaffected, as each
        // carries its own font.
        auto &d = doc();
        d.setFontName(QStringLiteral("Times New Roman"));
        d.setFontSize(size);
        d.setFontBold(bold);
        d.setFontItalic(italic);
        // The brackets belong to the expected layout. A text centred by this width starts half the
        // bracketed width left of W / 2, so its own middle lies left of centre by about half the
        // width of the two brackets.
        return d.TextWidth(QLatin1Char('(') + s + QLatin1Char(')'));
    }
    draw::TextOp expectText(const QString &text, int pageIndex = 0) const
    {
        // A missing text is a non-fatal failure and yields a default TextOp, so the caller's
        // further checks still run and may fail as a consequence of this one.
        const auto t = findText(text, pageIndex);
        EXPECT_TRUE(t.has_value()) << "no text " << text.toStdString();
        return t.value_or(draw::TextOp{});
    }
};

TEST_F(PageStart, FirstPageMakesALetterPortraitDocumentWithTheUsableSize)
{
    const auto size = start();
    auto &d = doc();
    EXPECT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.PaperSize(), print::PaperLetter);
    EXPECT_EQ(d.Orientation(), print::OrientationPortrait);
    EXPECT_EQ(d.PageSize(), 1);
    // The usable size is a share of the printable area: 95 % of about 11106 twips is about 10551
    // wide, and 90 % of about 14706 is about 13236 high.
    EXPECT_DOUBLE_EQ(size.Usable_Width, d.PrintWidth() * 0.95);
    EXPECT_DOUBLE_EQ(size.Usable_Height, d.PrintHeight() * 0.9);
    // 1 cm margins on a Letter sheet, in whole twips
    EXPECT_NEAR(d.PrintWidth(), 12240 - 2 * 566.93, 1);
    // Letter is 8.5 x 11 inches, 12240 x 15840 twips at 1440 to the inch, and 1 cm is 566.93
    // twips. The tolerance of 1 covers the rounding to whole twips.
    EXPECT_NEAR(d.PrintHeight(), 15840 - 2 * 566.93, 1);

    const auto &p = d.preview();
    EXPECT_EQ(p.WindowState, 2);
    EXPECT_EQ(p.Zoom, -3);
    EXPECT_FALSE(p.ShowStatusBar);
    EXPECT_FALSE(p.ShowMailButton);
    EXPECT_EQ(p.Caption, QStringLiteral("Previewing Event(s)"));

    // the state the blocks start from
    EXPECT_EQ(d.FontName(), QStringLiteral("Times New Roman"));
    // The header itself uses sizes from 8 to 20 and italics, so these values hold only if the page
    // start sets the font again after its last text.
    EXPECT_EQ(d.FontSize(), 12);
    EXPECT_TRUE(d.FontBold());
    EXPECT_FALSE(d.FontItalic());
    EXPECT_EQ(d.ForeColor(), 0);
    EXPECT_EQ(progress.bar, 10);
    EXPECT_TRUE(progress.visible);
}

TEST_F(PageStart, HeaderTextsFontsAndPositions)
{
    start();
    struct Row {
        QString text;
        double size;
        bool bold, italic;
        double x, y; // fractions; x < 0: checked separately
    };
    const Row rows[] = {
        {"Version 3.2.1 test build", 8, false, true, 0.01, 0.01},
        {"Quillon event reports", 8, false, true, 0.01, 0.023},
        {"Company: Tremlog Test Co", 11, true, false, 0.03, 0.06},
        {"Location: North Quarry", 11, true, false, 0.03, 0.075},
        {"Operator: J. Smith", 11, true, false, 0.03, 0.09},
        {"Notes: Synthetic event", 9, true, false, 0.03, 0.105},
        {"10-Mar-21 at 14:30:05 Event # 12", 12, true, false, 0.6, 0.06},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        const auto t = expectText(r.text);
        EXPECT_EQ(t.state.font.name, QStringLiteral("Times New Roman"));
        EXPECT_EQ(t.state.font.size, r.size);
        EXPECT_EQ(t.state.font.bold, r.bold);
        EXPECT_EQ(t.state.font.italic, r.italic);
        // Positions are compared in twips, so 1e-6 allows for floating-point noise and nothing
        // more.
        EXPECT_NEAR(t.x, r.x * W, 1e-6);
        EXPECT_NEAR(t.y, r.y * H, 1e-6);
    }
    // the empty second notes line is written all the same
    const auto all = texts();
    // An empty text cannot be looked up by its words, so it is recognised by its height on the
    // page, 0.12 of H.
    const auto notes2 = std::count_if(all.begin(), all.end(), [&](const draw::TextOp &t) {
        return t.text.isEmpty() && std::abs(t.y - 0.12 * H) < 1e-6;
    });
    EXPECT_EQ(notes2, 1);

    // centred on the usable width, and the maker at the right
    struct Centred {
        QString text;
        double size;
        bool bold, italic;
        double y;
    };
    const Centred centred[] = {
        {"Acme Blasting - Report", 20, true, false, 0.02},
        {"Telephone: 555-0100", 8, false, true, 0.05},
        {"File: EV000012.VXZ", 8, false, false, 0.01},
    };
    for (const auto &c : centred) {
        SCOPED_TRACE(c.text.toStdString());
        const auto t = expectText(c.text);
        EXPECT_EQ(t.state.font.size, c.size);
        EXPECT_EQ(t.state.font.bold, c.bold);
        EXPECT_EQ(t.state.font.italic, c.italic);
        EXPECT_NEAR(t.x, W / 2 - bracketWidth(c.text, c.size, c.bold, c.italic) / 2, 1e-6);
        EXPECT_NEAR(t.y, c.y * H, 1e-6);
    }
    const auto maker = expectText(QStringLiteral("Vexal Dizudivizede, Inc."));
    // The text begins 1.1 times its bracketed width before the right edge of the usable area,
    // which leaves a gap of about a tenth of that width after it.
    EXPECT_NEAR(maker.x, W - 1.1 * bracketWidth(maker.text, 8, false, true), 1e-6);
    EXPECT_NEAR(maker.y, 0.01 * H, 1e-6);
}

TEST_F(PageStart, FrameLeavesAGapForTheTitle)
{
    start();
    // The title starts at 0.02 H, about 265 twips, and 20 point type is 400 twips high, so the top
    // line at 0.04 H, about 529, would run through it. Each half of that line therefore stops half
    // the bracketed title width from the centre.
    const double half = bracketWidth(QStringLiteral("Acme Blasting - Report"), 20, true, false) / 2;
    struct L {
        double x1, y1, x2, y2;
    };
    // Order and direction both count, since segments are compared index by index. The right half
    // of the top line, for example, is drawn from the corner inwards.
    const L expected[] = {
        {0.01 * W, 0.04 * H, W / 2 - half, 0.04 * H}, {0.99 * W, 0.04 * H, W / 2 + half, 0.04 * H},
        {0.01 * W, 0.04 * H, 0.01 * W, 0.99 * H},     {0.01 * W, 0.99 * H, 0.99 * W, 0.99 * H},
        {0.99 * W, 0.04 * H, 0.99 * W, 0.99 * H},     {0.01 * W, 0.14 * H, 0.99 * W, 0.14 * H},
        {0.01 * W, 0.28 * H, 0.99 * W, 0.28 * H},
    };
    // lines and polylines both count: consecutive segments may be joined
    std::vector<L> drawn;
    for (const auto &op : page().ops()) {
        if (const auto *l = std::get_if<draw::LineOp>(&op))
            drawn.push_back({l->x1, l->y1, l->x2, l->y2});
        // The starting point is kept apart from the others, so a polyline with k further points
        // gives k segments, each starting where the one before ended.
        if (const auto *p = std::get_if<draw::PolylineOp>(&op)) {
            QPointF from = p->from;
            for (const auto &to : p->points) {
                drawn.push_back({from.x(), from.y(), to.x(), to.y()});
                from = to;
            }
        }
    }
    // This must stop the test on a mismatch: the loop below runs over the drawn lines and would
    // index past the expected ones if there were more.
    ASSERT_EQ(drawn.size(), std::size(expected));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(drawn[i].x1, expected[i].x1, 1e-6);
        EXPECT_NEAR(drawn[i].y1, expected[i].y1, 1e-6);
        EXPECT_NEAR(drawn[i].x2, expected[i].x2, 1e-6);
        EXPECT_NEAR(drawn[i].y2, expected[i].y2, 1e-6);
    }
}

TEST_F(PageStart, NotesWrapAtTheLastBlankUpToCharacter71)
{
    const QString seventy(70, QLatin1Char('n'));
    // The blank is character 60 and stays at the end of the first line: 59 letters and the blank
    // make left(60), and the 11 letters after it become the second line.
    QString blankAt60 =
        QString(59, QLatin1Char('a')) + QLatin1Char(' ') + QString(11, QLatin1Char('b'));
    QString longer =
        QString(65, QLatin1Char('a')) + QLatin1Char(' ') + QString(20, QLatin1Char('b'));
    // With no blank there is nowhere to break, so all 90 characters stay on the first line and the
    // second is empty.
    const QString noBlank(90, QLatin1Char('x'));
    struct Case {
        QString notes, line1, line2;
    } cases[] = {
        {seventy, seventy, ""},
        {blankAt60, blankAt60.left(60), blankAt60.right(11)},
        {longer, longer.left(66), longer.right(20)},
        {noBlank, noBlank, ""},
    };
    // Guards the arithmetic of the case itself, 59 + 1 + 11, one character more than the 70 that
    // stay whole.
    ASSERT_EQ(blankAt60.size(), 71);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notes.toStdString());
        common::Event_Details.Notes = c.notes;
        start();
        const auto line1 = findPrefix(QStringLiteral("Notes: "));
        ASSERT_TRUE(line1);
        EXPECT_EQ(line1->text, QStringLiteral("Notes: ") + c.line1);
        // The loop checks nothing if no text lies at the second line's position, so the flag makes
        // a missing line fail. Even an empty second line has to be written.
        bool second = false;
        for (const auto &t : texts())
            if (std::abs(t.y - 0.12 * H) < 1e-6 && std::abs(t.x - 0.03 * W) < 1e-6) {
                EXPECT_EQ(t.text, c.line2);
                second = true;
            }
        EXPECT_TRUE(second);
    }
}

// The line appears as soon as either letter of the setting is Y. Both must be Y for the full path;
// one alone gives the bare file name.
TEST_F(PageStart, FileLineFollowsFilePath)
{
    struct Case {
        const char *filePath;
        QString line; // empty: none
    } cases[] = {
        {"NN", ""},
        {"YY", "File: /data/events/EV000012.VXZ"},
        {"YN", "File: EV000012.VXZ"},
        {"NY", "File: EV000012.VXZ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filePath);
        common::Settings_Cache.FilePath = QString::fromLatin1(c.filePath);
        start();
        const auto all = allWithPrefix(QStringLiteral("File: "));
        if (c.line.isEmpty()) {
            EXPECT_TRUE(all.empty());
        } else {
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].text, c.line);
        }
    }
}

TEST_F(PageStart, ColourFlagColoursTitleAndEventLineOnly)
{
    // Only "Y" turns the colours on; an empty setting behaves like "N".
    struct Case {
        const char *color;
        draw::Color title, event;
    } cases[] = {{"Y", 9109504, 139}, {"N", 0, 0}, {"", 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.color);
        common::Settings_Cache.Color = QString::fromLatin1(c.color);
        start();
        EXPECT_EQ(textColour(expectText(QStringLiteral("Acme Blasting - Report"))), c.title);
        EXPECT_EQ(textColour(expectText(QStringLiteral("10-Mar-21 at 14:30:05 Event # 12"))),
                  c.event);
        // Every other text must stay at 0, which shows that the colour is put back after the title
        // and again after the event line.
        for (const auto &t : texts()) {
            if (!t.text.startsWith(QStringLiteral("Acme")) &&
                !t.text.startsWith(QStringLiteral("10-Mar"))) {
                EXPECT_EQ(textColour(t), 0) << t.text.toStdString();
            }
        }
        EXPECT_EQ(doc().ForeColor(), 0);
    }
}

TEST_F(PageStart, SecondPageRepeatsTheHeaderInTheSameDocument)
{
    start(true, true);
    auto *first = module->Report_Doc();
    const auto firstTexts = texts(0);
    // Changed between the pages so that the second header proves it reads the current event and
    // does not copy the first page.
    common::Event_Header.Event_Number = QStringLiteral("13");
    start(true, false);
    EXPECT_EQ(module->Report_Doc(), first);
    EXPECT_EQ(doc().pageCount(), 2);
    const auto second = texts(1);
    ASSERT_EQ(second.size(), firstTexts.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
        // This line carries the event number and so differs on purpose; it is looked up separately
        // after the loop.
        if (firstTexts[i].text.startsWith(QStringLiteral("10-Mar")))
            continue;
        EXPECT_EQ(second[i].text, firstTexts[i].text);
        // Exact equality is right here: both pages work out their positions from the same usable
        // size, so even the rounding must agree.
        EXPECT_EQ(second[i].x, firstTexts[i].x);
        EXPECT_EQ(second[i].y, firstTexts[i].y);
    }
    EXPECT_TRUE(findText(QStringLiteral("10-Mar-21 at 14:30:05 Event # 13"), 1));
    EXPECT_EQ(doc().preview().Caption, QStringLiteral("Previewing Event(s)"));
    EXPECT_EQ(progress.pumps, 2); // once per page

    // a new first page replaces the document
    start(true, true);
    EXPECT_EQ(doc().pageCount(), 1);
}

TEST_F(PageStart, ProgressLabelNamesTheRunAndTheFile)
{
    start(false);
    EXPECT_EQ(progress.label, QStringLiteral("Printing ---> EV000012.VXZ"));
    start(true);
    EXPECT_EQ(progress.label, QStringLiteral("Previewing ---> EV000012.VXZ"));
    // A PDF name outranks the preview argument: the call below still asks for a preview, yet the
    // label must say PDF.
    module->inputs().pdfName = QStringLiteral("/tmp/out.pdf");
    start(true);
    EXPECT_EQ(progress.label, QStringLiteral("PDF ---> EV000012.VXZ"));

    // a file in a folder below the browsed one loses every separator
    module->inputs().pdfName.clear();
    // What remains below the browsed folder is sub/EV000014.VXZ, and dropping the slash joins
    // folder and name into subEV000014.VXZ.
    common::Current_File = QStringLiteral("/data/events/sub/EV000014.VXZ");
    start(false);
    EXPECT_EQ(progress.label, QStringLiteral("Printing ---> subEV000014.VXZ"));
}

TEST_F(PageStart, GermanCaptions)
{
    setLanguage(texts::Language::German);
    start(false);
    // Without this the lookups below could pass on English captions, since they build the expected
    // texts from the same caption table.
    for (int n : {1090, 1137, 1138, 1091})
        EXPECT_NE(caption(n), texts::tableText(texts::Language::English, n));
    EXPECT_TRUE(findText(caption(1090) + QStringLiteral(": Tremlog Test Co")));
    EXPECT_TRUE(findText(QStringLiteral("Acme Blasting - ") + caption(1187)));
    // No blanks are added around caption 1216, so the spacing between date and time has to come
    // from the caption itself.
    EXPECT_TRUE(findText(QStringLiteral("10-Mar-21") + caption(1216) + QStringLiteral("14:30:05 ") +
                         caption(1042) + QStringLiteral(" 12")));
    EXPECT_EQ(progress.label, caption(1074) + QStringLiteral(" ---> EV000012.VXZ"));
    EXPECT_EQ(doc().preview().Caption, QStringLiteral("Vorschau Ereignis(se)"));
}

// Peak_Max becomes the largest of the three boxes, and the plot scale the largest step k, doubling
// from 0.5, whose division is still above that peak. For 0.1 the division at 16 is 0.156 and at 32
// only 0.078, so the scale is 16; for 0.2 it is 8, as 0.3125 is above it and 0.156 is not.
TEST_F(PageStart, FilterRuleSetsPeakMaxAndPlotScaleFromTheBoxes)
{
    // Sample_Kind 1000, gain 4, inch units: a division of step k is 2.5 / k in/s
    struct Case {
        bool shown;
        const char *L, *T, *V;
        double peakMax, plotScale;
    } cases[] = {
        {false, "0.1 in/s", "0.1 in/s", "0.1 in/s", 0.25, 1}, // hidden: the reader's values
        {true, "0.1000 in/s", "0.1000 in/s", "0.1000 in/s", 0.1, 16},
        {true, "0.0500 in/s", "0.2000 in/s", "0.1000 in/s", 0.2, 8},
        {true, "0.0100 in/s", "0.0020 in/s", "0.0030 in/s", 0.01, 128},
        {true, "0.0010 in/s", "0.0020 in/s", "0.0030 in/s", 0.003, 512},
        {true, "3.0000 in/s", "0.0020 in/s", "0.0030 in/s", 3.0,
         0.5}, // above one division of step 1
        {true, "2.5000 in/s", "0.0020 in/s", "0.0030 in/s", 2.5, 0.5}, // equal is not below
        {true, "abc in/s", "0.2000 in/s", "0.1000 in/s", 0.25, 1},     // a box without a number
        {true, "", "0.2000 in/s", "0.1000 in/s", 0.25, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.L) + " / " + c.T + " / " + c.V);
        // The page start overwrites both globals, so they are reset for each case. A peak of 0.25
        // would give scale 8 under the rule, so a scale still at 1 shows that the rule was not
        // applied.
        common::Event_Peaks.Peak_Max = 0.25;
        common::Event_Header.Seismic_Plot_Scale = 1;
        analysis.FilterMode = c.shown;
        analysis.LF = QString::fromLatin1(c.L);
        analysis.TF = QString::fromLatin1(c.T);
        analysis.VF = QString::fromLatin1(c.V);
        start();
        EXPECT_NEAR(common::Event_Peaks.Peak_Max, c.peakMax, 1e-7); // single precision
        EXPECT_EQ(common::Event_Header.Seismic_Plot_Scale, c.plotScale);
    }
}

TEST_F(PageStart, FilterRuleInMetricUnitsRemovesTheMetricUnit)
{
    // The factor turns the 2.5 in/s of the inch case into 63.5 mm/s. If it were ignored, a peak of
    // 2 would be set against 2.5 and give scale 1 instead of 16.
    common::Unit_Factors.Vel_Factor = 25.4; // a division of step k is 63.5 / k mm/s
    analysis.FilterMode = true;
    analysis.LF = QStringLiteral("2.0000 mm/s");
    analysis.TF = QStringLiteral("1.0000 mm/s");
    analysis.VF = QStringLiteral("1.5000 mm/s");
    start();
    EXPECT_NEAR(common::Event_Peaks.Peak_Max, 2.0, 1e-7);
    EXPECT_EQ(common::Event_Header.Seismic_Plot_Scale, 16); // 2 < 63.5 / 16, not < 63.5 / 32
}

TEST_F(PageStart, HeaderAndSummaryLieInThePdfWhereTheyWereDrawn)
{
    start(false);
    // Needs the W and H that start() has just stored, and draws on the page it made.
    reports::Draw_Summary_Portrait(*module, W, H);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
    EXPECT_EQ(pdfcheck::info(pdf).pages, 1);
    const auto words = pdfcheck::words(pdf);
    // the first word of each text, at 1 cm + twips / 20 points
    const char *starts[] = {"Acme",      "Version",   "Vexal",  "Telephone:", "File:",   "Company:",
                            "Location:", "Operator:", "Notes:", "Graph:",     "Radial:", "Seismic",
                            "Wgt.",      "Scaled",    "Record", "Sample"};
    for (const char *start : starts) {
        SCOPED_TRACE(start);
        const auto drawn = findPrefix(QString::fromLatin1(start));
        ASSERT_TRUE(drawn);
        // Recorded positions count from the margin in twips, while PDF words count from the
        // sheet's corner in points, so the margin of 28.35 points is added. "Company:" at 0.03 W,
        // about 317 twips, is expected near 28.35 + 15.8 = 44.2 points.
        const double x = 566.93 / 20 + drawn->x / 20, y = 566.93 / 20 + drawn->y / 20;
        // A word may occur more than once on the page, so text and place must match in the same
        // word. The 2 points allow for the difference between a text's drawing position and the
        // box read back.
        const bool found = std::any_of(words.begin(), words.end(), [&](const pdfcheck::Word &w) {
            return w.text == QLatin1String(start) && std::abs(w.xMin - x) < 2 &&
                   std::abs(w.yMin - y) < 2;
        });
        EXPECT_TRUE(found) << "expected near " << x << ", " << y;
    }
}

// The header and summary of the waveform page read back from the PDF, in
// English and German: no text over another or over a line.
TEST_F(PageStart, HeaderAndSummaryTextsStandClearInEveryLanguage)
{
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(int(language));
        setLanguage(language);
        module->dropDocument();
        start(false);
        // Caption lengths change with the language, so a layout that is clear in one can collide
        // in the other. Both blocks are drawn before the check so that clashes between header and
        // summary count too.
        reports::Draw_Summary_Portrait(*module, W, H);
        const QStringList collisions =
            pdfcheck::documentClashes(doc().pages(), QString::number(int(language)));
        EXPECT_TRUE(collisions.isEmpty()) << collisions.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace reporttest
