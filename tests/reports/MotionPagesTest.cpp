// The displacement, acceleration and Fourier pages on recorded pages (titles
// and marks, labels, bands, frames, the summary's displacement row, the
// filtered-frequency row, the Fourier page's frames, captions and band
// labels, the colours) and through the real PDF writer (page size, texts,
// where each channel's colour lies).
#include "ReportFixture.h"

#include "reports/DerivedTraceBands.h"
#include "reports/MotionPages.h"
#include "reports/Pages.h"
#include "texts/Texts.h"

#include "platform/fft/FFTX.h"
#include "platform/print/PageClashes.h"
#include "platform/print/PdfSink.h"
#include "platform/print/SurfaceDoc.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <tuple>
#include <utility>

namespace reporttest {
namespace {

// Hands out one transform object shared by all tests in the process. It is built on first use and
// returned by reference, which lets the fixture's fftx input return a reference that stays valid
// across pages.
fft::FFTX &transforms()
{
    static fft::FFTX instance;
    return instance;
}

enum class Kind { Displacement, Acceleration, Fourier };
using Page = void (*)(reports::ReportModule &, bool, bool);

struct PageKind {
    const char *name;
    Kind kind;
    bool landscape;
    Page page;
};
// The order matters: tests pick single pages by index, for example 1 and 3 for the two landscape
// motion pages and 5 for the Fourier landscape page. Add new rows at the end, or adjust those
// indexes.
const PageKind Kinds[] = {
    {"displacement portrait", Kind::Displacement, false, reports::Print_Displacement_Portrait},
    {"displacement landscape", Kind::Displacement, true, reports::Print_Displacement_Landscape},
    {"acceleration portrait", Kind::Acceleration, false, reports::Print_Acceleration_Portrait},
    {"acceleration landscape", Kind::Acceleration, true, reports::Print_Acceleration_Landscape},
    {"Fourier portrait", Kind::Fourier, false, reports::Print_FFT_Portrait},
    {"Fourier landscape", Kind::Fourier, true, reports::Print_FFT_Landscape},
};

// Fixture for the six pages. It loads a generated event, supplies the transforms and the spectrum
// band, and draws a page by calling its print function on the module. Tests change the global
// settings or the analysis state between draws and then inspect the recording.
class MotionPages : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        fx::WaveformSpec spec;
        spec.eventNumber = 12;
        // A fatal failure in SetUp keeps the test body from running, so no test works on an event
        // that failed to load.
        ASSERT_EQ(loadEvent(fx::makeWaveform(spec)), common::ReadOk);
        module->inputs().fftx = []() -> fft::FFTX & { return transforms(); };
        // The band is read through this pointer at each call, so a test can assign to band and the
        // next draw() uses the new limits.
        module->inputs().spectrumBand = [this] { return band; };
    }
    // Dropping the document first makes the page start on a new one, so nothing from an earlier
    // draw is found by the text and shape queries. W and H can be set only afterwards, because
    // they are measured on the document the page has drawn to. All fractions in a test therefore
    // belong to its latest draw().
    void draw(const PageKind &k)
    {
        module->dropDocument();
        k.page(*module, true, true);
        const auto size =
            k.landscape ? reports::usableLandscape(doc()) : reports::usablePortrait(doc());
        W = size.Usable_Width;
        H = size.Usable_Height;
    }
    // Wants the whole text; use findPrefix where a value follows the caption.
    bool has(const QString &text) const { return findText(text).has_value(); }
    // The polylines and lines drawn inside a rectangle of fractions.
    int segmentsWithin(double x1, double y1, double x2, double y2) const
    {
        // Counts polyline points, each standing for the end of one segment; a polyline's starting
        // point is held apart in from and is not counted. One unit of slack on each side admits
        // points that lie on the border.
        int n = 0;
        for (const auto &p : page().polylines())
            for (const QPointF &q : p.points)
                n += q.x() >= x1 * W - 1 && q.x() <= x2 * W + 1 && q.y() >= y1 * H - 1 &&
                     q.y() <= y2 * H + 1;
        return n;
    }
    // The limits that tests use unless they set their own.
    analysiscore::BandLimits band{1, 256};
};

// A recording surface that takes a run of lines one Line call per segment,
// as the pages drew their traces before runs were handed over at once.
class LineByLineRecording : public draw::RecordingSurface {
protected:
    void drawLines(const std::vector<draw::LineSegment> &segments, draw::Color c) override
    {
        for (const draw::LineSegment &s : segments)
            Line(s.x1, s.y1, s.x2, s.y2, c);
    }
};

// Every field of a record, compared exactly (a point's == is fuzzy).
auto fields(const draw::ClsOp &)
{
    // An operation without coordinates compares equal by its empty tuple, leaving state and scale
    // to decide in sameOp().
    return std::tuple();
}
auto fields(const draw::LineOp &o)
{
    return std::tuple(o.x1, o.y1, o.x2, o.y2, o.color);
}
auto fields(const draw::PolylineOp &o)
{
    // The points are copied into pairs of doubles because QPointF's own comparison tolerates small
    // differences, which would hide a shifted point.
    std::vector<std::pair<double, double>> points;
    for (const QPointF &p : o.points)
        points.emplace_back(p.x(), p.y());
    return std::tuple(o.from.x(), o.from.y(), points, o.color);
}
auto fields(const draw::BoxOp &o)
{
    return std::tuple(o.x1, o.y1, o.x2, o.y2, o.color, o.filled);
}
auto fields(const draw::CircleOp &o)
{
    return std::tuple(o.x, o.y, o.radius, o.color);
}
auto fields(const draw::PointOp &o)
{
    return std::tuple(o.x, o.y, o.color);
}
auto fields(const draw::MarkOp &o)
{
    return std::tuple(o.x, o.y, o.radiusTwips, o.color);
}
auto fields(const draw::TextOp &o)
{
    // Font style and colours are not listed here, since sameOp() compares the state separately.
    return std::tuple(o.text, o.x, o.y, o.fontSize);
}

// The kinds are compared first, because std::get would throw if b held another kind than a. After
// that the matching fields() overload is chosen by type, so an operation added to the variant
// needs an overload of its own. State and scale count too: two equal lines drawn with different
// pen settings are different records.
bool sameOp(const draw::Op &a, const draw::Op &b)
{
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&](const auto &x) {
            const auto &y = std::get<std::decay_t<decltype(x)>>(b);
            return fields(x) == fields(y) && x.state == y.state && x.scale == y.scale;
        },
        a);
}

// Waits up to a minute and returns standard output only. A program that cannot be started gives an
// empty text, so callers notice it through their own checks on the content.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

TEST_F(MotionPages, TitlesAndMarksByFilterZoomAndCut)
{
    // Suffixes expected for filter (F), zoomed print (Z) and cut (C). The waveform suffix is not a
    // plain sum of the flags: C alone reads (Zoom), but C together with F reads (CUT). The Fourier
    // suffix reads (CUT) for either Z or C.
    struct State {
        bool F, Z, C;
        const char *waveform, *fourier;
    } states[] = {
        {false, false, false, "", ""},
        {false, true, false, " (Zoom)", " (CUT)"},
        {false, false, true, " (Zoom)", " (CUT)"},
        {true, false, false, " (Filtered)", " (Filtered)"},
        {true, true, false, " (Filtered) (Zoom)", " (Filtered) (CUT)"},
        {true, false, true, " (Filtered) (CUT)", " (Filtered) (CUT)"},
    };
    for (const State &s : states)
        for (const PageKind &k : Kinds) {
            SCOPED_TRACE(std::string(k.name) + " F" + char('0' + s.F) + " Z" + char('0' + s.Z) +
                         " C" + char('0' + s.C));
            analysis.FilterMode = s.F;
            analysis.ZoomPrint = s.Z ? 1 : 0;
            // The limits are set in each state, so the states without Z also show that they have
            // no effect on the title while ZoomPrint is 0.
            analysis.ZoomLPrint = QStringLiteral("300");
            analysis.ZoomRPrint = QStringLiteral("1300");
            common::Analysis_Zoomed = s.C;
            draw(k);
            const QString w = QString::fromLatin1(s.waveform), f = QString::fromLatin1(s.fourier);
            const QString word = k.kind == Kind::Displacement ? QStringLiteral("Displacement")
                                 : k.kind == Kind::Acceleration
                                     ? QStringLiteral("Acceleration")
                                     : QStringLiteral("Fourier Analysis");
            // Landscape titles carry two suffixes, one for each half. With F and Z the Fourier
            // page reads "Waveform Analysis (Filtered) (Zoom) / Fourier Analysis (Filtered)
            // (CUT)"; the motion pages repeat the waveform suffix. Portrait titles have the page's
            // word and one suffix.
            const QString title = k.landscape ? QStringLiteral("Waveform Analysis") + w +
                                                    QStringLiteral(" / ") + word +
                                                    (k.kind == Kind::Fourier ? f : w)
                                              : word + (k.kind == Kind::Fourier ? f : w);
            const auto t = findText(title);
            ASSERT_TRUE(t) << title.toStdString();
            const double centreY =
                k.kind == Kind::Fourier ? (k.landscape ? 0.5 : 0.74) : (k.landscape ? 0.515 : 0.76);
            // The tolerance covers the distance between the centre given here and the recorded
            // start of the text.
            EXPECT_NEAR(fracY(*t), centreY, 0.02);
        }
}

TEST_F(MotionPages, LabelsBandsAndTheLandscapeFrame)
{
    const auto &p = common::Event_Peaks;
    for (const PageKind &k : Kinds) {
        if (k.kind == Kind::Fourier)
            continue;
        SCOPED_TRACE(k.name);
        draw(k);
        // Peaks and frequencies come from the loaded event, so the labels are computed with the
        // same helpers as on the page and no literal has to follow a change in the waveform.
        const double peaks[3] = {p.Peak_R, p.Peak_T, p.Peak_V},
                     freqs[3] = {p.Freq_R, p.Freq_T, p.Freq_V};
        const auto &bands =
            k.landscape ? reports::landscapeMotionBands() : reports::portraitMotionBands();
        for (int c = 0; c < 3; ++c) {
            const QString label =
                k.kind == Kind::Displacement
                    ? analysiscore::displacementLabel(peaks[c], freqs[c], 1, QStringLiteral("IN"))
                    : analysiscore::accelerationLabel(peaks[c], freqs[c], QStringLiteral("IN"));
            const auto all = allWithPrefix(label);
            ASSERT_FALSE(all.empty()) << label.toStdString();
            // The same label can occur twice, since the landscape displacement page also writes it
            // into the summary row. The one further right is the trace's label.
            const draw::TextOp &t = all.back().x > all.front().x ? all.back() : all.front();
            EXPECT_NEAR(fracX(t), k.landscape ? 0.9 : 0.88, 1e-6);
            // Landscape labels stand at 0.6, 0.7 and 0.8 H, portrait ones at 0.79, 0.86 and 0.93
            // H.
            EXPECT_NEAR(fracY(t), k.landscape ? 0.5 + 0.1 * (c + 1) : 0.79 + 0.07 * c, 1e-6);
            // The trace lies in its band and spans the band's width.
            const double top = bands.bandTop[std::size_t(c)], height = bands.bandHeight;
            // More than 1000 points can only come from a trace; a frame or a zero line adds just a
            // few.
            EXPECT_GT(segmentsWithin(bands.x0, top, bands.x0 + bands.width, top + height), 1000);
        }
        const auto boxes = page().boxes();
        const bool framed = std::any_of(boxes.begin(), boxes.end(), [&](const draw::BoxOp &b) {
            return std::abs(b.x1 - 0.6 * W) < 1 && std::abs(b.y1 - 0.55 * H) < 1 &&
                   std::abs(b.x2 - 0.97 * W) < 1 && std::abs(b.y2 - 0.95 * H) < 1;
        });
        // Compared with the orientation rather than expected true, so a frame on a portrait page
        // fails as well.
        EXPECT_EQ(framed, k.landscape);
    }
}

TEST_F(MotionPages, LandscapeDisplacementRowAndTheFilteredFrequencyRow)
{
    const PageKind &disp = Kinds[1], &accel = Kinds[3];
    draw(disp);
    const auto &p = common::Event_Peaks;
    const QString radial =
        analysiscore::displacementLabel(p.Peak_R, p.Freq_R, 1, QStringLiteral("IN"));
    // The label also stands beside the trace, so only those near the summary's row height are
    // counted.
    int rowValues = 0;
    for (const auto &t : allWithPrefix(radial))
        rowValues += std::abs(fracY(t) - 0.405) < 0.02;
    EXPECT_EQ(rowValues, 1);
    EXPECT_FALSE(findPrefix(QStringLiteral("Filtered (Hz)")));

    // A seismic filter: the summary's filtered row holds 0.405, the page's
    // frequencies take 0.435; no displacement row values.
    struct Case {
        const char *name, *filterType;
        bool airOnly, row;
    } cases[] = {
        {"seismic filter", "Butterworth", false, true},
        {"air only", "Butterworth", true, false},
        {"A-weighting", "A-Weighting", false, false},
    };
    for (const Case &c : cases)
        for (const PageKind *k : {&disp, &accel}) {
            SCOPED_TRACE(std::string(c.name) + " " + k->name);
            analysis.FilterMode = true;
            module->Air_Only_Filter = c.airOnly;
            common::Filter_Settings.Filter_Type = QString::fromLatin1(c.filterType);
            draw(*k);
            const auto caption = findText(QStringLiteral("Filtered (Hz)"));
            ASSERT_EQ(caption.has_value(), c.row);
            // Without the row there is nothing further to measure in this case.
            if (!c.row)
                continue;
            EXPECT_NEAR(fracY(*caption), 0.435, 0.02);
            int values = 0;
            // The limits on x keep the count to the R, T and V columns, one value each.
            for (const auto &t : texts())
                values += std::abs(fracY(t) - 0.435) < 0.02 && fracX(t) > 0.2 && fracX(t) < 0.55;
            EXPECT_EQ(values, 3);
            int displacementValues = 0;
            for (const auto &t : allWithPrefix(radial))
                displacementValues += std::abs(fracY(t) - 0.405) < 0.02;
            EXPECT_EQ(displacementValues, 0);
        }
    // A channel without a half cycle reads N/A.
    for (int i = 0; i <= common::MaxSamples; ++i)
        common::Channel_Data.Channel_R[i] = 0;
    module->Air_Only_Filter = false;
    common::Filter_Settings.Filter_Type = QStringLiteral("Butterworth");
    draw(disp);
    EXPECT_TRUE(has(QStringLiteral("N/A")));
}

TEST_F(MotionPages, FourierFramesCaptionsAndBandLabels)
{
    // An uneven band makes the middle label easy to tell from the ends: (2 + 200) / 2 = 101.
    band = {2, 200};
    for (const PageKind &k : Kinds) {
        if (k.kind != Kind::Fourier)
            continue;
        SCOPED_TRACE(k.name);
        draw(k);
        const auto &g =
            k.landscape ? reports::landscapeSpectrumGraphs() : reports::portraitSpectrumGraphs();
        // The left axis of each graph and the bottom axis from its end.
        const auto lines = page().polylines();
        for (std::size_t c = 0; c < 4; ++c) {
            // The frame is one polyline of two segments: from the graph's top left corner down the
            // left side, then along the bottom to x0 + width. Its second point is therefore the
            // far end of the bottom axis.
            const bool frame =
                std::any_of(lines.begin(), lines.end(), [&](const draw::PolylineOp &l) {
                    return std::abs(l.from.x() - g.x0[c] * W) < 1 &&
                           std::abs(l.from.y() - g.y0[c] * H) < 1 && l.points.size() == 2 &&
                           std::abs(l.points[1].x() - (g.x0[c] + g.width) * W) < 1;
                });
            EXPECT_TRUE(frame) << c;
        }
        std::size_t axisCaptions = 0; // the landscape summary has its own "Frequency (Hz)" row
        // The height limit separates the captions under the graphs from the summary's row of the
        // same name.
        for (const auto &t : allWithPrefix(QStringLiteral("Frequency (Hz)")))
            axisCaptions += fracY(t) > 0.96;
        EXPECT_EQ(axisCaptions, k.landscape ? 1u : 4u);
        // Band labels: 2, the middle 101 and 200, under every labelled column.
        const std::size_t columns = k.landscape ? 2 : 4;
        for (const char *label : {"2", "101", "200"}) {
            std::size_t n = 0;
            // The whole text is compared, because a prefix search for "2" would also count "200".
            for (const auto &t : texts())
                n += t.text == QLatin1String(label) && fracY(t) > 0.94;
            EXPECT_EQ(n, columns) << label;
        }
        // The graph captions, in the channel's colour (the air channel black).
        const draw::Color colours[4] = {Blue, Red, Green, 0};
        const char *names[4] = {"(Radial / ", "(Transverse / ", "(Vertical / ", "(Air / "};
        for (int c = 0; c < 4; ++c) {
            const auto t = findPrefix(QString::fromLatin1(names[c]));
            ASSERT_TRUE(t) << names[c];
            EXPECT_TRUE(t->text.endsWith(QStringLiteral(" Hz)")));
            EXPECT_EQ(textColour(*t), colours[c]);
            // The caption's height is exact, unlike the titles, because captionY gives the
            // recorded position directly.
            EXPECT_NEAR(fracY(*t), g.captionY[std::size_t(c)], 1e-6);
            // Its curve stays inside its graph.
            EXPECT_GT(segmentsWithin(g.x0[std::size_t(c)], g.y0[std::size_t(c)],
                                     g.x0[std::size_t(c)] + g.width,
                                     g.y0[std::size_t(c)] + g.height),
                      100);
        }
    }
}

TEST_F(MotionPages, GraphCaptionNamesThePeakOfTheBand)
{
    // The radial burst is four cycles of 40 Hz: its peak lies within a hertz
    // of 40 (bins of 0.5 Hz over the 2048 samples of the record).
    draw(Kinds[5]);
    const auto t = findPrefix(QStringLiteral("(Radial / "));
    ASSERT_TRUE(t);
    // The first 10 characters are "(Radial / ", so the number runs from there to the next blank.
    // The tolerance of 1 Hz is two bins.
    const double hz = t->text.mid(10).section(u' ', 0, 0).toDouble();
    EXPECT_NEAR(hz, 40, 1.0);
    // Too few samples: the frames and captions stay, the curves go, N/A.
    analysis.ZoomPrint = 1;
    // Equal limits leave an empty range, too short for a transform.
    analysis.ZoomLPrint = analysis.ZoomRPrint = QStringLiteral("500");
    draw(Kinds[5]);
    EXPECT_TRUE(has(QStringLiteral("(Radial / N/A)")));
    EXPECT_TRUE(findPrefix(QStringLiteral("Frequency (Hz)")));
}

TEST_F(MotionPages, ColourOffGivesBlack)
{
    common::Settings_Cache.Color = QStringLiteral("N");
    for (const PageKind &k : Kinds) {
        SCOPED_TRACE(k.name);
        // Setting the filter for landscape pages only covers both the plain and the filtered case
        // within one loop.
        analysis.FilterMode = k.landscape; // the filtered row in landscape
        common::Filter_Settings.Filter_Type = QStringLiteral("Butterworth");
        draw(k);
        for (const auto &t : texts())
            if (fracY(t) > 0.5 && (fracX(t) > 0.55 || !k.landscape)) {
                EXPECT_EQ(textColour(t), 0) << t.text.toStdString();
            }
    }
}

TEST_F(MotionPages, NoTransformsDrawsFramesAndTextsWithoutCurves)
{
    // An empty function stands for missing transforms. The acceleration traces depend on them as
    // much as the spectra do, so both kinds of page are drawn.
    module->inputs().fftx = nullptr;
    draw(Kinds[3]);
    EXPECT_TRUE(findPrefix(QStringLiteral("Waveform Analysis / Acceleration")));
    // The rectangle ends at 0.89 W, short of the labels' column, and holds the three landscape
    // bands.
    EXPECT_EQ(segmentsWithin(0.6, 0.55, 0.89, 0.85), 0);
    draw(Kinds[4]);
    EXPECT_TRUE(has(QStringLiteral("(Radial / N/A)")));
}

// A record of 4 x 16640 samples: each page, its traces handed over in runs,
// records exactly what one Line per segment records (operations, points,
// states and scales), and its traces are long polylines.
TEST_F(MotionPages, TraceRunsRecordTheSamePageAsOneLinePerSegment)
{
    fx::WaveformSpec spec;
    spec.eventNumber = 12;
    // 4 s at 4096 samples per second plus 256 extra samples make 16640 samples in each channel.
    spec.sampleRate = 4096;
    spec.recordSeconds = 4;
    spec.extraSamples = 256;
    ASSERT_EQ(loadEvent(fx::makeWaveform(spec)), common::ReadOk);
    for (const PageKind &k : Kinds) {
        SCOPED_TRACE(k.name);
        // The print mode is set to suit the page, because the print function is called directly
        // here and not through draw().
        common::Settings_Cache.Print_Mode =
            k.landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
        draw::RecordingSurface runs;
        LineByLineRecording lines;
        // The cast gives both list entries one pointer type, which a braced list in a range loop
        // requires.
        for (draw::RecordingSurface *surface :
             {&runs, static_cast<draw::RecordingSurface *>(&lines)}) {
            // Merging is on for both surfaces, so single Line calls can join into the same
            // polylines as a run. Without it the reference would hold separate lines and the
            // records could not match.
            surface->setMergeLines(true);
            // A module of its own is built for each surface with the fixture's inputs. Its factory
            // wraps the surface, which is declared outside the loop and so keeps its records after
            // the module is gone.
            reports::ReportModule m(module->inputs(), [surface] {
                return std::make_unique<print::SurfaceDoc>(*surface);
            });
            k.page(m, true, true);
        }
        // Equal counts are required before the loop, since it uses one index for both lists.
        ASSERT_EQ(runs.ops().size(), lines.ops().size());
        std::size_t longest = 0;
        for (std::size_t i = 0; i < runs.ops().size(); ++i) {
            ASSERT_TRUE(sameOp(runs.ops()[i], lines.ops()[i])) << "record " << i;
            if (const auto *p = std::get_if<draw::PolylineOp>(&runs.ops()[i]))
                longest = std::max(longest, p->points.size());
        }
        // Equality alone would also hold if both surfaces cut the traces into pieces, so one
        // polyline must be at least as long as a full channel.
        EXPECT_GE(longest, 16640u);
    }
}

TEST_F(MotionPages, ProgressAfterEachChannel)
{
    std::vector<double> bars;
    // Records the bar at each pump of the progress display, so steps between channels show up and
    // not just the final value.
    progress.onPump = [&] { bars.push_back(progress.bar); };
    draw(Kinds[0]);
    ASSERT_GE(bars.size(), 3u);
    // A motion page stops at 90, while the Fourier page below runs to 100.
    EXPECT_EQ(progress.bar, 90);
    draw(Kinds[4]);
    EXPECT_EQ(progress.bar, 100);
}

// Through the real PDF writer: the page size, the texts, and each channel's
// colour only inside its own band or graph in the page's lower part.
// The Fourier pages read back from the PDF, in English and German: the band
// labels and the axis captions under the graphs stand clear of each other
// and of the frame.
TEST_F(MotionPages, FourierBandLabelsAndCaptionsStandClear)
{
    QTemporaryDir dir;
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        setLanguage(language);
        for (const PageKind &k : Kinds) {
            if (k.kind != Kind::Fourier)
                continue;
            SCOPED_TRACE(std::string(k.name) +
                         (language == texts::Language::German ? ", German" : ""));
            draw(k);
            // The caption is loaded after the language is set, as its text depends on it.
            const QString caption = texts::LoadResString(1217);
            QStringList collisions;
            for (const QString &c :
                 pdfcheck::documentClashes(doc().pages(), QStringLiteral("fourier")))
                if (c.contains(caption) || c.contains(QStringLiteral("\"(Hz)\"")))
                    collisions << c;
            EXPECT_TRUE(collisions.isEmpty()) << collisions.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(MotionPages, PdfPagesKeepEachChannelsColourInItsBand)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    // When this variable names a folder, the rendered pages are also kept there; otherwise they
    // vanish with the temporary folder.
    const QString keep = qEnvironmentVariable("QUILLON_SCREENSHOTS");
    for (const PageKind &k : Kinds) {
        SCOPED_TRACE(k.name);
        draw(k);
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        doc().PdfFileName(pdf);
        // The file is complete only once the document has been closed, so the tools may read it
        // from here on.
        ASSERT_TRUE(doc().CloseDocument().ok);
        EXPECT_TRUE(
            run("pdfinfo", {pdf})
                .contains(k.landscape ? QStringLiteral("792 x 612") : QStringLiteral("612 x 792")));
        const QString text = run("pdftotext", {"-raw", pdf, "-"});
        EXPECT_TRUE(text.contains(k.kind == Kind::Fourier ? QStringLiteral("Fourier Analysis")
                                  : k.kind == Kind::Displacement ? QStringLiteral("Displacement")
                                                                 : QStringLiteral("Acceleration")));
        if (k.kind == Kind::Fourier) {
            EXPECT_TRUE(text.contains(QStringLiteral("(Radial / ")));
            EXPECT_TRUE(text.contains(QStringLiteral("Frequency (Hz)")));
        } else {
            EXPECT_TRUE(text.contains(k.kind == Kind::Displacement ? QStringLiteral(" in")
                                                                   : QStringLiteral(" g's")));
        }
        const QString stem = dir.filePath(QStringLiteral("page"));
        // At 72 dots per inch one pixel is one point, so the image size can be used directly with
        // lengths in points. With -singlefile the output is named page.png, without a page number.
        run("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, stem});
        const QImage image(stem + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull());
        if (!keep.isEmpty())
            image.save(keep + QStringLiteral("/") +
                       QString::fromLatin1(k.name).replace(u' ', u'_') + QStringLiteral(".png"));
        // Page points of a usable fraction: the margins are 1 cm.
        constexpr double Margin = 566.929 / 20;
        // The usable size is the paper less both margins, times the page's own share. In landscape
        // that is (792 - 56.7) x 0.9, about 662 points wide.
        const double Wpt = (image.width() - 2 * Margin) * (k.landscape ? 0.9 : 0.95);
        const double Hpt = (image.height() - 2 * Margin) * (k.landscape ? 0.95 : 0.9);
        // The thresholds ask for nearly pure colours, so pale edge pixels from smoothing count for
        // neither channel.
        const auto isBlue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; };
        const auto isRed = [](QRgb c) { return qRed(c) > 180 && qBlue(c) < 90 && qGreen(c) < 90; };
        // Where each channel may show: R (index 0) blue, T (index 1) red.
        const auto area = [&](int c, double fx, double fy) {
            if (k.kind == Kind::Fourier) {
                const auto &g = k.landscape ? reports::landscapeSpectrumGraphs()
                                            : reports::portraitSpectrumGraphs();
                const auto i = std::size_t(c);
                return fx >= g.x0[i] - 0.01 && fx <= g.x0[i] + g.width + 0.01 &&
                       fy >= g.captionY[i] - 0.005 && fy <= g.y0[i] + g.height + 0.01;
            }
            const auto &b =
                k.landscape ? reports::landscapeMotionBands() : reports::portraitMotionBands();
            return fy >= b.bandTop[std::size_t(c)] - 0.005 &&
                   fy <= b.bandTop[std::size_t(c)] + b.bandHeight + 0.01;
        };
        // The lower part of the page that these pages draw themselves.
        const auto own = [&](double fx, double fy) {
            if (k.kind == Kind::Fourier)
                return k.landscape ? fx >= 0.58 && fy >= 0.52 : fy >= 0.755;
            return k.landscape ? fx >= 0.58 && fy >= 0.55 : fy >= 0.775;
        };
        int inside[2] = {0, 0}, outside[2] = {0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The half pixel takes the centre of the pixel, which is then turned into a
                // fraction of the usable page.
                const double fx = (x + 0.5 - Margin) / Wpt, fy = (y + 0.5 - Margin) / Hpt;
                if (!own(fx, fy))
                    continue;
                const QRgb px = image.pixel(x, y);
                for (int c = 0; c < 2; ++c)
                    if (c == 0 ? isBlue(px) : isRed(px))
                        ++(area(c, fx, fy) ? inside[c] : outside[c]);
            }
        for (int c = 0; c < 2; ++c) {
            // A few pixels are enough to show that the colour was drawn; the strict part is that
            // none may lie elsewhere.
            EXPECT_GT(inside[c], 5) << c;
            EXPECT_EQ(outside[c], 0) << c;
        }
    }
}

// The landscape page's band labels, read back from the PDF, stand under
// their own graph (the high label ends by its bottom axis' end) and clear of
// one another, for a band to 256 Hz and to half the sample rate.
TEST_F(MotionPages, LandscapeBandLabelsStandUnderTheirOwnGraph)
{
    const PageKind &k = Kinds[5];
    // Guards the index into Kinds: after a change of order the graph positions used below would
    // not fit the page.
    ASSERT_EQ(k.kind, Kind::Fourier);
    ASSERT_TRUE(k.landscape);
    for (const int high : {256, 512}) {
        SCOPED_TRACE(high);
        band = {1, high};
        draw(k);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
        const auto &g = reports::landscapeSpectrumGraphs();
        constexpr double Margin = 566.929 / 20;
        // W and H are in units of 1/20 point. pt() scales by W, so it serves x positions; heights
        // use pt(0), the bare margin, plus a share of H.
        const auto pt = [&](double fraction) { return Margin + fraction * W / 20; };
        std::vector<pdfcheck::Word> labels;
        for (const pdfcheck::Word &w : pdfcheck::words(pdf))
            if (w.xMin > pt(0.58) && w.yMin > pt(0) + 0.94 * H / 20 &&
                w.yMax < pt(0) + 0.99 * H / 20 &&
                w.text.front().isDigit()) // not the axis caption over the frame line
                labels.push_back(w);
        // A fatal check, because the loops below index the list from 0 to 5.
        ASSERT_EQ(labels.size(), 6u); // low, middle and high under each lower graph
        // Words are put in order by their left edge, so the first three belong to the left graph
        // and the last three to the right one.
        std::sort(labels.begin(), labels.end(),
                  [](const auto &a, const auto &b) { return a.xMin < b.xMin; });
        for (std::size_t column = 0; column < 2; ++column) {
            const std::size_t graph = column == 0 ? 1 : 3; // the lower row
            const double left = pt(g.x0[graph]), right = pt(g.x0[graph] + g.width);
            for (std::size_t i = 3 * column; i < 3 * column + 3; ++i) {
                // Half a point of tolerance takes up rounding in the positions read back from the
                // PDF.
                EXPECT_GE(labels[i].xMin, left - 0.5) << labels[i].text.toStdString();
                EXPECT_LE(labels[i].xMax, right + 0.5) << labels[i].text.toStdString();
            }
        }
        const QStringList clashes = pdfcheck::clashes(labels, {}, 0);
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
    }
}

} // namespace reporttest
