#pragma once
// KRPUpdater: the firmware updater window. This part holds what the link
// needs of it: its status box, its states and the handshake that puts a
// connected VX300 into its upload mode.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPointer>

class KRPUpdater : public ui::Form {
    Q_OBJECT
public:
    KRPUpdater() : Form(QStringLiteral("KRPUpdater")) {}

    QPointer<QLineEdit> text5;  // link status box: its colour is the link's state, its text the updater's

    // Shows the updater's state: "GraphUnlocked" (the instrument is
    // connected and unlocked) or "FirmConf" (back to choosing the link and
    // the firmware file). Any other state is reported as not specified.
    void Display_Functions(const QString& state);
    // Asks the connected instrument for its upload mode: CR LF "DAI00000"
    // again and again while the carrier is held, until its answer contains
    // "file..." or Abort_Flag is "Yes". An abort, or a carrier lost before
    // the answer, closes the port and shows "FirmConf".
    void InstructULVX300();

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPUpdater &KRPUpdater() { return ui::form<::KRPUpdater>(); }
} // namespace Forms
