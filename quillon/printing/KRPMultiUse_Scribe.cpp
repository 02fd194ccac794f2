// KRPMultiUse: the transcription's output buttons. The window gathers its
// header texts, scale choice and the VX300 browser's marked rows and hands
// them to the run in Transcription.h; the cancel button sets the flag the
// run tests while it lets window events run.
#include "quillon/printing/KRPMultiUse.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/SeismicScale.h"
#include "quillon/printing/Transcription.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "common/EventRecord.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/print/PrintPreview5.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "texts/Texts.h"

using texts::LoadResString;

namespace {

// The index passed to Command3_Click picks one of these four; any other index returns at once and
// leaves the window open.
constexpr int CancelButton = 0, PreviewButton = 1, PrintButton = 2, PdfButton = 3;
constexpr int TranscriptionFailed = 1590; // "The transcription could not be finished: %1"

// Uses the browser only when it is already loaded; without one the folder is a null string.
QString browsedFolder()
{
    const auto *browser = ui::formIfLoaded<KRPPresentVX300>();
    return browser ? browser->lstfolders->Path() : QString();
}

// Without a loaded browser the job gets a default-constructed GridFiles, so the caller needs no
// test of its own.
browse::GridFiles browserGrid()
{
    if (auto *browser = ui::formIfLoaded<KRPPresentVX300>())
        return browse::gridFiles(*browser->KRPDataDetail, browse::ColFile,
                                 browser->lstfolders->Path(), common::Event_List_Count);
    return {};
}

// Serves both the cancel button and the run, which receives it as job.clearMark. It looks the
// browser up on every call instead of keeping a pointer, so a browser closed while the run lets
// window events through turns this into a no-op.
void clearMark(int row)
{
    if (auto *browser = ui::formIfLoaded<KRPPresentVX300>())
        browser->KRPDataDetail->setTextMatrix(row, browse::ColMark, QString());
}

} // namespace

void KRPMultiUse::Command3_Click(int index)
{
    switch (index) {
    case CancelButton:
        cancelTranscription();
        break;
    case PreviewButton:
        Transcribe_Selected_Events(true);
        break;
    case PrintButton:
        Transcribe_Selected_Events(false);
        break;
    case PdfButton:
        // The name has to be asked for first, because the run copies Scribe_PDF_Name when it
        // starts. It is passed as a preview since pdfPath is filled only when preview is true.
        Get_PDFScribe_Name();
        Transcribe_Selected_Events(true);
        break;
    default:
        return;
    }
    // A cancel pressed during a run leaves the closing to the run's own click.
    if (!transcribing_)
        Unload();
}

// The flag, the document dropped, every mark removed.
void KRPMultiUse::cancelTranscription()
{
    // During a run this executes inside the run's own ui::DoEvents call; the run sees the flag
    // through its aborted hook once control returns to it.
    Scribe_Abort = true;
    if (Scribe_Document)
        printing::dropScribeDocument(*Scribe_Document);
    // Grid rows count from 1, so a list of 3 events clears rows 1, 2 and 3, and an empty list
    // clears nothing.
    for (int row = 1; row <= common::Event_List_Count; ++row)
        clearMark(row);
}

void KRPMultiUse::Get_PDFScribe_Name()
{
    const QString folder = browsedFolder();
    const QString answer =
        platform::dialogs::InputBox(LoadResString(1409) + QStringLiteral(": ") + folder,
                                    LoadResString(1041) + QLatin1Char('?'));
    const printing::ScribePdfName name = printing::scribePdfName(folder, answer);
    if (name.invalid)
        platform::dialogs::MsgBox(LoadResString(1285), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
    // Holds for one run only: Transcribe_Selected_Events clears it when the run returns.
    Scribe_PDF_Name = name.path;
}

void KRPMultiUse::Transcribe_Selected_Events(bool preview)
{
    printing::ScribeJob job;
    job.grid = browserGrid();
    job.clearMark = clearMark;
    job.readEvent = [] { return common::Read_VX300_Event() == common::ReadOk; };
    job.newDocument = [] {
        return std::make_unique<print::PrintPreview5>(printing::programDestinations());
    };
    job.preview = preview;
    // A printer run gets an empty path, even if a PDF name is still stored.
    job.pdfPath = preview ? Scribe_PDF_Name : QString();
    const reports::ProgramLines program = printing::programLines();
    job.head = {headText(7),         headText(8),
                headText(9),         headText(10),
                program.versionLine, program.fileDescription,
                program.makerLine,   {}};
    if (const auto *browser = ui::formIfLoaded<KRPPresentVX300>())
        job.head.icon = browser->windowIcon();
    job.scale = {Option1[0]->isChecked(), Text3->text(), printing::shownNumberValue(Text3->text())};
    // The hooks capture this guarded pointer by value. The bar can be destroyed while window
    // events run, and the QPointer then reads as null, which both progress hooks test.
    QPointer<QProgressBar> bar = MUPB;
    job.hooks.yield = [] { ui::DoEvents(); };
    // Captures this, so the window must outlive the run. Command3_Click sees to that by not
    // unloading while transcribing_ is set.
    job.hooks.aborted = [this] { return Scribe_Abort; };
    job.hooks.progress = [bar](int percent) {
        if (!bar)
            return;
        bar->setValue(percent);
        bar->setVisible(true);
    };
    job.hooks.hideProgress = [bar] {
        if (bar)
            bar->setVisible(false);
    };

    // A cancel leaves the flag set, so without this reset the next run would begin already
    // aborted.
    Scribe_Abort = false;
    // Stays set exactly as long as the call below, so that a Cancel click handled inside it does
    // not unload the window; the click that started the run unloads it afterwards.
    transcribing_ = true;
    const printing::ScribeOutcome out = printing::transcribeMarked(job, Scribe_Document);
    transcribing_ = false;
    // Otherwise a later plain preview would pick up this run's PDF path.
    Scribe_PDF_Name.clear();
    if (!out.result.ok)
        platform::dialogs::MsgBox(
            LoadResString(TranscriptionFailed).arg(printing::printFailureReason(out.result)),
            platform::dialogs::vbOKOnly | platform::dialogs::vbCritical, LoadResString(1212));
}
