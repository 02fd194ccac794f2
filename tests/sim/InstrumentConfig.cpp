/*
 * Keeps an instrument's configuration as three raw byte bodies (main, modem, flash) and reads or
 * writes single fields in place. Each accessor looks up the field's spec for the current model,
 * picks the body whose layout table holds that spec, and turns the frame offset into a body
 * offset. Numbers are stored most significant byte first, while text and clock groups go in as
 * bytes. The example configuration is built entirely on these bodies, so its model must be set
 * before any field is.
 */
#include "sim/InstrumentConfig.h"

#include <algorithm>

namespace vxsim {

namespace {

using instrument::Field;

// The body a field lies in and its place there (frame byte less the header).
Bytes *bodyOf(InstrumentConfig &c, const instrument::FieldSpec &s)
{
    // Specs are matched by address, not by content, so the caller must pass the table element
    // itself; a copy would match neither table.
    const bool modem = std::any_of(instrument::ModemLayout.begin(), instrument::ModemLayout.end(),
                                   [&](const auto &m) { return &m == &s; });
    const bool flash = std::any_of(instrument::FlashLayout.begin(), instrument::FlashLayout.end(),
                                   [&](const auto &f) { return &f == &s; });
    // Whatever is in neither the modem nor the flash table is taken to lie in main.
    return modem ? &c.modem : flash ? &c.flash : &c.main;
}

// Nine bytes: year, month and day at 0 to 2, hour and minute at 5 and 6, the rest zero. The year
// must be given as two digits, since 2021 would be cut to 229.
Bytes clockGroup(int year, int month, int day, int hour, int minute)
{
    return {std::uint8_t(year),
            std::uint8_t(month),
            std::uint8_t(day),
            0,
            0,
            std::uint8_t(hour),
            std::uint8_t(minute),
            0,
            0};
}

} // namespace

// A field the model lacks is silently skipped. High bytes beyond the field's width are lost.
void InstrumentConfig::set(Field field, std::uint64_t value)
{
    const auto *s = instrument::fieldSpec(field, model);
    if (!s)
        return;
    Bytes &body = *bodyOf(*this, *s);
    // Spec offsets count from the start of the frame, but the bodies hold no header. The body must
    // already reach the field's end, as indexing does not grow it.
    const std::size_t at = s->offset - instrument::HeaderBytes;
    // In a two-byte field 12345 becomes 30 39 hex. The width must not exceed 8, the size of the
    // value; the nine-byte clock groups go through setBytes.
    for (std::size_t i = 0; i < s->width; ++i)
        body[at + i] = std::uint8_t(value >> (8 * (s->width - 1 - i)));
}

// Gives 0 for a field the model lacks, which looks the same as a stored zero.
std::uint64_t InstrumentConfig::get(Field field) const
{
    const auto *s = instrument::fieldSpec(field, model);
    if (!s)
        return 0;
    // The cast only lets bodyOf serve both readers and writers; nothing is changed through it.
    const Bytes &body = *bodyOf(const_cast<InstrumentConfig &>(*this), *s);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < s->width; ++i)
        v = v << 8 | body[s->offset - instrument::HeaderBytes + i];
    return v;
}

void InstrumentConfig::setBytes(Field field, const Bytes &bytes)
{
    const auto *s = instrument::fieldSpec(field, model);
    if (!s)
        return;
    Bytes &body = *bodyOf(*this, *s);
    const std::size_t at = s->offset - instrument::HeaderBytes;
    // Clearing first keeps the tail of a longer old value from showing behind a shorter new one.
    // Input longer than the field is cut, leaving no closing NUL.
    std::fill_n(body.begin() + std::ptrdiff_t(at), s->width, std::uint8_t(0));
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), s->width),
                body.begin() + std::ptrdiff_t(at));
}

void InstrumentConfig::setText(Field field, const std::string &text)
{
    setBytes(field, Bytes(text.begin(), text.end()));
}

void InstrumentConfig::setFirmware(int major, int minor)
{
    set(Field::FirmwareMajor, std::uint64_t(major));
    set(Field::FirmwareMinor, std::uint64_t(minor));
}

void InstrumentConfig::eraseEvents()
{
    // The total must be taken before BytesUsed is cleared, or the used part would vanish from the
    // free space. The example's 1234567 and 15542649 give 16777216 free.
    const std::uint64_t total = get(Field::BytesUsed) + get(Field::BytesFree);
    set(Field::BytesUsed, 0);
    set(Field::BytesFree, total);
    set(Field::UsedPercent, 0);
    set(Field::FreePercent, 100);
}

InstrumentConfig exampleConfig(instrument::Model model)
{
    const bool vx400 = model == instrument::Model::Vx400;
    InstrumentConfig c;
    // Must come before the first set, which finds its spec by this model.
    c.model = model;
    c.set(Field::Mode, 0x0A);
    c.set(Field::Status, 0x00);
    c.setBytes(Field::Clock, clockGroup(21, 3, 10, 14, 30));
    c.set(Field::Distance, 12345); // 123.45 ft
    c.set(Field::Weight, 5000);    // 50 lb
    c.set(Field::SampleRate, vx400 ? 2048 : 1024);
    c.set(Field::SensorCode, 2048);
    c.set(Field::AirSensorType, vx400 ? 2 : 1);
    c.set(Field::Bits, vx400 ? 14 : 16);
    c.set(Field::AirWeighting, 0);
    c.set(Field::Channels, 4);
    c.set(Field::BarChannels, 0);
    c.setFirmware(vx400 ? 2 : 1, vx400 ? 5 : 64);
    c.setBytes(Field::ChannelTable, {0x01, 0x01, 0x00, 0, 0x01, 0x02, 0x00, 0, 0x01, 0x03, 0x00, 0,
                                     0x02, 0x04, 0x01, 0});
    c.set(Field::SeismicTrigger, vx400 ? 4000 : 160);
    c.set(Field::AirTrigger, vx400 ? 1280 : 120);
    c.set(Field::RecordTime, 3);
    c.set(Field::Sensitivity, 1);
    c.set(Field::BarScale, 1);
    c.set(Field::BarInterval, 10);
    c.set(Field::SummaryInterval, 900);
    c.setText(Field::Company, "Tremlog Test Site");
    c.setText(Field::Operator, "J. Operator");
    c.setText(Field::Location, "North Quarry");
    c.setText(Field::Notes, "Bench 4, face east");
    c.set(Field::TemperatureDrift, 1);
    c.set(Field::PreTrigger, 0x02);
    c.set(Field::AutoMonitor, 3);
    c.set(Field::AutoCalibration, 24);
    c.set(Field::ExternalTrigger, 0);
    c.set(Field::Rs232Power, 1);
    c.set(Field::Printer, 1);
    c.set(Field::PrintLanguage, 1);
    c.set(Field::FrequencyPlot, 1);
    c.set(Field::PrintedUnits, 1);
    c.set(Field::VectorSum, 0);
    c.set(Field::PlotStandard, 1);
    c.set(Field::Alarm1Type, vx400 ? 1 : 2);
    c.set(Field::Alarm2Type, 0);
    c.set(Field::Alarm1Seismic, vx400 ? 8000 : 320);
    c.set(Field::Alarm1Air, vx400 ? 4096 : 130);
    c.set(Field::Alarm2Seismic, instrument::OffCodeVx300);
    c.set(Field::Alarm2Air, instrument::OffCodeVx300);
    c.set(Field::Alarm1Duration, 150);
    c.set(Field::Alarm2Duration, 200);
    c.set(Field::TimerMode, 0);
    c.set(Field::TimerFrequency, 2);
    c.set(Field::TimerActive, 60);
    c.setBytes(Field::TimerStart, clockGroup(21, 4, 1, 7, 0));
    c.setBytes(Field::TimerStop, clockGroup(21, 4, 30, 18, 0));
    c.set(Field::FlashWrapping, vx400 ? 0 : 1);
    c.set(Field::BuildLetter, 'C');
    // Written by frame position without a spec, so the header length is taken off here by hand.
    if (vx400) {
        // What every VX400 holds there: air unit word 0001, bar-graph channels 02.
        c.main[45 - instrument::HeaderBytes] = 0x01;
        c.main[49 - instrument::HeaderBytes] = 0x02;
    }

    c.set(Field::ModemOn, 1);
    c.set(Field::ModemUnlockCode, 4321);
    c.setText(Field::ModemInit, "AT&F&C1&D2");
    c.setText(Field::ModemDial, "ATDT");
    c.setText(Field::ModemReset, "ATZ");
    c.set(Field::DialAttempts, 3);
    c.set(Field::DialMinutes, 2);

    // Used and free add up to 2^24 bytes; the used share is about 7.4 percent, in line with the 7
    // and 93 below.
    c.set(Field::BytesUsed, 1234567);
    c.set(Field::BytesFree, 15542649);
    c.set(Field::WaveEventsLeft, 321);
    c.set(Field::BarHoursLeft, 99);
    c.set(Field::CalibrationsLeft, 500);
    c.set(Field::UsedPercent, 7);
    c.set(Field::FreePercent, 93);
    c.set(Field::FlashSpare, 0x00010000);
    return c;
}

} // namespace vxsim
