// The summary report and the log listing on a recording of the report
// document: header texts, fonts and positions, the rows of generated events
// read from their files, the page breaks of both models, the log listing's
// pages; the printer form of the header on a recording of the printer.

#include "quillon/printing/SummaryReport.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/fs/Paths.h"
#include "platform/print/PrintPreview5.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "platform/print/PdfSink.h"
#include "tests/platform/print/PageClashes.h"
#include "tests/quillon/printing/EventFolderFixture.h"

#include <QDir>

#include <cmath>

namespace {

namespace fx = vxfile::fixture;
using draw::TextOp;

const printing::SummaryHeaderTexts Header = [] {
    printing::SummaryHeaderTexts t;
    t.company = QStringLiteral("Quarry Co");
    t.location = QStringLiteral("East Pit");
    t.notes = QStringLiteral("Blast 7");
    t.versionLine = QStringLiteral("Version 1.2.3 beta");
    t.fileDescription = QStringLiteral("Workbench");
    t.makerLine = QStringLiteral("The Maker");
    t.today = QDate(2026, 3, 10);
    return t;
}();

class SummaryReport : public reporttest::EventFolderTest {
protected:
    void SetUp() override
    {
        EventFolderTest::SetUp();
        if (IsSkipped())
            return;
        common::Settings_Cache.Color = QStringLiteral("N");
        common::Clear_Event_Data();
    }

    // A document with its first page and header, as the listing window starts it.
    static std::unique_ptr<print::PrintPreview5> started()
    {
        auto doc = std::make_unique<print::PrintPreview5>();
        doc->AddFirstPage("0.5 cm", "1 cm", "1 cm", "1 cm");
        printing::NewSummaryPage(*doc, Header);
        return doc;
    }

    void put(const QString &name, const fx::Event &e)
    {
        fx::writeFile(platform::fs::Paths::join(folder, name).toStdString(),
                      fx::encode(e, fx::Kind::Vxz));
        names << name;
        marks << QStringLiteral("X");
    }
    void putVx200(const QString &name, const fx::Vx200Event &e)
    {
        const std::string text = fx::vx200Text(e);
        fx::writeFile(platform::fs::Paths::join(folder, name).toStdString(),
                      fx::Bytes(text.begin(), text.end()));
        names << name;
        marks << QStringLiteral("X");
    }

    printing::SummaryRowsJob job(printing::SummaryModel model = printing::SummaryModel::VX300)
    {
        printing::SummaryRowsJob j;
        j.model = model;
        j.grid = {folder, int(names.size()), [this](int r) { return marks[r - 1]; },
                  [this](int r) { return names[r - 1]; }};
        if (model == printing::SummaryModel::VX200)
            j.readEvent = [] { return common::Read_VX200_Event() == 0; };
        else
            j.readEvent = [] { return common::Read_VX300_Event() == common::ReadOk; };
        j.progress = [this](int p) { progress << p; };
        j.header = Header;
        return j;
    }

    // The document after the rows of every put event.
    std::unique_ptr<print::PrintPreview5>
    built(printing::SummaryModel model = printing::SummaryModel::VX300)
    {
        auto doc = started();
        printing::BuildSummaryReport(*doc, job(model));
        return doc;
    }

    QStringList names, marks;
    QList<int> progress;
};

const TextOp *find(const std::vector<TextOp> &texts, const QString &text)
{
    for (const TextOp &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

QStringList textsAtY(const std::vector<TextOp> &texts, double y)
{
    QStringList out;
    for (const TextOp &t : texts)
        if (std::abs(t.y - y) < 0.5 && !t.text.isEmpty())
            out << t.text;
    return out;
}

double W(const print::PageDoc &d)
{
    return 0.9 * d.PrintWidth();
}
double H(const print::PageDoc &d)
{
    return 0.95 * d.PrintHeight();
}

TEST_F(SummaryReport, HeaderTextsFontsPositionsAndPreviewOptions)
{
    const auto doc = started();
    const double w = W(*doc), h = H(*doc);
    EXPECT_EQ(doc->Orientation(), print::OrientationLandscape);
    EXPECT_EQ(doc->preview().Caption, QStringLiteral("Previewing Summary Listing"));
    EXPECT_EQ(doc->preview().WindowState, 2);
    EXPECT_EQ(doc->preview().Zoom, -3);
    EXPECT_FALSE(doc->preview().ShowStatusBar);
    EXPECT_FALSE(doc->preview().ShowMailButton);
    const auto texts = doc->page(0).texts();
    const double pageLineTop = [&] { // on the frame's bottom line
        const double size = doc->FontSize();
        const bool bold = doc->FontBold(), italic = doc->FontItalic();
        doc->setFontSize(10);
        doc->setFontBold(false);
        doc->setFontItalic(true);
        const double top = 0.99 * h - doc->TextHeight(QStringLiteral("Page: 1"));
        doc->setFontSize(size);
        doc->setFontBold(bold);
        doc->setFontItalic(italic);
        return top;
    }();
    const struct {
        const char *text;
        double x, y, size;
        bool bold, italic;
    } table[] = {
        {"Version 1.2.3 beta", 0.01 * w, 0.01 * h, 8, false, true},
        {"Workbench", 0.01 * w, 0.023 * h, 8, false, true},
        {"Company Name: Quarry Co", 0.02 * w, 0.06 * h, 10, true, false},
        {"Location: East Pit", 0.02 * w, 0.10 * h, 10, true, false},
        {"Notes: Blast 7", 0.02 * w, 0.12 * h, 10, true, false},
        {"(W)s-trg/time(B)", -1, 0.13 * h, 8, false, false},
        {"Event #", 0.02 * w, 0.143 * h, 10, true, false},
        {"R in/s", -1, 0.143 * h, 10, true, false},
        {"Air (dBL)", -1, 0.143 * h, 10, true, false},
        {"Vector Sum", -1, 0.143 * h, 10, true, false},
        {"Hz", -1, 0.16 * h, 10, false, true},
        {"Page: 1", 0.93 * w, pageLineTop, 10, false, true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.text);
        const TextOp *t = find(texts, QString::fromUtf8(row.text));
        ASSERT_NE(t, nullptr);
        if (row.x >= 0) {
            EXPECT_NEAR(t->x, row.x, 0.5);
        }
        EXPECT_NEAR(t->y, row.y, 0.5);
        EXPECT_EQ(t->state.font.size, row.size);
        EXPECT_EQ(t->state.font.bold, row.bold);
        EXPECT_EQ(t->state.font.italic, row.italic);
    }
    // The title centred by its measure with parentheses, black without colour.
    const TextOp *title = find(texts, QStringLiteral("Events Summary"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->state.font.size, 20);
    EXPECT_TRUE(title->state.font.bold);
    EXPECT_EQ(title->state.text.value_or(title->state.fore), 0u);
    print::PrintPreview5 measure;
    measure.setFontSize(20);
    measure.setFontBold(true);
    const double t = measure.TextWidth(QStringLiteral("(Events Summary)"));
    EXPECT_NEAR(title->x, w / 2 - t / 2, 0.5);
    // The top rule broken around the title.
    const auto lines = doc->page(0).lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x2, w / 2 - t / 2, 0.5);
    EXPECT_NEAR(lines[1].x2, w / 2 + t / 2, 0.5);
    // The maker line ends a tenth of its measure before W.
    const TextOp *maker = find(texts, QStringLiteral("The Maker"));
    ASSERT_NE(maker, nullptr);
    print::PrintPreview5 small;
    small.setFontSize(8);
    small.setFontItalic(true);
    EXPECT_NEAR(maker->x, w - 1.1 * small.TextWidth(QStringLiteral("(The Maker)")), 0.5);
    // Left in Times New Roman 10 pt, plain, black.
    EXPECT_EQ(doc->FontSize(), 10);
    EXPECT_FALSE(doc->FontBold());
    EXPECT_FALSE(doc->FontItalic());
}

// The heading set follows the event in memory, psimb, Units, the colour
// setting and the language, read anew on every page.
TEST_F(SummaryReport, HeadingSetsByEventUnitsPsimbColourAndLanguage)
{
    common::Settings_Cache.Units = QStringLiteral("MM");
    common::Settings_Cache.Color = QStringLiteral("Y");
    startuptest::saveSetting("psimb", QStringLiteral("1"));
    common::Event_Header.Sample_Kind = 51200;
    auto doc = started();
    auto texts = doc->page(0).texts();
    for (const char *s : {"R mg", "T mg", "V mg", "Air (mb)"})
        EXPECT_NE(find(texts, QString::fromUtf8(s)), nullptr) << s;
    const TextOp *title = find(texts, QStringLiteral("Events Summary"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->state.text.value_or(title->state.fore), 9109504u);
    // The headings stand over the columns of the main lines: "l 900;0", "c 1900;0".
    const TextOp *number = find(texts, QStringLiteral("Event #"));
    const TextOp *date = find(texts, QStringLiteral("Date/Time"));
    ASSERT_TRUE(number && date);
    print::PrintPreview5 m;
    m.setFontSize(10);
    m.setFontBold(true);
    EXPECT_NEAR(date->x, number->x + 900 + (1900 - m.TextWidth("Date/Time")) / 2.0, 0.5);

    common::Event_Header.Sample_Kind = 1000;
    startuptest::saveSetting("psimb", QStringLiteral("0"));
    texts::setTableLanguage(texts::Language::German);
    doc = started();
    texts = doc->page(0).texts();
    EXPECT_NE(find(texts, QStringLiteral("R mm/s")), nullptr);
    EXPECT_NE(find(texts, texts::LoadResString(1136) + QStringLiteral(": Quarry Co")), nullptr);
    EXPECT_NE(find(texts, texts::LoadResString(1048)), nullptr);
    EXPECT_NE(texts::LoadResString(1136), QStringLiteral("Company Name"));
    EXPECT_EQ(doc->preview().Caption, QStringLiteral("Vorschau Übersichtsliste"));
    texts::setTableLanguage(texts::Language::English);
}

fx::WaveformSpec waveform(int number)
{
    fx::WaveformSpec s;
    s.eventNumber = std::uint16_t(number);
    s.seismicTrigger = 100;
    s.airTrigger = 120;
    return s;
}

// 13 events fill a page at row positions 21 to 93; the 14th starts page 2
// under a fresh header, the VX300 page like the first.
TEST_F(SummaryReport, ThirteenRowsToAPageAndTheVx300PageBreak)
{
    for (int i = 1; i <= 14; ++i)
        put(QStringLiteral("%1.VXZ").arg(i, 5, 10, QLatin1Char('0')),
            fx::makeWaveform(waveform(i)));
    auto doc = std::make_unique<print::PrintPreview5>();
    doc->AddFirstPage("1 cm", "1 cm", "1 cm", "1 cm"); // the further page takes these
    printing::NewSummaryPage(*doc, Header);
    printing::BuildSummaryReport(*doc, job());
    ASSERT_EQ(doc->pageCount(), 2);
    const double w = W(*doc), h = H(*doc);
    // Each event's separator 2.1 steps above its main line, over its info
    // line; the first one on the header's rule.
    auto separators = [&](int page) {
        QList<int> at;
        for (const auto &l : doc->page(page).lines())
            if (std::abs(l.x1 - 0.01 * w) < 0.5 && std::abs(l.x2 - 0.99 * w) < 0.5 &&
                l.y1 == l.y2 && std::abs(l.y1 - 0.189 * h) > 0.5 && std::abs(l.y1 - 0.99 * h) > 0.5)
                at << int(std::lround(l.y1 / h * 1000));
        return at;
    };
    QList<int> first;
    for (int p = 27; p <= 93; p += 6)
        first << p * 10 - 21;
    EXPECT_EQ(separators(0), first);
    EXPECT_EQ(separators(1), QList<int>());
    EXPECT_NE(find(doc->page(1).texts(), QStringLiteral("Page: 2")), nullptr);
    EXPECT_NE(find(doc->page(1).texts(), QStringLiteral("Events Summary")), nullptr);
    EXPECT_EQ(doc->pages().pages[1].marginLeft, doc->pages().pages[0].marginLeft);
    // Rows in grid order: event 14 is on page 2.
    EXPECT_NE(find(doc->page(1).texts(), QStringLiteral("00014.VXZ")), nullptr);
    EXPECT_NE(find(doc->page(0).texts(), QStringLiteral("00013.VXZ")), nullptr);
    EXPECT_EQ(progress.size(), 14);
    EXPECT_EQ(progress.last(), 100);
}

// The main, info and frequency rows of each event kind.
TEST_F(SummaryReport, RowsOfEachKind)
{
    fx::WaveformSpec off = waveform(5);
    off.airTrigger = 0x1FFF; // no air trigger: "N"
    fx::WaveformSpec calibration = waveform(6);
    calibration.eventType = 0x0D;
    fx::WaveformSpec combination = waveform(7);
    combination.eventType = 0x0C;
    put("W.VXZ", fx::makeWaveform(waveform(4)));
    put("N.VXZ", fx::makeWaveform(off));
    put("B.VXZ", fx::makeBarGraph({}));
    put("P.VXZ", fx::makeWaveform(calibration));
    put("C.VXZ", fx::makeWaveform(combination));
    const auto doc = built();
    const double h = H(*doc);
    const auto texts = doc->page(0).texts();
    auto row = [&](int position, int k) { return textsAtY(texts, (position + k) / 100.0 * h); };

    // Waveform: info row at size 8 with the air trigger in psi (Units IN).
    const QStringList info = row(21, -2);
    ASSERT_EQ(info.size(), 5) << info.join('|').toStdString();
    EXPECT_EQ(info[4], QStringLiteral(".00290")); // 120 dB: 0.2 mb = 0.0029 psi shown "#.00000##"
    const TextOp *infoCell = find(texts, info[3]);
    EXPECT_EQ(infoCell->state.font.size, 8);
    const QStringList main = row(21, 0);
    ASSERT_EQ(main.size(), 9) << main.join('|').toStdString();
    EXPECT_EQ(main[0], QStringLiteral("4 (W)"));
    EXPECT_EQ(main[3], QStringLiteral("W.VXZ"));
    EXPECT_EQ(main[4], QStringLiteral(".732"));
    EXPECT_EQ(main[7], QStringLiteral("131")); // psimb 0: Air_dB as read
    EXPECT_EQ(find(texts, main[0])->state.font.size, 10);
    const QStringList freq = row(21, 2);
    ASSERT_EQ(freq.size(), 5);
    EXPECT_EQ(freq[1], QStringLiteral("40.0"));
    EXPECT_TRUE(find(texts, freq[1])->state.font.italic);

    EXPECT_EQ(row(27, -2).value(4), QStringLiteral("N")); // not a pressure from 0 dB
    EXPECT_TRUE(row(33, 0).value(0).endsWith(QStringLiteral(" (B)")));
    EXPECT_EQ(row(33, -2).size(), 5); // the four peak times
    EXPECT_TRUE(row(39, 0).value(0).endsWith(QStringLiteral(" (P)")));
    EXPECT_TRUE(row(39, -2).isEmpty());
    EXPECT_EQ(row(45, 0).value(0), QStringLiteral("7")); // "0C": no mark, not the previous one
    EXPECT_TRUE(row(45, -2).isEmpty());
}

// Read back from the PDF, in English and German: no text of the page stands
// over another or has a rule or frame line through it.
TEST_F(SummaryReport, PdfTextsStandClearOfEachOtherAndOfTheLines)
{
    put("W.VXZ", fx::makeWaveform(waveform(4)));
    put("B.VXZ", fx::makeBarGraph({}));
    put("X.VXZ", fx::makeWaveform(waveform(12)));
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(int(language));
        texts::setTableLanguage(language);
        const auto doc = built();
        const QString pdf = platform::fs::Paths::join(folder, QStringLiteral("summary.pdf"));
        ASSERT_TRUE(print::writePdf(doc->pages(), pdf).ok);
        if (const QByteArray keep = qgetenv("SUMMARY_PDF_KEEP"); !keep.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(keep) + QString::number(int(language)) +
                                 QStringLiteral(".pdf"));
        const QStringList collisions =
            pdfcheck::clashes(pdfcheck::words(pdf), pdfcheck::pageLines(doc->pages().pages[0]), 0);
        EXPECT_TRUE(collisions.isEmpty()) << collisions.join(QLatin1Char('\n')).toStdString();
        // Inside the frame: its right edge at 0.99 W from the 0.5 cm margin, in points.
        const double frameRight = 0.5 / 2.54 * 72 + 0.99 * 0.9 * doc->PrintWidth() / 20;
        for (const pdfcheck::Word &word : pdfcheck::words(pdf))
            if (word.yMin > 90) {
                EXPECT_LT(word.xMax, frameRight) << word.text.toStdString();
            }
        QFile::remove(pdf);
    }
    texts::setTableLanguage(texts::Language::English);
}

// Hidden values print "-" and leave the event in memory as read.
TEST_F(SummaryReport, HiddenVectorSumAndBarAirPrintADashWithoutChangingTheRecord)
{
    common::Settings_Cache.Print_VS = QStringLiteral("N");
    common::Settings_Cache.Graphs = QStringLiteral("NNN");
    startuptest::saveSetting("psimb", QStringLiteral("1"));
    put("B.VXZ", fx::makeBarGraph({}));
    put("W.VXZ", fx::makeWaveform(waveform(4)));
    const auto doc = built();
    const double h = H(*doc);
    const auto texts = doc->page(0).texts();
    const QStringList bar = textsAtY(texts, 0.21 * h), barFreq = textsAtY(texts, 0.23 * h);
    ASSERT_EQ(bar.size(), 9);
    EXPECT_EQ(bar[7], QStringLiteral("-"));
    EXPECT_EQ(bar[8], QStringLiteral("-"));
    EXPECT_EQ(barFreq.value(4), QStringLiteral("-"));
    const QStringList wave = textsAtY(texts, 0.27 * h);
    ASSERT_EQ(wave.size(), 9);
    EXPECT_EQ(wave[8], QStringLiteral("-"));
    EXPECT_TRUE(wave[7].startsWith(QLatin1Char('.'))) << wave[7].toStdString(); // millibar, not dB
    EXPECT_NE(common::Event_Peaks.Air_dB, QStringLiteral("-"));
    EXPECT_GT(common::Event_Peaks.Vector_Sum, 0);
}

// A file that cannot be read, or a name that is not one plain name, gets a
// row naming it; no mark or value of the previous event.
TEST_F(SummaryReport, AnUnreadableFileGetsARowNamingIt)
{
    put("W.VXZ", fx::makeWaveform(waveform(4)));
    fx::writeFile(platform::fs::Paths::join(folder, "BAD.VXZ").toStdString(),
                  fx::Bytes(3000, 0x5A));
    names << "BAD.VXZ"
          << "../W.VXZ";
    marks << "X"
          << "X";
    texts::setTableLanguage(texts::Language::German);
    const auto doc = built();
    texts::setTableLanguage(texts::Language::English);
    const double h = H(*doc);
    const auto texts = doc->page(0).texts();
    const QString unreadable = texts::tableText(texts::Language::German, 1586);
    EXPECT_EQ(textsAtY(texts, 0.27 * h), QStringList({"BAD.VXZ", unreadable}));
    EXPECT_EQ(textsAtY(texts, 0.33 * h), QStringList({"../W.VXZ", unreadable}));
    EXPECT_TRUE(textsAtY(texts, 0.29 * h).isEmpty());
}

// The VX200 model: its own page break with the report's margins, no mark,
// no vector sum, the air unconverted and the last frequency "c 1000;500".
TEST_F(SummaryReport, Vx200RowsAndPageBreak)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    startuptest::saveSetting("psimb", QStringLiteral("1"));
    for (int i = 1; i <= 14; ++i)
        putVx200(QStringLiteral("EV%1.ETB").arg(i), fx::Vx200Event{});
    auto doc = std::make_unique<print::PrintPreview5>();
    doc->AddFirstPage("1 cm", "1 cm", "1 cm", "1 cm");
    printing::NewSummaryPage(*doc, Header);
    printing::BuildSummaryReport(*doc, job(printing::SummaryModel::VX200));
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_NEAR(doc->pages().pages[1].marginLeft, 1440 / 2.54 * 0.5, 0.5); // "0.5 cm"
    const double h = H(*doc);
    const QStringList main = textsAtY(doc->page(0).texts(), 0.21 * h);
    ASSERT_EQ(main.size(), 9) << main.join('|').toStdString();
    EXPECT_EQ(main[0], QStringLiteral("123-A"));
    EXPECT_EQ(main[7], QStringLiteral("120"));
    EXPECT_EQ(main[8], QStringLiteral("-"));
}

// No marked row, or a model other than VX300 and VX200: nothing read or
// drawn, the bar at 100 after every row.
TEST_F(SummaryReport, NothingMarkedOrAnotherModelDrawsNoRow)
{
    put("W.VXZ", fx::makeWaveform(waveform(4)));
    put("X.VXZ", fx::makeWaveform(waveform(5)));
    const size_t headerLines = started()->page(0).lines().size();
    for (auto model : {printing::SummaryModel::VX300, printing::SummaryModel::None}) {
        marks = model == printing::SummaryModel::VX300 ? QStringList({"", "x"})
                                                       : QStringList({"X", "X"});
        progress.clear();
        const auto doc = built(model);
        EXPECT_EQ(doc->page(0).lines().size(), headerLines);
        EXPECT_EQ(progress, QList<int>({100, 100}));
    }
}

// The log listing: seven entries to a portrait page, each page with one
// caption at (0, 0); cut only at "ID = " beginning a line.
TEST_F(SummaryReport, LogListingPages)
{
    const QDateTime at(QDate(2026, 3, 10), QTime(14, 30, 5));
    auto listing = [](int entries) {
        QString text = QStringLiteral("Log of VX3-10421\r\n");
        for (int i = 1; i <= entries; ++i)
            text += QStringLiteral("ID = %1\r\n  Event %1 VALID\r\n").arg(i);
        return text + QStringLiteral("** End of Summary **");
    };
    const struct {
        int entries, pages;
    } table[] = {{0, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}};
    for (const auto &c : table) {
        SCOPED_TRACE(c.entries);
        print::PrintPreview5 doc;
        doc.AddFirstPage("0.5 cm", "1 cm", "1 cm", "1 cm");
        printing::printLogListing(doc, listing(c.entries), [&] { return at; });
        ASSERT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(doc.Orientation(), print::OrientationPortrait);
        for (int p = 0; p < c.pages; ++p) {
            int captions = 0, entries = 0;
            for (const TextOp &t : doc.page(p).texts()) {
                if (t.text.startsWith(QStringLiteral("** Log/Journal ** Page: "))) {
                    ++captions;
                    EXPECT_EQ(t.text,
                              QStringLiteral("** Log/Journal ** Page: %1 @ 3/10/2026 2:30:05 PM")
                                  .arg(p + 1));
                    EXPECT_EQ(t.x, 0);
                    EXPECT_EQ(t.y, 0);
                }
                entries += t.text.startsWith(QStringLiteral("ID = ")) ? 1 : 0;
                EXPECT_NE(t.text, QStringLiteral("Log of VX3-10421"));
            }
            EXPECT_EQ(captions, 1);
            EXPECT_EQ(entries, std::min(7, c.entries - 7 * p));
        }
    }
    // An entry's lines flow under each other at x 0 from 0.05 x PrintHeight.
    print::PrintPreview5 doc;
    doc.AddFirstPage("0.5 cm", "1 cm", "1 cm", "1 cm");
    printing::printLogListing(doc, listing(1), [&] { return at; });
    const auto texts = doc.page(0).texts();
    const TextOp *id = find(texts, QStringLiteral("ID = 1"));
    const TextOp *line = find(texts, QStringLiteral("  Event 1 VALID"));
    ASSERT_TRUE(id && line);
    EXPECT_NEAR(id->y, 0.05 * doc.PrintHeight(), 0.5);
    EXPECT_EQ(line->x, 0);
    EXPECT_EQ(line->y, id->y + doc.TextHeight("x"));
    EXPECT_EQ(line->state.font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(printing::logEntries(QStringLiteral("head ID = x\r\nID = 1 INVALID ID = 2\nID = 3")),
              QStringList({"ID = 1 INVALID ID = 2\n", "ID = 3"}));
}

// The printer form of the header: a 100 x 100 scale over the sheet.
TEST_F(SummaryReport, PrinterHeaderOnARecordingOfThePrinter)
{
    draw::RecordingSurface printer(15840, 12240);
    printing::NewSummaryPage2(printer, Header, 2);
    const auto texts = printer.texts();
    const struct {
        const char *text;
        double x, y;
    } table[] = {{"The Maker", 85, 3},
                 {"Version 1.2.3 beta", 5, 1},
                 {"Workbench", 5, 2},
                 {"Company Name: Quarry Co", 2, 6},
                 {"Location: East Pit", 2, 10},
                 {"Notes: Blast 7", 2, 12},
                 {"Event #", 2, 17},
                 {"Page: 2", 93, 97}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.text);
        const TextOp *t = find(texts, QString::fromUtf8(row.text));
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->x, row.x, 1e-9);
        EXPECT_NEAR(t->y, row.y, 1e-9);
        EXPECT_TRUE(t->scale.user);
        EXPECT_EQ(t->scale.width, 100);
    }
    const TextOp *title = find(texts, QStringLiteral("Events Summary"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->y, 3, 1e-9);
    EXPECT_EQ(title->state.font.size, 20);
    EXPECT_EQ(find(texts, QStringLiteral("Company Name: Quarry Co"))->state.font.size, 11);
    // Tab stop 100 counted in characters of the 10 pt bold heading font.
    const TextOp *r = find(texts, QStringLiteral("R in/s"));
    ASSERT_NE(r, nullptr);
    draw::RecordingSurface ruler(15840, 12240);
    ruler.Scale(0, 0, 100, 100);
    ruler.setFontName(QStringLiteral("Times New Roman"));
    ruler.setFontSize(10);
    ruler.setFontBold(true);
    EXPECT_NEAR(r->x, 100 * ruler.TextWidth(QStringLiteral("0")), 1e-9);
}

} // namespace
