#pragma once
// The automated system of the caller: the start and halt switch, the outbound call cycle
// with its redials, the status fields of a served record, the reply watchdog, the clock
// and call ticks, and the inbound call from the ring to the hang-up. It owns the call
// list and the call steps and reaches the window only through its CallerView; the window
// routes its timers and its port's events here.
//
// The flags Outbound_Active, Inbound_Active and Ring_Detected keep two calls apart: the
// call tick places no call while an inbound call is served, and a carrier change serves
// an inbound call only after a ring and while no outbound call runs. Every handler may
// run inside the waits of another (the waits pump the window's events).

#include "dunmere/Caller.h"
#include "dunmere/CallerView.h"
#include "dunmere/Schedule.h"

#include <QDateTime>

namespace dunmere {

class CallCycle {
public:
    explicit CallCycle(CallerView &view);
    CallCycle(const CallCycle &) = delete;
    CallCycle &operator=(const CallCycle &) = delete;

    Schedule schedule;
    Caller caller;
    CallerState &state() { return caller.state; }
    // The last daylight-saving re-read (or the start).
    QDateTime Last_Reread_Time;

    // Builds the call list and starts the call tick (true), or halts the system (false).
    void OffOn(bool on);
    // The call list loaded afresh, the call tick armed when calls are due, the flags
    // cleared and the buttons on; the next call shown.
    void BuildCallArray();
    // One outbound call cycle: the first due instrument, its attempts and redial waits.
    void RunAuto();
    // The status fields of the served record when the pull stored an event.
    void Report_Graph_Log(const PullCounters &c);
    void Show_Next_Call();

    // Timer1, TimerCall, Timer2 and TimerCarrier.
    void Timer1_Timer();
    void TimerCall_Timer();
    void Timer2_Timer();
    void TimerCarrier_Timer();

    // The port's event (its CommEvent).
    void VXInstrument_OnComm(int event);
    void ModemLost();
    // At the clock tick between calls: a modem whose ready line is down is tested again
    // (its drop may have come in a call), and a lost one is tested again as soon as its
    // port opens with the ready line up.
    void watchModem();
    void PhoneRings();
    void CarrierDetect_Toggles();

    // The program ends: a running call hangs up (the instrument's MRS0000 when it is
    // unlocked, "+++" and "ATH", the port closed last), every wait ends at once, and the
    // call database writes held since an error are tried a last time.
    void endCalls();

private:
    void hangUpToClose();
    void setButtons(bool on);
    void outboundAttempt(PullCounters &c, int &attempts);
    void redialWait(int attempts);
    bool collectIdentification();
    bool betweenCalls();
    void retestModem();

    CallerView &view_;
    bool inRunAuto_ = false;
    bool modemRetest_ = false;  // the modem test after a lost modem runs
    bool modemMissing_ = false; // lost between calls and not found since
};

// "05JAN2016" for CallDate "20160105": the day as stored, the month's name, the year.
QString callDateDayMonthYear(const QString &callDate);
// "5JAN2016" for 5 January 2016: the day without a leading zero.
QString dayMonthYear(const QDate &date);
// The identification record is in: the length its header names has arrived (raw "GADx"
// or hex "47414478"; in hex the 4 CRC bytes may come raw). A header whose length is not
// readable falls back to 100 hex or 50 raw characters after it.
bool identificationArrived(const QString &buffer);

} // namespace dunmere
