/*
 * Drives calls to and from remote instruments out of timer ticks and port events. The call tick
 * runs RunAuto, which copies a due record into schedule.served and repeats outboundAttempt with
 * redialWait between tries. A ring followed by a carrier change leads to CarrierDetect_Toggles,
 * which identifies the instrument and pulls its events. Both paths hand PullCounters to the pull
 * steps and then to Report_Graph_Log. Because waits pump window events, a handler can change the
 * state flags in the middle of a call, so the call steps keep testing them again. Abort_Flag is a
 * text flag whose Yes means halted or failed.
 */
#include "dunmere/CallCycle.h"

#include "dunmere/CallList.h"
#include "dunmere/CallerLink.h"
#include "dunmere/CallerLog.h"
#include "dunmere/EventPull.h"

#include "common/HexValue.h"
#include "common/calldb/CallDb.h"
#include "link/ReplyFrame.h"
#include "link/ReplyHeaders.h"
#include "platform/bytes/QtHex.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"

namespace dunmere {

namespace {

using platform::clock::Now;

const QString Yes = QStringLiteral("Yes");
const QString No = QStringLiteral("No");
constexpr int MostEventsForRedial = 10;
// Two passes of 10 seconds give about 20 seconds of collecting, well inside the 60-second inbound
// watchdog.
constexpr int IdentificationPasses = 2;
constexpr double PassSeconds = 10;
constexpr int InboundWatchdogMs = 60000;
constexpr int CarrierWaitMs = 10000;
constexpr int CallTickMs = 15000;

} // namespace

QString callDateDayMonthYear(const QString &callDate)
{
    return callDate.right(2) + findMTH(callDate.mid(4, 2).toInt()) + callDate.left(4);
}

QString dayMonthYear(const QDate &date)
{
    return QString::number(date.day()) + findMTH(date.month()) + QString::number(date.year());
}

bool identificationArrived(const QString &buffer)
{
    const qsizetype p = buffer.indexOf(QLatin1String(vxlink::GadMnemonic.hex));
    if (p >= 0) {
        // The frame length counts bytes. Hex text needs two characters for each byte, but the CRC
        // is counted once so that a raw CRC suffices: a 50-byte frame with 4 CRC bytes needs 2 *
        // 46 + 4 = 96 characters from p.
        const long long frame = vxlink::frameLengthOfHex(buffer, p);
        if (frame < 0)
            return buffer.size() > p + 100;
        return buffer.size() >= p + 2 * (frame - CrcBytes) + CrcBytes;
    }
    const qsizetype q = buffer.indexOf(QLatin1String(vxlink::GadMnemonic.binary));
    if (q < 0)
        return false;
    const long long frame = vxlink::frameLengthOfText(buffer, q);
    if (frame < 0)
        return buffer.size() > q + 50;
    return buffer.size() >= q + frame;
}

CallCycle::CallCycle(CallerView &view) : caller(view, schedule), view_(view)
{
    caller.rebuildCallList = [this] { BuildCallArray(); };
}

void CallCycle::setButtons(bool on)
{
    for (Control c : {Control::Config, Control::KillLog, Control::ViewLog, Control::Status})
        view_.setEnabled(c, on);
}

void CallCycle::Show_Next_Call()
{
    // During an outbound call this box shows the call's progress, which the next due call must not
    // overwrite.
    if (state().Outbound_Active)
        return;
    view_.setText(Box::Next, dunmere::Show_Next_Call(schedule));
}

void CallCycle::BuildCallArray()
{
    const BuildOutcome built = dunmere::BuildCallArray(schedule, view_.log(), Now());
    if (!schedule.callsConfigured) {
        Show_Next_Call();
        view_.stop(Timer::Call);
        return;
    }
    if (built.timerCallWanted)
        view_.arm(Timer::Call, CallTickMs);
    state().Abort_Flag = No;
    state().Outbound_Active = false;
    state().Inbound_Active = false;
    setButtons(true);
    Show_Next_Call();
}

void CallCycle::OffOn(bool on)
{
    if (on) {
        BuildCallArray();
        return;
    }
    // Clearing the active flags and setting Abort_Flag makes going() false, so an attempt halted
    // during a wait skips its remaining unlock and pull steps.
    state().Outbound_Active = false;
    state().Inbound_Active = false;
    state().Abort_Flag = Yes;
    view_.setText(Box::Action, QStringLiteral("Automated system halted."));
    caller.log(QStringLiteral("STOPPED: ") + dateAtTime());
    if (view_.port().portOpen())
        view_.port().setPortOpen(false);
}

void CallCycle::Report_Graph_Log(const PullCounters &c)
{
    if (!c.Downloaded)
        return;
    // The closure holds copies of the serial, time and counters, so a write repeated later still
    // describes this call even after schedule.served has moved on to another instrument.
    const calldb::WriteResult w =
        caller.writeDatabase([serial = schedule.served.GraphSerial, when = Now(),
                              left = QString::number(c.Events_Left), c] {
            return calldb::saveCallStatus(serial, when, left, c.Last_Downloaded, c.Last_Stored);
        });
    if (w.write == calldb::Write::NoRow)
        caller.log(databaseErrorLine(QStringLiteral("no record ") + schedule.served.GraphSerial));
}

void CallCycle::RunAuto()
{
    if (inRunAuto_)
        return; // the tick never runs inside its own call cycle
    inRunAuto_ = true;
    setButtons(false);
    view_.setText(Box::Clock, clockText(Now()));
    view_.stop(Timer::Call);

    PullCounters c;
    const CallRecord *found = nullptr;
    if (!schedule.due.isEmpty() && !state().Inbound_Active) {
        for (const CallRecord &r : schedule.calls)
            if (r.GraphSerial == schedule.due.first()) {
                found = &r;
                break;
            }
        // A due serial without a loaded record would block every later call.
        if (!found)
            updateAndLogCallList(schedule, UpdateMode::Remove, Now());
    }
    if (found) {
        // The pointer leads into schedule.calls, so the record is copied before the steps below
        // work on the schedule; the attempts read the copy.
        schedule.served = *found;
        state().Outbound_Active = true;
        AddFRQ(schedule, Now(), databaseSaver(view_.log()));
        // The serial leaves the due list before dialling, so a call that fails for good does not
        // hold up the next due instrument.
        updateAndLogCallList(schedule, UpdateMode::Remove, Now());
        // Yes lets the loop start, since it runs while the last try counts as failed. The counter
        // rises inside outboundAttempt: with DialRetry 2 the checks see 0, 1 and 2, giving three
        // tries at most. Text that is not a number reads as 0 and gives one try.
        state().Abort_Flag = Yes;
        int attempts = 0;
        const int retries = schedule.served.DialRetry.toInt();
        while (c.Events_Left <= MostEventsForRedial && isYes(state().Abort_Flag) &&
               attempts <= retries && !state().Closing) {
            outboundAttempt(c, attempts);
            // Tested before the wait, so that the last failed try ends the cycle without waiting
            // for a redial that will not come. A refused command also ends it here. The loop
            // condition is tested again after the wait, when the program may be closing.
            const bool again = c.Events_Left <= MostEventsForRedial && isYes(state().Abort_Flag) &&
                               attempts <= retries && !state().CommandRefused && !state().Closing;
            if (!again)
                break;
            redialWait(attempts);
        }
        setButtons(true);
        view_.setText(Box::Action, QStringLiteral("Idle"));
        SetCallTimes(schedule, Now(), databaseSaver(view_.log()));
        SortCallArray(schedule);
    }
    Report_Graph_Log(c);
    // Show_Next_Call returns early while this flag is set, so it is cleared first.
    state().Outbound_Active = false;
    if (!state().Closing)
        view_.arm(Timer::Call, CallTickMs);
    Show_Next_Call();
    setButtons(true);
    inRunAuto_ = false;
}

void CallCycle::outboundAttempt(PullCounters &c, int &attempts)
{
    const CallRecord &r = schedule.served;
    const QString today = dayMonthYear(Now().date());
    view_.log().log(CrLf + QStringLiteral("<--- Outbound Call on ") +
                    callDateDayMonthYear(r.CallDate) + QStringLiteral(" @ ") + timeNow() +
                    QStringLiteral(" --->") + CrLf);
    view_.setText(Box::Next, QStringLiteral("Outbound call in progress on ") + today +
                                 QStringLiteral(" @ ") + timeNow());
    view_.setBackColour(Box::Next, colour::Yellow);
    view_.repaint(Box::Next);
    caller.log(QStringLiteral("Calling: ") + r.GraphSerial + QStringLiteral(" at phone number: ") +
               r.GraphPhone + QStringLiteral(" on ") + today + QStringLiteral(" @ ") + timeNow());
    ++attempts;
    caller.writeHeldChanges();
    state().Download_Failed = false;
    state().Graph_Unlocked = false;
    c.Downloaded = false;

    // Evaluated afresh before each step, because a halt, a timeout or the closing program can
    // change the flags during the previous step's waits. RunAuto enters with Abort_Flag at Yes, so
    // dialling has to set it to No before the later steps can run.
    const auto going = [this] {
        return state().Abort_Flag == No && state().Outbound_Active && !state().Closing;
    };
    caller.Dial_Remote_Graph();
    const bool connected = going();
    if (connected) {
        caller.Wait_Seconds(3);
        caller.Unlock_Graph();
    }
    bool received = false;
    // The Firmware field picks the protocol: Yes pulls events after the GAD data arrives;
    // otherwise a quick summary comes first and Build_EventArray supplies the starting
    // Events_Left.
    if (isYes(schedule.served.Firmware)) {
        bool gotGad = false;
        if (going())
            caller.Get_GAD_Data(received, gotGad);
        if (going() && received) {
            caller.Pull_GAD_Events(c);
            caller.log(QStringLiteral("# of Events left to download = ") +
                       QString::number(c.Events_Left));
        }
    } else {
        if (going())
            caller.Get_Quick_Summary(received);
        if (going() && received) {
            c.Events_Left = caller.Build_EventArray();
            caller.Pull_DQM_Events(c);
            caller.log(QStringLiteral("# of Events left to download = ") +
                       QString::number(c.Events_Left));
        }
    }
    // Only a call that got through can fail in transmission; a failed dial has logged its reason.
    if (connected && isYes(state().Abort_Flag))
        caller.log(QStringLiteral("Error during transmission. Call terminated."));
    if (!state().Closing)
        caller.Reset_Modem();
    state().Graph_Unlocked = false;
    Report_Graph_Log(c);
}

void CallCycle::redialWait(int attempts)
{
    // The setting is in minutes: 5 gives a time 300 seconds ahead. Text that is not a number reads
    // as 0, which makes the wait zero seconds long.
    const int minutes = view_.retryMinText().toInt();
    const QString until = dateTimeText(Now().addSecs(qint64(minutes) * 60));
    view_.setText(Box::Next,
                  QStringLiteral("Waiting until ") + until + QStringLiteral(" to redial ....."));
    view_.setBackColour(Box::Next, colour::Blue);
    caller.log(QStringLiteral("Call failed."));
    caller.log(QStringLiteral("(") + QString::number(attempts) +
               QStringLiteral(") Waiting until ") + until + QStringLiteral(" to redial ") +
               schedule.served.GraphSerial);
    writeCallListBlock(schedule.due);
    view_.setText(Box::Action, QStringLiteral("Redial wait-loop in progress ....."));
    view_.repaint(Box::Action);
    view_.pump();
    caller.Wait_Seconds(double(view_.retryMinText().toInt()) * 60);
}

// Ends an inbound call that was not identified in time. Abort_Flag at Yes breaks the loops in
// collectIdentification and CarrierDetect_Toggles, and the latter resets the modem after its loop.
void CallCycle::Timer1_Timer()
{
    view_.setBackColour(Box::Next, colour::White);
    caller.log(QStringLiteral("Timed out on ") + dateAtTime());
    view_.setText(Box::Action, QStringLiteral("Idle"));
    view_.stop(Timer::Watchdog);
    state().Abort_Flag = Yes;
    state().Ring_Detected = false;
    setButtons(true);
}

void CallCycle::TimerCall_Timer()
{
    if (!view_.configurationShown())
        RunAuto();
}

void CallCycle::Timer2_Timer()
{
    watchModem();
    const QDateTime now = Now();
    view_.setText(Box::Clock, clockText(now));
    if (isNewHourMinute(now)) {
        updateAndLogCallList(schedule, UpdateMode::NewHour, now);
        // Arms the tick instead of calling RunAuto, so the check in TimerCall_Timer still applies.
        // A running cycle is left alone because RunAuto arms the tick at its end.
        if (!schedule.due.isEmpty() && !inRunAuto_ && !state().Ring_Detected &&
            !state().Inbound_Active)
            view_.arm(Timer::Call, CallTickMs);
        Show_Next_Call();
    }
    if (rereadDue(Last_Reread_Time, now)) {
        Last_Reread_Time = now;
        caller.log(QStringLiteral("Daylight Savings detected. Re-reading call database."));
        BuildCallArray();
    }
}

void CallCycle::TimerCarrier_Timer()
{
    // CarrierDetect_Toggles clears Ring_Detected when it serves the call, so a late tick does
    // nothing. Otherwise no connection followed the ring within 10 seconds: the call tick that
    // PhoneRings stopped is armed again, and the buttons it disabled return when that tick runs
    // RunAuto.
    if (!state().Ring_Detected)
        return;
    state().Ring_Detected = false;
    view_.arm(Timer::Call, CallTickMs);
    view_.stop(Timer::Carrier);
    view_.setBackColour(Box::Action, colour::White);
    view_.setBackColour(Box::Next, colour::White);
}

void CallCycle::VXInstrument_OnComm(int event)
{
    if (state().Closing)
        return;
    if (event == serial::comEvRing) {
        if (!state().Ring_Detected)
            PhoneRings();
        return;
    }
    if (event == serial::comEvDSR) {
        if (!view_.port().dsrHolding())
            ModemLost();
        return;
    }
    if (event != serial::comEvCD)
        return;
    if (!state().Outbound_Active) {
        // Two seconds let the modem's result text arrive. A CONNECT without an earlier ring event
        // is treated as a ring, so the call is still served. During an outbound call the input is
        // left unread here for the steps of that call.
        caller.Wait_Seconds(2);
        state().Receive_Buffer = QString::fromLatin1(view_.port().input());
        if (state().Receive_Buffer.contains(QLatin1String("CONNECT")) && !state().Ring_Detected)
            PhoneRings();
    }
    CarrierDetect_Toggles();
}

bool CallCycle::betweenCalls()
{
    const CallerState &st = state();
    return !inRunAuto_ && !modemRetest_ && !st.Outbound_Active && !st.Inbound_Active &&
           !st.Ring_Detected && !st.Closing;
}

void CallCycle::retestModem()
{
    // Makes betweenCalls false while the test runs, so a port event or clock tick handled
    // meanwhile cannot start a second test.
    modemRetest_ = true;
    state().Modem_Found = caller.Test_Modem();
    modemMissing_ = !state().Modem_Found;
    modemRetest_ = false;
}

// The modem's data-set-ready line dropped (switched off, unplugged: its device gone with
// it): between calls the modem test runs again, so the log and the window say the modem
// or its port is not found. In a call, the call's own steps fail and say so.
void CallCycle::ModemLost()
{
    if (betweenCalls())
        retestModem();
}

void CallCycle::watchModem()
{
    if (!betweenCalls() || view_.configurationShown())
        return;
    // The missing flag turns true only through a failed retest, so a modem reported not found
    // elsewhere does not start repeated tests here.
    if (state().Modem_Found) {
        modemMissing_ = false;
        if (!caller.modemReady())
            retestModem();
    } else if (modemMissing_ && caller.modemBack()) {
        retestModem();
    }
}

void CallCycle::PhoneRings()
{
    state().Ring_Detected = true;
    view_.stop(Timer::Call);
    for (Control c : {Control::Config, Control::KillLog, Control::Status})
        view_.setEnabled(c, false);
    view_.setBackColour(Box::Next, colour::Yellow);
    view_.setText(Box::Next, QStringLiteral("Incoming call detected ....."));
    view_.arm(Timer::Carrier, CarrierWaitMs);
}

bool CallCycle::collectIdentification()
{
    const platform::clock::Stopwatch collecting;
    serial::CommPort &port = view_.port();
    for (;;) {
        // Tested before reading, because VXInstrument_OnComm may already have put the complete
        // record into Receive_Buffer.
        if (!port.cdHolding() || identificationArrived(state().Receive_Buffer) ||
            isYes(state().Abort_Flag) || collecting.seconds() > PassSeconds || state().Closing)
            break;
        state().Receive_Buffer += QString::fromLatin1(port.input());
        view_.pump();
        platform::clock::current().idle();
    }
    // A pass that runs out of time still returns true while the carrier holds; the CRC check then
    // judges whatever arrived.
    return port.cdHolding() && !isYes(state().Abort_Flag) && !state().Closing;
}

void CallCycle::CarrierDetect_Toggles()
{
    CallerState &st = state();
    serial::CommPort &port = view_.port();
    PullCounters c;
    // A carrier change without a ring, such as the carrier dropping after a call, skips the
    // serving part but still reaches the re-arming at the end.
    const bool serve = st.Ring_Detected && !st.Outbound_Active && !st.Closing;
    if (serve) {
        view_.log().log(CrLf + QStringLiteral("<- Inbound Connection Established @ ") +
                        dateTimeText(Now()) + QStringLiteral(" ->") + CrLf);
        view_.setBackColour(Box::Next, colour::Magenta);
        view_.setText(Box::Next, QStringLiteral("Identifying remote instrument ....."));
        st.Inbound_Active = true;
        st.Ring_Detected = false;
        st.Graph_Unlocked = false;
        view_.stop(Timer::Carrier);
        caller.writeHeldChanges();
        bool identified = false;
        int pass = 0;
        // An earlier failure or timeout may have left this at Yes, which would end the loop before
        // its first pass.
        st.Abort_Flag = No;
        view_.stop(Timer::Watchdog);
        view_.arm(Timer::Watchdog, InboundWatchdogMs);
        QString savedRecord;
        // Each continue leads back to this test: before identification it allows the second pass,
        // and afterwards identified is true, so it ends the call.
        while (pass < IdentificationPasses && !identified && !isYes(st.Abort_Flag) &&
               port.cdHolding() && !st.Closing) {
            ++pass;
            if (!collectIdentification())
                continue;
            const bool raw = st.Receive_Buffer.contains(QLatin1String(vxlink::GadMnemonic.binary));
            // Raw replies are turned into hex text, so that from here p and the field offsets
            // count hex characters in both modes.
            if (raw)
                st.Receive_Buffer = platform::bytes::hexQString(
                    platform::bytes::byteSpan(eTxtRoundTrip(st.Receive_Buffer)));
            st.Reply_Mode = raw ? QStringLiteral("B") : QStringLiteral("H");
            const qsizetype p = st.Receive_Buffer.indexOf(QLatin1String(vxlink::GadMnemonic.hex));
            caller.Check_CRC(identified, pass, true);
            if (!identified || !port.cdHolding())
                continue;

            QString serial = identificationSerial(st.Receive_Buffer, p);
            st.Current_Serial = loadServedRecord(schedule, view_.log(), serial).currentSerial;
            caller.log(QStringLiteral("Received a call from: ") + st.Current_Serial +
                       QStringLiteral(" on ") + dateAtTime());
            view_.setText(Box::Next, QStringLiteral("Connected to: ") + st.Current_Serial);
            // The watchdog covers identification only; the pull may take longer than its 60
            // seconds.
            view_.stop(Timer::Watchdog);
            const bool gadPath = isYes(schedule.served.Firmware);
            if (port.cdHolding() && !gadPath) {
                c.Last_Downloaded = QString::number(
                    qint64(common::Hex_To_Dec(st.Receive_Buffer.mid(p + LastDownloadedAt, 4))));
                c.Last_Stored = QString::number(
                    qint64(common::Hex_To_Dec(st.Receive_Buffer.mid(p + LastStoredAt, 4))));
                caller.log(QStringLiteral("Last stored event #: ") + c.Last_Stored);
                caller.log(QStringLiteral("Last downloaded event #: ") + c.Last_Downloaded);
            } else {
                // Set aside before unlocking, which works with the same buffer; it is put back for
                // Pull_GAD_Events below.
                savedRecord = st.Receive_Buffer.mid(p);
            }
            caller.Wait_Seconds(2);
            caller.Unlock_Graph();
            if (st.Abort_Flag != No || !port.cdHolding()) {
                st.Receive_Buffer.clear();
                continue;
            }
            c.Downloaded = false;
            if (gadPath) {
                st.Receive_Buffer = savedRecord;
                caller.Pull_GAD_Events(c);
                caller.log(QStringLiteral("# of Events left to download = ") +
                           QString::number(c.Events_Left));
            } else {
                bool summary = false;
                if (st.Abort_Flag == No)
                    caller.Get_Quick_Summary(summary);
                if (st.Abort_Flag != No || !summary)
                    continue;
                c.Events_Left = caller.Build_EventArray();
                caller.Pull_DQM_Events(c);
                caller.log(QStringLiteral("# of Events left to download = ") +
                           QString::number(c.Events_Left));
            }
        }
        view_.stop(Timer::Watchdog);
        if (!st.Closing)
            caller.Reset_Modem();
        st.Graph_Unlocked = false;
        Report_Graph_Log(c);
    }
    // Also reached by carrier changes that served nothing. While an outbound call runs, RunAuto
    // arms the tick and restores the buttons itself.
    if (!st.Outbound_Active && !st.Closing) {
        view_.arm(Timer::Call, CallTickMs);
        setButtons(true);
    }
    st.Inbound_Active = false;
}

void CallCycle::endCalls()
{
    CallerState &st = state();
    if (st.Closing)
        return;
    // Set before any waiting, so that handlers running meanwhile return early and the call loops
    // end.
    st.Closing = true;
    st.Abort_Flag = Yes;
    serial::CommPort &port = view_.port();
    if (port.portOpen())
        hangUpToClose();
    // The program's last chance for the call database writes held since an error.
    caller.writeHeldChanges();
}

void CallCycle::hangUpToClose()
{
    CallerState &st = state();
    serial::CommPort &port = view_.port();
    if (st.Outbound_Active || st.Inbound_Active) {
        // The modem takes "+++" only after a second of silence on each side.
        const auto quiet = [] { platform::clock::waitSeconds(1.1); };
        // The instrument's command must go out while the modem still passes data through, before
        // "+++" switches it to command mode, where ATH hangs up. These waits use the clock
        // directly, because the caller's own waits end at once when Closing is set. With all steps
        // they add up to 0.5 + 1.1 + 1.1 + 0.5 = 3.2 seconds.
        if (port.cdHolding() && st.Graph_Unlocked) {
            port.output(QByteArrayLiteral("\r\nMRS0000\r\n"));
            platform::clock::waitSeconds(0.5);
        }
        quiet();
        port.output(QByteArrayLiteral("+++"));
        quiet();
        port.output(QByteArrayLiteral("ATH\r\n"));
        platform::clock::waitSeconds(0.5);
    }
    port.setPortOpen(false);
}

} // namespace dunmere
