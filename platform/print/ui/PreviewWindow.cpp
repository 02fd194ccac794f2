/*
 * Shows a finished document one page at a time and lets the user turn pages, zoom and print. Keys
 * and buttons change the page index or the zoom and then call showCurrentPage, which works out the
 * labels, margins and page image afresh from those fields. Lengths pass from twips to pixels
 * through toPixels, whose percentage is either the stored zoom or, in whole page mode, the one
 * fitted to the scroll area's viewport.
 */
#include "platform/print/ui/PreviewWindow.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/draw/ImageSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/ui/PrinterSink.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// One step in and one step out cancel each other: 100 becomes 125, then 100 again.
constexpr double ZoomStep = 1.25;
constexpr double SmallestZoom = 10; // percent
constexpr double LargestZoom = 400;

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = ui::makeControl<QPushButton>(parent, name);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus); // the keys stay the window's
    return button;
}

} // namespace

QImage pageImage(const Page &page, QSize pixels)
{
    // An empty size would make the divisions below divide by zero, and a page without a recording
    // has nothing to replay.
    if (pixels.isEmpty() || !page.recording || page.recording->WidthTwips() <= 0 ||
        page.recording->HeightTwips() <= 0)
        return {};
    // The scale is twips per image pixel: a recording 9360 twips wide on 624 pixels gives 15, on
    // 312 pixels 30, so the replay fills the image at each zoom.
    draw::ImageSurface surface(pixels, page.recording->WidthTwips() / pixels.width(),
                               page.recording->HeightTwips() / pixels.height());
    surface.setBackColor(draw::vbWhite);
    surface.Cls();
    page.recording->replay(surface);
    surface.end();
    return surface.image();
}

PreviewWindow::PreviewWindow(Pages document, PreviewCaptions captions)
    : Form(QStringLiteral("PreviewWindow")), document_(std::move(document)),
      captions_(std::move(captions))
{
    // Qt leaves this window out when it decides whether the last window has closed, so an open
    // preview does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void PreviewWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    layout->addLayout(tools);
    cmdPrint = makeButton(this, QStringLiteral("cmdPrint"), captions_.print);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    tools->addWidget(cmdPrint);
    cmdZoomOut = makeButton(this, QStringLiteral("cmdZoomOut"), QStringLiteral("-"));
    cmdZoomOut->setToolTip(captions_.zoomOut);
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] { cmdZoomOut_Click(); });
    tools->addWidget(cmdZoomOut);
    cmdZoomIn = makeButton(this, QStringLiteral("cmdZoomIn"), QStringLiteral("+"));
    cmdZoomIn->setToolTip(captions_.zoomIn);
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] { cmdZoomIn_Click(); });
    tools->addWidget(cmdZoomIn);
    lblPage = ui::makeControl<QLabel>(this, QStringLiteral("lblPage"));
    tools->addWidget(lblPage);
    tools->addStretch();
    cmdClose = makeButton(this, QStringLiteral("cmdClose"), captions_.close);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    tools->addWidget(cmdClose);

    scrPage = ui::makeControl<QScrollArea>(this, QStringLiteral("scrPage"));
    scrPage->setFocusPolicy(Qt::NoFocus);
    scrPage->setAlignment(Qt::AlignCenter);
    scrPage->setBackgroundRole(QPalette::Dark);
    picPage = ui::makeControl<QLabel>(scrPage, QStringLiteral("picPage"));
    picPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPage->setAutoFillBackground(true); // the sheet's margins: white around the printable area
    QPalette paper = picPage->palette();
    paper.setColor(QPalette::Window, Qt::white);
    picPage->setPalette(paper);
    picPage->setBackgroundRole(QPalette::Window); // not the dark role of the area around it
    // The scroll area leaves its widget's size alone by default, so showCurrentPage has to resize
    // picPage itself.
    scrPage->setWidget(picPage);
    layout->addWidget(scrPage, 1);

    lblStatus = ui::makeControl<QLabel>(this, QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
    // The buttons and the scroll area refuse the focus, so the window has to accept it for
    // keyPressEvent to get the keys.
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewWindow::Form_Load()
{
    const PreviewProperties &p = document_.preview;
    if (!p.Caption.isEmpty())
        setCaption(p.Caption);
    if (!p.Icon.isNull())
        setWindowIcon(p.Icon);
    lblStatus->setVisible(p.ShowStatusBar);
    wholePage_ = p.Zoom <= 0; // -3 the whole page, and 0 when unset
    // A positive zoom is held between 10 and 400, so 5 becomes 10 and 1000 becomes 400. The 100 is
    // not used while the whole page is fitted.
    zoom_ = p.Zoom > 0 ? std::clamp(double(p.Zoom), SmallestZoom, LargestZoom) : 100;
    page_ = 0;
    showCurrentPage();
}

void PreviewWindow::showAsAsked()
{
    // Loading comes before sizing, because pagePixels below needs the zoom that Form_Load sets.
    Load();
    if (document_.preview.WindowState == ui::vbMaximized) {
        // The size it will have, so the first page fits before the window system maximises it.
        if (const QScreen *s = screen())
            resize(s->availableGeometry().size());
        setVbWindowState(ui::vbMaximized);
    } else {
        const QSize sheet = pagePixels();
        // The 60 pixels leave room beside the sheet: one 816 wide gives a window 876 wide, and a
        // small one still gives 640.
        resize(std::max(sheet.width() + 60, 640), 900);
    }
    Show(ui::vbModeless);
    setFocus();
    // Drawn again once shown, since the viewport that fitPercent measures may have changed its
    // size.
    showCurrentPage();
}

double PreviewWindow::fitPercent() const
{
    if (!scrPage || pageCount() == 0)
        return 100;
    const Page &page = document_.pages[page_];
    // The 8 pixels taken off keep the fitted sheet a little smaller than the viewport, so it needs
    // no scroll bars.
    const QSize room = scrPage->viewport()->size() - QSize(8, 8);
    const double realWidth = page.widthTwips / ui::TwipsPerPixelX();
    const double realHeight = page.heightTwips / ui::TwipsPerPixelY();
    if (room.width() <= 0 || room.height() <= 0 || realWidth <= 0 || realHeight <= 0)
        return 100;
    // The tighter direction decides: room of 408 by 792 pixels for a sheet of 816 by 1056 gives 50
    // and 75 percent, so 50 is used.
    return 100 * std::min(room.width() / realWidth, room.height() / realHeight);
}

double PreviewWindow::zoomPercent() const
{
    return wholePage_ ? fitPercent() : zoom_;
}

int PreviewWindow::toPixels(double twips, bool across) const
{
    const double twipsPerPixel = across ? ui::TwipsPerPixelX() : ui::TwipsPerPixelY();
    // At 15 twips per pixel and 50 percent, 12240 twips become 408 pixels; a negative length
    // becomes 0.
    return std::max(0, int(std::lround(twips / twipsPerPixel * zoomPercent() / 100)));
}

QSize PreviewWindow::pagePixels() const
{
    if (pageCount() == 0)
        return {};
    const Page &page = document_.pages[page_];
    return QSize(std::max(1, toPixels(page.widthTwips, true)),
                 std::max(1, toPixels(page.heightTwips, false)));
}

void PreviewWindow::showCurrentPage()
{
    // goToPage and the zoom methods are public and may be called before loading, when the labels
    // need not exist yet.
    if (!isLoaded())
        return;
    const QString number = captions_.pageOf.arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount());
    lblPage->setText(number);
    lblStatus->setText(number);
    if (pageCount() == 0) {
        picPage->clear();
        return;
    }
    const Page &page = document_.pages[page_];
    const QMargins margins(toPixels(page.marginLeft, true), toPixels(page.marginTop, false),
                           toPixels(page.marginRight, true), toPixels(page.marginBottom, false));
    const QSize sheet = pagePixels();
    picPage->setContentsMargins(margins);
    // The image covers just what the margins leave of the sheet. When they leave nothing,
    // pageImage returns an empty image and the label shows plain white.
    picPage->setPixmap(QPixmap::fromImage(pageImage(page, sheet.shrunkBy(margins))));
    picPage->resize(sheet);
}

void PreviewWindow::goToPage(int index)
{
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; it is held at 0.
    page_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
    showCurrentPage();
}

void PreviewWindow::zoomIn()
{
    // The step starts from the zoom on screen, so zoomPercent must be read before wholePage_ is
    // cleared: a page fitted at 50 goes to 62.5.
    zoom_ = std::min(zoomPercent() * ZoomStep, LargestZoom);
    wholePage_ = false;
    showCurrentPage();
}

void PreviewWindow::zoomOut()
{
    zoom_ = std::max(zoomPercent() / ZoomStep, SmallestZoom);
    wholePage_ = false;
    showCurrentPage();
}

void PreviewWindow::cmdPrint_Click()
{
    // The stored printer choice is used. A document without pages comes back as a failure too, and
    // success shows no message.
    const Result result = printPages(document_);
    if (!result.ok)
        platform::dialogs::MsgBox(result.noPrinter ? captions_.noPrinter : result.error,
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                                  captions_.printError);
}

// Closing waits for the click to return: the button is not deleted in its own handler.
void PreviewWindow::cmdClose_Click()
{
    QMetaObject::invokeMethod(
        this, [this] { Unload(); }, Qt::QueuedConnection);
}

bool PreviewWindow::Form_KeyDown(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_PageDown:
        // goToPage clamps the index, so paging past either end shows the same page again.
        goToPage(page_ + 1);
        return true;
    case Qt::Key_PageUp:
        goToPage(page_ - 1);
        return true;
    case Qt::Key_Home:
        goToPage(0);
        return true;
    case Qt::Key_End:
        goToPage(pageCount() - 1);
        return true;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift and the equals key, so this zooms in without Shift.
    case Qt::Key_Equal:
        zoomIn();
        return true;
    case Qt::Key_Minus:
        zoomOut();
        return true;
    case Qt::Key_Escape:
        Unload();
        return true;
    default:
        return false;
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent *e)
{
    if (!Form_KeyDown(e->key()))
        Form::keyPressEvent(e);
}

void PreviewWindow::Form_Resize()
{
    // At a fixed zoom the page image does not depend on the window's size, so there is nothing to
    // redraw.
    if (wholePage_)
        showCurrentPage();
}

// A preview is its own window: closed, it goes.
void PreviewWindow::Form_Unload(int &)
{
    // Deletion waits for the event loop, so a handler that called Unload, such as the one for Esc,
    // can still return through this object. The window must therefore live on the heap.
    deleteLater();
}

} // namespace print
