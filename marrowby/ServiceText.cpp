#include "marrowby/ServiceText.h"

#include "common/Texts.h"

namespace marrowby {

namespace {

// English texts of the service that differ from the table's.
QString englishOverride(int n)
{
    return n == 1052 ? QStringLiteral("Air Trigger (dBL)") : QString();
}

} // namespace

QString serviceText(int n)
{
    const common::Language language = common::tableLanguage();
    if (language == common::Language::French || language == common::Language::Italian)
        return common::tableText(language, n);
    const QString own = englishOverride(n);
    return own.isEmpty() ? common::tableText(common::Language::English, n) : own;
}

} // namespace marrowby
