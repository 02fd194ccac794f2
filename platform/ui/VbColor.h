#pragma once
// Colour numbers as the programs write them: 0x00BBGGRR (255 red, 65280
// green, 65535 yellow), plus the system colours 0x800000nn. Widgets keep the
// number they were given, so backColor() returns exactly what was set.
// The numbers themselves are platform/draw/Color.h's.

#include "platform/draw/Color.h"

#include <QColor>

class QWidget;

namespace ui {

using ColorNumber = draw::Color;

using draw::vbApplicationWorkspace;
using draw::vbBlack;
using draw::vbBlue;
using draw::vbButtonFace;
using draw::vbButtonText;
using draw::vbCyan;
using draw::vbGreen;
using draw::vbHighlight;
using draw::vbHighlightText;
using draw::vbMagenta;
using draw::vbMenuBar;
using draw::vbRed;
using draw::vbScrollBars;
using draw::vbWhite;
using draw::vbWindowBackground;
using draw::vbWindowText;
using draw::vbYellow;

using draw::fromQColor; // alpha dropped
using draw::isSystemColor;
using draw::QBColor;
using draw::RGB;
using draw::toQColor; // system colours from the application palette

ColorNumber backColor(const QWidget *w); // the number set last, else from the palette
void setBackColor(QWidget *w, ColorNumber c);
ColorNumber foreColor(const QWidget *w);
void setForeColor(QWidget *w, ColorNumber c);

} // namespace ui
