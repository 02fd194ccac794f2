// The cursor readout: the index under the pointer, the values against their
// own formulas, and the texts of every picture in both modes and for both
// kinds of event, in English and German.

#include "quillon/analysis/CursorReadout.h"

#include "common/EventRecord.h"
#include "platform/vb/Convert.h"
#include "tests/quillon/analysis/AnalysisFixture.h"

#include <QTime>

#include <cmath>

namespace {

using analysis::CursorReadout;
using analysis::PanelAlignment;
using analysis::WavePicture;
using common::Channel_Data;
using common::Event_Header;

// The helpers read Event_Header and Unit_Factors at the moment of the call, so a test has to load
// its event before it works out a reference. They repeat the arithmetic here instead of calling
// the code under test, so a wrong formula there cannot confirm itself.
class CursorReadoutTest : public analysistest::EventTest {
protected:
    // The references, from the counts with the formulas of the drawing notes.
    static double velocity(double count)
    {
        // Half of ADC_Counts is full scale for a signed count: with 4096 counts, 1234 / 2048 is
        // 0.6025 of it. The sign of the count is kept, so a test that expects a magnitude has to
        // pass a positive count.
        const auto &h = Event_Header;
        return count / (h.ADC_Counts / 2.0) * h.Sample_Kind / 100 / h.Gain_Setting *
               common::Unit_Factors.Vel_Factor;
    }
    static double airDb(double count)
    {
        // The magnitude is taken first because a negative number has no logarithm. With 4096
        // counts, -321 gives 321 * 5.12 / 2048 = 0.8025, and 20 * log10(0.8025 / 2e-7) = 132.1. A
        // count of 0 would give minus infinity, so the tests with a zero air count compare with
        // written-out texts.
        return 20 * std::log10(std::abs(count) * 5.12 / (Event_Header.ADC_Counts / 2.0) / 2e-7);
    }
    static double milliseconds(int index)
    {
        // Taking off the time of the Extra_Samples puts 0 ms at the trigger, so earlier samples
        // get negative times.
        const auto &h = Event_Header;
        return index * 1000 / h.Sample_Rate - h.Extra_Samples / h.Sample_Rate * 1000;
    }
    static void expectClose(double actual, double reference)
    {
        // The tolerance is relative, a millionth of the reference; a reference of 0 would demand
        // an exact match.
        EXPECT_NEAR(actual, reference, 1e-6 * std::abs(reference));
    }
    // The readout of sample i at level 0, the picture as wide as the record.
    static CursorReadout readoutAt(int i)
    {
        // With x = i, a width of n and the range 1 to n, one unit of x is one sample, so x = 1500
        // lands on index 1500.
        const double n = common::recordSamples();
        auto r = CursorReadout::at(i, n, 1, n);
        EXPECT_TRUE(r.has_value());
        EXPECT_EQ(r->index(), i);
        return *r;
    }
    static QString text(const analysis::StatusPanels &p, int k)
    {
        return p[k] ? p[k]->text : QStringLiteral("(unchanged)");
    }
};

TEST_F(CursorReadoutTest, IndexUnderThePointer)
{
    // An empty index means no readout. held caps the result at the samples really in the arrays,
    // whatever last says.
    struct Case {
        const char *name;
        double x, width, first, last;
        int held;
        std::optional<int> index;
    };
    // In the rounding case 5 / 10240 of 1024 samples is 0.5, which has to become 1 and not 0,
    // since index 0 gives no readout. In the zoomed case the right edge takes the fractional bound
    // 3000.7 to 3001.
    const Case cases[] = {
        {"left edge: no readout", 0, 10695, 1, 2304, 2304, {}},
        {"right edge: the last sample", 10695, 10695, 1, 2304, 2304, 2304},
        {"captured right of the picture", 14000, 10695, 1, 2304, 2304, 2304},
        {"captured left of the picture", -40, 10695, 1, 2304, 2304, {}},
        {"a half rounds away from zero", 5, 10240, 1, 1024, 2304, 1},
        {"zoomed: the last sample drawn", 10695, 10695, 1000.9f, 3000.7f, 10000, 3001},
        {"beyond the arrays held", 1000, 1000, 1, 5000, 2304, 2304},
        {"no width", 5, 0, 1, 2304, 2304, {}},
        {"nothing held", 500, 1000, 1, 2304, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(analysis::cursorIndex(c.x, c.width, c.first, c.last, c.held), c.index);
    }
}

TEST_F(CursorReadoutTest, ArrowKeysStepOneUnitFromCursorX)
{
    // These sums have exact float values, so plain equality is enough: 37 takes one unit away and
    // 39 adds one, from whatever fraction the cursor stands on.
    EXPECT_EQ(analysis::arrowKeyX(37, {}), -1.0f); // an empty Cursor_X reads as 0
    EXPECT_EQ(analysis::arrowKeyX(39, {}), 1.0f);
    EXPECT_EQ(analysis::arrowKeyX(39, 5.5f), 6.5f);
    EXPECT_EQ(analysis::arrowKeyX(37, 0.25f), -0.75f); // no bound
    // Another key code yields no position at all, not the old one.
    EXPECT_FALSE(analysis::arrowKeyX(38, 5.5f));
}

TEST_F(CursorReadoutTest, WaveformPanelsAndTooltipsAgainstTheFormulas)
{
    loadWaveform();
    const int i = 1500;
    // The counts go in after the load, so loading cannot overwrite them. The negative ones on R
    // and A check that waveform texts show magnitudes: the references below use 1234 for -1234.
    Channel_Data.Channel_R[i] = -1234;
    Channel_Data.Channel_T[i] = 567;
    Channel_Data.Channel_V[i] = 0;
    Channel_Data.Channel_A[i] = -321;
    // English has to come first, because german() changes shared state that stays in force for the
    // following pass.
    for (bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman)
            german();
        const CursorReadout r = readoutAt(i);
        expectClose(analysis::seismicValue(1234), velocity(1234));
        expectClose(*analysis::airLevelDb(-321), airDb(-321));
        expectClose(analysis::sampleMilliseconds(i), milliseconds(i));

        // These texts are built inside the loop since the decimal sign follows the language of the
        // pass.
        const QString t = vb::FormatShown(milliseconds(i), QStringLiteral("####0"));
        const QString air = vb::FormatShown(airDb(-321), QStringLiteral("###.0"));
        auto panel = [&](const char *letter, double count) {
            return QLatin1String(letter) + QStringLiteral(":= ") +
                   vb::FormatShown(velocity(count), QStringLiteral("0.000")) +
                   QStringLiteral(" in/s @ ") + t + QStringLiteral(" ms");
        };
        for (WavePicture p :
             {WavePicture::LWave, WavePicture::TWave, WavePicture::VWave, WavePicture::AWave}) {
            // Whichever picture the pointer is over, the four panels show the same four channels;
            // only the tooltip depends on the picture.
            const auto panels = r.panels(p);
            EXPECT_EQ(text(panels, 0), panel("R", 1234));
            EXPECT_EQ(text(panels, 1), panel("T", 567));
            EXPECT_EQ(text(panels, 2), panel("V", 0));
            EXPECT_EQ(text(panels, 3), QStringLiteral("A:= ") + air + QStringLiteral("dBL @ ") + t +
                                           QStringLiteral(" ms"));
            for (const auto &k : panels)
                EXPECT_FALSE(k->alignment);
        }
        // The tooltip gives the velocity with its full digits, where the panel rounds to three
        // places.
        auto tip = [&](const char *letter, double count) {
            return QLatin1String(letter) + QStringLiteral(":= ") + vb::CStrShown(velocity(count)) +
                   QStringLiteral(" in/s @ ") + t + QStringLiteral(" ms");
        };
        EXPECT_EQ(r.tooltip(WavePicture::LWave), tip("R", 1234));
        EXPECT_EQ(r.tooltip(WavePicture::TWave), tip("T", 567));
        EXPECT_EQ(r.tooltip(WavePicture::VWave), tip("V", 0));
        EXPECT_EQ(r.tooltip(WavePicture::AWave), QStringLiteral("A:= ") + air +
                                                     QStringLiteral("dBL @ ") + t +
                                                     QStringLiteral(" ms"));
    }
    // the same texts written out, so the reference formatting is checked too
    vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The literals below rest on this count: 1234 / 2048 = 0.6025390625, and the remaining factors
    // come to 2.5 here, giving 1.50634765625 for the tooltip and 1.506 for the panel.
    ASSERT_EQ(Event_Header.ADC_Counts, 4096);
    const CursorReadout r = readoutAt(i);
    EXPECT_EQ(text(r.panels(WavePicture::TWave), 0), QStringLiteral("R:= 1.506 in/s @ 1215 ms"));
    EXPECT_EQ(text(r.panels(WavePicture::TWave), 3), QStringLiteral("A:= 132.1dBL @ 1215 ms"));
    EXPECT_EQ(r.tooltip(WavePicture::LWave), QStringLiteral("R:= 1.50634765625 in/s @ 1215 ms"));
    german();
    EXPECT_EQ(readoutAt(i).tooltip(WavePicture::LWave),
              QStringLiteral("R:= 1,50634765625 in/s @ 1215 ms"));
}

TEST_F(CursorReadoutTest, BeforeTheTriggerAndAnAirCountOfZero)
{
    loadWaveform();
    const int i = 100; // before the trigger
    for (auto *ch : {&Channel_Data.Channel_R, &Channel_Data.Channel_T, &Channel_Data.Channel_V,
                     &Channel_Data.Channel_A})
        (*ch)[i] = 0;
    // Only R gets a count, so its panel shows that a zero air count leaves the other channels'
    // texts alone: 700 / 2048 * 2.5 = 0.854.
    Channel_Data.Channel_R[i] = 700;
    const CursorReadout r = readoutAt(i);
    const QString t = vb::FormatShown(milliseconds(i), QStringLiteral("####0"));
    EXPECT_EQ(t, QStringLiteral("-152"));
    EXPECT_EQ(text(r.panels(WavePicture::LWave), 3), QStringLiteral("A:= N dBL @ -152 ms"));
    EXPECT_EQ(r.tooltip(WavePicture::AWave), QStringLiteral("A:= <80dB @ -152 ms"));
    EXPECT_EQ(text(r.panels(WavePicture::LWave), 0), QStringLiteral("R:= 0.854 in/s @ -152 ms"));

    // in millibar: the zero rule still holds, the hover text keeps "<80dB"
    settings(QStringLiteral("IN"), QStringLiteral("NNN"), QStringLiteral("Y"), "1");
    // A new readout is taken after the settings change, so nothing worked out under the old unit
    // can carry over.
    const CursorReadout mb = readoutAt(i);
    EXPECT_EQ(text(mb.panels(WavePicture::LWave), 3), QStringLiteral("A:= N mb @ -152 ms"));
    EXPECT_EQ(mb.tooltip(WavePicture::AWave), QStringLiteral("A:= <80dB @ -152 ms"));
    // a count in millibar: the pressure itself, to 4 places
    Channel_Data.Channel_A[i] = 321;
    // This is the quantity inside the logarithm of airDb before the division by 2e-7; with 4096
    // counts it is 0.8025.
    const double pressure = 321 * 5.12 / (Event_Header.ADC_Counts / 2.0);
    EXPECT_EQ(readoutAt(i).tooltip(WavePicture::AWave),
              QStringLiteral("A:= ") +
                  vb::FormatShown(vb::Round(pressure, 7), QStringLiteral("#.00##")) +
                  QStringLiteral("mb @ -152 ms"));
}

TEST_F(CursorReadoutTest, BarReadoutsPerPicture)
{
    loadBars();
    const auto &h = Event_Header;
    // Bar 12 has to lie inside the record for the readout to reach it.
    ASSERT_GT(h.Bar_Count, 20);
    const int n = 12;
    Channel_Data.Channel_R[n] = -2000;
    Channel_Data.Channel_A[n] = 0;
    const auto span = browse::recordSeconds(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time);
    ASSERT_TRUE(span);
    // The bars share the record's time evenly, and the clock is the start plus the bar's share,
    // rounded to whole seconds. A record of 600 s with 60 bars would put bar 12 at 120 s.
    const double elapsed = static_cast<double>(*span) / h.Bar_Count * n;
    const QString clock = QTime::fromString(h.Event_Time, QStringLiteral("hh:mm:ss"))
                              .addSecs(static_cast<int>(std::lround(elapsed)))
                              .toString(QStringLiteral("hh:mm:ss"));
    for (bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman)
            german();
        const auto r = CursorReadout::at(n, h.Bar_Count, 1, h.Bar_Count);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->index(), n);
        // Unlike the waveform texts, the bar texts keep the sign of the count and the full digits,
        // so the reference takes -2000 as stored.
        const QString value = vb::CStrShown(velocity(-2000));
        const QString peak = QStringLiteral("PPV:= ") + value + QStringLiteral(" in/s @ ") + clock;
        const QString interval = QStringLiteral(" / Bar Interal # 12");

        const auto l = r->panels(WavePicture::LWave);
        EXPECT_EQ(text(l, 0), peak);
        EXPECT_EQ(text(l, 1), QStringLiteral("Bar Interal #: "));
        EXPECT_EQ(l[1]->alignment, PanelAlignment::Right);
        EXPECT_EQ(text(l, 2), QStringLiteral("12"));
        EXPECT_EQ(l[2]->alignment, PanelAlignment::Left);
        EXPECT_EQ(text(l, 3), QStringLiteral("A:= N dBL @ ") + clock);

        const auto t = r->panels(WavePicture::TWave);
        EXPECT_EQ(text(t, 0), peak + interval);
        // The T picture sets these two panels to empty texts, which clears what the L picture
        // wrote there; an unchanged panel would read "(unchanged)".
        EXPECT_EQ(text(t, 1), QString());
        EXPECT_EQ(text(t, 2), QString());
        EXPECT_EQ(text(t, 3), QStringLiteral("A:= N dBL @ ") + clock);

        const auto v = r->panels(WavePicture::VWave);
        EXPECT_EQ(text(v, 0), peak);
        EXPECT_EQ(text(v, 3), QStringLiteral("A:= <80dBL @ ") + clock); // no zero rule here

        // The A picture has no bar readout, so its panels stay as they were.
        for (const auto &k : r->panels(WavePicture::AWave))
            EXPECT_FALSE(k);

        EXPECT_EQ(r->tooltip(WavePicture::LWave), peak + interval);
        EXPECT_EQ(r->tooltip(WavePicture::VWave),
                  QStringLiteral("A:= <80dBL @ ") + clock + interval);
        // Only the L and V pictures have a hover text for bars, and V's gives the air value.
        EXPECT_FALSE(r->tooltip(WavePicture::TWave));
        EXPECT_FALSE(r->tooltip(WavePicture::AWave));
    }
    // the vector-sum flag names the radial hover value "VS"
    settings(QStringLiteral("IN"), QStringLiteral("NNS"), QStringLiteral("Y"), "0");
    // A count other than 0 shows the V panel's normal form, with the level in place of "<80".
    Channel_Data.Channel_A[n] = 5000;
    const auto r = CursorReadout::at(n, h.Bar_Count, 1, h.Bar_Count);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->tooltip(WavePicture::LWave)->startsWith(QStringLiteral("VS:= ")));
    EXPECT_EQ(text(r->panels(WavePicture::VWave), 3),
              QStringLiteral("A:= ") + vb::FormatShown(airDb(5000), QStringLiteral("###.0")) +
                  QStringLiteral("dBL @ ") + clock);
}

TEST_F(CursorReadoutTest, NoReadoutWithoutTheValuesItDividesBy)
{
    struct Case {
        const char *name;
        bool bars;
        void (*spoil)();
    };
    const Case cases[] = {
        {"zero Sample_Rate", false, [] { Event_Header.Sample_Rate = 0; }},
        {"zero ADC_Counts", false, [] { Event_Header.ADC_Counts = 0; }},
        {"zero Gain_Setting", false, [] { Event_Header.Gain_Setting = 0; }},
        {"no event type", false, [] { Event_Header.Event_Type.clear(); }},
        {"no bar records", true, [] { Event_Header.Bar_Count = 0; }},
        {"unreadable stamps", true, [] { Event_Header.End_Time = QStringLiteral("xx"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bars)
            loadBars();
        else
            loadWaveform();
        // The width is taken before the header is spoiled. Otherwise the case that zeroes
        // Bar_Count would pass a width of 0 and be turned down for that instead. Loading afresh
        // for each case also undoes the previous spoiling.
        const double n = c.bars ? Event_Header.Bar_Count : common::recordSamples();
        c.spoil();
        EXPECT_FALSE(CursorReadout::at(n / 2, n, 1, n));
    }
}

} // namespace
