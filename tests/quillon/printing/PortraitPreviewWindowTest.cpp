// The portrait preview window: its caption and geometry, the page it draws
// for the instrument model, and its closing when the picture loses the focus.
#include "quillon/printing/PPPortrait.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"
#include "tests/quillon/printing/PreviewWindowFixture.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PortraitPreviewWindow : public previewtest::PreviewWindowFixture {
protected:
    void TearDown() override
    {
        if (auto *w = ui::formIfLoaded<PPPortrait>())
            w->Unload();
        PreviewWindowFixture::TearDown();
    }
};

TEST_F(PortraitPreviewWindow, CaptionGeometryAndAnEmptyPictureForAnotherModel)
{
    common::Settings_Cache.VXType = QStringLiteral("VX400");
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Caption(), QStringLiteral("Quillon - Portrait Preview"));
    EXPECT_NEAR(w.ScaleWidth(), 11340, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.ScaleHeight(), 11295, ui::TwipsPerPixelY());
    EXPECT_FALSE(w.windowIcon().isNull());
    ASSERT_TRUE(w.Picture1);
    EXPECT_NEAR(w.Picture1->Left(), 120, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.Picture1->Top(), 120, ui::TwipsPerPixelY());
    EXPECT_NEAR(w.Picture1->Width(), 11055, ui::TwipsPerPixelX());
    EXPECT_NEAR(w.Picture1->Height(), 11055, ui::TwipsPerPixelY());
    EXPECT_TRUE(w.Picture1->AutoRedraw());
    EXPECT_EQ(inkPixels(w.Picture1->image()), 0);
}

TEST_F(PortraitPreviewWindow, CaptionInTheUsersLanguage)
{
    texts::setTableLanguage(texts::Language::German);
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Caption(), QStringLiteral("Quillon - Hochformat-Vorschau"));
    texts::setTableLanguage(texts::Language::English);
}

TEST_F(PortraitPreviewWindow, Vx200EventDrawsThePageWithTheProgressHiddenAfter)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
    KRPProgressBar *progress = ui::formIfLoaded<KRPProgressBar>();
    if (progress) {
        EXPECT_FALSE(progress->isVisible());
    }
    w.Picture1->image().save(dir.filePath(QStringLiteral("preview.png")));
    if (qEnvironmentVariableIsSet("PREVIEW_GRAB"))
        w.Picture1->image().save(qEnvironmentVariable("PREVIEW_GRAB"));
}

// Colour on: the title (the top 5 % of the picture) is dark blue; colour
// off: no pixel of the picture is coloured but the vector-sum mark on the
// traces, lime green whatever the colour flag (y 4250 to 4350 of 14190).
TEST_F(PortraitPreviewWindow, GrabShowsTheTitleDarkBlueOnlyWithColourOn)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    auto coloured = [](QRgb p) { return qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); };
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        PPPortrait &w = Forms::PPPortrait();
        w.Show(ui::vbModeless);
        const QImage grab = w.Picture1->grab().toImage();
        int darkBlueTitle = 0, colouredPixels = 0;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) {
                const QRgb p = grab.pixel(x, y);
                const bool mark = y >= grab.height() * 4200 / 14190 &&
                                  y <= grab.height() * 4400 / 14190 && qGreen(p) > qRed(p) &&
                                  qGreen(p) > qBlue(p);
                if (coloured(p) && !mark)
                    ++colouredPixels;
                if (y < grab.height() / 20 && qBlue(p) > 100 && qRed(p) < 60 && qGreen(p) < 60)
                    ++darkBlueTitle;
            }
        if (colour[0] == 'Y')
            EXPECT_GT(darkBlueTitle, 50);
        else
            EXPECT_EQ(colouredPixels, 0);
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
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.Picture1.data(), &out);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(w.isLoaded());
    w.Show(ui::vbModeless);
    ASSERT_TRUE(w.isLoaded());
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
}

// The focus taken by another program, or given to a window of the program
// hidden again (as the window system tells of it, late, for the progress
// window the page's drawing showed), keeps the window and its page: the
// control the focus comes to next decides. The picture again keeps the
// window; another shown window of the program unloads it.
TEST_F(PortraitPreviewWindow, FocusLeavingForNoShownWindowWaitsForTheNextControl)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    loadVx200Event();
    QWidget gone;
    auto *button = new QPushButton(&gone);
    gone.show();
    button->setFocus();
    gone.hide();
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    for (QWidget *to : {static_cast<QWidget *>(nullptr), &gone}) {
        SCOPED_TRACE(to ? "a hidden window" : "another program");
        QApplication::setActiveWindow(&w);
        w.Picture1->setFocus();
        ASSERT_TRUE(w.Picture1->hasFocus());
        QApplication::setActiveWindow(to);
        ASSERT_FALSE(w.Picture1->hasFocus());
        settle();
        ASSERT_TRUE(w.isLoaded());
        QApplication::setActiveWindow(&w); // the focus comes back with the window
        settle();
        ASSERT_TRUE(w.isLoaded());
        EXPECT_TRUE(w.Picture1->hasFocus());
        EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
    }
    QApplication::setActiveWindow(nullptr);
    settle();
    QApplication::setActiveWindow(&other); // back in the program, at another window
    other.setFocus();
    settle();
    EXPECT_FALSE(w.isLoaded());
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
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(w.Picture1->hasFocus());
    w.Unload();
    w.Show(ui::vbModeless);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(w.isLoaded());
    ui::PictureBox *picture = w.Picture1;
    w.Show(ui::vbModeless);
    EXPECT_EQ(w.Picture1, picture);
    EXPECT_GT(inkPixels(w.Picture1->image()), 1000);
}

// A VX300 waveform event: the progress window shown with its label and
// hidden after; colour on, the title dark blue, the radial trace blue in its
// band and the vertical green in its band; colour off, nothing coloured.
TEST_F(PortraitPreviewWindow, Vx300EventDrawsItsWaveformPageInItsColours)
{
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    loadVx300Event(fx::makeWaveform({}));
    auto coloured = [](QRgb p) { return qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); };
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        PPPortrait &w = Forms::PPPortrait();
        w.Show(ui::vbModeless);
        KRPProgressBar *progress = ui::formIfLoaded<KRPProgressBar>();
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->PGText->text(), QStringLiteral("Preparing portrait preview....."));
        EXPECT_FALSE(progress->isVisible());
        const QImage grab = w.Picture1->grab().toImage();
        const int h = grab.height();
        // The bands on the trace scale: radial 4700 to 5900, vertical 7100 to 8300 of 14190.
        auto inBand = [h](int y, double top) {
            return y > h * top / 14190 && y < h * (top + 1200) / 14190;
        };
        int darkBlueTitle = 0, colouredPixels = 0, blueInRadial = 0, greenInVertical = 0,
            blueOutside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < grab.width() * 10125 / 12000; ++x) {
                const QRgb p = grab.pixel(x, y);
                if (coloured(p))
                    ++colouredPixels;
                const bool blue = qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
                const bool green = qGreen(p) > 100 && qRed(p) < 80 && qBlue(p) < 80;
                if (y < h / 20 && qBlue(p) > 100 && qRed(p) < 60 && qGreen(p) < 60)
                    ++darkBlueTitle;
                if (blue && inBand(y, 4700))
                    ++blueInRadial;
                if (blue && y > h * 0.3 && y < h * 0.7 && !inBand(y, 4700))
                    ++blueOutside;
                if (green && inBand(y, 7100))
                    ++greenInVertical;
            }
        if (colour[0] == 'Y') {
            EXPECT_GT(darkBlueTitle, 50);
            EXPECT_GT(blueInRadial, 50);
            EXPECT_GT(greenInVertical, 50);
            EXPECT_EQ(blueOutside, 0);
        } else {
            EXPECT_EQ(colouredPixels, 0);
        }
        if (qEnvironmentVariableIsSet("PREVIEW_GRAB"))
            grab.save(qEnvironmentVariable("PREVIEW_GRAB") + QString::fromLatin1(colour) +
                      QStringLiteral(".png"));
        w.Unload();
    }
}

} // namespace

namespace {

// A VX300 bar-graph event: the page drawn without the progress window, its
// bars black in their columns (the air column only with the air shown).
TEST_F(PortraitPreviewWindow, Vx300BarEventDrawsItsBarPageWithoutTheProgressWindow)
{
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    common::Settings_Cache.Color = QStringLiteral("Y");
    loadVx300Event(fx::makeBarGraph({}));
    ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0B"));
    for (const char *graphs : {"NSN", "NNN"}) {
        SCOPED_TRACE(graphs);
        common::Settings_Cache.Graphs = QString::fromLatin1(graphs);
        if (auto *progress = ui::formIfLoaded<KRPProgressBar>())
            progress->Hide();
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
        KRPProgressBar &progress = Forms::KRPProgressBar();
        progress.installEventFilter(&watch);
        PPPortrait &w = Forms::PPPortrait();
        w.Show(ui::vbModeless);
        progress.removeEventFilter(&watch);
        EXPECT_FALSE(shown);
        const QImage grab = w.Picture1->grab().toImage();
        // Bars between y 30 and 97: seismic from x 1 to 49, air from 51 to 99.
        auto blackIn = [&grab](double x1, double x2) {
            int n = 0;
            for (int y = int(grab.height() * 0.305); y < int(grab.height() * 0.965); ++y)
                for (int x = int(grab.width() * x1 / 100); x < int(grab.width() * x2 / 100); ++x)
                    n += qGray(grab.pixel(x, y)) < 60;
            return n;
        };
        EXPECT_GT(blackIn(1.5, 24), 100);
        if (graphs[1] == 'S')
            EXPECT_GT(blackIn(51.5, 74), 20);
        else
            EXPECT_EQ(blackIn(51.5, 74), 0);
        if (qEnvironmentVariableIsSet("PREVIEW_GRAB"))
            grab.save(qEnvironmentVariable("PREVIEW_GRAB") + QStringLiteral("portraitbar") +
                      QString::fromLatin1(graphs) + QStringLiteral(".png"));
        w.Unload();
    }
}

} // namespace
