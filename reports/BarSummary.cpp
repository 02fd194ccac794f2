// The summary block of the portrait bar-graph page: the column titles, the
// end time with the record's duration, the instrument and calibration lines,
// one line per channel with its peak, frequency and the time of the peak,
// the optional displacement and acceleration lines, and the intervals,
// distance, sample rate and seismic scale on the right.

#include "common/EventRecord.h"
#include "common/RecordSpan.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/BarChart.h"
#include "reports/PageStart.h"
#include "reports/PrintColors.h"
#include "reports/SummaryValues.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr double EndTimeTop = 0.077;

// The rows of the left column: line n at (s + n x d) H.
struct LeftColumn {
    double s, d;
    double y(int n, double H) const { return (s + n * d) * H; }
};

class BarSummary {
public:
    BarSummary(ReportModule &module, double W, double H)
        : module_(module), doc_(*module.Report_Doc()), W_(W), H_(H),
          withDisplacement_(module.inputs().userSwitch(QStringLiteral("ReportDA"))),
          column_(withDisplacement_ ? LeftColumn{0.165, 0.0155} : LeftColumn{0.18, 0.02}),
          unit_(module.event().peakUnitText())
    {
        reports::Get_Print_Colors(settings(), useColour_, colour_[0], colour_[1], colour_[2]);
    }

    void draw()
    {
        drawHeadings();
        doc_.setFontBold(false);
        doc_.setFontSize(11);
        drawInstrumentLines();
        doc_.setFontBold(false);
        if (withDisplacement_) {
            doc_.setForeColor(0);
            drawDisplacementLines();
        }
        drawChannelLines();
        doc_.setForeColor(0);
        if (graphsFlag(1))
            drawAirLine();
        if (settings().Print_VS == QLatin1String("Y"))
            drawVectorSumLine();
        drawRightColumn();
    }

private:
    const common::SettingsCache &settings() const { return *module_.inputs().settings; }
    QString caption(int n) const { return module_.inputs().caption(n); }
    bool graphsFlag(int index) const
    {
        return settings().Graphs.mid(index, 1) == QLatin1String("S");
    }
    double vel() const { return module_.event().units().Vel_Factor; }
    // Brought down in half points where it would run over the column's
    // border at 0.49 W (the French peak lines).
    void left(int n, const QString &text)
    {
        const double size = shrinkToFit(doc_, text, (0.49 - 0.04 - LineClearance) * W_);
        doc_.AddTextAt(text, 0.04 * W_, column_.y(n, H_));
        doc_.setFontSize(size);
    }
    void right(double y, const QString &text) { doc_.AddTextAt(text, 0.55 * W_, y * H_); }

    void drawHeadings()
    {
        doc_.DrawLine(0.49 * W_, 0.14 * H_, 0.49 * W_, 0.28 * H_);
        doc_.DrawLine(0.51 * W_, 0.14 * H_, 0.51 * W_, 0.28 * H_);
        const QString amplitudes = caption(1190), bars = caption(1084);
        doc_.AddTextAt(amplitudes, centredX(doc_, W_, (0.01 + 0.49) / 2, amplitudes), 0.15 * H_);
        doc_.AddTextAt(bars, centredX(doc_, W_, (0.51 + 0.99) / 2, bars), 0.15 * H_);
    }

    // End time with the duration, the instrument, the last calibration:
    // at fixed heights, or flowing on one under the other. The end-time
    // line stands at 0.077 H (rather than 0.075 H), clear of the descenders
    // of the event line above it ("Ereignis"), and flowing lines lower where
    // the event line needs it.
    void drawInstrumentLines()
    {
        const auto &h = module_.event().header();
        QString end = caption(1046) + QStringLiteral(": ") + h.End_Time;
        if (const auto hours =
                common::recordHours(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time))
            end += QStringLiteral(" (") + vb::FormatShown(*hours, QStringLiteral("00.00")) +
                   QStringLiteral(" hr)");
        const QString graph = caption(1070) + QStringLiteral(": ") + h.Serial_Text;
        const QString calibration = caption(1053) + QStringLiteral(": ") + h.Cal_Date;
        if (module_.inputs().barPages.flowingInstrumentLines) {
            // Under the event line and above the rule under the page head, clear of both.
            addStackedLines(doc_, W_, H_, {end, graph, calibration}, 0.65,
                            std::max(EndTimeTop * H_, belowPortraitEventLine(doc_, H_)),
                            PortraitHeaderRuleY - LineClearance);
            return;
        }
        doc_.AddTextAt(end, 0.65 * W_, EndTimeTop * H_);
        doc_.AddTextAt(graph, 0.65 * W_, 0.095 * H_);
        if (module_.inputs().userSwitch(QStringLiteral("ReportCD")))
            doc_.AddTextAt(calibration, 0.65 * W_, 0.115 * H_);
    }

    void drawDisplacementLines()
    {
        const QString peak = QStringLiteral(" (") + caption(1306) + QStringLiteral("): ");
        const QString length = QString(unit_).remove(QStringLiteral("/s"));
        left(5, caption(1459) + peak +
                    vb::FormatShown(peakDisplacement(module_.event().peaks(), vel()),
                                    QStringLiteral("0.0000")) +
                    length);
        left(6, caption(1481) + peak +
                    vb::FormatShown(peakAccelerationG(module_.event().peaks()),
                                    QStringLiteral("0.000")) +
                    QStringLiteral(" g's"));
    }

    void drawChannelLines()
    {
        const auto &p = module_.event().peaks();
        const struct {
            int name;
            double peak;
            QString freq;
            const QString &time;
        } channels[] = {{1192, p.Peak_R, plainFrequency(p.Freq_R, p.Freq_Text_R), p.Peak_Time_R},
                        {1193, p.Peak_T, plainFrequency(p.Freq_T, p.Freq_Text_T), p.Peak_Time_T},
                        {1194, p.Peak_V, plainFrequency(p.Freq_V, p.Freq_Text_V), p.Peak_Time_V}};
        for (int n = 0; n < 3; ++n) {
            const auto &c = channels[n];
            doc_.setForeColor(static_cast<draw::Color>(colour_[n]));
            left(n, caption(c.name) + QStringLiteral(": ") +
                        vb::FormatShown(c.peak * vel(), QStringLiteral("0.000")) + unit_ +
                        QStringLiteral(" @ ") + c.freq + QStringLiteral(" Hz (") + c.time +
                        QLatin1Char(')'));
        }
    }

    void drawAirLine()
    {
        const auto &p = module_.event().peaks();
        QString value = vb::CStr(p.Air_Peak), unit;
        if (module_.inputs().barPages.pressureByVelocityFactor) {
            const PressureText pressure =
                pressureByVelocityFactor(module_.event(), QStringLiteral("##.#####"));
            value = pressure.value;
            unit = pressure.unit;
        } else {
            common::Convert_Air_Units(false, value, unit,
                                      module_.inputs().userSwitch(QStringLiteral("psimb")),
                                      settings().Units);
            value = vb::shownNumberText(value);
        }
        left(3, caption(1086) + QStringLiteral(": ") + p.Air_dB + QStringLiteral(" dBL @ ") +
                    plainFrequency(p.Air_Freq, p.Air_Freq_Text) + QStringLiteral("Hz / ") + value +
                    unit + QStringLiteral(" (") + p.Peak_Time_A + QLatin1Char(')'));
    }

    void drawVectorSumLine()
    {
        doc_.setForeColor(redBarsShown(module_) ? draw::vbRed : draw::vbBlack);
        left(4, caption(1061) + QStringLiteral(": ") +
                    vb::FormatShown(module_.event().peaks().Vector_Sum * vel(),
                                    QStringLiteral("#####.#0")) +
                    QLatin1Char(' ') + unit_);
        doc_.setForeColor(0);
    }

    // Lines 0.015 H apart: in 9 points, so that no line stands over the
    // next (an "Ü" of the German texts reached into the line above).
    void drawRightColumn()
    {
        const double size = doc_.FontSize();
        doc_.setFontSize(RightColumnPoints);
        const auto &h = module_.event().header();
        right(0.195, caption(1131) + QLatin1Char(' ') + summaryIntervalUnit(h.Summary_Interval) +
                         QStringLiteral(": ") + vb::CStrShown(h.Summary_Interval));
        right(0.21, caption(1130) + QStringLiteral(": ") + vb::CStrShown(h.Bar_Interval));
        right(0.225, caption(1056) + distanceText(module_.event()));
        right(0.24, caption(1050) + QStringLiteral(": ") + vb::CStrShown(h.Sample_Rate) +
                        QStringLiteral("/sec"));
        const auto scale = seismicFullScale(h, vel());
        right(0.255, caption(1218) + QStringLiteral(": ") +
                         vb::FormatShown(scale.value_or(0), QStringLiteral("0.0#")) + unit_ +
                         QLatin1Char('/') + caption(1225));
        doc_.setFontSize(size);
    }

    ReportModule &module_;
    print::PageDoc &doc_;
    double W_, H_;
    bool withDisplacement_; // ReportDA: the displacement and acceleration lines
    LeftColumn column_;
    QString unit_;
    bool useColour_ = false;
    long colour_[3] = {0, 0, 0};
};

} // namespace

void Draw_Bar_Summary_Portrait(ReportModule &module, double W, double H)
{
    BarSummary(module, W, H).draw();
}

} // namespace reports
