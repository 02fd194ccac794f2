#pragma once
// Mouse events of a control that has no signal for them: onMouseEvent calls
// a handler for every event of one type the widget receives (mouse moves
// without a button held too). The widget still handles the event itself.
// For a list or a grid pass its viewport(), which receives the mouse.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace ui {

class MouseRelay : public QObject {
public:
    MouseRelay(QWidget *target, QEvent::Type type, std::function<void()> handler)
        : QObject(target), type_(type), handler_(std::move(handler))
    {
        if (type == QEvent::MouseMove)
            target->setMouseTracking(true);
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == type_ && handler_)
            handler_();
        return QObject::eventFilter(watched, e);
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

// The relay lives as long as the widget.
inline void onMouseEvent(QWidget *target, QEvent::Type type, std::function<void()> handler)
{
    new MouseRelay(target, type, std::move(handler));
}

} // namespace ui
