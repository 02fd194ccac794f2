// Writes the alert tone "ding.wav": 0.3 s of an 880 Hz sine with a short
// rise and a fade to silence, 16-bit mono PCM at 22050 Hz. Built and run by
// the build, so the tone is ours alone.
//
//   make_ding_wav <output path>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr std::uint32_t SampleRate = 22050;
constexpr double Seconds = 0.3;
constexpr double Frequency = 880;
constexpr double Peak = 0.6; // of full scale
constexpr double RiseSeconds = 0.005;
constexpr std::uint16_t BitsPerSample = 16;
constexpr std::uint16_t Channels = 1;

void put16(std::vector<char> &out, std::uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void put32(std::vector<char> &out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

void putTag(std::vector<char> &out, const char *tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Rises over the first few milliseconds, then decays to zero at the end.
double envelope(double t)
{
    if (t < RiseSeconds)
        return t / RiseSeconds;
    const double rest = (t - RiseSeconds) / (Seconds - RiseSeconds);
    return std::pow(1 - rest, 2);
}

std::vector<std::int16_t> tone()
{
    const auto count = std::uint32_t(std::lround(Seconds * SampleRate));
    std::vector<std::int16_t> samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        const double v = Peak * envelope(t) * std::sin(2 * std::numbers::pi * Frequency * t);
        samples[i] = std::int16_t(std::lround(v * 32767));
    }
    return samples;
}

std::vector<char> wavFile(const std::vector<std::int16_t> &samples)
{
    const std::uint32_t blockAlign = Channels * BitsPerSample / 8;
    const auto dataBytes = std::uint32_t(samples.size() * blockAlign);
    std::vector<char> out;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, Channels);
    put32(out, SampleRate);
    put32(out, SampleRate * blockAlign);
    put16(out, std::uint16_t(blockAlign));
    put16(out, BitsPerSample);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, std::uint16_t(s));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ding_wav <output path>\n");
        return 2;
    }
    const std::vector<char> bytes = wavFile(tone());
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_ding_wav: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
