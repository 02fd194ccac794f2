#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/FolderLists.h"

namespace {

QStringList listed(const ui::FileListBox &list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names << list.List(i);
    return names;
}

} // namespace

// A file that several patterns match is listed once; the list is sorted by
// name without regard to case, whatever the patterns' order.
TEST(FileListBox, APatternsRepeatedMatchesAreListedOnceInNameOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"b.VXZ", "A.vxz", "c.VX4", "00001.VXZ", "notes.txt", "a.VX4"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ui::FileListBox list;
    list.setPattern(QStringLiteral("*.VX4; *.vxz;A*;*.VXZ"));
    list.setPath(dir.path());
    EXPECT_EQ(listed(list), QStringList({"00001.VXZ", "a.VX4", "A.vxz", "b.VXZ", "c.VX4"}));
    list.setPattern(QStringLiteral("*"));
    EXPECT_EQ(listed(list).size(), 6);
}
