#include "platform/fft/FFTX.h"

#include <fftw3.h>

namespace fft {

// The plans of one size, forward and backward, on a buffer of their own:
// the caller's two arrays are copied in and out, so they may lie anywhere.
struct FFTX::Plan {
    int n;
    fftw_complex *buffer;
    fftw_plan forward, backward;
    explicit Plan(int size)
        : n(size), buffer(fftw_alloc_complex(std::size_t(size))),
          forward(fftw_plan_dft_1d(size, buffer, buffer, FFTW_FORWARD, FFTW_ESTIMATE)),
          backward(fftw_plan_dft_1d(size, buffer, buffer, FFTW_BACKWARD, FFTW_ESTIMATE))
    {
    }
    ~Plan()
    {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
        fftw_free(buffer);
    }
    void run(fftw_plan plan, double *re, double *im, double scale)
    {
        for (int i = 0; i < n; ++i) {
            buffer[i][0] = re[i];
            buffer[i][1] = im[i];
        }
        fftw_execute(plan);
        for (int i = 0; i < n; ++i) {
            re[i] = buffer[i][0] * scale;
            im[i] = buffer[i][1] * scale;
        }
    }
};

FFTX::FFTX() = default;
FFTX::~FFTX() = default;

bool FFTX::acceptsSize(int n) { return n >= MinPoints && n <= MaxPoints && (n & (n - 1)) == 0; }

FFTX::Plan &FFTX::planFor(int n)
{
    std::unique_ptr<Plan> &p = plans_[n];
    if (!p)
        p = std::make_unique<Plan>(n);
    return *p;
}

bool FFTX::FFT_Forward(double *re, double *im, int n)
{
    if (!acceptsSize(n))
        return false;
    const std::lock_guard lock(mutex_);
    Plan &p = planFor(n);
    p.run(p.forward, re, im, 1);
    return true;
}

bool FFTX::FFT_Inverse(double *re, double *im, int n)
{
    if (!acceptsSize(n))
        return false;
    const std::lock_guard lock(mutex_);
    Plan &p = planFor(n);
    p.run(p.backward, re, im, 1.0 / n);
    return true;
}

}  // namespace fft
