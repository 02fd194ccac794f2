#pragma once
// The report module: the current document (Report_Doc), the air-only flag of
// the last Print_This_VX300, and everything the pages read besides the event
// in memory (PageInputs). Quillon fills the inputs from its windows through
// the adapters in quillon/printing/ui; the background service and the tests
// pass their own. The pages read each input at the moment they use it.

#include "analysiscore/FourierCore.h"
#include "chart/LimitCurves.h"
#include "common/AnalysisState.h"
#include "common/SettingsCache.h"
#include "platform/print/PageDoc.h"
#include "reports/PageEvent.h"
#include "reports/PageStartLayout.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

namespace platform::log {
class LastingFailures;
}

namespace fft {
class FFTX;
}

namespace reports {

// What the pages read of the analysis window KRPAnalyzeVX300.
class AnalysisView {
public:
    virtual ~AnalysisView() = default;
    virtual bool filterModeShown() const = 0; // the label FilterMode is visible
    // The check box ZoomPrint: 0 clear, 1 ticked, 2 grey (no choice made).
    virtual int zoomPrint() const = 0;
    bool zoomPrintTicked() const { return zoomPrint() == 1; }
    virtual QString zoomLPrint() const = 0;
    virtual void setZoomLPrint(const QString &text) = 0;
    virtual QString zoomRPrint() const = 0;
    virtual void setZoomRPrint(const QString &text) = 0;
    virtual QString LFText() const = 0;
    virtual QString TFText() const = 0;
    virtual QString VFText() const = 0;
    virtual QString AFText() const = 0;
    virtual bool airOnlyFlag() const = 0; // Air_Only_Flag
};

// An analysis view held as plain values: nothing filtered or zoomed unless
// set. The background service and the tests use it.
class StoredAnalysisView : public AnalysisView {
public:
    bool FilterMode = false;
    int ZoomPrint = 0;
    QString ZoomLPrint, ZoomRPrint;
    QString LF, TF, VF, AF;
    bool Air_Only_Flag = false;

    bool filterModeShown() const override { return FilterMode; }
    int zoomPrint() const override { return ZoomPrint; }
    QString zoomLPrint() const override { return ZoomLPrint; }
    void setZoomLPrint(const QString &text) override { ZoomLPrint = text; }
    QString zoomRPrint() const override { return ZoomRPrint; }
    void setZoomRPrint(const QString &text) override { ZoomRPrint = text; }
    QString LFText() const override { return LF; }
    QString TFText() const override { return TF; }
    QString VFText() const override { return VF; }
    QString AFText() const override { return AF; }
    bool airOnlyFlag() const override { return Air_Only_Flag; }
};

// The progress window KRPProgressBar as the pages and the driver use it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void show() = 0;
    virtual void hide() = 0;                        // made invisible
    virtual void setLabel(const QString &text) = 0; // PGText, repainted
    virtual void setBar(double percent) = 0;        // pb, 0 to 100
    virtual void pumpEvents() = 0;                  // lets pending window events run
    virtual bool abortRequested() const = 0;        // Command1's caption is not text 1214
    virtual void resetAbort() = 0;                  // Command1's caption back to text 1214
};

// A progress sink that shows nothing and never aborts, unless told to.
class SilentProgress : public ProgressSink {
public:
    QString label;
    double bar = 0;
    bool visible = false;
    bool aborted = false;
    int pumps = 0;
    int shows = 0;
    std::function<void()> onPump; // tests: press Abort from inside a page

    void show() override
    {
        visible = true;
        ++shows;
    }
    void hide() override { visible = false; }
    void setLabel(const QString &text) override { label = text; }
    void setBar(double percent) override { bar = percent; }
    void pumpEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    bool abortRequested() const override { return aborted; }
    void resetAbort() override { aborted = false; }
};

// The program's own lines in the page header.
struct ProgramLines {
    QString versionLine;     // "Version a.b.c<comments>" (text 1319 and the version)
    QString fileDescription; // the program file's description
    QString makerLine;       // the maker's line at the top right
};

struct PageInputs {
    // The configuration row; read at the moment of use.
    const common::SettingsCache *settings = &common::Settings_Cache;
    // The event the pages draw; Quillon's view of the event in memory
    // unless a program hands its own.
    PageEvent *event = &quillonPageEvent();
    // Per-user settings of application Quillon, section Startup (psimb,
    // ReportCD, ReportDA), as text with the default "0". Empty: the
    // settings store.
    std::function<QString(const QString &key)> userSetting;
    AnalysisView *analysis = nullptr; // never null when a page draws
    const common::FilterSettingsRecord *filter = &common::Filter_Settings;
    ProgressSink *progress = nullptr;        // never null when a page draws
    std::function<QString(int number)> text; // the language table; default LoadResString
    QString browsedFolder;                   // the browser's folder list
    // The VX200 browser's folder list, read when a landscape page of a
    // VX200 set-up names its file; empty: none.
    std::function<QString()> vx200Folder;
    QString pdfName; // the PDF of this run; empty for printer and preview
    ProgramLines program;
    QString standardsDbPath; // KRPBOMI.mdb; empty: chart::standardsDbPath() at each read
    // Told when a page cannot read its standard (no BOMTITLES row has
    // FreqPlot, the database does not open, BOMTITLES cannot be read); the
    // chart then ends after its frames. The pages show nothing themselves:
    // Quillon's print driver shows text 1327. Empty: nothing is told.
    std::function<void(const PageInputs &in, const chart::StandardLookup &why)> standardUnreadable;
    QIcon windowIcon; // handed to the preview window; may be empty

    // What the page starts draw besides the shared header; Quillon's unless
    // a program hands its own.
    PageStartLayout pageStart;
    BarPageLayout barPages;
    // The title's company, read at every page start: "<name> - Report", or
    // "Report" (text 1187) alone when it is empty. Empty function: the
    // settings' Customer Name, " - " and text 1187 always.
    std::function<QString()> companyName;
    // The event file being reported (the page's file line).
    const QString *currentFile = &common::Current_File;
    // The units the page is in, "IN" or "MM" (the standards chart, the
    // scaled distance); null: Units of the settings.
    const QString *units = nullptr;
    // The program's FFT component (Quillon: the spectrum window's FFTX1),
    // touched by the pages that transform; empty: those pages draw their
    // frames and texts without curves.
    std::function<fft::FFTX &()> fftx;
    // The spectrum window's band (its sliders LF and HF, in Hz), read once
    // at the Fourier page's start; empty: the sliders' defaults 1 and 256.
    std::function<analysiscore::BandLimits()> spectrumBand;
    // Where the pages note what they could not draw; empty: nowhere.
    std::function<void(const QString &line)> log;
    // Keeps a note that lasts over many reports (a standard not read) to one line
    // while it lasts and one when it clears; null: noted at every report.
    platform::log::LastingFailures *lastingNotes = nullptr;

    // The per-user switch `key` is on: its text read as a number equals 1.
    bool userSwitch(const QString &key) const;
    QString caption(int number) const; // text(number), or LoadResString
    QString pageUnits() const { return units ? *units : settings->Units; }
};

// Makes the document of a new run or printer job.
using DocumentFactory = std::function<std::unique_ptr<print::PageDoc>()>;

class ReportModule {
public:
    // Without a factory, documents are print::PrintPreview5 without printer
    // or preview (PDF only).
    explicit ReportModule(PageInputs inputs, DocumentFactory factory = {});
    ~ReportModule();

    PageInputs &inputs() { return inputs_; }
    PageEvent &event() const { return *inputs_.event; }
    const PageInputs &inputs() const { return inputs_; }

    // The current document; null before the first page. The page start of a
    // first page replaces it.
    print::PageDoc *Report_Doc() const { return doc_.get(); }
    print::PageDoc &newDocument();                  // replaces Report_Doc with a new one
    std::unique_ptr<print::PageDoc> takeDocument(); // Report_Doc leaves the module
    void dropDocument();

    bool Air_Only_Filter = false;

private:
    PageInputs inputs_;
    DocumentFactory factory_;
    std::unique_ptr<print::PageDoc> doc_;
};

// Whether the Graphs setting holds "S" at `index` (counted from 0).
inline bool graphsFlag(const ReportModule &module, int index)
{
    return module.inputs().settings->Graphs.mid(index, 1) == QLatin1String("S");
}

} // namespace reports
