// The VX300 browser's part in the start-up: its folder from the settings
// cache and the window state and geometry it stores when it closes.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/link/KRPPresentVX300Data.h"
#include "common/Texts.h"
#include "quillon/startup/WindowPlacement.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"

#include "tests/support/QtTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>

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
    const QString north = platform::fs::Paths::fromWindows(QStringLiteral("C:\\Blasts\\North"));
    ASSERT_TRUE(QDir().mkpath(north));
    QFile(north + QStringLiteral("/00012.vxz")).open(QIODevice::WriteOnly);
    common::Settings_Cache.Folder = QStringLiteral("C:\\Blasts\\North");
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    EXPECT_EQ(w.lstfolders->Path(), north);
    EXPECT_EQ(w.lstdrives->Drive(), QStringLiteral("c:"));
    w.lstfiles->setPattern(QStringLiteral("*.VXZ;*.VX4"));
    ASSERT_EQ(w.lstfiles->ListCount(), 1);
    EXPECT_EQ(w.lstfiles->List(0), QStringLiteral("00012.vxz"));
    w.Unload();
    common::Settings_Cache.Folder.clear();  // no folder: the lists show their start folder
    Forms::KRPPresentVX300();
    EXPECT_EQ(w.lstfolders->Path(), QDir::cleanPath(QDir::currentPath()));
}

// The contact command opens the download window with its indicator yellow;
// the download window's activation then opens the configured port, and a port
// that cannot be opened is reported and shown red.
TEST_F(KRPPresentVX300Test, ContactCommandOpensTheDownloadWindow)
{
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                    QStringLiteral("COM1"),
                                    qEnvironmentVariable("QUILLON_TEST_SANDBOX") + "/no-such-port");
    common::Settings_Cache.comType = QStringLiteral("Serial");
    common::Settings_Cache.comPort = QStringLiteral("1");
    common::Settings_Cache.comSpeed = QStringLiteral("38400");
    common::Abort_Flag = QStringLiteral("Yes");
    testsupport::answerButton(ui::vbOK);

    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    QAction *contact = w.Toolbar1->findChild<QAction *>(QStringLiteral("Toolbar1_Button10"));
    ASSERT_NE(contact, nullptr);
    contact->trigger();

    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    auto &download = Forms::KRPPresentVX300Data();
    EXPECT_TRUE(download.Visible());
    EXPECT_EQ(ui::backColor(download.text5), 255);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, common::LoadResString(1303));
}

} // namespace
