/*
 * Turns the user's texts into port numbers and bytes for the line, and received bytes into what
 * the box displays, without touching a control or the port. Outgoing texts pass through
 * oneByteCodes before any line ending is added. Incoming text is kept whole by ReceiveText, which
 * hands back only the displayable form of each new piece. That object remembers whether the last
 * character was a CR, so pieces must be appended in the order they arrived.
 */
#include "portwick/TerminalLogic.h"

#include "platform/vb/Convert.h"

#include <cmath>

namespace portwick {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlW = 0x17;
constexpr int MenuRequestKeys = 3;
constexpr char NoOneByteCode = '?';

// Tabs and printing characters show; other control characters (C0, DEL,
// C1) do not.
bool isShown(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\t' || (u >= 0x20 && u != 0x7f && !(u >= 0x80 && u < 0xa0));
}

} // namespace

double numericValue(const QString &text)
{
    return vb::Val(text);
}

QString storedPortText(const QString &listText)
{
    return vb::CStr(numericValue(listText));
}

double portNumber(const QString &listText)
{
    return vb::Round(numericValue(listText));
}

QString portNumberText(double port)
{
    return vb::CStr(port);
}

bool isPortNumber(double port)
{
    // Tests the range only, so 2.5 would pass; portNumber rounds first. The comparison is made on
    // the double, before any conversion to int could overflow.
    return port >= FirstPort && port <= LastPort;
}

// Counted by characters, not UTF-16 units: a character beyond the basic
// plane is one "?".
QByteArray oneByteCodes(const QString &text)
{
    QByteArray out;
    for (const char32_t c : text.toUcs4())
        out += c <= 0xff ? char(c) : NoOneByteCode;
    return out;
}

QByteArray callBytes(const QString &callString)
{
    return oneByteCodes(callString) + CR + LF;
}

QByteArray menuRequestBytes()
{
    return QByteArray(MenuRequestKeys, CtrlW);
}

QByteArray commandLineBytes(const QString &line)
{
    const QByteArray bytes = oneByteCodes(line);
    // "5" goes out as one byte, "12" as three with its CR. Counting the converted bytes makes a
    // character stored as two UTF-16 units count as one.
    return bytes.size() == 1 ? bytes : bytes + CR;
}

QString receivedText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QString messageLine(const QString &message)
{
    return QStringLiteral("\r\n") + message + QStringLiteral("\r\n");
}

QString cannotOpenMessage(double port)
{
    return QStringLiteral("<-- PORT %1 CANNOT BE OPENED -->").arg(portNumberText(port));
}

std::optional<ControlSettings> stateSettings(const QString &state)
{
    const QString connect = QStringLiteral("Connect");
    const QString disconnect = QStringLiteral("Disconnect");
    if (state == QLatin1String("offline"))
        return ControlSettings{connect, false, false, true, std::nullopt, false};
    // The new text replaces the whole box, so an answer left from an earlier call cannot end the
    // wait. Its own "connect" is in small letters and does not match the case-sensitive search for
    // "CONNECT".
    if (state == QLatin1String("connecting"))
        return ControlSettings{QStringLiteral("Abort"),
                               false,
                               false,
                               false,
                               QStringLiteral("\r\n30 seconds to connect ....."),
                               false};
    if (state == QLatin1String("gotcarrier"))
        return ControlSettings{disconnect, true, false, false, std::nullopt, false};
    if (state == QLatin1String("findmenu"))
        return ControlSettings{
            disconnect, false, false, false, QStringLiteral("\r\n30 seconds to detect menu ....."),
            false};
    if (state == QLatin1String("gotmenu"))
        return ControlSettings{disconnect, true, true, false, std::nullopt, true};
    return std::nullopt;
}

QStringList portList(const PortScan &scan)
{
    QStringList out;
    for (int port = FirstPort; port <= LastPort; ++port)
        if (scan[std::size_t(port)])
            out << QString::number(port);
    return out;
}

QString ReceiveText::set(const QString &text)
{
    text_ = text;
    // Without this, a new text starting with LF would lose that line break if the old one had
    // ended in CR.
    afterCr_ = false;
    return display(text);
}

QString ReceiveText::append(const QString &piece)
{
    text_ += piece;
    return display(piece);
}

bool ReceiveText::contains(const char *needle) const
{
    return text_.contains(QLatin1String(needle));
}

QString ReceiveText::display(QStringView piece)
{
    QString out;
    out.reserve(piece.size());
    for (const QChar c : piece) {
        // Must be read before the next line overwrites the flag. The pieces "a\r" and "\nb"
        // display as "a\n" and "b", one break in all, while "\r\r\n" gives two. A hidden character
        // between CR and LF also clears the flag, so both then break the line.
        const bool lfOfCrLf = c == QLatin1Char(LF) && afterCr_;
        afterCr_ = c == QLatin1Char(CR);
        if (lfOfCrLf)
            continue;
        if (c == QLatin1Char(CR) || c == QLatin1Char(LF))
            out += QLatin1Char('\n');
        else if (isShown(c))
            out += c;
    }
    return out;
}

} // namespace portwick
