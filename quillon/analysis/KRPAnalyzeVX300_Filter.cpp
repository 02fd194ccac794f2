// KRPAnalyzeVX300: the frequency-domain procedures the filter window calls.
// Each reads the window's zoom bounds and pictures, runs the procedure of
// FrequencyDomain on the event in memory and writes its texts back; the
// pointer shows the hourglass meanwhile.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/FrequencyDomain.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/startup/FilterSettings.h"

#include "common/AnalysisState.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/Screen.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <QScopeGuard>

namespace {

// Ids for LoadResString: the first titles the refusal box, the other two are its messages.
constexpr int InvalidRequestTitle = 1340;
constexpr int TooFewSamplesText = 1514;
constexpr int LowCutoffText = 1515;

analysis::WavePictures picturesOf(KRPAnalyzeVX300 &w)
{
    return {w.LWave, w.TWave, w.VWave, w.AWave};
}

analysis::ZoomBounds zoomBoundsOf(const KRPAnalyzeVX300 &w)
{
    // Read from the texts of the two boxes, not from the zoom table. show() rewrites the same
    // boxes, so after a procedure that sets zoomCount to 2048 the next call reads 1 and 2048.
    return {int(vb::Round(vb::Val(w.ZoomLPrint->text()))),
            int(vb::Round(vb::Val(w.ZoomRPrint->text())))};
}

void applyBoxUpdate(QLineEdit *box, const analysis::BoxUpdate &u)
{
    // An unset part leaves that side of the box as it is, so a text can be set on a box that stays
    // hidden.
    if (u.text)
        box->setText(*u.text);
    if (u.visible)
        box->setVisible(*u.visible);
}

// The message of a refusal; false when there was none.
bool refused(analysis::Refusal refusal)
{
    if (refusal == analysis::Refusal::None)
        return false;
    // A refusal other than LowCutoff gets the too-few-samples text, so a new Refusal value needs
    // its own choice here.
    const int text = refusal == analysis::Refusal::LowCutoff ? LowCutoffText : TooFewSamplesText;
    platform::dialogs::MsgBox(texts::LoadResString(text),
                              platform::dialogs::vbExclamation | platform::dialogs::vbOKOnly,
                              texts::LoadResString(InvalidRequestTitle));
    return true;
}

// The result in the window: FilterMode, the boxes and the zoom bounds.
void show(KRPAnalyzeVX300 &w, const analysis::ProcedureResult &r)
{
    // More than a caption: Draw_Zoomed_Waves and endDrag pass on this label's visibility as the
    // filter state, until ZoomClear_Click hides it for a waveform.
    w.FilterMode->show();
    applyBoxUpdate(w.LText, r.LText);
    applyBoxUpdate(w.TText, r.TText);
    applyBoxUpdate(w.VText, r.VText);
    applyBoxUpdate(w.LFText, r.LFText);
    applyBoxUpdate(w.TFText, r.TFText);
    applyBoxUpdate(w.VFText, r.VFText);
    applyBoxUpdate(w.AFText, r.AFText);
    if (r.zoomCount) {
        w.ZoomLPrint->setText(QStringLiteral("1"));
        w.ZoomRPrint->setText(QString::number(*r.zoomCount));
    }
}

// Runs one procedure under the hourglass; true when it changed the event.
template <class Procedure> bool run(KRPAnalyzeVX300 &w, Procedure procedure)
{
    analysis::ProcedureResult r;
    {
        // The inner block ends the guard before refused() opens its message, so the box is
        // answered under the default pointer. The guard also restores the pointer if the procedure
        // throws.
        ui::Screen::setMousePointer(ui::vbHourglass);
        const auto restore = qScopeGuard([] { ui::Screen::setMousePointer(ui::vbDefault); });
        r = procedure();
    }
    if (refused(r.refusal))
        return false;
    show(w, r);
    return true;
}

} // namespace

void KRPAnalyzeVX300::Graph_Ponderation()
{
    // The range follows the ZoomPrint tick here, while FilterWave goes by common::Analysis_Zoomed.
    // Without the tick, zoom stays empty.
    std::optional<analysis::ZoomBounds> zoom;
    if (ZoomPrint->isChecked())
        zoom = zoomBoundsOf(*this);
    run(*this, [&] {
        return analysis::weightSeismic(Forms::KRPFFT().FFTX1, frequencyWorkspace_,
                                       picturesOf(*this), zoom);
    });
}

void KRPAnalyzeVX300::FilterWave(int &advanced, int &airOnly)
{
    const startup::FilterSettingsRecord &s = startup::Filter_Settings;
    // advanced is the caller's variable: a filter order of 0 sets it back to 0 there too, before
    // the design is built from it.
    if (advanced == 1 && s.Filter_Order == 0)
        advanced = 0;
    std::optional<analysis::ZoomBounds> zoom;
    if (common::Analysis_Zoomed)
        zoom = zoomBoundsOf(*this);
    const analysis::FilterDesign design{s.Filter_Low, s.Filter_High, s.Filter_Order, advanced == 1};
    const bool air = airOnly == 1;
    // Air_Only_Flag changes after a run that went through; a refusal keeps its earlier value.
    if (run(*this, [&] {
            return analysis::filterChannels(Forms::KRPFFT().FFTX1, frequencyWorkspace_,
                                            picturesOf(*this), design, air, zoom);
        }))
        Air_Only_Flag = air;
}

void KRPAnalyzeVX300::Graph_AWeighting2()
{
    // Read ahead of the run, because show() may write new texts into these same boxes.
    const analysis::StoredPeakTexts stored{LText->text(), TText->text(), VText->text()};
    run(*this, [&] {
        return analysis::aWeightAir(Forms::KRPFFT().FFTX1, frequencyWorkspace_, picturesOf(*this),
                                    stored);
    });
}
