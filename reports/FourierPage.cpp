// The Fourier page of the spectrum window, portrait and landscape, and the
// spectrum graph block it draws each channel with. One page routine and one
// block over a geometry table per orientation.
#include "reports/MotionPages.h"

#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/TraceEngine.h"

#include "platform/fft/FFTX.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"
#include "texts/TextNumbers.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

using namespace texts; // the text numbers (texts/TextNumbers.h)
constexpr std::array<int, 4> ChannelNames = {TextRadial, TextTransverse, TextVertical, TextAir};
constexpr double FlatBand = 0.01; // a band maximum up to it counts as FlatScale
constexpr double FlatScale = 100;

// What differs between the two orientations. The tables below fill it by position, so a field
// added or moved here must be moved in both. `graphs` is a reference and must outlive the layout;
// the tables bind it to function statics, which do.
struct FourierPageLayout {
    bool landscape = false;
    const SpectrumGraphLayout &graphs;
    std::vector<double> axisCaptionCentres; // fractions of W, at axisCaptionY
    double titleY = 0;
    int titleFontSize = 12;
    double bandLabelY = 0;
    double bandLabelFontSize = 0; // 0: the title's font
    struct Column {
        double low, middle, high; // low label x, middle label centre, high label x
    };
    std::vector<Column> bandLabelColumns;
    double axisCaptionY = 0.97;
    // The high label ends at `high` (its graph's end) instead of starting
    // there, so it stays under its own graph and clear of the next one's low
    // label.
    bool highLabelEndsAtHigh = false;
};

const FourierPageLayout &landscapePage()
{
    // The columns follow the graphs: x0 0.6 plus width 0.17 gives the high edge 0.77, and 0.685 is
    // halfway. Two columns serve four graphs because the graphs stand in pairs, one above the
    // other. The single axis caption at 0.785 is centred between 0.6 and 0.97.
    static const FourierPageLayout l{true,    landscapeSpectrumGraphs(),
                                     {0.785}, 0.5,
                                     13,      0.95,
                                     10,      {{0.6, 0.685, 0.77}, {0.8, 0.885, 0.97}},
                                     0.97,    true};
    return l;
}

const FourierPageLayout &portraitPage()
{
    // The band labels in 10 points and the axis caption a little lower, so
    // the middle label no longer stands over the caption (12 points at 0.97).
    static const FourierPageLayout l{
        false,
        portraitSpectrumGraphs(),
        {0.145, 0.385, 0.625, 0.865},
        0.74,
        12,
        0.96,
        10,
        {{0.03, 0.135, 0.22}, {0.27, 0.375, 0.46}, {0.51, 0.615, 0.70}, {0.75, 0.855, 0.94}},
        0.972};
    return l;
}

QString wholeHz(double hz)
{
    return vb::FormatShown(hz, QStringLiteral("###"));
}

// Draws the page in layers: page start, summary and traces, then the empty graph axes, captions
// and title, and last the band labels and the four curves. The spectrum is computed once and
// passed to Draw_FFT for each channel. Fonts and colours carry over from step to step, so moving a
// block can change how a later one looks.
void fourierPage(ReportModule &module, bool Preview, bool First_Page,
                 const FourierPageLayout &layout)
{
    PageInputs &in = module.inputs();
    // The band is read once: the labels and every channel's band agree.
    const analysiscore::BandLimits band =
        in.spectrumBand ? in.spectrumBand() : analysiscore::BandLimits{};
    const UsableSize size = layout.landscape ? New_Landscape_Page(module, Preview, First_Page)
                                             : New_Portrait_Page(module, Preview, First_Page);
    const double W = size.Usable_Width, H = size.Usable_Height;
    // The mark comes by two routes: Draw_Waves_Portrait returns it, while in landscape it is read
    // from motionMarks after the traces are drawn.
    QString fourierMark;
    if (layout.landscape) {
        Draw_Summary_Landscape(module, W, H, false, false);
        Draw_Waves_Landscape(module, W, H);
        fourierMark = motionMarks(module).fourier;
    } else {
        Draw_Summary_Portrait(module, W, H);
        fourierMark = Draw_Waves_Portrait(module, W, H);
    }
    print::PageDoc &doc = *module.Report_Doc();
    const SpectrumGraphLayout &g = layout.graphs;
    for (std::size_t c = 0; c < 4; ++c) {
        // An L-shaped axis: down the left side, then along the foot. The second line starts at the
        // document's current point, where the first one ended, so nothing may draw between the
        // two. The axes are there even when no spectrum can be computed.
        doc.DrawLine(g.x0[c] * W, g.y0[c] * H, g.x0[c] * W, (g.y0[c] + g.height) * H, 0);
        doc.DrawLine(doc.CurrentX(), doc.CurrentY(), (g.x0[c] + g.width) * W,
                     (g.y0[c] + g.height) * H, 0);
    }
    doc.setFontBold(true);
    // The font is set before the caption is placed, since its width and height depend on it.
    doc.setFontSize(10);
    const QString axis = in.caption(TextFrequencyWord) + QStringLiteral(" (Hz)");
    const double axisTop = clearOfFrameBottom(doc, H, layout.axisCaptionY * H, axis);
    for (double centre : layout.axisCaptionCentres)
        doc.AddTextAt(axis, centredX(doc, W, centre, axis), axisTop);

    doc.setFontBold(false);
    doc.setFontSize(layout.titleFontSize);
    doc.setFontBold(true);
    // Landscape has one heading for traces and graphs together, each name followed by its own mark
    // with " / " between them. Portrait names the Fourier part alone.
    const QString title =
        layout.landscape ? in.caption(TextWaveformAnalysis) + motionMarks(module).waveform +
                               QStringLiteral(" / ") + in.caption(TextFourierAnalysis) + fourierMark
                         : in.caption(TextFourierAnalysis) + fourierMark;
    doc.AddTextAt(
        title, layout.landscape ? absoluteCentredX(doc, W, title) : centredX(doc, W, 0.505, title),
        layout.titleY * H);

    const analysiscore::SpectrumEvent event = spectrumEvent(module);
    const analysiscore::AnalysisSelection view = analysisSelection(module);
    // Without an fftx source the spectrum stays default-constructed. Draw_FFT then still gets
    // called, and an invalid spectrum gives a caption with N/A and no curve.
    analysiscore::Spectrum spectrum;
    if (in.fftx)
        spectrum = analysiscore::computeSpectrum(in.fftx(), event, view, band,
                                                 analysiscore::Weighting::Rectangular);
    // The labels show the band drawn: up to half the sample rate.
    const double top =
        event.sampleRate > 0 ? std::min<double>(band.highHz, event.sampleRate / 2) : band.highHz;
    if (layout.bandLabelFontSize > 0) {
        doc.setFontSize(layout.bandLabelFontSize);
        doc.setFontBold(false);
    }
    // Half the width of "50" as a fraction of the page, measured in the label font just set. Every
    // middle label is moved left by this same amount whatever its digits, so a longer number
    // starts at the same place and runs further right. A page width of 0 gives no shift instead of
    // a division by zero.
    const double fiftyHalf =
        doc.PageWidth() > 0 ? doc.TextWidth(QStringLiteral("50")) / (2.0 * doc.PageWidth()) : 0;
    for (const auto &column : layout.bandLabelColumns) {
        doc.AddTextAt(wholeHz(band.lowHz), column.low * W, layout.bandLabelY * H);
        // The middle of the drawn band, not of the requested one: from 2 Hz to a top of 250 Hz it
        // is 2 + 248 / 2 = 126.
        doc.AddTextAt(wholeHz(band.lowHz + (top - band.lowHz) / 2), W * (column.middle - fiftyHalf),
                      layout.bandLabelY * H);
        const QString high = wholeHz(top);
        doc.AddTextAt(high,
                      column.high * W - (layout.highLabelEndsAtHigh ? doc.TextWidth(high) : 0),
                      layout.bandLabelY * H);
    }
    for (int c = 0; c < 4; ++c) {
        Draw_FFT(module, layout.graphs, spectrum, c, W, H);
        // Progress is optional. The bar moves to 70, 80, 90 and 100 as the channels finish, and
        // waiting window events run before each move.
        if (in.progress) {
            in.progress->pumpEvents();
            in.progress->setBar(60 + 10 * (c + 1));
        }
    }
}

} // namespace

const SpectrumGraphLayout &landscapeSpectrumGraphs()
{
    // Channels 0 and 1 fill the left column from top to bottom, 2 and 3 the right one. Captions
    // sit 0.02 of H above their graphs. The caption size 0 keeps the font in force, which on the
    // Fourier page is that of the band labels.
    static const SpectrumGraphLayout l{
        {0.6, 0.6, 0.8, 0.8}, {0.55, 0.77, 0.55, 0.77}, {0.53, 0.75, 0.53, 0.75}, 0.17, 0.18, 0};
    return l;
}

const SpectrumGraphLayout &portraitSpectrumGraphs()
{
    // All four graphs in one row, 0.24 of W apart and 0.21 wide, with the captions 0.01 of H above
    // them in 10 points.
    static const SpectrumGraphLayout l{{0.03, 0.27, 0.51, 0.75},
                                       {0.77, 0.77, 0.77, 0.77},
                                       {0.76, 0.76, 0.76, 0.76},
                                       0.21,
                                       0.19,
                                       10};
    return l;
}

// Gives "(name / 12.50 Hz)" for a peak at 12.5 Hz, or N/A in place of the frequency when the
// spectrum is not valid. `channel` indexes the name table unchecked and must be 0 to 3; Draw_FFT
// tests it before calling.
QString spectrumGraphCaption(const ReportModule &module, const analysiscore::Spectrum &spectrum,
                             int channel)
{
    const QString name = module.inputs().caption(ChannelNames[std::size_t(channel)]);
    const QString hz = spectrum.valid() ? vb::FormatShown(spectrum.peakFrequency(channel),
                                                          QStringLiteral("#.00")) +
                                              QStringLiteral(" Hz")
                                        : QStringLiteral("N/A");
    return QStringLiteral("(") + name + QStringLiteral(" / ") + hz + QStringLiteral(")");
}

void Draw_FFT(ReportModule &module, const SpectrumGraphLayout &layout,
              const analysiscore::Spectrum &spectrum, int channel, double W, double H)
{
    if (channel < 0 || channel > 3 || !module.Report_Doc())
        return;
    print::PageDoc &doc = *module.Report_Doc();
    bool colour = false;
    long colours[3] = {0, 0, 0};
    reports::Get_Print_Colors(*module.inputs().settings, colour, colours[0], colours[1],
                              colours[2]);
    // Only three print colours exist, for channels 0 to 2, so channel 3 is black even in a colour
    // print. The ink is set for both text and lines and stays in force after the return.
    const draw::Color ink =
        colour && channel < 3 ? static_cast<draw::Color>(colours[channel]) : draw::vbBlack;
    doc.setForeColor(ink);
    doc.setLineColor(ink);
    if (layout.captionFontSize > 0)
        doc.setFontSize(layout.captionFontSize);
    const auto c = std::size_t(channel);
    const QString caption = spectrumGraphCaption(module, spectrum, channel);
    const double P = doc.PageWidth();
    // Half the caption's width as a fraction of the page, taken after the font size is set so that
    // the caption centres over its graph.
    const double half = P > 0 ? doc.TextWidth(caption) / (2.0 * P) : 0;
    doc.AddTextAt(caption, W * (layout.x0[c] + layout.width / 2 - half), H * layout.captionY[c]);
    // The caption is already drawn here, so a channel without a spectrum still shows its name.
    if (!spectrum.valid())
        return;

    // Scaled to the band's largest value, the first largest the peak.
    const std::vector<double> &amp = spectrum.channels[c].magnitudes;
    // The number of intervals, one less than the values. Fewer than two values make no segment,
    // and stopping here also keeps x() from dividing by zero.
    const int count = static_cast<int>(amp.size()) - 1;
    if (count < 1)
        return;
    const double largest = *std::max_element(amp.begin(), amp.end());
    // With a largest value of 4, a value of 2 reaches half the graph's height. With a largest
    // value of 0.005 the divisor is 100, so near-silence stays on the base line instead of being
    // blown up to full height.
    const double s = layout.height * H / (largest <= FlatBand ? FlatScale : largest);
    const double top = H * layout.y0[c], bottom = H * (layout.y0[c] + layout.height);
    auto x = [&](int k) { return W * (layout.x0[c] + layout.width * k / count); };
    // y grows downwards, so the peak has the smallest y. The limit at `top` stops rounding from
    // carrying it above the graph.
    auto y = [&](int k) { return std::max(top, bottom - amp[std::size_t(k)] * s); };
    TraceLineRun run(doc);
    for (int i = 1; i <= count; ++i)
        run.add(x(i - 1), y(i - 1), x(i), y(i));
}

void Draw_FFT_Landscape(ReportModule &module, const analysiscore::Spectrum &spectrum, int channel,
                        double W, double H)
{
    Draw_FFT(module, landscapeSpectrumGraphs(), spectrum, channel, W, H);
}

void Draw_FFT_Portrait(ReportModule &module, const analysiscore::Spectrum &spectrum, int channel,
                       double W, double H)
{
    Draw_FFT(module, portraitSpectrumGraphs(), spectrum, channel, W, H);
}

void Print_FFT_Portrait(ReportModule &module, bool Preview, bool First_Page)
{
    fourierPage(module, Preview, First_Page, portraitPage());
}

void Print_FFT_Landscape(ReportModule &module, bool Preview, bool First_Page)
{
    fourierPage(module, Preview, First_Page, landscapePage());
}

} // namespace reports
