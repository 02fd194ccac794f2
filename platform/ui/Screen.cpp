/*
 * Reports the primary screen and the pointer in twips, moves the pointer and chooses cursor
 * shapes. Screen's sizes come from screenPixels() and, except in pixelSize(), pass through the
 * Twips conversions. Two kinds of pointer code live side by side: programPointer drives the
 * application's override cursor, which Qt shows in place of widget cursors, while each widget's
 * own code is kept in a dynamic property.
 */
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"

namespace ui {

namespace {

constexpr char PointerProperty[] = "vbMousePointer";
int programPointer = vbDefault;
std::function<void(int, int)> absoluteMoveRecorder;
constexpr double AbsoluteScale = 65535;

// Codes without a case, vbArrow among them, fall to the arrow, so a code cannot be recovered from
// its shape; the setters therefore store the code itself.
Qt::CursorShape shapeOf(int code)
{
    switch (code) {
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect screenPixels(bool available)
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a screen, callers still get a usable non-empty rectangle.
    if (!s)
        return QRect(0, 0, 1024, 768);
    return available ? s->availableGeometry() : s->geometry();
}

} // namespace

int Screen::Width()
{
    return toTwipsX(screenPixels(false).width());
}
int Screen::Height()
{
    return toTwipsY(screenPixels(false).height());
}
QRect Screen::workArea()
{
    return toTwips(screenPixels(true));
}
int Screen::TwipsPerPixelX()
{
    return ui::TwipsPerPixelX();
}
int Screen::TwipsPerPixelY()
{
    return ui::TwipsPerPixelY();
}

Form *Screen::ActiveForm()
{
    return Forms::ActiveForm();
}
void Screen::setActiveForm(Form *f)
{
    Forms::activate(f);
}

QPoint Screen::mousePosition()
{
    return toTwips(QCursor::pos());
}
void Screen::setMousePosition(QPoint twips)
{
    QCursor::setPos(toPixels(twips));
}

QSize Screen::pixelSize()
{
    return screenPixels(false).size();
}

void Screen::moveMouseAbsolute(int x, int y)
{
    if (absoluteMoveRecorder) {
        absoluteMoveRecorder(x, y);
        return;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return; // the pointer is the user's alone there
    const QRect screen = screenPixels(false);
    // Scales by size - 1 so that the top value lands on the last pixel, not one past it: on a
    // 1920-pixel axis starting at 0, 65535 gives 1919. Adding 0.5 before the cast rounds to the
    // nearest pixel.
    const auto toPixel = [](int absolute, int origin, int size) {
        return origin + static_cast<int>(absolute * (size - 1) / AbsoluteScale + 0.5);
    };
    QCursor::setPos(toPixel(x, screen.left(), screen.width()),
                    toPixel(y, screen.top(), screen.height()));
}

void Screen::setAbsoluteMoveRecorder(std::function<void(int, int)> recorder)
{
    absoluteMoveRecorder = std::move(recorder);
}

int Screen::MousePointer()
{
    return programPointer;
}

void Screen::setMousePointer(int code)
{
    // Qt stacks override cursors. Popping the previous one before pushing the next keeps at most
    // one entry from here, so a single vbDefault restores the normal cursor.
    if (programPointer != vbDefault)
        QApplication::restoreOverrideCursor();
    programPointer = code;
    if (code != vbDefault)
        QApplication::setOverrideCursor(QCursor(shapeOf(code)));
}

QPoint placeInside(const QRect &frame, const QRect &area)
{
    // With an area of 0 to 1920, a 300-pixel frame at 1800 overhangs by 180 and moves to 1620. A
    // 2000-pixel frame at 0 would move to -80, and the final max puts it back at 0.
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        const int overhang = start + length - (areaStart + areaLength);
        if (overhang > 0)
            start -= overhang;
        return std::max(start, areaStart);
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height())};
}

QRect availableAreaFor(const QRect &frame)
{
    const QScreen *best = nullptr;
    long long bestShare = 0;
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect shared = s->geometry().intersected(frame);
        // The 1LL widens the product before it is multiplied, so large areas cannot overflow int.
        const long long share = shared.isEmpty() ? 0 : 1LL * shared.width() * shared.height();
        // On equal shares the earlier screen in Qt's list stays chosen; a frame that touches no
        // screen leaves best null.
        if (share > bestShare) {
            best = s;
            bestShare = share;
        }
    }
    if (!best)
        return screenPixels(true);
    return best->availableGeometry();
}

QMargins systemFrameMargins(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle && window.isWindow() ? handle->frameMargins() : QMargins();
}

int mousePointer(const QWidget *w)
{
    const QVariant v = w->property(PointerProperty);
    return v.isValid() ? v.toInt() : vbDefault;
}

void setMousePointer(QWidget *w, int code)
{
    w->setProperty(PointerProperty, code);
    // Unsetting lets the widget take its parent's cursor again, whereas vbArrow would pin an
    // arrow.
    if (code == vbDefault)
        w->unsetCursor();
    else
        w->setCursor(QCursor(shapeOf(code)));
}

} // namespace ui
