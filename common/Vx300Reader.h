#pragma once
// Reader of VX300 and VX400 event files (.VXH, .VXC, .VXZ, .VX4) into the
// event in memory, through the library's flat image held in memory. The summary,
// frames and bar-graph blocks come from the one decode both programs share
// (common/Vx300Decode.h); this reader maps them into the event data.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace common {

// Result of a read that found the summary.
constexpr int ReadOk = 0;
// Result when no summary could be read (the event stays cleared).
constexpr int ReadNoSummary = 100;

// Reads Current_File into the event in memory, after Clear_Event_Data. With
// Summary_Only "Yes" only header, summary and peaks are read; otherwise the
// sample, calibration and bar arrays too. A name ending in "VX4" goes to
// Read_VX400_Event. Every file is converted by the library into its flat
// image in memory; a read writes no file. For a .VXH file
// Receive_Buffer holds the file's hexadecimal text; for the others the
// hexadecimal text of the 734 bytes of header and summary.
// Returns ReadOk, or ReadNoSummary when the file cannot be read.
int Read_VX300_Event();

// The same for a .VX4 file; also fills the combined-recording fields.
int Read_VX400_Event();

// Result code of the library call of the last read (0 when it succeeded or
// was not made).
int lastLibraryResult();

// Path of the flat temporary file of the main program's download conversion.
QString flatTempPath();

// Called at the start of every read with false, and by the VX400 reader
// with true for a combined recording: the browser shows or hides its
// toolbar button for associated events.
void setComboButtonHook(std::function<void(bool visible)> hook);

// Parses a flat temporary file image (as the library writes it) into the
// event in memory, which the caller has cleared. Exposed for the readers
// of other programs and for tests. Returns ReadOk or ReadNoSummary.
int parseFlatImage(const QByteArray &image, bool summaryOnly);

// The bar-graph markers EE CC CC EE of a flat image, found on whole bytes
// from byte `from` on, each ending at or before byte `end`: the first opens
// the sequence of the event block, each later one closes one block (its
// interval summary lies in the 200 bytes before it).
std::vector<qsizetype> barMarkers(const QByteArray &image, qsizetype from, qsizetype end);

} // namespace common
