#pragma once
// The summary CSV "QLNSummary.CSV" of the marked events, in the browsed
// folder: a heading line, one line per marked event that has one, and the
// closing lines " " and "end of data". Every marked event is read again in
// full. The lines follow the suite's CSV line writer (common/CsvLines.h);
// pattern texts take the user's decimal separator.
//
// Where the file differs from the plain reading of its layout:
//   - the heading's velocity unit comes from the first marked event read,
//     not from whatever event was in memory before the run;
//   - the VX200 heading names the fields its lines hold (its air columns
//     begin "Acoustic"; the two millibar columns have their own headings);
//   - a marked file that cannot be read gets no line and is named to the
//     caller; the file is written whole under a temporary name and renamed,
//     so a failed write leaves an earlier file as it was.

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace printing {

inline constexpr char SummaryCsvName[] = "QLNSummary.CSV";

// The kinds of line, each holding the columns of the kinds before it and its
// own: the calibration pulse's file name, event number, date and time (and
// then the text "Cal Pulse"); the waveform's peaks, frequencies, air,
// triggers, battery, calibration date and serial; the bar graph's end date
// and time.
enum class SummaryLine { CalPulse, Waveform, BarGraph };
// The number of fields of a kind of line, from the one table of columns that
// gives the heading texts and the values.
int summaryFieldCount(SummaryLine line);

// The heading line: the bar-graph line's columns for the VX300/VX400, the
// waveform line's for the VX200; the velocity unit u from the event in
// memory, the air unit "psi" when `units` is "IN", else "kPa".
void writeSummaryHeading(QIODevice &out, bool vx200, const QString &units);

// The line of the event in memory, `fileName` in its first column: the
// waveform line for a "0A" event and every VX200 event, the bar-graph line
// for "0B", the calibration-pulse line for "0D", nothing for any other type.
void Export_Event_Line(QIODevice &out, const QString &fileName, bool vx200);

struct SummaryCsvJob {
    QString folder;        // the browsed folder
    QStringList fileNames; // the marked rows' file names, in grid order
    bool vx200 = false;    // the VX200 column set
    QString units;         // the Units setting
    // Reads Current_File in full into the event in memory; false when the
    // file cannot be read.
    std::function<bool()> readEvent;
};

struct SummaryCsvOutcome {
    QString path;           // the file written (or not)
    QStringList unreadable; // the marked files that got no line, unread
    QString failure;        // why the file could not be written; empty when it was
    bool written() const { return failure.isEmpty(); }
};

// Reads every marked file (Current_File the folder joined with its name,
// Summary_Only "No") and writes the summary CSV. A name that is not one
// plain file name is never joined to the folder: it counts as unreadable.
SummaryCsvOutcome writeSummaryCsv(const SummaryCsvJob &job);

} // namespace printing
