// The unique-name rule of event files and the VX200 packed-file save.
#include "common/Downloads.h"
#include "common/LinkBuffers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace common;

namespace {

// An ASSERT here leaves only this helper: a failed open marks the test as failed, but the caller
// goes on.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(UniqueName, TableOfCases)
{
    struct Case {
        const char *folderName;
        std::vector<const char *> existing;
        const char *name;
        const char *expected;
    };
    // The lowest free number above the name's own is taken: with (1) and (3) present the result is
    // (2). A number already in the name is replaced, not added to, and counts as a number: A(9)
    // with A(10) present gives A(11). Brackets and dots in the folder's name must not be mistaken
    // for a suffix or an extension.
    const Case cases[] = {
        {"plain", {}, "00012.VXZ", "00012.VXZ"},
        {"plain", {"00012.VXZ"}, "00012.VXZ", "00012(1).VXZ"},
        {"plain", {"00012.VXZ", "00012(1).VXZ"}, "00012.VXZ", "00012(2).VXZ"},
        {"plain", {"00012.VXZ", "00012(1).VXZ", "00012(3).VXZ"}, "00012.VXZ", "00012(2).VXZ"},
        {"plain", {"A(1).VXB"}, "A(1).VXB", "A(2).VXB"},
        {"plain", {"A(9).VXB", "A(10).VXB"}, "A(9).VXB", "A(11).VXB"},
        {"Site (2)", {"00012.VXZ"}, "00012.VXZ", "00012(1).VXZ"},
        {"Site (2)", {"00012.VXZ", "00012(1).VXZ"}, "00012.VXZ", "00012(2).VXZ"},
        {"dots.in.name", {"7.VX4"}, "7.VX4", "7(1).VX4"},
        {"a(b).c", {"E1.VXB"}, "E1.VXB", "E1(1).VXB"},
        {"plain", {"noext"}, "noext", "noext(1)"},
    };
    for (const auto &c : cases) {
        // A new folder for each row, so files of one row cannot take names in the next.
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QLatin1Char('/') + QString::fromLatin1(c.folderName);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char *e : c.existing)
            touch(folder + QLatin1Char('/') + QString::fromLatin1(e));
        EXPECT_EQ(uniqueFileName(folder, QString::fromLatin1(c.name)), QLatin1String(c.expected))
            << c.folderName << " / " << c.name;
    }
}

TEST(UniqueName, SaveVxbNeverOverwritesAndDropsTheEcho)
{
    QTemporaryDir tmp;
    // Brackets and a dot in the folder name, to show that only the file name is numbered.
    const QString folder = tmp.path() + QStringLiteral("/Site (1).old");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Save_VXB_Unique takes its data from this shared buffer, so it is set before each call. The
    // first six characters are left out of the file and CR LF is added, so "DEMx01FIRST" is stored
    // as "FIRST\r\n".
    Receive_Buffer = QStringLiteral("DEMx01FIRST");
    const QString first = Save_VXB_Unique(folder, QStringLiteral("E12"));
    Receive_Buffer = QStringLiteral("DEMx01SECOND");
    const QString second = Save_VXB_Unique(folder, QStringLiteral("E12"));
    // Shorter than the six characters dropped: the file is still made and holds just the line end.
    Receive_Buffer = QStringLiteral("abc");
    const QString third = Save_VXB_Unique(folder, QStringLiteral("E12"));
    EXPECT_TRUE(first.endsWith(QLatin1String("/E12.VXB")));
    EXPECT_TRUE(second.endsWith(QLatin1String("/E12(1).VXB")));
    EXPECT_TRUE(third.endsWith(QLatin1String("/E12(2).VXB")));
    // Read back after all three saves, so a later save that wrote over an earlier file would show.
    QFile a(first), b(second), c(third);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) &&
                c.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("FIRST\r\n"));
    EXPECT_EQ(b.readAll(), QByteArray("SECOND\r\n"));
    EXPECT_EQ(c.readAll(), QByteArray("\r\n"));
}
