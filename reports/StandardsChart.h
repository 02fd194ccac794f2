#pragma once
// The standards chart engine of the report pages: frames, title, axes,
// labels, the chosen standard's limit curves (ordinary polyline, or the
// classes of the Indian standard with their legend) and the event's largest
// half cycles as marks, drawn on a PageDoc at fractions of the usable width
// W and height H. A ChartLayout holds everything that differs between
// pages: the portrait page's three boxes are portraitChartLayout(), the
// landscape page's single framed chart is landscapeChartLayout().

#include "reports/ReportModule.h"

#include "chart/EventPoints.h"
#include "chart/StandardsChart.h"
#include "common/Peaks.h"
#include "platform/draw/Color.h"
#include "texts/TextNumbers.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace reports {

// Which colour of Get_Print_Colors a channel's marks take.
enum class PrintColour { First, Second, Third };

struct ChartBox {
    double left = 0;                   // fraction of W
    int titleText = 0;                 // the word of the box's caption (language table)
    std::optional<double> captionLeft; // the caption's left edge; none: the layout's rule
};

// The marks of one channel: the box they go in, their colour and the
// progress bar once they are drawn. Listed in the scan order of the
// channels (radial, transverse, vertical).
struct ChartChannel {
    chart::EventChannel channel = chart::EventChannel::R;
    std::size_t box = 0;
    PrintColour markColour = PrintColour::First;
    std::optional<double> progressAfterMarks; // none: the bar is left alone
};

// One class of the Indian standard (chart::buildingClasses): the legend text
// and the stroke that the class cycle draws when it switches to the class.
struct ChartClass {
    int drawStyle = 0; // the style the cycle switches to
    draw::Color colour = 0;
    QString legend;
    double legendX = 0, legendY = 0;                // fractions
    double strokeX1 = 0, strokeX2 = 0, strokeY = 0; // fractions
};

enum class MarkKind {
    Circle, // DrawMark of markSize twips
    Letter, // the channel's letter R, T or V drawn with lines (chartLetterStrokes)
};

enum class FrameKind {
    Outline,   // four lines, each from the current position after the first
    Rectangle, // one DrawLine with the rectangle flag
    None,      // the page has drawn them
};

// The box caption: "word (unit)", or "word: unit".
enum class CaptionForm { Parenthesised, Colon };

// The title when no standard is drawn: the key named ("Standard not
// found: " & FreqPlot), or the plot title alone.
enum class MissingStandardTitle { NamesKey, PlotOnly, None };

// The four value labels: the decade values of the Units setting
// (chartValueLabels), or the VX200 file's (vx200ChartLabels), or the texts
// the page hands over (Page, StandardsChart::setValueLabels).
enum class ValueLabels { Decades, FileUnits, Page };

// Where the marks come from: the event's half-cycle provider, or the VX200
// scan of each channel's samples (chart::vx200ChannelPoints), or the
// page's model (StandardsChart::setMarkPoints), already in chart values.
enum class MarkSource { HalfCycles, Vx200Scan, Page };

enum class TitleKind {
    PlotAndStandard, // "Frequency vs. Amplitude Plot" & marks & " - " & BOMTITLE
    StandardOnly,    // BOMTITLE
};

// A line of a letter mark from its centre.
struct MarkStroke {
    double x1, y1, x2, y2;
};

struct ChartLayout {
    std::vector<ChartBox> boxes;        // in drawing order
    std::vector<ChartChannel> channels; // in scan order
    double boxWidth = 0;                // fraction of W
    double top = 0, bottom = 0;         // fractions of H
    FrameKind frame = FrameKind::Outline;

    // Title: centred on titleCx; titleY is its top, or its centre.
    TitleKind titleKind = TitleKind::PlotAndStandard;
    double titleCx = 0, titleY = 0;
    bool titleCentredOnY = false;
    double titleFontSize = 12;
    // The title stays between these fractions of W: its size comes down in
    // half points until it fits, and it moves in from an end it would pass.
    std::optional<std::pair<double, double>> titleSpan;
    bool titleBold = true;
    bool titleResetsItalic = false; // FontItalic off with the title and the captions

    // Captions: the box caption (its word and the unit text) and, for
    // ordinary standards, "Frequency (Hz)" under each box.
    bool captionsAfterCurves = false;  // else right after the title
    std::optional<double> boxCaptionX; // left edge; none: centred on the box
    double boxCaptionY = 0;
    double captionFontSize = 10;
    bool captionUnitTrimmed = false; // "(in/s)" rather than "( in/s)"
    bool mgUnit = false;             // " mg" for an event with Velocity_Unit "MG"
    double frequencyCaptionY = 0;

    // Ticks and value labels.
    bool ticksOnAllEdges = false;                           // else bottom and left only
    double frequencyTickHeight = 0;                         // fraction of H, in from the edge
    double valueTickWidth = 0;                              // fraction of W, in from the edge
    std::array<double, 3> valueTickStarts = {0.01, 0.2, 2}; // first value of each decade pass
    std::optional<double> lowestPassEnd; // the first pass runs to this value; none: 0.1
    double labelOffsetX = 0;             // labels at left - this
    double bottomLabelY = 0;             // the lowest value label

    // "1", "10", "100" under the bottom edge.
    double numbersY = 0;
    std::optional<double> tenOffsetX; // "10" at left + this; none: centred on the box
    double hundredOffsetX = 0;        // "100" at left + this

    int curveClassWidth = 0;         // DrawWidth of the Indian classes; 0 leaves it
    std::vector<ChartClass> classes; // the class cycle: style n -> classes[n]

    MarkKind markKind = MarkKind::Circle;
    double markSize = 20;
    int markWidth = 0;                    // DrawWidth of the marks; 0 leaves it
    bool markColoursOnlyInColour = false; // else the mark colour also with Color off (0)

    // Rules another program's pages follow; the defaults are Quillon's.
    chart::StandardsAccess standardsAccess = chart::StandardsAccess::Owner;
    double lookupPumpMs = 0;    // > 0: window events run between BOMTITLES rows, at most this often
    bool usbmAddition = false;  // a USBM key: the title's suffix and the two extra lines
    double amplitudeOffset = 0; // added to every plotted amplitude, curves and marks
    // No standard to draw: the title names the key ("Standard not found: "
    // & FreqPlot), the chart is completed without curves and the log names
    // the event and the key. Else the chart ends after its frames.
    bool completeWithoutStandard = false;
    // The report pages' texts kept clear of the chart's lines: each value
    // label ends LineClearance before its box's edge, the frequency caption
    // ends above the page frame's bottom line, and a caption drawn after the
    // labels at boxCaptionX ends above the highest of them.
    bool textsClearOfLines = false;

    // Rules of the VX200 portrait page; the defaults are the other pages'.
    bool titleCentredOnWidth = false; // titleCx x W less half the printed width, as measured
    std::optional<double> titleLeft;  // the title's left edge (of W); none: centred on titleCx
    // The letter marks' strokes (chartLetterStrokes: twips) and, when set,
    // the fractions of W and H one stroke unit stands for.
    const std::vector<MarkStroke> &(*letterStrokes)(chart::EventChannel) = nullptr;
    std::optional<std::pair<double, double>> letterUnit;
    MissingStandardTitle missingTitle = MissingStandardTitle::NamesKey;
    CaptionForm captionForm = CaptionForm::Parenthesised;
    int frequencyText = texts::TextFrequencyWord; // the word of the frequency caption, then " (Hz)"
    std::optional<double> frequencyCaptionOffsetX; // left edge at box left + this; none: centred
    bool frequencyCaptionPlain = false;            // not bold
    ValueLabels valueLabels = ValueLabels::Decades;
    std::optional<std::array<double, 4>>
        labelTops;                   // the labels' tops, top to bottom; none: at their decades
    int curveWidth = 0;              // DrawWidth of the ordinary curves; 0 leaves it
    bool amplitudesAsStored = false; // curves and marks on the in/s axis whatever the Units
    MarkSource markSource = MarkSource::HalfCycles;
    std::optional<double>
        markRadiusOfW;       // the circle's radius as a fraction of W; none: markSize twips
    bool uncoloured = false; // no colour set: everything in the surface's colour
};

const ChartLayout &portraitChartLayout();
const ChartLayout &landscapeChartLayout();
// The portrait VX200 page's three charts on 100 x 100 page units; the
// spectrum window's page differs only in its captions and colours.
const ChartLayout &vx200PortraitChartLayout(bool spectrumWindow = false);
// The portrait VX200 preview's charts: the printed page's with the title's
// left edge at x 22 and the curves 1 pixel wide.
const ChartLayout &vx200PreviewChartLayout();
// The portrait VX300 preview's charts in the same three boxes: "Radial"
// first, eleven ticks from 0.01 to 0.11, curves as stored 1 pixel wide,
// the title at (22, 71), labels and points of the page's model.
const ChartLayout &vx300PortraitChartLayout();

// The lines of the letter mark of a channel at (0, 0), in twips: R, T, V.
const std::vector<MarkStroke> &chartLetterStrokes(chart::EventChannel channel);
// The letters L, T and V of the landscape VX200 chart in a square of 0.6
// around (0, 0), in page units.
const std::vector<MarkStroke> &vx200LetterStrokes(chart::EventChannel channel);
// The landscape VX200 page's chart on 200 x 100 page units: the box (125,
// 55) to (195, 95) that the page frames, the standard's title at (118,
// 51.5), ticks on all edges, the file's labels and the letter marks of the
// VX200 scan; the spectrum window's page without colours.
const ChartLayout &vx200LandscapeChartLayout(bool spectrumWindow = false);
// The landscape VX300 preview's chart in the same box: framed as a
// rectangle, the standard's title at (150, 53), eleven ticks from 0.01 to
// 0.11, the curve at its stored amplitude + 0.01 two pixels wide, the
// labels and points of the page's model, every channel's point the left and
// bottom sides of a 0.6 square in its colour, two pixels wide.
const ChartLayout &vx300LandscapeChartLayout();

// The title's marks: Mark_Text, or nothing when the analysis window shows a
// filter whose type contains "A-Weighting" (exact case).
QString chartTitleMarks(const ReportModule &module, const QString &Mark_Text);

// The four value labels, top to bottom, each in the six-character field:
// the values their decade lines stand for, so "MM" labels the top decade
// 1000 mm/s ("1000.0" in the field) and acceleration labels name mg with no
// velocity factor (the marks are plotted at mg / 25.6).
std::vector<QString> chartValueLabels(const QString &units, int sampleKind);

// The VX200 labels, top to bottom: K x Vel_Factor, K/10, K/100 and K/1000
// x Vel_Factor with K 254 for a file in "MM" (exact), else 10, in "##0.00"
// right-aligned in six characters.
std::vector<QString> vx200ChartLabels(const QString &File_Units, double Vel_Factor);

// The length in samples of the dominant half cycle of entries 1..count: the
// running maximum of the peaks, the first among equal peaks winning. None
// when no entry has a peak above 0.
std::optional<double> dominantHalfCycle(const common::PointList &points, int count);

// The dominant half-cycle lengths of the radial, transverse and vertical
// channels, whether or not their marks fall inside the chart.
struct DominantHalfCycles {
    std::optional<double> R, T, V;
};

// The chart of the event in memory with the standard FreqPlot, in two steps
// so that a page can draw between the title and the rest.
class StandardsChart {
public:
    StandardsChart(ReportModule &module, double W, double H, const ChartLayout &layout);
    // The same on `doc` in place of Report_Doc (a page drawing on its caller's document).
    StandardsChart(ReportModule &module, print::PageDoc &doc, double W, double H,
                   const ChartLayout &layout);
    ~StandardsChart();
    StandardsChart(const StandardsChart &) = delete;
    StandardsChart &operator=(const StandardsChart &) = delete;

    // The frames, the standard and the title. A standard that is not found,
    // a database that cannot be opened and a BOMTITLES that cannot be read
    // go to the inputs' standardUnreadable (the print driver shows message
    // 1327) and give false: the chart then ends after its frames, unless
    // the layout completes it without a standard.
    bool drawFramesAndTitle(const QString &Mark_Text);
    // Ticks, labels, curves, captions, numbers and marks; only after
    // drawFramesAndTitle returned true.
    DominantHalfCycles drawRest();
    // The marks of `channel` drawn inside the chart by drawRest (0 before it,
    // and for a channel whose points all fall outside the chart).
    int marksDrawn(chart::EventChannel channel) const;
    // The channels' progress steps go to `step` (a page's own, which may let
    // window events run) in place of the progress bar.
    void setProgressStep(std::function<void(double percent)> step);
    // The points of a channel, for a layout whose marks come from the page.
    using MarkPoints = std::function<std::vector<chart::EventPoint>(chart::EventChannel)>;
    void setMarkPoints(MarkPoints points);
    // The four value labels, top to bottom, for a layout whose labels come
    // from the page.
    void setValueLabels(std::vector<QString> labels);
    // The unit the box captions name, with its leading blank (a page's own
    // velocity unit), in place of the event's; before drawFramesAndTitle.
    void setUnitText(QString unit);

private:
    class Drawing;
    std::unique_ptr<Drawing> drawing_;
};

// Both steps at once.
void drawStandardsChart(ReportModule &module, double W, double H, const QString &Mark_Text,
                        const ChartLayout &layout);

} // namespace reports
