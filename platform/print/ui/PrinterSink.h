#pragma once
// The printer sink: a document's pages as one job on the chosen printer
// (PrinterSetup.h), the default printer when the chosen one is gone. The
// pages are painted by the PDF sink's own path (print::paintPages: sheet and
// margins as the printer's page layout, recordings replayed through
// draw::PainterSurface). A sheet whose margins are narrower than the
// printer's least margins takes the printer's margins, its printable area
// drawn that much smaller.
//
// With "Print to File" the job goes through the same QPrinter, in its PDF
// output, to Print-NNN.pdf in the chosen folder: the number one above the
// highest there, from 001 (three digits, more when needed). The file is
// written under a temporary name and given its number without replacing
// anything, so two jobs never share a file and a failed job leaves none.
//
// Printer: the program-wide printer object the pages that draw straight on
// the printer use. One surface for the whole sheet in twips from its top left;
// NewPage starts the next sheet, EndDoc sends the pages as one job through the
// sink, KillDoc drops them.

#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/ui/PrinterSetup.h"

#include <QSizeF>

namespace print {

// Sends the pages as one job; the reason when it failed.
Result printPages(const Pages &document, const PrinterChoice &choice);
Result printPages(const Pages &document); // on PrinterSetup::choice()

// The name the next job takes in folder ("Print-001.pdf" in an empty one).
QString nextPrintFileName(const QString &folder);

// The sheet in twips for a paper code (1 Letter, 9 A4; others Letter) and orientation.
QSizeF sheetTwips(int paperSize, int orientation);

class Printer : public draw::RecordingSurface {
public:
    Printer();

    // Apply to the current sheet while nothing is drawn on it, else from the next.
    int Orientation() const { return orientation_; }
    void setOrientation(int orientation);
    int PaperSize() const { return paperSize_; }
    void setPaperSize(int paperSize);
    int Page() const { return int(done_.size()) + 1; } // the sheet being drawn, from 1

    void NewPage();
    Result EndDoc(); // prints the sheets (nothing drawn: no job) and starts afresh
    void KillDoc();  // drops them

    Pages document() const; // the sheets so far, the current one when drawn on
    // (a sheet left by NewPage counts even when blank)

private:
    void fitSheet();
    print::Page currentSheet() const;
    bool drawnOn() const { return !ops().empty(); }

    int orientation_ = OrientationPortrait;
    int paperSize_ = PaperLetter;
    std::vector<print::Page> done_;
};

Printer &printer(); // the program-wide one

} // namespace print
