#pragma once
// The command transport: every window talks to an instrument through these
// few operations over the link window's port.

#include "link/Exchange.h"
#include "link/modem/ModemReplies.h"
#include "platform/clock/Clock.h"
#include "platform/ui/Form.h"

#include <QString>

#include <array>
#include <functional>

namespace comms {

// The link window's port, window events and status line for an exchange;
// replyMode is the form the replies come in (".VXC" or ".VXH").
vxlink::Line dialogLine(const QString &replyMode);
// The same in the reply mode the program's link learnt at its last unlock,
// its waits looking at the link's reply deadline (WorkbenchLink::line).
vxlink::Line dialogLine();

// Sends command with one CR appended and collects the reply into
// Receive_Buffer: up to the length its header gives (14 characters after an
// unlock), until done, until the carrier drops or until the line was silent
// for longer than CDelay seconds. A leading "DQM" of command becomes "DQS".
void Send_Graph_Command(QString &command, bool &done);
// Waits, keeping the windows working; also across midnight.
void Wait_Seconds(double seconds);
// The pump of a wait inside a link dialogue: the window events go on and the
// program link's reply deadline is looked at.
platform::clock::Pump dialoguePump();
// Waits with that pump.
void dialogueWait(double seconds);
// Appends what the link window's port receives to text, keeping the windows
// working, until done() holds (true), Abort_Flag is "Yes" or seconds pass.
bool collectFromLinkPort(QString &text, double seconds, const std::function<bool()> &done);
// After "ATDT": collects the modem's replies into replies until they decide
// the dial, Abort or the port goes. Undecided at the loop's bound, or with
// the port gone, it is a time-out; never a connection.
vxlink::DialOutcome awaitDialResult(QString &replies);
// Tells the instrument the call ends, hangs a modem up and closes the port.
void Disconnect_Graph();
// A window of the VX300 link is done with the call: a direct call (the port
// open, no address book showing) ends (Disconnect_Graph) with the link
// window unloaded; a call the address book holds stays up, the instrument
// locked (Lock_VX300) and the link window hidden.
void releaseCall();
// Hangs a modem up: a second of silence, "+++", three seconds, "ATH". The
// port stays open.
void hangUpModem();
// ports[n] = whether port n (1 to 255) can be opened.
void Find_Comm_Ports(std::array<bool, 256> &ports);
// Whether the port could be selected, opened and closed again.
bool Test_Comm_Port(int port);
// Shows the download log; result "Y" when shown, "N" when it cannot be read.
void Show_Download_Log(QString &result);

// Marks window busy for one instrument dialogue. Closing the window
// meanwhile aborts the dialogue (Abort_Flag "Yes"); its controls go once the
// dialogue's handler has returned.
class Dialogue : public ui::Form::BusyScope {
public:
    explicit Dialogue(ui::Form &window);
};

// Bytes of a text of characters 0 to 255 and back.
QByteArray bytesOf(const QString &text);
QString textOf(const QByteArray &bytes);

} // namespace comms
