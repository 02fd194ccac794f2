#pragma once
// PPLandscape: the on-screen landscape preview of the event in memory, shown
// modeless; it closes when its picture loses the focus. The VX200 report
// pages draw into it once they come; until then the picture stays empty.

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QPointer>

class PPLandscape : public ui::Form {
    Q_OBJECT
public:
    PPLandscape() : Form(QStringLiteral("PPLandscape")) {}

    QPointer<ui::PictureBox> Picture1;

protected:
    void buildControls() override;
};

namespace Forms {
inline PPLandscape& PPLandscape() { return ui::form<::PPLandscape>(); }
}  // namespace Forms
