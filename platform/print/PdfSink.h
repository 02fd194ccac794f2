#pragma once
// The PDF sink: writes pages through QPdfWriter at 1440 dpi, page size and
// orientation from the document, fonts embedded, texts kept as text. The file
// is written under a temporary name in the target folder and renamed over the
// target only when the whole file was written; on failure no file is left
// and an older file of that name is kept. Qt Gui only: it runs with a
// QGuiApplication and no widgets.

#include "platform/print/PrintPreview5.h"

namespace print {

Result writePdf(const Pages &document, const QString &path);

}  // namespace print
