// The reference of portwick_start_bench: a bare Qt program that shows one
// QWidget of the size given (width height) and, like the terminal under
// QUILLON_END_AT_FIRST_PAINT, ends at its first paint.

#include "platform/app/FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::app::endAtFirstPaintWhenAsked();
    QWidget w;
    if (argc == 3)
        w.resize(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    w.show();
    return app.exec();
}
