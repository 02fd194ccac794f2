#include "marrowby/ServiceText.h"

#include "common/Helpers.h"
#include "common/Texts.h"

#include <QLocale>

namespace marrowby {

namespace {

bool ownTableLanguage(common::Language language)
{
    return language == common::Language::French || language == common::Language::Italian;
}

// English texts of the service that differ from the table's.
QString englishOverride(int n)
{
    return n == 1052 ? QStringLiteral("Air Trigger (dBL)") : QString();
}

} // namespace

QString serviceText(int n)
{
    const common::Language language = common::tableLanguage();
    if (ownTableLanguage(language))
        return common::tableText(language, n);
    const QString own = englishOverride(n);
    return own.isEmpty() ? common::tableText(common::Language::English, n) : own;
}

QString serviceMonthName(int month)
{
    if (ownTableLanguage(common::tableLanguage()))
        return common::Month_Name(month);
    return month < 1 || month > 12 ? QString()
                                   : QLocale(QLocale::English, QLocale::UnitedStates)
                                         .monthName(month, QLocale::ShortFormat);
}

} // namespace marrowby
