#pragma once
// The rules of the mail account window that need no window: the address
// check, the stored form of a logon box, the installation's default reply
// address, the test e-mail and the account's indicator colour.

#include "platform/draw/ColorNumbers.h"

#include <QString>

namespace marrowby {

// What a logon box shows for a string that is stored: the string itself never.
inline const QString MaskedLogon = QStringLiteral("*****");

// The address is accepted when it is not empty, has an "@" and a "." at least
// two places after the first "@".
bool isWellFormedAddress(const QString &address);

// The Base64 form a logon box stores: the previous one when the box still
// shows the mask, else the form of what it holds (empty for an empty box).
QString storedLogonForm(const QString &boxText, const QString &storedForm);

// The reply address used when the window's address box is empty at save:
// setting "DefaultReplyAddress" (Marrowby, Startup), default "marrowby@localhost".
QString defaultReplyAddress();

struct TestMail {
    QString reply;                  // sender and the one recipient
    QString server, user, password; // Base64 forms, as stored
    bool ssl = false;
};

struct MailOutcome {
    int result = 0; // 0 = sent
    QString error;  // the mail layer's or the decoder's text; never the password
};

// Sends the window's test e-mail through the stored account.
MailOutcome sendTestMail(const TestMail &mail);

// The colour of the account's indicator (BackFace's lblEmail): white when the
// main window is built, green or red after an alarm, what the mail window's
// own indicator shows when that window closes. BackFace shows it whenever it
// is activated.
draw::Color indicatorColour();
void setIndicatorColour(draw::Color colour);

} // namespace marrowby
