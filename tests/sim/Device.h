#pragma once
// A device the pseudo-terminal server plays: it takes the bytes the host
// wrote, at a time on the server's clock, and gives back what it sends, each
// piece with its delay. tick() is asked on every pass of the server, for
// output that no input starts (a boot banner, a line dropped at a time).
//
// Time is milliseconds on the server's steady clock (the test's virtual
// clock, or the system's).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxsim {

using Bytes = std::vector<std::uint8_t>;

// What the device sends back for some input, or on a tick.
struct Reply {
    Bytes bytes;
    double delaySeconds = 0;        // from the moment of the input (or tick)
    bool dropLine = false;          // hang up after `dropAfter` bytes
    std::size_t dropAfter = 0;
};

class Device {
public:
    virtual ~Device() = default;
    // Bytes the host wrote, read at nowMs.
    virtual std::vector<Reply> receive(const std::uint8_t* data, std::size_t n, std::int64_t nowMs) = 0;
    // Output due at nowMs that no input started.
    virtual std::vector<Reply> tick(std::int64_t nowMs)
    {
        (void)nowMs;
        return {};
    }
};

} // namespace vxsim
