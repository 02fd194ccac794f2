// The analysis window's frequency-domain procedures from the filter window's
// Submit, on a fixture event read by the event reader: for each option the
// window's texts, their visibility, the zoom bounds and the channel arrays
// come out as the procedure gives them on the same event; the refusals; a
// screenshot with the red trace.
#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "../browse/EventFolderFixture.h"

#include "quillon/analysis/FourierPlot.h"
#include "quillon/analysis/FrequencyDomain.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/KRPFilter.h"

#include "analysiscore/FourierCore.h"
#include "common/AnalysisState.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/ui/Screen.h"
#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QRadioButton>

using namespace browsetest;

namespace {

// What a user would enter in the filter window for one procedure. The order counts only when the
// advanced box is ticked, so plain cases may leave it at its default.
struct Choice {
    const char *name;
    int type; // startup::FilterType
    QString text1, text3;
    bool advanced = false;
    QString order = QStringLiteral("2");
    bool airOnly = false;
};

// A copy of the four channels at one moment. The procedures overwrite the global arrays in place,
// so a test needs such copies to compare the samples before and after.
struct Channels {
    std::vector<std::int32_t> r, t, v, a;
    // The arrays are counted from 1, so element 0 is skipped and sample n becomes element n - 1 of
    // the vector. The two pointers in the braces are the start and end of the range to copy.
    static std::vector<std::int32_t> of(const common::ChannelArray &c)
    {
        return {c.data() + 1, c.data() + 1 + analysis::validSamples()};
    }
    static Channels now()
    {
        const common::ChannelData &d = common::Channel_Data;
        return {of(d.Channel_R), of(d.Channel_T), of(d.Channel_V), of(d.Channel_A)};
    }
    bool operator==(const Channels &) const = default;
};

// The tests drive the real analysis and filter windows on an event read from a file. The expected
// values come from calling the same procedure directly, then reading the file again, so both runs
// start from the same samples.
class AnalysisFilter : public EventFolder {
protected:
    QString path;

    void SetUp() override
    {
        EventFolder::SetUp();
        texts::setTableLanguage(texts::Language::English);
        common::Settings_Cache.VXType = QStringLiteral("VX300");
        path = write(QStringLiteral("12.VXZ"), waveformEvent(), fx::Kind::Vxz);
        ASSERT_EQ(read(path, false), common::ReadOk);
    }
    // Windows and the zoom flag are global and would carry over into the next test. The windows go
    // before the base class cleans up, since they work on the event it set up.
    void TearDown() override
    {
        ui::unload<KRPFilter>();
        ui::unload<KRPAnalyzeVX300>();
        common::Analysis_Zoomed = false;
        texts::setTableLanguage(texts::Language::English);
        EventFolder::TearDown();
    }
    static KRPAnalyzeVX300 &window()
    {
        KRPAnalyzeVX300 &w = Forms::KRPAnalyzeVX300();
        w.Show(ui::vbModeless);
        return w;
    }
    // Fills in the filter window as a user would and presses Submit. Setting a box or button in
    // code does not run its click handler here, so each handler is called by hand after the
    // change.
    static void submit(const Choice &c)
    {
        KRPFilter &f = Forms::KRPFilter();
        f.Show(ui::vbModeless);
        // A check box is touched only when its state differs: the filter window may still hold the
        // choices of an earlier submit.
        if (f.Check2->isChecked() != c.airOnly) {
            f.Check2->setChecked(c.airOnly);
            f.Check2_Click();
        }
        f.Option1[std::size_t(c.type)]->setChecked(true);
        f.Option1_Click(c.type);
        f.Text1->setText(c.text1);
        f.Text3->setText(c.text3);
        if (f.Check1->isChecked() != c.advanced) {
            f.Check1->setChecked(c.advanced);
            f.Check1_Click();
        }
        f.Combo1->setCurrentText(c.order);
        // Leave this as the last step: a successful submit unloads the filter window, after which
        // f no longer refers to a live form.
        f.KRPSubmit_Click();
    }
    // What the procedure gives on the event as read, on pictures of the
    // window's scale sizes; the event is read again afterwards.
    struct Expected {
        analysis::ProcedureResult result;
        Channels channels;
    };
    Expected
    expected(const std::function<analysis::ProcedureResult(const analysis::WavePictures &)> &run)
    {
        KRPAnalyzeVX300 &w = window();
        // The direct run draws on these surfaces, so the window's own pictures do not change
        // before the submit under test.
        draw::RecordingSurface L, T, V, A;
        for (auto [s, p] : {std::pair{&L, w.LWave.data()},
                            {&T, w.TWave.data()},
                            {&V, w.VWave.data()},
                            {&A, w.AWave.data()}}) {
            // The scale sizes are copied from the real pictures so that the procedure meets the
            // same dimensions as it will in the window.
            s->setScaleWidth(p->ScaleWidth());
            s->setScaleHeight(p->ScaleHeight());
        }
        // Initialisers in braces are evaluated from left to right, so the channels are copied
        // after the procedure has changed them. Swapping the members of Expected would break this.
        Expected e{run({&L, &T, &V, &A}), Channels::now()};
        // The procedure has overwritten the channel arrays. Without this second read, Submit would
        // filter samples that were already filtered.
        EXPECT_EQ(read(path, false), common::ReadOk);
        return e;
    }
    // An update without a value means the procedure leaves that property alone, so the box has to
    // show what it had before. isHidden asks for the box's own setting, which does not depend on
    // whether its parents are on screen.
    static void expectBox(QLineEdit *box, const analysis::BoxUpdate &u, const QString &before,
                          bool visibleBefore)
    {
        EXPECT_EQ(box->text(), u.text.value_or(before)) << box->objectName().toStdString();
        EXPECT_EQ(!box->isHidden(), u.visible.value_or(visibleBefore))
            << box->objectName().toStdString();
    }
};

TEST_F(AnalysisFilter, EveryOptionFromSubmit)
{
    // The transform object belongs to the KRPFFT form; the direct runs and the spectra in these
    // tests all use this one.
    fft::FFTX &fftx = Forms::KRPFFT().FFTX1;
    analysis::Workspace ws;
    using F = analysis::FilterDesign;
    // The four values are the lower limit, the upper limit, the order and whether the order
    // applies. Without the advanced box the order is -1.
    const struct {
        Choice choice;
        std::function<analysis::ProcedureResult(const analysis::WavePictures &)> run;
    } cases[] = {
        {{"weighting", startup::FrenchWeighting, {}, {}},
         [&](const analysis::WavePictures &p) { return analysis::weightSeismic(fftx, ws, p, {}); }},
        {{"low-pass", startup::LowPass, QStringLiteral("30"), {}},
         [&](const analysis::WavePictures &p) {
             // A low-pass has no lower limit to type; it is given 1.
             return analysis::filterChannels(fftx, ws, p, F{1, 30, -1, false}, false, {});
         }},
        {{"low-pass advanced",
          startup::LowPass,
          QStringLiteral("30"),
          {},
          true,
          QStringLiteral("4")},
         [&](const analysis::WavePictures &p) {
             return analysis::filterChannels(fftx, ws, p, F{1, 30, 4, true}, false, {});
         }},
        {{"high-pass advanced",
          startup::HighPass,
          {},
          QStringLiteral("50"),
          true,
          QStringLiteral("2")},
         [&](const analysis::WavePictures &p) {
             // A high-pass takes its limit from the second text and gets 9999 as its upper limit.
             return analysis::filterChannels(fftx, ws, p, F{50, 9999, 2, true}, false, {});
         }},
        {{"band-pass", startup::BandPass, QStringLiteral("60"), QStringLiteral("20")},
         [&](const analysis::WavePictures &p) {
             // The limits were typed as 60 and 20 and arrive as 20 and 60: the window puts them in
             // order.
             return analysis::filterChannels(fftx, ws, p, F{20, 60, -1, false}, false, {});
         }},
        {{"band-pass advanced", startup::BandPass, QStringLiteral("20"), QStringLiteral("60"), true,
          QStringLiteral("3")},
         [&](const analysis::WavePictures &p) {
             return analysis::filterChannels(fftx, ws, p, F{20, 60, 3, true}, false, {});
         }},
        {{"band-pass of order Infinity", startup::BandPass, QStringLiteral("20"),
          QStringLiteral("60"), true, QStringLiteral("Infinity")},
         [&](const analysis::WavePictures &p) {
             // The order "Infinity" gives the same design as leaving the advanced box off,
             // although the box is ticked.
             return analysis::filterChannels(fftx, ws, p, F{20, 60, -1, false}, false, {});
         }},
        {{"air only", startup::LowPass, QStringLiteral("20"), {}, false, {}, true},
         [&](const analysis::WavePictures &p) {
             return analysis::filterChannels(fftx, ws, p, F{1, 20, -1, false}, true, {});
         }},
        {{"A-weighting", startup::AWeighting, {}, {}},
         [&](const analysis::WavePictures &p) {
             // The texts of the seismic boxes go in as they stand, so the window has to be loaded
             // before the procedure runs.
             KRPAnalyzeVX300 &w = window();
             return analysis::aWeightAir(fftx, ws, p,
                                         {w.LText->text(), w.TText->text(), w.VText->text()});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice.name);
        const Channels recorded = Channels::now();
        const Expected e = expected(c.run);
        ASSERT_EQ(e.result.refusal, analysis::Refusal::None);
        KRPAnalyzeVX300 &w = window();
        QLineEdit *boxes[] = {w.LText, w.TText, w.VText, w.LFText, w.TFText, w.VFText, w.AFText};
        std::vector<std::pair<QString, bool>> before;
        // Taken after the direct run and before the submit, as the reference for those boxes the
        // procedure does not mention.
        for (QLineEdit *b : boxes)
            before.emplace_back(b->text(), !b->isHidden());

        submit(c.choice);
        EXPECT_EQ(ui::formIfLoaded<KRPFilter>(), nullptr);
        EXPECT_FALSE(w.FilterMode->isHidden());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
        EXPECT_TRUE(Channels::now() == e.channels);
        // Guards against a procedure that does nothing: two unchanged copies would satisfy the
        // line above.
        EXPECT_FALSE(Channels::now() == recorded);
        // The order has to match boxes above, because the two lists are compared index by index.
        const analysis::BoxUpdate *updates[] = {
            &e.result.LText,  &e.result.TText,  &e.result.VText, &e.result.LFText,
            &e.result.TFText, &e.result.VFText, &e.result.AFText};
        for (std::size_t i = 0; i < std::size(boxes); ++i)
            expectBox(boxes[i], *updates[i], before[i].first, before[i].second);
        if (c.choice.type <=
            startup::BandPass) { // the filter tells the prints which channels it took
            EXPECT_EQ(w.Air_Only_Flag, c.choice.airOnly);
        }
        ui::unload<KRPAnalyzeVX300>(); // reads the recorded event again
    }
}

// Zoom windows: ZoomPrint for the weighting (600 to 700), the drag's zoom
// for the filter (600 to 699, inside the radial burst); both move the window
// to the start of the arrays and leave the bounds "1" and "100".
TEST_F(AnalysisFilter, ZoomBoundsAfterTheProcedures)
{
    for (bool weighting : {true, false}) {
        SCOPED_TRACE(weighting ? "weighting" : "filter");
        KRPAnalyzeVX300 &w = window();
        const Channels recorded = Channels::now();
        // The weighting takes its zoom from the ZoomPrint box and the filter from the global zoom
        // flag, so each pass sets one and clears the other.
        w.ZoomPrint->setChecked(weighting);
        common::Analysis_Zoomed = !weighting;
        w.ZoomLPrint->setText(QStringLiteral("600"));
        // The two count differently: the weighting takes 700 - 600 = 100 samples, the filter 699 -
        // 600 + 1 = 100. Both therefore leave the same bounds, 1 and 100.
        w.ZoomRPrint->setText(weighting ? QStringLiteral("700") : QStringLiteral("699"));
        if (weighting)
            submit({"weighting", startup::FrenchWeighting, {}, {}});
        else
            submit({"band", startup::BandPass, QStringLiteral("1"), QStringLiteral("9999")});
        EXPECT_EQ(w.ZoomLPrint->text(), QStringLiteral("1"));
        EXPECT_EQ(w.ZoomRPrint->text(), QStringLiteral("100"));
        const Channels now = Channels::now();
        EXPECT_EQ(recorded.r[0], 0); // before the burst
        EXPECT_NE(now.r[0], 0);      // the burst moved to the start
        // Element 100 is sample 101, the first one behind the moved window; from there on the
        // record has to be as it was read.
        EXPECT_EQ(std::vector(now.r.begin() + 100, now.r.end()),
                  std::vector(recorded.r.begin() + 100, recorded.r.end()));
        if (weighting) {
            // The weighting works on the three seismic channels, so the air channel is not even
            // moved.
            EXPECT_EQ(now.a, recorded.a);
        }
        ui::unload<KRPAnalyzeVX300>();
        common::Analysis_Zoomed = false;
    }
}

// A filter of a zoomed cut leaves the cut of all four channels from index 1,
// where the spectrum, its CSV and the motion pages read it: the channels the
// filter leaves out arrive there unchanged (500 to 755 holds the air burst).
TEST_F(AnalysisFilter, ChannelsLeftOutMoveUnchangedWithTheCut)
{
    // 755 - 500 + 1 = 256 samples, the length of the spectrum asked for below.
    constexpr int Left = 500, Right = 755, Count = Right - Left + 1;
    const auto spectrumOf = [](bool filtered) {
        const common::ChannelData &d = common::Channel_Data;
        analysiscore::SpectrumEvent e;
        e.sampleRate = common::Event_Header.Sample_Rate;
        e.recordTime = common::Event_Header.Record_Time;
        e.validSamples = common::recordSamples();
        e.channels = {d.Channel_R.data(), d.Channel_T.data(), d.Channel_V.data(),
                      d.Channel_A.data()};
        // The filter takes the samples after ZoomLPrint: Left + 1 to Right + 1.
        const int shift = filtered ? 0 : 1;
        // Before the filter the cut lies at samples 501 to 756 of the record, so both bounds are
        // shifted by one. Afterwards the bounds are those the window was given.
        const analysiscore::AnalysisSelection cut{true, filtered, 0, QString::number(Left + shift),
                                                  QString::number(Right + shift)};
        return analysiscore::computeSpectrum(Forms::KRPFFT().FFTX1, e, cut, {1, 256},
                                             analysiscore::Weighting::Rectangular);
    };
    for (bool airOnly : {false, true}) {
        SCOPED_TRACE(airOnly ? "air only" : "seismic");
        KRPAnalyzeVX300 &w = window();
        const Channels recorded = Channels::now();
        // Has to be computed before the submit, which overwrites the arrays it reads.
        const analysiscore::Spectrum unfiltered = spectrumOf(false);
        common::Analysis_Zoomed = true;
        w.ZoomLPrint->setText(QString::number(Left));
        w.ZoomRPrint->setText(QString::number(Right));
        submit({"low-pass", startup::LowPass, QStringLiteral("20"), {}, false, {}, airOnly});
        const Channels now = Channels::now();
        const auto cutOf = [&](const std::vector<std::int32_t> &c) {
            // Elements are counted from 0 here, so Left is sample 501 and the last one copied is
            // sample 756.
            return std::vector(c.begin() + Left, c.begin() + Right + 1);
        };
        const auto startOf = [&](const std::vector<std::int32_t> &c) {
            return std::vector(c.begin(), c.begin() + Count);
        };
        // The filtered channels themselves are not compared, as they are meant to change; the
        // check is on those left out, three with air only and one otherwise.
        if (airOnly) {
            EXPECT_EQ(startOf(now.r), cutOf(recorded.r));
            EXPECT_EQ(startOf(now.t), cutOf(recorded.t));
            EXPECT_EQ(startOf(now.v), cutOf(recorded.v));
        } else {
            EXPECT_EQ(startOf(now.a), cutOf(recorded.a));
            const analysiscore::Spectrum filtered = spectrumOf(true);
            ASSERT_TRUE(filtered.valid() && unfiltered.valid());
            // A peak above zero shows that the air burst lies in the cut; without it the
            // comparison could be between two empty spectra.
            EXPECT_GT(unfiltered.peakFrequency(3), 0);
            // Exact equality is right here: the same integers go through the same calculation, so
            // there is no rounding difference to allow for.
            EXPECT_EQ(filtered.channels[3].magnitudes, unfiltered.channels[3].magnitudes);
            EXPECT_EQ(analysis::channelCaption(3, filtered),
                      analysis::channelCaption(3, unfiltered));
        }
        ui::unload<KRPAnalyzeVX300>();
        common::Analysis_Zoomed = false;
    }
}

TEST_F(AnalysisFilter, RefusalsShowTheirMessageAndChangeNothing)
{
    for (bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman)
            texts::setTableLanguage(texts::Language::German);
        KRPAnalyzeVX300 &w = window();
        const Channels recorded = Channels::now();
        // The high-pass is refused for its limit of -3. The weighting is refused because a zoom
        // from 10 to 11 leaves 11 - 10 = 1 sample. The last number picks the expected message from
        // the text table.
        const struct {
            Choice choice;
            bool zoomOfOne;
            int text;
        } cases[] = {
            {{"high-pass below 1 Hz", startup::HighPass, {}, QStringLiteral("-3"), true},
             false,
             1515},
            {{"one-sample zoom", startup::FrenchWeighting, {}, {}}, true, 1514},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.choice.name);
            // The bounds 10 and 11 are set in both cases, but the high-pass case leaves the zoom
            // box off, so its refusal comes from the frequency alone.
            w.ZoomPrint->setChecked(c.zoomOfOne);
            w.ZoomLPrint->setText(QStringLiteral("10"));
            w.ZoomRPrint->setText(QStringLiteral("11"));
            // The answer has to be in place before the submit, because the message comes up while
            // the submit is still running.
            testsupport::answerButton(platform::dialogs::vbOK);
            submit(c.choice);
            const platform::dialogs::DialogRecord &m = testsupport::messages().back();
            EXPECT_EQ(m.text, texts::LoadResString(c.text));
            EXPECT_EQ(m.title, texts::LoadResString(1340));
            EXPECT_TRUE(w.FilterMode->isHidden());
            EXPECT_TRUE(w.LFText->isHidden());
            EXPECT_EQ(w.ZoomRPrint->text(), QStringLiteral("11"));
            // A refusal has to come before the arrays are touched, since the procedures work on
            // them in place.
            EXPECT_TRUE(Channels::now() == recorded);
            EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
        }
        if (inGerman) {
            // A literal text beside the table look-ups above, which would agree with each other
            // even if the table still gave English.
            EXPECT_EQ(texts::LoadResString(1515),
                      QStringLiteral("Die untere Grenzfrequenz muss mindestens 1 Hz betragen."));
        }
        ui::unload<KRPAnalyzeVX300>();
    }
}

TEST_F(AnalysisFilter, ScreenshotShowsTheRedTraceOverTheRecordedOne)
{
    KRPAnalyzeVX300 &w = window();
    // Renders the picture to an image and counts pure red pixels. Blended shades at the edge of a
    // line do not count, so the result is a lower limit for the length of the red trace.
    const auto redPixels = [&w] {
        const QImage image = w.LWave->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    };
    const int before = redPixels();
    submit({"low-pass", startup::LowPass, QStringLiteral("100"), {}});
    // The margin of 50 pixels asks for a visible trace, not a few stray points.
    EXPECT_GT(redPixels(), before + 50);
    // The trace is drawn in red, but the picture's pen has to be black again afterwards, or later
    // drawings would come out red.
    EXPECT_EQ(w.LWave->ForeColor(), 0);
}

} // namespace
