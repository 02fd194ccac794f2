/*
 * Builds the argument list for xdg-email from a message and leaves starting it, and judging its
 * answer, to handOver.
 */
#include "platform/shell/MailComposer.h"

#include "platform/shell/HandOver.h"

#include <QFileInfo>

namespace platform::shell {

namespace {

// "Name <address>", or the bare address; no recipient without an address.
QStringList recipientArguments(const MailMessage &m)
{
    // An empty list adds no argument at all, whereas an empty string would still be passed as a
    // recipient.
    if (m.recipientAddress.isEmpty())
        return {};
    if (m.recipientName.isEmpty())
        return {m.recipientAddress};
    return {m.recipientName + QStringLiteral(" <") + m.recipientAddress + QLatin1Char('>')};
}

} // namespace

bool composeMail(const MailMessage &message)
{
    // A folder or an empty path also fails here, before any program starts.
    if (!QFileInfo(message.attachment).isFile())
        return false;
    return handOver(QStringLiteral("xdg-email"),
                    QStringList{QStringLiteral("--subject"), message.subject,
                                QStringLiteral("--body"), message.body, QStringLiteral("--attach"),
                                message.attachment} +
                        recipientArguments(message));
}

} // namespace platform::shell
