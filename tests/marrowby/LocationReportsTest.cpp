// What a swept location's reports and summary carry of the location itself:
// the customer's units on the standards chart (read back from the PDF with
// poppler), and the location's paths as it stores them in the summary and on
// the page.
#include "tests/marrowby/SweepFixture.h"

#include "chart/StandardsDb.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace marrowby::test {
namespace {

struct PdfWord {
    QString text;
    double xMin, yMin;
};

QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << tool.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfWord> pdfWords(const QString &pdf)
{
    std::vector<PdfWord> words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    const QString bbox =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// The portrait page's usable width and height in twips, and a point of it on
// the page at 72 dpi (the margins are 28.35 points).
constexpr double W = 0.95 * (612 - 2 * 28.35) * 20, H = 0.9 * (792 - 2 * 28.35) * 20;
double points(double twips)
{
    return 28.35 + twips / 20;
}

// The radial box of the portrait chart: x 0.1 .. 0.3 W, y 0.78 .. 0.96 H.
// The top of its highest blue mark, in points.
std::optional<int> topOfRadialMarks(const QString &pdf, const QString &folder)
{
    const QString png = folder + QStringLiteral("/page");
    poppler(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull());
    for (int y = int(points(0.78 * H)); y <= int(points(0.96 * H)) && y < image.height(); ++y)
        for (int x = int(points(0.1 * W)); x <= int(points(0.3 * W)) && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                return y;
        }
    return std::nullopt;
}

// The y of a value label left of the radial box; none when not there.
std::optional<double> labelTop(const std::vector<PdfWord> &words, const QString &label)
{
    for (const PdfWord &w : words)
        if (w.text == label && w.xMin > points(0.03 * W) && w.xMin < points(0.1 * W))
            return w.yMin;
    return std::nullopt;
}

class LocationReports : public SweepCase {
public:
    void SetUp() override
    {
        SweepCase::SetUp();
        Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        Settings_Cache.Color = QStringLiteral("Y");
        Settings_Cache.Graphs = QStringLiteral("SS");
        ASSERT_TRUE(chart::ensureStandardsDb());
    }
};

TEST_F(LocationReports, TheChartIsInTheCustomersUnitsWhateverTheMainProgramsUnits)
{
    // The main program in inches; one customer in millimetres, one in inches.
    const QString metric = makeFolder(QStringLiteral("Metric")),
                  imperial = makeFolder(QStringLiteral("Imperial"));
    writeWaveform(metric, QStringLiteral("E1.VXZ"), 1);
    writeWaveform(imperial, QStringLiteral("E1.VXZ"), 1);
    Customer mm{QStringLiteral("MET")}, in{QStringLiteral("IMP")};
    mm.units = QStringLiteral("MM");
    writeDatabase({location(windowsFolder(QStringLiteral("Metric")), QStringLiteral("MET")),
                   location(windowsFolder(QStringLiteral("Imperial")), QStringLiteral("IMP"))},
                  {mm, in});
    sweep();

    const QString metricPdf = metric + QStringLiteral("/WWW/E1.pdf"),
                  imperialPdf = imperial + QStringLiteral("/WWW/E1.pdf");
    const std::vector<PdfWord> mmWords = pdfWords(metricPdf), inWords = pdfWords(imperialPdf);
    ASSERT_FALSE(mmWords.empty());
    ASSERT_FALSE(inWords.empty());
    // Each value label where its decade lies: 0.1, 1 and 10 in/s, or 10, 100 and 1000 mm/s
    // (the bottom line's, 0.01 in/s or 1 mm/s, below them).
    const struct {
        const std::vector<PdfWord> &words;
        QStringList labels, absent;
    } pages[] = {
        {mmWords, {"10.00", "100.00", "1000.0"}, {"0.10", "0.01"}},
        {inWords, {"0.10", "1.00", "10.00"}, {"100.00", "1000.0"}},
    };
    const double decade = 0.06 * H; // twips from one value decade to the next
    for (const auto &p : pages) {
        SCOPED_TRACE(p.labels.first().toStdString());
        for (int i = 0; i < p.labels.size(); ++i) {
            const auto top = labelTop(p.words, p.labels[i]);
            ASSERT_TRUE(top) << p.labels[i].toStdString();
            // at the running value after the decade: 0.12, 1.1 and 11 chart units
            const double value[] = {0.12, 1.1, 11};
            EXPECT_NEAR(*top, points(0.96 * H - decade * (std::log10(value[i]) + 2)), 3.0)
                << p.labels[i].toStdString();
        }
        for (const QString &label : p.absent)
            EXPECT_FALSE(labelTop(p.words, label)) << label.toStdString();
    }

    // The same half cycle stands 0.254 lower in value in millimetres: about
    // 0.6 of a decade further down, where the millimetre labels read its mm/s.
    QTemporaryDir scratch;
    const auto mmTop = topOfRadialMarks(metricPdf, scratch.path());
    const auto inTop = topOfRadialMarks(imperialPdf, scratch.path());
    ASSERT_TRUE(mmTop && inTop);
    EXPECT_NEAR(*mmTop - *inTop, -std::log10(0.254) * decade / 20, 3.0);
}

TEST_F(LocationReports, TheSummaryAndThePageNameTheFilesAsTheLocationStoresThem)
{
    // "D:\Site" lies on this computer under the sandbox's drive folders.
    const QString local = platform::fs::Paths::fromWindows(QStringLiteral("D:\\Site"));
    ASSERT_TRUE(QDir().mkpath(local));
    writeWaveform(local, QStringLiteral("Quarry12.vxz"), 12);
    writeDatabase({location(QStringLiteral("D:\\Site"))}, {{QStringLiteral("ACME")}});
    sweep();

    const QString summary =
        QString::fromUtf8(fileBytes(local + QStringLiteral("/WWW/QLNSummary.CSV")));
    const QStringList rows = summary.split(QStringLiteral("\r\n"));
    ASSERT_GE(rows.size(), 2) << summary.toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("\"D:\\Site\\Quarry12.vxz\",12,")))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral(",\"D:\\Site\\WWW\\QUARRY12.pdf\"")))
        << rows[1].toStdString();

    const QString page = poppler(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), local + QStringLiteral("/WWW/QUARRY12.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(page.contains(QStringLiteral("File: D:\\Site\\Quarry12.vxz")))
        << page.toStdString();
    EXPECT_FALSE(summary.contains(platform::fs::Paths::root()));
    EXPECT_FALSE(page.contains(platform::fs::Paths::root()));
}

} // namespace
} // namespace marrowby::test
