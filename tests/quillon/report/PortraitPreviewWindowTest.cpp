// The portrait preview window: its caption and geometry, the page it draws
// for the instrument model, and its closing when the picture loses the focus.
#include "quillon/report/PPPortrait.h"
#include "tests/quillon/report/PreviewWindowFixture.h"
#include "quillon/report/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/EventRecord.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// PPPortrait is a shared form reached through Forms::PPPortrait(), so a window left loaded by one
// test would carry its state into the next. The fixture ends each test by unloading it.
class PortraitPreviewWindow : public previewtest::PreviewWindowFixture {
protected:
    void TearDown() override
    {
        // formIfLoaded gives null when the window is not loaded, so a test that has already closed
        // it needs no second Unload. The window goes before the base fixture takes down what lies
        // beneath it.
        if (auto *w = ui::formIfLoaded<PPPortrait>()) w->Unload();
        PreviewWindowFixture::TearDown();
    }
};

TEST_F(PortraitPreviewWindow, CaptionGeometryAndAnEmptyPictureForAnotherModel)
{
    common::Settings_Cache.VXType = QStringLiteral("VX400");
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Caption(), QStringLiteral("Quillon - Portrait Preview"));
    // Sizes are in twips, but a window sits on whole pixels, so each check allows one pixel either
    // way. At 96 dpi a pixel is 15 twips, which makes 11340 by 11295 twips 756 by 753 pixels.
    EXPECT_NEAR(w.ScaleWidth(), 11340, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.ScaleHeight(), 11295, ui::TwipsPerPixelY());
    EXPECT_FALSE(w.windowIcon().isNull());
    ASSERT_TRUE(w.Picture1);
    EXPECT_NEAR(w.Picture1->Left(), 120, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.Picture1->Top(), 120, ui::TwipsPerPixelY());
    EXPECT_NEAR(w.Picture1->Width(), 11055, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.Picture1->Height(), 11055, ui::TwipsPerPixelY());
    EXPECT_TRUE(w.Picture1->AutoRedraw());
    // No event is loaded and the model is not VX200, so the window must still open, with its
    // picture left blank.
    EXPECT_EQ(inkPixels(w.Picture1->image()), 0);
}

TEST_F(PortraitPreviewWindow, Vx200EventDrawsThePageWithTheProgressHiddenAfter)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
    // The progress window may never have been loaded, or may be loaded and hidden; both pass. Only
    // one still showing after the page is drawn fails.
    KRPProgressBar *progress = ui::formIfLoaded<KRPProgressBar>();
    if (progress) {
        EXPECT_FALSE(progress->isVisible());
    }
    w.Picture1->image().save(dir.filePath(QStringLiteral("preview.png")));
    // Setting PREVIEW_GRAB to a file name keeps a copy of the drawn page for looking at; the
    // result of the test does not depend on it.
    if (qEnvironmentVariableIsSet("PREVIEW_GRAB")) w.Picture1->image().save(qEnvironmentVariable("PREVIEW_GRAB"));
}

// Colour on: the title (the top 5 % of the picture) is dark blue; colour
// off: no pixel of the picture is coloured.
TEST_F(PortraitPreviewWindow, GrabShowsTheTitleDarkBlueOnlyWithColourOn)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    // A pixel counts as coloured as soon as its three channels differ, so black, white and the
    // greys of smoothed edges do not count.
    auto coloured = [](QRgb p) { return qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); };
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        PPPortrait &w = Forms::PPPortrait();
        w.Show(ui::vbModeless);
        // grab() renders the widget as it would appear on screen, whereas the other tests read the
        // stored image().
        const QImage grab = w.Picture1->grab().toImage();
        int darkBlueTitle = 0, colouredPixels = 0;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) {
                const QRgb p = grab.pixel(x, y);
                if (coloured(p)) ++colouredPixels;
                // Integer division sets the title band: a picture 737 pixels high gives 36, so
                // rows 0 to 35. Black text fails on blue and white paper fails on red.
                if (y < grab.height() / 20 && qBlue(p) > 100 && qRed(p) < 60 && qGreen(p) < 60) ++darkBlueTitle;
            }
        if (colour[0] == 'Y') EXPECT_GT(darkBlueTitle, 50);
        else EXPECT_EQ(colouredPixels, 0);
        // A window that is still shown keeps its page on a second Show, so without this Unload the
        // "N" pass would look at the picture drawn for "Y".
        w.Unload();
    }
}

TEST_F(PortraitPreviewWindow, FocusMovedAwayUnloadsAndReopeningRedraws)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    w.Picture1->setFocus();
    QApplication::processEvents();
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    other.setFocus();
    // Whether the window system really moves the focus depends on the platform the tests run on,
    // so the event is also sent to the picture directly.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.Picture1.data(), &out);
    // Several passes let work that was queued by the focus event, and work queued by that work,
    // finish before the check.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(w.isLoaded());
    // The reference stays usable after the unload; Show loads the same form again and has to draw
    // the page afresh.
    w.Show(ui::vbModeless);
    ASSERT_TRUE(w.isLoaded());
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
}

// The focus the picture loses as the window unloads does not unload the
// window shown again at once; a second Show of a shown window keeps its page.
TEST_F(PortraitPreviewWindow, AWindowShownAgainAfterUnloadingStays)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    w.activateWindow();
    w.Picture1->setFocus();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // If the picture did not hold the focus here, Unload would take none away and the rest of the
    // test would prove nothing.
    ASSERT_TRUE(w.Picture1->hasFocus());
    w.Unload();
    w.Show(ui::vbModeless);
    // A focus event left over from the unload would arrive in these passes, when the window is
    // already loaded again.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(w.isLoaded());
    // Show on a window already shown must not rebuild it: the picture has to be the same control,
    // with its ink still there.
    ui::PictureBox *picture = w.Picture1;
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Picture1, picture);
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
}

}  // namespace
