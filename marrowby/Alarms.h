#pragma once
// The alarm of a new event: the decision (the location's kind and levels against the
// event in memory), the short text and the e-mail made from the event in memory, the
// senders over the suite's SMTP mail (three attempts back to back) and the text-message
// file dropped into the caller's SMS folder.

#include "marrowby/LocationList.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace marrowby {

class ServiceView;

// A location's alarm level: the number its text starts with. "NONE" in any letter
// case, an empty text and a text without a leading number are no level.
std::optional<double> alarmLevel(const QString &text);

// The alarm kind: the last character of Notifications, upper-cased ("S" short text,
// "E" e-mail); "" for an empty field.
QString alarmKind(const QString &notifications);

// What the decision reads besides the event in memory.
struct AlarmLevels {
    QString notifications, notifPPV, notifAir;
    bool notifyCal = true; // setting NotifyCAL: false means no alarms for "0D" events
    QStringList addresses; // the customer's three addresses
};
AlarmLevels alarmLevelsOf(const File_Location &location, const QStringList &addresses);

// Whether the event in memory raises an alarm: the kind is "S" or "E", it is not a "0D"
// event with NotifyCAL off, an address is not empty, and Peak_Max x Vel_Factor reaches
// the PPV level or Air_dB the air level (less than or equal).
bool alarmDecided(const AlarmLevels &levels);

// The texts of the event in memory, velocities x Vel_Factor.
QString shortText(); // lines joined by CR LF, none after the last
QString emailSubject();
QString emailBody(const QString &customerName, const QString &pdfPath);

// One alarm as the sweep gives it.
struct AlarmRequest {
    QString kind;
    QStringList addresses; // as typed, empty ones included
    QString customerName;
    QString pdfPath;       // the report's file on this system
    QString storedPdfPath; // the report as the location stores it, shown in the e-mail
    QString messageId;     // the same for every send of one event's alarm
};

struct AlarmOutcome {
    bool sent = false;
    QString tooltip;         // "Email sent Successfully" or the last error text
    bool unanswered = false; // the server did not answer in time: no further attempt was made
};

// Sends the alarm of the request's kind ("S" SendSMS_EA, "E" SendEmail_EA; any other
// kind sends nothing and counts as sent) with the stored account, shows the outcome on
// lblEmail (green, or red with the report deleted after three failed attempts, or
// after one the server did not answer in time) and gives it. Nothing of the logon reaches the
// outcome.
AlarmOutcome SMTP_Server_EA(const AlarmRequest &request, ServiceView &view);

// The text-message file: SMSPath & "SMSFILE.TXT" made free by Unique_File_Name (its
// folder found without regard to letter case), holding the short-text lines each ending
// CR LF. The free name, "" when SMSPath is empty or its folder is missing.
QString freeSmsFileName(const QString &smsPath);
// Whether a name in the SMS folder is the temporary of a text-message file whose write
// was stopped (the program killed inside writeFileNew): "SMSFILE(3).TXT.part0".
bool isStoppedSmsWrite(const QString &name);
// Writes the file at name; false when a file of that name exists or it cannot be written.
bool writeSmsFileAt(const QString &name);
// Whether the file at name holds the short text of the event in memory.
bool smsFileHolds(const QString &name);

inline const QString EmailSentText = QStringLiteral("Email sent Successfully");
inline constexpr int SendAttempts = 3;

} // namespace marrowby
