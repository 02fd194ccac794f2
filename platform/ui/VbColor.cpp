#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

constexpr char BackProperty[] = "vbBackColor";
constexpr char ForeProperty[] = "vbForeColor";

QColor systemColor(ColorNumber c) {
    const QPalette p = QApplication::palette();
    switch (c & 0xFF) {
    case 0x05: return p.color(QPalette::Base);            // window background
    case 0x08: return p.color(QPalette::Text);            // window text
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);          // button face
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 0x0C: return p.color(QPalette::Window);          // application workspace
    case 0x18: return p.color(QPalette::ToolTipBase);
    case 0x17: return p.color(QPalette::ToolTipText);
    default: return p.color(QPalette::Window);
    }
}

// The palette roles a widget of this kind paints its face and text with.
bool editsText(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

QPalette::ColorRole backRole(const QWidget* w) {
    if (editsText(w))
        return QPalette::Base;
    if (qobject_cast<const QAbstractButton*>(w))
        return QPalette::Button;
    return QPalette::Window;
}

QPalette::ColorRole foreRole(const QWidget* w) {
    if (editsText(w))
        return QPalette::Text;
    if (qobject_cast<const QAbstractButton*>(w))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

}  // namespace

ColorNumber QBColor(int n) {
    static constexpr ColorNumber table[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return table[n & 15];
}

bool isSystemColor(ColorNumber c) { return (c & 0xFFFFFF00L) == 0x80000000L; }

QColor toQColor(ColorNumber c) {
    if (isSystemColor(c))
        return systemColor(c);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

ColorNumber fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

ColorNumber backColor(const QWidget* w) {
    const QVariant v = w->property(BackProperty);
    if (v.isValid())
        return ColorNumber(v.toLongLong());
    return fromQColor(w->palette().color(backRole(w)));
}

void setBackColor(QWidget* w, ColorNumber c) {
    w->setProperty(BackProperty, qlonglong(c));
    QPalette p = w->palette();
    const QColor q = toQColor(c);
    p.setColor(backRole(w), q);
    if (backRole(w) != QPalette::Window)
        p.setColor(QPalette::Window, q);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

ColorNumber foreColor(const QWidget* w) {
    const QVariant v = w->property(ForeProperty);
    if (v.isValid())
        return ColorNumber(v.toLongLong());
    return fromQColor(w->palette().color(foreRole(w)));
}

void setForeColor(QWidget* w, ColorNumber c) {
    w->setProperty(ForeProperty, qlonglong(c));
    QPalette p = w->palette();
    p.setColor(foreRole(w), toQColor(c));
    w->setPalette(p);
}

}  // namespace ui
