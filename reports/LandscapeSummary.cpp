// The landscape summary block: the blast line and the GPS line above the
// tables, the velocity, frequency and filtered (or displacement and
// acceleration) rows of the seismic table, the filter descriptions, the gain
// and trigger line, and the air column. The trace block fills the
// "Trigger >>> Peak" cells afterwards.
//
// Displacement and acceleration use the full-precision pi and 1 g =
// 386.0886 in/s^2; a channel at 0 Hz shows displacement "0", and a
// Vel_Factor of 0 acceleration "0" (SummaryValues.h).
#include "reports/PageStart.h"
#include "reports/PageStyle.h"
#include "reports/SummaryValues.h"

#include "common/EventRecord.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"

namespace reports {

namespace {

// Column centres of the seismic table (R, T, V), the headings and the air.
constexpr double ChannelColumns[3] = {0.275, 0.385, 0.495};
constexpr double HeadingColumn = 0.125;
constexpr double AirColumn = 0.77;

// peak is the event's stored value, before Vel_Factor is applied; filteredBox is the analysis
// window's text for the channel, which may not be a number.
struct RowChannel {
    double peak, frequency;
    QString filteredBox;
};

// A box's text in "0.000" when it is a number, else as it stands.
QString boxText(const QString &box)
{
    // A box holding 1.5 is written as 1.500, while one holding N/A passes through unchanged.
    return vb::IsNumeric(box) ? vb::FormatShown(vb::Val(box), QStringLiteral("0.000")) : box;
}

// One object draws one block, in the order fixed by draw(). Font and colour settings live in the
// document and carry over from step to step, so moving a step changes how the later ones look.
// module and layout are held by reference and must outlive the object, and the module must already
// have a report document, because the constructor dereferences it.
class LandscapeSummary {
public:
    LandscapeSummary(ReportModule &module, double W, double H, bool displacementPage,
                     bool accelerationPage, const SummaryLayout &layout)
        : module_(module), in_(module.inputs()), doc_(*module.Report_Doc()), W_(W), H_(H),
          displacementPage_(displacementPage), accelerationPage_(accelerationPage), layout_(layout)
    {}

    void draw()
    {
        long c[3] = {0, 0, 0};
        // This also sets colourOn_, which filteredColour() reads later, so it has to run before
        // the weighting mark and the filter rows.
        reports::Get_Print_Colors(*in_.settings, colourOn_, c[0], c[1], c[2]);
        for (int i = 0; i < 3; ++i)
            colours_[i] = static_cast<draw::Color>(c[i]);
        // The heading, the displacement caption and the trigger line all use this text, so it is
        // fetched before any of them.
        unit_ = module_.event().peakUnitText();

        doc_.setFontSize(10);
        doc_.setFontBold(false);
        doc_.setFontItalic(true);
        blastLine();
        gpsLine();
        // gpsLine() lowers the size to 8 when it writes, so the size is set again for the table.
        doc_.setFontSize(10);
        doc_.setFontBold(true);
        doc_.setFontItalic(false);
        centre(caption(1203) + QStringLiteral(" (") + unit_.mid(1) + QStringLiteral(")"),
               HeadingColumn, 0.3465);
        legendMark();
        velocityAndFrequencyRows();
        weightingMark();
        // The filtered row and the displacement row share the line at 0.405 H, so just one of the
        // two methods may run.
        if (seismicFilterShown())
            filteredRow();
        else
            computedRows();
        airOnlyDescription();
        // The rows and descriptions above can leave a channel's colour or the filter's red in
        // force; the remaining texts need black, regular weight and 10 points.
        doc_.setForeColor(0);
        doc_.setFontSize(10);
        doc_.setFontBold(false);
        centre(caption(1191), HeadingColumn, 0.465);
        if (airShown())
            centre(caption(1191), 0.89, 0.315);
        gainAndTriggers();
        if (airShown())
            airValues();
    }

private:
    QString caption(int n) const { return in_.caption(n); }
    void centre(const QString &s, double cx, double cy) { addCentredText(doc_, W_, H_, cx, cy, s); }
    void at(const QString &s, double x, double y) { doc_.AddTextAt(s, x * W_, y * H_); }
    // Written at x, its y centred on 0.26 by the height of "(Seismic)".
    void onDescriptionLine(const QString &s, double x)
    {
        doc_.AddTextAt(s, x * W_, centredY(doc_, H_, 0.26, caption(1085)));
    }
    bool filtered() const { return in_.analysis->filterModeShown(); }
    bool seismicFilterShown() const
    {
        // An A-weighted or air-only filter leaves the seismic table with its computed rows; each
        // has its own text on the right side of the page.
        return filtered() && !in_.filter->Filter_Type.contains(AWeighting) &&
               !module_.Air_Only_Filter;
    }
    bool airShown() const
    {
        // airAlways overrides the Graphs setting but not the event type: an event that is neither
        // 0A nor 0D has no air column under either layout.
        const QString &type = module_.event().header().Event_Type;
        return (layout_.airAlways || !in_.settings->Graphs.startsWith(QLatin1Char('S'))) &&
               (type == QLatin1String("0A") || type == QLatin1String("0D"));
    }
    draw::Color filteredColour() const { return colourOn_ ? FilteredRed : 0; }
    std::array<RowChannel, 3> channels() const
    {
        // The order R, T, V must match ChannelColumns and colours_, since channelRow() uses one
        // index for all three.
        const auto &p = module_.event().peaks();
        const AnalysisView &v = *in_.analysis;
        return {{{p.Peak_R, p.Freq_R, v.LFText()},
                 {p.Peak_T, p.Freq_T, v.TFText()},
                 {p.Peak_V, p.Freq_V, v.VFText()}}};
    }
    // One row of the seismic table: each channel's text in its colour; a
    // null text is not written.
    template <class TextOf> void channelRow(double cy, bool coloured, TextOf textOf)
    {
        const auto rows = channels();
        for (int i = 0; i < 3; ++i) {
            // Without coloured the caller's colour stays in force. With it the vertical channel's
            // colour remains set afterwards, so callers go back to black before the next heading.
            if (coloured)
                doc_.setForeColor(colours_[i]);
            const QString text = textOf(rows[i]);
            if (!text.isNull())
                centre(text, ChannelColumns[i], cy);
        }
    }
    bool accelerationInG() const
    {
        // Both conditions are needed: an MG record under a layout without the flag is treated like
        // a velocity record.
        return layout_.accelerationRecordsInG &&
               module_.event().velocityUnit() == QLatin1String("MG");
    }

    // The blast line in its box (0.28 to 0.73 W): each text shrunk the least
    // that keeps it clear of the next one and of the box.
    void blastLine()
    {
        const double cy = 0.205;
        auto leftAt = [&](const QString &s, double x, double right) {
            // The room runs from x to the next text's start, less the clearance: the first text
            // has 0.43 - 0.3 = 0.13 of W before LineClearance is taken off. The returned size is
            // set again after writing, so one long text does not make the next one smaller.
            const double size = shrinkToFit(doc_, s, (right - x - LineClearance) * W_);
            // The height is measured after the shrinking, so a smaller text is still centred on
            // the line.
            doc_.AddTextAt(s, x * W_, centredY(doc_, H_, cy, s));
            doc_.setFontSize(size);
        };
        leftAt(caption(1188) + distanceText(module_.event()), 0.3, 0.43);
        leftAt(caption(1129) + chargeWeightText(module_.event()), 0.43, 0.58);
        leftAt(caption(1189) + QStringLiteral(": ") +
                   vb::FormatShown(scaledDistance(in_.pageUnits(), module_.event()),
                                   QStringLiteral("0.0")),
               0.58, 0.73);
    }

    void gpsLine()
    {
        // No line means no text, and the font size is then left untouched.
        const auto line = updatedGpsLine(module_);
        if (!line)
            return;
        doc_.setFontSize(8);
        centre(*line, 0.5, 0.23);
    }

    void legendMark()
    {
        // The mark is left out when the zoom is printed, as well as under layouts without legend
        // marks.
        if (in_.analysis->zoomPrintTicked() || !layout_.channelLegendMarks)
            return;
        doc_.setDrawWidth(2);
        doc_.DrawMark(0.04 * W_, 0.3465 * H_, MarkSize);
        doc_.setDrawWidth(2);
    }

    void velocityAndFrequencyRows()
    {
        // The stored peak is scaled just before formatting: with a factor of 0.5 a peak of 3
        // prints as 1.500.
        const double vel = module_.event().units().Vel_Factor;
        channelRow(0.3465, true, [vel](const RowChannel &c) {
            return vb::FormatShown(vel * c.peak, QStringLiteral("0.000"));
        });
        // The velocity row ends in the vertical channel's colour; the frequencies are written
        // uncoloured and would otherwise take it over.
        doc_.setForeColor(0);
        centre(caption(1199) + QStringLiteral(" (Hz)"), HeadingColumn, 0.375);
        channelRow(0.375, false, [](const RowChannel &c) {
            return vb::FormatShown(c.frequency, QStringLiteral("0.00"));
        });
    }

    void weightingMark()
    {
        if (!filtered() || !in_.filter->Filter_Type.startsWith(AWeighting))
            return;
        // Set for this one text and put back to black below, because the computed rows that follow
        // write their caption in the current colour.
        doc_.setForeColor(filteredColour());
        doc_.setFontSize(10);
        onDescriptionLine(in_.filter->Filter_Type, 0.6);
        doc_.setForeColor(0);
    }

    void filteredRow()
    {
        // This colour covers the caption, the three values and the description, since the row is
        // written with coloured off.
        doc_.setForeColor(filteredColour());
        centre(caption(1467), HeadingColumn, 0.405);
        channelRow(0.405, false, [](const RowChannel &c) { return boxText(c.filteredBox); });
        description(filterDescription(in_, true), 0.03);
    }

    // One line centred on 0.26, or two at 0.24 H and 0.26 H.
    void description(const FilterLines &lines, double x)
    {
        doc_.setFontSize(10);
        if (lines.second.isEmpty())
            return onDescriptionLine(lines.first, x);
        at(lines.first, x, 0.24);
        at(lines.second, x, 0.26);
    }

    void computedRows()
    {
        // The layout or the ReportDA switch brings both rows; without them a displacement or
        // acceleration page still gets its own row.
        const bool byUser =
            layout_.computedRowsAlways || in_.userSwitch(QStringLiteral("ReportDA"));
        if (byUser || displacementPage_) {
            // A unit text of " in/s" loses its first character and then "/s", which leaves "in" as
            // the length unit.
            QString length = unit_.mid(1);
            length.remove(QStringLiteral("/s"));
            const QString label = accelerationInG() ? caption(1459)
                                                    : caption(1459) + QStringLiteral(" (") +
                                                          length + QStringLiteral(")");
            centre(label, HeadingColumn, 0.405);
            // On a displacement page just the caption is written here; motionPage() fills the
            // three cells on the same line later. Writing them here too would print the values
            // twice.
            if (!displacementPage_ && !accelerationInG())
                channelRow(0.405, true,
                           [this](const RowChannel &c) { return displacementText(c); });
        }
        // Needed before the acceleration caption, because the displacement row may have left the
        // vertical channel's colour set.
        doc_.setForeColor(0);
        if (byUser || accelerationPage_) {
            centre(caption(1481) + QStringLiteral(" (g's)"), HeadingColumn, 0.435);
            channelRow(0.435, true, [this](const RowChannel &c) { return accelerationText(c); });
        }
    }

    QString displacementText(const RowChannel &c) const
    {
        // The null string makes channelRow() skip the cell, so it stays blank instead of showing a
        // zero.
        if (layout_.noDisplacementAtZeroHz && c.frequency == 0)
            return {};
        return patterned(channelDisplacement(module_.event(), c.peak, c.frequency),
                         QStringLiteral("0.0000"));
    }

    // The peak in g: mg / 1000 for an acceleration record shown in g, else
    // from the velocity and the frequency.
    QString accelerationText(const RowChannel &c) const
    {
        constexpr double MgPerG = 1000;
        // Both branches give an optional, so patterned() handles a missing value in one place. A
        // record of 250 mg gives 250 / 1000 = 0.25 g.
        const auto g = accelerationInG()
                           ? std::optional<double>(c.peak / MgPerG)
                           : channelAccelerationG(module_.event(), c.peak, c.frequency);
        return patterned(g, layout_.accelerationPattern);
    }

    void airOnlyDescription()
    {
        // seismicFilterShown() is false for an air-only filter, so this description and the one in
        // filteredRow() cannot both appear.
        if (!filtered() || !module_.Air_Only_Filter)
            return;
        doc_.setForeColor(filteredColour());
        description(filterDescription(in_, false), 0.6);
    }

    void gainAndTriggers()
    {
        const auto &h = module_.event().header();
        // A VX300 shows half the stored gain: a setting of 4 prints as 2, where other types print
        // 4.
        const double divisor = summaryVxType(in_, layout_) == QLatin1String("VX300") ? 2 : 1;
        at(caption(1310) + QStringLiteral(": ") + vb::FormatShown(h.Gain_Setting / divisor), 0.05,
           0.28);
        // An 0D event gets no seismic trigger text, but the air part below still applies to it.
        if (h.Event_Type != QLatin1String("0D")) {
            const QString text =
                caption(1220) + QStringLiteral(": ") +
                vb::FormatShown(module_.event().units().Vel_Factor * h.Seismic_Trigger,
                                QStringLiteral("###.###")) +
                QStringLiteral(" ") + unit_;
            // placed by the width of an unformatted value, not by its own
            const double measured = layout_.triggerPlacedByProduct
                                        ? module_.event().units().Vel_Factor * h.Seismic_Trigger
                                        : h.Seismic_Trigger;
            doc_.AddTextAt(text, centredX(doc_, W_, 0.205, vb::FormatShown(measured)), 0.28 * H_);
        }
        if (!airShown())
            return;
        at(caption(1310) + QStringLiteral(": 1"), 0.65, 0.28);
        const QString airTrigger = airTriggerText(module_, layout_.airTriggerLabel);
        // The text starts at 0.85 W and must end before 0.99 W, so its room is 0.14 W less the
        // clearance. The size is set back after writing, so airValues() is not affected.
        const double size =
            shrinkToFit(doc_, airTrigger, (0.99 - 0.85 - LineClearance) * W_); // inside the frame
        at(airTrigger, 0.85, 0.28);
        doc_.setFontSize(size);
    }

    void airValues()
    {
        const auto &p = module_.event().peaks();
        // airRows holds the heights of the air value, the dB value and the frequency, in that
        // order. The dB value is written last because it alone is bold.
        const auto &rows = layout_.airRows;
        centre(airPeakText(module_, layout_.airCellPattern).value, AirColumn, rows[0]);
        centre(vb::FormatShown(p.Air_Freq), AirColumn, rows[2]);
        doc_.setFontBold(true);
        centre(p.Air_dB, AirColumn, rows[1]);
    }

    // The references borrow from the module and the caller; nothing here is owned.
    ReportModule &module_;
    PageInputs &in_;
    print::PageDoc &doc_;
    double W_, H_;
    bool displacementPage_, accelerationPage_;
    const SummaryLayout &layout_;
    bool colourOn_ = false;
    draw::Color colours_[3] = {0, 0, 0};
    QString unit_;
};

} // namespace

// The temporary object lives until draw() returns, so holding layout by reference is enough. The
// page must have been started, as the report document has to exist.
void Draw_Summary_Landscape(ReportModule &module, double W, double H, bool Displacement_Page,
                            bool Acceleration_Page, const SummaryLayout &layout)
{
    LandscapeSummary(module, W, H, Displacement_Page, Acceleration_Page, layout).draw();
}

} // namespace reports
