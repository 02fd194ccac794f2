#pragma once
// KRPDialog: the link window. It shows the program's link
// (comms::ProgramLink): the status line, the unlock-code box (masked), the
// inactivity watchdog and the Abort button; the link's port is its serial
// control VXInstrument while it is loaded. The VX300/VX400 link operations
// are the workbench's link (comms::WorkbenchLink) over its line, shown here;
// the reply deadline of every dialogue, the VX200 one too, is the link's.

#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/Form.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/VbTimer.h"
#include "quillon/comms/WorkbenchLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

class KRPDialog : public ui::Form {
    Q_OBJECT
public:
    KRPDialog();
    ~KRPDialog() override;

    // After CONNECT the instrument's side settles this long.
    static constexpr double AfterConnectSeconds = 3;

    QPointer<QLineEdit> text5;
    QPointer<QLineEdit> UnlockCode; // the link's unlock code, shown masked; never logged
    QPointer<ui::VbTimer> TimerReceive;
    QPointer<QPushButton> Abort;
    QPointer<ui::StatusLine> vxmessages; // a long line (the redial pause) wraps

    // The link's port as this window's serial control: the port while the
    // window is loaded, null as any control of an unloaded window.
    class PortHandle {
    public:
        explicit PortHandle(const KRPDialog &w) : w_(w) {}
        serial::CommPort *data() const;
        operator serial::CommPort *() const { return data(); }
        serial::CommPort *operator->() const { return data(); }
        serial::CommPort &operator*() const { return *data(); }

    private:
        const KRPDialog &w_;
    };
    const PortHandle VXInstrument{*this};

    // The workbench's link over this window's line, its status on this window.
    comms::WorkbenchLink &link() { return link_; }
    // Link operations.
    comms::UnlockResult Unlock_VX300() { return link_.unlock(); }
    comms::UnlockResult Lock_VX300() { return link_.lock(); }
    void DelayTimer(double seconds);
    // Dials phone through a Hayes modem (KRPDialog_Modem.cpp). Connected:
    // Abort_Flag "No", the port open and the inactivity watchdog on. Failed:
    // Abort_Flag "Yes", the port closed and result the failure's text.
    void KRPDialVX300(const QString &phone, QString &result);

    // The VX200 text dialogue (KRPDialog_Vx200.cpp). KRPGetVX200Summary wakes
    // the instrument and reads its directory into the shared VX200 state;
    // InstructVX200 types Command_Buffer with its echo checked and collects
    // the answer up to the prompt into Receive_Buffer (Abort_Flag "Yes" when
    // it failed).
    void KRPGetVX200Summary();
    void InstructVX200();
    // Up to three directory reads while Summary_Retry stays true, as the
    // contact command and the terminal do. True when one found its listing.
    // Otherwise, unless the reply deadline reported a time-out meanwhile, the
    // user is told "Communications failed!".
    bool ReadVX200Directory();
    // Opens the port with the configured number and speed; when it cannot be
    // opened, says so (text 1303) and returns false.
    bool OpenConfiguredPort();
    // The same without a word: false when the port would not open.
    bool openConfiguredPortSilently();

    // Handlers.
    void VXInstrument_OnComm();
    static void markDownloadWindowLost();
    void TimerReceive_Timer();
    void Abort_Click();
    void Abort_LostFocus();
    // How often the user pressed Abort in this program run; the window unloads
    // on Abort, the count stays, so a run can tell its Abort from a closed link.
    static int abortsPressed();

    // Sets the status line and repaints it at once; a run's line (see
    // setRunLine) stays in front of it.
    void setStatus(const QString &text);
    // A run of several dialogues (the VX200 directory read, the VX200
    // download) keeps its place, as "event 2 of 5", in front of every
    // status; empty ends it.
    void setRunLine(const QString &text);
    // The caption of the model the settings hold now.
    void showModelCaption();

protected:
    void buildControls() override;
    void Form_Load() override;
    // A modem call still up when the window goes (at the program's end) is
    // hung up before the port closes.
    void Form_Unload(int &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window may have loaded for another model before the settings
    // changed: shown after such a change, it names the model held now. (A
    // caption a window gave it for the same model stays.)
    void showEvent(QShowEvent *e) override;

private:
    class PortControl;
    bool portIsOpen() const;
    bool modemCallUp() const;
    void writeToPort(const QByteArray &bytes);
    // The VX200 dialogue's reply deadline: TDelay, its count going on when
    // it runs.
    void holdReplyDeadline();
    // Wakes the instrument: CR, then Ctrl-C and CR until it answers or the
    // reply deadline closes the port.
    void wakeVx200();
    // The directory command and its answer parsed into the shared VX200 state.
    void listVx200Directory();
    QString typeVx200Command(double echoWait);
    void collectVx200Answer();

    // How often the user was told that the link ended (a reply time-out, a
    // port that would not open) or ended it (Abort).
    int linkEndNotices() const { return linkEndNotices_ + link_.replyTimeouts(); }
    int linkEndNotices_ = 0; // the port and Abort; the link counts its time-outs

    const QObject *abortButton_ = nullptr; // the Abort button the filter watches
    comms::WorkbenchLink &link_;
    QPointer<PortControl> portControl_; // made and destroyed with the controls

private:
    static QString modelCaption();
    QString runLine_;
    QString captionModel_; // the model the caption was last made for
};

namespace Forms {
inline KRPDialog &KRPDialog()
{
    return ui::form<::KRPDialog>();
}
} // namespace Forms

namespace comms {
// The program's link: the workbench's link with the one port, over the link
// window's line (dialogLine) and shown on the link window. RunQuillon builds
// one for the program's run, a window test one for its case, before any
// window; the link window talks through the one that lives (a link window
// made without one stops the program). The windows go before it: its end
// destroys every window, their unloads still talking through it.
class ProgramLink {
public:
    ProgramLink();
    ~ProgramLink();
    ProgramLink(const ProgramLink &) = delete;
    ProgramLink &operator=(const ProgramLink &) = delete;

    WorkbenchLink &link() { return link_; }
    // The one that lives; without one the program stops.
    static ProgramLink &current();

private:
    class WindowView;
    std::unique_ptr<WindowView> view_;
    WorkbenchLink link_;
};

// Shared state of the link (program-wide).
extern bool Redial_Wait;
extern int Instrument_Event_Count;
// The last VX200 directory read: its event lines, the instrument's name (15
// characters) and whether it found its listing. Each read clears them first.
extern QString VX200_Listing;
extern QString VX200_Instrument_Name;
extern bool VX200_Directory_Found;
// The link window's port while the window is loaded and the port open, else
// null; it never loads the link window.
serial::CommPort *openLinkPort();

// The link window's side of an unlocking run's view (UnlockRuns.h): the
// dialogue's abort flag, the failure box and the status going away. A
// window's view of a run derives from it over the run's view.
template <class View> class LinkWindowUnlock : public View {
public:
    void setAborted(bool stopped) override
    {
        common::Abort_Flag = stopped ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    void showFailure(const QString &text, const QString &title) override
    {
        platform::dialogs::MsgBox(
            text, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation, title);
    }
    void hideLinkWindow() override
    {
        if (auto *link = ui::formIfLoaded<::KRPDialog>())
            link->Hide();
    }
};
} // namespace comms
