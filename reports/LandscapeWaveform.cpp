/*
 * Writes the heading in the middle of the landscape page, the standards chart below it and the row
 * of filtered channel frequencies. The window's flags are gathered once into a HeadingState, from
 * which pure functions derive the heading's marks and whether the row appears. The heading is
 * measured before the chart is built, because the chart's title starts where the heading ends. The
 * chart's remaining part then returns the dominant half cycles that the row converts to
 * frequencies.
 */
#include "reports/LandscapeWaveform.h"
#include "reports/PageStyle.h"

#include "reports/PageGeometry.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"
#include "texts/TextNumbers.h"

namespace reports {

namespace {

using namespace texts; // the text numbers (texts/TextNumbers.h)
constexpr double RowCentreY = 0.435;
constexpr std::array<double, 3> ChannelCentresX = {0.275, 0.385, 0.495};

// The chart's title on the heading's line (centred on 0.513 H), in the room
// after the heading.
constexpr double BesideHeadingCentre = 0.513, BesideHeadingGap = 0.01, BesideHeadingRight = 0.985;

// The heading's text, its font set so that it can be measured.
QString headingText(ReportModule &module)
{
    // Callers rely on the side effect: the 13 point bold font stays set, and widths measured
    // afterwards are those of the heading.
    print::PageDoc &doc = *module.Report_Doc();
    const PageInputs &in = module.inputs();
    const HeadingMarks marks = headingMarks(headingState(module), in.caption(TextFiltered));
    doc.setFontSize(13);
    doc.setFontBold(true);
    return in.caption(TextWaveformAnalysis) + marks.waveform + QStringLiteral(" / ") +
           in.caption(TextFrequencyPlot) + marks.frequency;
}

void drawHeading(ReportModule &module, double W, double H)
{
    // Building the text again also restores the heading's font after the chart's frame and title
    // have been drawn.
    const QString heading = headingText(module);
    print::PageDoc &doc = *module.Report_Doc();
    doc.AddTextAt(heading, absoluteCentredX(doc, W, heading), 0.5 * H);
}

void drawFilteredFrequencies(ReportModule &module, double W, double H,
                             const DominantHalfCycles &dominant)
{
    if (!showsFilteredFrequencies(headingState(module)))
        return;
    print::PageDoc &doc = *module.Report_Doc();
    // Just the colour switch matters here; the whole row is red or black, whatever the channel
    // colours are.
    bool colour = false;
    long unused[3] = {0, 0, 0};
    reports::Get_Print_Colors(colour, unused[0], unused[1], unused[2]);
    doc.setForeColor(colour ? draw::vbRed : draw::vbBlack);
    doc.setFontBold(true);
    addCentredText(doc, W, H, 0.125, RowCentreY,
                   module.inputs().caption(TextFiltered) + QStringLiteral(" (Hz)"));
    const std::array<QString, 3> values =
        filteredFrequencyTexts(dominant, module.event().header().Sample_Rate);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!values[i].isEmpty())
            addCentredText(doc, W, H, ChannelCentresX[i], RowCentreY, values[i]);
}

} // namespace

HeadingState headingState(const ReportModule &module)
{
    const PageInputs &in = module.inputs();
    HeadingState s;
    // Without an analysis view or a filter the flags stay false, so the heading gets no filter
    // mark.
    s.filterShown = in.analysis && in.analysis->filterModeShown();
    s.zoomPrint = in.analysis && in.analysis->zoomPrintTicked();
    s.zoomActive = common::Analysis_Zoomed;
    s.airOnly = module.Air_Only_Filter;
    s.aWeighting = in.filter && in.filter->Filter_Type.contains(QLatin1String("A-Weighting"));
    return s;
}

HeadingMarks headingMarks(const HeadingState &s, const QString &filteredWord)
{
    HeadingMarks m;
    if (s.filterShown)
        m.waveform = QStringLiteral(" (") + filteredWord + QLatin1Char(')');
    // Copied before any zoom mark is added, so an air-only filter leaves the frequency part
    // without the filtered word but still lets it take a (CUT).
    if (!s.airOnly)
        m.frequency = m.waveform;
    // With a filter shown, an active zoom belongs to the next block, so at most one of the two
    // adds its marks. Filter and print zoom without an active zoom gives "(Zoom)" and "(CUT)".
    const bool zoomed = ((s.zoomActive || s.zoomPrint) && !s.filterShown) ||
                        (!s.zoomActive && s.filterShown && s.zoomPrint);
    if (zoomed) {
        m.waveform += QStringLiteral(" (Zoom)");
        m.frequency += QStringLiteral(" (CUT)");
    }
    if (s.filterShown && s.zoomActive) {
        m.waveform += QStringLiteral(" (CUT)");
        m.frequency += QStringLiteral(" (CUT)");
    }
    // Must stay last: it replaces all marks gathered so far.
    if (s.filterShown && s.aWeighting) {
        m.waveform = QStringLiteral(" (dBA)");
        m.frequency.clear();
    }
    return m;
}

ChartLayout titleBesideHeading(ChartLayout layout, const print::PageDoc &doc, double W,
                               const QString &heading)
{
    // The end is turned into a fraction of W, as the layout expects; a width of 0 would divide by
    // zero.
    const double headingEnd =
        W > 0 ? (absoluteCentredX(doc, W, heading) + doc.TextWidth(heading)) / W : 0;
    layout.titleSpan = std::pair(headingEnd + BesideHeadingGap, BesideHeadingRight);
    layout.titleY = BesideHeadingCentre;
    return layout;
}

bool showsFilteredFrequencies(const HeadingState &s)
{
    return s.filterShown && !s.airOnly && !s.aWeighting;
}

std::array<QString, 3> filteredFrequencyTexts(const DominantHalfCycles &dominant, double sampleRate)
{
    const auto text = [sampleRate](const std::optional<double> &h) {
        // A missing or non-positive half cycle gives an empty text, which the row skips. At 1024
        // samples per second a half cycle of 64 gives 1024 / 128 = 8.00.
        if (!h || *h <= 0)
            return QString();
        return vb::FormatShown(sampleRate / (2 * *h), QStringLiteral("0.00"));
    };
    return {text(dominant.R), text(dominant.T), text(dominant.V)};
}

void Draw_Frequency_Plot_Landscape(ReportModule &module, double W, double H)
{
    if (!module.Report_Doc())
        return;
    const QString heading = headingText(module);
    const ChartLayout layout =
        titleBesideHeading(landscapeChartLayout(), *module.Report_Doc(), W, heading);
    StandardsChart chart(module, W, H, layout); // keeps a reference to the layout
    // On failure the page ends here, before the heading and the row.
    if (!chart.drawFramesAndTitle(QString()))
        return;
    drawHeading(module, W, H);
    // drawRest() runs as an argument, so the chart is completed even when the row itself is not
    // shown.
    drawFilteredFrequencies(module, W, H, chart.drawRest());
}

} // namespace reports
