/*
 * Writes the event in memory as CSV text: a block of details, two heading lines and one line per
 * sample. The event must have been read beforehand, since header, peaks and samples come from the
 * shared record in common. One test of the instrument family chooses between two sample layouts,
 * and the headings, units and scale factors follow the same test, so they have to be changed
 * together. The text is gathered in a CsvLines buffer and handed to the device in a single write.
 */
#include "quillon/printing/WaveformCsv.h"

#include "chart/ChartMapping.h"

#include "quillon/printing/EventTextReport.h"

#include "common/CsvHalfCycles.h"
#include "common/CsvLines.h"
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QIODevice>

#include <cmath>
#include <numbers>
#include <span>

namespace printing {

namespace {

using common::CsvLines;
using texts::LoadResString;
using vb::FormatShown;

// A VX200 count in in/s at gain 1.
constexpr double Vx200InPerSecondPerCount = 4.0 / 512;

const QString Colon = QStringLiteral(": ");

// "<peak "0.000"><u> @ <F> Hz (Disp. <d><du>) (Accel. <g> g's)"
QString peakLine(double peak, double frequency, const WaveUnits &units)
{
    const double vf = common::Unit_Factors.Vel_Factor;
    // The factor turns the stored peak into the shown unit; displacement and acceleration are both
    // derived from this shown value.
    const double shownPeak = peak * vf;
    // For a sine wave, velocity divided by 2 pi f is displacement and velocity times 2 pi f is
    // acceleration. A peak of 1 in/s at 10 Hz gives about 0.0159 in and, with gravity near 386
    // in/s², about 0.163 g.
    const double twoPiF = 2 * std::numbers::pi * frequency;
    // Without a frequency the division is skipped and a plain 0 is shown; the acceleration then
    // comes out as 0 by itself.
    const QString d = frequency == 0 ? vb::CStrShown(0)
                                     : FormatShown(shownPeak / twoPiF, QStringLiteral("0.0000"));
    // The shown velocity in in/s over g in in/s^2.
    const double inchesPerSecond = units.millimetres ? shownPeak / common::MmPerInch : shownPeak;
    const double g = inchesPerSecond * twoPiF / common::GravityInPerS2;
    return FormatShown(shownPeak, QStringLiteral("0.000")) + units.u + QStringLiteral(" @ ") +
           vb::CStrShown(frequency) + QStringLiteral(" Hz (Disp. ") + d + units.du +
           QStringLiteral(") (Accel. ") + FormatShown(g, QStringLiteral("0.000")) +
           QStringLiteral(" g's)");
}

void detailsBlock(CsvLines &out, const WaveUnits &units)
{
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    const common::EventDetails &d = common::Event_Details;
    const double vf = common::Unit_Factors.Vel_Factor;
    out.textLine(d.Company).textLine(d.Location).textLine(d.Operator).textLine(d.Notes);
    out.textLine(QStringLiteral("Graph: ") + h.Serial_Text);
    out.textLine(LoadResString(1042) + Colon + h.Event_Number);
    out.textLine(LoadResString(1043) + Colon + h.Event_Date);
    out.textLine(LoadResString(1044) + Colon + h.Event_Time);
    // A copy, so that the conversion, which also supplies the unit text, leaves the event's own
    // air value alone.
    QString air = p.Air_dB, airUnit;
    common::Convert_Air_Units(true, air, airUnit);
    out.textLine(LoadResString(1086) + Colon + vb::shownNumberText(air) + airUnit +
                 QStringLiteral(" @ ") + vb::CStrShown(p.Air_Freq) + QStringLiteral(" Hz"));
    out.textLine(LoadResString(1192) + Colon + peakLine(p.Peak_R, p.Freq_R, units));
    out.textLine(LoadResString(1193) + Colon + peakLine(p.Peak_T, p.Freq_T, units));
    out.textLine(LoadResString(1194) + Colon + peakLine(p.Peak_V, p.Freq_V, units));
    out.textLine(LoadResString(1061) + Colon +
                 FormatShown(p.Vector_Sum * vf, QStringLiteral("##0.0#")) + units.u);
    out.textLine(LoadResString(1050) + QLatin1Char(':') + vb::CStrShown(h.Sample_Rate) +
                 QStringLiteral("/sec"));
    out.textLine(LoadResString(1059) + Colon + vb::CStrShown(h.Record_Time) + QLatin1Char(' ') +
                 LoadResString(1223));
    out.textLine(LoadResString(1052) + Colon + airValueText(true, h.Air_Trigger));
    // A "0D" event gets no seismic trigger line, so its block is one line shorter and the headings
    // start one line higher.
    if (h.Event_Type != QLatin1String("0D"))
        out.textLine(LoadResString(1051) + Colon +
                     FormatShown(h.Seismic_Trigger * vf, QStringLiteral("0.000")) + units.u);
    out.textLine(LoadResString(1221) + Colon + vb::CStrShown(h.Battery_Level));
    out.textLine(QStringLiteral(" ")).textLine(QStringLiteral(" "));
}

// The two heading lines and the " " line: ten columns for the VX300/VX400
// lines, the six the VX200 lines hold.
void headings(CsvLines &out, const QString &u, bool withFrequencies)
{
    const QString air = LoadResString(1086);
    // The column order must match the sample writers: time, air level, air pressure, then R, T and
    // V.
    out.text(LoadResString(1439)).text(air).text(air);
    out.text(LoadResString(1192)).text(LoadResString(1193)).text(LoadResString(1194));
    // These four columns, in the order air, R, T, V, are filled only by Write_Wave_Samples.
    if (withFrequencies)
        out.text(air).text(LoadResString(1192)).text(LoadResString(1193)).text(LoadResString(1194));
    out.end();
    out.text(LoadResString(1044)).text("dBL").text(LoadResString(1440)).text(u).text(u).text(u);
    if (withFrequencies)
        out.text(" Hz").text(" Hz").text(" Hz").text(" Hz");
    out.end();
    out.textLine(QStringLiteral(" "));
}

// The air level's pattern, read once for a file's samples.
vb::ShownFormat decibelFormat()
{
    return vb::ShownFormat(QStringLiteral("###"));
}

// The air columns of a sample: its level in dB (the number 0 for no
// pressure) and the pressure in millibar.
void airCells(CsvLines &out, const vb::ShownFormat &decibels, double millibar)
{
    // The logarithm of 0 is not finite, hence the separate case. The level uses the absolute
    // pressure, while the pressure column keeps the sign it was given; ten times the pressure adds
    // 20 dB.
    if (millibar == 0)
        out.number(0);
    else
        out.text(decibels(20 * std::log10(std::abs(millibar) / common::AirReferenceMb)));
    out.number(millibar);
}

void frequencyCell(CsvLines &out, double rate, int h)
{
    // A half cycle of 0 leaves the cell empty but still writes it, so the columns after it do not
    // shift.
    out.text(h == 0 ? QString() : vb::shownNumberText(common::halfCycleText(rate, h)));
}

int sampleLineCount()
{
    const common::EventHeader &h = common::Event_Header;
    const double n = h.Sample_Rate * h.Record_Time;
    // The limit is tested on the double before it becomes an int, so a huge product cannot
    // overflow. The cap also keeps the loops inside the channel arrays, and a fraction of a sample
    // is cut off.
    return n <= 0 ? 0 : n >= common::MaxSamples ? common::MaxSamples : int(n);
}

void writeVx200Samples(CsvLines &out)
{
    const common::EventHeader &h = common::Event_Header;
    const common::ChannelData &c = common::Channel_Data;
    const int n = sampleLineCount();
    const double half = h.ADC_Counts / 2.0;
    // Worked out once before the loop, since it depends on the event and not on the sample.
    const double k = vx200SampleFactor();
    const vb::ShownFormat decibels = decibelFormat();
    for (int i = 1; i <= n; ++i) {
        // The first sample is at time 0, so at 1024 samples per second sample 1025 stands at 1
        // second.
        out.number((i - 1) / h.Sample_Rate);
        // The absolute value is taken here, so this layout shows pressure without a sign; a count
        // of half the ADC range gives 2.
        airCells(out, decibels, std::abs(c.Channel_A[i]) * 2 / half);
        out.number(-c.Channel_R[i] * k)
            .number(-c.Channel_T[i] * k)
            .number(-c.Channel_V[i] * k)
            .end();
    }
}

} // namespace

// The two cases not named below show inches: a file in "MM" with a factor other than 1, and one in
// inches with a factor of 1.
WaveUnits waveUnitsOfEvent()
{
    const common::EventHeader &h = common::Event_Header;
    const double vf = common::Unit_Factors.Vel_Factor;
    WaveUnits w;
    // A VX200 file in millimetres shown unconverted, or one in inches
    // converted, shows millimetres; a VX300/VX400 file is in inches.
    w.millimetres = vx300Samples() ? vf != 1 : (h.File_Units == QLatin1String("MM")) == (vf == 1);
    w.u = w.millimetres ? QStringLiteral(" (mm/s)") : QStringLiteral(" (in/s)");
    w.du = w.millimetres ? QStringLiteral(" mm") : QStringLiteral(" in");
    // Replaces only the velocity unit; the displacement unit and the millimetres flag stay as set
    // above.
    if (chart::isAcceleration(h.Sample_Kind))
        w.u = QStringLiteral(" mg");
    return w;
}

// At a gain of 1, 128 counts are 1 in/s, or 25.4 when millimetres are shown. The conversion
// follows waveUnitsOfEvent, so the values agree with the unit in the headings.
double vx200SampleFactor()
{
    return Vx200InPerSecondPerCount * common::Event_Header.Gain_Setting *
           (waveUnitsOfEvent().millimetres ? common::MmPerInch : 1.0);
}

// Either condition is enough: the setting or the event's own instrument code.
bool vx300Samples()
{
    return common::Settings_Cache.VXType == QLatin1String("VX300") ||
           common::Instrument_Code == QLatin1String("VX4");
}

void writeWaveformCsv(QIODevice &out)
{
    const WaveUnits units = waveUnitsOfEvent();
    const bool vx300 = vx300Samples();
    CsvLines lines;
    // An estimate of 90 bytes for a line of ten columns and 50 for one of six, plus room for the
    // details. The count is widened before multiplying so the product is not formed as an int.
    lines.reserve(qsizetype(sampleLineCount()) * (vx300 ? 90 : 50) + 4096);
    detailsBlock(lines, units);
    headings(lines, units.u, vx300);
    if (vx300)
        Write_Wave_Samples(lines);
    else
        writeVx200Samples(lines);
    out.write(lines.bytes());
}

void Write_Wave_Samples(CsvLines &out)
{
    const common::EventHeader &h = common::Event_Header;
    const common::ChannelData &c = common::Channel_Data;
    const int n = sampleLineCount();
    // Sample i is element i of the arrays (element 0 is unused).
    const auto halfCycles = [n](const common::ChannelArray &x) {
        // Because the span begins at element 1, the results count from 0 while the samples count
        // from 1.
        return common::csvHalfCycles(std::span(x.data() + 1, std::size_t(n)), n);
    };
    // Each channel is gone through as a whole before the first line is written, since a line needs
    // the half cycles of all four.
    const std::vector<int> hA = halfCycles(c.Channel_A), hR = halfCycles(c.Channel_R),
                           hT = halfCycles(c.Channel_T), hV = halfCycles(c.Channel_V);
    const double rate = h.Sample_Rate;
    const double half = h.ADC_Counts / 2.0;
    // The shown value of a count equal to half the ADC range; each seismic cell is the count's
    // share of that half times this factor.
    const double seismic = h.Sample_Kind / h.Gain_Setting / 100 * common::Unit_Factors.Vel_Factor;
    const vb::ShownFormat decibels = decibelFormat();
    for (int i = 1; i <= n; ++i) {
        out.number((i - 1) / rate);
        // Air and seismic counts are negated alike, so the channels keep their relation to each
        // other.
        airCells(out, decibels, common::airCountMillibars(-c.Channel_A[i], half));
        out.number(-c.Channel_R[i] / half * seismic);
        out.number(-c.Channel_T[i] / half * seismic);
        out.number(-c.Channel_V[i] / half * seismic);
        // Shifts sample i to its place in the half cycle lists: sample 1 uses entry 0.
        const std::size_t k = std::size_t(i) - 1;
        frequencyCell(out, rate, hA[k]);
        frequencyCell(out, rate, hR[k]);
        frequencyCell(out, rate, hT[k]);
        frequencyCell(out, rate, hV[k]);
        out.end();
    }
}

} // namespace printing
