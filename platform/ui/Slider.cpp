/*
 * Lets QSlider handle each release first, then signals it with key, button and shift codes
 * translated by the InputCodes functions.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/InputCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

Slider::Slider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setFocusPolicy(Qt::StrongFocus);
}

void Slider::keyReleaseEvent(QKeyEvent *e)
{
    QSlider::keyReleaseEvent(e);
    // A held key produces repeated release events; only the real release is signalled.
    if (!e->isAutoRepeat())
        emit KeyUp(vbKeyCode(e->key()), vbShift(e->modifiers()));
}

void Slider::mouseReleaseEvent(QMouseEvent *e)
{
    QSlider::mouseReleaseEvent(e);
    emit MouseUp(vbButton(e->button()), vbShift(e->modifiers()), e->position().x(),
                 e->position().y());
}

} // namespace ui
