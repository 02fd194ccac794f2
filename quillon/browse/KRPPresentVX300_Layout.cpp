// The browser fitted to its size: the layout's arithmetic (BrowserLayout)
// applied to the controls, the event on show drawn again and the chart area
// placed anew.
#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/browse/ui/BrowserControls.h"

#include "common/EventRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

bool shown(const QWidget *w)
{
    return !w->isHidden();
}

} // namespace

void KRPPresentVX300::Customize_Display()
{
    if (WindowState() == ui::vbMinimized)
        return;
    applyMinimumSize();
    placeControls();
    redrawEventOnShow();
    replaceChartArea();
}

// The smallest outer size, on the same basis as Width and Height: the inner
// minimum is that less the frame the window system draws. Until the frame is
// known the layout's own resize keeps the minimum: an inner minimum taken
// without the frame would keep the window a frame larger for good.
void KRPPresentVX300::applyMinimumSize()
{
    const QMargins frame = frameMargins();
    if (frame.isNull())
        return;
    const double leastWidth =
        browse::leastWindowWidth(browse::Vx300Design, Width() - ScaleWidth(), gridColumnsWidth(),
                                 browse::toolbarButtonsWidth(*this));
    setMinimumSize(
        std::max(0, ui::toPixelsX(leastWidth) - frame.left() - frame.right()),
        std::max(0, ui::toPixelsY(browse::MinimumWindowHeight) - frame.top() - frame.bottom()));
}

// The grid's width that shows every column without scrolling sideways: the
// fixed column, the others, the grid's frame and, when the rows are more
// than the grid's height holds, the vertical scroll bar.
double KRPPresentVX300::gridColumnsWidth() const
{
    const ui::FlexGrid &grid = *KRPDataDetail;
    const int frame = 2 * grid.frameWidth();
    const bool scrolls =
        grid.horizontalHeader()->height() + grid.verticalHeader()->length() + frame > grid.height();
    int pixels = frame + grid.verticalHeader()->width() +
                 (scrolls ? grid.verticalScrollBar()->sizeHint().width() : 0);
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            pixels += grid.columnWidth(c);
    return ui::toTwipsX(pixels);
}

void KRPPresentVX300::placeControls()
{
    // The traces' top is read back as computed: the picture holds it in whole pixels.
    const browse::BrowserLayout layout = browse::browserLayout(
        Width(), Height(), waveTop_, false, browse::Vx300Design, Width() - ScaleWidth(),
        gridColumnsWidth(), browse::toolbarButtonsWidth(*this));
    waveTop_ = layout.waves[0].Top;
    if (layout.resizeWindow)
        Move(Left(), Top(), int(layout.width), int(layout.height));

    browse::placeControls(*this, clientArea_, layout);
}

// Only the event on show itself: another one in memory (a listing's, the
// regression's) is not drawn under the panel of this one.
void KRPPresentVX300::redrawEventOnShow()
{
    if (!holdsEventOnShow())
        return;
    const QString &type = common::Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D")) {
        Draw_Wave_Traces();
        Draw_Cal_Pulses();
    }
    if (type == QLatin1String("0B"))
        Draw_Bar_Graph();
}

// A chart showing is drawn again over the pictures at their new size.
void KRPPresentVX300::replaceChartArea()
{
    if (shown(BOMPIC) && !shown(regress) && !shown(RGrid)) {
        BOMPIC->hide();
        Show_ALT_Screen(QStringLiteral("BOM"));
    }
    if (shown(BOMPIC) && shown(regress)) {
        BOMPIC->hide();
        Show_ALT_Screen(QStringLiteral("RGR"));
    }
    if (shown(RGrid)) {
        BOMPIC->hide();
        Show_ALT_Screen(QStringLiteral("RGRID"));
    }
}
