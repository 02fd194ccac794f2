#pragma once
// frmEmail, "Setup / Internet Email Account": the mail account of the
// service's alarms. The logon boxes never show a stored string: the hidden
// boxes SMTPServer, UName and UPass hold the Base64 forms and the visible
// ones "*****". Opened modeless from BackFace's Setup button.

#include "platform/ui/Form.h"

#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmEmail : public ui::Form {
    Q_OBJECT
public:
    frmEmail() : Form(QStringLiteral("frmEmail")) {}

    // The additional setup panel slides from this top to this one, 100 twips a step.
    static constexpr int PanelBottom = 7335;
    static constexpr int PanelTop = 5535;
    static constexpr int PanelStep = 100;

    std::array<QPointer<QLabel>, 10> Label1; // elements 0 to 6 and 9
    QPointer<QLabel> Label2, lblEmail;
    QPointer<QLineEdit> Text1, Text2, Text3, Text4, Text5, Text6, Text7, SMTPServer, UName, UPass;
    QPointer<QGroupBox> Frame1, Frame2, Frame3;
    QPointer<QPushButton> cmdtest;
    std::array<QPointer<QPushButton>, 3> Command1; // 0 Apply, 1 Cancel, 2 OK
    QPointer<QCheckBox> Check1, Check2;
    std::array<QPointer<QCheckBox>, 2> Check3;

    // Called with each top of the sliding panel after its repaint (tests watch it).
    std::function<void(int top)> panelStepShown;

    void SaveSMTP();
    void Command1_Click(int index);
    void cmdtest_Click();
    void LogonBox_GotFocus(QLineEdit *box);
    void LogonBox_LostFocus(QLineEdit *box);
    void Text1_GotFocus();
    // False when the address was refused (the focus stays in Text6).
    bool Text6_LostFocus();
    void Label2_MouseMove();
    // Hides the panel: the pointer over Frame1, Frame2 or Test, Escape, or a
    // click on the panel beside its check boxes (where "Add'tl Setup" lies
    // under it). A panel hidden over "Add'tl Setup" slides in again only once
    // the pointer has left the label and come back.
    void HidePanel();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUserFrame();
    void buildServerFrame();
    void buildPanel();
    void setTabOrderByIndex();
    QLineEdit *hiddenBoxOf(const QLineEdit *box) const;

    // The watched boxes as plain objects: a box's destructor still sends events.
    std::array<QObject *, 3> logonBoxes_{};
    QObject *text1Box_ = nullptr, *text6Box_ = nullptr;
    bool checkingAddress_ = false;
    bool panelArmed_ = true; // a move over Label2 slides the panel in
};

namespace Forms {
inline frmEmail &frmEmail()
{
    return ui::form<::frmEmail>();
}
} // namespace Forms
