// The transcription on recorded report documents and on PDFs read back with
// poppler-utils: generated events read from their files, the pages of
// twelve strips, the printer route's one-page jobs, events without a strip,
// the PDF names, cancel inside a waveform strip, the head texts and the
// strips' drawing.

#include "quillon/printing/Transcription.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/fs/Paths.h"
#include "platform/print/PrintPreview5.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/platform/print/PdfReadBack.h"
#include "tests/quillon/startup/StartupFixture.h"

#include <QDir>
#include <QFile>

namespace {

namespace fx = vxfile::fixture;
using printing::ScribeArea;

// Where the finished documents went.
class CountingDestinations : public print::Destinations {
public:
    // One entry per finished document, in the order sent, so {1, 1} means two jobs of one page
    // while {2} means one job of two pages.
    std::vector<int> printed, previewed; // pages per job
    print::Result print(const print::Pages &d) override
    {
        printed.push_back(int(d.pages.size()));
        return {};
    }
    print::Result preview(const print::Pages &d) override
    {
        previewed.push_back(int(d.pages.size()));
        return {};
    }
};

// Each test fills a fresh folder with put() or putBytes(), builds a job over those files, and
// looks at the result through the destinations, the recorded document or a PDF. The event record
// and the settings are globals shared with the reader, so SetUp puts them into a known state
// before every test.
class Transcription : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before folders are touched.
        if (IsSkipped())
            return;
        // Numbers then show with a decimal point whatever the machine's locale is, which the
        // literal texts compared below rely on. TearDown takes this back, since it would otherwise
        // stay in force for later tests in the process.
        vb::setShownNumberLocale(QLocale::c());
        auto &c = common::Settings_Cache;
        c.VXType = QStringLiteral("VX300");
        c.Units = QStringLiteral("IN");
        c.Color = QStringLiteral("N");
        c.Print_Mode = QStringLiteral("Portrait");
        folder = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Scribe"));
        // Files left by an earlier test would otherwise stay in the folder and show up in the
        // directory listing of the cancel test.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QDir().mkpath(platform::fs::Paths::workFolder());
        common::Clear_Event_Data();
    }
    void TearDown() override { vb::resetShownNumberLocale(); }

    static fx::WaveformSpec shortWave(int n)
    {
        // The other fields keep the fixture's defaults; tests that need a longer record, another
        // event type or another sample kind change the returned copy before it is encoded.
        fx::WaveformSpec s;
        s.eventNumber = std::uint16_t(n);
        s.recordSeconds = 1;
        return s;
    }
    // Adds a name and its mark together, because the grid finds both by the same row number.
    // Broken content goes through here directly, valid events through put().
    void putBytes(const QString &name, const fx::Bytes &bytes)
    {
        fx::writeFile(platform::fs::Paths::join(folder, name).toStdString(), bytes);
        names << name;
        marks << QStringLiteral("X");
    }
    void put(const QString &name, const fx::Event &e)
    {
        putBytes(name, fx::encode(e, fx::Kind::Vxz));
    }
    void putWaves(int count)
    {
        // Numbers are padded to three digits, so event 13 becomes EV013.VXZ, the name the PDF test
        // searches for.
        for (int i = 1; i <= count; ++i)
            put(QStringLiteral("EV%1.VXZ").arg(i, 3, 10, QLatin1Char('0')),
                fx::makeWaveform(shortWave(i)));
    }

    // The row count is taken now, while names and marks are looked up when the job runs. Files
    // must therefore be put before this call; a row added later is not seen by the job.
    printing::ScribeJob job(bool preview = true)
    {
        printing::ScribeJob j;
        // Grid rows count from 1 and the lists from 0, hence r - 1 in every callback.
        j.grid = {folder, int(names.size()), [this](int r) { return marks[r - 1]; },
                  [this](int r) { return names[r - 1]; }};
        // The mark is emptied, not removed, so the rows after it keep their numbers and stay in
        // line with their names.
        j.clearMark = [this](int r) { marks[r - 1].clear(); };
        j.readEvent = [] { return common::Read_VX300_Event() == common::ReadOk; };
        // Every document reports to the same recorder, so the jobs of a printer run that uses
        // several documents add up in one list.
        j.newDocument = [this] { return std::make_unique<print::PrintPreview5>(&destinations); };
        j.preview = preview;
        j.head.company = QStringLiteral("Quarry Co");
        j.head.location = QStringLiteral("East Pit");
        j.head.operatorName = QStringLiteral("J. Smith");
        j.head.notes = QStringLiteral("Blast 7");
        j.head.versionLine = QStringLiteral("Version 1.2.3");
        j.head.fileDescription = QStringLiteral("Workbench");
        j.head.makerLine = QStringLiteral("The Maker");
        // The flag is asked for through the fixture, so a yield hook can set it in the middle of a
        // run and the job sees the change.
        j.hooks.aborted = [this] { return abortFlag; };
        j.hooks.progress = [this](int p) { progress << p; };
        return j;
    }
    // The document is handed over as the fixture's member, which lets a hook reach it during the
    // run and recorded() read it afterwards.
    printing::ScribeOutcome run(const printing::ScribeJob &j)
    {
        return printing::transcribeMarked(j, document);
    }
    // The cast holds because job() makes nothing but PrintPreview5 documents. Call it only after a
    // run that created one, as the pointer is not checked.
    const print::PrintPreview5 &recorded() const
    {
        return static_cast<const print::PrintPreview5 &>(*document);
    }

    QString folder;
    // Parallel lists: row r of the grid is element r - 1 of both, so they must keep the same
    // length.
    QStringList names, marks;
    // Declared before the document, so it is destroyed after it; the documents hold a pointer to
    // it.
    CountingDestinations destinations;
    std::unique_ptr<print::PageDoc> document;
    bool abortFlag = false;
    QList<int> progress;
};

// Matches the whole text, not a part, and returns the first hit or null. The pointer leads into
// the given vector, so callers keep that vector in a local for as long as they use the result.
const draw::TextOp *findText(const std::vector<draw::TextOp> &texts, const QString &text)
{
    for (const draw::TextOp &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

TEST(TranscriptionRules, SlotsOfCounters)
{
    // With W 1000 and H 2000 the slots form three columns 320 apart and four rows 400 apart,
    // filled row by row. Counter 4 is column 1, row 1: x 10 + 320 = 330, y 500 + 400 = 900.
    // Counter 12 is back at slot 0, now on the next page.
    const ScribeArea a{1000, 2000};
    struct Case {
        int counter;
        double x0, y0;
    } cases[] = {{0, 10, 500}, {4, 330, 900}, {11, 650, 1700}, {12, 10, 500}};
    for (const Case &c : cases) {
        const printing::ScribeSlot s = printing::scribeSlot(c.counter, a);
        EXPECT_NEAR(s.x0, c.x0, 1e-9) << c.counter;
        EXPECT_NEAR(s.y0, c.y0, 1e-9) << c.counter;
        EXPECT_NEAR(s.x1 - s.x0, 300, 1e-9) << c.counter;
    }
}

TEST(TranscriptionRules, NotesLines)
{
    // Exactly 70 characters, which still fit on the first line uncut.
    const QString seventy = QString(69, QLatin1Char('a')) + QLatin1Char('b');
    // 60 letters and " ninesix " make 69 characters, so the cut falls after that blank although an
    // earlier one stands at 61. The blank stays at the end of the first line.
    const QString words =
        QString(60, QLatin1Char('w')) + QStringLiteral(" ninesix ") + QStringLiteral("rest of it");
    // The blank at position 71 still serves as the cut, giving a first line of 71 characters. A
    // text of 100 letters without a blank is not cut at all.
    const QString blankAt71 = QString(70, QLatin1Char('c')) + QStringLiteral(" tail");
    struct Case {
        QString notes, first, second;
    } cases[] = {
        {seventy, seventy, {}},
        {words, QString(60, QLatin1Char('w')) + QStringLiteral(" ninesix "),
         QStringLiteral("rest of it")},
        {blankAt71, QString(70, QLatin1Char('c')) + QLatin1Char(' '), QStringLiteral("tail")},
        {QString(100, QLatin1Char('x')), QString(100, QLatin1Char('x')), {}},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        const auto [first, second] = printing::splitScribeNotes(c.notes);
        EXPECT_EQ(first, c.first) << c.notes.toStdString();
        EXPECT_EQ(second, c.second) << c.notes.toStdString();
    }
}

TEST_F(Transcription, ScaleNotesAndWindowCaptionsInTwoLanguages)
{
    printing::ScribeScale fixed{true, QStringLiteral("1.000"), 1};
    EXPECT_EQ(printing::scribeScaleNote(fixed, QStringLiteral("mm/s")),
              QStringLiteral(
                  "Seismic Scale (fixed): 1.000mm/s Time Lines @ trigger = 0, 1 sec. Intervals"));
    // A variable scale has no number to show, so the unit passed in does not appear and two blanks
    // stand before "Time Lines".
    EXPECT_EQ(
        printing::scribeScaleNote({}, QStringLiteral("in/s")),
        QStringLiteral("Seismic Scale (variable)  Time Lines @ trigger = 0, 1 sec. Intervals"));
    texts::setTableLanguage(texts::Language::German);
    EXPECT_TRUE(printing::scribeScaleNote({}, QStringLiteral("in/s"))
                    .startsWith(texts::LoadResString(1308) + " (variable) "));
    // Without this the check above would also pass if the German table merely repeated the English
    // text.
    EXPECT_NE(texts::LoadResString(1308), QStringLiteral("Seismic Scale"));
    // the preview window's caption, for a preview and for a printer run
    for (const auto &[preview, caption] :
         {std::pair{true, "Vorschau transkribierte Ereignis(se)"},
          std::pair{false, "Drucken transkribierte Ereignis(se)"}}) {
        print::PrintPreview5 doc;
        ASSERT_TRUE(printing::startScribePage(doc, true, preview, {}, {}, {}));
        EXPECT_EQ(doc.preview().Caption, QString::fromUtf8(caption));
    }
}

TEST_F(Transcription, PdfNames)
{
    // Never created, so a good name in it is still refused.
    const QString missing = platform::fs::Paths::join(folder, QStringLiteral("gone"));
    const QString root = platform::fs::Paths::root();
    // The extension is added even to an answer that already has one, so "blast.pdf" becomes
    // "blast.pdf.PDF". An answer with a path separator is invalid, whereas an empty one is neither
    // a path nor an error.
    struct Case {
        QString folder, answer, path;
        bool invalid;
    } cases[] = {
        {folder, "blast", platform::fs::Paths::join(folder, "blast.PDF"), false},
        {root, "blast", platform::fs::Paths::join(root, "blast.PDF"), false},
        {folder, "blast.pdf", platform::fs::Paths::join(folder, "blast.pdf.PDF"), false},
        {folder, "../x", {}, true},
        {folder, "a\\b", {}, true},
        {folder, "", {}, false}, // Cancel or no answer: a preview
        {missing, "blast", {}, true},
    };
    for (const Case &c : cases) {
        const printing::ScribePdfName n = printing::scribePdfName(c.folder, c.answer);
        EXPECT_EQ(n.path, c.path) << c.answer.toStdString();
        EXPECT_EQ(n.invalid, c.invalid) << c.answer.toStdString();
    }
    EXPECT_FALSE(QFile::exists(
        platform::fs::Paths::join(folder, "blast.PDF"))); // nothing created at the prompt
}

TEST_F(Transcription, TwelveStripsToAPageAndOnePagePerPrinterJob)
{
    // A preview collects its pages in one job: 13 events give one job of two pages. The printer
    // gets a job per page: 25 events give 12 + 12 + 1, three jobs of one page. Without events no
    // job is sent.
    struct Case {
        int events;
        bool preview;
        std::vector<int> printed, previewed;
    } cases[] = {
        {12, true, {}, {1}},        {13, true, {}, {2}}, {24, false, {1, 1}, {}},
        {25, false, {1, 1, 1}, {}}, {0, true, {}, {}},
    };
    for (const Case &c : cases) {
        // The cases share one fixture, so lists, counters and files of the previous case have to
        // go before new events are put.
        names.clear();
        marks.clear();
        destinations = {};
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        putWaves(c.events);
        const printing::ScribeOutcome out = run(job(c.preview));
        EXPECT_EQ(out.strips, c.events);
        EXPECT_EQ(destinations.printed, c.printed) << c.events;
        EXPECT_EQ(destinations.previewed, c.previewed) << c.events;
        EXPECT_EQ(marks.join(QString()), QString()) << "every transcribed row loses its mark";
    }
}

TEST_F(Transcription, EventsWithoutAStripTakeNoSlot)
{
    // Five marked rows, of which only the first and the last give a strip: the others are
    // unreadable bytes, a combination event and a name with a path in it.
    put("A.VXZ", fx::makeWaveform(shortWave(1)));
    putBytes("BROKEN.VXZ", fx::Bytes(40, 0x55));
    fx::WaveformSpec combination = shortWave(3);
    combination.eventType = 0x0C;
    put("C.VXZ", fx::makeWaveform(combination));
    names << QStringLiteral("../A.VXZ"); // not one name of the browsed folder
    marks << QStringLiteral("X");
    put("D.VXZ", fx::makeWaveform(shortWave(4)));
    const printing::ScribeOutcome out = run(job());
    EXPECT_EQ(out.strips, 2);
    EXPECT_EQ(recorded().pageCount(), 1);
    const auto texts = recorded().page(0).texts();
    const ScribeArea a{recorded().PrintWidth() * 0.95, recorded().PrintHeight() * 0.9};
    const draw::TextOp *d = findText(texts, QStringLiteral("D.VXZ"));
    ASSERT_NE(d, nullptr);
    // D is the fifth row but the second strip, so it stands in slot 1 at 0.33 W; a skipped row
    // must not advance the counter.
    EXPECT_NEAR(d->x, printing::scribeSlot(1, a).x0, 1);
    EXPECT_EQ(findText(texts, QStringLiteral("C.VXZ")), nullptr);
    // Rows that gave no strip lose their mark too.
    EXPECT_EQ(marks.join(QString()), QString());
}

TEST_F(Transcription, CancelInTheThirdChannelKeepsAnExistingPdf)
{
    fx::WaveformSpec s = shortWave(1);
    s.recordSeconds = 5; // 5 x 1024 samples a channel: the pumps fall in every channel
    put("LONG.VXZ", fx::makeWaveform(s));
    const QString pdf = platform::fs::Paths::join(folder, "blast.PDF");
    {
        // The inner block closes the file, so its content is on disk before the run starts.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old report");
    }
    printing::ScribeJob j = job();
    j.pdfPath = pdf;
    // The flag goes up at the first yield after progress 60 was reported, that is in the middle of
    // the strip.
    j.hooks.yield = [this] {
        if (!progress.isEmpty() && progress.back() == 60)
            abortFlag = true;
    };
    const printing::ScribeOutcome out = run(j);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.documentsSent, 0);
    // No later progress value was reported, which shows that the drawing stopped there.
    EXPECT_EQ(progress.back(), 60);
    EXPECT_TRUE(destinations.previewed.empty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old report"));
}

// The PDF is written with a yield after each page: a cancel at the first of
// them (the drawing done, the progress bar hidden) leaves no new file and the
// old one whole, and no failure is told.
TEST_F(Transcription, CancelWhileThePdfIsWrittenKeepsAnExistingPdf)
{
    // Thirteen strips make two pages, so a run that ignored the cancel would yield a second time
    // and the count of 1 below would fail.
    putWaves(13);
    const QString pdf = platform::fs::Paths::join(folder, "blast.PDF");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old report");
    }
    printing::ScribeJob j = job();
    j.pdfPath = pdf;
    bool drawn = false;
    int yieldsWhileWritten = 0;
    // Hiding the progress bar marks the end of the drawing; yields before it are ignored so that
    // the cancel falls into the writing.
    j.hooks.hideProgress = [&] { drawn = true; };
    j.hooks.yield = [&] {
        if (!drawn)
            return;
        ++yieldsWhileWritten;
        abortFlag = true; // the window's cancel: the flag, then the document closed
        document->CloseDocument();
    };
    const printing::ScribeOutcome out = run(j);
    EXPECT_TRUE(out.cancelled);
    EXPECT_TRUE(out.result.ok);
    EXPECT_EQ(out.documentsSent, 0);
    EXPECT_EQ(yieldsWhileWritten, 1);
    // Hidden files and names with a leading dot are listed as well, so a temporary file left
    // beside the PDF would show up here. The event files do not match the filter.
    EXPECT_EQ(QDir(folder).entryList({"*.PDF", ".*"}, QDir::Files | QDir::Hidden),
              QStringList({"blast.PDF"}));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old report"));
}

// Twips of the printable area to pixels of a page rendered at 72 dpi.
int px(double twips)
{
    // The 567 twips, about 1 cm, lead from the sheet's edge to the printable area, and 20 twips
    // are one point, which is one pixel at 72 dpi. For 1000 twips: 1567 / 20 = 78.35, pixel 78.
    return int(std::lround((567 + twips) / 20));
}

TEST_F(Transcription, PdfPagesHeadTextsAndTraces)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    putWaves(13);
    const QString pdf = platform::fs::Paths::join(folder, "blast.PDF");
    printing::ScribeJob j = job();
    j.pdfPath = pdf;
    // 78 characters: the last blank up to position 71 is the one after "second" at 68, so "line
    // words" becomes the second line, as searched for below.
    j.head.notes = QString(60, QLatin1Char('n')) + QStringLiteral(" second line words");
    const printing::ScribeOutcome out = run(j);
    ASSERT_TRUE(out.result.ok) << out.result.error.toStdString();
    EXPECT_TRUE(destinations.previewed.empty());
    EXPECT_EQ(pdfcheck::info(pdf).pages, 2);
    const QString raw = pdfcheck::rawText(pdf);
    for (const char *t :
         {"Waveform / BarGraph Transcription Report", "Page 1", "Page 2", "Company: Quarry Co",
          "Location: East Pit", "Operator: J. Smith", "line words",
          "Seismic Scale (variable) Time Lines @ trigger = 0, 1 sec. Intervals", "EV013.VXZ",
          "Version 1.2.3"})
        EXPECT_TRUE(raw.contains(QString::fromLatin1(t))) << t;

    // The title is centred; "Page" sits at 0.85 W.
    const ScribeArea a{recorded().PrintWidth() * 0.95, recorded().PrintHeight() * 0.9};
    double titleLeft = 0, titleRight = 0;
    for (const pdfcheck::Word &w : pdfcheck::words(pdf)) {
        // Pages of words count from 0, while render() below takes them from 1.
        if (w.page != 0)
            continue;
        if (w.text == "Page") {
            EXPECT_NEAR(w.xMin, (567 + 0.85 * a.W) / 20, 2);
        }
        if (w.text == "Waveform")
            titleLeft = w.xMin;
        // The limit on the height keeps the match to the head of the page.
        if (w.text == "Report" && w.yMin < 100)
            titleRight = w.xMax;
    }
    // Centred by the width with "(" and ")": half a pair of 20-point
    // parentheses (about 7 pt) left of the middle.
    EXPECT_NEAR((titleLeft + titleRight) / 2, (567 + a.W / 2) / 20 - 7, 2);

    // Page 2 holds one strip in slot 0: every coloured pixel (the traces,
    // blue, red, green) lies inside that slot; the title is dark blue.
    const QImage page2 = pdfcheck::render(pdf, 2, 72);
    const printing::ScribeSlot slot = printing::scribeSlot(0, a);
    int coloured = 0, outside = 0;
    // Starting at 0.3 H leaves out the coloured title, which would otherwise count as lying
    // outside the slot.
    for (int y = px(0.3 * a.H); y < page2.height(); ++y)
        for (int x = 0; x < page2.width(); ++x) {
            const QColor c = page2.pixelColor(x, y);
            // A small spread between the strongest and weakest channel means grey, so black text
            // with smoothed edges is not counted as coloured.
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) <
                60)
                continue;
            ++coloured;
            // One pixel of tolerance on the left and right for rounding; the lower bound is the
            // slot's top plus the row step of 0.2 H.
            if (x < px(slot.x0) - 1 || x > px(slot.x1) + 1 || y > px(slot.y0 + 0.2 * a.H))
                ++outside;
        }
    // On a page without traces the check for none outside would pass by itself, so some coloured
    // pixels are required first.
    EXPECT_GT(coloured, 50);
    EXPECT_EQ(outside, 0);
    const QImage page1 = pdfcheck::render(pdf, 1, 72);
    int blueTitle = 0;
    for (int y = px(0.04 * a.H); y < px(0.07 * a.H); ++y)
        for (int x = 0; x < page1.width(); ++x) {
            const QColor c = page1.pixelColor(x, y);
            if (c.blue() > 80 && c.red() < 60 && c.green() < 60)
                ++blueTitle;
        }
    EXPECT_GT(blueTitle, 20);
}

TEST_F(Transcription, ColourOffDrawsBlackTracesAndTitle)
{
    putWaves(1);
    const QString pdf = platform::fs::Paths::join(folder, "grey.PDF");
    printing::ScribeJob j = job();
    j.pdfPath = pdf;
    ASSERT_TRUE(run(j).result.ok);
    const QImage page = pdfcheck::render(pdf, 1, 72);
    int coloured = 0, dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) >
                60)
                ++coloured;
            // Dark pixels prove that something was drawn; an empty page would have no coloured
            // ones either.
            if (c.lightness() < 100)
                ++dark;
        }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(dark, 200);
}

TEST_F(Transcription, BarStripsGroupTheirIntervals)
{
    struct Case {
        // 174 intervals get a bar each. 350 are drawn in groups of three: 116 full groups cover
        // 348, and the remaining two make bar 117.
        int intervals, bars;
    } cases[] = {{174, 174}, {350, 117}};
    for (const Case &c : cases) {
        names.clear();
        marks.clear();
        fx::BarSpec s;
        s.blocks = {{c.intervals}};
        put(QStringLiteral("BAR%1.VXZ").arg(c.intervals), fx::makeBarGraph(s));
        const printing::ScribeOutcome out = run(job());
        ASSERT_EQ(out.strips, 1);
        // Shows that the reader took in the whole block; with another count the bar numbers below
        // would say nothing.
        ASSERT_EQ(common::Event_Header.Bar_Count, c.intervals);
        int filled = 0;
        for (const draw::BoxOp &b : recorded().page(0).boxes())
            filled += b.state.fillStyle == 0 ? 1 : 0;
        EXPECT_EQ(filled, 2 * c.bars)
            << c.intervals; // a seismic and an air bar each (the one-unit box is an outline)
        EXPECT_NE(findText(recorded().page(0).texts(),
                           QStringLiteral("End Time: ") + common::Event_Header.End_Time),
                  nullptr);
    }
}

// Print Mode: the sheet's orientation and the usable area's factors.
TEST_F(Transcription, PrintModeSetsOrientationAndArea)
{
    putWaves(1);
    struct Case {
        const char *mode;
        int orientation;
        double w, h;
    } cases[] = {{"Portrait", print::OrientationPortrait, 0.95, 0.9},
                 {"Landscape", print::OrientationLandscape, 0.9, 0.95}};
    for (const Case &c : cases) {
        // The previous run cleared the mark, while the file and its name are still there, so the
        // row only has to be marked again.
        marks = {QStringLiteral("X")};
        common::Settings_Cache.Print_Mode = QString::fromLatin1(c.mode);
        ASSERT_EQ(run(job()).strips, 1);
        EXPECT_EQ(recorded().pages().orientation, c.orientation) << c.mode;
        // The two factors change places with the orientation: the narrower 0.9 belongs to the
        // height in portrait and to the width in landscape.
        const ScribeArea a{recorded().PrintWidth() * c.w, recorded().PrintHeight() * c.h};
        const auto texts = recorded().page(0).texts();
        const draw::TextOp *version = findText(texts, QStringLiteral("Version 1.2.3"));
        const draw::TextOp *company = findText(texts, QStringLiteral("Company: Quarry Co"));
        const draw::TextOp *name = findText(texts, QStringLiteral("EV001.VXZ"));
        ASSERT_TRUE(version && company && name) << c.mode;
        EXPECT_NEAR(version->y, 0.01 * a.H, 1) << c.mode;
        EXPECT_NEAR(company->y, 0.1 * a.H, 1) << c.mode;
        // The strip's name stands at the upper left corner of slot 0, 0.01 W and 0.25 H, as in the
        // slot rule.
        EXPECT_NEAR(name->x, 0.01 * a.W, 1) << c.mode;
        EXPECT_NEAR(name->y, 0.25 * a.H, 1) << c.mode;
    }
}

// Ticks from the trigger at whole seconds: a 3-second record without
// samples before the trigger gets four, the last on the strip's right edge.
TEST_F(Transcription, TimeTicksStartAtTheTrigger)
{
    fx::WaveformSpec s = shortWave(1);
    s.recordSeconds = 3;
    // With nothing recorded before the trigger, time 0 lies on the strip's left edge.
    s.extraSamples = 0;
    put("T.VXZ", fx::makeWaveform(s));
    ASSERT_EQ(run(job()).strips, 1);
    const ScribeArea a{recorded().PrintWidth() * 0.95, recorded().PrintHeight() * 0.9};
    const printing::ScribeSlot slot = printing::scribeSlot(0, a);
    std::vector<double> ticks;
    for (const draw::LineOp &l : recorded().page(0).lines())
        if (l.x1 == l.x2 && std::abs(l.y1 - (slot.y0 + 0.14 * a.H)) < 1 &&
            std::abs(l.y2 - l.y1 - 0.005 * a.H) < 1)
            ticks.push_back(l.x1);
    ASSERT_EQ(ticks.size(), 4u);
    const double width = slot.x1 - slot.x0;
    for (int t = 0; t < 4; ++t)
        EXPECT_NEAR(ticks[size_t(t)], slot.x0 + width * t / 3, 1) << t;
}

TEST_F(Transcription, AccelerationEventKeepsTheReadersScaleInFixedMode)
{
    fx::WaveformSpec s = shortWave(1);
    s.sampleKind = 51200;
    // The order matters: the acceleration event has to be read last, as the final check looks at
    // the one global event record.
    put("VEL.VXZ", fx::makeWaveform(shortWave(2)));
    put("ACC.VXZ", fx::makeWaveform(s));
    printing::ScribeJob j = job();
    j.scale = {true, QStringLiteral("1.000"), 1.0};
    // A start value that fails the check for a positive scale if the acceleration file is never
    // read.
    double accelerationScale = -1;
    // Wraps the normal read to note the scale directly after it, before the strip is drawn and
    // could change it.
    j.readEvent = [&] {
        const bool ok = common::Read_VX300_Event() == common::ReadOk;
        if (common::Current_File.endsWith("ACC.VXZ"))
            accelerationScale = common::Event_Header.Seismic_Plot_Scale;
        return ok;
    };
    ASSERT_EQ(run(j).strips, 2);
    const auto texts = recorded().page(0).texts();
    bool accelerationLine = false;
    for (const draw::TextOp &t : texts)
        accelerationLine |= t.text.endsWith(" mg (var. scale)");
    EXPECT_TRUE(accelerationLine);
    EXPECT_NE(
        findText(
            texts,
            QStringLiteral(
                "Seismic Scale (fixed): 1.000in/s Time Lines @ trigger = 0, 1 sec. Intervals")),
        nullptr);
    // The acceleration event, read last, keeps the scale its read gave.
    EXPECT_GT(accelerationScale, 0);
    // Compared exactly, since an untouched value must be the same number and not just a close one.
    EXPECT_EQ(common::Event_Header.Seismic_Plot_Scale, accelerationScale);
}

} // namespace
