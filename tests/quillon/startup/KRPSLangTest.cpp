// The language question: captions, the stored name of each choice, and a
// configuration row that cannot be written.

#include "tests/quillon/startup/StartupFixture.h"

#include "quillon/startup/KRPSLang.h"

#include "tests/support/QtTestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

using namespace startuptest;

namespace {

// Gives each test a database with its one configuration row, since confirming the window updates
// that row.
class KRPSLangTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // A skip in the base SetUp does not end this function, so it is looked for here before the
        // database is touched.
        if (IsSkipped())
            return;
        ASSERT_TRUE(startup::Check_DB());
    }
};

TEST_F(KRPSLangTest, EachChoiceStoresItsLanguageName)
{
    KRPSLang &w = Forms::KRPSLang();
    // Each option is labelled in its own language, but what gets stored is the English name:
    // Deutsch is kept as German.
    EXPECT_EQ(w.KRPEnglish->text(), "English");
    EXPECT_EQ(w.KRPSpanish->text(), QString::fromUtf8("Español"));
    EXPECT_EQ(w.KRPGerman->text(), "Deutsch");
    EXPECT_EQ(w.KRPItalian->text(), "Italiano");
    EXPECT_EQ(w.KRPFrench->text(), QString::fromUtf8("Français"));
    EXPECT_TRUE(w.KRPEnglish->isChecked());
    EXPECT_TRUE(w.Command1->text().isEmpty());

    // English is checked from the start, so confirming without touching anything stores it, and
    // the row is no longer NULL.
    w.Command1_Click(); // nothing changed
    EXPECT_EQ(common::Settings_Cache.DLang, "English");
    EXPECT_EQ(scalar(QStringLiteral("SELECT DLang FROM Configuration")).toString(), "English");

    const std::pair<QRadioButton *, const char *> choices[] = {{w.KRPSpanish, "Spanish"},
                                                               {w.KRPGerman, "German"},
                                                               {w.KRPItalian, "Italian"},
                                                               {w.KRPFrench, "French"}};
    // The same window is confirmed again and again, so each pass also shows that a new choice
    // replaces the one stored before it.
    for (const auto &[button, stored] : choices) {
        button->click();
        w.Command1_Click();
        EXPECT_EQ(common::Settings_Cache.DLang, QString::fromUtf8(stored));
        EXPECT_EQ(scalar(QStringLiteral("SELECT DLang FROM Configuration")).toString(),
                  QString::fromUtf8(stored));
    }
}

TEST_F(KRPSLangTest, SecondShowingStartsWithThePreviousChoice)
{
    KRPSLang &w = Forms::KRPSLang();
    w.Show();
    w.KRPItalian->click();
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    // Confirming hides the window without unloading it, which is why its buttons still hold the
    // last choice when it is shown again.
    EXPECT_TRUE(w.isLoaded());
    w.Show();
    EXPECT_TRUE(w.KRPItalian->isChecked());
}

// The window asks its question, is wide enough for its title, and Enter
// confirms the choice.
TEST_F(KRPSLangTest, AsksItsQuestionShowsItsTitleAndEnterConfirms)
{
    KRPSLang &w = Forms::KRPSLang();
    w.Show();
    EXPECT_EQ(w.Question->text(), QStringLiteral("Please Choose"));
    EXPECT_FALSE(w.Question->isHidden());
    // The title is measured in the window's own font, and 100 pixels more are asked for, as the
    // title bar holds more than its text.
    EXPECT_GT(w.width(), QFontMetrics(w.font()).horizontalAdvance(w.windowTitle()) + 100);
    w.KRPGerman->click();
    // The key goes to the option and not to Command1, so the window itself has to turn Return into
    // a confirmation.
    QTest::keyClick(w.KRPGerman, Qt::Key_Return); // the chosen option has the focus
    EXPECT_EQ(common::Settings_Cache.DLang, "German");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(KRPSLangTest, UnwritableRowKeepsTheChoiceForThisRunAndSaysSo)
{
    // SetUp made the database; with the file removed there is no row left to update when the
    // choice is confirmed.
    QFile::remove(startup::configDatabasePath());
    KRPSLang &w = Forms::KRPSLang();
    w.KRPFrench->click();
    // The answer must be lined up before the click, because the message appears while
    // Command1_Click is still running.
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Command1_Click();
    // The cache takes the choice although the write failed, so this run goes on in French. The
    // user gets exactly one message, and it names the file.
    EXPECT_EQ(common::Settings_Cache.DLang, "French");
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_TRUE(testsupport::messages().front().text.contains(startup::configDatabasePath()));
}

} // namespace
