// The VX200 previews on a 1024 x 768 screen under a window manager, in
// English and German: the portrait preview's frame is taller than the
// screen, so the window shrinks to the free area and its scroll bars reach
// the whole page; the landscape preview fits and shows it without them.

#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/PPPortrait.h"
#include "tests/quillon/printing/PreviewWindowFixture.h"

#include "platform/ui/Screen.h"
#include "support/FramedWindow.h"
#include "support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>

namespace {

// The part of the picture a user can bring into sight: what the viewport
// shows plus what each shown scroll bar's range reaches, in sheet pixels.
QRect reachable(const QScrollArea &area)
{
    const auto reach = [](const QScrollBar *bar) { return bar->isVisible() ? bar->maximum() : 0; };
    const QSize view = area.viewport()->size();
    return {0, 0, view.width() + reach(area.horizontalScrollBar()),
            view.height() + reach(area.verticalScrollBar())};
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
        texts::setTableLanguage(texts::Language::English);
        PreviewWindowFixture::TearDown();
    }

    // Shown and framed: wholly on the free area, and every pixel of its
    // picture within reach; `scrolls` whether it needs its bars for that.
    template <class Preview> void expectWholePageWithinReach(Preview &w, bool scrolls)
    {
        w.Show(ui::vbModeless);
        ASSERT_TRUE(testsupport::waitForFramed(w));
        const QPointer<QScrollArea> area = w.template findChild<QScrollArea *>();
        ASSERT_TRUE(area);
        // Once framed the window shrinks to the free area when it is larger,
        // at once or at a later look at its frame; the sheet's area and its
        // bars follow the window's size.
        const auto fitted = [&w, area] {
            return area && testsupport::frameOnTheFreeArea(w) && area->size() == w.size() &&
                   reachable(*area).contains(w.Picture1->geometry());
        };
        EXPECT_TRUE(
            testsupport::waitFor("the preview wholly on the free area, its whole page within reach",
                                 fitted, testsupport::windowSystemDeadlineMs, [&w, area] {
                                     if (!area)
                                         return std::string("the preview unloaded");
                                     using testsupport::geometryText;
                                     return testsupport::frameAndFreeArea(w) + ", sheet's area " +
                                            geometryText(area->geometry()) + ", picture " +
                                            geometryText(w.Picture1->geometry()) + " within " +
                                            geometryText(reachable(*area));
                                 }));
        ASSERT_TRUE(area) << "the preview unloaded";
        const bool barsShown =
            area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
        EXPECT_EQ(barsShown, scrolls);
        // The bars leave the picture the focus, so the window stays.
        EXPECT_TRUE(testsupport::waitFor("the preview active, its picture holding the focus",
                                         [&w] { return w.Picture1 && w.Picture1->hasFocus(); }));
        w.Unload();
    }
};

TEST_F(PreviewOnASmallScreen, PortraitScrollsAndLandscapeFitsInEachLanguage)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    ASSERT_EQ(ui::Screen::pixelSize(), QSize(1024, 768));
    for (const texts::Language l : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(int(l));
        texts::setTableLanguage(l);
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
