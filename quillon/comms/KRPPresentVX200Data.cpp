/*
 * Builds the download window, fills its grid from the shared results of the last directory read,
 * and turns clicks and drags into marks. Grid row r stands for listing record r - 1, below a
 * heading row 0, and column 0 holds the user's choice, which the download reads back through
 * isMarked. buildControls has to run before Form_Load, which captions the controls and fills the
 * rows. Closing goes through Form_Unload to releaseLink, which ends the link at once or, during a
 * download, after the run has returned.
 */
#include "quillon/comms/KRPPresentVX200Data.h"

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/browse/BrowserCaptions.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPTerm.h"
#include "quillon/comms/ui/DestinationPicker.h"
#include "quillon/comms/ui/EventMarks.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/Twips.h"
#include "texts/Texts.h"

#include <QDir>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using texts::LoadResString;

namespace {

// The grid: the mark column and the event's name, date and time (twips).
constexpr int MarkColumnTwips = 500, TextColumnTwips = 1600;
// One heading for each of the four columns; fillFromListing indexes this array with the column
// number.
constexpr const char *Headings[] = {"XX", "Event", "Date", "Time"};
// A closing response shorter than this is no response.
constexpr int LeastResponseChars = 25;

// Reads the shared count at each call. A new directory read sets it to 0 first, so until the grid
// is refilled clicks and drags mark nothing. A negative count is taken as 0, which keeps the
// heading row in setRows(n + 1).
int eventCount()
{
    return std::max(0, comms::Instrument_Event_Count);
}

} // namespace

// The English captions given here last only until Form_Load calls ChangeLanguage, which sets the
// same controls from the text table.
void KRPPresentVX200Data::buildControls()
{
    setCaption(QStringLiteral("Quillon - ") + LoadResString(1181));
    Label1 = ui::makeControl<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Events stored in this graph - click to select"));
    KRPDataDetail = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPDataDetail"));
    KRPDataDetail->setCols(4);
    KRPDataDetail->setRows(1);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(1);
    // The columns take 500 + 3 * 1600 = 5300 twips; the 24 is added after the conversion and so is
    // in pixels.
    KRPDataDetail->setMinimumWidth(ui::toPixelsX(MarkColumnTwips + 3 * TextColumnTwips) + 24);

    EventCount = ui::makeControl<QLineEdit>(this, QStringLiteral("EventCount"));
    EventCount->setReadOnly(true);
    statframe = ui::makeControl<QGroupBox>(this, QStringLiteral("statframe"));
    statframe->setTitle(QStringLiteral("Connected to:"));
    vxtext = ui::makeControl<QLineEdit>(statframe, QStringLiteral("vxtext"));
    vxtext->setReadOnly(true);
    (new QVBoxLayout(statframe))->addWidget(vxtext);

    Frame1 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    Frame1->setTitle(QStringLiteral("Download"));
    DLAll = ui::makeCaptioned<QPushButton>(Frame1, "DLAll", QStringLiteral("All"));
    DLSelected = ui::makeCaptioned<QPushButton>(Frame1, "DLSelected", QStringLiteral("Selected"));
    auto *fl = new QVBoxLayout(Frame1);
    fl->addWidget(DLAll);
    fl->addWidget(DLSelected);
    Command1 = ui::makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("(De)Select All"));

    FFiles = ui::makeControl<QGroupBox>(this, QStringLiteral("FFiles"));
    FFiles->setTitle(QStringLiteral("Destination"));
    lstdrives = ui::makeControl<ui::DriveListBox>(FFiles, QStringLiteral("lstdrives"));
    lstdrives->setToolTip(browse::drivesToolTip());
    lstfolders = ui::makeControl<ui::FolderListBox>(FFiles, QStringLiteral("lstfolders"));
    lstfolders->setToolTip(browse::foldersToolTip());
    lstfolders->setTakesHighlighted(true);
    MakeDir = ui::makeCaptioned<QPushButton>(FFiles, "MakeDir", QStringLiteral("Create Folder"));
    auto *dl = new QVBoxLayout(FFiles);
    dl->addWidget(lstdrives);
    dl->addWidget(lstfolders);
    dl->addWidget(MakeDir);
    // A new folder list shows the process's current folder.
    lstfolders->setPath(QDir::currentPath());
    {
        const QSignalBlocker quiet(lstdrives);
        lstdrives->setDrive(ui::DriveListBox::driveOf(lstfolders->Path()));
    }

    cmdTerm = ui::makeCaptioned<QPushButton>(this, "cmdTerm", QStringLiteral("Terminal Mode"));
    Command2 = ui::makeCaptioned<QPushButton>(this, "Command2", QStringLiteral("Exit"));
    Command2->setToolTip(LoadResString(1635));
    Image1 = ui::makeControl<QLabel>(this, QStringLiteral("Image1"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    // The event grid spans layout rows 1 to 7, beside the controls stacked in column 1; Image1
    // alone sits below, in row 8.
    grid->addWidget(KRPDataDetail, 1, 0, 7, 1);
    grid->addWidget(statframe, 0, 1, 2, 1);
    grid->addWidget(EventCount, 2, 1);
    grid->addWidget(Frame1, 3, 1);
    grid->addWidget(Command1, 4, 1);
    grid->addWidget(FFiles, 5, 1);
    grid->addWidget(cmdTerm, 6, 1);
    grid->addWidget(Command2, 7, 1);
    grid->addWidget(Image1, 8, 1);

    // The handlers are connected last, so setting the first folder and drive above runs none of
    // them.
    connect(DLAll, &QPushButton::clicked, this, [this] { DLAll_Click(); });
    connect(DLSelected, &QPushButton::clicked, this, [this] { DLSelected_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdTerm, &QPushButton::clicked, this, [this] { cmdTerm_Click(); });
    connect(MakeDir, &QPushButton::clicked, this, [this] { MakeDir_Click(); });
    connect(lstdrives, &ui::DriveListBox::Change, this, [this] { lstdrives_Change(); });
    connect(lstfolders, &ui::FolderListBox::Change, this, [this] { lstfolders_Change(); });
    connect(KRPDataDetail, &ui::FlexGrid::Click, this, [this] { KRPDataDetail_Click(); });
    // The mouse arguments are dropped because the handler takes the span of the drag from the
    // grid's Row and RowSel.
    connect(KRPDataDetail, &ui::FlexGrid::MouseUp, this,
            [this](int, int, int, int) { KRPDataDetail_MouseUp(); });
}

void KRPPresentVX200Data::Form_Load()
{
    ChangeLanguage();
    // The link window is hidden and not unloaded: it owns the port, and openLinkPort finds the
    // port only through the loaded window.
    if (auto *dlg = ui::formIfLoaded<KRPDialog>())
        dlg->Hide();
    fillFromListing();
}

// The returned string is always empty; the work is in the captions, so the controls must exist
// before the call.
QString KRPPresentVX200Data::ChangeLanguage()
{
    cmdTerm->setText(LoadResString(1475));
    Command2->setText(LoadResString(1478));
    // The captions it shares with the VX300 download window, by the same numbers.
    Label1->setText(LoadResString(1173));
    statframe->setTitle(LoadResString(1174) + QLatin1Char(':'));
    Frame1->setTitle(LoadResString(1177));
    DLAll->setText(LoadResString(1179));
    DLSelected->setText(LoadResString(1178));
    Command1->setText(LoadResString(1180));
    FFiles->setTitle(LoadResString(1175));
    MakeDir->setText(LoadResString(1176));
    return QString();
}

void KRPPresentVX200Data::fillFromListing()
{
    vxtext->setText(comms::VX200_Instrument_Name);
    for (int c = 0; c < 4; ++c) {
        KRPDataDetail->setColAlignment(c, ui::flexAlignCenterCenter);
        KRPDataDetail->setColWidth(c, c == 0 ? MarkColumnTwips : TextColumnTwips);
        KRPDataDetail->setTextMatrix(0, c, QString::fromLatin1(Headings[c]));
    }
    const int n = eventCount();
    // The loop below reads records[0] to records[n - 1] without a check, so splitListing has to
    // return at least n records.
    const std::vector<vx200::ListingRecord> records = vx200::splitListing(comms::VX200_Listing, n);
    // One row more than the events, for the headings: 12 events give 13 rows.
    KRPDataDetail->setRows(n + 1);
    for (int r = 1; r <= n; ++r) {
        const vx200::ListingRecord &record = records[size_t(r - 1)];
        KRPDataDetail->setTextMatrix(r, 0, QString());
        KRPDataDetail->setTextMatrix(r, 1, record.name);
        KRPDataDetail->setTextMatrix(r, 2, record.date);
        KRPDataDetail->setTextMatrix(r, 3, record.time);
    }
    EventCount->setText(QString::number(comms::Instrument_Event_Count));
    // These row numbers belong to the replaced listing; kept, they would count other events as not
    // stored. The next run works out the carrier state anew.
    unstoredRows_.clear();
    carrierHeld_ = false;
}

void KRPPresentVX200Data::showFreshListing()
{
    // An open window gets here the two steps that Form_Load does for a new one: hide the link
    // window and fill the rows.
    if (auto *open = ui::formIfLoaded<KRPPresentVX200Data>()) {
        if (auto *dlg = ui::formIfLoaded<KRPDialog>())
            dlg->Hide();
        open->fillFromListing();
    }
    Forms::KRPPresentVX200Data().Show(ui::vbModeless);
}

bool KRPPresentVX200Data::isMarked(int row) const
{
    return comms::isMarked(*KRPDataDetail, row);
}

// An unmarked cell holds an empty string after a fill but a space after a flip or Command1_Click,
// so test marks through isMarked and not by comparing the text.
void KRPPresentVX200Data::flipMark(int row)
{
    KRPDataDetail->setTextMatrix(row, 0, isMarked(row) ? QStringLiteral(" ") : QStringLiteral("X"));
}

void KRPPresentVX200Data::KRPDataDetail_Click()
{
    // The grid reports a click after the mouse-up of every release; after a
    // drag over several rows the mouse-up has marked them already.
    if (KRPDataDetail->RowSel() != KRPDataDetail->Row())
        return;
    KRPDataDetail->setCol(0);
    const int row = KRPDataDetail->Row();
    // The heading row and rows beyond the current count take no mark.
    if (row >= 1 && row <= eventCount())
        flipMark(row);
}

void KRPPresentVX200Data::KRPDataDetail_MouseUp()
{
    // A drag gives every row it spans, both ends included, the mark its
    // first row had.
    const int anchor = KRPDataDetail->Row(), end = KRPDataDetail->RowSel();
    // Equal ends mean a plain click, which KRPDataDetail_Click handles; the two tests are
    // opposite, so one release never marks twice.
    if (anchor == end)
        return;
    const QString mark = KRPDataDetail->TextMatrix(anchor, 0);
    // The drag may run upwards: from row 5 to row 2, the anchor is 5 and rows 2 to 5 take the mark
    // of row 5. If that row was unmarked, the drag clears the others. The limits keep the headings
    // and rows past the last event untouched.
    const int first = std::max(1, std::min(anchor, end)),
              last = std::min(eventCount(), std::max(anchor, end));
    for (int r = first; r <= last; ++r)
        KRPDataDetail->setTextMatrix(r, 0, mark);
}

// Clears marks only; unstoredRows_ stays, so an event that a run missed still counts when the
// window closes.
void KRPPresentVX200Data::Command1_Click()
{
    for (int r = 1; r <= eventCount(); ++r)
        KRPDataDetail->setTextMatrix(r, 0, QStringLiteral(" "));
}

void KRPPresentVX200Data::cmdTerm_Click()
{
    // Shown modeless, so this window stays open beside the terminal; releaseLink unloads the
    // terminal when the link goes.
    KRPTerm &term = Forms::KRPTerm();
    term.showLinkState(true);
    term.setTerminalText(LoadResString(1429) + QStringLiteral("\r\n"));
    term.Show(ui::vbModeless);
}

void KRPPresentVX200Data::Command2_Click()
{
    Unload();
}

void KRPPresentVX200Data::lstdrives_Change()
{
    if (comms::changeDrive(*lstdrives, *lstfolders, QStringLiteral(" ")))
        lstfolders_Change();
}

// The chosen folder is not stored here: downloadRow reads the folder list's path at each save.
void KRPPresentVX200Data::lstfolders_Change()
{
    comms::followFolder(*lstfolders, *lstdrives);
}

void KRPPresentVX200Data::MakeDir_Click()
{
    if (comms::makeFolder(*lstfolders))
        lstfolders_Change();
}

// The cancel argument is unused, so closing is never refused here. When a run is going,
// downloadEvents calls releaseLink itself once runDownload has returned and the unload is pending.
void KRPPresentVX200Data::Form_Unload(int &)
{
    // Closed during a download: the run ends first (the window's closing
    // aborts it), then the link goes.
    if (!downloading_)
        releaseLink();
}

// Closing ends the link without a command to the instrument: on a serial
// cable the user switches it off; on a call, closing the port drops DTR,
// which ends the call, and the user sees what the instrument sent last.
void KRPPresentVX200Data::releaseLink()
{
    // The serial message comes even if the port is already closed; any other link type with a
    // closed port shows none.
    if (common::Settings_Cache.comType == QLatin1String("Serial")) {
        // "Completed" only when every event asked for was stored.
        platform::dialogs::MsgBox(LoadResString(1424), platform::dialogs::vbOKOnly,
                                  LoadResString(unstoredRows_.isEmpty() ? 1232 : 1556));
        // The port is looked up after the message is dismissed, so one that closed in the meantime
        // is not used.
        if (serial::CommPort *port = comms::openLinkPort())
            port->setPortOpen(false);
    } else if (serial::CommPort *port = comms::openLinkPort()) {
        // An open port implies a loaded link window, so this reaches the existing one.
        KRPDialog &dlg = Forms::KRPDialog();
        dlg.Show();
        dlg.setStatus(LoadResString(1388));
        // Only what the port holds now: an event reply read earlier is data,
        // not a response.
        QString response = comms::textOf(port->input());
        // The input has to be read before the port closes. A response of 24 characters is replaced
        // by the standard text, one of 25 is shown as it came.
        if (response.size() < LeastResponseChars)
            response = LoadResString(1479);
        // Closed before the message, so the call does not stay up while the user reads it.
        port->setPortOpen(false);
        platform::dialogs::MsgBox(response, platform::dialogs::vbOKOnly, LoadResString(1390));
    }
    // From here on the steps run for every link type, whether or not a port was still open.
    ui::unload<KRPTerm>();
    if (auto *dlg = ui::formIfLoaded<KRPDialog>())
        dlg->Hide();
    common::clearVx200Exchange();
}
