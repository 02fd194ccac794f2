/*
 * Checks what may be sent to a radio modem and reads the address it reports back. A caller can
 * collect the answer until holdsReportedLine is true, then compare it through confirmsCallAddress.
 */
#include "link/modem/RadioAddress.h"

#include "link/modem/ModemReplies.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace vxlink {

bool isValidRadioEscape(const QString &escape)
{
    return escape.size() == RadioEscapeLength && isModemText(escape);
}

bool isValidCallAddress(const QString &address)
{
    return !address.isEmpty() && isModemText(address) && !address.contains(QLatin1Char(' ')) &&
           !address.contains(QLatin1Char(';'));
}

QString reportedCallAddress(const QString &answer)
{
    const QStringList lines =
        answer.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString address = line.trimmed();
        if (!address.isEmpty())
            return address;
    }
    return {};
}

bool holdsReportedLine(const QString &answer)
{
    const auto isLineEnd = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    // Leading line ends are skipped first, so "\r\n12" is still incomplete while "\r\n12\r" holds
    // its line.
    const auto text =
        std::find_if(answer.begin(), answer.end(), [&](QChar c) { return !c.isSpace(); });
    return std::any_of(text, answer.end(), isLineEnd);
}

bool confirmsCallAddress(const QString &answer, const QString &address)
{
    const QString wanted = address.trimmed();
    // An answer without a line also reads as empty, so without the first test an empty address
    // would be confirmed by silence.
    return !wanted.isEmpty() &&
           reportedCallAddress(answer).compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace vxlink
