#include "sim/PtyServer.h"

#include "platform/clock/Clock.h"
#include "platform/serial/LineChannel.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vxsim {

namespace {

struct Pending {
    Bytes bytes;
    std::size_t sent = 0;
    std::int64_t notBeforeMs = 0;
    bool dropLine = false;
    std::size_t dropAfter = 0;
};

serial::FarEndLines farEndLines(const DeviceLines &l)
{
    return {l.dcd, l.cts, l.dsr, l.ri};
}

double realMicros()
{
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The host's bytes as the line delivers them: a byte is read once its last
// bit would have arrived, counted from when the line was last seen idle.
class InputPacer {
public:
    explicit InputPacer(int baud) : byteMicros_(baud > 0 ? 10e6 / baud : 0) {}
    // How many bytes may be read now (all when not pacing).
    std::size_t allowance(std::size_t most, bool dataWaiting)
    {
        if (byteMicros_ <= 0)
            return most;
        const double now = realMicros();
        if (dataWaiting && drained_)
            lineAt_ = std::max(lineAt_, now);
        drained_ = !dataWaiting;
        const double due = (now - lineAt_) / byteMicros_;
        return due < 1 ? 0 : std::min(most, static_cast<std::size_t>(due));
    }
    void took(std::size_t n, bool drained)
    {
        lineAt_ += double(n) * byteMicros_;
        drained_ = drained;
    }
    bool pacing() const { return byteMicros_ > 0; }

private:
    double byteMicros_;
    double lineAt_ = 0;
    bool drained_ = true;
};

} // namespace

PtyServer::PtyServer(platform::clock::Clock *clock, int baud, std::unique_ptr<Device> device)
    : clock_(clock), baud_(baud),
      device_(device ? std::move(device) : std::make_unique<Instrument>())
{}

PtyServer::~PtyServer()
{
    stop();
}

std::int64_t PtyServer::nowMs() const
{
    return clock_ ? clock_->steadyMs() : platform::clock::SystemClock().steadyMs();
}

bool PtyServer::start()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return false;
    const char *name = ptsname(master_);
    if (!name)
        return false;
    slavePath_ = name;
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0)
        return false;
    termios t{};
    tcgetattr(slaveHold_, &t);
    cfmakeraw(&t);
    tcsetattr(slaveHold_, TCSANOW, &t);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (const auto lines = device_->lines(nowMs())) {
        lines_ = std::make_unique<serial::LineChannelFarEnd>();
        if (!lines_->listen(master_, farEndLines(*lines), slaveHold_))
            return false;
    }
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0)
        return false;
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtyServer::stop()
{
    running_ = false;
    if (thread_.joinable())
        thread_.join();
    if (lines_)
        lines_->stop();
    if (master_ >= 0)
        ::close(master_);
    if (slaveHold_ >= 0)
        ::close(slaveHold_);
    if (wake_ >= 0)
        ::close(wake_);
    master_ = slaveHold_ = wake_ = -1;
}

void PtyServer::wake() const
{
    const std::uint64_t one = 1;
    if (wake_ >= 0)
        (void)!::write(wake_, &one, sizeof one);
}

std::size_t PtyServer::unreadByHost() const
{
    int n = 0;
    if (slaveHold_ < 0 || ::ioctl(slaveHold_, FIONREAD, &n) != 0)
        return 0;
    return static_cast<std::size_t>(n);
}

bool PtyServer::settled(std::uint64_t hostBytesOut, bool hostReading) const
{
    if (!running_ || dropped_)
        return true;
    // Read in the reverse order of the stores in run(): a fresh evaluation
    // time vouches for the flags and the count stored before it.
    const std::int64_t evaluated = evaluatedMs_.load();
    if (evaluated < nowMs())
        wake();
    const std::uint64_t in = bytesIn_.load();
    if (in < hostBytesOut)
        return false;
    if (lines_) {
        const bool seenNow = evaluated >= nowMs() && evaluatedChanges_.load() >= changes_.load();
        if (!seenNow || !lines_->drained())
            return false;
    }
    if (empty_.load())
        return true;
    const bool idle = idle_.load() || (!hostReading && blocked_.load());
    return idle && evaluated >= nowMs();
}

void PtyServer::run()
{
    std::deque<Pending> out;
    double lineFreeAtMs = 0; // pacing: when the line can take the next byte
    std::uint8_t buf[65536];
    InputPacer pacer(paceInput_ ? baud_ : 0);
    while (running_) {
        const std::uint64_t changesSeen = changes_.load();
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
        pollfd &p = fds[0];
        const bool waitingToSend = !out.empty() && out.front().notBeforeMs <= nowMs();
        ::poll(fds, 2, waitingToSend ? 0 : 1);
        if (fds[1].revents & POLLIN) {
            std::uint64_t wakes = 0;
            (void)!::read(wake_, &wakes, sizeof wakes);
        }
        std::size_t readCap = pacer.allowance(sizeof buf, (p.revents & POLLIN) != 0);
        if (pacer.pacing() && readCap == 0 && (p.revents & POLLIN))
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        std::int64_t now = nowMs();
        std::uint64_t readNow = 0;
        auto queue = [&out](std::vector<Reply> replies, std::int64_t at) {
            for (auto &r : replies) {
                if (r.bytes.empty() && !r.dropLine)
                    continue;
                Pending pd;
                pd.bytes = std::move(r.bytes);
                pd.notBeforeMs = at + static_cast<std::int64_t>(r.delaySeconds * 1000);
                pd.dropLine = r.dropLine;
                pd.dropAfter = r.dropAfter;
                out.push_back(std::move(pd));
            }
        };
        while (readCap > 0) {
            const ssize_t n = ::read(master_, buf, readCap);
            if (pacer.pacing())
                pacer.took(n > 0 ? std::size_t(n) : 0, n < static_cast<ssize_t>(readCap));
            if (n <= 0)
                break; // EAGAIN, or EIO while the host's side is closed
            if (lines_)
                lines_->noteRead(std::size_t(n));
            if (pacer.pacing())
                readCap = 0;
            // The host moves its clock on only once this pass has counted what
            // it wrote, so the time right after the read is the time it was sent.
            now = nowMs();
            readNow += static_cast<std::uint64_t>(n);
            std::lock_guard<std::mutex> lock(mutex_);
            // The lines of hosts that a newer host replaced came before these
            // bytes (a port closed and opened again: its DTR drop first).
            if (lines_)
                for (const serial::HostLines &h : lines_->takeHostChangesOfEarlierHosts())
                    device_->hostLines(h.dtr, h.rts, now);
            queue(device_->receive(buf, static_cast<std::size_t>(n), now), now);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue(device_->tick(now), now);
            // Line changes go out before the bytes due now.
            if (lines_) {
                for (const serial::HostLines &h : lines_->takeHostChanges())
                    device_->hostLines(h.dtr, h.rts, now);
                if (const auto l = device_->lines(now))
                    lines_->setLines(farEndLines(*l));
            }
        }
        // Send what is due, at the line rate when pacing.
        bool hungUp = false;
        bool full = false;
        while (!out.empty() && out.front().notBeforeMs <= now) {
            Pending &pd = out.front();
            std::size_t limit = pd.dropLine ? pd.dropAfter : pd.bytes.size();
            std::size_t chunk = limit - pd.sent;
            if (baud_ > 0) {
                const double real = platform::clock::SystemClock().steadyMs();
                if (lineFreeAtMs < real)
                    lineFreeAtMs = real;
                const double ahead = lineFreeAtMs - real;
                if (ahead > 4)
                    break; // keep at most 4 ms of bytes ahead of the line
                const std::size_t per =
                    std::max<std::size_t>(1, static_cast<std::size_t>(baud_ / 10 / 250));
                chunk = std::min(chunk, per);
            }
            if (chunk > 0) {
                const ssize_t n = ::write(master_, pd.bytes.data() + pd.sent, chunk);
                if (n < 0) {
                    full = errno == EAGAIN || errno == EWOULDBLOCK;
                    break;
                }
                pd.sent += static_cast<std::size_t>(n);
                bytesOut_ += static_cast<std::uint64_t>(n);
                if (lines_)
                    lines_->noteWritten(static_cast<std::size_t>(n));
                if (baud_ > 0)
                    lineFreeAtMs += n * 10000.0 / baud_;
            }
            if (pd.sent >= limit) {
                if (pd.dropLine) {
                    hungUp = true;
                    break;
                }
                out.pop_front();
            }
        }
        if (hungUp) {
            // The line channel goes first: once the terminal is closed its
            // number (and so the channel's name) may go to another terminal.
            if (lines_)
                lines_->stop();
            ::close(master_);
            master_ = -1;
            dropped_ = true;
            running_ = false;
            break;
        }
        // Stored in this order; settled() loads them the other way round.
        blocked_ = full;
        idle_ = out.empty() || out.front().notBeforeMs > now;
        empty_ = out.empty();
        bytesIn_ += readNow;
        evaluatedChanges_ = changesSeen;
        evaluatedMs_ = now;
    }
}

} // namespace vxsim
