#pragma once
// The language the programs speak to the user, and the toolkit's own words in it.
//
// The language is the user's locale for messages: the first set of LC_ALL,
// LC_MESSAGES and LANG, as the C library's message catalogue takes it, when
// that is one of the languages the programs have texts in (German, French,
// Italian, Spanish); English for any other. The text tables (texts/Texts.h)
// and the terminal program take it from here.
//
// The toolkit's own words (the standard buttons of the message boxes "Yes",
// "No", "Cancel", "OK", the input and file dialogs, a text box's menu) are
// Qt's, English unless Qt's translation of the language is in force: its
// qtbase_<code>.qm in Qt's translations folder (package
// qt6-translations-l10n), on one translator the application object holds.

#include <QString>

namespace platform::app {

// The two-letter code of the language of a locale name ("de_DE.UTF-8" and
// "de" give "de"); "en" for every locale of no other of the five ("C",
// "POSIX", "", "nl_NL", and "ast", a longer code).
QString languageCodeOfLocale(const QString &localeName);
// The code of the user's language, from the environment.
QString userLanguageCode();

// Puts Qt's words of a language (a code above) in force in place of those
// in force before. "en" is Qt's own; a language whose translation is
// missing keeps Qt's English words. True when the language's words are in
// force. Needs the application object.
bool useToolkitLanguage(const QString &languageCode);

} // namespace platform::app
