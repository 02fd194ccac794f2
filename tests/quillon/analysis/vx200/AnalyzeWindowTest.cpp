// The VX200 analysis window on a generated event: the load, the cursor lines
// in invert mode on the pictures' pixels, the drag into five levels with the
// indicator, the buttons, and the weighting, filter and A-weighting drawn in
// red with their texts; the commands without an event.

#include "quillon/analysis/KRPAnalyzeVX200.h"

#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/StartupValues.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "platform/draw/Color.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Screen.h"
#include "support/CaseSandbox.h"
#include "support/DialogCheck.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

namespace fx = vxfile::fixture;
constexpr draw::Color Red = 255;

class AnalyzeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        settingstest::useCaseRoot(QStringLiteral("analyze-"));
        texts::setTableLanguage(texts::Language::English);
        startup::Work_Area_Width = 19200;
        startup::Work_Area_Height = 11520;
        common::Settings_Cache.Units = QStringLiteral("IN");
        common::Unit_Factors.Vel_Factor = 1;
    }
    void TearDown() override { ui::unload<KRPAnalyzeVX200>(); }

    void loadEvent(const fx::Vx200Event &event = fx::numberedVx200Event(5))
    {
        const QString folder = platform::fs::Paths::root();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/E5.VXB");
        const fx::Bytes b = fx::vx200Record(event);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
        f.close();
        common::Current_File = path;
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX200_Event(), 0);
        ASSERT_FALSE(common::Receive_Buffer.isEmpty());
    }
    KRPAnalyzeVX200 &open()
    {
        KRPAnalyzeVX200 &w = Forms::KRPAnalyzeVX200();
        w.Show();
        return w;
    }
};

// A column of the picture is dark where a cursor line stands (near the top, away from the trace).
bool lineAt(const ui::PictureBox &p, double x)
{
    const draw::Color c = p.Point(x, 20);
    return c != -1 && (c & 0xFF) < 128;
}

TEST_F(AnalyzeWindow, LoadShowsTheEventAndStartsTheZoom)
{
    loadEvent();
    KRPAnalyzeVX200 &w = open();
    EXPECT_TRUE(w.Caption().contains(common::Event_Header.Event_Number));
    EXPECT_EQ(w.ZoomLNum->text(), QStringLiteral("0"));
    EXPECT_EQ(w.ZoomRNum->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.ZoomPercent->text().isEmpty());
    EXPECT_EQ(common::Zoom_Table[0][1], common::recordSamples());
    EXPECT_NEAR(w.LWave->Height(), 1833.75, 15);
    EXPECT_FALSE(w.LFText->isVisible());
}

// Each toolbar button shows its caption whole: as tall as the caption needs,
// inside the toolbar, and no control of the window lies over it.
TEST_F(AnalyzeWindow, TheToolbarButtonsAreUncovered)
{
    loadEvent();
    KRPAnalyzeVX200 &w = open();
    QWidget *area = w.Toolbar1->parentWidget();
    for (QAction *a : w.Toolbar1->actions()) {
        QWidget *b = w.Toolbar1->widgetForAction(a);
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(a->text().toStdString());
        const QRect inToolbar(b->mapTo(w.Toolbar1, QPoint()), b->size());
        EXPECT_TRUE(w.Toolbar1->rect().contains(inToolbar));
        EXPECT_GE(b->height(), b->sizeHint().height()); // tall enough for its caption
        const QRect inArea(b->mapTo(area, QPoint()), b->size());
        for (const QPoint &p :
             {inArea.topLeft(), inArea.bottomLeft(), inArea.center(), inArea.bottomRight()})
            EXPECT_EQ(area->childAt(p), b) << "at " << p.x() << "," << p.y();
    }
}

// The charge and distance in the printed pages' forms ("Wgt. Per Delay:
// 125.5 lb", "Distance: 350.00 ft"); an empty field reads as 0: the panel
// shows "N/A", as the printed page does, never a bare unit.
TEST_F(AnalyzeWindow, AnEmptyChargeOrDistanceShowsNotGiven)
{
    const struct {
        const char *weight, *distance, *charge, *blast;
    } cases[] = {{"", "350 ft", "N/A", "350.00 ft"},
                 {"125.5", "", "125.5 lb", "N/A"},
                 {"0", "0", "N/A", "N/A"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weight);
        fx::Vx200Event e = fx::numberedVx200Event(5);
        e.weight = c.weight;
        e.distance = c.distance;
        loadEvent(e);
        KRPAnalyzeVX200 &w = open();
        EXPECT_EQ(w.MCharge->text(), QString::fromLatin1(c.charge));
        EXPECT_EQ(w.DBlast->text(), QString::fromLatin1(c.blast));
        ui::unload<KRPAnalyzeVX200>();
    }
}

TEST_F(AnalyzeWindow, CursorLinesInvertAndTheDragZooms)
{
    loadEvent();
    KRPAnalyzeVX200 &w = open();
    ASSERT_FALSE(lineAt(*w.LWave, 300));
    w.Wave_MouseDown(300);
    EXPECT_EQ(ui::mousePointer(&w), ui::vbSizeNS);
    w.Wave_MouseMove(500);
    EXPECT_TRUE(lineAt(*w.LWave, 300) && lineAt(*w.LWave, 500));
    EXPECT_TRUE(lineAt(*w.AWave, 300) && lineAt(*w.AWave, 500));
    w.Wave_MouseMove(700);
    EXPECT_TRUE(lineAt(*w.TWave, 300) && lineAt(*w.TWave, 700));
    EXPECT_FALSE(lineAt(*w.TWave, 500));
    w.Wave_MouseMove(300);
    EXPECT_FALSE(lineAt(*w.VWave, 300) || lineAt(*w.VWave, 700));

    w.Wave_MouseUp(3000);
    EXPECT_EQ(ui::mousePointer(&w), ui::vbArrow);
    EXPECT_EQ(common::Zoom_Level, 1);
    EXPECT_EQ(w.ZoomLNum->text(), QStringLiteral("1"));
    EXPECT_EQ(w.ZoomRNum->text(), QStringLiteral("4"));
    EXPECT_EQ(w.ZoomClear->BackColor(), draw::RGB(255, 255, 0));
    EXPECT_FALSE(lineAt(*w.LWave, 300));
    // On screen: the yellow indicator and the zoomed traces about each zero line.
    const QImage shot = w.grab().toImage();
    const QPoint indicator = w.ZoomClear->mapTo(&w, w.ZoomClear->rect().center());
    EXPECT_EQ(shot.pixelColor(indicator), QColor(255, 255, 0));
    for (ui::PictureBox *p : {w.LWave.data(), w.AWave.data()}) {
        int dark = 0;
        const QPoint top = p->mapTo(&w, QPoint(0, 0));
        for (int x = 0; x < p->width(); ++x)
            for (int dy = -4; dy <= 4; ++dy)
                dark += qGray(shot.pixel(top + QPoint(x, p->height() / 2 + dy))) < 100;
        EXPECT_GT(dark, p->width() / 2) << p->objectName().toStdString();
    }
    for (int i = 2; i <= 5; ++i) {
        w.Wave_MouseDown(1000);
        w.Wave_MouseUp(9000);
    }
    EXPECT_EQ(common::Zoom_Level, 5);
    EXPECT_EQ(w.ZoomClear->BackColor(), draw::RGB(255, 0, 0));
    w.Wave_MouseDown(300);
    w.Wave_MouseMove(600);
    EXPECT_FALSE(lineAt(*w.LWave, 600)); // no cursors at the deepest level

    w.ZoomRight_Click(); // 5 wraps to 0
    EXPECT_EQ(common::Zoom_Level, 0);
    EXPECT_TRUE(w.ZoomPercent->text().endsWith(QLatin1Char('%')));
    w.ZoomClear_Click();
    EXPECT_EQ(w.ZoomClear->BackColor(), draw::RGB(224, 224, 224));
    EXPECT_EQ(w.ZoomPercent->text(), QStringLiteral("100.%"));
    EXPECT_EQ(common::Zoom_Table[1][1], 0);
}

bool hasRed(const ui::PictureBox &p)
{
    for (double x = 0; x < p.ScaleWidth(); x += 15)
        for (double y = 0; y < p.ScaleHeight(); y += 15)
            if (p.Point(x, y) == Red)
                return true;
    return false;
}

TEST_F(AnalyzeWindow, WeightingFilterAndAWeightingDrawRed)
{
    loadEvent();
    KRPAnalyzeVX200 &w = open();
    w.Graph_Ponderation();
    EXPECT_TRUE(hasRed(*w.LWave));
    EXPECT_FALSE(hasRed(*w.AWave));
    EXPECT_TRUE(w.LFText->isVisible());
    EXPECT_TRUE(w.LFText->text().endsWith(QStringLiteral(" in/s")));
    EXPECT_EQ(w.LWave->ForeColor(), 0);

    w.ZoomClear_Click();
    EXPECT_FALSE(hasRed(*w.LWave));
    EXPECT_FALSE(w.LFText->isVisible());
    startup::Filter_Settings = {1, 20, QStringLiteral("Low Pass"), 2};
    int advanced = 1;
    w.FilterWave(advanced);
    EXPECT_EQ(advanced, 1);
    EXPECT_TRUE(hasRed(*w.TWave));

    w.Graph_AWeighting2();
    EXPECT_TRUE(hasRed(*w.AWave));
    EXPECT_TRUE(w.AFText->isVisible());
    EXPECT_TRUE(w.AFText->text() == QStringLiteral("N/A") ||
                w.AFText->text().contains(QStringLiteral(" dBA (")));
    EXPECT_TRUE(common::Event_Header.Air_A_Weighted);
}

TEST_F(AnalyzeWindow, WithoutAnEvent)
{
    common::Clear_Event_Data();
    KRPAnalyzeVX200 &w = open();
    w.Toolbar1_ButtonClick(3); // silent
    testsupport::answerButton(platform::dialogs::vbOK);
    w.AVF_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("There is no *valid* event showing!"));
    EXPECT_EQ(testsupport::messages()[0].title, texts::LoadResString(1285));
    w.AVP_Click(); // nothing
    // A drag adds no level.
    w.Wave_MouseDown(100);
    w.Wave_MouseUp(900);
    EXPECT_EQ(common::Zoom_Level, 0);
    EXPECT_EQ(ui::mousePointer(&w), ui::vbArrow);
}

} // namespace

// A peak above the largest fixed magnification leaves the record's own
// magnification at 0 and the pictures at the automatic one: the zoomed view
// draws its traces and full-scale labels at that magnification, as the full
// view does (not flat under ".00").
TEST_F(AnalyzeWindow, TheZoomedViewKeepsTheFullViewsMagnification)
{
    fx::Vx200Event event = fx::numberedVx200Event(5);
    event.peakR = 9.5;
    loadEvent(event);
    ASSERT_EQ(common::Event_Header.Seismic_Plot_Scale, 0);
    KRPAnalyzeVX200 &w = open();
    const QPoint origin = w.FormSurface->mapFrom(&w, w.LWave->mapTo(&w, QPoint(0, 0)));
    const QRect labels(0, origin.y(), origin.x(), 3 * w.LWave->height());
    // The labels' ink over the margin's own colour (the zoomed view clears
    // the margin in the menu colour first): ".00" for "8.00" has a third less.
    auto ink = [&] {
        const QImage image = w.FormSurface->image().copy(labels);
        const int background = qGray(image.pixel(0, image.height() - 1));
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += std::max(0, background - qGray(image.pixel(x, y)));
        return sum;
    };
    const double fullView = ink();
    ASSERT_GT(fullView, 0);
    auto offZeroLine = [&] {
        const QImage trace = w.LWave->image();
        int dark = 0;
        // Above the second ticks (from 0.7 of the height) and right of the letter.
        for (int y = 0; y < int(0.65 * trace.height()); ++y)
            for (int x = 30; x < trace.width(); ++x)
                dark += std::abs(y - trace.height() / 2) > 3 && qGray(trace.pixel(x, y)) < 100;
        return dark;
    };
    ASSERT_GT(offZeroLine(), 0);
    w.Wave_MouseDown(1);
    w.Wave_MouseUp(w.LWave->ScaleWidth() - 1);
    ASSERT_EQ(common::Zoom_Level, 1);
    EXPECT_NEAR(ink(), fullView, 0.1 * fullView);
    EXPECT_GT(offZeroLine(), 0);
}
