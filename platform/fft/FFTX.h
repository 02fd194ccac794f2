#pragma once
// FFTX: complex Fourier transforms of power-of-two blocks, in place on an
// array of real parts and an array of imaginary parts (FFTW underneath).
//
// FFT_Forward computes X(k) = sum over n of x(n) exp(-2 pi i k n / N),
// unscaled, bin k at index k (index N - k holds -k cycles). FFT_Inverse
// carries the 1/N, so it exactly undoes FFT_Forward. N runs from 2 to 2^20;
// any other N is refused (false, arrays untouched). The arrays need at least
// N elements and may lie anywhere. The plans of a size are made once, on
// first use, and reused by every later call of that size; one call runs at a
// time.

#include <map>
#include <memory>
#include <mutex>

namespace fft {

class FFTX {
public:
    static constexpr int MinPoints = 2;
    static constexpr int MaxPoints = 1 << 20;

    FFTX();
    ~FFTX();
    FFTX(const FFTX &) = delete;
    FFTX &operator=(const FFTX &) = delete;

    bool FFT_Forward(double *re, double *im, int n);
    bool FFT_Inverse(double *re, double *im, int n);

    // True for the sizes the transforms take.
    static bool acceptsSize(int n);

private:
    struct Plan;
    std::mutex mutex_;  // the plans and their buffers, one call at a time
    std::map<int, std::unique_ptr<Plan>> plans_;
    Plan &planFor(int n);
};

}  // namespace fft
