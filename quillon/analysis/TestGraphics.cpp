// TestGraphics: controls, the building on load, and the print and preview
// commands.
#include "quillon/analysis/TestGraphics.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/ui/MultiUsePictures.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/SettingsCache.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLook.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

using texts::LoadResString;
using ui::design::control;

namespace {

// Sizes in twips; toPixelsX and toPixelsY convert them where Qt wants pixels.
constexpr double GraphClientWidth = 12885, GraphClientHeight = 12555;
constexpr double GraphButtonSide = 495;

// The browser of the model in use, when it is loaded (its outer size bounds
// the window's; an unloaded browser is not loaded for it).
const ui::Form *browserOfModel()
{
    if (common::vxTypeIs("VX200"))
        return ui::formIfLoaded<KRPPresentVX200>();
    return ui::formIfLoaded<KRPPresentVX300>();
}

} // namespace

void TestGraphics::buildControls()
{
    // Fresh controls mean an empty picGraph, so the next Form_Activate has to build again.
    built_ = false;
    setCaption(QStringLiteral("Form1"));
    resize(ui::toPixelsX(GraphClientWidth), ui::toPixelsY(GraphClientHeight));

    picGraph =
        control<ui::PictureBox>(this, "picGraph", {0, 0, GraphClientWidth, GraphClientHeight});
    picGraph->setBackColor(draw::vbWhite);
    connect(picGraph, &ui::PictureBox::MouseMove, this,
            [this](int b, int s, double x, double y) { picGraph_MouseMove(b, s, x, y); });

    cmdPrint = control<QToolButton>(this, "cmdPrint", {0, 0, GraphButtonSide, GraphButtonSide});
    cmdPrint->setIcon(printing::scribePicture(printing::ScribePicture::Printer));
    cmdPreview = control<QToolButton>(this, "cmdPreview", {0, 0, GraphButtonSide, GraphButtonSide});
    cmdPreview->setIcon(printing::scribePicture(printing::ScribePicture::Preview));
    // The icon takes 400 of the button's 495 twips, which leaves a margin around it.
    for (QToolButton *b : {cmdPrint.data(), cmdPreview.data()})
        b->setIconSize(
            QSize(ui::toPixelsX(GraphButtonSide - 95), ui::toPixelsY(GraphButtonSide - 95)));
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPreview, &QToolButton::clicked, this, [this] { cmdPreview_Click(); });

    FilterMode = control<QLabel>(this, "FilterMode", {0, 0, 2535, 255});
    FilterMode->setText(LoadResString(1643));
    FilterMode->setStyleSheet(QStringLiteral("color: red"));
    FilterMode->setFont(ui::designFont(QStringLiteral("Liberation Serif"), 11.25, true));
    FilterMode->setVisible(false);
}

// The channel and pulse entries point into the shared event memory and are not copies, so the
// result holds only until another event is read. keepInputs makes the copy that lasts.
analysis::graphs::GraphInputs TestGraphics::inputsInMemory()
{
    const auto &h = common::Event_Header;
    const auto &p = common::Event_Peaks;
    const auto &d = common::Channel_Data;
    analysis::graphs::GraphInputs in;
    in.eventType = h.Event_Type;
    in.vx200 = common::vxTypeIs("VX200");
    in.sampleRate = h.Sample_Rate;
    in.recordTime = h.Record_Time;
    in.sampleCount = h.Sample_Count;
    in.extraSamples = h.Extra_Samples;
    in.adcCounts = h.ADC_Counts;
    in.sampleKind = h.Sample_Kind;
    in.instrumentCode = common::Instrument_Code;
    in.gainSetting = h.Gain_Setting;
    in.seismicPlotScale = in.vx200 ? common::effectiveSeismicPlotScale() : h.Seismic_Plot_Scale;
    in.calPointCount = h.Cal_Point_Count;
    in.channels = {d.Channel_R.data(), d.Channel_T.data(), d.Channel_V.data()};
    in.validSamples = common::recordSamples();
    in.pulses = {d.Preview_R, d.Preview_T, d.Preview_V};
    in.pulseCapacity = common::PulseArraySize;
    in.peak = {p.Peak_R, p.Peak_T, p.Peak_V};
    in.frequency = {p.Freq_R, p.Freq_T, p.Freq_V};
    in.storedDisplacement = {p.Disp_R, p.Disp_T, p.Disp_V};
    in.storedAcceleration = {p.Accel_R, p.Accel_T, p.Accel_V};
    in.velFactor = common::Unit_Factors.Vel_Factor;
    in.units = common::Settings_Cache.Units;
    in.fileUnits = h.File_Units;
    // For the VX200 the view and the zoom bounds keep their defaults, and the analysis window is
    // not touched.
    if (!in.vx200) {
        const printing::AnalysisWindowView view;
        in.view = {common::Analysis_Zoomed, view.filterModeShown(), view.zoomPrint(),
                   view.zoomLPrint(), view.zoomRPrint()};
        // The level indexes Zoom_Table, so it is held in range: a level of 7 reads row 5, a
        // negative one row 0.
        const int level = std::clamp(common::Zoom_Level, 0, 5);
        in.zoomTableStart = common::Zoom_Table[level][0];
        in.zoomTableEnd = common::Zoom_Table[level][1];
    }
    return in;
}

// The first showing after a load builds the picture; touching the window
// (to set PassVar) does not.
void TestGraphics::Form_Activate()
{
    if (built_)
        return;
    // Set before build(), because maximising at its end can activate the window again; that second
    // call then returns at once.
    built_ = true;
    build();
}

// Building, in order: clear, size, lay out, draw, caption.
void TestGraphics::build()
{
    auto &h = common::Event_Header;
    const bool vx200 = common::vxTypeIs("VX200");
    // Has to come before inputsInMemory, which takes these three fields into the inputs of the
    // picture. A rate of 1024 and a time of 2.5 give 2560 samples. The values stay in the shared
    // record after the build.
    if (vx200) {
        // The shared record takes the VX200 values, as the pages expect them.
        h.Sample_Count = static_cast<int>(std::nearbyint(h.Sample_Rate * h.Record_Time));
        h.Cal_Point_Count = 400;
        h.Sample_Kind = 2048;
    }
    picGraph->Cls();
    // Comes before layOut, which derives its places from the window size it finds.
    sizeAgainstBrowser();
    if (!vx200 && printing::AnalysisWindowView().filterModeShown())
        FilterMode->setVisible(true);
    layOut();
    // A zoomed print whose left bound reads below 1 gets the bound 1. This precedes
    // inputsInMemory, which reads the same control, so picture and control agree.
    if (!vx200) {
        printing::AnalysisWindowView view;
        if (view.zoomPrint() == 1 && vb::Val(view.zoomLPrint()) < 1)
            view.setZoomLPrint(QStringLiteral("1"));
    }
    printing::ProgressWindow().setBar(0);

    const QString event =
        u' ' + LoadResString(1042) + u' ' + h.Event_Number + QStringLiteral(" / ") + h.Serial_Text;
    // With a PassVar that is neither word the caption stays as it was.
    if (PassVar == QLatin1String("Displacement"))
        setCaption(LoadResString(1459) + event);
    if (PassVar == QLatin1String("Acceleration"))
        setCaption(LoadResString(1481) + event);

    // drawPicture works from drawn_ and drawnMode_, so both are set first. The mode is kept apart
    // from PassVar because PassVar is public and may change while the window is open, and a redraw
    // must still fit the caption.
    keepInputs(inputsInMemory());
    drawnMode_ = PassVar;
    drawPicture();
    // Comes last, so a size change it causes finds kept_ set and Form_Resize redraws the picture
    // at the new size.
    setVbWindowState(ui::vbMaximized);
}

void TestGraphics::keepInputs(const analysis::graphs::GraphInputs &in)
{
    // Copies the plain values along with the borrowed pointers; the loop below then replaces each
    // pointer with one into this object's own vectors.
    drawn_ = in;
    kept_ = true;
    // With 1000 valid samples 1001 entries are copied, index 0 included. Each channel that is
    // present must hold that many; a negative count is treated as 0.
    const int samples = std::max(in.validSamples, 0) + 1; // sample i at [i]
    for (std::size_t k = 0; k < 3; ++k) {
        samples_[k].clear();
        if (in.channels[k])
            samples_[k].assign(in.channels[k], in.channels[k] + samples);
        // Points into samples_ and holds until the next keepInputs changes the vector. A missing
        // channel stays null instead of becoming an empty one.
        drawn_.channels[k] = in.channels[k] ? samples_[k].data() : nullptr;
        pulses_[k].clear();
        if (in.pulses[k])
            pulses_[k].assign(in.pulses[k], in.pulses[k] + std::max(in.pulseCapacity, 0));
        drawn_.pulses[k] = in.pulses[k] ? pulses_[k].data() : nullptr;
    }
}

void TestGraphics::drawPicture()
{
    const QSize pixels = picGraph->size();
    // The recording is emptied on each draw, so picture() holds the last drawing alone. Size and
    // font are set before drawing because the box may have changed since.
    picture_.clear();
    picture_.setMergeLines(true);
    picture_.setSize(picGraph->WidthTwips(), picGraph->HeightTwips());
    picture_.setFontName(font().family());
    // Qt gives -1 for a font whose size was set in pixels; 8.25 points are used then.
    picture_.setFontSize(font().pointSizeF() > 0 ? font().pointSizeF() : 8.25);
    // Draws from the kept copy, not from the event in memory. The FFT component is borrowed from
    // the spectrum form, which need not be shown.
    analysis::graphs::drawGraphPicture(picture_, pixels.width(), pixels.height(), drawn_,
                                       drawnMode_, Forms::KRPFFT().FFTX1);
    picture_.replay(*picGraph);
}

// The picture follows the window's size (maximised, restored, resized).
void TestGraphics::Form_Resize()
{
    // Size changes can arrive before the first build, from buildControls or sizeAgainstBrowser,
    // when there is no event to draw.
    if (!kept_)
        return;
    const QSize before = picGraph->size();
    layOut();
    // Drawing is the costly part, so it is left out when the box keeps its pixel size.
    if (picGraph->size() != before)
        drawPicture();
}

// The window never shrinks below the browser of the model.
void TestGraphics::sizeAgainstBrowser()
{
    const ui::Form *browser = browserOfModel();
    if (!browser)
        return;
    // Width and height are raised separately, and one that is already larger stays.
    if (Width() < browser->Width())
        setWidth(browser->Width());
    if (Height() < browser->Height())
        setHeight(browser->Height());
}

void TestGraphics::layOut()
{
    // Places are shares of the current size. The two buttons meet at the middle: at an inner width
    // of 12000, print spans 5505 to 6000 and preview starts at 6000.
    const double outerW = Width(), outerH = Height(), innerW = ScaleWidth(), innerH = ScaleHeight();
    picGraph->Move(0, 0.05 * innerH, 0.99 * outerW, 0.92 * outerH);
    const double top = 0.01 * innerH;
    ui::design::place(cmdPrint,
                      {innerW / 2 - GraphButtonSide, top, GraphButtonSide, GraphButtonSide});
    ui::design::place(cmdPreview, {innerW / 2, top, GraphButtonSide, GraphButtonSide});
    ui::design::place(FilterMode, {0.8 * innerW, top, 2535, 255});
}

void TestGraphics::picGraph_MouseMove(int, int, double, double) {}

void TestGraphics::cmdPrint_Click()
{
    // Only printing asks for the printer; the preview goes straight to printPage.
    if (printing::Check_Printer() != QLatin1String("On"))
        return;
    printPage(false);
}

void TestGraphics::cmdPreview_Click()
{
    printPage(true);
}

// The page of PassVar x Print Mode, computed afresh from the event and the
// analysis window, finished by the print driver; a mode that is neither
// word draws no page and finishes nothing.
void TestGraphics::printPage(bool preview)
{
    // Takes PassVar as it is now, whereas the picture keeps the mode it was built with.
    const analysis::graphs::MotionPage page =
        analysis::graphs::motionPageFor(PassVar, common::Settings_Cache.Print_Mode);
    if (!page)
        return;
    reports::ReportModule &module = printing::Report_Module();
    printing::PrintDriver &driver = printing::Print_Driver();
    // The abort state and the former document are cleared before the run begins, so that neither
    // carries over into this page. The driver must have begun its run before the page is drawn,
    // and it finishes afterwards.
    module.inputs().progress->resetAbort();
    module.dropDocument();
    driver.beginRun();
    page(module, preview, true);
    driver.Finish_Printout(preview);
}
