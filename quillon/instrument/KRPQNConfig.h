#pragma once
// KRPQNConfig: the instrument configuration window. This part holds what
// the link needs of it: its status box, its connection start and the
// unlock before the configuration is read.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPointer>

class KRPQNConfig : public ui::Form {
    Q_OBJECT
public:
    KRPQNConfig() : Form(QStringLiteral("KRPQNConfig")) {}

    QPointer<QLineEdit> text5;
    QPointer<QLineEdit> txtDing;

    // Serial link: asks for the instrument's main menu and colours text5 green.
    void Connect_Graph();
    // Unlocks the instrument; Abort_Flag "No" afterwards means it can be read.
    void UnlockandConfig();
    // The pointer moved over the window or one of its controls: hides
    // txtDing, which ends the connection-ready alert.
    void MouseMove();

protected:
    void buildControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchPointer(QWidget* w);
};

namespace Forms {
inline KRPQNConfig& KRPQNConfig() { return ui::form<::KRPQNConfig>(); }
} // namespace Forms
