#pragma once
// BackFace: the background service's one window, captioned "Marrowby". It
// lives from the start until the program ends. Loading it is the service's
// start-up (Form_Load: the caller's folder, the settings, the web set-up, the
// mode and SMS displays, the location list, the main program's settings, the
// library log), after which Timer1 counts the minutes of the sweep period
// down on the sweep button and starts the sweep when they have run out. The
// sweep reaches its controls through ServiceView. Every control is built in
// its design state.

#include "marrowby/ServiceView.h"
#include "marrowby/Startup.h"
#include "marrowby/Sweep.h"
#include "platform/shell/RunAndWait.h"
#include "platform/ui/Form.h"
#include "platform/ui/StatusLine.h"

#include <QPointer>

#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class FileListBox;
class VbTimer;
} // namespace ui

class BackFace : public ui::Form, public marrowby::ServiceView {
    Q_OBJECT
public:
    BackFace() : Form(QStringLiteral("BackFace")) {}

    QPointer<QPushButton> cmdRunServe, cmdEmail;
    QPointer<QComboBox> cmbHours, cmbMinutes;
    std::array<QPointer<QLabel>, 2> Label1;
    QPointer<ui::VbTimer> Timer1;
    QPointer<ui::StatusLine> txtStatus; // a long text (a missing file's path) wraps
    QPointer<QLineEdit> PDFName;
    QPointer<QLabel> Label2, lblUrgent, Label4, lblSMSPath, lblEmail;
    QPointer<ui::FileListBox> File1;
    QPointer<QProgressBar> ProgressBar1;
    QPointer<QFrame> Picture1;

    // The sweep the countdown and the sweep button start.
    std::function<void(marrowby::ServiceView &)> sweep = marrowby::Serve_Files;

    void Form_Load() override;
    // Closing the window ends the program: the countdown stops and the other
    // windows close with it; nothing is saved.
    void Form_Unload(int &cancel) override;
    // lblEmail takes the mail account's indicator colour (the mail window's, after it closed).
    void Form_Activate() override;

    // Setup: the mail account window, modeless, with this window's e-mail indicator colour.
    void cmdEmail_Click();
    // Run File Sweep: a sweep at once, then the countdown again from now.
    void cmdRunServe_Click();
    // Typing a period stores it; picking one from the list stores it and
    // restarts the countdown at once.
    void cmbHours_Change();
    void cmbMinutes_Change();
    void cmbHours_Click();
    void cmbMinutes_Click();
    // The next countdown tick at once.
    void Reset_Timer();
    void lblSMSPath_MouseMove();
    // The countdown tick: the minutes left on the sweep button, the sweep when
    // they have run out, then the ready status.
    void Timer1_Timer();

    // Runs a program (arguments as a list, no shell, no window) and waits for
    // its end or limitSeconds (0: none), keeping this window working.
    platform::shell::RunOutcome ShellandWait(const QString &program, const QStringList &arguments,
                                             int limitSeconds);

    // ServiceView.
    void showPdfName(const QString &path) override;
    void showProgress(int value) override;
    void showStatus(const QString &text, std::uint32_t colour) override;
    void showProgressBar(bool shown) override;
    void enableSweepControls(bool on) override;
    void enableCountdown(bool on) override;
    void showAlarmOutcome(bool sent, const QString &tooltip) override;
    void showPostingOutcome(bool posted) override;

protected:
    void buildControls() override;

private:
    QHBoxLayout *buildPeriodRow();
    QHBoxLayout *buildIndicatorRow();
    void showModeAndSms();
    // The mode label: the mode on green, or red after the last posting failed.
    void showMode();
    // lblEmail in the mail account's indicator colour.
    void showIndicator();
    void runSweep();

    marrowby::IdleStatus idleStatus_;
    bool postingFailed_ = false; // the last run of the FTP script failed (the set-up's included)
};

namespace Forms {
inline BackFace &BackFace()
{
    return ui::form<::BackFace>();
}
} // namespace Forms
