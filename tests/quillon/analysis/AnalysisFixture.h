// The analysis window's pictures as recording surfaces at the window's design
// geometry, and the fixture events read into memory, for the logic tests.
#pragma once

#include "common/AnalysisState.h"
#include "platform/draw/RecordingSurface.h"
#include "quillon/browse/EventDrawing.h"
#include "tests/quillon/browse/EventFolderFixture.h"
#include "texts/Texts.h"

#include <optional>
#include <vector>

namespace analysistest {

// Traces 10695 x 1320 at 360, tops 3120 to 7080; pulses 735 wide at 11040;
// the label strip (window height - 1200) starts right under AWave.
inline browse::DrawingGeometry designGeometry()
{
    browse::DrawingGeometry g;
    const double tops[4] = {3120, 4440, 5760, 7080};
    browse::PictureRect *waves[4] = {&g.LWave, &g.TWave, &g.VWave, &g.AWave};
    browse::PictureRect *cals[4] = {&g.LCal, &g.TCal, &g.VCal, &g.ACal};
    for (int k = 0; k < 4; ++k) {
        *waves[k] = {360, tops[k], 10695, 1320};
        *cals[k] = {11040, tops[k], 735, 1320};
    }
    g.Width = 11940;
    g.Height = 7080 + 1320 + 1200;
    return g;
}

struct Pictures {
    browse::DrawingGeometry geometry = designGeometry();
    draw::RecordingSurface L, T, V, A, LCal, TCal, VCal, ACal, Form;
    browse::EventSurfaces surfaces{L, T, V, A, LCal, TCal, VCal, ACal, Form};
    std::vector<browse::WaveSizes> applied;

    Pictures()
    {
        const auto &g = geometry;
        for (auto [s, r] : {std::pair{&L, &g.LWave},
                            {&T, &g.TWave},
                            {&V, &g.VWave},
                            {&A, &g.AWave},
                            {&LCal, &g.LCal},
                            {&TCal, &g.TCal},
                            {&VCal, &g.VCal},
                            {&ACal, &g.ACal}}) {
            s->setSize(r->Width, r->Height);
            s->setScaleWidth(r->Width);
            s->setScaleHeight(r->Height);
        }
        Form.setSize(g.Width, g.Height);
    }
    // Keeps the sizes a drawing asks for, as the window would apply them.
    browse::ApplySizes apply()
    {
        return [this](const browse::WaveSizes &z) {
            applied.push_back(z);
            geometry.LWave.Height = z.LWave;
            geometry.VWave.Height = z.VWave;
            L.setSize(geometry.LWave.Width, z.LWave);
            V.setSize(geometry.VWave.Width, z.VWave);
        };
    }
    std::vector<draw::RecordingSurface *> waves() { return {&L, &T, &V, &A}; }
    void forget()
    {
        for (auto *s : {&L, &T, &V, &A, &LCal, &TCal, &VCal, &ACal, &Form})
            s->clear();
    }
};

inline bool hasText(const draw::RecordingSurface &s, const QString &text)
{
    for (const auto &t : s.texts())
        if (t.text == text)
            return true;
    return false;
}

inline std::optional<draw::TextOp> textOf(const draw::RecordingSurface &s, const QString &text)
{
    for (const auto &t : s.texts())
        if (t.text == text)
            return t;
    return {};
}

// The fixture's events read fully into memory, English texts and separators,
// the zoom state cleared.
class EventTest : public browsetest::EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        texts::setTableLanguage(texts::Language::English);
        for (auto &row : common::Zoom_Table)
            for (double &v : row)
                v = 0;
        common::Zoom_Level = 0;
    }
    void TearDown() override
    {
        texts::setTableLanguage(texts::Language::English);
        EventFolder::TearDown();
    }
    void loadWaveform()
    {
        ASSERT_EQ(read(write(QStringLiteral("W.VXZ"), browsetest::waveformEvent(),
                             browsetest::fx::Kind::Vxz),
                       false),
                  0);
    }
    // A bar-graph event of 200 records, more than the browser's groups.
    void loadBars()
    {
        browsetest::fx::BarSpec spec;
        spec.blocks = {{120}, {80}};
        ASSERT_EQ(read(write(QStringLiteral("B.VXZ"), browsetest::fx::makeBarGraph(spec),
                             browsetest::fx::Kind::Vxz),
                       false),
                  0);
    }
    static void german()
    {
        texts::setTableLanguage(texts::Language::German);
        vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    }
};

} // namespace analysistest
