// main() of every logic test: the scripted dialogs, so a message raised by
// logic code fails the running test unless the test expected it.

#include <gtest/gtest.h>

#include "tests/support/DialogCheck.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installDialogCheck();
    const int rc = RUN_ALL_TESTS();
    testsupport::removeDialogCheck();
    return rc;
}
