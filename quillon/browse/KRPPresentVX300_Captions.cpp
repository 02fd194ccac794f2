// The browser's language texts, its icon and the reader's hold on button 14.
#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/browse/BrowserCaptions.h"

#include "common/Vx300Reader.h"
#include "platform/vb/Error.h"

#include <QIcon>
#include <QPixmap>

namespace {

constexpr int ObjectRequired = 424;

[[noreturn]] void missing(const browse::CaptionAssignment &a)
{
    throw vb::Error(ObjectRequired, "no control " + a.control.toStdString() + " for its caption");
}

// The program's icon: a seismic trace on the menu-bar grey.
const char *const IconImage[] = {
    "16 16 3 1",        "  c None",         ". c #1F3A93",      "r c #C0392B",
    "                ", "                ", "      r         ", "      r         ",
    "     r r        ", "     r r    .   ", "  .  r r   . .  ", ". . .r  r  . .  ",
    " . . r  r . . . ", "     .   r.   . ", "     .   r.     ", "      .  r      ",
    "      .  r      ", "          .     ", "                ", "                ",
};

} // namespace

// Finds each menu, label and picture by its object name, so renaming a control where it is built
// without changing the caption list makes this throw. Captions set before the failing entry stay
// set. The controls must exist before the call.
void KRPPresentVX300::Set_Captions()
{
    for (const browse::CaptionAssignment &a : browse::browserCaptions()) {
        switch (a.property) {
        case browse::CaptionProperty::MenuCaption:
            // Menus and plain items share one property kind: the name is tried as a menu first,
            // then as an action, and counts as missing when both fail.
            if (auto *menu = findChild<QMenu *>(a.control))
                menu->setTitle(a.text);
            else if (auto *item = findChild<QAction *>(a.control))
                item->setText(a.text);
            else
                missing(a);
            break;
        case browse::CaptionProperty::ButtonToolTip:
            // Toolbar numbers run from 1 to 15. Slot 0 is unused and holds a null pointer, so it
            // has to be refused before the call below.
            if (a.index < 1 || a.index > ToolbarButtons)
                missing(a);
            Toolbar1Button(a.index)->setToolTip(a.text);
            break;
        case browse::CaptionProperty::LabelCaption:
            if (auto *label = findChild<QLabel *>(a.control))
                label->setText(a.text);
            else
                missing(a);
            break;
        case browse::CaptionProperty::PictureToolTip:
            if (auto *picture = findChild<ui::PictureBox *>(a.control))
                picture->setToolTipText(a.text);
            else
                missing(a);
            break;
        case browse::CaptionProperty::CommandButtonToolTip:
            // These buttons count from 0, so 0 to 5 pass and 6 is refused; the array access below
            // checks no bounds itself.
            if (a.index < 0 || a.index >= int(RegrFuncs.size()))
                missing(a);
            RegrFuncs[std::size_t(a.index)]->setToolTip(a.text);
            break;
        }
    }
}

void KRPPresentVX300::setProgramIcon()
{
    setWindowIcon(QIcon(QPixmap(IconImage)));
}

void KRPPresentVX300::installComboButtonHook()
{
    // If the hook is called after the window is destroyed, this guarded pointer reads null and the
    // call does nothing; a captured this would dangle.
    QPointer<KRPPresentVX300> self(this);
    common::setComboButtonHook([self](bool visible) {
        if (self && self->Toolbar1Button(ComboButton))
            self->Toolbar1Button(ComboButton)->setVisible(visible);
    });
}
