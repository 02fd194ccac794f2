// The VX300 browser's part in the start-up: its folder from the settings
// cache and the window state and geometry it stores when it closes.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/startup/WindowPlacement.h"

#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Twips.h"

#include "tests/quillon/startup/StartupFixture.h"

namespace {

class KRPPresentVX300Test : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ui::setTwipsPerPixelForTests(15, 15);
    }
    void TearDown() override { ui::setTwipsPerPixelForTests(0, 0); }
};

TEST_F(KRPPresentVX300Test, ClosingStoresStateAndGeometryForTheNextStart)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    w.Move(600, 450, 9000, 6000);
    w.close();  // the user closes the window
    EXPECT_FALSE(w.isLoaded());
    const startup::WindowPlacement p = startup::readWindowPlacement();
    EXPECT_EQ(p.state, ui::vbNormal);
    EXPECT_EQ(p.left, 600);
    EXPECT_EQ(p.top, 450);
    EXPECT_EQ(p.width, 9000);
    EXPECT_EQ(p.height, 6000);
}

TEST_F(KRPPresentVX300Test, MaximisedWindowStoresItsStateAndItsNormalPlace)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    w.Move(300, 300, 7500, 4500);
    w.setVbWindowState(ui::vbMaximized);
    w.Unload();
    const startup::WindowPlacement p = startup::readWindowPlacement();
    EXPECT_EQ(p.state, ui::vbMaximized);
    EXPECT_EQ(p.width, 7500);
    EXPECT_EQ(p.height, 4500);
}

TEST_F(KRPPresentVX300Test, LoadingMovesTheListsToTheCachedFolder)
{
    common::Settings_Cache.Folder = QStringLiteral("C:\\Blasts\\North");
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    EXPECT_EQ(w.lstfoldersPath, platform::fs::Paths::fromWindows(QStringLiteral("C:\\Blasts\\North")));
    w.Unload();
    common::Settings_Cache.Folder.clear();  // no folder: the lists stay where they are
    Forms::KRPPresentVX300();
    EXPECT_EQ(w.lstfoldersPath, platform::fs::Paths::fromWindows(QStringLiteral("C:\\Blasts\\North")));
}

} // namespace
