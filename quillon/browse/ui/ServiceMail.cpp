/*
 * Asks for notes on an event and passes the finished service message to the mail composer, with a
 * message box for either way it can stop.
 */
#include "quillon/browse/ui/ServiceMail.h"

#include "quillon/browse/FileCommands.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/shell/MailComposer.h"
#include "texts/Texts.h"

namespace browse {

using texts::LoadResString;

void mailEventToService(const QString &eventFile)
{
    constexpr double ScreenLeftEdge = 1;
    const QString notes =
        platform::dialogs::InputBox(LoadResString(1139) + QLatin1Char(':'), LoadResString(1096),
                                    QString(), {ScreenLeftEdge, std::nullopt});
    // An empty answer ends here; nothing has been built yet.
    if (notes.isEmpty()) {
        platform::dialogs::MsgBox(LoadResString(1214), platform::dialogs::vbOKOnly,
                                  LoadResString(1214));
        return;
    }
    const platform::shell::MailMessage message = serviceMail(eventFile, notes);
    // The address is tested first, so the composer is not called for a message without a
    // recipient.
    if (message.recipientAddress.isEmpty() || !platform::shell::composeMail(message))
        platform::dialogs::MsgBox(LoadResString(1312), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
}

} // namespace browse
