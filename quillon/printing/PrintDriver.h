#pragma once
// The print driver: every listed event, the marked ones or the one in memory
// as report pages on the module's document, finished in the preview window,
// on the printer or in a PDF file.
//
// A preview or PDF run collects its events as the pages of one document,
// finished once after the last event; a printer run makes one document per
// event and prints it right after its page. The page routine is chosen by
// Event_Type and the "Print Mode" setting; an event of another type ("0C")
// draws no page.
//
// What the driver does beyond the plain loop:
// - A file the reader cannot read is skipped and counted; the run goes on
//   and ends with one message giving the count (text 1501).
// - A document is finished only when this run drew it, and it leaves the
//   module once finished or dropped, so no document is shown, printed or
//   written twice. A run that drew no page finishes nothing and says so
//   (text 1502). The first drawn page of a run opens its document, even when
//   events without a page came before it.
// - A PDF that cannot be written or a printer that refuses the job ends the
//   run with the reason (texts 1572 with the PDF's name, 1504); the result
//   says failed.
// - The PDF name is taken once, when a run starts.
// - Abort is the progress window's caption, tested after every event and
//   before finishing; an aborted run leaves no document and no file.
// - Cell texts are read without moving the grid's current cell (moving it
//   would make the browser show, and read, that event).

#include "reports/ReportModule.h"
#include "reports/RunResult.h"
#include "texts/TextNumbers.h"

#include <QIcon>
#include <QString>

#include <functional>

namespace printing {

// What the driver reads of the browser: the event grid, the browsed folder
// and the hidden box PDFName.
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual int rowCount() const = 0;               // Event_List_Count
    virtual QString mark(int row) const = 0;        // column 0; "X" on a marked row
    virtual QString fileName(int row) const = 0;    // column 2
    virtual QString folder() const = 0;             // the folder list's path
    virtual QString pdfName() const = 0;            // PDFName; empty for printer and preview
    virtual QIcon windowIcon() const { return {}; } // handed to the preview window
};

// What a run did.
using RunResult = reports::RunResult;

// The text that says a run drew no page; a run ended so that the user is
// told (neither aborted nor refused, no page drawn).
using texts::TextNothingPrinted;
inline bool printedNothing(const RunResult &r)
{
    return r.pages == 0 && !r.aborted && !r.failed;
}

// The messages of a run's problems: a failure with its reason (text 1504 for
// the printer, 1572 with the PDF's name when `failedPdf` is given), then the
// events not read (text 1501), each once.
void tellRunProblems(const reports::PageInputs &in, const RunResult &r,
                     const QString &failedPdf = {});

// The page routines by event type and orientation; the report pages by
// default.
struct PageRoutines {
    using Page = std::function<void(reports::ReportModule &, bool Preview, bool First_Page)>;
    Page portrait, landscape, barPortrait, barLandscape;
    static PageRoutines reportPages();
};

// A page's standard that cannot be read: message 1327 while the page is
// drawn (the program's inputs and every driver's module take it).
void tellStandardUnreadable(const reports::PageInputs &in, const chart::StandardLookup &why);

class PrintDriver {
public:
    PrintDriver(reports::ReportModule &module, EventSource &source,
                PageRoutines pages = PageRoutines::reportPages());

    // Every row of the event grid.
    RunResult Print_All_VX300(bool Preview);
    // Every row whose column 0 holds exactly "X".
    RunResult Print_Selected_VX300(bool Preview);
    // The event in memory. Callers printing one loaded event pass
    // (Preview, true, 0, their air-only flag).
    RunResult Print_This_VX300(bool Preview, bool First_Page, int Remaining, bool Air_Only);
    // Ends the module's document: dropped after Abort, written to the run's
    // PDF, or sent to the preview window (Preview) or the printer. For the
    // windows that draw a page of their own; with no document it finishes
    // nothing and tells the user nothing was printed.
    RunResult Finish_Printout(bool Preview);

    // Takes the browser's PDF name, folder and icon into the module's inputs:
    // the driver's entries do it when a run starts; a window that draws its
    // own page calls it before its page start.
    void beginRun();

    reports::ReportModule &module() { return module_; }
    print::PageDoc *Report_Doc() const { return module_.Report_Doc(); }
    bool Air_Only_Filter() const { return module_.Air_Only_Filter; }

private:
    struct Run;
    template <class RowFilter> RunResult printRows(bool Preview, RowFilter wanted);
    bool printRow(Run &run, int row, bool Preview, int &Remaining);
    void printEvent(Run &run, bool Preview, bool First_Page, int Remaining, bool Air_Only);
    void finish(Run &run, bool Preview);
    void endRun(Run &run);
    bool aborted() const;

    reports::ReportModule &module_;
    EventSource &source_;
    PageRoutines pages_;
};

} // namespace printing
