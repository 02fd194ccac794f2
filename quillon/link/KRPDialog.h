#pragma once
// KRPDialog: the link window. It owns the program's one serial or modem
// port, the status line, the unlock-code box (masked), the reply timer, the
// inactivity watchdog and the Abort button, and carries the VX300/VX400 link
// operations.

#include "platform/serial/CommPort.h"
#include "platform/ui/Form.h"
#include "platform/ui/VbTimer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// How an unlock or lock ended.
enum class UnlockResult { Unlocked, Locked, Failed, NotSent };

class KRPDialog : public ui::Form {
    Q_OBJECT
public:
    KRPDialog() : Form(QStringLiteral("KRPDialog")) {}

    QPointer<QLineEdit> text5;
    QPointer<QLineEdit> UnlockCode;   // shown masked; never logged
    QPointer<ui::VbTimer> TimerReceive;
    QPointer<ui::VbTimer> Timer1;
    QPointer<QPushButton> Abort;
    QPointer<QLabel> vxmessages;
    QPointer<serial::CommPort> VXInstrument;

    // Link operations.
    UnlockResult Unlock_VX300();
    UnlockResult Lock_VX300();
    void KRPGetVX300Summary();
    void DelayTimer(double seconds);

    // Handlers.
    void VXInstrument_OnComm();
    void Timer1_Timer();
    void TimerReceive_Timer();
    void Abort_Click();
    void Abort_LostFocus();

    // The default unlock code: a setting (application Quillon, section
    // Startup, key DefaultUnlockCode) whose initial value is the factory code.
    static QString defaultUnlockCode();
    // The status line during the conversion of a summary reply of `length`
    // characters: text 1413 and each whole percentage.
    void showConversionProgress(qsizetype length);
    // Sets the status line and repaints it at once.
    void setStatus(const QString& text);

protected:
    void buildControls() override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UnlockResult unlockOrLock(bool lock);

    const QObject* abortButton_ = nullptr;  // the Abort button the filter watches
};

namespace Forms {
inline KRPDialog& KRPDialog() { return ui::form<::KRPDialog>(); }
} // namespace Forms

namespace vxlink {
// Shared state of the link (program-wide).
extern bool Summary_Retry;
extern bool Redial_Wait;
extern int Instrument_Event_Count;
} // namespace vxlink
