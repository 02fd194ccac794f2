#pragma once
// The event-details editor without the window: its captions, the units and
// numbers of its distance and weight boxes, the questions of a submission,
// which writer a file takes, and the writes themselves with their outcome.
//
// Distance and weight are stored in feet and pounds. With a Units setting
// other than "IN" the boxes show metres and kilograms (exact factors both
// ways: 0.3048 m per foot, 0.45359237 kg per pound). A box the user left as
// it was loaded keeps every file's stored value; a box the user changed is
// written, converted once, to every file of the submission.

#include "quillon/analysis/AnalysisDetails.h"

#include "common/Downloads.h"

#include <QString>

#include <array>
#include <vector>

namespace analysis {

inline constexpr char OneEventMode[] = "SS";
inline constexpr char MarkedEventsMode[] = "SM";

// Captions from the language table.
struct EditorCaptions {
    QString window;
    std::array<QString, 6> labels; // Label1..Label6: company .. weight per delay
    QString submit;                // Command1
    QString pleaseWait;            // Label9
};
EditorCaptions editorCaptions(const QString &selectionMode, const QString &currentFile);

struct UnitLabels {
    QString distance, weight; // Label7, Label8
};
UnitLabels unitLabels(const QString &units);

// The box text of a stored distance (feet) or weight (pounds): the stored
// text for "IN"; otherwise the metric value as a whole number ("#####",
// empty for 0) in the user's locale.
QString shownDetailNumber(const QString &stored, EditedValue which, const QString &units);

// What a number box hands to the writer: nothing (the file keeps its stored
// value) while the box holds the text it was loaded with, as typed or as
// leaving the box turned it; else the box text.
QString numberToWrite(const QString &box, const QString &loaded, EditedValue which,
                      const QString &units);

// Notes typed over several lines, joined without the line breaks.
QString joinedNotes(const QString &notes);

// The two questions of a submission: their text and title numbers.
struct Question {
    int prompt, title;
};
Question confirmQuestion(const QString &selectionMode);
Question finalQuestion(const QString &selectionMode);

// The writer a file takes, by the last four characters of its path in upper
// case: ".VXH" the hex writer with its backup, ".VXC", ".VXZ", ".VX4" the
// event library, anything else none.
enum class DetailsWriter { Hex, Library, None };
DetailsWriter writerFor(const QString &path);

// A marked file of the browsed folder: the folder and the file name with one
// separator between them (a drive root such as "C:\\" brings its own).
QString markedFilePath(const QString &folder, const QString &fileName);

// The outcome of writing one file.
enum class WriteFailure { None, Locked, Backup, Refused };
struct WriteResult {
    QString path;
    WriteFailure failure = WriteFailure::None;
    int code = 0; // the library's result when Refused
    bool written() const { return failure == WriteFailure::None; }
};

// Writes the details into a .VXH file: checks that its backup's place in
// `tempFolder` and the file itself can be opened (each reports a locked file
// to the user), copies the unchanged file there under its base name, then
// has the event library patch the file. A file the library refuses stays
// byte for byte as it was.
WriteResult writeHexDetails(const QString &path, const common::EditorDetails &details,
                            const QString &tempFolder);
// Writes the details into a .VXC, .VXZ or .VX4 file through the library.
WriteResult writeLibraryDetails(const QString &path, const common::EditorDetails &details);

// The message listing every file that was not written, with its reason.
QString failureReport(const std::vector<WriteResult> &failed);

} // namespace analysis
