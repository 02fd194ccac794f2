#pragma once
// KRPBOMVX300: the standards chart window of VX300/VX400 events,
// shown modeless; the chart comes with the standards chart window.

#include "platform/ui/Form.h"


class KRPBOMVX300 : public ui::Form {
    Q_OBJECT
public:
    KRPBOMVX300() : Form(QStringLiteral("KRPBOMVX300")) {}


protected:
    void buildControls() override;
};

namespace Forms {
inline KRPBOMVX300& KRPBOMVX300() { return ui::form<::KRPBOMVX300>(); }
}  // namespace Forms
