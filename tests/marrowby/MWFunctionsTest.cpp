// The service's procedure module: the share "SITES" from its setting on the first free
// drive letter, and numbered file names with existence tested without regard to letter
// case.
#include "marrowby/MWFunctions.h"
#include "marrowby/StartupSettings.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace marrowby;
using platform::fs::Paths;

namespace {

// Opening for writing creates the file empty. A failed ASSERT_TRUE here leaves only this helper,
// not the test that called it.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(MWFunctions, TheSitesShareGoesOnTheFirstFreeLetterAndIsReleased)
{
    const QString share = Paths::root() + "/mnt/sites";
    ASSERT_TRUE(QDir().mkpath(share + "/AB1"));
    ASSERT_TRUE(QDir().mkpath(Paths::root() + "/M")); // a drive folder of the root
    // A value left in the variable shows that a call without the setting clears it.
    QString drive = "stale";
    MWFunctions::Map_Sites_Drive(drive);
    EXPECT_EQ(drive, "") << "no SitesShare setting";

    saveStartupSetting(MWFunctions::SitesShareKey, share);
    MWFunctions::Map_Sites_Drive(drive);
    ASSERT_EQ(drive, "N:");
    // The folder on disk is AB1, so the lookup through the mapped drive also ignores letter case.
    EXPECT_EQ(Paths::resolveFolder("N:\\ab1", false), share + "/AB1");
    MWFunctions::Unmap_Sites_Drive(drive);
    EXPECT_EQ(Paths::resolveFolder("N:\\ab1", false), QString());
    // An empty letter is what Map_Sites_Drive gives when it maps nothing, so releasing it must be
    // accepted.
    MWFunctions::Unmap_Sites_Drive(QString());

    saveStartupSetting(MWFunctions::SitesShareKey, "C:\\mnt\\sites"); // a drive-letter form too
    MWFunctions::Map_Sites_Drive(drive);
    EXPECT_EQ(drive, "N:");
    MWFunctions::Unmap_Sites_Drive(drive);
}

TEST(MWFunctions, UniqueFileNamesCountUpAndIgnoreLetterCase)
{
    const QString folder = Paths::root() + "/SMS (old)";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString windowsFolder = "C:\\SMS (old)\\";
    QString name = windowsFolder + "SMSFILE.TXT";
    MWFunctions::Unique_File_Name(name);
    EXPECT_EQ(name, windowsFolder + "SMSFILE.TXT") << "free: unchanged";

    // The files of earlier steps stay, so the taken names add up: by the third step the plain
    // name, (1) and (2) all exist and (3) is the first free one.
    const struct {
        const char *existing; // created before the call
        const char *expected;
    } steps[] = {
        {"smsfile.txt", "SMSFILE(1).TXT"}, // taken in another letter case
        {"SMSFILE(1).TXT", "SMSFILE(2).TXT"},
        {"SMSFILE(2).TXT", "SMSFILE(3).TXT"},
    };
    for (const auto &s : steps) {
        touch(Paths::join(folder, s.existing));
        // The call changes its argument in place, so each step has to start from the plain name
        // again.
        name = windowsFolder + "SMSFILE.TXT";
        MWFunctions::Unique_File_Name(name);
        EXPECT_EQ(name, windowsFolder + s.expected) << s.existing;
    }
    for (int i = 3; i <= 9; ++i)
        touch(Paths::join(folder, QStringLiteral("SMSFILE(%1).TXT").arg(i)));
    // The name already carries a counter: (9) is replaced by (10), not followed by a second pair
    // of parentheses, and the count goes on into two digits.
    name = windowsFolder + "SMSFILE(9).TXT";
    MWFunctions::Unique_File_Name(name);
    EXPECT_EQ(name, windowsFolder + "SMSFILE(10).TXT")
        << "the folder's parentheses are not the counter";
}

} // namespace
