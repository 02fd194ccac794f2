/*
 * Turns a work area in twips into the positions of the detail panel's controls, the four trace
 * boxes and the pulse boxes beside them. The control table is fixed, and analysisLayout walks it
 * in order, so panelLefts[i] belongs to control i.
 */
#include "quillon/analysis/vx200/Vx200AnalysisLayout.h"

namespace analysis::vx200 {

const std::vector<PanelControl> &analysisPanelControls()
{
    // Built on the first call and kept, so the returned reference stays valid. Inserting or moving
    // a row shifts the matching index in panelLefts.
    static const std::vector<PanelControl> controls = {
        {"Label23", 120, 360, 255},
        {"LText", 480, 360, 2055},
        {"LFText", 2040, 360, 735},
        {"Label22", 3120, 360, 255},
        {"TText", 3480, 360, 2055},
        {"TFText", 4680, 360, 735},
        {"Label21", 5760, 360, 255},
        {"VText", 6120, 360, 2055},
        {"VFText", 7200, 360, 735},
        {"Label20", 8280, 360, 255},
        {"AText", 8640, 360, 2895},
        {"AFText", 8640, 600, 3495},
        {"Label19", 120, 720, 1260},
        {"SampleRate", 1380, 720, 1020}, // room for the sample rate caption
        {"Label18", 2400, 720, 1500},
        {"SeismicTrigger", 3960, 720, 1095}, // room for the German caption
        {"Label17", 5160, 720, 1455},
        {"AcousticTrigger", 6840, 720, 1095},
        {"Label16", 8040, 720, 1455},
        {"LastCal", 10320, 720, 1215},
        {"Label10", 2400, 960, 1335},
        {"DBlast", 3960, 960, 1335},
        {"Label11", 5280, 960, 1215},
        {"MCharge", 6840, 960, 1335},
        {"Label1", 8400, 960, 1215},
        {"DD", 10320, 960, 1095},
    };
    return controls;
}

AnalysisLayout analysisLayout(double workWidth, double workHeight, double frameWidth)
{
    AnalysisLayout l;
    l.window = QRectF(0, 0, workWidth, workHeight);
    l.detailWidth = workWidth;
    l.commentsFrameWidth = workWidth - CommentsFrameLeft;
    l.commentsWidth = l.commentsFrameWidth - 300;
    // Only the left edge scales: on a 23550-twip panel LText moves from 480 to 960, while its top
    // and width stay as designed.
    for (const PanelControl &c : analysisPanelControls())
        l.panelLefts.push_back(c.referenceLeft / PanelReferenceWidth * l.detailWidth);
    // A work height of 12185 leaves 8000 twips, so each trace gets 2000 and the last ends at
    // 11120, 1065 above the bottom.
    const double h = (workHeight - TracesTop - LabelBand) / 4;
    const double waveWidth = workWidth - frameWidth - TracesLeft - PulseBoxWidth;
    l.traceHeight = h;
    for (int i = 0; i < 4; ++i) {
        const double top = TracesTop + i * h;
        l.waves[std::size_t(i)] = QRectF(TracesLeft, top, waveWidth, h);
        l.pulses[std::size_t(i)] = QRectF(TracesLeft + waveWidth, top, PulseBoxWidth, h);
    }
    return l;
}

} // namespace analysis::vx200
