#pragma once
// The summary report and the log listing as pages of a report document
// (platform/print/PageDoc.h). The listing window (KRPExportSL) creates the
// document, hands these functions its boxes and the browser's grid, and
// finishes the document.
//
// Summary report: landscape pages of 13 event blocks under a page header
// (title, frame, version, date, maker line, the three boxes, three heading
// lines and the page number). W = 0.9 x PrintWidth, H = 0.95 x PrintHeight;
// a block's row position starts at 15, adds 6 per marked event and moves to
// 21 on a new page above 93. The header reads the colour setting, psimb,
// Units and the event in memory's Sample_Kind anew on every page.
//
// Where the report differs from the plain reading of its layout:
//   - a marked file that cannot be read gets a row with its name and "File
//     could not be read", never the previous event's values or mark; an
//     event of a type without a mark ("0C") shows none;
//   - an air trigger without a level ("N") prints "N", not a pressure
//     computed from 0 dB; dB to psi takes the exact factors (2e-7 mbar,
//     68.948 mbar per psi);
//   - hidden values (vector sum, bar-graph air) print "-" without writing it
//     into the event in memory;
//   - a file name from the grid is joined to the browsed folder only when it
//     is one plain name, else the row counts as unreadable.
//
// Log listing: the text is cut into entries at each "ID = " that begins a
// line; the text before the first is not printed. Seven entries to a
// portrait page as flow text from y = 0.05 x PrintHeight; each page ends
// with "** Log/Journal ** Page: n @ <short date> <time>" at (0, 0).

#include "quillon/browse/FileCommands.h"

#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

namespace draw {
class Surface;
}
namespace print {
class PageDoc;
}

namespace printing {

// What the page header prints besides the settings and the event in memory.
struct SummaryHeaderTexts {
    QString company, location, notes; // the window's boxes Text1, Text2, Text3
    QString versionLine;              // text 1319, the version and its comments
    QString fileDescription;
    QString makerLine;
    QIcon icon; // the preview window's icon
    QDate today = QDate::currentDate();
};

// The preview window's caption, "Previewing Summary Listing" (also for a printer run).
inline constexpr int SummaryPreviewCaption = 1679;

// The header of the newest page, with its page set-up and preview options.
// Leaves Times New Roman 10 pt, plain, black.
void NewSummaryPage(print::PageDoc &doc, const SummaryHeaderTexts &texts);

// The same header drawn straight on a printer surface of the whole sheet:
// a scale of 100 x 100 over it, tab stops counted in characters.
void NewSummaryPage2(draw::Surface &printer, const SummaryHeaderTexts &texts, int pageNumber);

enum class SummaryModel { None, VX300, VX200 };

struct SummaryRowsJob {
    SummaryModel model = SummaryModel::None;
    browse::GridFiles grid;                    // marks and names of the browser's grid
    std::function<bool()> readEvent;           // reads Current_File; false when unreadable
    std::function<void(int percent)> progress; // after every grid row
    SummaryHeaderTexts header;                 // for the header of each further page
};

// One row block per marked event, in grid order; further pages with their
// header. The first page and its header must be drawn.
void BuildSummaryReport(print::PageDoc &doc, const SummaryRowsJob &job);

// The entries of a log listing text, in order (each begins "ID = ").
QStringList logEntries(const QString &listing);

// The log listing's pages; `now` gives the time each caption line shows.
void printLogListing(print::PageDoc &doc, const QString &listing,
                     const std::function<QDateTime()> &now = &QDateTime::currentDateTime);

} // namespace printing
