#pragma once
// DNMain: the automatic caller's one window, captioned "Dunmere". It lives from the
// start until the program ends.

#include "platform/ui/Form.h"

class DNMain : public ui::Form {
    Q_OBJECT
public:
    DNMain();

protected:
    void buildControls() override;
};

namespace Forms {
inline DNMain &DNMain() { return ui::form<::DNMain>(); }
} // namespace Forms
