/*
 * Checks mail addresses, turns logon boxes into their stored Base64 form, sends a test mail from
 * that stored form and holds the indicator colour. The colour lives in one file-wide variable, so
 * it outlasts the windows that show it.
 */
#include "marrowby/MailAccount.h"

#include "marrowby/MWFunctions.h"
#include "marrowby/StartupSettings.h"
#include "platform/mail/SmtpMail.h"
#include "platform/vb/Error.h"

namespace marrowby {

namespace {
draw::Color indicatorColour_ = draw::vbWhite;
} // namespace

bool isWellFormedAddress(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return !address.isEmpty() && at >= 0 && address.indexOf(QLatin1Char('.'), at + 2) >= 0;
}

QString storedLogonForm(const QString &boxText, const QString &storedForm)
{
    // An unedited box still holds the mask; encoding that would replace the stored logon with five
    // asterisks.
    return boxText == MaskedLogon ? storedForm : MWFunctions::Base64Encode(boxText);
}

QString defaultReplyAddress()
{
    return startupSetting(QStringLiteral("DefaultReplyAddress"),
                          QStringLiteral("marrowby@localhost"));
}

MailOutcome sendTestMail(const TestMail &mail)
{
    platform::mail::SmtpMail smtp;
    smtp.setSender(mail.reply);
    smtp.addRecipients(mail.reply);
    smtp.setSubject(QStringLiteral("Test Email from Marrowby"));
    smtp.setBody(QStringLiteral("This is a test email sent from Marrowby, do not reply"));
    // A vb::Error thrown while decoding becomes the outcome, and send() is not reached.
    try {
        smtp.setServer(MWFunctions::Base64Decode(mail.server));
        smtp.setUserName(MWFunctions::Base64Decode(mail.user));
        smtp.setPassword(MWFunctions::Base64Decode(mail.password));
    } catch (const vb::Error &e) {
        return {e.number(), QString::fromStdString(e.what())};
    }
    smtp.setSsl(mail.ssl);
    const int result = smtp.send();
    return {result, result == 0 ? QString() : smtp.lastError()};
}

draw::Color indicatorColour()
{
    return indicatorColour_;
}

void setIndicatorColour(draw::Color colour)
{
    indicatorColour_ = colour;
}

} // namespace marrowby
