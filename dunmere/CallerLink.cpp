/*
 * Interprets what the instrument and the modem send, without touching a port or a window itself.
 * callerRules hands the collector two functions: one reads the length a reply declares, the other
 * tells where an event reply starts once enough of it is in. frameCrcPasses judges a collected
 * frame, and readDialText turns modem results into log lines and two flags. The rest checks
 * commands or words log lines, and no state is kept between calls.
 */
#include "dunmere/CallerLink.h"

#include "link/ReplyHeaders.h"
#include "texts/Texts.h"

namespace dunmere {

namespace {

using vxlink::DemReply;
using vxlink::DqsReply;
using vxlink::GadMnemonic;

constexpr qsizetype LengthReadableFrom = 20;
constexpr qsizetype LengthAfterMnemonic = 6; // the mnemonic, "x" and the direction
constexpr qsizetype LengthDigits = vxlink::FrameLengthDigits;
const QString LineEnd = QStringLiteral("\r\n");

// Val() of a text: its leading decimal digits (0 when there are none).
long long leadingNumber(const QString &text)
{
    long long n = 0;
    for (QChar c : text) {
        // isDigit also accepts the digits of other scripts, whose codes would spoil the
        // subtraction below; the second test lets only 0 to 9 through. "00000123" gives 123, and a
        // leading blank gives 0.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

long long callerLength(const QString &text, const QString &mnemonic)
{
    const qsizetype p = text.indexOf(mnemonic);
    // With the mnemonic at 2 the digits are read from 8, without it from 5. A text too short for
    // that yields an empty piece and so the length 0.
    const qsizetype from = p >= 0 ? p + LengthAfterMnemonic : LengthAfterMnemonic - 1;
    return leadingNumber(text.mid(from, LengthDigits));
}

// Characters from the header to the end of the frame (before the closing CR LF) that a
// complete reply at least holds.
qsizetype minimumEventChars(const QString &text, qsizetype start, bool hexForm)
{
    const long long frame =
        hexForm ? vxlink::frameLengthOfHex(text, start) : vxlink::frameLengthOfText(text, start);
    // With no readable length the minimum is 0, so the closing CR LF and the header alone decide.
    if (frame < 0)
        return 0;
    // Counts the shorter of the two hex layouts, with the CRC as raw bytes: a frame of 100 bytes
    // needs 2 * 96 + 4 = 196 characters. Counting 200 would hold such a reply back for ever.
    return hexForm ? qsizetype(2 * (frame - CrcBytes) + CrcBytes) : qsizetype(frame);
}

qsizetype callerEventStart(const QString &text)
{
    if (!text.endsWith(LineEnd))
        return -1;
    qsizetype p = text.indexOf(QLatin1String(DemReply.binary));
    bool hexForm = false;
    if (p < 0) {
        p = text.indexOf(QLatin1String(DemReply.hex));
        hexForm = true;
    }
    if (p < 0)
        return -1;
    // A reply shorter than its frame cannot convert yet: no attempt at every chunk.
    const qsizetype body = text.size() - LineEnd.size() - p;
    return body >= minimumEventChars(text, p, hexForm) ? p : -1;
}

} // namespace

const vxlink::CollectorRules &callerRules()
{
    static const vxlink::CollectorRules rules{LengthReadableFrom, callerLength, callerEventStart};
    return rules;
}

bool frameCrcPasses(const QString &buffer, bool isGad, const QString &replyMode)
{
    const qsizetype p = buffer.indexOf(QLatin1String(isGad ? GadMnemonic.hex : DqsReply.hex));
    const vxlink::CrcForm form = replyMode == QLatin1String("H")
                                     ? vxlink::CrcForm::HexDigitsOrRawBytes
                                     : vxlink::CrcForm::HexDigits;
    // The position is tested first, so checkFrame is not called with -1 when the header is absent.
    return p >= 0 && vxlink::checkFrame(buffer, p, form).passed;
}

QString crcFailureLine(bool isGad, int pass)
{
    return isGad ? QStringLiteral("CRC failure # %1 of 2").arg(pass)
                 : QStringLiteral("Summary CRC failure # %1 of 3").arg(pass);
}

QString dialFailureLine(vxlink::DialOutcome outcome)
{
    using vxlink::DialOutcome;
    switch (outcome) {
    case DialOutcome::NoDialTone:
        return texts::LoadResString(1314);
    case DialOutcome::NoCarrier:
        return QStringLiteral("Carrier dropped");
    case DialOutcome::Busy:
        return texts::LoadResString(1414);
    default:
        return {};
    }
}

DialReading readDialText(const QString &t)
{
    DialReading r;
    for (const vxlink::DialOutcome outcome : vxlink::dialRepliesFound(t)) {
        const QString line = dialFailureLine(outcome);
        // An empty line marks a result that is no failure, so a new failing outcome needs its text
        // in dialFailureLine to set failed.
        if (!line.isEmpty()) {
            r.lines << line;
            r.failed = true;
        }
        if (outcome == vxlink::DialOutcome::Connected)
            r.connected = true;
    }
    return r;
}

QString dialledNumber(const QString &graphPhone)
{
    QString n = graphPhone;
    // "9//555" becomes "9555"; a single "/" stays.
    return n.remove(QStringLiteral("//"));
}

bool isValidPhone(const QString &graphPhone)
{
    static const QString allowed = QStringLiteral(" *#,WPT!@-()/");
    // An empty number passes. CR and LF are not in the set, so a number cannot end the modem
    // command early.
    for (QChar c : graphPhone)
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && !allowed.contains(c.toUpper()))
            return false;
    return true;
}

bool isValidModemInit(const QString &modemInit)
{
    // Control characters, CR and LF among them, and anything above "~" are refused; an empty text
    // passes.
    for (QChar c : modemInit)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

QString invalidCommandLine(const QString &serial, const QString &time)
{
    return QStringLiteral("Invalid phone number or modem init for ") + serial +
           QStringLiteral(" - call not placed @ ") + time;
}

} // namespace dunmere
