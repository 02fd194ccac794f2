// main() of the tests that draw with real fonts or write PDFs but open no
// window: a QGuiApplication on the offscreen platform (a font database and
// paint devices, no widgets, so the sanitizer build runs them too) and the
// scripted dialogs, so a message raised by the code under test fails the
// running test unless the test expected it.

#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/NumericLocale.h"
#include "tests/support/CaseSandbox.h"
#include "tests/support/DialogCheck.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QGuiApplication::setApplicationName(QStringLiteral("Quillon"));
    ::testing::InitGoogleMock(&argc, argv);
    testsupport::installCaseSandbox();
    testsupport::installDialogCheck();
    const int rc = RUN_ALL_TESTS();
    testsupport::removeDialogCheck();
    return rc;
}
