#pragma once
// Form1: the terminal program's one window, "IP Device Configuration". It
// lists the serial ports that open, calls an IP device through the chosen
// one, asks the device for its configuration menu and passes typed command
// lines to it; everything the device sends scrolls in the receive box.
//
// The window is always in one of five states, held only in its controls:
// "offline", "connecting", "gotcarrier", "findmenu", "gotmenu" (UserUpdate).
// Command2's caption says what a press means (Connect, Abort, Disconnect).
// The two waits, for "CONNECT" and for the menu, process events on every
// pass, so an Abort press, the port's events and a close of the window run
// nested inside them. Closing the window ends either wait; the port closes
// with the window's controls.
//
// The rules that need no window are in portwick/TerminalLogic.h.

#include "platform/ui/Form.h"
#include "portwick/TerminalLogic.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace serial {
class CommPort;
}

class Form1 : public ui::Form {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    QPointer<QPushButton> Command2; // Connect, Abort or Disconnect
    QPointer<QPushButton> Command1; // Menu
    QPointer<QLabel> Picture1;
    QPointer<QLabel> Label3;                         // the command line's prompt
    QPointer<QLineEdit> Text2;                       // the command line
    QPointer<QPushButton> Command3;                  // Send
    QPointer<QLabel> Label1;                         // heading of the port list
    QPointer<QComboBox> Combo1;                      // the port list
    QPointer<QPlainTextEdit> Text1;                  // the receive box
    QPointer<QLabel> Label5, Label6, Label2, Label4; // never shown
    QPointer<serial::CommPort> MSComm1;

    // Procedures.
    void UserUpdate(const QString &state);
    void Send_Command();
    // Scrolls the box down by count lines (to its end at most); the keyboard
    // focus stays where it is. The count has no 16-bit limit.
    void ScrollText(QPlainTextEdit *box, qsizetype count);
    void Check_COM_Ports(portwick::PortScan &ports);
    bool Open_Port(int port, const QString &device);

    // Handlers.
    void Combo1_Click();
    void Combo1_LostFocus();
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void Text2_KeyPress(int keyAscii);
    void Text2_GotFocus();
    void MSComm1_OnComm();

    // The receive box's text as received, line breaks as CR LF.
    const QString &receiveText() const { return received_.text(); }

protected:
    void buildControls() override;
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Connect();
    void Abort();
    void Disconnect();
    bool openCallPort(double port);
    void binaryWrite(const QByteArray &bytes);
    void setReceiveText(const QString &text);
    void appendReceived(const QString &text);
    void appendMessage(const QString &message);
    void scrollToEnd();
    void waitFor(const char *text, bool abortable);
    void storePort();

    portwick::ReceiveText received_;
    bool abortFlag_ = false; // set by Abort, cleared by each call
    bool closing_ = false;   // the window was closed while a wait ran
    // The watched controls, compared as plain pointers: a control's
    // destructor still sends events.
    QObject *text2Watched_ = nullptr;
    QObject *combo1Watched_ = nullptr;
};

namespace Forms {
inline Form1 &Form1()
{
    return ui::form<::Form1>();
}
} // namespace Forms
