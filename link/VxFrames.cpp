/*
 * Turns request parameters into the instrument's command texts and its replies into summaries,
 * clock readings and log text. Received text is first brought to upper-case hex, two digits a
 * byte; the parsers then find a record by character position and read its fields by byte offset
 * through recordAt. Positions must therefore stay even, which findAligned sees to for searched
 * patterns. Lengths are checked before records are read, and a list cut short keeps the rows
 * already complete.
 */
#include "link/VxFrames.h"

#include "common/Crc.h"
#include "link/ReplyFrame.h"
#include "platform/app/UserDates.h"
#include "platform/bytes/QtHex.h"
#include "platform/vb/Format.h"
#include "vxfile/FrameLayout.h"

#include <QByteArray>

#include <cmath>

namespace vxlink {

namespace {

namespace rp = vxfile::reply;
namespace st = vxfile::stamp;
namespace sm = vxfile::summary;

// The bytes of a reply held as hex text, from the record at character
// position `at` (a byte boundary) on.
using Record = platform::bytes::QHexReader;
Record recordAt(const QString &hex, qsizetype at)
{
    // An odd position would round down to the byte it falls in.
    return platform::bytes::hexReader(QStringView(hex)).from(std::size_t(at / 2));
}

// Whether the record holds `n` bytes from `offset` on.
bool has(const Record &r, std::size_t offset, std::size_t n)
{
    return offset + n <= r.size();
}
unsigned byteAt(const Record &r, std::size_t offset)
{
    return r.at(offset).u8();
}
unsigned long be16At(const Record &r, std::size_t offset)
{
    return r.at(offset).be16();
}
unsigned long be32At(const Record &r, std::size_t offset)
{
    return r.at(offset).be32();
}

// Character position of byte `offset` in a hex text.
constexpr qsizetype charsOf(std::size_t bytes)
{
    return qsizetype(2 * bytes);
}

QString two(unsigned v)
{
    // Two is the least width: 7 becomes "07", while 123 stays "123".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString dateOf(const Record &b, std::size_t at)
{
    return two(byteAt(b, at + st::Day)) + QLatin1Char('-') +
           platform::app::Month_Name(int(byteAt(b, at + st::Month))) + QLatin1Char('-') +
           two(byteAt(b, at + st::Year));
}

QString typeLetter(unsigned code)
{
    switch (code) {
    case 0x0A:
        return QStringLiteral("W");
    case 0x0B:
        return QStringLiteral("B");
    case 0x0C:
        return QStringLiteral("C");
    case 0x0D:
        return QStringLiteral("P");
    default:
        return QString();
    }
}

// A summary row's date and time from the stamp at byte `at` (year, month,
// day, -, -, hour, minute); a day or hour of FF marks it incomplete.
void readStamp(SummaryRow &r, const Record &b, std::size_t at, const QString &incompleteDate,
               const QString &incompleteTime)
{
    // The other stamp bytes are not tested, so an FF minute alone is still printed as a number.
    if (byteAt(b, at + st::Day) == 0xFF || byteAt(b, at + st::Hour) == 0xFF) {
        r.incomplete = true;
        r.date = incompleteDate;
        r.time = incompleteTime;
        return;
    }
    r.date = dateOf(b, at);
    r.time = two(byteAt(b, at + st::Hour)) + QLatin1Char(':') + two(byteAt(b, at + st::Minute));
}

// First occurrence of `pattern` at an even position (a byte boundary).
qsizetype findAligned(const QString &hex, const QString &pattern, qsizetype from)
{
    if (from % 2)
        ++from;
    // A match at an odd position straddles two bytes and is passed over. In "0CC0CC" a search for
    // "CC" meets position 1 first, then returns 4, the third byte.
    for (qsizetype p = hex.indexOf(pattern, from); p >= 0; p = hex.indexOf(pattern, p + 1))
        if (p % 2 == 0)
            return p;
    return -1;
}

} // namespace

QString hexOfText(const QString &text)
{
    return platform::bytes::hexOfLatin1(text);
}

QString cleanHexReply(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Line ends, blanks and other characters that are not hex digits are dropped, so the result
    // can be shorter than the input and positions in the two do not correspond.
    for (QChar c : text)
        if (platform::bytes::hexDigit(c.unicode()) >= 0)
            out.append(c.toUpper());
    return out;
}

QString replyAsHex(const QString &received, const QString &replyMode)
{
    return replyMode == QLatin1String(".VXH") ? cleanHexReply(received) : hexOfText(received);
}

bool holdsReplyHeader(const QString &received, const ReplyHeader &header)
{
    const QLatin1String hex(header.hex);
    // The reply form is not known here, so the input is tried both as hex text already and as the
    // characters themselves.
    return cleanHexReply(received).contains(hex) || hexOfText(received).contains(hex);
}

QString replyHeaderHex(const QString &command)
{
    // The command's own direction digit is cut off and "1" put in its place: "DCMx00" gives
    // "44434D783031", the header of DcmReply.
    return hexOfText(command.left(5)) + QStringLiteral("31");
}

QString demRequest(int eventNumber)
{
    // The eight zeros at character 14 hold the place of the CRC and are themselves counted in it.
    const QString tpl = QStringLiteral("DEMx000000004800000000SN123456132233XX");
    const QString number = QStringLiteral("%1").arg(eventNumber, 6, 10, QLatin1Char('0'));
    // The CRC takes the event number and the closing 9999 as packed digits, two to a byte, though
    // both are sent as characters: 38 template bytes, 3 and 2 make 43. The number must have
    // exactly six digits for this to hold.
    const QString crcInput = hexOfText(tpl) + number + QStringLiteral("9999");
    const QString crc = common::crcText(common::frameCrcOfHex(crcInput, 0, crcInput.size() / 2));
    return tpl.left(14) + crc + tpl.mid(22, 16) + number + QStringLiteral("9999\r\n");
}

QString callerGadRequest()
{
    return QStringLiteral("GADx00");
}

QString callerDemRequest(int eventNumber)
{
    // The number starts at character 38 as in demRequest, so demRequestEventNumber reads either
    // request.
    return QStringLiteral("DEMx0000000048MODEL123SN123456112233XX%1")
               .arg(eventNumber, 6, 10, QLatin1Char('0')) +
           QStringLiteral("9999");
}

long long replyLengthFromHeader(const QString &buffer, const QString &mnemonic)
{
    // The result counts characters of the buffer, whichever form it holds: a frame of 72 bytes
    // gives 72 in binary form and 144 in hex form. Once the plain mnemonic is found the hex form
    // is not tried, even if the length digits are still arriving.
    const qsizetype p = buffer.indexOf(mnemonic);
    if (p >= 0)
        return frameLengthOfText(buffer, p);
    // Hex form: the header's characters as hex digits, two per byte.
    const qsizetype h = buffer.indexOf(hexOfText(mnemonic));
    if (h < 0)
        return -1;
    const long long n = frameLengthOfHex(buffer, h);
    return n < 0 ? -1 : 2 * n;
}

int demRequestEventNumber(const QString &request)
{
    // The 38 characters before the number are fixed in width, so it is found by position alone; a
    // request cut short or with a non-numeric field gives -1.
    constexpr qsizetype NumberAt = 38, NumberDigits = 6;
    if (!request.startsWith(QLatin1String("DEMx")) || request.size() < NumberAt + NumberDigits)
        return -1;
    bool ok = false;
    const int n = request.mid(NumberAt, NumberDigits).toInt(&ok);
    return ok ? n : -1;
}

qsizetype demReplyStart(const QString &buffer)
{
    // The closing line end marks the reply as whole; until it arrives, even a visible header gives
    // -1.
    if (!buffer.endsWith(QLatin1String("\r\n")))
        return -1;
    const qsizetype p = buffer.indexOf(QLatin1String("DEM"));
    if (p >= 0)
        return p;
    return buffer.indexOf(QLatin1String("44454D"));
}

std::optional<Summary> parseSummary(const QString &hex, const QString &incompleteDate,
                                    const QString &incompleteTime)
{
    Summary s;
    if (hex.startsWith(QLatin1String("44534D"))) {
        s.full = true;
        s.model = QStringLiteral("Tremlog");
        static const QString marker = platform::bytes::hexQString(vxfile::SummaryMarker);
        // Each marker starts a record, and the search resumes just behind the marker, not behind
        // the record. A reply without markers still gives a Summary, with no rows; nullopt is kept
        // for text with neither summary header.
        for (qsizetype p = findAligned(hex, marker, 0); p >= 0;
             p = findAligned(hex, marker, p + marker.size())) {
            const Record b = recordAt(hex, p);
            // A last record that stops before its event type byte ends the list without a row.
            if (!has(b, 0, sm::EventType + 1))
                break;
            SummaryRow r;
            r.type = typeLetter(byteAt(b, sm::EventType));
            r.number = QString::number(be16At(b, sm::EventNumber));
            readStamp(r, b, sm::EventStamp, incompleteDate, incompleteTime);
            s.rows.push_back(r);
        }
        return s;
    }
    if (!hex.startsWith(QLatin1String("445153")))
        return std::nullopt;
    // Short summary: 40-byte records from the first CC byte after the header.
    static const QString open = platform::bytes::hexQString(std::span(&rp::QuickRecordOpen, 1));
    // The search starts behind the 16-byte header, at character 32.
    qsizetype p = findAligned(hex, open, charsOf(rp::HeaderBytes));
    if (p < 0)
        return s;
    {
        const Record b = recordAt(hex, p);
        // The model name is read from the first record only and ends at a zero byte or at the end
        // of the data.
        for (std::size_t i = rp::QuickModel; has(b, i, 1) && byteAt(b, i) != 0; ++i)
            s.model.append(QChar(char16_t(byteAt(b, i))));
    }
    while (p >= 0) {
        const Record b = recordAt(hex, p);
        // three CC bytes open the end record
        if (!has(b, 0, 3) ||
            (byteAt(b, 0) == rp::QuickRecordOpen && byteAt(b, 1) == rp::QuickRecordOpen &&
             byteAt(b, 2) == rp::QuickRecordOpen))
            break;
        if (!has(b, 0, rp::QuickStamp + st::Size))
            break;
        SummaryRow r;
        r.type = typeLetter(byteAt(b, rp::QuickType));
        r.number = QString::number(be16At(b, rp::QuickNumber));
        // The short summary writes its own "INC" here; the caller's incomplete texts serve the
        // full summary only.
        readStamp(r, b, rp::QuickStamp, QStringLiteral("INC"), QStringLiteral("INC"));
        s.rows.push_back(r);
        // Skipping the whole record keeps a CC byte among its fields from being taken for the next
        // opening. From character 32, a 40-byte record moves the search to 112.
        p = findAligned(hex, open, p + charsOf(rp::QuickRecordBytes));
    }
    return s;
}

std::optional<ClockReading> parseClock(const QString &hex)
{
    // The length test reaches up to and including the flag byte, whose offset, like the clock's,
    // counts from the body behind the header.
    if (!hex.startsWith(QLatin1String("44434D783031")) ||
        hex.size() < charsOf(rp::HeaderBytes + rp::ConfigCrcFlag + 1))
        return std::nullopt;
    const Record b = recordAt(hex, charsOf(rp::HeaderBytes));
    ClockReading c;
    c.text = dateOf(b, rp::ConfigClock) + QLatin1Char(' ') +
             two(byteAt(b, rp::ConfigClock + st::Hour)) + QLatin1Char(':') +
             two(byteAt(b, rp::ConfigClock + st::Minute));
    c.needsCrc = byteAt(b, rp::ConfigCrcFlag) != 0;
    return c;
}

// Walks fixed-size entries and writes a text block for each. The header alone decides the entry
// size and whether trigger and sensor lines follow; any header but VMLx05 is read as the short
// form.
QString formatLogEntries(const QString &hex, const LogOptions &o)
{
    const bool extended = hex.startsWith(QLatin1String("564D4C783035"));
    const std::size_t size = extended ? rp::ExtendedLogEntryBytes : rp::LogEntryBytes;
    const QString unit = o.inches ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
    // Levels are worked out in inches per second, and this factor turns them into millimetres.
    const double f = o.inches ? 1.0 : 25.4;
    static const char *const states[] = {"Empty Log entry", "Completed entry", "Partial Log entry",
                                         "Incomplete Log entry"};
    static const char *const modes[] = {"Waveform Mode", "BarGraph Mode", "Combo Mode",
                                        "Cal Pulse Mode"};
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    // every entry is followed at least by the CRC
    for (qsizetype p = charsOf(rp::HeaderBytes); p + charsOf(size + vxfile::CrcSize) <= hex.size();
         p += charsOf(size)) {
        const Record b = recordAt(hex, p);
        if (byteAt(b, rp::LogId) == 0xCC && byteAt(b, rp::LogId + 1) == 0xCC)
            break; // the end record
        auto time = [&](std::size_t at) {
            return two(byteAt(b, at + st::Hour)) + QLatin1Char(':') +
                   two(byteAt(b, at + st::Minute)) + QLatin1Char(':') +
                   two(byteAt(b, at + st::Second));
        };
        const unsigned state = byteAt(b, rp::LogState), mode = byteAt(b, rp::LogMode);
        out += QStringLiteral("ID = ") + QString::number(be16At(b, rp::LogId)) + crlf;
        out += o.texts.start + QStringLiteral(": ") + dateOf(b, rp::LogStart) +
               QStringLiteral(" / ") + time(rp::LogStart) + crlf;
        out += o.texts.end + QStringLiteral(": ") + dateOf(b, rp::LogEnd) + QStringLiteral(" / ") +
               time(rp::LogEnd) + crlf;
        out +=
            QLatin1String(state < 4 ? states[state] : "UNRECOGNIZED Log entry") +
            QStringLiteral(" in ") +
            QLatin1String(mode >= 0x0A && mode <= 0x0D ? modes[mode - 0x0A] : "UNRECOGNIZED Mode") +
            crlf;
        const unsigned long count = be16At(b, rp::LogEventCount),
                            first = be16At(b, rp::LogFirstEvent);
        // Such an entry ends here in the extended form too, without trigger or sensor lines.
        if (count == 0 || first == 0) {
            out += QStringLiteral("NO EVENTS RECORDED") + crlf + crlf;
            continue;
        }
        // The range includes both ends: a first event of 12 and a count of 3 print as 12-14.
        const QString events =
            count == 1 ? o.texts.eventNo + QStringLiteral(": ") + QString::number(first)
                       : o.texts.eventNo + QStringLiteral("'s: ") + QString::number(first) +
                             QLatin1Char('-') + QString::number(first + count - 1);
        out += QStringLiteral("Events recorded: ") + QString::number(count) + crlf + events + crlf;
        if (!extended) {
            out += crlf;
            continue;
        }
        const int bits =
            o.instrumentCode == QLatin1String("VX3") ? 12 : int(byteAt(b, rp::LogBits));
        // Half the converter's span is the count at full scale, 2048 for 12 bits.
        const double half = std::pow(2.0, bits) / 2.0;
        const double r = double(be16At(b, rp::LogRange));
        const bool low = be16At(b, rp::LogRangeSelector) == 0;
        // The selector halves the full scale for the high range: a range value of 1000 gives 5
        // in/s with the low divisor and 2.5 with the high one.
        const double d = low ? 2.0 : 4.0;
        // Either value stands for no trigger level: the seismic line then shows zero and the air
        // line "N".
        auto none = [](unsigned long v) { return v == 0x1FFF || v == 0xEFFF; };
        const unsigned long seis = be32At(b, rp::LogSeismicTrigger),
                            air = be32At(b, rp::LogAirTrigger);
        // The trigger count is a share of full scale: 512 of 2048 with a range of 1000 on low
        // gives 0.25 times 5, or 1.25 in/s, printed as 31.75 when millimetres are asked for.
        const double seisValue =
            none(seis) || half == 0 ? 0.0 : f * (double(seis) / half) * ((r / d) / 100.0);
        QString airText;
        if (none(air)) {
            airText = QStringLiteral("N");
        } else if (o.instrumentCode == QLatin1String("VX4")) {
            // A count of 100 at 12 bits gives 0.25, shown as it is in mb or as about 121.9 dBL.
            // The test for zero below must come before the logarithm, which has no finite value
            // there.
            const double pr = half == 0 ? 0.0 : double(air) * 5.12 / half;
            if (pr <= 0)
                airText = QStringLiteral("N"); // no level to show for a zero count
            else if (o.psiMb)
                airText = vb::Format(pr, QStringLiteral("##.###")) + QStringLiteral(" mb");
            else
                airText = vb::Format(20.0 * std::log10(pr / 2e-7), QStringLiteral("###.#")) +
                          QStringLiteral(" dBL");
        } else {
            // Instruments other than "VX4" get the bare count, with no unit.
            airText = QString::number(air);
        }
        out += o.texts.seismicTrigger + QStringLiteral(": ") +
               vb::Format(seisValue, QStringLiteral("###.0##")) + unit + crlf;
        out += o.texts.airTrigger + QStringLiteral(": ") + airText + crlf;
        out += o.texts.sensorType + QStringLiteral(": ") +
               vb::Format(f * ((r / d) / 100.0), QStringLiteral("###.0##")) + unit +
               QLatin1Char(' ') + (low ? QStringLiteral("Low") : QStringLiteral("High")) +
               QLatin1Char(' ') + QString::number(bits) + QStringLiteral(" bits") + crlf + crlf;
    }
    return out;
}

QString progressText(const QString &prefix, const QString &eventNo, int k, int m)
{
    // Event "12" with 3 and 10 gives the prefix followed by " #12 (3/10)".
    return prefix + QStringLiteral(" #") + eventNo + QStringLiteral(" (") + QString::number(k) +
           QLatin1Char('/') + QString::number(m) + QLatin1Char(')');
}

} // namespace vxlink
