// The landscape page of a bar-graph event: the landscape page start, the
// header texts and the peak table in its channel tables, and the chart of
// vertical bars along a time axis (the bar-chart engine's landscape
// geometry). The engine's sound forms hold (BarChart.h); displacement and
// acceleration use the full-precision pi and 1 g = 386.0886 in/s^2; zoomed
// time labels are the platform's long time form.

#include "common/EventRecord.h"
#include "common/RecordSpan.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/BarChart.h"
#include "reports/PageStart.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/PrintColors.h"
#include "reports/SummaryValues.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <vector>

namespace reports {

namespace {

// Column centres of the peak table (label, R, T, V) before the offset X0,
// and the air table's label and value columns.
constexpr double TableColumns[4] = {0.125, 0.275, 0.385, 0.495};
// The air columns are drawn without X0. That costs nothing, because the air column is drawn only
// when airShown_ holds, and x0_ is then 0.
constexpr double AirLabelColumn = 0.665;
constexpr double AirValueColumn = 0.77;
// Row centres: velocity, frequency, time, displacement, acceleration.
constexpr double VelocityRow = 0.333 + 0.027 / 2;
constexpr double FrequencyRow = 0.375;
constexpr double TimeRow = 0.405;
constexpr double DisplacementRow = 0.435;
constexpr double AccelerationRow = 0.465;
// Works out to 0.3735, against 0.3465 for VelocityRow. It serves only the layout where the
// pressure comes first in the air column; the frequency-first layout starts at VelocityRow
// instead.
constexpr double AirPeakRow = 0.36 + 0.027 / 2;
// The top of the line of scales and intervals over the strips.
constexpr double ScaleLineTop = 0.53;
// The ticks' x origin, in document units.
constexpr double TickOriginTwips = 430;

// One seismic channel's values as the event stores them. The peak is not yet in display units: the
// velocity row multiplies it by vel(), while the displacement and acceleration rows hand it on
// unscaled together with the event.
struct Channel {
    double peak, frequency;
    QString peakTime;
};

// Draws one page in a single pass and keeps references to the module, its inputs and its document,
// so it must not outlive them. The document holds font, colour and draw style between calls. Many
// methods rely on what an earlier one left set, so moving a call in draw() can change how later
// texts look.
class BarLandscapePage {
public:
    // graphsFlag(1) already reads in_ while the members are being initialised. This works because
    // in_ is declared before airShown_; members are initialised in order of declaration, not in
    // the order of this list.
    BarLandscapePage(ReportModule &module, UsableSize size)
        : module_(module), in_(module.inputs()), doc_(*module.Report_Doc()), W_(size.Usable_Width),
          H_(size.Usable_Height), layout_(in_.barPages), airShown_(graphsFlag(1)),
          redBars_(redBarsShown(module))
    {
        // Without the air column the three-channel table moves right by 0.205 W, so the label
        // column goes from 0.125 W to 0.33 W, unless the page start keeps its tables fixed. Texts
        // placed with x0_ move along with it.
        x0_ = airShown_ || in_.pageStart.fixedLandscapeTables ? 0 : 0.205 * W_;
        unit_ = module.event().peakUnitText();
        long c[3] = {0, 0, 0};
        bool flag = false;
        // The colours come back in plain longs, in the order R, T, V, and are converted
        // afterwards. That order must match channels(), since tableRow() uses one index for both.
        reports::Get_Print_Colors(*in_.settings, flag, c[0], c[1], c[2]);
        for (int i = 0; i < 3; ++i)
            colours_[i] = static_cast<draw::Color>(c[i]);
    }

    void draw()
    {
        chartFrame();
        // Bold set here covers the chart letters and also the title, which changes only the font
        // size.
        doc_.setFontBold(true);
        doc_.setFontItalic(false);
        chartLetter(QStringLiteral("S"), 0.65);
        if (airShown_)
            chartLetter(QStringLiteral("A"), 0.85);
        if (layout_.landscapeHeading)
            title();
        headerTexts();
        peakTable();
        if (in_.userSwitch(QStringLiteral("ReportDA")))
            displacementAndAcceleration();
        // A coloured row leaves the vertical channel's colour set, so black is restored here
        // whether or not the displacement and acceleration rows were drawn.
        doc_.setForeColor(0);
        // In this layout airColumn() puts the air peak time on the acceleration row, so its label
        // goes there too. The frequency-first layout gets its label inside peakTable().
        if (!layout_.airCellsFrequencyFirst && airShown_)
            centre(caption(1044), AirLabelColumn, AccelerationRow);
        gainAndVectorSum();
        if (airShown_)
            airColumn();
        scaleLabels();
        // The range is read once; the analysis window does not change while
        // a page draws.
        const BarRange range = requestedBars(module_);
        // The axis labels, the bars and the bar count line all take this same range, so they
        // describe the same stretch of the record.
        timeAxis(range);
        ticks();
        doc_.setFontSize(10);
        doc_.setFillStyle(0);
        doc_.DrawLine(0, 0, 1, 1, 1);
        drawBarRows(module_, W_, H_, LandscapeBars, range, airShown_, redBars_);
        scaleAndIntervalLine(range);
    }

private:
    QString caption(int n) const { return in_.caption(n); }
    // Tests one character of the Graphs setting; index 1 decides whether the air channel is shown.
    // A string too short for the index yields an empty piece and counts as off.
    bool graphsFlag(int index) const
    {
        return in_.settings->Graphs.mid(index, 1) == QLatin1String("S");
    }
    double vel() const { return module_.event().units().Vel_Factor; }
    void centre(const QString &s, double cx, double cy) { addCentredText(doc_, W_, H_, cx, cy, s); }
    // Centred in a column of the peak table, shifted by X0.
    void tableCell(const QString &s, int column, double cy)
    {
        doc_.AddTextAt(s, cellCentredX(doc_, W_, TableColumns[column], x0_, s),
                       centredY(doc_, H_, cy, s));
    }
    // The order R, T, V is fixed: entry i goes with colours_[i] and with table column i + 1.
    std::array<Channel, 3> channels() const
    {
        const auto &p = module_.event().peaks();
        return {{{p.Peak_R, p.Freq_R, p.Peak_Time_R},
                 {p.Peak_T, p.Freq_T, p.Peak_Time_T},
                 {p.Peak_V, p.Freq_V, p.Peak_Time_V}}};
    }
    // A row: its label, then each channel's text, in the channel colours
    // when `coloured`; `beforeLast` draws what goes between the second and
    // the third channel's text.
    template <class TextOf, class BeforeLast = void (*)()>
    void tableRow(
        const QString &label, double cy, bool coloured, TextOf textOf,
        BeforeLast beforeLast = [] {})
    {
        // The label takes whatever colour is set when the row begins, and a coloured row ends in
        // the vertical channel's colour. Callers therefore set black again before the next row.
        tableCell(label, 0, cy);
        const auto rows = channels();
        for (int i = 0; i < 3; ++i) {
            if (i == 2)
                beforeLast();
            if (coloured)
                doc_.setForeColor(colours_[i]);
            // Column 0 holds the label, so channel 0 goes to column 1, centred at 0.275, and
            // channel 2 to column 3, at 0.495.
            tableCell(textOf(rows[i]), i + 1, cy);
        }
    }
    // A chart letter beside its strip, centred as the layout measures it.
    void chartLetter(const QString &s, double cy)
    {
        if (!layout_.plainChartLetters)
            return centre(s, 0.02, cy);
        // Half the text size is taken as a share of the full page and then scaled by the usable
        // size. With a text 200 wide, a page 16000 wide and W at 15200, the shift is 95 rather
        // than 100.
        doc_.AddTextAt(s, W_ * (0.02 - doc_.TextWidth(s) / 2.0 / doc_.PageWidth()),
                       H_ * (cy - doc_.TextHeight(s) / 2.0 / doc_.PageHeight()));
    }
    // Centred on x with the width of the text itself, top at y.
    void ownCentredAt(const QString &s, double cx, double top)
    {
        doc_.AddTextAt(s, W_ * (cx - doc_.TextWidth(s) / 2.0 / doc_.PageWidth()), top * H_);
    }

    void chartFrame()
    {
        // The frame is 0.40 H high and the line at 0.75 H cuts it into two strips of 0.20 H. The
        // lines at 0.65 H and 0.85 H are the strips' middles, where the letters S and A are
        // centred. Both strips are drawn even when the air channel is off.
        doc_.DrawLine(0.03 * W_, 0.55 * H_, 0.97 * W_, 0.95 * H_, 1);
        doc_.DrawLine(0.01 * W_, 0.75 * H_, 0.97 * W_, 0.75 * H_);
        doc_.setDrawStyle(2);
        doc_.DrawLine(0.03 * W_, 0.65 * H_, 0.97 * W_, 0.65 * H_);
        doc_.DrawLine(0.03 * W_, 0.85 * H_, 0.97 * W_, 0.85 * H_);
        // Back to style 0, or the title's rule and other later lines would be drawn in the style
        // of the middle lines.
        doc_.setDrawStyle(0);
    }

    void title()
    {
        // The size must be set before the title is measured. Centred at 0.515 H, a title taller
        // than about 0.03 H would reach below 0.53 H, and the smaller of the two tops then wins.
        doc_.setFontSize(14);
        const QString title =
            caption(1084) +
            (in_.analysis->zoomPrintTicked() ? QStringLiteral(" (zoom)") : QString());
        // raised where its rule would run through the scale line under it
        doc_.AddTextAt(
            title, centredX(doc_, W_, 0.505, title),
            std::min(centredY(doc_, H_, 0.515, title), ScaleLineTop * H_ - doc_.TextHeight(title)));
        // The rule starts from the position the document holds after the title is added, so
        // nothing may be drawn between the two.
        const double x = doc_.CurrentX(), y = doc_.CurrentY();
        doc_.DrawLine(x, y, x + 0.9 * doc_.TextWidth(bracketed(title)), y);
    }

    void headerTexts()
    {
        doc_.setFontSize(11);
        doc_.setFontBold(false);
        doc_.setFontItalic(true);
        if (layout_.landscapeHeading)
            centre(caption(1046) + QStringLiteral(": ") + module_.event().header().End_Time, 0.835,
                   0.15 + 0.07 / 4);
        // raised where it would stand on the blast box's bottom line
        const QString distance = caption(1056) + distanceText(module_.event());
        // Takes the higher of two places: centred at 0.21 H, or with the text's bottom on the box
        // line.
        doc_.AddTextAt(distance, centredX(doc_, W_, 0.5, distance),
                       std::min(centredY(doc_, H_, 0.21, distance),
                                LandscapeBlastBoxBottom * H_ - doc_.TextHeight(distance)));
        if (const auto gps = updatedGpsLine(module_)) {
            // The smaller size is not undone here because peakTable() sets its own size next.
            doc_.setFontSize(8);
            centre(*gps, 0.5, 0.23);
        }
    }

    void peakTable()
    {
        doc_.setFontSize(10);
        doc_.setFontBold(true);
        doc_.setFontItalic(false);
        const double v = vel();
        tableRow(caption(1203) + QStringLiteral(" (") + unit_.trimmed() + QStringLiteral(")"),
                 VelocityRow, true, [v](const Channel &c) {
                     return vb::FormatShown(c.peak * v, QStringLiteral("0.000"));
                 });
        doc_.setForeColor(0);
        tableRow(
            caption(1199) + QStringLiteral(" (Hz)"), FrequencyRow, false,
            [](const Channel &c) { return vb::FormatShown(c.frequency, QStringLiteral("0.00")); });
        // Regular weight from here on. airColumn() depends on it, as it sets bold just for its
        // marked cell and never sets regular weight beforehand.
        doc_.setFontBold(false);
        // The air table's fixed "Time" label of the frequency-first layout
        // comes between the transverse and the vertical peak times.
        tableRow(
            caption(1044), TimeRow, false, [](const Channel &c) { return c.peakTime; },
            [this] {
                // The displacement row is where airColumn() puts the air peak time in this layout,
                // so label and value stand side by side.
                if (layout_.airCellsFrequencyFirst)
                    centre(QStringLiteral("Time"), AirLabelColumn, DisplacementRow);
            });
    }

    void displacementAndAcceleration()
    {
        QString length = unit_.trimmed();
        // Turns the velocity unit into a length: "in/s" becomes "in".
        length.remove(QStringLiteral("/s"));
        tableRow(caption(1459) + QStringLiteral(" (") + length + QStringLiteral(")"),
                 DisplacementRow, true, [this](const Channel &c) {
                     return patterned(channelDisplacement(module_.event(), c.peak, c.frequency),
                                      QStringLiteral("0.0000"));
                 });
        doc_.setForeColor(0);
        doc_.AddTextAt(caption(1459) + QStringLiteral(": ") +
                           vb::FormatShown(peakDisplacement(module_.event().peaks(), vel()),
                                           QStringLiteral("0.0000")) +
                           QStringLiteral(" ") + length,
                       0.4 * W_ + x0_, 0.26 * H_);
        // The row below draws its label before it sets a channel colour, so the label comes out
        // black.
        doc_.setForeColor(0);
        tableRow(caption(1481) + QStringLiteral(" (g's)"), AccelerationRow, true,
                 [this](const Channel &c) {
                     return patterned(channelAccelerationG(module_.event(), c.peak, c.frequency),
                                      QStringLiteral("0.000"));
                 });
    }

    void gainAndVectorSum()
    {
        doc_.setFontSize(10);
        // Half the stored setting is printed, so a stored 2 is shown as 1.
        doc_.AddTextAt(caption(1310) + QStringLiteral(": ") +
                           vb::FormatShown(module_.event().header().Gain_Setting / 2),
                       0.05 * W_ + x0_, 0.28 * H_);
        if (in_.settings->Print_VS == QLatin1String("Y")) {
            doc_.setForeColor(redBars_ ? FilteredRed : 0);
            doc_.AddTextAt(caption(1061) + QStringLiteral(": ") +
                               vb::FormatShown(vel() * module_.event().peaks().Vector_Sum,
                                               QStringLiteral("#####.#0")) +
                               QStringLiteral(" ") + unit_,
                           0.4 * W_ + x0_, 0.28 * H_);
        }
        // Stands outside the condition so that the air values after it are black whether or not
        // the vector sum was printed.
        doc_.setForeColor(0);
    }

    // The air values in their cells of the air table, in drawing order.
    void airColumn()
    {
        const auto &p = module_.event().peaks();
        doc_.AddTextAt(caption(1310) + QStringLiteral(": 1"), 0.65 * W_, 0.28 * H_);
        const QString frequency = plainFrequency(p.Air_Freq, p.Air_Freq_Text);
        struct Cell {
            QString text;
            double cy;
            bool bold = false;
        };
        // Both layouts show the same four values, but the order and the rows differ. Pressure
        // first uses 0.3735, 0.405, 0.435 and 0.465; frequency first uses 0.3465, 0.375, 0.405 and
        // 0.435. A change of row here must be matched where the "Time" label is drawn.
        const std::vector<Cell> cells = layout_.airCellsFrequencyFirst
                                            ? std::vector<Cell>{{frequency, VelocityRow},
                                                                {p.Air_dB, FrequencyRow, true},
                                                                {airPressure(), TimeRow},
                                                                {p.Peak_Time_A, DisplacementRow}}
                                            : std::vector<Cell>{{airPressure(), AirPeakRow},
                                                                {p.Air_dB, TimeRow, true},
                                                                {frequency, DisplacementRow},
                                                                {p.Peak_Time_A, AccelerationRow}};
        for (const Cell &c : cells) {
            if (c.bold)
                doc_.setFontBold(true);
            centre(c.text, AirValueColumn, c.cy);
            if (c.bold)
                doc_.setFontBold(false);
        }
    }

    QString airPressure() const
    {
        const auto &p = module_.event().peaks();
        if (layout_.pressureByVelocityFactor)
            return pressureByVelocityFactor(module_.event(), QStringLiteral("#.#####")).value;
        // Seventeen significant digits let a double pass through text without loss before the
        // conversion rewrites the value in place. The unit is filled in as well, but this cell
        // shows the number alone.
        QString value = QString::number(p.Air_Peak, 'g', 17), unit;
        common::Convert_Air_Units(false, value, unit, in_.userSwitch(QStringLiteral("psimb")),
                                  in_.settings->Units);
        return vb::shownNumberText(value);
    }

    void scaleLabels()
    {
        doc_.setFontSize(8);
        doc_.setFontBold(true);
        doc_.AddTextAt(seismicFullScaleLabel(module_.event().header(), vel()), 0.015 * W_,
                       ScaleLineTop * H_);
        ownCentredAt(QStringLiteral("0"), 0.02, 0.73);
        if (!airShown_)
            return;
        const AirScaleLabels air = chartAirLabels(module_);
        // An empty upper label drops the lower one too, so the air strip never shows half a scale.
        if (air.upper.isEmpty())
            return;
        ownCentredAt(air.upper, 0.02, 0.76);
        ownCentredAt(air.lower, 0.02, 0.94);
    }

    // Start and end labels at both ends of the axis and the span in hours
    // between them.
    void timeAxis(const BarRange &range)
    {
        const auto &h = module_.event().header();
        const TimeLabels labels = barTimeLabels(range, h);
        // Without zoom the first five characters are kept, so "14:05:30" is shown as "14:05".
        const QString start = range.zoomed ? longTime(labels.start) : labels.start.left(5);
        const QString end = range.zoomed ? longTime(labels.end) : labels.end.left(5);
        // The zoomed span runs between the two labels, the full span between the event's own start
        // and end times. The dates are passed along in both cases.
        const auto seconds =
            range.zoomed
                ? common::recordSeconds(h.Event_Date, labels.start, h.End_Date, labels.end)
                : common::recordSeconds(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time);
        doc_.AddTextAt(start, 0.02 * W_, centredY(doc_, H_, 0.97, start));
        doc_.AddTextAt(end, 0.99 * W_ - doc_.TextWidth(bracketed(end)),
                       centredY(doc_, H_, 0.97, end));
        // When no span can be worked out the hours are 0 and the axis still gets its middle text.
        // A span of 5400 seconds gives 1.5 and prints as 01.50.
        const double hours = seconds ? double(*seconds) / 3600 : 0;
        centre(QStringLiteral("<------ ") + vb::FormatShown(hours, QStringLiteral("00.00")) +
                   QStringLiteral("------>"),
               0.505, 0.97);
    }

    static QString longTime(const QString &hhmmss)
    {
        const QTime t = QTime::fromString(hhmmss, QStringLiteral("hh:mm:ss"));
        // Text that does not parse as hh:mm:ss gives an empty label.
        return t.isValid() ? vb::Format(t, QStringLiteral("Long Time")) : QString();
    }

    // Long ticks at the odd positions, short ones between, at the top of
    // each strip; zero-width filled rectangles.
    void ticks()
    {
        doc_.setFontSize(8);
        doc_.setFontBold(false);
        const std::vector<double> positions =
            tickPositions(LandscapeBars.axisLength * W_, layout_.ticksByMultiples);
        for (std::size_t k = 0; k < positions.size(); ++k) {
            // The origin is a fixed distance while the positions scale with W, so the two must not
            // be merged into one fraction of the width.
            const double x = TickOriginTwips + positions[k];
            const bool isLong = k % 2 == 0;
            // The products are fractions of H. In the upper strip ticks start at 0.55125 and end
            // at 0.567 if long or 0.55875 if short; in the lower strip they start at 0.7505 and
            // end at 0.7695 or 0.76.
            doc_.DrawLine(x, 0.735 * 0.75 * H_, x, (isLong ? 0.756 : 0.745) * 0.75 * H_, 2);
            doc_.DrawLine(x, 0.79 * 0.95 * H_, x, (isLong ? 0.81 : 0.8) * 0.95 * H_, 2);
        }
    }

    void scaleAndIntervalLine(const BarRange &range)
    {
        const auto &h = module_.event().header();
        doc_.setFillColor(0);
        doc_.setFontItalic(true);
        doc_.setFontSize(9);
        doc_.setFontBold(false);
        const auto f = seismicFullScale(h, vel());
        doc_.AddTextAt(caption(1218) + QStringLiteral(": ") + patterned(f, QStringLiteral("0.0#")) +
                           unit_ + QLatin1Char('/') + caption(1225),
                       0.1 * W_, ScaleLineTop * H_);
        // Keeps a stored count within 0 to MaxSamples before it is used, so a negative count
        // becomes 0.
        const int count = std::clamp(h.Bar_Count, 0, common::MaxSamples);
        doc_.AddTextAt(barCountLine(module_, range, count), 0.3 * W_, ScaleLineTop * H_);
        doc_.AddTextAt(caption(1131) + QStringLiteral(" ") +
                           summaryIntervalUnit(h.Summary_Interval) + QStringLiteral(": ") +
                           vb::FormatShown(h.Summary_Interval),
                       0.6 * W_, ScaleLineTop * H_);
        // brought down in half points where it would run past the frame (French)
        const QString interval =
            caption(1130) + QStringLiteral(": ") + vb::FormatShown(h.Bar_Interval);
        // The text starts at 0.8 W and may run to 0.99 W less the clearance. It is measured in the
        // font set above, so the font calls must stay ahead of this.
        const double size = shrinkToFit(doc_, interval, (0.99 - 0.8 - LineClearance) * W_);
        doc_.AddTextAt(interval, 0.8 * W_, ScaleLineTop * H_);
        doc_.setFontSize(size);
    }

    ReportModule &module_;
    PageInputs &in_;
    print::PageDoc &doc_;
    double W_, H_;
    const BarPageLayout &layout_;
    bool airShown_, redBars_;
    double x0_ = 0;
    QString unit_;
    draw::Color colours_[3] = {0, 0, 0};
};

} // namespace

void Print_BarLandscape_VX300(ReportModule &module, bool Preview, bool First_Page)
{
    // The page start must run first, because it supplies the usable size that all positions on the
    // page are fractions of.
    const UsableSize size = New_Landscape_Page(module, Preview, First_Page);
    BarLandscapePage(module, size).draw();
}

} // namespace reports
