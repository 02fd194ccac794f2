#include "quillon/analysis/KRPCalculations.h"

#include "common/EventRecord.h"

#include <cmath>
#include <utility>

namespace analysis {

namespace {

// Pi to the fifteen significant digits the transform has always used.
constexpr double Pi15 = 3.14159265358979;

// Exchanges element i with 1 + the bit reversal of i - 1 (indices 1..N).
void bitReverse(int n, std::vector<Complex_Sample> &x)
{
    int j = 1;
    for (int i = 1; i <= n; ++i) {
        if (j > i)
            std::swap(x[std::size_t(j)], x[std::size_t(i)]);
        int m = n / 2;
        while (m >= 1 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

// The twiddle factors of one stage: w starts at 1 and advances by the
// recurrence, two sines per stage.
void stageTwiddles(int span, int direction, std::vector<Complex_Sample> &w)
{
    const double theta = Pi15 / (double(direction) * span);
    const double s = std::sin(theta / 2);
    const double wpr = -2 * s * s;
    const double wpi = std::sin(theta);
    double wRe = 1, wIm = 0;
    for (int m = 0; m < span; ++m) {
        w[std::size_t(m)] = {wRe, wIm};
        const double oldRe = wRe;
        wRe = wRe * wpr - wIm * wpi + wRe;
        wIm = wIm * wpr + oldRe * wpi + wIm;
    }
}

// The butterflies, stage by stage; within a stage the groups are taken in
// order of position, so the block is walked through once per stage.
void butterflies(int n, std::vector<Complex_Sample> &x, int direction)
{
    std::vector<Complex_Sample> w(std::size_t(n / 2 > 0 ? n / 2 : 1));
    for (int span = 1; n > span; span *= 2) {
        stageTwiddles(span, direction, w);
        const int step = 2 * span;
        for (int group = 1; group <= n; group += step) {
            Complex_Sample *a = &x[std::size_t(group)];
            Complex_Sample *b = a + span;
            for (int m = 0; m < span; ++m) {
                const Complex_Sample t = w[std::size_t(m)];
                const double tRe = t.Re * b[m].Re - t.Im * b[m].Im;
                const double tIm = t.Im * b[m].Re + t.Re * b[m].Im;
                b[m].Re = a[m].Re - tRe;
                b[m].Im = a[m].Im - tIm;
                a[m].Re += tRe;
                a[m].Im += tIm;
            }
        }
    }
}

} // namespace

bool computeFft(int size, std::vector<Complex_Sample> &block, int direction, double sampleRate)
{
    if (!isPowerOfTwo(size) || block.size() < std::size_t(size) + 1 || !(sampleRate > 0))
        return false;
    bitReverse(size, block);
    // Every direction but +1 is an inverse, in the angle as in the factor.
    butterflies(size, block, direction == ForwardTransform ? 1 : -1);
    const double factor = direction == ForwardTransform ? 1 / sampleRate : sampleRate / size;
    for (int i = 1; i <= size; ++i) {
        block[std::size_t(i)].Re *= factor;
        block[std::size_t(i)].Im *= factor;
    }
    return true;
}

bool Compute_FFT(int size, std::vector<Complex_Sample> &block, int direction)
{
    return computeFft(size, block, direction, common::Event_Header.Sample_Rate);
}

} // namespace analysis
