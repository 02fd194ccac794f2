// main() of every test without windows: a QCoreApplication (ports and
// timers need an event loop to pump) and the scripted dialogs, so a message
// raised by logic code fails the running test unless the test expected it.

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/NumericLocale.h"
#include "tests/support/CaseSandbox.h"
#include "tests/support/DialogCheck.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    ::testing::InitGoogleMock(&argc, argv);
    testsupport::installCaseSandbox();
    testsupport::installDialogCheck();
    const int rc = RUN_ALL_TESTS();
    testsupport::removeDialogCheck();
    return rc;
}
