#pragma once
// The service's three CSV files, written from the background event record
// (Event_Record) by the suite's CSV line writer (common/CsvLines.h):
//   - the location's summary "WWW/QLNSummary.CSV", one row per event file,
//     rebuilt whole on every sweep of the folder;
//   - the waveform CSV of a new waveform or calibration event, every sample
//     of its four channels with the frequency at each half-cycle peak;
//   - the bar-graph CSV of a new bar-graph event, one row per interval.
// Texts by number come from the one text table: French or Italian when the
// user's locale is, English otherwise (serviceText). Every file is written
// under a temporary name and renamed into place; a file that cannot be
// written is reported by the result, leaves the file that was there whole,
// and throws nothing. The writers show and log nothing.

#include "marrowby/ServiceText.h"

#include "common/CsvLines.h"
#include "platform/fs/Files.h"

#include <QString>

namespace marrowby {

// The summary CSV of one location folder, open from the start of the
// folder's pass to its commit or abandon. Rows are held until the commit.
class SummaryCsv {
public:
    // Starts the folder's summary, dropping one that was never committed;
    // Summary_File names it until the commit or abandon.
    void open(const QString &locationFolder);
    bool isOpen() const { return open_; }
    // The header line when kind is 1 (unit labels from the event in memory),
    // then the row of the event in memory for Stored_File.
    void writeLine(int kind);
    // The row of the event in memory, path in column 1 and Stored_PDFName in
    // column 22; none for a type other than "0A", "0B" or "0D" (an unread file).
    void writeRow(const QString &path);
    // The two closing lines: " " and text 1438.
    void close();
    // Puts the file in place (replacing the previous one) and ends the
    // summary; false when it was not written, the previous file left whole.
    // With a batch, the file is staged in it and in place at its commit.
    [[nodiscard]] bool commit(platform::fs::FileBatch *batch = nullptr);
    // Ends the summary and leaves the previous file as it was.
    void abandon();
    // "WWW/QLNSummary.CSV" of the folder.
    static QString pathFor(const QString &locationFolder);

private:
    void writeHeader();
    common::CsvLines lines_;
    bool open_ = false;
};

// The summary the sweep holds open.
extern SummaryCsv Summary_Csv;

// Summary_Csv.writeLine(kind) and Summary_Csv.writeRow(path).
void Write_Summary_Line(int kind);
void Write_Summary_Row(const QString &path);

// The waveform CSV of the event in memory ("0A" or "0D") at path: the head
// lines (the seismic trigger only when the type is not "0D"), the two
// column lines and Write_Wave_Samples's rows. False when not written.
// With a batch, the file is staged in it and in place at its commit.
[[nodiscard]] bool Write_Waveform_CSV(const QString &path,
                                      platform::fs::FileBatch *batch = nullptr);
// One row per sample 1..Sample_Rate x Record_Time: time, the four channels
// in display units with their sign inverted, and each channel's frequency
// text at its half-cycle peaks (common::csvHalfCycles).
void Write_Wave_Samples(common::CsvLines &out);

// The bar-graph CSV of the event in memory ("0B") at path: the 23 head
// lines and one row per interval. False when not written.
[[nodiscard]] bool Write_Bar_CSV(const QString &path, platform::fs::FileBatch *batch = nullptr);

// The name of an event's waveform or bar-graph CSV in the "Waveform"
// folder: the file name without its last four characters, upper-cased, and
// ".CSV" ("Quarry12.vxz" gives "QUARRY12.CSV").
QString eventCsvName(const QString &eventFileName);

} // namespace marrowby
