#pragma once
// What the VX200 and the VX300 browser build alike (they name these controls
// the same): the View menu, the print submenus that offer a choice of events
// (the popup menu's too), the handlers of the lists and the event grid, and
// the placing of the controls by a BrowserLayout.

#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/KRPPresentVX300_Place.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/MenuFrame.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QListWidgetItem>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <array>

namespace browse {

template <class Browser> void addViewMenu(Browser &w)
{
    w.PDView = ui::addNamedMenu(&w, w.MenuBar, "PDView", "View");
    w.PDAnal = ui::addNamedItem(w.PDView, "PDAnal", "Waveform Analysis");
    w.PDBOM = ui::addNamedItem(w.PDView, "PDBOM", "Frequency Plot");
    w.PDFFT = ui::addNamedItem(w.PDView, "PDFFT", "FFT Plot");
    w.PDFILT = ui::addNamedItem(w.PDView, "PDFILT", "Filtering");
    w.PDVC = ui::addNamedItem(w.PDView, "PDVC", "Details");
    w.PDDISP = ui::addNamedItem(w.PDView, "PDDISP", "Displacement Graph");
    w.PDACCEL = ui::addNamedItem(w.PDView, "PDACCEL", "Acceleration Graph");
}

// An item of an events submenu: where it is kept, and its name.
struct EventsItem {
    QPointer<QAction> &item;
    const char *name;
};

// A print submenu of `into` that offers the event shown or the marked ones
// (its caption `shownOrMarked`), then "All Events".
inline QMenu *addEventsMenu(QWidget *owner, QMenu *into, const char *name, const char *caption,
                            const char *shownOrMarked, EventsItem shownOrMarkedItem,
                            EventsItem allItem)
{
    QMenu *menu = ui::addNamedMenu(owner, into, name, caption);
    shownOrMarkedItem.item = ui::addNamedItem(menu, shownOrMarkedItem.name, shownOrMarked);
    allItem.item = ui::addNamedItem(menu, allItem.name, "All Events");
    return menu;
}

template <class Browser> void connectListHandlers(Browser &w)
{
    QObject::connect(w.lstdrives, &ui::DriveListBox::Change, &w, [&w] { w.lstdrives_Change(); });
    QObject::connect(w.lstfolders, &ui::FolderListBox::Change, &w, [&w] { w.lstfolders_Change(); });
    QObject::connect(w.lstfolders, &QListWidget::itemClicked, &w, [&w](QListWidgetItem *item) {
        w.lstfolders_Click(item->data(Qt::UserRole).toString());
    });
    QObject::connect(w.KRPDataDetail, &ui::FlexGrid::SelChange, &w,
                     [&w] { w.KRPDataDetail_SelChange(); });
    QObject::connect(w.KRPDataDetail, &ui::FlexGrid::MouseDown, &w,
                     [&w](int button, int shift, int x, int y) {
                         w.KRPDataDetail_MouseDown(button, shift, x, y);
                     });
}

// The width (twips) the toolbar needs to show every button side by side
// with its caption in the language in use, none behind its extension arrow.
template <class Browser> double toolbarButtonsWidth(const Browser &w)
{
    return ui::toTwipsX(w.Toolbar1->sizeHint().width());
}

// The surface over the whole client area, the toolbar across it, and the
// grid, lists, panel and pictures where `layout` has them.
template <class Browser>
void placeControls(Browser &w, QWidget *clientArea, const BrowserLayout &layout)
{
    w.FormSurface->Move(0, 0, ui::toTwipsX(clientArea->width()),
                        ui::toTwipsY(clientArea->height()));
    w.Toolbar1->resize(clientArea->width(), w.Toolbar1->height());
    placeTwips(w.KRPDataDetail, layout.grid);
    placeTwips(w.FFiles, layout.files);
    placeTwips(w.lstfolders, layout.folders);
    placeTwips(w.FDetail, layout.detail);
    for (std::size_t i = 0; i < PanelControls.size(); ++i) {
        QWidget *control =
            w.FDetail->template findChild<QWidget *>(QString::fromLatin1(PanelControls[i].name));
        if (control)
            control->move(ui::toPixelsX(layout.panelLefts[i]), control->y());
    }
    // The "dB" button stands just after the air box, where the window
    // definition has it, also once the box has moved with a wider panel.
    constexpr double DbButtonGap = 60; // twips
    w.Command1->move(w.AText->x() + w.AText->width() + ui::toPixelsX(DbButtonGap), w.Command1->y());
    const std::array<ui::PictureBox *, 4> waves{w.LWave, w.TWave, w.VWave, w.AWave},
        cals{w.LCal, w.TCal, w.VCal, w.ACal};
    for (std::size_t i = 0; i < waves.size(); ++i) {
        placeTwips(waves[i], layout.waves[i]);
        placeTwips(cals[i], layout.cals[i]);
    }
}

} // namespace browse
