#pragma once
// The sweep of every location folder (Serve_Files), started by the countdown and by the
// sweep button. For each location folder it keeps a PDF report per event file in "WWW",
// the folder's summary "WWW/QLNSummary.CSV" and, with waveform export on, a CSV per
// new event in "Waveform"; a new event (one without its report) also stamps its
// location and gets the alarm decision and its alarm. Reports whose event file has gone
// are deleted. A folder's reports, waveform CSVs and summary are written under temporary
// names and put in place together at the end of its pass (one sync of their bytes, the
// renames, a flush of each folder), so a stop before that leaves no file under its own
// name; the alarms of its new reports go out once they are in place. Names are matched
// from one listing per folder without regard to letter case. An event file that is not yet whole
// (shorter than its header and lengths give, its CRC failing, or changed between the listing and
// the end of its read: a copy still under way) gets nothing, not even its summary row, is logged
// once and is read again at the next sweep. An event file copied over the one a report was made
// from (its size or time and its bytes no longer those recorded with the report) is reported again
// as a new event. A failure is logged (marrowby.log) and contained to its event or folder; one that
// lasts over sweeps is logged once, again when its reason changes, and once when it clears.
// The state file (SweepState.h) keeps alarms from being lost or sent twice across stops.

#include <QString>
#include <QStringList>

namespace marrowby {

class ServiceView;
class SweepState;

// One sweep. A call while a sweep runs (from inside a report's pending events) returns
// at once.
void Serve_Files(ServiceView &view);

// Whether a sweep is running now.
bool sweepRunning();
// Ends the running sweep at its next step (the window is closing).
void requestSweepStop();
// What the last sweep did: the event files it read, the new ones among them, its
// seconds, and the seconds of those spent making the reports (the rest is reading,
// CSV files, stamps, the state file, listings and decisions).
struct SweepFigures {
    int events = 0;
    int newEvents = 0;
    double seconds = 0;
    double reportSeconds = 0;
    int alarmsWaiting = 0; // alarms the mail server did not take: pending for the next sweep
};
SweepFigures lastSweepFigures();

// Whether the last sweep did not finish (closed, killed or crashed): the start-up then
// sweeps at once.
bool lastSweepUnfinished();

// Deletes every report "WWW/B.pdf" of the folder whose event file B.VXZ, B.VXC or B.VXH
// the listing lacks, and with waveform export on its "Waveform/B.CSV"; letter case
// ignored throughout.
void Remove_Orphaned_PDF(const QString &folder);

// The event files of a folder listing: names whose last four characters are ".VXH",
// ".VXC" or ".VXZ" in any letter case, in the listing's order.
QStringList eventFilesOf(const QStringList &listing);
// The report name of an event file: the name without its last four characters,
// upper-cased, and ".pdf" ("e1.vxz" gives "E1.pdf").
QString reportNameOf(const QString &eventFileName);
// Whether a name is a temporary file a stopped write left ("X.CSV.part0", ".X.pdf.part0").
bool isLeftoverTemporary(const QString &name);

// The customer's code path on the web server: CustCode followed by GraphFolder without
// any occurrence of its first two characters ("ACME", "D:\Sites\North" gives
// "ACME\Sites\North").
QString ftpPathOf(const QString &custCode, const QString &graphFolder);

} // namespace marrowby
