#pragma once
// The one text metrics provider of every surface. Text is measured on a
// fixed 1440-dpi reference image, so one twip is one reference pixel and the
// screen, the recording surface and every page lay text out alike.
//
// Font names are mapped onto installed metric-compatible families ("MS Sans
// Serif" and "Arial" to Liberation Sans, "Times New Roman" to Liberation
// Serif, "Courier New" to Liberation Mono); other names are taken as they
// are. A family the font database lacks is reported once with qWarning and
// stays listed in missingFontFamilies().
//
// Where no QGuiApplication exists (logic tests) there is no font database,
// and a fixed-pitch model stands in: a character is 0.6 x size x 20 twips
// wide, a line 1.2 x size x 20 twips high.

#include "platform/draw/Surface.h"

#include <QFont>
#include <QStringList>

namespace draw {

QString fontFamilyFor(const QString &name); // the installed family a font name maps to
QFont toQFont(const Font &font);            // mapped family, size in points, style

bool referenceMetricsAvailable(); // false: the fixed-pitch model is in use
double textWidthTwips(const Font &font, const QString &text);
double lineHeightTwips(const Font &font);
double ascentTwips(const Font &font);
QStringList missingFontFamilies(); // families asked for that are not installed

} // namespace draw
