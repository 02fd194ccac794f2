// The VX200 detail panels' texts from the event in memory and the settings,
// in English and German.

#include "quillon/browse/vx200/Vx200Details.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/KnownEvent.h"
#include "texts/Texts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using common::Event_Details;
using common::Event_Header;
using common::Event_Peaks;
namespace v2 = browse::vx200;

// The panel functions take no arguments and read the global event records, settings and unit
// factors. Each test therefore edits those globals first and only then asks for a panel; a panel
// fetched before an edit still holds the old texts.
class Vx200DetailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Table language and number locale are process-wide and independent of each other. Fixing
        // both keeps the expected strings the same whatever the machine's own locale is.
        texts::setTableLanguage(texts::Language::English);
        vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        common::Settings_Cache.Units = QStringLiteral("IN");
        // With default factors the inch tests read numbers back unconverted, so a stored peak of
        // 0.25 shows as 0.25 in/s.
        common::Unit_Factors = {};
        testevent::blank()
            .number(QStringLiteral("123-A"))
            .serial(QStringLiteral("1234567/H"))
            .calDate(QStringLiteral("01Dec20"))
            .sampleRate(1024)
            .record(5, 0, 0)
            .triggers(0.02, QStringLiteral("120"))
            .peakR(0.25, 12)
            .peakT(1.005, 8.5)
            .air(0.0145, QStringLiteral("134"), 4)
            .weight(QStringLiteral("125.5"))
            .distance(QStringLiteral("350"))
            .detailsText(QStringLiteral("Quarry\rNorth\r"))
            .apply();
    }
    // The event, factors, locale and language outlive a test, so leftovers would reach other
    // suites in the same binary. Units needs no reset for this fixture because SetUp writes it
    // again.
    void TearDown() override
    {
        common::Clear_Event_Data();
        common::Unit_Factors = {};
        vb::resetShownNumberLocale();
        texts::setTableLanguage(texts::Language::English);
    }
};

TEST_F(Vx200DetailsTest, BrowserPanelInInches)
{
    const auto d = v2::browserDetails();
    EXPECT_EQ(d.caption, QStringLiteral("Quick Viewing Event # 123-A / 1234567/H"));
    EXPECT_EQ(d.LastCal, QStringLiteral("01Dec20"));
    EXPECT_EQ(d.LText, QStringLiteral("0.25 in/s @ 12 Hz"));
    // The double nearest 1.005 lies slightly below it, so plain binary rounding to two places
    // would give 1.00. The panel has to round the decimal value, half up.
    EXPECT_EQ(d.TText, QStringLiteral("1.01 in/s @ 8.5 Hz"));
    // Pressure drops the zero before the point while velocity keeps it (0.25). The air frequency
    // has fixed decimals here, but the seismic ones appear as stored.
    EXPECT_EQ(d.AText, QStringLiteral("134 dBL (.0145 psi) @ 4.00 Hz"));
    EXPECT_EQ(d.SampleRate, QStringLiteral("1024/sec"));
    EXPECT_EQ(d.SeismicTrigger, QStringLiteral(".02 in/s"));
    EXPECT_EQ(d.AcousticTrigger, QStringLiteral("120 dBL"));
}

// A frequency the instrument recorded as ">100" shows as recorded, never as 0 Hz.
TEST_F(Vx200DetailsTest, AFrequencyOverTheRangeShowsAsRecorded)
{
    // A frequency text takes the place of the numeric frequency for its own channel only, which is
    // why LText below still reads 12 Hz. The fixture sets no V peak, hence 0.00.
    Event_Peaks.Freq_Text_V = QStringLiteral(">100");
    Event_Peaks.Air_Freq_Text = QStringLiteral(">100");
    const auto d = v2::browserDetails();
    EXPECT_EQ(d.VText, QStringLiteral("0.00 in/s @ >100 Hz"));
    EXPECT_EQ(d.AText, QStringLiteral("134 dBL (.0145 psi) @ >100 Hz"));
    EXPECT_EQ(d.LText, QStringLiteral("0.25 in/s @ 12 Hz"));
    EXPECT_EQ(v2::analysisDetails().VText, d.VText);
}

TEST_F(Vx200DetailsTest, MetricDisplayOfAnInchFile)
{
    common::Settings_Cache.Units = QStringLiteral("MM");
    // Units picks the unit names and the factors do the arithmetic, so a metric test must set
    // both: 0.25 x 25.4 = 6.35 mm/s.
    common::Unit_Factors = {common::MmPerInch, common::KgPerPound, common::MetresPerFoot,
                            common::KpaPerPsi};
    // 0.02 psi x about 6.8948 gives .137895 kPa. The 134 dBL stays, because the decibel figure
    // comes from its own recorded text and is not worked out from the changed pressure.
    Event_Peaks.Air_Peak = 0.02;
    const auto d = v2::browserDetails();
    EXPECT_EQ(d.LText, QStringLiteral("6.35 mm/s @ 12 Hz"));
    EXPECT_EQ(d.AText, QStringLiteral("134 dBL (.137895 kPa) @ 4.0 Hz"));
    const auto a = v2::analysisDetails();
    // 125.5 lb x 0.45359 = 56.926, shown as 56.93; 350 ft x 0.3048 = 106.68.
    EXPECT_EQ(a.MCharge, QStringLiteral("56.93 kg")); // the pages' "#####.0#"
    EXPECT_EQ(a.DBlast, QStringLiteral("106.68 m"));  // and "#####.#0"
}

TEST_F(Vx200DetailsTest, TriggerOffRatesAndMissingNumbers)
{
    // A trigger text that is no number passes through with its blanks and gets no dBL unit.
    Event_Header.Air_Trigger = QStringLiteral(" N ");
    // 2048 yields no text at all, not an empty one, so the caller can tell there is nothing to
    // show. 1024, 512 and 256 do yield a rate.
    Event_Header.Sample_Rate = 2048;
    Event_Details.Charge_Weight.clear();
    auto d = v2::browserDetails();
    EXPECT_EQ(d.AcousticTrigger, QStringLiteral(" N "));
    EXPECT_FALSE(d.SampleRate.has_value());
    for (double rate : {512.0, 256.0}) {
        Event_Header.Sample_Rate = rate;
        EXPECT_EQ(v2::browserDetails().SampleRate,
                  QString::number(int(rate)) + QStringLiteral("/sec"));
    }
    const auto a = v2::analysisDetails();
    // An empty weight becomes N/A by itself; the distance beside it is still formatted.
    EXPECT_EQ(a.MCharge, QStringLiteral("N/A"));
    EXPECT_EQ(a.DBlast, QStringLiteral("350.00 ft"));
    // Any Units but "MM" shows inches' units, as the pages do.
    common::Settings_Cache.Units = QStringLiteral("XX");
    // The factors are still the defaults, so 350 stays 350 and only the choice of unit name is
    // tested.
    EXPECT_EQ(v2::analysisDetails().DBlast, QStringLiteral("350.00 ft"));
}

TEST_F(Vx200DetailsTest, AnalysisPanelAddsLengthCommentsAndItsOwnCaption)
{
    const auto a = v2::analysisDetails();
    EXPECT_EQ(a.caption, QStringLiteral("Analyzing Event # 123-A / 1234567/H"));
    EXPECT_EQ(a.DD, QStringLiteral("5 seconds"));
    EXPECT_EQ(a.Comments, QStringLiteral("Quarry\rNorth\r"));
    // The weight's second decimal is optional, so 125.5 gets no trailing zero, whereas the
    // distance pattern forces two places (350.00).
    EXPECT_EQ(a.MCharge, QStringLiteral("125.5 lb")); // as the pages' "Wgt. Per Delay"
    EXPECT_EQ(a.LText, v2::browserDetails().LText);
}

TEST_F(Vx200DetailsTest, GermanTablesAndSeparator)
{
    // Language selects the caption's table and the locale selects the decimal comma. Setting just
    // one would leave the other half of the panel English.
    texts::setTableLanguage(texts::Language::German);
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    const auto a = v2::analysisDetails();
    // The part before " # " is compared with the table entry itself, so rewording the translation
    // does not break the test. The inequality below proves the table really switched; otherwise
    // English would match English.
    EXPECT_EQ(a.caption.left(a.caption.indexOf(QStringLiteral(" # "))), texts::LoadResString(1057));
    EXPECT_NE(texts::LoadResString(1057), QStringLiteral("Analyzing Event"));
    EXPECT_EQ(a.LText, QStringLiteral("0,25 in/s @ 12 Hz"));
}

} // namespace
