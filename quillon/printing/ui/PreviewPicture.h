#pragma once
// The landscape and portrait preview windows: one builder for the window and
// its picture, and the drawing of the chosen page on the picture while the
// window loads. The window unloads when its picture loses the focus.

#include "quillon/printing/ui/MultiUsePictures.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "reports/scaled/PreviewPages.h"

#include "platform/draw/ColorNumbers.h"
#include "platform/print/SurfaceDoc.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace printing {

// The window unloads when the focus the picture held goes on to another
// control of the program on a shown window, once the focus event has
// returned (the picture is not destroyed inside its own event), unless that
// picture is gone by then (the window unloaded, perhaps loaded anew) or has
// the focus back. Focus that goes to another program, or to a window already
// hidden again (the window system may tell of the focus it gave a window,
// such as the progress window the page's drawing showed, only after that
// window has gone), decides nothing: the control it comes to next does. The
// picture is the first in the tab order, so it has the focus when the window
// shows.
template <class Window> inline void unloadOnFocusLoss(Window &w, ui::PictureBox *picture)
{
    picture->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(qApp, &QApplication::focusChanged, picture,
                     [&w, picture, held = false](QWidget *, QWidget *now) mutable {
                         if (!now || !now->window()->isVisible())
                             return;
                         const bool had = std::exchange(held, now == picture);
                         if (!had || held)
                             return;
                         QTimer::singleShot(0, &w, [&w, lost = QPointer<ui::PictureBox>(picture)] {
                             if (lost && !lost->hasFocus())
                                 w.Unload();
                         });
                     });
}

// A preview window's caption, client area (twips) and picture place.
struct PreviewWindowLayout {
    QString caption;
    int clientWidth = 0, clientHeight = 0;
    ui::design::Twips picture;
};

// The window's designed client area as a sheet that scrolls: a window
// smaller than the sheet (a screen too small for it) gives scroll bars for
// the rest. Neither the area nor its bars take the focus from the picture.
inline QWidget *scrolledSheet(QWidget &w, int widthTwips, int heightTwips)
{
    auto *area = new QScrollArea(&w);
    area->setObjectName(QStringLiteral("PreviewScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    area->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("PreviewSheet"));
    sheet->setFixedSize(ui::toPixelsX(widthTwips), ui::toPixelsY(heightTwips));
    area->setWidget(sheet);
    auto *layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return sheet;
}

// The window centred on the screen with the preview icon, shrunk to the
// screen's free area when larger, and its one picture `Picture1` at its
// fixed place on the scrolled sheet (the window's size does not move it) in
// the system's window colours, its drawing kept (AutoRedraw).
template <class Window>
inline void buildPreview(Window &w, QPointer<ui::PictureBox> &picture,
                         const PreviewWindowLayout &layout)
{
    w.setCaption(layout.caption);
    w.setWindowIcon(scribePicture(ScribePicture::Preview));
    w.setShrinksToFreeArea(true);
    w.resize(ui::toPixelsX(layout.clientWidth), ui::toPixelsY(layout.clientHeight));
    w.centreOnScreen();
    QWidget *sheet = scrolledSheet(w, layout.clientWidth, layout.clientHeight);
    picture =
        ui::design::control<ui::PictureBox>(sheet, QStringLiteral("Picture1"), layout.picture);
    picture->setBackColor(draw::vbWindowBackground);
    picture->setForeColor(draw::vbWindowText);
    picture->setAutoRedraw(true);
    unloadOnFocusLoss(w, picture);
}

// The page on the cleared picture, drawn through a document whose sheet is
// the picture itself, its pens in pixels; no page leaves the picture empty.
inline void drawPreviewPage(ui::PictureBox &picture, reports::PreviewPage page)
{
    picture.Cls();
    if (!page)
        return;
    print::SurfaceDoc doc(picture);
    doc.setSheetSize(picture.WidthTwips(), picture.HeightTwips());
    doc.setTwipsPerPen(ui::TwipsPerPixelX());
    page(Report_Module(), doc);
    doc.CloseDocument();
}

} // namespace printing
