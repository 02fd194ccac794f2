/*
 * Builds the download window's controls, reacts to its activation and clicks, and keeps the
 * destination folder list in place. The background colour of text5 carries the connection state
 * between handlers: Form_Deactivate turns it yellow unless it is green, and Form_Activate connects
 * only while it is yellow. With the port holding its line, activation goes on to UnlockandSummary,
 * which fills the grid and sets the event count that limits the marking handlers. An Abort_Flag of
 * "Yes" makes the next activation unload the window instead. Unloading and opening the
 * configuration window both pass through releaseLink.
 */
#include "quillon/comms/KRPPresentVX300Data.h"

#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/ui/DestinationPicker.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/printing/KRPMultiUse.h"
#include "texts/Texts.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"

#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

using common::Abort_Flag;
using texts::LoadResString;

namespace {

// System colours of the status and clock boxes when the window loads.
constexpr ui::ColorNumber InactiveBorderColour = 0x8000000B, MenuBarColour = 0x80000004;
// At 96 dpi, where a pixel is 15 twips, the narrow list is 113 pixels wide and the wide one about
// 333.
constexpr int FoldersNarrowTwips = 1695, FoldersWideTwips = 5000;
constexpr const char *PointerHint = "pointerHint"; // marks the controls with pointer hints

// The configuration button's picture: an instrument with its display and
// two setting sliders, drawn here.
QIcon configurationPicture()
{
    QPixmap pm(32, 32);
    // A new QPixmap holds undefined pixels, so without this fill the corners outside the rounded
    // case would show whatever was in memory.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(190, 190, 180));
    p.drawRoundedRect(QRectF(3, 2, 26, 28), 3, 3); // the case
    p.setBrush(QColor(60, 150, 80));
    p.drawRect(QRectF(7, 6, 18, 8)); // its display
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // Each pair is a slider's height and its knob's x: the first line runs at y 19 with its knob
    // at x 11, the second at y 25 with its knob at x 20.
    for (const auto &[y, knob] : {std::pair{19.0, 11.0}, std::pair{25.0, 20.0}}) {
        p.drawLine(QPointF(7, y), QPointF(25, y)); // a slider
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QPointF(knob, y), 2.5, 2.5);
    }
    // The painter lets go of the pixmap before the icon copies it; a pixmap should not be copied
    // while a painter is still active on it.
    p.end();
    return QIcon(pm);
}

} // namespace

// One source for the placeholder: buildControls puts it in Text2 at the start and the summary's
// view puts it back, so the box reads the same in both cases.
QString KRPPresentVX300Data::clockNotShown()
{
    return LoadResString(1671);
}

// All controls come first, because setCaptions writes to the labels, frames, buttons and grid. The
// signals are connected last, so values set during construction do not run the handlers.
void KRPPresentVX300Data::buildControls()
{
    auto *grid = new QGridLayout(this);
    Label1 = ui::makeControl<QLabel>(this, QStringLiteral("Label1"));
    KRPDataDetail = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPDataDetail"));
    // Columns are 0 mark, 1 type, 2 event number, 3 date, 4 time. Row 0 is the heading, so event r
    // stands in row r. The 1500 rows last only until a summary sets the true number.
    KRPDataDetail->setCols(5);
    KRPDataDetail->setRows(1500);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(1);
    statframe = ui::makeControl<QGroupBox>(this, QStringLiteral("statframe"));
    auto *sl = new QVBoxLayout(statframe);
    VXText = ui::makeControl<QLineEdit>(statframe, QStringLiteral("VXText"));
    Text2 = ui::makeControl<QLineEdit>(statframe, QStringLiteral("Text2"));
    Text2->setText(clockNotShown());
    ui::setBackColor(Text2, MenuBarColour);
    sl->addWidget(VXText);
    sl->addWidget(Text2);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    text5->setReadOnly(true);
    ui::setBackColor(text5, InactiveBorderColour);
    Frame1 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    auto *fl = new QVBoxLayout(Frame1);
    DLAll = ui::makeCaptioned<QPushButton>(Frame1, "DLAll", QString());
    DLSelected = ui::makeCaptioned<QPushButton>(Frame1, "DLSelected", QString());
    DLLog = ui::makeCaptioned<QPushButton>(Frame1, "DLLog", QString());
    // Until a summary tells the instrument's state, the button names both.
    cmdSS = ui::makeCaptioned<QPushButton>(
        Frame1, "cmdSS", LoadResString(1106) + QLatin1Char('/') + LoadResString(1107));
    for (QPushButton *b : {DLAll.data(), DLSelected.data(), DLLog.data(), cmdSS.data()})
        fl->addWidget(b);
    Command1 = ui::makeCaptioned<QPushButton>(this, "Command1", QString());
    Command2 = ui::makeCaptioned<QPushButton>(this, "Command2", QString());
    Command2->setToolTip(LoadResString(1110));
    Command2->setIcon(configurationPicture());
    Command2->setIconSize(QSize(32, 32));
    FFiles = ui::makeControl<QGroupBox>(this, QStringLiteral("FFiles"));
    auto *dl = new QVBoxLayout(FFiles);
    OutDrives = ui::makeControl<ui::DriveListBox>(FFiles, QStringLiteral("OutDrives"));
    OutDrives->setToolTip(browse::drivesToolTip());
    // The folder list stands over its place in the frame rather than in it, so
    // that widening it covers the grid instead of moving the other controls.
    OutFolders = ui::makeControl<ui::FolderListBox>(this, QStringLiteral("OutFolders"));
    OutFolders->setToolTip(browse::foldersToolTip());
    OutFolders->setFixedWidth(ui::toPixelsX(FoldersNarrowTwips));
    OutFolders->setTakesHighlighted(true);
    // An empty widget holds the list's room in the frame's layout. Its minimum height comes from
    // the list's size hint, so that MakeDir is laid out below the list and not under it.
    folderPlace_ = new QWidget(FFiles);
    folderPlace_->setFixedWidth(ui::toPixelsX(FoldersNarrowTwips));
    folderPlace_->setMinimumHeight(OutFolders->sizeHint().height());
    MakeDir = ui::makeCaptioned<QPushButton>(FFiles, "MakeDir", QString());
    dl->addWidget(OutDrives);
    dl->addWidget(folderPlace_);
    dl->addWidget(MakeDir);
    folderFrame_ = FFiles;
    // Both are watched because a widget's position is relative to its parent: when the frame
    // moves, the place inside it gets no move event, yet the list, a child of the window, has to
    // follow.
    for (QWidget *moves : {folderFrame_, folderPlace_})
        moves->installEventFilter(this);
    Check1 = ui::makeControl<QCheckBox>(this, QStringLiteral("Check1"));
    Check1->setText(LoadResString(1614));
    Check2 = ui::makeControl<QCheckBox>(this, QStringLiteral("Check2"));
    Check2->setText(LoadResString(1615));
    Text1 = ui::makeControl<QLineEdit>(this, QStringLiteral("Text1"));
    // The file code becomes part of file names: letters, digits and "-",
    // fewer than 16 characters, however it is entered.
    Text1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9-]{0,15}")), Text1));
    Text1->hide();
    txtDing = ui::makeControl<QLineEdit>(this, QStringLiteral("txtDing"));
    txtDing->setText(LoadResString(1260));
    ui::setBackColor(txtDing, ui::vbRed);
    txtDing->hide();

    // Captioned before it is first shown, not only once a summary is read.
    setCaptions();

    // The grid spans rows 1 to 6 beside the six controls stacked in column 1. OutFolders gets no
    // cell, since placeFolderList sets its geometry by hand.
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(KRPDataDetail, 1, 0, 6, 1);
    grid->addWidget(statframe, 1, 1);
    grid->addWidget(text5, 2, 1);
    grid->addWidget(Frame1, 3, 1);
    grid->addWidget(Command1, 4, 1);
    grid->addWidget(Command2, 5, 1);
    grid->addWidget(FFiles, 6, 1);
    grid->addWidget(Check1, 7, 0);
    grid->addWidget(Check2, 7, 1);
    grid->addWidget(Text1, 8, 1);
    grid->addWidget(txtDing, 8, 0);

    connect(DLAll, &QPushButton::clicked, this, [this] { DLAll_Click(); });
    connect(DLSelected, &QPushButton::clicked, this, [this] { DLSelected_Click(); });
    connect(DLLog, &QPushButton::clicked, this, [this] { DLLog_Click(); });
    connect(cmdSS, &QPushButton::clicked, this, [this] { cmdSS_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The clicked signal comes from the user's click and not from setChecked, so code that sets a
    // box does not open the window that Check1_Click shows.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(MakeDir, &QPushButton::clicked, this, [this] { MakeDir_Click(); });
    connect(OutFolders, &ui::FolderListBox::Change, this, [this] { OutFolders_Change(); });
    connect(OutDrives, &ui::DriveListBox::Change, this, [this] { OutDrives_Change(); });
    for (QWidget *w :
         std::initializer_list<QWidget *>{this, OutFolders, MakeDir, FFiles, Frame1, KRPDataDetail,
                                          txtDing, Command1, DLAll, DLLog, DLSelected})
        watchPointer(w);
    connect(KRPDataDetail, &ui::FlexGrid::MouseUp, this,
            [this](int, int, int, int) { KRPDataDetail_MouseUp(); });
}

void KRPPresentVX300Data::Form_Load()
{
    // The destination starts at the browser's folder.
    // Any failure ends these steps quietly.
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    if (!browser.lstfolders->Path().isEmpty()) {
        const QString folder = browser.lstfolders->Path();
        // While the flag is set OutDrives_Change returns at once, so setting the drive cannot move
        // the folder list by itself before the browser's path is set. The flag does not hold back
        // OutFolders_Change.
        settingDestination_ = true;
        OutDrives->setDrive(browser.lstdrives->Drive());
        OutFolders->setPath(folder);
        settingDestination_ = false;
    }
    // Called outside the condition, so the colours also fit the list's own starting folder when
    // the browser has none.
    checkDestination();
}

// Runs when the window is built and again before each summary. It leaves cmdSS alone, because that
// button's caption is the monitoring state which cmdSS_Click and downloadRows compare.
void KRPPresentVX300Data::setCaptions()
{
    setCaption(QStringLiteral("Quillon - ") + LoadResString(1181));
    Label1->setText(LoadResString(1173));
    statframe->setTitle(LoadResString(1174));
    Frame1->setTitle(LoadResString(1177));
    DLAll->setText(LoadResString(1179));
    DLSelected->setText(LoadResString(1178));
    DLLog->setText(LoadResString(1458));
    Command1->setText(LoadResString(1180));
    FFiles->setTitle(LoadResString(1175));
    MakeDir->setText(LoadResString(1176));
    showHeadings();
}

// Activation also comes back after message boxes and other windows close, so nothing happens while
// KRPDialog is on show or a dialogue runs. Otherwise a yellow box means a connection is still to
// be made, green and red leave things as they are, and an Abort_Flag of "Yes" unloads the window
// whatever the colour.
void KRPPresentVX300Data::Form_Activate()
{
    KRPDialog &dlg = Forms::KRPDialog();
    if (dlg.Visible() || isBusy())
        return;
    if (Abort_Flag != QLatin1String("Yes") && ui::backColor(text5) == ui::vbYellow) {
        serial::CommPort *port = dlg.VXInstrument;
        const auto &s = common::Settings_Cache;
        if (!port->cdHolding() && !port->portOpen()) {
            if (!dlg.openConfiguredPortSilently()) {
                // Red stops further attempts until a deactivation turns the box yellow again.
                ui::setBackColor(text5, ui::vbRed);
                platform::dialogs::MsgBox(LoadResString(1303), platform::dialogs::vbOKOnly,
                                          LoadResString(1254));
                return;
            }
        }
        const bool modem = s.comType == QLatin1String("Modem");
        const bool serialLink = s.comType == QLatin1String("Serial");
        // A modem without a line goes to the address book, while one with a call already up skips
        // dialling. Serial with a line gets its notice and then the summary below. Serial without
        // one does neither, and the box stays yellow for the next activation.
        if ((modem && !port->cdHolding()) || (serialLink && port->cdHolding()))
            Connect_Graph();
        if (port->cdHolding() && Abort_Flag != QLatin1String("Yes")) {
            KRPDataDetail->hide();
            UnlockandSummary();
            // The pointer is a QPointer and reads null if the grid was destroyed while the
            // dialogue ran, so it is tested before use.
            if (KRPDataDetail)
                KRPDataDetail->show();
        }
    } else if (Abort_Flag == QLatin1String("Yes")) {
        Unload();
    }
}

// Green survives, so returning to a window with its list read does not connect again; red becomes
// yellow, so returning after a failure tries once more. The text, such as the event count, goes in
// either case.
void KRPPresentVX300Data::Form_Deactivate()
{
    text5->clear();
    if (ui::backColor(text5) != ui::vbGreen)
        ui::setBackColor(text5, ui::vbYellow);
}

// For serial this only gives notice and turns the box green; reading the summary is left to the
// caller. Other connection types do nothing here.
void KRPPresentVX300Data::Connect_Graph()
{
    const QString type = common::Settings_Cache.comType;
    if (type == QLatin1String("Serial")) {
        platform::dialogs::MsgBox(LoadResString(1167),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                                  LoadResString(1168));
        ui::setBackColor(text5, ui::vbGreen);
    } else if (type == QLatin1String("Modem")) {
        // The address book dials and, once connected, reads the summary.
        comms::handToAddressBook(QStringLiteral("DL"));
    }
}

void KRPPresentVX300Data::Form_Unload(int &)
{
    text5->setText(QStringLiteral("Unloading"));
    // Painted at once, because the event loop does not get to paint the box while the steps below
    // run.
    text5->repaint();
    ui::unload<KRPQNConfig>();
    // The rebuild is asked for before the link goes: releasing it may pass the
    // activation on to the browser already.
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.LROW->setText(QStringLiteral("-1"));
    browser.CROW->setText(QStringLiteral("1"));
    releaseLink();
    browser.lstfiles->Refresh(); // the new event files appear in the browser
    common::Settings_Cache.Folder = OutFolders->Path();
}

// Works as a switch for the whole list: one mark anywhere clears them all, and none marks every
// event but the "INC" ones. With three events of which the second is "INC", the first click gives
// X, blank, X and the next gives three blanks. The marks are counted in a loop of their own
// because the second loop overwrites them.
void KRPPresentVX300Data::Command1_Click()
{
    const int n = comms::Instrument_Event_Count;
    bool any = false;
    for (int r = 1; r <= n; ++r)
        any = any || KRPDataDetail->TextMatrix(r, 0) == QLatin1String("X");
    for (int r = 1; r <= n; ++r) {
        const bool inc = KRPDataDetail->TextMatrix(r, 3) == QLatin1String("INC");
        KRPDataDetail->setTextMatrix(r, 0, any || inc ? QStringLiteral(" ") : QStringLiteral("X"));
    }
    KRPDataDetail->setCol(0);
}

// A click on one row flips its mark; a drag copies the mark of the row where it began to the rest.
// The heading, the rows past the event count and "INC" rows are not changed.
void KRPPresentVX300Data::KRPDataDetail_MouseUp()
{
    const int row = KRPDataDetail->Row(), sel = KRPDataDetail->RowSel();
    const int n = comms::Instrument_Event_Count;
    auto markable = [&](int r) {
        return r >= 1 && r <= n && KRPDataDetail->TextMatrix(r, 3) != QLatin1String("INC");
    };
    if (row == sel) {
        if (markable(row))
            KRPDataDetail->setTextMatrix(row, 0,
                                         KRPDataDetail->TextMatrix(row, 0) == QLatin1String("X")
                                             ? QStringLiteral(" ")
                                             : QStringLiteral("X"));
        return;
    }
    const QString anchor = KRPDataDetail->TextMatrix(row, 0);
    // The step lets a drag run either way with both ends included: from row 5 up to row 2 the step
    // is -1 and the loop stops at 1, after rows 5, 4, 3 and 2.
    const int step = sel > row ? 1 : -1;
    for (int r = row; r != sel + step; r += step)
        if (markable(r))
            KRPDataDetail->setTextMatrix(r, 0, anchor);
}

void KRPPresentVX300Data::Check1_Click()
{
    if (Check1->isChecked()) {
        Forms::KRPMultiUse().showInMode(QStringLiteral("HeadersDL"));
    } else {
        Check1->setToolTip(QString());
    }
}

// Hiding the box keeps its text; the download is given the code and the state of Check2
// separately.
void KRPPresentVX300Data::Check2_Click()
{
    Text1->setVisible(Check2->isChecked());
}

void KRPPresentVX300Data::releaseLink()
{
    comms::releaseCall();
}

void KRPPresentVX300Data::Command2_Click()
{
    // The configuration window opens its own connection with the settings of
    // that moment, so this window's connection ends here.
    releaseLink();
    // Hidden first: the configuration window reads the instrument at its
    // activation only while no download window is on show.
    Hide();
    ui::setBackColor(Forms::KRPQNConfig().text5, ui::vbYellow);
    Forms::KRPQNConfig().Show();
}

// This only colours the controls. The refusal itself is in destinationAllowed, which makes the
// same test when a download is asked for.
void KRPPresentVX300Data::checkDestination()
{
    const bool root = platform::fs::Paths::isSystemDriveRoot(OutFolders->Path());
    ui::setForeColor(OutFolders, root ? ui::vbRed : ui::vbBlack);
    ui::setForeColor(FFiles, root ? ui::vbRed : ui::vbButtonText);
}

// Runs on the list's signal, and is also called directly after a drive change or a new folder that
// succeeded, so the colours and the drive list follow in each case.
void KRPPresentVX300Data::OutFolders_Change()
{
    checkDestination();
    comms::followFolder(*OutFolders, *OutDrives);
}

void KRPPresentVX300Data::OutDrives_Change()
{
    if (settingDestination_)
        return;
    if (comms::changeDrive(*OutDrives, *OutFolders, QStringLiteral(" : ")))
        OutFolders_Change();
}

// Without mouse tracking, moves arrive only while a button is held. A scroll area gets its mouse
// events on its viewport, so that is watched too, but only the area itself carries the property.
void KRPPresentVX300Data::watchPointer(QWidget *w)
{
    w->setProperty(PointerHint, true);
    w->setMouseTracking(true);
    w->installEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(this);
    }
}

void KRPPresentVX300Data::placeFolderList()
{
    // Over its place, widened towards the grid, never past the window's left edge.
    const QRect place(folderPlace_->mapTo(this, QPoint()), folderPlace_->size());
    // setFixedWidth sets the maximum as well, so this reads the width MouseMove asked for even
    // before any resize.
    const int width = OutFolders->maximumWidth();
    // The right edge stays put and the list grows leftwards. With the place at x 400 and 113 wide,
    // right() is 512, so a width of 333 starts at 180 and a width of 113 at 400. A negative start
    // becomes 0.
    OutFolders->setGeometry(std::max(0, place.right() + 1 - width), place.y(), width,
                            place.height());
    OutFolders->raise();
}

bool KRPPresentVX300Data::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == folderPlace_ || watched == folderFrame_) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeFolderList();
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        // A move reaches the control under the pointer and, unless taken,
        // its parents: only the innermost watched control counts.
        const QPoint at =
            mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // childAt wants window coordinates, whereas the event's own position is relative to
        // whichever widget received it, hence the way through the global position. Unwatched
        // controls count as the nearest watched one around them, OutDrives as FFiles for example.
        QWidget *hit = childAt(at);
        while (hit && hit != this && !hit->property(PointerHint).toBool())
            hit = hit->parentWidget();
        if (!hit)
            hit = this;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(hit->parentWidget());
            area && area->viewport() == hit)
            hit = area; // a list's viewport stands for the list
        QWidget *w = static_cast<QWidget *>(watched);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            area && area->viewport() == w)
            w = area;
        // When MakeDir passes a move on to FFiles, the control found is MakeDir both times, so
        // only the first delivery counts. Without this test the parent would answer too and undo
        // its child's effect.
        if (hit == w)
            MouseMove(w);
    }
    return Form::eventFilter(watched, event);
}

// Over the folder list it widens; over the window, MakeDir or FFiles it narrows; over the other
// watched controls the width stays. Every move that gets here hides txtDing. A null txtDing means
// the controls are gone, so nothing else is touched.
void KRPPresentVX300Data::MouseMove(QWidget *over)
{
    if (!txtDing)
        return;
    if (over == OutFolders)
        OutFolders->setFixedWidth(ui::toPixelsX(FoldersWideTwips));
    else if (over == this || over == MakeDir || over == FFiles)
        OutFolders->setFixedWidth(ui::toPixelsX(FoldersNarrowTwips));
    placeFolderList();
    txtDing->hide();
}

void KRPPresentVX300Data::MakeDir_Click()
{
    if (comms::makeFolder(*OutFolders))
        OutFolders_Change();
}
