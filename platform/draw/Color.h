#pragma once
// Colour numbers as the programs write them (platform/draw/ColorNumbers.h,
// where every colour is named once) and their conversion to Qt's colours:
// the system colours 0x800000nn take the application palette's colours.

#include "platform/draw/ColorNumbers.h"

#include <QColor>

namespace draw {

Color QBColor(int n);        // the 16 basic colours 0..15 (0 black .. 15 white)
bool isSystemColor(Color c); // 0x800000nn

// System colours come from the application palette; without a
// QGuiApplication (logic tests) from a fixed light palette.
QColor toQColor(Color c);
Color fromQColor(const QColor &c); // alpha dropped

} // namespace draw
