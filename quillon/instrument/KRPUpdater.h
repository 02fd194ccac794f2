#pragma once
// KRPUpdater: the firmware updater window.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPointer>

class KRPUpdater : public ui::Form {
    Q_OBJECT
public:
    KRPUpdater() : Form(QStringLiteral("KRPUpdater")) {}

    QPointer<QLineEdit> text5;  // link status box

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPUpdater &KRPUpdater() { return ui::form<::KRPUpdater>(); }
} // namespace Forms
