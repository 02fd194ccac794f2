// The detail panel's texts for fixture events and for the rules of each
// setting, and the psi-to-dB calculator's answers.
#include "quillon/browse/DetailTexts.h"

#include "EventFolderFixture.h"

#include "platform/app/UserDates.h"
#include "texts/Texts.h"

#include <cmath>

using namespace browse;
using namespace browsetest;

namespace {

// Both helpers write a file and read it back, so the tests see the global event data as the real
// reader leaves them. The tests then change settings or single header fields and build the texts
// again from that memory.
class DetailPanel : public EventFolder {
protected:
    // A waveform event with both triggers set, read in full as a row display does.
    void readWaveform()
    {
        fx::WaveformSpec s;
        s.eventNumber = 12;
        s.seismicTrigger = 41; // counts
        s.airTrigger = 120;    // dB
        ASSERT_EQ(read(write(QStringLiteral("12.VXZ"), fx::makeWaveform(s), fx::Kind::Vxz), false),
                  common::ReadOk);
    }
    void readBar()
    {
        ASSERT_EQ(read(write(QStringLiteral("14.VXZ"), barEvent(), fx::Kind::Vxz), false),
                  common::ReadOk);
    }
};

} // namespace

// Runs one event through three settings, so the rows differ only in unit, pressure unit and
// decimal sign. The radial peak of 600 counts is 600 x 2.5 / 2048 = 0.7324 in/s, and times 25.4 it
// is 18.6035 mm/s. The air pressure of .010875 psi likewise reads ,7498 in mb and ,075 in kPa.
TEST_F(DetailPanel, WaveformAgainstTheReferenceInEnglishAndGerman)
{
    struct Case {
        const char *units, *psimb;
        QLocale::Language language;
        const char *l, *t, *v, *a, *seismic, *acoustic;
    };
    const Case cases[] = {
        {"IN", "0", QLocale::English, "0.7324 in/s @ 40 Hz", "0.4883 in/s @ 25 Hz",
         "1.2207 in/s @ 60 Hz", "131 dBL (.010875 psi @ 15 Hz)", "0.050048828125 in/s", "120.0dBL"},
        {"MM", "1", QLocale::German, "18,6035 mm/s @ 40 Hz", "12,4023 mm/s @ 25 Hz",
         "31,0059 mm/s @ 60 Hz", "131 dBL (,7498 mb @ 15 Hz)", "1,271240234375 mm/s", ",20mb"},
        {"MM", "0", QLocale::German, "18,6035 mm/s @ 40 Hz", "12,4023 mm/s @ 25 Hz",
         "31,0059 mm/s @ 60 Hz", "131 dBL (,075 kPa @ 15 Hz)", "1,271240234375 mm/s", "120,0dBL"},
    };
    for (const Case &c : cases) {
        // The settings must be in place before the read, because the conversion factor is fixed
        // when the event is read and not when the texts are built.
        settings(QString::fromLatin1(c.units), QStringLiteral("NNN"), QStringLiteral("Y"), c.psimb);
        vb::setShownNumberLocale(QLocale(c.language));
        readWaveform();
        // the values behind the texts, from the stored counts: half the range is 1000 / 4 / 100
        // in/s
        const double perCount = 2.5 / 2048;
        // The same expectation holds in the millimetre cases: the stored peaks stay in in/s, and
        // only the texts are converted. The tolerance is relative, one part in 10^9.
        EXPECT_NEAR(common::Event_Peaks.Peak_R, 600 * perCount, 1e-9 * 600 * perCount);
        EXPECT_NEAR(common::Event_Header.Seismic_Trigger, 41 * perCount, 1e-9 * 41 * perCount);

        const DetailTexts d = waveformDetailTexts();
        // English in all three cases, as only the locale for numbers changes here and not the
        // language of the text table.
        EXPECT_EQ(d.caption, QStringLiteral("Quick Viewing Event # 12 / VX3-10421"));
        EXPECT_EQ(d.LText, QString::fromUtf8(c.l)) << c.units << c.psimb;
        EXPECT_EQ(d.TText, QString::fromUtf8(c.t)) << c.units << c.psimb;
        EXPECT_EQ(d.VText, QString::fromUtf8(c.v)) << c.units << c.psimb;
        EXPECT_EQ(d.AText, QString::fromUtf8(c.a)) << c.units << c.psimb;
        EXPECT_EQ(d.SampleRate, QStringLiteral("1024/sec"));
        // Unlike the peaks, the trigger is not rounded to four places: 41 x 2.5 / 2048 is exactly
        // 0.050048828125.
        EXPECT_EQ(d.SeismicTrigger, QString::fromUtf8(c.seismic)) << c.units << c.psimb;
        EXPECT_EQ(d.seismicTriggerColour, BlackColour);
        // With the mb setting the trigger's 120 dB are shown as a pressure: 20 uPa x 10^6 = 20 Pa
        // = 0.20 mb.
        EXPECT_EQ(d.AcousticTrigger, QString::fromUtf8(c.acoustic)) << c.units << c.psimb;
        EXPECT_EQ(d.LastCal,
                  QStringLiteral("10") + platform::app::Month_Name(3) + QStringLiteral("21"));
        EXPECT_EQ(d.Label6, QStringLiteral("Seismic Trigger: "));
        EXPECT_EQ(d.Label8, QStringLiteral("Air Trigger: "));
    }
}

// The event is read once, and each step then edits the header or the settings in memory. The steps
// build on one another: the trigger of 0.05 set in the second is still there in the last.
TEST_F(DetailPanel, RulesOfTheSettingsAndTypes)
{
    readWaveform();
    // "0D": no seismic trigger and no label
    common::Event_Header.Event_Type = QStringLiteral("0D");
    DetailTexts d = waveformDetailTexts();
    EXPECT_EQ(d.SeismicTrigger, QString());
    EXPECT_EQ(d.Label6, QString());
    EXPECT_EQ(d.seismicTriggerColour, BlackColour);
    // the trigger is the plain product; an air trigger "N" keeps its blanks
    common::Event_Header.Event_Type = QStringLiteral("0A");
    common::Event_Header.Seismic_Trigger = 0.05;
    common::Event_Header.Air_Trigger = QStringLiteral(" N  ");
    d = waveformDetailTexts();
    EXPECT_EQ(d.SeismicTrigger, QStringLiteral("0.05 in/s"));
    EXPECT_EQ(d.AcousticTrigger, QStringLiteral(" N  "));
    // the first Graphs flag hides the waveform's air
    settings(QStringLiteral("IN"), QStringLiteral("SNN"), QStringLiteral("Y"), "0");
    EXPECT_EQ(waveformDetailTexts().AText, QString());
    // an empty unit becomes the display unit in the event, lower case in the boxes
    settings(QStringLiteral("MM"), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
    // Building the texts also writes to the event here: the cleared unit is filled in from the
    // settings, in capitals, while the boxes show it in lower case.
    common::Velocity_Unit.clear();
    d = waveformDetailTexts();
    EXPECT_EQ(common::Velocity_Unit, QStringLiteral("MM/s"));
    EXPECT_TRUE(d.LText.endsWith(QLatin1String(" mm/s @ 40 Hz"))) << d.LText.toStdString();
    // The event was read under inches, so its factor is 1. With the millimetre factor 0.05 would
    // have become 1.27.
    EXPECT_EQ(d.SeismicTrigger, QStringLiteral("0.05 mm/s")); // the factor stays the read's
}

TEST_F(DetailPanel, BarGraphByFlagsAndPrintVs)
{
    struct Case {
        const char *graphs, *printVs;
        // No value means that the box keeps the colour it has, which is different from setting it
        // to black.
        std::optional<long> colour;
        bool air;
        const char *seismic, *label6;
    };
    // The rows separate the three flags. Air appears only in the rows whose second flag is S, and
    // the third flag turns the vector sum red, but only while PrintVs is "Y"; with "N" the last
    // row has no sum, no label and no colour.
    const Case cases[] = {
        {"NNS", "Y", RedColour, false, "1.19 in/s", "Vector Sum: "},
        {"NNN", "Y", BlackColour, false, "1.19 in/s", "Vector Sum: "},
        {"SSN", "Y", BlackColour, true, "1.19 in/s",
         "Vector Sum: "},                         // the first flag does not hide a bar's air
        {"NSS", "N", std::nullopt, true, "", ""}, // colour unchanged, box empty
    };
    // One read serves all the cases, since the flags and PrintVs are looked up each time the texts
    // are built.
    readBar();
    for (const Case &c : cases) {
        settings(QStringLiteral("IN"), QString::fromLatin1(c.graphs),
                 QString::fromLatin1(c.printVs), "0");
        const DetailTexts d = barDetailTexts();
        EXPECT_EQ(d.caption, QStringLiteral("Event # 14 / VX3-10421"));
        EXPECT_EQ(d.seismicTriggerColour, c.colour) << c.graphs << c.printVs;
        EXPECT_EQ(d.SeismicTrigger, QString::fromLatin1(c.seismic)) << c.graphs << c.printVs;
        EXPECT_EQ(d.Label6, QString::fromLatin1(c.label6)) << c.graphs << c.printVs;
        EXPECT_EQ(d.AText, c.air ? QStringLiteral("130 dBL (.0093525 psi @ 0 Hz)") : QString())
            << c.graphs;
        EXPECT_EQ(d.Label8, QStringLiteral("Bar Samples total/shown: "));
        EXPECT_FALSE(d.AcousticTrigger.has_value()); // the bar drawing writes it
        EXPECT_EQ(d.LText, QStringLiteral("0.8447 in/s @ 0 Hz"));
    }
    // the event's type chooses the panel
    EXPECT_EQ(detailTextsForEvent().caption, QStringLiteral("Event # 14 / VX3-10421"));
    // An event without a type gets empty texts, not those of the panel shown before.
    common::Event_Header.Event_Type.clear();
    EXPECT_EQ(detailTextsForEvent().caption, QString());
}

// An answer is a result, a refusal with its message, or silence for a blank entry. 1 psi is
// 6894.76 Pa, and 20 x log10(6894.76 / 0.00002) = 170.75, shown as 171 dB. The result repeats the
// entry as typed, blanks included. Trailing letters spoil the whole entry, and 1e999 is refused
// because it is beyond the range of a double.
TEST_F(DetailPanel, CalculatorAnswers)
{
    using Kind = CalculatorAnswer::Kind;
    struct Case {
        const char *entry;
        Kind kind;
        const char *text;
    };
    const Case cases[] = {
        {"0.0145", Kind::Result, "0.0145 psi = 134 dB"},
        {"1", Kind::Result, "1 psi = 171 dB"},
        {" 2.5 ", Kind::Result, " 2.5  psi = 179 dB"},
        {"", Kind::Silent, ""}, // Cancel gives an empty entry too
        {"   ", Kind::Silent, ""},
        {"abc", Kind::Invalid, "Enter a pressure greater than 0 psi."},
        {"12abc", Kind::Invalid, "Enter a pressure greater than 0 psi."},
        {"0", Kind::Invalid, "Enter a pressure greater than 0 psi."},
        {"-3", Kind::Invalid, "Enter a pressure greater than 0 psi."},
        {"1e999", Kind::Invalid, "Enter a pressure greater than 0 psi."},
    };
    for (const Case &c : cases) {
        const CalculatorAnswer a = calculatorAnswer(QString::fromLatin1(c.entry));
        EXPECT_EQ(a.kind, c.kind) << c.entry;
        EXPECT_EQ(a.text, QString::fromLatin1(c.text)) << c.entry;
    }
    // 0.0145 psi = 0.99975 mb = 4998.7 x 20 uPa
    EXPECT_NEAR(20 * std::log10(0.0145 * 68.94757293168361 / 2e-7), 133.977, 0.001);
    // The refusal comes from the text table, so it follows the language set here, which is put
    // back afterwards because it is global.
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(calculatorAnswer(QStringLiteral("0")).text,
              QStringLiteral("Geben Sie einen Druck größer als 0 psi ein."));
    texts::setTableLanguage(texts::Language::English);
}
