#include "common/CsvHalfCycles.h"

#include "common/Peaks.h"
#include "platform/vb/Format.h"

#include <cstdlib>

namespace common {

namespace {

// Sample k (from 1) of x, 0 beyond it.
class Samples {
public:
    explicit Samples(std::span<const std::int32_t> x) : x_(x) {}
    std::int32_t operator()(int k) const
    {
        return k >= 1 && std::size_t(k) <= x_.size() ? x_[std::size_t(k) - 1] : 0;
    }

private:
    std::span<const std::int32_t> x_;
};

constexpr int PeakThreshold = 4; // counts a half-cycle peak reaches at least
constexpr int SmallSample = 2;   // counts below which the walk back stops

} // namespace

std::vector<int> csvHalfCycles(std::span<const std::int32_t> x, int n)
{
    std::vector<int> lengths(n > 0 ? std::size_t(n) : 0, 0);
    const Samples s(x);
    int i = 1;
    while (i < n) {
        int m = 0; // running maximum of |X|
        int p = 0; // its position
        // Forward: to the first sign change after a peak.
        while (!(i >= n || (m != 0 && sampleSign(s(i)) != sampleSign(s(i + 1))))) {
            const int next = std::abs(s(i + 1));
            if (next >= PeakThreshold && next > m) {
                m = next;
                p = i + 1;
            }
            ++i;
        }
        if (p == 0)
            continue; // no peak: i reached n
        // Back from the stop: every sample up to the peak, then on to the
        // sign change or small sample before it.
        int c = 0;
        for (int k = i; !(k == 1 || (k < p && (sampleSign(s(k)) != sampleSign(s(k + 1)) ||
                                               std::abs(s(k)) < SmallSample)));
             --k)
            ++c;
        lengths[std::size_t(p) - 1] = c;
    }
    return lengths;
}

QString halfCycleText(double rate, int h)
{
    return vb::Format(rate / (2.0 * h), QStringLiteral("##.0#")) + QStringLiteral(" (") +
           QString::number(h) + QLatin1Char(')');
}

} // namespace common
