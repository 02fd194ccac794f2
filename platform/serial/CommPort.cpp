#include "platform/serial/CommPort.h"

#include "platform/settings/Settings.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

namespace {

CommPort::DeviceResolver& resolver()
{
    static CommPort::DeviceResolver r;
    return r;
}

QString& settingsApp()
{
    static QString app = QStringLiteral("Quillon");
    return app;
}

speed_t speedConstant(int speed)
{
    switch (speed) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

std::atomic<std::uint64_t> allIn{0}, allOut{0};

// How often the modem lines are looked at while the port is open (ms).
constexpr int LinePollMs = 100;

} // namespace

bool parseSettings(const QString& text, LineSettings& out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    bool ok = false;
    LineSettings s;
    s.speed = parts[0].trimmed().toInt(&ok);
    if (!ok || speedConstant(s.speed) == 0) return false;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity != QLatin1String("N") && parity != QLatin1String("E") && parity != QLatin1String("O"))
        return false;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8) return false;
    s.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 2)) return false;
    out = s;
    return true;
}

CommPort::CommPort(QObject* parent) : QObject(parent)
{
    parseSettings(settingsText_, line_);
}

CommPort::~CommPort()
{
    closeFd();
}

std::uint64_t CommPort::processBytesIn() { return allIn; }
std::uint64_t CommPort::processBytesOut() { return allOut; }

void CommPort::setDeviceResolver(DeviceResolver r)
{
    resolver() = std::move(r);
}

QString CommPort::defaultDevicePath(int port)
{
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

void CommPort::setSettingsApplication(const QString& appName)
{
    settingsApp() = appName;
}

QString CommPort::devicePathFor(int port)
{
    if (resolver()) {
        const QString p = resolver()(port);
        if (!p.isEmpty()) return p;
    }
    const QString stored = platform::settings::GetSetting(
        settingsApp(), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port));
    return stored.trimmed().isEmpty() ? defaultDevicePath(port) : stored.trimmed();
}

void CommPort::fail(int code, const QString& text)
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
    return true;
}

bool CommPort::setSettings(const QString& text)
{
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
    termios t{};
    if (tcgetattr(fd_, &t) != 0) {
        fail(comPortInvalid, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;  // the carrier is watched, never waited for
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= line_.dataBits == 5 ? CS5 : line_.dataBits == 6 ? CS6
               : line_.dataBits == 7 ? CS7 : CS8;
    if (line_.parity != 'N') t.c_cflag |= PARENB;
    if (line_.parity == 'O') t.c_cflag |= PARODD;
    if (line_.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN 1 a read of a non-blocking device that holds nothing fails
    // with EAGAIN, so a read of 0 bytes can only mean the far end hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    const speed_t sp = speedConstant(line_.speed);
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        fail(comInvalidProperty, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool CommPort::setPortOpen(bool open)
{
    lastError_ = comNoError;
    if (!open) {
        closeFd();
        return true;
    }
    if (portOpen()) {
        fail(comPortAlreadyOpen, QStringLiteral("Port already open"));
        return false;
    }
    path_ = devicePathFor(port_);
    const QByteArray p = path_.toLocal8Bit();
    const int fd = ::open(p.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(errno == EBUSY || errno == EACCES ? comPortAlreadyOpen : comPortInvalid,
             QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!isatty(fd)) {
        ::close(fd);
        fail(comPortInvalid, QStringLiteral("Not a serial device"));
        return false;
    }
    // A port is one program's at a time.
    if (ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        fail(comPortAlreadyOpen, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    fd_ = fd;
    if (!applySettings()) {
        const int code = lastError_;
        const QString text = lastErrorText_;
        closeFd();
        fail(code, text);
        return false;
    }
    hungUp_ = false;
    in_.clear();
    int bits = 0;
    // A pseudo-terminal answers the modem-line query with no lines at all;
    // it has none, so its carrier is the far end being there.
    struct stat st {};
    const bool pty = fstat(fd_, &st) == 0 && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
    hasModemLines_ = !pty && ioctl(fd_, TIOCMGET, &bits) == 0;
    if (hasModemLines_) {
        bits |= TIOCM_DTR | TIOCM_RTS;
        ioctl(fd_, TIOCMSET, &bits);
        ioctl(fd_, TIOCMGET, &bits);
    }
    lastBits_ = bits;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readAvailable(true); });
    lineTimer_ = new QTimer(this);
    lineTimer_->setInterval(LinePollMs);
    connect(lineTimer_, &QTimer::timeout, this, [this] { checkLines(true); });
    lineTimer_->start();
    lastCd_ = cdHolding();
    return true;
}

void CommPort::closeFd()
{
    delete notifier_;
    notifier_ = nullptr;
    delete lineTimer_;
    lineTimer_ = nullptr;
    if (fd_ >= 0) {
        ioctl(fd_, TIOCNXCL);  // the device may stay open elsewhere
        ::close(fd_);
        fd_ = -1;
    }
    in_.clear();
    lastCd_ = false;
    hungUp_ = false;
}

void CommPort::raise(int code)
{
    // Events reach their handlers through the event loop, never from inside
    // the call that noticed them.
    QMetaObject::invokeMethod(this, [this, code] {
        commEvent_ = code;
        emit OnComm();
    }, Qt::QueuedConnection);
}

void CommPort::markHungUp(bool raiseEvents)
{
    if (hungUp_) return;
    hungUp_ = true;
    if (notifier_) notifier_->setEnabled(false);
    (void)raiseEvents;
    checkLines(true);  // reports the carrier lost
}

void CommPort::readAvailable(bool raiseEvents)
{
    if (fd_ < 0 || hungUp_) return;
    char buf[65536];
    bool got = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            in_.append(buf, static_cast<qsizetype>(n));
            totalIn_ += static_cast<std::uint64_t>(n);
            allIn += static_cast<std::uint64_t>(n);
            got = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // End of file or an I/O error: the far end has gone.
        markHungUp(raiseEvents);
        break;
    }
    if (got) raise(comEvReceive);
}

bool CommPort::queryLines(int& bits)
{
    if (fd_ < 0) return false;
    if (hasModemLines_) return ioctl(fd_, TIOCMGET, &bits) == 0;
    bits = 0;
    return false;
}

void CommPort::checkLines(bool raiseEvents)
{
    if (fd_ < 0) return;
    if (!hasModemLines_ && !hungUp_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) {
            hungUp_ = true;
            if (notifier_) notifier_->setEnabled(false);
        }
    }
    const bool cd = cdHolding();
    int bits = 0;
    if (queryLines(bits)) {
        if (raiseEvents) {
            if ((bits ^ lastBits_) & TIOCM_CTS) raise(comEvCTS);
            if ((bits ^ lastBits_) & TIOCM_DSR) raise(comEvDSR);
            if ((bits & TIOCM_RNG) && !(lastBits_ & TIOCM_RNG)) raise(comEvRing);
        }
        lastBits_ = bits;
    }
    if (cd != lastCd_) {
        lastCd_ = cd;
        if (raiseEvents) raise(comEvCD);
    }
}

void CommPort::pollNow()
{
    readAvailable(true);
    checkLines(true);
}

bool CommPort::output(const QByteArray& bytes)
{
    if (fd_ < 0) {
        fail(comPortNotOpen, QStringLiteral("Port is closed"));
        return false;
    }
    qsizetype done = 0;
    int idleRounds = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            totalOut_ += static_cast<std::uint64_t>(n);
            allOut += static_cast<std::uint64_t>(n);
            idleRounds = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The device is full: wait for room, giving up after 5 s of no progress.
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            if (++idleRounds > 50) break;
            continue;
        }
        markHungUp(true);
        break;
    }
    if (done < bytes.size()) {
        fail(comWriteFailed, QStringLiteral("Write failed"));
        return false;
    }
    return true;
}

QByteArray CommPort::input()
{
    readAvailable(false);
    QByteArray out;
    out.swap(in_);
    return out;
}

int CommPort::inBufferCount()
{
    readAvailable(false);
    return static_cast<int>(in_.size());
}

void CommPort::setInBufferCount(int n)
{
    if (n != 0 || fd_ < 0) return;
    // Everything the device holds is read and dropped, so the byte totals
    // stay exact.
    readAvailable(false);
    in_.clear();
}

int CommPort::outBufferCount() const
{
    if (fd_ < 0) return 0;
    int n = 0;
    if (ioctl(fd_, TIOCOUTQ, &n) != 0) return 0;
    return n;
}

void CommPort::setOutBufferCount(int n)
{
    if (n == 0 && fd_ >= 0) tcflush(fd_, TCOFLUSH);
}

bool CommPort::cdHolding()
{
    if (fd_ < 0 || hungUp_) return false;
    if (!hasModemLines_) return true;
    int bits = 0;
    return queryLines(bits) && (bits & TIOCM_CAR);
}

bool CommPort::ctsHolding()
{
    if (fd_ < 0 || hungUp_) return false;
    if (!hasModemLines_) return true;
    int bits = 0;
    return queryLines(bits) && (bits & TIOCM_CTS);
}

bool CommPort::dsrHolding()
{
    if (fd_ < 0 || hungUp_) return false;
    if (!hasModemLines_) return true;
    int bits = 0;
    return queryLines(bits) && (bits & TIOCM_DSR);
}

bool CommPort::setDtr(bool on)
{
    if (fd_ < 0 || !hasModemLines_) return false;
    int bit = TIOCM_DTR;
    return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool CommPort::setRts(bool on)
{
    if (fd_ < 0 || !hasModemLines_) return false;
    int bit = TIOCM_RTS;
    return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

} // namespace serial
