// The files the suite ships, found from the folder of the program's binary: beside it in
// the build folder, in the install layout's folders (given by the build as
// QUILLON_TEST_BINDIR, _DATADIR and _HELPERDIR, relative to the prefix) once installed.
#include "CoreTestSupport.h"

#include "platform/fs/ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::fs::Shipped;
using platform::fs::shippedFileOf;

namespace {

// A prefix with the install layout's folders, files put where each case says.
class ShippedFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(bin())); }

    QString under(const char *relative) const
    {
        return QDir::cleanPath(prefix_->path() + QLatin1Char('/') + QLatin1String(relative));
    }
    QString bin() const { return under(QUILLON_TEST_BINDIR); }
    QString data(const QString &name) const { return under(QUILLON_TEST_DATADIR) + '/' + name; }
    QString helper(const QString &name) const { return under(QUILLON_TEST_HELPERDIR) + '/' + name; }
    QString beside(const QString &name) const { return bin() + '/' + name; }

    static void put(const QString &path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<QTemporaryDir> prefix_ = coretest::tempDir();
};

TEST_F(ShippedFiles, TheInstalledProgramFindsItsDataAndHelpersInTheSuitesFolders)
{
    put(data("ding.wav"));
    put(helper("marrowby-ftp"));
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Data, "ding.wav"), data("ding.wav"));
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Helper, "marrowby-ftp"), helper("marrowby-ftp"));
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Helper, "ding.wav"), beside("ding.wav"))
        << "data is not looked for among the helpers";
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Data, "marrowby-ftp"), beside("marrowby-ftp"))
        << "nor helpers among the data";
}

TEST_F(ShippedFiles, TheBuildFolderKeepsThemBesideTheProgram)
{
    put(beside("ding.wav"));
    put(data("ding.wav"));
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Data, "ding.wav"), beside("ding.wav"));

    ASSERT_TRUE(QDir().mkpath(beside("marrowby-ftp")));
    put(helper("marrowby-ftp"));
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Helper, "marrowby-ftp"), helper("marrowby-ftp"))
        << "a folder of that name beside the program is no file";
}

TEST_F(ShippedFiles, AFileFoundNowhereIsNamedBesideTheProgram)
{
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Data, "ding.wav"), beside("ding.wav"));
    EXPECT_EQ(shippedFileOf(bin(), Shipped::Helper, "marrowby-ftp"), beside("marrowby-ftp"));
}

} // namespace
