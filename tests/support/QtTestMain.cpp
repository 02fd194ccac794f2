// main() of every window test: a QApplication on the offscreen platform, the
// scripted dialogs and popups, timers in manual time, and after each test a
// clean slate.

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbTimer.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/ScriptedPopup.h"

namespace {

void windowDefaults() {
    ui::VbTimer::setManualTime(true);
    ui::Forms::setFollowSystemActivation(false);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    ::testing::InitGoogleTest(&argc, argv);

    // Every window is unloaded while its test is still the current one, so a
    // message raised by an unload hook is charged to that test.
    testsupport::installDialogCheck(
        [] {
            ui::Forms::destroyAll();
            testsupport::checkPopupsAtEndOfTest();
        },
        windowDefaults);
    testsupport::installScriptedPopup();
    windowDefaults();

    const int rc = RUN_ALL_TESTS();
    ui::Forms::destroyAll();
    testsupport::removeDialogCheck();
    return rc;
}
