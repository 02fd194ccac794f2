// The preview window under the offscreen platform, reached as the document
// reaches it: through the widget destinations.
#include "tests/platform/print/PrintUiFixture.h"

#include "platform/print/ui/PreviewWindow.h"
#include "platform/print/ui/WidgetDestinations.h"
#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

using printtest::pagesWith;

namespace {

// Drives the print preview window through WidgetDestinations. Most tests hand over a hand-built
// three-page document, take the window back with lastPreview(), act on it by key events or button
// clicks, and read the result from its labels, page pixmap and zoom. Printing from the window goes
// to the stored printer choice, so a test sets that choice before it clicks. The last test starts
// from a real document instead and finishes it twice, once to the printer and once to the preview.
print::Pages previewedPages()
{
    print::Pages pages = pagesWith({"One", "Two", "Three"});
    // The first test opens on this state and zoom and expects ui::vbMaximized and wholePage() in
    // return.
    pages.preview.WindowState = 2;
    pages.preview.Zoom = -3;
    pages.preview.ShowStatusBar = false;
    pages.preview.Caption = QStringLiteral("Previewing Event(s)");
    pages.preview.ShowMailButton = false;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    pages.preview.Icon = QIcon(icon);
    return pages;
}

// sendEvent runs the handlers before it returns, so a test can check the window straight after. It
// takes no ownership, which is why the event may live on the stack.
void press(QWidget *w, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

// Samples every second pixel in both directions, a quarter of the image, so the result is a lower
// bound on the distinct colours.
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// Counts each pixel darker than grey 160: black text and boxes count, white paper at 255 does not.
int inkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

} // namespace

class PreviewWindowTest : public printtest::PrintUiTest {};

TEST_F(PreviewWindowTest, ShowsTheWholeFirstPageMaximisedWithTheDocumentsProperties)
{
    print::WidgetDestinations destinations;
    ASSERT_TRUE(destinations.preview(previewedPages()).ok);
    print::PreviewWindow *w = destinations.lastPreview();
    ASSERT_NE(w, nullptr);
    // Lets pending show and resize events run, so the sizes read below are those of the laid-out
    // window.
    QApplication::processEvents();

    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Caption(), "Previewing Event(s)");
    EXPECT_EQ(w->WindowState(), ui::vbMaximized);
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_EQ(w->pageCount(), 3);
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_EQ(w->lblPage->text(), "Page 1 of 3");
    EXPECT_FALSE(w->lblStatus->isVisible());
    EXPECT_TRUE(w->wholePage());
    // The whole page fits the view.
    const QSize shown = w->picPage->pixmap().size();
    const QSize room = w->scrPage->viewport()->size();
    EXPECT_LE(shown.width(), room.width());
    EXPECT_LE(shown.height(), room.height());
    // A tiny pixmap would also pass the two limits above, so the page must fill more than half the
    // height.
    EXPECT_GT(shown.height(), room.height() / 2);
    // Not blank: the page's text and box are on screen.
    const QImage screen = w->grab().toImage();
    EXPECT_GT(colours(screen), 3);
    EXPECT_GT(inkPixels(w->picPage->pixmap().toImage()), 100);
    // The sheet is paper white in its margins too, the printable area inside them.
    const QImage sheet = w->picPage->grab().toImage();
    // This pixel lies in the margin, outside the pixmap, so it tests the label's own background.
    EXPECT_EQ(sheet.pixel(2, 2), qRgb(255, 255, 255));
    const QMargins margins = w->picPage->contentsMargins();
    // The margin is 1440 twips on a Letter sheet 12240 twips wide, about 0.118 of the width. The
    // tolerance absorbs rounding to whole pixels.
    EXPECT_NEAR(double(margins.left()) / sheet.width(), 1440 / 12240.0, 0.01);
    EXPECT_EQ(w->picPage->pixmap().size(), sheet.size().shrunkBy(margins));
    w->Unload();
}

TEST_F(PreviewWindowTest, KeysTurnThePagesZoomAndClose)
{
    print::WidgetDestinations destinations;
    ASSERT_TRUE(destinations.preview(previewedPages()).ok);
    // The QPointer turns null when the window is destroyed, so the deletion can be checked below
    // without a dangling pointer.
    QPointer<print::PreviewWindow> w = destinations.lastPreview();
    QApplication::processEvents();

    const QImage first = w->picPage->pixmap().toImage();
    press(w, Qt::Key_PageDown);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(w->lblPage->text(), "Page 2 of 3");
    EXPECT_NE(w->picPage->pixmap().toImage(), first); // another page is drawn
    press(w, Qt::Key_PageDown);
    // The index goes from 1 to 2 on the first of these two presses, and the second has no page to
    // turn to.
    press(w, Qt::Key_PageDown);
    EXPECT_EQ(w->currentPage(), 2); // stays on the last
    press(w, Qt::Key_PageUp);
    EXPECT_EQ(w->currentPage(), 1);
    press(w, Qt::Key_Home);
    EXPECT_EQ(w->currentPage(), 0);

    const double whole = w->zoomPercent();
    const int shownWidth = w->picPage->pixmap().width();
    press(w, Qt::Key_Plus);
    EXPECT_FALSE(w->wholePage());
    // Each step multiplies or divides by 1.25. From a whole-page zoom of 40, plus gives 50, and
    // the two minuses below give 40 and then 32, which is 40 / 1.25.
    EXPECT_NEAR(w->zoomPercent(), whole * 1.25, 1e-9);
    EXPECT_GT(w->picPage->pixmap().width(), shownWidth);
    press(w, Qt::Key_Minus);
    press(w, Qt::Key_Minus);
    EXPECT_NEAR(w->zoomPercent(), whole / 1.25, 1e-9);

    press(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Deferred deletions wait in the event queue, so they are dispatched by name here before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()); // a closed preview goes
    EXPECT_EQ(destinations.lastPreview(), nullptr);
}

TEST_F(PreviewWindowTest, PrintSendsItsOwnCopyToThePrinterChoiceInTheCallersLanguage)
{
    print::PreviewCaptions german;
    german.print = QStringLiteral("Drucken");
    german.close = QStringLiteral("Schließen");
    // %1 takes the page number and %2 the page count, giving "Seite 1 von 3" below.
    german.pageOf = QStringLiteral("Seite %1 von %2");
    german.printError = QStringLiteral("Druckerfehler");
    print::WidgetDestinations destinations(german);
    ASSERT_TRUE(destinations.preview(previewedPages()).ok);
    QPointer<print::PreviewWindow> w = destinations.lastPreview();
    EXPECT_EQ(w->cmdPrint->text(), "Drucken");
    EXPECT_EQ(w->cmdClose->text(), "Schließen");
    EXPECT_EQ(w->lblPage->text(), "Seite 1 von 3");

    // The print button goes by the stored choice, so this must come before the click. The folder
    // is still empty, which makes the job number 001.
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(folder())));
    w->cmdPrint->click();
    EXPECT_EQ(pdfcheck::info(job("Print-001.pdf")).pages, 3);

    // A job that fails says why, under the caller's title.
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(job("gone"))));
    testsupport::clearMessages();
    // The answer is set up before the click because the message is raised and answered during it.
    testsupport::answerButton(platform::dialogs::vbOK);
    w->cmdPrint->click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].title, "Druckerfehler");
    EXPECT_TRUE(testsupport::messages()[0].text.contains(job("gone")));

    w->cmdClose->click();
    QApplication::processEvents();
    // Either outcome passes, since the deletion may still be pending when the window is already
    // hidden.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// The document itself finishing to the widget destinations: the printer run
// and the preview run of one report document.
TEST_F(PreviewWindowTest, TheDocumentsEndDocumentReachesThePrinterAndThePreview)
{
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(folder())));
    print::WidgetDestinations destinations;
    // The document holds a pointer to the destinations, so they are declared first and destroyed
    // last.
    print::PrintPreview5 doc(&destinations);
    doc.setOrientation(print::OrientationLandscape);
    doc.AddFirstPage("1 cm", "1 cm", "1 cm", "1 cm");
    doc.preview().Caption = QStringLiteral("Previewing Event(s)");
    doc.preview().WindowState = 2;
    doc.AddTextAt("Event one", 0, 0);
    doc.AddPageTemplate();
    doc.AddTextAt("Event two", 0, 0);

    ASSERT_TRUE(doc.EndDocument(print::DestinationPrinter, true).ok);
    const pdfcheck::Info printed = pdfcheck::info(job("Print-001.pdf"));
    EXPECT_EQ(printed.pages, 2);
    // A landscape Letter sheet is 11 inches wide, and 11 x 72 is 792 points.
    EXPECT_NEAR(printed.widthPt, 792, 0.5);
    int lines = 0;
    for (const pdfcheck::Word &w : pdfcheck::words(job("Print-001.pdf"))) {
        // Both texts begin with this word, so it is found once on each page. The left margin of 1
        // cm is 72 / 2.54, or 28.35 points.
        if (w.text != "Event")
            continue;
        ++lines;
        EXPECT_NEAR(w.xMin, 28.35, 2); // 1 cm in
    }
    // Without this count the loop would pass even if no word had matched.
    EXPECT_EQ(lines, 2);

    // The same document is finished a second time, so the printer run must leave its pages in
    // place.
    ASSERT_TRUE(doc.EndDocument(print::DestinationPreview, true).ok);
    QPointer<print::PreviewWindow> w = destinations.lastPreview();
    ASSERT_FALSE(w.isNull());
    doc.CloseDocument(); // the window keeps its own pages
    EXPECT_EQ(w->pageCount(), 2);
    EXPECT_EQ(w->WindowState(), ui::vbMaximized);
    press(w, Qt::Key_PageDown);
    // These pages hold one short text and no filled box, hence a lower threshold than in the first
    // test.
    EXPECT_GT(inkPixels(w->picPage->pixmap().toImage()), 20);
    w->Unload();
}
