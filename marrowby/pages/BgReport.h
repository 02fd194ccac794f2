#pragma once
// The entry to the service's report pages (the module FromQN): the dispatch
// of one event to its page by event type and Print Mode, and the finish that
// writes the document as a PDF at the path of PDFName. The PDF is written
// under a temporary name in its folder and renamed, so a PDF that exists is
// whole: the sweep takes it as its mark of a reported event. The dispatch
// shows nothing and throws nothing; a failure comes back in its result.

#include "platform/fs/Files.h"
#include "reports/ReportModule.h"

#include <QString>

#include <functional>

namespace marrowby {

enum class PageKind { None, Portrait, Landscape, BarPortrait, BarLandscape };

// The page of an event: "0A" and "0D" the waveform pages, "0B" the bar-graph
// pages, any other type none; portrait when Print Mode is exactly
// "Portrait", landscape for any other value, an empty one included.
PageKind pageKindFor(const QString &eventType, const QString &printMode);

// A page procedure: (module, combine, First_Page); it calls its page start.
using PageProcedure =
    std::function<void(reports::ReportModule &module, bool combine, bool First_Page)>;

// The page procedure of each kind; an empty one draws no page.
struct PageProcedures {
    PageProcedure portrait, landscape, barPortrait, barLandscape;
    const PageProcedure &of(PageKind kind) const;
};

// The service's pages.
PageProcedures servicePages();

enum class ReportOutcome {
    Finished, // the page was drawn and the PDF written
    LeftOpen, // the page was drawn; the document waits for the next event's page
    NoPage,   // the event's type has no page: nothing was drawn or written
    Failed,   // the page or the PDF failed: no PDF was written
};

struct ReportResult {
    ReportOutcome outcome = ReportOutcome::NoPage;
    QString error; // Failed: the reason
};

// Draws the page of the event in memory and finishes the document when
// combine is false, or when it is true and no event remains. The sweep
// calls it with (true, true, 0) once per new event. A failure comes back
// with its reason; the caller logs it. With a batch the PDF is staged in it
// (Finish_Printout).
ReportResult Print_This_VX300(reports::ReportModule &module, bool combine, bool newDocument,
                              int remaining, const PageProcedures &pages = servicePages(),
                              platform::fs::FileBatch *batch = nullptr);

// Writes Report_Document as a PDF at the path PDFName holds, and closes it,
// after letting the window's events run once: under a temporary name beside
// it first, renamed into place once whole (synced first), or with a batch
// left whole under that name for the batch to put in place at its commit.
// The flag plays no part.
print::Result Finish_Printout(reports::ReportModule &module, bool flag,
                              platform::fs::FileBatch *batch = nullptr);

} // namespace marrowby
