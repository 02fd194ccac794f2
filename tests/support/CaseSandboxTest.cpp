// The cases of a test program run one after another in one process, and each
// gets folders of its own (CaseSandbox.h): nothing one case writes is seen by
// the next, and the folder of a case that passed is gone.

#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

QString earlierCaseFolder; // the first case's folder, for the one after it

QString leftFile()
{
    return platform::fs::Paths::join(platform::fs::Paths::programFolder(),
                                     QStringLiteral("left.txt"));
}

TEST(CaseSandbox, ACaseWritesItsSettingsAndFilesInsideItsOwnFolder)
{
    const QString folder = qEnvironmentVariable("QUILLON_TEST_SANDBOX");
    ASSERT_FALSE(folder.isEmpty());
    for (const char *name : {"XDG_CONFIG_HOME", "QUILLON_ROOT", "QUILLON_HOME"})
        EXPECT_TRUE(qEnvironmentVariable(name).startsWith(folder + QLatin1Char('/'))) << name;
    EXPECT_TRUE(platform::settings::SaveSetting(QStringLiteral("Quillon"),
                                                QStringLiteral("Startup"), QStringLiteral("Left"),
                                                QStringLiteral("1")));
    QSettings qtSettings(QStringLiteral("QtProject"), QStringLiteral("CaseSandbox"));
    qtSettings.setValue(QStringLiteral("left"), 1);
    qtSettings.sync();
    EXPECT_TRUE(qtSettings.fileName().startsWith(folder + QLatin1Char('/')))
        << qtSettings.fileName().toStdString();
    ASSERT_TRUE(QDir().mkpath(platform::fs::Paths::programFolder()));
    QFile file(leftFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    earlierCaseFolder = folder;
}

TEST(CaseSandbox, TheNextCaseFindsNoneOfItAndThePassedCasesFolderIsGone)
{
    if (earlierCaseFolder.isEmpty())
        GTEST_SKIP() << "runs after the case above in the same process";
    EXPECT_NE(qEnvironmentVariable("QUILLON_TEST_SANDBOX").toStdString(),
              earlierCaseFolder.toStdString());
    EXPECT_FALSE(QFileInfo::exists(earlierCaseFolder));
    EXPECT_EQ(platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                             QStringLiteral("Left"), QStringLiteral("none"))
                  .toStdString(),
              "none");
    EXPECT_FALSE(QSettings(QStringLiteral("QtProject"), QStringLiteral("CaseSandbox"))
                     .contains(QStringLiteral("left")));
    EXPECT_FALSE(QFile::exists(leftFile()));
}

} // namespace
