#pragma once
// KRPBackups: backs up the two databases to their copies beside them, or
// restores them from those copies, after a Yes/No question; it closes after
// either question.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class KRPBackups : public ui::Form {
    Q_OBJECT
public:
    KRPBackups() : Form(QStringLiteral("KRPBackups")) {}

    QPointer<QPushButton> Command1; // backup
    QPointer<QPushButton> Command2; // restore
    QPointer<QLabel> Picture1;

    void Command1_Click();
    void Command2_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
};

namespace Forms {
inline KRPBackups &KRPBackups()
{
    return ui::form<::KRPBackups>();
}
} // namespace Forms
