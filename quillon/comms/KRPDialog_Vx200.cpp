// The VX200 text dialogue of the link window: wake the instrument, read its
// directory, type a command with its echo checked and collect the answer up
// to the prompt. Every wait runs on the platform clock with the window
// events going on, so the link's reply deadline, Abort and the port events act.
#include "quillon/comms/KRPDialog.h"

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/WorkbenchLine.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/Exchange.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

namespace comms {
QString VX200_Listing;
QString VX200_Instrument_Name;
bool VX200_Directory_Found = false;

serial::CommPort *openLinkPort()
{
    auto *dlg = ui::formIfLoaded<KRPDialog>();
    serial::CommPort *port = dlg ? dlg->VXInstrument.data() : nullptr;
    return port && port->portOpen() ? port : nullptr;
}
} // namespace comms

using common::Abort_Flag;
using common::Command_Buffer;
using common::Receive_Buffer;
using texts::LoadResString;

namespace {

const QByteArray CR = QByteArrayLiteral("\r");
constexpr double TypingPause = 0.25; // between typed characters and wake-up keys
constexpr double CollectionPoll = 3; // seconds between looks at an answer
constexpr int Tries = 3;

bool isModemLink()
{
    return common::Settings_Cache.comType == QLatin1String("Modem");
}

void clearDirectory()
{
    comms::VX200_Listing.clear();
    comms::VX200_Instrument_Name.clear();
    comms::Instrument_Event_Count = 0;
    comms::VX200_Directory_Found = false;
}

} // namespace

bool KRPDialog::portIsOpen() const
{
    return VXInstrument && VXInstrument->portOpen();
}

void KRPDialog::writeToPort(const QByteArray &bytes)
{
    if (portIsOpen())
        VXInstrument->output(bytes);
}

void KRPDialog::holdReplyDeadline()
{
    // Arming a running deadline again does not restart its count: only
    // received data does, by stopping it first.
    if (VXInstrument.data())
        link_.holdReplyDeadline(vb::Val(common::Settings_Cache.TDelay));
}

bool KRPDialog::openConfiguredPortSilently()
{
    Load();
    const auto &s = common::Settings_Cache;
    return VXInstrument->setCommPort(int(vb::Val(s.comPort))) &&
           VXInstrument->setSettings(s.comSpeed + QStringLiteral(",N,8,1")) &&
           VXInstrument->setPortOpen(true);
}

bool KRPDialog::OpenConfiguredPort()
{
    const bool ok = openConfiguredPortSilently();
    if (!ok) {
        ++linkEndNotices_;
        platform::dialogs::MsgBox(LoadResString(1303), platform::dialogs::vbOKOnly,
                                  LoadResString(1254));
    }
    return ok;
}

void KRPDialog::KRPGetVX200Summary()
{
    Load();
    Abort_Flag = QStringLiteral("No");
    comms::Summary_Retry = false;
    common::clearVx200Exchange();
    clearDirectory();
    Abort->hide();
    if (common::Settings_Cache.comType == QLatin1String("Serial")) {
        Show();
        setStatus(LoadResString(1227) + QLatin1Char(' ') + common::Settings_Cache.comPort +
                  QStringLiteral(" - ") + LoadResString(1261) + QStringLiteral(" ....."));
    }
    Abort->show();
    if (!portIsOpen() && !OpenConfiguredPort()) {
        Abort_Flag = QStringLiteral("Yes");
        return;
    }
    VXInstrument->setInBufferCount(0);
    wakeVx200();
    const QString reading = LoadResString(1411) + QStringLiteral(".....");
    setStatus(reading);
    setRunLine(reading); // the dialogue's attempts follow it
    listVx200Directory();
    setRunLine(QString());
}

void KRPDialog::listVx200Directory()
{
    Command_Buffer = QStringLiteral("DIR");
    InstructVX200();
    if (vx200::asksForFrenchCommand(Receive_Buffer)) {
        Command_Buffer = QStringLiteral("REP");
        InstructVX200();
    }
    if (!portIsOpen())
        return;
    comms::dialogueWait(CollectionPoll);
    const vx200::Directory d = vx200::parseDirectory(Receive_Buffer);
    if (!d.name.isEmpty())
        comms::VX200_Instrument_Name = d.name;
    if (!d.found) {
        comms::Summary_Retry = true;
        return;
    }
    comms::Instrument_Event_Count = d.count;
    comms::VX200_Listing = d.listing;
    comms::VX200_Directory_Found = true;
}

void KRPDialog::wakeVx200()
{
    if (!portIsOpen())
        return;
    writeToPort(CR);
    comms::dialogueWait(TypingPause);
    QByteArray answer;
    holdReplyDeadline();
    // A silent instrument: the reply deadline closes the port after TDelay.
    while (!comms::abortRequested() && portIsOpen() && answer.size() <= 5) {
        writeToPort(QByteArrayLiteral("\x03"));
        comms::dialogueWait(TypingPause);
        writeToPort(CR);
        comms::dialogueWait(TypingPause);
        if (portIsOpen())
            answer += VXInstrument->input();
    }
    link_.stopReplyDeadline();
}

void KRPDialog::InstructVX200()
{
    common::clearVx200Exchange();
    Abort_Flag = QStringLiteral("No");
    const QString command = Command_Buffer;
    const double echoWait = isModemLink() ? 3 : 1;
    bool echoed = false;
    // An abort (a closing window) ends the typing at once: nothing more goes out.
    for (int attempt = 1; attempt <= Tries && !echoed && !comms::abortRequested(); ++attempt) {
        const QString attempts =
            LoadResString(1460) + QStringLiteral(" #") + QString::number(attempt);
        if (portIsOpen()) {
            writeToPort(QByteArrayLiteral("\n\r"));
            comms::dialogueWait(echoWait);
            if (portIsOpen())
                VXInstrument->setInBufferCount(0);
            setStatus(LoadResString(1476) + QLatin1Char(' ') + attempts);
        }
        if (!portIsOpen())
            break;
        const QString echo = typeVx200Command(echoWait);
        echoed = portIsOpen() && !comms::abortRequested() && echo == command;
        if (echoed) {
            QString caption = LoadResString(1477) + QLatin1Char(' ');
            if (command.startsWith(QLatin1String("OUTD")))
                caption += command.mid(5) + QStringLiteral(" ..... ");
            setStatus(caption + attempts);
            collectVx200Answer();
        } else if (echo.isEmpty()) {
            break; // no echo at all: the instrument does not listen
        }
    }
    // Typed three times without its echo, or never echoed at all.
    if (!echoed)
        Abort_Flag = QStringLiteral("Yes");
}

QString KRPDialog::typeVx200Command(double echoWait)
{
    const QString command = Command_Buffer;
    QString echo;
    for (int typed = 1; typed <= command.size() && portIsOpen() && !comms::abortRequested();
         ++typed) {
        writeToPort(comms::bytesOf(command.mid(typed - 1, 1)));
        platform::clock::waitUntil(
            echoWait, [this] { return !portIsOpen() || VXInstrument->inBufferCount() > 0; },
            comms::dialoguePump());
        if (portIsOpen())
            echo += comms::textOf(VXInstrument->input());
        if (!vx200::echoMatches(echo, command, typed))
            break;
        comms::dialogueWait(TypingPause);
    }
    return echo;
}

void KRPDialog::collectVx200Answer()
{
    const QString caption = vxmessages ? vxmessages->text() : QString();
    VXInstrument->setInBufferCount(0);
    common::clearVx200Exchange();
    writeToPort(CR);
    const QLatin1String prompt(vx200::Prompt);
    qsizetype searchFrom = 0; // the prompt is looked for in what came since the last look
    const bool carrierAtStart = VXInstrument->cdHolding();
    while (!comms::abortRequested()) {
        holdReplyDeadline();
        if (!portIsOpen())
            break;
        if (VXInstrument->inBufferCount() > 0) {
            if (vxmessages)
                setStatus(vx200::withProgressStar(vxmessages->text(), caption));
            link_.stopReplyDeadline();
            Receive_Buffer += comms::textOf(VXInstrument->input());
        }
        // A line that held the carrier and lost it sends nothing more.
        if (vx200::lineState(true, carrierAtStart, VXInstrument->cdHolding()) ==
            vx200::LineState::Lost)
            break;
        const bool complete = Receive_Buffer.indexOf(prompt, searchFrom) >= 0;
        searchFrom = std::max<qsizetype>(0, Receive_Buffer.size() - (prompt.size() - 1));
        comms::dialogueWait(CollectionPoll);
        comms::dialoguePump()();
        if (complete)
            break;
    }
    link_.stopReplyDeadline();
}

bool KRPDialog::ReadVX200Directory()
{
    const int noticesBefore = linkEndNotices();
    comms::Summary_Retry = true;
    for (int attempt = 0; attempt < Tries && comms::Summary_Retry; ++attempt)
        KRPGetVX200Summary();
    if (comms::VX200_Directory_Found)
        return true;
    if (linkEndNotices() == noticesBefore)
        platform::dialogs::MsgBox(LoadResString(1418) + QLatin1Char(' ') + LoadResString(1211),
                                  platform::dialogs::vbOKOnly, LoadResString(1212));
    return false;
}
