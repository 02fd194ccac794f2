// The configuration window's life: loading, the connection on activation,
// deactivation and closing, and the hand-over to the instrument.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/InstrumentFields.h"
#include "texts/Texts.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using common::Abort_Flag;

namespace {

const QString Yes = QStringLiteral("Yes");

// Looks the dialogue up without loading it, so asking during an unload does not bring it back. No
// dialogue or no port object counts as closed.
bool linkPortOpen()
{
    auto *dlg = ui::formIfLoaded<KRPDialog>();
    return dlg && dlg->VXInstrument && dlg->VXInstrument->portOpen();
}

} // namespace

void KRPQNConfig::Form_Load()
{
    Set_Config_Captions();
    // A profile is saved only from what a read or a profile load showed.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdSS, cmdCM, Command1, Command2, Command3,
                                                       cmdLoadConfig, cmdSaveProfile})
        w->setEnabled(false);
    // cmbFields is a std::map, where indexing a missing number would insert a null pointer, so the
    // clock fields must have been built before this runs.
    for (int f : {instrument::cfg::field::ClockMonth, instrument::cfg::field::ClockDay,
                  instrument::cfg::field::ClockYear, instrument::cfg::field::ClockHour,
                  instrument::cfg::field::ClockMinute})
        cmbFields[f]->setEnabled(false);
    TabStrip1->hide();
    // The frames share one grid cell: they are stacked where the first one is.
    TabStrip1->setCurrentIndex(0);
    // Called directly because a tab bar emits no change signal when the index set is already the
    // current one.
    TabStrip1_Click();
    Fill_Combo_Fields();
    par[1]->setText(instrument::cfg::pcClockText(platform::clock::Now()));
    TimerTime->setEnabled(true);
}

void KRPQNConfig::Form_Resize()
{
    // The attention notice lies over the middle of the window.
    if (!txtDing)
        return;
    // At least a quarter of the window's width, and wider if the notice needs it: a window of 1200
    // with a hint of 140 gives 300, placed 450 from the left.
    const QSize size(std::max(txtDing->sizeHint().width(), width() / 4),
                     txtDing->sizeHint().height() * 2);
    txtDing->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    txtDing->raise();
}

// Waits, then connects and reads when the status box is yellow, the colour Form_Deactivate leaves.
// With the abort flag at "Yes" it unloads the window instead, whatever the colour.
void KRPQNConfig::Form_Activate()
{
    if (activating_)
        return;
    // Keeps a further activation during the wait from starting a second one.
    activating_ = true;
    Command4->setEnabled(false);
    double pause = 2;
    DelayTimer(pause);
    activating_ = false;
    // The window may have been unloaded during the wait, so this is checked before its controls
    // are touched again.
    if (!isLoaded() || closing_)
        return;
    Command4->setEnabled(true);
    KRPDialog &dlg = Forms::KRPDialog();
    const auto *downloads = ui::formIfLoaded<KRPPresentVX300Data>();
    if (dlg.Visible() || (downloads && downloads->Visible()) || isBusy())
        return;
    if (ui::backColor(text5) == ui::vbYellow && Abort_Flag != Yes) {
        serial::CommPort *port = dlg.VXInstrument;
        if (!port->cdHolding() && !port->portOpen() && !dlg.openConfiguredPortSilently()) {
            // Red is not yellow, so later activations do not try the port again until
            // Form_Deactivate has reset the colour.
            ui::setBackColor(text5, ui::vbRed);
            platform::dialogs::MsgBox(texts::LoadResString(1303), platform::dialogs::vbOKOnly,
                                      texts::LoadResString(1254));
            return;
        }
        // A cable connects when carrier detect is already on, a modem call when it is still off. A
        // modem with carrier skips this and goes straight to the unlock below.
        if ((common::linkTypeIs("Serial") && port->cdHolding()) ||
            (common::linkTypeIs("Modem") && !port->cdHolding()))
            Connect_Graph();
        // Everything is tested afresh because connecting puts up a message box or hands over to
        // the address book, and the state may have changed meanwhile.
        if (isLoaded() && port->cdHolding() && Abort_Flag != Yes)
            UnlockandConfig();
    } else if (Abort_Flag == Yes) {
        Unload();
    }
}

void KRPQNConfig::Form_Deactivate()
{
    text5->clear();
    ui::setBackColor(text5, ui::vbYellow);
}

void KRPQNConfig::Form_Unload(int &cancel)
{
    // The downloads window unloads this one from its own unload.
    if (closing_) {
        // A nested unload is cancelled here and the outer one carries on.
        cancel = 1;
        return;
    }
    closing_ = true;
    text5->setText(QStringLiteral("Unloading"));
    text5->repaint();
    // From here on nothing stops the window from closing.
    try {
        auto *downloads = ui::formIfLoaded<KRPPresentVX300Data>();
        // The other window's "Unloading" text is the sign that it is already closing; without this
        // test the two would keep unloading each other.
        if (downloads && downloads->text5 && downloads->text5->text() != QLatin1String("Unloading"))
            downloads->Unload();
        if (auto *dlg = ui::formIfLoaded<KRPDialog>())
            dlg->Hide();
        bool numeric = false;
        const int focused = FormDex->text().toInt(&numeric);
        // The field being edited may not have lost focus yet, so its handler runs now and its edit
        // counts before the question about unwritten changes. A FormDex still at "No" is not
        // numeric and is passed over.
        if (numeric && cmbFields.count(focused))
            cmbFields_LostFocus(focused);
        for (ui::VbTimer *t : {TimerTime.data(), ButtTimer.data()})
            t->setEnabled(false);
        // Closed while a request runs: that request ends on the abort, and
        // no second one is started on its port.
        if (!isBusy())
            offerWriteAndStart();
        releaseCall();
    } catch (...) {
    }
    comms::ProgramLink::current().link().stopReplyDeadline();
    // Reached after an exception too. Left set, this flag would cancel every later unload.
    closing_ = false;
}

// Without a link the edits cannot be written, and go unasked.
bool KRPQNConfig::unwrittenEditsOnLink() const
{
    return txtChanges->text() == instrument::cfg::Changed && ui::backColor(text5) == ui::vbGreen &&
           linkPortOpen();
}

void KRPQNConfig::offerWriteAndStart()
{
    // The link state is read from the colour, which the "Unloading" text does not alter.
    if (ui::backColor(text5) != ui::vbGreen)
        return;
    if (unwrittenEditsOnLink() &&
        platform::dialogs::MsgBox(texts::LoadResString(1368), platform::dialogs::vbYesNo,
                                  texts::LoadResString(1257)) == platform::dialogs::vbYes)
        Command1_Click();
    // The port is tested again because the write just offered may have ended with it closed.
    if (sys[2]->text() == texts::LoadResString(1255) && linkPortOpen()) {
        MainFrame[0]->show();
        if (platform::dialogs::MsgBox(texts::LoadResString(1253), platform::dialogs::vbYesNo,
                                      texts::LoadResString(1257)) == platform::dialogs::vbYes)
            cmdSS_Click();
    }
}

// True means the caller may go on: there was nothing to write, the user declined, or the write
// cleared the mark.
bool KRPQNConfig::offerWriteBeforeLeaving()
{
    if (!unwrittenEditsOnLink() ||
        platform::dialogs::MsgBox(texts::LoadResString(1259), platform::dialogs::vbYesNo,
                                  texts::LoadResString(1260)) != platform::dialogs::vbYes)
        return true;
    Command1_Click();
    // A write refused or failed keeps the window on show with the edits.
    return isLoaded() && txtChanges->text() != instrument::cfg::Changed;
}

void KRPQNConfig::releaseCall()
{
    // The namespace is needed, as the bare name would call this method again without end.
    if (ui::formIfLoaded<KRPDialog>())
        comms::releaseCall();
}

void KRPQNConfig::MouseMove()
{
    if (txtDing)
        txtDing->hide();
}

void KRPQNConfig::Connect_Graph()
{
    if (common::linkTypeIs("Serial")) {
        platform::dialogs::MsgBox(texts::LoadResString(1167),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                                  texts::LoadResString(1168));
        // A cable has no call to set up, so the link is marked as up at once; for a modem the
        // colour is left alone here.
        ui::setBackColor(text5, ui::vbGreen);
    } else if (common::linkTypeIs("Modem")) {
        comms::handToAddressBook(QStringLiteral("RC"));
    }
}

bool KRPQNConfig::eventFilter(QObject *watched, QEvent *event)
{
    // An event the window handles stops here; the rest goes on to the base form.
    if (watched->isWidgetType() && dispatchEvent(watched, event))
        return true;
    return Form::eventFilter(watched, event);
}
