#include "tests/support/CaseSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace testsupport {

namespace {

// The folders a sandbox stands for, below its own folder, laid out as
// cmake/test-sandbox.sh lays out the process's (which the NO_QT tests use).
void pointAt(const QString &folder)
{
    const QString config = folder + QStringLiteral("/config");
    qputenv("QUILLON_TEST_SANDBOX", QFile::encodeName(folder));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("QUILLON_ROOT", QFile::encodeName(folder + QStringLiteral("/root")));
    qputenv("QUILLON_HOME", QFile::encodeName(folder + QStringLiteral("/root/Quillon")));
    // QSettings reads XDG_CONFIG_HOME once per process: its user folders follow the case.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

class CaseSandboxListener : public ::testing::EmptyTestEventListener {
public:
    explicit CaseSandboxListener(QString processFolder)
        : processFolder_(std::move(processFolder)), startFolder_(QDir::currentPath())
    {}

    // The case's folder lies beside the process's and is named as the
    // launcher names that one, so its paths are as long as they were with a
    // process per case (pages print them, and a longer one is cut elsewhere).
    void OnTestStart(const ::testing::TestInfo &) override
    {
        const QString base = QFileInfo(processFolder_).absolutePath();
        QDir().mkpath(base);
        caseFolder_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/case.XXXXXX"));
        if (!caseFolder_->isValid())
            qFatal("no sandbox folder for the case in %s", qPrintable(base));
        // Kept unless the case passes (OnTestEnd), for a look at what it left.
        caseFolder_->setAutoRemove(false);
        pointAt(caseFolder_->path());
        // The current folder as the process started in: an earlier case may
        // have changed it to a folder of its own, gone once it passed.
        QDir::setCurrent(startFolder_);
    }

    // Runs after the end-of-test check (end events run in reverse order), so
    // what the unloaded windows write still lands in the case's folder.
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        if (info.result()->Failed())
            std::printf("The case's folders are kept in %s\n", qPrintable(caseFolder_->path()));
        else
            caseFolder_->remove();
        caseFolder_.reset();
        pointAt(processFolder_);
    }

private:
    QString processFolder_;
    QString startFolder_;
    std::unique_ptr<QTemporaryDir> caseFolder_;
};

} // namespace

void installCaseSandbox()
{
    QString processFolder = qEnvironmentVariable("QUILLON_TEST_SANDBOX");
    if (processFolder.isEmpty())
        processFolder = QDir::tempPath() + QStringLiteral("/quillon-tests/process");
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new CaseSandboxListener(QDir::cleanPath(processFolder)));
}

} // namespace testsupport
