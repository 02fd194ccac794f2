#include "platform/fft/FFTX.h"

#include "platform/posix/File.h"

#include <fftw3.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace fft {

namespace {

// A plan or a plan pair of one size lives as long as its FFTX: found by size.
template <class P> P &planOfSize(std::map<int, std::unique_ptr<P>> &plans, int n)
{
    std::unique_ptr<P> &p = plans[n];
    if (!p)
        p = std::make_unique<P>(n);
    return *p;
}

// Measuring the 2^20 plans takes about 3 s forward and 6 s inverse on a
// core of its own, more on a busy machine. A plan cut short is kept for the
// program's life and runs slower for it (the 2^20 pair cut at 5 s: 10.9 ms
// against 7.4 ms measured whole), so the limit only stops a measurement that
// would not end; past it FFTW takes the best plan measured so far.
constexpr double PlanningSeconds = 30.0;

// The wisdom file named by QUILLON_FFTW_WISDOM, or "".
std::string wisdomFile()
{
    const char *name = std::getenv("QUILLON_FFTW_WISDOM");
    return name ? std::string(name) : std::string();
}

// Saves what FFTW knows whole (a temporary name, then a rename), so a reader
// never meets half a file; another program's save at the same time wins or loses whole.
void saveWisdom(const std::string &file)
{
    char *text = fftw_export_wisdom_to_string();
    if (!text)
        return;
    platform::posix::putFile(file, {platform::posix::Piece{text, std::strlen(text)}},
                             platform::posix::Existing::Replace, platform::posix::Sync::Scratch);
    fftw_free(text);
}

// Measured under the planning time limit, with the wisdom file's plans.
fftw_plan measuredPlan(const std::function<fftw_plan()> &plan)
{
    const std::string file = wisdomFile();
    if (!file.empty())
        fftw_import_wisdom_from_filename(file.c_str());
    fftw_set_timelimit(PlanningSeconds);
    fftw_plan made = plan();
    if (!file.empty())
        saveWisdom(file);
    return made;
}

} // namespace

// The complex plans of one size, forward and backward, on a buffer of their
// own: the caller's two arrays are copied in and out, so they may lie anywhere.
struct FFTX::Plan {
    int n;
    fftw_complex *buffer;
    fftw_plan forward, backward;
    explicit Plan(int size)
        : n(size), buffer(fftw_alloc_complex(std::size_t(size))),
          forward(fftw_plan_dft_1d(size, buffer, buffer, FFTW_FORWARD, FFTW_ESTIMATE)),
          backward(fftw_plan_dft_1d(size, buffer, buffer, FFTW_BACKWARD, FFTW_ESTIMATE))
    {}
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
    void runInterleaved(double *data)
    {
        for (int i = 0; i < n; ++i) {
            buffer[i][0] = data[2 * i];
            buffer[i][1] = data[2 * i + 1];
        }
        fftw_execute(forward);
        for (int i = 0; i < n; ++i) {
            data[2 * i] = buffer[i][0];
            data[2 * i + 1] = buffer[i][1];
        }
    }
};

// The real-input plans of one size, measured, in place on one block of
// N/2 + 1 complex lines: the N samples in its first N doubles.
struct FFTX::RealPlan {
    int n;
    fftw_complex *lines;
    double *samples;
    fftw_plan forward, backward;
    explicit RealPlan(int size)
        : n(size), lines(fftw_alloc_complex(std::size_t(size / 2 + 1))), samples(lines[0]),
          forward(measuredPlan(
              [&] { return fftw_plan_dft_r2c_1d(size, samples, lines, FFTW_MEASURE); })),
          backward(measuredPlan(
              [&] { return fftw_plan_dft_c2r_1d(size, lines, samples, FFTW_MEASURE); }))
    {}
    ~RealPlan()
    {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
        fftw_free(lines);
    }
    void run(const Fill &fill, const double *gains, const Read &read)
    {
        fill(samples);
        fftw_execute(forward);
        const double scale = 1.0 / n;
        for (int k = 0; k <= n / 2; ++k) {
            const double g = gains[k] * scale;
            lines[k][0] *= g;
            lines[k][1] *= g;
        }
        fftw_execute(backward);
        read(samples);
    }
    void runForward(const Fill &fill, const Read &read)
    {
        fill(samples);
        fftw_execute(forward);
        read(lines[0]);
    }
};

FFTX::FFTX() = default;
FFTX::~FFTX() = default;

bool FFTX::acceptsSize(int n)
{
    return n >= MinPoints && n <= MaxPoints && (n & (n - 1)) == 0;
}

FFTX::Plan &FFTX::planFor(int n)
{
    return planOfSize(plans_, n);
}
FFTX::RealPlan &FFTX::realPlanFor(int n)
{
    return planOfSize(realPlans_, n);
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

bool FFTX::FFT_Interleaved(double *data, int n)
{
    if (!acceptsSize(n))
        return false;
    const std::lock_guard lock(mutex_);
    planFor(n).runInterleaved(data);
    return true;
}

bool FFTX::FFT_RealFilter(int n, const Fill &fill, const double *gains, const Read &read)
{
    if (!acceptsSize(n))
        return false;
    const std::lock_guard lock(mutex_);
    realPlanFor(n).run(fill, gains, read);
    return true;
}

bool FFTX::FFT_RealForward(int n, const Fill &fill, const Read &read)
{
    if (!acceptsSize(n))
        return false;
    const std::lock_guard lock(mutex_);
    realPlanFor(n).runForward(fill, read);
    return true;
}

} // namespace fft
