#pragma once
// The texts the VX300/VX400 previews share (portrait and landscape,
// waveform and bar graph): the page's unit texts and model, and the
// formatters of its details, event line, charge and distance, peaks, scales,
// gain and span. Each page lays them out as its own TextRows tables.

#include "reports/TraceEngine.h"
#include "reports/scaled/PreviewTexts.h"
#include "reports/scaled/ScaledPage.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx300Model.h"

#include "common/SettingsCache.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace reports {

struct Vx300Page {
    Vx300Page(ScaledPage &page);

    ScaledPage &page;
    const PageEvent &event;
    PreviewUnits units;
    Vx300Model model;

    QString caption(int number) const { return page.module().inputs().caption(number); }
    QString labelled(int number, const QString &value) const;
    const common::SettingsCache &settings() const { return *page.module().inputs().settings; }
    double velFactor() const { return event.units().Vel_Factor; }
    bool inches() const { return velFactor() == 1; }

    // Bar graphs show the air: the second character of Graphs is "S".
    bool airShown() const;
    // The vector-sum line: Print_VS "Y".
    bool vectorSumShown() const;

    // Details_Text split at CR LF; none for an empty text.
    QStringList detailLines() const;
    // Lines 3 to 5 joined without a separator.
    QString notes() const;
    // Text 1091 ": " and Customer Phone.
    QString telephone() const;
    // The event line with the date as stored.
    QString eventLine() const;

    // Text 1129 ": " and the charge in lb or kg (Vel_Factor), "0.0#"; ": N" for 0.
    QString weight() const;
    // Text 1188 ": " and the distance in ft or m (Vel_Factor), "0.0#";
    // text 1188 and `notGiven` for 0.
    QString distance(const QString &notGiven) const;
    // Text 1189 ": " and the scaled distance by Units, "0.0#": 0 without a
    // charge, "N/A" for a negative one.
    QString scaledDistance() const;

    // Vel_Factor x a stored velocity in "0.00".
    QString velocity(double stored) const;
    // "<channel>: <velocity><unit> @ <Hz> Hz".
    QString peakLine(int label, double peak, double hz) const;
    // "Air: <dB> dBL @ <Hz>Hz / <pressure><unit>".
    QString airPeakLine() const;
    // The air peak in the air unit, "##.#####" (the waveform page's "#.#####"
    // gives the same text).
    QString airPeak() const;
    // Text 1061 ": " Vel_Factor x Vector_Sum in `pattern`, " " and the unit.
    QString vectorSum(const QString &pattern) const;
    // Text 1310 ": " Gain_Setting / 2.
    QString gain() const;

    // Text 1218 ": " the seismic scale in "0.0#" (left out when it has
    // none), the unit, "/" and text 1225.
    QString seismicScale() const;
    // Text 1219 ": " the air scale in "#.#####", the unit, "/" and text
    // 1225; empty for a scale outside the table.
    QString airScale() const;

    // The four channels' traces of the first n samples in the page's
    // colours on the 12- or 16-bit count range, with no vector sum.
    TraceInput traceInput(int n) const;

    // Hours from the start to the end of a bar-graph record in "00.00";
    // "N/A" when a stamp does not read.
    QString spanHours() const;
};

// The value of the model in a pattern, or nothing when it has none.
QString modelValue(const std::optional<double> &v, const QString &pattern);

// A row on the line after the row before, at x.
TextRow nextLineAt(double x, const PageFont &font, const QString &text);

// The portrait pages' details: Company, Location and Operator at 12 pt bold,
// Notes and the two lines after it at 9 pt bold, each at x 2 from y 7 down.
std::vector<TextRow> portraitDetailRows(const Vx300Page &p);

// The landscape pages' details: Company at (2, 7) and Location at (2, 12.2)
// in 13 pt bold italic, Operator at (107, 12.5) in 10 pt; the Notes line at
// (2, 16) in 10 pt when there is an Operator line, else 13 pt.
std::vector<TextRow> landscapeDetailRows(const Vx300Page &p);
// The size the landscape details leave: 10 with an Operator line, else 13.
double landscapeDetailSize(const Vx300Page &p);

} // namespace reports
