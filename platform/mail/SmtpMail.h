#pragma once
// SmtpMail: one e-mail sent through an SMTP server, over libcurl. A sender
// fills a new object with its operations and calls send() once; 0 means
// sent, any other value failed and lastError() tells why.
//
// The server is "host" or "host:port" (port 25 by default; port 465 speaks
// TLS from the start). With SSL on, nothing is sent unless the connection is
// encrypted (STARTTLS or port 465), so a password never crosses in clear;
// with SSL off the connection still upgrades when the server offers
// STARTTLS. Only non-empty recipients reach the server, and a refused one
// does not stop the others. Header values never carry a CR or LF. The
// connection, the greeting and each reply have a short time limit and the
// whole send a longer one; timedOut() tells a server that did not answer in
// time from one that refused. The error text holds libcurl's reason and the
// server's last reply, never the password.

#include <QString>
#include <QStringList>

namespace platform::mail {

class SmtpMail {
public:
    static constexpr int DefaultPort = 25;
    static constexpr int ImplicitTlsPort = 465;
    static constexpr int DefaultTimeLimitSeconds = 60;
    static constexpr int ReplyTimeLimitSeconds = 15; // the connection, the greeting, each reply

    // "Name <address>" or a bare address.
    void setSender(const QString &sender) { sender_ = sender; }
    // A list of addresses separated by commas, each bare or in "<" and ">";
    // kind 0 = ordinary recipients (the only kind). Returns how many were kept.
    int addRecipients(const QString &list, int kind = 0);
    void setSubject(const QString &subject) { subject_ = subject; }
    void setBody(const QString &body) { body_ = body; }
    // A PDF file attached to the message; false when it cannot be read now.
    bool addAttachment(const QString &path);
    void setServer(const QString &server) { server_ = server; }
    void setUserName(const QString &user) { user_ = user; }
    void setPassword(const QString &password) { password_ = password; }
    void setSsl(bool on) { ssl_ = on; }
    // The Message-ID header without its angle brackets; a fresh one when unset.
    void setMessageId(const QString &id) { messageId_ = id; }
    void setTimeLimitSeconds(int seconds) { timeLimitSeconds_ = seconds; }
    // Certificates of the authorities to trust instead of the system's (a private CA).
    void setCaFile(const QString &path) { caFile_ = path; }

    int send();
    QString lastError() const { return lastError_; }
    // Whether the last send failed because the server did not answer within a time limit.
    bool timedOut() const { return timedOut_; }

    // The message as it goes to the server (headers, body, attachment).
    QByteArray message() const;
    // The recipients' addresses as given to the server.
    QStringList recipients() const { return recipients_; }

private:
    QString sender_, subject_, body_, server_, user_, password_, messageId_, caFile_;
    QStringList recipients_, attachments_;
    bool ssl_ = false;
    bool timedOut_ = false;
    int timeLimitSeconds_ = DefaultTimeLimitSeconds;
    QString lastError_;
};

// The address inside "Name <address>" (the whole text, trimmed, without brackets).
QString addressOf(const QString &sender);

} // namespace platform::mail
