// Whole event pages read back from their PDFs in English, German and
// French: no text over a frame line, a column border, a trace or another
// text (tests/platform/print/PageClashes.h), for the waveform pages in
// portrait and landscape and the bar pages, with the shipped standards; and
// the portrait VX200 page with its calibration pulses and charts.
#include "tests/reports/ReportFixture.h"
#include "tests/reports/Vx200PageFixture.h"

#include "chart/StandardsDb.h"
#include "platform/db/Database.h"
#include "platform/print/PageClashes.h"
#include "platform/print/PdfReadBack.h"
#include "reports/Pages.h"
#include "reports/scaled/Vx200Pages.h"

namespace reporttest {
namespace {

class WholePages : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("KRPBOMI.mdb"));
        {
            platform::db::Database standards;
            ASSERT_TRUE(
                chart::openStandardsDb(standards, db)); // a new database: the shipped standards
        }
        module->inputs().standardsDbPath = db;
        common::Settings_Cache.Graphs = QStringLiteral("SS");
    }
    // Each language's clashes of the page `draw` makes, led by the language.
    template <typename Draw> QStringList clashesInEveryLanguage(const QString &tag, Draw draw)
    {
        QStringList out;
        for (const auto language :
             {texts::Language::English, texts::Language::German, texts::Language::French}) {
            setLanguage(language);
            module->dropDocument();
            draw();
            const QString name = tag + QString::number(int(language));
            for (const QString &c : pdfcheck::documentClashes(doc().pages(), name))
                out << name + QStringLiteral(": ") + c;
        }
        return out;
    }
    QTemporaryDir dir;
};

// With the air trace hidden ("SS") and shown (the settings' default "NNN",
// which adds the air line, scale and trigger to the summary columns).
TEST_F(WholePages, WaveformPagesStandClear)
{
    ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
    for (const QString &graphs : {QStringLiteral("SS"), QStringLiteral("NNN")}) {
        common::Settings_Cache.Graphs = graphs;
        for (const bool landscape : {false, true}) {
            const QString tag =
                (landscape ? QStringLiteral("wave-l-") : QStringLiteral("wave-p-")) + graphs;
            const QStringList clashes = clashesInEveryLanguage(tag, [&] {
                landscape ? reports::Print_Landscape_VX300(*module, true, true)
                          : reports::Print_Portrait_VX300(*module, true, true);
            });
            EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
        }
    }
}

TEST_F(WholePages, BarPagesStandClear)
{
    ASSERT_EQ(loadEvent(fx::makeBarGraph({})), 0);
    for (const bool landscape : {false, true}) {
        const QStringList clashes = clashesInEveryLanguage(
            landscape ? QStringLiteral("bar-l") : QStringLiteral("bar-p"), [&] {
                landscape ? reports::Print_BarLandscape_VX300(*module, true, true)
                          : reports::Print_BarPortrait_VX300(*module, true, true);
            });
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
    }
}

using Vx200WholePage = vx200pagetest::Vx200Portrait;

TEST_F(Vx200WholePage, PortraitPageStandsClear)
{
    QStringList clashes;
    for (const auto language :
         {texts::Language::English, texts::Language::German, texts::Language::French}) {
        setLanguage(language);
        printer.jobs.clear();
        const reports::RunResult run = reports::Print_Portrait_VX200(*module);
        ASSERT_EQ(run.pages, 1) << run.error.toStdString();
        const QString name = QStringLiteral("vx200-p") + QString::number(int(language));
        for (const QString &c : pdfcheck::documentClashes(printer.jobs.back(), name))
            clashes << name + QStringLiteral(": ") + c;
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

// The vector-sum mark hangs from the rule over the traces wherever the
// largest vector sum falls: under the waveform title it stands clear of the
// title's letters, on the printed page and on the preview; and pulses at
// full scale stand clear of the calibration title.
TEST_F(Vx200WholePage, VectorSumMarkUnderTheTitleStandsClearOfIt)
{
    fx::Vx200Event e = fx::numberedVx200Event(12);
    for (auto &pulse : e.pulse) // at full scale: the pulses reach their boxes' tops
        for (int &p : pulse)
            p = p > 0 ? fx::Vx200MaxSample : p < 0 ? fx::Vx200MinSample : 0;
    const int samples = 1024 * e.recordSeconds;
    std::vector<int> r(std::size_t(samples), 0), t = r, v = r;
    QStringList clashes;
    setLanguage(texts::Language::German); // "Kalibrierung", the longest calibration title
    // x = (125 + 10000 s / n) / 120 page units: under the title's first, middle and last words.
    for (const double x : {36.0, 47.0, 60.0}) {
        std::fill(r.begin(), r.end(), 0);
        r[std::size_t((x * 120 - 125) / 10000 * samples)] = 96;
        e.samples = {r, t, v, {}};
        ASSERT_EQ(loadVx200(e), 0);
        printer.jobs.clear();
        ASSERT_EQ(reports::Print_Portrait_VX200(*module).pages, 1);
        const QString at = QString::number(x);
        for (const QString &c :
             pdfcheck::documentClashes(printer.jobs.back(), QStringLiteral("vx200-p-vs") + at))
            clashes << at + QStringLiteral(" printed: ") + c;
        print::PrintPreview5 doc;
        doc.setSheetSize(11055, 11055);
        ASSERT_EQ(reports::Preview_Portrait_VX200(*module, doc).pages, 1);
        for (const QString &c : pdfcheck::documentClashes(
                 doc.pages(), QStringLiteral("vx200-pp-vs") + at, {}, pdfcheck::Sheet::Picture))
            clashes << at + QStringLiteral(" preview: ") + c;
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

// The words of a printed job read back from its PDF, and the left edges of
// the words `first` that lead a line equal to `line`, in points.
struct ReadBack {
    std::vector<pdfcheck::Word> words;
    std::vector<double> linesAt(const QString &line) const
    {
        const QStringList want = line.split(QLatin1Char(' '));
        std::vector<double> out;
        for (std::size_t i = 0; i + want.size() <= words.size(); ++i) {
            bool all = true;
            for (qsizetype k = 0; k < want.size() && all; ++k)
                all = words[i + std::size_t(k)].text == want[k];
            if (all)
                out.push_back(words[i].xMin);
        }
        return out;
    }
};

ReadBack readBack(const print::Pages &job)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    EXPECT_TRUE(print::writePdf(job, pdf).ok);
    return {pdfcheck::words(pdf)};
}

// An event of V 0.30 in/s @ 85.3 Hz (a period of 12 samples at 1024 a
// second): its half cycles of 5 samples between the zero crossings lie at
// 102.4 Hz, past the charts' 100 Hz, so the vertical chart has no point and
// says so, on the portrait page in its box and on the landscape page's one
// chart by its letter; the longitudinal and transverse charts, with points,
// say nothing, and with a vertical burst of 16-sample periods (64 Hz) no
// chart does.
TEST_F(Vx200WholePage, AChartWithoutAPointSaysSo)
{
    const QString none = QStringLiteral("No point inside the chart");
    for (const bool verticalInside : {false, true}) {
        SCOPED_TRACE(verticalInside);
        fx::Vx200Event e = fx::numberedVx200Event(1);
        if (verticalInside)
            e.samples[2] = e.samples[0];
        ASSERT_EQ(loadVx200(e), 0);
        printer.jobs.clear();
        ASSERT_EQ(reports::Print_Portrait_VX200(*module).pages, 1);
        ASSERT_EQ(reports::Print_Landscape_VX200(*module).pages, 1);
        const std::vector<double> portrait = readBack(printer.jobs[0]).linesAt(none);
        const std::vector<double> landscape =
            readBack(printer.jobs[1]).linesAt(QStringLiteral("V: ") + none);
        if (verticalInside) {
            EXPECT_TRUE(portrait.empty());
            EXPECT_TRUE(landscape.empty());
            EXPECT_TRUE(readBack(printer.jobs[1]).linesAt(none).empty());
            continue;
        }
        // The vertical box: x 70 to 90 of the page's 100 units inside 0.25 in.
        ASSERT_EQ(portrait.size(), 1u);
        EXPECT_GT(portrait[0], 18 + 0.70 * 576);
        EXPECT_LT(portrait[0], 18 + 0.72 * 576);
        ASSERT_EQ(landscape.size(), 1u);
        EXPECT_EQ(readBack(printer.jobs[1]).linesAt(none).size(), 1u); // L and T have points
    }
}

// The VX200 pages and previews of an event as the simulator keeps it, with
// the shipped customer lines: the printed portrait and landscape pages, and
// the previews on pictures of their windows' size (a picture's page units
// span fewer twips than the paper's, its fonts the same points).
TEST_F(Vx200WholePage, PagesAndPreviewsStandClear)
{
    common::Settings_Cache.Customer_Name = QStringLiteral("Vexal Dizudivizede");
    common::Settings_Cache.Customer_Phone = QStringLiteral("+1 555 0100");
    common::Settings_Cache.Color = QStringLiteral("Y");
    ASSERT_EQ(loadVx200(fx::numberedVx200Event(1)), 0);
    struct Picture {
        const char *tag;
        reports::RunResult (*draw)(reports::ReportModule &, print::PageDoc &);
        double width, height; // twips
    };
    const Picture pictures[] = {{"vx200-pp", reports::Preview_Portrait_VX200, 11055, 11055},
                                {"vx200-pl", reports::Preview_Landscape_VX200, 14055, 9375}};
    QStringList clashes;
    for (const auto language :
         {texts::Language::English, texts::Language::German, texts::Language::French}) {
        setLanguage(language);
        const QString lang = QString::number(int(language));
        printer.jobs.clear();
        ASSERT_EQ(reports::Print_Portrait_VX200(*module).pages, 1);
        ASSERT_EQ(reports::Print_Landscape_VX200(*module).pages, 1);
        const char *printedTags[] = {"vx200-p1-", "vx200-l1-"};
        for (int k = 0; k < 2; ++k)
            for (const QString &c : pdfcheck::documentClashes(printer.jobs[std::size_t(k)],
                                                              QLatin1String(printedTags[k]) + lang))
                clashes << QLatin1String(printedTags[k]) + lang + QStringLiteral(": ") + c;
        for (const Picture &p : pictures) {
            print::PrintPreview5 doc;
            doc.setSheetSize(p.width, p.height);
            ASSERT_EQ(p.draw(*module, doc).pages, 1);
            for (const QString &c : pdfcheck::documentClashes(
                     doc.pages(), QLatin1String(p.tag) + lang, {}, pdfcheck::Sheet::Picture))
                clashes << QLatin1String(p.tag) + lang + QStringLiteral(": ") + c;
        }
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

} // namespace
} // namespace reporttest
