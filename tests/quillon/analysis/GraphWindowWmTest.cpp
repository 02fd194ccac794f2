// The graph window on a real display: it opens maximised, and its picture
// fills the maximised window (the panel line at 0.45 of the picture's
// height); restored by the user, the window is back at its designed size and
// the picture follows it there.
#include "quillon/analysis/TestGraphics.h"

#include "../browse/EventFolderFixture.h"

#include "quillon/analysis/KRPFFT.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/SettingsCache.h"
#include "platform/ui/Twips.h"
#include "support/MaximisedWindow.h"
#include "support/QtTestSupport.h"
#include "texts/Texts.h"

#include <string>

using namespace browsetest;

namespace {

class GraphWindowWm : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        texts::setTableLanguage(texts::Language::English);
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
    return w.picGraph->width() > 0.97 * w.frameRect().width() &&
           w.picGraph->image().size() == w.picGraph->size();
}

std::string sizeSeen(const QWidget &w)
{
    return std::to_string(w.width()) + "x" + std::to_string(w.height()) +
           (w.isMaximized() ? ", maximised" : ", normal");
}

void expectPictureFills(TestGraphics &w)
{
    ASSERT_TRUE(testsupport::waitFor(
        "the graph picture laid out and drawn at the window's size",
        [&w] { return pictureFollowed(w); }, testsupport::windowSystemDeadlineMs,
        [&w] {
            return "picture " + std::to_string(w.picGraph->width()) + " wide in a window " +
                   sizeSeen(w);
        }));
    EXPECT_NEAR(w.picGraph->width(), 0.99 * w.frameRect().width(), 0.02 * w.width());
    EXPECT_GT(w.picGraph->geometry().bottom(), 0.9 * w.height());
    const QImage image = w.picGraph->image();
    EXPECT_EQ(image.size(), w.picGraph->size());
    EXPECT_NEAR(panelLineRow(image), 0.45 * image.height(), 2);
}

// As a user restores a maximised window: a double click on its title bar.
bool restoreByTitleBar(const ui::Form &w)
{
    const QMargins frame = w.frameMargins();
    const QPoint title((w.width() + frame.right() - frame.left()) / 2, -frame.top() / 2);
    return testsupport::pointTo(w, title, {"click", "--repeat", "2", "--delay", "60", "1"})
        .has_value();
}

} // namespace

TEST_F(GraphWindowWm, ThePictureFillsTheMaximisedWindowAndFollowsItBack)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    TestGraphics &w = Forms::TestGraphics();
    w.PassVar = QStringLiteral("Acceleration");
    w.Show(ui::vbModeless);
    ASSERT_TRUE(testsupport::waitForExposed(w));
    ASSERT_TRUE(testsupport::waitForMaximised(w));
    expectPictureFills(w);

    // the inner size the window is designed with, 12885 x 12555 twips
    const QSize designed(ui::toPixelsX(12885), ui::toPixelsY(12555));
    ASSERT_TRUE(restoreByTitleBar(w));
    ASSERT_TRUE(testsupport::waitFor(
        "the graph window restored to its designed size " + std::to_string(designed.width()) + "x" +
            std::to_string(designed.height()),
        [&] { return !w.isMaximized() && w.size() == designed; },
        testsupport::windowSystemDeadlineMs, [&w] { return sizeSeen(w); }));
    expectPictureFills(w);
}
