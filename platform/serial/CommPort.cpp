/*
 * Runs one serial connection over a Transport and turns what happens on it into queued OnComm
 * events. setPortOpen resolves a device path, opens and configures a fresh transport, then starts
 * a line timer and, when the transport offers a handle, a read notifier. Both lead to
 * readAvailable, which fills in_, while checkLines compares the modem lines with lastLines_ and
 * lastCd_. input, inBufferCount and waitForInput do the same read themselves, so they also see
 * bytes the notifier has not delivered. After a lost carrier hungUp_ stops the reading, but the
 * port counts as open until closeTransport.
 */
#include "platform/serial/CommPort.h"

#include "platform/clock/Clock.h"
#include "platform/serial/SerialDevices.h"
#include "platform/serial/TermiosTransport.h"
#include "platform/serial/TraceTransport.h"
#include "platform/settings/Settings.h"

#include <QHash>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>

namespace serial {

namespace {

// Empty until setDeviceResolver is called; devicePathsFor then goes straight on to the settings
// store.
CommPort::DeviceResolver &resolver()
{
    static CommPort::DeviceResolver r;
    return r;
}

QString &deviceRoot()
{
    static QString root = QStringLiteral("/dev");
    return root;
}

QString &settingsApp()
{
    static QString app = QStringLiteral("Quillon");
    return app;
}

// Summed over the ports of the whole process; atomic, so ports living in different threads can add
// to them.
std::atomic<std::uint64_t> allIn{0}, allOut{0};

// How often the modem lines are looked at while the port is open (ms).
constexpr int LinePollMs = 100;

} // namespace

// The switch has no default, so a compiler can warn when IoStatus gains a value; the last return
// catches a value outside the listed ones.
int commErrorFor(IoStatus status)
{
    switch (status) {
    case IoStatus::Ok:
        return comNoError;
    case IoStatus::NoDevice:
        return comPortInvalid;
    case IoStatus::Busy:
        return comPortAlreadyOpen;
    case IoStatus::BadSettings:
        return comInvalidProperty;
    case IoStatus::NotOpen:
        return comPortNotOpen;
    case IoStatus::Timeout:
    case IoStatus::CarrierLost:
        return comWriteFailed;
    }
    return comPortInvalid;
}

CommPort::CommPort(QObject *parent)
    : CommPort([] { return std::make_unique<TermiosTransport>(); }, parent)
{}

CommPort::CommPort(TransportFactory factory, QObject *parent)
    : QObject(parent), factory_(std::move(factory))
{
    // Brings line_ into step with the default settings text, so a port opened without setSettings
    // is configured from that text.
    parseSettings(settingsText_, line_);
}

CommPort::~CommPort()
{
    closeTransport();
}

std::uint64_t CommPort::processBytesIn()
{
    return allIn;
}
std::uint64_t CommPort::processBytesOut()
{
    return allOut;
}

void CommPort::setDeviceResolver(DeviceResolver r)
{
    resolver() = std::move(r);
}

QString CommPort::defaultDevicePath(int port)
{
    // Ports count from 1 and the list from 0. Past the end value() gives an empty string: with two
    // devices, port 2 takes index 1 and port 3 gets no path.
    return port >= 1 ? listSerialDevices(deviceRoot()).value(port - 1) : QString();
}

void CommPort::setDeviceRoot(const QString &root)
{
    deviceRoot() = root;
}

void CommPort::setSettingsApplication(const QString &appName)
{
    settingsApp() = appName;
}

QString CommPort::devicePathFor(int port)
{
    return devicePathsFor(port, port).value(0);
}

QStringList CommPort::devicePathsFor(int first, int last)
{
    QHash<QString, QString> stored; // "COMn" in capitals: its first value, as GetSetting reads it
    for (const auto &[key, value] :
         platform::settings::sectionEntries(settingsApp(), QStringLiteral("Ports")))
        if (const QString name = key.toUpper(); !stored.contains(name))
            stored.insert(name, value.trimmed());
    std::optional<QStringList> listed;
    QStringList paths;
    for (int port = first; port <= last; ++port) {
        // The first source with a non-empty answer wins: the resolver, then the stored key, then
        // the device list. An empty stored value therefore counts as no entry.
        QString path = resolver() ? resolver()(port) : QString();
        if (path.isEmpty())
            path = stored.value(QStringLiteral("COM%1").arg(port));
        if (path.isEmpty() && port >= 1) {
            // Listed only when some port needs it, and then kept for the rest of the range.
            if (!listed)
                listed = listSerialDevices(deviceRoot());
            path = listed->value(port - 1);
        }
        paths << path;
    }
    return paths;
}

void CommPort::fail(int code, const QString &text)
{
    lastError_ = code;
    lastErrorText_ = text;
}

bool CommPort::setCommPort(int port)
{
    if (portOpen()) {
        fail(comPortAlreadyOpen, QStringLiteral("Port already open"));
        return false;
    }
    if (port < 1 || port > 255) {
        fail(comInvalidProperty, QStringLiteral("Invalid port number"));
        return false;
    }
    port_ = port;
    // A path picked for the former port number must not be opened under the new one.
    chosenPath_.reset();
    return true;
}

bool CommPort::setSettings(const QString &text)
{
    // Parsed into a local first, so bad text leaves both the old text and the old line settings in
    // place.
    LineSettings s;
    if (!parseSettings(text, s)) {
        fail(comInvalidProperty, QStringLiteral("Invalid property value"));
        return false;
    }
    settingsText_ = text;
    line_ = s;
    return portOpen() ? applySettings() : true;
}

bool CommPort::applySettings()
{
    const IoStatus s = transport_->configure(line_);
    if (s == IoStatus::Ok)
        return true;
    fail(commErrorFor(s), transport_->errorText());
    return false;
}

// The trace file is looked up at each open, so a changed setting counts
// from the next connection on.
std::unique_ptr<Transport> CommPort::makeTransport() const
{
    std::unique_ptr<Transport> t = factory_();
    const QString tracePath = platform::settings::GetSetting(settingsApp(), QStringLiteral("Ports"),
                                                             QStringLiteral("Trace"))
                                  .trimmed();
    if (tracePath.isEmpty())
        return t;
    auto sink = TraceSink::forPath(tracePath);
    // Without a sink the port opens untraced instead of failing.
    if (!sink)
        return t;
    return std::make_unique<TraceTransport>(std::move(t), std::move(sink),
                                            QStringLiteral("COM%1").arg(port_));
}

bool CommPort::setPortOpen(bool open)
{
    // Clears only the code; lastErrorText_ keeps its text until the next failure, so it means
    // something only while lastError() is not zero.
    lastError_ = comNoError;
    if (!open) {
        closeTransport();
        return true;
    }
    if (portOpen()) {
        fail(comPortAlreadyOpen, QStringLiteral("Port already open"));
        return false;
    }
    path_ = chosenPath_ ? *chosenPath_ : devicePathFor(port_);
    // The transport stays local until it is open and configured. transport_ is what portOpen()
    // tests, so a failed open leaves the port closed.
    std::unique_ptr<Transport> t = makeTransport();
    IoStatus s = t->open(path_);
    if (s == IoStatus::Ok) {
        s = t->configure(line_);
        if (s != IoStatus::Ok) {
            fail(commErrorFor(s), t->errorText());
            t->close();
            return false;
        }
    } else {
        fail(commErrorFor(s), t->errorText());
        return false;
    }
    transport_ = std::move(t);
    // A fresh transport knows nothing of an earlier setInputSecret, so it is told before the first
    // read.
    transport_->setReadSecrecy(inputSecret_ ? Secrecy::Secret : Secrecy::Plain);
    hungUp_ = false;
    in_.clear();
    // The lines as they stand now become the starting point, so one that is already up raises no
    // event. hungUp_ has to be cleared first, or queryLines would answer CarrierLost without
    // asking the transport.
    queryLines(lastLines_);
    lastCd_ = lastLines_.dcd;
    if (transport_->readNotifyHandle() >= 0) {
        notifier_ =
            new QSocketNotifier(transport_->readNotifyHandle(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }
    lineTimer_ = new QTimer(this);
    lineTimer_->setInterval(LinePollMs);
    connect(lineTimer_, &QTimer::timeout, this, [this] {
        // Without a notifier this timer does the regular reading, so input may be noticed up to
        // LinePollMs late.
        if (!notifier_)
            readAvailable();
        checkLines();
    });
    lineTimer_->start();
    return true;
}

void CommPort::closeTransport()
{
    // The notifier goes before the transport, because it watches a descriptor that must not be
    // closed under it.
    delete notifier_;
    notifier_ = nullptr;
    delete lineTimer_;
    lineTimer_ = nullptr;
    if (transport_) {
        transport_->close();
        transport_.reset();
    }
    in_.clear();
    lastCd_ = false;
    hungUp_ = false;
}

void CommPort::raise(int code)
{
    // Events reach their handlers through the event loop, never from inside
    // the call that noticed them.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            // Set on delivery, not when raised: with CTS and receive queued back to back, each
            // handler call reads its own code.
            commEvent_ = code;
            emit OnComm();
        },
        Qt::QueuedConnection);
}

void CommPort::stopReading()
{
    hungUp_ = true;
    // A descriptor whose far end has hung up stays readable, and an enabled notifier would fire
    // without end.
    if (notifier_)
        notifier_->setEnabled(false);
}

void CommPort::markHungUp()
{
    if (hungUp_)
        return;
    stopReading();
    checkLines(); // reports the carrier lost
}

// The lines are read each time data is taken in, as a real port's driver
// does: a change the far end made before bytes not yet read is reported
// before them, one it made after bytes just read comes after them. A change
// made just before bytes may reach the port only while they are read: the
// lines as they stood before those bytes are asked once more after the read.
void CommPort::readAvailable()
{
    if (!transport_ || hungUp_)
        return;
    checkLines();
    if (hungUp_)
        return;
    const qsizetype before = in_.size();
    const IoStatus s = transport_->read(in_);
    const auto got = static_cast<std::uint64_t>(in_.size() - before);
    totalIn_ += got;
    allIn += got;
    // Bytes that came together with the loss stay in in_ and are still counted and announced,
    // after the carrier event.
    if (s == IoStatus::CarrierLost)
        markHungUp();
    if (!got)
        return;
    checkLines(got);
    raise(comEvReceive);
    checkLines();
}

// The lines now (or before the last `beforeLast` bytes read); none is held
// once the port is closed or the far end gone.
IoStatus CommPort::queryLines(ModemLines &out, std::uint64_t beforeLast)
{
    // Starts from the default state and returns to it on failure, so a caller never sees
    // half-filled or outdated lines.
    out = ModemLines{};
    if (!transport_)
        return IoStatus::NotOpen;
    if (hungUp_)
        return IoStatus::CarrierLost;
    const IoStatus s = transport_->lines(out, beforeLast);
    if (s == IoStatus::CarrierLost)
        stopReading();
    if (s != IoStatus::Ok)
        out = ModemLines{};
    return s;
}

bool CommPort::lineHolding(bool ModemLines::*line)
{
    // A carrier loss noticed here raises no event by itself; hungUp_ is set, and the next
    // checkLines reports it.
    ModemLines now;
    return queryLines(now) == IoStatus::Ok && now.*line;
}

void CommPort::checkLines(std::uint64_t beforeLast)
{
    if (!transport_)
        return;
    ModemLines now;
    const IoStatus status = queryLines(now, beforeLast);
    const bool ok = status == IoStatus::Ok;
    // A device with lines that went away under the port (unplugged, its
    // terminal gone) drops every line. A device without modem lines changes
    // none by itself; only its carrier (the far end) can go.
    const bool read = ok || (status == IoStatus::CarrierLost && lastLines_.present);
    if (read && now.present && lastLines_.present) {
        if (now.cts != lastLines_.cts)
            raise(comEvCTS);
        if (now.dsr != lastLines_.dsr)
            raise(comEvDSR);
        // Ring is raised on the rising edge only, while CTS and DSR report both directions.
        if (now.ri && !lastLines_.ri)
            raise(comEvRing);
    }
    if (read)
        lastLines_ = now;
    // The carrier is tracked apart from lastLines_: any status but Ok counts as carrier down,
    // whereas lastLines_ keeps its value when a query merely fails.
    const bool cd = ok && now.dcd;
    if (cd != lastCd_) {
        lastCd_ = cd;
        raise(comEvCD);
    }
}

void CommPort::pollNow()
{
    readAvailable();
    // After a hang-up readAvailable returns at once, so this call is what reports a loss that
    // cdHolding, for example, noticed first.
    checkLines();
}

bool CommPort::output(const QByteArray &bytes)
{
    return send(bytes, Secrecy::Plain);
}

void CommPort::setInputSecret(bool secret)
{
    inputSecret_ = secret;
    if (transport_)
        transport_->setReadSecrecy(secret ? Secrecy::Secret : Secrecy::Plain);
}

bool CommPort::outputSecret(const QByteArray &bytes)
{
    return send(bytes, Secrecy::Secret);
}

bool CommPort::send(const QByteArray &bytes, Secrecy secrecy)
{
    if (!transport_) {
        fail(comPortNotOpen, QStringLiteral("Port is closed"));
        return false;
    }
    const WriteResult r = transport_->write(bytes, secrecy);
    // Counted before the status is looked at: a write that fails after 10 of 20 bytes still adds
    // 10.
    totalOut_ += static_cast<std::uint64_t>(r.written);
    allOut += static_cast<std::uint64_t>(r.written);
    if (r.status == IoStatus::CarrierLost)
        markHungUp();
    if (r.status != IoStatus::Ok) {
        fail(comWriteFailed, QStringLiteral("Write failed"));
        return false;
    }
    return true;
}

QByteArray CommPort::input()
{
    // The receive event for bytes read here is still queued, so an OnComm handler may run after
    // they were taken and find the input empty.
    readAvailable();
    QByteArray out;
    out.swap(in_);
    return out;
}

int CommPort::inBufferCount()
{
    readAvailable();
    return static_cast<int>(in_.size());
}

bool CommPort::waitForInput(qint64 maxMs)
{
    readAvailable();
    if (!in_.isEmpty())
        return true;
    if (!transport_ || hungUp_) {
        // A closed or hung-up port still idles one step, so a caller looping until its deadline
        // does not spin and a virtual clock moves on.
        platform::clock::current().idle();
        return false;
    }
    platform::clock::current().idleUntilReadable(transport_->readNotifyHandle(), maxMs);
    readAvailable();
    return !in_.isEmpty();
}

void CommPort::setInBufferCount(int n)
{
    // Only 0 has an effect; other counts are ignored, as they are on a closed port.
    if (n != 0 || !transport_)
        return;
    // Everything the device holds is read and dropped, so the byte totals
    // stay exact.
    readAvailable();
    in_.clear();
}

int CommPort::outBufferCount() const
{
    return transport_ ? transport_->pendingOutput() : 0;
}

void CommPort::setOutBufferCount(int n)
{
    if (n == 0 && transport_)
        transport_->purge(PurgeWhat::Output);
}

bool CommPort::cdHolding()
{
    return lineHolding(&ModemLines::dcd);
}
bool CommPort::ctsHolding()
{
    return lineHolding(&ModemLines::cts);
}
bool CommPort::dsrHolding()
{
    return lineHolding(&ModemLines::dsr);
}

bool CommPort::setDtr(bool on)
{
    return transport_ && transport_->setDtr(on);
}

bool CommPort::setRts(bool on)
{
    return transport_ && transport_->setRts(on);
}

} // namespace serial
