// The link window's telephone dial: "AT", "ATDT" and the number, then the
// modem's result, classified by ModemReplies. Every wait runs on the
// platform clock with the window events going on, so Abort and the port
// events act during the dial.
#include "quillon/link/KRPDialog.h"

#include "quillon/link/KRPComms.h"
#include "quillon/link/ModemReplies.h"

#include "common/LinkBuffers.h"
#include "common/Texts.h"
#include "platform/clock/Clock.h"

using common::Abort_Flag;

namespace {

constexpr double AfterAtSeconds = 3;       // the answer to "AT" is not examined
constexpr double AfterConnectSeconds = 3;  // the instrument's side settles

void failDial(KRPDialog& dlg, QString& result, const QString& text)
{
    result = text;
    if (dlg.VXInstrument && dlg.VXInstrument->portOpen()) dlg.VXInstrument->setPortOpen(false);
    Abort_Flag = QStringLiteral("Yes");
}

} // namespace

void KRPDialog::KRPDialVX300(const QString& phone, QString& result)
{
    Load();
    Abort_Flag = QStringLiteral("No");
    // A number that could end the dial and run further modem commands is
    // never sent; the address book refuses it before it gets here.
    if (!vxlink::isDialableNumber(phone)) {
        failDial(*this, result, common::LoadResString(1410));
        return;
    }
    if (!portIsOpen() && !openConfiguredPortSilently()) {
        failDial(*this, result, common::LoadResString(1303));
        return;
    }
    VXInstrument->setOutBufferCount(0);
    VXInstrument->output(QByteArrayLiteral("AT\r\n"));
    DelayTimer(AfterAtSeconds);
    // Abort meanwhile closed the port and ends the dial with no result of
    // its own; a port lost any other way is a port failure.
    if (Abort_Flag == QLatin1String("Yes")) return;
    if (!portIsOpen()) {
        failDial(*this, result, common::LoadResString(1303));
        return;
    }
    VXInstrument->output(vxlink::bytesOf(QStringLiteral("ATDT") + phone + QStringLiteral("\r\n")));

    Timer1->setEnabled(false);
    const double start = platform::clock::Timer();
    QString replies;
    bool connected = false;
    while (!connected && Abort_Flag == QLatin1String("No")
           && platform::clock::elapsedSince(start) <= vxlink::DialLoopSeconds) {
        vb::DoEvents();
        platform::clock::current().idle();
        if (Abort_Flag != QLatin1String("No") || !portIsOpen()) continue;
        replies += vxlink::textOf(VXInstrument->input());
        const vxlink::DialOutcome outcome = vxlink::classifyDialReplies(replies, platform::clock::elapsedSince(start));
        if (vxlink::isDialFailure(outcome)) {
            failDial(*this, result, vxlink::dialResultText(outcome));
        } else if (outcome == vxlink::DialOutcome::Connected) {
            connected = true;
            TimerReceive->setEnabled(true);
            DelayTimer(AfterConnectSeconds);
        }
    }
    // The loop ran out without a result (the port went meanwhile): a time-out,
    // never a connection.
    if (!connected && Abort_Flag == QLatin1String("No"))
        failDial(*this, result, vxlink::dialResultText(vxlink::DialOutcome::Timeout));
}
