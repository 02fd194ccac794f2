#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/link/KRPPresentVX300Data.h"
#include "common/Texts.h"
#include "quillon/startup/WindowPlacement.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QSignalBlocker>

#include <utility>

void KRPPresentVX300::buildControls()
{
    setCaption(QStringLiteral("Quillon"));
    for (auto [box, name] : {std::pair{&BinCompText, "BinCompText"}, std::pair{&LROW, "LROW"},
                             std::pair{&CROW, "CROW"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        (*box)->hide();
    }
    lstdrives = ui::makeControl<ui::DriveListBox>(this, QStringLiteral("lstdrives"));
    lstfolders = ui::makeControl<ui::FolderListBox>(this, QStringLiteral("lstfolders"));
    lstfiles = ui::makeControl<ui::FileListBox>(this, QStringLiteral("lstfiles"));
    moveListsTo(QDir::currentPath());
    connect(lstdrives, &ui::DriveListBox::Change, this, [this] {
        if (lstfolders->setPath(ui::DriveListBox::driveFolder(lstdrives->Drive())))
            lstfiles->setPath(lstfolders->Path());
    });
    connect(lstfolders, &ui::FolderListBox::Change, this, [this] { lstfiles->setPath(lstfolders->Path()); });

    Toolbar1 = ui::makeControl<QToolBar>(this, QStringLiteral("Toolbar1"));
    QAction *contact = Toolbar1->addAction(common::LoadResString(1031));
    contact->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(ContactButton));
    contact->setToolTip(common::LoadResString(1039));
    connect(contact, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(ContactButton); });

    // The toolbar across the top, the drive, folder and file lists down the left.
    auto *lists = new QVBoxLayout;
    lists->addWidget(lstdrives);
    lists->addWidget(lstfolders, 1);
    lists->addWidget(lstfiles, 2);
    auto *body = new QHBoxLayout;
    body->addLayout(lists);
    body->addStretch(3);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Toolbar1);
    outer->addLayout(body, 1);
}

void KRPPresentVX300::Toolbar1_ButtonClick(int index)
{
    if (index == ContactButton) {
        // While an instrument dialogue runs, contact only shows its window.
        if (ui::Form* running = ui::Forms::busyForm()) {
            running->bringToFront();
            return;
        }
        common::Abort_Flag = QStringLiteral("No");
        auto &download = Forms::KRPPresentVX300Data();
        ui::setBackColor(download.text5, 65535);
        download.Show(ui::vbModeless);
    }
}

void KRPPresentVX300::Form_Load()
{
    // The lists move to the folder browsed last, when there is one.
    const QString cached = common::Settings_Cache.Folder;
    if (!cached.isEmpty()) {
        const QString folder = platform::fs::Paths::fromWindows(cached);
        if (folder != lstfolders->Path())
            moveListsTo(folder);
    }
}

bool KRPPresentVX300::moveListsTo(const QString &folder)
{
    if (!lstfolders->setPath(folder))
        return false;
    QSignalBlocker quiet(lstdrives);
    lstdrives->setDrive(ui::DriveListBox::driveOf(folder));
    lstfiles->setPath(lstfolders->Path());
    return true;
}

void KRPPresentVX300::Form_Unload(int &)
{
    // A minimised or maximised window keeps the size and place it had when
    // normal, so restoring it later gives back the user's layout.
    startup::WindowPlacement p;
    p.state = WindowState();
    if (p.state == ui::vbNormal) {
        p.height = Height();
        p.width = Width();
        p.top = Top();
        p.left = Left();
    } else {
        // normalGeometry() is the inner area: add the frame, as Height() does.
        const QRect normal = ui::toTwips(normalGeometry().marginsAdded(frameMargins()));
        p.height = normal.height();
        p.width = normal.width();
        p.top = normal.y();
        p.left = normal.x();
    }
    startup::saveWindowPlacement(p);
}
