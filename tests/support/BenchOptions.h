#pragma once
// A benchmark's one whole-number option, `--name=N`: the default, N in a
// range, a usage line for `--help` (exit 0) or any other argument (exit 2).
//
//   int events = 20;  // the default
//   const benchsupport::CountOption opt{"dunmere_call_bench", "events", "events downloaded", 1,
//   200}; if (auto stop = benchsupport::countOption(argc, argv, opt, events)) return *stop;

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace benchsupport {

struct CountOption {
    const char *program; // as named in the messages
    const char *name;    // without the leading "--"
    const char *meaning; // what N counts, for the usage line
    int low;
    int high;
};

// Reads `value` (holding its default) from the arguments; an exit code when
// the benchmark should stop at once.
inline std::optional<int> countOption(int argc, char **argv, const CountOption &o, int &value)
{
    const std::string prefix = std::string("--") + o.name + "=";
    const int fallback = value;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            value = int(std::strtol(argv[i] + prefix.size(), nullptr, 10));
            if (value < o.low || value > o.high) {
                std::fprintf(stderr, "%s: --%s takes %d to %d\n", o.program, o.name, o.low, o.high);
                return 2;
            }
        } else {
            std::printf("usage: %s [--%s=N]  (N: %s, default %d)\n", o.program, o.name, o.meaning,
                        fallback);
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    return std::nullopt;
}

} // namespace benchsupport
