/*
 * Carries modem-line states beside a pseudo-terminal, over an abstract Unix socket named after the
 * terminal's device number. Each message holds the lines and a position in the byte stream, so the
 * receiver can hold a change back until it has read the bytes sent before it. LineChannelHost
 * queues such states in pending_ until lines() finds them due. LineChannelFarEnd serves one host
 * at a time on its own thread and queues the host's states in hostChanges_. There mutex_ guards
 * what that thread shares with callers, who must report their traffic through noteWritten and
 * noteRead.
 */
#include "platform/serial/LineChannel.h"

#include "platform/bytes/ByteReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace serial {

namespace linechannel {

namespace {

// Messages of both directions are six bytes long, so only the kind byte tells them apart.
constexpr char FarEndKind = 'L';
constexpr char HostKind = 'H';
constexpr int FarEndSize = 6; // kind, flags, position (4)
constexpr int HostSize = 6;   // kind, flags, position (4)

// Single bits that are combined into one byte: carrier and DSR up give 1 | 4 = 5.
enum FarEndFlag : std::uint8_t { Dcd = 1, Cts = 2, Dsr = 4, Ri = 8 };
enum HostFlag : std::uint8_t { Dtr = 1, Rts = 2 };

std::uint8_t flagIf(bool on, std::uint8_t flag)
{
    return on ? flag : 0;
}

} // namespace

// Both ends build the name from the device number alone, so 136 and 3 give
// "quillon-pty-lines/136:3" on either side. A changed format must reach both ends, or they no
// longer meet.
std::string channelName(unsigned major, unsigned minor)
{
    return "quillon-pty-lines/" + std::to_string(major) + ":" + std::to_string(minor);
}

void appendPosition(QByteArray &m, std::uint32_t position)
{
    // Highest byte first, as be32() in the decoders expects: 0x01020304 is appended as 01 02 03
    // 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        m += char((position >> shift) & 0xff);
}

QByteArray encodeFarEnd(const FarEndState &s)
{
    const FarEndLines &l = s.lines;
    QByteArray m;
    m += FarEndKind;
    m += char(flagIf(l.dcd, Dcd) | flagIf(l.cts, Cts) | flagIf(l.dsr, Dsr) | flagIf(l.ri, Ri));
    appendPosition(m, s.position);
    return m;
}

std::optional<FarEndState> decodeFarEnd(const QByteArray &message)
{
    // A message of another length or kind is refused whole; flag bits without a meaning here are
    // ignored.
    if (message.size() != FarEndSize)
        return std::nullopt;
    auto r = platform::bytes::byteReader(message.constData(), std::size_t(message.size()));
    if (r.u8() != std::uint8_t(FarEndKind))
        return std::nullopt;
    const std::uint8_t flags = r.u8();
    FarEndState s;
    s.lines = {bool(flags & Dcd), bool(flags & Cts), bool(flags & Dsr), bool(flags & Ri)};
    s.position = r.be32();
    return r.ok() ? std::optional(s) : std::nullopt;
}

QByteArray encodeHost(const HostState &s)
{
    QByteArray m;
    m += HostKind;
    m += char(flagIf(s.lines.dtr, Dtr) | flagIf(s.lines.rts, Rts));
    appendPosition(m, s.position);
    return m;
}

std::optional<HostState> decodeHost(const QByteArray &message)
{
    if (message.size() != HostSize)
        return std::nullopt;
    auto r = platform::bytes::byteReader(message.constData(), std::size_t(message.size()));
    if (r.u8() != std::uint8_t(HostKind))
        return std::nullopt;
    const std::uint8_t flags = r.u8();
    HostState s;
    s.lines = {bool(flags & Dtr), bool(flags & Rts)};
    s.position = r.be32();
    return r.ok() ? std::optional(s) : std::nullopt;
}

bool isDue(std::uint32_t position, std::uint64_t bytesRead)
{
    // The signed difference survives the 32-bit wrap while the two counts are less than 2^31
    // apart. Position 100 with 90 read gives -10, not due. Position 0xFFFFFFF0 with 0x100000005
    // read gives 5 - 0xFFFFFFF0 = 21, due.
    return std::int32_t(std::uint32_t(bytesRead) - position) >= 0;
}

} // namespace linechannel

namespace {

// The abstract socket address of the channel of a device number.
socklen_t channelAddress(dev_t device, sockaddr_un &addr)
{
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    const std::string name = linechannel::channelName(major(device), minor(device));
    const std::size_t n = std::min(name.size(), sizeof addr.sun_path - 1);
    name.copy(addr.sun_path + 1, n); // sun_path[0] stays NUL: the abstract namespace
    // The exact length matters: in the abstract namespace every byte counted belongs to the name,
    // so passing the full structure size would give another address.
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// One message, or an empty array when none waits; false when the peer has
// gone.
bool receiveMessage(int fd, QByteArray &out)
{
    // The socket keeps message borders, so one recv takes one message. An overlong one is cut to
    // 64 bytes, which still fails the decoders' length check.
    char buf[64];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            out = QByteArray(buf, qsizetype(n));
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        out.clear();
        // Only "nothing waiting" counts as a live peer; end of stream (0) and other errors mean it
        // has gone.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool sendMessage(int fd, const QByteArray &m)
{
    // MSG_NOSIGNAL turns a vanished peer into a failed send instead of a SIGPIPE. A full socket
    // fails too, as nothing here waits.
    return ::send(fd, m.constData(), size_t(m.size()), MSG_DONTWAIT | MSG_NOSIGNAL) == m.size();
}

} // namespace

// Host ----------------------------------------------------------------------

std::unique_ptr<LineChannelHost> LineChannelHost::connect(int terminalFd, int helloMs)
{
    struct stat st {};
    if (fstat(terminalFd, &st) != 0)
        return nullptr;
    sockaddr_un addr;
    const socklen_t len = channelAddress(st.st_rdev, addr);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    // From here on the object owns fd, so the early returns below close it through the destructor.
    std::unique_ptr<LineChannelHost> host(new LineChannelHost(fd));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0)
        return nullptr;
    ucred peer{};
    socklen_t peerLen = sizeof peer;
    // Abstract names have no file permissions, so the listener must run as the user who owns the
    // terminal.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLen) != 0 || peer.uid != st.st_uid)
        return nullptr;
    pollfd p{fd, POLLIN, 0};
    // The far end sends its state as soon as it accepts; a listener silent for helloMs is treated
    // as no channel.
    if (::poll(&p, 1, helloMs) <= 0)
        return nullptr;
    QByteArray hello;
    if (!receiveMessage(fd, hello))
        return nullptr;
    const auto first = linechannel::decodeFarEnd(hello);
    if (!first)
        return nullptr;
    // The first state holds at once, whatever its position, since there is no earlier one to keep.
    // A ring already on is noted for the first lines() call.
    host->current_ = first->lines;
    host->ringSeen_ = first->lines.ri;
    return host;
}

LineChannelHost::~LineChannelHost()
{
    ::close(fd_);
}

void LineChannelHost::drain()
{
    while (!gone_) {
        QByteArray m;
        if (!receiveMessage(fd_, m))
            gone_ = true;
        if (m.isEmpty())
            return;
        // The arrival time lets lines() limit how long a state is held back.
        if (const auto s = linechannel::decodeFarEnd(m))
            pending_.push_back({*s, std::chrono::steady_clock::now()});
    }
}

bool LineChannelHost::lines(std::uint64_t bytesRead, FarEndLines &out)
{
    drain();
    const auto now = std::chrono::steady_clock::now();
    while (!pending_.empty()) {
        const Pending &p = pending_.front();
        // States apply in order, and the first that is not due stops the rest: with positions 10
        // and 20 and 15 bytes read, only the first applies. After MaxHold, or once the peer has
        // gone, a state no longer waits for its bytes, which may never be read.
        if (!gone_ && !linechannel::isDue(p.state.position, bytesRead) && now - p.arrived < MaxHold)
            break;
        // A ring can rise and fall among the states applied in one call; ringSeen_ keeps it so
        // that it is reported once.
        if (p.state.lines.ri && !current_.ri)
            ringSeen_ = true;
        current_ = p.state.lines;
        pending_.pop_front();
    }
    out = current_;
    if (ringSeen_)
        out.ri = true;
    ringSeen_ = false;
    return !gone_;
}

bool LineChannelHost::setHostLines(const HostLines &lines)
{
    host_ = lines;
    // Stamped with the low 32 bits of written_, so bytes written before this call must already be
    // counted there.
    return !gone_ && sendMessage(fd_, linechannel::encodeHost({lines, std::uint32_t(written_)}));
}

// Far end -------------------------------------------------------------------

LineChannelFarEnd::~LineChannelFarEnd()
{
    stop();
}

bool LineChannelFarEnd::listen(int masterFd, const FarEndLines &initial, int slaveFd)
{
    char path[PATH_MAX];
    struct stat st {};
    // The device number comes from the terminal's path, not from masterFd, because the host looks
    // up the number of the terminal side.
    if (listenFd_ >= 0 || ptsname_r(masterFd, path, sizeof path) != 0 || ::stat(path, &st) != 0)
        return false;
    sockaddr_un addr;
    const socklen_t len = channelAddress(st.st_rdev, addr);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The pipe is made last, so when any of the three steps fails only fd has to be closed.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd, 4) != 0 ||
        pipe2(wakeFd_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    masterFd_ = masterFd;
    slaveFd_ = slaveFd;
    lines_ = initial;
    stopping_ = false;
    // Started after the fields are set, because run() reads the listening descriptor without the
    // lock.
    thread_ = std::thread([this] { run(); });
    return true;
}

void LineChannelFarEnd::stop()
{
    if (!thread_.joinable())
        return;
    // The flag is set before the wake byte, so the thread, roused from a poll without timeout,
    // sees it. Descriptors are closed only after the join, when the thread can no longer be
    // polling them.
    stopping_ = true;
    const char wake = 0;
    (void)!::write(wakeFd_[1], &wake, 1);
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    if (hostFd_ >= 0)
        ::close(hostFd_);
    for (int fd : {listenFd_, wakeFd_[0], wakeFd_[1]})
        ::close(fd);
    hostFd_ = listenFd_ = wakeFd_[0] = wakeFd_[1] = -1;
}

void LineChannelFarEnd::run()
{
    while (!stopping_) {
        int host;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            host = hostFd_;
        }
        pollfd p[3] = {{wakeFd_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}, {host, POLLIN, 0}};
        if (::poll(p, host >= 0 ? 3 : 2, -1) < 0)
            continue;
        if (p[1].revents & POLLIN)
            accept();
        // Any event counts, not just input, so that a hang-up is noticed too. If accept() has just
        // replaced the host, readHost looks at hostFd_ afresh and does not block.
        if (host >= 0 && p[2].revents)
            readHost();
    }
}

void LineChannelFarEnd::accept()
{
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A new open replaces a host that went unseen; what it sent still counts.
    takeHostMessages();
    if (hostFd_ >= 0)
        dropHost();
    hostFd_ = fd;
    ++hosts_;
    int waiting = 0;
    if (slaveFd_ < 0 || ioctl(slaveFd_, FIONREAD, &waiting) != 0 || waiting < 0)
        waiting = 0;
    // Unread bytes count for the new host. With 100 written and 30 waiting base_ is 70, so the
    // next state has position 30 and falls due once those are read. The minimum keeps the
    // subtraction from going below zero.
    base_ = written_ - std::min<std::uint64_t>(written_, std::uint64_t(waiting));
    readBase_ = read_ + unreadFromHost(); // what waits came from the hosts before
    sendState();
}

void LineChannelFarEnd::readHost()
{
    std::lock_guard<std::mutex> lock(mutex_);
    takeHostMessages();
}

// With the lock held: the host's states waiting; a host that has gone is
// dropped.
void LineChannelFarEnd::takeHostMessages()
{
    while (hostFd_ >= 0) {
        QByteArray m;
        if (!receiveMessage(hostFd_, m)) {
            dropHost();
            return;
        }
        if (m.isEmpty())
            return;
        const auto h = linechannel::decodeHost(m);
        // A repeated state adds no change. Its position counts from this host's start, so
        // readBase_ turns it into a total: 45 + 10 is due at 55 bytes read.
        if (h && h->lines != host_) {
            host_ = h->lines;
            pushHostChange(std::uint32_t(readBase_) + h->position);
        }
    }
}

// With the lock held: the host goes, and its lines drop.
void LineChannelFarEnd::dropHost()
{
    // A host that had already lowered both lines leaves no further change behind.
    if (host_.dtr || host_.rts) {
        host_ = {};
        // Gone without a word: after every byte it left in the terminal.
        pushHostChange(std::uint32_t(read_ + unreadFromHost()));
    }
    ::close(hostFd_);
    hostFd_ = -1;
}

// With the lock held.
void LineChannelFarEnd::sendState()
{
    if (hostFd_ < 0)
        return;
    // A host that lets its socket fill up loses states; it reads them on
    // every poll of its lines, so that takes hundreds of changes unread.
    sendMessage(hostFd_, linechannel::encodeFarEnd({lines_, std::uint32_t(written_ - base_)}));
}

void LineChannelFarEnd::setLines(const FarEndLines &lines)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (lines == lines_)
        return;
    // The state is stamped with written_ as it is now, so noteWritten for the bytes that precede
    // the change has to come first.
    lines_ = lines;
    sendState();
}

FarEndLines LineChannelFarEnd::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void LineChannelFarEnd::noteWritten(std::size_t n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    written_ += n;
}

void LineChannelFarEnd::noteRead(std::size_t n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    read_ += n;
}

// With the lock held: the bytes the hosts wrote that the far end has not read.
std::uint64_t LineChannelFarEnd::unreadFromHost() const
{
    int waiting = 0;
    if (masterFd_ < 0 || ioctl(masterFd_, FIONREAD, &waiting) != 0 || waiting < 0)
        return 0;
    return std::uint64_t(waiting);
}

// With the lock held: host_ is the current host's new state, due once `due`
// bytes have been read in all.
void LineChannelFarEnd::pushHostChange(std::uint32_t due)
{
    hostChanges_.push_back({hosts_, host_, due, std::chrono::steady_clock::now()});
}

bool LineChannelFarEnd::isDue(const HostChange &c) const
{
    // The time limit frees a change whose bytes are never read here.
    return linechannel::isDue(c.due, read_) ||
           std::chrono::steady_clock::now() - c.arrived >= maxHold_;
}

// With the lock held: the changes due, in order, up to the first that is not.
std::vector<HostLines> LineChannelFarEnd::takeDue(bool earlierHostsOnly)
{
    std::vector<HostLines> out;
    auto c = hostChanges_.begin();
    for (; c != hostChanges_.end() && isDue(*c); ++c) {
        // The current host's changes carry the number hosts_: when that is 3, those of hosts 1 and
        // 2 are taken and the first of host 3 ends the run.
        if (earlierHostsOnly && c->host >= hosts_)
            break;
        out.push_back(c->lines);
    }
    hostChanges_.erase(hostChanges_.begin(), c);
    return out;
}

std::vector<HostLines> LineChannelFarEnd::takeHostChanges()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return takeDue(false);
}

std::vector<HostLines> LineChannelFarEnd::takeHostChangesOfEarlierHosts()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return takeDue(true);
}

bool LineChannelFarEnd::hostConnected() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return hostFd_ >= 0;
}

bool LineChannelFarEnd::drained() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hostChanges_.empty())
        return false;
    if (hostFd_ < 0)
        return true;
    int unreadByHost = 0, unreadHere = 0;
    // Bytes sent to the host that it has not received, then bytes from the host that the thread
    // has not taken. A failed query leaves 0 and so counts as empty.
    ioctl(hostFd_, SIOCOUTQ, &unreadByHost);
    ioctl(hostFd_, SIOCINQ, &unreadHere);
    return unreadByHost == 0 && unreadHere == 0;
}

} // namespace serial
