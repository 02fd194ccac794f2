#pragma once
// Helpers for the core platform tests: a QCoreApplication for the code that needs one,
// a private temporary folder per test, and file permission checks.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace coretest {

// Creates the process's QCoreApplication once.
void ensureCoreApp();

// A fresh folder under the test sandbox (or the system temp folder), removed afterwards.
std::unique_ptr<QTemporaryDir> tempDir();

// Permission bits (e.g. 0600) of a file or folder, -1 when it does not exist.
int modeOf(const QString &path);

// Sets an environment variable for the life of the object, restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value, bool unset = false);
    ~ScopedEnv();

private:
    const char *name_;
    QByteArray old_;
    bool had_;
};

} // namespace coretest
