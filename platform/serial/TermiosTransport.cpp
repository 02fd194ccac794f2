#include "platform/serial/TermiosTransport.h"

#include "platform/serial/LineChannel.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

namespace {

// The speeds a settings text may name; 0 for any other.
speed_t speedConstant(int speed)
{
    switch (speed) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return 0;
    }
}

constexpr int WritePollMs = 100;
constexpr int ReadChunkSize = 65536;

// Unix 98 pseudo-terminal slaves: majors 136 to 143.
bool isPseudoTerminal(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

} // namespace

bool parseSettings(const QString &text, LineSettings &out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    LineSettings s;
    s.speed = parts[0].trimmed().toInt(&ok);
    if (!ok || speedConstant(s.speed) == 0)
        return false;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity != QLatin1String("N") && parity != QLatin1String("E") &&
        parity != QLatin1String("O"))
        return false;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return false;
    s.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 2))
        return false;
    out = s;
    return true;
}

TermiosTransport::TermiosTransport(int writeStallMs) : writeStallMs_(writeStallMs) {}

TermiosTransport::~TermiosTransport()
{
    close();
}

IoStatus TermiosTransport::failWith(IoStatus status, int err)
{
    return failWith(status, QString::fromLocal8Bit(std::strerror(err)));
}

IoStatus TermiosTransport::failWith(IoStatus status, const QString &text)
{
    errorText_ = text;
    return status;
}

IoStatus TermiosTransport::open(const QString &path)
{
    if (fd_ >= 0)
        return failWith(IoStatus::Busy, QStringLiteral("Port already open"));
    const QByteArray p = path.toLocal8Bit();
    const int fd = ::open(p.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return failWith(err == EBUSY || err == EACCES ? IoStatus::Busy : IoStatus::NoDevice, err);
    }
    if (!isatty(fd)) {
        ::close(fd);
        return failWith(IoStatus::NoDevice, QStringLiteral("Not a serial device"));
    }
    // A port is one program's at a time. TIOCEXCL does not stop a privileged
    // process, and the lock also keeps out a second open from this process.
    if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return failWith(IoStatus::Busy, err == EWOULDBLOCK ? EBUSY : err);
    }
    fd_ = fd;
    hungUp_ = false;
    bytesRead_ = 0;
    // A pseudo-terminal answers the modem-line query with no lines at all;
    // it has none, so its carrier is the far end being there, unless the far
    // end drives lines over a line channel.
    const bool pseudo = isPseudoTerminal(fd_);
    if (pseudo)
        channel_ = LineChannelHost::connect(fd_);
    int bits = 0;
    hasModemLines_ = !pseudo && ioctl(fd_, TIOCMGET, &bits) == 0;
    if (hasModemLines_) {
        bits |= TIOCM_DTR | TIOCM_RTS;
        ioctl(fd_, TIOCMSET, &bits);
    }
    if (channel_)
        channel_->setHostLines({true, true});
    return IoStatus::Ok;
}

void TermiosTransport::close()
{
    if (fd_ < 0)
        return;
    if (channel_) {
        channel_->setHostLines({}); // closing drops DTR, as HUPCL does on a real port
        channel_.reset();
    }
    ioctl(fd_, TIOCNXCL); // the device may stay open elsewhere
    ::close(fd_);         // also drops the lock
    fd_ = -1;
    hungUp_ = false;
}

IoStatus TermiosTransport::configure(const LineSettings &line)
{
    if (fd_ < 0)
        return failWith(IoStatus::NotOpen, QStringLiteral("Port is closed"));
    termios t{};
    if (tcgetattr(fd_, &t) != 0)
        return failWith(IoStatus::NoDevice, errno);
    const speed_t sp = speedConstant(line.speed);
    if (sp == 0)
        return failWith(IoStatus::BadSettings, QStringLiteral("Invalid speed"));
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD; // the carrier is watched, never waited for
    // The last close drops DTR (a modem hangs up on it); raw mode keeps
    // whatever the driver had, so it is set here.
    t.c_cflag |= HUPCL;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= line.dataBits == 5   ? CS5
                 : line.dataBits == 6 ? CS6
                 : line.dataBits == 7 ? CS7
                                      : CS8;
    if (line.parity != 'N')
        t.c_cflag |= PARENB;
    if (line.parity == 'O')
        t.c_cflag |= PARODD;
    if (line.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN 1 a read of a non-blocking device that holds nothing fails
    // with EAGAIN, so a read of 0 bytes can only mean the far end hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
    if (tcsetattr(fd_, TCSANOW, &t) != 0)
        return failWith(IoStatus::BadSettings, errno);
    return IoStatus::Ok;
}

// The wait for room runs on the steady system counter, not the program's
// clock: the device drains in real time, also while a test's clock stands.
WriteResult TermiosTransport::write(const QByteArray &bytes, Secrecy)
{
    WriteResult r;
    if (fd_ < 0) {
        r.status = failWith(IoStatus::NotOpen, QStringLiteral("Port is closed"));
        return r;
    }
    if (bytes.isEmpty())
        return r;
    if (hungUp_) {
        r.status = failWith(IoStatus::CarrierLost, QStringLiteral("Carrier lost"));
        return r;
    }
    QElapsedTimer stalled;
    stalled.start();
    while (r.written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + r.written,
                                  static_cast<size_t>(bytes.size() - r.written));
        if (n > 0) {
            r.written += n;
            if (channel_)
                channel_->noteWritten(std::size_t(n));
            stalled.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (stalled.elapsed() >= writeStallMs_) {
                r.status = failWith(IoStatus::Timeout, QStringLiteral("Write timed out"));
                return r;
            }
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, WritePollMs);
            continue;
        }
        hungUp_ = true;
        r.status = failWith(IoStatus::CarrierLost, n < 0 ? errno : EIO);
        return r;
    }
    return r;
}

IoStatus TermiosTransport::read(QByteArray &into)
{
    if (fd_ < 0)
        return failWith(IoStatus::NotOpen, QStringLiteral("Port is closed"));
    if (hungUp_)
        return IoStatus::CarrierLost;
    char buf[ReadChunkSize];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<qsizetype>(n));
            bytesRead_ += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return IoStatus::Ok;
        // End of file or an I/O error: the far end has gone.
        hungUp_ = true;
        return failWith(IoStatus::CarrierLost, n < 0 ? errno : EIO);
    }
}

void TermiosTransport::purge(PurgeWhat what)
{
    if (fd_ < 0)
        return;
    tcflush(fd_, what == PurgeWhat::Input    ? TCIFLUSH
                 : what == PurgeWhat::Output ? TCOFLUSH
                                             : TCIOFLUSH);
}

int TermiosTransport::pendingOutput() const
{
    int n = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCOUTQ, &n) != 0)
        return 0;
    return n;
}

// A hang-up with nothing left to read; input still waiting is read first.
bool TermiosTransport::farEndGone() const
{
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN);
}

IoStatus TermiosTransport::lines(ModemLines &out, std::uint64_t beforeLast)
{
    out = ModemLines{};
    if (fd_ < 0)
        return failWith(IoStatus::NotOpen, QStringLiteral("Port is closed"));
    if (!hungUp_ && !hasModemLines_ && farEndGone())
        hungUp_ = true;
    if (hungUp_)
        return IoStatus::CarrierLost;
    if (channel_) {
        FarEndLines far;
        if (!channel_->lines(bytesRead_ - std::min(beforeLast, bytesRead_), far)) {
            hungUp_ = true;
            return failWith(IoStatus::CarrierLost, QStringLiteral("The far end's lines went away"));
        }
        out = ModemLines{far.dcd, far.cts, far.dsr, far.ri, true};
        return IoStatus::Ok;
    }
    if (!hasModemLines_) {
        out = ModemLines{true, true, true, false, false};
        return IoStatus::Ok;
    }
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0)
        return failWith(IoStatus::CarrierLost, errno);
    out.dcd = bits & TIOCM_CAR;
    out.cts = bits & TIOCM_CTS;
    out.dsr = bits & TIOCM_DSR;
    out.ri = bits & TIOCM_RNG;
    return IoStatus::Ok;
}

bool TermiosTransport::setLine(int bit, bool on)
{
    if (fd_ < 0)
        return false;
    if (channel_) {
        HostLines h = channel_->hostLines();
        (bit == TIOCM_DTR ? h.dtr : h.rts) = on;
        return channel_->setHostLines(h);
    }
    if (!hasModemLines_)
        return false;
    return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool TermiosTransport::setDtr(bool on)
{
    return setLine(TIOCM_DTR, on);
}
bool TermiosTransport::setRts(bool on)
{
    return setLine(TIOCM_RTS, on);
}

} // namespace serial
