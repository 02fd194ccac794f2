// The text tables: the table of the user's locale, English for any other,
// and the English text for a number a translation lacks.

#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>

using texts::Language;

namespace {

TEST(LanguageTest, LocaleChoosesTheTable)
{
    // The part before the underscore decides, whatever its case or country. It must match as a
    // whole: "ast_ES" is English although its country is ES. An empty locale and the C and POSIX
    // locales also fall to English.
    const std::pair<const char *, Language> cases[] = {
        {"de_DE.UTF-8", Language::German},
        {"de_AT", Language::German},
        {"fr_CA.UTF-8", Language::French},
        {"fr", Language::French},
        {"it_IT", Language::Italian},
        {"es_MX.UTF-8", Language::Spanish},
        {"en_US.UTF-8", Language::English},
        {"C", Language::English},
        {"POSIX", Language::English},
        {"C.UTF-8", Language::English},
        {"", Language::English},
        {"nl_NL.UTF-8", Language::English},
        {"ast_ES", Language::English},
        {"DE_de", Language::German},
    };
    for (const auto &[locale, expected] : cases)
        EXPECT_EQ(texts::languageOfLocale(QString::fromUtf8(locale)), expected) << locale;
}

// All three variables are set first and then removed from the strongest down, so each removal
// uncovers the next one. This works only if userLanguage() reads the environment afresh on each
// call. The variables stay unset afterwards.
TEST(LanguageTest, EnvironmentOrderIsAllThenMessagesThenLang)
{
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ::setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(texts::userLanguage(), Language::German);
    ::unsetenv("LC_ALL");
    EXPECT_EQ(texts::userLanguage(), Language::Italian);
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(texts::userLanguage(), Language::French);
    ::unsetenv("LANG");
    EXPECT_EQ(texts::userLanguage(), Language::English);
}

TEST(LanguageTest, TableNumbersAndStoredNames)
{
    // Two names are told apart: the stored one is in English ("French"), while text 1000 is in the
    // language itself ("Français").
    const std::tuple<Language, int, const char *, const char *> cases[] = {
        {Language::German, 1031, "German", "Deutsch"},
        {Language::English, 1033, "English", "English"},
        {Language::French, 1036, "French", "Français"},
        {Language::Italian, 1040, "Italian", "Italiano"},
        {Language::Spanish, 2058, "Spanish", "Español"},
    };
    for (const auto &[language, id, stored, ownName] : cases) {
        EXPECT_EQ(texts::tableId(language), id);
        EXPECT_EQ(texts::displayLanguageName(language), QString::fromUtf8(stored));
        // Text 1000 is the language's own name; a table not yet built in reads English.
        const QString expected =
            texts::hasTable(language) ? QString::fromUtf8(ownName) : QStringLiteral("English");
        EXPECT_EQ(texts::tableText(language, 1000), expected) << stored;
    }
}

TEST(LanguageTest, EnglishTableIsCompleteAndExact)
{
    // An assertion, so that a missing table stops the test here instead of failing all 493 lookups
    // below.
    ASSERT_TRUE(texts::hasTable(Language::English));
    for (int n = 1000; n <= 1492; ++n)
        EXPECT_FALSE(texts::tableText(Language::English, n).isEmpty()) << n;
    // Spaces and punctuation count: " at " keeps both its spaces, and text 1168 contains a
    // non-ASCII ellipsis character, so the expected strings are decoded as UTF-8.
    const std::pair<int, const char *> exact[] = {
        {1002, "Licensed by"},
        {1214, "Abort"},
        {1216, " at "},
        {1234, "Important"},
        {1325, "Aborting"},
        {1326, "Aborted. Finishing last command."},
        {1270, "Fatal Error!"},
        {1168, "To initiate communications….."},
        {1167, "Graph must be showing 'VEXAL MAIN MENU' - then click OK"},
        {1492, "Display Location in Google Maps?"},
    };
    for (const auto &[n, text] : exact)
        EXPECT_EQ(texts::tableText(Language::English, n), QString::fromUtf8(text)) << n;
    // A number outside the table gives an empty string, not an error or a placeholder.
    EXPECT_TRUE(texts::tableText(Language::English, 999).isEmpty());
    EXPECT_TRUE(texts::tableText(Language::English, 9999).isEmpty());
}

TEST(LanguageTest, EveryTableAnswersEveryNumber)
{
    // Italian has no 1210; every other number reads from the table or, where
    // a translation lacks it, in English.
    for (Language l : {Language::German, Language::French, Language::Italian, Language::Spanish})
        for (int n = 1000; n <= 1492; ++n) {
            // English does have a text for 1210, as the completeness test above shows, so an empty
            // answer here means that the English fallback is not applied to this number.
            if (l == Language::Italian && n == 1210)
                EXPECT_TRUE(texts::tableText(l, n).isEmpty());
            else
                EXPECT_FALSE(texts::tableText(l, n).isEmpty())
                    << texts::languageCode(l).toStdString() << n;
        }
}

TEST(LanguageTest, LookupFollowsTheChosenTable)
{
    // The chosen table is shared state that outlasts the call. Italian is still chosen when this
    // test ends, so a test that uses LoadResString must set its own language first.
    texts::setTableLanguage(Language::English);
    EXPECT_EQ(texts::LoadResString(1214), "Abort");
    texts::setTableLanguage(Language::German);
    // Compared with tableText rather than a literal, so the check also holds where the German
    // lookup reads English.
    EXPECT_EQ(texts::LoadResString(1000), texts::tableText(Language::German, 1000));
    texts::setTableLanguage(Language::Italian);
    EXPECT_TRUE(texts::LoadResString(1210).isEmpty());
}

TEST(LanguageTest, TableFileFormat)
{
    const auto t = texts::parseTable(QString::fromUtf8("1001\tA\\nB\\tC\\\\D\\x\r\n"
                                                       "junk line\n"
                                                       "\tno number\n"
                                                       "1002\t\n"
                                                       "1003\t  spaced  \n"
                                                       "1004\tLast\\"));
    EXPECT_EQ(t.value(1001), QString::fromUtf8("A\nB\tC\\D\\x"));
    // value() also returns an empty string for a missing key, so contains() is needed to show that
    // the empty entry was kept.
    EXPECT_TRUE(t.contains(1002));
    EXPECT_TRUE(t.value(1002).isEmpty());
    EXPECT_EQ(t.value(1003), "  spaced  ");
    // The last line has no line break and ends in a lone backslash, which is kept.
    EXPECT_EQ(t.value(1004), "Last\\");
    // Entries 1001 to 1004 only: the line without a tab and the one without a number add nothing.
    EXPECT_EQ(t.size(), 4);
}

} // namespace
