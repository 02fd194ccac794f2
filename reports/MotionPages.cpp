// The displacement and acceleration pages, portrait and landscape: one page
// routine over a layout table per orientation.
#include "reports/MotionPages.h"

#include "reports/DerivedTraceBands.h"
#include "reports/LandscapeWaveform.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/TraceEngine.h"

#include "platform/fft/FFTX.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"
#include "texts/TextNumbers.h"

#include <algorithm>

namespace reports {

namespace {

using namespace texts;                 // the text numbers (texts/TextNumbers.h)
constexpr double RowValueY = 0.405;    // the summary's displacement row
constexpr double FilteredRowY = 0.435; // the line the summary leaves free under a seismic filter

using analysiscore::Motion;

struct MotionPageLayout {
    bool landscape = false;
    double titleX = 0.505, titleY = 0;
    double labelX = 0, labelY0 = 0,
           labelStep = 0; // label of channel c (0..2) at labelY0 + c x labelStep
    // Held by reference, so the bands must last as long as the static layouts below that refer to
    // them.
    const DerivedBandLayout &bands;
};

// Built on first use and then shared by every portrait page. The labels stand at 0.79, 0.86 and
// 0.93 of H.
const MotionPageLayout &portraitLayout()
{
    static const MotionPageLayout l{false, 0.505, 0.76, 0.88, 0.79, 0.07, portraitMotionBands()};
    return l;
}

// The labels stand at 0.6, 0.7 and 0.8 of H, inside the frame that motionPage() draws from 0.55 to
// 0.95 H.
const MotionPageLayout &landscapeLayout()
{
    static const MotionPageLayout l{true, 0.505, 0.515, 0.9, 0.6, 0.1, landscapeMotionBands()};
    return l;
}

// These equal the summary's channel columns, so values written from here line up with the rows
// above them.
double rowCentre(int channel)
{
    return 0.11 * (channel + 2) + 0.055;
} // 0.275, 0.385, 0.495

// Displacement is labelled from Vel_Factor and the Units setting, acceleration from the record's
// own File_Units, so the two labels can follow different units.
QString channelLabel(const ReportModule &module, Motion motion, int channel)
{
    const auto &p = module.event().peaks();
    const double peaks[3] = {p.Peak_R, p.Peak_T, p.Peak_V};
    const double freqs[3] = {p.Freq_R, p.Freq_T, p.Freq_V};
    const auto c = std::size_t(channel);
    if (motion == Motion::Displacement)
        return analysiscore::displacementLabel(
            peaks[c], freqs[c], module.event().units().Vel_Factor, module.inputs().settings->Units);
    return analysiscore::accelerationLabel(peaks[c], freqs[c], module.event().header().File_Units);
}

// Sample_Rate / (2 L) in "0.00" of the half cycle L at each channel's peak,
// "N/A" without one.
void filteredFrequencyRow(ReportModule &module, double W, double H, bool colour)
{
    print::PageDoc &doc = *module.Report_Doc();
    const PageInputs &in = module.inputs();
    doc.setForeColor(colour ? draw::vbRed : draw::vbBlack);
    doc.setFontBold(true);
    addCentredText(doc, W, H, 0.125, FilteredRowY,
                   in.caption(TextFiltered) + QStringLiteral(" (Hz)"));
    const double rate = module.event().header().Sample_Rate;
    for (int c = 0; c < 3; ++c) {
        const int L = module.event().peakHalfCycle(c);
        // Zero stands for no usable half cycle and turns into N/A below. At 1024 samples per
        // second a half cycle of 32 gives 1024 / 64 = 16.00.
        const double f = L > 0 ? rate / (2.0 * L) : 0;
        const QString text = L > 0 && f > 0 && std::isfinite(f)
                                 ? vb::FormatShown(f, QStringLiteral("0.00"))
                                 : QStringLiteral("N/A");
        addCentredText(doc, W, H, rowCentre(c), FilteredRowY, text);
    }
}

// Starts the page, draws the usual summary and trace blocks, then adds the title, the labels and
// the derived traces. The order matters: the summary leaves the displacement cells empty for this
// routine to fill, and the traces need the frame already in place on a landscape page.
void motionPage(ReportModule &module, bool Preview, bool First_Page, Motion motion,
                const MotionPageLayout &layout)
{
    const bool displacement = motion == Motion::Displacement;
    const UsableSize size = layout.landscape ? New_Landscape_Page(module, Preview, First_Page)
                                             : New_Portrait_Page(module, Preview, First_Page);
    const double W = size.Usable_Width, H = size.Usable_Height;
    if (layout.landscape) {
        // Exactly one of the two flags is true, which tells the summary which computed row the
        // page needs even if the user has not asked for both.
        Draw_Summary_Landscape(module, W, H, displacement, !displacement);
        Draw_Waves_Landscape(module, W, H);
    } else {
        Draw_Summary_Portrait(module, W, H);
        Draw_Waves_Portrait(module, W, H);
    }
    print::PageDoc &doc = *module.Report_Doc();
    PageInputs &in = module.inputs();
    bool colour = false;
    long colours[3] = {0, 0, 0};
    reports::Get_Print_Colors(*in.settings, colour, colours[0], colours[1], colours[2]);
    // Zeroed so that the loop can set a channel's colour without testing the switch; all labels
    // then come out black.
    if (!colour)
        std::fill(std::begin(colours), std::end(colours), 0);

    // Only the landscape title sets its own font; the portrait title is written in whatever font
    // the trace block left.
    if (layout.landscape) {
        doc.setFontSize(13);
        doc.setFontBold(true);
        doc.setFontItalic(false);
    }
    const QString mark = motionMarks(module).waveform;
    const QString word = in.caption(displacement ? TextDisplacement : TextAcceleration);
    // The landscape title names two parts, the waveform and the motion, and each carries the same
    // mark.
    const QString title = layout.landscape ? in.caption(TextWaveformAnalysis) + mark +
                                                 QStringLiteral(" / ") + word + mark
                                           : word + mark;
    addCentredText(doc, W, H, layout.titleX, layout.titleY, title);
    if (layout.landscape) {
        doc.DrawLine(0.6 * W, 0.55 * H, 0.97 * W, 0.95 * H, 1);
        doc.setFontSize(11);
        doc.setFontBold(false);
    }

    // The summary holds its computed rows (and so the displacement row's
    // caption) unless a seismic filter put its filtered row there.
    const bool seismicFilter = showsFilteredFrequencies(headingState(module));
    const analysiscore::MotionEvent event = motionEvent(module);
    const analysiscore::AnalysisSelection view = analysisSelection(module);
    const auto range = analysiscore::motionRange(event, view);
    // The transform is requested only when there is a range to derive. A null pointer here means
    // the labels are still written but no derived trace is drawn, and it also guards the uses of
    // *range below.
    fft::FFTX *fftx = in.fftx && range ? &in.fftx() : nullptr;
    TracePump pump(in.progress);
    for (int c = 0; c < 3; ++c) {
        const QString label = channelLabel(module, motion, c);
        doc.setForeColor(static_cast<draw::Color>(colours[c]));
        if (!layout.landscape) {
            doc.setFontSize(10);
            doc.setFontBold(false);
        }
        doc.AddTextAt(label, layout.labelX * W, (layout.labelY0 + c * layout.labelStep) * H);
        // On a landscape displacement page the channel's colour is kept, because the same label
        // goes into the summary's cell next.
        if (!layout.landscape || !displacement)
            doc.setForeColor(0);
        // Fills the cells the summary left blank. Under a seismic filter that line already holds
        // the filtered values, so nothing may be written over it.
        if (layout.landscape && displacement && !seismicFilter) {
            doc.setFontBold(true);
            addCentredText(doc, W, H, rowCentre(c), RowValueY, label);
        }
        if (fftx) {
            const analysiscore::MotionTrace trace =
                analysiscore::deriveChannel(*fftx, motion, event, *range, c);
            drawDerivedTrace(doc, W, H, layout.bands, c, trace,
                             analysiscore::drawnRange(*range, view),
                             analysiscore::motionCounts(event), &pump);
        }
        if (in.progress) {
            in.progress->pumpEvents();
            // The bar moves to 70, 80 and 90 as the three channels finish, whether or not a trace
            // was drawn.
            in.progress->setBar(60 + 10 * (c + 1));
        }
    }
    // The line at 0.435 H is free in this case, since the summary writes its acceleration row
    // there only without a seismic filter.
    if (layout.landscape && seismicFilter)
        filteredFrequencyRow(module, W, H, colour);
}

} // namespace

analysiscore::AnalysisSelection analysisSelection(const ReportModule &module)
{
    const AnalysisView *v = module.inputs().analysis;
    analysiscore::AnalysisSelection s;
    s.zoomed = common::Analysis_Zoomed;
    // Without an analysis view just the program-wide zoom flag is filled in; the other fields keep
    // their defaults.
    if (!v)
        return s;
    s.filterModeShown = v->filterModeShown();
    s.zoomPrint = v->zoomPrint();
    s.zoomLPrint = v->zoomLPrint();
    s.zoomRPrint = v->zoomRPrint();
    return s;
}

namespace {
// Samples the arrays hold: Sample_Count + Extra_Samples within every span.
int heldSamples(const PageEvent &event, int channels)
{
    const auto &h = event.header();
    // Added as long long so that two large counts cannot overflow an int. With 2048 + 256 = 2304
    // samples and a channel whose last sample is 2000, the result is 2000; a negative result
    // becomes 0.
    long long held = static_cast<long long>(h.Sample_Count) + h.Extra_Samples;
    for (int c = 0; c < channels; ++c)
        held = std::min<long long>(held, event.lastSample(static_cast<chart::EventChannel>(c)));
    return static_cast<int>(std::max<long long>(held, 0));
}
} // namespace

analysiscore::MotionEvent motionEvent(const ReportModule &module)
{
    const PageEvent &e = module.event();
    analysiscore::MotionEvent m;
    m.vx200 = module.inputs().settings->VXType == QLatin1String("VX200");
    m.sampleRate = e.header().Sample_Rate;
    m.recordTime = e.header().Record_Time;
    m.adcCounts = e.header().ADC_Counts;
    // The smallest of the three seismic channels limits them all, so one count is valid for each
    // pointer set below.
    m.validSamples = heldSamples(e, 3);
    for (int c = 0; c < 3; ++c)
        m.channels[std::size_t(c)] = e.samples(static_cast<chart::EventChannel>(c)).data();
    return m;
}

// Like motionEvent() but with a fourth channel, whose length therefore also limits validSamples.
// The channel pointers are borrowed in the same way.
analysiscore::SpectrumEvent spectrumEvent(const ReportModule &module)
{
    const PageEvent &e = module.event();
    analysiscore::SpectrumEvent s;
    s.vx200 = module.inputs().settings->VXType == QLatin1String("VX200");
    s.sampleRate = e.header().Sample_Rate;
    s.recordTime = e.header().Record_Time;
    s.validSamples = heldSamples(e, 4);
    for (int c = 0; c < 4; ++c)
        s.channels[std::size_t(c)] = e.samples(static_cast<chart::EventChannel>(c)).data();
    return s;
}

MotionMarks motionMarks(const ReportModule &module)
{
    // Works on a copy of the state. With airOnly cleared both parts get the filtered word, and
    // with aWeighting cleared the zoom and cut marks are not replaced by "(dBA)".
    HeadingState s = headingState(module);
    s.airOnly = false; // these pages name no air-only or A-weighted waveform
    s.aWeighting = false;
    const HeadingMarks m = headingMarks(s, module.inputs().caption(TextFiltered));
    return {m.waveform, m.frequency};
}

// The four entry points differ only in the motion and the layout they pass; a change to the page
// itself belongs in motionPage().
void Print_Displacement_Portrait(ReportModule &module, bool Preview, bool First_Page)
{
    motionPage(module, Preview, First_Page, Motion::Displacement, portraitLayout());
}

void Print_Displacement_Landscape(ReportModule &module, bool Preview, bool First_Page)
{
    motionPage(module, Preview, First_Page, Motion::Displacement, landscapeLayout());
}

void Print_Acceleration_Portrait(ReportModule &module, bool Preview, bool First_Page)
{
    motionPage(module, Preview, First_Page, Motion::Acceleration, portraitLayout());
}

void Print_Acceleration_Landscape(ReportModule &module, bool Preview, bool First_Page)
{
    motionPage(module, Preview, First_Page, Motion::Acceleration, landscapeLayout());
}

} // namespace reports
