// DNMain: start-up, the modem settings, the switch to and from the call record editor,
// the log buttons, the window's size and shutdown.
#include "dunmere/ui/DNMain.h"

#include "common/calldb/CallDb.h"
#include "dunmere/CallCycle.h"
#include "dunmere/CallerLog.h"
#include "dunmere/CallerSettings.h"
#include "dunmere/Schedule.h"
#include "dunmere/ui/DNMain_Parts.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/VbTimer.h"
#include "texts/Texts.h"
#include "vxfile/vexal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

using dunmere::dnmain::RestoredHeight;
using dunmere::dnmain::RestoredWidth;

// One opener serves the whole process, not one per window. It is created on first use and starts
// out as ShellOpen.
std::function<int(const QString &)> &documentOpener()
{
    static std::function<int(const QString &)> open = platform::shell::ShellOpen;
    return open;
}

QString versionText()
{
    const QStringList parts = QStringLiteral(DUNMERE_VERSION).split(QLatin1Char('.'));
    return QStringLiteral("v. %1.%2.%3 ").arg(parts.value(0), parts.value(1), parts.value(2));
}

} // namespace

// An empty function brings ShellOpen back, so cmdViewLog_Click is never left calling an empty one,
// which would throw.
void DNMain::setDocumentOpener(std::function<int(const QString &)> opener)
{
    documentOpener() = opener ? std::move(opener) : platform::shell::ShellOpen;
}

// The order matters: the database is checked before Data1 reads it, the settings are loaded before
// the modem is tested, and Timer2 starts after the modem result is known.
void DNMain::Form_Load()
{
    // Form_Unload leaves this set; without the reset, a window loaded again would ignore its focus
    // events.
    closing_ = false;
    // Every start begins with a fresh automated system.
    cycle_->state() = dunmere::CallerState{};
    cycle_->schedule = dunmere::Schedule{};
    Label2->setText(versionText());
    showSiteCode();
    Last_Reread_Time = platform::clock::Now();
    Show();

    Data1->setDatabaseName(calldb::databasePath());
    const calldb::Result db = calldb::Check_DB();
    if (!db.ok) {
        // The file is not replaced: the start ends with the engine's reason.
        platform::dialogs::MsgBox(db.error,
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbCritical,
                                  QStringLiteral("Dunmere"));
        // Posted through the event loop because exit() has no effect while no loop is running,
        // which may be so during the load. Returning here leaves the modem untested and Timer2
        // unstarted by this method.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    Data1->Refresh();

    startVx300LibraryLog();
    QDir().mkpath(dunmere::callerTmpFolder());
    Get_Registry_Settings();

    // Processing events between the show and the hide lets the frame's pending events run while it
    // is visible; otherwise the two calls would follow each other with nothing handled in between.
    Frame3->setVisible(true);
    QCoreApplication::processEvents();
    Frame3->setVisible(false);

    fillPortList();
    // The steps are optional functions; without Test_Modem the modem counts as not found, and
    // OffOn is told so.
    Modem_Found = activeSteps().Test_Modem ? activeSteps().Test_Modem() : false;
    if (activeSteps().OffOn)
        activeSteps().OffOn(Modem_Found);
    Timer2->setEnabled(true);
    GraphTimeSet->setText(dunmere::clockText(platform::clock::Now()));
}

// Gives each start an empty library log. The file is closed before it is removed, since Windows
// normally refuses to delete an open file, and then opened again under the same path.
void DNMain::startVx300LibraryLog()
{
    const QByteArray path = platform::fs::Paths::join(platform::fs::Paths::programFolder(),
                                                      QStringLiteral("VANTADLL.LOG"))
                                .toLocal8Bit();
    InitVexalDll(path.constData());
    vexal_CloseLogFile();
    QFile::remove(QString::fromLocal8Bit(path));
    vexal_OpenLogFile(path.constData());
}

void DNMain::fillPortList()
{
    // Ports 1 to 16 that open; the port is left closed.
    for (int n = 1; n <= 16; ++n) {
        // A port that is already open ends the search, as its number cannot be changed while it is
        // in use.
        if (VXInstrument->portOpen())
            break;
        if (VXInstrument->setCommPort(n) && VXInstrument->setPortOpen(true)) {
            VXInstrument->setPortOpen(false);
            AutoCOM->addItem(QString::number(n));
        }
    }
    // Qt selects the first item added to an empty combo box and shows its text, so the saved port
    // is put back after the loop. With 3 saved and port 1 the first to open, the box would
    // otherwise show 1. A saved port that did not open is shown too.
    AutoCOM->setEditText(dunmere::readLineSettings().port);
}

// Edit text is used instead of a list selection, so a saved value that is not in a list still
// shows.
void DNMain::Get_Registry_Settings()
{
    const dunmere::LineSettings s = dunmere::readLineSettings();
    AutoCOM->setEditText(s.port);
    AutoSpeed->setEditText(s.speed);
    RetryMin->setEditText(s.retryMin);
    ModemInInit->setText(s.modemInit);
    UseSerial->setChecked(dunmere::readUseSerial() != 0);
}

// Form_Unload calls this, so edits to these four values are kept at shutdown. UseSerial is not
// among them; its click stores it at once.
void DNMain::Set_Registry_Settings()
{
    dunmere::saveLineSettings({AutoCOM->currentText(), AutoSpeed->currentText(),
                               RetryMin->currentText(), ModemInInit->text()});
}

void DNMain::UseSerial_Click()
{
    dunmere::saveUseSerial(UseSerial->isChecked() ? 1 : 0);
}

// Reached through eventFilter. The modem is left alone while a call is active in either direction,
// as a reset would break into it.
void DNMain::ModemInInit_LostFocus()
{
    if (!Outbound_Active && !Inbound_Active && activeSteps().Reset_Modem)
        activeSteps().Reset_Modem();
}

// The result is kept for cmdReturn_Click, which opens the port again only when a modem was found.
void DNMain::cmdTestModem_Click()
{
    Modem_Found = activeSteps().Test_Modem ? activeSteps().Test_Modem() : false;
}

// The background service's web set-up may have given or taken the site code
// since the start: it is read at start-up and each time the editor opens.
void DNMain::showSiteCode()
{
    Site_Code = dunmere::readSiteCode();
    if (!Site_Code.isEmpty())
        Label4->setText(QStringLiteral("Marrowby Site Code: ") + Site_Code);
    Label4->setVisible(!Site_Code.isEmpty());
    Check1->setEnabled(!Site_Code.isEmpty());
}

void DNMain::cmdConfig_Click()
{
    showSiteCode();
    // Records the calls added meanwhile (an instrument that called in) are shown too.
    Data1->Refresh();
    Calendar1->setVisible(false);
    Frame3->setVisible(true);
    GraphTimeSet->setVisible(false);
    // The calling side is stopped before editing: the timer is off, neither direction counts as
    // active, and the port is closed until cmdReturn_Click opens it.
    TimerCall->setEnabled(false);
    Inbound_Active = false;
    Outbound_Active = false;
    if (VXInstrument->portOpen())
        VXInstrument->setPortOpen(false);
    Log(QStringLiteral("Entered configuration: ") + dunmere::dateAtTime());
}

void DNMain::cmdReturn_Click()
{
    // A record that cannot be saved keeps the editor open, the typed values in it.
    if (!Data1->Update())
        return;
    Data1->Refresh();
    Frame3->setVisible(false);
    GraphTimeSet->setVisible(true);
    // Without a modem the editor has closed by now, but no port is opened and no call list is
    // built.
    if (!Modem_Found)
        return;
    // The port number can be set only while the port is closed, so an open one is closed first.
    if (VXInstrument->portOpen())
        VXInstrument->setPortOpen(false);
    VXInstrument->setCommPort(AutoCOM->currentText().toInt());
    // A speed of 9600 gives "9600,N,8,1": no parity, eight data bits, one stop bit.
    VXInstrument->setSettings(AutoSpeed->currentText() + QStringLiteral(",N,8,1"));
    VXInstrument->setPortOpen(true);
    // Built after the update and refresh above, so the edited records are already stored when the
    // list is made.
    if (activeSteps().BuildCallArray)
        activeSteps().BuildCallArray();
    if (activeSteps().Reset_Modem)
        activeSteps().Reset_Modem();
}

// The viewer is given a copy, so it does not hold the log file itself. Two opener results bring a
// message; any other result ends quietly.
void DNMain::cmdViewLog_Click()
{
    if (!dunmere::copyLogToReadCopy()) {
        platform::dialogs::MsgBox(texts::LoadResString(1352) + QStringLiteral(": ") +
                                      dunmere::logFilePath(),
                                  platform::dialogs::vbOKOnly, texts::LoadResString(1353));
        return;
    }
    const int result = documentOpener()(dunmere::logReadCopyPath());
    if (result == platform::shell::ShellNoAssociation)
        platform::dialogs::MsgBox(texts::LoadResString(1597) + QStringLiteral(": ") +
                                      dunmere::logReadCopyPath(),
                                  platform::dialogs::vbOKOnly, texts::LoadResString(1598));
    else if (result == platform::shell::ShellFileNotFound)
        platform::dialogs::MsgBox(texts::LoadResString(1352) + QStringLiteral(": ") +
                                      dunmere::logReadCopyPath(),
                                  platform::dialogs::vbOKOnly, texts::LoadResString(1353));
}

void DNMain::cmdKillLog_Click()
{
    if (platform::dialogs::MsgBox(QStringLiteral("Kill the log on DISK & SCREEN?"),
                                  platform::dialogs::vbYesNo,
                                  QStringLiteral("Remove log trace")) != platform::dialogs::vbYes)
        return;
    dunmere::eraseLogFile();
    log.clear();
}

// Maximising ends in a fixed size: Form_Resize sets restoreSize_ and returns the window to normal,
// that second state change lands here again, and the size is set to RestoredHeight and
// RestoredWidth. Both steps are posted so that they run after the current event has been handled.
void DNMain::changeEvent(QEvent *event)
{
    Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (WindowState() == ui::vbMaximized)
        QTimer::singleShot(0, this, [this] { Form_Resize(); });
    else if (WindowState() == ui::vbNormal && restoreSize_)
        // The window system puts the old size back after the state change: the size follows it.
        QTimer::singleShot(0, this, [this] {
            // Cleared at once, so a later return to normal, such as from minimised, keeps the size
            // the window has.
            restoreSize_ = false;
            setHeight(RestoredHeight);
            setWidth(RestoredWidth);
        });
}

void DNMain::Form_Resize()
{
    if (WindowState() != ui::vbMaximized)
        return;
    AutoCOM->setEnabled(true);
    AutoSpeed->setEnabled(true);
    // Set before the state changes, because changeEvent looks at the flag when the window becomes
    // normal.
    restoreSize_ = true;
    setVbWindowState(ui::vbNormal);
}

void DNMain::Form_Unload(int &cancel)
{
    (void)cancel;
    // Set first, so focus lost while calls end and the window closes starts no editor handler.
    closing_ = true;
    // A running call hangs up and its waits end; then the settings are kept.
    if (activeSteps().endCalls)
        activeSteps().endCalls();
    Set_Registry_Settings();
}
