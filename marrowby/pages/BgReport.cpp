/*
 * Turns one event into a page and, when due, a PDF. The event type and print mode select a
 * procedure, which draws into the module's document; the finish step then names that document and
 * closes it. Exceptions from drawing become error texts, so the caller learns the outcome from the
 * returned result.
 */
#include "marrowby/pages/BgReport.h"

#include "marrowby/Globals.h"
#include "marrowby/pages/BarPages.h"
#include "marrowby/pages/WavePages.h"

#include <exception>

namespace marrowby {

namespace {

bool waveformType(const QString &type)
{
    return type == QLatin1String("0A") || type == QLatin1String("0D");
}

ReportResult failed(const QString &why)
{
    return {ReportOutcome::Failed, why};
}

// The page procedure, with what it throws as its failure.
QString drawPage(const PageProcedure &page, reports::ReportModule &module, bool combine,
                 bool newDocument)
{
    try {
        page(module, combine, newDocument);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("the page could not be drawn");
    }
    // An empty text is the sign of success that Print_This_VX300 tests for.
    return {};
}

} // namespace

PageKind pageKindFor(const QString &eventType, const QString &printMode)
{
    const bool portrait = printMode == QLatin1String("Portrait");
    if (waveformType(eventType))
        return portrait ? PageKind::Portrait : PageKind::Landscape;
    if (eventType == QLatin1String("0B"))
        return portrait ? PageKind::BarPortrait : PageKind::BarLandscape;
    return PageKind::None;
}

const PageProcedure &PageProcedures::of(PageKind kind) const
{
    // Static because a reference to it is returned; being an empty function it tests false, which
    // Print_This_VX300 reports as NoPage.
    static const PageProcedure none;
    switch (kind) {
    case PageKind::Portrait:
        return portrait;
    case PageKind::Landscape:
        return landscape;
    case PageKind::BarPortrait:
        return barPortrait;
    case PageKind::BarLandscape:
        return barLandscape;
    case PageKind::None:
        break;
    }
    return none;
}

PageProcedures servicePages()
{
    PageProcedures pages;
    pages.portrait = Print_Portrait_VX300;
    pages.landscape = Print_Landscape_VX300;
    pages.barPortrait = Print_BarPortrait_VX300;
    pages.barLandscape = Print_BarLandscape_VX300;
    return pages;
}

ReportResult Print_This_VX300(reports::ReportModule &module, bool combine, bool newDocument,
                              int remaining, const PageProcedures &pages,
                              platform::fs::FileBatch *batch)
{
    // Must come before the header is read below, as the event type found there picks the page.
    module.event().refresh();
    const PageProcedure &page = pages.of(
        pageKindFor(module.event().header().Event_Type, module.inputs().settings->Print_Mode));
    if (!page)
        return {ReportOutcome::NoPage, {}};
    const QString pageError = drawPage(page, module, combine, newDocument);
    if (!pageError.isEmpty()) {
        // Returning here skips Finish_Printout, so a partly drawn page is not written as a PDF.
        module.dropDocument();
        return failed(pageError);
    }
    // With combine true and remaining 2 the document stays open; with remaining 0, or with combine
    // false whatever remaining is, it is finished now.
    if (combine && remaining != 0)
        return {ReportOutcome::LeftOpen, {}};
    const print::Result written = Finish_Printout(module, combine, batch);
    if (!written.ok)
        return failed(written.error);
    return {ReportOutcome::Finished, {}};
}

print::Result Finish_Printout(reports::ReportModule &module, bool, platform::fs::FileBatch *batch)
{
    print::PageDoc *document = module.Report_Doc();
    if (!document)
        return print::Result::failed(QStringLiteral("No report page was started."));
    // The window's events run once between the drawing and the write, so
    // the two are not one stretch without a pump; the page is whole here.
    if (module.inputs().progress)
        module.inputs().progress->pumpEvents();
    // PDFName is read only now, after the events have run, so a document of several pages takes
    // the name held at its finish, not at its first page.
    document->PdfFileName(PDFName);
    print::PdfHandOver toBatch;
    // Without a batch the hand-over stays an empty function. With one, the lambda keeps the bare
    // pointer, so the batch must outlive the CloseDocument call below.
    if (batch)
        toBatch = [batch](const QString &staged, const QString &target) {
            batch->adopt(staged, target);
        };
    document->setPdfHandOver(std::move(toBatch));
    return document->CloseDocument();
}

} // namespace marrowby
