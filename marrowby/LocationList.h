#pragma once
// The location list: which folders the service sweeps. Every row of the caller's table
// "Remote Tremlogs" is one location; a folder named by an earlier row is swept once,
// with the first row's fields. The list is read at start-up and at the start of each
// sweep, so the user's changes in the caller take effect at the next sweep.

#include <QString>

#include <vector>

namespace marrowby {

// One location: the 17 fields of its row, in table order. A Null field reads as the
// empty text; Firmware keeps a Null as a null text (isNull()).
struct File_Location {
    QString GraphSerial, GraphPhone, GraphFolder, CallFRQ, CallDate, CallHour, UnlockCode, CDelay,
        TDelay, ModemINIT, DialRetry, Firmware, EventDelay, CustCode, Notifications, NotifPPV,
        NotifAir;
};

// The program-wide list, in table order, without a fixed limit.
extern std::vector<File_Location> File_Locations;
// The number of locations in the list.
inline int Location_Count()
{
    return int(File_Locations.size());
}

// The caller's call database: DNPath/DUNMERE.mdb.
QString callDatabasePath();

// Reads every row of DNPath/DUNMERE.mdb into File_Locations, then drops repeated
// folders. A database that cannot be read keeps the list as it was and is logged;
// false then.
bool Read_Autocall_Database();

// Drops every location whose GraphFolder an earlier one has, compared exactly (letter
// case, blanks and a trailing "\" count), keeping the order.
void Remove_Duplicate_GraphFolders(std::vector<File_Location> &locations = File_Locations);

} // namespace marrowby
