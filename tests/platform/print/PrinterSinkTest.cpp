// The printer sink through "Print to File": the same QPrinter painting path
// as a real printer, each job a numbered PDF in the chosen folder.
#include "tests/platform/print/PrintUiFixture.h"

#include <QFile>

using printtest::filesIn;
using printtest::pagesWith;

// Prints jobs to PDF files in the test's temporary folder and reads them back to check page count,
// sheet size, text and position. Most tests call printPages with hand-built pages and an explicit
// file choice. The last one draws on a Printer, which sends its sheets to the stored choice on
// EndDoc. Job numbers come from the files already in the folder, so the order of jobs within a
// test decides the names it expects.
class PrinterSink : public printtest::PrintUiTest {};

TEST_F(PrinterSink, EachJobIsTheNextNumberedPdfWithItsPagesAndSheet)
{
    const print::PrinterChoice toFile = print::PrinterChoice::file(folder());
    ASSERT_TRUE(print::printPages(pagesWith({"First page", "Second page"}), toFile).ok);
    // This job differs in paper and orientation from the first but shares its folder, so it takes
    // number 002.
    const print::Result second = print::printPages(
        pagesWith({"Landscape A4"}, print::PaperA4, print::OrientationLandscape), toFile);
    ASSERT_TRUE(second.ok) << second.error.toStdString();

    EXPECT_EQ(filesIn(folder()),
              QStringList({"Print-001.pdf", "Print-002.pdf"})); // no temporary left
    const pdfcheck::Info letter = pdfcheck::info(job("Print-001.pdf"));
    EXPECT_EQ(letter.pages, 2);
    // Letter is 8.5 by 11 inches, and at 72 points to the inch that is 612 by 792.
    EXPECT_NEAR(letter.widthPt, 612, 0.5);
    EXPECT_NEAR(letter.heightPt, 792, 0.5);
    const pdfcheck::Info a4 = pdfcheck::info(job("Print-002.pdf"));
    EXPECT_EQ(a4.pages, 1);
    // A4 is 210 by 297 mm. Landscape puts the long side across: 297 / 25.4 x 72 is 841.89 points.
    EXPECT_NEAR(a4.widthPt, 841.89, 0.5);
    EXPECT_NEAR(a4.heightPt, 595.28, 0.5);
    // The recordings were replayed, in page order, as real text.
    const QString text = pdfcheck::rawText(job("Print-001.pdf"));
    EXPECT_LT(text.indexOf("First page"), text.indexOf("Second page"));
    // indexOf gives -1 for a text that is absent, which would satisfy the comparison above, so
    // presence is checked too.
    EXPECT_GE(text.indexOf("First page"), 0);
    EXPECT_TRUE(pdfcheck::rawText(job("Print-002.pdf")).contains("Landscape A4"));
    // Drawn inside the margins: the printable origin is one inch in.
    int found = 0;
    for (const pdfcheck::Word &w : pdfcheck::words(job("Print-002.pdf"))) {
        if (w.text != "Landscape")
            continue;
        ++found;
        // The margin of 1440 twips is one inch, or 72 points, from the left and top edges of the
        // sheet.
        EXPECT_NEAR(w.xMin, 72, 2);
        EXPECT_NEAR(w.yMin, 72, 4);
    }
    EXPECT_EQ(found, 1);
}

TEST_F(PrinterSink, TheNumberIsOneAboveTheHighestJobInTheFolder)
{
    EXPECT_EQ(print::nextPrintFileName(folder()), "Print-001.pdf");
    // The highest numbered PDF here is 007, so the next is 008. Counting Print-900.txt despite its
    // extension would give 901 instead.
    for (const char *name :
         {"Print-007.pdf", "print-003.PDF", "Print-x.pdf", "Print-900.txt", "notes.pdf"}) {
        QFile f(job(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(print::nextPrintFileName(folder()), "Print-008.pdf");
    // The temporary QFile creates an empty file and closes it at the end of the statement; the
    // name alone matters for the numbering.
    QFile(job("Print-999.pdf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(print::nextPrintFileName(folder()), "Print-1000.pdf"); // more digits, still upwards
    // A real job must take the same number that nextPrintFileName announced.
    ASSERT_TRUE(print::printPages(pagesWith({"x"}), print::PrinterChoice::file(folder())).ok);
    EXPECT_EQ(pdfcheck::info(job("Print-1000.pdf")).pages, 1);
}

TEST_F(PrinterSink, AFailedJobGivesItsReasonAndLeavesNoFile)
{
    const QString missing = job("missing");
    const QString aFile = job("plain-file");
    QFile(aFile).open(QIODevice::WriteOnly);
    // reasonNames is a piece of text the error must contain: the path at fault, or a word for what
    // was lacking.
    struct Case {
        const char *what;
        print::Pages pages;
        QString folder;
        QString reasonNames;
    };
    const Case cases[] = {
        {"missing folder", pagesWith({"x"}), missing, missing},
        {"a file for a folder", pagesWith({"x"}), aFile, aFile},
        {"no folder chosen", pagesWith({"x"}), QString(), QStringLiteral("folder")},
        {"no pages", print::Pages{}, folder(), QStringLiteral("no pages")},
    };
    for (const Case &c : cases) {
        const print::Result r = print::printPages(c.pages, print::PrinterChoice::file(c.folder));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(c.reasonNames)) << c.what << ": " << r.error.toStdString();
    }
    // The listing includes hidden files, so a leftover temporary would show up here as well.
    EXPECT_EQ(filesIn(folder()), QStringList({"plain-file"}));
}

TEST_F(PrinterSink, TheProgramsPrinterPrintsItsSheetsOnEndDocAndDropsThemOnKillDoc)
{
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(folder())));
    print::Printer printer;
    printer.setOrientation(print::OrientationLandscape);
    printer.setFontName("Arial");
    printer.setFontSize(20);
    printer.setCurrentX(1440);
    printer.setCurrentY(1440);
    printer.Print("Sheet one");
    printer.NewPage();
    EXPECT_EQ(printer.Page(), 2);
    // A new page puts the drawing position back at the top, after 1440 had been set on the first
    // sheet.
    EXPECT_EQ(printer.CurrentY(), 0);
    printer.Line(0, 0, 5000, 5000);
    printer.Print("Sheet two");
    ASSERT_TRUE(printer.EndDoc().ok);
    const pdfcheck::Info info = pdfcheck::info(job("Print-001.pdf"));
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.widthPt, 792, 0.5);
    EXPECT_NEAR(info.heightPt, 612, 0.5);
    const QString text = pdfcheck::rawText(job("Print-001.pdf"));
    EXPECT_TRUE(text.contains("Sheet one") && text.contains("Sheet two")) << text.toStdString();

    printer.Print("dropped");
    printer.KillDoc();
    EXPECT_EQ(printer.Page(), 1);
    // An empty Printer ends successfully without a job, whereas printPages refuses a document with
    // no pages.
    EXPECT_TRUE(printer.EndDoc().ok); // nothing drawn: no job
    EXPECT_EQ(filesIn(folder()), QStringList({"Print-001.pdf"}));
}
