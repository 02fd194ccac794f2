// Every window of Quillon, Dunmere, Portwick and Marrowby, opened as a user meets it
// with the widest content a user gets (an event with large peaks and names
// of full length), in English and German: no label, box, button or grid
// cell shows a text wider than its control.

#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/KRPModDetails.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/KRPBOMVX200.h"
#include "quillon/browse/KRPBOMVX300.h"
#include "quillon/browse/KRPDeCompress.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/comms/KRPTerm.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/KRPBackups.h"
#include "quillon/startup/KRPCONFIG.h"
#include "quillon/startup/KRPChangeAmp.h"
#include "quillon/startup/KRPDataBind.h"
#include "quillon/startup/KRPFilter.h"
#include "quillon/startup/KRPProgressBar.h"
#include "quillon/startup/KRPSLang.h"
#include "quillon/startup/KRPSplash.h"
#include "quillon/startup/StartupValues.h"

#include "dunmere/ui/DNMain.h"
#include "dunmere/ui/PullCustomer.h"
#include "marrowby/ui/BackFace.h"
#include "marrowby/ui/frmEmail.h"
#include "portwick/Form1.h"

#include "platform/ui/Screen.h"
#include "platform/ui/WindowLook.h"
#include "platform/vb/ShownNumber.h"
#include "quillon/browse/BrowserLayout.h"
#include "texts/Texts.h"

#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/support/TextFit.h"
#include "tests/support/Vx200Files.h"

#include <QApplication>
#include <QFontInfo>

#include <functional>

using namespace browsetest;

namespace {

// Names as long as the event file holds them (30 characters, notes 100).
fx::Details longDetails()
{
    // The names have 30, 29 and 29 characters and the notes 98, so they nearly fill their fields
    // without being cut by the file itself. A cut found later then comes from the window.
    fx::Details d;
    d.company = "Westmoreland Aggregates Quarry";
    d.operatorName = "Maximilian Oberhausen-Wendler";
    d.location = "Northern Extension, Bench 14B";
    d.notes = "Production blast on the northern extension, 48 holes in three rows, monitored at "
              "the nearest house";
    // Stored in hundredths: 9999900 is a distance of 99999.00 and 999900 a weight of 9999.00.
    d.distanceHundredths = 9999900;
    d.weightHundredths = 999900;
    return d;
}

// Large peaks on every channel, at high frequencies, in a long record.
fx::WaveformSpec wideWaveform(std::uint16_t number)
{
    // Starts from the fixture's ordinary waveform and replaces what makes the shown texts wide.
    // The time 23:59:58 has two digits in each part.
    fx::WaveformSpec s = waveform(number, {26, 3, 2, 23, 59, 58});
    s.details = longDetails();
    s.radial = {2040, 99, 0.5, 20};
    s.transverse = {2000, 97, 0.6, 20};
    s.vertical = {2030, 98, 0.7, 20};
    s.air = {2040, 95, 0.5, 20};
    s.seismicTrigger = 1024; // 1.25 in/s
    s.airTrigger = 148;
    return s;
}

enum class Lang { English, German };

// Prepares one wide waveform event and one wide bar graph event, in the language of the parameter.
// The tests open windows on them and hand each window to expectNoCuts.
class TextFit : public BrowserTest, public ::testing::WithParamInterface<Lang> {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // GoogleTest does not leave this function when the base class skips, so the preparation
        // below is held back by hand.
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startuptest::configured("VX300"));
        // The work area the start-up window reads: the analysis windows fill it.
        const QRect area = ui::Screen::workArea();
        // The tests open the analysis windows without going through the start-up window, so the
        // values it would supply are set here. TearDown returns them to zero.
        startup::Work_Area_Width = float(area.width());
        startup::Work_Area_Height = float(area.height());
        if (GetParam() == Lang::German) {
            // German, and metric units, whose texts are the longer ones.
            common::Settings_Cache.Units = QStringLiteral("MM");
            texts::setTableLanguage(texts::Language::German);
            vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
        }
        // The two files give the browser two rows, which the first browser test visits in turn.
        put(QStringLiteral("20260302.VXZ"), fx::makeWaveform(wideWaveform(9999)));
        fx::BarSpec bars;
        // One less than the waveform's number, so the two events stay distinct while both numbers
        // have four digits.
        bars.eventNumber = 9998;
        bars.details = longDetails();
        bars.eventTime = {26, 3, 2, 23, 59, 58};
        // Seven days after the start, so the recording spans two different dates.
        bars.endTime = {26, 3, 9, 23, 59, 58};
        put(QStringLiteral("20260303.VXZ"), fx::makeBarGraph(bars));
    }
    void TearDown() override
    {
        startup::Work_Area_Width = startup::Work_Area_Height = 0;
        // Locale and language belong to the whole process and would otherwise carry over from a
        // German run into the next test.
        vb::resetShownNumberLocale();
        texts::setTableLanguage(texts::Language::English);
        BrowserTest::TearDown();
    }
    // The window shown as the program shows it; every cut it has.
    static void expectNoCuts(ui::Form &w)
    {
        // Shows the window itself, so callers may pass a form they have only fetched. Events run
        // before measuring, because the sizes are settled only then.
        w.Show();
        ui::DoEvents();
        const auto cuts = testsupport::textCuts(w);
        EXPECT_TRUE(cuts.empty()) << cuts.size() << " texts cut:\n"
                                  << testsupport::describe(cuts).toStdString();
    }
};

// The fit tests measure texts in this font. With a substitute the widths would differ, and their
// results would say nothing about the real windows, so this test reports the cause directly.
TEST(WindowFont, IsEightPointLiberationSansFoundByTheFontDatabase)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(font, ui::windowFont());
    EXPECT_EQ(font.pointSizeF(), 8);
    // QFont holds what was asked for; QFontInfo tells which font was really found, and a
    // replacement shows up only there.
    const QFontInfo found(font);
    EXPECT_EQ(found.family(), QStringLiteral("Liberation Sans"))
        << "fonts-liberation through fontconfig";
}

TEST_P(TextFit, VX300BrowserOnAWaveformAndABarGraphEvent)
{
    // Opened at the smallest permitted size, the tightest case for its controls.
    KRPPresentVX300 &w =
        open(ui::toPixelsX(browse::MinimumWindowWidth), ui::toPixelsY(browse::MinimumWindowHeight));
    // Both rows use the same window, so the second pass also checks the change from one kind of
    // event to the other.
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(click(w, row, 1));
        expectNoCuts(w);
    }
}

TEST_P(TextFit, VX300AnalysisWindow)
{
    KRPPresentVX300 &browser = open();
    // The event is selected first, so the analysis window has a wide one to show.
    ASSERT_TRUE(click(browser, 1, 1));
    expectNoCuts(Forms::KRPAnalyzeVX300());
}

// The call database's window in one of its modes, as the caller opens it.
ui::Form &pullCustomer(const char *mode)
{
    // The mode is a static value and has to be set before the form is fetched. The window table
    // below opens this form three times, each time with another mode.
    PullCustomer::PassVar = QString::fromLatin1(mode);
    return ui::form<PullCustomer>();
}

// A VX200 event with its largest values and names of full length.
fx::Vx200Event wideVx200Event()
{
    // This record holds most of its values as text, so the widest forms are written out directly,
    // ">100" among them. The three peaks are numbers with three decimals at most.
    fx::Vx200Event e;
    e.eventNumber = "999-Z";
    e.date = "02Mar26";
    e.time = "23:59:58";
    e.company = "Westmoreland Aggregates Quarry";
    e.operatorName = "Maximilian Oberhausen-Wendler";
    e.location = "Northern Extension, Bench";
    e.notes = "Production blast, 48 holes";
    e.peakR = 9.999, e.peakT = 9.875, e.peakV = 9.5;
    e.airPeak = "0.0999", e.airDb = "148";
    e.freqR = "99.9", e.freqT = "88.8", e.freqV = ">100", e.freqA = "99.9";
    e.seismicTrigger = "0.500", e.airTrigger = "148";
    e.distance = "99999 ft", e.weight = "99999.9";
    return e;
}

// After a filter and after the A-weighting the analysis window shows the
// filtered peaks and the weighted air level in boxes of their own.
TEST_P(TextFit, VX300AnalysisWindowFilteredAndAWeighted)
{
    KRPPresentVX300 &browser = open();
    ASSERT_TRUE(click(browser, 1, 1));
    // The browser and its selected event stay for both rounds. Only the analysis window is
    // unloaded at the end, so the second round does not begin with the first one's results on
    // display.
    for (const int procedure : {startup::BandPass, startup::AWeighting}) {
        SCOPED_TRACE(procedure);
        KRPAnalyzeVX300 &w = Forms::KRPAnalyzeVX300();
        // Shown before the filter window, since submitting the filter changes what this window
        // displays.
        w.Show();
        KRPFilter &f = Forms::KRPFilter();
        f.Show();
        // setChecked does not emit clicked, so the handler is called by hand on the next line, as
        // a user's click would do.
        f.Option1[std::size_t(procedure)]->setChecked(true);
        f.Option1_Click(procedure);
        // Filled in after the option is chosen and before submitting, with the same values for
        // both procedures.
        f.Text1->setText(QStringLiteral("60"));
        f.Text3->setText(QStringLiteral("20"));
        f.KRPSubmit_Click();
        expectNoCuts(w);
        w.Unload();
    }
}

TEST_P(TextFit, VX200BrowserAndAnalysisWindow)
{
    // SetUp configured a VX300, so the cached setting and the Configuration table are both changed
    // before the browser is opened.
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    startuptest::sql(QStringLiteral("UPDATE Configuration SET VXType = 'VX200'"));
    ASSERT_TRUE(vx200files::writeBytes(path(QStringLiteral("E999.VXB")),
                                       fx::vx200Record(wideVx200Event())));
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    // Move is given the minimum size as it stands, while open() in the VX300 tests receives it
    // converted to pixels.
    w.Move(0, 0, int(browse::MinimumWindowWidth), int(browse::MinimumWindowHeight));
    w.Show();
    // Selects the event that the analysis window below then shows.
    ASSERT_TRUE(testsupport::clickCell(*w.KRPDataDetail, 1, 1));
    expectNoCuts(w);
    KRPAnalyzeVX200 &analysis = Forms::KRPAnalyzeVX200();
    expectNoCuts(analysis);
    // A zoom shows the share on display, "13.11%".
    analysis.Wave_MouseDown(300);
    // Completes the drag from 300 to 3000 that zooms in on part of the record.
    analysis.Wave_MouseUp(3000);
    // Proves that the zoom took effect. Without it the last check could pass on the same display
    // that was measured before.
    ASSERT_TRUE(analysis.ZoomPercent->text().endsWith(QLatin1Char('%')));
    expectNoCuts(analysis);
}

using Opener = std::function<ui::Form &()>;
// One row of the window table. The opener is a function, so a window is not created until its turn
// comes.
struct Window {
    const char *name;
    Opener open;
    bool asksOnClose = false; // a message at closing (the VX200 download: turn the unit off)
};

// A suite of its own with the same preparation as TextFit. It needs its own instantiation below,
// because parameters given to TextFit do not reach a derived suite.
class EveryWindow : public TextFit {};

TEST_P(EveryWindow, ShowsItsTextsWhole)
{
    // Windows that can be opened without selecting an event first; the browsers and analysis
    // windows have the tests above. A new window belongs in this table, with the flag set if it
    // asks something on closing.
    const Window windows[] = {
        {"KRPSplash", []() -> ui::Form & { return ui::form<KRPSplash>(); }},
        {"KRPCONFIG", []() -> ui::Form & { return ui::form<KRPCONFIG>(); }},
        {"KRPSLang", []() -> ui::Form & { return ui::form<KRPSLang>(); }},
        {"KRPBackups", []() -> ui::Form & { return ui::form<KRPBackups>(); }},
        {"KRPChangeAmp", []() -> ui::Form & { return ui::form<KRPChangeAmp>(); }},
        {"KRPFilter", []() -> ui::Form & { return ui::form<KRPFilter>(); }},
        {"KRPProgressBar", []() -> ui::Form & { return ui::form<KRPProgressBar>(); }},
        {"KRPDataBind", []() -> ui::Form & { return ui::form<KRPDataBind>(); }},
        {"KRPExportSL", []() -> ui::Form & { return ui::form<KRPExportSL>(); }},
        {"KRPMultiUse", []() -> ui::Form & { return ui::form<KRPMultiUse>(); }},
        {"KRPDeCompress", []() -> ui::Form & { return ui::form<KRPDeCompress>(); }},
        {"KRPDialog", []() -> ui::Form & { return ui::form<KRPDialog>(); }},
        {"KRPPresentVX300Data", []() -> ui::Form & { return ui::form<KRPPresentVX300Data>(); }},
        {"KRPPresentVX200Data", []() -> ui::Form & { return ui::form<KRPPresentVX200Data>(); },
         true},
        {"KRPTerm", []() -> ui::Form & { return ui::form<KRPTerm>(); }},
        {"KRPAddressBook", []() -> ui::Form & { return ui::form<KRPAddressBook>(); }},
        {"KRPUpdater", []() -> ui::Form & { return ui::form<KRPUpdater>(); }},
        {"KRPQNConfig", []() -> ui::Form & { return ui::form<KRPQNConfig>(); }},
        {"KRPModDetails", []() -> ui::Form & { return ui::form<KRPModDetails>(); }},
        {"KRPFFT", []() -> ui::Form & { return ui::form<KRPFFT>(); }},
        {"TestGraphics", []() -> ui::Form & { return ui::form<TestGraphics>(); }},
        {"KRPBOMVX300", []() -> ui::Form & { return ui::form<KRPBOMVX300>(); }},
        {"KRPBOMVX200", []() -> ui::Form & { return ui::form<KRPBOMVX200>(); }},
        {"DNMain", []() -> ui::Form & { return ui::form<DNMain>(); }},
        {"PullCustomer customers", []() -> ui::Form & { return pullCustomer("CustomerDB"); }},
        {"PullCustomer graphs", []() -> ui::Form & { return pullCustomer("BrowseGraphs"); }},
        {"PullCustomer status", []() -> ui::Form & { return pullCustomer("BrowseStatus"); }},
        {"Form1", []() -> ui::Form & { return ui::form<Form1>(); }},
        {"BackFace", []() -> ui::Form & { return ui::form<BackFace>(); }},
        {"frmEmail", []() -> ui::Form & { return ui::form<frmEmail>(); }},
    };
    for (const Window &window : windows) {
        SCOPED_TRACE(window.name);
        ui::Form &w = window.open();
        expectNoCuts(w);
        // The answer is placed before Unload, because the question appears during closing. It is
        // given only where one is expected.
        if (window.asksOnClose)
            testsupport::answerButton(platform::dialogs::vbOK);
        // Closed before the next row, so that PullCustomer, for example, is opened anew for each
        // of its modes.
        w.Unload();
    }
}

// Puts the language into the test name, as in Languages/TextFit.VX300AnalysisWindow/German; by
// default GoogleTest would append only an index.
std::string languageName(const ::testing::TestParamInfo<Lang> &info)
{
    return info.param == Lang::German ? "German" : "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values(Lang::English, Lang::German),
                         languageName);
INSTANTIATE_TEST_SUITE_P(Languages, EveryWindow, ::testing::Values(Lang::English, Lang::German),
                         languageName);

} // namespace
