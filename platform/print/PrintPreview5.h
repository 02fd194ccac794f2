#pragma once
// PrintPreview5: the report document. Every page is kept as a recording
// (draw::RecordingSurface, consecutive connected segments with one pen kept
// as one polyline); the three sinks replay the same recording:
//   EndDocument(1)              the printer sink, one job (Destinations)
//   EndDocument(2)              the preview window (Destinations)
//   PdfFileName + CloseDocument the PDF sink (PdfSink.h), written under a
//                               temporary name and renamed; the pump
//                               (setPdfPump) runs after each page
//   CloseDocument alone         drops the document
// With PDF streaming on (PageDoc::setPdfStreaming) and the PDF file name
// set, finished pages go to the PDF sink's stream as the next page starts
// and are dropped here; pages() then holds the pages not yet written.
// The printer and the preview window need widgets: the program hands them in
// as Destinations (platform/print/ui builds them). A document without them
// answers EndDocument with a failure, so the PDF-only service needs none.

#include "platform/print/PageDoc.h"

#include <memory>
#include <vector>

namespace draw {
class RecordingSurface;
}

namespace print {

class PdfStream;

// One finished page: its sheet size, margins and recording.
struct Page {
    double widthTwips = 0, heightTwips = 0; // the sheet, orientation applied
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    std::shared_ptr<const draw::RecordingSurface>
        recording; // drawn with (0, 0) at the printable origin
};

// The pages of a document as the sinks receive them.
struct Pages {
    std::vector<Page> pages;
    int paperSize = PaperLetter;
    int orientation = OrientationPortrait;
    PreviewProperties preview;
};

// Where EndDocument sends a document. Each call returns when the job is
// handed on (the preview window is modeless and keeps its own copy).
class Destinations {
public:
    virtual ~Destinations() = default;
    virtual Result print(const Pages &document) = 0;
    virtual Result preview(const Pages &document) = 0;
};

class PrintPreview5 : public PageDoc {
public:
    explicit PrintPreview5(Destinations *destinations = nullptr);
    ~PrintPreview5() override;

    Result EndDocument(int destination, bool wait = true) override;
    Result CloseDocument() override;

    // The pages so far (tests, and the sinks).
    Pages pages() const;
    const draw::RecordingSurface &page(int index) const; // 0-based

protected:
    draw::Surface &pageSurface() override;
    void beginPage(double widthTwips, double heightTwips, double marginLeft, double marginTop,
                   double marginRight, double marginBottom) override;
    void reshapePage(double widthTwips, double heightTwips, double marginLeft, double marginTop,
                     double marginRight, double marginBottom) override;

private:
    Result streamFinishedPages(); // every page but none being drawn
    Result writeStopping(const std::function<Result(const std::function<bool()> &stop)> &write);

    Destinations *destinations_;
    std::unique_ptr<PdfStream> stream_;
    std::vector<Page> pages_;
    std::shared_ptr<draw::RecordingSurface> current_;
    bool writing_ = false;    // CloseDocument is writing the PDF
    bool closeAsked_ = false; // CloseDocument called again meanwhile
};

} // namespace print
