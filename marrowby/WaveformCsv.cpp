/*
 * Writes the event held in the global Event_Record as a waveform CSV: lines of event particulars,
 * two heading rows, then one row per sample. The event and Vel_Factor must be in place before the
 * call, as neither is passed in. The text is built completely in memory and handed over once, with
 * the caller's batch, to be put in place. Heading rows and sample rows share nine columns (time,
 * air, three seismic channels, four frequencies), so a column changed in one function must be
 * changed in the other.
 */
#include "marrowby/CsvFiles.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/CsvText.h"
#include "marrowby/Globals.h"

#include "common/CsvHalfCycles.h"
#include "common/Units.h"
#include "platform/vb/Format.h"

#include <span>

namespace marrowby {

namespace {

QString threeDecimals(double value)
{
    return vb::Format(value, QStringLiteral("0.000"));
}

// Zero marks a sample with no frequency to show. The empty field is still written, or the later
// channels' frequencies would slide one column to the left.
void writeFrequency(common::CsvLines &out, double rate, int h)
{
    if (h == 0)
        out.text(QString());
    else
        out.text(common::halfCycleText(rate, h));
}

} // namespace

bool Write_Waveform_CSV(const QString &path, platform::fs::FileBatch *batch)
{
    const BackgroundEvent &e = Event_Record;
    const double vf = Vel_Factor;
    const QString u = csv::velocityLabel(true);
    const QString colon = QStringLiteral(": ");
    common::CsvLines out;
    // An estimate that only spares reallocation: 1000 samples reserve 82048.
    out.reserve(qsizetype(e.measuredSamples()) * 80 + 2048);
    out.textLine(e.Company).textLine(e.Location).textLine(e.Operator);
    out.textLine(QStringLiteral(" "));
    out.textLine(QStringLiteral("Graph: ") + e.Serial_Text);
    out.textLine(serviceText(1042) + colon + csv::joined(e.Event_Number));
    out.textLine(serviceText(1043) + colon + e.Event_Date);
    out.textLine(serviceText(1044) + colon + e.Event_Time);
    out.textLine(serviceText(1086) + colon + csv::joined(e.Air_dB) + QStringLiteral(" dB @ ") +
                 csv::joined(e.Air_Freq) + QStringLiteral(" Hz"));
    const auto peakLine = [&](int text, double peak, const HeldValue &freq) {
        out.textLine(serviceText(text) + colon + threeDecimals(vf * peak) + u +
                     QStringLiteral(" @ ") + csv::joined(freq) + QStringLiteral(" Hz"));
    };
    peakLine(1192, e.Peak_R, e.Freq_R);
    peakLine(1193, e.Peak_T, e.Freq_T);
    peakLine(1194, e.Peak_V, e.Freq_V);
    out.textLine(serviceText(1061) + colon +
                 vb::Format(vf * e.Vector_Sum, QStringLiteral("####.#0")) + u);
    out.textLine(serviceText(1050) + QLatin1Char(':') + common::plainNumberText(e.Sample_Rate) +
                 QStringLiteral("/sec"));
    out.textLine(serviceText(1059) + colon + common::plainNumberText(recordDurationOf(e)) +
                 QLatin1Char(' ') + serviceText(1223));
    out.textLine(serviceText(1052) + colon + csv::joined(e.Air_Trigger) + QStringLiteral(" dB"));
    // Events of type "0D" get no seismic trigger line, so the number of lines above the samples
    // varies by one.
    if (e.Event_Type != QLatin1String("0D"))
        out.textLine(serviceText(1051) + colon + threeDecimals(vf * e.Seismic_Trigger) + u);
    out.textLine(serviceText(1221) + colon + common::plainNumberText(e.Battery_Level));
    out.textLine(QStringLiteral(" ")).textLine(QStringLiteral(" "));
    out.text(serviceText(1439)).text(serviceText(1086)).text(serviceText(1192));
    out.text(serviceText(1193)).text(serviceText(1194)).text(serviceText(1086));
    out.text(serviceText(1192)).text(serviceText(1193)).text(serviceText(1194)).end();
    out.text(serviceText(1044)).text(serviceText(1440)).text(u).text(u).text(u);
    for (int k = 0; k < 4; ++k)
        out.text(" Hz");
    out.end();
    out.textLine(QStringLiteral(" "));
    Write_Wave_Samples(out);
    return csv::writeInPlace(path, out, batch);
}

// Channel values are negated and divided by Half_Scale before scaling: with a half scale of 2048,
// a count of -1024 becomes 0.5 times the seismic factor.
void Write_Wave_Samples(common::CsvLines &out)
{
    const BackgroundEvent &e = Event_Record;
    const int n = e.measuredSamples();
    // Sample i is element i of the arrays (element 0 is unused).
    const auto halfCycles = [n](const SampleArray &x) {
        // Dropping element 0 shifts the result by one: sample i has its half cycle at index i - 1,
        // which is what k is for below. The arrays must hold at least n + 1 elements.
        return common::csvHalfCycles(std::span(x).subspan(1), n);
    };
    const std::vector<int> hA = halfCycles(e.Channel_A), hR = halfCycles(e.Channel_R),
                           hT = halfCycles(e.Channel_T), hV = halfCycles(e.Channel_V);
    const double rate = e.Sample_Rate;
    const double seismic = Vel_Factor * csv::countScale();
    const double half = e.Half_Scale;
    for (int i = 1; i <= n; ++i) {
        // Time starts at zero with the first sample: at 1024 samples a second, sample 513 stands
        // at 0.5. The rate is held as a double, so this is no integer division.
        out.number((i - 1) / rate);
        out.number(common::airCountMillibars(-e.Channel_A[i], half));
        out.number(seismic * (-e.Channel_R[i] / half));
        out.number(seismic * (-e.Channel_T[i] / half));
        out.number(seismic * (-e.Channel_V[i] / half));
        const std::size_t k = std::size_t(i) - 1;
        writeFrequency(out, rate, hA[k]);
        writeFrequency(out, rate, hR[k]);
        writeFrequency(out, rate, hT[k]);
        writeFrequency(out, rate, hV[k]);
        out.end();
    }
}

} // namespace marrowby
