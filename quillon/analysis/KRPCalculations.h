#pragma once
// KRPCalculations: the analysis windows' own Fourier transform.
//
// Compute_FFT is an in-place radix-2 decimation-in-time transform of the
// block's elements 1..N (the callers dimension their blocks from 0; element
// 0 and everything above N are neither read nor written). It is scaled to
// approximate the continuous transform: the forward kernel has the positive
// exponent and the factor dt = 1 / Sample_Rate, every other direction is an
// inverse with the negative exponent and the factor df = Sample_Rate / N,
// so forward then inverse gives the block back. Sample_Rate is read from the
// event header at the call.

#include <cstddef>
#include <vector>

namespace analysis {

struct Complex_Sample {
    double Re = 0;
    double Im = 0;
};

inline constexpr int ForwardTransform = 1;
inline constexpr int InverseTransform = -1;

// False, with the block untouched, when size is not a power of two, the
// block has fewer than size + 1 elements or Sample_Rate is not above 0.
bool Compute_FFT(int size, std::vector<Complex_Sample> &block, int direction);

// The same with the sample rate given (what Compute_FFT calls).
bool computeFft(int size, std::vector<Complex_Sample> &block, int direction, double sampleRate);

// True for 1, 2, 4, 8, ...
constexpr bool isPowerOfTwo(long long n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace analysis
