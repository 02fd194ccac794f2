/*
 * Turns a pointer position into a sample or bar record, scales that record's raw counts into
 * units, and words the result for the status bar or a tooltip. CursorReadout::at does the checks
 * and takes a snapshot from the shared event header, channel data and settings; panels and tooltip
 * then format that snapshot. Only the peak label and the Graphs flag are looked up when the text
 * is built. The free conversion functions read the shared header directly and leave the zero
 * checks on its divisors to at.
 */
#include "quillon/analysis/CursorReadout.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "quillon/analysis/ZoomState.h"
#include "quillon/browse/EventDrawing.h"
#include "texts/Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace analysis {

namespace {

using common::Event_Header;

using common::AirFullScaleMb;
using common::AirReferenceMb;
constexpr int PeakLabelText = 1047; // "PPV"

// Format(v, pattern) read back as a number.
double formattedNumber(double v, const char *pattern)
{
    return vb::Val(vb::Format(v, QLatin1String(pattern)));
}

const QString IntervalLabel = QStringLiteral("Bar Interal #");

} // namespace

// With 101 to 200 on display, the middle of the picture gives 100 + 100 x 0.5 = 150. The left edge
// gives 100, one before the window; when the window starts at 1 that is 0, so nothing is returned.
std::optional<int> cursorIndex(double x, double width, double first, double last, int lastHeld)
{
    if (!(width > 0))
        return {};
    const float share = static_cast<float>(x / width);
    const double index =
        vb::CSng(formattedNumber((first - 1) + (last - first + 1) * share, "####0"));
    if (!(index > 0))
        return {};
    // The smaller of the two limits wins, so a window reaching past the data stops at the last
    // record held; with none held there is no index at all.
    const double lastShown = std::min<double>(formattedNumber(last, "#####"), lastHeld);
    if (lastShown < 1)
        return {};
    return static_cast<int>(std::min(index, lastShown));
}

int heldSamples()
{
    if (Event_Header.Event_Type == QLatin1String("0B"))
        return std::clamp(Event_Header.Bar_Count, 0, common::MaxSamples);
    return common::recordSamples();
}

// The sign of the count is kept. With ADC_Counts 4096, Vel_Factor 10, Sample_Kind 100 and
// Gain_Setting 2, a count of 1024 gives 1024 x 10 / 2048 x 0.5 = 2.5.
double seismicValue(double count)
{
    const auto &h = Event_Header;
    return count * common::Unit_Factors.Vel_Factor / (h.ADC_Counts / 2.0) *
           ((h.Sample_Kind / 100.0) / h.Gain_Setting);
}

std::optional<double> airLevelDb(double count)
{
    // The logarithm has no finite value at 0, so silence is reported as empty and the caller
    // chooses the text. A count of half ADC_Counts gives 5.12 mb, about 148.2 dB.
    if (count == 0)
        return {};
    const double s = vb::CSng(std::abs(count) * AirFullScaleMb / (Event_Header.ADC_Counts / 2.0));
    return 20 * std::log(s / AirReferenceMb) / std::log(10.0);
}

AirReading airReading(double count)
{
    const auto level = airLevelDb(count);
    QString value = level ? vb::CStr(*level) : QStringLiteral("<80");
    AirReading r;
    common::Convert_Air_Units(true, value, r.unit);
    // Tested before shownNumberText puts in the user's separator, because Val reads only a period
    // as the decimal point.
    r.zero = vb::Val(value) == 0;
    r.value = vb::shownNumberText(value);
    return r;
}

double sampleMilliseconds(int index)
{
    const auto &h = Event_Header;
    // Extra_Samples marks the zero of the time scale: at 1000 samples a second with 250 extra,
    // index 250 is 0 ms and index 100 is -150 ms.
    return index * (1 / h.Sample_Rate) * 1000 - (h.Extra_Samples / h.Sample_Rate) * 1000;
}

std::optional<float> arrowKeyX(int keyCode, const std::optional<float> &cursorX)
{
    constexpr int LeftArrow = 37, RightArrow = 39;
    // The result is not held to the picture: with no cursor set, the left arrow gives -1.
    const float x = common::readAsNumber(cursorX);
    if (keyCode == LeftArrow)
        return x - 1;
    if (keyCode == RightArrow)
        return x + 1;
    return {};
}

std::optional<CursorReadout> CursorReadout::at(double x, double width, double first, double last)
{
    const auto &h = Event_Header;
    const bool bar = h.Event_Type == QLatin1String("0B");
    const bool waveform =
        h.Event_Type == QLatin1String("0A") || h.Event_Type == QLatin1String("0D");
    if (!bar && !waveform)
        return {};
    // These are divisors in the conversions below, so they are checked before any value is
    // computed; the negated comparison also turns away a value that is not a number.
    if (h.ADC_Counts <= 0 || !(h.Gain_Setting > 0))
        return {};
    if (waveform && !(h.Sample_Rate > 0))
        return {};
    // A waveform gets a placeholder of 0.0, so that an empty value can only mean a bar graph
    // without a usable bar length.
    const std::optional<double> perBar = bar ? secondsPerBar() : std::optional<double>(0.0);
    if (!perBar)
        return {};
    const auto index = cursorIndex(x, width, first, last, heldSamples());
    if (!index)
        return {};

    const auto &c = common::Channel_Data;
    const int i = *index;
    CursorReadout r;
    r.index_ = i;
    r.bar_ = bar;
    r.unit_ = common::Settings_Cache.Units.toLower();
    // The raw count is kept beside the reading because the waveform tooltip tests for a count of
    // 0, while the panels test whether the converted value reads as 0.
    r.airCount_ = c.Channel_A[i];
    r.air_ = airReading(r.airCount_);
    // A bar record fills only the first seismic value, from Channel_R with its sign, and the other
    // two stay 0. Its time is a clock text: record 3 at 60 seconds a bar lies 180 seconds from
    // Event_Time.
    if (bar) {
        r.seismic_[0] = seismicValue(c.Channel_R[i]);
        r.time_ = barClock(h.Event_Time, i * *perBar).text;
    } else {
        const std::array<std::int32_t, 3> counts{c.Channel_R[i], c.Channel_T[i], c.Channel_V[i]};
        for (std::size_t k = 0; k < 3; ++k)
            r.seismic_[k] = seismicValue(std::abs(static_cast<double>(counts[k])));
        r.time_ = vb::FormatShown(sampleMilliseconds(i), QStringLiteral("####0"));
    }
    return r;
}

QString CursorReadout::seismicText(int channel, const QString &letter, bool formatted) const
{
    const double v = seismic_[static_cast<std::size_t>(channel)];
    const QString number =
        formatted ? vb::FormatShown(v, QStringLiteral("0.000")) : vb::CStrShown(v);
    return letter + QStringLiteral(":= ") + number + QLatin1Char(' ') + unit_ +
           QStringLiteral("/s @ ") + time_ + QStringLiteral(" ms");
}

QString CursorReadout::barSeismicText(const QString &label) const
{
    return label + QStringLiteral(":= ") + vb::CStrShown(seismic_[0]) + QLatin1Char(' ') + unit_ +
           QStringLiteral("/s @ ") + time_;
}

// Ends at the time without a unit, since a bar graph's time is a clock; waveform callers append "
// ms" themselves.
QString CursorReadout::airText(bool zeroRule) const
{
    const QString value = zeroRule && air_.zero ? QStringLiteral("N ") : air_.value;
    return QStringLiteral("A:= ") + value + air_.unit + QStringLiteral(" @ ") + time_;
}

QString CursorReadout::intervalSuffix() const
{
    return QStringLiteral(" / ") + IntervalLabel + QLatin1Char(' ') + QString::number(index_);
}

StatusPanels CursorReadout::panels(WavePicture picture) const
{
    // A waveform fills all four panels alike whichever picture the pointer is on; only bar graphs
    // depend on it.
    if (!bar_)
        return {PanelText{seismicText(0, QStringLiteral("R"), true), {}},
                PanelText{seismicText(1, QStringLiteral("T"), true), {}},
                PanelText{seismicText(2, QStringLiteral("V"), true), {}},
                PanelText{airText(true) + QStringLiteral(" ms"), {}}};
    const QString peak = barSeismicText(texts::LoadResString(PeakLabelText));
    // A blank text clears its panel, unlike an empty optional, which leaves the panel's old text
    // standing.
    const PanelText blank{QString(), {}};
    switch (picture) {
    case WavePicture::LWave:
        return {PanelText{peak, {}},
                PanelText{IntervalLabel + QStringLiteral(": "), PanelAlignment::Right},
                PanelText{QString::number(index_), PanelAlignment::Left},
                PanelText{airText(true), {}}};
    case WavePicture::TWave:
        return {PanelText{peak + intervalSuffix(), {}}, blank, blank, PanelText{airText(true), {}}};
    case WavePicture::VWave:
        return {PanelText{peak, {}}, blank, blank, PanelText{airText(false), {}}};
    case WavePicture::AWave:
        break;
    }
    return {};
}

std::optional<QString> CursorReadout::tooltip(WavePicture picture) const
{
    if (!bar_) {
        switch (picture) {
        case WavePicture::LWave:
            return seismicText(0, QStringLiteral("R"), false);
        case WavePicture::TWave:
            return seismicText(1, QStringLiteral("T"), false);
        case WavePicture::VWave:
            return seismicText(2, QStringLiteral("V"), false);
        case WavePicture::AWave: {
            // A count of 0 shows this fixed text with its own unit, whatever unit the reading was
            // converted to.
            const QString value = airCount_ == 0 ? QStringLiteral("<80dB") : air_.value + air_.unit;
            return QStringLiteral("A:= ") + value + QStringLiteral(" @ ") + time_ +
                   QStringLiteral(" ms");
        }
        }
    }
    // Only bar graphs get here, as each waveform case above returns. LWave and VWave carry the
    // seismic and air bars; the other two pictures give no tooltip.
    switch (picture) {
    case WavePicture::LWave: {
        const QString label =
            browse::graphsFlagS(2) ? QStringLiteral("VS") : texts::LoadResString(PeakLabelText);
        return barSeismicText(label) + intervalSuffix();
    }
    case WavePicture::VWave:
        return airText(false) + intervalSuffix();
    case WavePicture::TWave:
    case WavePicture::AWave:
        break;
    }
    return {};
}

} // namespace analysis
