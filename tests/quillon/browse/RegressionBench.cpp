// Speed of the scaled-distance regression, on the offscreen platform:
//  - the fit over 1000 events (the pure function; the grid holds 25) beside
//    computing its 2000 logarithms alone (aim: at most 3 times);
//  - the browser's regression chart ("RGR") drawn from a grid of 25 events
//    (aim: under 50 ms).
// Each figure is printed beside its reference. Run by hand; never a test.

#include "chart/Regression.h"
#include "platform/app/NumericLocale.h"

#include "tests/quillon/browse/BenchSupport.h"

#include <cmath>
#include <random>

using namespace browsebench;

namespace {

// Both timings are divided by this count, so the printed figures are for one pass over the 1000
// events.
constexpr int Repeats = 200;

void fitOf1000Events()
{
    // The fixed seed gives the same events on each run with the same library.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(10, 1000), distance(50, 5000), noise(0.7, 1.4);
    std::vector<double> W(1000), D(1000), V(1000);
    for (std::size_t k = 0; k < W.size(); ++k) {
        W[k] = weight(random);
        D[k] = distance(random);
        // A power law of slope -1.3 with a positive noise factor, so V stays above zero and its
        // logarithm is finite.
        V[k] = 40 * std::pow(D[k] / std::sqrt(W[k]), -1.3) * noise(random);
    }
    // Writing each result to a volatile keeps the compiler from dropping the timed loops as unused
    // work.
    volatile double sink = 0;
    const double logs = seconds([&] {
                            for (int i = 0; i < Repeats; ++i) {
                                double sum = 0;
                                for (std::size_t k = 0; k < W.size(); ++k)
                                    sum += std::log(D[k] / std::sqrt(W[k])) / std::log(10.0) +
                                           std::log(V[k]) / std::log(10.0);
                                sink = sink + sum;
                            }
                        }) /
                        Repeats;
    const double fit = seconds([&] {
                           for (int i = 0; i < Repeats; ++i)
                               sink = sink + chart::fitRegression(W, D, V).fit->b;
                       }) /
                       Repeats;
    std::printf("Fit over 1000 events\n");
    std::printf("  %-52s %8.1f us\n", "2000 logarithms alone", logs * 1e6);
    // A slow fit changes only the printed word; the exit code stays 0.
    std::printf("  %-52s %8.1f us   target < %.1f us  %s\n", "the fit (aim: 3 x the logarithms)",
                fit * 1e6, 3 * logs * 1e6, fit < 3 * logs ? "ok" : "SLOW");
}

void regressionScreenOf25Events(KRPPresentVX300 &w)
{
    for (int r = 1; r <= 25; ++r) {
        // The scaled distance runs from 13 to 205. With weight 100, whose root is 10, a distance
        // of 10 * s gives back s: row 1 holds 130, and 130 / 10 = 13.
        const double s = 5 + 8 * r;
        w.RGrid->setTextMatrix(r, 5, QStringLiteral("100"));
        w.RGrid->setTextMatrix(r, 6, QString::number(10 * s));
        // Odd rows lie above the power law and even rows below it, so the points scatter about the
        // line.
        w.RGrid->setTextMatrix(r, 7,
                               QString::number(40 * std::pow(s, -1.3) * (r % 2 ? 1.2 : 0.85)));
    }
    w.txtRNum->setText(QStringLiteral("25"));
    // The grid is shown and painted before the clock starts, which keeps that cost out of the
    // chart's figure.
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    paintNow();
    const double screen = seconds([&] {
                              for (int i = 0; i < 20; ++i) {
                                  w.Show_ALT_Screen(QStringLiteral("RGR"));
                                  paintNow();
                              }
                          }) /
                          20;
    std::printf("Regression chart of the browser\n");
    // The limit is in seconds: 0.05 is the 50 ms aim.
    reportTime("\"RGR\" with 25 events, painted", screen, 0.05);
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    // Comes after the application is built, since on Unix QApplication may adopt the user's
    // locale.
    platform::app::keepCNumericLocale();
    fitOf1000Events();
    platform::dialogs::ScriptedDialogs *dialogs = nullptr;
    KRPPresentVX300 &w = showBenchBrowser(dialogs);
    regressionScreenOf25Events(w);
    // Runs while the application still exists; w must not be used afterwards.
    ui::Forms::unloadAll();
    return 0;
}
