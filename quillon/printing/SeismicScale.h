#pragma once
// The transcription's fixed seismic amplitude: a bar over the converter's
// counts of the event in memory and the same amplitude as a velocity text.
// M = ADC_Counts / 2 - 1 is the bar's maximum; a bar value n shows
// k x n / (ADC_Counts / 2) with k = Vel_Factor x Sample_Kind / 200. The bar
// spans the whole converter range. With no event read (M < 1 or k = 0) the
// scale is not usable: the window disables it and nothing divides by zero.

#include <QString>

#include <cstdint>

namespace printing {

struct ScaleEvent {
    double velFactor = 1;
    int sampleKind = 0;
    double gainSetting = 0;
    double peakMax = 0;
    std::int32_t adcCounts = 0;
};

// The event in memory (Event_Header, Event_Peaks, Unit_Factors).
ScaleEvent scaleEventInMemory();

class SeismicScale {
public:
    explicit SeismicScale(const ScaleEvent &event);

    bool usable() const;
    int maximum() const { return maximum_; }
    // The bar at the event's largest peak: M x Peak_Max x Gain_Setting x 100
    // / Sample_Kind, kept inside 0..M.
    int startValue() const;
    QString unit() const; // "in/s" when Vel_Factor is 1, else "mm/s"

    // The amplitude text of a bar value ("##.00") and its tooltip ("A->-D = " and M - value).
    QString amplitudeText(int value) const;
    QString tipText(int value) const;

    // The bar value for a typed amplitude: its leading number times M
    // divided by k (both rounded, halves to even, the quotient truncated;
    // exact k where it rounds to 0). outside is set when the value lay below
    // 0 or above M and was brought inside.
    int barOfText(const QString &text, bool &outside) const;

    // The amplitude text left by the user, with the bar at currentBar: the
    // bar moves to the typed value; the text is the bar's again when the bar
    // moved or was brought inside, and ends as finishedAmplitudeText.
    struct Left {
        int bar;
        QString text;
    };
    Left leaveText(const QString &typed, int currentBar) const;

private:
    ScaleEvent event_;
    int maximum_ = 0;
    double k_ = 0;
};

// The amplitude text as it is left: "1" for a text that is not a non-zero
// number, then its number formatted "###.000".
QString finishedAmplitudeText(const QString &text);

// A number shown with the user's decimal separator, read back.
double shownNumberValue(const QString &text);

} // namespace printing
