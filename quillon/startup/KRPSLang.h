#pragma once
// KRPSLang: the modal question for the display language, asked on the first
// run and from the settings window. Confirming stores the choice in
// Settings_Cache.DLang and in the configuration row. The texts of the
// windows still follow the user's locale.

#include "platform/ui/Form.h"

#include <QPointer>

class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

class KRPSLang : public ui::Form {
    Q_OBJECT
public:
    KRPSLang() : Form(QStringLiteral("KRPSLang")) {}

    QPointer<QRadioButton> KRPEnglish, KRPSpanish, KRPGerman, KRPItalian, KRPFrench;
    QPointer<QLabel> Question;      // "Please Choose"
    QPointer<QPushButton> Command1; // confirm (a picture, no text); Enter confirms too

    void Command1_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void keyPressEvent(QKeyEvent *e) override;
};

namespace Forms {
inline KRPSLang &KRPSLang()
{
    return ui::form<::KRPSLang>();
}
} // namespace Forms
