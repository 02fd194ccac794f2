#pragma once
// The standards chart as lists of lines, circles and texts, for the screen
// charts: the browser's chart screen, the VX300 and VX200 chart windows and
// the settings window's small chart. Each chart draws in a user scale of
// width 16.4375 units (heights differ per window); the label strips beside
// it draw in twips. The windows read their controls, call these and put the
// lists on their pictures with drawLines, drawCircles and drawTexts.

#include "chart/ChartMapping.h"
#include "chart/EventPoints.h"
#include "chart/LimitCurves.h"

#include "platform/draw/Surface.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace chart {

inline constexpr double ChartScaleWidth = 16.4375;
inline constexpr double BrowserChartHeight = 0.99; // the browser and the VX300 window
inline constexpr double Vx200ChartHeight = 0.9278;
inline constexpr double SettingsChartHeight = 15.4375;
inline constexpr double PointRadius = ChartScaleWidth / 60; // chart units along x: a small ring

// The chart's colours (platform/draw/Color.h).
inline constexpr draw::Color GridGrey = draw::LightGrey;
inline constexpr draw::Color Black = draw::vbBlack;
inline constexpr draw::Color Red = draw::vbRed;
inline constexpr draw::Color Blue = draw::vbBlue;
inline constexpr draw::Color ForestGreen = draw::ForestGreen;

struct ChartLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    draw::Color colour = Black;
    int style = draw::vbSolid;
    bool operator==(const ChartLine &) const = default;
};

struct ChartCircle {
    double x = 0, y = 0, radius = PointRadius;
    draw::Color colour = Black;
};

// A text with its top left corner at (x, y).
struct ChartText {
    double x = 0, y = 0;
    QString text;
    bool operator==(const ChartText &) const = default;
};

// Each line in its colour and style, each circle in its colour, each text at
// its place; the surface keeps the last colour and style.
void drawLines(draw::Surface &s, const std::vector<ChartLine> &lines);
void drawCircles(draw::Surface &s, const std::vector<ChartCircle> &circles);
void drawTexts(draw::Surface &s, const std::vector<ChartText> &texts);

// The grid of a chart W x H: for f = 2..10, 20..100 (tickFrequencies) a
// grey line down the chart and a black tick over its lower 2 %; for
// v = 0.01..0.09, 0.1..0.9, 1..9 (the TickDecades) a grey line across and a
// black tick over its left 2 %. Each grey line
// is followed by its tick. Values are the exact decade multiples.
std::vector<ChartLine> gridLines(double W, double H);

// Where a chart is shown; the label rules differ.
enum class ChartVariant { Browser, Vx300Window, Vx200Window, SettingsPage };

// What the labels depend on.
struct LabelInputs {
    QString units;        // the Units setting, "IN" or "MM"
    int sampleKind = 0;   // 51200: acceleration
    double velFactor = 1; // Vel_Factor of the event
    QString fileUnits;    // File_Units of a VX200 event
};

// The unit text of the frame captions, with its leading blank: " (in/s)",
// " (mm/s)" or " (mg)" (the VX200 window follows Units and has no mg).
QString captionUnit(ChartVariant variant, const LabelInputs &in);

// The four value texts, top (chart value 10) to bottom (0.01), as printed:
// eight characters right-aligned and cut to eight, except on the settings
// page (numbers in their plain form with a leading blank). The user's
// decimal separator.
std::array<QString, 4> valueTexts(ChartVariant variant, const LabelInputs &in);

// The value texts placed on a strip of height Hv.
std::vector<ChartText> valueLabels(ChartVariant variant, const LabelInputs &in, double Hv);

// "1", "10" and "100" placed on a strip of width Wh.
std::vector<ChartText> frequencyLabels(ChartVariant variant, double Wh);

// Curve segments and event points on a chart W x H: values through scale,
// then the mapping; a segment or point without a logarithm is left out.
std::vector<ChartLine> curveLines(const std::vector<CurveSegment> &segments,
                                  const ValueScale &scale, double W, double H, draw::Color colour,
                                  int style = draw::vbSolid);
std::vector<ChartCircle> pointCircles(const std::vector<EventPoint> &points,
                                      const ValueScale &scale, double W, double H,
                                      draw::Color colour);

// The standard to chart and every table of its database.
struct StandardCurves {
    StandardLookup lookup;
    std::vector<TableRows> tables;
};
// The standard to chart by key (FreqPlot), or in lookup the reason it could
// not be read (the key missing, BOMTITLES unreadable, no database); screen
// and page read it so. path empty: the program folder's database.
// How the database is opened: as the program that owns it (a missing file
// or table is made), or read-only (nothing is created or written; a missing
// file is a missing database).
enum class StandardsAccess { Owner, ReadOnly };
StandardCurves readStandardCurves(const QString &key, const QString &path = QString(),
                                  StandardsAccess access = StandardsAccess::Owner,
                                  const std::function<void()> &afterRecord = {});
// By index (the settings page): found only when a BOMTITLES row has it; the
// tables are read either way.
StandardCurves readStandardCurvesByIndex(int index, const QString &path = QString());

// The ordinary polyline of the standard in every point table, one after another.
std::vector<CurveSegment> ordinaryCurves(const std::vector<TableRows> &tables, int bomdex);

// The style cycle of the building classes (screenClassOfTable, in
// chart/ChartRules.h): the n-th table definition walked (0-based) draws solid
// red, then dashed blue, then dotted black from the third on.
struct ClassStyle {
    int style = draw::vbSolid;
    draw::Color colour = Red;
};
ClassStyle classStyleOfTable(std::size_t n);

// The class walk of every table, each point table's lines in its style.
std::vector<ChartLine> classCurveLines(const std::vector<TableCurve> &curves,
                                       const ValueScale &scale, double W, double H);

// The caption under the title of the building-class standard.
QString classCaption(const QString &title);

// The legend of the classes (buildingClasses), in twips of its box.
std::vector<ChartLine> classLegendLines();
std::vector<ChartText> classLegendTexts();

// Drawing on the pictures: each reads the picture's scale just before it draws.

// The grid in solid lines; the pen is black afterwards.
void drawGrid(draw::Surface &chart);
// The value texts on a strip (its height) and the frequency numbers (its width).
void drawValueLabels(draw::Surface &strip, ChartVariant variant, const LabelInputs &in);
void drawFrequencyLabels(draw::Surface &strip, ChartVariant variant);
// Segments in one colour and style on a chart; the pen keeps them.
void drawSegments(draw::Surface &chart, const std::vector<CurveSegment> &segments,
                  const ValueScale &scale, draw::Color colour, int style = draw::vbSolid);

// The channels as the charts plot them, in scan order: the pen colour and
// the browser's progress value after the channel.
struct ChannelPlot {
    EventChannel channel;
    draw::Color colour;
    int progressAfter;
};
inline constexpr std::array<ChannelPlot, 3> ChannelPlots = {
    {{EventChannel::R, Blue, 50}, {EventChannel::T, Red, 80}, {EventChannel::V, ForestGreen, 100}}};

// Points in the channel's colour; the pen keeps it.
void drawPoints(draw::Surface &chart, const std::vector<EventPoint> &points,
                const ValueScale &scale, draw::Color colour);

// The standard named by key for a chart; when no BOMTITLES row has it,
// message 1327 in an OK box titled title (empty: the program's title) and none.
std::optional<StandardCurves> chosenStandard(const QString &key, const QString &title = QString());

// The charts of one drawing in scan order: radial, transverse, vertical.
using ScanSurfaces = std::array<draw::Surface *, 3>;

enum class CurveRule {
    Ordinary, // every segment red and solid
    Classes,  // the class walk, each table in its style; solid again afterwards
};

// The chosen standard's curves on every chart (chosenStandard, then the
// rule's lines); the standard drawn, none after message 1327.
std::optional<Standard> drawStandardCurves(const ScanSurfaces &charts, const QString &key,
                                           CurveRule rule, const ValueScale &scale,
                                           const QString &messageTitle = QString());

// Each channel's points on its chart in its colour (ChannelPlots order);
// progress, when given, gets the channel's progress value after it.
void drawChannelPoints(const ScanSurfaces &charts, const ValueScale &scale,
                       const std::function<void(int)> &progress = {});

} // namespace chart
