/*
 * Lays out the VX200 chart window and draws it in one pass as it loads. Form_Load sets the fixed
 * captions, calls DrawFRQAMP, DrawSpecs and DrawDenote, and plots the event's points last. The
 * drawing reads the event header, unit factors and settings from shared globals, so these must be
 * filled before the window is shown.
 */
#include "quillon/browse/KRPBOMVX200.h"

#include "quillon/browse/BrowserCaptions.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"

namespace {

const browse::ChartWindowDesign &vx200ChartDesign()
{
    static const browse::ChartWindowDesign d = [] {
        browse::ChartWindowDesign d;
        d.clientWidth = 11220;
        d.clientHeight = 5730;
        d.label1 = {3840, 480, 3735, 375};
        d.label2 = {1200, 960, 9135, 375};
        d.label3 = {720, 4920, 10335, 255};
        // The strips follow the frames: a value strip's top is the frame's top plus the chart's,
        // 1680 + 360 = 2040, and a frequency strip's left is the frame's left plus the chart's,
        // 600 + 120 = 720. Moving a frame means moving its two strips as well.
        d.frames = {{{600, 1680, 3015, 3015}, {4320, 1680, 3015, 3015}, {8040, 1680, 3015, 3015}}};
        d.chartInFrame = {120, 360, 2775, 2535};
        d.stripsV = {{{120, 2040, 495, 2522}, {3720, 2040, 567, 2522}, {7440, 2040, 567, 2522}}};
        d.stripsH = {{{720, 4680, 2895, 255}, {4440, 4680, 2895, 255}, {8160, 4680, 2895, 255}}};
        d.chartScaleHeight = chart::Vx200ChartHeight;
        return d;
    }();
    return d;
}

// The curves and points as stored and counted: no unit factor, no offset.
constexpr chart::ValueScale AsStored{1, 0};

} // namespace

KRPBOMVX200::KRPBOMVX200() : StandardsChartWindow(QStringLiteral("KRPBOMVX200"), vx200ChartDesign())
{}

void KRPBOMVX200::Form_Load()
{
    // The window's own English captions; the axis caption from the tables.
    Label1->setText(QStringLiteral("Frequency vs. Amplitude Plot"));
    Label3->setText(browse::frequencyAxisCaption());
    Frame1->setTitle(QStringLiteral("Longitudinal"));
    Frame2->setTitle(QStringLiteral("Vertical"));
    Frame3->setTitle(QStringLiteral("Transverse"));
    setEventCaption();
    DrawFRQAMP();
    DrawSpecs();
    DrawDenote();
    const browse::ScanCharts c = charts();
    for (const chart::ChannelPlot &p : chart::ChannelPlots)
        chart::drawPoints(*c.of(p.channel), chart::vx200EventPoints(p.channel), AsStored, p.colour);
}

void KRPBOMVX200::DrawSpecs()
{
    const QString &key = common::Settings_Cache.FreqPlot;
    // When no standard comes back for the key, Label2 keeps its text.
    if (const auto standard = chart::drawStandardCurves({RBOM, TBOM, VBOM}, key,
                                                        chart::CurveRule::Ordinary, AsStored, key))
        Label2->setText(standard->title);
}

void KRPBOMVX200::DrawDenote()
{
    const chart::LabelInputs in{common::Settings_Cache.Units, common::Event_Header.Sample_Kind,
                                common::Unit_Factors.Vel_Factor, common::Event_Header.File_Units};
    const QString unit = chart::captionUnit(chart::ChartVariant::Vx200Window, in);
    // The unit is appended to whatever title is there, so the plain titles must be set first and
    // this must run once per load.
    for (QGroupBox *f : {Frame1.data(), Frame2.data(), Frame3.data()})
        f->setTitle(f->title() + unit);
    for (std::size_t i = 0; i < 3; ++i) {
        chart::drawFrequencyLabels(*PictureH[i], chart::ChartVariant::Vx200Window);
        chart::drawValueLabels(*PictureV[i], chart::ChartVariant::Vx200Window, in);
    }
}
