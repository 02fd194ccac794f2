#pragma once
// The serial-port control: a port number, a settings text such as
// "38400,N,8,1", open and close, output, input, the input and output
// buffers, the modem lines and one communication event.
//
// Port number n is the device that the settings store names under
// section "Ports", key "COMn". Without that key, port n is the n-th of the
// serial devices the machine has (platform/serial/SerialDevices.h: the
// by-id names, then ttyUSB*, ttyACM*, ttyS*). A device without
// modem lines (a pseudo-terminal) reports the carrier held while it is open
// and the far end is there; a hang-up of the far end reports carrier lost.
// A pseudo-terminal whose far end drives lines over a line channel
// (platform/serial/LineChannel.h) reports them as a real port does; one
// whose device goes away while open (unplugged) reports every line dropped. The
// lines are read each time data comes in and every 100 ms; a change made
// before bytes is reported before them. Closing drops DTR. A closed port
// never holds the carrier.
//
// Bytes of every value pass unchanged in both input modes; the input mode
// only records what the caller asked for.
//
// The port stands on a Transport (platform/serial/Transport.h), a
// TermiosTransport unless a factory is given. When the settings store names
// a trace file (section "Ports", key "Trace"), a port that opens wraps its
// transport in a TraceTransport writing to that file.

#include "platform/serial/Transport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace serial {

// Values of commEvent() after OnComm.
enum CommEventCode : int {
    comEvSend = 1,
    comEvReceive = 2,
    comEvCTS = 3,
    comEvDSR = 4,
    comEvCD = 5,
    comEvRing = 6,
    comEvEOF = 7,
};

// Error numbers of the failing operations, as the control reports them.
enum CommError : int {
    comNoError = 0,
    comInvalidProperty = 380,  // bad settings text or port number
    comPortInvalid = 8002,     // the device does not exist or is no terminal
    comPortAlreadyOpen = 8005, // the port is open (by us or another program)
    comPortNotOpen = 8012,
    comWriteFailed = 8020,
};

enum class InputMode { Text, Binary };

// The error number of a failed open or line setting.
int commErrorFor(IoStatus status);

class CommPort : public QObject {
    Q_OBJECT
public:
    // Makes the transport of each open (a fresh one every time).
    using TransportFactory = std::function<std::unique_ptr<Transport>()>;

    explicit CommPort(QObject *parent = nullptr);
    explicit CommPort(TransportFactory factory, QObject *parent = nullptr);
    ~CommPort() override;

    // Maps a port number to a device path. The default reads the settings
    // store of the running program (section "Ports", key "COMn").
    using DeviceResolver = std::function<QString(int)>;
    static void setDeviceResolver(DeviceResolver resolver);
    // The application whose settings store holds the "Ports" section
    // (default "Quillon").
    static void setSettingsApplication(const QString &appName);
    static QString devicePathFor(int port);
    // devicePathFor of ports first .. last (at index port - first), the
    // settings store read once and the devices listed at most once: a scan of
    // many ports.
    static QStringList devicePathsFor(int first, int last);
    // The n-th serial device under the device folder; empty when the
    // machine has fewer devices (the port then does not open).
    static QString defaultDevicePath(int port);
    // The device folder the default mapping lists (default "/dev").
    static void setDeviceRoot(const QString &root);

    int commPort() const { return port_; }
    bool setCommPort(int port); // fails while open
    // The device the next open of the port chosen takes in place of
    // devicePathFor (a path from devicePathsFor); setCommPort forgets it.
    void setDevicePath(const QString &path) { chosenPath_ = path; }
    QString settings() const { return settingsText_; }
    bool setSettings(const QString &text); // applied at once when open

    bool portOpen() const { return transport_ != nullptr; }
    bool setPortOpen(bool open); // false on failure, see lastError()
    int lastError() const { return lastError_; }
    QString lastErrorText() const { return lastErrorText_; }
    QString devicePath() const { return path_; }

    InputMode inputMode() const { return inputMode_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }

    // Writes all bytes (waiting while the device is busy); false when the
    // port is closed or the write fails.
    bool output(const QByteArray &bytes);
    // The same for a frame that holds a secret (an unlock code): a trace
    // shows only its length.
    bool outputSecret(const QByteArray &bytes);
    // Input from now on holds a secret (or no longer does): a trace shows
    // only its length. Kept across a reopen.
    void setInputSecret(bool secret);
    // All pending input, removed from the buffer.
    QByteArray input();
    int inBufferCount();
    // Waits until input is pending, for at most maxMs: the current clock's
    // idle step, ended early on the system clock when the device turns
    // readable (so a wait loop answers a reply at once, yet still pumps
    // events and reads its deadline every few ms). A virtual clock moves on
    // by its step, as idle() does. True when input is pending.
    bool waitForInput(qint64 maxMs);
    void setInBufferCount(int n); // 0 discards pending input
    int outBufferCount() const;
    void setOutBufferCount(int n); // 0 discards pending output

    bool cdHolding();
    bool ctsHolding();
    bool dsrHolding();
    bool setDtr(bool on);
    bool setRts(bool on);

    int commEvent() const { return commEvent_; }

    // Reads what the device holds into the input buffer and checks the
    // modem lines, raising OnComm for what changed. Wait loops call it
    // through the event loop; tests may call it directly.
    void pollNow();

    // Totals since the port object was made (for traces and tests).
    std::uint64_t totalBytesIn() const { return totalIn_; }
    std::uint64_t totalBytesOut() const { return totalOut_; }
    // The same over every port object of the process.
    static std::uint64_t processBytesIn();
    static std::uint64_t processBytesOut();

signals:
    // The communication event; read commEvent() for its value.
    void OnComm();

private:
    void readAvailable();
    // Raises the events of the lines' changes (as they stood before the last
    // `beforeLast` bytes read).
    void checkLines(std::uint64_t beforeLast = 0);
    IoStatus queryLines(ModemLines &out, std::uint64_t beforeLast = 0);
    bool lineHolding(bool ModemLines::*line);
    void markHungUp();
    void stopReading();
    void raise(int code);
    bool applySettings();
    bool send(const QByteArray &bytes, Secrecy secrecy);
    std::unique_ptr<Transport> makeTransport() const;
    void closeTransport();
    void fail(int code, const QString &text);

    int port_ = 1;
    QString settingsText_ = QStringLiteral("9600,N,8,1");
    LineSettings line_;
    InputMode inputMode_ = InputMode::Text;
    bool inputSecret_ = false;
    TransportFactory factory_;
    std::unique_ptr<Transport> transport_; // set while open
    QString path_;
    std::optional<QString> chosenPath_;
    bool hungUp_ = false;
    ModemLines lastLines_;
    bool lastCd_ = false;
    QByteArray in_;
    int commEvent_ = 0;
    int lastError_ = 0;
    QString lastErrorText_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *lineTimer_ = nullptr;
    std::uint64_t totalIn_ = 0;
    std::uint64_t totalOut_ = 0;
};

} // namespace serial
