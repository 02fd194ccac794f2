// The main program Quillon.
#include "quillon/startup/RunQuillon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    return startup::runQuillon(app);
}
