#pragma once
// Post-processing of downloaded instrument replies into event files.

#include "common/DownloadLog.h"

#include <QString>

namespace common {

// Writes Receive_Buffer from position `demPosition` (1-based, the position
// of "DEM") on, less its final character, as one line to the work folder's
// VANTAIN.TMP, has the library convert it into VANTAOUT.TMP and sets Done
// true when that gave 0 and VANTAOUT.TMP exists; otherwise Done is kept.
void Process_Raw_Reply(bool &Done, qsizetype demPosition);

// The event number (summary byte 688) of the event the last conversion left
// in VANTAOUT.TMP, or -1 when it holds none.
int convertedEventNumber();

// The download log code of a converted reply that holds another event than
// its grid row names (a late reply to an earlier request).
inline constexpr int WrongEventResult = 18;

// What the VX300 download window offers the post-processing.
struct DownloadTarget {
    QString fileCode;          // Text1
    bool useFileCodes = false; // Check2 "Use file codes"
    QString folder;            // Path of OutFolders
    bool useHeaders = false;   // Check1 "Use headers"
    QString gridEventNumber;   // column 2 of KRPDataDetail at its current row
};

// Converts the event reply in Receive_Buffer into an event file in the
// target folder, named [file code] event number ".VXZ" (VX3) or ".VX4" (VX4),
// never overwriting an existing file, writes the details held in
// Event_Details into it when useHeaders is set, and appends one line to the
// download log (common/DownloadLog.h). `gridRow` is passed through, not used.
// True when the event's file was stored.
bool Process_Downloaded_Events(int gridRow, const QString &Instrument_Code,
                               const DownloadTarget &target);

// Removes the conversion's scratch files from the work folder (VANTAIN.TMP,
// VANTAOUT.TMP and the flat file): a reply that was being turned into an
// event file when the program ended leaves nothing half-done behind. The
// event files themselves are written whole under a temporary name and
// renamed, so none is ever left half-written.
void removeScratchFiles();

// True when `part` can stand in a file name without leaving its folder: no
// path separator ("/" or "\\"), no "..", no control character. Every name
// part that comes from outside (file codes, grid texts) is checked here.
bool isSafeNamePart(const QString &part);

// Saves the VX200 reply in Receive_Buffer (less its first 6 characters) as
// `folderPath` \ `cellText` ".VXB", made unique with "(1)", "(2)" ...
// Returns the path written (empty on failure, and for an unsafe cellText).
QString Save_VXB_Unique(const QString &folderPath, const QString &cellText);

} // namespace common

namespace common {

// The unique-name rule: `fileName` itself when no file of that name is in
// `folder`, else the name with "(1)" before its extension, or with the
// number in the parentheses just before the extension raised, until free.
// Only the file name is looked at, never the folder's name. With
// Qt::CaseInsensitive a name is taken when an entry differs from it only in
// letter case.
QString uniqueFileName(const QString &folder, const QString &fileName,
                       Qt::CaseSensitivity letterCase = Qt::CaseSensitive);

// Details typed into the event-details editor, in the display units.
struct EditorDetails {
    QString company, location, operatorName, notes;
    QString distance, weight; // metres/kilograms when the Units setting is not "IN"
};

// Writes the details into the event file named by Current_File (.VXC,
// .VXH, .VXZ or .VX4), through the library so the file stays consistent.
// With true the texts held in Event_Details are written and the stored
// distance and weight are kept as recorded; with false the editor's values
// are taken (converted to feet and pounds), stored in Event_Details and
// written. Returns the library result (0 success).
int Write_Event_Details(bool fromEventDetails, const EditorDetails &editor = {});

} // namespace common
