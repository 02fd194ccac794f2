#pragma once
// KRPPresentVX200: the main window for VX200 data. The start-up hand-over
// loads it and shows it; no geometry is restored.

#include "platform/ui/Form.h"

class KRPPresentVX200 : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX200() : Form(QStringLiteral("KRPPresentVX200")) {}

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPPresentVX200 &KRPPresentVX200() { return ui::form<::KRPPresentVX200>(); }
} // namespace Forms
