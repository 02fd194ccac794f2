#pragma once
// The report module's inputs in Quillon: the analysis window, the progress
// window and the browser, read through these adapters at the moment of use;
// the program's own header lines; and the program-wide module and driver the
// print commands use.

#include "quillon/printing/PrintDriver.h"
#include "reports/ReportModule.h"

#include <QIcon>
#include <QString>

#include <functional>

namespace print {
class Destinations;
}

namespace printing {

// The analysis window KRPAnalyzeVX300 through its program-wide instance:
// reading a control creates the window, hidden, when it is not loaded.
class AnalysisWindowView : public reports::AnalysisView {
public:
    bool filterModeShown() const override; // the label's own visibility, shown window or not
    int zoomPrint() const override;
    QString zoomLPrint() const override;
    void setZoomLPrint(const QString &text) override;
    QString zoomRPrint() const override;
    void setZoomRPrint(const QString &text) override;
    QString LFText() const override;
    QString TFText() const override;
    QString VFText() const override;
    QString AFText() const override;
    bool airOnlyFlag() const override;
};

// The progress window KRPProgressBar. Abort is its button's caption.
class ProgressWindow : public reports::ProgressSink {
public:
    void show() override;
    void hide() override;
    void setLabel(const QString &text) override;
    void setBar(double percent) override;
    void pumpEvents() override;
    bool abortRequested() const override;
    void resetAbort() override;

    std::function<void()> onPump; // tests: press Abort from inside a page
};

// The VX300 browser's event grid, folder list, PDFName and icon. Without a
// loaded browser the list is empty.
class BrowserEvents : public EventSource {
public:
    int rowCount() const override;
    QString mark(int row) const override;
    QString fileName(int row) const override;
    QString folder() const override;
    QString pdfName() const override;
    QIcon windowIcon() const override;
};

// The header's program lines: text 1319 with the version, the program's
// description and the maker's line.
reports::ProgramLines programLines();

// The inputs of Quillon's pages over the adapters above (which live as long
// as the program).
reports::PageInputs quillonInputs();

// Documents whose printer and preview window are `destinations` (null: PDF only).
reports::DocumentFactory documentFactory(print::Destinations *destinations);

// The printer and the preview window of the program.
print::Destinations *programDestinations();

// The program-wide report module and print driver of the print commands.
reports::ReportModule &Report_Module();
PrintDriver &Print_Driver();

} // namespace printing
