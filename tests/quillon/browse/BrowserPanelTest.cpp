// The detail panel of the browser as the user sees it after selecting a row,
// the file that can no longer be read, and the psi-to-dB calculator.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QLocale>

namespace {

using namespace browsetest;

// Sets up a fixed listing for every panel test: a waveform, a calibration pulse and a bar graph,
// written in that order. The tests then address the same three as events[0] to events[2] and as
// grid rows 1 to 3, so adding or reordering a put() here shifts both numberings.
class BrowserPanel : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it writes files.
        if (IsSkipped())
            return;
        fx::WaveformSpec wave = waveform(1, {21, 3, 10, 14, 30, 5});
        // Both levels come back in the boxes of the first event: 205 as a velocity of about 0.25
        // in/s in SeismicTrigger, 120 as "120.0dBL" in AcousticTrigger.
        wave.seismicTrigger = 205;
        wave.airTrigger = 120;
        put(QStringLiteral("00001.VXZ"), fx::makeWaveform(wave));
        fx::WaveformSpec pulse = waveform(2, {21, 3, 11, 14, 30, 5});
        // This type makes the panel treat the event as a pulse: SeismicTrigger and its label stay
        // empty and AcousticTrigger reads "N".
        pulse.eventType = 0x0D;
        put(QStringLiteral("00002.VXC"), fx::makeWaveform(pulse), fx::Kind::Vxc);
        fx::BarSpec bar;
        bar.eventNumber = 3;
        bar.eventTime = {21, 3, 12, 9, 0, 0};
        bar.endTime = {21, 3, 12, 10, 0, 0};
        put(QStringLiteral("00003.VXZ"), fx::makeBarGraph(bar));
    }
    void TearDown() override
    {
        // The number locale outlives a single test, so the German one is undone here, even when an
        // assertion ended the test early.
        vb::resetShownNumberLocale();
        BrowserTest::TearDown();
    }

    // Selects a row without a mouse click: the row number goes into CROW first, because
    // Show_Selected_File() takes no argument.
    void show(KRPPresentVX300 &w, int row)
    {
        w.CROW->setText(QString::number(row));
        w.Show_Selected_File();
    }

    // "<peak> <unit> @ <frequency> Hz" as the panel writes it.
    static QString channel(double peak, std::uint16_t freqTenths, const char *unit)
    {
        // The frequency is held in tenths, so 125 is written as 12.5 Hz. Both numbers go through
        // the "shown" formatters, which follow the locale set for display; the peak keeps one to
        // four decimals.
        return vb::FormatShown(peak, QStringLiteral("0.0###")) + QLatin1Char(' ') +
               QLatin1String(unit) + QStringLiteral(" @ ") + vb::CStrShown(freqTenths / 10.0) +
               QStringLiteral(" Hz");
    }
};

// The texts and the one colour that vary between event kinds and settings. Both boxesOf() and the
// step table fill it by position, so the field order must match theirs.
struct Box {
    QString caption, LText, AText, SampleRate, SeismicTrigger, AcousticTrigger, Label6, Label8;
    long colour;
};

// Takes a copy of the panel's present state, so the expected and actual sides can be compared
// field by field.
Box boxesOf(const KRPPresentVX300 &w)
{
    return {w.Caption(),          w.LText->text(),          w.AText->text(),
            w.SampleRate->text(), w.SeismicTrigger->text(), w.AcousticTrigger->text(),
            w.Label6->text(),     w.Label8->text(),         ui::foreColor(w.SeismicTrigger)};
}

// Uses EXPECT throughout, so one run reports every differing box of a step and the walk still goes
// on to the next step.
void expectBoxes(const Box &got, const Box &want)
{
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.LText, want.LText);
    EXPECT_EQ(got.AText, want.AText);
    EXPECT_EQ(got.SampleRate, want.SampleRate);
    EXPECT_EQ(got.SeismicTrigger, want.SeismicTrigger);
    EXPECT_EQ(got.AcousticTrigger, want.AcousticTrigger);
    EXPECT_EQ(got.Label6, want.Label6);
    EXPECT_EQ(got.Label8, want.Label8);
    EXPECT_EQ(got.colour, want.colour);
}

// One walk through the three events under changing settings; the colour of
// SeismicTrigger depends on the event shown before, so the order matters.
TEST_F(BrowserPanel, BoxesCaptionAndColourForEachKindAndSetting)
{
    // One window serves all steps; a new one for each would lose the colour carried over from the
    // event before.
    KRPPresentVX300 &w = open();
    const Shown wave{events[0]}, pulse{events[1]}, bar{events[2]};
    auto &c = common::Settings_Cache;
    auto airBox = [](const Shown &s) {
        return vb::Format(s.airDb(), QStringLiteral("0")) + QStringLiteral(" dBL (") +
               vb::Format(s.airPsi(), QStringLiteral("#.00000##")) + QStringLiteral(" psi @ ") +
               vb::CStr(s.e.expected.freqA / 10.0) + QStringLiteral(" Hz)");
    };
    // Worked through: 205 / 2048 = 0.100098, times 1000 is 100.098, divided by 4 and by 100 gives
    // about 0.25024 in/s.
    const QString trigger = vb::CStr(205 / 2048.0 * 1000 / 4 / 100) + QStringLiteral(" in/s");
    const QString seismicLabel = QStringLiteral("Seismic Trigger: "),
                  airLabel = QStringLiteral("Air Trigger: ");
    const QString barLabel = QStringLiteral("Bar Samples total/shown: ");
    const QString vectorSum =
        vb::Format(bar.vectorSum(), QStringLiteral("####.#0")) + QStringLiteral(" in/s");

    struct Step {
        const char *what;
        const char *graphs;
        const char *printVs;
        int row;
        Box want;
    };
    // The second step differs from the first only in the first letter of Graphs, and only the air
    // box empties. The bar graph leaves that box empty under "NNN" as well. The fifth step must
    // directly follow the red one: its text is empty, yet the colour is still 0x0000FF, and the
    // last step proves that a waveform sets it back to 0.
    const Step steps[] = {
        {"waveform",
         "NNN",
         "Y",
         1,
         {"Quick Viewing Event # 1 / VX3-10421",
          channel(wave.velocity(wave.e.expected.peakR), wave.e.expected.freqR, "in/s"),
          airBox(wave), "1024/sec", trigger, "120.0dBL", seismicLabel, airLabel, 0}},
        {"air hidden",
         "SNN",
         "Y",
         1,
         {"Quick Viewing Event # 1 / VX3-10421",
          channel(wave.velocity(wave.e.expected.peakR), wave.e.expected.freqR, "in/s"), "",
          "1024/sec", trigger, "120.0dBL", seismicLabel, airLabel, 0}},
        {"calibration pulse",
         "NNN",
         "Y",
         2,
         {"Quick Viewing Event # 2 / VX3-10421",
          channel(pulse.velocity(pulse.e.expected.peakR), pulse.e.expected.freqR, "in/s"),
          airBox(pulse), "100/sec", "", "N", "", airLabel,
          0}}, // the reader's rate of a pulse event
        {"bar graph, vector sum red",
         "SNS",
         "Y",
         3,
         {"Event # 3 / VX3-10421",
          channel(bar.velocity(bar.e.expected.peakR), bar.e.expected.freqR, "in/s"), "", "1024/sec",
          vectorSum, "17/17", QStringLiteral("Vector Sum: "), barLabel, 0x0000FF}},
        {"bar graph, no vector sum: the colour stays",
         "NNN",
         "N",
         3,
         {"Event # 3 / VX3-10421",
          channel(bar.velocity(bar.e.expected.peakR), bar.e.expected.freqR, "in/s"), "", "1024/sec",
          "", "17/17", "", barLabel, 0x0000FF}},
        {"waveform after a red vector sum: black",
         "NNN",
         "Y",
         1,
         {"Quick Viewing Event # 1 / VX3-10421",
          channel(wave.velocity(wave.e.expected.peakR), wave.e.expected.freqR, "in/s"),
          airBox(wave), "1024/sec", trigger, "120.0dBL", seismicLabel, airLabel, 0}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // The settings are shared globals, so they must be in place before show() fills the panel.
        c.Graphs = QString::fromLatin1(s.graphs);
        c.Print_VS = QString::fromLatin1(s.printVs);
        show(w, s.row);
        expectBoxes(boxesOf(w), s.want);
    }
}

// Units MM with an event that names no velocity unit: mm/s in every box, and
// the German table and decimal comma.
TEST_F(BrowserPanel, MillimetresAndGermanTexts)
{
    // Unit, language and number locale are all set before the window opens, so its listing and its
    // panel both work under them.
    common::Settings_Cache.Units = QStringLiteral("MM");
    texts::setTableLanguage(texts::Language::German);
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    KRPPresentVX300 &w = open();
    show(w, 1);
    const Shown wave{events[0]};
    const fx::Expected &e = wave.e.expected;
    // The shared unit is spelled "MM/s", while the boxes write "mm/s".
    EXPECT_EQ(common::Velocity_Unit, QStringLiteral("MM/s"));
    EXPECT_EQ(w.Caption(), texts::LoadResString(1004) + QStringLiteral(" 1 / VX3-10421"));
    // The event's velocities are in in/s, hence the factor: 0.1 in/s is expected as 2.54 mm/s.
    EXPECT_EQ(w.LText->text(), channel(wave.velocity(e.peakR) * 25.4, e.freqR, "mm/s"));
    EXPECT_EQ(w.TText->text(), channel(wave.velocity(e.peakT) * 25.4, e.freqT, "mm/s"));
    EXPECT_EQ(w.VText->text(), channel(wave.velocity(e.peakV) * 25.4, e.freqV, "mm/s"));
    // channel() formats the expected text with the same locale, so the comparisons above would
    // also hold if both sides wrote a point. This line proves the comma.
    EXPECT_TRUE(w.VText->text().contains(QLatin1Char(','))) << w.VText->text().toStdString();
    EXPECT_EQ(w.Label6->text(), texts::LoadResString(1051) + QStringLiteral(": "));
}

// A file that became unreadable after the listing: nothing of the event
// shown before stays, and the caption says which file failed.
TEST_F(BrowserPanel, UnreadableFileEmptiesThePanelAndThePictures)
{
    KRPPresentVX300 &w = open();
    show(w, 1);
    // Without text in the box beforehand, the checks for emptiness below would prove nothing.
    ASSERT_FALSE(w.LText->text().isEmpty());
    // Overwrites the file after open() has listed it, so row 3 still exists but its content no
    // longer reads as an event.
    putBytes(QStringLiteral("00003.VXZ"), QByteArray(2000, '\x33'));
    show(w, 3);
    EXPECT_EQ(common::Current_File, path(QStringLiteral("00003.VXZ")));
    EXPECT_EQ(w.Caption(), QStringLiteral("00003.VXZ: ") + texts::LoadResString(1500));
    for (QLineEdit *box :
         {w.LText.data(), w.TText.data(), w.VText.data(), w.AText.data(), w.SampleRate.data(),
          w.SeismicTrigger.data(), w.AcousticTrigger.data(), w.LastCal.data()})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    for (ui::PictureBox *p :
         {w.LWave.data(), w.TWave.data(), w.VWave.data(), w.AWave.data(), w.LCal.data()}) {
        const QImage &image = p->image();
        // Must come before the pixel access, since a null image has no pixel at 0, 0.
        ASSERT_FALSE(image.isNull());
        const QRgb back = image.pixel(0, 0);
        bool plain = true;
        // A picture counts as empty when every pixel equals the top left one; which colour that is
        // does not matter. The scan stops at the first difference.
        for (int y = 0; y < image.height() && plain; ++y)
            for (int x = 0; x < image.width() && plain; ++x)
                plain = image.pixel(x, y) == back;
        EXPECT_TRUE(plain) << p->objectName().toStdString();
    }
    // The highlight moved to the failed row.
    EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(3, 2), 0xFFC0C0);
    // Row 1 was the selected one before, so it has to be white again.
    EXPECT_EQ(w.KRPDataDetail->cellBackColorAt(1, 2), 0xFFFFFF);
}

TEST_F(BrowserPanel, CalculatorAnswersAndRefusesQuietly)
{
    KRPPresentVX300 &w = open();
    // 0.0145 psi is about 100 Pa, 5,000,000 times the 20 micropascal reference of sound pressure,
    // and 20 * log10(5,000,000) = 133.98, shown as 134. Text that is no number is refused like
    // zero and negative values, while an empty entry and Cancel both end without a message.
    const struct {
        const char *entry;   // nullptr: Cancel
        const char *message; // nullptr: none
    } cases[] = {
        {"0.0145", "0.0145 psi = 134 dB"},
        {"abc", "Enter a pressure greater than 0 psi."},
        {"0", "Enter a pressure greater than 0 psi."},
        {"-2", "Enter a pressure greater than 0 psi."},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "Cancel");
        testsupport::clearMessages();
        if (c.entry)
            testsupport::answerText(QString::fromLatin1(c.entry));
        else
            testsupport::answerCancel();
        // Answers are queued before the click, in the order the dialogs ask: first the input box,
        // then OK for the message if one is due.
        if (c.message)
            testsupport::answerButton(platform::dialogs::vbOK);
        w.Command1->click();
        const auto &records = testsupport::messages();
        // The input prompt is recorded too, so a silent ending leaves one record and an answer or
        // refusal two. The assertion also guards the access to records[1].
        ASSERT_EQ(records.size(), c.message ? 2u : 1u);
        EXPECT_EQ(records[0].text, QStringLiteral("Input psi to convert to dB"));
        if (c.message) {
            EXPECT_EQ(records[1].text, QString::fromLatin1(c.message));
        }
    }
}

} // namespace
