#pragma once
// The mail composer: hands a message with one attachment to the user's mail
// program through xdg-email (xdg-utils), which opens the composer filled in;
// the user sends it. Every value goes as its own argument, never through a
// shell.

#include <QString>

namespace platform::shell {

struct MailMessage {
    QString recipientName;    // display name
    QString recipientAddress; // e-mail address
    QString subject;
    QString body;
    QString attachment; // path of the file to attach
};

// True when the composer took the message: the attachment exists, xdg-email
// was found and ended with status 0 (or still holds the message after a
// while, its composer open). The recipient goes as "Name <address>", as
// the bare address without a name, and not at all without an address.
bool composeMail(const MailMessage &message);

} // namespace platform::shell
