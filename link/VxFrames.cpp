#include "link/VxFrames.h"

#include "common/Crc.h"
#include "common/Helpers.h"
#include "platform/vb/Format.h"

#include <QByteArray>

#include <cmath>

namespace vxlink {

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Reads bytes of a hex text by byte offset from a base character position.
class HexBytes {
public:
    HexBytes(const QString& hex, qsizetype base) : hex_(hex), base_(base) {}
    bool has(qsizetype offset, qsizetype n) const { return base_ + 2 * (offset + n) <= hex_.size(); }
    unsigned byte(qsizetype offset) const
    {
        const qsizetype at = base_ + 2 * offset;
        if (at + 2 > hex_.size()) return 0;
        const int hi = hexValue(hex_[at].unicode()), lo = hexValue(hex_[at + 1].unicode());
        return hi < 0 || lo < 0 ? 0 : unsigned(hi * 16 + lo);
    }
    unsigned long word(qsizetype offset, int n) const
    {
        unsigned long v = 0;
        for (int i = 0; i < n; ++i) v = v * 256 + byte(offset + i);
        return v;
    }

private:
    const QString& hex_;
    qsizetype base_;
};

QString two(unsigned v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString dateOf(const HexBytes& b, qsizetype at)
{
    return two(b.byte(at + 2)) + QLatin1Char('-') + common::Month_Name(int(b.byte(at + 1)))
         + QLatin1Char('-') + two(b.byte(at));
}

QString typeLetter(unsigned code)
{
    switch (code) {
    case 0x0A: return QStringLiteral("W");
    case 0x0B: return QStringLiteral("B");
    case 0x0C: return QStringLiteral("C");
    case 0x0D: return QStringLiteral("P");
    default: return QString();
    }
}

// A summary row's date and time from the stamp at byte `at` (year, month,
// day, -, -, hour, minute); a day or hour of FF marks it incomplete.
void readStamp(SummaryRow& r, const HexBytes& b, qsizetype at, const QString& incompleteDate,
               const QString& incompleteTime)
{
    if (b.byte(at + 2) == 0xFF || b.byte(at + 5) == 0xFF) {
        r.incomplete = true;
        r.date = incompleteDate;
        r.time = incompleteTime;
        return;
    }
    r.date = dateOf(b, at);
    r.time = two(b.byte(at + 5)) + QLatin1Char(':') + two(b.byte(at + 6));
}

// First occurrence of `pattern` at an even position (a byte boundary).
qsizetype findAligned(const QString& hex, const QString& pattern, qsizetype from)
{
    if (from % 2) ++from;
    for (qsizetype p = hex.indexOf(pattern, from); p >= 0; p = hex.indexOf(pattern, p + 1))
        if (p % 2 == 0) return p;
    return -1;
}

} // namespace

QString hexOfText(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out(text.size() * 2, Qt::Uninitialized);
    QChar* o = out.data();
    for (QChar c : text) {
        const unsigned v = c.unicode() & 0xFFu;
        *o++ = QLatin1Char(digits[v >> 4]);
        *o++ = QLatin1Char(digits[v & 15]);
    }
    return out;
}

QString cleanHexReply(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (hexValue(c.unicode()) >= 0) out.append(c.toUpper());
    return out;
}

QString replyAsHex(const QString& received, const QString& replyMode)
{
    return replyMode == QLatin1String(".VXH") ? cleanHexReply(received) : hexOfText(received);
}

QString replyHeaderHex(const QString& command)
{
    return hexOfText(command.left(5)) + QStringLiteral("31");
}

QString demRequest(int eventNumber)
{
    const QString tpl = QStringLiteral("DEMx000000004800000000SN123456132233XX");
    const QString number = QStringLiteral("%1").arg(eventNumber, 6, 10, QLatin1Char('0'));
    const QString crcInput = hexOfText(tpl) + number + QStringLiteral("9999");
    const QString crc = common::crcText(common::frameCrcOfHex(crcInput, 0, crcInput.size() / 2));
    return tpl.left(14) + crc + tpl.mid(22, 16) + number + QStringLiteral("9999\r\n");
}

long long replyLengthFromHeader(const QString& buffer, const QString& mnemonic)
{
    const qsizetype p = buffer.indexOf(mnemonic);
    if (p >= 0) {
        if (p + 14 > buffer.size()) return -1;
        bool ok = false;
        const long long n = buffer.mid(p + 6, 8).toLongLong(&ok);
        return ok ? n : -1;
    }
    // Hex form: the header's characters as hex digits, two per byte.
    const qsizetype h = buffer.indexOf(hexOfText(mnemonic));
    if (h < 0 || h + 28 > buffer.size()) return -1;
    long long n = 0;
    for (int i = 0; i < 8; ++i) {
        const int hi = hexValue(buffer[h + 12 + 2 * i].unicode());
        const int lo = hexValue(buffer[h + 13 + 2 * i].unicode());
        if (hi != 3 || lo < 0 || lo > 9) return -1;
        n = n * 10 + lo;
    }
    return 2 * n;
}

qsizetype demReplyStart(const QString& buffer)
{
    if (!buffer.endsWith(QLatin1String("\r\n"))) return -1;
    const qsizetype p = buffer.indexOf(QLatin1String("DEM"));
    if (p >= 0) return p;
    return buffer.indexOf(QLatin1String("44454D"));
}

std::optional<Summary> parseSummary(const QString& hex, const QString& incompleteDate,
                                    const QString& incompleteTime)
{
    Summary s;
    if (hex.startsWith(QLatin1String("44534D"))) {
        s.full = true;
        s.model = QStringLiteral("Tremlog");
        for (qsizetype p = findAligned(hex, QStringLiteral("AABBBBAA"), 0); p >= 0;
             p = findAligned(hex, QStringLiteral("AABBBBAA"), p + 8)) {
            const HexBytes b(hex, p);
            if (!b.has(0, 691)) break;
            SummaryRow r;
            r.type = typeLetter(b.byte(690));
            r.number = QString::number(b.word(688, 2));
            readStamp(r, b, 440, incompleteDate, incompleteTime);
            s.rows.push_back(r);
        }
        return s;
    }
    if (!hex.startsWith(QLatin1String("445153"))) return std::nullopt;
    // Short summary: 40-byte records from the first CC byte after the header.
    qsizetype p = findAligned(hex, QStringLiteral("CC"), 32);
    if (p < 0) return s;
    {
        const HexBytes b(hex, p);
        for (qsizetype i = 4; b.has(i, 1) && b.byte(i) != 0; ++i) s.model.append(QChar(char16_t(b.byte(i))));
    }
    while (p >= 0) {
        const HexBytes b(hex, p);
        if (!b.has(0, 3) || (b.byte(0) == 0xCC && b.byte(1) == 0xCC && b.byte(2) == 0xCC)) break;
        if (!b.has(0, 33)) break;
        SummaryRow r;
        r.type = typeLetter(b.byte(1));
        r.number = QString::number(b.word(2, 2));
        readStamp(r, b, 24, QStringLiteral("INC"), QStringLiteral("INC"));
        s.rows.push_back(r);
        p = findAligned(hex, QStringLiteral("CC"), p + 80);
    }
    return s;
}

std::optional<ClockReading> parseClock(const QString& hex)
{
    if (!hex.startsWith(QLatin1String("44434D783031")) || hex.size() < 32 + 2 * 35) return std::nullopt;
    const HexBytes b(hex, 32);  // the record after the 16-byte header
    ClockReading c;
    c.text = dateOf(b, 4) + QLatin1Char(' ') + two(b.byte(9)) + QLatin1Char(':') + two(b.byte(10));
    c.needsCrc = b.byte(34) != 0;
    return c;
}

QString formatLogEntries(const QString& hex, const LogOptions& o)
{
    const bool extended = hex.startsWith(QLatin1String("564D4C783035"));
    const qsizetype size = extended ? 48 : 32;
    const QString unit = o.inches ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
    const double f = o.inches ? 1.0 : 25.4;
    static const char* const states[] = {"Empty Log entry", "Completed entry", "Partial Log entry",
                                         "Incomplete Log entry"};
    static const char* const modes[] = {"Waveform Mode", "BarGraph Mode", "Combo Mode", "Cal Pulse Mode"};
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    for (qsizetype p = 32; p + 2 * size + 8 <= hex.size(); p += 2 * size) {
        const HexBytes b(hex, p);
        if (b.byte(0) == 0xCC && b.byte(1) == 0xCC) break;  // the end record
        auto time = [&](qsizetype at) {
            return two(b.byte(at + 5)) + QLatin1Char(':') + two(b.byte(at + 6)) + QLatin1Char(':') + two(b.byte(at + 7));
        };
        const unsigned state = b.byte(2), mode = b.byte(3);
        out += QStringLiteral("ID = ") + QString::number(b.word(0, 2)) + crlf;
        out += o.texts.start + QStringLiteral(": ") + dateOf(b, 4) + QStringLiteral(" / ") + time(4) + crlf;
        out += o.texts.end + QStringLiteral(": ") + dateOf(b, 16) + QStringLiteral(" / ") + time(16) + crlf;
        out += QLatin1String(state < 4 ? states[state] : "UNRECOGNIZED Log entry") + QStringLiteral(" in ")
             + QLatin1String(mode >= 0x0A && mode <= 0x0D ? modes[mode - 0x0A] : "UNRECOGNIZED Mode") + crlf;
        const unsigned long count = b.word(28, 2), first = b.word(30, 2);
        if (count == 0 || first == 0) {
            out += QStringLiteral("NO EVENTS RECORDED") + crlf + crlf;
            continue;
        }
        const QString events = count == 1
            ? o.texts.eventNo + QStringLiteral(": ") + QString::number(first)
            : o.texts.eventNo + QStringLiteral("'s: ") + QString::number(first) + QLatin1Char('-')
                  + QString::number(first + count - 1);
        out += QStringLiteral("Events recorded: ") + QString::number(count) + crlf + events + crlf;
        if (!extended) {
            out += crlf;
            continue;
        }
        const int bits = o.instrumentCode == QLatin1String("VX3") ? 12 : int(b.byte(40));
        const double half = std::pow(2.0, bits) / 2.0;
        const double r = double(b.word(42, 2));
        const bool low = b.word(46, 2) == 0;
        const double d = low ? 2.0 : 4.0;
        auto none = [](unsigned long v) { return v == 0x1FFF || v == 0xEFFF; };
        const unsigned long seis = b.word(32, 4), air = b.word(36, 4);
        const double seisValue = none(seis) || half == 0 ? 0.0 : f * (double(seis) / half) * ((r / d) / 100.0);
        QString airText;
        if (none(air)) {
            airText = QStringLiteral("N");
        } else if (o.instrumentCode == QLatin1String("VX4")) {
            const double pr = half == 0 ? 0.0 : double(air) * 5.12 / half;
            if (pr <= 0) airText = QStringLiteral("N");  // no level to show for a zero count
            else if (o.psiMb) airText = vb::Format(pr, QStringLiteral("##.###")) + QStringLiteral(" mb");
            else airText = vb::Format(20.0 * std::log10(pr / 2e-7), QStringLiteral("###.#")) + QStringLiteral(" dBL");
        } else {
            airText = QString::number(air);
        }
        out += o.texts.seismicTrigger + QStringLiteral(": ") + vb::Format(seisValue, QStringLiteral("###.0##")) + unit + crlf;
        out += o.texts.airTrigger + QStringLiteral(": ") + airText + crlf;
        out += o.texts.sensorType + QStringLiteral(": ") + vb::Format(f * ((r / d) / 100.0), QStringLiteral("###.0##"))
             + unit + QLatin1Char(' ') + (low ? QStringLiteral("Low") : QStringLiteral("High")) + QLatin1Char(' ')
             + QString::number(bits) + QStringLiteral(" bits") + crlf + crlf;
    }
    return out;
}

QString progressText(const QString& prefix, const QString& eventNo, int k, int m)
{
    return prefix + QStringLiteral(" #") + eventNo + QStringLiteral(" (") + QString::number(k)
         + QLatin1Char('/') + QString::number(m) + QLatin1Char(')');
}

} // namespace vxlink
