#pragma once
// The transcription: every marked event of the VX300 browser's grid as a
// small strip, twelve to a page (three columns by four rows), on a report
// document (platform/print/PageDoc.h). The multi-use window (mode
// "Transcribe") asks for the output, hands these functions its header
// texts, scale choice, progress bar and cancel flag, and closes.
//
// Page: W, H = 0.95 x PrintWidth, 0.9 x PrintHeight (0.9, 0.95 in
// "Landscape" Print Mode). The head is the title, the version lines, the
// maker, "Page n", company, location, operator, the notes on one or two
// lines and the scale note. Slot c mod 12 spans x 0.01 W + column x 0.32 W
// to + 0.3 W, from y 0.25 H + row x 0.2 H.
//
// Strips: the file name, peak line, air line and the right-aligned date,
// time (and end time for bar graphs); a waveform event ("0A", "0D") gets its
// time ticks from the trigger and the four traces R, T, V, A drawn through
// the report pages' trace engine; a bar-graph event ("0B") two rows of
// black bars in groups of Bar_Count / 175 + 1 intervals. Other events and
// unreadable files take no slot.
//
// Where the transcription differs from the plain reading of its layout:
//   - the PDF file is not created at the prompt; it is written under a
//     temporary name and renamed at the finish, so a cancelled or failed run
//     leaves an existing file whole;
//   - the typed PDF name and a grid's file name are joined under their
//     folder only as one plain name component;
//   - the waveform strip lets window events run and tests the cancel flag
//     every 4096 samples or 50 ms, not after every sample; the page head
//     yields once and stops when the flag was set meanwhile;
//   - a PDF is written page by page as the pages are finished, with a yield
//     after each, so the run's memory does not grow with its events; a
//     cancel meanwhile drops it, so no file is written and an older one is
//     kept.

#include "quillon/browse/FileCommands.h"

#include "platform/print/PageDoc.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace printing {

inline constexpr char ScribeTitle[] = "Waveform / BarGraph Transcription Report";
// The preview window's caption: "Previewing Transcribed Event(s)", or
// "Printing Transcribed Event(s)" for a printer run.
inline constexpr int ScribePreviewCaption = 1680, ScribePrintCaption = 1686;
inline constexpr int StripsPerPage = 12;

// What the page head prints besides the settings.
struct ScribeHeadTexts {
    QString company, location, operatorName, notes; // txtNewHead 7 to 10
    QString versionLine, fileDescription, makerLine;
    QIcon icon; // the preview window's icon
};

// The seismic scale choice: fixed amplitude (Option1 0) with Text3's value
// in the unit beside it, or variable amplitude.
struct ScribeScale {
    bool fixed = false;
    QString amplitudeText; // as shown, e.g. "1.000"
    double amplitude = 0;  // its value
};

// The window's progress bar, cancel flag and the yield to window events.
struct ScribeHooks {
    std::function<void()> yield;
    std::function<bool()> aborted;
    std::function<void(int percent)> progress; // MUPB, shown
    std::function<void()> hideProgress;
};

struct ScribeArea {
    double W = 0, H = 0;
};

// Slot c mod 12 of the page, in twips.
struct ScribeSlot {
    double x0 = 0, y0 = 0, x1 = 0;
};
ScribeSlot scribeSlot(int counter, const ScribeArea &area);

// The notes on the head's two lines: a text over 70 characters is cut after
// its last blank at or before character 71; without one it stays whole.
std::pair<QString, QString> splitScribeNotes(const QString &notes);

// "in/s" for a Vel_Factor of 1, else "mm/s".
QString scribeUnitText(double velFactor);

// The head's scale note, with the unit text of the event in memory.
QString scribeScaleNote(const ScribeScale &scale, const QString &unitText);

// Starts a page (the first page of a new document when newDocument) and
// draws its head; returns the page's usable area, or nothing when the
// cancel flag was set while it yielded (the head is then not drawn).
std::optional<ScribeArea> startScribePage(print::PageDoc &doc, bool newDocument, bool preview,
                                          const ScribeHeadTexts &texts, const ScribeScale &scale,
                                          const ScribeHooks &hooks);

// The strip of the event in memory in slot c: false when the event gets no
// strip (a type other than "0A", "0B", "0D") or the waveform strip stopped
// on the cancel flag. `browsedFolder` is cut from Current_File's name.
enum class StripOutcome { None, Drawn, Stopped };
bool hasStrip(const QString &eventType);
StripOutcome drawScribeStrip(print::PageDoc &doc, int counter, const ScribeArea &area,
                             const ScribeScale &scale, const ScribeHooks &hooks);

// The PDF file of the PDF button: the browsed folder joined with the answer
// and ".PDF" (always appended). Empty answer: a preview. An answer that is
// not one plain name, or a folder that cannot be written: invalid (the
// window says "Invalid file!" and the run is a preview).
struct ScribePdfName {
    QString path; // empty: a preview
    bool invalid = false;
};
ScribePdfName scribePdfName(const QString &folder, const QString &answer);

// A run over the grid's marked rows.
struct ScribeJob {
    browse::GridFiles grid;
    std::function<void(int row)> clearMark;
    std::function<bool()> readEvent; // Current_File, full read; false when unreadable
    std::function<std::unique_ptr<print::PageDoc>()> newDocument;
    bool preview = true; // false: the printer route
    QString pdfPath;     // with preview: the PDF instead of the window
    ScribeHeadTexts head;
    ScribeScale scale;
    ScribeHooks hooks;
};

struct ScribeOutcome {
    int strips = 0;
    bool cancelled = false;
    int documentsSent = 0; // printer jobs, preview windows or PDF files
    print::Result result;  // the last finishing call's
};

// The run. `document` is the window's Scribe_Document: replaced at each
// document start, and closed by the window's cancel while the run yields.
ScribeOutcome transcribeMarked(const ScribeJob &job, std::unique_ptr<print::PageDoc> &document);

// The cancel's end of a document: nothing is output, and a PDF being
// written is removed (an older file of that name stays).
void dropScribeDocument(print::PageDoc &doc);

} // namespace printing
