/*
 * Connects a Line to the program-wide buffers and abort flag. The Line gets pointers, not copies,
 * so it works on the same text as the rest of the program.
 */
#include "quillon/link/WorkbenchLine.h"

#include "link/VxFrames.h"

#include "common/Downloads.h"
#include "common/LinkBuffers.h"

namespace vxlink {

bool abortRequested()
{
    return common::Abort_Flag == QLatin1String("Yes");
}

namespace {

EventReply convertEventReply(const QString& request, qsizetype demPosition)
{
    bool done = false;
    common::Process_Raw_Reply(done, demPosition);
    if (!done) return EventReply::NotTaken;
    // A converted event whose number differs from the requested one is reported as OtherEvent,
    // apart from a reply that could not be converted.
    return common::convertedEventNumber() == demRequestEventNumber(request) ? EventReply::Taken
                                                                            : EventReply::OtherEvent;
}

} // namespace

void bindWorkbenchState(Line& line)
{
    line.reply = &common::Receive_Buffer;
    line.command = &common::Command_Buffer;
    line.aborted = [] { return abortRequested(); };
    line.eventComplete = convertEventReply;
}

} // namespace vxlink
