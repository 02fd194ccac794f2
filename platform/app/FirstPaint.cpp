/*
 * Installs, only when the environment variable is set, an application-wide event filter that
 * queues the quit at the first paint event.
 */
#include "platform/app/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform::app {

namespace {

// Ends the event loop after the first paint event has been handled.
class EndAtFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The filter sees the event before the window does, so the quit is queued to let that
            // paint run first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void endAtFirstPaintWhenAsked()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && qEnvironmentVariableIsSet("QUILLON_END_AT_FIRST_PAINT"))
        app->installEventFilter(new EndAtFirstPaint(app));
}

} // namespace platform::app
