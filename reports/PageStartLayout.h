#pragma once
// What a program's page start draws besides the header every report shares
// (title and frame, telephone, details, notes, event line, the landscape
// rules and channel tables). Quillon's page start is the default; the
// background service hands its own (marrowby/pages/PageStarts.h): one
// "Created by" line in place of the program lines, no progress window, no
// filter rule, and landscape tables that never change with the event.

#include <QString>

namespace reports {

struct PageStartLayout {
    // Empty: the program's version and description lines at the top left.
    // Otherwise this one line at (0.01 W, 0.023 H) in their place.
    QString createdByLine;
    // The maker's line at the top right, as fractions of H.
    double portraitMakerY = 0.01;
    double landscapeMakerY = 0.01;
    // The file line (text 1041) for FilePath other than "NN": the full path
    // always, or only for "YY" (else the name without the browsed folder).
    bool fileLineFullPath = false;
    bool landscapeFileLine = true;
    // The progress window: shown with its label on every page, the bar at 0
    // on every page start and at 10 after the portrait header. Without it,
    // only the landscape page start sets the bar (to 0).
    bool progressWindow = true;
    // The filter rule after the header (Peak_Max and the seismic plot scale
    // from the analysis window's filtered boxes).
    bool filterRule = true;
    // The portrait page start sets the whole preview window (icon, status
    // bar, caption, mail button), not only its state and zoom.
    bool portraitPreviewWindow = true;
    // Landscape tables as the event decides (the seismic table shifted right
    // on a bar page without air, the air table only with air, the A-weighting
    // labels, the calibration line by the ReportCD switch), or fixed: both
    // tables, the air unit rows at 0.348 / 0.375 / 0.405 H, and the
    // calibration line always.
    bool fixedLandscapeTables = false;
};

// What a program's bar-graph pages draw besides the shared bar engine.
// Quillon's is the default; the background service hands its own.
struct BarPageLayout {
    // Graphs(3) "S" draws the seismic bars and the vector-sum line in red.
    bool redWithGraphsFlag = true;
    // The air graph's level labels from the converter's full scale (in
    // millibar with psimb), or the fixed "148" and "92".
    bool fixedAirLabels = false;
    // The bar-count line with Bar_Count as recorded (-1 when no interval
    // block was found), not clamped to the arrays.
    bool recordedBarCount = false;
    // The air pressure by the program's air units (psimb, the settings'
    // Units), or by the velocity factor: psi for 1, else kPa, "#.#####"
    // (landscape) and "##.#####" (portrait summary).
    bool pressureByVelocityFactor = false;
    // Landscape: the heading (text 1084) with its rule and the end-time line
    // above the tables.
    bool landscapeHeading = true;
    // Landscape: the chart letters "S" and "A" centred as they stand rather
    // than measured in brackets.
    bool plainChartLetters = false;
    // Landscape: the air cells from the top row in the order frequency, dB,
    // pressure, time, with the fixed English "Time" label always; else
    // pressure, dB, frequency, time with text 1044 beside the air values.
    bool airCellsFrequencyFirst = false;
    // Portrait summary: the end-time line at 0.077 H with the graph and
    // calibration lines after it at the current text position, the
    // calibration always; else at 0.075, 0.095 and (ReportCD) 0.115 H.
    bool flowingInstrumentLines = false;
    // The time axis' nine marks at k L / 8, rather than by adding eighths,
    // which a rounding may stop before the mark at the axis' end.
    bool ticksByMultiples = false;
    // Portrait: the air labels drawn lower (left) first, then upper (right).
    bool portraitLowerAirLabelFirst = false;
};

} // namespace reports
