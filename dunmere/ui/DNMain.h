#pragma once
// DNMain: the automatic caller's one window, captioned "Dunmere". It lives from the
// start until the program ends; the call steps reach its controls through its one
// instance. The normal view shows the modem line, the log and the call status; the
// configuration view shows the call record editor (frame "Configure Calls").

#include "dunmere/CallerLog.h"
#include "dunmere/ui/PullCustomer.h"
#include "platform/ui/Form.h"

#include <QDateTime>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace serial {
class CommPort;
}
namespace dunmere {
class CallCycle;
class CallerView;
} // namespace dunmere
namespace ui {
class DataControl;
class VbTimer;
} // namespace ui

// The call steps the window runs at start-up and from its buttons. By default they are
// the window's own automated system (dunmere/CallCycle.h) over its controls; tests of
// the window alone install their own. An installed step not given does nothing (a modem
// test not given finds no modem).
struct CallerSteps {
    std::function<bool()> Test_Modem; // the outcome also becomes Modem_Found
    std::function<void(bool)> OffOn;  // starts (true) or halts the automated system
    std::function<void()> Reset_Modem;
    std::function<void()> BuildCallArray;
    std::function<void()> endCalls; // the program ends: a running call hangs up
};

class DNMain : public ui::Form {
    Q_OBJECT
public:
    DNMain();
    ~DNMain() override;

    // Installs steps in place of the window's own automated system; empty steps give
    // the window's own back.
    static void setCallerSteps(CallerSteps steps);
    // Opens a document with its program (ShellOpen's results); tests give their own.
    static void setDocumentOpener(std::function<int(const QString &)> opener);

private:
    // The window's controls as the call steps see them, and the automated system.
    std::unique_ptr<dunmere::CallerView> view_;
    std::unique_ptr<dunmere::CallCycle> cycle_;

public:
    dunmere::CallCycle &cycle() { return *cycle_; }

    // Program-wide values of the caller that this window sets or reads (the flags are
    // the automated system's own).
    QString Site_Code;
    QDateTime &Last_Reread_Time;
    bool &Modem_Found;
    bool &Outbound_Active;
    bool &Inbound_Active;

    // The log: logging a text puts it on top of txtLog and its first line into the file.
    dunmere::CallerLog log;
    void Log(const QString &text) { log.log(text); }

    // Frames and controls, named as the call steps name them.
    QPointer<QGroupBox> Frame1, Frame2, Frame3, Frame4, Frame5;
    QPointer<ui::DataControl> Data1;
    QPointer<QCalendarWidget> Calendar1;
    QPointer<QPushButton> cmdNextCall, Command1, Command2, Command3, Command4, cmdAdd, cmdRemove,
        cmdReturn, cmdTestModem, cmdViewLog, cmdKillLog, cmdConfig, cmdStatus;
    QPointer<QCheckBox> cmdHangYN, CheckFirmware, Check1, UseSerial;
    std::array<QPointer<QCheckBox>, 2> Check2;
    std::array<QPointer<QRadioButton>, 2> Option2;
    std::array<QPointer<QLineEdit>, 7> Text1;
    std::array<QPointer<QLineEdit>, 2> Text2;
    std::array<QPointer<QComboBox>, 2> Combo1;
    QPointer<QComboBox> CDelay, TDelay, DialRetries, ModemInit;
    std::array<QPointer<QLabel>, 11> Label1;
    std::array<QPointer<QLabel>, 3> Label5;
    QPointer<QLineEdit> txtPostings, txtFirmware, txtHangYN;
    QPointer<QLineEdit> txtPrevSerial, txtPrevLoc, txtPrevCust, txtPCCheck;
    QPointer<QComboBox> AutoCOM, AutoSpeed, RetryMin;
    QPointer<QLineEdit> ModemInInit, txtNext, txtAction, GraphTimeSet;
    QPointer<QPlainTextEdit> txtLog;
    QPointer<QFrame> Picture1;
    QPointer<QLabel> Label2, Label4;
    QPointer<serial::CommPort> VXInstrument;
    QPointer<ui::VbTimer> Timer1, TimerCall, Timer2, TimerCarrier;

    // Settings.
    void Get_Registry_Settings();
    void Set_Registry_Settings();

    // Handlers.
    void cmdTestModem_Click();
    void AutoCOM_Click() { Set_Registry_Settings(); }
    void AutoSpeed_Click() { Set_Registry_Settings(); }
    void RetryMin_Click() { Set_Registry_Settings(); }
    void ModemInInit_Change() { Set_Registry_Settings(); }
    void ModemInInit_LostFocus();
    void UseSerial_Click();
    void cmdHangYN_Click();
    void CheckFirmware_Click();
    void Command3_Click();
    void cmdConfig_Click();
    void showSiteCode();
    void cmdReturn_Click();
    void cmdViewLog_Click();
    void cmdKillLog_Click();

    // The call record editor.
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    void Data1_Reposition();
    void Data1_MouseDown();
    void Check1_Click();
    void Check2_MouseUp(int index);
    void Option2_MouseUp(int index);
    void cmdAdd_Click();
    void cmdRemove_Click();
    void Command2_Click();
    void Command1_Click();
    void Command4_Click();
    void cmdStatus_Click();
    void Calendar1_Click();

    // The customer group of the notification frame, enabled or disabled together.
    void setCustomerGroupEnabled(bool on);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    CallerSteps activeSteps();
    void connectCallEvents();
    void buildConfigFrame();
    void buildEditorFields(QGroupBox *frame);
    void buildNotificationFrame(QGroupBox *frame);
    void buildModemFrame();
    void buildAutoCallsFrame();
    void startVx300LibraryLog();
    void fillPortList();
    StatusFrame statusFrame() const;
    void openPullCustomer(const QString &mode, PullCustomer::Pick onPick);
    void applyCustomerPick(const QString &code);
    void showPickedGraph(const QString &serial);
    void serialLostFocus();
    void folderLostFocus();
    void customerLostFocus();
    // Option2 shows the stored units of the customer, when it has a row.
    void showCustomerUnits(const QString &code);
    void titleLostFocus();

    bool restoreSize_ = false;                    // back from a maximise: the size follows
    bool closing_ = false;                        // unloading: focus changes run no editor step
    std::array<const QObject *, 7> fieldBoxes_{}; // the boxes the filter watches: Text1
    const QObject *modemInitBox_ = nullptr;       // and ModemInInit
};

namespace Forms {
inline DNMain &DNMain()
{
    return ui::form<::DNMain>();
}
} // namespace Forms
