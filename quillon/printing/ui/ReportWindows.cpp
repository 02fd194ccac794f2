/*
 * Connects the report pages to Quillon's windows. quillonInputs() gathers adapters and callbacks
 * that look up the analysis, progress, spectrum and browser windows when a page asks, so no window
 * pointer is kept between calls. Report_Module() combines those inputs with a factory for
 * documents that print and preview through programDestinations(), and Print_Driver() puts the
 * browser's event list on top. These objects are function statics, built on first use and shared
 * by the whole program.
 */
#include "quillon/printing/ui/ReportWindows.h"

#include "chart/StandardsDb.h"
#include "common/EventRecord.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/ui/WidgetDestinations.h"
#include "platform/ui/Form.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/PrintDriver.h"
#include "quillon/startup/KRPProgressBar.h"
#include "texts/Texts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace quillon { // QuillonVersion.cpp
int versionMajor();
int versionMinor();
int versionRevision();
} // namespace quillon

namespace printing {

namespace {

constexpr const char *ProgramDescription = "Quillon event workbench";
constexpr const char *MakerLine = "Vexal Dizudivizede, Inc.";
constexpr const char *VersionComment = ""; // the build's comment text, none so far

// Goes through the program-wide instance on each call, so an analysis window that was unloaded and
// loaded again is found anew.
KRPAnalyzeVX300 &analysis()
{
    return Forms::KRPAnalyzeVX300();
}

} // namespace

// Analysis window -------------------------------------------------------------

bool AnalysisWindowView::filterModeShown() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false
    // whenever the window around it is not shown.
    return !analysis().FilterMode->isHidden();
}
// The check box's value as the pages read it: Qt's partial state is the grey 2.
int AnalysisWindowView::zoomPrint() const
{
    switch (analysis().ZoomPrint->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}
QString AnalysisWindowView::zoomLPrint() const
{
    return analysis().ZoomLPrint->text();
}
void AnalysisWindowView::setZoomLPrint(const QString &text)
{
    analysis().ZoomLPrint->setText(text);
}
QString AnalysisWindowView::zoomRPrint() const
{
    return analysis().ZoomRPrint->text();
}
void AnalysisWindowView::setZoomRPrint(const QString &text)
{
    analysis().ZoomRPrint->setText(text);
}
QString AnalysisWindowView::LFText() const
{
    return analysis().LFText->text();
}
QString AnalysisWindowView::TFText() const
{
    return analysis().TFText->text();
}
QString AnalysisWindowView::VFText() const
{
    return analysis().VFText->text();
}
QString AnalysisWindowView::AFText() const
{
    return analysis().AFText->text();
}
bool AnalysisWindowView::airOnlyFlag() const
{
    return analysis().Air_Only_Flag;
}

// Progress window ---------------------------------------------------------------

void ProgressWindow::show()
{
    Forms::KRPProgressBar().Show(ui::vbModeless);
}

void ProgressWindow::hide()
{
    // Looks for a loaded window only, so hiding does not create one. The window is made invisible
    // and not unloaded, which leaves its label, bar and button as they are.
    if (auto *w = ui::formIfLoaded<KRPProgressBar>())
        w->setVisible(false);
}

void ProgressWindow::setLabel(const QString &text)
{
    KRPProgressBar &w = Forms::KRPProgressBar();
    w.PGText->setText(text);
    // Paints the label at once; an ordinary update would wait for the event loop, which does not
    // run while a page is being computed.
    w.PGText->repaint();
}

void ProgressWindow::setBar(double percent)
{
    // Clamped before rounding, so 120 gives 100 and a negative value 0; lround takes halves away
    // from zero, so 49.5 shows as 50.
    Forms::KRPProgressBar().pb->setValue(
        static_cast<int>(std::lround(std::clamp(percent, 0.0, 100.0))));
}

void ProgressWindow::pumpEvents()
{
    // Handles waiting events, among them a click on the Abort button, so a long page has to call
    // this before abortRequested() can notice the click. The hook runs afterwards, still inside
    // the page's call.
    ui::DoEvents();
    if (onPump)
        onPump();
}

bool ProgressWindow::abortRequested() const
{
    // Without a loaded progress window there is nothing to abort, and asking does not load one.
    const auto *w = ui::formIfLoaded<KRPProgressBar>();
    return w && w->abortRequested();
}

void ProgressWindow::resetAbort()
{
    // Since the caption carries the abort state, putting text 1214 back on the button is the
    // reset. Unlike hide(), this loads the window if needed.
    Forms::KRPProgressBar().Command1->setText(texts::LoadResString(1214));
}

// Browser -------------------------------------------------------------------------

namespace {
// Null when the browser is not loaded. The BrowserEvents methods test for that and answer with an
// empty value, so asking about events does not open the browser.
KRPPresentVX300 *browser()
{
    return ui::formIfLoaded<KRPPresentVX300>();
}
} // namespace

int BrowserEvents::rowCount() const
{
    // The count is global and can outlive the browser's grid, so it counts only while the grid is
    // there to be read.
    return browser() ? common::Event_List_Count : 0;
}

QString BrowserEvents::mark(int row) const
{
    return browser() ? browser()->KRPDataDetail->TextMatrix(row, browse::ColMark) : QString();
}

QString BrowserEvents::fileName(int row) const
{
    return browser() ? browser()->KRPDataDetail->TextMatrix(row, browse::ColFile) : QString();
}

QString BrowserEvents::folder() const
{
    return browser() ? browser()->lstfolders->Path() : QString();
}

QString BrowserEvents::pdfName() const
{
    return browser() ? browser()->PDFName->text() : QString();
}

QIcon BrowserEvents::windowIcon() const
{
    return browser() ? browser()->windowIcon() : QIcon();
}

// The program -----------------------------------------------------------------------

reports::ProgramLines programLines()
{
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(quillon::versionMajor())
                                .arg(quillon::versionMinor())
                                .arg(quillon::versionRevision());
    // Text 1319, a blank, then the version: 4, 2 and 1 give "4.2.1". The three values fill
    // ProgramLines in its member order.
    return {texts::LoadResString(1319) + QLatin1Char(' ') + version +
                QString::fromUtf8(VersionComment),
            QString::fromUtf8(ProgramDescription), QString::fromUtf8(MakerLine)};
}

reports::PageInputs quillonInputs()
{
    // Static because the returned inputs hold plain pointers to both adapters, which must stay
    // valid after this function returns.
    static AnalysisWindowView analysisView;
    static ProgressWindow progress;
    reports::PageInputs in;
    in.analysis = &analysisView;
    in.progress = &progress;
    in.program = programLines();
    // standardsDbPath stays empty: each read finds the program folder's file
    // then, and not the one of the folder in force when the module was made.
    in.standardUnreadable = tellStandardUnreadable; // the previews too
    // Looked up at each call, so a VX200 browser opened later, or a folder changed there, is
    // picked up; an empty text stands for no browser or no folder list.
    in.vx200Folder = [] {
        const auto *vx200 = ui::formIfLoaded<KRPPresentVX200>();
        return vx200 && vx200->lstfolders ? vx200->lstfolders->Path() : QString();
    };
    // Touching the component creates the spectrum window, not shown.
    in.fftx = []() -> fft::FFTX & { return Forms::KRPFFT().FFTX1; };
    // Reads the band from the sliders at the moment of use. When either slider is missing, the
    // default BandLimits is given instead of half a band.
    in.spectrumBand = [] {
        auto &w = Forms::KRPFFT();
        return w.SliderLF && w.SliderHF
                   ? analysiscore::BandLimits{w.SliderLF->Value(), w.SliderHF->Value()}
                   : analysiscore::BandLimits{};
    };
    return in;
}

reports::DocumentFactory documentFactory(print::Destinations *destinations)
{
    // Each call makes a fresh document. The pointer is captured without ownership, so the
    // destinations must outlive the factory and the documents it makes.
    return [destinations] { return std::make_unique<print::PrintPreview5>(destinations); };
}

namespace {

// The preview window's captions in the user's language, looked up when a
// document is finished.
print::PreviewCaptions previewCaptions()
{
    print::PreviewCaptions c;
    c.print = texts::LoadResString(1505);
    c.close = texts::LoadResString(1506);
    c.pageOf = texts::LoadResString(1507);
    c.zoomIn = texts::LoadResString(1508);
    c.zoomOut = texts::LoadResString(1509);
    c.printError = texts::LoadResString(1324);
    c.noPrinter = texts::LoadResString(1565);
    return c;
}

// Builds a new WidgetDestinations for each print or preview, so the captions follow a language
// change made since the last one. The object itself holds no state and can be shared by all
// documents.
class ProgramDestinations : public print::Destinations {
public:
    print::Result print(const print::Pages &document) override
    {
        return print::WidgetDestinations(previewCaptions()).print(document);
    }
    print::Result preview(const print::Pages &document) override
    {
        return print::WidgetDestinations(previewCaptions()).preview(document);
    }
};

} // namespace

print::Destinations *programDestinations()
{
    static ProgramDestinations destinations;
    return &destinations;
}

reports::ReportModule &Report_Module()
{
    // The inputs are gathered once, on the first call. The adapters and callbacks in them stay
    // live, but the program lines, with text 1319, are those of that moment.
    static reports::ReportModule module(quillonInputs(), documentFactory(programDestinations()));
    return module;
}

PrintDriver &Print_Driver()
{
    // Declared before the driver that refers to it. Statics are destroyed in reverse order, so the
    // events and the report module, finished while the driver is being built, both outlast the
    // driver.
    static BrowserEvents events;
    static PrintDriver driver(Report_Module(), events);
    return driver;
}

} // namespace printing
