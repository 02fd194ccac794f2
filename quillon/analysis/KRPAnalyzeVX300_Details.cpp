// KRPAnalyzeVX300: the details panel, the distance, charge and header edits,
// and the header presets.
//
// The window's own fills hold ModifiedDetails at "O", so only the user's
// edits and a header preset's texts reach Event_Details.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisDetails.h"
#include "quillon/printing/KRPMultiUse.h"

#include "common/SettingsCache.h"
#include "platform/ui/VbColor.h"

#include <QScopeGuard>

namespace {
const QString Filling = QStringLiteral("O");
} // namespace

void KRPAnalyzeVX300::ShowDetail()
{
    fillPanel(true);
}

void KRPAnalyzeVX300::ShowBarDetail()
{
    fillPanel(false);
}

void KRPAnalyzeVX300::fillPanel(bool waveform)
{
    const QString guard = ModifiedDetails->text();
    ModifiedDetails->setText(Filling);
    const auto restoreGuard = qScopeGuard([this, guard] { ModifiedDetails->setText(guard); });

    const analysis::PanelTexts p =
        waveform ? analysis::waveformPanelTexts() : analysis::barPanelTexts();
    setCaption(p.caption);
    Label17->setText(p.Label17);
    Label18->setText(p.Label18);
    LastCal->setText(p.LastCal);
    LText->setText(p.LText);
    TText->setText(p.TText);
    VText->setText(p.VText);
    if (p.AText)
        AText->setText(*p.AText);
    SampleRate->setText(p.SampleRate);
    DD->setText(p.DD);
    for (std::size_t i = 0; i < p.comments.size(); ++i)
        Comments[i]->setText(p.comments[i]);
    if (p.seismicTriggerColour)
        ui::setForeColor(SeismicTrigger, *p.seismicTriggerColour);
    SeismicTrigger->setText(p.SeismicTrigger);
    AcousticTrigger->setText(p.AcousticTrigger);
    MCharge->setText(p.MCharge);
    DBlast->setText(p.DBlast);
    if (p.Label11)
        Label11->setText(*p.Label11);
    panelDetails_ = common::Event_Details;
}

// Distance and charge ------------------------------------------------------------

void KRPAnalyzeVX300::writeEdit(QLineEdit *box, QString common::EventDetails::*field, double factor)
{
    const QString stored = analysis::storedValue(box->text(), factor);
    panelDetails_.*field = stored;
    if (ensureOwnEvent())
        common::Event_Details.*field = stored;
}

void KRPAnalyzeVX300::DBlast_Change()
{
    if (ModifiedDetails->text() == Filling)
        return;
    writeEdit(DBlast, &common::EventDetails::Blast_Distance, common::Unit_Factors.Dist_Factor);
}

void KRPAnalyzeVX300::MCharge_Change()
{
    if (ModifiedDetails->text() == Filling)
        return;
    writeEdit(MCharge, &common::EventDetails::Charge_Weight, common::Unit_Factors.Weight_Factor);
}

// The leading number, raised to 0 and cut to the limit; the new text runs
// the change handler.
void KRPAnalyzeVX300::leaveEdit(QLineEdit *box, int which)
{
    box->setText(analysis::textOnLeaving(box->text(), static_cast<analysis::EditedValue>(which),
                                         common::Settings_Cache.Units));
}

void KRPAnalyzeVX300::DBlast_LostFocus()
{
    leaveEdit(DBlast, static_cast<int>(analysis::EditedValue::Distance));
}

void KRPAnalyzeVX300::MCharge_LostFocus()
{
    leaveEdit(MCharge, static_cast<int>(analysis::EditedValue::Charge));
}

// Header texts ----------------------------------------------------------------------

void KRPAnalyzeVX300::Comments_Change(int)
{
    if (ModifiedDetails->text() == Filling)
        return;
    const std::array<QString common::EventDetails::*, 4> fields{
        &common::EventDetails::Company, &common::EventDetails::Location,
        &common::EventDetails::Operator, &common::EventDetails::Notes};
    const bool own = ensureOwnEvent();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        panelDetails_.*fields[i] = Comments[i]->text();
        if (own)
            common::Event_Details.*fields[i] = Comments[i]->text();
    }
}

// Ticked: the preset window opens and elements 4 to 7 keep the texts typed
// before. Cleared while the preset window is open: the box ticks itself again;
// once it has closed, the texts typed before come back.
void KRPAnalyzeVX300::Check1_Click()
{
    if (Check1->isChecked()) {
        Forms::KRPMultiUse().showInMode(QStringLiteral("HeadersAnalyze"));
        for (std::size_t i = 0; i < 4; ++i)
            Comments[i + 4]->setText(Comments[i]->text());
        return;
    }
    if (auto *presets = ui::formIfLoaded<KRPMultiUse>(); presets && presets->isVisible()) {
        Check1->setChecked(true);
        return;
    }
    restoreComments();
}

void KRPAnalyzeVX300::restoreComments()
{
    for (std::size_t i = 0; i < 4; ++i)
        Comments[i]->setText(Comments[i + 4]->text());
}
