#include "quillon/startup/RunQuillon.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/startup/KRPSplash.h"

#include "platform/app/SingleInstance.h"

#include <QApplication>

#include <cstdio>

namespace startup {

int runQuillon(QApplication &app)
{
    // The run's one link with its port; the windows go before it.
    comms::ProgramLink link;
    // Until the hand-over, closing a window (the language question) must not
    // end the program; afterwards closing the last main window does.
    app.setQuitOnLastWindowClosed(false);
    KRPSplash::onProgramEnd = [] { QCoreApplication::exit(1); };
    KRPSplash::onHandedOver = [&app] { app.setQuitOnLastWindowClosed(true); };

    KRPSplash &splash = Forms::KRPSplash();
    int rc = 0;
    switch (splash.startState()) {
    case KRPSplash::StartState::SecondCopy:
        std::fprintf(stderr, "%s\n", splash.failure().toLocal8Bit().constData());
        rc = platform::app::AnotherCopyExitCode;
        break;
    case KRPSplash::StartState::Ready:
        splash.Show(ui::vbModeless);
        rc = app.exec();
        break;
    default:
        rc = 1;
        break;
    }
    ui::Forms::destroyAll();
    KRPSplash::onProgramEnd = nullptr;
    KRPSplash::onHandedOver = nullptr;
    return rc;
}

} // namespace startup
