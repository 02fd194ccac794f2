#pragma once
// Paints recorded pages onto a paged device (QPdfWriter, QPrinter): each
// page's sheet and margins set as the device's page layout, so the painter's
// origin is the printable origin, and its recording replayed on a
// draw::PainterSurface over the device. The device's resolution is the
// caller's (the PDF sink sets 1440 dpi); the surface maps twips onto it.

#include "platform/print/PrintPreview5.h"

#include <functional>

class QPagedPaintDevice;

namespace print {

// `stop`, when given, runs after each page is drawn and after the device has
// taken the page before (a PDF compresses it then); true ends the painting
// as failed.
Result paintPages(const Pages &document, QPagedPaintDevice &device, const std::function<bool()> &stop = {});

}  // namespace print
