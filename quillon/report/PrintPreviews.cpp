// The landscape and portrait previews of the event in memory: a picture that
// closes its window when it loses the focus.

#include "quillon/report/PPLandscape.h"
#include "quillon/report/PPPortrait.h"

#include "platform/ui/MouseRelay.h"

#include <QVBoxLayout>

namespace {

template <class Window>
void buildPreview(Window& w, QPointer<ui::PictureBox>& picture, int width, int height)
{
    w.setCaption(QStringLiteral("Quillon - Print Preview"));
    picture = ui::makeControl<ui::PictureBox>(&w, QStringLiteral("Picture1"));
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    picture->setFocusPolicy(Qt::StrongFocus);
    ui::onMouseEvent(picture, QEvent::FocusOut, [&w] { w.Hide(); });  // any event type relays
    w.resize(width, height);
}

}  // namespace

void PPLandscape::buildControls() { buildPreview(*this, Picture1, 800, 600); }
void PPPortrait::buildControls() { buildPreview(*this, Picture1, 600, 800); }
