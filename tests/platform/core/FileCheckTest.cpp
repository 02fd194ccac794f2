// The check that a file can be written: its content kept, a locked file
// reported.
#include "platform/fs/FileCheck.h"

#include "tests/support/DialogCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using platform::fs::Can_Open_File;

// Can_Open_File has two forms, one that sets a flag and one that returns the answer. Each path
// goes through both, which must agree and must each report a refusal in a message.
TEST(FileCheck, CanOpenFileKeepsTheContentAndReportsALockedFile)
{
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/E1.VXZ");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("event");
    }
    // The owner's write bit is taken away, yet the table expects true for this file.
    QFile::setPermissions(existing, QFileDevice::ReadOwner);
    const QString fresh = dir.path() + QStringLiteral("/new.LOG");
    const QString unreachable = dir.path() + QStringLiteral("/no folder/E2.VXZ");

    struct Case {
        QString path;
        bool ok;
    };
    for (const Case &c : {Case{existing, true}, Case{fresh, true}, Case{unreachable, false}}) {
        testsupport::clearMessages();
        if (!c.ok) {
            // Two answers are queued because both calls below show a message of their own.
            testsupport::answerButton(platform::dialogs::vbOK);
            testsupport::answerButton(platform::dialogs::vbOK);
        }
        // Starting from the opposite of the expected result catches a call that leaves the flag
        // untouched.
        bool flag = !c.ok;
        Can_Open_File(c.path, flag);
        EXPECT_EQ(flag, c.ok) << c.path.toStdString();
        EXPECT_EQ(Can_Open_File(c.path), c.ok);
        EXPECT_EQ(testsupport::messages().empty(), c.ok);
    }
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("event"));
    // QFile gives size 0 for a missing file as well, so this accepts a fresh file that was removed
    // again or left empty.
    EXPECT_EQ(QFile(fresh).size(), 0);
    // Each round clears the messages, so these two belong to the last path, the unreachable one,
    // which therefore has to stay last in the list.
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("The file ---> ") + unreachable +
                  QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."));
    EXPECT_EQ(testsupport::messages()[0].style, platform::dialogs::vbOKOnly);
}
