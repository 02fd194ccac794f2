#pragma once
// WidgetDestinations: where the program's documents go when they are
// finished for the printer (EndDocument 1: the printer sink on the printer
// choice of PrinterSetup) or the preview (EndDocument 2: a new preview window
// with its own copy of the pages). The program's document factory hands one
// to every PrintPreview5 it makes, with the window's captions in the user's
// language.

#include "platform/print/PrintPreview5.h"
#include "platform/print/ui/PreviewWindow.h"

#include <QPointer>

namespace print {

class WidgetDestinations : public Destinations {
public:
    explicit WidgetDestinations(PreviewCaptions captions = {}) : captions_(std::move(captions)) {}

    Result print(const Pages &document) override;
    Result preview(const Pages &document) override;

    PreviewWindow *lastPreview() const { return last_; } // the newest preview still open, or null

private:
    PreviewCaptions captions_;
    QPointer<PreviewWindow> last_;
};

} // namespace print
