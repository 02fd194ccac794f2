#pragma once
// TestGraphics: the displacement and acceleration graphs of the event
// in memory, shown modeless in the mode PassVar; the graphs come with the
// graph window.

#include "platform/ui/Form.h"

#include <QString>

class TestGraphics : public ui::Form {
    Q_OBJECT
public:
    TestGraphics() : Form(QStringLiteral("TestGraphics")) {}

    QString PassVar;  // "Displacement" or "Acceleration"

protected:
    void buildControls() override;
};

namespace Forms {
inline TestGraphics& TestGraphics() { return ui::form<::TestGraphics>(); }
}  // namespace Forms
