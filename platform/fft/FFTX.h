#pragma once
// FFTX: Fourier transforms of power-of-two blocks (FFTW underneath).
//
// FFT_Forward computes X(k) = sum over n of x(n) exp(-2 pi i k n / N),
// unscaled, bin k at index k (index N - k holds -k cycles), in place on an
// array of real parts and an array of imaginary parts. FFT_Inverse carries
// the 1/N, so it exactly undoes FFT_Forward. The arrays need at least N
// elements and may lie anywhere.
//
// FFT_Interleaved is FFT_Forward on one array of N interleaved pairs (real
// part at 2k, imaginary part at 2k + 1; 2N doubles), bin k in pair k,
// unscaled, through the same plan and buffer of the size.
//
// FFT_RealFilter filters a real signal through that pair with FFTW's
// real-input transforms in FFTX's own aligned block: fill writes x(0..N-1)
// into the block, line k of the forward transform (k = 0..N/2, and its
// mirror N - k with it) is multiplied by gains[k], and read receives the
// inverse, 1/N included (folded into the gains' pass). Nothing is copied
// beyond what fill and read do.
//
// FFT_RealForward is the forward half of that pair: fill writes x(0..N-1)
// (every one of them) into the block, and read receives lines 0..N/2 of
// X(k) as N/2 + 1 interleaved pairs (real part at 2k, imaginary part at
// 2k + 1), unscaled: the spectrum of real samples without their zero
// imaginary parts.
//
// N runs from 2 to 2^20; any other N is refused (false, nothing called).
// The plans of a size are made once, on first use (the real ones measured,
// FFTW_MEASURE, within 30 seconds per plan: some 3 to 6 seconds at 2^20),
// and kept for the program's life: later calls of that size only execute
// them. One call runs at a time.
// With QUILLON_FFTW_WISDOM naming a file, the measured plans' wisdom is read
// from it before planning and saved to it after: a size measured once, by any
// program, plans at once from then on.

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace fft {

class FFTX {
public:
    static constexpr int MinPoints = 2;
    static constexpr int MaxPoints = 1 << 20;

    using Fill = std::function<void(double *samples)>;
    using Read = std::function<void(const double *samples)>;

    FFTX();
    ~FFTX();
    FFTX(const FFTX &) = delete;
    FFTX &operator=(const FFTX &) = delete;

    bool FFT_Forward(double *re, double *im, int n);
    bool FFT_Inverse(double *re, double *im, int n);
    bool FFT_Interleaved(double *data, int n);
    bool FFT_RealFilter(int n, const Fill &fill, const double *gains, const Read &read);
    bool FFT_RealForward(int n, const Fill &fill, const Read &read);

    // True for the sizes the transforms take.
    static bool acceptsSize(int n);

private:
    struct Plan;
    struct RealPlan;
    std::mutex mutex_; // the plans and their buffers, one call at a time
    std::map<int, std::unique_ptr<Plan>> plans_;
    std::map<int, std::unique_ptr<RealPlan>> realPlans_;
    Plan &planFor(int n);
    RealPlan &realPlanFor(int n);
};

} // namespace fft
