#pragma once
// KRPChangeAmp: the sensitivity (gain) of the event in memory. For the VX200
// and VX300 models it only shows the gain; for any other model its buttons set
// the gain the VX200 reader then keeps. It closes after a button and when it
// loses activation.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class KRPChangeAmp : public ui::Form {
    Q_OBJECT
public:
    KRPChangeAmp() : Form(QStringLiteral("KRPChangeAmp")) {}

    QPointer<QPushButton> Command1, Command2, Command3; // Low, Normal, High
    QPointer<QLineEdit> Text1, Text2, Text3;            // their indicators

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void choose(double gain, const char *changed);
};

namespace Forms {
inline KRPChangeAmp &KRPChangeAmp()
{
    return ui::form<::KRPChangeAmp>();
}
} // namespace Forms
