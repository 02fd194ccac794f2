#pragma once
// The terminal's own pictures: the window's background, the banner that
// Picture1 holds and the program's icon, drawn at the size asked for.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace portwick::art {

QPixmap backgroundPicture(QSize size);
QPixmap bannerPicture(QSize size);
QIcon programIcon();

} // namespace portwick::art
