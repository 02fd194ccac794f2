// KRPUpdater: the roads into the instrument's upload mode.

#include "quillon/instrument/KRPUpdater.h"

#include "quillon/link/KRPComms.h"
#include "quillon/link/KRPDialog.h"

#include "common/LinkBuffers.h"
#include "platform/clock/Clock.h"

using common::Abort_Flag;

namespace {

// The request for the upload mode and the answer that grants it.
constexpr auto UploadModeRequest = "\r\nDAI00000";
constexpr auto UploadModeReady = "file...";
// How long each request waits for the answer before it is sent again.
constexpr double UploadModeRepeatSeconds = 1;

bool aborted()
{
    return Abort_Flag == QLatin1String("Yes");
}

} // namespace

// The switched-off roads come with the transfer: until then the option
// starts nothing.
void KRPUpdater::BeginVX300() {}
void KRPUpdater::BeginVX400() {}

void KRPUpdater::InstructULVX300()
{
    vxlink::Dialogue dialogue(*this);
    // The Abort button unloads the link window and its port with it.
    const QPointer<serial::CommPort> port = Forms::KRPDialog().VXInstrument;
    const auto carrier = [port] { return port && port->portOpen() && port->cdHolding(); };
    QString answer;
    const auto ready = [&] {
        if (carrier()) answer += vxlink::textOf(port->input());
        return answer.contains(QLatin1String(UploadModeReady)) || aborted() || !carrier();
    };
    while (carrier() && !aborted() && !answer.contains(QLatin1String(UploadModeReady))) {
        port->output(QByteArray(UploadModeRequest));
        platform::clock::waitUntil(UploadModeRepeatSeconds, ready, [] { vb::DoEvents(); });
    }
    if (answer.contains(QLatin1String(UploadModeReady)) && !aborted()) {
        // The instrument waits for the firmware file; sending it is the
        // upload's own work, which comes with the updater itself.
        return;
    }
    // A lost carrier is reported by the link window before the port goes.
    if (!aborted()) vb::DoEvents();
    if (port && port->portOpen()) port->setPortOpen(false);
    if (isLoaded() && !isUnloadPending()) Display_Functions(QStringLiteral("FirmConf"));
}
