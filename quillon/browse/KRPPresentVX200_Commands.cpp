// KRPPresentVX200: the menu items, the toolbar buttons and the panel's "dB"
// button. Each command works on the browsed folder, the marks of the event
// list and the event in memory.

#include "quillon/browse/KRPPresentVX200.h"

#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/ExportNames.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/browse/KRPBOMVX200.h"
#include "quillon/browse/PrintCommands.h"
#include "quillon/browse/ToolbarCommands.h"
#include "quillon/browse/ui/EventSummary.h"
#include "quillon/browse/ui/ServiceMail.h"
#include "quillon/browse/vx200/Vx200List.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/EventWriters.h"
#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/PPPortrait.h"
#include "quillon/printing/PrintVX200.h"
#include "quillon/startup/KRPCONFIG.h"
#include "quillon/startup/KRPChangeAmp.h"
#include "quillon/startup/KRPFilter.h"
#include "quillon/startup/KRPProgressBar.h"

#include "analysiscore/FourierCsv.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/print/ui/PrinterSetup.h"
#include "quillon/browse/BrowserMessages.h"
#include "quillon/printing/PrintDriver.h"
#include "texts/Texts.h"

#include <QBuffer>
#include <QHash>
#include <QPushButton>

using texts::LoadResString;

namespace {

namespace v2 = browse::vx200;

constexpr int NoRowMarkedText = 1526;

void printOrderCompleted()
{
    platform::dialogs::MsgBox(LoadResString(1317), platform::dialogs::vbOKOnly,
                              LoadResString(1347));
}

// A print job counts as completed while Abort was not pressed and the pages
// put at least one event out without a failure.
// Whether the run completed; a run that drew no page says so, as the VX300
// print driver does.
bool completed(const printing::RunResult &r)
{
    // A run that drew no page gets its own message here; whether it counts as completed is still
    // decided below.
    if (printing::printedNothing(r))
        platform::dialogs::MsgBox(LoadResString(printing::TextNothingPrinted),
                                  platform::dialogs::vbInformation);
    // An abort is recognised by the caption of the progress window's button, compared with text
    // 1214. Changing how that button is captioned therefore changes what counts as completed.
    return browse::printOrderCompleted(r.succeeded(), Forms::KRPProgressBar().Command1->text(),
                                       LoadResString(1214));
}

// Any answer other than "On" stops the print command. printThis and printSelected do not ask
// themselves, so their callers have to.
bool printerOn()
{
    return printing::Check_Printer() == QLatin1String("On");
}

} // namespace

void KRPPresentVX200::connectCommands()
{
    using Handler = void (KRPPresentVX200::*)();
    // The table copies the pointers as they are now, so the menus must have been built before.
    const std::pair<QAction *, Handler> items[] = {
        {PDAnal, &KRPPresentVX200::PDAnal_Click},   {PDBOM, &KRPPresentVX200::PDBOM_Click},
        {PDFFT, &KRPPresentVX200::PDFFT_Click},     {PDFILT, &KRPPresentVX200::PDFILT_Click},
        {PDVC, &KRPPresentVX200::PDVC_Click},       {PDDISP, &KRPPresentVX200::PDDISP_Click},
        {PDACCEL, &KRPPresentVX200::PDACCEL_Click}, {PDPTE, &KRPPresentVX200::PDPTE_Click},
        {PDPSE, &KRPPresentVX200::PDPSE_Click},     {PDPAE, &KRPPresentVX200::PDPAE_Click},
        {PDPPP, &KRPPresentVX200::PDPPP_Click},     {PDSP, &KRPPresentVX200::PDSP_Click},
        {mnuAMP, &KRPPresentVX200::mnuAMP_Click},   {optEDE, &KRPPresentVX200::optEDE_Click},
        {optsum, &KRPPresentVX200::optsum_Click},   {PDSelect, &KRPPresentVX200::PDSelect_Click},
        {PDClear, &KRPPresentVX200::PDClear_Click}, {PDCD, &KRPPresentVX200::PDCD_Click},
        {ASPG, &KRPPresentVX200::ASPG_Click},       {CTC, &KRPPresentVX200::CTC_Click},
        {MTE, &KRPPresentVX200::MTE_Click},
    };
    // The lambda drops the checked flag that triggered carries, as the handlers take no argument.
    // The init-capture copies the structured binding, which C++17 does not let a lambda capture by
    // its plain name.
    for (const auto &[item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// The toolbar -------------------------------------------------------------------

void KRPPresentVX200::Toolbar1_ButtonClick(int index)
{
    // The numbers are places in Vx200ToolButtons, counted from 1. An index outside 1 to 11 does
    // nothing.
    switch (index) {
    case 1:
        Forms::KRPAnalyzeVX200().Show(ui::vbModeless);
        break;
    case 2:
        Forms::KRPBOMVX200().Show(ui::vbModeless);
        break;
    case 3:
        PDFFT_Click();
        break;
    case 4:
        Forms::KRPFilter().Show(ui::vbModeless);
        break;
    case 5:
        PDVC_Click();
        break;
    case 6:
        // One check serves both branches. Marked rows take precedence over the shown event: with
        // three rows marked, those three are printed, and only without a mark does the event in
        // memory go out.
        if (!printerOn())
            return;
        if (markedRows() > 0)
            printSelected();
        else
            printThis();
        break;
    case 7:
        mnuAMP_Click();
        break;
    case ContactButton:
        contactInstrument();
        break;
    case 9:
        optEDE_Click();
        break;
    case 10:
        optsum_Click();
        break;
    case 11:
        Forms::KRPCONFIG().Show(ui::vbModeless);
        break;
    default:
        break;
    }
}

// View ------------------------------------------------------------------------

void KRPPresentVX200::PDAnal_Click()
{
    // Without an event in memory the command ends silently, unlike PDFILT_Click, which shows a
    // message.
    if (common::Event_Loaded)
        Forms::KRPAnalyzeVX200().Show(ui::vbModeless);
}

void KRPPresentVX200::PDBOM_Click()
{
    if (common::Event_Loaded)
        Forms::KRPBOMVX200().Show(ui::vbModeless);
}

void KRPPresentVX200::PDFFT_Click()
{
    Forms::KRPFFT().Show(ui::vbModeless);
}

void KRPPresentVX200::showNoValidEvent()
{
    platform::dialogs::MsgBox(texts::InvalidEventShowing, platform::dialogs::vbOKOnly,
                              LoadResString(1285));
}

void KRPPresentVX200::PDFILT_Click()
{
    if (common::Event_Loaded)
        Forms::KRPFilter().Show(ui::vbModeless);
    else
        showNoValidEvent();
}

void KRPPresentVX200::PDVC_Click()
{
    browse::Show_Event_Info();
}

void KRPPresentVX200::PDDISP_Click()
{
    ::TestGraphics &g = Forms::TestGraphics();
    // One window serves displacement and acceleration, and PassVar tells it which, so it is set
    // before Show.
    g.PassVar = QStringLiteral("Displacement");
    g.Show(ui::vbModeless);
}

void KRPPresentVX200::PDACCEL_Click()
{
    ::TestGraphics &g = Forms::TestGraphics();
    g.PassVar = QStringLiteral("Acceleration");
    g.Show(ui::vbModeless);
}

// Print -------------------------------------------------------------------------

void KRPPresentVX200::printThis()
{
    if (completed(printing::Print_This_VX200()))
        printOrderCompleted();
}

void KRPPresentVX200::printSelected()
{
    // A run that was aborted or failed returns here with the marks still in place, so the same
    // selection can be printed again. Only a completed run clears them.
    if (!completed(printing::Print_Selected_VX200()))
        return;
    printOrderCompleted();
    Clear_X();
}

void KRPPresentVX200::PDPTE_Click()
{
    // Print_This_VX200 is given no file and prints the event in memory, so one must be loaded. The
    // toolbar's print button goes to printThis directly and does not pass this check.
    if (!common::Event_Loaded) {
        platform::dialogs::MsgBox(LoadResString(1339), platform::dialogs::vbOKOnly,
                                  LoadResString(1348));
        return;
    }
    if (printerOn())
        printThis();
}

void KRPPresentVX200::PDPSE_Click()
{
    if (printerOn())
        printSelected();
}

void KRPPresentVX200::PDPAE_Click()
{
    // The order of the operands matters: printing starts only once the printer check has passed.
    if (printerOn() && completed(printing::Print_All_VX200()))
        printOrderCompleted();
}

void KRPPresentVX200::PDPPP_Click()
{
    // A mode other than these two words opens no preview.
    const QString &mode = common::Settings_Cache.Print_Mode;
    if (mode == QLatin1String("Landscape"))
        Forms::PPLandscape().Show(ui::vbModeless);
    else if (mode == QLatin1String("Portrait"))
        Forms::PPPortrait().Show(ui::vbModeless);
}

void KRPPresentVX200::PDSP_Click()
{
    print::PrinterSetup::showDialog(this);
}

// Edit ----------------------------------------------------------------------------

void KRPPresentVX200::mnuAMP_Click()
{
    Forms::KRPChangeAmp().Show(ui::vbModal);
}

void KRPPresentVX200::PDCD_Click()
{
    // An empty result means no folder was made, and the && keeps it from being dereferenced. The
    // event list is rebuilt only after the lists have really moved to the new folder.
    if (const std::optional<QString> made = browse::makeNamedFolder(lstfolders->Path());
        made && moveListsTo(*made))
        lstfolders_Change();
}

// Options -----------------------------------------------------------------------

// One CSV per marked row in the browsed folder, each written whole under a
// temporary name; the batch is made durable and renamed into place before
// the export reports. A name given twice in one export gets "(1)". A CSV
// already there is replaced only after a Yes to one question naming them
// all; No keeps them and writes the others.
void KRPPresentVX200::optEDE_Click()
{
    if (platform::dialogs::MsgBox(analysiscore::exportQuestion(LoadResString(1231)),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes)
        return;
    ui::FlexGrid &grid = *KRPDataDetail;
    browse::CsvNames names;
    QHash<int, QString> csvNameOfRow;
    QStringList paths;
    // This first pass fixes the CSV name of each marked row before anything is written, so that
    // one question can cover all files already there. Row 0 is the header; events fill rows 1 to
    // Event_List_Count.
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (grid.TextMatrix(r, ColMark) == QLatin1String("X")) {
            csvNameOfRow.insert(r, names.take(grid.TextMatrix(r, ColFile)));
            paths << fileOfName(csvNameOfRow.value(r));
        }
    const QStringList existing = browse::existingFiles(paths);
    // The && skips the question when no target exists yet. Any answer but Yes counts as keeping
    // the files.
    const bool keepExisting =
        !existing.isEmpty() &&
        platform::dialogs::MsgBox(browse::replaceFilesQuestion(existing),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes;
    platform::fs::FileBatch batch;
    QHash<QString, QString> nameOfPath;
    QStringList failed;
    int marked = 0;
    for (int r = 1; r <= common::Event_List_Count; ++r) {
        if (grid.TextMatrix(r, ColMark) == QLatin1String("X")) {
            // Counts kept files too, so an export in which every target was kept is not taken for
            // one without marks.
            ++marked;
            const QString csvName = csvNameOfRow.value(r);
            // A kept file loses its mark but is not a failure, so it does not appear in the
            // message about skipped files.
            if (keepExisting && existing.contains(fileOfName(csvName))) {
                grid.setTextMatrix(r, ColMark, QString());
                continue;
            }
            const QString name = grid.TextMatrix(r, ColFile);
            // The reader takes its file from Current_File, so this has to be set before each read.
            // After the loop it names the last row that was read, no longer the one selected
            // before.
            common::Current_File = fileOfName(name);
            common::Summary_Only = QStringLiteral("No");
            bool ok = common::Read_VX200_Event() == 0;
            if (ok) {
                // The whole CSV is put together in memory first and handed to the batch in one
                // piece, so a row whose read fails writes nothing.
                QBuffer csv;
                csv.open(QIODevice::WriteOnly);
                printing::Write_Waveform_CSV(csv);
                csv.write(browse::csvClosingLines());
                ok = batch.write(fileOfName(csvName), csv.data());
            }
            // commit reports failures by path while the message lists CSV names; this map leads
            // from one to the other.
            if (ok)
                nameOfPath.insert(fileOfName(csvName), csvName);
            else
                failed << csvName;
        }
        // Runs for unmarked and failed rows as well. Since no mark is left after the loop, PDPSE
        // can be disabled below without counting.
        grid.setTextMatrix(r, ColMark, QString());
    }
    // The files get their final names only here, so a row that was written without trouble in the
    // loop can still end up among the failures.
    for (const QString &path : batch.commit())
        failed << nameOfPath.value(path);
    PDPSE->setEnabled(false);
    if (marked == 0) {
        platform::dialogs::MsgBox(LoadResString(NoRowMarkedText), platform::dialogs::vbOKOnly,
                                  LoadResString(1232));
        return;
    }
    if (!failed.isEmpty()) {
        platform::dialogs::MsgBox(browse::skippedFilesMessage(failed), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
        // With 3 rows marked and 1 failed, the failure message is followed by the completion
        // message; with all 3 failed the method ends here.
        if (failed.size() == marked)
            return;
    }
    platform::dialogs::MsgBox(LoadResString(1233) + QStringLiteral(": ") + lstfolders->Path(),
                              platform::dialogs::vbOKOnly, LoadResString(1232));
}

void KRPPresentVX200::optsum_Click()
{
    // The marks stay as they are, unlike after an export. With no row marked the list goes on
    // empty, and the lambda tells the shared summary how a VX200 event is read and that 0 means
    // success.
    QStringList files;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (KRPDataDetail->TextMatrix(r, ColMark) == QLatin1String("X"))
            files << fileOfName(KRPDataDetail->TextMatrix(r, ColFile));
    browse::showEventSummary(files, [] { return common::Read_VX200_Event() == 0; });
}

// Help ----------------------------------------------------------------------------

void KRPPresentVX200::ASPG_Click()
{
    browse::Show_About();
}
void KRPPresentVX200::CTC_Click()
{
    browse::Show_Contact();
}

void KRPPresentVX200::MTE_Click()
{
    browse::mailEventToService(common::Current_File);
}

void KRPPresentVX200::Command1_Click()
{
    platform::dialogs::MsgBox(v2::airLevelMessage(), platform::dialogs::vbOKOnly);
}

// The instrument --------------------------------------------------------------------

void KRPPresentVX200::contactInstrument()
{
    // While an instrument dialogue runs, contact only shows its window.
    if (ui::Form *running = ui::Forms::busyForm()) {
        running->bringToFront();
        return;
    }
    const auto &s = common::Settings_Cache;
    KRPDialog &dlg = Forms::KRPDialog();
    // A closed port is opened and closed again at once: a test that it is
    // there and free.
    if (!dlg.VXInstrument->portOpen()) {
        if (!dlg.openConfiguredPortSilently()) {
            platform::dialogs::MsgBox(LoadResString(1303), platform::dialogs::vbOKOnly,
                                      LoadResString(1254));
            return;
        }
        // Closes only a port that this method opened itself; one found open skips the whole block
        // and stays open.
        dlg.VXInstrument->setPortOpen(false);
    }
    // Any connection type other than "Serial" or "Modem" ends after the port test.
    if (s.comType == QLatin1String("Serial")) {
        platform::dialogs::MsgBox(LoadResString(1425),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                                  LoadResString(1426));
        // Reset before the dialogue begins, so that an abort from an earlier one does not count
        // against this reading.
        common::Abort_Flag = QStringLiteral("No");
        bool found = false;
        dlg.showModelCaption();
        {
            // The inner braces end the guard's life as soon as the directory is read, before the
            // listing window opens.
            comms::Dialogue guard(*this);
            found = dlg.ReadVX200Directory();
        }
        // Both conditions are needed: the directory was found, and nobody set Abort_Flag during
        // the reading, as closing this window does.
        if (found && common::Abort_Flag == QLatin1String("No"))
            KRPPresentVX200Data::showFreshListing();
    } else if (s.comType == QLatin1String("Modem")) {
        // No reading starts here for a modem. Control passes to the address book, whose rows hold
        // the numbers to dial.
        comms::handToAddressBook(QStringLiteral("DL"));
    }
}
