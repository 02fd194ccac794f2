/*
 * Turns the rows of the call database into the schedule's call list and due list, and reports
 * database trouble as log lines. BuildCallArray empties the list, refills it from the rows read
 * and hands SetCallTimes a saver that writes changed times back by serial. loadServedRecord works
 * apart from that list: it fills s.served, the record the caller's steps read.
 */
#include "dunmere/CallList.h"

#include "platform/fs/Paths.h"

namespace dunmere {
namespace {

const QString Disabled = QStringLiteral("<Disabled>");

void Log_AutoReceive_Start(CallerLog &log)
{
    log.log(QStringLiteral("STARTED Auto-Receive: ") + dateAtTime());
}

void makeMissingFolder(const QString &folder)
{
    // An empty answer from resolveFolder counts as a missing folder.
    if (platform::fs::Paths::resolveFolder(folder, false).isEmpty())
        MakeNewUserFolder(folder + QLatin1Char('\\'));
}

} // namespace

QString databaseErrorLine(const QString &reason)
{
    return QStringLiteral("Call database error: ") + reason + QStringLiteral(" @ ") + timeNow();
}

SaveCallTime databaseSaver(CallerLog &log)
{
    // The saver holds log by reference, so log must outlive each copy of it.
    return [&log](const CallRecord &r) {
        const calldb::WriteResult w = calldb::saveCallTime(r.GraphSerial, r.CallDate, r.CallHour);
        if (w.write == calldb::Write::NoRow)
            log.log(databaseErrorLine(QStringLiteral("no record ") + r.GraphSerial));
        else if (w.write == calldb::Write::Failed)
            log.log(databaseErrorLine(w.error));
    };
}

void updateAndLogCallList(Schedule &s, UpdateMode mode, const QDateTime &now)
{
    UpdateCallList(s, mode, now);
    writeCallListBlock(s.due);
}

BuildOutcome BuildCallArray(Schedule &s, CallerLog &log, const QDateTime &now)
{
    BuildOutcome out;
    const calldb::CallRows rows = calldb::readCallRecords();
    s.calls.clear();
    out.loaded = rows.result.ok;
    if (!rows.result.ok)
        log.log(databaseErrorLine(rows.result.error));
    for (const CallRecord &r : rows.rows) {
        makeMissingFolder(r.GraphFolder);
        if (r.CallFRQ != Disabled)
            s.calls.push_back(r);
    }
    // A failed read ends here too, so its error line is followed by the "Inbound Only" line.
    if (s.calls.empty()) {
        s.due.clear();
        log.log(QStringLiteral("Inbound Only - No AutoCalls configured. ") + timeNow());
        s.callsConfigured = false;
        Log_AutoReceive_Start(log);
        return out;
    }
    s.callsConfigured = true;
    const SaveCallTime save = databaseSaver(log);
    // The order matters: the times are set before the sort, and UpdateCallList fills s.due, from
    // which timerCallWanted is read.
    SetCallTimes(s, now, save);
    SortCallArray(s);
    updateAndLogCallList(s, UpdateMode::Start, now);
    out.timerCallWanted = !s.due.isEmpty();
    Log_AutoReceive_Start(log);
    log.log(QStringLiteral("STARTED Auto-Call: ") + dateAtTime());
    return out;
}

ServedLookup loadServedRecord(Schedule &s, CallerLog &log, QString &serial)
{
    const calldb::EntryLookup found = calldb::Create_Missing_Graph_Entry(serial);
    ServedLookup out{found.result.ok, found.created, found.currentSerial};
    // On an error s.served keeps the record it had before.
    if (!found.result.ok) {
        log.log(databaseErrorLine(found.result.error));
        return out;
    }
    s.served = found.record;
    if (found.created)
        log.log(QStringLiteral("Created missing DB entry for remote graph found - serial # ") +
                serial);
    return out;
}

} // namespace dunmere
