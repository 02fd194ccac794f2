/*
 * Lays out the VX300 chart window and draws it as it loads, from the event header and settings in
 * shared globals. The limit curves go in before the event's points, and the FreqPlot setting
 * decides which curve rule applies. Both rules run through drawCurves, which differs between them
 * only in the rule it passes on.
 */
#include "quillon/browse/KRPBOMVX300.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "texts/Texts.h"

using texts::LoadResString;

namespace {

const browse::ChartWindowDesign &vx300ChartDesign()
{
    static const browse::ChartWindowDesign d = [] {
        browse::ChartWindowDesign d;
        d.clientWidth = 11310;
        d.clientHeight = 5730;
        d.label1 = {1320, 480, 9015, 375};
        d.label2 = {1440, 960, 8775, 375};
        d.label3 = {840, 4920, 10215, 255};
        d.frames = {{{720, 1680, 3015, 3015}, {4440, 1680, 3015, 3015}, {8160, 1680, 3015, 3015}}};
        d.chartInFrame = {120, 360, 2775, 2500};
        // Each value strip must end before its frame begins: the third ends at 7560 + 570 = 8130,
        // just short of the frame at 8160.
        d.stripsV = {{{120, 2040, 567, 2522}, {3840, 2040, 567, 2522}, {7560, 2040, 570, 2522}}};
        d.stripsH = {{{840, 4680, 2895, 255}, {4560, 4680, 2895, 255}, {8280, 4680, 2895, 255}}};
        d.chartScaleHeight = chart::BrowserChartHeight;
        return d;
    }();
    return d;
}

chart::ValueScale pointScale()
{
    // The 0.01 is the same factor drawCurves hands to curveScale; change both together, or points
    // and limit curves no longer compare.
    return chart::eventScale(common::Settings_Cache.Units, common::Event_Header.Sample_Kind, 0.01);
}

} // namespace

KRPBOMVX300::KRPBOMVX300() : StandardsChartWindow(QStringLiteral("KRPBOMVX300"), vx300ChartDesign())
{}

void KRPBOMVX300::Form_Load()
{
    setEventCaption();
    Label1->setText(LoadResString(1198));
    Label3->setText(LoadResString(1217) + QStringLiteral(" (Hz)"));
    DrawFRQAMP();
    // An acceleration event gets no limit curves, and Label2 is then not set here; its points and
    // axis numbers are still drawn.
    if (!chart::isAcceleration(common::Event_Header.Sample_Kind)) {
        if (chart::isIndianStandard(common::Settings_Cache.FreqPlot))
            DrawSpecs2();
        else
            DrawSpecs();
    }
    DrawDenote();
    chart::drawChannelPoints({RBOM, TBOM, VBOM}, pointScale());
}

void KRPBOMVX300::DrawSpecs()
{
    drawCurves(chart::CurveRule::Ordinary);
}

// The caption and the legend of the building classes are the browser's only.
void KRPBOMVX300::DrawSpecs2()
{
    drawCurves(chart::CurveRule::Classes);
}

void KRPBOMVX300::drawCurves(chart::CurveRule rule)
{
    const auto standard =
        chart::drawStandardCurves({RBOM, TBOM, VBOM}, common::Settings_Cache.FreqPlot, rule,
                                  chart::curveScale(common::Settings_Cache.Units, 0.01));
    if (standard)
        Label2->setText(standard->title);
}

void KRPBOMVX300::DrawDenote()
{
    const chart::LabelInputs in = browse::eventLabelInputs();
    const QString unit = chart::captionUnit(chart::ChartVariant::Vx300Window, in);
    // The titles are built whole from the texts, so calling this again replaces the unit instead
    // of adding a second one.
    Frame1->setTitle(LoadResString(1192) + unit);
    Frame2->setTitle(LoadResString(1194) + unit);
    Frame3->setTitle(LoadResString(1193) + unit);
    for (std::size_t i = 0; i < 3; ++i) {
        chart::drawFrequencyLabels(*PictureH[i], chart::ChartVariant::Vx300Window);
        chart::drawValueLabels(*PictureV[i], chart::ChartVariant::Vx300Window, in);
    }
}
