#pragma once
// Screen: the desktop's size and work area in twips, the pointer, and the
// program's active window.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace ui {

class Form;

// Mouse pointer codes.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbSizeNESW = 6;
inline constexpr int vbSizeNS = 7;
inline constexpr int vbSizeNWSE = 8;
inline constexpr int vbSizeWE = 9;
inline constexpr int vbUpArrow = 10;
inline constexpr int vbHourglass = 11;
inline constexpr int vbNoDrop = 12;

class Screen {
public:
    static int Width(); // primary screen, twips
    static int Height();
    static QRect workArea();     // available area (no panels), twips
    static int TwipsPerPixelX(); // as ui::TwipsPerPixelX()
    static int TwipsPerPixelY();
    static Form *ActiveForm();          // the program's active window, or null
    static void setActiveForm(Form *f); // makes f active (tests: offscreen activation)
    static QPoint mousePosition();      // pointer, twips on the screen
    static void setMousePosition(QPoint twips);
    static QSize pixelSize(); // primary screen, pixels
    // A synthetic pointer move to (x, y) on the absolute scale, which runs
    // from 0 to 65535 across the primary screen on each axis. Does nothing
    // where the window system refuses to move the pointer (as on Wayland).
    static void moveMouseAbsolute(int x, int y);
    // Tests: every absolute move goes to recorder instead (empty: real moves).
    static void setAbsoluteMoveRecorder(std::function<void(int x, int y)> recorder);
    static int MousePointer();             // program-wide pointer code
    static void setMousePointer(int code); // vbHourglass while busy, vbDefault to restore
};

// Where a window whose outer frame is `frame` goes so that it lies wholly
// inside `area` (both in pixels): its top left, moved no more than needed. A
// frame wider or higher than the area lies at the area's left or top edge.
QPoint placeInside(const QRect &frame, const QRect &area);

// The available area (no panels) of the screen that holds most of `frame`,
// or of the primary screen, pixels.
QRect availableAreaFor(const QRect &frame);

// The frame the window system drew around a top-level window, as it knows it
// now, pixels; none before the window is framed. QWidget::frameGeometry() is
// no witness: it keeps the frame seen at the window's last move or resize, and
// a window manager may frame a window without moving or resizing it.
QMargins systemFrameMargins(const QWidget &window);

int mousePointer(const QWidget *w); // a window's or control's pointer code
void setMousePointer(QWidget *w, int code);

} // namespace ui
