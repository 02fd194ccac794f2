// The graph window on a fixture event in memory: its captions in two
// languages, the sizing against the browser, the analysis window's zoom box,
// the VX200 record values, the picture (velocity in black above 0.45 H, the
// derived rows in red below) and the print and preview commands, which end
// in a PDF named by the browser.
#include "quillon/analysis/TestGraphics.h"

#include "../browse/EventFolderFixture.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/AnalysisState.h"
#include "common/SettingsCache.h"
#include "platform/print/ui/PrinterSetup.h"
#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

using namespace browsetest;

namespace {

// Tests share one waveform event, written as 12.VXZ and read into the process-wide state in
// common, which the window then draws from. VXType and Print_Mode, which some tests change, are
// assigned afresh in SetUp, so no test depends on what ran before it.
class GraphWindow : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        texts::setTableLanguage(texts::Language::English);
        common::Settings_Cache.VXType = QStringLiteral("VX300");
        common::Settings_Cache.Print_Mode = QStringLiteral("Portrait");
        common::Settings_Cache.Color = QStringLiteral("Y");
        common::Analysis_Zoomed = false;
        const QString path = write(QStringLiteral("12.VXZ"), waveformEvent(), fx::Kind::Vxz);
        // A fatal failure in SetUp makes gtest skip the test body, so no window opens on an event
        // that could not be read.
        ASSERT_EQ(read(path, false), common::ReadOk);
    }
    void TearDown() override
    {
        // Forms are reached through Forms:: and outlive the test body, and TearDown runs even
        // after a failed ASSERT. Without these calls the next test could meet a window still
        // loaded for the previous event.
        ui::unload<TestGraphics>();
        ui::unload<KRPFFT>();
        ui::unload<KRPAnalyzeVX300>();
        ui::unload<KRPPresentVX300>();
        ui::unload<KRPProgressBar>();
        // The caption test switches to German and does not switch back itself.
        texts::setTableLanguage(texts::Language::English);
        EventFolder::TearDown();
    }
    static TestGraphics &open(const QString &mode)
    {
        TestGraphics &w = Forms::TestGraphics();
        // The mode goes in before Show, so it is in place by the time the window draws and sets
        // its caption.
        w.PassVar = mode;
        w.Show(ui::vbModeless);
        return w;
    }
};

// Pixels of the picture in a colour, counted above and below a height.
struct Split {
    int above = 0, below = 0;
};
// Counts exact colour matches only, so blended pixels are left out. The scan covers the left 85 %
// of the width, columns 0 to 849 of 1000, which keeps the red labels in the right-hand column out
// of the trace counts. A row equal to splitY counts as below.
Split pixelsOf(const QImage &image, QRgb colour, double splitY)
{
    Split s;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < int(image.width() * 0.85); ++x)
            if (image.pixel(x, y) == colour)
                (y < splitY ? s.above : s.below)++;
    return s;
}

} // namespace

TEST_F(GraphWindow, CaptionsInEnglishAndGerman)
{
    const QString tail = QStringLiteral(" Event # 12 / ") + common::Event_Header.Serial_Text;
    EXPECT_EQ(open(QStringLiteral("Displacement")).Caption(),
              QStringLiteral("Displacement") + tail);
    // Unloading makes the next open() load a new window, whose caption is worked out from the new
    // mode.
    ui::unload<TestGraphics>();
    EXPECT_EQ(open(QStringLiteral("Acceleration")).Caption(),
              QStringLiteral("Acceleration") + tail);
    ui::unload<TestGraphics>();
    // Velocity is neither of the two modes the window has a caption for, so the default caption
    // stays.
    EXPECT_EQ(open(QStringLiteral("Velocity")).Caption(), QStringLiteral("Form1"));
    ui::unload<TestGraphics>();
    texts::setTableLanguage(texts::Language::German);
    // The expected text is put together from the table by number, so rewording an entry does not
    // break the test. Only the order and the spacing are fixed here.
    EXPECT_EQ(open(QStringLiteral("Displacement")).Caption(),
              texts::tableText(texts::Language::German, 1459) + QStringLiteral(" ") +
                  texts::tableText(texts::Language::German, 1042) + QStringLiteral(" 12 / ") +
                  common::Event_Header.Serial_Text);
}

TEST_F(GraphWindow, BlackVelocityAboveRedDerivedRowsBelow)
{
    for (const char *mode : {"Displacement", "Acceleration"}) {
        SCOPED_TRACE(mode);
        TestGraphics &w = open(QString::fromLatin1(mode));
        const QImage image = w.picGraph->image();
        // The derived traces stay below the line between the panels, off its
        // pixel row.
        const double split = 0.45 * image.height();
        // The two limits differ when the split is a whole number. At 315, red counts as above in
        // rows 0 to 315 and black in rows 0 to 314, so a red pixel on the panel line itself also
        // fails the test.
        const Split red = pixelsOf(image, qRgb(255, 0, 0), std::floor(split) + 1);
        const Split black = pixelsOf(image, qRgb(0, 0, 0), split);
        EXPECT_EQ(red.above, 0);
        // The thresholds only show that a real trace was drawn; the check on red above the line is
        // exact.
        EXPECT_GT(red.below, 500);
        EXPECT_GT(black.above, 500);
        // Three red labels in the right-hand column.
        int labels = 0;
        // The value 255 is pure red, because the lowest byte of these colours is red. The unit at
        // the end separates these labels from other red text and depends on the mode.
        for (const auto &t : w.picture().texts())
            labels +=
                t.state.fore == 255 &&
                t.text.endsWith(mode[0] == 'D' ? QStringLiteral(" in") : QStringLiteral(" g's"));
        EXPECT_EQ(labels, 3);
        // Pictures are saved only on request, with the variable naming an existing folder.
        if (qEnvironmentVariableIsSet("QUILLON_SCREENSHOTS"))
            w.grab().save(qEnvironmentVariable("QUILLON_SCREENSHOTS") + QStringLiteral("/graph_") +
                          QString::fromLatin1(mode) + QStringLiteral(".png"));
        ui::unload<TestGraphics>();
    }
}

TEST_F(GraphWindow, TakesTheBrowsersSizeButNeverShrinks)
{
    // The picture is laid out on the restored size: 0.99 x its outer width.
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    // Sizes are in twips. The picture should come out at 29700 x 18400, and the tolerance of 30
    // twips is two pixels at 15 twips each.
    browser.Move(0, 0, 30000, 20000);
    TestGraphics &w = open(QStringLiteral("Displacement"));
    EXPECT_NEAR(w.picGraph->Width(), 0.99 * 30000, 30);
    EXPECT_NEAR(w.picGraph->Height(), 0.92 * 20000, 30);
    ui::unload<TestGraphics>();
    // A browser smaller than the graph window's designed size must not pull it down. The checks
    // are one-sided because 12885 x 12555 is the inner size, while the layout starts from the
    // outer one, which adds the frame.
    browser.Move(0, 0, 3000, 2000);
    TestGraphics &small = open(QStringLiteral("Displacement"));
    EXPECT_GT(small.picGraph->Width(), 0.99 * 12885 - 30);
    EXPECT_GT(small.picGraph->Height(), 0.92 * 12555 - 30);
}

TEST_F(GraphWindow, ZoomBoxBelowOneIsSetToOne)
{
    KRPAnalyzeVX300 &a = Forms::KRPAnalyzeVX300();
    // The zoom boxes belong to the analysis window, so they are filled before the graph window
    // opens and reads them. The corrected lower end is written back into the same box.
    a.ZoomPrint->setCheckState(Qt::Checked);
    a.ZoomLPrint->setText(QStringLiteral("0"));
    a.ZoomRPrint->setText(QStringLiteral("1500"));
    open(QStringLiteral("Acceleration"));
    EXPECT_EQ(a.ZoomLPrint->text(), QStringLiteral("1"));
}

TEST_F(GraphWindow, Vx200EventTakesTheRecordValues)
{
    // This replaces the VX300 of SetUp and has to come before open(), since the record values are
    // set while the window opens.
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    auto &h = common::Event_Header;
    // Starting from 102 proves that the 400 expected below was put there by the window.
    h.Cal_Point_Count = 102;
    open(QStringLiteral("Displacement"));
    EXPECT_EQ(h.Sample_Kind, 2048);
    EXPECT_EQ(h.Cal_Point_Count, 400);
    // The product is cut to a whole number: 1024 samples a second over 2 s would give 2048.
    EXPECT_EQ(h.Sample_Count, static_cast<int>(h.Sample_Rate * h.Record_Time));
}

TEST_F(GraphWindow, PrintAndPreviewWriteThePageOfTheModeAndPrintMode)
{
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    const QString pdf = dir.path() + QStringLiteral("/graph.pdf");
    browser.PDFName->setText(pdf);
    // The mode Other stands for a print mode that is not Portrait, which leads to the landscape
    // page.
    struct Case {
        const char *mode, *printMode, *title;
        bool landscape;
    } cases[] = {
        {"Displacement", "Portrait", "Displacement", false},
        {"Displacement", "Landscape", "Waveform Analysis / Displacement", true},
        {"Acceleration", "Portrait", "Acceleration", false},
        {"Acceleration", "Other", "Waveform Analysis / Acceleration", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.printMode);
        // Removing the last page first means that a file found afterwards was written in this
        // pass.
        QFile::remove(pdf);
        common::Settings_Cache.Print_Mode = QString::fromLatin1(c.printMode);
        TestGraphics &w = open(QString::fromLatin1(c.mode));
        w.cmdPreview_Click();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess info;
        // Needs pdfinfo and pdftotext on the path; waitForFinished fails when a program cannot
        // start. Sizes are in points, so 612 x 792 is a Letter page of 8.5 x 11 inches at 72
        // points each.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(
            out.contains(c.landscape ? QStringLiteral("792 x 612") : QStringLiteral("612 x 792")))
            << out.toStdString();
        QProcess text;
        // The dash sends the text to standard output, where the test reads it, instead of into a
        // file.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished());
        EXPECT_TRUE(
            QString::fromUtf8(text.readAllStandardOutput()).contains(QString::fromLatin1(c.title)));
        ui::unload<TestGraphics>();
    }
    // A mode that is neither word draws and finishes nothing.
    QFile::remove(pdf);
    open(QStringLiteral("Velocity")).cmdPreview_Click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(GraphWindow, PrintWithoutAPrinterShowsOnlyThePrinterMessage)
{
    // The printer choice outlives the test, so it is kept here and put back right after the click,
    // before any check can end the test early.
    const print::PrinterChoice before = print::PrinterSetup::choice();
    ASSERT_TRUE(print::PrinterSetup::setChoice(
        print::PrinterChoice::named(QStringLiteral("No such printer"))));
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    const QString pdf = dir.path() + QStringLiteral("/graph.pdf");
    browser.PDFName->setText(pdf);
    TestGraphics &w = open(QStringLiteral("Displacement"));
    testsupport::clearMessages();
    // The answer is queued before the click, because the message comes up during it.
    testsupport::answerButton(platform::dialogs::vbOK);
    w.cmdPrint_Click();
    print::PrinterSetup::setChoice(before);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Fatal, because the checks below index the first message.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1322));
    EXPECT_EQ(testsupport::messages()[0].title, texts::LoadResString(1324));
}
