// The automatic caller Dunmere: one window, DNMain. Its settings and the mapping of its
// port numbers live in its own store, application "DUNMERE".
#include "dunmere/CallerLog.h"
#include "dunmere/ui/DNMain.h"
#include "platform/app/NumericLocale.h"
#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WindowLook.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDir>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    texts::useTableLanguageForToolkit(); // the message boxes' buttons in the texts' language
    ui::installWindowLook(app);
    QApplication::setApplicationName(QStringLiteral("DUNMERE"));
    // One running copy: a second start shows nothing, says why in the log and ends.
    platform::fs::Paths::makeWorkFolder();
    // The call database lives in the program folder; a fresh installation may lack it.
    QDir().mkpath(platform::fs::Paths::programFolder());
    platform::app::SingleInstance instance(QStringLiteral("dunmere"));
    if (!instance.tryLock()) {
        dunmere::appendLogLine(instance.refusal(QStringLiteral("Dunmere")) + QStringLiteral(": ") +
                               dunmere::dateAtTime());
        return instance.refusalExitCode();
    }
    platform::dialogs::setDialogs(std::make_unique<ui::QtDialogs>());
    serial::CommPort::setSettingsApplication(QStringLiteral("DUNMERE"));
    Forms::DNMain().Show();
    const int rc = app.exec();
    ui::Forms::unloadAll();
    return rc;
}
