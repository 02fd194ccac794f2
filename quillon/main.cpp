// The main program Quillon.
#include "quillon/startup/RunQuillon.h"

#include "platform/app/NumericLocale.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WindowLook.h"
#include "texts/Texts.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    texts::useTableLanguageForToolkit(); // the message boxes' buttons in the texts' language
    ui::installWindowLook(app);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    platform::dialogs::setDialogs(std::make_unique<ui::QtDialogs>());
    return startup::runQuillon(app);
}
