#pragma once
// KRPModDetails: the event-details editor: company, location, operator,
// notes, distance and charge weight of the event in memory (Selection_Mode
// "SS") or of the marked events ("SM"). Shown modeless; its fields come
// with the details editor.

#include "platform/ui/Form.h"


class KRPModDetails : public ui::Form {
    Q_OBJECT
public:
    KRPModDetails() : Form(QStringLiteral("KRPModDetails")) {}


protected:
    void buildControls() override;
};

namespace Forms {
inline KRPModDetails& KRPModDetails() { return ui::form<::KRPModDetails>(); }
}  // namespace Forms
