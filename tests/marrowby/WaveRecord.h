#pragma once
// The scales of a VX300 waveform record ("0A") of the tests and benchmarks
// of the service's pages, filled the way the reader fills them.

#include "marrowby/BackgroundEvent.h"

#include <cstdint>

namespace marrowby::pagetest {

// `seconds` of `rate` samples per second after `before` samples: half scale
// 2048, sample kind 1000, gain 4 (high), plot scales 2 and 8, a calibration
// pulse count of 100. Peaks, samples and texts stay as they are.
inline void setWaveformScales(BackgroundEvent &e, double rate, double seconds, int before)
{
    e.Event_Type = QStringLiteral("0A");
    e.Sample_Rate = rate;
    e.Extra_Samples = before;
    e.Record_Time = seconds + before / rate;
    e.Sample_Count = static_cast<std::int64_t>(rate * seconds);
    e.Sample_Kind = 1000;
    e.Gain_Setting = 4;
    e.Converter_Bits = 12;
    e.Half_Scale = 2048;
    e.Plot_Scale_1 = 2;
    e.Plot_Scale_2 = 8;
    e.Cal_Pulse_Count = 100;
}

} // namespace marrowby::pagetest
