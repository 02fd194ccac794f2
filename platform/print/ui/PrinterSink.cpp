/*
 * Sends a document's pages to a printer or to a numbered PDF in a folder, and holds the
 * program-wide Printer that records pages until they are sent. printPages picks the way from the
 * choice. printToFile paints into a reserved temporary file, then syncs it and renames it to a
 * free number; printOnPrinter paints on a device after raising the margins to what it allows.
 * Printer collects finished sheets in done_ and the current one in its own recording, until EndDoc
 * prints them or KillDoc drops them.
 */
#include "platform/print/ui/PrinterSink.h"

#include "platform/fs/Files.h"
#include "platform/posix/File.h"
#include "platform/print/PagePainter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace print {

namespace {

constexpr double TwipsPerPoint = 20;
constexpr int PdfDotsPerInch = 1440; // one device pixel per twip, as the PDF sink
// Numbers stay below this, so the last possible job file is Print-99999.pdf.
constexpr int MostJobNumbers = 100000;
constexpr int MostTemporaryTries = 1000;

QString jobFileName(int number)
{
    // Three digits are the least, not the most: 7 gives Print-007.pdf and 1234 gives
    // Print-1234.pdf.
    return QStringLiteral("Print-%1.pdf").arg(number, 3, 10, QLatin1Char('0'));
}

// The number of a job file's name, 0 for any other name.
int jobNumber(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^Print-(\\d+)\\.pdf$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(fileName);
    // toInt returns 0 for a number too large for an int, so such a file counts as no job.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int highestJobNumber(const QString &folder)
{
    int highest = 0;
    // The wildcard also lets through names like Print-old.pdf, which jobNumber turns into 0. Gaps
    // are not filled: with 1 and 5 present the result is 5 and the next job is 6.
    for (const QString &name : platform::fs::listFiles(folder, QStringLiteral("Print-*.pdf")))
        highest = std::max(highest, jobNumber(name));
    return highest;
}

// Paints the pages as one job; the printer's name goes into the reason.
Result paintJob(QPrinter &printer, const Pages &document, const QString &name)
{
    const Result painted = paintPages(document, printer);
    if (!painted.ok)
        return Result::failed(QStringLiteral("%1: %2").arg(name, painted.error));
    // Painting can return without an error although the job broke off in the device, so the
    // printer's state is asked as well.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return Result::failed(QStringLiteral("%1 failed while printing.").arg(name));
    return Result::success();
}

// A new empty file in folder for the job to be written to, or "".
QString reserveTemporary(const QString &folder)
{
    for (int i = 0; i < MostTemporaryTries; ++i) {
        // The process id keeps running programs apart and the counter gets past files already
        // there. The name does not match Print-*.pdf, so it never counts as a job.
        const QString path =
            QDir(folder).filePath(QStringLiteral(".Print-%1-%2.part").arg(::getpid()).arg(i));
        // O_EXCL makes creating the file fail when the name exists, so two jobs cannot reserve the
        // same one. The empty file left behind is the reservation.
        const int fd = ::open(platform::fs::nativeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Another name helps when this one is taken; an error such as a missing write permission
        // would just repeat.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool syncFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // fsync flushes the file and not merely what this descriptor wrote, so opening it anew for
    // reading is enough to cover QPrinter's output.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Gives the written job the next free number; "" when it cannot.
QString numberJob(const QString &temporary, const QString &folder)
{
    const std::string from = platform::fs::nativeName(temporary).toStdString();
    // The contents must reach the disk before the rename, or a crash could leave a numbered file
    // with missing data.
    if (!syncFile(from))
        return {};
    for (int number = highestJobNumber(folder) + 1; number < MostJobNumbers; ++number) {
        const QString target = QDir(folder).filePath(jobFileName(number));
        const std::string to = platform::fs::nativeName(target).toStdString();
        // Keep refuses to replace an existing file. If another job takes number 8 after the folder
        // was listed, this fails with EEXIST and the loop tries 9.
        if (platform::posix::renameInto(from, to, platform::posix::Existing::Keep)) {
            // The new name is an entry in the folder, so the folder is synced as well as the file.
            platform::posix::syncFolderOf(to);
            return target;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

Result printToFile(const Pages &document, const QString &folder)
{
    if (folder.isEmpty() || !platform::fs::folderExists(folder))
        return Result::failed(
            QStringLiteral("The folder %1 for printing to file does not exist.").arg(folder));
    // Reserving first finds out whether the folder can be written before any page is painted.
    const QString temporary = reserveTemporary(folder);
    if (temporary.isEmpty())
        return Result::failed(QStringLiteral("The folder %1 cannot be written.").arg(folder));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(PdfDotsPerInch);
    printer.setOutputFileName(temporary);
    Result result = paintJob(printer, document, QStringLiteral("Print to File"));
    if (result.ok && numberJob(temporary, folder).isEmpty())
        result =
            Result::failed(QStringLiteral("The printed file could not be put in %1.").arg(folder));
    // After a success the temporary name is already gone through the rename; after a failure the
    // reserved file is removed here.
    if (!result.ok)
        platform::fs::deleteFile(temporary);
    return result;
}

// A printer prints nothing outside its least margins and refuses a page
// layout with smaller ones: such a sheet gets the printer's margins, and its
// recording is drawn into the printable area left (slightly smaller).
Pages withinPrinterMargins(Pages document, const QPrinter &printer)
{
    const QMarginsF least = printer.pageLayout().minimumMargins();
    // The largest of the four margins serves for all sides, so it holds whichever way the sheet is
    // turned: 12, 12, 12 and 18 points give 360 twips.
    const double atLeast =
        TwipsPerPoint * std::max({least.left(), least.top(), least.right(), least.bottom()});
    for (Page &page : document.pages) {
        // A margin of 200 twips is raised to 360 and one of 720 stays. The parameter is a copy, so
        // the caller's document keeps its margins.
        page.marginLeft = std::max(page.marginLeft, atLeast);
        page.marginTop = std::max(page.marginTop, atLeast);
        page.marginRight = std::max(page.marginRight, atLeast);
        page.marginBottom = std::max(page.marginBottom, atLeast);
    }
    return document;
}

Result printOnPrinter(const Pages &document, const PrinterChoice &choice)
{
    QString name = QPrinterInfo::defaultPrinterName();
    if (choice.kind == PrinterChoice::Kind::Named &&
        !QPrinterInfo::printerInfo(choice.printer).isNull())
        name = choice.printer;
    // Reported apart from other failures, so a caller like the preview can show its own text for
    // it.
    if (name.isEmpty())
        return Result::failedForNoPrinter();
    QPrinter printer(QPrinter::HighResolution);
    // The name is set before withinPrinterMargins reads the page layout, since the least margins
    // belong to the device.
    printer.setPrinterName(name);
    printer.setDocName(QStringLiteral("Quillon"));
    return paintJob(printer, withinPrinterMargins(document, printer),
                    QStringLiteral("The printer %1").arg(name));
}

} // namespace

Result printPages(const Pages &document, const PrinterChoice &choice)
{
    // Tested before the choice is looked at, so an empty document reserves no file and opens no
    // printer.
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages to print."));
    if (choice.kind == PrinterChoice::Kind::File)
        return printToFile(document, choice.folder);
    return printOnPrinter(document, choice);
}

Result printPages(const Pages &document)
{
    return printPages(document, PrinterSetup::choice());
}

QString nextPrintFileName(const QString &folder)
{
    return jobFileName(highestJobNumber(folder) + 1);
}

QSizeF sheetTwips(int paperSize, int orientation)
{
    const QPageSize size(paperSize == PaperA4 ? QPageSize::A4 : QPageSize::Letter);
    // Letter is 612 by 792 points, which gives 12240 by 15840 twips; landscape swaps the two. Each
    // paper size other than PaperA4 is taken as Letter.
    const QSizeF portrait = size.size(QPageSize::Point) * TwipsPerPoint;
    return orientation == OrientationLandscape ? portrait.transposed() : portrait;
}

// Printer --------------------------------------------------------------------

Printer::Printer()
{
    fitSheet();
}

void Printer::fitSheet()
{
    const QSizeF sheet = sheetTwips(paperSize_, orientation_);
    setSize(sheet.width(), sheet.height());
}

void Printer::setOrientation(int orientation)
{
    orientation_ = orientation;
    // A sheet already drawn on keeps its size; the new value then takes effect at the next NewPage
    // or KillDoc.
    if (!drawnOn())
        fitSheet();
}

void Printer::setPaperSize(int paperSize)
{
    paperSize_ = paperSize;
    if (!drawnOn())
        fitSheet();
}

print::Page Printer::currentSheet() const
{
    print::Page sheet;
    sheet.widthTwips = WidthTwips();
    sheet.heightTwips = HeightTwips();
    // The cast copies just the recording part of this Printer, giving the page an object of its
    // own that outlives the clear in NewPage.
    sheet.recording = std::make_shared<draw::RecordingSurface>(
        static_cast<const draw::RecordingSurface &>(*this));
    return sheet;
}

void Printer::NewPage()
{
    // Stored even when nothing was drawn, so two calls in a row leave a blank page; it has to
    // happen before clear.
    done_.push_back(currentSheet());
    clear();
    fitSheet();
    setCurrentX(0);
    setCurrentY(0);
}

Pages Printer::document() const
{
    Pages pages;
    pages.pages = done_;
    // An untouched last sheet is left out, so a NewPage just before EndDoc adds no blank page.
    if (drawnOn())
        pages.pages.push_back(currentSheet());
    pages.paperSize = paperSize_;
    pages.orientation = orientation_;
    return pages;
}

Result Printer::EndDoc()
{
    // The pages are copied out before KillDoc empties the recording. The printer is thus ready for
    // a new document even when printing fails, and the failed pages are not kept.
    const Pages pages = document();
    KillDoc();
    // Nothing drawn counts as success here, whereas printPages would report a failure for a
    // document without pages.
    return pages.pages.empty() ? Result::success() : printPages(pages);
}

void Printer::KillDoc()
{
    done_.clear();
    clear();
    fitSheet();
    setCurrentX(0);
    setCurrentY(0);
}

Printer &printer()
{
    // Created at the first call and shared by all callers, so whatever they draw goes into the
    // same document.
    static Printer instance;
    return instance;
}

} // namespace print
