// The summary report and the log listing from the listing window's preview
// and print buttons, through the print layer's real sinks: the preview
// window on the offscreen platform, the printer with "Print to File" (its
// PDF read back with poppler-utils), Abort before the finish, and a printer
// that refuses the job.

#include "tests/quillon/printing/MarkedEventsBrowser.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/startup/KRPProgressBar.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/print/ui/PreviewWindow.h"
#include "platform/print/ui/PrinterSetup.h"
#include "tests/platform/print/PdfReadBack.h"
#include "tests/quillon/printing/ShownPreviews.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace browsetest;

class SummaryPrint : public reporttest::MarkedEventsBrowser {
protected:
    static QStringList gridNames()
    {
        QStringList names;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            names << Forms::KRPPresentVX300().KRPDataDetail->TextMatrix(r, browse::ColFile);
        return names;
    }
    static KRPExportSL &listing(const char *mode)
    {
        KRPExportSL &sl = Forms::KRPExportSL();
        sl.setMode(QString::fromLatin1(mode));
        sl.Text1->setText(QStringLiteral("Quarry Co"));
        sl.Show();
        return sl;
    }
};

TEST_F(SummaryPrint, PreviewShowsTheReportMaximisedWithItsCaptionThenTheWindowsUnload)
{
    putMarked(14);
    listing("S").cmdPreviewSL->click();
    const auto shown = reporttest::shownPreviews();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->pageCount(), 2);
    EXPECT_EQ(shown[0]->windowTitle(), QStringLiteral("Previewing Summary Listing"));
    EXPECT_TRUE(shown[0]->isMaximized());
    EXPECT_EQ(shown[0]->document().orientation, print::OrientationLandscape);
    EXPECT_FALSE(ui::formIfLoaded<KRPExportSL>());
    EXPECT_FALSE(ui::formIfLoaded<KRPProgressBar>());
    EXPECT_TRUE(testsupport::messages().empty());
}

// One job through "Print to File": the header texts, then the rows in grid
// order; a row's cells share their top; no page is blank.
TEST_F(SummaryPrint, PrintToFileWritesOneJobReadBackFromThePdf)
{
    putMarked(14);
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
    listing("S").Command1->click();
    ASSERT_EQ(jobFiles(), QStringList({"Print-001.pdf"}));
    const QString pdf = QDir(jobs).filePath(QStringLiteral("Print-001.pdf"));
    EXPECT_EQ(pdfcheck::info(pdf).pages, 2);
    const QString raw = pdfcheck::rawText(pdf);
    qsizetype at = 0;
    for (const QString &text : QStringList({"Events Summary", "Company Name: Quarry Co",
                                            "Location:", "Notes:", "Event #", "Vector Sum"}) +
                                   gridNames()) {
        const qsizetype found = raw.indexOf(text, at);
        EXPECT_GE(found, 0) << text.toStdString();
        if (found >= 0)
            at = found;
    }
    // Each row's file name and its values share one top within 2 pt.
    const auto words = pdfcheck::words(pdf);
    for (const QString &name : gridNames()) {
        const auto nameWord =
            std::find_if(words.begin(), words.end(), [&](const auto &w) { return w.text == name; });
        ASSERT_NE(nameWord, words.end()) << name.toStdString();
        int sameRow = 0;
        for (const auto &w : words)
            if (w.page == nameWord->page && std::abs(w.yMin - nameWord->yMin) <= 2)
                ++sameRow;
        EXPECT_GE(sameRow, 9) << name.toStdString();
    }
    for (int page = 1; page <= 2; ++page) {
        const QImage image = pdfcheck::render(pdf, page, 72);
        ASSERT_FALSE(image.isNull());
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 200) << page;
    }
}

// Abort pressed while the report is built: no preview, no job.
TEST_F(SummaryPrint, AbortBeforeTheFinishLeavesNoOutput)
{
    putMarked(3);
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
    // The user presses Abort once the first row is drawn.
    auto abortDuringTheRun = [] {
        KRPProgressBar &progress = Forms::KRPProgressBar();
        progress.Load();
        QObject::connect(progress.pb, &QProgressBar::valueChanged, &progress, [&progress](int v) {
            if (v > 0 && v < 100)
                progress.Command1->click();
        });
    };
    abortDuringTheRun();
    listing("S").Command1->click();
    EXPECT_TRUE(jobFiles().isEmpty());
    abortDuringTheRun();
    listing("S").cmdPreviewSL->click();
    EXPECT_TRUE(reporttest::shownPreviews().empty());
    EXPECT_TRUE(testsupport::messages().empty());
}

// A printer that cannot take the job: the message with its reason, no file.
TEST_F(SummaryPrint, ARefusedPrinterIsToldWithItsReason)
{
    putMarked(1);
    const QString missing = platform::fs::Paths::join(jobs, QStringLiteral("gone"));
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(missing)));
    testsupport::answerButton(platform::dialogs::vbOK);
    listing("S").Command1->click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_TRUE(testsupport::messages()[0].text.startsWith(
        texts::LoadResString(1504).section(QStringLiteral("%1"), 0, 0)))
        << testsupport::messages()[0].text.toStdString();
    EXPECT_TRUE(jobFiles().isEmpty());
}

// The VX200 browser's marked events: fourteen rows on two pages, the second
// a new page with the report's margins.
TEST_F(SummaryPrint, Vx200EventsFromTheirBrowser)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    const std::string text = fx::vx200Text(fx::Vx200Event{});
    for (int i = 1; i <= 14; ++i)
        testbytes::writeBytes(path(QStringLiteral("E%1.ETB").arg(i, 2, 10, QLatin1Char('0'))),
                              testbytes::bytesOf(text));
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Show();
    ASSERT_EQ(common::Event_List_Count, 14);
    for (int r = 1; r <= 14; ++r)
        w.KRPDataDetail->setTextMatrix(r, KRPPresentVX200::ColMark, QStringLiteral("X"));
    listing("S").cmdPreviewSL->click();
    const auto shown = reporttest::shownPreviews();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0]->pageCount(), 2);
    const print::Page &second = shown[0]->document().pages[1];
    EXPECT_NEAR(second.marginLeft, 720 / 2.54, 0.5);
    int rows = 0;
    for (const auto &t : second.recording->texts())
        rows += t.text == QStringLiteral("123-A") ? 1 : 0;
    EXPECT_EQ(rows, 1);
}

// The log listing in the preview: seven entries to a portrait page.
TEST_F(SummaryPrint, LogListingPreview)
{
    KRPExportSL &sl = listing("L");
    QString text = QStringLiteral("Log VX3-10421\r\n");
    for (int i = 1; i <= 8; ++i)
        text += QStringLiteral("ID = %1 VALID\r\n").arg(i);
    sl.SLText->setPlainText(text);
    sl.cmdPreviewSL->click();
    const auto shown = reporttest::shownPreviews();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->pageCount(), 2);
    EXPECT_EQ(shown[0]->document().orientation, print::OrientationPortrait);
    EXPECT_TRUE(shown[0]->isMaximized());
}

} // namespace
