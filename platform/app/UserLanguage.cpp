/*
 * Maps the environment's locale to one of five language codes and keeps at most one translator of
 * Qt's words, a named child of the application, which each switch replaces.
 */
#include "platform/app/UserLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::app {

namespace {

const QString English = QStringLiteral("en");
const QString ToolkitTranslator = QStringLiteral("toolkitTexts");

// The translator of the toolkit's words the application holds, if any.
QTranslator *toolkitTranslator(QCoreApplication &app)
{
    return app.findChild<QTranslator *>(ToolkitTranslator, Qt::FindDirectChildrenOnly);
}

} // namespace

QString languageCodeOfLocale(const QString &localeName)
{
    // The third character tells a longer code: "_" in "de_DE" passes, "t" in "ast" does not.
    if (localeName.size() > 2 && localeName[2].isLetter())
        return English; // a longer language code such as "ast"
    const QString code = localeName.left(2).toLower();
    for (const char *spoken : {"de", "fr", "it", "es"})
        if (code == QLatin1String(spoken))
            return code;
    return English;
}

QString userLanguageCode()
{
    // The first of these that is set decides.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        // An empty variable is passed over, but LC_ALL "C" decides: it gives "en" even when LANG
        // is "de_DE".
        if (!value.isEmpty())
            return languageCodeOfLocale(value);
    }
    return English;
}

bool useToolkitLanguage(const QString &languageCode)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The old words go before the new ones load, so a failed load leaves Qt's English, not the
    // previous language.
    if (QTranslator *before = toolkitTranslator(*app)) {
        QCoreApplication::removeTranslator(before);
        delete before;
    }
    if (languageCode == English)
        return true;
    auto *words = new QTranslator(app);
    words->setObjectName(ToolkitTranslator);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!words->load(QStringLiteral("qtbase_") + languageCode, folder) ||
        !QCoreApplication::installTranslator(words)) {
        delete words;
        return false;
    }
    return true;
}

} // namespace platform::app
