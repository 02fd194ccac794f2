/*
 * Carries the traffic between the windows and the instrument through the one port the link window
 * owns. A command goes out over a line built by dialogLine, which ties port, window events and
 * status text together, while dialling replies are polled by collectFromLinkPort. The waits run
 * window events, so the link window can unload in the middle of one; the callbacks and the polling
 * loop therefore look the port up anew. Abort_Flag is the shared signal that stops the polling.
 */
#include "quillon/comms/KRPComms.h"

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/WorkbenchLine.h"
#include "texts/Texts.h"

#include "common/DownloadLog.h"
#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Convert.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

namespace comms {

using texts::LoadResString;

QByteArray bytesOf(const QString &text)
{
    // Latin-1 maps characters 0 to 255 one to one onto bytes, so binary replies survive being kept
    // in a QString.
    return text.toLatin1();
}

QString textOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

Dialogue::Dialogue(ui::Form &window)
    : BusyScope(window, [] { common::Abort_Flag = QStringLiteral("Yes"); })
{}

platform::clock::Pump dialoguePump()
{
    return ProgramLink::current().link().watched([] { ui::DoEvents(); });
}

void Wait_Seconds(double seconds)
{
    platform::clock::waitSeconds(seconds, [] { ui::DoEvents(); });
}

void dialogueWait(double seconds)
{
    platform::clock::waitSeconds(seconds, dialoguePump());
}

vxlink::Line dialogLine(const QString &replyMode)
{
    KRPDialog &dlg = Forms::KRPDialog();
    QPointer<KRPDialog> form(&dlg);
    // The status line shows the caller's text and one star per growth, up
    // to ten, and gets the text back when the collection ends.
    auto caption = std::make_shared<QString>();
    vxlink::Line line;
    bindWorkbenchState(line);
    line.port = [form]() -> serial::CommPort * {
        return form ? form->VXInstrument.data() : nullptr;
    };
    line.pump = [] { ui::DoEvents(); };
    // The three status callbacks share one caption: sending fills it, grew counts its stars
    // against it, sent puts it back. Being shared, it outlives this function along with the line.
    line.sending = [form, caption] {
        if (form && form->vxmessages)
            *caption = form->vxmessages->text();
    };
    line.grew = [form, caption] {
        if (!form || !form->vxmessages)
            return;
        form->setStatus(vx200::withProgressStar(form->vxmessages->text(), *caption));
    };
    line.sent = [form, caption] {
        if (form && form->vxmessages)
            form->vxmessages->setText(*caption);
    };
    line.silenceSeconds = vb::Val(common::Settings_Cache.CDelay);
    line.replyMode = replyMode;
    return line;
}

vxlink::Line dialogLine()
{
    WorkbenchLink &link = ProgramLink::current().link();
    return link.line(link.replyMode());
}

// command changes only if the port was open; after NotOpen the caller still holds what it passed
// in.
void Send_Graph_Command(QString &command, bool &done)
{
    const vxlink::Line line = dialogLine();
    line.sending();
    if (vxlink::sendAndCollect(line, command, done, false) != vxlink::Ended::NotOpen)
        command = vxlink::replyMnemonicRequest(command);
    line.sent();
}

bool collectFromLinkPort(QString &text, double seconds, const std::function<bool()> &done)
{
    bool held = false;
    platform::clock::waitUntil(
        seconds,
        [&] {
            // Read before done() is asked, so the test sees the newest bytes.
            if (serial::CommPort *port = openLinkPort())
                text += textOf(port->input());
            // Kept apart from the loop's end: an abort also ends the wait, but returns false
            // unless done() held in that same pass.
            held = done();
            return held || common::Abort_Flag == QLatin1String("Yes");
        },
        [] { ui::DoEvents(); });
    return held;
}

vxlink::DialOutcome awaitDialResult(QString &replies)
{
    const platform::clock::Stopwatch dialling;
    vxlink::DialOutcome outcome = vxlink::DialOutcome::Pending;
    collectFromLinkPort(replies, vxlink::DialLoopSeconds, [&] {
        outcome = vxlink::classifyDialReplies(replies, dialling.seconds());
        return outcome != vxlink::DialOutcome::Pending || !openLinkPort();
    });
    // The collection's own result is ignored, since a vanished port also makes it true. What
    // counts is outcome: still Pending after a lost port, an abort or the time bound, it becomes
    // Timeout.
    return outcome == vxlink::DialOutcome::Pending ? vxlink::DialOutcome::Timeout : outcome;
}

void Disconnect_Graph()
{
    KRPDialog &dlg = Forms::KRPDialog();
    serial::CommPort *port = dlg.VXInstrument;
    // The farewell needs the open port, and so does the hang-up; closing comes last.
    port->output(QByteArrayLiteral("\r\nMRS0000\r\n"));
    if (common::Settings_Cache.comType == QLatin1String("Modem"))
        hangUpModem();
    port->setPortOpen(false);
}

void releaseCall()
{
    KRPDialog &dlg = Forms::KRPDialog();
    const auto *book = ui::formIfLoaded<KRPAddressBook>();
    if (dlg.VXInstrument && dlg.VXInstrument->portOpen() && !(book && book->Visible())) {
        // Disconnected before the unload: Form_Unload hangs up only a modem call still up, so a
        // serial instrument would get no farewell there, and a modem is not hung up twice.
        Disconnect_Graph();
        dlg.Unload();
    } else {
        // Also reached when the port is already closed, not only when the address book holds the
        // call.
        dlg.Lock_VX300();
        dlg.Hide();
    }
}

void hangUpModem()
{
    serial::CommPort *port = Forms::KRPDialog().VXInstrument;
    // The escape counts only after a full second of silence (the guard time).
    port->output(QByteArrayLiteral("\r\n"));
    platform::clock::waitSeconds(1);
    port->output(QByteArrayLiteral("+++"));
    platform::clock::waitSeconds(3);
    port->output(QByteArrayLiteral("\r\nATH\r\n"));
}

bool Test_Comm_Port(int n)
{
    serial::CommPort *port = Forms::KRPDialog().VXInstrument;
    // An open port is left alone, so a scan during a call reports false for every number.
    if (port->portOpen())
        return false;
    if (!port->setCommPort(n) || !port->setPortOpen(true))
        return false;
    return port->setPortOpen(false);
}

void Find_Comm_Ports(std::array<bool, 256> &ports)
{
    ports[0] = false;
    for (int n = 1; n <= 255; ++n)
        ports[n] = Test_Comm_Port(n);
}

void Show_Download_Log(QString &result)
{
    const std::optional<QStringList> lines = common::readDownloadLog();
    if (!lines) {
        result = QStringLiteral("N");
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    // "Please download again." heads the log only when an event did not come
    // in: a log of successes alone is no call to repeat.
    const bool allDownloaded =
        !lines->isEmpty() && std::all_of(lines->begin(), lines->end(), common::isDownloadSuccess);
    // An empty log counts as not downloaded, because all_of alone would be true for it.
    QString text = allDownloaded ? QString() : LoadResString(1452) + crlf + crlf;
    text += LoadResString(1229) + crlf + crlf;
    for (const QString &line : *lines)
        for (const QString &field : line.split(QLatin1Char(',')))
            text += field.trimmed() + crlf;
    text += crlf + LoadResString(1230);
    platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly, LoadResString(1378));
    Wait_Seconds(2);
    result = QStringLiteral("Y");
}

} // namespace comms
