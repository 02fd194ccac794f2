#pragma once
// Paints recorded pages onto a paged device (QPdfWriter, QPrinter): each
// page's sheet and margins set as the device's page layout, so the painter's
// origin is the printable origin, and its recording replayed on a
// draw::PainterSurface over the device. The device's resolution is the
// caller's (the PDF sink sets 1440 dpi); the surface maps twips onto it.

#include "platform/print/PrintPreview5.h"

#include <functional>

#include <memory>

class QPagedPaintDevice;

namespace print {

// Pages painted onto a paged device one at a time, as a document finishes
// them, so a long document need not be kept whole: each page's layout set
// before it starts, its recording replayed. end() closes the painter (a PDF
// writes its last page then); the destructor ends it too.
class PageStream {
public:
    PageStream(QPagedPaintDevice &device, int paperSize);
    ~PageStream();
    PageStream(const PageStream &) = delete;
    PageStream &operator=(const PageStream &) = delete;

    // Starts the page (a PDF writes the page before out here) and replays
    // it; `stop`, when given, runs after the page before was written and
    // after this one is drawn: true ends the painting as failed.
    Result paint(const Page &page, const std::function<bool()> &stop = {});
    void end();
    int pagesPainted() const { return painted_; }

private:
    class Surface;
    QPagedPaintDevice &device_;
    int paperSize_;
    std::unique_ptr<Surface> surface_;
    int painted_ = 0;
};

// `stop`, when given, runs after each page is drawn and after the device has
// taken the page before (a PDF compresses it then); true ends the painting
// as failed.
Result paintPages(const Pages &document, QPagedPaintDevice &device,
                  const std::function<bool()> &stop = {});

} // namespace print
