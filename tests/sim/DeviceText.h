#pragma once
// What the simulated devices share about their lines of text: the line
// characters, a prefix test, and replies added to a list.

#include "sim/Device.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vxsim {

inline constexpr std::uint8_t CR = '\r';
inline constexpr std::uint8_t LF = '\n';
inline const std::string LineEnd = "\r\n";
inline constexpr const char *DialCommand = "ATDT"; // the dial of both modems

inline bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

inline void append(std::vector<Reply> &to, std::vector<Reply> more)
{
    for (Reply &r : more)
        to.push_back(std::move(r));
}

} // namespace vxsim
