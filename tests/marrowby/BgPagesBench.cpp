// Speed of the service's report pages, one function per run (run on demand):
// - the landscape waveform blocks (summary, traces, pulses) of one event of
//   4 x 150000 samples, drawn on a recording and then written as a PDF;
// - the same for 50 events of 10 s at 1024 samples per second, one PDF each.
// Each run prints the drawing and PDF times and the longest gap between two
// event pumps. Aim: no pump gap above 100 ms.
#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/pages/PageStarts.h"
#include "marrowby/pages/ServiceReports.h"
#include "marrowby/pages/WaveBlocks.h"

#include "platform/clock/Clock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace marrowby;

namespace {

class QuietWindow : public ServiceView {
public:
    void showPdfName(const QString &) override {}
    void showProgress(int) override {}
};

// The longest time between two pumps, from the start of a drawing.
class PumpGaps {
public:
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
    }
    void pump()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    double longestMs() const { return double(longest_) / 1e6; }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// A waveform event of `seconds` at `rate` with a decaying 20 Hz burst on
// every channel and a calibration pulse of 100 points.
void fillEvent(double rate, double seconds)
{
    Clear_Event_Data();
    BackgroundEvent &e = Event_Record;
    e.Event_Type = QStringLiteral("0A");
    e.Serial_Text = QStringLiteral("3456");
    e.Sample_Rate = rate;
    e.Record_Time = seconds;
    e.Extra_Samples = 0;
    e.Sample_Count = static_cast<std::int64_t>(rate * seconds);
    e.Sample_Kind = 1000;
    e.Gain_Setting = 4;
    e.Converter_Bits = 12;
    e.Half_Scale = 2048;
    e.Plot_Scale_1 = 2;
    e.Plot_Scale_2 = 8;
    e.Peak_R = e.Peak_T = e.Peak_V = e.Peak_Max = 0.9;
    e.Vector_Sum = 1.2;
    e.Air_Peak = 0.003;
    e.Air_dB = QStringLiteral("120");
    e.Cal_Pulse_Count = 100;
    const int n = std::min<int>(MaxBackgroundSamples, static_cast<int>(rate * seconds));
    for (int i = 1; i <= n; ++i) {
        const double t = (i - 1) / rate;
        const auto v = static_cast<std::int32_t>(1500 * std::exp(-t / 2) * std::sin(2 * std::numbers::pi * 20 * t));
        e.Channel_R[i] = v;
        e.Channel_T[i] = -v / 2;
        e.Channel_V[i] = v / 3;
        e.Channel_A[i] = v / 4;
    }
    for (int i = 1; i <= 100; ++i) e.Preview_R[i] = e.Preview_T[i] = e.Preview_V[i] = e.Preview_A[i] = 40 * (i % 20);
}

struct RunFigures {
    double drawMs = 0, pdfMs = 0, longestGapMs = 0;
};

// One landscape page of the event in memory: drawn, then written as a PDF.
RunFigures drawAndWrite(ServiceReports &service, PumpGaps &gaps, const QString &pdf)
{
    RunFigures f;
    QElapsedTimer t;
    gaps.start();
    t.start();
    service.event().refresh();
    double W = 0, H = 0;
    New_Landscape_Page(service.module(), W, H, true, true);
    marrowby::Draw_Summary_Landscape(service.module(), W, H);
    marrowby::Draw_Waves_Landscape(service.module(), W, H);
    gaps.pump();
    f.drawMs = double(t.nsecsElapsed()) / 1e6;
    f.longestGapMs = gaps.longestMs();
    t.restart();
    service.module().Report_Doc()->PdfFileName(pdf);
    const print::Result written = service.module().Report_Doc()->CloseDocument();
    f.pdfMs = double(t.nsecsElapsed()) / 1e6;
    if (!written.ok) std::printf("  PDF not written: %s\n", qPrintable(written.error));
    return f;
}

void oneLongEvent(ServiceReports &service, PumpGaps &gaps, const QString &folder)
{
    fillEvent(1000, 150);
    const RunFigures f = drawAndWrite(service, gaps, folder + QStringLiteral("/LONG.pdf"));
    std::printf("One event of 4 x 150000 samples, landscape: drawn %.1f ms, PDF %.1f ms, longest pump gap %.1f ms\n",
                f.drawMs, f.pdfMs, f.longestGapMs);
}

void fiftyShortEvents(ServiceReports &service, PumpGaps &gaps, const QString &folder)
{
    RunFigures total;
    for (int k = 0; k < 50; ++k) {
        fillEvent(1024, 10);
        const RunFigures f = drawAndWrite(service, gaps, folder + QStringLiteral("/EV%1.pdf").arg(k));
        total.drawMs += f.drawMs;
        total.pdfMs += f.pdfMs;
        total.longestGapMs = std::max(total.longestGapMs, f.longestGapMs);
    }
    std::printf("50 events of 10 s at 1024/s, landscape: drawn %.1f ms, PDFs %.1f ms, longest pump gap %.1f ms\n",
                total.drawMs, total.pdfMs, total.longestGapMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Units = QStringLiteral("IN");
    Vel_Factor = 1;
    Settings_Cache.Color = QStringLiteral("Y");
    Settings_Cache.Print_VS = QStringLiteral("Y");
    Settings_Cache.VXType = QStringLiteral("VX300");
    Current_File = dir.path() + QStringLiteral("/BENCH.VXZ");
    QuietWindow window;
    PumpGaps gaps;
    ServiceReports service(window, [&gaps] { gaps.pump(); });

    oneLongEvent(service, gaps, dir.path());
    fiftyShortEvents(service, gaps, dir.path());
    return 0;
}
