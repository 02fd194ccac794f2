/*
 * Gives widgets background and text colours as colour numbers. A setter stores the number in a
 * dynamic property and paints through the palette; the getter prefers the stored number and
 * otherwise reads the palette role that suits the kind of widget. Both directions share backRole()
 * and foreRole(), so they agree on which role counts.
 */
#include "platform/ui/VbColor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

constexpr char BackProperty[] = "vbBackColor";
constexpr char ForeProperty[] = "vbForeColor";

// The palette roles a widget of this kind paints its face and text with.
bool editsText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

QPalette::ColorRole backRole(const QWidget *w)
{
    if (editsText(w))
        return QPalette::Base;
    if (qobject_cast<const QAbstractButton *>(w))
        return QPalette::Button;
    return QPalette::Window;
}

QPalette::ColorRole foreRole(const QWidget *w)
{
    if (editsText(w))
        return QPalette::Text;
    if (qobject_cast<const QAbstractButton *>(w))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

} // namespace

ColorNumber backColor(const QWidget *w)
{
    // The palette holds only a resolved colour, so a system colour number would be lost if read
    // back from there. Once a number is stored, later direct palette changes do not show here.
    const QVariant v = w->property(BackProperty);
    if (v.isValid())
        return ColorNumber(v.toLongLong());
    return fromQColor(w->palette().color(backRole(w)));
}

void setBackColor(QWidget *w, ColorNumber c)
{
    w->setProperty(BackProperty, qlonglong(c));
    QPalette p = w->palette();
    const QColor q = toQColor(c);
    p.setColor(backRole(w), q);
    // Text fields and buttons have their face in Base or Button; setting Window too keeps the
    // parts drawn from that role in the same colour.
    if (backRole(w) != QPalette::Window)
        p.setColor(QPalette::Window, q);
    w->setPalette(p);
    // Plain widgets such as labels do not paint their own background by default, so the colour
    // would stay invisible without this.
    w->setAutoFillBackground(true);
}

ColorNumber foreColor(const QWidget *w)
{
    const QVariant v = w->property(ForeProperty);
    if (v.isValid())
        return ColorNumber(v.toLongLong());
    return fromQColor(w->palette().color(foreRole(w)));
}

void setForeColor(QWidget *w, ColorNumber c)
{
    w->setProperty(ForeProperty, qlonglong(c));
    QPalette p = w->palette();
    p.setColor(foreRole(w), toQColor(c));
    w->setPalette(p);
}

} // namespace ui
