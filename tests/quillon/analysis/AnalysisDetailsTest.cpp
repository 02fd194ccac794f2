// The analysis panel's texts for fixture events under each setting, and the
// rules of the distance and charge edits.
#include "quillon/analysis/AnalysisDetails.h"

#include "../browse/EventFolderFixture.h"

#include "common/Units.h"
#include "texts/Texts.h"

#include <cmath>

using namespace analysis;
using namespace browsetest;

namespace {

// Each test sets the settings, writes a fixture event to a file and reads it with the event
// reader, so the panel functions work on the same global event record as in the program. Tests may
// then overwrite single fields of that record before they ask for the texts.
class AnalysisPanel : public EventFolder {
protected:
    // The event number 12 comes back in the caption the test expects. A failed ASSERT here returns
    // from this helper alone; the calling test runs on with whatever record is loaded.
    void readWaveform(int type = 0x0A)
    {
        fx::WaveformSpec s;
        s.eventNumber = 12;
        s.eventType = std::uint8_t(type);
        ASSERT_EQ(read(write(QStringLiteral("12.VXZ"), fx::makeWaveform(s), fx::Kind::Vxz), false),
                  common::ReadOk);
    }
    void readBar()
    {
        ASSERT_EQ(read(write(QStringLiteral("14.VXZ"), barEvent(), fx::Kind::Vxz), false),
                  common::ReadOk);
    }
    // Call this after the read: it writes straight into the global event details. The texts are
    // stored in feet and pounds, whatever unit the panel shows.
    static void setBlast(const char *distance, const char *charge)
    {
        common::Event_Details.Blast_Distance = QString::fromLatin1(distance);
        common::Event_Details.Charge_Weight = QString::fromLatin1(charge);
    }
};

} // namespace

// Distance and charge shown with the exact factors, in both units and both
// languages; the duration from the header; "0D" without a seismic trigger.
TEST_F(AnalysisPanel, WaveformPanelInBothUnitsAndLanguages)
{
    struct Case {
        const char *units;
        texts::Language language;
        int type;
        const char *distance, *charge;
        const char *dblast, *mcharge;
    };
    // 1000 ft x 0.3048 = 304.8, shown as 305 m, and 250 lb x 0.45359237 = 113.4, shown as 113 kg.
    // An empty or non-numeric text gives "N/A", but a stored "0" leaves the bare unit " ft". The
    // 0x0D rows are the events without a seismic trigger.
    const Case cases[] = {
        {"IN", texts::Language::English, 0x0A, "1000", "250", "1000 ft", "250 lb"},
        {"MM", texts::Language::German, 0x0A, "1000", "250", "305 m", "113 kg"},
        {"MM", texts::Language::English, 0x0D, "", "abc", "N/A", "N/A"},
        {"IN", texts::Language::German, 0x0D, "0", "99999", " ft", "99999 lb"},
    };
    for (const Case &c : cases) {
        settings(QString::fromLatin1(c.units), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
        texts::setTableLanguage(c.language);
        // The number locale is separate from the text table's language, so both are switched;
        // otherwise German words would stand beside numbers with a decimal point.
        vb::setShownNumberLocale(
            QLocale(c.language == texts::Language::German ? QLocale::German : QLocale::English));
        readWaveform(c.type);
        setBlast(c.distance, c.charge);
        const PanelTexts p = waveformPanelTexts();
        SCOPED_TRACE(c.units);
        const bool german = c.language == texts::Language::German;
        EXPECT_EQ(p.caption,
                  QString::fromUtf8(german ? "Ereignis wird analysiert" : "Analyzing Event") +
                      QStringLiteral(" # 12 / ") + common::Event_Header.Serial_Text);
        EXPECT_EQ(p.DBlast, QString::fromLatin1(c.dblast));
        EXPECT_EQ(p.MCharge, QString::fromLatin1(c.mcharge));
        // the reference: shown = stored x the exact factor
        if (QString::fromLatin1(c.units) == QLatin1String("MM") && c.type == 0x0A) {
            EXPECT_NEAR(common::Unit_Factors.Dist_Factor, common::MetresPerFoot, 1e-15);
            EXPECT_EQ(std::lround(1000 * 0.3048), 305);
            EXPECT_EQ(std::lround(250 * 0.45359237), 113);
        }
        const common::EventHeader &h = common::Event_Header;
        // The recording time is narrowed to float before the extra samples, turned into seconds by
        // the sample rate, are taken off. The expected text needs the same narrowing, or its last
        // digits could differ.
        const double seconds = double(float(h.Record_Time)) - h.Extra_Samples / h.Sample_Rate;
        EXPECT_EQ(p.DD, vb::CStrShown(seconds) +
                            (german ? QStringLiteral(" Sekunden") : QStringLiteral(" seconds")));
        EXPECT_EQ(p.Label17, texts::LoadResString(1052) + QStringLiteral(": "));
        EXPECT_EQ(p.Label18.isEmpty(), c.type == 0x0D);
        EXPECT_EQ(p.SeismicTrigger.isEmpty(), c.type == 0x0D);
        ASSERT_TRUE(p.AText.has_value());
        EXPECT_TRUE(p.AText->contains(QStringLiteral(" dBL (")));
        // No value is not the same as an empty text: the bar panel does set Label11, to an empty
        // string.
        EXPECT_FALSE(p.Label11.has_value());
    }
    texts::setTableLanguage(texts::Language::English);
}

// The first Graphs flag keeps the air text; a trigger reading "N" once
// trimmed stays as it is, blanks included.
TEST_F(AnalysisPanel, HiddenAirKeepsItsTextAndAnOffTriggerStaysAsStored)
{
    settings(QStringLiteral("IN"), QStringLiteral("SNN"), QStringLiteral("Y"), "0");
    readWaveform();
    EXPECT_FALSE(waveformPanelTexts().AText.has_value());
    // The test for "N" ignores the blanks, but the text returned still has them. A numeric trigger
    // such as "120" gets one decimal and the unit.
    common::Event_Header.Air_Trigger = QStringLiteral(" N  ");
    EXPECT_EQ(waveformPanelTexts().AcousticTrigger, QStringLiteral(" N  "));
    common::Event_Header.Air_Trigger = QStringLiteral("120");
    EXPECT_EQ(waveformPanelTexts().AcousticTrigger, QStringLiteral("120.0dBL"));
}

// Bar graphs: every interval shown, no charge, the vector sum by Print_VS and
// red with the third Graphs flag.
TEST_F(AnalysisPanel, BarPanelBySettings)
{
    struct Case {
        const char *graphs, *printVs;
        bool vectorSum;
        std::optional<long> colour;
        bool air;
    };
    // The second Graphs flag decides the air text. The third one colours the vector sum, but has
    // no effect when Print_VS is "N": the last row has the flag set and still expects no colour.
    const Case cases[] = {
        {"NNN", "Y", true, 0x000000, false},
        {"NSS", "Y", true, 0x0000FF, true},
        {"NNS", "N", false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        settings(QStringLiteral("IN"), QString::fromLatin1(c.graphs),
                 QString::fromLatin1(c.printVs), "0");
        readBar();
        const PanelTexts p = barPanelTexts();
        SCOPED_TRACE(c.graphs);
        const QString count = QString::number(common::Event_Header.Bar_Count);
        // Without this check a record with no bars would satisfy the next line with "0/0".
        EXPECT_GT(common::Event_Header.Bar_Count, 0);
        EXPECT_EQ(p.AcousticTrigger, count + QLatin1Char('/') + count);
        EXPECT_EQ(p.caption, QStringLiteral("Event # 14 / ") + common::Event_Header.Serial_Text);
        EXPECT_EQ(p.MCharge, QString());
        ASSERT_TRUE(p.Label11.has_value());
        EXPECT_EQ(*p.Label11, QString());
        EXPECT_EQ(p.SeismicTrigger.isEmpty(), !c.vectorSum);
        EXPECT_EQ(p.Label18.isEmpty(), !c.vectorSum);
        EXPECT_EQ(p.seismicTriggerColour, c.colour);
        // Here the air text is set in each case and is empty when air is hidden, while the
        // waveform panel leaves it without a value.
        ASSERT_TRUE(p.AText.has_value());
        EXPECT_EQ(p.AText->isEmpty(), !c.air);
        EXPECT_TRUE(p.DD.endsWith(QStringLiteral(" hr")));
        EXPECT_EQ(p.Label17, texts::LoadResString(1062) + QStringLiteral(": "));
    }
}

// The edits: the text left in the box and the value stored from it.
TEST(AnalysisEdits, LeavingAndStoring)
{
    // The factor has to suit the units by hand, since storedValue takes no unit: it divides the
    // leading number by the factor and rounds to a whole one.
    struct Case {
        const char *typed, *units;
        EditedValue which;
        double factor;
        const char *left, *stored;
    };
    // Metric distances stop at 30480 m, which is 100000 ft, and metric charges at 45454 kg, which
    // is 100209 lb; in "IN" the distance stops at 99999. Negative or non-numeric input leaves "0"
    // in the box and stores an empty text. 12.5 stays in the box but is stored as 13. The unknown
    // unit "XX" does not get the metric limit, so 70000 stays.
    const Case cases[] = {
        {"35000", "MM", EditedValue::Distance, common::MetresPerFoot, "30480", "100000"},
        {"35000", "IN", EditedValue::Distance, 1, "35000", "35000"},
        {"123456", "IN", EditedValue::Distance, 1, "99999", "99999"},
        {"50000", "MM", EditedValue::Charge, common::KgPerPound, "45454", "100209"},
        {"-5", "IN", EditedValue::Charge, 1, "0", ""},
        {"1500 ft", "IN", EditedValue::Distance, 1, "1500", "1500"},
        {"ft 1500", "IN", EditedValue::Distance, 1, "0", ""},
        {"N/A", "MM", EditedValue::Distance, common::MetresPerFoot, "0", ""},
        {"12.5", "IN", EditedValue::Distance, 1, "12.5", "13"},
        {"70000", "XX", EditedValue::Distance, 1, "70000", "70000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString left =
            textOnLeaving(QString::fromLatin1(c.typed), c.which, QString::fromLatin1(c.units));
        EXPECT_EQ(left, QString::fromLatin1(c.left));
        // The stored value is computed from the text left in the box, not from the typed one, so
        // the limit has already been applied: 35000 m becomes 30480 and is stored as 100000.
        EXPECT_EQ(storedValue(left, c.factor), QString::fromLatin1(c.stored));
    }
    // the reference of the metric cases
    EXPECT_EQ(std::lround(30480 / 0.3048), 100000);
    EXPECT_EQ(std::lround(45454 / 0.45359237), 100209);
    // while typing, the stored value follows the leading number
    EXPECT_EQ(storedValue(QStringLiteral("305 m"), common::MetresPerFoot), QStringLiteral("1001"));
    // A factor of zero cannot be divided by; the result is an empty text.
    EXPECT_EQ(storedValue(QStringLiteral("1"), 0), QString());
}

// The blast details under a decimal-comma locale: the box shows the user's
// comma, and a value typed with it or with a period is read the same.
TEST(AnalysisEdits, CommaAndPeriodReadTheSameUnderACommaLocale)
{
    // The locale is global and this test has no fixture to restore it, so it is reset at the end.
    // The EXPECT checks do not return early, so a failing one still reaches the reset.
    vb::setShownNumberLocale(QLocale(QLocale::French, QLocale::France));
    for (const char *typed : {"12,5", "12.5"}) {
        SCOPED_TRACE(typed);
        const QString left =
            textOnLeaving(QString::fromLatin1(typed), EditedValue::Distance, QStringLiteral("IN"));
        EXPECT_EQ(left, QStringLiteral("12,5"));
        EXPECT_EQ(storedValue(left, 1), QStringLiteral("13"));
        // Here the typed text skips textOnLeaving, so storedValue itself has to accept both
        // separators: 12.5 / 0.3048 = 41.01, stored as 41.
        EXPECT_EQ(storedValue(QString::fromLatin1(typed), common::MetresPerFoot),
                  QStringLiteral("41"));
    }
    vb::resetShownNumberLocale();
}
