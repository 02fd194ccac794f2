/*
 * Converts colour numbers to QColor and back. toQColor looks system colours up in the palette at
 * each call, so a palette change alters later results, and splits other numbers into their bytes.
 * The way back yields plain RGB numbers, so a system colour does not survive a round trip.
 */
#include "platform/draw/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace draw {

namespace {

QPalette applicationPalette()
{
    // The cast is null without an application object and also with a plain QCoreApplication.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette();
    QPalette fixed(QColor(0xF0, 0xF0, 0xF0)); // a light palette on the Window colour
    fixed.setColor(QPalette::Base, Qt::white);
    fixed.setColor(QPalette::Text, Qt::black);
    fixed.setColor(QPalette::ButtonText, Qt::black);
    fixed.setColor(QPalette::WindowText, Qt::black);
    return fixed;
}

QColor systemColor(Color c)
{
    const QPalette p = applicationPalette();
    switch (c & 0xFF) {
    case 0x00:
        return p.color(QPalette::Mid); // scroll bars
    case 0x04:
        return p.color(QPalette::Window); // menu bar
    case 0x05:
        return p.color(QPalette::Base); // window background
    case 0x08:
        return p.color(QPalette::Text); // window text
    case 0x0D:
        return p.color(QPalette::Highlight);
    case 0x0E:
        return p.color(QPalette::HighlightedText);
    case 0x0F:
        return p.color(QPalette::Button); // button face
    case 0x12:
        return p.color(QPalette::ButtonText);
    case 0x11:
        return p.color(QPalette::Disabled, QPalette::Text); // grey text
    case 0x0C:
        return p.color(QPalette::Window); // application workspace
    case 0x18:
        return p.color(QPalette::ToolTipBase);
    case 0x17:
        return p.color(QPalette::ToolTipText);
    // An index with no case of its own gets the window colour.
    default:
        return p.color(QPalette::Window);
    }
}

} // namespace

Color QBColor(int n)
{
    static constexpr Color table[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The mask keeps the index inside the table: 16 gives black again, -1 white.
    return table[n & 15];
}

bool isSystemColor(Color c)
{
    // Bits above the low 32 are masked off, so a sign-extended number matches too.
    return (c & 0xFFFFFF00L) == 0x80000000L;
}

QColor toQColor(Color c)
{
    if (isSystemColor(c))
        return systemColor(c);
    // Red is the lowest byte: 0xFFC0C0 becomes QColor(192, 192, 255).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Color fromQColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace draw
