#pragma once
// FirmwareUpload: the updater's dialogue with a boot loader, window-free.
// The protocol is pure functions (what goes out, how a reply reads); the
// steps are callers of the link exchange's waits (vxlink::awaitAny) on the
// port the window lends. Every wait reads the platform clock; a busy wait
// processes no window events, so an abort pressed meanwhile is seen after.
//
// VX300: STX CR LF wakes the boot loader, which shows a menu holding
// "choice"; "1" (MCORE) or "2" (430) asks for the file ("file..."); each
// line then goes with CR LF and waits for ACK (6) or NAK (21), a reply
// holding NAK counting as refused; after the end record the loader
// reports "Program=ok", "Failed" or "430 update".
// VX400: power-on prints "VX400 Fresh boot"; STX alone shows the menu; "1"
// asks for the file, sent as S-record lines or raw bytes without
// acknowledgement; then "Done receiving remote file (Received",
// "mage validated" and "Code space left:"; "6" starts the firmware.
// A running instrument takes "DAI00000" (VX300: then it asks for the file)
// or "DAI0000" (VX400: then its menu), each with CR LF.

#include "link/Waits.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace instrument::upload {

// Protocol ------------------------------------------------------------------

QByteArray vx300Wake();                             // STX CR LF
QByteArray vx400Wake();                             // STX alone
QByteArray vx300MenuChoice(const QString &recType); // "1" MCORE, "2" 430
QByteArray vx400MenuChoice();                       // "1"
QByteArray vx300UploadCommand();                    // "DAI00000" CR LF
QByteArray vx400UploadCommand();                    // "DAI0000" CR LF
QByteArray vx400StartFirmware();                    // "6"
QByteArray lineToSend(const QByteArray &line);      // the line and CR LF

QByteArray menuMark();                     // "choice"
QByteArray filePromptMark();               // "file..."
QByteArray vx400BannerMark();              // "VX400 Fresh boot"
std::vector<QByteArray> vx300EndReports(); // "Program=ok", "Failed", "430 update"
QByteArray vx400Received();                // "Done receiving remote file (Received"
QByteArray vx400Validated();               // "mage validated"
QByteArray vx400CodeSpace();               // "Code space left:"

enum class LineReply { Pending, Accepted, Refused };
// A reply holding NAK is a refusal, also with an ACK.
LineReply lineReply(const QByteArray &reply);

// How often one line may be refused before the upload stops.
inline constexpr int MaxSendsPerLine = 10;

// The VX400 report: the text cut after position("Code space left:") + 50
// characters (counted from 1), so it ends 35 characters after the mark.
QString vx400Report(const QString &text);
// The result box: the report, CR LF CR LF, "NAK count = " and the count.
QString resultText(const QString &report, int nakCount);
// An instrument report that says the update failed.
bool reportFailed(const QString &report);

// The progress of a text image: bytes handed to the port (each line's
// length + 2) over the image's length, at most 1.
double textFraction(qint64 sent, qint64 total);
// Of a binary image: the last index sent over the last index, at most 1.
double binaryFraction(qint64 lastIndexSent, qint64 lastIndex);

// The boot-loader models by image type, and the model a type needs of an
// unlocked instrument ("VX3" or "VX4", as the unlock reports it).
bool isVx300Image(const QString &recType);
bool isVx400Image(const QString &recType);
QString instrumentCodeFor(const QString &recType);

// Steps -----------------------------------------------------------------------

enum class Step {
    Done,        // the mark arrived / the image went out
    Aborted,     // the abort test held at a wait
    TimedOut,    // no answer within the upload time-out
    PortGone,    // the port closed or the carrier was lost
    WriteFailed, // the port refused a write
    Refused,     // VX300: a line refused MaxSendsPerLine times
};

// What the window lends to the steps.
struct Session {
    vxlink::Line line;             // the port and the window's event pump
    double timeoutSeconds = 30;    // the upload time-out (1000 x TDelay ms); 0: none
    std::function<bool()> aborted; // unset: common::Abort_Flag "Yes"
    std::function<void(double fraction)> progress; // after each line or block
    std::function<void()> replied;                 // a reply came: the window's time-out restarts
    // Pumped waits other than the steps' own (the window's DelayTimer);
    // unset: a pumped wait on the platform clock.
    std::function<void(double seconds)> delay;
    serial::CommPort *port() const; // open, or null
};

// A busy wait: the clock runs, no window events are processed.
void busyWait(double seconds);

// One probe of the VX300 search on an open port: input discarded, STX CR LF
// sent, 2 s busy, one read. What the read holds.
enum class Probe { Menu, Vx400Banner, Nothing, WriteFailed };
Probe probeVx300(serial::CommPort &port);

// Sends `command` and waits (pumped) for `mark`, sending it again at most
// once a second; ended by the abort test, the time-out or the port.
Step repeatUntil(const Session &s, const QByteArray &command, const QByteArray &mark,
                 QByteArray *arrived = nullptr);
// Sends `command` once, then waits (pumped) for `mark`.
Step sendAndAwait(const Session &s, const QByteArray &command, const QByteArray &mark,
                  double seconds);
// Waits for `mark` busily, reading the port (no events), for `seconds`.
Step awaitBusily(const Session &s, const QByteArray &mark, double seconds);

// The VX300 transfer: each line with CR LF, sent again while refused, at
// most MaxSendsPerLine times; the time-out restarts after every reply.
struct Vx300Transfer {
    Step step = Step::Done;
    int nakCount = 0;   // repeats over the whole image
    int failedLine = 0; // the line (from 1) that ended the transfer
};
Vx300Transfer sendVx300Lines(const Session &s, const QList<QByteArray> &lines, qint64 totalBytes);
// After the last line: all text until an end report, within the time-out.
Step awaitVx300Report(const Session &s, QString &report);

// The VX400 streams: S-record lines (DTR on, input discarded and the input
// mode text before each) or the raw bytes in blocks (DTR on, both buffers
// discarded, binary mode, then text again). The abort test runs between
// lines and between blocks; nothing is awaited.
Step sendVx400Lines(const Session &s, const QList<QByteArray> &lines, qint64 totalBytes);
inline constexpr int BinaryBlockBytes = 512;
Step sendVx400Bytes(const Session &s, const QByteArray &image);
// The three reports, each within the time-out; `report` is the cut text.
Step awaitVx400Reports(const Session &s, QString &report);

} // namespace instrument::upload
