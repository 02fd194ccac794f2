/*
 * Walks the listed rows, requests each wanted event over the link and has its reply converted into
 * a file, while the view supplies rows, marks and the abort state. The reply waits in the shared
 * common::Receive_Buffer, so request, trimming, length test and conversion must keep their order.
 */
#include "quillon/comms/DownloadRun.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "link/Exchange.h"
#include "link/ReplyHeaders.h"
#include "link/Requests.h"
#include "link/VxFrames.h"
#include "quillon/comms/WorkbenchLink.h"
#include "texts/Texts.h"

namespace comms {

namespace {

// A reply shorter than this from its header on holds no event.
constexpr int MinReplyChars = 35;

// The reply from its event header on, less its last character; a reply
// without the header stays as it is.
void keepFromEventHeader(const QString &replyMode)
{
    QString &buffer = common::Receive_Buffer;
    const QString header = QString::fromLatin1(
        replyMode == QLatin1String(".VXH") ? vxlink::DemReply.hex : vxlink::DemReply.binary);
    const qsizetype p = buffer.indexOf(header);
    // With 50 characters and the header at 10 this is mid(10, 39): positions 10 to 48 stay.
    if (p >= 0)
        buffer = buffer.mid(p, buffer.size() - p - 1);
}

int markedCount(const DownloadView &view)
{
    int marked = 0;
    for (int r = 1; r <= view.eventCount(); ++r)
        marked += view.marked(r);
    return marked;
}

} // namespace

DownloadTally downloadEvents(WorkbenchLink &link, DownloadView &view, bool all)
{
    const int n = view.eventCount();
    if (all)
        for (int r = 1; r <= n; ++r)
            if (!view.incomplete(r))
                view.mark(r);
    const int marked = markedCount(view);
    DownloadTally tally;
    int k = 0;
    for (int r = 1; r <= n && !view.aborted() && !view.listGone(); ++r) {
        if (!all && !view.marked(r))
            continue;
        view.showRow(r);
        const QString eventNo = view.eventNumber(r);
        ++k;
        // With rows 2 and 5 of 6 marked, a selected run passes 1 and 2, then 2 and 2; a whole run
        // passes the row number and 6.
        view.showProgress(vxlink::progressText(texts::LoadResString(1182), eventNo, all ? r : k,
                                               all ? n : marked));
        if (all && view.incomplete(r))
            continue;
        ++tally.requested;
        link.requestEvent(eventNo, view.replyMode());
        // Tested before the buffer is looked at, so whatever a stopped request left there is not
        // converted; the row keeps its mark.
        if (view.aborted()) {
            view.logSkipped(eventNo, texts::LoadResString(1214));
            ++tally.failed;
            break;
        }
        keepFromEventHeader(view.replyMode());
        if (common::Receive_Buffer.size() < MinReplyChars) {
            view.logSkipped(eventNo, QStringLiteral("No reply"));
            ++tally.failed;
            continue;
        }
        // A false result leaves the row marked and does not count in tally.failed.
        if (common::Process_Downloaded_Events(r, common::Instrument_Code, view.target(eventNo)))
            view.unmark(r);
    }
    return tally;
}

} // namespace comms
