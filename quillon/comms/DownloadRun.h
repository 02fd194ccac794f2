#pragma once
// The download window's run over the listed events as a loop over a small
// view: the marked rows, the progress line, the skip log, the folder and
// naming of each file, the reply mode and the abort; each event is asked for
// over the workbench's link (WorkbenchLink.h). The window implements the
// view on its grid, its dialogue box and its lists; the logic tests use a
// recording view and the real link over the simulator's line.
//
// downloadEvents as a state picture (CDelay: the settings' longest silence within a reply;
// the port is read each 0.5 s):
//
//   NEXT ROW (all: every complete row, marked first; selected: the marked rows)
//     |  none left, the list gone or aborted ----------------> END: the rows not stored
//     |                                                        stay marked
//     |  an incomplete row (all): progress shown, not asked for --> NEXT ROW
//     v  progress shown, abort cleared, try 1
//   +--------------------------+
//   | REQUEST                  |<----------------------------------------------+
//   | late input dropped,      |                                               |
//   | "DEM..." sent            |                                               |
//   +--------------------------+                                               |
//     |                                                                        |
//     v                                                                        |
//   +--------------------------+  ends in CR LF and holds "DEM": the converter |
//   | COLLECT                  |  reads it; not taken, or another event's      |
//   |                          |<-- (dropped): collect on                      |
//   +--------------------------+                                               |
//     |            |          |             |                                  |
//     | taken:     | carrier  | aborted     | CDelay silent ---- try < 4 ------+
//     | this event | lost     | (also       |                    try + 1
//     |            |          | before a    | after the 4th try
//     |            |          | try)        |
//     |            |          v             |
//     |            |    ABORTED: logged (text 1214), failed --> END
//     v            v                        v
//   REPLY: from its header on; under 35 characters: "No reply" logged, failed --> NEXT ROW;
//   else converted into its file, the row unmarked once stored --> NEXT ROW

#include "common/Downloads.h"

#include <QString>

namespace comms {

class WorkbenchLink;

class DownloadView {
public:
    virtual ~DownloadView() = default;

    // The listed events, rows 1 .. eventCount().
    virtual int eventCount() const = 0;
    // The list went away (the window closed): the run ends.
    virtual bool listGone() const = 0;
    virtual QString eventNumber(int row) const = 0;
    // The summary found the event incomplete ("INC" in its date column).
    virtual bool incomplete(int row) const = 0;
    virtual bool marked(int row) const = 0;
    virtual void mark(int row) = 0;
    // The row's event was stored: it is not asked for again.
    virtual void unmark(int row) = 0;
    // The row being downloaded becomes the current one.
    virtual void showRow(int row) = 0;
    virtual void showProgress(const QString &text) = 0;
    virtual void logSkipped(const QString &eventNo, const QString &why) = 0;
    // Where the event's file goes and how it is named.
    virtual common::DownloadTarget target(const QString &eventNo) const = 0;
    // ".VXC" or ".VXH": the form the event is asked for and its reply's
    // header searched in.
    virtual QString replyMode() const = 0;
    // The user or the reply deadline stopped the run.
    virtual bool aborted() const = 0;
};

struct DownloadTally {
    int requested = 0; // events asked for
    int failed = 0;    // events skipped: no reply, or the run stopped on them
};

// Downloads every complete event (all, marking them) or the marked ones:
// each is requested over the link, its reply taken from its header on and converted into
// its file, and unmarked once stored; an event without a reply is logged and
// skipped, a stopped run logs the event it stopped on and ends, so the events
// it left out are the ones still marked. Incomplete rows count in the
// progress of a whole download but are not requested.
DownloadTally downloadEvents(WorkbenchLink &link, DownloadView &view, bool all);

} // namespace comms
