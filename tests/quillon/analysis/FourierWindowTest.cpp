// The spectrum window on a fixture event in memory: its title in two
// languages, the VX200 buttons, the analysis state texts, the unload on
// deactivation, the sliders, the Hanning switch and the drawn plots.
#include "quillon/analysis/KRPFFT.h"

#include "../browse/EventFolderFixture.h"

#include "platform/print/ui/PrinterSetup.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/AnalysisState.h"
#include "common/SettingsCache.h"
#include "platform/draw/ColorNumbers.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTest>

#include <functional>

using namespace browsetest;
using testbytes::fileBytes;

namespace {

// Each test starts with event 12 read from a VXZ file into the shared event data, and opens the
// spectrum window itself. The windows are single instances reached through Forms, so whatever a
// test sets on the analysis, browser or progress window would be met by the next test if TearDown
// did not unload them.
class SpectrumWindow : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        // The table language is shared by the whole program and the expected texts below are
        // mostly English literals, so it is fixed before any window loads its captions.
        texts::setTableLanguage(texts::Language::English);
        common::Settings_Cache.VXType = QStringLiteral("VX300");
        common::Analysis_Zoomed = false;
        const QString path = write(QStringLiteral("12.VXZ"), waveformEvent(), fx::Kind::Vxz);
        // A fatal failure here makes googletest skip the test body but still run TearDown, so no
        // test computes a spectrum from an event that was not read.
        ASSERT_EQ(read(path, false), common::ReadOk);
    }
    void TearDown() override
    {
        ui::unload<KRPFFT>();
        ui::unload<KRPAnalyzeVX300>();
        ui::unload<KRPProgressBar>();
        ui::unload<KRPPresentVX300>();
        // Some tests end in another language, the Hanning one in Spanish, so English is put back
        // for whatever runs next in the same process.
        texts::setTableLanguage(texts::Language::English);
        EventFolder::TearDown();
    }
    // The tests read lastSpectrum, captions and plots straight after this call, so showing the
    // window must already have computed and drawn them. Anything the window takes from the
    // settings or the analysis window has to be set before the call.
    static KRPFFT &open()
    {
        KRPFFT &w = Forms::KRPFFT();
        w.Show(ui::vbModeless);
        return w;
    }
};

} // namespace

TEST_F(SpectrumWindow, TitleAndLabelsInEnglishAndGerman)
{
    const QString serial = common::Event_Header.Serial_Text;
    KRPFFT &w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("Fourier Analysis Event # 12 / ") + serial);
    EXPECT_EQ(w.LabelL->text(), QStringLiteral("Frequency (Selected)"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Hanning OFF"));
    EXPECT_TRUE(w.FilterMode->isHidden());
    // The window is unloaded before the language changes, so the German half tests texts set on a
    // fresh load and not a switch in an open window.
    ui::unload<KRPFFT>();
    texts::setTableLanguage(texts::Language::German);
    KRPFFT &de = open();
    EXPECT_EQ(de.Caption(), QStringLiteral("Fourier-Analyse Ereignis # 12 / ") + serial);
    EXPECT_EQ(de.LabelH->text(), QStringLiteral("Frequenz (Ausgewählte)"));
}

// Only the print and preview buttons depend on the device type here: the export button stays and a
// valid spectrum is still computed. The type is set before opening, and the next SetUp puts VX300
// back.
TEST_F(SpectrumWindow, Vx200HidesPrintAndPreview)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    KRPFFT &w = open();
    EXPECT_TRUE(w.FFTPrint->isHidden());
    EXPECT_TRUE(w.FFTPreview->isHidden());
    EXPECT_FALSE(w.FFTExcel->isHidden());
    EXPECT_TRUE(w.FilterMode->isHidden());
    EXPECT_TRUE(w.lastSpectrum().valid());
}

TEST_F(SpectrumWindow, StateTextsOfTheAnalysisWindow)
{
    struct Case {
        bool filtered, cut;
        const char *text;
    } cases[] = {
        {true, false, " (Filtered)"}, {false, true, " (CUT)"}, {true, true, " (Filtered) (CUT)"}};
    // The analysis window is prepared first because the spectrum window takes its state from it.
    // Each text carries its own leading space and the filter comes before the cut, so both
    // together read " (Filtered) (CUT)". Unloading both windows keeps one case's check boxes out
    // of the next.
    for (const Case &c : cases) {
        KRPAnalyzeVX300 &a = Forms::KRPAnalyzeVX300();
        a.FilterMode->setVisible(c.filtered);
        a.ZoomPrint->setChecked(c.cut);
        a.ZoomLPrint->setText(QStringLiteral("1"));
        a.ZoomRPrint->setText(QStringLiteral("1024"));
        KRPFFT &w = open();
        EXPECT_FALSE(w.FilterMode->isHidden()) << c.text;
        EXPECT_EQ(w.FilterMode->text(), QString::fromLatin1(c.text));
        ui::unload<KRPFFT>();
        ui::unload<KRPAnalyzeVX300>();
    }
}

TEST_F(SpectrumWindow, DeactivationUnloadsExceptForTheProgressWindow)
{
    KRPFFT &w = open();
    ui::Forms::activate(&w);
    ui::Forms::activate(&Forms::KRPProgressBar());
    // Events are processed after each change of the active window, so an unload left to the event
    // loop has taken place before isLoaded is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isLoaded());
    ui::Forms::activate(&w);
    ui::Forms::activate(&Forms::KRPAnalyzeVX300());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isLoaded());
    // The reference w is used after the unload, so the form object itself must survive it. The
    // temporary vector lives until the end of the full expression, long enough for the call: four
    // doubles for a count of 2.
    w.FFTX1.FFT_Interleaved(std::vector<double>(4).data(),
                            2); // the component outlives the controls
}

TEST_F(SpectrumWindow, SlidersRecomputeOnKeyAndMouseRelease)
{
    KRPFFT &w = open();
    const int N = w.lastSpectrum().N;
    // Width of one frequency bin in Hz. The band limits are cut down to whole bins: at 0.125 Hz a
    // bin, 6 Hz would give L = 48 and 246 Hz would give L + M = 1968, since M counts from L and
    // not from zero.
    const double df = common::Event_Header.Sample_Rate / N;
    QTest::keyClick(w.SliderLF, Qt::Key_PageUp); // +5
    EXPECT_EQ(w.SliderLF->Value(), 6);
    EXPECT_EQ(w.lastSpectrum().L, int(6 / df));
    QTest::keyClick(w.SliderHF, Qt::Key_PageDown); // -10
    EXPECT_EQ(w.SliderHF->Value(), 246);
    EXPECT_EQ(w.lastSpectrum().L + w.lastSpectrum().M, int(246 / df));
    EXPECT_EQ(w.PlotValue[15]->text(), QStringLiteral("246"));
    w.SliderHF->setValue(50);
    // The slider already stands at 50, and a click one pixel from its left edge pulls it further
    // down. The value must hold, and the release must still recompute the band with 50 as its
    // upper limit, while the lower limit keeps the 6 set above.
    QTest::mouseClick(w.SliderHF, Qt::LeftButton, {}, QPoint(1, w.SliderHF->height() / 2));
    EXPECT_EQ(w.SliderHF->Value(), 50); // the clamp's floor
    EXPECT_EQ(w.lastSpectrum().L + w.lastSpectrum().M, int(50 / df));
    EXPECT_EQ(w.PlotValue[10]->text(), QStringLiteral("6"));
    EXPECT_EQ(w.PlotValue[15]->text(), QStringLiteral("50"));
}

TEST_F(SpectrumWindow, HanningSwitchChangesCaptionAndSpectraInEveryLanguage)
{
    using texts::Language;
    for (const Language language : {Language::English, Language::German, Language::French,
                                    Language::Italian, Language::Spanish}) {
        SCOPED_TRACE(texts::languageCode(language).toStdString());
        texts::setTableLanguage(language);
        KRPFFT &w = open();
        // The caption's width in the button's own font plus 6 pixels of margin must fit the
        // button. It is checked in both switch positions, since the two texts differ in length
        // from language to language.
        const auto shownWhole = [&w] {
            return w.Command1->fontMetrics().horizontalAdvance(w.Command1->text()) + 6 <=
                   w.Command1->width();
        };
        EXPECT_TRUE(shownWhole()) << w.Command1->text().toStdString();
        // This is a copy, not a reference: the next click replaces the window's spectrum, and the
        // comparison needs the old values.
        const auto rectangular = w.lastSpectrum().channels[0].magnitudes;
        w.Command1->click();
        EXPECT_EQ(w.Command1->text(), texts::LoadResString(1684));
        EXPECT_TRUE(shownWhole()) << w.Command1->text().toStdString();
        EXPECT_NE(w.lastSpectrum().channels[0].magnitudes, rectangular);
        w.Command1->click();
        EXPECT_EQ(w.Command1->text(), texts::LoadResString(1683));
        // Exact equality is meant. Switching back repeats the same computation on the same
        // samples, so a tolerance would only hide a window function left applied.
        EXPECT_EQ(w.lastSpectrum().channels[0].magnitudes, rectangular);
        ui::unload<KRPFFT>();
    }
    // The loop compares the button with the text table itself, so a wrong table entry would pass
    // there. These two literals tie the numbers 1683 and 1684 to their meaning.
    EXPECT_EQ(texts::tableText(Language::English, 1683), QStringLiteral("Hanning OFF"));
    EXPECT_EQ(texts::tableText(Language::English, 1684), QStringLiteral("Hanning ON"));
}

TEST_F(SpectrumWindow, EachPlotShowsItsRedTraceUpToTheTop)
{
    KRPFFT &w = open();
    const QString letters[4] = {"-L-", "-T-", "-V-", "-A-"};
    for (int c = 0; c < 4; ++c) {
        const QImage image = w.FFTPlot[std::size_t(c)]->image();
        // topRow starts at the image height, so a plot without red fails the check below as well.
        // The trace is scaled to the band's largest value, so its highest pixel has to lie in the
        // top tenth of the picture.
        int reds = 0, topRow = image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0))
                    ++reds, topRow = std::min(topRow, y);
        EXPECT_GT(reds, 20) << c;
        EXPECT_LE(topRow, image.height() / 10) << c;
        EXPECT_TRUE(
            w.PlotChan[std::size_t(c) + 1]->text().startsWith(letters[c] + QStringLiteral("\r\n")))
            << c;
        EXPECT_TRUE(w.PlotChan[std::size_t(c) + 1]->text().endsWith(QStringLiteral(" Hz"))) << c;
    }
    // A picture of the window is saved only when this environment variable names a file; a normal
    // run writes none.
    if (const QByteArray shot = qgetenv("SPECTRUM_SCREENSHOT"); !shot.isEmpty())
        w.grab().save(QString::fromLocal8Bit(shot));
}

// Two analysis states give no usable selection: a left limit above the right one, and a check box
// neither on nor off. The window must then open without a valid spectrum, showing captions without
// a frequency and the scale still ending at the slider's 256.
TEST_F(SpectrumWindow, NoSelectionLeavesTheGridAndCaptionsWithoutFrequency)
{
    const std::function<void(KRPAnalyzeVX300 &)> states[] = {
        [](KRPAnalyzeVX300 &a) { // ZL above ZR
            a.ZoomPrint->setChecked(true);
            a.ZoomLPrint->setText(QStringLiteral("500"));
            a.ZoomRPrint->setText(QStringLiteral("400"));
        },
        [](KRPAnalyzeVX300 &a) { // the check box grey
            a.ZoomPrint->setTristate(true);
            a.ZoomPrint->setCheckState(Qt::PartiallyChecked);
        },
    };
    for (const auto &state : states) {
        state(Forms::KRPAnalyzeVX300());
        KRPFFT &w = open();
        EXPECT_FALSE(w.lastSpectrum().valid());
        EXPECT_EQ(w.PlotChan[1]->text(), QStringLiteral("-L-"));
        EXPECT_EQ(w.PlotValue[15]->text(), QStringLiteral("256"));
        const QImage image = w.FFTPlot[0]->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(image.pixel(x, y), qRgb(255, 0, 0));
        ui::unload<KRPFFT>();
        ui::unload<KRPAnalyzeVX300>();
    }
}

TEST_F(SpectrumWindow, PreviewWritesTheFourierPageOfThePrintModeToTheBrowsersPdf)
{
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    const QString pdf = dir.path() + QStringLiteral("/fourier.pdf");
    browser.PDFName->setText(pdf);
    // "Neither" stands for any unknown mode: only the exact word "Portrait" gives the upright
    // page, and everything else expected here is landscape.
    for (const char *mode : {"Portrait", "Landscape", "Neither"}) {
        SCOPED_TRACE(mode);
        // The file of the previous mode is removed, so finding one after the click proves that
        // this pass wrote it.
        QFile::remove(pdf);
        common::Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        KRPFFT &w = open();
        testsupport::clearMessages();
        w.FFTPreview->click();
        EXPECT_TRUE(testsupport::messages().empty());
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished());
        const bool portrait = QLatin1String(mode) == QLatin1String("Portrait");
        // pdfinfo gives the size in points, 72 to the inch: Letter is 8.5 x 11 inches, so 612 x
        // 792 upright and 792 x 612 across.
        EXPECT_TRUE(
            QString::fromUtf8(info.readAllStandardOutput())
                .contains(portrait ? QStringLiteral("612 x 792") : QStringLiteral("792 x 612")));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(words.contains(portrait
                                       ? QStringLiteral("Fourier Analysis")
                                       : QStringLiteral("Waveform Analysis / Fourier Analysis")));
        EXPECT_TRUE(words.contains(QStringLiteral("(Radial / ")));
        EXPECT_TRUE(w.isLoaded());
    }
    browser.PDFName->clear();
}

TEST_F(SpectrumWindow, PrintSaysCompletedUnlessAbortedOrWithoutAPrinter)
{
    // The printer choice is shared by the program, so it is kept here and put back at the end,
    // together with the progress button's caption.
    const print::PrinterChoice before = print::PrinterSetup::choice();
    const QString jobs = dir.path() + QStringLiteral("/Printed");
    QDir().mkpath(jobs);
    auto *progress =
        dynamic_cast<printing::ProgressWindow *>(printing::Report_Module().inputs().progress);
    ASSERT_NE(progress, nullptr);
    struct Case {
        const char *name;
        print::PrinterChoice printer;
        bool abort;
        std::vector<int> messages; // text numbers shown
    } cases[] = {
        {"printed", print::PrinterChoice::file(jobs), false, {1317}},
        {"aborted", print::PrinterChoice::file(jobs), true, {}},
        {"no printer",
         print::PrinterChoice::named(QStringLiteral("No such printer")),
         false,
         {1322}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(print::PrinterSetup::setChoice(c.printer));
        KRPFFT &w = open();
        // Stopping is imitated by changing the caption of the progress window's button while the
        // job pumps events, which is the sign the print run is expected to notice. The case is
        // captured by value, so the callback does not depend on the loop variable.
        progress->onPump = [c] {
            if (c.abort)
                Forms::KRPProgressBar().Command1->setText(QStringLiteral("Stopped"));
        };
        testsupport::clearMessages();
        // One OK is queued for each message expected, so the aborted case queues none.
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            testsupport::answerButton(platform::dialogs::vbOK);
        w.FFTPrint->click();
        std::vector<int> shown;
        for (const auto &m : testsupport::messages())
            for (int n : {1317, 1322})
                if (m.text == texts::LoadResString(n))
                    shown.push_back(n);
        EXPECT_EQ(shown, c.messages);
        // The list above holds only the two known texts. Comparing the total count as well catches
        // any other message that appeared.
        EXPECT_EQ(testsupport::messages().size(), c.messages.size());
        ui::unload<KRPFFT>();
    }
    progress->onPump = nullptr;
    Forms::KRPProgressBar().Command1->setText(texts::LoadResString(1214));
    print::PrinterSetup::setChoice(before);
}

TEST_F(SpectrumWindow, ExportAsksOnceThenWritesBesideTheEventAndSaysWhere)
{
    KRPFFT &w = open();
    testsupport::clearMessages();
    // Answers are used up in the order the dialogs appear: Yes to the question, then OK to the
    // message naming the result.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.FFTExcel_Click();
    const QString result = dir.path() + QStringLiteral("/12.CSV");
    const auto &m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, QStringLiteral("Export this event's spectrum?")); // the one file it writes
    EXPECT_EQ(m[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(m[1].text, QStringLiteral("Your files can be found in: ") + result);
    EXPECT_EQ(m[1].title, QStringLiteral("Completed"));
    EXPECT_TRUE(Forms::KRPProgressBar().isHidden());
    EXPECT_EQ(Forms::KRPProgressBar().pb->value(), 100);
    const QByteArray bytes = fileBytes(result);
    // 22 header lines, then one row for each bin from 0 to M. With M = 2040 that would be 22 +
    // 2041 = 2063 line ends.
    EXPECT_EQ(bytes.count("\r\n"), 22 + w.lastSpectrum().M + 1);
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/QUILLON.TMP/FFT%1.csv").arg(c)))
            << c;
}

TEST_F(SpectrumWindow, AnExistingResultIsReplacedOnlyAfterYes)
{
    const QString result = dir.path() + QStringLiteral("/12.CSV");
    {
        QFile f(result);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier export");
    }
    KRPFFT &w = open();
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbYes);
    // Yes starts the export, No keeps the old file. The refusal must come before any work file is
    // written, which the missing FFT1.csv shows.
    testsupport::answerButton(platform::dialogs::vbNo);
    w.FFTExcel_Click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text,
              result + QStringLiteral(" already exists. Replace it?"));
    EXPECT_EQ(fileBytes(result), QByteArray("earlier export"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/QUILLON.TMP/FFT1.csv")));

    // The second try needs three answers: start, replace, and OK to the closing message. The new
    // file begins with a quoted field, while the old content began with a letter.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.FFTExcel_Click();
    EXPECT_TRUE(fileBytes(result).startsWith('"'));
}

TEST_F(SpectrumWindow, AMissingWorkFolderIsReportedWithItsPathAndNothingIsWritten)
{
    KRPFFT &w = open();
    // The work folder goes only after the window is open, so the failure falls in the export
    // itself. The message must name the first work file, no result may appear beside the event,
    // and the progress window must be hidden on this path too.
    ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/QUILLON.TMP")).removeRecursively());
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.FFTExcel_Click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text,
              QStringLiteral("The spectrum export could not write ") + dir.path() +
                  QStringLiteral("/QUILLON.TMP/FFT1.csv. Nothing was exported."));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/12.CSV")));
    EXPECT_TRUE(Forms::KRPProgressBar().isHidden());
}
