// The portrait VX200 preview: the printed page's drawing on the preview's
// document, its texts those of the printed page but for the preview's named
// forms, and the printed page's numbers where the preview once had its own.

#include "tests/reports/Vx200PageFixture.h"

#include "reports/scaled/PreviewPages.h"
#include "reports/scaled/PreviewTexts.h"
#include "reports/scaled/Vx200Pages.h"

#include "common/Units.h"
#include "platform/draw/ImageSurface.h"

#include <gtest/gtest.h>

namespace vx200pagetest {
namespace {

std::vector<QString> textsOf(const draw::RecordingSurface &page)
{
    std::vector<QString> out;
    for (const auto &t : page.texts())
        out.push_back(t.text);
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
std::vector<TextPair> differences(const std::vector<QString> &printed,
                                  const std::vector<QString> &previewed)
{
    EXPECT_EQ(printed.size(), previewed.size());
    std::vector<TextPair> out;
    for (size_t k = 0; k < std::min(printed.size(), previewed.size()); ++k)
        if (printed[k] != previewed[k])
            out.emplace_back(printed[k].toStdString(), previewed[k].toStdString());
    return out;
}

// Every difference is one of the preview's kept forms: the air-scale row and
// the calibration title's blank; the seismic trigger is the printed page's
// (".02 in/s").
TEST_F(Vx200Preview, TextsAreThePrintedPagesButForTheKeptForms)
{
    struct Case {
        const char *units;
        std::vector<TextPair> kept;
    };
    const Case cases[] = {
        {"IN",
         {{"Air Scale: .00230 psi/div.", "Air Scale: .00230 psi  / div."},
          {"Calibration", "Calibration "}}},
        {"MM",
         {{"Air Scale: 0.01589 kPa/div.", "Air Scale .01589 kPa  / div."},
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
    e.serial = "1234567/H"; // gain 2
    e.units = "MM";
    e.weight = "0";
    ASSERT_EQ(loadVx200(e), 0);
    const std::vector<QString> printedTexts = textsOf(drawn());
    const std::vector<QString> previewTexts = textsOf(previewed());
    auto hasText = [](const std::vector<QString> &all, auto pred) {
        return std::any_of(all.begin(), all.end(), pred);
    };
    EXPECT_TRUE(
        hasText(previewTexts, [](const QString &t) { return t.endsWith(QStringLiteral(" 12")); }));
    EXPECT_FALSE(hasText(previewTexts,
                         [](const QString &t) { return t.contains(QStringLiteral(".0 lb")); }));
    for (const QString &t : printedTexts)
        if (t.startsWith(QStringLiteral("Seismic Scale")) ||
            t.startsWith(QStringLiteral("Longitudinal")) ||
            t.startsWith(QStringLiteral("Wgt. Per Delay"))) {
            EXPECT_TRUE(hasText(previewTexts, [&t](const QString &p) { return p == t; }))
                << t.toStdString();
        }
}

TEST_F(Vx200Preview, PreviewLookMakerFrameAndMarkers)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    const draw::RecordingSurface &page = previewed();
    const double W = previewSheet->PrintWidth();
    EXPECT_NEAR(W, LetterW, 1); // no margins: the page units span the sheet
    bool maker = false;
    for (const auto &t : page.texts())
        if (std::abs(t.x * 100 / W - 75) < 0.01 && t.state.font.italic)
            maker = true;
    EXPECT_TRUE(maker);
    int markers = 0;
    for (const auto &c : page.marks())
        if (c.y * 100 / previewSheet->PrintHeight() < 30) {
            EXPECT_EQ(c.color, 0u); // the four peak markers
            ++markers;
        }
    EXPECT_EQ(markers, 4);
    EXPECT_EQ(page.lines().front().state.penWidth, 5); // the frame, 1 step
    for (const auto &t : page.texts())
        if (t.text.startsWith(QStringLiteral("Graph: ")) ||
            t.text.startsWith(QStringLiteral("Record Duration: "))) {
            EXPECT_EQ(t.fontSize, 9) << t.text.toStdString(); // the event block
        }
}

// The waveform preview shows the progress window with text 1365 and ".....",
// never pumps (no abort) and hides it; the bar-graph page leaves it alone.
TEST_F(Vx200Preview, ProgressLabelInTheUsersLanguageHiddenAtTheEnd)
{
    for (const auto &[lang, label] :
         {std::pair{texts::Language::English, QStringLiteral("Preparing portrait preview.....")},
          std::pair{texts::Language::German,
                    QStringLiteral("Vorschau im Hochformat wird vorbereitet.....")}}) {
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

// The preview's own chart and traces on the printed page's engines: the
// title at x 22, the curve one pen step, the traces and the calibration in
// vertical strokes, the trigger line dash-dot-dot, the trace's vector-sum
// mark lime green whatever the colour flag and its legend by it, times
// before the trigger negative (a flat channel, with no peak, "N/A"), and no vector-sum
// line unless Print_VS is "Y".
TEST_F(Vx200Preview, ChartAndTracesInThePreviewsOwnLook)
{
    common::Settings_Cache.Color = QStringLiteral("N");
    common::Settings_Cache.Print_VS = QStringLiteral("N");
    for (int i = 1; i <= common::MaxSamples; ++i)
        common::Channel_Data.Channel_T[i] = 0;
    const draw::RecordingSurface &page = previewed();
    const double W = previewSheet->PrintWidth(), H = previewSheet->PrintHeight();
    auto px = [&](double t) { return t * 100 / W; };
    auto tx = [&](double t) { return t * 12000 / W; };
    auto ty = [&](double t) { return t * 14190 / H; };

    bool title = false;
    for (const auto &t : page.texts())
        if (t.text.startsWith(QStringLiteral("Frequency vs. Amplitude Plot"))) {
            EXPECT_NEAR(px(t.x), 22, 1e-6);
            title = true;
        }
    EXPECT_TRUE(title);
    const std::vector<draw::TextOp> texts = page.texts(); // a copy: begin and end of one vector
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const draw::TextOp &t) {
        return t.text.startsWith(QStringLiteral("Vector Sum"));
    }));
    int flat = 0;
    for (const auto &t : page.texts())
        if (std::abs(tx(t.x) - 4700) < 1e-6 && std::abs(ty(t.y) - 3100) < 1e-6) {
            EXPECT_EQ(t.text, QStringLiteral("N/A"));
            ++flat;
        }
    EXPECT_EQ(flat, 1);

    const double rt = common::Event_Header.Record_Time;
    int curve = 0, traces = 0, pulses = 0, trigger = 0, mark = 0, legend = 0;
    for (const auto &l : piecesOf(page)) {
        const double x1 = tx(l.x1), y1 = ty(l.y1), x2 = tx(l.x2), y2 = ty(l.y2);
        if (px(l.x1) > 10 - 1e-9 && px(l.x2) < 30 + 1e-9 && l.y1 * 100 / H > 75 &&
            l.y1 * 100 / H < 95 && std::abs(x2 - x1) > 1 && std::abs(y2 - y1) > 1) {
            EXPECT_EQ(l.state.penWidth, 5); // the curve, one pen step
            ++curve;
        }
        if (l.state.drawStyle == 4) {
            EXPECT_NEAR(x1, 125 + 10000 / rt, 1e-6);
            ++trigger;
        }
        if (x1 > 125 && x1 <= 10125 && y1 >= 4700 && y1 <= 9500 && l.state.penWidth == 10 &&
            l.state.drawStyle == 0) {
            EXPECT_NEAR(x1, x2, 1e-9);
            ++traces;
        }
        if (x1 > 10200 && x1 <= 11800 && y1 >= 4700 && y1 <= 9500) {
            EXPECT_NEAR(x1, x2, 1e-9);
            ++pulses;
        }
        if (std::abs(y1 - 4250) < 1e-6 && std::abs(y2 - 4250) < 1e-6) {
            EXPECT_EQ(l.color, draw::Color(draw::LimeGreen));
            ++mark;
        }
        if (std::abs(x1 - 500) < 1e-6 && std::abs(y1 - 4050) < 1e-6) {
            EXPECT_EQ(l.color, 0u);
            ++legend;
        }
    }
    EXPECT_GT(curve, 0);
    EXPECT_EQ(trigger, 1);
    EXPECT_GT(traces, 1000);
    EXPECT_GT(pulses, 100);
    EXPECT_EQ(mark, 1);
    EXPECT_EQ(legend, 1);
}

// The portrait VX300 preview's dividers, rules and chart squares are the
// portrait VX200 page's, line for line.
// Without a charge the preview gives the scaled distance its colon, as the
// printed page's own rule does not; and the quiet stretch of a trace before
// its burst shows on the preview's pixels, a row of strokes of no length.
TEST_F(Vx200Preview, NoChargeHasItsColonAndAFlatStretchShows)
{
    common::Settings_Cache.Color = QStringLiteral("N");
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.weight = "0";
    ASSERT_EQ(loadVx200(e), 0);
    const std::vector<QString> printed = textsOf(drawn());
    EXPECT_NE(std::find(printed.begin(), printed.end(), QStringLiteral("Scaled Distance N/A")),
              printed.end());
    const draw::RecordingSurface &page = previewed();
    const std::vector<QString> shown = textsOf(page);
    EXPECT_NE(std::find(shown.begin(), shown.end(), QStringLiteral("Scaled Distance: N/A")),
              shown.end());

    const double W = previewSheet->PrintWidth(), H = previewSheet->PrintHeight();
    draw::ImageSurface image(QSize(int(W / 15), int(H / 15)));
    image.Cls();
    page.replay(image);
    // The radial band's middle, a tenth into the record (quiet before the trigger).
    const int x = int((125 + 0.1 * 10000) / 12000 * W / 15),
              middle = int((4700 + 600) / 14190.0 * H / 15);
    int inked = 0;
    for (int dx = -20; dx <= 20; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            inked += qGray(image.image().pixel(x + dx, middle + dy)) < 128;
    EXPECT_GE(inked, 30);
}

TEST_F(Vx200Preview, Vx300PageSharesTheDividersRulesAndSquares)
{
    auto shapes = [](const draw::RecordingSurface &page, double W, double H) {
        std::vector<std::array<double, 4>> out;
        for (const auto &l : piecesOf(page)) {
            const std::array<double, 4> s = {l.x1 * 100 / W, l.y1 * 100 / H, l.x2 * 100 / W,
                                             l.y2 * 100 / H};
            const bool divider = s[1] > 15.9 && s[3] < 30.1 && s[0] == s[2];
            const bool rule =
                (std::abs(s[1] - 30) < 1e-9 || std::abs(s[1] - 70) < 1e-9) && s[1] == s[3];
            const bool square = s[1] >= 75 - 1e-9 && s[3] <= 95 + 1e-9 &&
                                (s[0] == s[2] || s[1] == s[3]) &&
                                (std::abs(s[0] - s[2]) > 19 || std::abs(s[1] - s[3]) > 19);
            if (divider || rule || square)
                out.push_back(s);
        }
        return out;
    };
    const draw::RecordingSurface &vx200 = previewed();
    const auto expected = shapes(vx200, previewSheet->PrintWidth(), previewSheet->PrintHeight());
    EXPECT_EQ(expected.size(), 3u + 2u + 12u);
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    ASSERT_EQ(loadEvent(fx::makeWaveform({})), 0);
    print::PrintPreview5 doc;
    EXPECT_EQ(reports::Preview_Portrait_VX300(*module, doc).pages, 1);
    EXPECT_EQ(shapes(doc.page(0), doc.PrintWidth(), doc.PrintHeight()), expected);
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
        EXPECT_EQ(
            reports::portraitPreviewPage(QString::fromLatin1(c.model), QString::fromLatin1(c.type)),
            c.want)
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
        const reports::PreviewUnits u =
            reports::vx300PreviewUnits(c.velFactor, QString::fromLatin1(c.velocityUnit));
        EXPECT_EQ(u.velocity, QString::fromLatin1(c.velocity))
            << c.velFactor << " " << c.velocityUnit;
        EXPECT_EQ(u.air, QString::fromLatin1(c.air));
        EXPECT_DOUBLE_EQ(u.airFactor, c.airFactor);
    }
}

} // namespace
} // namespace vx200pagetest
