#include "tests/support/CommaLocale.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

namespace testsupport {
namespace {

bool reachable(const std::string &name)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool ok = std::setlocale(LC_NUMERIC, name.c_str()) != nullptr;
    std::setlocale(LC_NUMERIC, before.c_str());
    return ok;
}

// The comma locales built from the system's locale sources into one folder kept for the
// run, all at once: the C library remembers a name it failed to find in a folder.
bool buildIntoLocPath()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/comma-locales-XXXXXX"));
    static bool built = false;
    if (built || !folder.isValid())
        return built;
    for (const char *name : CommaLocales) {
        const QString full = QString::fromLatin1(name);
        const QString source = full.section(QLatin1Char('.'), 0, 0);
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), source, QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), folder.filePath(full)}) != 0)
            return false;
    }
    setenv("LOCPATH", QFile::encodeName(folder.path()).constData(), 1);
    built = true;
    return true;
}

} // namespace

bool haveCommaLocale(const std::string &name)
{
    return reachable(name) || (buildIntoLocPath() && reachable(name));
}

ScopedNumericLocale::ScopedNumericLocale(const std::string &name)
{
    active_ = haveCommaLocale(name) && std::setlocale(LC_NUMERIC, name.c_str()) != nullptr;
}

ScopedNumericLocale::~ScopedNumericLocale()
{
    if (active_)
        std::setlocale(LC_NUMERIC, "C");
}

} // namespace testsupport
