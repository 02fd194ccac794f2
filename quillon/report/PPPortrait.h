#pragma once
// PPPortrait: the on-screen portrait preview of the event in memory, shown
// modeless; it closes when its picture loses the focus. The VX200 report
// pages draw into it once they come; until then the picture stays empty.

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QPointer>

class PPPortrait : public ui::Form {
    Q_OBJECT
public:
    PPPortrait() : Form(QStringLiteral("PPPortrait")) {}

    QPointer<ui::PictureBox> Picture1;

protected:
    void buildControls() override;
};

namespace Forms {
inline PPPortrait& PPPortrait() { return ui::form<::PPPortrait>(); }
}  // namespace Forms
