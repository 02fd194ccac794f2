/*
 * Picks the service's texts and month names by the language of the text table: French and Italian
 * use their own, any other language gets English. Both public functions go through the same
 * language test, which keeps dates and texts in step.
 */
#include "marrowby/ServiceText.h"

#include "platform/app/UserDates.h"
#include "texts/Texts.h"

#include <QLocale>

namespace marrowby {

namespace {

bool ownTableLanguage(texts::Language language)
{
    return language == texts::Language::French || language == texts::Language::Italian;
}

// English texts of the service that differ from the table's.
QString englishOverride(int n)
{
    return n == 1052 ? QStringLiteral("Air Trigger (dBL)") : QString();
}

} // namespace

QString serviceText(int n)
{
    const texts::Language language = texts::tableLanguage();
    if (ownTableLanguage(language))
        return texts::tableText(language, n);
    const QString own = englishOverride(n);
    // An empty override means the table's English text stands.
    return own.isEmpty() ? texts::tableText(texts::Language::English, n) : own;
}

QString serviceMonthName(int month)
{
    if (ownTableLanguage(texts::tableLanguage()))
        return platform::app::Month_Name(month);
    // On this English path a month outside 1 to 12 gives a null text.
    return month < 1 || month > 12 ? QString()
                                   : QLocale(QLocale::English, QLocale::UnitedStates)
                                         .monthName(month, QLocale::ShortFormat);
}

} // namespace marrowby
