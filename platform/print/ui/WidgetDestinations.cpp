/*
 * Hands finished pages either to the printer sink or to a newly made preview window, and refuses
 * to preview a document that has no pages.
 */
#include "platform/print/ui/WidgetDestinations.h"

#include "platform/print/ui/PrinterSink.h"

namespace print {

Result WidgetDestinations::print(const Pages &document)
{
    return printPages(document);
}

Result WidgetDestinations::preview(const Pages &document)
{
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages to show."));
    last_ = new PreviewWindow(document, captions_);
    last_->showAsAsked();
    return Result::success();
}

} // namespace print
