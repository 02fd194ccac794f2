// main() of every window test: a QApplication on the offscreen platform, the
// scripted dialogs and popups, timers in manual time, and after each test a
// clean slate.

#include <QApplication>
#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include "platform/app/NumericLocale.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbTimer.h"
#include "platform/ui/WindowLook.h"
#include "tests/support/CaseSandbox.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/ScriptedPopup.h"

namespace {

void windowDefaults()
{
    ui::VbTimer::setManualTime(true);
    ui::Forms::setFollowSystemActivation(false);
}

// The offscreen platform shows one screen of the size the programs are made
// for (a 1600 x 1000 desktop at 96 dpi) in place of its own 800 x 600, and
// draws no frames of its own: a window is unframed, as under a window manager
// before it has framed it, until a test gives it a frame
// (ui::Form::setFrameMarginsForTests).
void offscreenDesktop(QTemporaryFile &config)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    if (!config.open())
        qFatal("no file for the offscreen screen");
    config.write(
        R"({"windowFrameMargins": false,)"
        R"( "screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryFile screenConfig;
    offscreenDesktop(screenConfig);
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    ui::installWindowLook(app); // the programs' window font and text-box rule
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    ::testing::InitGoogleTest(&argc, argv);

    testsupport::installCaseSandbox();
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
