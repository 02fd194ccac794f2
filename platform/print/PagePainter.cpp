#include "platform/print/PagePainter.h"

#include "platform/draw/PainterSurface.h"
#include "platform/draw/RecordingSurface.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace print {

namespace {

constexpr double TwipsPerPoint = 20;

// The sheet and its margins in points; the orientation from the sheet's shape.
QPageLayout layoutOf(const Page &page, int paperSize) {
    const QPageSize size(paperSize == PaperA4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation =
        page.widthTwips > page.heightTwips ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QMarginsF margins(page.marginLeft / TwipsPerPoint, page.marginTop / TwipsPerPoint,
                            page.marginRight / TwipsPerPoint, page.marginBottom / TwipsPerPoint);
    return QPageLayout(size, orientation, margins, QPageLayout::Point);
}

// A painter surface that moves on to the device's next sheet.
class PagedSurface : public draw::PainterSurface {
public:
    explicit PagedSurface(QPagedPaintDevice &device) : PainterSurface(&device, 0, 0), device_(device) {}
    bool startPage(const Page &page, bool first) {
        if (!first && !device_.newPage())
            return false;
        setSizeTwips(page.recording->WidthTwips(), page.recording->HeightTwips());
        ScaleDefault();
        return first ? begin() : true;
    }

private:
    QPagedPaintDevice &device_;
};

}  // namespace

Result paintPages(const Pages &document, QPagedPaintDevice &device, const std::function<bool()> &stop) {
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages."));
    // The layout of a next page is set while the painter is active, before
    // newPage; the first one before the painter begins.
    if (!device.setPageLayout(layoutOf(document.pages.front(), document.paperSize)))
        return Result::failed(QStringLiteral("The device refused the page size."));
    PagedSurface surface(device);
    const auto stopped = [&stop, &surface] {
        if (!stop || !stop())
            return false;
        surface.end();
        return true;
    };
    for (size_t i = 0; i < document.pages.size(); ++i) {
        const Page &page = document.pages[i];
        if (i > 0)
            device.setPageLayout(layoutOf(page, document.paperSize));
        if (!surface.startPage(page, i == 0))  // a PDF writes the page before out here
            return Result::failed(QStringLiteral("The device refused a page."));
        if (i > 0 && stopped())
            return Result::failed(QStringLiteral("The output was stopped."));
        page.recording->replay(surface);
        if (stopped())
            return Result::failed(QStringLiteral("The output was stopped."));
    }
    surface.end();
    return Result::success();
}

}  // namespace print
