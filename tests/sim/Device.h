#pragma once
// A device the pseudo-terminal server plays: it takes the bytes the host
// wrote, at a time on the server's clock, and gives back what it sends, each
// piece with its delay. tick() is asked on every pass of the server, for
// output that no input starts (a boot banner, a line dropped at a time).
//
// Modem lines: a device whose lines() answers at the server's start drives
// DCD, CTS, DSR and RI for good; the server asks on every pass, before it
// sends what is due, and publishes each change over the terminal's line
// channel (platform/serial/LineChannel.h), so a change made before bytes
// reaches the host before them. hostLines() tells the device the host's DTR
// and RTS (both off when the host closes the port). A device that answers
// nothing has no lines: the host sees the carrier held while it runs.
//
// Time is milliseconds on the server's steady clock (the test's virtual
// clock, or the system's).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vxsim {

using Bytes = std::vector<std::uint8_t>;

// What the device sends back for some input, or on a tick.
struct Reply {
    Bytes bytes;
    double delaySeconds = 0; // from the moment of the input (or tick)
    bool dropLine = false;   // hang up after `dropAfter` bytes
    std::size_t dropAfter = 0;
};

// The lines a device drives.
struct DeviceLines {
    bool dcd = false;
    bool cts = false;
    bool dsr = false;
    bool ri = false;
};

// The bytes of replies one after the other, as text (for tests).
inline std::string joinedBytes(const std::vector<Reply> &replies)
{
    std::string s;
    for (const Reply &r : replies)
        s.append(r.bytes.begin(), r.bytes.end());
    return s;
}

class Device {
public:
    virtual ~Device() = default;
    // Bytes the host wrote, read at nowMs.
    virtual std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                                       std::int64_t nowMs) = 0;
    // Output due at nowMs that no input started.
    virtual std::vector<Reply> tick(std::int64_t nowMs)
    {
        (void)nowMs;
        return {};
    }
    // The lines at nowMs; none for a device without modem lines.
    virtual std::optional<DeviceLines> lines(std::int64_t nowMs)
    {
        (void)nowMs;
        return std::nullopt;
    }
    // The host set its DTR and RTS, at nowMs.
    virtual void hostLines(bool dtr, bool rts, std::int64_t nowMs)
    {
        (void)dtr;
        (void)rts;
        (void)nowMs;
    }
};

} // namespace vxsim
