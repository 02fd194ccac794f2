#pragma once
// PreviewWindow: the preview of a finished document. Modeless; it keeps its
// own copy of the pages, so the document may be dropped or reused at once.
// Each preview is a window of its own and deletes itself when closed.
//
// The document's preview properties: WindowState 2 shows it maximised, Zoom
// -3 (or 0) fits the whole page, a positive Zoom is a percentage of the
// page's real size; Icon and Caption are the window's; ShowStatusBar shows
// a status line with the page number. There is no mail button, whatever
// ShowMailButton says.
//
// Keys: PgDn and PgUp the next and previous page, Home and End the first and
// last, + and - zoom in and out, Esc closes. Buttons: Print (the printer
// sink on the printer choice), zoom, Close. The sheet shows white with its
// margins around the printable area, which is drawn by replaying the page's
// recording on an image surface (pageImage), never by a painter here.
//
// The window's captions come from its caller (PreviewCaptions): the platform
// knows no language tables; the English defaults stand when none are given.

#include "platform/print/PrintPreview5.h"
#include "platform/ui/Form.h"

#include <QImage>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;

namespace print {

struct PreviewCaptions {
    QString print = QStringLiteral("Print");
    QString close = QStringLiteral("Close");
    QString pageOf = QStringLiteral("Page %1 of %2");
    QString zoomIn = QStringLiteral("Zoom in");
    QString zoomOut = QStringLiteral("Zoom out");
    QString printError = QStringLiteral("Printer error"); // title of a failed print's message
    QString noPrinter = QStringLiteral("There is no printer to print on."); // its text then
};

// The page's printable area drawn on a white image of `pixels` (empty for an empty size).
QImage pageImage(const Page &page, QSize pixels);

class PreviewWindow : public ui::Form {
    Q_OBJECT
public:
    explicit PreviewWindow(Pages document, PreviewCaptions captions = {});

    QPointer<QPushButton> cmdPrint;
    QPointer<QPushButton> cmdZoomOut;
    QPointer<QPushButton> cmdZoomIn;
    QPointer<QPushButton> cmdClose;
    QPointer<QLabel> lblPage; // "Page n of m"
    QPointer<QScrollArea> scrPage;
    QPointer<QLabel> picPage;   // the page image
    QPointer<QLabel> lblStatus; // the status line

    // Loads and shows the window as the document's properties ask.
    void showAsAsked();

    const Pages &document() const { return document_; }
    int pageCount() const { return int(document_.pages.size()); }
    int currentPage() const { return page_; } // 0-based
    bool wholePage() const { return wholePage_; }
    double zoomPercent() const; // of the page's real size
    void goToPage(int index);   // clamped to the pages
    void zoomIn();
    void zoomOut();

    void cmdPrint_Click();
    void cmdZoomIn_Click() { zoomIn(); }
    void cmdZoomOut_Click() { zoomOut(); }
    void cmdClose_Click();
    bool Form_KeyDown(int qtKey); // true when the key was the window's

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int &cancel) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showCurrentPage();
    QSize pagePixels() const;                      // the sheet at the zoom
    int toPixels(double twips, bool across) const; // at the zoom
    double fitPercent() const;

    Pages document_;
    PreviewCaptions captions_;
    int page_ = 0;
    bool wholePage_ = true;
    double zoom_ = 100; // percent, when not the whole page
};

} // namespace print
