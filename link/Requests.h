#pragma once
// The requests of the link and download windows as exchanges: the request
// text, the replies accepted, the number of tries and the check.

#include "link/Exchange.h"

namespace vxlink {

// The unlock and lock: link/Unlock.h.
// Short (DQM, answered DQS) and full (DSM) summary: 3 tries each, CRC-checked hex.
Request quickSummaryRequest();
Request fullSummaryRequest();
// One event: 4 tries, complete when the event converter accepts it.
Request eventRequest(int eventNumber, const QString &replyMode);
// The log: 3 tries, the extended (VMLx05) or short form, CRC-checked hex; a
// reply under 60 characters is asked for again until the reply deadline aborts.
Request logRequest();
// The clock record: 3 tries; the record's own flag says whether its CRC counts.
Request clockRequest();
// Monitoring halt: up to 60 tries (the window's 30-second timer ends it
// sooner). Monitoring start: one try, whatever the abort flag says.
Request haltRequest();
Request startRequest();

} // namespace vxlink
