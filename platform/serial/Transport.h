#pragma once
// The byte transport under CommPort: one device, opened by path, with its
// line settings, non-blocking reads, writes that wait for room, purges and
// modem lines. TermiosTransport drives real ports, USB adapters and
// pseudo-terminals; TraceTransport wraps any transport and writes what
// passes to a trace file. Later links (modem, radio, terminal) stand on the
// same interface.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace serial {

struct LineSettings {
    int speed = 9600;
    char parity = 'N'; // N, E, O
    int dataBits = 8;  // 5..8
    int stopBits = 1;  // 1 or 2
};

// "38400,N,8,1" -> settings; false for anything else.
bool parseSettings(const QString &text, LineSettings &out);

enum class IoStatus {
    Ok,
    Timeout,     // a write made no progress for the transport's stall limit
    CarrierLost, // the far end hung up, or the device failed under us
    NoDevice,    // no such device, or it is no terminal
    Busy,        // open elsewhere, or no access
    BadSettings, // the device refused the line settings
    NotOpen,
};

enum class Secrecy { Plain, Secret }; // a secret frame never reaches a trace

enum class PurgeWhat { Input, Output, Both };

struct ModemLines {
    bool dcd = false;
    bool cts = false;
    bool dsr = false;
    bool ri = false;
    // False for a device without modem lines (a pseudo-terminal): then dcd,
    // cts and dsr say the far end is there, and no line changes by itself.
    bool present = true;
    bool operator==(const ModemLines &) const = default;
};

struct WriteResult {
    IoStatus status = IoStatus::Ok;
    qsizetype written = 0; // bytes accepted by the device, also on failure
};

class Transport {
public:
    virtual ~Transport() = default;

    virtual IoStatus open(const QString &path) = 0;
    virtual void close() = 0;
    virtual IoStatus configure(const LineSettings &line) = 0;
    // Writes every byte, waiting while the device is full.
    virtual WriteResult write(const QByteArray &bytes, Secrecy secrecy) = 0;
    // Appends what the device holds now; Ok with nothing added when it holds
    // nothing. CarrierLost once the far end has gone.
    virtual IoStatus read(QByteArray &into) = 0;
    virtual void purge(PurgeWhat what) = 0;
    virtual int pendingOutput() const = 0;
    // The lines now; CarrierLost when a device without lines lost its far end.
    // With `beforeLast` above 0: the lines as they stood before the last that
    // many bytes read, where the device can tell (a far end on a line
    // channel stamps its changes); the lines now where it cannot.
    virtual IoStatus lines(ModemLines &out, std::uint64_t beforeLast) = 0;
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    // What is read from now on holds a secret (a reply carrying an unlock
    // code) or not: a trace then shows only its length.
    virtual void setReadSecrecy(Secrecy secrecy) { (void)secrecy; }

    // A descriptor that turns readable when input arrives, or -1 (then the
    // owner polls read()).
    virtual int readNotifyHandle() const { return -1; }
    // The system's reason for the last failure.
    virtual QString errorText() const = 0;
};

} // namespace serial
