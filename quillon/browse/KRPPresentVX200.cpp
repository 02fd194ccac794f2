#include "quillon/browse/KRPPresentVX200.h"

#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/link/KRPAddressBook.h"
#include "quillon/link/KRPComms.h"
#include "quillon/link/KRPDialog.h"
#include "quillon/link/KRPPresentVX200Data.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QDir>
#include <QVBoxLayout>

#include <algorithm>

using common::LoadResString;

namespace {
// The VX200 event files; letters match without regard to case.
constexpr const char *EventFilePattern = "*.VXB;*.ETB;*.ETC;EVENT*;EPRVE*";
}  // namespace

void KRPPresentVX200::buildControls()
{
    setCaption(QStringLiteral("Quillon"));
    Toolbar1 = ui::makeControl<QToolBar>(this, QStringLiteral("Toolbar1"));
    QAction *contact = Toolbar1->addAction(LoadResString(1031));
    contact->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(ContactButton));
    contact->setToolTip(LoadResString(1039));
    connect(contact, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(ContactButton); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    MenuBar = ui::makeControl<QMenuBar>(this, QStringLiteral("MenuBar"));
    outer->setMenuBar(MenuBar);
    PDP = MenuBar->addMenu(QStringLiteral("Printing"));
    PDP->setObjectName(QStringLiteral("PDP"));
    PDPSE = PDP->addAction(QStringLiteral("Print Selected Events"));
    PDPSE->setObjectName(QStringLiteral("PDPSE"));
    PDPSE->setEnabled(false);
    outer->addWidget(Toolbar1);
    lstfolders = ui::makeControl<ui::FolderListBox>(this, QStringLiteral("lstfolders"));
    lstfiles = ui::makeControl<ui::FileListBox>(this, QStringLiteral("lstfiles"));
    lstfiles->setPattern(QString::fromLatin1(EventFilePattern));
    lstfiles->hide();
    KRPDataDetail = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPDataDetail"));
    KRPDataDetail->setCols(2);
    KRPDataDetail->setRows(2);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(1);
    outer->addWidget(lstfolders);
    outer->addWidget(KRPDataDetail, 1);
    CDB = new QObject(this);
    CDB->setObjectName(QStringLiteral("CDB"));
    lstfolders->setPath(QDir::currentPath());
    lstfiles->setPath(lstfolders->Path());
    connect(KRPDataDetail, &ui::FlexGrid::MouseDown, this,
            [this](int button, int shift, int x, int y) { KRPDataDetail_MouseDown(button, shift, x, y); });
}

QString KRPPresentVX200::fileOfName(const QString &name) const
{
    return platform::fs::Paths::join(lstfolders->Path(), name);
}

void KRPPresentVX200::listFolder()
{
    lstfiles->setPath(lstfolders->Path());
    const int files = lstfiles->ListCount();
    ui::FlexGrid &grid = *KRPDataDetail;
    // An empty list keeps one blank row under the heading.
    grid.setRows(std::max(files, 1) + 1);
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.setTextMatrix(r, ColMark, QString());
        grid.setTextMatrix(r, ColFile, lstfiles->List(r - 1));
    }
    common::Event_List_Count = files;
}

void KRPPresentVX200::KRPDataDetail_MouseDown(int button, int, int, int)
{
    if (button != ui::vbRightButton)
        return;
    ui::FlexGrid &grid = *KRPDataDetail;
    const int under = grid.MouseRow();
    if (under < 1 || under > common::Event_List_Count)
        return;  // the heading or an empty list: no event to act on
    grid.setRow(under);
    grid.setCol(ColFile);
    common::Current_Row = under;
    common::Current_File = fileOfName(grid.TextMatrix(under, ColFile));
    // The command runs inside the popup.
    ui::popupMenu(Forms::KRPPopupMenu().popmnu);
    if (common::Receive_Buffer.isEmpty())
        listFolder();  // lists the files again, then the grid
    PDPSE->setEnabled(hasMarkedRow());
}

bool KRPPresentVX200::hasMarkedRow() const
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (KRPDataDetail->TextMatrix(r, ColMark) == QLatin1String("X"))
            return true;
    return false;
}

void KRPPresentVX200::Toolbar1_ButtonClick(int index)
{
    if (index == ContactButton) contactInstrument();
}

void KRPPresentVX200::contactInstrument()
{
    // While an instrument dialogue runs, contact only shows its window.
    if (ui::Form *running = ui::Forms::busyForm()) {
        running->bringToFront();
        return;
    }
    const auto &s = common::Settings_Cache;
    KRPDialog &dlg = Forms::KRPDialog();
    // Only a test of the port: whatever fails here, the directory read below
    // reports.
    if (!dlg.VXInstrument->portOpen() && dlg.openConfiguredPortSilently()) dlg.VXInstrument->setPortOpen(false);
    if (s.comType == QLatin1String("Serial")) {
        ui::MsgBox(LoadResString(1425), ui::vbOKOnly | ui::vbExclamation, LoadResString(1426));
        common::Abort_Flag = QStringLiteral("No");
        bool found = false;
        {
            vxlink::Dialogue guard(*this);
            found = dlg.ReadVX200Directory();
        }
        if (found && common::Abort_Flag == QLatin1String("No")) KRPPresentVX200Data::showFreshListing();
    } else if (s.comType == QLatin1String("Modem")) {
        vxlink::handToAddressBook(QStringLiteral("DL"));
    }
}
