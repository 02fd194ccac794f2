#pragma once
// The sweep's state file MarrowbyState.db (SQLite, owner-only, in the program folder):
// what the PDF reports alone cannot tell after a stop. Per location and instrument event
// (serial, event number, event date and time): the report it belongs to, whether an
// alarm was decided, the alarm's state (pending, sending, sent) with its Message-ID, and
// its text-message file; per report, the event file it was made from; the event files
// that can get no report; and whether the last sweep finished. A file of an earlier
// version gains the tables it lacks as it opens. Every change is committed before the caller goes
// on. A state file that cannot be opened leaves every answer at "nothing known" (the sweep then
// works as the reports alone say).

#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace marrowby {

// One event as the instrument knows it.
struct EventKey {
    QString location; // the resolved location folder
    QString serial;
    int number = 0;
    QString when; // event date and time
};

enum class AlarmState { None = 0, Pending = 1, Sending = 2, Sent = 3 };

struct EventState {
    bool known = false;
    QString report;     // the report's name, upper-cased ("12.PDF")
    bool alarm = false; // an alarm was decided
    AlarmState state = AlarmState::None;
    int generation = 0; // raised when a report deleted by hand makes the event new again
    QString smsFile;    // the text-message file written for the alarm, "" none
    bool smsWritten = false;
};

// The event file a report was made from: its size, modification time and the CRC-32 of
// its bytes.
struct ReportSource {
    qint64 size = 0;
    QDateTime modified;
    quint32 crc = 0;
};

// The Message-ID of an event's alarm: derived from the key and the generation alone.
QString alarmMessageId(const EventKey &key, int generation);

class SweepState {
public:
    // Program_Folder/MarrowbyState.db.
    static QString defaultPath();
    // Opens or creates the file; false (with error()) when it cannot be used.
    bool open(const QString &path = defaultPath());
    bool isOpen() const { return db_.isOpen(); }
    QString error() const { return error_; }

    EventState event(const EventKey &key);
    bool save(const EventKey &key, const EventState &state);
    // Whether the location has an alarm not yet sent whose report is reportName.
    bool hasUnsentAlarm(const QString &location, const QString &reportName);

    // What the location's report (its name upper-cased) was made from; nullopt when
    // nothing is recorded.
    std::optional<ReportSource> reportSource(const QString &location, const QString &report);
    bool saveReportSource(const QString &location, const QString &report,
                          const ReportSource &source);

    // An event file recorded as one that gets no report, by its name, size and time.
    bool isUnreportable(const QString &location, const QString &fileName, qint64 size,
                        const QDateTime &modified);
    bool markUnreportable(const QString &location, const QString &fileName, qint64 size,
                          const QDateTime &modified);

    // The reports put in place in a published location that no publishing run has
    // sent yet (its run failed, or the service stopped before it), upper-cased: the
    // next run sends them even when the server's copy has their size.
    bool markUnpublished(const QString &location, const QString &report);
    QStringList unpublished(const QString &location);
    // After a publishing run that sent everything.
    bool clearUnpublished();

    // Whether the last sweep finished; true for a new file.
    bool lastSweepFinished();
    bool setSweepFinished(bool finished);

private:
    platform::db::Database db_;
    QString error_;
};

} // namespace marrowby
