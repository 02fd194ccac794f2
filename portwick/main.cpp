// The terminal program Portwick: one window, Form1. Its settings and the
// mapping of its port numbers live in its own store, application "VexalDR".
#include "platform/app/FirstPaint.h"
#include "platform/app/NumericLocale.h"
#include "platform/app/UserLanguage.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WindowLook.h"
#include "portwick/Form1.h"
#include "portwick/TerminalLogic.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    // The message boxes' buttons in the user's language.
    platform::app::useToolkitLanguage(platform::app::userLanguageCode());
    platform::app::endAtFirstPaintWhenAsked();
    ui::installWindowLook(app);
    QApplication::setApplicationName(QStringLiteral("Portwick"));
    platform::dialogs::setDialogs(std::make_unique<ui::QtDialogs>());
    serial::CommPort::setSettingsApplication(QString::fromLatin1(portwick::SettingsApp));
    Forms::Form1().Show();
    const int rc = app.exec();
    ui::Forms::unloadAll();
    return rc;
}
