#pragma once
// The bar chart of a bar-graph event ("0B"): which intervals become rows,
// the value of each row, where a row lies along the time axis and how long
// its bar is, the time labels at both ends of the axis and the scale labels.
// The rules are one engine for both report orientations; what differs is the
// geometry (BarGeometry): the portrait page lays the time axis down the page
// with horizontal bars, the landscape page along it with vertical bars.
//
// Sound forms where the recorded data gives no rule:
// - The zoom bounds are read through their leading number and clamped to
//   0..Bar_Count (a zoom from 0 keeps its row spacing, the first row drawn
//   is interval 1), so no row reads outside the arrays.
// - A range whose row spacing is undefined (Bars_Shown 0: equal or reversed
//   bounds, Bar_Count 0) draws no rows; a scale that would divide by zero is
//   not printed, and no bar is drawn when ADC_Counts is 0.
// - Block maxima stop at the end of the channel arrays.
// - Zoomed time labels are Event_Time plus the offset in 64-bit seconds,
//   modulo 24 hours, written "hh:mm:ss" like Event_Time.
// - A zoomed interval with a negative count draws no bar, like a block
//   maximum of the whole event, which starts at 0.

#include "common/EventRecord.h"
#include "reports/ReportModule.h"

#include <QString>

#include <optional>
#include <vector>

namespace reports {

// Rows of the whole event: at most about this many.
inline constexpr int MostBarRows = 175;

// The intervals a chart shows.
struct BarRange {
    int First_Bar = 1;
    int Last_Bar = 0;
    int Bars_Shown = 0; // divisor of the row spacing; 0: no row can be placed
    int Bar_Step = 1;   // intervals per row
    bool zoomed = false;
};

// Bar_Count \ 175 + 1.
int barStep(int Bar_Count);
// Every interval, in blocks of barStep(Bar_Count).
BarRange wholeEventBars(int Bar_Count);
// The analysis window's zoom range, interval numbers as the window's boxes
// hold them, one row per interval.
BarRange zoomedBars(const QString &ZoomLPrint, const QString &ZoomRPrint, int Bar_Count);
// The "shown" number of the bar count line: Bars_Shown \ Bar_Step.
int shownRows(const BarRange &range);
// The row starts i = First_Bar, First_Bar + Bar_Step, ... up to Last_Bar.
std::vector<int> rowStarts(const BarRange &range);

// The seismic and air value of the row starting at interval i: the largest
// of 0 and the block i .. i + Bar_Step - 1 of the whole event, or the zoomed
// interval's own counts, never below 0.
struct BarValues {
    int seismic = 0;
    int air = 0;
};
BarValues rowValues(const BarRange &range, int i, const PageEvent &event = quillonPageEvent());

// Progress after the row starting at i, in percent; none for a range of a
// single interval.
std::optional<double> rowProgress(const BarRange &range, int i);

// Positions of the ticks along an axis of this length: 0, L/8, 2L/8, ... by
// repeated addition, as long as the sum does not exceed L (a rounding may
// lose the mark at L), or `byMultiples` the nine marks k L / 8 for k = 0..8.
// Odd positions (counted from 1) carry the long ticks.
std::vector<double> tickPositions(double axisLength, bool byMultiples = false);

// Geometry ------------------------------------------------------------------

// Where the bars lie, as fractions of the usable size. "Along" is the time
// axis (H when the time runs down the page, W when it runs across), "across"
// the other one.
struct BarGeometry {
    bool timeDown = true;  // true: time runs down the page, the bars are horizontal
    double axisStart = 0;  // where the time axis starts (along)
    double axisLength = 0; // its length (along)
    double barFrom = 0;    // a row's bar lies from barFrom + offset to barTo + offset (along)
    double barTo = 0;
    struct Half {
        double base = 0;  // where the bars start (across)
        double span = 0;  // length of a full-scale bar (across, signed)
        double limit = 0; // longer bars are cut here (across)
        int flag = 2;     // DrawLine flag: 2 filled, 1 outline
        // The count of a full-scale bar at magnification 1; 0: ADC_Counts / 2.
        double fullScaleCount = 0;
    };
    Half seismic, air;
};

// The portrait page: time down the page from 0.3128 H over 0.665 H, bars
// 0.0022 H high, seismic filled from 0.01 W, air outlined from 0.51 W, each
// at most 0.48 W long.
inline constexpr BarGeometry PortraitBars{
    true, 0.3128, 0.665, 0.3128, 0.315, {0.01, 0.48, 0.49, 2}, {0.51, 0.48, 0.99, 1}};

// The landscape page: time across the page from 0.03 W over 0.93 W, bars
// 0.002 W wide, both filled, standing on 0.75 H (seismic) and 0.95 H (air)
// and reaching up at most 0.2 H.
inline constexpr BarGeometry LandscapeBars{
    false, 0.03, 0.93, 0.03, 0.032, {0.75, -0.2, 0.55, 2}, {0.95, -0.2, 0.75, 2}};

// The on-screen previews of a VX300 bar-graph event, at fractions of the
// picture (100 x 100 and 200 x 100 page units). Portrait: time down from
// y 30 over 67, bars 0.1 high, seismic from x 1 and air from x 51, each 48
// long at full scale and cut at 49 and 99. Landscape: time across from x 5
// over 177, bars 0.2 wide standing on y 75 (seismic) and 95 (air), 20 high
// at full scale and cut at 55 and 75. A seismic bar's full scale is
// ADC_Counts / 2, an air bar's 2048 counts.
inline constexpr BarGeometry PreviewPortraitBars{
    true, 0.30, 0.67, 0.30, 0.301, {0.01, 0.48, 0.49, 2}, {0.51, 0.48, 0.99, 2, 2048}};
inline constexpr BarGeometry PreviewLandscapeBars{
    false, 0.025, 0.885, 0.025, 0.026, {0.75, -0.2, 0.55, 2}, {0.95, -0.2, 0.75, 2, 2048}};

// A bar's rectangle in document units.
struct BarRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Offset of the row starting at i along the time axis, in document units:
// (axis length / Bars_Shown) x (i - First_Bar + 1). None when Bars_Shown is 0.
std::optional<double> rowOffset(const BarGeometry &g, const BarRange &range, double W, double H,
                                int i);
// The bar of `count` converter counts in one half, at the given row offset;
// count / full x span x plotScale long (full: the half's fullScaleCount, or
// ADC_Counts / 2), cut at the half's limit and never reaching back past its
// base. None when the full-scale count is not above 0.
std::optional<BarRect> barRect(const BarGeometry &g, const BarGeometry::Half &half, double W,
                               double H, double offset, int count, int ADC_Counts,
                               double plotScale);

// Labels ----------------------------------------------------------------------

// The velocity of a full-scale seismic bar: Vel_Factor x Sample_Kind /
// Gain_Setting / 100 / Seismic_Plot_Scale; none when a divisor is 0.
std::optional<double> seismicFullScale(const common::EventHeader &h, double Vel_Factor);
// Its label, "###.#0"; empty when none.
QString seismicFullScaleLabel(const common::EventHeader &h, double Vel_Factor);

// The air half's labels: the full-scale level in dB ("###", 136 for
// Air_Plot_Scale 1) and the lower level 92; in millibar ("#.##") when
// `inMillibar` (the psimb switch). Empty when the scale is undefined.
struct AirScaleLabels {
    QString upper;
    QString lower;
};
AirScaleLabels airScaleLabels(const common::EventHeader &h, bool inMillibar);

// The time of day `seconds` after the "hh:mm:ss" time `start`, modulo 24
// hours, as "hh:mm:ss". A whole offset is added as it is; a fraction is
// rounded with the seconds field it joins (half to even).
QString timeOfDayAfter(const QString &start, double seconds);

// The texts at the two ends of the time axis: Event_Time and End_Time for
// the whole event; for a zoom, Event_Time plus First_Bar and Last_Bar
// interval lengths (the record's seconds / Bar_Count), empty when the
// interval length is undefined.
struct TimeLabels {
    QString start;
    QString end;
};
TimeLabels barTimeLabels(const BarRange &range, const common::EventHeader &h);

// "(min)" when the summary interval is a whole multiple of 5, else "(hr)".
QString summaryIntervalUnit(double interval);

// "Bar Samples total/shown: <Bar_Count>/<shown rows>" (text 1062); with the
// layout's recorded count, the event's Bar_Count and Bar_Count \ its group
// size.
QString barCountLine(const ReportModule &module, const BarRange &range, int Bar_Count);

// The air graph's level labels as the layout wants them.
AirScaleLabels chartAirLabels(const ReportModule &module);
// The seismic bars (and the vector-sum line) are red: Graphs(3) "S", where
// the layout lets it colour them.
bool redBarsShown(const ReportModule &module);

// The range the analysis window asks for: its zoom when ZoomPrint is ticked,
// else the whole event. Bar_Count is clamped to the channel arrays.
BarRange requestedBars(const ReportModule &module);

// The summary's derived values ------------------------------------------------

// Peak displacement in display units (in or mm): the square root of the sum
// over R, T, V of (P x Vel_Factor / (2 pi F))^2, a channel without frequency
// adding nothing.
double peakDisplacement(const common::EventPeaks &p, double Vel_Factor);
// Peak acceleration in g: the largest over R, T, V of 2 pi F P / g with g =
// common::GravityInPerS2 (stored peaks are in/s); a channel without a positive peak
// gives 0.
double peakAccelerationG(const common::EventPeaks &p);

// Drawing ---------------------------------------------------------------------

// The bars of the range in a geometry: the seismic bar filled in red when
// `redBars`, else black, and the air bar in black when `airShown`; the
// progress bar after each row.
void drawBarRows(ReportModule &module, double W, double H, const BarGeometry &g,
                 const BarRange &range, bool airShown, bool redBars);
// The same on `doc`, the progress bar left alone when not `progress`.
void drawBarRows(ReportModule &module, print::PageDoc &doc, double W, double H,
                 const BarGeometry &g, const BarRange &range, bool airShown, bool redBars,
                 bool progress);

// The portrait chart below the summary band (0.28 H to 0.99 H) and its bar
// count line in the band: frame, titles, scale and time labels, ticks and
// bars, on module.Report_Doc() at the usable size W x H.
void drawPortraitBarChart(ReportModule &module, double W, double H);

} // namespace reports
