#pragma once
// KRPPresentVX200: the main window for VX200 data. The start-up hand-over
// loads it and shows it; no geometry is restored.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QToolBar>

class KRPPresentVX200 : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX200() : Form(QStringLiteral("KRPPresentVX200")) {}

    // The toolbar; its buttons are numbered from 1 as the window's commands
    // know them. Button 8 is the contact command: it reads the instrument's
    // directory and opens the VX200 download window.
    QPointer<QToolBar> Toolbar1;
    static constexpr int ContactButton = 8;
    void Toolbar1_ButtonClick(int index);

protected:
    void buildControls() override;

private:
    void contactInstrument();
};

namespace Forms {
inline KRPPresentVX200 &KRPPresentVX200() { return ui::form<::KRPPresentVX200>(); }
} // namespace Forms
