#pragma once
// The text tables of every program: every caption, tool tip and most
// messages are looked up by a fixed number (1000 to 1492) in the table of the
// user's language. The tables are compiled into the texts library as Qt
// resources (":/texts/lang/<code>.txt"), so whatever links texts has them;
// each language is one file of lines "NNNN<TAB>text" with the escapes \n, \t
// and \\.
//
// The table follows the user's language (platform/app/UserLanguage.h: the
// locale of LC_ALL, LC_MESSAGES, then LANG), not the display language stored
// in the configuration row; a locale of none of the five languages gets the
// English table. A number missing from a translated table reads as its
// English text. The toolkit's own words (the message boxes' standard
// buttons) follow the table in use.

#include <QHash>
#include <QString>

namespace texts {

enum class Language { English, German, French, Italian, Spanish };

// The language of a table code ("de"); English for any other.
Language languageOfCode(const QString &code);
// The language of a locale name such as "de_DE.UTF-8" or "fr"; English for
// any other ("C", "POSIX", "", "nl_NL").
Language languageOfLocale(const QString &localeName);
// The language of the user's locale, from the environment.
Language userLanguage();

// Number of the table of a language: 1031 German, 1033 English,
// 1036 French, 1040 Italian, 2058 Spanish.
int tableId(Language language);
// Name stored as the display language: "English", "German", ...
QString displayLanguageName(Language language);
// Short code of the table file: "en", "de", "fr", "it", "es".
QString languageCode(Language language);

// The table in use: chosen from the user's locale on first use.
Language tableLanguage();
// Chooses the table in use (a test, or the locale read again), and the
// toolkit's words with it.
void setTableLanguage(Language language);
// Puts the toolkit's words of the table in use in force: every program that
// speaks through the tables calls it at its start, once its application
// object exists.
void useTableLanguageForToolkit();

// The text of a number in the table in use. A number that no table holds
// gives an empty text; the Italian table has no text 1210 and gives "".
QString LoadResString(int number);
// The text of a number in a given table, with the same rules.
QString tableText(Language language, int number);
// True when the compiled-in file of a language exists (translations may be
// missing; English always exists).
bool hasTable(Language language);

// Parses one table file's content into number -> text. Lines that do not
// start with a number and a tab are skipped.
QHash<int, QString> parseTable(const QString &content);

// The event windows' message when no event with samples is in memory (a fixed
// English text, without a number).
inline const QString InvalidEventShowing = QStringLiteral("There is no *valid* event showing!");

} // namespace texts
