// The browsers' messages and the file check's, in the user's language.
#include "quillon/browse/BrowserMessages.h"

#include "platform/fs/FileCheck.h"
#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

using namespace texts;

// The messages reach the user whatever the locale, with the texts of the
// locale's table (the locked-out text has no translation).
TEST(BrowserMessages, MessagesFollowTheLocale)
{
    QTemporaryDir dir;
    const QString unreachable = dir.path() + QStringLiteral("/no folder/E2.VXZ");
    struct Case {
        const char *locale;
        const char *version;
    };
    const Case cases[] = {{"de_DE.UTF-8", "Version"},
                          {"fr_FR.UTF-8", "Version"},
                          {"en_US.UTF-8", "Version"},
                          {"it_IT.UTF-8", "Versione"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LANG", c.locale, 1);
        setTableLanguage(userLanguage());
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        testsupport::answerButton(platform::dialogs::vbOK);
        EXPECT_FALSE(platform::fs::Can_Open_File(unreachable));
        browse::Show_About();
        ASSERT_EQ(testsupport::messages().size(), 2u);
        EXPECT_TRUE(testsupport::messages()[0].text.endsWith(
            QStringLiteral(" is locked out. PLEASE CONTACT SERVICE.")));
        EXPECT_TRUE(testsupport::messages()[1].text.startsWith(QString::fromUtf8(c.version) +
                                                               QLatin1Char(' ')));
    }
    ::unsetenv("LANG");
    setTableLanguage(Language::English);
}
