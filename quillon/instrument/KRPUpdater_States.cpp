// KRPUpdater: Display_Functions, the one way the window's state changes. The
// table of keys is UpdaterStates; this applies a key's settings in order.

#include "quillon/instrument/KRPUpdater.h"

#include "quillon/instrument/UpdaterStates.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"

using instrument::UpdaterAction;
using instrument::UpdaterControl;

namespace {

// Maps a table key to the window's own widget. There is no default case: the nullptr at the end is
// reached only by a value without a case, and applySetting uses the result unchecked, so a control
// added to the table needs a case here too.
QWidget *controlOf(KRPUpdater &w, UpdaterControl c)
{
    switch (c) {
    case UpdaterControl::VFUAbort:
        return w.VFUAbort;
    case UpdaterControl::txtStatus:
        return w.txtStatus;
    case UpdaterControl::txtFirmware:
        return w.txtFirmware;
    case UpdaterControl::txtGraph:
        return w.txtGraph;
    case UpdaterControl::txtConnected:
        return w.txtConnected;
    case UpdaterControl::FrameFirmware:
        return w.FrameFirmware;
    case UpdaterControl::FrameComms:
        return w.FrameComms;
    case UpdaterControl::lstdrives:
        return w.lstdrives;
    case UpdaterControl::lstfolders:
        return w.lstfolders;
    case UpdaterControl::lstfiles:
        return w.lstfiles;
    case UpdaterControl::OptLocal:
        return w.OptLocal;
    case UpdaterControl::OptRemote:
        return w.OptRemote;
    case UpdaterControl::optOff:
        return w.optOff;
    case UpdaterControl::optRun:
        return w.optRun;
    case UpdaterControl::optDial:
        return w.optDial;
    case UpdaterControl::picProgress:
        return w.picProgress;
    }
    return nullptr;
}

// Carries out one table entry. The static_casts are not checked at run time, so a Text setting
// must name a QLineEdit and a Deselect setting a QRadioButton.
void applySetting(KRPUpdater &w, const instrument::UpdaterSetting &s)
{
    QWidget *c = controlOf(w, s.control);
    switch (s.action) {
    case UpdaterAction::Enable:
        c->setEnabled(true);
        break;
    case UpdaterAction::Disable:
        c->setEnabled(false);
        break;
    case UpdaterAction::Show:
        c->show();
        break;
    case UpdaterAction::Hide:
        c->hide();
        break;
    case UpdaterAction::BackColor:
        ui::setBackColor(c, s.colour);
        break;
    case UpdaterAction::Text:
        static_cast<QLineEdit *>(c)->setText(s.text);
        break;
    case UpdaterAction::Deselect:
        static_cast<QRadioButton *>(c)->setChecked(false);
        break;
    // Works on picProgress whichever control the setting names, and has the window forget its
    // progress along with the drawing.
    case UpdaterAction::ClearProgress:
        w.picProgress->setBackColor(instrument::updater_colour::Grey);
        w.picProgress->Cls();
        w.forgetProgress();
        break;
    }
}

} // namespace

void KRPUpdater::Display_Functions(const QString &key)
{
    // Runs before the list and the record fields are read below.
    Load();
    // The invalid-image key builds its settings from the selected file's name, empty when no row
    // is current, and the reason held in image_. Other keys are looked up with the record type and
    // number as shown.
    const auto settings =
        key == QLatin1String(instrument::InvalidImageKey)
            ? std::optional(instrument::invalidImageSettings(
                  lstfiles->currentItem() ? lstfiles->currentItem()->text() : QString(),
                  image_.reason))
            : instrument::displaySettings(key, RECType->text(), RecordNumber->text());
    // An unknown key changes no control; the user only gets the message.
    if (!settings) {
        platform::dialogs::MsgBox(instrument::unknownKeyMessage(key));
        return;
    }
    // Order counts: of two settings for the same property of a control, the later one stays.
    for (const instrument::UpdaterSetting &s : *settings)
        applySetting(*this, s);
}
