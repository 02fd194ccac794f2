// The VX200 previews on a 1024 x 768 screen under a window manager, in
// English and German: the portrait preview's frame is taller than the
// screen, so the window shrinks to the free area and its scroll bars reach
// the whole page; the landscape preview fits and shows it without them.

#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/PPPortrait.h"
#include "tests/quillon/printing/PreviewWindowFixture.h"

#include "common/Texts.h"
#include "platform/ui/Screen.h"
#include "support/QtTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

bool framed(ui::Form &w)
{
    if (!QTest::qWaitForWindowExposed(&w, 5000))
        return false;
    return QTest::qWaitFor([&w] { return !w.frameMargins().isNull(); }, 3000);
}

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The part of the picture a user can bring into sight: what the viewport
// shows plus what each scroll bar's range reaches, in sheet pixels.
QRect reachable(const QScrollArea &area)
{
    const QSize view = area.viewport()->size();
    return {0, 0, view.width() + area.horizontalScrollBar()->maximum(),
            view.height() + area.verticalScrollBar()->maximum()};
}

class PreviewOnASmallScreen : public previewtest::PreviewWindowFixture {
protected:
    void SetUp() override
    {
        PreviewWindowFixture::SetUp();
        common::Settings_Cache.VXType = QStringLiteral("VX200");
        common::Settings_Cache.Units = QStringLiteral("IN");
    }
    void TearDown() override
    {
        common::setTableLanguage(common::Language::English);
        PreviewWindowFixture::TearDown();
    }

    // Shown, framed and settled: wholly on the free area, and every pixel of
    // its picture within reach; `scrolls` whether it needs its bars for that.
    template <class Preview> void expectWholePageWithinReach(Preview &w, bool scrolls)
    {
        w.Show(ui::vbModeless);
        ASSERT_TRUE(framed(w));
        QTest::qWait(1200); // the window's last look at its frame
        const QRect frame = w.frameGeometry(), free = ui::availableAreaFor(frame);
        EXPECT_TRUE(free.contains(frame))
            << text(frame).toStdString() << " on " << text(free).toStdString();
        auto *area = w.template findChild<QScrollArea *>();
        ASSERT_TRUE(area);
        const QRect picture = w.Picture1->geometry();
        EXPECT_TRUE(reachable(*area).contains(picture))
            << text(picture).toStdString() << " beyond " << text(reachable(*area)).toStdString();
        const bool barsShown =
            area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
        EXPECT_EQ(barsShown, scrolls);
        EXPECT_TRUE(w.Picture1->hasFocus()); // the bars leave it the focus, so the window stays
        w.Unload();
    }
};

TEST_F(PreviewOnASmallScreen, PortraitScrollsAndLandscapeFitsInEachLanguage)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    ASSERT_EQ(ui::Screen::pixelSize(), QSize(1024, 768));
    for (const common::Language l : {common::Language::English, common::Language::German}) {
        SCOPED_TRACE(int(l));
        common::setTableLanguage(l);
        loadVx200Event();
        {
            SCOPED_TRACE("portrait");
            expectWholePageWithinReach(Forms::PPPortrait(), true);
        }
        {
            SCOPED_TRACE("landscape");
            expectWholePageWithinReach(Forms::PPLandscape(), false);
        }
    }
}

} // namespace
