// The landscape preview window: its caption and geometry, the page it draws
// for the instrument model and event type, the progress window while it
// draws, the standard's message, its closing when the picture loses the
// focus, and a grab of the drawn page.
#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"
#include "tests/quillon/printing/PreviewWindowFixture.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/ui/Twips.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class LandscapePreviewWindow : public previewtest::PreviewWindowFixture {
protected:
    void SetUp() override
    {
        PreviewWindowFixture::SetUp();
        common::Settings_Cache.VXType = QStringLiteral("VX200");
        common::Settings_Cache.Color = QStringLiteral("Y");
        common::Settings_Cache.Units = QStringLiteral("IN");
        loadVx200Event();
    }
    void TearDown() override
    {
        if (auto *w = ui::formIfLoaded<PPLandscape>())
            w->Unload();
        PreviewWindowFixture::TearDown();
    }
};

TEST_F(LandscapePreviewWindow, CaptionGeometryAndAFixedPicture)
{
    PPLandscape &w = Forms::PPLandscape();
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Caption(), QStringLiteral("Quillon - Landscape Preview"));
    EXPECT_NEAR(w.ScaleWidth(), 14340, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.ScaleHeight(), 9585, ui::TwipsPerPixelY());
    EXPECT_FALSE(w.windowIcon().isNull());
    ASSERT_TRUE(w.Picture1);
    auto expectPlace = [&w] {
        EXPECT_NEAR(w.Picture1->Left(), 120, ui::TwipsPerPixelX());
        EXPECT_NEAR(w.Picture1->Top(), 120, ui::TwipsPerPixelY());
        EXPECT_NEAR(w.Picture1->Width(), 14055, ui::TwipsPerPixelX());
        EXPECT_NEAR(w.Picture1->Height(), 9375, ui::TwipsPerPixelY());
    };
    expectPlace();
    EXPECT_TRUE(w.Picture1->AutoRedraw());
    EXPECT_EQ(w.Picture1->focusPolicy(), Qt::StrongFocus);
    w.resize(w.width() / 2, w.height() / 2);
    QApplication::processEvents();
    expectPlace();
}

// The VX200 page whatever the event type, the VX300 pages for "0A", "0D"
// and "0B"; anything that matches no page leaves the picture empty.
TEST_F(LandscapePreviewWindow, ModelAndEventTypeChooseThePage)
{
    struct Case {
        const char *model, *type;
        bool drawn;
    };
    const Case cases[] = {{"VX200", "0B", true}, {"VX300", "0A", true},  {"VX300", "0D", true},
                          {"VX300", "0B", true}, {"VX300", "0C", false}, {"VX300", "", false},
                          {"VX400", "0A", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.type);
        common::Settings_Cache.VXType = QString::fromLatin1(c.model);
        common::Event_Header.Event_Type = QString::fromLatin1(c.type);
        PPLandscape &w = Forms::PPLandscape();
        w.Show(ui::vbModeless);
        if (c.drawn)
            EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
        else
            EXPECT_EQ(inkPixels(w.Picture1->image()), 0);
        w.Unload();
    }
}

// The Abort caption starts as "Abort"; the label is shown while the page is
// drawn, and the progress window is hidden when the preview appears.
TEST_F(LandscapePreviewWindow, ProgressShownWhileDrawingAndHiddenAfter)
{
    KRPProgressBar &progress = Forms::KRPProgressBar();
    progress.Command1->setText(QStringLiteral("Aborting......"));
    QStringList shownLabels;
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } watch;
    watch.onPaint = [&] {
        if (progress.isVisible())
            shownLabels << progress.PGText->text();
    };
    progress.PGText->installEventFilter(&watch);
    Forms::PPLandscape().Show(ui::vbModeless);
    progress.PGText->removeEventFilter(&watch);
    EXPECT_TRUE(shownLabels.contains(QStringLiteral("Preparing landscape preview.....")));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.Command1->text(), texts::LoadResString(1214));
}

TEST_F(LandscapePreviewWindow, AMissingStandardShowsItsMessageOnce)
{
    Forms::PPLandscape().Show(ui::vbModeless); // a good standard: no message
    EXPECT_TRUE(testsupport::messages().empty());
    Forms::PPLandscape().Unload();
    common::Settings_Cache.FreqPlot = QStringLiteral("NO SUCH STANDARD");
    testsupport::answerButton(platform::dialogs::vbOK);
    Forms::PPLandscape().Show(ui::vbModeless);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1327));
    testsupport::clearMessages();
}

TEST_F(LandscapePreviewWindow, FocusMovedAwayUnloadsAndReopeningRedraws)
{
    PPLandscape &w = Forms::PPLandscape();
    w.Show(ui::vbModeless);
    w.Picture1->setFocus();
    QApplication::processEvents();
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    other.setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.Picture1.data(), &out);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(w.isLoaded());
    w.Show(ui::vbModeless);
    ASSERT_TRUE(w.isLoaded());
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
    ui::PictureBox *picture = w.Picture1;
    w.Show(ui::vbModeless); // loaded: only raised
    EXPECT_EQ(w.Picture1, picture);
}

// Colours of the grab by page region (page units 200 x 100 over the picture).
struct Region {
    double left, top, right, bottom;
};

class GrabbedPage {
public:
    explicit GrabbedPage(QImage image) : image_(std::move(image)) {}
    // The pixels of the region near `rgb` (each component within 30).
    int count(const Region &r, QRgb rgb) const
    {
        int n = 0;
        forEach(r, [&](QRgb p) { n += near(p, rgb); });
        return n;
    }
    // The pixels near `rgb` outside every one of `allowed`.
    int countOutside(const std::vector<Region> &allowed, QRgb rgb) const
    {
        int n = 0;
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x) {
                if (!near(image_.pixel(x, y), rgb))
                    continue;
                const double ux = x * 200.0 / image_.width(), uy = y * 100.0 / image_.height();
                bool inside = false;
                for (const Region &r : allowed)
                    inside |= ux >= r.left && ux <= r.right && uy >= r.top && uy <= r.bottom;
                n += !inside;
            }
        return n;
    }

private:
    static bool near(QRgb p, QRgb want)
    {
        return std::abs(qRed(p) - qRed(want)) <= 30 && std::abs(qGreen(p) - qGreen(want)) <= 30 &&
               std::abs(qBlue(p) - qBlue(want)) <= 30;
    }
    template <class F> void forEach(const Region &r, F f) const
    {
        for (int y = int(r.top * image_.height() / 100); y < int(r.bottom * image_.height() / 100);
             ++y)
            for (int x = int(r.left * image_.width() / 200);
                 x < int(r.right * image_.width() / 200); ++x)
                f(image_.pixel(x, y));
    }
    QImage image_;
};

// With colour on: the title dark blue in the top band; the radial trace and
// its chart glyphs blue, the transverse red and the vertical forest green,
// each only in its own band, its table value and the chart; the air trace
// black.
TEST_F(LandscapePreviewWindow, GrabShowsThePageInItsColours)
{
    PPLandscape &w = Forms::PPLandscape();
    w.Show(ui::vbModeless);
    const GrabbedPage page(w.Picture1->grab().toImage());
    if (qEnvironmentVariableIsSet("PREVIEW_GRAB"))
        w.Picture1->grab().save(qEnvironmentVariable("PREVIEW_GRAB"));
    const QRgb darkBlue = qRgb(0, 0, 139), blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0),
               forest = qRgb(34, 139, 34), black = qRgb(0, 0, 0);
    EXPECT_GT(page.count({0, 0, 200, 6}, darkBlue), 50);
    const Region chart{125, 55, 195, 95};
    const Region bands[] = {{6, 55, 99, 65}, {6, 65, 99, 75}, {6, 75, 99, 85}, {6, 85, 99, 95}};
    // The fixture's bursts are short: a few strokes each.
    EXPECT_GT(page.count(bands[0], blue), 20);
    EXPECT_GT(page.count(chart, blue), 3); // the radial glyph
    EXPECT_GT(page.count(bands[1], red), 10);
    EXPECT_GT(page.count(bands[2], forest), 20);
    EXPECT_GT(page.count(bands[3], black), 100);
    // Each colour only in its band (from its first stroke at the band's
    // edge), its table value and the chart.
    const Region table{40, 30, 125, 34};
    EXPECT_EQ(page.countOutside({{4, 54.5, 115, 65.5}, table, chart}, blue), 0);
    EXPECT_EQ(page.countOutside({{4, 64.5, 115, 75.5}, table, chart}, red), 0);
    EXPECT_EQ(page.countOutside({{4, 74.5, 115, 85.5}, table, chart}, forest), 0);
}

// A VX300 waveform event: the progress window shown with text 1364 while
// the page draws and hidden after; with colour on the radial, transverse
// and vertical colours only in their bands, the table values, the legend
// line and the chart; with colour off nothing coloured.
TEST_F(LandscapePreviewWindow, Vx300WaveformPageInItsColours)
{
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    loadVx300Event(fx::makeWaveform({}));
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        PPLandscape &w = Forms::PPLandscape();
        w.Show(ui::vbModeless);
        KRPProgressBar *progress = ui::formIfLoaded<KRPProgressBar>();
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->PGText->text(), QStringLiteral("Preparing landscape preview....."));
        EXPECT_FALSE(progress->isVisible());
        const QImage image = w.Picture1->grab().toImage();
        const GrabbedPage page(image);
        if (qEnvironmentVariableIsSet("PREVIEW_GRAB"))
            image.save(qEnvironmentVariable("PREVIEW_GRAB") + QStringLiteral("wave") +
                       QString::fromLatin1(colour) + QStringLiteral(".png"));
        const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0), forest = qRgb(34, 139, 34);
        const Region chart{124, 54, 196, 96}, table{40, 30, 125, 34};
        const Region bands[] = {{6, 55, 99, 65}, {6, 65, 99, 75}, {6, 75, 99, 85}};
        if (colour[0] == 'Y') {
            EXPECT_GT(page.count(bands[0], blue), 20);
            EXPECT_GT(page.count(bands[1], red), 10);
            EXPECT_GT(page.count(bands[2], forest), 20);
            EXPECT_GT(page.count(chart, blue), 3);
            EXPECT_EQ(page.countOutside({{4, 54.5, 115, 65.5}, table, chart}, blue), 0);
            EXPECT_EQ(page.countOutside({{4, 64.5, 115, 75.5}, table, chart}, red), 0);
            EXPECT_EQ(page.countOutside({{4, 74.5, 115, 85.5}, table, chart}, forest), 0);
        } else {
            int coloured = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
                }
            EXPECT_EQ(coloured, 0);
        }
        w.Unload();
    }
}

// A VX300 bar-graph event: the progress window never shown and hidden after
// the page; the bars black in their bands, a bar above its band cut at the
// band's top, the air band empty while the air is not shown.
TEST_F(LandscapePreviewWindow, Vx300BarPageBlackBarsInTheirBands)
{
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    loadVx300Event(fx::makeBarGraph({}));
    ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0B"));
    for (const char *graphs : {"NSN", "NNN"}) {
        SCOPED_TRACE(graphs);
        common::Settings_Cache.Graphs = QString::fromLatin1(graphs);
        // The first interval above the seismic band at any scale.
        common::Channel_Data.Channel_R[1] = 40 * common::Event_Header.ADC_Counts;
        KRPProgressBar &progress = Forms::KRPProgressBar();
        progress.Show(ui::vbModeless);
        bool shown = false;
        struct ShowWatch : QObject {
            bool *shown = nullptr;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Show)
                    *shown = true;
                return false;
            }
        } watch;
        watch.shown = &shown;
        progress.Hide();
        progress.installEventFilter(&watch);
        PPLandscape &w = Forms::PPLandscape();
        w.Show(ui::vbModeless);
        progress.removeEventFilter(&watch);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(progress.isVisible());
        const QImage image = w.Picture1->grab().toImage();
        if (qEnvironmentVariableIsSet("PREVIEW_GRAB"))
            image.save(qEnvironmentVariable("PREVIEW_GRAB") + QStringLiteral("bar") +
                       QString::fromLatin1(graphs) + QStringLiteral(".png"));
        const GrabbedPage page(image);
        const QRgb black = qRgb(0, 0, 0);
        // The cut bar reaches the band's top; the seismic bars between the
        // band's top and its base, clear of the rules and the guide line.
        EXPECT_GT(page.count({5.5, 55.5, 181, 64.5}, black), 10);
        if (graphs[1] == 'S')
            EXPECT_GT(page.count({5.5, 86, 181, 94.5}, black), 10);
        else
            EXPECT_EQ(page.count({5.5, 86, 181, 94.5}, black), 0);
        w.Unload();
    }
}

} // namespace
