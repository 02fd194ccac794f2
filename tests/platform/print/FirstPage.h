#pragma once
// The first page of a test document: 1 cm margins, page size 1, the paper and
// orientation asked for.

#include "platform/print/PrintPreview5.h"

namespace printtest {

inline void firstPage(print::PageDoc &doc, int paper = print::PaperLetter,
                      int orientation = print::OrientationPortrait)
{
    doc.AddFirstPage("1 cm", "1 cm", "1 cm", "1 cm");
    doc.setPageSize(1);
    doc.setPaperSize(paper);
    doc.setOrientation(orientation);
}

} // namespace printtest
