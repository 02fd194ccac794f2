#pragma once
// The automatic caller's line, modem and instrument steps over its window's serial
// control, and its event pull and saving. The steps keep their names; they reach the
// window only through CallerView and share the caller's own values in
// CallerState; the link line (link/Exchange.h) is bound to them. Every wait is Wait_Seconds on the
// platform clock, pumping the window's events; a wait ends at once when the program is closing.

#include "dunmere/CallerView.h"
#include "dunmere/EventPull.h"
#include "dunmere/HeldWrites.h"
#include "dunmere/Schedule.h"
#include "link/Exchange.h"
#include "link/ReplyHeaders.h"

#include <QString>

#include <functional>
#include <vector>

namespace dunmere {

// The caller's values, bound to its link line.
struct CallerState {
    QString Receive_Buffer;                   // the reply being collected, then in the form checked
    QString Reply_Mode = QStringLiteral("B"); // "B" binary bytes, "H" hex text
    QString Abort_Flag = QStringLiteral("No");
    QString Current_Serial;
    QString Event_Saved = QStringLiteral("No");
    bool Graph_Unlocked = false;
    bool Modem_Found = false;
    bool Inbound_Active = false;
    bool Outbound_Active = false;
    bool Ring_Detected = false;
    bool Download_Failed = false;
    bool Closing = false;        // the program is ending: waits end at once
    bool CommandRefused = false; // the record's phone or modem init was refused: no redial
    std::vector<EventEntry> Event_Array;
};

// The counters the pulls hand back (the call cycle writes them with Report_Graph_Log).
struct PullCounters {
    bool Downloaded = false;
    int Events_Left = 0;
    QString Last_Downloaded; // empty when none was stored
    QString Last_Stored;     // empty when the pull did not learn it
};

// The reply written to the work folder's e.txt as one line, and its first bytes read back
// (the identification record's raw bytes as the caller keeps them).
QByteArray eTxtRoundTrip(const QString &reply);
// The ten serial characters of the identification record whose hex text starts at h.
QString identificationSerial(const QString &hex, qsizetype h);

class Caller {
public:
    Caller(CallerView &view, Schedule &schedule);

    CallerState state;
    // Rebuilds the call list after a repeated successful modem test (the automated
    // system's own build); without it the list alone is rebuilt.
    std::function<void()> rebuildCallList;

    // The record of the call in progress (entry 0 of the call list).
    CallRecord &record() { return schedule_.served; }

    // Logs a text: the log box and the log file.
    void log(const QString &text);
    // Waits seconds on the platform clock, pumping events; ends early when closing.
    void Wait_Seconds(double seconds);

    // A call database write of a call step, through the writes held since an error: a
    // failure is logged and the write waits for the next chance; the moment the held
    // writes are made is logged too. The result is the write's own when it was made now.
    calldb::WriteResult writeDatabase(HeldWrites::Write write);
    // The held writes alone, at the start of a call.
    void writeHeldChanges();

    // Line and modem.
    bool Test_Modem();
    // The configured port is open and the modem's ready line is up.
    bool modemReady();
    // The same, the port opened anew first when it is not (the modem plugged in again,
    // also when it came back on another device of its port number).
    bool modemBack();
    void Dial_Remote_Graph();
    void Reset_Modem();
    void Send_Graph_Command(QString &command, bool &done);
    void Check_CRC(bool &passed, int passNumber, bool isGad);

    // The instrument.
    void Unlock_Graph();
    void Get_GAD_Data(bool &crcPassed, bool &gotGad);
    void Save_Last_Success();
    void Get_Quick_Summary(bool &passed);
    void Download_Event(const QString &eventNumber);

    // Event pull and saving.
    int Build_EventArray();
    void Pull_DQM_Events(PullCounters &c);
    void Pull_GAD_Events(PullCounters &c);
    void Save_Event_Data(const QString &eventNumber);
    void Save_Buffer_Convert(bool &done, qsizetype start);

private:
    void showModemMissing();
    bool carrier();
    bool portOpen();
    void send(const QByteArray &bytes);
    void star(const QString &oldText);
    // The link line over the window's port with the caller's own state bound:
    // its reply buffer, its collector rules and its event converter. The
    // command does not stop at the abort flag (the steps test it between
    // commands).
    vxlink::Line line();
    QString stepText_; // the step text the progress stars go back to
    vxlink::Request passesRequest(const QString &text, const vxlink::ReplyHeader &header,
                                  int passes, bool isGad);
    QString summaryAsHex(const QString &received);
    void armWatchdog();
    bool openConfiguredPort();
    bool tryEventUntilSaved(const QString &number, bool requestable);
    // Why the last event tried was not stored: the line lost, its last result, or no try.
    QString notStoredReason();
    // The identification path's numbers to ask for, ascending (see calldb FailedDL).
    std::vector<int> eventsToAsk(int lastDownloaded, int lastStored);
    void logWrite(const HeldWrites::Outcome &outcome);

    CallerView &view_;
    Schedule &schedule_;
    HeldWrites heldWrites_;
    int lastResult_ = -1; // Save_Event_Data's result code for the event being tried, -1: none
};

} // namespace dunmere
