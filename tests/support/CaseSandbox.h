#pragma once
// Each test case gets folders of its own, also when the cases of one test
// program run in one process one after another, so no case sees the database
// or settings file another left behind.

#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// For a test main, before installDialogCheck: before each case a fresh folder
// beside the process's sandbox (QUILLON_TEST_SANDBOX, made by
// cmake/test-sandbox.sh; the temporary folder's quillon-tests without it)
// holds the case's settings (XDG_CONFIG_HOME, and QSettings' user folder),
// root folder (QUILLON_ROOT) and program folder (QUILLON_HOME), and
// QUILLON_TEST_SANDBOX names it while the case runs; the case starts in the
// current folder the process started in. The folder is removed
// when the case passes and kept (its name printed) when it fails.
void installCaseSandbox();

} // namespace testsupport

namespace settingstest {

// QUILLON_ROOT alone: a root folder of the case's own, named prefix and the
// case's name, under the test's sandbox (the cases of one file may run at the
// same time).
inline void useCaseRoot(const QString &prefix)
{
    const QString name =
        QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    qputenv("QUILLON_ROOT",
            (qEnvironmentVariable("QUILLON_TEST_SANDBOX") + QLatin1Char('/') + prefix + name)
                .toLocal8Bit());
}

} // namespace settingstest
