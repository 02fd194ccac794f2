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
             {common::Language::English, common::Language::German, common::Language::French}) {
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
    for (const QString graphs : {QStringLiteral("SS"), QStringLiteral("NNN")}) {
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
         {common::Language::English, common::Language::German, common::Language::French}) {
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

} // namespace
} // namespace reporttest
