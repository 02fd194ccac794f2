#pragma once
// Modem lines for a pseudo-terminal. A pseudo-terminal has no lines of its
// own; a program that plays the far end of one (a simulated modem or device)
// may drive them over a line channel: a sequenced-packet Unix socket in the
// abstract namespace (no file), named after the terminal's device number,
// "quillon-pty-lines/<major>:<minor>". The host's port connects to it when it
// opens the terminal; a terminal whose far end does not listen keeps the
// rule of a device without lines.
//
// Far end to host: every state of DCD, CTS, DSR and RI, stamped with the
// number of bytes the far end had written to the terminal since the host
// connected. The host takes a state in only once it has read those bytes,
// so a change never overtakes bytes written before it. The first state
// comes at once on connecting.
// Host to far end: every state of DTR and RTS, stamped the same way with the
// number of bytes the host had written to the terminal since it connected.
// The far end takes a state in only once it has read those bytes, so a DTR
// drop never overtakes the last command written before it. A host that
// closes the port, or goes away, drops both.
//
// The host trusts a far end only when it runs as the owner of the terminal.

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace serial {

struct FarEndLines {
    bool dcd = false;
    bool cts = false;
    bool dsr = false;
    bool ri = false;
    bool operator==(const FarEndLines &) const = default;
};

struct HostLines {
    bool dtr = false;
    bool rts = false;
    bool operator==(const HostLines &) const = default;
};

namespace linechannel {

// A state of the far end: its lines and the bytes it had written by then.
struct FarEndState {
    FarEndLines lines;
    std::uint32_t position = 0; // counts on modulo 2^32
};
// A state of the host: its lines and the bytes it had written by then.
struct HostState {
    HostLines lines;
    std::uint32_t position = 0; // counts on modulo 2^32
};

// The socket name (without the leading NUL of the abstract namespace).
std::string channelName(unsigned major, unsigned minor);

// Messages: far end 'L', flags (DCD 1, CTS 2, DSR 4, RI 8), position as
// 4 bytes big-endian; host 'H', flags (DTR 1, RTS 2), position the same way.
QByteArray encodeFarEnd(const FarEndState &state);
std::optional<FarEndState> decodeFarEnd(const QByteArray &message);
QByteArray encodeHost(const HostState &state);
std::optional<HostState> decodeHost(const QByteArray &message);

// Whether a state written after `position` bytes is due once `bytesRead`
// bytes have been read (modulo 2^32).
bool isDue(std::uint32_t position, std::uint64_t bytesRead);

} // namespace linechannel

// The host's side, kept by the transport of an open pseudo-terminal.
class LineChannelHost {
public:
    // How long a state may wait for the bytes before it (they can only be
    // missing when input was discarded unread).
    static constexpr std::chrono::milliseconds MaxHold{500};

    // Connects to the far end of the terminal open on terminalFd, and takes
    // its first state (waiting for it up to helloMs). Null when nobody
    // listens, the listener is not the terminal's owner or it does not
    // answer.
    static std::unique_ptr<LineChannelHost> connect(int terminalFd, int helloMs = 5000);
    ~LineChannelHost();
    LineChannelHost(const LineChannelHost &) = delete;
    LineChannelHost &operator=(const LineChannelHost &) = delete;

    // The far end's lines once `bytesRead` bytes of the terminal have been
    // read since connecting. RI reads as on once for every ring the far end
    // showed, however short. False once the far end has gone.
    bool lines(std::uint64_t bytesRead, FarEndLines &out);
    // Tells the far end the host's lines, after the bytes written so far.
    bool setHostLines(const HostLines &lines);
    HostLines hostLines() const { return host_; }
    // Counts bytes the host wrote to the terminal (the stamp of its states).
    void noteWritten(std::size_t n) { written_ += n; }

private:
    explicit LineChannelHost(int fd) : fd_(fd) {}
    void drain();

    struct Pending {
        linechannel::FarEndState state;
        std::chrono::steady_clock::time_point arrived;
    };
    int fd_;
    bool gone_ = false;
    std::deque<Pending> pending_;
    FarEndLines current_;
    bool ringSeen_ = false;
    HostLines host_;
    std::uint64_t written_ = 0;
};

// The far end's side: listens for the host of one pseudo-terminal in a
// thread of its own, answers a host that connects with the lines at once,
// and collects what the host sets. Every call is safe from any thread.
class LineChannelFarEnd {
public:
    // A host state waits for the bytes before it at most maxHold.
    explicit LineChannelFarEnd(std::chrono::milliseconds maxHold = LineChannelHost::MaxHold)
        : maxHold_(maxHold)
    {}
    ~LineChannelFarEnd();
    LineChannelFarEnd(const LineChannelFarEnd &) = delete;
    LineChannelFarEnd &operator=(const LineChannelFarEnd &) = delete;

    // Starts listening for the terminal whose master side is masterFd.
    // slaveFd, when the far end holds the terminal's own side open too,
    // lets a host that connects count the bytes still waiting for it.
    // False when the channel cannot be set up.
    bool listen(int masterFd, const FarEndLines &initial, int slaveFd = -1);
    void stop();

    // Sets the lines; a change goes to a connected host at once.
    void setLines(const FarEndLines &lines);
    FarEndLines lines() const;
    // Counts bytes the far end wrote to the terminal (the stamp of states).
    void noteWritten(std::size_t n);
    // Counts bytes the far end read from the terminal: a host state is due
    // once the bytes written before it are read, or after the hold (the host
    // may have discarded its output unsent).
    void noteRead(std::size_t n);

    // The host's line states due since the last call, oldest first. A host
    // that closes or goes away shows as DTR and RTS off.
    std::vector<HostLines> takeHostChanges();
    // Only the due states of hosts that a newer host has replaced, oldest first:
    // every one of them came before any byte of the hosts after it (a host
    // is connected, and the one before it dropped, before it writes), so a
    // far end takes them in before the bytes it reads.
    std::vector<HostLines> takeHostChangesOfEarlierHosts();
    bool hostConnected() const;
    // Nothing is on its way in either direction: the host has read every
    // state sent to it and every host state has been taken.
    bool drained() const;

private:
    void run();
    void accept();
    void readHost();
    void takeHostMessages();
    void dropHost();
    void sendState();

    mutable std::mutex mutex_;
    int listenFd_ = -1;
    int wakeFd_[2] = {-1, -1};
    int hostFd_ = -1;
    int slaveFd_ = -1;
    FarEndLines lines_;
    HostLines host_;
    const std::chrono::milliseconds maxHold_;
    int masterFd_ = -1;
    std::uint64_t written_ = 0;
    std::uint64_t base_ = 0; // written_ when the host connected, less what waited for it
    std::uint64_t read_ = 0;
    std::uint64_t readBase_ = 0; // read_ when the host connected, plus what waited from before
    struct HostChange {
        std::uint64_t host; // the connection it came from, counted by hosts_
        HostLines lines;
        std::uint32_t due; // read_ (modulo 2^32) from which it is due
        std::chrono::steady_clock::time_point arrived;
    };
    // With the lock held.
    void pushHostChange(std::uint32_t due);
    bool isDue(const HostChange &c) const;
    std::uint64_t unreadFromHost() const;
    std::vector<HostLines> takeDue(bool earlierHostsOnly);
    std::vector<HostChange> hostChanges_;
    std::uint64_t hosts_ = 0; // connections accepted
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace serial
