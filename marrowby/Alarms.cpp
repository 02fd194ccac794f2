/*
 * Decides whether the event in Event_Record reaches an alarm level, then mails it or writes its
 * text to a file in an SMS folder. alarmDecided tests the record against a location's levels, and
 * SMTP_Server_EA builds the message, sends it and reports to the view. The file route takes a name
 * from freeSmsFileName, passes it to writeSmsFileAt and can check the result with smsFileHolds.
 * The texts are built at the moment of the call from Event_Record and Vel_Factor, so the same
 * event must stay in memory from the decision to the last send or comparison.
 */
#include "marrowby/Alarms.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/StoredLogon.h"

#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/mail/SmtpMail.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace marrowby {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString unitText()
{
    // The exact comparison holds because setUnitFactors assigns the literal 1 and does not compute
    // it.
    return Vel_Factor == 1 ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
}
QString velocity(double x)
{
    // A stored peak of 0.1 in/s with a factor of 25.4 gives "2.540".
    return vb::Format(x * Vel_Factor, QStringLiteral("0.000"));
}
QString frequency(const HeldValue &x)
{
    // Bar graphs hold their frequency as a text with one decimal, so it goes back through a number
    // here: a held "12.3" prints as "12.30".
    return vb::Format(x.toNumber(), QStringLiteral("0.00"));
}
QString plain(double x)
{
    return HeldValue(x).toText();
}

// "R:0.100 in/s @ 12.00 Hz" and its like.
QString peakLine(const QString &label, double peak, const HeldValue &freq)
{
    return label + velocity(peak) + unitText() + QStringLiteral(" @ ") + frequency(freq) +
           QStringLiteral(" Hz");
}

bool printVectorSum()
{
    return Settings_Cache.Print_VS == QLatin1String("Y");
}

QString airLine(const QString &label)
{
    const BackgroundEvent &e = Event_Record;
    return label + e.Air_dB.toText() + QStringLiteral(" dB @ ") + frequency(e.Air_Freq) +
           QStringLiteral(" Hz");
}

QStringList shortTextLines()
{
    const BackgroundEvent &e = Event_Record;
    QStringList lines = {e.Event_Date + QLatin1Char(' ') + e.Event_Time,
                         QStringLiteral("SN:") + e.Serial_Text,
                         QStringLiteral("E:") + e.Event_Number.toText(),
                         peakLine(QStringLiteral("R:"), e.Peak_R, e.Freq_R),
                         peakLine(QStringLiteral("T:"), e.Peak_T, e.Freq_T),
                         peakLine(QStringLiteral("V:"), e.Peak_V, e.Freq_V)};
    if (printVectorSum())
        lines << QStringLiteral("VS:") + velocity(e.Vector_Sum) + unitText();
    lines << airLine(QStringLiteral("A:"));
    return lines;
}

// The stored account on the mail object; false with the decoder's text when a stored
// form is not Base64.
bool setAccount(platform::mail::SmtpMail &mail, QString &error)
{
    const EmailLogon logon = Get_User_EmailLogon();
    mail.setSender(startupSetting(QStringLiteral("Mail Name"), QStringLiteral("Graph")) +
                   QStringLiteral(" <") +
                   startupSetting(QStringLiteral("Mail Reply"), QStringLiteral("Graph")) +
                   QLatin1Char('>'));
    // A decoding error becomes the return value, so send gives up before its first attempt and the
    // decoder's text ends up as the tooltip.
    try {
        mail.setServer(MWFunctions::Base64Decode(logon.server));
        mail.setUserName(MWFunctions::Base64Decode(logon.user));
        mail.setPassword(MWFunctions::Base64Decode(logon.password));
    } catch (const vb::Error &e) {
        error = QString::fromStdString(e.what());
        return false;
    }
    // Val reads a leading number, so only a setting that reads as 1 turns SSL on; a missing one
    // counts as "0".
    mail.setSsl(vb::Val(startupSetting(QStringLiteral("SSL"), QStringLiteral("0"))) == 1);
    return true;
}

QString recipientList(const QStringList &addresses)
{
    QStringList bracketed;
    for (const QString &a : addresses)
        bracketed << QLatin1Char('<') + a + QLatin1Char('>');
    return bracketed.join(QLatin1Char(','));
}

// Up to three sends back to back; a server that did not answer in time is not tried again.
AlarmOutcome sendWithAttempts(platform::mail::SmtpMail &mail)
{
    AlarmOutcome outcome;
    for (int attempt = 0; attempt < SendAttempts; ++attempt) {
        // A return of 0 means sent. The whole outcome is replaced, which drops the error text of
        // an earlier failed attempt.
        if (mail.send() == 0) {
            outcome = {true, EmailSentText};
            break;
        }
        // Overwritten on each failure, so after three failures the tooltip holds the last error.
        outcome.tooltip = mail.lastError();
        if (mail.timedOut()) {
            outcome.unanswered = true;
            break;
        }
    }
    return outcome;
}

AlarmOutcome send(const AlarmRequest &request, bool withReport)
{
    platform::mail::SmtpMail mail;
    QString error;
    if (!setAccount(mail, error))
        return {false, error};
    mail.addRecipients(recipientList(request.addresses));
    if (withReport) {
        mail.setSubject(emailSubject());
        mail.setBody(emailBody(request.customerName, request.storedPdfPath));
        // The attachment is opened from the report's path on this system, while the body shows the
        // path as the location stores it.
        mail.addAttachment(platform::fs::Paths::fromWindows(request.pdfPath));
    } else {
        mail.setBody(shortText());
    }
    // Set once, before the attempts, so that each retry carries the same id.
    mail.setMessageId(request.messageId);
    return sendWithAttempts(mail);
}

} // namespace

std::optional<double> alarmLevel(const QString &text)
{
    // Takes a sign, digits and a decimal point but no exponent: "0.5 in/s" gives 0.5, ".5" gives
    // 0.5 and "1e3" gives 1.
    static const QRegularExpression leadingNumber(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    if (text.trimmed().compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QRegularExpressionMatch m = leadingNumber.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The match includes leading blanks, hence the trim before the conversion.
    return m.captured(0).trimmed().toDouble();
}

QString alarmKind(const QString &notifications)
{
    return notifications.right(1).toUpper();
}

AlarmLevels alarmLevelsOf(const File_Location &location, const QStringList &addresses)
{
    // NotifyCAL defaults to on; a value that Val reads as 0, a word included, turns it off.
    return {location.Notifications, location.NotifPPV, location.NotifAir,
            vb::Val(startupSetting(QStringLiteral("NotifyCAL"), QStringLiteral("1"))) != 0,
            addresses};
}

bool alarmDecided(const AlarmLevels &levels)
{
    const BackgroundEvent &e = Event_Record;
    const QString kind = alarmKind(levels.notifications);
    if (kind != QLatin1String("S") && kind != QLatin1String("E"))
        return false;
    if (!levels.notifyCal && e.Event_Type == QLatin1String("0D"))
        return false;
    // One address with text in it is enough. An empty list also ends here, because none_of is true
    // for an empty range.
    if (std::none_of(levels.addresses.begin(), levels.addresses.end(),
                     [](const QString &a) { return !a.isEmpty(); }))
        return false;
    const std::optional<double> ppv = alarmLevel(levels.notifPPV);
    const std::optional<double> air = alarmLevel(levels.notifAir);
    // Levels are in the displayed unit, so the peak is converted first: 0.2 in/s at a factor of
    // 25.4 is 5.08 and reaches a level of 5. A missing level can't trigger, but a level of 0 is a
    // real one and is reached even by a peak of 0.
    return (ppv && *ppv <= e.Peak_Max * Vel_Factor) || (air && *air <= vb::Val(e.Air_dB.toText()));
}

QString shortText()
{
    return shortTextLines().join(CrLf);
}

QString emailSubject()
{
    return QStringLiteral("Event Notification: ") + Event_Record.Event_Date +
           QStringLiteral(" @ ") + Event_Record.Event_Time;
}

QString emailBody(const QString &customerName, const QString &pdfPath)
{
    const BackgroundEvent &e = Event_Record;
    // The empty string in the list becomes a blank line between the heading and the measurements.
    QStringList lines = {QStringLiteral("Graph: ") + e.Serial_Text,
                         QStringLiteral("To: ") + customerName,
                         QStringLiteral("Occurred at: ") + e.Event_Date + QLatin1Char(' ') +
                             e.Event_Time,
                         QString(),
                         QStringLiteral("Event Number: ") + e.Event_Number.toText(),
                         peakLine(QStringLiteral("Radial: "), e.Peak_R, e.Freq_R),
                         peakLine(QStringLiteral("Transverse: "), e.Peak_T, e.Freq_T),
                         peakLine(QStringLiteral("Vertical: "), e.Peak_V, e.Freq_V)};
    if (printVectorSum())
        lines << QStringLiteral("Vector Sum: ") + velocity(e.Vector_Sum) + unitText();
    // The seismic trigger is stored in the peaks' unit and so takes the same factor: 0.05 in/s
    // shows as 1.27 mm/s.
    lines << airLine(QStringLiteral("Air: "))
          << QStringLiteral("Sample Rate: ") + plain(e.Sample_Rate)
          << QStringLiteral("Duration: ") + plain(recordDurationOf(e)) + QLatin1Char('s')
          << QStringLiteral("Air Trigger: ") + e.Air_Trigger.toText() + QStringLiteral(" dB")
          << QStringLiteral("Seismic Trigger: ") + plain(e.Seismic_Trigger * Vel_Factor) +
                 unitText()
          << QStringLiteral("Battery: ") + plain(e.Battery_Level) + QStringLiteral(" volts")
          << QString() << QStringLiteral("Attached: ") + pdfPath;
    // Unlike shortText, the body also ends its last line with CR LF.
    return lines.join(CrLf) + CrLf;
}

AlarmOutcome SMTP_Server_EA(const AlarmRequest &request, ServiceView &view)
{
    // Other kinds return before the view or the report file is touched.
    if (request.kind != QLatin1String("S") && request.kind != QLatin1String("E"))
        return {true, {}};
    const AlarmOutcome outcome = send(request, request.kind == QLatin1String("E"));
    // This covers both kinds and also an account that could not be decoded, where no attempt was
    // made. A caller must not count on the report file after a failed outcome.
    if (!outcome.sent)
        QFile::remove(platform::fs::Paths::fromWindows(request.pdfPath));
    view.showAlarmOutcome(outcome.sent, outcome.tooltip);
    return outcome;
}

bool isStoppedSmsWrite(const QString &name)
{
    // The name must end in ".part" and digits, so a finished SMSFILE.TXT can't match and is not
    // removed by the clean-up.
    static const QRegularExpression stopped(QStringLiteral("^SMSFILE.*\\.TXT\\.part\\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return stopped.match(name).hasMatch();
}

namespace {

// The caller's SMS sender takes only "*.TXT"; a stopped write's leftover is ours and
// is removed.
void removeStoppedSmsWrites(const QString &folder)
{
    // entryList returns a complete list before the loop starts, so removing files does not disturb
    // the walk.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (isStoppedSmsWrite(name))
            QFile::remove(platform::fs::Paths::join(folder, name));
}

} // namespace

QString freeSmsFileName(const QString &smsPath)
{
    if (smsPath.trimmed().isEmpty())
        return {};
    // The folder found without regard to letter case; a missing folder gets no file.
    const QString folder = platform::fs::Paths::resolveFolder(smsPath, /*create=*/false);
    if (folder.isEmpty())
        return {};
    removeStoppedSmsWrites(folder);
    QString name = platform::fs::Paths::join(folder, QStringLiteral("SMSFILE.TXT"));
    // The name is free only at this moment. If another writer takes it first, writeSmsFileAt
    // returns false and does not overwrite that file.
    MWFunctions::Unique_File_Name(name);
    return name;
}

namespace {

QByteArray smsFileBytes()
{
    // Writing and checking share these bytes, so smsFileHolds can compare exactly, down to the
    // final CR LF.
    return (shortTextLines().join(CrLf) + CrLf).toUtf8();
}

} // namespace

bool writeSmsFileAt(const QString &name)
{
    return platform::fs::writeFileNew(name, smsFileBytes());
}

bool smsFileHolds(const QString &name)
{
    QFile file(name);
    // Opened without text mode, so no platform turns CR LF into LF before the comparison. A file
    // that can't be opened counts as not holding the text.
    return file.open(QIODevice::ReadOnly) && file.readAll() == smsFileBytes();
}

} // namespace marrowby
