/*
 * Turns the configuration fields into the main, modem and flash records, each made of a header, a
 * hex body, a CRC and CR LF. MainBuild appends bytes strictly in frame order, so a field's place
 * depends on the lengths written before it; the first refusal stops the run and leaves the partial
 * text in the result. It works on its own copy of the fields and lists the values it changed,
 * which corrected() applies for the caller. The CRCs are computed through Receive_Buffer, so
 * building a record overwrites the reply held there.
 */
#include "quillon/instrument/ConfigBuild.h"

#include "quillon/instrument/InstrumentFields.h"

#include "common/Crc.h"
#include "common/LinkBuffers.h"
#include "link/ReplyFrame.h"
#include "link/VxFrames.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <cmath>
#include <tuple>

namespace quillon {
// Declared by hand, so the compiler does not notice here when the definition's signature changes.
int versionMajor();
int versionMinor();
} // namespace quillon

namespace instrument {

namespace {

namespace fld = instrument::cfg::field;

// Frame offsets the builder writes at (the decoders' table names the rest).
constexpr std::size_t ChannelTableAt = 52, ChannelTableBytes = 32;
// Two hex characters a byte, 2 * 52; the value has to follow ChannelTableAt.
constexpr qsizetype ChannelTableInReply = 104; // 0-based character of byte 52 in Reply_Copy
constexpr std::size_t ModelBlockCZeros = 38, ZeroTailBytes = 7, GroupBytes = 8, GapBytes = 4;
constexpr std::uint32_t OffWord = OffCodeVx400; // 0000EFFF
constexpr double Vx400FullScale = 32768;
constexpr int TextChars = 30, NotesChars = 100;

// The text of a switched-off level, distance or weight. isOff() compares exactly, so "n" or "N "
// does not count as off.
const QString Off = QStringLiteral("N");

constexpr int IdleText = 1255, TryAgainText = 1262, ErrorText = 1263;
constexpr int TimerOrderText = 1269, FatalText = 1270, NotReadText = 1538;

std::uint64_t widthLimit(std::size_t bytes)
{
    // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined. One byte
    // gives 255, two give 65535.
    return bytes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
}

// A field's label and tab, for the range refusals.
struct Label {
    int text = 0;      // language text; 0: `fixed` below
    const char *fixed; // the label where it has no number
    int tab;
    FieldRef field;
};

QString labelText(const Label &l)
{
    return l.text ? texts::LoadResString(l.text) : QString::fromLatin1(l.fixed);
}

// The record as it grows: the header's text, the body bytes.
class Frame {
public:
    explicit Frame(QString header) : text_(std::move(header)) {}
    void byte(std::uint8_t b) { body_.push_back(b); }
    void number(std::uint64_t v, std::size_t width)
    {
        // Highest byte first: 1024 in two bytes is written as 04 00. Bits above the width are
        // dropped without notice, so callers check the range beforehand.
        for (std::size_t i = 0; i < width; ++i)
            byte(std::uint8_t(v >> (8 * (width - 1 - i))));
    }
    void zeros(std::size_t n) { body_.insert(body_.end(), n, 0); }
    void fill(std::size_t n, std::uint8_t b) { body_.insert(body_.end(), n, b); }
    void text(const QString &t, std::size_t chars, std::size_t bytes)
    {
        // The text is cut by characters, then resize pads it with zeros, or cuts it, to the exact
        // byte count, so the fields behind it keep their offsets whatever the user typed.
        std::vector<std::uint8_t> b = cp1252FromText(t.left(qsizetype(chars)));
        b.resize(bytes, 0);
        body_.insert(body_.end(), b.begin(), b.end());
    }
    void raw(const std::vector<std::uint8_t> &b) { body_.insert(body_.end(), b.begin(), b.end()); }
    // The header counts with its fixed byte length, which lets tail() compare the sum with the
    // frame length.
    std::size_t size() const { return HeaderBytes + body_.size(); }
    QString bodyHex() const { return platform::bytes::hexQString(body_); }
    // The header as written and the body so far.
    QString partial() const { return text_ + bodyHex(); }

private:
    QString text_;
    std::vector<std::uint8_t> body_;
};

// The CRC of the frame held as hex text in Receive_Buffer, by its mnemonic.
QString crcThroughBuffer(const QString &hexFrame, const char *mnemonic)
{
    // This replaces the program-wide reply, so anything still needed from it must be read before a
    // build. Only the computed CRC is used, as the frame has none of its own yet.
    common::Receive_Buffer = hexFrame;
    return vxlink::checkReply(common::Receive_Buffer, QLatin1String(mnemonic)).computed;
}

// The last two characters of a year field.
double yearOf(const QString &text)
{
    // "2024" and "24" both give 24, so years are compared without their century.
    return vb::Val(text.right(2));
}

bool isOff(const QString &text)
{
    return text == Off;
}

// A value of the last reply (firmware numbers, the sensor code) into its
// field; anything the field cannot hold is 0.
std::uint64_t replyValue(double v, std::size_t width)
{
    // The range is tested before the cast, which is undefined for a negative or oversized double.
    // In one byte 255.4 becomes 255, while 256 becomes 0.
    v = vb::Round(v);
    return std::isfinite(v) && v >= 0 && v <= double(widthLimit(width)) ? std::uint64_t(v) : 0;
}

// The main record, built field by field.
class MainBuild {
public:
    explicit MainBuild(const ConfigFields &f)
        : f_(f), model_(modelOf(f.instrumentCode)), vx400_(model_ == Model::Vx400),
          fw_(firmwareVersion(f.firmwareMajor, f.firmwareMinor)), frame_(MainRecordHeader)
    {}

    // Good for one call per object: the frame would go on growing, and the result is moved out.
    BuildResult run()
    {
        if (!steps()) {
            out_.recordText = frame_.partial();
            return std::move(out_);
        }
        const QString hexBody = frame_.bodyHex();
        // The CRC covers the header too, in hex form, although the finished record carries the
        // header as plain text.
        const QString crc = crcThroughBuffer(vxlink::hexOfText(MainRecordHeader) + hexBody, "UCM");
        out_.ok = true;
        out_.recordText = MainRecordHeader + hexBody + crc + QStringLiteral("\r\n");
        out_.workText = out_.recordText + QStringLiteral("\r\n");
        return std::move(out_);
    }

private:
    bool steps()
    {
        // The order is the frame's layout. The chain stops at the first false, so nothing behind a
        // refused field is written or corrected; steps that cannot fail return true just to fit
        // in.
        return head() && sizes() && modelBlockA() && identity() && triggers() && times() &&
               texts() && modelBlockC() && options() && modelBlockD() && alarmChecks() &&
               alarmLevels() && timer() && tail();
    }

    // --- checks -------------------------------------------------------------

    bool refuse(const QString &message, const QString &title, int tab, FieldRef field = {})
    {
        // The false result lets a step end with the refusal itself.
        out_.refusal = Refusal{message, title, tab, field};
        return false;
    }

    bool refuseValue(const Label &l, const QString &text)
    {
        return refuse(labelText(l) + QStringLiteral(": ") + text + QStringLiteral(" - ") +
                          texts::LoadResString(TryAgainText),
                      texts::LoadResString(ErrorText), l.tab, l.field);
    }

    // The whole number of text × scale for a field of `width` bytes, within
    // [low, high] of the unscaled value when given.
    std::optional<std::uint64_t>
    whole(const QString &text, double scale, std::size_t width, const Label &l,
          std::optional<std::pair<double, double>> limits = std::nullopt)
    {
        // Text that is not a number is refused here, before its value is read, so it cannot slip
        // through as 0.
        if (!vb::IsNumericShown(text)) {
            refuseValue(l, text);
            return std::nullopt;
        }
        // The limits apply to the typed value, the width to the scaled one: an alarm time of 60
        // passes limits of 1 to 60 and is stored as 6000 at scale 100.
        const double plain = vb::ValShown(text);
        const double v = vb::Round(plain * scale);
        const bool inLimits = !limits || (plain >= limits->first && plain <= limits->second);
        // Tested on the rounded number, so 255.4 fits one byte and 256 is refused. The test must
        // stay ahead of the cast below, which is undefined for values that do not fit.
        if (!std::isfinite(v) || v < 0 || v > double(widthLimit(width)) || !inLimits) {
            refuseValue(l, text);
            return std::nullopt;
        }
        return std::uint64_t(v);
    }

    bool put(const QString &text, double scale, std::size_t width, const Label &l,
             std::optional<std::pair<double, double>> limits = std::nullopt)
    {
        // A refusal appends nothing, so the partial record ends right before the refused field.
        const auto v = whole(text, scale, width, l, limits);
        if (!v)
            return false;
        frame_.number(*v, width);
        return true;
    }

    // A count computed from a checked level.
    bool putCount(double count, const QString &text, const Label &l)
    {
        // The range test is on the computed count, but the refusal names the typed level, the only
        // number the user has seen.
        const double v = vb::Round(count);
        if (!std::isfinite(v) || v < 0 || v > double(widthLimit(4)))
            return refuseValue(l, text);
        frame_.number(std::uint64_t(v), 4);
        return true;
    }

    void correct(FieldRef ref, QString &box, const QString &text)
    {
        // Both steps are needed: the box is the builder's copy, from which the following bytes are
        // taken, and the list is how the caller learns of the change.
        box = text;
        out_.corrections.push_back({ref, text});
    }

    // --- frame order --------------------------------------------------------

    bool head()
    {
        const QString mode = f_.mode;
        // Any other mode, an empty one included, is written as 0x0A.
        frame_.byte(mode == u"BarGraph" ? 0x0B : mode == u"Combo" ? 0x0C : 0x0A);
        // The status is compared with the idle text of the current language, so it has to be in
        // that language to be recognised.
        frame_.byte(f_.status == texts::LoadResString(IdleText) ? 0x10 : 0x20);
        frame_.byte(std::uint8_t(quillon::versionMajor()));
        frame_.byte(std::uint8_t(quillon::versionMinor()));
        if (!clock())
            return false;
        frame_.zeros(3);
        return true;
    }

    bool clock()
    {
        // The zeros must be as many as the bytes written below, or the rest of the frame shifts:
        // three for the date, two zeros, two for the time, two zeros, 9 in all.
        if (f_.changeDT == instrument::cfg::Unedited) {
            frame_.zeros(ClockGroupBytes);
            return true;
        }
        const Label date{1299, nullptr, tab::Graph, {FieldRef::Combo, fld::ClockYear}};
        const Label time{1298, nullptr, tab::Graph, {FieldRef::Combo, fld::ClockHour}};
        const QString &year = f_.combo[fld::ClockYear];
        // Only the last two characters count: 2025 is sent as the single byte 25.
        if (!put(year.right(2), 1, 1, date))
            return false;
        frame_.byte(std::uint8_t(instrument::cfg::monthOfText(f_.combo[fld::ClockMonth])));
        if (!put(f_.combo[fld::ClockDay], 1, 1, date))
            return false;
        frame_.zeros(2);
        if (!put(f_.combo[fld::ClockHour], 1, 1, time) ||
            !put(f_.combo[fld::ClockMinute], 1, 1, time))
            return false;
        frame_.zeros(2);
        return true;
    }

    bool sizes()
    {
        const Label dist{1056, nullptr, tab::Parameters, {FieldRef::Distance, 0}};
        const Label weight{1129, nullptr, tab::Parameters, {FieldRef::Weight, 0}};
        // "N" becomes "0" before put(), which would refuse it as not numeric.
        if (isOff(f_.distance))
            correct(dist.field, f_.distance, QStringLiteral("0"));
        // Stored in hundredths after the division by the unit factor: 12.5 with a factor of 1
        // gives 1250.
        if (!put(f_.distance, 100 / f_.distFactor, 4, dist))
            return false;
        if (isOff(f_.weight))
            correct(weight.field, f_.weight, QStringLiteral("0"));
        if (!put(f_.weight, 100 / f_.weightFactor, 4, weight))
            return false;

        const Label rate{1050, nullptr, tab::Parameters, {FieldRef::Combo, fld::SampleRate}};
        const QString &rateText = f_.combo[fld::SampleRate];
        const auto v = whole(rateText, 1, 2, rate);
        if (!v)
            return false;
        const QStringList rates = instrument::cfg::sampleRates(f_.instrumentCode, f_.mode);
        // An empty list means no check beyond the two bytes. The parsed number is looked up, not
        // the text, so another spelling of a listed rate passes.
        if (!rates.isEmpty() && !rates.contains(QString::number(*v)))
            return refuseValue(rate, rateText);
        frame_.number(*v, 2);
        frame_.number(replyValue(f_.sampleKind, 2), 2);
        return true;
    }

    bool modelBlockA()
    {
        // Both branches have to write four bytes, 2 + 1 + 1 or 2 + 2, because the offsets behind
        // them are shared by the two models.
        if (vx400_) {
            frame_.number(1, 2);
            if (!put(f_.bits, 1, 1, {1119, nullptr, tab::Graph, {}}))
                return false;
            frame_.byte(f_.aWeighting ? 1 : 0);
            return true;
        }
        // Strictly above, so version 1.54 still writes 0 and 1.55 writes the unit.
        const bool unitShown = fw_ > 1.54f;
        frame_.number(!unitShown                        ? 0
                      : f_.airUnit == AirUnit::Decibel  ? 1
                      : f_.airUnit == AirUnit::Millibar ? 2
                                                        : 0,
                      2);
        frame_.zeros(2);
        return true;
    }

    bool identity()
    {
        if (!put(f_.channels, 1, 1, {1117, nullptr, tab::Graph, {}}))
            return false;
        // The VX400 has a fixed 2 here; its bar channels go out later, in modelBlockD().
        frame_.byte(vx400_ ? 2 : std::uint8_t(f_.barChannels));
        frame_.number(replyValue(vb::Val(f_.firmwareMajor), 1), 1);
        frame_.number(replyValue(vb::Val(f_.firmwareMinor), 1), 1);
        // The transducer table goes back as the last reply gave it.
        const QString table =
            f_.replyCopy.mid(ChannelTableInReply, 2 * qsizetype(ChannelTableBytes));
        auto r = platform::bytes::hexReader(QStringView(table));
        const std::vector<std::uint8_t> bytes = r.bytes(ChannelTableBytes);
        // The table cannot be made up from the fields, so it needs a reply that holds the full 32
        // bytes, 64 hex characters, and contains "4646". Otherwise the build is refused before any
        // of the table is appended.
        if (!r.ok() || !f_.replyCopy.contains(u"4646"))
            return refuse(texts::LoadResString(NotReadText), texts::LoadResString(ErrorText),
                          tab::Graph);
        frame_.raw(bytes);
        return true;
    }

    // Full scale in counts: the model's at 1.52 and later, 2^bits / 2 below.
    double fullScale() const
    {
        // 12 bits give 4096 / 2 = 2048. The VX300 uses this at any version; the VX400 leaves it
        // for the fixed 32768 from 1.52 on.
        const double shown = std::pow(2.0, vb::Val(f_.bitsShown)) / 2;
        if (fw_ < 1.52f)
            return shown;
        return vx400_ ? Vx400FullScale : shown;
    }

    double seismicCount(const QString &level) const
    {
        // The last divisor is the level that reaches full scale. With a full scale of 2048, a
        // velocity factor of 1, a sampleKind of 1000 and a gain of 1 it is 10, so a level of 5
        // gives 1024 counts.
        return fullScale() * (vb::ValShown(level) / f_.velFactor) /
               (f_.sampleKind / f_.gainSetting / 100);
    }

    bool putSeismic(const QString &level, const Label &l)
    {
        if (!vb::IsNumericShown(level))
            return refuseValue(l, level);
        return putCount(seismicCount(level), level, l);
    }

    // An air level at 1.55 and later, in the unit shown.
    bool putAirNew(const QString &level, const Label &l)
    {
        if (!vb::IsNumericShown(level))
            return refuseValue(l, level);
        const double v = vb::ValShown(level);
        // Any unit other than Millibar is taken as decibels. The VX400 gets counts in either unit;
        // the VX300 gets decibels as typed and millibars times MbRecordScale.
        const bool mb = f_.airUnit == AirUnit::Millibar;
        if (vx400_)
            return putCount(mb ? v * Vx400FullScale / FullScaleMb : vx400AirCountOfDb(v), level, l);
        return putCount(mb ? v * MbRecordScale : v, level, l);
    }

    std::uint32_t triggerOff() const { return vx400_ ? OffCodeVx400 : OffCodeVx300; }

    bool triggers()
    {
        const Label seismic{1051, nullptr, tab::Parameters, {FieldRef::Seismic, 1}};
        const Label air{1052, nullptr, tab::Parameters, {FieldRef::Air, 1}};
        const QString &st = f_.seismic[1];
        const QString &at = f_.air[1];
        // Below 1.52 the levels come from combo 0 and 1, and seismic[1] and air[1] only tell
        // whether a trigger is off. Later versions take both the level and the off state from
        // seismic[1] and air[1].
        if (fw_ < 1.52f) {
            if (isOff(st) && isOff(at))
                return refuse(BothTriggersOffMessage, texts::LoadResString(TryAgainText),
                              tab::Graph);
            if (isOff(st))
                frame_.number(OffWord, 4);
            else if (!putSeismic(f_.combo[0], seismic))
                return false;
            if (isOff(at))
                frame_.number(OffWord, 4);
            else if (!put(f_.combo[1], 1, 4, air))
                return false;
            return true;
        }
        // From here on both triggers may be off together; only the older versions refuse that.
        if (isOff(st))
            frame_.number(triggerOff(), 4);
        else if (!putSeismic(st, seismic))
            return false;
        // Between 1.52 and 1.55 the air level goes out as the typed whole number without a unit,
        // and off uses the VX300 code on both models.
        if (fw_ >= 1.55f) {
            if (isOff(at))
                frame_.number(triggerOff(), 4);
            else if (!putAirNew(at, air))
                return false;
            return true;
        }
        if (isOff(at))
            frame_.number(OffCodeVx300, 4);
        else if (!put(at, 1, 4, air))
            return false;
        return true;
    }

    bool times()
    {
        const Label record{1059, nullptr, tab::Parameters, {FieldRef::Combo, fld::RecordTime}};
        const auto longest =
            instrument::cfg::longestRecordTime(f_.instrumentCode, f_.combo[fld::SampleRate]);
        // Without a known longest time only the four-byte width bounds the value; with one, 1 up
        // to that time is accepted.
        std::optional<std::pair<double, double>> limits;
        if (longest)
            limits = std::pair<double, double>(1, *longest);
        if (!put(f_.combo[fld::RecordTime], 1, 4, record, limits))
            return false;

        frame_.zeros(2);
        // Sensitivity and bar scale belong here for the VX300 only. The VX400 sends zeros in these
        // places and the real values in modelBlockD().
        frame_.number(!vx400_ && f_.sensitivityHigh ? 1 : 0, 2);
        frame_.number(vx400_ ? 0 : barScaleCode(), 2);

        const Label bar{1130, nullptr, tab::Parameters, {FieldRef::Combo, fld::BarInterval}};
        QString &barText = f_.combo[fld::BarInterval];
        // Only a numeric 0 is replaced; text that is no number is left for put() to refuse.
        if (vb::IsNumeric(barText) && vb::Val(barText) == 0)
            correct(bar.field, barText, QStringLiteral("30"));
        if (!put(barText, 1, 2, bar))
            return false;

        const Label summary{
            1131, nullptr, tab::Parameters, {FieldRef::Combo, fld::SummaryInterval}};
        QString &sumText = f_.combo[fld::SummaryInterval];
        if (vb::IsNumeric(sumText) && vb::Val(sumText) == 0)
            correct(summary.field, sumText, QStringLiteral("60"));
        const double v = vb::Val(sumText);
        // The number alone decides the unit: 1 and even values below 30 are hours, others are
        // minutes. So 2 gives 7200 seconds, 15 gives 900 and 30 gives 1800. The two bytes hold at
        // most 65535, so 18 hours (64800) pass and 20 are refused.
        const bool hours = v == 1 || (std::fmod(vb::Round(v), 2) == 0 && v < 30);
        return put(sumText, hours ? 3600 : 60, 2, summary);
    }

    std::uint8_t barScaleCode() const
    {
        const QString s = vb::periodNumberText(f_.combo[fld::BarScale]);
        // The code is 100 divided by the scale: 50 gives 2, 25 gives 4, 12.5 gives 8. Any other
        // text counts as 100 and gives 1.
        return s == u"50" ? 2 : s == u"25" ? 4 : s == u"12.5" ? 8 : 1;
    }

    bool texts()
    {
        // Longer texts are cut without a refusal and without a correction for the caller.
        frame_.text(f_.company, TextChars, TextFieldBytes);
        frame_.text(f_.operatorName, TextChars, TextFieldBytes);
        frame_.text(f_.location, TextChars, TextFieldBytes);
        frame_.text(f_.notes, NotesChars, NotesFieldBytes);
        return true;
    }

    std::uint8_t preTriggerCode() const
    {
        // The code is the reciprocal of the seconds, so .25s gives 4; text that matches none gives
        // 0.
        const QString s = vb::periodNumberText(f_.combo[fld::PreTrigger]);
        return s == u".25s" ? 4 : s == u".50s" ? 2 : s == u"1.0s" ? 1 : 0;
    }

    bool modelBlockC()
    {
        // The models hold the pre-trigger code in different bytes, the VX400 in the second and the
        // VX300 in the first, within the same two-byte space.
        if (vx400_) {
            frame_.byte(f_.temperatureDrift ? 1 : 0);
            frame_.byte(preTriggerCode());
        } else {
            frame_.byte(preTriggerCode());
            frame_.byte(0);
        }
        frame_.zeros(ModelBlockCZeros);
        return true;
    }

    bool putAuto(int field, int label)
    {
        const QString &text = f_.combo[field];
        // Matched exactly and stored as 0. Any other text must be a number that fits one byte, so
        // "Off" is refused.
        if (text == u"OFF") {
            frame_.byte(0);
            return true;
        }
        return put(text, 1, 1, {label, nullptr, tab::Timer, {FieldRef::Combo, field}});
    }

    static std::uint8_t languageCode(const QString &s)
    {
        // A name that matches none of these, or an empty one, is written as 1.
        return s == u"French"    ? 2
               : s == u"Spanish" ? 3
               : s == u"Italian" ? 4
               : s == u"German"  ? 5
                                 : 1;
    }

    static std::uint8_t standardCode(const QString &s)
    {
        if (s == u"French")
            return 2;
        if (s == u"DIN 4150 - Table 3")
            return 3;
        if (s == u"British 7385" || s == u"British")
            return 4;
        return 1;
    }

    bool options()
    {
        if (!putAuto(fld::AutoMonitor, 1146) || !putAuto(fld::AutoCalibration, 1147))
            return false;
        frame_.byte(f_.externalTrigger ? 1 : 0);
        frame_.byte(f_.rs232Power ? 1 : 0);
        frame_.byte(f_.printer ? 1 : 0);
        frame_.byte(languageCode(f_.combo[fld::PrintedLanguage]));
        frame_.byte(f_.vectorSum ? 1 : 0);
        // Unlike the flags around it, the other choice is 2 and not 0.
        frame_.byte(f_.imperial ? 1 : 2);
        frame_.byte(f_.frequencyPlot ? 1 : 0);
        frame_.byte(standardCode(f_.combo[fld::PlotStandard]));
        return true;
    }

    std::uint8_t alarmCode(const QString &s) const
    {
        // Seismic, Air and Both are 1, 2, 3 on the VX400 and 2, 3, 4 on the VX300; 0 stands for no
        // alarm on either.
        const std::uint8_t base = vx400_ ? 1 : 2;
        if (s == u"Seismic")
            return base;
        if (s == u"Air")
            return base + 1;
        if (s == u"Both")
            return base + 2;
        return 0;
    }

    bool modelBlockD()
    {
        const std::uint8_t first = alarmCode(f_.combo[fld::FirstAlarmMode]);
        const std::uint8_t second = alarmCode(f_.combo[fld::SecondAlarmMode]);
        // Six bytes in either branch, but the alarm codes sit last on the VX400 and in the middle
        // on the VX300.
        if (vx400_) {
            frame_.byte(std::uint8_t(f_.barChannels));
            frame_.byte(barScaleCode());
            frame_.byte(f_.sensitivityHigh ? 1 : 0);
            frame_.byte(f_.airUnit == AirUnit::Decibel    ? 1
                        : f_.airUnit == AirUnit::Millibar ? 2
                                                          : 0);
            frame_.byte(first);
            frame_.byte(second);
        } else {
            frame_.zeros(2);
            frame_.byte(first);
            frame_.byte(second);
            frame_.zeros(2);
        }
        return true;
    }

    bool alarmChecks()
    {
        struct Rule {
            int modeField;
            const char *kind; // "Seismic" or "Air"
            // Index into the seismic or air boxes: 2 and 3 are the levels of the first and second
            // alarm, 1 is the trigger.
            int level;
            const char *message;
        };
        static const Rule rules[] = {
            {fld::FirstAlarmMode, "Seismic", 2,
             "Alarm #1 cannot include SEISMIC MODE when it's Seismic Alarm Level is 'N'."},
            {fld::SecondAlarmMode, "Seismic", 3,
             "Alarm #2 cannot include SEISMIC MODE when it's Seismic Alarm Level is 'N'."},
            {fld::FirstAlarmMode, "Air", 2,
             "Alarm #1 cannot include AIR MODE when it's Air Alarm Level is 'N'."},
            {fld::SecondAlarmMode, "Air", 3,
             "Alarm #2 cannot include AIR MODE when it's Air Alarm Level is 'N'."},
        };
        // This has to run before alarmLevels(), which writes the off code for such a level without
        // a refusal. The first broken rule is the one reported.
        for (const Rule &r : rules) {
            const QString &mode = f_.combo[r.modeField];
            const bool seismic = QLatin1String(r.kind) == u"Seismic";
            const QString &level = seismic ? f_.seismic[r.level] : f_.air[r.level];
            if ((mode == u"Both" || mode == QLatin1String(r.kind)) && isOff(level))
                return refuse(QString::fromLatin1(r.message), texts::LoadResString(TryAgainText),
                              tab::Alarm, {seismic ? FieldRef::Seismic : FieldRef::Air, r.level});
        }
        return true;
    }

    // The raise of a level below its trigger, then the level itself.
    bool alarmLevel(bool seismic, int slot)
    {
        const Label l{seismic ? 1143 : 1144,
                      nullptr,
                      tab::Alarm,
                      {seismic ? FieldRef::Seismic : FieldRef::Air, slot}};
        std::array<QString, 4> &boxes = seismic ? f_.seismic : f_.air;
        QString &level = boxes[slot];
        const QString &trigger = boxes[1];
        if (!isOff(level) && !vb::IsNumericShown(level))
            return refuseValue(l, level);
        // A level below its trigger is raised to it: with a trigger of 5 and a level of 3 the box
        // becomes 5, and 5 is also what gets written, since level refers to the corrected box.
        // Comparing as floats ignores differences beyond float precision.
        if (!isOff(level) && !isOff(trigger) &&
            float(vb::ValShown(trigger)) > float(vb::ValShown(level)))
            correct(l.field, level, trigger);
        // An off trigger switches the level off in the record as well, while the box keeps its
        // number and no correction is listed.
        if (isOff(level) || isOff(trigger)) {
            frame_.number(OffWord, 4);
        } else if (seismic) {
            if (!putSeismic(level, l))
                return false;
        } else if (fw_ >= 1.55f) {
            if (!putAirNew(level, l))
                return false;
        } else if (!put(level, 1, 4, l)) {
            return false;
        }
        // A second word, always off, follows the level, so one call adds eight bytes.
        frame_.number(OffWord, 4);
        return true;
    }

    bool alarmLevels()
    {
        // The record goes by alarm: seismic and air of the first, then seismic and air of the
        // second.
        if (!alarmLevel(true, 2) || !alarmLevel(false, 2) || !alarmLevel(true, 3) ||
            !alarmLevel(false, 3))
            return false;
        // Both times have to be valid even when neither alarm has a mode chosen.
        const std::pair<double, double> seconds{1, 60};
        if (!put(f_.combo[fld::FirstAlarmTime], 100, 4,
                 {1145, nullptr, tab::Alarm, {FieldRef::Combo, fld::FirstAlarmTime}}, seconds))
            return false;
        if (!put(f_.combo[fld::SecondAlarmTime], 100, 4,
                 {1145, nullptr, tab::Alarm, {FieldRef::Combo, fld::SecondAlarmTime}}, seconds))
            return false;
        frame_.zeros(GapBytes);
        return true;
    }

    struct Moment {
        double year, month, day, hour, minute;
    };
    // Month, day, year, hour, minute. momentOf(), numericGroup() and timerGroup() rely on these
    // positions, above all on the year at index 2.
    static constexpr std::array<int, 5> StartFields{fld::StartMonth, fld::StartDay, fld::StartYear,
                                                    fld::StartHour, fld::StartMinute};
    static constexpr std::array<int, 5> StopFields{fld::StopMonth, fld::StopDay, fld::StopYear,
                                                   fld::StopHour, fld::StopMinute};

    bool allHoldText(const std::array<int, 5> &fields) const
    {
        // One empty box makes the whole group count as not set.
        for (int i : fields)
            if (f_.combo[i].isEmpty())
                return false;
        return true;
    }

    Moment momentOf(const std::array<int, 5> &k) const
    {
        return {yearOf(f_.combo[k[2]]), double(instrument::cfg::monthOfText(f_.combo[k[0]])),
                vb::Val(f_.combo[k[1]]), vb::Val(f_.combo[k[3]]), vb::Val(f_.combo[k[4]])};
    }

    static bool later(const Moment &a, const Moment &b)
    {
        // The tuples compare the year first and the minute last. Equal moments are not later, so a
        // stop equal to its start passes this test.
        return std::tie(a.year, a.month, a.day, a.hour, a.minute) >
               std::tie(b.year, b.month, b.day, b.hour, b.minute);
    }

    // The numbers of a timer group before they are compared and corrected:
    // a year of four digits at most, the others a byte.
    bool numericGroup(const std::array<int, 5> &k, int label)
    {
        // Starts at 1 because the month at index 0 is a text that monthOfText() turns into a
        // number.
        for (int i = 1; i < 5; ++i) {
            const QString &t = f_.combo[k[i]];
            const double most = i == 2 ? 9999 : 255;
            if (!vb::IsNumeric(t) || vb::Val(t) < 0 || vb::Val(t) > most)
                return refuseValue({label, nullptr, tab::Timer, {FieldRef::Combo, k[i]}}, t);
        }
        return true;
    }

    bool timerGroup(const std::array<int, 5> &k, int label)
    {
        if (!allHoldText(k)) {
            // As long as a written group: year, month, day, two zeros, hour, minute and a zero
            // make 8 bytes.
            frame_.fill(GroupBytes, 0xFF);
            return true;
        }
        const Label l{label, nullptr, tab::Timer, {FieldRef::Combo, k[2]}};
        if (!put(f_.combo[k[2]].right(2), 1, 1, l))
            return false;
        frame_.byte(std::uint8_t(instrument::cfg::monthOfText(f_.combo[k[0]])));
        if (!put(f_.combo[k[1]], 1, 1, l))
            return false;
        frame_.zeros(2);
        if (!put(f_.combo[k[3]], 1, 1, l) || !put(f_.combo[k[4]], 1, 1, l))
            return false;
        frame_.byte(0);
        return true;
    }

    bool timer()
    {
        frame_.byte(f_.timerEnabled ? 1 : 0);
        const QString &freq = f_.combo[fld::TimerFrequency];
        frame_.byte(freq == u"One Time"   ? 1
                    : freq == u"Daily"    ? 2
                    : freq == u"Weekdays" ? 3
                    : freq == u"Weekly"   ? 4
                    : freq == u"Monthly"  ? 5
                                          : 0);
        if (!put(f_.timerActive, 1, 2, {1151, nullptr, tab::Timer, {}}))
            return false;
        if (!timerGroup(StartFields, 1154))
            return false;
        frame_.zeros(GapBytes);
        // Without a whole start there is nothing to compare with.
        if (allHoldText(StopFields) && allHoldText(StartFields)) {
            // vb::Val would read a text without digits as 0, and the comparison and the year
            // correction would then build on that.
            if (!numericGroup(StartFields, 1154) || !numericGroup(StopFields, 1155))
                return false;
            // A one-time or disabled timer may have a stop before its start; other frequencies are
            // refused.
            if (later(momentOf(StartFields), momentOf(StopFields)) && freq != u"One Time" &&
                !f_.timerDisabled)
                return refuse(texts::LoadResString(TimerOrderText), texts::LoadResString(FatalText),
                              tab::Timer);
            // Has to come before the stop group is written below, so that the record carries the
            // corrected date. The start group, already written, is not changed by it.
            stopYearCorrection();
        }
        if (!timerGroup(StopFields, 1155))
            return false;
        frame_.zeros(GapBytes);
        return true;
    }

    void stopYearCorrection()
    {
        const double start = vb::Val(f_.combo[fld::StartYear]);
        QString &stopYear = f_.combo[fld::StopYear];
        // The stop year is kept at least one above the start year: with a start of 2024, a stop of
        // 2024 becomes 2025, while 2026 stays.
        if (vb::Val(stopYear) >= start + 1)
            return;
        correct({FieldRef::Combo, fld::StopYear}, stopYear, vb::CStr(start + 1));
        QString &day = f_.combo[fld::StopDay];
        // A new year can leave 29 February without a counterpart, so the day is checked after the
        // year was corrected and against the new value.
        const QString mended =
            instrument::cfg::Check_MonthDay(f_.combo[fld::StopMonth], day, stopYear);
        if (mended != day)
            correct({FieldRef::Combo, fld::StopDay}, day, mended);
    }

    bool tail()
    {
        frame_.byte(f_.flashWrapping ? 1 : 0);
        frame_.zeros(ZeroTailBytes);
        // The steps write fixed byte counts, so another total points to a changed step. The build
        // then fails with no refusal filled in.
        return frame_.size() == MainFrameBytes - CrcBytes;
    }

    // A copy, because the steps rewrite boxes through correct() while the caller's fields stay as
    // they were.
    ConfigFields f_;
    // Must stay declared before vx400_, whose initialiser reads it.
    Model model_;
    bool vx400_;
    float fw_;
    Frame frame_;
    BuildResult out_;
};

// A caption's number in the user's number format, thousands separators
// allowed; 0 for anything else or a value the field cannot hold.
std::uint64_t captionNumber(QString text, std::size_t width)
{
    text = text.trimmed();
    // Val stops at the first character it cannot read and takes a period as the decimal point, so
    // the separators go first: with "." as the group separator "1.234" is read as 1234.
    const QString group = vb::shownNumberLocale().groupSeparator();
    text.remove(group);
    if (group != QStringLiteral(","))
        text.remove(u',');
    const double v = vb::Round(vb::Val(text));
    if (!std::isfinite(v) || v < 0 || v > double(widthLimit(width)))
        return 0;
    return std::uint64_t(v);
}

const QString Equals = QStringLiteral(" = ");

QString beforeEquals(const QString &caption)
{
    // "1,200 = 30%" gives "1,200 ", whose trailing space captionNumber() trims. Without " = " the
    // result is empty, which becomes 0.
    const qsizetype at = caption.indexOf(Equals);
    return at < 0 ? QString() : caption.left(at + 1);
}

QString percentOf(const QString &caption)
{
    const qsizetype at = caption.indexOf(Equals);
    if (at < 0)
        return {};
    const qsizetype from = at + Equals.size();
    // Searched from behind the equals sign: "1,200 = 30%" gives "30". A caption without the
    // percent sign gives an empty text and so 0.
    const qsizetype end = caption.indexOf(u'%', from);
    return end < 0 ? QString() : caption.mid(from, end - from);
}

bool printableAscii(const QString &s)
{
    // An empty text passes, so a modem string may be left blank.
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace

float firmwareVersion(const QString &major, const QString &minor)
{
    // A float, because the version tests use float literals: 1.52 as a double differs from 1.52f
    // and would upset the comparisons at the boundary. Major "1" with minor "52" gives 1.52, with
    // minor "5" it gives 1.5.
    return float(vb::Val(major + QLatin1Char('.') + minor));
}

double vx400AirCountOfDb(double db)
{
    const double p = ReferenceMb * std::pow(10.0, db / 20);
    // Before rounding, 20 dB more means ten times the count. It is rounded to hundredths and then
    // raised to the next whole number: 12.004 becomes 12.00 and stays 12, 12.01 becomes 13.
    // Without the first rounding a tiny remainder of the power would raise a whole count by one.
    const double hundredths = vb::Round(p * Vx400FullScale / FullScaleMb * 100) / 100;
    const double whole = std::floor(hundredths);
    return hundredths > whole ? whole + 1 : whole;
}

BuildResult buildMainRecord(const ConfigFields &f)
{
    return MainBuild(f).run();
}

BuildResult buildModemRecord(const ConfigFields &f)
{
    BuildResult out;
    Frame frame(ModemRecordHeader);
    frame.number(0, 2);
    // The modem being off changes only this flag; the remaining fields are still checked and
    // written.
    frame.number(f.modemOn ? 1 : 0, 2);
    auto refuse = [&](const QString &message, const QString &title, FieldRef field) {
        out.refusal = Refusal{message, title, tab::Modem, field};
        // The frame is held by reference, so this is the record as far as it had grown when the
        // refusal came.
        out.recordText = frame.partial();
        return out;
    };
    const QString &code = f.modemUnlock;
    const FieldRef unlockBox{FieldRef::ModemUnlock, 0};
    if (code.size() != 4)
        return refuse(UnlockLengthMessage, QString(), unlockBox);
    // Only the characters 0 to 9 pass, so toInt() below cannot fail, and 9999 at most fits the two
    // bytes. The code travels as a number: "0042" goes out as 00 2A.
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return refuse(UnlockDigitsMessage, QString(), unlockBox);
    frame.number(std::uint64_t(code.toInt()), 2);

    struct StringField {
        int label;
        std::size_t bytes;
    };
    static constexpr StringField strings[] = {{1462, 64}, {1463, 32}, {1464, 16}};
    for (int i = 0; i < 3; ++i) {
        const QString &s = f.modemStrings[std::size_t(i)];
        // One less than the field, so at least one zero byte ends the string: 63 characters in the
        // 64-byte field.
        const std::size_t most = strings[i].bytes - 1;
        if (!printableAscii(s) || std::size_t(s.size()) > most)
            return refuse(texts::LoadResString(strings[i].label) +
                              QStringLiteral(": printable characters only, at most %1.").arg(most),
                          texts::LoadResString(ErrorText), {FieldRef::ModemString, i});
        frame.text(s, most, strings[i].bytes);
    }

    struct Retry {
        int field;
        int most;
        const char *label;
    };
    static constexpr Retry retries[] = {{fld::Attempts, 9, nullptr},
                                        {fld::AttemptMinutes, 60, "(Min)"}};
    for (const Retry &r : retries) {
        const QString &text = f.combo[r.field];
        const double v = vb::Val(text);
        // Fractions are refused rather than rounded. The upper bounds of 9 and 60 keep the cast to
        // one byte exact.
        if (!vb::IsNumeric(text) || v != std::floor(v) || v < 1 || v > r.most) {
            const QString label =
                r.label ? QString::fromLatin1(r.label) : texts::LoadResString(1460);
            return refuse(label + QStringLiteral(": ") + text + QStringLiteral(" - ") +
                              texts::LoadResString(TryAgainText),
                          texts::LoadResString(ErrorText), {FieldRef::Combo, r.field});
        }
        frame.byte(std::uint8_t(v));
    }
    const QString hexBody = frame.bodyHex();
    const QString crc = crcThroughBuffer(vxlink::hexOfText(ModemRecordHeader) + hexBody, "UMM");
    out.ok = true;
    out.recordText = ModemRecordHeader + hexBody + crc + QStringLiteral("\r\n");
    out.workText = out.recordText + QStringLiteral("\r\n");
    return out;
}

BuildResult buildFlashRecord(const ConfigFields &f)
{
    const auto &c = f.flashCaptions;
    std::vector<std::uint8_t> body;
    auto number = [&body](std::uint64_t v, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            body.push_back(std::uint8_t(v >> (8 * (width - 1 - i))));
    };
    // Nothing is refused in this record: a caption that cannot be read puts 0 in its field. The
    // first two captions are used twice, for the number before the equals sign here and for the
    // percentage further down.
    number(captionNumber(beforeEquals(c[0]), 4), 4);
    number(captionNumber(beforeEquals(c[1]), 4), 4);
    for (std::size_t i = 2; i < 5; ++i)
        number(captionNumber(c[i], 2), 2);
    number(captionNumber(percentOf(c[0]), 1), 1);
    number(captionNumber(percentOf(c[1]), 1), 1);
    number(0x00010000, 4);
    // The header is hex text already, so the CRC input is the same text that the record starts
    // with, unlike in the other two records.
    const QString hex = FlashRecordHeaderHex + platform::bytes::hexQString(body);
    BuildResult out;
    out.ok = true;
    out.recordText = hex + crcThroughBuffer(hex, "GFS") + QStringLiteral("\r\n");
    return out;
}

ConfigFields corrected(ConfigFields f, const std::vector<Correction> &corrections)
{
    // Applied in list order to the copy passed in, so the last correction of a field wins.
    for (const Correction &c : corrections) {
        switch (c.field.kind) {
        case FieldRef::Combo:
            f.combo[std::size_t(c.field.index)] = c.text;
            break;
        case FieldRef::Seismic:
            f.seismic[std::size_t(c.field.index)] = c.text;
            break;
        case FieldRef::Air:
            f.air[std::size_t(c.field.index)] = c.text;
            break;
        case FieldRef::Distance:
            f.distance = c.text;
            break;
        case FieldRef::Weight:
            f.weight = c.text;
            break;
        // The main record corrects only the five kinds above, and the other builders list no
        // corrections.
        default:
            break;
        }
    }
    return f;
}

bool writeWorkFile(const QString &name, const QString &text)
{
    using platform::fs::Paths;
    // The folder has to exist before the write. Unlike in writeScratch(), no line end is added, as
    // the record text brings its own.
    if (!Paths::makeWorkFolder())
        return false;
    return platform::fs::writeFileOwnerOnly(Paths::join(Paths::workFolder(), name),
                                            text.toLatin1());
}

} // namespace instrument
