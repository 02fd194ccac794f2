#pragma once
// The workbench's state on the link line: its program-wide link buffers
// (common/LinkBuffers.h) bound to a vxlink::Line, so every window's
// exchange reads and writes the buffers the other windows look at.

#include "link/Exchange.h"

namespace comms {

// The user asked to stop: common::Abort_Flag is "Yes".
bool abortRequested();

// Binds the reply to common::Receive_Buffer, the request as its reply names
// it to common::Command_Buffer, the abort test to common::Abort_Flag, and
// the event-complete action to the event converter (common::Process_Raw_Reply,
// with the event number of the conversion checked against the request's).
void bindWorkbenchState(vxlink::Line &line);

} // namespace comms
