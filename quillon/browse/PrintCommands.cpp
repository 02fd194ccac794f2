/*
 * Turns a print command, the number of marked rows and the number of grid rows into a PrintPlan, a
 * plain record of steps for the caller to carry out. The plan is first built as though the grid
 * had rows, then replaced by a refusal when a toolbar button meets an empty grid. The remaining
 * functions settle whether completion is reported, complete a PDF name and test whether it can be
 * written. Nothing is kept between calls, and only the write test looks at the disk.
 */
#include "quillon/browse/PrintCommands.h"

#include <QFileInfo>

namespace browse {

namespace {

bool isToolbarButton(PrintCommand command)
{
    return command == PrintCommand::Toolbar6 || command == PrintCommand::Toolbar7 ||
           command == PrintCommand::Toolbar8;
}

// The plan as if the grid had rows.
PrintPlan planWithRows(PrintCommand command, bool anyMarked)
{
    const PrintEntry thisOrSelected = anyMarked ? PrintEntry::Selected : PrintEntry::This;
    // Each case sets only what differs from the defaults, so a command without a case would get a
    // plan that does nothing.
    PrintPlan p;
    switch (command) {
    case PrintCommand::PDTSE:
        p.checkPrinter = true;
        p.entry = thisOrSelected;
        p.clearMarks = ClearMarks::Always;
        p.reportCompletion = true;
        break;
    case PrintCommand::PDPAE:
        p.checkPrinter = true;
        p.entry = PrintEntry::All;
        p.reportCompletion = true;
        break;
    case PrintCommand::PDPRTSE:
        p.entry = thisOrSelected;
        p.preview = true;
        break;
    case PrintCommand::PDPRAll:
        p.entry = PrintEntry::All;
        p.preview = true;
        break;
    case PrintCommand::PDFTSE:
        // Reports a finished file as toolbar button 7, the same command, does.
        p.askPdfName = true;
        p.entry = thisOrSelected;
        p.preview = true;
        p.reportCompletion = true;
        p.emptyPdfName = true;
        break;
    case PrintCommand::PDFAll:
        p.askPdfName = true;
        p.entry = PrintEntry::All;
        p.preview = true;
        p.reportCompletion = true;
        p.emptyPdfName = true;
        break;
    case PrintCommand::Toolbar6:
        p.entry = thisOrSelected;
        p.preview = true;
        // With no row marked the event on show is printed and the marks are left alone; PDTSE
        // clears them whatever the count.
        p.clearMarks = anyMarked ? ClearMarks::Always : ClearMarks::Never;
        break;
    case PrintCommand::Toolbar7:
        p.askPdfName = true;
        p.entry = thisOrSelected;
        p.preview = true;
        p.clearMarks = anyMarked ? ClearMarks::Always : ClearMarks::Never;
        p.reportCompletion = true;
        p.emptyPdfName = true;
        break;
    case PrintCommand::Toolbar8:
        p.checkPrinter = true;
        p.entry = thisOrSelected;
        // An aborted or failed run keeps the marks, so the same selection can be printed again.
        p.clearMarks = anyMarked ? ClearMarks::AfterCompletedRun : ClearMarks::Never;
        p.reportCompletion = true;
        break;
    }
    return p;
}

} // namespace

PrintPlan printPlan(PrintCommand command, int markCount, int eventListCount)
{
    const PrintPlan withRows = planWithRows(command, markCount > 0);
    // Menu commands pass even with no rows: at a count of 0, PDPAE keeps its full plan while
    // Toolbar8 is refused.
    if (!isToolbarButton(command) || eventListCount > 0)
        return withRows;
    // The toolbar refuses an empty grid; the PDF button still empties the name.
    PrintPlan refused;
    refused.refuseEmptyGrid = true;
    refused.emptyPdfName = withRows.emptyPdfName;
    return refused;
}

bool printOrderCompleted(bool runSucceeded, const QString &abortCaption, const QString &abortText)
{
    return abortCaption == abortText && runSucceeded;
}

QString withPdfExtension(const QString &name)
{
    // The suffix is whatever follows the last dot, so "report" becomes "report.PDF" but "site.12"
    // stays as it is.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".PDF");
}

bool pdfNameWritable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    // A relative name is resolved against the current directory here.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    // An existing folder of that name fails the isFile() test and is refused.
    return !file.exists() || (file.isFile() && file.isWritable());
}

} // namespace browse
