#pragma once
// The caller's rules for storing a received event: the result line of a conversion, the
// event file's name and its destination in drive-letter form, and the scratch files.
// The steps themselves (Save_Event_Data, Save_Buffer_Convert) are the Caller's.

#include <QString>

namespace dunmere {

// The result line's text for a library result: the download log's table, but code 2 is
// "VXC Partially received (2) -----> "; each but code 0 goes on with " " & text 1042 &
// " " & the event number. Code 0 gives text 1347 & " -----> " (the path follows).
QString resultLine(int code, const QString &eventNumber);

// The event file's name: [serial "-"] number ".VXZ".
QString eventFileName(const QString &number, const QString &serial, bool useSerial);
// folder & name, with a "\" between them unless the folder text is three characters
// long (a drive root such as "D:\").
QString joinDriveLetterPath(const QString &folder, const QString &name);
// The fallback folder of an event whose location folder is missing, "C:\QUILLON.TMP\TMP".
QString fallbackFolderText();
// "Data folder missing! -----> " & folder.
QString folderMissingLine(const QString &folder);

// Scratch files: Save_Event_Data's in the program folder, the completion test's under
// names of the caller's own in the work folder.
QString programScratch(const char *name);
QString completionInPath();
QString completionOutPath();

} // namespace dunmere
