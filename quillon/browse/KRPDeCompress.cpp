/*
 * Lets the user pick packed VX200 event files from one folder and converts them into another. A
 * change of input folder refills a hidden file list, from which buildList makes one grid row per
 * packed file, reading each file's summary through the shared event globals. Clicks and the
 * marking button only write the mark column; DC_Click gathers the marked names, asks for
 * confirmation, converts and reports. Event_List_Count ties these steps together: rows 1 to that
 * count hold files, and the loops over marks stop there.
 */
#include "quillon/browse/KRPDeCompress.h"

#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/ToolbarCommands.h"
#include "quillon/browse/vx200/Vx200Conversion.h"
#include "quillon/browse/vx200/Vx200List.h"
#include "quillon/comms/ui/DestinationPicker.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <QDir>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

using texts::LoadResString;

namespace {

constexpr int GridColumns = 9;
// A new column needs GridColumns, a width here and a header in Form_Load; a width left out would
// be 0.
constexpr int ColumnTwips[GridColumns] = {500, 1800, 800, 1000, 900, 1000, 900, 800, 800};
constexpr int MarkColumn = 0, NameColumn = 1;
const QString Marked = QStringLiteral("X");
const QString Unmarked = QStringLiteral(" ");
// The marking button's captions, which also tell what its next click does.
QString selectAllCaption()
{
    // SelAll_Click compares the button's text with this one, so texts 1673 and 1685 must differ in
    // each language.
    return LoadResString(1673);
}
QString deselectAllCaption()
{
    return LoadResString(1685);
}
const QString StatusTitle = QStringLiteral("Task Status");

// A folder list (and its drive list) moved to path without raising their change handlers.
void moveQuietly(ui::FolderListBox &folders, ui::DriveListBox &drives, const QString &path)
{
    // Blocking both lists matters because lstfolders_Change calls this itself and would otherwise
    // be entered again from within.
    const QSignalBlocker quietFolders(&folders), quietDrives(&drives);
    folders.setPath(path);
    // The drive comes from the folder the list ended up on, not from the path asked for, so the
    // two lists agree even if the path was not taken.
    drives.setDrive(ui::DriveListBox::driveOf(folders.Path()));
}

} // namespace

void KRPDeCompress::buildControls()
{
    setCaption(QStringLiteral("Quillon - ") + LoadResString(1069));

    CFiles = ui::makeControl<QGroupBox>(this, QStringLiteral("CFiles"));
    CFiles->setTitle(QStringLiteral("Downloads"));
    lstdrives = ui::makeControl<ui::DriveListBox>(CFiles, QStringLiteral("lstdrives"));
    lstdrives->setToolTip(browse::drivesToolTip());
    lstfolders = ui::makeControl<ui::FolderListBox>(CFiles, QStringLiteral("lstfolders"));
    lstfolders->setToolTip(browse::foldersToolTip());
    lstfiles = ui::makeControl<ui::FileListBox>(CFiles, QStringLiteral("lstfiles"));
    // Hidden because it only supplies the folder's names; the user sees them through the grid.
    lstfiles->setVisible(false);
    auto *in = new QVBoxLayout(CFiles);
    in->addWidget(lstdrives);
    in->addWidget(lstfolders);

    Label1 = ui::makeControl<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(LoadResString(1675) + QLatin1Char(':'));
    KRPDataDetail = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPDataDetail"));
    KRPDataDetail->setCols(GridColumns);
    KRPDataDetail->setRows(1);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(0);

    DFiles = ui::makeControl<QGroupBox>(this, QStringLiteral("DFiles"));
    DFiles->setTitle(LoadResString(1672));
    OutDrives = ui::makeControl<ui::DriveListBox>(DFiles, QStringLiteral("OutDrives"));
    OutFolders = ui::makeControl<ui::FolderListBox>(DFiles, QStringLiteral("OutFolders"));
    OutFiles = ui::makeControl<ui::FileListBox>(DFiles, QStringLiteral("OutFiles"));
    OutFiles->setVisible(false);
    MakeDir = ui::makeCaptioned<QPushButton>(DFiles, "MakeDir", LoadResString(1176));
    auto *out = new QVBoxLayout(DFiles);
    out->addWidget(OutDrives);
    out->addWidget(OutFolders);
    out->addWidget(MakeDir);
    SelAll = ui::makeCaptioned<QPushButton>(this, "SelAll", selectAllCaption());
    DC = ui::makeCaptioned<QPushButton>(this, "DC", LoadResString(1674));

    // New folder lists show the process's current folder.
    moveQuietly(*lstfolders, *lstdrives, QDir::currentPath());
    moveQuietly(*OutFolders, *OutDrives, QDir::currentPath());

    auto *grid = new QGridLayout(this);
    grid->addWidget(CFiles, 0, 0, 3, 1);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(KRPDataDetail, 1, 1, 2, 1);
    grid->addWidget(DFiles, 0, 2);
    grid->addWidget(SelAll, 1, 2);
    grid->addWidget(DC, 2, 2);

    // Connected last, so that filling the controls above runs no handler; Form_Load makes the
    // first listing by calling lstfolders_Change itself.
    connect(lstdrives, &ui::DriveListBox::Change, this, [this] { lstdrives_Change(); });
    connect(lstfolders, &ui::FolderListBox::Change, this, [this] { lstfolders_Change(); });
    connect(OutDrives, &ui::DriveListBox::Change, this, [this] { OutDrives_Change(); });
    connect(OutFolders, &ui::FolderListBox::Change, this, [this] { OutFolders_Change(); });
    connect(KRPDataDetail, &ui::FlexGrid::Click, this, [this] { KRPDataDetail_Click(); });
    connect(MakeDir, &QPushButton::clicked, this, [this] { MakeDir_Click(); });
    connect(SelAll, &QPushButton::clicked, this, [this] { SelAll_Click(); });
    connect(DC, &QPushButton::clicked, this, [this] { DC_Click(); });
}

void KRPDeCompress::Form_Load()
{
    const QString headers[GridColumns] = {
        QStringLiteral("XX"), LoadResString(1041), LoadResString(1042),
        LoadResString(1043),  LoadResString(1044), LoadResString(1045),
        LoadResString(1046),  LoadResString(1047), LoadResString(1048)};
    for (int c = 0; c < GridColumns; ++c) {
        KRPDataDetail->setTextMatrix(0, c, headers[c]);
        KRPDataDetail->setColWidth(c, ColumnTwips[c]);
        KRPDataDetail->setColAlignment(c, ui::flexAlignCenterCenter);
    }
    lstfolders_Change();
}

void KRPDeCompress::Form_Deactivate()
{
    UnloadWhenInactive();
}

void KRPDeCompress::lstfolders_Change()
{
    QString &start = common::Settings_Cache.Folder;
    // A folder waiting in the settings is used once. The reference is to the setting itself, so
    // clearing it below empties the global; left in place, it would pull the list back from each
    // folder the user chose later.
    if (!start.isEmpty()) {
        moveQuietly(*lstfolders, *lstdrives, platform::fs::Paths::fromWindows(start));
        start.clear();
    }
    comms::followFolder(*lstfolders, *lstdrives);
    // The file list must move before buildList runs, since the rows and the paths of the files
    // read both come from it.
    lstfiles->setPath(lstfolders->Path());
    buildList();
}

void KRPDeCompress::OutFolders_Change()
{
    comms::followFolder(*OutFolders, *OutDrives);
    OutFiles->setPath(OutFolders->Path());
}

void KRPDeCompress::lstdrives_Change()
{
    // The grid is rebuilt only when changeDrive returns true; otherwise the listing on show stays.
    if (comms::changeDrive(*lstdrives, *lstfolders, QStringLiteral(" ")))
        lstfolders_Change();
}

void KRPDeCompress::OutDrives_Change()
{
    if (comms::changeDrive(*OutDrives, *OutFolders, QStringLiteral(" ")))
        OutFolders_Change();
}

// The browser's new-folder rule, so a name never leaves the output folder.
void KRPDeCompress::MakeDir_Click()
{
    const std::optional<QString> made = browse::makeNamedFolder(OutFolders->Path());
    // No folder made, or one the list does not accept, leaves the output side where it was.
    if (made && OutFolders->setPath(*made))
        OutFolders_Change();
}

void KRPDeCompress::ShowSummaryofFile()
{
    // Current_Row counts from 0 in the file list, not in the grid. Current_File stays on this
    // entry after the read.
    common::Current_File =
        platform::fs::Paths::join(lstfiles->Path(), lstfiles->List(common::Current_Row));
    common::Summary_Only = QStringLiteral("Yes");
    common::Read_VX200_Event();
    // Set back at once, because the flag is global and a later full read of an event would still
    // find it on "Yes".
    common::Summary_Only = QStringLiteral("No");
}

void KRPDeCompress::buildList()
{
    // Cutting the grid down to its header first drops the former folder's rows, so none of their
    // marks carry over to new files.
    KRPDataDetail->setRows(1);
    // Sized for every entry, though only packed files get a row. With three entries of which two
    // are packed, the grid has 4 rows: the header, rows 1 and 2 filled, and row 3 blank beyond the
    // count of 2.
    KRPDataDetail->setRows(lstfiles->ListCount() + 1);
    common::Event_List_Count = 0;
    // The loop runs on the global Current_Row because ShowSummaryofFile takes its entry from
    // there; nothing called inside may change it.
    for (common::Current_Row = 0; common::Current_Row < lstfiles->ListCount();
         ++common::Current_Row) {
        const QString name = lstfiles->List(common::Current_Row);
        if (!browse::vx200::isPackedEventName(name))
            continue;
        const int row = ++common::Event_List_Count;
        KRPDataDetail->setTextMatrix(row, NameColumn, name);
        ShowSummaryofFile();
        // These refer to the globals that each read refills, so the values must go into the grid
        // before the next file is read.
        const common::EventHeader &h = common::Event_Header;
        const common::EventPeaks &p = common::Event_Peaks;
        KRPDataDetail->setTextMatrix(row, 2, h.Event_Number);
        KRPDataDetail->setTextMatrix(row, 3, browse::vx200::shownDate(h.Event_Date));
        KRPDataDetail->setTextMatrix(row, 4, h.Event_Time);
        KRPDataDetail->setTextMatrix(row, 7, vb::CStr(p.Peak_Max));
        KRPDataDetail->setTextMatrix(row, 8, p.Air_dB);
    }
}

void KRPDeCompress::KRPDataDetail_Click()
{
    const int row = KRPDataDetail->Row();
    // Leaves out the header and the blank rows below the last file.
    if (row < 1 || row > common::Event_List_Count)
        return;
    // Anything but "X" counts as unmarked, so the empty cell of a fresh row and the blank left by
    // an earlier click both turn to "X".
    const bool marked = KRPDataDetail->TextMatrix(row, MarkColumn) == Marked;
    KRPDataDetail->setTextMatrix(row, MarkColumn, marked ? Unmarked : Marked);
}

void KRPDeCompress::SelAll_Click()
{
    // The caption is the button's only state and must be read before it is changed: on text 1673
    // the click marks all rows and shows 1685, and the next click does the reverse.
    const bool selectAll = SelAll->text() == selectAllCaption();
    SelAll->setText(selectAll ? deselectAllCaption() : selectAllCaption());
    for (int row = 1; row <= common::Event_List_Count; ++row)
        KRPDataDetail->setTextMatrix(row, MarkColumn, selectAll ? Marked : Unmarked);
}

QStringList KRPDeCompress::markedNames() const
{
    QStringList names;
    for (int row = 1; row <= common::Event_List_Count; ++row)
        if (KRPDataDetail->TextMatrix(row, MarkColumn) == Marked)
            names << KRPDataDetail->TextMatrix(row, NameColumn);
    return names;
}

void KRPDeCompress::DC_Click()
{
    const QStringList names = markedNames();
    if (names.isEmpty()) {
        platform::dialogs::MsgBox(LoadResString(1530), platform::dialogs::vbOKOnly, StatusTitle);
        return;
    }
    // Taken once, so that the question, the conversion and the report all name the same folder.
    const QString outFolder = OutFolders->Path();
    // Any answer but Yes ends here with the marks kept, so the user can choose another folder and
    // start again.
    if (platform::dialogs::MsgBox(
            LoadResString(1433) + QLatin1Char(' ') + outFolder + QLatin1Char('?'),
            platform::dialogs::vbYesNo, LoadResString(1224)) != platform::dialogs::vbYes)
        return;
    const browse::vx200::ConversionCounts counts =
        browse::vx200::convertPackedFiles(lstfiles->Path(), names, outFolder);
    // All marks go whatever the counts say, so a file to be converted again must be marked again.
    for (int row = 1; row <= common::Event_List_Count; ++row)
        KRPDataDetail->setTextMatrix(row, MarkColumn, QString());
    OutFiles->Refresh();
    platform::dialogs::MsgBox(browse::vx200::conversionReport(counts, outFolder),
                              platform::dialogs::vbOKOnly, StatusTitle);
}
