// The main program Quillon.
#include "quillon/startup/RunQuillon.h"

#include "platform/ui/QtDialogs.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    ui::setDialogs(std::make_unique<ui::QtDialogs>());
    return startup::runQuillon(app);
}
