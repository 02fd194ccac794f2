/*
 * Looks up the programs' texts by number in per-language tables that are parsed from resources on
 * first use and then kept. A lookup takes the language in use, loads its table if need be, and
 * falls back to the English table for a number it lacks. The loaded tables and the language in use
 * are one shared state in tables(); the language comes from the user's locale unless
 * setTableLanguage was called first.
 */
#include "texts/Texts.h"

#include "platform/app/UserLanguage.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <optional>

namespace texts {
namespace {

constexpr int LanguageCount = 5;

int indexOf(Language language)
{
    // The enumerator's position is the index into Tables::loaded, so LanguageCount must grow with
    // the enumeration.
    return static_cast<int>(language);
}

struct Tables {
    // An unset slot means not loaded yet; an empty table means loading was tried and gave nothing.
    std::array<std::optional<QHash<int, QString>>, LanguageCount> loaded;
    std::optional<Language> current;
};

Tables &tables()
{
    // Built on the first call, so a lookup made while other static objects are being set up still
    // finds it ready.
    static Tables t;
    return t;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end, or before any other character, is kept as it stands. Pairs
        // are taken from the left, so two backslashes and an n give one backslash and an n, not a
        // line break.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (n == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

const QHash<int, QString> &table(Language language)
{
    auto &slot = tables().loaded[indexOf(language)];
    if (!slot) {
        QFile f(QStringLiteral(":/texts/lang/%1.txt").arg(languageCode(language)));
        // A file that does not open leaves an empty table in the slot, so it is not tried again
        // and lookups go to English.
        slot = f.open(QIODevice::ReadOnly) ? parseTable(QString::fromUtf8(f.readAll()))
                                           : QHash<int, QString>{};
    }
    return *slot;
}

// Numbers a table leaves out on purpose: they read as empty, not as English.
bool absentByDesign(Language language, int number)
{
    return language == Language::Italian && number == 1210;
}

} // namespace

QHash<int, QString> parseTable(const QString &content)
{
    QHash<int, QString> result;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab (-1) and lines that begin with one (0), which have no number.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int number = line.left(tab).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Only the first tab separates; later ones belong to the text. If a number occurs twice,
        // the later line wins.
        result.insert(number, unescape(QStringView(line).mid(tab + 1)));
    }
    return result;
}

Language languageOfCode(const QString &code)
{
    // The match is exact and case-sensitive: "de" is found, "DE" ends as English.
    for (Language language :
         {Language::German, Language::French, Language::Italian, Language::Spanish})
        if (code == languageCode(language))
            return language;
    return Language::English;
}

Language languageOfLocale(const QString &localeName)
{
    return languageOfCode(platform::app::languageCodeOfLocale(localeName));
}

Language userLanguage()
{
    return languageOfCode(platform::app::userLanguageCode());
}

int tableId(Language language)
{
    switch (language) {
    case Language::German:
        return 1031;
    case Language::English:
        return 1033;
    case Language::French:
        return 1036;
    case Language::Italian:
        return 1040;
    case Language::Spanish:
        return 2058;
    }
    return 1033;
}

QString displayLanguageName(Language language)
{
    switch (language) {
    case Language::German:
        return QStringLiteral("German");
    case Language::English:
        return QStringLiteral("English");
    case Language::French:
        return QStringLiteral("French");
    case Language::Italian:
        return QStringLiteral("Italian");
    case Language::Spanish:
        return QStringLiteral("Spanish");
    }
    return QStringLiteral("English");
}

QString languageCode(Language language)
{
    // These codes also name the resource files that table() opens and are what languageOfCode()
    // compares with, so a changed code needs its file renamed too.
    switch (language) {
    case Language::German:
        return QStringLiteral("de");
    case Language::English:
        return QStringLiteral("en");
    case Language::French:
        return QStringLiteral("fr");
    case Language::Italian:
        return QStringLiteral("it");
    case Language::Spanish:
        return QStringLiteral("es");
    }
    return QStringLiteral("en");
}

Language tableLanguage()
{
    auto &current = tables().current;
    // The locale is read once; a later change of the environment has no effect until
    // setTableLanguage() is called.
    if (!current)
        current = userLanguage();
    return *current;
}

void setTableLanguage(Language language)
{
    tables().current = language;
    platform::app::useToolkitLanguage(languageCode(language));
}

void useTableLanguageForToolkit()
{
    platform::app::useToolkitLanguage(languageCode(tableLanguage()));
}

bool hasTable(Language language)
{
    // Loads the table if need be. A file without one usable line counts as no table.
    return !table(language).isEmpty();
}

QString tableText(Language language, int number)
{
    // Must come before the lookup, or the English fallback would supply a text.
    if (absentByDesign(language, number))
        return QString();
    const auto &own = table(language);
    const auto it = own.constFind(number);
    // A number present with an empty text is returned empty; only a missing number goes on to
    // English.
    if (it != own.constEnd())
        return *it;
    return table(Language::English).value(number);
}

QString LoadResString(int number)
{
    return tableText(tableLanguage(), number);
}

} // namespace texts
