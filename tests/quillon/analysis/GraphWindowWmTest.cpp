// The graph window on a real display: it opens maximised, and its picture
// fills the maximised window (the panel line at 0.45 of the picture's
// height), and follows it back to the restored size.
#include "quillon/analysis/TestGraphics.h"

#include "../browse/EventFolderFixture.h"

#include "quillon/analysis/KRPFFT.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/ui/Screen.h"
#include "support/QtTestSupport.h"

#include <QtTest/QTest>

using namespace browsetest;

namespace {

class GraphWindowWm : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        common::setTableLanguage(common::Language::English);
        common::Settings_Cache.VXType = QStringLiteral("VX300");
        const QString path = write(QStringLiteral("12.VXZ"), waveformEvent(), fx::Kind::Vxz);
        ASSERT_EQ(read(path, false), common::ReadOk);
    }
    void TearDown() override
    {
        ui::unload<TestGraphics>();
        ui::unload<KRPFFT>();
        ui::unload<KRPProgressBar>();
        EventFolder::TearDown();
    }
};

// The row of the picture's solid line across its whole width, between the
// panels; -1 without one.
int panelLineRow(const QImage &image)
{
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y) {
        int black = 0;
        for (int x = 0; x < image.width(); ++x)
            black += image.pixel(x, y) == qRgb(0, 0, 0);
        if (black > image.width() * 9 / 10)
            return y;
    }
    return -1;
}

// Once the window's layout and drawing at its new size have come (later on
// a loaded machine), the picture covers the window and holds its drawing.
bool pictureFollowed(TestGraphics &w)
{
    return w.picGraph->width() > 0.97 * w.frameGeometry().width() &&
           w.picGraph->image().size() == w.picGraph->size();
}

void expectPictureFills(TestGraphics &w)
{
    (void)QTest::qWaitFor([&w] { return pictureFollowed(w); }, 3000);
    EXPECT_NEAR(w.picGraph->width(), 0.99 * w.frameGeometry().width(), 0.02 * w.width());
    EXPECT_GT(w.picGraph->geometry().bottom(), 0.9 * w.height());
    const QImage image = w.picGraph->image();
    EXPECT_EQ(image.size(), w.picGraph->size());
    EXPECT_NEAR(panelLineRow(image), 0.45 * image.height(), 2);
}

} // namespace

TEST_F(GraphWindowWm, ThePictureFillsTheMaximisedWindowAndFollowsItBack)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    TestGraphics &w = Forms::TestGraphics();
    w.PassVar = QStringLiteral("Acceleration");
    w.Show(ui::vbModeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    // maximised by the window manager: the frame spans the free area (the
    // state alone is set when asked, before the window manager has acted)
    const QRect area = ui::availableAreaFor(w.frameGeometry());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.isMaximized() && w.frameGeometry().width() >= area.width() - 2; }, 5000));
    QTest::qWait(300);
    const QSize maximised = w.size();
    expectPictureFills(w);

    w.setVbWindowState(ui::vbNormal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMaximized() && w.size() != maximised; }, 5000));
    QTest::qWait(300);
    expectPictureFills(w);
}
