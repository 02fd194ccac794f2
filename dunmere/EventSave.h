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

// The caller's own texts of the event pull, by number (the five text tables).
namespace pulltexts {
inline constexpr int EventNotStored = 1503;       // "%1 not stored: %2. It is asked for again ..."
inline constexpr int CallEndedFirst = 1527;       // "The call ended before it was asked for"
inline constexpr int EventsCarried = 1528;        // "Events not stored on an earlier call, ..."
inline constexpr int EventNotInInstrument = 1529; // "%1 is not in the instrument (its last ..."
inline constexpr int HeldWritesStored = 1533;     // "Call database written: the changes held ..."
} // namespace pulltexts

// The reason a result gives: the result line's text before its " -----> " ("CRC (3)").
QString resultReason(int code);
// text 1042 & " " & number, as the result lines name an event ("Event # 39").
QString eventName(const QString &number);
// The line of an event that the pull gave up on this call, with its reason.
QString eventNotStoredLine(const QString &number, const QString &reason);
// The line of the events carried over from earlier calls ("38 39").
QString carriedEventsLine(const QString &numbers);
// The line of a carried event above the instrument's last event, no longer asked for.
QString notInInstrumentLine(const QString &number, int lastStored);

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
