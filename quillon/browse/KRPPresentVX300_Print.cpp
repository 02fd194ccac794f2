// KRPPresentVX300: the Printing menu and toolbar buttons 6 to 8 — print,
// preview and PDF of this, the marked or all events — and the PDF name.
//
// Each command runs its plan (browse::printPlan): the printer question, the
// PDF name, one of the print driver's entries, the marks, the completion
// message. A PDF command empties PDFName on every way out, so a later print
// from any window never lands in an old PDF.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/PrintCommands.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/print/ui/PrinterSetup.h"
#include "texts/Texts.h"

#include <QPushButton>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace {

using browse::ClearMarks;
using browse::PrintCommand;
using browse::PrintEntry;

// Counts rows 1 to Event_List_Count whose mark cell is exactly "X"; each comparison adds 0 or 1.
// With three events and marks in rows 1 and 3 the result is 2, and an empty list gives 0.
int markCount(const KRPPresentVX300 &w)
{
    int marked = 0;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        marked += w.KRPDataDetail->TextMatrix(r, browse::ColMark) == QLatin1String("X");
    return marked;
}

// Both numbers are text resource ids; the box style stands between them, so a swapped argument
// still compiles.
void showPrintMessage(int text, int style, int title)
{
    platform::dialogs::MsgBox(texts::LoadResString(text), style, texts::LoadResString(title));
}

// The plan's driver call; nothing when the event on show is wanted and there
// is none.
std::optional<printing::RunResult> callDriver(KRPPresentVX300 &w, const browse::PrintPlan &plan)
{
    printing::PrintDriver &driver = printing::Print_Driver();
    switch (plan.entry) {
    case PrintEntry::This:
        // loadShownEvent also points Current_File at the event on show and reads it again when
        // another one is in memory, so it has to run before the driver prints.
        if (!w.loadShownEvent()) {
            showPrintMessage(1339, platform::dialogs::vbOKOnly, 1340);
            return std::nullopt;
        }
        return driver.Print_This_VX300(plan.preview, true, 0, false);
    case PrintEntry::Selected:
        return driver.Print_Selected_VX300(plan.preview);
    case PrintEntry::All:
        return driver.Print_All_VX300(plan.preview);
    case PrintEntry::None:
        break;
    }
    // A plan without a driver entry ends like a missing event: the empty result stops
    // runPrintCommand before marks and messages.
    return std::nullopt;
}

bool runCompleted(const printing::RunResult &result)
{
    // Read only once the driver has returned: the button's caption at that moment goes into the
    // verdict along with succeeded().
    const QString abortCaption = Forms::KRPProgressBar().Command1->text();
    return browse::printOrderCompleted(result.succeeded(), abortCaption,
                                       texts::LoadResString(1214));
}

void runPrintCommand(KRPPresentVX300 &w, PrintCommand command)
{
    const browse::PrintPlan plan =
        browse::printPlan(command, markCount(w), common::Event_List_Count);
    // Set up before the first return, so refusals are covered too. It holds plan by reference and
    // must stay declared after it; the name remains in the box while the driver runs.
    const auto emptyPdfName = qScopeGuard([&w, &plan] {
        if (plan.emptyPdfName)
            w.PDFName->clear();
    });
    if (plan.refuseEmptyGrid) {
        showPrintMessage(1339, platform::dialogs::vbCritical, 1212);
        return;
    }
    // The printer is queried only when the plan asks for it; any answer but "On" ends the command
    // here without a further message.
    if (plan.checkPrinter && printing::Check_Printer() != QLatin1String("On"))
        return;
    if (plan.askPdfName) {
        // Get_PDF_Name leaves the box empty when it accepts no name, and has then shown its own
        // message.
        w.Get_PDF_Name();
        if (w.PDFName->text().isEmpty())
            return;
    }
    const std::optional<printing::RunResult> result = callDriver(w, plan);
    if (!result)
        return;
    const bool completed = runCompleted(*result);
    // Always means after every run that returned a result, even an incomplete one; the returns
    // above leave the marks alone.
    if (plan.clearMarks == ClearMarks::Always)
        w.Clear_X();
    if (plan.reportCompletion && completed)
        showPrintMessage(1317, platform::dialogs::vbOKOnly, 1347);
    if (plan.clearMarks == ClearMarks::AfterCompletedRun && completed)
        w.Clear_X();
}

} // namespace

void KRPPresentVX300::connectPrintCommands()
{
    // Each handler pointer is copied into its lambda, so nothing refers to this local table after
    // the function ends.
    const std::pair<QAction *, void (KRPPresentVX300::*)()> items[] = {
        {PDTSE, &KRPPresentVX300::PDTSE_Click},     {PDPAE, &KRPPresentVX300::PDPAE_Click},
        {PDPRTSE, &KRPPresentVX300::PDPRTSE_Click}, {PDPRAll, &KRPPresentVX300::PDPRAll_Click},
        {PDFTSE, &KRPPresentVX300::PDFTSE_Click},   {PDFAll, &KRPPresentVX300::PDFAll_Click},
        {PDSP, &KRPPresentVX300::PDSP_Click},
    };
    for (const auto &[action, handler] : items)
        connect(action, &QAction::triggered, this,
                [this, handler = handler] { (this->*handler)(); });
}

void KRPPresentVX300::PDTSE_Click()
{
    runPrintCommand(*this, PrintCommand::PDTSE);
}
void KRPPresentVX300::PDPAE_Click()
{
    runPrintCommand(*this, PrintCommand::PDPAE);
}
void KRPPresentVX300::PDPRTSE_Click()
{
    runPrintCommand(*this, PrintCommand::PDPRTSE);
}
void KRPPresentVX300::PDPRAll_Click()
{
    runPrintCommand(*this, PrintCommand::PDPRAll);
}
void KRPPresentVX300::PDFTSE_Click()
{
    runPrintCommand(*this, PrintCommand::PDFTSE);
}
void KRPPresentVX300::PDFAll_Click()
{
    runPrintCommand(*this, PrintCommand::PDFAll);
}

// The printer set-up; a cancelled dialog changes nothing and says nothing.
void KRPPresentVX300::PDSP_Click()
{
    print::PrinterSetup::showDialog(this);
}

// The buttons have commands of their own, so their plans can differ from the menu's; other indexes
// are ignored.
void KRPPresentVX300::printFromToolbar(int index)
{
    switch (index) {
    case 6:
        runPrintCommand(*this, PrintCommand::Toolbar6);
        break;
    case 7:
        runPrintCommand(*this, PrintCommand::Toolbar7);
        break;
    case 8:
        runPrintCommand(*this, PrintCommand::Toolbar8);
        break;
    default:
        break;
    }
}

// Ends with PDFName holding a name that passed the check, or empty. Clearing first keeps an
// earlier name from surviving a refusal, and the extension is added before the check so that the
// name tested is the name stored.
void KRPPresentVX300::Get_PDF_Name()
{
    PDFName->clear();
    const QString chosen = browse::withPdfExtension(platform::dialogs::SaveFileName(
        texts::LoadResString(1562), QStringLiteral("Adobe PDF (*.PDF) |*.PDF"),
        lstfolders->Path()));
    if (browse::pdfNameWritable(chosen)) {
        PDFName->setText(chosen);
        return;
    }
    showPrintMessage(1285, platform::dialogs::vbOKOnly, 1263);
}
