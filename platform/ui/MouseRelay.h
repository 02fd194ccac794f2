#pragma once
// Mouse events of a control that has no signal for them: onMouseEvent calls
// a handler for every event of one type the widget receives (mouse moves
// without a button held too). The widget still handles the event itself.
// For a list or a grid pass its viewport(), which receives the mouse.
// onNextInput calls a handler once, at the next key or mouse press in a
// widget's window.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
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

// Watches every widget's events until the first key or mouse press that a
// widget of `target`'s window receives; then calls the handler and goes.
class NextInputRelay : public QObject {
public:
    NextInputRelay(QWidget *target, std::function<void()> handler)
        : QObject(target), target_(target), handler_(std::move(handler))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        const bool press = e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress ||
                           e->type() == QEvent::MouseButtonDblClick;
        auto *w = qobject_cast<QWidget *>(watched);
        if (press && handler_ && w && target_ && w->window() == target_->window()) {
            std::exchange(handler_, {})();
            deleteLater();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> target_;
    std::function<void()> handler_;
};

inline void onNextInput(QWidget *target, std::function<void()> handler)
{
    new NextInputRelay(target, std::move(handler));
}

} // namespace ui
