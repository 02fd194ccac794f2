// The SMTP layer against the test SMTP server: what the server stores, a login,
// refused and empty recipients, a failing server, SSL that refuses a server
// without TLS before any AUTH, safe headers and an error text without the password.
#include "platform/mail/SmtpMail.h"
#include "support/SmtpTestServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::mail::SmtpMail;
using testsupport::SmtpServerOptions;
using testsupport::SmtpTestServer;

namespace {

// Builds the message the tests share: a sender with a display name, a two-line body and the
// address of the running test server. Login, SSL, the CA file and attachments stay unset, so a
// test adds just what it is about. The recipients may be one bare address or a comma-separated
// list in angle brackets.
SmtpMail mailTo(const SmtpTestServer &server, const QString &recipients)
{
    SmtpMail mail;
    mail.setSender(QStringLiteral("Ops Desk <ops@example.com>"));
    mail.addRecipients(recipients);
    mail.setSubject(QStringLiteral("Alarm"));
    mail.setBody(QStringLiteral("Line one\r\nLine two"));
    mail.setServer(server.address());
    return mail;
}

TEST(SmtpMail, SendsTheMessageWithItsEnvelopeHeadersAndAttachment)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.running());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("EVENT1.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is explicit: nine bytes of text and line feed plus 0x01 and 0xFF make 11. The
    // last two are not printable text, so the attachment has to survive an encoding.
    f.write(QByteArray("%PDF-1.4\n\x01\xff", 11));
    // Closing flushes the buffered bytes; the mail is given only the path and would otherwise find
    // an incomplete file.
    f.close();

    // The empty <> entry is dropped, while the upper case of the first address is kept.
    SmtpMail mail = mailTo(server, QStringLiteral("<A@EXAMPLE.ORG>,<>,<b@example.org>"));
    EXPECT_EQ(mail.recipients(),
              QStringList({QStringLiteral("A@EXAMPLE.ORG"), QStringLiteral("b@example.org")}));
    EXPECT_TRUE(mail.addAttachment(pdf));
    mail.setMessageId(QStringLiteral("event-1@marrowby"));
    ASSERT_EQ(mail.send(), 0) << mail.lastError().toStdString();

    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray &m = messages[0];
    // A stored message starts with its envelope commands and a blank line, then come the headers
    // and body. The envelope has the bare sender address; the display name appears only in the
    // From header.
    EXPECT_TRUE(m.startsWith("MAIL FROM:<ops@example.com>\r\nRCPT TO:<A@EXAMPLE.ORG>\r\nRCPT "
                             "TO:<b@example.org>\r\n\r\n"));
    // The leading CRLF ties a header to the start of a line. The id set without angle brackets is
    // sent with them, and the last part is the Base64 form of the 11 file bytes.
    for (const char *part :
         {"\r\nFrom: Ops Desk <ops@example.com>\r\n",
          "\r\nTo: <A@EXAMPLE.ORG>, <b@example.org>\r\n", "\r\nSubject: Alarm\r\n",
          "\r\nMessage-ID: <event-1@marrowby>\r\n", "\r\nLine one\r\nLine two\r\n",
          "filename=\"EVENT1.pdf\"", "\r\nJVBERi0xLjQKAf8=\r\n"})
        EXPECT_TRUE(m.contains(part)) << part;
    // The date differs on every run, so only its presence is checked.
    EXPECT_TRUE(m.contains("\r\nDate: "));
}

TEST(SmtpMail, LogsInAndARefusedRecipientDoesNotStopTheOthers)
{
    SmtpTestServer server(
        {QStringLiteral("alarms"), QStringLiteral("s3cret"), {QStringLiteral("gone@example.org")}});
    ASSERT_TRUE(server.running());
    SmtpMail mail = mailTo(server, QStringLiteral("<gone@example.org>,<here@example.org>"));
    mail.setUserName(QStringLiteral("alarms"));
    mail.setPassword(QStringLiteral("s3cret"));
    // Success is expected although the server refuses the first of the two recipients.
    ASSERT_EQ(mail.send(), 0) << mail.lastError().toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    // The blank line directly after this command shows that it ends the envelope.
    EXPECT_TRUE(server.messages()[0].contains("RCPT TO:<here@example.org>\r\n\r\n"));
    EXPECT_FALSE(server.messages()[0].startsWith("RCPT TO:<gone"));
    EXPECT_EQ(server.auths(), QStringList{QStringLiteral("AUTH PLAIN accepted")});
}

TEST(SmtpMail, FailuresGiveTheReasonAndReplyButNeverThePassword)
{
    {
        // No login and no refused recipients; the last two values make one message fail with reply
        // 451.
        SmtpTestServer server({{}, {}, {}, 1, 451});
        SmtpMail mail = mailTo(server, QStringLiteral("a@example.org"));
        EXPECT_NE(mail.send(), 0);
        EXPECT_TRUE(mail.lastError().contains(QStringLiteral("451 Temporary failure")))
            << mail.lastError().toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
        // The same object is sent again, so a failed send must leave its recipients and content
        // usable.
        EXPECT_EQ(mail.send(), 0) << "only the next message fails";
    }
    {
        SmtpTestServer server(
            testsupport::loginOptions(QStringLiteral("alarms"), QStringLiteral("right")));
        SmtpMail mail = mailTo(server, QStringLiteral("a@example.org"));
        mail.setUserName(QStringLiteral("alarms"));
        mail.setPassword(QStringLiteral("wrong-pass"));
        EXPECT_NE(mail.send(), 0);
        EXPECT_FALSE(mail.lastError().isEmpty());
        EXPECT_FALSE(mail.lastError().contains(QStringLiteral("wrong-pass")))
            << mail.lastError().toStdString();
    }
    SmtpMail nobody;
    nobody.setServer(QStringLiteral("127.0.0.1:1"));
    EXPECT_NE(nobody.send(), 0);
    EXPECT_FALSE(nobody.lastError().isEmpty());
}

TEST(SmtpMail, SslRefusesAServerWithoutTlsBeforeAnyLogin)
{
    SmtpTestServer server(
        testsupport::loginOptions(QStringLiteral("alarms"), QStringLiteral("s3cret")));
    ASSERT_TRUE(server.running());
    SmtpMail mail = mailTo(server, QStringLiteral("a@example.org"));
    mail.setUserName(QStringLiteral("alarms"));
    mail.setPassword(QStringLiteral("s3cret"));
    mail.setSsl(true);
    EXPECT_NE(mail.send(), 0);
    // The server's own record is checked, because a failing send() alone would not tell whether a
    // login came first.
    EXPECT_TRUE(server.auths().isEmpty());
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_FALSE(mail.lastError().contains(QStringLiteral("s3cret")));
}

// A server that offers STARTTLS: with SSL off the connection still upgrades (an untrusted
// certificate then stops it before any login), and with its certificate trusted the
// login and the message go over TLS.
TEST(SmtpMail, StartTlsIsTakenWhenOfferedWhateverSsl)
{
    SmtpServerOptions options =
        testsupport::loginOptions(QStringLiteral("alarms"), QStringLiteral("s3cret"));
    options.starttls = true;
    SmtpTestServer server(options);
    ASSERT_TRUE(server.running());
    // Neither round sets a CA file, so both must stop at the certificate. Falling back to plain
    // text with SSL off would show up as a login below.
    for (bool ssl : {false, true}) {
        SmtpMail untrusted = mailTo(server, QStringLiteral("a@example.org"));
        untrusted.setUserName(QStringLiteral("alarms"));
        untrusted.setPassword(QStringLiteral("s3cret"));
        untrusted.setSsl(ssl);
        EXPECT_NE(untrusted.send(), 0) << ssl;
    }
    EXPECT_TRUE(server.auths().isEmpty());
    EXPECT_TRUE(server.messages().isEmpty());

    SmtpMail trusted = mailTo(server, QStringLiteral("a@example.org"));
    trusted.setUserName(QStringLiteral("alarms"));
    trusted.setPassword(QStringLiteral("s3cret"));
    trusted.setSsl(true);
    // The server's own certificate serves as the CA file; this is what differs from the failing
    // round with SSL on.
    trusted.setCaFile(server.certificate());
    ASSERT_EQ(trusted.send(), 0) << trusted.lastError().toStdString();
    // Exactly one login: the two refused connections added none.
    EXPECT_EQ(server.auths(), QStringList{QStringLiteral("AUTH PLAIN accepted")});
    EXPECT_EQ(server.messages().size(), 1);
}

TEST(SmtpMail, HeaderValuesStayOnOneLine)
{
    SmtpTestServer server;
    SmtpMail mail = mailTo(server, QStringLiteral("a@example.org"));
    // CR and LF each become a blank, so "Alarm\r\nBcc:" is sent as "Alarm", two blanks and "Bcc:"
    // on one line.
    mail.setSubject(QStringLiteral("Alarm\r\nBcc: victim@example.org"));
    mail.setSender(QStringLiteral("Ops\nX-Evil: 1 <ops@example.com>"));
    ASSERT_EQ(mail.send(), 0) << mail.lastError().toStdString();
    // value(0) yields an empty array if nothing was stored, so the Subject check fails instead of
    // an index running out of range.
    const QByteArray m = server.messages().value(0);
    EXPECT_TRUE(m.contains("\r\nSubject: Alarm  Bcc: victim@example.org\r\n"));
    // The word itself remains inside the subject, so the search includes the line break that would
    // make it a header.
    EXPECT_FALSE(m.contains("\r\nBcc:"));
    EXPECT_FALSE(m.contains("\r\nX-Evil:"));
}

} // namespace
