/*
 * Builds the bar-graph CSV of the event in Event_Record and hands it over in one write. The head
 * lines come from the record's summary fields, then a loop turns the interval arrays into rows.
 * The event must therefore have been read and decoded first, and Vel_Factor set for the location,
 * since both the unit label and the velocity scaling depend on it. Lines gather in memory and
 * reach the disk or the batch only at the end.
 */
#include "marrowby/CsvFiles.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/CsvText.h"
#include "marrowby/Globals.h"

#include "common/Units.h"
#include "platform/vb/Format.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

namespace {

constexpr qint64 SecondsPerDay = 86400;

// The seconds from the start stamp to the end stamp over 3600: times of day
// and dates both from the stored stamps, 0 when either is no date.
double hoursBetweenStamps(const BackgroundEvent &e)
{
    if (!e.Event_Stamp.isValid() || !e.End_Stamp.isValid())
        return 0;
    return double(e.Event_Stamp.secsTo(e.End_Stamp)) / 3600;
}

// A clock time of day without leading zeros: 9:5:0.
QString clockText(qint64 seconds)
{
    // The double remainder also brings a negative count into 0 to 86399. A recording that runs
    // past midnight starts again at 0: 86390 + 20 gives 10, shown as 0:0:10.
    const qint64 s = ((seconds % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    return QString::number(s / 3600) + QLatin1Char(':') + QString::number(s / 60 % 60) +
           QLatin1Char(':') + QString::number(s % 60);
}

// An interval's air level in dB, "###", each step in single precision:
// counts to millibars at the event's half scale, to the ratio to 20
// micropascals. A level of 0 or below has no dB: the empty text.
QString airDbText(std::int32_t level, double halfScale)
{
    // The logarithm below has no value for 0 or a negative ratio, so such a level leaves here.
    if (level <= 0)
        return {};
    float x = float(common::airCountMillibars(level, halfScale));
    x = float(x / common::AirReferenceMb);
    const float dB = float(20 * std::log10(double(x)));
    return vb::Format(dB, QStringLiteral("###"));
}

QString intervalValue(double value)
{
    // At least one decimal and at most five: 1 gives 1.0.
    return vb::Format(value, QStringLiteral("#0.0####"));
}

} // namespace

bool Write_Bar_CSV(const QString &path, platform::fs::FileBatch *batch)
{
    const BackgroundEvent &e = Event_Record;
    const double vf = Vel_Factor;
    const QString u = csv::velocityLabel(false);
    const QString colon = QStringLiteral(": ");
    const QString at = QStringLiteral(" @ ");
    common::CsvLines out;
    out.textLine(e.Company).textLine(e.Location).textLine(e.Operator);
    out.textLine(QStringLiteral(" "));
    out.textLine(serviceText(1070) + colon + e.Serial_Text);
    out.textLine(serviceText(1441) + QLatin1Char(' ') + csv::joined(e.Event_Number));
    out.textLine(serviceText(1106) + colon + e.Event_Date + at + e.Event_Time);
    out.textLine(serviceText(1222) + colon + e.End_Date + at + e.End_Time);
    out.textLine(serviceText(1130) + colon + csv::joined(e.Bar_Interval));
    out.textLine(QStringLiteral("Count: ") + csv::joined(e.Bar_Count));
    out.textLine(serviceText(1086) + colon + csv::joined(e.Air_dB) + QStringLiteral("dB @ ") +
                 csv::joined(e.Air_Freq) + QStringLiteral(" Hz"));
    // Peaks are stored in inches per second, so vf turns them into the unit that u names; value
    // and label must change together.
    const auto peakLine = [&](int text, double peak, const HeldValue &freq, const QString &time) {
        out.textLine(serviceText(text) + colon + common::plainNumberText(vf * peak) + u + at +
                     csv::joined(freq) + QStringLiteral(" Hz") + at + time);
    };
    peakLine(1192, e.Peak_R, e.Freq_R, e.Peak_Time_R);
    peakLine(1193, e.Peak_T, e.Freq_T, e.Peak_Time_T);
    peakLine(1194, e.Peak_V, e.Freq_V, e.Peak_Time_V);
    out.textLine(serviceText(1061) + colon +
                 vb::Format(vf * e.Vector_Sum, QStringLiteral("####.#0")) + u);
    out.textLine(serviceText(1050) + QLatin1Char(':') + common::plainNumberText(e.Sample_Rate) +
                 QStringLiteral("/sec"));
    // A recording of 90 minutes is 5400 seconds, 1.5 hours, and shows as 01.50 hr.
    out.textLine(serviceText(1059) + colon +
                 vb::Format(hoursBetweenStamps(e), QStringLiteral("00.00")) +
                 QStringLiteral(" hr"));
    out.textLine(serviceText(1221) + colon + common::plainNumberText(e.Battery_Level));
    out.textLine(QStringLiteral(" ")).textLine(QStringLiteral(" "));
    // The two heading lines have five cells, as do the rows below; a new column has to be added in
    // all three places.
    out.text("Bar").text("Bar").text(serviceText(1086)).text(serviceText(1085));
    out.text(serviceText(1049)).end();
    out.text(serviceText(1443)).text(serviceText(1044)).text("dBL");
    out.text(serviceText(1306) + u).text(u).end();
    out.textLine(QStringLiteral(" "));

    // Clamped while still a double, so a huge count cannot overflow the int or run past the
    // arrays, and a negative one gives no rows.
    const int count = int(std::clamp(e.Bar_Count.toNumber(), 0.0, double(MaxBackgroundSamples)));
    const qint64 interval = qint64(e.Bar_Interval.toNumber());
    // A row shows the start of its interval, so the first has the event's own start time; without
    // a valid stamp the clock starts at 0:0:0.
    qint64 t = e.Event_Stamp.isValid() ? e.Event_Stamp.time().msecsSinceStartOfDay() / 1000 : 0;
    const double scale = vf * csv::countScale();
    const double half = e.Half_Scale;
    for (int j = 1; j <= count; ++j, t += interval) {
        out.number(j).text(clockText(t)).text(airDbText(e.Channel_A[j], half));
        // A count equal to half stands for the full scale. With countScale 5, vf 25.4 and a count
        // of half that size, the cell is 127 * 0.5 = 63.5.
        out.text(intervalValue(scale * (e.Channel_R[j] / half)));
        // For a bar graph decodeBarGraph puts the vector value, not a V sample, in Channel_V.
        out.text(intervalValue(scale * (e.Channel_V[j] / half))).end();
    }
    return csv::writeInPlace(path, out, batch);
}

} // namespace marrowby
