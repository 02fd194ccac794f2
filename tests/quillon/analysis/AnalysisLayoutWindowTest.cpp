// The analysis window laid out for the work area as it loads.
#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "../browse/EventFolderFixture.h"

#include "quillon/startup/StartupValues.h"

#include "platform/ui/Twips.h"

#include "tests/quillon/browse/PulsePictures.h"

using namespace browsetest;

namespace {

// Gives each case an event in memory and a fixed pixel size before the window opens, and clears
// the shared work area afterwards.
class AnalysisLayoutWindow : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        // With 15 twips to the pixel the expected positions do not depend on the screen: 18000
        // twips are 1200 pixels.
        ui::setTwipsPerPixelForTests(15, 15);
        const QString file = write(QStringLiteral("12.VXZ"), waveformEvent(), fx::Kind::Vxz);
        EXPECT_EQ(read(file, false), common::ReadOk);
    }
    void TearDown() override
    {
        // The window goes first, while the event folder and the pixel size it was opened with are
        // still in place.
        ui::unload<KRPAnalyzeVX300>();
        startup::Work_Area_Width = 0;
        startup::Work_Area_Height = 0;
        ui::setTwipsPerPixelForTests(0, 0);
        EventFolder::TearDown();
    }
    // The work area must be stored before Show, since the window takes its layout from it while
    // loading.
    static KRPAnalyzeVX300 &openFor(float width, float height)
    {
        startup::Work_Area_Width = width;
        startup::Work_Area_Height = height;
        KRPAnalyzeVX300 &w = Forms::KRPAnalyzeVX300();
        w.Show(ui::vbModeless);
        return w;
    }
};

// Converts with the horizontal scale, yet serves tops and heights too, because SetUp gives both
// axes the same 15 twips.
int px(double twips)
{
    return ui::toPixelsX(twips);
}

} // namespace

TEST_F(AnalysisLayoutWindow, TheWindowFillsTheWorkAreaAndItsControlsFollow)
{
    KRPAnalyzeVX300 &w = openFor(18000, 12000);
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Top(), 0);
    EXPECT_EQ(w.Width(), 18000);
    EXPECT_EQ(w.Height(), 12000);
    EXPECT_EQ(w.FDetail->width(), px(18000));
    EXPECT_EQ(w.Frame4->width(), px(18000 - 6840));
    EXPECT_EQ(w.Comments[3]->width(), px(18000 - 6840 - 300));
    // Lefts in the strip scale with the width: 10320 of 11775 becomes about 15775.8 of 18000
    // twips.
    EXPECT_EQ(w.DD->x(), px(10320.0 / 11775 * 18000));
    EXPECT_EQ(w.AFText->x(), px(8640.0 / 11775 * 18000));
    // Tops in the strip do not scale, so 600 twips stay 40 pixels.
    EXPECT_EQ(w.AFText->y(), px(600));
    const double h = (12000.0 - 3120 - 1065) / 4;
    const std::array<ui::PictureBox *, 4> waves{w.LWave, w.TWave, w.VWave, w.AWave};
    const std::array<ui::PictureBox *, 4> cals{w.LCal, w.TCal, w.VCal, w.ACal};
    // The pictures end inside the frame the window system draws.
    const int frame = w.frameMargins().left() + w.frameMargins().right();
    for (std::size_t i = 0; i < 4; ++i) {
        // Each top is converted from the unrounded sum, so the fractions of h = 1953.75 do not add
        // up to a drift from picture to picture.
        EXPECT_EQ(waves[i]->y(), px(3120 + double(i) * h)) << i;
        EXPECT_EQ(waves[i]->height(), px(h)) << i;
        EXPECT_EQ(waves[i]->width(), px(18000 - 360 - 735) - frame) << i;
        EXPECT_EQ(cals[i]->y(), waves[i]->y()) << i;
        // The trace gives up the frame's width and the pulses move left by as much: 17265 twips
        // are pixel 1151, less the frame.
        EXPECT_EQ(cals[i]->x(), px(360 + 18000 - 360 - 735) - frame) << i;
    }
}

TEST_F(AnalysisLayoutWindow, ATinyWorkAreaLeavesEveryBoxAPixelAtLeast)
{
    // 600 twips are 40 pixels, less than the fixed margins take on either axis, so unclamped sizes
    // would be negative.
    KRPAnalyzeVX300 &w = openFor(600, 600);
    for (QWidget *box :
         std::initializer_list<QWidget *>{w.LWave, w.TWave, w.VWave, w.AWave, w.LCal, w.TCal,
                                          w.VCal, w.ACal, w.Frame4, w.Comments[3], w.FDetail}) {
        EXPECT_GE(box->width(), 1) << box->objectName().toStdString();
        EXPECT_GE(box->height(), 1) << box->objectName().toStdString();
    }
}

// Framed and filling the work area, the window shows each pulse picture
// inside its frame at the designed width, the whole pulse drawn.
TEST_F(AnalysisLayoutWindow, PulsePicturesShowWholeInsideTheFrame)
{
    // The margins are left, top, right and bottom in pixels, so the frame takes 8 from the width.
    // They are set before the window opens so that its layout can allow for them.
    ui::Form::setFrameMarginsForTests(QMargins(4, 30, 4, 4));
    KRPAnalyzeVX300 &w = openFor(24000, 15000);
    expectPulsesShowWhole(w, {w.LCal, w.TCal, w.VCal, w.ACal}, 735);
    // The margins are static and outlive this window, so they are cleared for the cases that
    // follow.
    ui::Form::setFrameMarginsForTests(std::nullopt);
}
