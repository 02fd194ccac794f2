// The caller's line and modem: the modem test, the dial, the reset that ends every call,
// the command sender and the CRC check.
#include "dunmere/Caller.h"

#include "dunmere/CallList.h"
#include "dunmere/CallerLink.h"
#include "dunmere/EventSave.h"

#include "link/Exchange.h"
#include "link/ReplyCollector.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

namespace dunmere {

namespace {

using platform::clock::current;

const QByteArray CrLfBytes = QByteArrayLiteral("\r\n");
const QString TenStars = QStringLiteral("**********");
constexpr int ModemTries = 2;
constexpr double DialLimitSeconds = 60;

} // namespace

Caller::Caller(CallerView &view, Schedule &schedule) : view_(view), schedule_(schedule) {}

void Caller::log(const QString &text)
{
    view_.log().log(text);
}

// One outcome can give both lines: held writes went through and a write failed. A NoRow result is
// not logged here, unlike in databaseSaver.
void Caller::logWrite(const HeldWrites::Outcome &outcome)
{
    if (outcome.cleared)
        log(texts::LoadResString(pulltexts::HeldWritesStored) + QStringLiteral(" @ ") + timeNow());
    if (outcome.result.write == calldb::Write::Failed)
        log(databaseErrorLine(outcome.result.error));
}

calldb::WriteResult Caller::writeDatabase(HeldWrites::Write write)
{
    const HeldWrites::Outcome outcome = heldWrites_.run(std::move(write));
    logWrite(outcome);
    return outcome.result;
}

void Caller::writeHeldChanges()
{
    if (!heldWrites_.empty())
        logWrite(heldWrites_.flush());
}

// Window events are handled during the wait, so the abort flag, the closing flag or the port may
// have changed when it returns. Code that waits in a loop has to test them again.
void Caller::Wait_Seconds(double seconds)
{
    platform::clock::waitUntil(
        seconds, [this] { return state.Closing; }, [this] { view_.pump(); });
}

bool Caller::portOpen()
{
    return view_.port().portOpen();
}

bool Caller::carrier()
{
    return view_.port().cdHolding();
}

void Caller::send(const QByteArray &bytes)
{
    view_.port().output(bytes);
}

// One progress star on the step text; ten stars give the step text back.
void Caller::star(const QString &oldText)
{
    // The test comes before the append, so the text grows from one star to ten, and the eleventh
    // call shows oldText with a single star again.
    if (view_.text(Box::Action).endsWith(TenStars))
        view_.setText(Box::Action, oldText);
    view_.setText(Box::Action, view_.text(Box::Action) + QLatin1Char('*'));
    view_.repaint(Box::Action);
}

void Caller::armWatchdog()
{
    // A TDelay of "45" arms 45000; text that is not a whole number counts as 0.
    view_.arm(Timer::Watchdog, record().TDelay.toInt() * 1000);
}

bool Caller::openConfiguredPort()
{
    serial::CommPort &port = view_.port();
    // The port is closed before its number and settings change. The chain below stops at the first
    // step that fails, so a refused number or setting means the port is not opened.
    if (port.portOpen())
        port.setPortOpen(false);
    return port.setCommPort(view_.portText().toInt()) &&
           port.setSettings(view_.speedText() + QStringLiteral(",N,8,1")) && port.setPortOpen(true);
}

// Opens the configured port, sends "AT" up to ModemTries times and takes an "OK" in the reply as
// proof of a modem. The tested controls are locked meanwhile. A failure unlocks all of them, while
// a success leaves AutoCOM, AutoSpeed and TestModem locked.
bool Caller::Test_Modem()
{
    static const Control tested[] = {Control::AutoCOM, Control::AutoSpeed, Control::TestModem,
                                     Control::KillLog, Control::ViewLog,   Control::Config,
                                     Control::Status,  Control::RetryMin,  Control::ModemInInit};
    static const Control buttons[] = {Control::KillLog, Control::ViewLog, Control::Config,
                                      Control::Status};
    for (Control c : tested)
        view_.setEnabled(c, false);
    view_.setText(Box::Action, QStringLiteral("Checking modem status ....."));
    const QString oldText = view_.text(Box::Action);
    // A failed test leaves nothing disabled.
    auto failed = [&] {
        for (Control c : tested)
            view_.setEnabled(c, true);
        return false;
    };

    if (view_.portText().isEmpty() || view_.speedText().isEmpty()) {
        log(QStringLiteral("Invalid communications options! ") + timeNow());
        view_.setText(Box::Next, QStringLiteral("Reset parameters and press 'Test Modem'"));
        view_.setBackColour(Box::Next, colour::Red);
        return failed();
    }
    if (!openConfiguredPort()) {
        log(QStringLiteral("The configured COM port is in use or not found!"));
        showModemMissing();
        return failed();
    }

    // The earlier result is kept because the flag is cleared for the new test. Only a success that
    // follows an earlier one rebuilds the call list below; the first success leaves that to
    // others.
    const bool wasFound = state.Modem_Found;
    state.Modem_Found = false;
    QString reply;
    for (int t = 0; t < ModemTries && !state.Modem_Found; ++t) {
        star(oldText);
        send(CrLfBytes);
        Wait_Seconds(0.5);
        send(QByteArrayLiteral("AT\r\n"));
        // The input is added to the reply, not put in its place, so an "OK" that arrives late or
        // split over two reads still counts in the next try.
        reply += QString::fromLatin1(view_.port().input());
        view_.pump();
        Wait_Seconds(0.5);
        state.Modem_Found = reply.contains(QLatin1String("OK"));
    }

    if (!state.Modem_Found) {
        log(QStringLiteral("Modem NOT FOUND! ") + timeNow());
        showModemMissing();
        return failed();
    }
    // The answers to these commands are not read here; Dial_Remote_Graph empties the input buffer
    // before it dials.
    send(QByteArrayLiteral("AT\r\n"));
    Wait_Seconds(0.5);
    send(QByteArrayLiteral("AT\r\n"));
    Wait_Seconds(0.5);
    send(view_.modemInit().toLatin1() + CrLfBytes);
    log(QStringLiteral("Modem OK ") + timeNow());
    view_.setText(Box::Next, QString());
    view_.setBackColour(Box::Next, colour::White);
    view_.repaint(Box::Next);
    view_.setText(Box::Action, QStringLiteral("Idle"));
    view_.setBackColour(Box::Action, colour::White);
    view_.setEnabled(Control::RetryMin, true);
    view_.setEnabled(Control::ModemInInit, true);
    // A rebuildCallList that is set replaces the whole branch below, so it must also see to the
    // Call timer.
    if (wasFound && rebuildCallList) {
        rebuildCallList();
    } else if (wasFound) {
        const BuildOutcome built = BuildCallArray(schedule_, view_.log(), platform::clock::Now());
        // With nothing due the timer is stopped, so that one armed for the previous list does not
        // run on.
        if (built.timerCallWanted)
            view_.arm(Timer::Call, 15000);
        else
            view_.stop(Timer::Call);
    }
    for (Control c : buttons)
        view_.setEnabled(c, true);
    return true;
}

// A modem that does not answer and one whose port does not open are shown alike.
void Caller::showModemMissing()
{
    view_.setText(Box::Next,
                  QStringLiteral("Reset parameters, connect modem - press 'Test Modem'"));
    view_.setBackColour(Box::Next, colour::Red);
    view_.repaint(Box::Next);
    view_.setText(Box::Action, QStringLiteral("Cancelled."));
    view_.setBackColour(Box::Action, colour::Red);
}

bool Caller::modemReady()
{
    return portOpen() && view_.port().dsrHolding();
}

bool Caller::modemBack()
{
    // A ready modem keeps its port untouched, since reopening would close it first. After a reopen
    // the ready line is tested again, because a port can open while its modem is switched off.
    return modemReady() || (openConfiguredPort() && modemReady());
}

// Dials the served record and gives the result through state.Abort_Flag: "No" after a connect,
// "Yes" after a refusal, a failed result, the time limit or closing. CommandRefused sets a refusal
// apart from a dial that failed.
void Caller::Dial_Remote_Graph()
{
    const CallRecord &r = record();
    // Both texts go to the modem as commands, so they are checked before a byte is sent; a refused
    // record leaves the port and its buffers alone.
    if (!isValidPhone(r.GraphPhone) || !isValidModemInit(r.ModemINIT)) {
        log(invalidCommandLine(r.GraphSerial, timeNow()));
        state.Abort_Flag = QStringLiteral("Yes");
        state.CommandRefused = true;
        return;
    }
    state.CommandRefused = false;
    view_.port().setOutBufferCount(0);
    // A result left from the previous call ("NO CARRIER" of a remote hang-up) must not
    // decide this dial.
    view_.port().setInBufferCount(0);
    send(QByteArrayLiteral("AT\r\n"));
    Wait_Seconds(1);
    send(r.ModemINIT.toLatin1() + CrLfBytes);
    Wait_Seconds(1);
    state.Abort_Flag = QStringLiteral("No");
    view_.setText(Box::Action, QStringLiteral("Dialing ") + r.GraphSerial + QStringLiteral(" @ ") +
                                   r.GraphPhone + QStringLiteral(" .... "));
    send(QByteArrayLiteral("ATDT") + dialledNumber(r.GraphPhone).toLatin1() + CrLfBytes);
    // The loop below keeps its own limit of DialLimitSeconds, so the watchdog is not needed while
    // dialling.
    view_.stop(Timer::Watchdog);
    const qint64 dialStart = current().steadyMs();
    QString modemText;
    bool connected = false;
    while (!isYes(state.Abort_Flag) && !connected) {
        view_.pump();
        if (portOpen()) {
            // modemText lives outside the loop, so a result that arrives in pieces, such as "CONN"
            // and then "ECT", can be joined before it is judged.
            modemText += QString::fromLatin1(view_.port().input());
            const DialReading reading = readDialText(modemText);
            for (const QString &line : reading.lines)
                log(line + QStringLiteral(" @ ") + timeNow());
            if (reading.failed)
                state.Abort_Flag = QStringLiteral("Yes");
            connected = reading.connected;
        }
        // The limit is 60 * 1000 = 60000 ms and stands outside the port test, so a port that has
        // closed also ends the dial. If it passes in the same round as a connect, the abort wins.
        if (current().steadyMs() - dialStart > qint64(DialLimitSeconds * 1000)) {
            log(QStringLiteral("No response from modem @ ") + timeNow());
            state.Abort_Flag = QStringLiteral("Yes");
        }
        if (portOpen()) {
            view_.pump();
            Wait_Seconds(0.5);
            if (isYes(state.Abort_Flag))
                return;
        } else if (!isYes(state.Abort_Flag)) {
            Wait_Seconds(0.5);
        }
        // Waits return at once when the program is closing, so without this the loop would spin
        // without a pause until the limit.
        if (state.Closing)
            state.Abort_Flag = QStringLiteral("Yes");
    }
    if (isYes(state.Abort_Flag))
        return;
    view_.stop(Timer::Watchdog);
    state.Abort_Flag = QStringLiteral("No");
}

// Ends a call by hanging up in three ways: a command to the instrument, closing and reopening the
// port, and the modem's escape and hang-up commands. The seconds in the step texts are fixed
// words, so a changed wait needs its text changed by hand.
void Caller::Reset_Modem()
{
    view_.setEnabled(Control::ModemInInit, false);
    view_.setBackColour(Box::Next, colour::White);
    view_.setBackColour(Box::Action, colour::Cyan);
    view_.setEnabled(Control::Config, false);
    view_.setText(Box::Action, QStringLiteral("Resetting modem ..... 10 seconds ....."));
    // This command needs the link, so it goes out before the port is closed, and only with carrier
    // up, the instrument unlocked and SendHangYN set to yes.
    if (carrier() && state.Graph_Unlocked && isYes(record().SendHangYN)) {
        send(CrLfBytes + QByteArrayLiteral("MRS0000") + CrLfBytes);
        Wait_Seconds(2);
    }
    view_.setText(Box::Action, QStringLiteral("Resetting modem ..... 8 seconds ....."));
    serial::CommPort &port = view_.port();
    if (port.portOpen())
        port.setPortOpen(false);
    Wait_Seconds(2);
    port.setCommPort(view_.portText().toInt());
    port.setSettings(view_.speedText() + QStringLiteral(",N,8,1"));
    port.setPortOpen(true);
    view_.setText(Box::Action, QStringLiteral("Resetting modem ..... 6 seconds ....."));
    // "+++" takes a modem from data to command mode only with silence around it. It therefore has
    // no line end, and the wait must pass before "ATH" hangs up.
    send(QByteArrayLiteral("+++"));
    Wait_Seconds(3);
    view_.setText(Box::Action, QStringLiteral("Resetting modem ..... 3 seconds ....."));
    send(QByteArrayLiteral("ATH\r\n"));
    Wait_Seconds(1);
    if (port.portOpen())
        send(view_.modemInit().toLatin1() + CrLfBytes);
    view_.setBackColour(Box::Action, colour::White);
    view_.setText(Box::Action, QStringLiteral("Idle"));
    view_.setEnabled(Control::Config, true);
    view_.setEnabled(Control::ModemInInit, true);
}

// Each call builds a fresh line whose functions hold this object and whose reply points at
// state.Receive_Buffer, so the line must not outlive the caller.
vxlink::Line Caller::line()
{
    vxlink::Line line;
    line.reply = &state.Receive_Buffer;
    // Save_Buffer_Convert reports through done whether it took the event; done starts as false, so
    // an event it does not finish counts as NotTaken.
    line.eventComplete = [this](const QString &, qsizetype demPosition) {
        bool done = false;
        Save_Buffer_Convert(done, demPosition);
        return done ? vxlink::EventReply::Taken : vxlink::EventReply::NotTaken;
    };
    line.rules = &callerRules();
    line.pollSeconds = 0;
    // A closing window takes the line away: the collection ends at once.
    line.port = [this]() -> serial::CommPort * { return state.Closing ? nullptr : &view_.port(); };
    line.pump = [this] { view_.pump(); };
    // The step text is kept here for the stars that grew adds, so sending has to run before the
    // first of them.
    line.sending = [this] {
        view_.setAlignment(Box::Action, Align::Left);
        stepText_ = view_.text(Box::Action);
    };
    line.grew = [this] { star(stepText_); };
    line.sent = [this] { view_.setAlignment(Box::Action, Align::Centre); };
    line.silenceSeconds =
        vb::ValShown(record().CDelay); // typed with the user's separator or a period
    return line;
}

// command is both input and output: after the exchange it holds what replyMnemonicRequest makes of
// it, so a caller that repeats a command must not assume its text is unchanged.
void Caller::Send_Graph_Command(QString &command, bool &done)
{
    const vxlink::Line line = this->line();
    line.sending();
    vxlink::sendAndCollect(line, command, done, false);
    line.sent();
    command = vxlink::replyMnemonicRequest(command);
}

void Caller::Check_CRC(bool &passed, int passNumber, bool isGad)
{
    // passed is set on success and left alone on failure, so the caller must clear it before the
    // first pass; a pass that succeeded is not undone by a later failure.
    if (frameCrcPasses(state.Receive_Buffer, isGad, state.Reply_Mode))
        passed = true;
    else
        log(crcFailureLine(isGad, passNumber));
}

} // namespace dunmere
