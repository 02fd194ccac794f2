// The header presets' cut rules and modes, and the transcription's seismic
// scale over the converter range.
#include "quillon/printing/HeaderPresets.h"
#include "quillon/printing/SeismicScale.h"

#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

namespace {

using namespace printing;

// The first argument picks the column and with it the rule: 30 characters for the boxes tried
// here, 100 for the notes, and nothing at all for 5 and 6.
TEST(HeaderPresets, BoxesTakeThirtyCharactersTheNotesAHundredAndNeverDistanceOrCharge)
{
    const QString long150(150, QLatin1Char('n'));
    EXPECT_EQ(mirroredText(1, QString(40, QLatin1Char('c'))), QString(30, QLatin1Char('c')));
    EXPECT_EQ(mirroredText(0, QStringLiteral("PIT")), QStringLiteral("PIT"));
    EXPECT_EQ(mirroredText(NotesColumn, long150), long150.left(100));
    // Both texts are far shorter than 30 characters, so the empty result comes from the column and
    // not from the cut.
    EXPECT_EQ(mirroredText(5, QStringLiteral("250")), QString());
    EXPECT_EQ(mirroredText(6, QStringLiteral("40")), QString());
    EXPECT_EQ(presetColumns().size(), 7);
    EXPECT_EQ(presetColumns().first(), QStringLiteral("HCode"));
}

TEST(HeaderPresets, ModesAndCodes)
{
    // The match is case-sensitive: "headersDL" is no chooser mode. "HeadersOther" shows that a
    // mode can open the chooser and still have no receiver.
    const struct {
        const char *mode;
        bool chooser;
        PresetReceiver receiver;
    } cases[] = {
        {"HeadersDL", true, PresetReceiver::Download},
        {"HeadersEdit", true, PresetReceiver::DetailsEditor},
        {"HeadersAnalyze", true, PresetReceiver::Analysis},
        {"HeadersScribe", true, PresetReceiver::Transcription},
        {"HeadersOther", true, PresetReceiver::None},
        {"headersDL", false, PresetReceiver::None},
        {"FileMaint", false, PresetReceiver::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(isChooserMode(QString::fromLatin1(c.mode)), c.chooser);
        EXPECT_EQ(receiverOf(QString::fromLatin1(c.mode)), c.receiver);
    }
    // The table language is shared state. German makes the refusal's text prove that it follows
    // the current language, and English is put back for the tests that run later.
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(codeRefusal(QString(), {}), texts::tableText(texts::Language::German, 1589));
    // A blank code is refused like an empty one, and so is a code already in the list; "PIT"
    // beside "pit2" passes.
    EXPECT_FALSE(codeRefusal(QStringLiteral(" "), {}).isEmpty());
    EXPECT_FALSE(codeRefusal(QStringLiteral("PIT"), {QStringLiteral("PIT")}).isEmpty());
    EXPECT_TRUE(codeRefusal(QStringLiteral("PIT"), {QStringLiteral("pit2")}).isEmpty());
    texts::setTableLanguage(texts::Language::English);
}

// The converter count comes first because the tests vary it most; the aggregate below takes the
// values in another order.
ScaleEvent scaleEvent(std::int32_t adc, double peak = 0, double velFactor = 1,
                      int sampleKind = 1024)
{
    return {velFactor, sampleKind, 2, peak, adc};
}

// A 16-bit converter gives the maximum 32767; a 24-bit one the whole range.
TEST(SeismicScale, TheBarSpansTheConverterRange)
{
    // The shown numbers follow this locale, so it is pinned for the decimal point and reset at the
    // end.
    vb::setShownNumberLocale(QLocale::c());
    const SeismicScale s16(scaleEvent(65536));
    EXPECT_TRUE(s16.usable());
    // Half the converter count less one: 65536 / 2 - 1 = 32767, and 16777216 / 2 - 1 = 8388607
    // below.
    EXPECT_EQ(s16.maximum(), 32767);
    EXPECT_EQ(s16.amplitudeText(0), QStringLiteral(".00"));
    EXPECT_EQ(s16.tipText(0), QStringLiteral("A->-D = 32767"));
    EXPECT_EQ(s16.unit(), QStringLiteral("in/s"));
    EXPECT_EQ(SeismicScale(scaleEvent(65536, 0, 25.4)).unit(), QStringLiteral("mm/s"));
    // k = 1024 / 200 = 5.12: the whole bar is 5.12 in/s.
    EXPECT_EQ(s16.amplitudeText(32768), QStringLiteral("5.12"));
    const SeismicScale s24(scaleEvent(16777216, 10.0));
    EXPECT_EQ(s24.maximum(), 8388607);
    EXPECT_EQ(s24.startValue(), 8388607) << "a peak beyond the range stops at the top";
    EXPECT_EQ(SeismicScale(scaleEvent(65536, 1.28)).startValue(),
              8192); // 32767 x 1.28 x 2 x 100 / 1024
    vb::resetShownNumberLocale();
}

// Typed amplitudes: a negative one puts the bar at 0, one beyond the range at
// M, and a text that is not a non-zero number ends as 1.000.
TEST(SeismicScale, ATypedAmplitudeMovesTheBar)
{
    vb::setShownNumberLocale(QLocale::c());
    const SeismicScale s(scaleEvent(65536));
    const struct {
        const char *typed;
        int bar;
        bool outside;
        const char *finished;
    } cases[] = {
        {"-2", 0, true, "1.000"},       {"abc", 0, false, "1.000"}, {"0", 0, false, "1.000"},
        {"1", 6553, false, "1.020"},    // 32767 \ 5, shown as 5.12 x 6553 / 32768
        {"2.5", 16383, false, "2.560"}, // 81918 \ 5 (81917.5 rounds to even)
        {"99", 32767, true, "5.120"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Set anew for each row, so that one row's result cannot carry over to the next.
        bool outside = false;
        EXPECT_EQ(s.barOfText(QString::fromLatin1(c.typed), outside), c.bar);
        EXPECT_EQ(outside, c.outside);
        const SeismicScale::Left left = s.leaveText(QString::fromLatin1(c.typed), 0);
        EXPECT_EQ(left.bar, c.bar);
        EXPECT_EQ(left.text, QString::fromLatin1(c.finished));
    }
    // The bar already at the typed value: the typed text stays, finished.
    EXPECT_EQ(s.leaveText(QStringLiteral("1.00001"), 6553).text, QStringLiteral("1.000"));
    // The scale was built under the C locale, yet its text now has a comma: the locale is read at
    // each call. 5.12 x 16384 / 32768 = 2.56.
    vb::setShownNumberLocale(QLocale::German);
    EXPECT_EQ(finishedAmplitudeText(QStringLiteral("2,5")), QStringLiteral("2,500"));
    EXPECT_EQ(s.amplitudeText(16384), QStringLiteral("2,56"));
    vb::resetShownNumberLocale();
}

// No event read: nothing to scale and nothing divides by zero.
TEST(SeismicScale, WithNoEventTheScaleIsNotUsable)
{
    // Three ways to be unusable: an empty event, a converter count of 2, whose maximum is 2 / 2 -
    // 1 = 0, and a sample kind of 0 in place of 1024.
    for (const ScaleEvent &e : {ScaleEvent{}, scaleEvent(2), scaleEvent(65536, 0, 1, 0)}) {
        const SeismicScale s(e);
        EXPECT_FALSE(s.usable());
        EXPECT_EQ(s.startValue(), 0);
        // Starts as true so that the check below proves the call itself clears it.
        bool outside = true;
        EXPECT_EQ(s.barOfText(QStringLiteral("3"), outside), 0);
        EXPECT_FALSE(outside);
    }
}

} // namespace
