#pragma once
// The print, preview and PDF commands' rules that need no window: what each
// command of the Printing menu, the toolbar and the popup does with the
// marks, the printer question and the PDF name, and when it reports
// success.

#include <QString>

namespace browse {

// The commands of the browser's Printing menu and toolbar buttons 6 to 8.
enum class PrintCommand {
    PDTSE,    // Print, this or selected events
    PDPAE,    // Print, all events
    PDPRTSE,  // Preview, this or selected
    PDPRAll,  // Preview, all
    PDFTSE,   // PDF, this or selected
    PDFAll,   // PDF, all
    Toolbar6, // preview
    Toolbar7, // PDF
    Toolbar8, // print
};

// Which of the print driver's entries a command calls. This: the event on
// show, as one document (Print_This_VX300(preview, true, 0, false)).
enum class PrintEntry { None, This, Selected, All };

enum class ClearMarks {
    Never,
    Always,            // once the driver has returned, aborted or not
    AfterCompletedRun, // only with the completion message
};

// What a command does, in order: refuse an empty grid; ask the printer; ask
// for the PDF name; call the entry; clear the marks; report completion. A
// step that stops the command (an empty grid, no printer, no PDF name, no
// event on show) skips the rest, but the PDF name is emptied whenever
// emptyPdfName is set, on every way out.
struct PrintPlan {
    bool refuseEmptyGrid = false; // "There is no Event showing!" and nothing printed
    bool checkPrinter = false;
    bool askPdfName = false;
    PrintEntry entry = PrintEntry::None;
    bool preview = false; // the preview flag of the entry: true for the preview window and PDFs
    ClearMarks clearMarks = ClearMarks::Never;
    bool reportCompletion = false; // "Print order completed" when printOrderCompleted() says so
    bool emptyPdfName = false;
    bool operator==(const PrintPlan &) const = default;
};

// The plan of `command` with `markCount` rows marked in a grid of
// `eventListCount` rows. Every this-or-selected command prints the marked
// events when at least one row is marked, else the event on show.
PrintPlan printPlan(PrintCommand command, int markCount, int eventListCount);

// "Print order completed" is shown only when the progress window's Abort
// button still reads `abortText` (text 1214) and the run put at least one
// event out with nothing failed: a failed run has shown its reason already.
// `runSucceeded` is the driver's RunResult::succeeded().
bool printOrderCompleted(bool runSucceeded, const QString &abortCaption, const QString &abortText);

// The PDF dialog's name with ".PDF" added when it has no extension; empty
// stays empty.
QString withPdfExtension(const QString &name);

// Whether a PDF of this name can be written, checked without creating or
// changing anything: its folder exists and is writable, and a file of that
// name, if any, is a writable file. The PDF itself is written under a
// temporary name and renamed over it only when complete.
bool pdfNameWritable(const QString &path);

} // namespace browse
