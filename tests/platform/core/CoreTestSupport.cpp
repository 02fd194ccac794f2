/*
 * Gives tests their surroundings: one QCoreApplication per process, a temporary folder, the mode
 * of a file and an environment variable set for a scope.
 */
#include "CoreTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace coretest {

void ensureCoreApp()
{
    // Static, because QCoreApplication holds on to argc and argv, which must live as long as it
    // does.
    static int argc = 1;
    static char name[] = "platform_core_test";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

std::unique_ptr<QTemporaryDir> tempDir()
{
    QString base = qEnvironmentVariable("QUILLON_TEST_SANDBOX");
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/t-XXXXXX"));
    return dir;
}

int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type bits but keeps setuid, setgid and sticky beside the
    // permissions.
    return int(st.st_mode & 07777);
}

// The old value is saved before the body changes it. had_ tells an unset variable from an empty
// one, as old_ is empty for both. The name is kept as a pointer, so its text must outlive the
// object.
ScopedEnv::ScopedEnv(const char *name, const QString &value, bool unset)
    : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
{
    if (unset)
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

} // namespace coretest
