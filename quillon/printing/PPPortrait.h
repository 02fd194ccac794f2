#pragma once
// PPPortrait: the on-screen portrait preview of the event in memory, shown
// modeless. On loading it draws the page that reports::portraitPreviewPage
// chooses for the instrument model and the event type on its square
// picture (no page for another model: the picture stays empty). It unloads
// when its picture loses the focus; a second Show only raises it.

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QPointer>

class PPPortrait : public ui::Form {
    Q_OBJECT
public:
    PPPortrait() : Form(QStringLiteral("PPPortrait")) {}

    QPointer<ui::PictureBox> Picture1;

    void Form_Load() override;

protected:
    void buildControls() override;
};

namespace Forms {
inline PPPortrait &PPPortrait()
{
    return ui::form<::PPPortrait>();
}
} // namespace Forms
