#pragma once
// Slider: a horizontal slider control over QSlider with whole-number Min,
// Max, Value, SmallChange (arrow keys), LargeChange (Page Up / Page Down)
// and TickFrequency, ticks below. KeyUp (the key code of vbKeyCode) follows
// the release of a key, MouseUp the release of a mouse button; both come
// after the value has moved.

#include <QSlider>

namespace ui {

class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);

    int Min() const { return minimum(); }
    void setMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void setMax(int v) { setMaximum(v); }
    int Value() const { return value(); }
    void setValue(int v) { QSlider::setValue(v); }
    int SmallChange() const { return singleStep(); }
    void setSmallChange(int v) { setSingleStep(v); }
    int LargeChange() const { return pageStep(); }
    void setLargeChange(int v) { setPageStep(v); }
    int TickFrequency() const { return tickInterval(); }
    void setTickFrequency(int v) { setTickInterval(v); }

signals:
    void KeyUp(int keyCode, int shift);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

} // namespace ui
