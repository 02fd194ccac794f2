/*
 * Draws an event's bar-graph preview in portrait or landscape from a Vx300Page, which sits on the
 * ScaledPage and supplies captions, units and peak values. Each entry point builds both objects,
 * runs one page drawing and turns a std::exception into a failed RunResult. A page drawing sets up
 * its sheet first, then places rules and text rows, and leaves the bars near the end because the
 * count line printed after them is the return value of drawPreviewBars. Colour, pen and font are
 * state of the shared page, so blocks choose them again instead of relying on what the block
 * before left.
 */
#include "reports/scaled/Vx300BarPages.h"

#include "reports/BarChart.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PreviewTexts.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200LandscapePage.h"
#include "reports/scaled/Vx200PortraitPage.h"
#include "reports/scaled/Vx300Texts.h"

#include "texts/TextNumbers.h"

#include <algorithm>
#include <exception>

namespace reports {

// The pages' own names (a named namespace: the library builds as one unit).
namespace vx300bars {

using namespace texts; // the text numbers (texts/TextNumbers.h)

using C = RowColour;

// The fields are size, bold and italic in that order, so the unnamed {8, false, true} used further
// down is 8 point italic.
const PageFont Plain8{8, false, false};
const PageFont Bold8{8, true, false};
const PageFont Plain9{9, false, false};
const PageFont Italic9{9, false, true};
const PageFont Plain10{10, false, false};
const PageFont Bold10{10, true, false};
const PageFont Italic10{10, false, true};
const PageFont Bold12{12, true, false};
const PageFont Heading{14, true, false};

// The bars of the whole event in `geometry` on the page's document, black,
// and the count line "<text 1062>: <Bar_Count>/<Bar_Count \ group>".
// Bar_Count is held to the channel arrays.
QString drawPreviewBars(Vx300Page &p, const BarGeometry &geometry)
{
    ScaledPage &page = p.page;
    print::PageDoc &doc = page.doc();
    // A negative count becomes 0 and one past the last sample becomes that sample, so the bars
    // cannot read beyond the channel data. std::clamp needs lastSample to be at least 0.
    const int count =
        std::clamp(p.event.header().Bar_Count, 0, p.event.lastSample(chart::EventChannel::R));
    const BarRange range = wholeEventBars(count);
    page.chooseColour(0);
    page.setPen(1);
    // The fill style is not put back on return. Both pages draw only a text row afterwards; a
    // shape added after the bars would have to set its own style.
    doc.setFillStyle(0); // filled
    drawBarRows(page.module(), doc, doc.PrintWidth(), doc.PrintHeight(), geometry, range,
                p.airShown(), false, false);
    return barCountLine(page.module(), range, count);
}

// The seismic full scale in "###.#0"; empty when it has none.
QString fullScaleLabel(const Vx300Page &p)
{
    // This is the bare number from the model, for the axis. p.seismicScale() is a different thing:
    // the ready-made text the pages print as a legend.
    return modelValue(p.model.seismicScale(), QStringLiteral("###.#0"));
}

// ---- Landscape ------------------------------------------------------------

std::vector<TextRow> landscapeTableRows(const Vx300Page &p)
{
    const common::EventPeaks &pk = p.event.peaks();
    const QString hz = QStringLiteral("0.00");
    // mid(1) drops the first character of the unit text before it goes into brackets: a unit held
    // as " mm/s" would print as (mm/s). The columns at x 50, 74 and 98 hold R, T and V in both the
    // velocity and the frequency row.
    std::vector<TextRow> rows = {
        textAt(14, 31.5, Bold10,
               p.caption(TextVelocity) + QStringLiteral(" (") + p.units.velocity.mid(1) +
                   QLatin1Char(')')),
        textAt(50, 31.5, Bold10, p.velocity(pk.Peak_R), C::Longitudinal),
        textAt(74, 31.5, Bold10, p.velocity(pk.Peak_T), C::Transverse),
        textAt(98, 31.5, Bold10, p.velocity(pk.Peak_V), C::Vertical),
        textAt(14, 34.5, Bold10, p.caption(TextFrequency) + QStringLiteral(" (Hz)")),
        textAt(50, 34.5, Bold10, patternNumber(pk.Freq_R, hz)),
        textAt(74, 34.5, Bold10, patternNumber(pk.Freq_T, hz)),
        textAt(98, 34.5, Bold10, patternNumber(pk.Freq_V, hz)),
        textAt(8, 26, Plain10, p.gain()),
    };
    // The air values are added only when air is shown, so their places in the air table stay blank
    // otherwise. The air gain is the fixed text "1", not a value of the event.
    if (p.airShown())
        rows.insert(rows.end(),
                    {
                        textAt(135, 26, Plain10, p.labelled(TextGain, QStringLiteral("1"))),
                        textAt(153, 37.5, Plain10, shortestNumber(pk.Air_Freq)),
                        textAt(153, 31.5, Plain10, p.airPeak()),
                        textAt(154, 34.5, Bold10, pk.Air_dB),
                    });
    return rows;
}

// The axis and time labels: the full scale, "148" and "92" (air shown), "0",
// the start and end times and the span.
std::vector<TextRow> landscapeAxisRows(const Vx300Page &p)
{
    const common::EventHeader &h = p.event.header();
    const bool air = p.airShown();
    // Axis and time labels turn bold together when the air band is shown and are plain without it.
    const PageFont axis = air ? Bold8 : Plain8;
    std::vector<TextRow> rows = {textAt(2, 53.3, axis, fullScaleLabel(p))};
    // These label the lower half of the graph box (y 75 to 95), 148 at its top and 92 near its
    // foot. The full scale at y 53.3 and the 0 at y 73.3 do the same for the seismic half above.
    if (air)
        rows.insert(rows.end(), {textAt(1.5, 75.3, axis, QStringLiteral("148")),
                                 textAt(2.5, 94, axis, QStringLiteral("92"))});
    const PageFont times{10, air, false};
    rows.insert(rows.end(), {
                                textAt(3.5, 73.3, axis, QStringLiteral("0")),
                                textAt(2, 96.5, times, h.Event_Time),
                                textAt(175, 96.5, times, h.End_Time),
                                textAt(85, 96.5, times,
                                       QStringLiteral("<<<<<<< ") + p.spanHours() +
                                           QStringLiteral(" hr >>>>>>>")),
                            });
    return rows;
}

// Shell and tables come first, then the graph box, the texts and at last the bars with their
// count. Positions are in the units that setUpLandscapePage establishes, so nothing may be placed
// before that call.
void drawLandscapePage(Vx300Page &p)
{
    ScaledPage &page = p.page;
    const PageInputs &in = page.module().inputs();
    const bool air = p.airShown();
    const LandscapeVx200Options o = landscapeVx200Options(
        {PageOrientation::Landscape, PageDevice::Preview, PageVariant::Main, true});
    setUpLandscapePage(page, o);
    ShellLayout shell = landscapeShell(o);
    // The shell's own maker position is replaced before the header is drawn; changing it after
    // drawLandscapeHeaderAndFrame would have no effect.
    shell.makerY = 3;
    drawLandscapeHeaderAndFrame(page, shell);
    drawRows(page, landscapeTableHeadings(in, {p.caption(TextRadial), p.units.air, air, false}));
    drawLandscapeAirTable(page);
    // The box is halved at y 75 into a seismic and an air band, with centre lines at 65 and 85 in
    // the second pen style. The line at x 182 ends the graph area and leaves the strip up to 195
    // for the band captions. These numbers must agree with PreviewLandscapeBars, which places the
    // bars.
    page.box(5, 55, 195, 95);
    page.line(1, 75, 195, 75);
    page.line(182, 55, 182, 95);
    page.setPen(1, 2);
    page.line(5, 65, 182, 65);
    page.line(5, 85, 182, 85);
    page.setPen(1);

    drawRows(page, {textAt(15, 53, Italic9, p.seismicScale()),
                    textAt(185, 58, Plain9, p.caption(TextSeismic)),
                    textAt(185, 88, Plain9, air ? p.caption(TextAir) : QString())});
    const QString subTitle = p.caption(TextBarGraph);
    // textWidth below is given no font, so the sub-title is kept as the last row here: the heading
    // font is then the one in force when its underline is measured.
    drawRows(page, {textAt(48, 23, Heading, p.caption(TextSeismic)),
                    textAt(152, 23, Heading, air ? p.caption(TextAir) : QString()),
                    textCentred(48, Heading, subTitle)});
    const double w = page.textWidth(subTitle), c = page.scaleWidth() / 2;
    page.chooseColour(0);
    page.line(c - w / 2, 51, c + w / 2, 51);
    drawRows(page, {textCentred(7, {8, false, true}, p.telephone())});
    drawRows(page, landscapeDetailRows(p));
    drawRows(page, {textCentred(9.7, {landscapeDetailSize(p), true, false},
                                p.labelled(TextUnitNumber, p.event.header().Serial_Text)),
                    textAt(130, 9, {14, true, false}, p.eventLine(), C::DarkRed)});
    // Black is chosen again after the dark red event line, ahead of rows that name no colour.
    page.chooseColour(0);
    const common::EventHeader &h = p.event.header();
    drawRows(page,
             {
                 textAt(165, 16, Italic10, p.labelled(TextEndTime, h.End_Time)),
                 textAt(165, 18, Italic10,
                        p.labelled(TextSampleRate,
                                   shortestNumber(h.Sample_Rate) + QStringLiteral("/sec"))),
                 textAt(165, 20, Italic10, p.labelled(TextLastCalibration, h.Cal_Date)),
                 textAt(84, 20, Italic10, p.distance(QStringLiteral(" N"))),
                 textAt(88, 26, Italic10,
                        p.vectorSumShown() ? p.vectorSum(QStringLiteral("#####.#0")) : QString()),
             });
    drawRows(page, landscapeTableRows(p));
    page.chooseColour(0);
    drawRows(page, landscapeAxisRows(p));
    const QString countLine = drawPreviewBars(p, PreviewLandscapeBars);
    drawRows(page, {textAt(147, 53, Italic9, countLine)});
}

// ---- Portrait -------------------------------------------------------------

void drawPortraitPage(Vx300Page &p)
{
    ScaledPage &page = p.page;
    const bool air = p.airShown();
    const common::EventHeader &h = p.event.header();
    const common::EventPeaks &pk = p.event.peaks();
    setUpPortraitSheet(page);
    page.setPen(1);
    drawPortraitHeader(page);
    page.chooseColour(0);
    page.setPen(1);
    // The rules at 27 and 29 enclose the strip of scale labels. The pair at x 49 and 51 starts
    // higher, at 16, so it also parts the amplitude texts from the bar-graph details; the styled
    // lines at 24.5 and 74.5 mark the middle of each band.
    for (double y : {16.0, 27.0, 29.0})
        page.line(1, y, 99, y);
    page.line(49, 16, 49, 99);
    page.line(51, 16, 51, 99);
    page.setPen(1, 2);
    page.line(24.5, 29, 24.5, 99);
    page.line(74.5, 29, 74.5, 99);
    page.setPen(1);

    // Amplitude runs across and time runs down on this page: 0 to the full scale over the left
    // band, 92 to 148 over the right one, the event time at the top of the middle gap and the end
    // time at its foot.
    drawRows(page, {
                       textAt(22, 27.1, Bold12, p.caption(TextSeismic)),
                       textAt(72, 27.1, Bold12, air ? p.caption(TextAir) : QString()),
                       textAt(1.5, 27.3, Bold8, QStringLiteral("0")),
                       textAt(45, 27.3, Bold8, fullScaleLabel(p)),
                       textAt(52, 27.3, Bold8, air ? QStringLiteral("92") : QString()),
                       textAt(96, 27.3, Bold8, air ? QStringLiteral("148") : QString()),
                       textAt(47.5, 29.1, Bold8, h.Event_Time),
                       textAt(47.5, 97.4, Bold8, h.End_Time),
                       textCentred(6, {8, false, true},
                                   QStringLiteral("Tel: ") + p.settings().Customer_Phone),
                   });
    drawRows(page, portraitDetailRows(p));
    // The two nextLineAt rows carry no y of their own and follow the row before them, so the order
    // of this list decides where they land.
    drawRows(page, {
                       textAt(62, 7, Bold12, p.eventLine(), C::DarkRed),
                       textAt(62, 9, Plain10,
                              p.labelled(TextEndTime, h.End_Time) + QStringLiteral(" (") +
                                  p.spanHours() + QStringLiteral(" hr)")),
                       nextLineAt(62, Plain10, p.labelled(TextGraph, h.Serial_Text)),
                       nextLineAt(62, Plain10, p.labelled(TextLastCalibration, h.Cal_Date)),
                   });
    page.chooseColour(0);
    const AnalysisView *analysis = page.module().inputs().analysis;
    // The analysis view may be null; the plain amplitudes caption is then used.
    const bool filtered = analysis && analysis->filterModeShown();
    // The amplitude rows are 1.5 apart from y 19 to 25. With air off, the row at 23.5 is an empty
    // string, so the vector sum keeps its place at 25.
    drawRows(
        page,
        {
            textAt(17, 17, Bold10, p.caption(filtered ? TextFilteredAmplitudes : TextAmplitudes)),
            textAt(70, 17, Bold10, p.caption(TextBarGraph)),
            textAt(6, 19, Plain10, p.peakLine(TextRadial, pk.Peak_R, pk.Freq_R), C::Longitudinal),
            textAt(6, 20.5, Plain10, p.peakLine(TextTransverse, pk.Peak_T, pk.Freq_T),
                   C::Transverse),
            textAt(6, 22, Plain10, p.peakLine(TextVertical, pk.Peak_V, pk.Freq_V), C::Vertical),
            textAt(6, 23.5, Plain10, air ? p.airPeakLine() : QString()),
            textAt(6, 25, Plain10,
                   p.vectorSumShown() ? p.vectorSum(QStringLiteral("#####.#0")) : QString()),
            textAt(55, 21, Plain10, p.distance(QStringLiteral(": N"))),
            textAt(55, 23, Plain10,
                   p.caption(TextSampleRate) + QLatin1Char(':') + shortestNumber(h.Sample_Rate) +
                       QStringLiteral("/sec")),
            textAt(55, 25, Plain10, p.seismicScale()),
        });
    page.chooseColour(0);
    const QString countLine = drawPreviewBars(p, PreviewPortraitBars);
    drawRows(page, {textAt(55, 19, Plain10, countLine)});
}

} // namespace vx300bars

// The page count is set by hand because page.end(), which supplies the landscape page's result, is
// not called here. The ScaledPage must be declared before the Vx300Page that refers to it, so that
// it outlives it.
RunResult drawVx300BarPortrait(print::PageDoc &doc, ReportModule &module)
{
    ScaledPage page(doc, module,
                    {PageOrientation::Portrait, PageDevice::Preview, PageVariant::Main, true});
    Vx300Page p(page);
    try {
        vx300bars::drawPortraitPage(p);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    RunResult r;
    r.pages = 1; // the progress window is neither shown nor hidden
    return r;
}

// Same frame as the portrait entry, except that the result comes from page.end(). On an exception
// page.fail() takes its place, so just one of the two runs.
RunResult drawVx300BarLandscape(print::PageDoc &doc, ReportModule &module)
{
    ScaledPage page(doc, module,
                    {PageOrientation::Landscape, PageDevice::Preview, PageVariant::Main, true});
    Vx300Page p(page);
    try {
        vx300bars::drawLandscapePage(p);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    return page.end(); // hides the progress window
}

} // namespace reports
