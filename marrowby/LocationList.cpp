/*
 * Loads the call database's rows into File_Locations, the list that other parts such as the
 * leftover cleaning walk. A new list is built and stripped of repeated folders on the side, then
 * replaces the old one in one step, so a failed read leaves the old list in use.
 */
#include "marrowby/LocationList.h"

#include "marrowby/Globals.h"
#include "marrowby/ServiceLog.h"

#include "common/calldb/CallDb.h"
#include "platform/fs/Paths.h"

#include <QSet>

namespace marrowby {

std::vector<File_Location> File_Locations;

namespace {

File_Location locationOf(const calldb::CallRecord &r)
{
    // Values are matched by position, so this order must follow the members of File_Location.
    return {r.GraphSerial, r.GraphPhone, r.GraphFolder,   r.CallFRQ,   r.CallDate,  r.CallHour,
            r.UnlockCode,  r.CDelay,     r.TDelay,        r.ModemINIT, r.DialRetry, r.Firmware,
            r.EventDelay,  r.CustCode,   r.Notifications, r.NotifPPV,  r.NotifAir};
}

} // namespace

QString callDatabasePath()
{
    return platform::fs::Paths::join(platform::fs::Paths::fromWindows(DNPath),
                                     QStringLiteral("DUNMERE.mdb"));
}

bool Read_Autocall_Database()
{
    const calldb::CallRows read = calldb::readCallRecords(callDatabasePath());
    if (!read.result.ok) {
        serviceLog(QStringLiteral("Call database not read, location list kept"), read.result.error);
        return false;
    }
    std::vector<File_Location> locations;
    locations.reserve(read.rows.size());
    for (const calldb::CallRecord &row : read.rows)
        locations.push_back(locationOf(row));
    Remove_Duplicate_GraphFolders(locations);
    File_Locations = std::move(locations);
    return true;
}

void Remove_Duplicate_GraphFolders(std::vector<File_Location> &locations)
{
    QSet<QString> seen;
    // The first row of a folder stays: A, B, A becomes A, B. The set is captured by reference
    // because the algorithm may copy the predicate.
    std::erase_if(locations, [&seen](const File_Location &l) {
        if (seen.contains(l.GraphFolder))
            return true;
        seen.insert(l.GraphFolder);
        return false;
    });
}

} // namespace marrowby
