#pragma once
// KRPTerm: the terminal window on the instrument link. What the user types
// goes to the instrument one character at a time; what the instrument sends
// is shown in the terminal box. From here the user connects and
// disconnects, opens the address book, and goes back to the VX200 download
// window with a fresh directory of the instrument.

#include "platform/ui/Form.h"
#include "platform/ui/VbTimer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

class KRPTerm : public ui::Form {
    Q_OBJECT
public:
    KRPTerm() : Form(QStringLiteral("KRPTerm")) {}

    QPointer<QPushButton> Command1, Dial, DC, DL;
    QPointer<QPlainTextEdit> txtTerm;
    QPointer<QLabel> Image1;

    // Pictures of DC: connected (a click disconnects) and disconnected.
    static constexpr int ConnectedPicture = 200, DisconnectedPicture = 201;
    // The picture DC shows.
    int DCPicture() const { return dcPicture_; }

    // (Re)starts the receive pump: while the port is open and the terminal
    // box holds text, what arrives is shown. Only one pump runs; a restart
    // keeps what was received.
    void InputMode();
    // Appends received text to the terminal box by the terminal's text rules.
    void Show_Terminal_Text(const QString &received);
    // The terminal box's text, line breaks as CR LF.
    const QString &terminalText() const { return text_; }
    void setTerminalText(const QString &text);
    // DC and DL as the link is: connected (picture 200, tool tip text 1428,
    // DL enabled) or not (picture 201, DL disabled).
    void showLinkState(bool connected);

    // Handlers.
    void Command1_Click();
    void Dial_Click();
    void DC_Click();
    void DL_Click();
    // A key typed in the terminal box; true when it was taken (sent to the
    // instrument) rather than typed into the box.
    bool txtTerm_KeyPress(const QString &typed);
    void txtTerm_GotFocus();

protected:
    void buildControls() override;
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectPort();
    void disconnectPort();
    void pumpOnce();
    void showWholeText();
    void appendToBox(const QString &text);

    QPointer<ui::VbTimer> receivePump_;
    QString text_;            // the box's text with CR LF line breaks
    bool writingBox_ = false; // the box changes from code, not by typing
    int dcPicture_ = DisconnectedPicture;
    const QObject *termBox_ = nullptr; // the box the filter watches
};

namespace Forms {
inline KRPTerm &KRPTerm()
{
    return ui::form<::KRPTerm>();
}
} // namespace Forms
