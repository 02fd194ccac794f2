// The small events of the seed corpora: for each model a waveform event of
// the given shape, the calibration-pulse event of that shape and a bar graph
// of two summary intervals (3 and 2 records), in that order.
#pragma once

#include "vxfile/fixture/Fixture.h"

#include <vector>

namespace fuzzseeds {

namespace fx = vxfile::fixture;

inline std::vector<fx::Event> seedEvents(const fx::WaveformSpec &shape)
{
    std::vector<fx::Event> out;
    for (fx::Model model : {fx::Model::VX300, fx::Model::VX400}) {
        fx::WaveformSpec wave = shape;
        wave.model = model;
        fx::WaveformSpec pulse = wave;
        pulse.eventType = 0x0D;
        fx::BarSpec bar;
        bar.model = model;
        bar.blocks = {{3}, {2}};
        out.push_back(fx::makeWaveform(wave));
        out.push_back(fx::makeWaveform(pulse));
        out.push_back(fx::makeBarGraph(bar));
    }
    return out;
}

// A waveform of 64 samples a second, one second long.
inline fx::WaveformSpec smallWaveform(std::uint16_t extraSamples, std::uint16_t calFrames)
{
    fx::WaveformSpec s;
    s.sampleRate = 64;
    s.recordSeconds = 1;
    s.extraSamples = extraSamples;
    s.calFrames = calFrames;
    return s;
}

} // namespace fuzzseeds
