/*
 * Connects a link line to the program-wide buffers, the abort flag and the event converter.
 */
#include "quillon/comms/WorkbenchLine.h"

#include "link/VxFrames.h"

#include "common/Downloads.h"
#include "common/LinkBuffers.h"

namespace comms {

bool abortRequested()
{
    return common::Abort_Flag == QLatin1String("Yes");
}

namespace {

// The event number is compared only after a finished conversion, so an incomplete reply counts as
// not taken rather than as another event.
vxlink::EventReply convertEventReply(const QString &request, qsizetype demPosition)
{
    bool done = false;
    common::Process_Raw_Reply(done, demPosition);
    if (!done)
        return vxlink::EventReply::NotTaken;
    return common::convertedEventNumber() == vxlink::demRequestEventNumber(request)
               ? vxlink::EventReply::Taken
               : vxlink::EventReply::OtherEvent;
}

} // namespace

void bindWorkbenchState(vxlink::Line &line)
{
    line.reply = &common::Receive_Buffer;
    line.command = &common::Command_Buffer;
    line.aborted = [] { return abortRequested(); };
    line.eventComplete = convertEventReply;
}

} // namespace comms
