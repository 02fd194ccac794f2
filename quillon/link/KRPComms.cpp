/*
 * Runs command and reply exchanges over the link window's one port, hangs up, probes port numbers
 * and shows the download log. Send_Graph_Command is the centre: it writes the command, gathers the
 * reply in the shared Receive_Buffer and stops on length, completion, silence or a lost carrier.
 * Window events run during its wait, so the window and its port can go away meanwhile.
 */
#include "quillon/link/KRPComms.h"

#include "quillon/link/KRPDialog.h"
#include "quillon/link/VxFrames.h"
#include "common/Texts.h"

#include "common/DownloadLog.h"
#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Convert.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace vxlink {

using common::Receive_Buffer;
using platform::clock::current;
using common::LoadResString;

namespace {

constexpr double PollSeconds = 0.5;
constexpr double MonitorStartFirstByteSeconds = 30;
// Stands for a length not yet known: so large that the size test cannot end the wait.
constexpr long long NoLength = 999999999999999LL;

} // namespace

// Latin-1 maps codes 0 to 255 one to one onto bytes, so binary replies survive the trip through
// QString and back with textOf.
QByteArray bytesOf(const QString& text)
{
    return text.toLatin1();
}

QString textOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

void Wait_Seconds(double seconds)
{
    platform::clock::waitSeconds(seconds, [] { vb::DoEvents(); });
}

void Send_Graph_Command(QString& command, bool& done)
{
    KRPDialog& dlg = Forms::KRPDialog();
    serial::CommPort* port = dlg.VXInstrument;
    const QString caption = dlg.vxmessages->text();
    const QString m3 = command.left(3);
    long long expected = NoLength;
    bool lengthSet = false;
    // Four characters are awaited beyond the length taken from the header; for "UNL" the 14 are
    // the whole reply.
    int addend = 4;
    if (m3 == QLatin1String("UNL")) {
        expected = 14;
        lengthSet = true;
        addend = 0;
    }
    // Marks the length as settled while expected stays NoLength, so the header is not consulted
    // and Process_Raw_Reply ends the wait through done.
    if (m3 == QLatin1String("DEM")) lengthSet = true;

    if (port && port->portOpen()) {
        // Both buffers are emptied before sending, so that leftovers of an earlier reply are not
        // counted as part of this one.
        port->setInBufferCount(0);
        Receive_Buffer.clear();
        if (port->cdHolding()) port->output(bytesOf(command + QLatin1Char('\r')));
        // The header of a "DQM" reply is looked up under "DQS". The caller's own string changes
        // too, since command is a reference.
        if (m3 == QLatin1String("DQM")) command.replace(0, 3, QStringLiteral("DQS"));
        const QString mnemonic = command.left(3);
        const double silence = vb::Val(common::Settings_Cache.CDelay);
        // The silence clock, on the steady counter so midnight does not matter.
        qint64 lastGrowth = current().steadyMs();
        qint64 allowMs = qint64(silence * 1000);
        // This command gets a longer silence before its first bytes; once the buffer grows, the
        // normal allowance returns.
        if (command.contains(QLatin1String("GMNx0000000018FF")))
            allowMs = qint64(MonitorStartFirstByteSeconds * 1000);
        while (port && port->cdHolding() && current().steadyMs() - lastGrowth <= allowMs && !done
               && Receive_Buffer.size() < expected + addend) {
            const qsizetype before = Receive_Buffer.size();
            vb::DoEvents();
            Wait_Seconds(PollSeconds);
            port = dlg.VXInstrument;  // the Abort button unloads the window and its port
            if (!port) break;
            if (port->cdHolding()) Receive_Buffer += textOf(port->input());
            if (Receive_Buffer.size() <= before) continue;
            lastGrowth = current().steadyMs();
            allowMs = qint64(silence * 1000);
            QString label = dlg.vxmessages->text();
            // The row of stars starts over after ten: the caption comes back and gets one star.
            if (label.endsWith(QLatin1String("**********"))) label = caption;
            dlg.setStatus(label + QLatin1Char('*'));
            if (m3 == QLatin1String("DEM")) {
                const qsizetype p = demReplyStart(Receive_Buffer);
                // The position passed on is one higher than the index, so a reply starting at 0 is
                // handed over as 1.
                if (p >= 0) common::Process_Raw_Reply(done, p + 1);
            }
            // A negative length leaves the question open, and the header is read again after the
            // next growth.
            if (!lengthSet && Receive_Buffer.size() >= 30) {
                const long long n = replyLengthFromHeader(Receive_Buffer, mnemonic);
                if (n >= 0) {
                    expected = n;
                    lengthSet = true;
                }
            }
        }
    }
    if (dlg.vxmessages) dlg.vxmessages->setText(caption);
}

void Disconnect_Graph()
{
    KRPDialog& dlg = Forms::KRPDialog();
    serial::CommPort* port = dlg.VXInstrument;
    port->output(QByteArrayLiteral("\r\nMRS0000\r\n"));
    if (common::Settings_Cache.comType == QLatin1String("Modem")) {
        // Modems expect a quiet line around the "+++" escape, hence the waits before and after it;
        // "ATH" then hangs up.
        platform::clock::waitSeconds(1);
        port->output(QByteArrayLiteral("\r\n+++"));
        platform::clock::waitSeconds(3);
        port->output(QByteArrayLiteral("\r\nATH\r\n"));
    }
    port->setPortOpen(false);
}

// A port counts as present when it can be opened and closed again. A port already open is left
// alone and gives false.
bool Test_Comm_Port(int n)
{
    serial::CommPort* port = Forms::KRPDialog().VXInstrument;
    if (port->portOpen()) return false;
    if (!port->setCommPort(n) || !port->setPortOpen(true)) return false;
    return port->setPortOpen(false);
}

void Find_Comm_Ports(std::array<bool, 256>& ports)
{
    ports[0] = false;
    for (int n = 1; n <= 255; ++n) ports[n] = Test_Comm_Port(n);
}

void Show_Download_Log(QString& result)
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
    // An empty log keeps the heading: all_of alone would be true for it, hence the isEmpty test
    // above.
    QString text = allDownloaded ? QString() : LoadResString(1452) + crlf + crlf;
    text += LoadResString(1229) + crlf + crlf;
    // Each comma-separated field gets a line of its own, so "a, b" is shown as two lines.
    for (const QString& line : *lines)
        for (const QString& field : line.split(QLatin1Char(',')))
            text += field.trimmed() + crlf;
    text += crlf + LoadResString(1230);
    ui::MsgBox(text, ui::vbOKOnly, LoadResString(1378));
    Wait_Seconds(2);
    result = QStringLiteral("Y");
}

} // namespace vxlink
