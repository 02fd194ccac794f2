#pragma once
// "Mail this event" of both browsers.

#include <QString>

namespace browse {

// Asks for notes (text 1139 and ":", titled 1096, at the screen's left edge)
// and hands the service message of `eventFile` (FileCommands.h) to the mail
// composer. No notes: "Abort" (1214 titled 1214) and nothing composed. No
// service address (nobody to send it to), or a composer that did not take
// the message: "Not accessible" (1312 titled 1263).
void mailEventToService(const QString &eventFile);

} // namespace browse
