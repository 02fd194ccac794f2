// Reading the instrument's configuration: the unlock, then the main, modem
// and flash records, each with its three tries and CRC rule (ConfigRead),
// and the window's state afterwards.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/UnlockRuns.h"
#include "quillon/comms/WorkbenchLine.h"
#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/CommandHold.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

using common::Abort_Flag;
using instrument::RecordKind;
using texts::LoadResString;

#include <optional>

namespace {

constexpr ui::ColorNumber FailureColor = draw::vbMagenta;

} // namespace

instrument::ReadHooks KRPQNConfig::recordReadHooks()
{
    KRPDialog &dlg = Forms::KRPDialog();
    instrument::ReadHooks hooks;
    hooks.status = [&dlg](const QString &text) {
        dlg.setStatus(text);
        if (dlg.vxmessages)
            dlg.vxmessages->repaint();
    };
    const double timeout = vb::Val(common::Settings_Cache.TDelay);
    hooks.timeoutSeconds = timeout;
    hooks.armTimer = [this, timeout] { armReplyDeadline(timeout); };
    hooks.stopTimer = [] { comms::ProgramLink::current().link().stopReplyDeadline(); };
    hooks.failedTry = [this](int failures) {
        ui::setBackColor(sys[0], FailureColor);
        sys[0]->setText(instrument::failureNotice(failures));
    };
    return hooks;
}

void KRPQNConfig::readConfigRecord(RecordKind kind, bool &ok)
{
    const QString shownBefore = sys[0]->text();
    const instrument::ReadOutcome outcome =
        Forms::KRPDialog().link().readRecord(kind, recordReadHooks()).outcome;
    showRecordRead(kind, outcome, shownBefore);
    ok = outcome == instrument::ReadOutcome::Accepted;
}

void KRPQNConfig::showRecordRead(RecordKind kind, instrument::ReadOutcome outcome,
                                 const QString &shownBefore)
{
    if (outcome == instrument::ReadOutcome::Aborted || outcome == instrument::ReadOutcome::TimedOut)
        return;

    const bool ok = outcome == instrument::ReadOutcome::Accepted;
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
            for (int f : {instrument::cfg::field::ClockMonth, instrument::cfg::field::ClockDay,
                          instrument::cfg::field::ClockYear, instrument::cfg::field::ClockHour,
                          instrument::cfg::field::ClockMinute})
                cmbFields[f]->setEnabled(false);
        }
        platform::dialogs::MsgBox(instrument::CrcFailureMessage, platform::dialogs::vbOKOnly,
                                  LoadResString(1396));
    }
    ui::setBackColor(sys[0], ui::vbWhite);
    if (!main)
        sys[0]->setText(shownBefore);
}

void KRPQNConfig::Get_Remote_Config(bool &ok)
{
    readConfigRecord(RecordKind::Main, ok);
}

void KRPQNConfig::Get_Modem_Config(bool &ok)
{
    readConfigRecord(RecordKind::Modem, ok);
}

void KRPQNConfig::Get_Flash_Config(bool &ok)
{
    readConfigRecord(RecordKind::Flash, ok);
}

// The configuration read's view of the window: the link window's unlock, the
// records' reads into the fields, and the request commands held meanwhile.
class KRPQNConfig::ReadWindowView : public comms::LinkWindowUnlock<comms::ConfigReadView> {
public:
    explicit ReadWindowView(KRPQNConfig &w) : w_(w), hold_(std::in_place, w.requestCommands()) {}

    bool aborted() const override { return comms::abortRequested(); }
    instrument::ReadHooks readHooks(comms::ConfigPart) override
    {
        shownBefore_ = w_.sys[0]->text();
        return w_.recordReadHooks();
    }
    void showRecordRead(comms::ConfigPart part, instrument::ReadOutcome outcome) override
    {
        w_.showRecordRead(comms::recordKind(part), outcome, shownBefore_);
    }
    void showRecord(comms::ConfigPart part) override
    {
        switch (part) {
        case comms::ConfigPart::Main:
            // The decoded states become the ones the hold gives back.
            hold_.reset();
            w_.SetFields();
            hold_.emplace(w_.requestCommands());
            break;
        case comms::ConfigPart::Modem:
            w_.SetModemFields();
            break;
        case comms::ConfigPart::Flash:
            w_.SetFlashFields();
            break;
        }
    }
    bool firmwareKnown() const override { return !w_.MainFrame[0]->title().isEmpty(); }
    void releaseCommands(bool restore) override
    {
        hold_->release(restore);
        hold_.reset();
    }
    void showReadEnd(bool read) override { w_.showReadEnd(read); }
    void showAborted() override
    {
        w_.text5->clear();
        ui::setBackColor(w_.text5, ui::vbRed);
        Abort_Flag = QStringLiteral("Yes");
    }

private:
    KRPQNConfig &w_;
    // One request on the port at a time: the request commands stay disabled
    // while the read runs; the state it ends in is applied after.
    std::optional<ui::CommandHold> hold_;
    QString shownBefore_; // the status box before the record's read
};

void KRPQNConfig::UnlockandConfig()
{
    comms::Dialogue dialogue(*this); // closing the window aborts the read
    ReadWindowView view(*this);
    comms::unlockAndConfig(Forms::KRPDialog().link(), view);
}

// A read that was not aborted: a record that failed its tries leaves nothing
// to write, restart or erase.
void KRPQNConfig::showReadEnd(bool read)
{
    for (QPushButton *b : {Command1.data(), Command2.data(), Command3.data()})
        b->setEnabled(read);
    if (!read)
        return;
    TabStrip1->show();
    for (int f : {instrument::cfg::field::ClockMonth, instrument::cfg::field::ClockDay,
                  instrument::cfg::field::ClockYear, instrument::cfg::field::ClockHour,
                  instrument::cfg::field::ClockMinute})
        cmbFields[f]->setEnabled(true);
    txtActive->setText(QStringLiteral("Last Downloaded"));
    cmdLoadConfig->setEnabled(false);
    cmdSaveProfile->setEnabled(true);
    if (List1)
        List1->clearSelection();
    Profile_Row = -1;
}
