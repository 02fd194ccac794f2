// The link window's telephone dial: "AT", "ATDT" and the number, then the
// modem's result, classified by ModemReplies. Every wait runs on the
// platform clock with the window events going on, so Abort and the port
// events act during the dial.
#include "quillon/comms/KRPDialog.h"

#include "link/modem/ModemReplies.h"
#include "quillon/comms/KRPComms.h"

#include "common/LinkBuffers.h"
#include "texts/Texts.h"

using common::Abort_Flag;

namespace {

constexpr double AfterAtSeconds = 3; // the answer to "AT" is not examined

void failDial(KRPDialog &dlg, QString &result, const QString &text)
{
    result = text;
    if (dlg.VXInstrument && dlg.VXInstrument->portOpen())
        dlg.VXInstrument->setPortOpen(false);
    Abort_Flag = QStringLiteral("Yes");
}

} // namespace

void KRPDialog::KRPDialVX300(const QString &phone, QString &result)
{
    Load();
    Abort_Flag = QStringLiteral("No");
    // A number that could end the dial and run further modem commands is
    // never sent; the address book refuses it before it gets here.
    if (!vxlink::isDialableNumber(phone)) {
        failDial(*this, result, texts::LoadResString(1410));
        return;
    }
    if (!portIsOpen() && !openConfiguredPortSilently()) {
        failDial(*this, result, texts::LoadResString(1303));
        return;
    }
    VXInstrument->setOutBufferCount(0);
    VXInstrument->output(QByteArrayLiteral("AT\r\n"));
    DelayTimer(AfterAtSeconds);
    // Abort meanwhile closed the port and ends the dial with no result of
    // its own; a port lost any other way is a port failure.
    if (Abort_Flag == QLatin1String("Yes"))
        return;
    if (!portIsOpen()) {
        failDial(*this, result, texts::LoadResString(1303));
        return;
    }
    VXInstrument->output(comms::bytesOf(QStringLiteral("ATDT") + phone + QStringLiteral("\r\n")));

    link_.stopReplyDeadline();
    QString replies;
    const vxlink::DialOutcome outcome = comms::awaitDialResult(replies);
    if (Abort_Flag == QLatin1String("Yes"))
        return; // Abort closed the port
    if (outcome != vxlink::DialOutcome::Connected) {
        failDial(*this, result, vxlink::dialResultText(outcome));
        return;
    }
    TimerReceive->setEnabled(true);
    DelayTimer(AfterConnectSeconds);
}
