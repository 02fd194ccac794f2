#pragma once
// "Create Summary" of both browsers.

#include <QString>
#include <QStringList>

#include <functional>

namespace browse {

// The summary window (PassVar "S") lists the events of `eventFiles` in
// order: each becomes Current_File and is read with Summary_Only "Yes" by
// `readSummary`, which says whether it could be read (one that cannot gets
// a block saying so). The company, location and notes boxes take the details of the
// first event that has any; the window is shown modeless. The listing is
// built in memory and put into the window once: a box appended to per event
// is slow with a thousand events.
void showEventSummary(const QStringList &eventFiles, const std::function<bool()> &readSummary);

} // namespace browse
