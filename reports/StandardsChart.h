#pragma once
// The standards chart engine of the report pages: frames, title, axes,
// labels, the chosen standard's limit curves (ordinary polyline, or the
// classes of the Indian standard with their legend) and the event's largest
// half cycles as marks, drawn on a PageDoc at fractions of the usable width
// W and height H. A ChartLayout holds everything that differs between
// pages; the portrait page's three boxes are portraitChartLayout().

#include "reports/ReportModule.h"

#include "platform/draw/Color.h"
#include "quillon/chart/EventPoints.h"

#include <QString>

#include <vector>

namespace reports {

// Which colour of Get_Print_Colors a box's marks take.
enum class PrintColour { First, Second, Third };

struct ChartBox {
    double left = 0;      // fraction of W
    int titleText = 0;    // channel word (language table)
    chart::EventChannel channel = chart::EventChannel::R;
    PrintColour markColour = PrintColour::First;
    double progressAfterMarks = 0;  // pb once the box's marks are drawn
};

// One class of the Indian standard: the legend text and the stroke that
// the class cycle draws when it switches to the class.
struct ChartClass {
    int drawStyle = 0;  // the style the cycle switches to
    draw::Color colour = 0;
    QString legend;
    double legendX = 0, legendY = 0;                 // fractions
    double strokeX1 = 0, strokeX2 = 0, strokeY = 0;  // fractions
};

enum class MarkKind { Circle };  // DrawMark

struct ChartLayout {
    // Boxes in drawing order; marks are drawn in the scan order of their
    // channels (radial, transverse, vertical).
    std::vector<ChartBox> boxes;
    double boxWidth = 0;                // fraction of W
    double top = 0, bottom = 0;         // fractions of H
    double titleCx = 0, titleY = 0;
    double titleFontSize = 12;
    double channelTitleY = 0;
    double channelTitleFontSize = 10;
    double frequencyCaptionY = 0;       // "Frequency (Hz)", ordinary standards only
    double frequencyTickHeight = 0;     // fraction of H, up from the bottom edge
    double valueTickWidth = 0;          // fraction of W, in from the left edge
    double labelOffsetX = 0;            // labels at left - this
    double bottomLabelY = 0;            // the lowest value label
    double numbersY = 0;                // "1", "10", "100"
    double hundredOffsetX = 0;          // "100" at left + this
    int curveClassWidth = 1;            // DrawWidth of the Indian classes
    std::vector<ChartClass> classes;    // the class cycle: 0 -> classes[0] ...
    MarkKind markKind = MarkKind::Circle;
    double markSize = 20;
    int markWidth = 2;
};

const ChartLayout &portraitChartLayout();

// The title's marks: Mark_Text, or nothing when the analysis window shows a
// filter whose type contains "A-Weighting" (exact case).
QString chartTitleMarks(const ReportModule &module, const QString &Mark_Text);

// The four value labels, top to bottom, each in the six-character field:
// the values their decade lines stand for, so "MM" labels the top decade
// 1000 mm/s ("1000.0" in the field) and acceleration labels name mg with no
// velocity factor (the marks are plotted at mg / 25.6).
std::vector<QString> chartValueLabels(const QString &units, int sampleKind);

// Draws the chart of the event in memory with the standard FreqPlot. A
// standard that is not found, a database that cannot be opened and a
// BOMTITLES that cannot be read give message 1327: the chart then ends
// after its frames.
void drawStandardsChart(ReportModule &module, double W, double H, const QString &Mark_Text,
                        const ChartLayout &layout);

}  // namespace reports
