// The landscape trace block: the framed panel of the four traces in the
// lower left quarter, its letters, scale labels and time axis, the peak and
// vector-sum marks, the calibration pulses behind the traces' end, and the
// values it writes into the summary's rows: the record duration, the
// trigger-to-peak times, the vector-sum line and, for weighted air data, a
// second air column.
//
// Sound forms where the recorded data gives no rule: as the portrait block
// (TraceEngine.h, TraceBlock.h); an air half cycle of 0 samples gives the
// frequency 0, as the vector-sum line does; an AFText without "(" is used
// whole; the weighted air value converts with the exact millibar per psi,
// and "0" without a full-scale count.
#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/Units.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PageStart.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/PrintColors.h"
#include "reports/StandardsChart.h"
#include "reports/SummaryValues.h"
#include "reports/TraceBlock.h"
#include "reports/TraceEngine.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// The summary's cells the block writes: R T V of the "Trigger >>> Peak" row
// and the air time under the air heading.
constexpr double PeakTimeColumns[3] = {0.275, 0.385, 0.495};
constexpr double PeakTimeRow = 0.465;
constexpr FractionPoint AirPeakTime{0.89, 0.3465};
constexpr double WeightedAirColumn = 0.85;
// The converter's full span in volts, one volt per millibar.
constexpr double ConverterVolts = 5.12;
// The scale lines over the panel.
constexpr double ScaleLinesTop = 0.53, SeismicScaleX = 0.1, AirScaleX = 0.4;

class LandscapeTraces {
public:
    LandscapeTraces(ReportModule &module, double W, double H)
        : module_(module), in_(module.inputs()), doc_(*module.Report_Doc()), W_(W), H_(H),
          layout_(landscapeTraceLayout())
    {}

    QString draw()
    {
        reports::Get_Print_Colors(*in_.settings, useColour_, colours_[0], colours_[1], colours_[2]);
        doc_.setDrawWidth(3);
        unit_ = module_.event().peakUnitText();
        doc_.DrawLine(0.03 * W_, 0.55 * H_, 0.55 * W_, 0.95 * H_, 1);
        drawChannelLetters(doc_, W_, H_, layout_);
        scaleLabels();
        recordDuration();
        doc_.setFontItalic(false);
        doc_.setFontSize(10);
        doc_.setFontBold(false);
        timeAxis();
        doc_.setDrawStyle(0);
        const TraceResult traces =
            drawEventTraces(module_, doc_, W_, H_, layout_, useColour_, colours_);
        Draw_CalPulse_Landscape(module_, W_, H_, traces.traceEndX);
        if (!in_.analysis->zoomPrintTicked())
            peakMarksAndTimes(traces);
        doc_.DrawLine(traces.traceEndX, 0.55 * H_, traces.traceEndX, 0.95 * H_);
        if (in_.settings->Print_VS == QLatin1String("Y"))
            vectorSumLine(traces);
        if (weightedAir())
            weightedAirColumn(traces.peak[AirChannel].count);
        doc_.setForeColor(0);
        return currentTitleMarks(module_).mark;
    }

private:
    QString caption(int n) const { return in_.caption(n); }
    void centre(const QString &s, double cx, double cy) { addCentredText(doc_, W_, H_, cx, cy, s); }
    bool airHidden() const { return in_.settings->Graphs.startsWith(QLatin1Char('S')); }
    bool filtered() const { return in_.analysis->filterModeShown(); }
    const QString &filterType() const { return in_.filter->Filter_Type; }
    bool weightedAir() const
    {
        return filtered() && (module_.Air_Only_Filter || filterType().contains(AWeighting));
    }

    void scaleLabels()
    {
        doc_.setFontBold(false);
        doc_.setFontItalic(true);
        doc_.setFontSize(9);
        drawLandscapeScaleLines(doc_, W_, H_, layout_, seismicScaleLine(module_, unit_),
                                airScaleLine(module_).value_or(QString()));
    }

    void recordDuration()
    {
        doc_.setFontSize(10);
        doc_.setFontBold(false);
        doc_.setFontItalic(true);
        const auto seconds = reports::recordDuration(module_.event());
        centre(caption(1059) + QStringLiteral(": ") + patterned(seconds, QStringLiteral("#0.0")) +
                   QStringLiteral(" sec"),
               0.85, 0.1675);
    }

    // The whole record, or the zoom of the analysis window from the shared
    // zoom table, whose start is raised to 1.
    void timeAxis()
    {
        if (!in_.analysis->zoomPrintTicked())
            return drawFullTimeAxis(doc_, W_, H_, layout_, eventTimeAxis(module_.event()));
        const int k = clampedZoomLevel();
        if (common::Zoom_Table[k][0] < 1)
            common::Zoom_Table[k][0] = 1;
        const int n =
            module_.event().header().Sample_Count + module_.event().header().Extra_Samples;
        drawZoomTimeAxis(doc_, W_, H_, layout_, eventTimeAxis(module_.event()),
                         zoomFractions(common::Zoom_Table[k][0], common::Zoom_Table[k][1], n));
    }

    void peakMarksAndTimes(const TraceResult &traces)
    {
        const auto &h = module_.event().header();
        const double samples = static_cast<double>(h.Sample_Count) + h.Extra_Samples;
        drawPeakMarks(doc_, W_, H_, layout_, traces, samples, airHidden());
        if (in_.settings->Print_VS == QLatin1String("Y")) {
            if (useColour_)
                doc_.setLineColor(VectorSumGreen);
            if (traces.vsValid)
                drawVectorSumMarks(doc_, W_, H_, layout_, traces.vsSample, samples);
            doc_.setLineColor(0);
        }
        doc_.setFontSize(10);
        auto timeOf = [&](int c) {
            return triggerToSampleText(traces.peak[c].sample, h.Extra_Samples, h.Sample_Rate, true);
        };
        for (int c = 0; c < 3; ++c)
            centre(timeOf(c), PeakTimeColumns[c], PeakTimeRow);
        const bool waveform =
            h.Event_Type == QLatin1String("0A") || h.Event_Type == QLatin1String("0D");
        if (!airHidden() && waveform) {
            doc_.setFontBold(false);
            centre(timeOf(AirChannel), AirPeakTime.x, AirPeakTime.y);
        }
    }

    void vectorSumLine(const TraceResult &traces)
    {
        const double factor = module_.event().units().Vel_Factor;
        const bool seismicFilter = filtered() && !filterType().contains(AWeighting);
        if (seismicFilter)
            doc_.setForeColor(FilteredRed);
        const double value =
            seismicFilter ? factor * traces.vsMax : factor * module_.event().peaks().Vector_Sum;
        const QString line =
            vectorSumText(in_, value, QStringLiteral(" ") + unit_,
                          vectorSumFrequency(module_.event()), QStringLiteral("###.#0"));
        doc_.AddTextAt(line, 0.35 * W_, 0.28 * H_);
    }

    // The air peak of the weighted trace, in the summary's air unit.
    QString weightedAirValue(double peakCount) const
    {
        const double adc = module_.event().header().ADC_Counts;
        if (!(adc > 0))
            return QStringLiteral("0");
        const double millibar = peakCount * ConverterVolts / (adc / 2);
        return vb::FormatShown(millibar / common::MbarPerPsi * summaryUnits(module_).airFactor,
                               QStringLiteral("#.#####"));
    }

    void weightedAirColumn(double peakCount)
    {
        doc_.setForeColor(FilteredRed);
        QString a = weightedAirValue(peakCount);
        centre(a, WeightedAirColumn, 0.3735);
        doc_.setFontBold(true);
        if (peakCount != 0) {
            const QString box = in_.analysis->AFText();
            if (filterType().startsWith(AWeighting) && !module_.Air_Only_Filter)
                a = box.contains(QLatin1Char('(')) ? box.left(box.indexOf(QLatin1Char('('))) : box;
            else if (!filterType().contains(AWeighting) && module_.Air_Only_Filter)
                a = box;
        }
        centre(a, WeightedAirColumn, 0.4035);
        doc_.setFontBold(false);
        centre(vb::FormatShown(airFrequency(module_.event()), QStringLiteral("###.#0")),
               WeightedAirColumn, 0.4335);
    }

    ReportModule &module_;
    PageInputs &in_;
    print::PageDoc &doc_;
    double W_, H_;
    const TraceLayout &layout_;
    bool useColour_ = false;
    std::array<long, 3> colours_{0, 0, 0};
    QString unit_;
};

} // namespace

QString Draw_Waves_Landscape(ReportModule &module, double W, double H)
{
    return LandscapeTraces(module, W, H).draw();
}

void drawLandscapeScaleLines(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                             const QString &seismic, const QString &air)
{
    double marksTop = 1; // the highest top of the marks under the lines
    for (const MarkTriangle &m : layout.vectorSumMarks)
        if (const double t = std::min({m.a.y, m.b.y, m.c.y});
            m.xFollowsVectorSum && t > ScaleLinesTop)
            marksTop = std::min(marksTop, t);
    const auto top = [&](const QString &s) {
        return std::min(ScaleLinesTop * H, marksTop * H - doc.TextHeight(s));
    };
    doc.AddTextAt(seismic, SeismicScaleX * W, top(seismic));
    const double captionLeft = landscapeChartLayout().boxCaptionX.value_or(1);
    const double size = shrinkToFit(doc, air, (captionLeft - AirScaleX - LineClearance) * W);
    doc.AddTextAt(air, AirScaleX * W, top(air));
    doc.setFontSize(size);
}

} // namespace reports
