// Reading the instrument's configuration: the unlock, then the main, modem
// and flash records, each with its three tries and CRC rule (ConfigRead),
// and the window's state afterwards.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/InstrumentFields.h"
#include "quillon/link/KRPComms.h"
#include "quillon/link/KRPDialog.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/CommandHold.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "platform/vb/Convert.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTabBar>

using common::Abort_Flag;
using common::LoadResString;
using instrument::RecordKind;

#include <optional>

namespace {

bool aborted()
{
    return Abort_Flag == QLatin1String("Yes");
}

constexpr ui::ColorNumber FailureColor = draw::vbMagenta;

} // namespace

void KRPQNConfig::readConfigRecord(RecordKind kind, bool& ok)
{
    ok = false;
    const QString shownBefore = sys[0]->text();
    KRPDialog& dlg = Forms::KRPDialog();
    instrument::ReadHooks hooks;
    hooks.status = [&dlg](const QString& text) {
        dlg.setStatus(text);
        if (dlg.vxmessages) dlg.vxmessages->repaint();
    };
    const double timeout = vb::Val(common::Settings_Cache.TDelay);
    hooks.timeoutSeconds = timeout;
    hooks.armTimer = [this, timeout] {
        Timer1->setInterval(int(1000 * timeout));
        Timer1->setEnabled(true);
    };
    hooks.stopTimer = [this] {
        if (Timer1) Timer1->setEnabled(false);
    };
    hooks.failedTry = [this](int failures) {
        ui::setBackColor(sys[0], FailureColor);
        sys[0]->setText(instrument::failureNotice(failures));
    };
    const instrument::ReadResult r = instrument::readRecord(vxlink::dialogLine(common::Reply_Mode), kind, hooks);
    if (r.outcome == instrument::ReadOutcome::Aborted || r.outcome == instrument::ReadOutcome::TimedOut) return;

    ok = r.outcome == instrument::ReadOutcome::Accepted;
    const bool main = kind == RecordKind::Main;
    if (ok && main) {
        ui::setBackColor(sys[0], ui::vbWhite);
        sys[0]->clear();
        text5->setText(LoadResString(1125));
        ui::setBackColor(text5, ui::vbGreen);
        text5->repaint();
    }
    if (!ok) {
        if (!main) {
            TabStrip1->hide();
            for (int f : {instrumentcfg::field::ClockMonth, instrumentcfg::field::ClockDay, instrumentcfg::field::ClockYear,
                          instrumentcfg::field::ClockHour, instrumentcfg::field::ClockMinute})
                cmbFields[f]->setEnabled(false);
        }
        ui::MsgBox(instrument::CrcFailureMessage, ui::vbOKOnly, LoadResString(1396));
    }
    ui::setBackColor(sys[0], ui::vbWhite);
    if (!main) sys[0]->setText(shownBefore);
}

void KRPQNConfig::Get_Remote_Config(bool& ok)
{
    readConfigRecord(RecordKind::Main, ok);
}

void KRPQNConfig::Get_Modem_Config(bool& ok)
{
    readConfigRecord(RecordKind::Modem, ok);
}

void KRPQNConfig::Get_Flash_Config(bool& ok)
{
    readConfigRecord(RecordKind::Flash, ok);
}

void KRPQNConfig::UnlockandConfig()
{
    vxlink::Dialogue dialogue(*this);  // closing the window aborts the read
    // One request on the port at a time: the request commands stay disabled
    // while the read runs; the state it ends in is applied after.
    std::optional<ui::CommandHold> hold(std::in_place, requestCommands());
    Abort_Flag = QStringLiteral("No");
    KRPDialog& dlg = Forms::KRPDialog();
    const UnlockResult unlock = dlg.Unlock_VX300();
    if (unlock != UnlockResult::Unlocked && !aborted()) {
        // A refused or unanswered unlock is a failure: no record is asked for.
        ui::MsgBox(LoadResString(1171) + QStringLiteral(": ") + LoadResString(1211), ui::vbOKOnly | ui::vbExclamation,
                   LoadResString(1302));
        Abort_Flag = QStringLiteral("Yes");
    }
    bool ok = false;
    if (!aborted()) Get_Remote_Config(ok);
    if (!aborted()) {
        if (ok) {
            // The decoded states become the ones the hold gives back.
            hold.reset();
            SetFields();
            hold.emplace(requestCommands());
        }
        if (!MainFrame[0]->title().isEmpty()) {
            if (ok) Get_Modem_Config(ok);
            if (ok) SetModemFields();
            if (ok) Get_Flash_Config(ok);
            if (ok) SetFlashFields();
        }
    }
    // The read's end state applies once the hold is gone; a read that was
    // aborted or went offline leaves the commands disabled.
    hold->release(!aborted());
    hold.reset();
    if (!aborted()) {
        // A record that failed its tries leaves nothing to write, restart or erase.
        if (!ok)
            for (QPushButton* b : {Command1.data(), Command2.data(), Command3.data()}) b->setEnabled(false);
        if (ok) {
            TabStrip1->show();
            for (QPushButton* b : {Command1.data(), Command2.data(), Command3.data()}) b->setEnabled(true);
            for (int f : {instrumentcfg::field::ClockMonth, instrumentcfg::field::ClockDay, instrumentcfg::field::ClockYear,
                          instrumentcfg::field::ClockHour, instrumentcfg::field::ClockMinute})
                cmbFields[f]->setEnabled(true);
            txtActive->setText(QStringLiteral("Last Downloaded"));
            cmdLoadConfig->setEnabled(false);
            cmdSaveProfile->setEnabled(true);
            if (List1) List1->clearSelection();
            Profile_Row = -1;
        }
    }
    if (aborted()) {
        text5->clear();
        ui::setBackColor(text5, ui::vbRed);
        Abort_Flag = QStringLiteral("Yes");
    }
    if (auto* link = ui::formIfLoaded<KRPDialog>()) link->Hide();
}
