/*
 * Decodes the hex text of an instrument's reply into typed records, and converts text between
 * Windows-1252 bytes and QString. FrameView finds the anchor and serves bytes, numbers and digits
 * by frame offset; FieldReader looks up where a field lies for the model and copies its value out.
 * decodeMain, decodeModem and decodeFlash run through their fields and return a record or nothing:
 * one failed read fails the whole record, so no half-filled one gets out. Numbers are stored as
 * sent, without scaling or range checks.
 */
#include "quillon/instrument/ConfigRecord.h"

#include "platform/bytes/QtHex.h"

#include <algorithm>

namespace instrument {

namespace {

// Anchor bytes: frame bytes 14 and 15, the header's closing "FF".
constexpr std::size_t AnchorByte = 14;

// Code points of Windows-1252 0x80-0x9F; 0 where the code page has none
// (those bytes stand for themselves).
constexpr std::array<char16_t, 32> Cp1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t charOf(std::uint8_t b)
{
    // Byte 0x80 becomes U+20AC, while 0x81, which has no entry, becomes U+0081.
    if (b >= 0x80 && b <= 0x9F && Cp1252High[b - 0x80] != 0)
        return Cp1252High[b - 0x80];
    return char16_t(b);
}

// The inverse of charOf: each byte turned into a character there comes back as the same byte.
// U+0160, for example, is at index 10 of the table and gives 0x8A.
std::uint8_t byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return std::uint8_t(c);
    const auto *at = std::find(Cp1252High.begin(), Cp1252High.end(), c);
    if (c != 0 && at != Cp1252High.end())
        return std::uint8_t(0x80 + (at - Cp1252High.begin()));
    if (c >= 0x80 && c <= 0x9F)
        return std::uint8_t(c); // the code page's unused bytes
    // A character outside the code page is lost here. QString holds UTF-16, so one beyond U+FFFF
    // turns into two question marks.
    return std::uint8_t('?');
}

// Reads the fields of one record; the first failed read spoils the record.
class FieldReader {
public:
    // Without an anchor the reader starts out failed and reads nothing. It keeps only a view of
    // the hex text, so that text must outlive the reader.
    FieldReader(QStringView hex, Model model) : view_(hex), model_(model), ok_(view_.anchored()) {}
    bool ok() const { return ok_; }

    // A field without a spec for the model is skipped without spoiling the record, and out keeps
    // its default. The value is cast to T, so T must be wide enough for the field's width.
    template <class T> void number(Field f, T &out)
    {
        const FieldSpec *s = fieldSpec(f, model_);
        if (!s || !ok_)
            return;
        const auto v = view_.number(s->offset, s->width);
        if (!v)
            ok_ = false;
        else
            out = T(*v);
    }

    void text(Field f, QString &out)
    {
        const auto b = bytesOf(f);
        if (!b)
            return;
        // The text ends at the first zero byte or, without one, at the full width of the field.
        const auto end = std::find(b->begin(), b->end(), std::uint8_t(0));
        out =
            textFromCp1252(std::span<const std::uint8_t>(b->data(), std::size_t(end - b->begin())));
    }

    void clock(Field f, ClockGroup &out)
    {
        const FieldSpec *s = fieldSpec(f, model_);
        const auto b = bytesOf(f);
        if (!b || !s)
            return;
        // Bytes 3 and 4 are passed over, and the indexes up to 7 rely on a field at least 8 bytes
        // wide. The raw digits are kept as well, since allZero and unset judge by them.
        out.year = (*b)[0];
        out.month = (*b)[1];
        out.day = (*b)[2];
        out.hour = (*b)[5];
        out.minute = (*b)[6];
        out.second = (*b)[7];
        out.digits = view_.digits(s->offset, s->width).value_or(QString());
    }

    // An empty result has two meanings: the model has no such field, which leaves ok_ alone, or
    // the read failed, which clears ok_ and stops all later reads.
    std::optional<std::vector<std::uint8_t>> bytesOf(Field f)
    {
        const FieldSpec *s = fieldSpec(f, model_);
        if (!s || !ok_)
            return std::nullopt;
        auto b = view_.bytes(s->offset, s->width);
        if (!b)
            ok_ = false;
        return b;
    }

private:
    // Must stay declared ahead of ok_, which the constructor sets from it, because members are
    // initialised in order of declaration.
    FrameView view_;
    Model model_;
    bool ok_;
};

} // namespace

Model modelOf(const QString &instrumentCode)
{
    if (instrumentCode == QLatin1String("VX3"))
        return Model::Vx300;
    if (instrumentCode == QLatin1String("VX4"))
        return Model::Vx400;
    return Model::Other;
}

QString rawToHex(QStringView raw)
{
    return platform::bytes::hexOfLatin1(raw);
}

QString textFromCp1252(std::span<const std::uint8_t> bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (std::uint8_t b : bytes)
        out += QChar(charOf(b));
    return out;
}

std::vector<std::uint8_t> cp1252FromText(const QString &text)
{
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text)
        out.push_back(byteOf(c.unicode()));
    return out;
}

// The first "4646" in the text is taken as the anchor, so whatever comes ahead of the header must
// not contain it.
FrameView::FrameView(QStringView hex) : hex_(hex), anchor_(hex.indexOf(u"4646")) {}

std::optional<std::vector<std::uint8_t>> FrameView::bytes(std::size_t offset,
                                                          std::size_t width) const
{
    // Offsets count from the start of the frame, but reading starts at the anchor, byte 14.
    // Smaller offsets are refused, as the unsigned subtraction below would wrap. Offset 50 is read
    // 36 bytes past the anchor.
    if (!anchored() || offset < AnchorByte)
        return std::nullopt;
    auto r = platform::bytes::hexReader(hex_.mid(anchor_)).at(offset - AnchorByte);
    auto b = r.bytes(width);
    if (!r.ok())
        return std::nullopt;
    return b;
}

std::optional<std::uint64_t> FrameView::number(std::size_t offset, std::size_t width) const
{
    const auto b = bytes(offset, width);
    // More than 8 bytes would push the leading ones out of the 64-bit result.
    if (!b || width > 8)
        return std::nullopt;
    std::uint64_t v = 0;
    // The most significant byte comes first: 01 2C gives 1 × 256 + 44 = 300.
    for (std::uint8_t x : *b)
        v = v << 8 | x;
    return v;
}

std::optional<QString> FrameView::digits(std::size_t offset, std::size_t width) const
{
    // The bytes are read only to prove that the field is there in full, because mid would return a
    // shorter text without complaint.
    if (!bytes(offset, width))
        return std::nullopt;
    return hex_.mid(anchor_ + 2 * qsizetype(offset - AnchorByte), 2 * qsizetype(width)).toString();
}

bool ClockGroup::allZero() const
{
    // The test for empty is needed because all_of is true for no digits at all; a clock that was
    // never read is therefore not all zero.
    return !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
}

bool ClockGroup::unset() const
{
    // Four digits are two bytes, the year and the month, so the day and time have no say. Only
    // upper-case FFFF matches, and an empty text does not count as unset.
    const QStringView first = QStringView(digits).left(4);
    return first == u"FFFF" || first == u"0000";
}

// Each field is found by its own offset, so the order of the reads does not matter and a new field
// can be added anywhere before the final test.
std::optional<MainRecord> decodeMain(QStringView hex, Model model)
{
    MainRecord m;
    m.model = model;
    FieldReader r(hex, model);
    r.number(Field::Mode, m.mode);
    r.number(Field::Status, m.status);
    r.clock(Field::Clock, m.clock);
    r.number(Field::Distance, m.distance);
    r.number(Field::Weight, m.weight);
    r.number(Field::SampleRate, m.sampleRate);
    r.number(Field::SensorCode, m.sensorCode);
    r.number(Field::AirSensorType, m.airSensorType);
    r.number(Field::Bits, m.bits);
    r.number(Field::AirWeighting, m.airWeighting);
    r.number(Field::Channels, m.channels);
    r.number(Field::BarChannels, m.barChannels);
    r.number(Field::FirmwareMajor, m.firmwareMajor);
    r.number(Field::FirmwareMinor, m.firmwareMinor);
    if (const auto table = r.bytesOf(Field::ChannelTable)) {
        for (std::size_t i = 0; i < ChannelRows; ++i) {
            const std::uint8_t *e = table->data() + i * ChannelEntryBytes;
            // The first three bytes of each entry are used, and the pointer relies on a field of
            // ChannelRows × ChannelEntryBytes bytes. For a model without the table the rows keep
            // their defaults.
            m.channelTable[i] = {e[0], e[1], e[2]};
        }
    }
    r.number(Field::SeismicTrigger, m.seismicTrigger);
    r.number(Field::AirTrigger, m.airTrigger);
    r.number(Field::RecordTime, m.recordTime);
    r.number(Field::Sensitivity, m.sensitivity);
    r.number(Field::BarScale, m.barScale);
    r.number(Field::BarInterval, m.barInterval);
    r.number(Field::SummaryInterval, m.summaryInterval);
    r.text(Field::Company, m.company);
    r.text(Field::Operator, m.operatorName);
    r.text(Field::Location, m.location);
    r.text(Field::Notes, m.notes);
    r.number(Field::TemperatureDrift, m.temperatureDrift);
    r.number(Field::PreTrigger, m.preTrigger);
    r.number(Field::AutoMonitor, m.autoMonitor);
    r.number(Field::AutoCalibration, m.autoCalibration);
    r.number(Field::ExternalTrigger, m.externalTrigger);
    r.number(Field::Rs232Power, m.rs232Power);
    r.number(Field::Printer, m.printer);
    r.number(Field::PrintLanguage, m.printLanguage);
    r.number(Field::FrequencyPlot, m.frequencyPlot);
    r.number(Field::PrintedUnits, m.printedUnits);
    r.number(Field::VectorSum, m.vectorSum);
    r.number(Field::PlotStandard, m.plotStandard);
    r.number(Field::Alarm1Type, m.alarm1Type);
    r.number(Field::Alarm2Type, m.alarm2Type);
    r.number(Field::Alarm1Seismic, m.alarm1Seismic);
    r.number(Field::Alarm1Air, m.alarm1Air);
    r.number(Field::Alarm2Seismic, m.alarm2Seismic);
    r.number(Field::Alarm2Air, m.alarm2Air);
    r.number(Field::Alarm1Duration, m.alarm1Duration);
    r.number(Field::Alarm2Duration, m.alarm2Duration);
    r.number(Field::TimerMode, m.timerMode);
    r.number(Field::TimerFrequency, m.timerFrequency);
    r.number(Field::TimerActive, m.timerActive);
    r.clock(Field::TimerStart, m.timerStart);
    r.clock(Field::TimerStop, m.timerStop);
    r.number(Field::FlashWrapping, m.flashWrapping);
    r.number(Field::BuildLetter, m.buildLetter);
    // One test at the end is enough, since after a first failure the remaining reads do nothing.
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<ModemRecord> decodeModem(QStringView hex)
{
    ModemRecord m;
    // The caller passes no model: modem fields are looked up as for a VX300, and decodeFlash does
    // the same.
    FieldReader r(hex, Model::Vx300);
    r.number(Field::ModemOn, m.onOff);
    r.number(Field::ModemUnlockCode, m.unlockCode);
    r.text(Field::ModemInit, m.init);
    r.text(Field::ModemDial, m.dial);
    r.text(Field::ModemReset, m.reset);
    r.number(Field::DialAttempts, m.attempts);
    r.number(Field::DialMinutes, m.minutes);
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<FlashRecord> decodeFlash(QStringView hex)
{
    FlashRecord f;
    FieldReader r(hex, Model::Vx300);
    r.number(Field::BytesUsed, f.bytesUsed);
    r.number(Field::BytesFree, f.bytesFree);
    r.number(Field::WaveEventsLeft, f.waveEventsLeft);
    r.number(Field::BarHoursLeft, f.barHoursLeft);
    r.number(Field::CalibrationsLeft, f.calibrationsLeft);
    r.number(Field::UsedPercent, f.usedPercent);
    r.number(Field::FreePercent, f.freePercent);
    if (!r.ok())
        return std::nullopt;
    return f;
}

} // namespace instrument
