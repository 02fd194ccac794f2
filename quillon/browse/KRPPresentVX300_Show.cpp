// KRPPresentVX300: the event of the selected row on screen — the detail
// panel, the traces or the bar graph, the calibration pulses — and the
// panel's calculator.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/browse/DetailTexts.h"
#include "quillon/browse/EventDrawing.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/ui/WindowSurfaces.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "quillon/browse/BrowserMessages.h"
#include "texts/Texts.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QScopedValueRollback>

using texts::LoadResString;

namespace {

using browse::geometryOf;
using browse::sizesOn;
using browse::surfacesOf;

// The drawings leave the shared progress bar at 0 without showing its window.
void resetProgressBar()
{
    Forms::KRPProgressBar().pb->setValue(0);
}

// BOMPIC shows the frequency chart (not a regression view over it).
bool showsFrequencyChart(const KRPPresentVX300 &w)
{
    return w.BOMPIC->isVisible() && !w.regress->isVisible() && !w.RGrid->isVisible();
}

} // namespace

void KRPPresentVX300::Show_Selected_File()
{
    QScopedValueRollback own(ownGridMoves_, true);
    ui::FlexGrid &grid = *KRPDataDetail;
    const int row = boxNumber(CROW);
    if (row < 1 || row >= grid.Rows())
        return;
    grid.setRow(row);
    if (grid.Text().isEmpty())
        return; // an empty grid, or an empty cell: the panel keeps what it shows
    grid.setCol(browse::ColFile);
    common::Current_File = fileOfName(grid.Text());
    if (boxNumber(LROW) == -1)
        LROW->setText(QStringLiteral("1"));
    paintRow(boxNumber(LROW), browse::RowColour);
    paintRow(row, browse::ShownRowColour);
    LROW->setText(CROW->text());

    common::Summary_Only = QStringLiteral("No");
    shownFile_.clear();
    if (common::Read_VX300_Event() != common::ReadOk) {
        showUnreadable();
        return;
    }
    shownFile_ = common::Current_File;
    const QString type = common::Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D")) {
        ShowDetail();
        Draw_Wave_Traces();
        Draw_Cal_Pulses();
        if (showsFrequencyChart(*this)) {
            BOMPIC->hide();
            Show_ALT_Screen(QStringLiteral("BOM")); // the chart of the new event
        }
    } else if (type == QLatin1String("0B")) {
        if (showsFrequencyChart(*this))
            BOMPIC->hide();
        ShowBarDetail();
        Draw_Bar_Graph();
    }
}

// The row's file could not be read: nothing of the event shown before stays.
void KRPPresentVX300::showUnreadable()
{
    for (QLineEdit *box :
         {LText.data(), TText.data(), VText.data(), AText.data(), SampleRate.data(),
          SeismicTrigger.data(), AcousticTrigger.data(), LastCal.data()})
        box->clear();
    for (ui::PictureBox *picture : {LWave.data(), TWave.data(), VWave.data(), AWave.data(),
                                    LCal.data(), TCal.data(), VCal.data(), ACal.data()})
        picture->Cls();
    browse::Clear_Scale_Margins(*FormSurface, geometryOf(*this));
    if (showsFrequencyChart(*this))
        BOMPIC->hide();
    setCaption(QFileInfo(common::Current_File).fileName() + QStringLiteral(": ") +
               LoadResString(1500));
}

// ---- The detail panel -----------------------------------------------------

namespace {

void applyDetail(KRPPresentVX300 &w, const browse::DetailTexts &t)
{
    w.setCaption(t.caption);
    w.Label6->setText(t.Label6);
    w.Label8->setText(t.Label8);
    w.LastCal->setText(t.LastCal);
    w.LText->setText(t.LText);
    w.TText->setText(t.TText);
    w.VText->setText(t.VText);
    w.AText->setText(t.AText);
    w.SampleRate->setText(t.SampleRate);
    if (t.seismicTriggerColour)
        ui::setForeColor(w.SeismicTrigger, *t.seismicTriggerColour);
    w.SeismicTrigger->setText(t.SeismicTrigger);
    if (t.AcousticTrigger)
        w.AcousticTrigger->setText(*t.AcousticTrigger);
}

} // namespace

// Both also caption Label6 and Label8 for the event's type.
void KRPPresentVX300::ShowDetail()
{
    applyDetail(*this, browse::waveformDetailTexts());
}

void KRPPresentVX300::ShowBarDetail()
{
    applyDetail(*this, browse::barDetailTexts());
}

void KRPPresentVX300::Command1_Click()
{
    const browse::CalculatorAnswer answer =
        browse::calculatorAnswer(platform::dialogs::InputBox(browse::CalculatorPrompt));
    switch (answer.kind) {
    case browse::CalculatorAnswer::Kind::Silent:
        return;
    case browse::CalculatorAnswer::Kind::Invalid:
        platform::dialogs::MsgBox(answer.text,
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
        return;
    case browse::CalculatorAnswer::Kind::Result:
        platform::dialogs::MsgBox(answer.text, platform::dialogs::vbOKOnly);
        return;
    }
}

void KRPPresentVX300::CTC_Click()
{
    browse::Show_Contact();
}

// The detail frame narrows the folder list back, as the window's free area does.
void KRPPresentVX300::FDetail_MouseMove()
{
    Form_MouseMove();
}

// ---- The drawings ---------------------------------------------------------

void KRPPresentVX300::Draw_Wave_Traces()
{
    resetProgressBar();
    browse::Draw_Wave_Traces(surfacesOf(*this), geometryOf(*this), sizesOn(*this));
}

void KRPPresentVX300::Draw_Cal_Pulses()
{
    browse::Draw_Cal_Pulses(surfacesOf(*this));
}

void KRPPresentVX300::Draw_Bar_Graph()
{
    resetProgressBar();
    AcousticTrigger->setText(
        browse::Draw_Bar_Graph(surfacesOf(*this), geometryOf(*this), sizesOn(*this)));
}

bool KRPPresentVX300::holdsEventOnShow() const
{
    return !shownFile_.isEmpty() && common::Event_File == shownFile_ &&
           !common::Receive_Buffer.isEmpty();
}

bool KRPPresentVX300::loadShownEvent()
{
    if (shownFile_.isEmpty())
        return false;
    // Current_File names the event the command works on: the page header's
    // file line reads it, and the row last clicked may be another one.
    common::Current_File = shownFile_;
    if (holdsEventOnShow())
        return true;
    // Another event is in memory: read the shown one again.
    common::Summary_Only = QStringLiteral("No");
    return common::Read_VX300_Event() == common::ReadOk && !common::Receive_Buffer.isEmpty();
}

void KRPPresentVX300::bringBackEventOnShow()
{
    if (shownFile_.isEmpty())
        return;
    if (!loadShownEvent()) {
        shownFile_.clear();
        showUnreadable();
        return;
    }
    redrawEventOnShow();
}
