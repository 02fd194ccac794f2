#pragma once
// ZoomState: the analysis window's zoom levels as a value.
//
// Row 0 is the whole record (samples, or bar records of a bar-graph event);
// rows 1 to 5 are the windows dragged out, each inside the one shown when it
// was dragged. The window keeps the table in common::Zoom_Table and
// common::Zoom_Level, where the report pages and the other analysis windows
// read it: load() and store() copy between the two.
//
// Also here: what a release of the drag means, the view bounds of a level,
// the zoomed time axis and the clock of a bar-graph zoom.

#include <QString>

#include <optional>

namespace analysis {

inline constexpr int DeepestZoomLevel = 5;

// First and last whole sample drawn for a level.
struct ViewBounds {
    double first = 0, last = 0;
    // Samples between the two, the divisor of the zoomed x mapping.
    double span() const { return last > first ? last - first : first - last; }
};

class ZoomState {
public:
    // The shared table and level.
    static ZoomState load();
    void store() const;

    // Every row erased, row 0 the whole record (1, wholeLast), level 0.
    void clear(double wholeLast);

    // A drag from dragStartX to x on a picture `width` wide: the stretch of
    // the level on screen between the two becomes the next level, rows deeper
    // than the one on screen are dropped first. Bounds are kept in single
    // precision. Refused (false, nothing changed) when x equals the start,
    // at the deepest level, on a picture of no width, and when the stretch
    // would hold fewer than two whole samples.
    bool zoomFromDrag(double x, double dragStartX, double width);

    // ZoomLeft / ZoomRight: one level up or down, wrapping from 0 to 5 and
    // from 5 to 0; only onto a row whose first sample is set. False when
    // nothing changed.
    bool stepLeft();
    bool stepRight();

    int level() const { return level_; }
    double first(int row) const { return table_[row][0]; }
    double last(int row) const { return table_[row][1]; }

    // The level's bounds rounded to whole samples ("#####"), the first raised to 1.
    ViewBounds view() const;
    // The same of any row.
    ViewBounds viewOf(int row) const;

private:
    // Bounds in single precision, as the drag keeps them (whole records up
    // to 920000 are exact).
    float table_[DeepestZoomLevel + 1][2] = {};
    int level_ = 0;
    bool stepTo(int row);
};

// The last sample (bar record) of the whole record of the event in memory,
// row 0's right bound: Sample_Rate x Record_Time, or Bar_Count for a bar graph.
double wholeRecordLast();

// ZoomLPrint and ZoomRPrint: a bound as the report pages read it, the plain
// decimal text of up to 15 significant digits.
QString zoomPrintText(double bound);

// ZoomLNum and ZoomRNum.
QString zoomLevelsAbove(int level);
QString zoomLevelsBelow(int level);

// ---- the zoomed waveform -------------------------------------------------

// The share of the record a level shows, and where it starts.
struct ZoomedAxis {
    ViewBounds view;
    double samples = 0;    // Sample_Count + Extra_Samples
    double recordTime = 0; // seconds
    double pre = 0;        // seconds before the trigger
    double shownShare() const { return (view.span() + 1) / samples; }
    double startShare() const { return view.first / samples; }
    // x of sample s on a picture `width` wide.
    double x(double s, double width) const { return (s - view.first) / view.span() * width; }
    // Seconds from the trigger at the axis tick of second t (0 .. recordTime).
    double tickSeconds(double t) const
    {
        return recordTime * startShare() + t * shownShare() - pre;
    }
};

// The axis of the event in memory at these bounds; empty when the event
// gives no usable record (no samples, no rate) or the bounds are one sample.
std::optional<ZoomedAxis> zoomedAxis(const ViewBounds &view);

// ZoomPercent: "###.##%" of the shown share, with the user's separator.
QString zoomPercentText(double share);
// The label of an axis tick: "  " and "##.00" seconds.
QString zoomTickLabel(double seconds);

// ---- the clock of a bar-graph event --------------------------------------

struct BarClock {
    QString text;          // "hh:mm:ss", days carried dropped
    long long seconds = 0; // from the start of the event's day, days kept
};

// The time of day `elapsed` seconds after the event's start time
// ("hh:mm:ss"): whole 30000-second blocks add 500 minutes each, the rest is
// added as seconds, and minutes and seconds carry. Empty for a span far
// beyond any record.
BarClock barClock(const QString &eventTime, double elapsed);

// Seconds per bar record of the event in memory: the record's whole-second
// span over Bar_Count; empty without records or readable stamps.
std::optional<double> secondsPerBar();

// ---- the release of a drag ------------------------------------------------

enum class ReleaseAction {
    None,        // ZoomClear is red: nothing is redrawn
    Zoomed,      // a new level was stored: ZoomClear yellow, draw the zoom
    RedrawZoom,  // a click (or too short a drag) while zoomed
    RedrawWhole, // the same at level 0
};

struct ReleaseOutcome {
    bool setAnalysisZoomed = false; // true: Analysis_Zoomed becomes true; false: it stays
    ReleaseAction action = ReleaseAction::None;
    double x = 0; // the release x, kept within 1 .. width
};

// A left- or middle-button release at x on a picture `width` wide: more
// than a tenth of the width from the press (strictly) below the deepest
// level zooms through `zoom`.
ReleaseOutcome releaseDrag(ZoomState &zoom, double x, double dragStartX, double width,
                           bool filterModeShown, bool zoomClearRed);

// A press starts a drag only below the deepest level.
inline bool pressStartsDrag(int level)
{
    return level < DeepestZoomLevel;
}

} // namespace analysis
