#pragma once
// The texts of the VX200 pages' information, peak and scale blocks, built
// from the event, the settings and the user's text table. The pages lay
// them out as their own TextRows tables: the portrait page, the landscape
// page and the previews share these rules and differ only in their rows.
//
// Every value that cannot be computed prints "N/A" (computedNumber), and a
// missing details piece gives no text, so its row is not drawn.

#include "reports/scaled/ScaledPage.h"

#include <QString>
#include <QStringList>

namespace reports {

// The details pieces of Details_Text, split at every CR: empty pieces
// count, a text ending with CR has an empty last piece, an empty text none.
QStringList detailsPieces(const QString &detailsText);

struct Vx200InfoTexts {
    QString telephone; // 1091 ": " Customer Phone
    // 1366 "Customer", 1137 "Location" (untrimmed), 1138 "Operator",
    // 1090 "Company", 1139 "Notes" (trimmed); empty for a missing piece.
    QString details[5];
    QString eventLine; // date 1216 time " " 1042 " " number
    QString graph, lastCalibration, sampleRate, recordDuration;
};

struct Vx200PeakTexts {
    QString longitudinal, transverse, vertical, air;
};

struct Vx200ScaleTexts {
    QString airScale; // empty for an Air_Plot_Scale outside the six values
    QString seismicScale, airTrigger, seismicTrigger;
    QString charge, distance, scaledDistance;
};

Vx200InfoTexts vx200InfoTexts(const ReportModule &module);
// The spectrum-window variant takes Air_Peak in full precision.
Vx200PeakTexts vx200PeakTexts(const ReportModule &module, PageVariant variant);
// The spectrum-window variant prints its air scale with a blank and its
// seismic scale without the file's factor and gain.
Vx200ScaleTexts vx200ScaleTexts(const ReportModule &module, const PageValues &values,
                                const ScaledPageOptions &options);

// 1085 " / " 1086 " " 1019; the spectrum-window variant joins with blanks.
QString vx200WaveformTitle(const ReportModule &module, PageVariant variant);

} // namespace reports
