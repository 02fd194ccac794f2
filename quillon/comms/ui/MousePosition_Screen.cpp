// The pointer move on the primary screen: its size in pixels and the
// absolute move, through the window layer.
#include "quillon/comms/MousePosition.h"

#include "platform/ui/Screen.h"

namespace comms::MousePosition {

void Get_Screen_Resolution(int &width, int &height)
{
    const QSize size = ui::Screen::pixelSize();
    width = size.width();
    height = size.height();
}

void Set_Mouse_Position(int x, int y)
{
    int width = 0, height = 0;
    Get_Screen_Resolution(width, height);
    ui::Screen::moveMouseAbsolute(Pixel_To_Absolute_X(x, width), Pixel_To_Absolute_Y(y, height));
}

} // namespace comms::MousePosition