#pragma once
// Each test case gets folders of its own under the test's sandbox, also when
// the cases of one test program run in one process one after another, so no
// case sees the database or settings file another left behind.

#include <QString>

#include <gtest/gtest.h>

namespace settingstest {

inline void useCaseSandbox()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString base = qEnvironmentVariable("QUILLON_TEST_SANDBOX") + QStringLiteral("/cases/")
                         + QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.')
                         + QString::fromUtf8(info->name());
    qputenv("QUILLON_ROOT", (base + QStringLiteral("/root")).toUtf8());
    qputenv("QUILLON_HOME", (base + QStringLiteral("/root/Quillon")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
}

// QUILLON_ROOT alone: a root folder of the case's own, named prefix and the
// case's name, under the test's sandbox (the cases of one file may run at the
// same time).
inline void useCaseRoot(const QString &prefix)
{
    const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    qputenv("QUILLON_ROOT", (qEnvironmentVariable("QUILLON_TEST_SANDBOX") + QLatin1Char('/') + prefix + name).toLocal8Bit());
}

} // namespace settingstest
