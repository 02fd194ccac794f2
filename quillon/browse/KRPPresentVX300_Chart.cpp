// The browser's standards chart: its controls inside BOMPIC, the grid, the
// limit curves of the chosen standard, the labels and the event's points.
// The chart screen (Show_ALT_Screen "BOM") lays the controls out and calls
// DrawFRQAMP, then DrawBOM.
#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/KRPPresentVX300.h"

#include "chart/StandardsChart.h"
#include "quillon/browse/ui/ChartControls.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/ui/Twips.h"
#include "texts/Texts.h"

#include <QProgressBar>

using texts::LoadResString;

namespace {

// Design places inside BOMPIC, twips: the frames hold the charts.
constexpr std::array<double, 3> ChartLefts = {600, 4320, 8040};
// Each value strip ends just left of its frame: 0 + 570 = 570 against the frame at 600, and 3720 +
// 567 = 4287 against 4320. Moving a frame means moving its strips too.
constexpr std::array<double, 3> StripVLefts = {0, 3720, 7440};
constexpr std::array<double, 3> StripVWidths = {570, 567, 570};
// Frame left plus the chart's offset of 120 inside it, so 600 + 120 = 720: the frequency strip
// starts under the chart's left edge, not the frame's.
constexpr std::array<double, 3> StripHLefts = {720, 4440, 8160};
constexpr std::array<int, 3> ChannelNames = {1192, 1194, 1193}; // radial, vertical, transverse
const browse::TwipsRect ChartInFrame{120, 240, 2775, 2625};

// Reads the units setting at each call, so curves drawn after a change of units use the new one.
chart::ValueScale curveScale()
{
    return chart::curveScale(common::Settings_Cache.Units, 0.01);
}

} // namespace

void KRPPresentVX300::buildStandardsChart()
{
    Label1 = browse::makeLabel(BOMPIC, QStringLiteral("Label1"), {3960, 240, 3735, 375},
                               LoadResString(1198));
    Label2 =
        browse::makeLabel(BOMPIC, QStringLiteral("Label2"), {1440, 480, 8775, 1095}, QString());
    picIndia = browse::makeStripPicture(BOMPIC, QStringLiteral("picIndia"), {1080, 360, 1935, 615});
    picIndia->hide();
    // Holds the addresses of the three members so that the loop can assign them by index. The
    // order here fixes which chart goes with which frame, strip and channel name.
    const std::array<QPointer<ui::PictureBox> *, 3> charts{&RBOM, &VBOM, &TBOM};
    const char *chartNames[3] = {"RBOM", "VBOM", "TBOM"};
    for (std::size_t i = 0; i < 3; ++i) {
        BOMFrame[i] = browse::makeFrame(BOMPIC, QStringLiteral("BOMFrame"),
                                        {ChartLefts[i], 1320, 3015, 3015});
        *charts[i] = browse::makeChartPicture(BOMFrame[i], QString::fromLatin1(chartNames[i]),
                                              ChartInFrame, chart::BrowserChartHeight);
        PictureV[i] = browse::makeStripPicture(BOMPIC, QStringLiteral("PictureV"),
                                               {StripVLefts[i], 1680, StripVWidths[i], 2522});
        PictureH[i] = browse::makeStripPicture(BOMPIC, QStringLiteral("PictureH"),
                                               {StripHLefts[i], 4320, 2895, 255});
        Label3[i] =
            browse::makeLabel(BOMPIC, QStringLiteral("Label3"), {ChartLefts[i], 4560, 3015, 255},
                              browse::frequencyAxisCaption());
        // The three controls of a kind share one object name; this property is what tells them
        // apart.
        for (QObject *o :
             {static_cast<QObject *>(BOMFrame[i]), static_cast<QObject *>(PictureV[i].data()),
              static_cast<QObject *>(PictureH[i].data()), static_cast<QObject *>(Label3[i].data())})
            o->setProperty("Index", int(i));
    }
}

void KRPPresentVX300::DrawFRQAMP()
{
    for (ui::PictureBox *c : {RBOM.data(), VBOM.data(), TBOM.data()})
        chart::drawGrid(*c);
}

void KRPPresentVX300::DrawSpecs()
{
    // The legend belongs to the building classes and may still be showing from DrawSpecs2.
    picIndia->hide();
    // The charts go in as radial, transverse, vertical, which is not the index order of BOMFrame,
    // where 1 is vertical. When no standard comes back, Label2 keeps its text.
    if (const auto standard =
            chart::drawStandardCurves({RBOM, TBOM, VBOM}, common::Settings_Cache.FreqPlot,
                                      chart::CurveRule::Ordinary, curveScale()))
        Label2->setText(standard->title);
}

void KRPPresentVX300::DrawSpecs2()
{
    const auto standard =
        chart::drawStandardCurves({RBOM, TBOM, VBOM}, common::Settings_Cache.FreqPlot,
                                  chart::CurveRule::Classes, curveScale());
    // Without a standard, the caption and legend stay as they were; otherwise the legend is drawn
    // first and shown last.
    if (!standard)
        return;
    Label2->setText(chart::classCaption(standard->title));
    chart::drawLines(*picIndia, chart::classLegendLines());
    chart::drawTexts(*picIndia, chart::classLegendTexts());
    picIndia->show();
}

void KRPPresentVX300::DrawDenote()
{
    // Taken once, so the unit in the captions and the numbers on the value strips come from the
    // same inputs for all three channels.
    const chart::LabelInputs in = browse::eventLabelInputs();
    const QString unit = chart::captionUnit(chart::ChartVariant::Browser, in);
    for (std::size_t i = 0; i < 3; ++i) {
        BOMFrame[i]->setTitle(LoadResString(ChannelNames[i]) + unit);
        // Both strips are wiped before new numbers are drawn, or a redraw would leave the old ones
        // underneath.
        PictureH[i]->Cls();
        PictureV[i]->Cls();
        // The frame reports its width in pixels while the strip takes twips. The strip is built
        // 2895 wide and grows here to the frame's width, 3015 as built. It comes before the labels
        // are drawn, so they are laid on the final width.
        PictureH[i]->setWidth(ui::toTwipsX(BOMFrame[i]->width()));
        chart::drawFrequencyLabels(*PictureH[i], chart::ChartVariant::Browser);
        chart::drawValueLabels(*PictureV[i], chart::ChartVariant::Browser, in);
    }
}

void KRPPresentVX300::DrawBOM()
{
    const common::EventHeader &h = common::Event_Header;
    // An acceleration event gets axis labels and points but no limit curves. For other events the
    // chosen standard decides between class curves and ordinary ones.
    if (!chart::isAcceleration(h.Sample_Kind)) {
        if (chart::isIndianStandard(common::Settings_Cache.FreqPlot))
            DrawSpecs2();
        else
            DrawSpecs();
    }
    DrawDenote();
    // Unlike the curves' scale, this one also depends on the event's sample kind. The points are
    // drawn last, over curves and labels.
    const chart::ValueScale scale =
        chart::eventScale(common::Settings_Cache.Units, h.Sample_Kind, 0.01);
    chart::drawChannelPoints({RBOM, TBOM, VBOM}, scale, [](int percent) {
        // Progress is reported only when the progress window is already loaded; without it the
        // drawing runs the same.
        if (KRPProgressBar *progress = ui::formIfLoaded<KRPProgressBar>())
            progress->pb->setValue(percent);
    });
}
