// KRPAnalyzeVX300: the whole-record drawing and the scale buttons, through
// the analysis drawing on the window's pictures.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisDrawing.h"
#include "quillon/browse/ui/WindowSurfaces.h"

#include "common/EventRecord.h"

void KRPAnalyzeVX300::Draw_Wave_Frames()
{
    browse::Draw_Wave_Frames(browse::surfacesOf(*this));
}

void KRPAnalyzeVX300::Draw_Waves()
{
    ScaleNum->setText(analysis::Draw_Waves(browse::surfacesOf(*this), browse::geometryOf(*this)));
}

void KRPAnalyzeVX300::Clear_Scale_Margins()
{
    browse::Clear_Scale_Margins(*FormSurface, browse::geometryOf(*this),
                                browse::AnalysisLabelStrip);
}

void KRPAnalyzeVX300::Draw_Bar_Event()
{
    ScaleNum->setText(analysis::Draw_Bar_Event(browse::surfacesOf(*this), browse::geometryOf(*this),
                                               browse::sizesOn(*this)));
}

void KRPAnalyzeVX300::Draw_Cal_Pulses()
{
    browse::Draw_Cal_Pulses(browse::surfacesOf(*this));
}

void KRPAnalyzeVX300::ScaleUp_Click(int index)
{
    scaleClick(index, true);
}
void KRPAnalyzeVX300::ScaleDown_Click(int index)
{
    scaleClick(index, false);
}

// The magnification doubled or halved, the whole event drawn again, and the
// two buttons of the index enabled by its limits.
void KRPAnalyzeVX300::scaleClick(int index, bool up)
{
    const analysis::ScaleButtons buttons = analysis::scaleClick(index, up);
    setPlotScales(common::Event_Header.Seismic_Plot_Scale, common::Event_Header.Air_Plot_Scale);
    Clear_Scale_Margins();
    drawWholeEvent();
    const auto i = static_cast<std::size_t>(index);
    ScaleUp[i]->setEnabled(buttons.upEnabled);
    ScaleDown[i]->setEnabled(buttons.downEnabled);
}

void KRPAnalyzeVX300::drawWholeEvent()
{
    const QString &type = common::Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D"))
        Draw_Waves();
    else if (type == QLatin1String("0B"))
        Draw_Bar_Event();
}
