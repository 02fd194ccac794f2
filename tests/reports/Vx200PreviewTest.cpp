// The portrait VX200 preview: the printed page's drawing on the preview's
// document, its texts those of the printed page but for the preview's named
// forms, and the printed page's numbers where the preview once had its own.

#include "tests/reports/Vx200PageFixture.h"

#include "reports/PreviewPages.h"
#include "reports/Vx200Pages.h"

#include "common/Units.h"

#include <gtest/gtest.h>

namespace vx200pagetest {
namespace {

std::vector<QString> textsOf(const draw::RecordingSurface &page)
{
    std::vector<QString> out;
    for (const auto &t : page.texts()) out.push_back(t.text);
    return out;
}

class Vx200Preview : public Vx200Portrait {
protected:
    // The preview drawn on a document without destinations, as the window does.
    const draw::RecordingSurface &previewed()
    {
        previewSheet = std::make_unique<print::PrintPreview5>();
        const reports::RunResult r = reports::Preview_Portrait_VX200(*module, *previewSheet);
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        return previewSheet->page(0);
    }
    std::unique_ptr<print::PrintPreview5> previewSheet;
};

using TextPair = std::pair<std::string, std::string>;

// The texts in which the preview differs from the printed page, as
// (printed, previewed) pairs; both pages draw the same texts in the same order.
std::vector<TextPair> differences(const std::vector<QString> &printed, const std::vector<QString> &previewed)
{
    EXPECT_EQ(printed.size(), previewed.size());
    std::vector<TextPair> out;
    for (size_t k = 0; k < std::min(printed.size(), previewed.size()); ++k)
        if (printed[k] != previewed[k]) out.emplace_back(printed[k].toStdString(), previewed[k].toStdString());
    return out;
}

// Every difference is one of the preview's kept forms: the air-scale row, the
// seismic trigger in its shortest form and the calibration title's blank.
TEST_F(Vx200Preview, TextsAreThePrintedPagesButForTheKeptForms)
{
    struct Case {
        const char *units;
        std::vector<TextPair> kept;
    };
    const Case cases[] = {
        {"IN",
         {{"Air Scale: .00230 psi/div.", "Air Scale: .00230 psi  / div."},
          {"Seismic Trigger: .02 in/s", "Seismic Trigger: 0.02 in/s"},
          {"Calibration", "Calibration "}}},
        {"MM",
         {{"Air Scale: 0.01589 kPa/div.", "Air Scale .01589 kPa  / div."},
          {"Seismic Trigger: .02 mm/s", "Seismic Trigger: 0.02 mm/s"},
          {"Calibration", "Calibration "}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.units = c.units;
        ASSERT_EQ(loadVx200(e), 0);
        const std::vector<QString> printedTexts = textsOf(drawn());
        EXPECT_EQ(differences(printedTexts, textsOf(previewed())), c.kept);
    }
}

TEST_F(Vx200Preview, NumbersAreThoseOfThePrintedPage)
{
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.eventNumber = "012-A";
    e.serial = "1234567/H";  // gain 2
    e.units = "MM";
    e.weight = "0";
    ASSERT_EQ(loadVx200(e), 0);
    const std::vector<QString> printedTexts = textsOf(drawn());
    const std::vector<QString> previewTexts = textsOf(previewed());
    auto hasText = [](const std::vector<QString> &all, auto pred) { return std::any_of(all.begin(), all.end(), pred); };
    EXPECT_TRUE(hasText(previewTexts, [](const QString &t) { return t.endsWith(QStringLiteral(" 12")); }));
    EXPECT_FALSE(hasText(previewTexts, [](const QString &t) { return t.contains(QStringLiteral(".0 lb")); }));
    for (const QString &t : printedTexts)
        if (t.startsWith(QStringLiteral("Seismic Scale")) || t.startsWith(QStringLiteral("Longitudinal"))
            || t.startsWith(QStringLiteral("Wgt. Per Delay"))) {
            EXPECT_TRUE(hasText(previewTexts, [&t](const QString &p) { return p == t; })) << t.toStdString();
        }
}

TEST_F(Vx200Preview, PreviewLookMakerFrameAndMarkers)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    const draw::RecordingSurface &page = previewed();
    const double W = previewSheet->PrintWidth();
    EXPECT_NEAR(W, LetterW, 1);  // no margins: the page units span the sheet
    bool maker = false;
    for (const auto &t : page.texts())
        if (std::abs(t.x * 100 / W - 75) < 0.01 && t.state.font.italic) maker = true;
    EXPECT_TRUE(maker);
    for (const auto &c : page.circles())
        if (c.y * 100 / previewSheet->PrintHeight() < 30) {
            EXPECT_EQ(c.color, 0u);  // the four peak markers
        }
    EXPECT_EQ(page.lines().front().state.penWidth, 5);  // the frame, 1 step
    for (const auto &t : page.texts())
        if (t.text.startsWith(QStringLiteral("Graph: ")) || t.text.startsWith(QStringLiteral("Record Duration: "))) {
            EXPECT_EQ(t.fontSize, 9) << t.text.toStdString();  // the event block
        }
}

// The waveform preview shows the progress window with text 1365 and ".....",
// never pumps (no abort) and hides it; the bar-graph page leaves it alone.
TEST_F(Vx200Preview, ProgressLabelInTheUsersLanguageHiddenAtTheEnd)
{
    for (const auto &[lang, label] :
         {std::pair{common::Language::English, QStringLiteral("Preparing portrait preview.....")},
          std::pair{common::Language::German, QStringLiteral("Vorschau im Hochformat wird vorbereitet.....")}}) {
        setLanguage(lang);
        previewed();
        EXPECT_EQ(progress.label, label);
        EXPECT_EQ(progress.bar, 100);
        EXPECT_FALSE(progress.visible);
        EXPECT_EQ(progress.pumps, 0);
    }
    progress.label.clear();
    print::PrintPreview5 doc;
    reports::Preview_BarPortrait_VX300(*module, doc);
    EXPECT_TRUE(progress.label.isEmpty());
    EXPECT_FALSE(progress.visible);
}

TEST(PortraitPreviewDispatch, ModelAndEventTypeChooseThePage)
{
    struct Case {
        const char *model, *type;
        reports::PreviewPage want;
    };
    const Case cases[] = {
        {"VX200", "", &reports::Preview_Portrait_VX200},
        {"VX200", "0B", &reports::Preview_Portrait_VX200},
        {"VX300", "0A", &reports::Preview_Portrait_VX300},
        {"VX300", "0D", &reports::Preview_Portrait_VX300},
        {"VX300", "0B", &reports::Preview_BarPortrait_VX300},
        {"VX300", "0C", nullptr},
        {"VX300", "", nullptr},
        {"VX400", "0A", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reports::portraitPreviewPage(QString::fromLatin1(c.model), QString::fromLatin1(c.type)), c.want)
            << c.model << " " << c.type;
}

TEST(PreviewUnits, FollowTheVelocityFactorAndAnAccelerationRecord)
{
    struct Case {
        double velFactor;
        const char *velocityUnit, *velocity, *air;
        double airFactor;
    };
    const Case cases[] = {
        {1, "in/s", " in/s", " psi", 1},
        {25.4, "mm/s", " mm/s", " kPa", common::KpaPerPsi},
        {1, "MG", " mg", " psi", 1},
        {25.4, "MG", " mg", " kPa", common::KpaPerPsi},
        {0, "", " mm/s", " kPa", common::KpaPerPsi},
    };
    for (const Case &c : cases) {
        const reports::PreviewUnits u = reports::vx300PreviewUnits(c.velFactor, QString::fromLatin1(c.velocityUnit));
        EXPECT_EQ(u.velocity, QString::fromLatin1(c.velocity)) << c.velFactor << " " << c.velocityUnit;
        EXPECT_EQ(u.air, QString::fromLatin1(c.air));
        EXPECT_DOUBLE_EQ(u.airFactor, c.airFactor);
    }
}

}  // namespace
}  // namespace vx200pagetest
