// The file checks and messages of the shared helpers, in the user's language.
#include "common/Misc.h"

#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

using namespace common;
using namespace texts;

// Runs both forms of Can_Open_File, the one that sets a flag and the one that returns a bool, on
// an existing read-only file, a new name in an existing folder and a path whose folder does not
// exist.
TEST(Misc, CanOpenFileKeepsTheContentAndReportsALockedFile)
{
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/E1.VXZ");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("event");
    }
    // Write permission is taken away, yet this file is still expected to pass.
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
            // One answer for each of the two calls below, as each shows its own message for the
            // unreachable path.
            testsupport::answerButton(platform::dialogs::vbOK);
            testsupport::answerButton(platform::dialogs::vbOK);
        }
        // Starts as the opposite of the expected result, so a call that leaves the flag alone
        // fails the test.
        bool flag = !c.ok;
        Can_Open_File(c.path, flag);
        EXPECT_EQ(flag, c.ok) << c.path.toStdString();
        EXPECT_EQ(Can_Open_File(c.path), c.ok);
        EXPECT_EQ(testsupport::messages().empty(), c.ok);
    }
    // The check must not truncate or rewrite a file that is already there.
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("event"));
    EXPECT_EQ(QFile(fresh).size(), 0);
    // Messages are cleared only at the start of a round, so these two come from the last one; the
    // unreachable path has to stay last in the list.
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("The file ---> ") + unreachable +
                  QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."));
    EXPECT_EQ(testsupport::messages()[0].style, platform::dialogs::vbOKOnly);
}

// The helpers' messages reach the user whatever the locale, with the texts of
// the locale's table (the locked-out text has no translation).
TEST(Misc, MessagesFollowTheLocale)
{
    QTemporaryDir dir;
    const QString unreachable = dir.path() + QStringLiteral("/no folder/E2.VXZ");
    struct Case {
        const char *locale;
        const char *version;
    };
    // Only the Italian row expects another word, so it is the one that shows the table really
    // changed.
    const Case cases[] = {{"de_DE.UTF-8", "Version"},
                          {"fr_FR.UTF-8", "Version"},
                          {"en_US.UTF-8", "Version"},
                          {"it_IT.UTF-8", "Versione"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LANG", c.locale, 1);
        // Has to follow the change of LANG, and comes before the calls whose texts are checked.
        setTableLanguage(userLanguage());
        testsupport::clearMessages();
        // The first answer is for the locked-out message, the second for Show_About.
        testsupport::answerButton(platform::dialogs::vbOK);
        testsupport::answerButton(platform::dialogs::vbOK);
        EXPECT_FALSE(Can_Open_File(unreachable));
        Show_About();
        ASSERT_EQ(testsupport::messages().size(), 2u);
        EXPECT_TRUE(testsupport::messages()[0].text.endsWith(
            QStringLiteral(" is locked out. PLEASE CONTACT SERVICE.")));
        EXPECT_TRUE(testsupport::messages()[1].text.startsWith(QString::fromUtf8(c.version) +
                                                               QLatin1Char(' ')));
    }
    ::unsetenv("LANG");
    // The table language is shared state; without this, later tests in the same process would run
    // with the Italian texts left by the last round.
    setTableLanguage(Language::English);
}
