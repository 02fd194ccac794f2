#pragma once
// What a program's summary blocks draw besides the geometry every summary
// shares (rules, headings, channel lines, scales column, charge column,
// table cells). Quillon's blocks are the defaults; the background service
// hands its own (marrowby/pages/WaveBlocks.h): the air items always, one
// mark at the air line, the air value in a pattern of the summary's air
// unit, the VX300 scales whatever the configured model, the calibration
// line always, and a landscape table with its own air rows.

#include "texts/TextNumbers.h"

#include <QString>

#include <array>

namespace reports {

struct SummaryLayout {
    // Both orientations -------------------------------------------------
    // The air items whatever Graphs holds (else "S" first hides them).
    bool airAlways = false;
    // Marks beside the channel lines (portrait R, T, V) and the velocity row
    // (landscape); the portrait air line keeps its mark either way.
    bool channelLegendMarks = true;
    // The model the scales and the gain follow; empty: VXType of the settings.
    QString vxType;
    // The progress bar at 20 after the portrait block.
    bool progressStep = true;

    // Portrait ------------------------------------------------------------
    // The calibration line always, or by the ReportCD switch.
    bool calibrationLineAlways = false;
    // The air line's value: empty for the air conversion of the settings
    // (psimb, Units), else Air_Peak x the summary's air factor in this
    // pattern followed by the summary's air unit.
    QString airValuePattern;
    // An air plot scale past the table (128) halves its last entry, as the
    // trace is drawn; else no air scale line.
    bool airScaleBeyondTable = false;
    // Significant digits of the record duration (7: a single's, so 3.256 s
    // less 256 samples at 1000/s reads 3, not 3.00000004196167); 0: the
    // general form of the difference, up to 15.
    int recordDurationDigits = 0;

    // Landscape -----------------------------------------------------------
    // The displacement and acceleration rows always, or by ReportDA and the
    // page flags.
    bool computedRowsAlways = false;
    QString accelerationPattern = QStringLiteral("0.000");
    // A channel at 0 Hz gets no displacement text (else "0").
    bool noDisplacementAtZeroHz = false;
    // An acceleration record ("MG") shows its peaks in g (mg / 1000) in the
    // acceleration row and no displacement, under text 1459 without a unit.
    bool accelerationRecordsInG = false;
    // The seismic trigger is placed by the width of the unformatted
    // product Vel_Factor x Seismic_Trigger, else of the stored trigger.
    bool triggerPlacedByProduct = false;
    // The air trigger's label: text 1052, or another (the service's 1220).
    int airTriggerLabel = texts::TextAirTrigger;
    // The air column: like the portrait air value (empty: the conversion of
    // the settings), and its rows for pressure, level and frequency.
    QString airCellPattern;
    std::array<double, 3> airRows{0.3735, 0.405, 0.435};
};

} // namespace reports
