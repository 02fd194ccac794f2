#pragma once
// The PDF sink: writes pages through QPdfWriter at 1440 dpi, page size and
// orientation from the document, fonts embedded, texts kept as text. The file
// is written under a temporary name in the target folder and renamed over the
// target only when the whole file was written; on failure no file is left
// and an older file of that name is kept. Qt Gui only: it runs with a
// QGuiApplication and no widgets. A `stop` that answers true after a page
// ends the writing as a failure, with no file left.

#include "platform/print/PrintPreview5.h"

#include <functional>

namespace print {

// `stop` runs after each page is drawn and after each is written out (see
// paintPages); true ends the writing (failed, no file).
Result writePdf(const Pages &document, const QString &path, const std::function<bool()> &stop = {});

}  // namespace print
