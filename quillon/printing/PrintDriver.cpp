/*
 * Runs events through reading, page drawing and finishing, and tells the user how it ended. The
 * row loops and Print_This_VX300 meet in printEvent, which picks a page routine from the event
 * header in memory; the routine draws on the document held by the report module. finish takes that
 * document out of the module and closes it, so a null Report_Doc() means that the next page must
 * open a new one. beginRun has to come before the first page, because finish reads the PDF name
 * from the module's inputs.
 */
#include "quillon/printing/PrintDriver.h"

#include "quillon/printing/CheckPrinter.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/print/PageDoc.h"
#include "texts/TextNumbers.h"

#include <memory>

namespace printing {

namespace {

using texts::TextPdfFailed;
using texts::TextPrinterFailed;
using texts::TextStandardFault;
using texts::TextUnreadable;

bool isWaveform(const QString &type)
{
    return type == QLatin1String("0A") || type == QLatin1String("0D");
}

bool isBarGraph(const QString &type)
{
    return type == QLatin1String("0B");
}

bool portraitMode()
{
    return common::Settings_Cache.Print_Mode == QLatin1String("Portrait");
}

// A grid name is a file of the browsed folder: no separator, no "." or "..".
bool isPlainName(const QString &name)
{
    // Only the whole names "." and ".." are refused; "a..b" passes, while "..\a" fails on its
    // separator.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// One shared sink that lets progressOf return a reference in every case, so callers need no null
// test.
reports::SilentProgress &noProgress()
{
    static reports::SilentProgress silent;
    return silent;
}

} // namespace

// The lookup's reason is ignored; the message is the same for each cause.
void tellStandardUnreadable(const reports::PageInputs &in, const chart::StandardLookup &)
{
    platform::dialogs::MsgBox(in.caption(TextStandardFault), platform::dialogs::vbOKOnly);
}

// Lives for one public call and is passed by reference through its steps, so counts do not carry
// over from one Print_This_VX300 call to the next.
struct PrintDriver::Run {
    RunResult result;
    QString failedPdf; // the PDF that could not be written; empty when the printer failed
};

// The module and the source are kept as references and must outlive the driver.
PrintDriver::PrintDriver(reports::ReportModule &module, EventSource &source, PageRoutines pages)
    : module_(module), source_(source), pages_(std::move(pages))
{
    // A page whose standard cannot be read ends its chart after the frames;
    // the driver tells the user while the page is drawn.
    module_.inputs().standardUnreadable = tellStandardUnreadable;
}

static reports::ProgressSink &progressOf(reports::ReportModule &module)
{
    reports::ProgressSink *p = module.inputs().progress;
    return p ? *p : noProgress();
}

// Without a progress sink nothing can request an abort, so the answer is false.
bool PrintDriver::aborted() const
{
    const reports::ProgressSink *p = module_.inputs().progress;
    return p && p->abortRequested();
}

void PrintDriver::beginRun()
{
    reports::PageInputs &in = module_.inputs();
    in.pdfName = source_.pdfName();
    in.browsedFolder = source_.folder();
    in.windowIcon = source_.windowIcon();
}

RunResult PrintDriver::Print_All_VX300(bool Preview)
{
    return printRows(Preview, [](int) { return true; });
}

RunResult PrintDriver::Print_Selected_VX300(bool Preview)
{
    return printRows(Preview, [this](int row) { return source_.mark(row) == QLatin1String("X"); });
}

template <class RowFilter> RunResult PrintDriver::printRows(bool Preview, RowFilter wanted)
{
    Run run;
    module_.dropDocument(); // whatever an earlier run left is never finished by this one
    beginRun();
    const int rows = source_.rowCount();
    // Counted ahead so that printEvent can recognise the last wanted row. With rows 2 and 5 marked
    // it starts at 2; row 2 leaves 1 and a preview stays open, row 5 leaves 0 and finishes it.
    int Remaining = 0;
    for (int r = 1; r <= rows; ++r)
        Remaining += wanted(r) ? 1 : 0;
    for (int r = 1; r <= rows; ++r) {
        if (wanted(r) && !printRow(run, r, Preview, Remaining))
            break;
    }
    // The last rows could not be read: the document of the run is still open.
    if (Report_Doc() && !run.result.aborted && !run.result.failed)
        finish(run, Preview);
    endRun(run);
    return run.result;
}

// One row: read it, draw its page, test Abort. False ends the run.
bool PrintDriver::printRow(Run &run, int row, bool Preview, int &Remaining)
{
    const QString name = source_.fileName(row);
    common::Current_File = platform::fs::Paths::join(source_.folder(), name);
    common::Summary_Only = QStringLiteral("No");
    // The name is tested first, so a refused one never reaches the reader and counts as
    // unreadable.
    const bool read = isPlainName(name) && common::Read_VX300_Event() == common::ReadOk;
    // Unreadable rows count down too; otherwise a skipped row would keep the last page from seeing
    // 0.
    --Remaining;
    if (read)
        printEvent(run, Preview, Report_Doc() == nullptr, Remaining, false);
    else
        ++run.result.unreadable;
    if (run.result.failed)
        return false;
    if (aborted()) {
        run.result.aborted = true;
        progressOf(module_).hide();
        module_.dropDocument(); // an aborted run writes and shows nothing
        return false;
    }
    return true;
}

RunResult PrintDriver::Print_This_VX300(bool Preview, bool First_Page, int Remaining, bool Air_Only)
{
    Run run;
    if (First_Page) {
        module_.dropDocument();
        beginRun();
    }
    printEvent(run, Preview, First_Page || Report_Doc() == nullptr, Remaining, Air_Only);
    // A preview with events still to come keeps its document open here, so its closing messages
    // wait for a later call.
    if (!Report_Doc()) // finished, or nothing drawn: the run is over
        endRun(run);
    return run.result;
}

void PrintDriver::printEvent(Run &run, bool Preview, bool First_Page, int Remaining, bool Air_Only)
{
    module_.Air_Only_Filter = Air_Only;
    progressOf(module_).resetAbort();
    // Taken before drawing, so that only this event's pages are added: 3 pages before and 4 after
    // add 1. A first page starts from 0.
    const int before = (!First_Page && Report_Doc()) ? Report_Doc()->pageCount() : 0;
    const QString &type = common::Event_Header.Event_Type;
    const PageRoutines::Page *page = nullptr;
    if (isWaveform(type))
        page = portraitMode() ? &pages_.portrait : &pages_.landscape;
    else if (isBarGraph(type))
        page = portraitMode() ? &pages_.barPortrait : &pages_.barLandscape;
    // page is null for a type without a routine, and *page may be an empty std::function, which
    // would throw if called.
    if (page && *page)
        (*page)(module_, Preview, First_Page);
    // Must come before finish, which removes the document and with it the page count.
    run.result.pages += (Report_Doc() ? Report_Doc()->pageCount() : 0) - before;
    if ((!Preview || Remaining == 0) && Report_Doc())
        finish(run, Preview);
}

RunResult PrintDriver::Finish_Printout(bool Preview)
{
    Run run;
    if (Report_Doc()) {
        run.result.pages = Report_Doc()->pageCount();
        finish(run, Preview);
    }
    endRun(run);
    return run.result;
}

// Ends the module's document, which then leaves the module.
void PrintDriver::finish(Run &run, bool Preview)
{
    progressOf(module_).hide();
    // Owned locally from here on, so the document is destroyed on every return path.
    const std::unique_ptr<print::PageDoc> doc = module_.takeDocument();
    if (!doc)
        return;
    if (aborted()) {
        // Clearing the name before closing keeps an aborted run from writing its PDF.
        doc->PdfFileName(QString());
        doc->CloseDocument();
        run.result.aborted = true;
        return;
    }
    // A PDF name takes precedence: Preview matters only when the name is empty.
    const QString pdf = module_.inputs().pdfName;
    print::Result done;
    if (!pdf.isEmpty()) {
        doc->PdfFileName(pdf);
        done = doc->CloseDocument();
    } else {
        done =
            doc->EndDocument(Preview ? print::DestinationPreview : print::DestinationPrinter, true);
    }
    if (!done.ok) {
        run.result.failed = true;
        run.result.error = printFailureReason(done);
        run.failedPdf = pdf;
    }
}

// The run's messages: a failure with its reason, the events not read, or
// that nothing was printed.
void PrintDriver::endRun(Run &run)
{
    // Also needed here because finish is not reached when no document was opened, for example when
    // every row was unreadable.
    progressOf(module_).hide();
    const RunResult &r = run.result;
    const reports::PageInputs &in = module_.inputs();
    tellRunProblems(in, r, run.failedPdf);
    if (printedNothing(r))
        platform::dialogs::MsgBox(in.caption(TextNothingPrinted), platform::dialogs::vbInformation);
}

void tellRunProblems(const reports::PageInputs &in, const RunResult &r, const QString &failedPdf)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the PDF's name is not
    // replaced by the error text.
    if (r.failed)
        platform::dialogs::MsgBox(failedPdf.isEmpty()
                                      ? in.caption(TextPrinterFailed).arg(r.error)
                                      : in.caption(TextPdfFailed).arg(failedPdf, r.error),
                                  platform::dialogs::vbCritical);
    // Independent of the failure above: two unreadable events followed by a refused print job give
    // both messages.
    if (r.unreadable > 0)
        platform::dialogs::MsgBox(in.caption(TextUnreadable).arg(r.unreadable),
                                  platform::dialogs::vbExclamation);
}

} // namespace printing
