#pragma once
// PPLandscape: the on-screen landscape preview of the event in memory, shown
// modeless. On loading it sets the progress window's Abort caption back and
// draws the page that reports::landscapePreviewPage chooses for the
// instrument model and the event type on its picture, 200 x 100 page units
// over the whole picture (no page for another model: the picture stays
// empty). It unloads when its picture loses the focus; a second Show only
// raises it.

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QPointer>

class PPLandscape : public ui::Form {
    Q_OBJECT
public:
    PPLandscape() : Form(QStringLiteral("PPLandscape")) {}

    QPointer<ui::PictureBox> Picture1;

    void Form_Load() override;

protected:
    void buildControls() override;
};

namespace Forms {
inline PPLandscape &PPLandscape()
{
    return ui::form<::PPLandscape>();
}
} // namespace Forms
