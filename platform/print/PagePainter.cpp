#include "platform/print/PagePainter.h"

#include "platform/draw/PainterSurface.h"
#include "platform/draw/RecordingSurface.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace print {

namespace {

constexpr double TwipsPerPoint = 20;

// The sheet and its margins in points; the orientation from the sheet's shape.
QPageLayout layoutOf(const Page &page, int paperSize)
{
    const QPageSize size(paperSize == PaperA4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation =
        page.widthTwips > page.heightTwips ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QMarginsF margins(page.marginLeft / TwipsPerPoint, page.marginTop / TwipsPerPoint,
                            page.marginRight / TwipsPerPoint, page.marginBottom / TwipsPerPoint);
    return QPageLayout(size, orientation, margins, QPageLayout::Point);
}

} // namespace

// A painter surface that moves on to the device's next sheet.
class PageStream::Surface : public draw::PainterSurface {
public:
    explicit Surface(QPagedPaintDevice &device) : PainterSurface(&device, 0, 0), device_(device) {}
    bool startPage(const Page &page, bool first)
    {
        if (!first && !device_.newPage())
            return false;
        setSizeTwips(page.recording->WidthTwips(), page.recording->HeightTwips());
        ScaleDefault();
        return first ? begin() : true;
    }

private:
    QPagedPaintDevice &device_;
};

PageStream::PageStream(QPagedPaintDevice &device, int paperSize)
    : device_(device), paperSize_(paperSize), surface_(std::make_unique<Surface>(device))
{}

PageStream::~PageStream()
{
    end();
}

// The layout of a next page is set while the painter is active, before
// newPage; the first one before the painter begins.
Result PageStream::paint(const Page &page, const std::function<bool()> &stop)
{
    const bool first = painted_ == 0;
    const bool laidOut = device_.setPageLayout(layoutOf(page, paperSize_));
    if (first && !laidOut)
        return Result::failed(QStringLiteral("The device refused the page size."));
    if (!surface_->startPage(page, first)) // a PDF writes the page before out here
        return Result::failed(QStringLiteral("The device refused a page."));
    ++painted_;
    const auto stopped = [&stop, this] {
        if (!stop || !stop())
            return false;
        end();
        return true;
    };
    if (!first && stopped())
        return Result::failed(QStringLiteral("The output was stopped."));
    page.recording->replay(*surface_);
    if (stopped())
        return Result::failed(QStringLiteral("The output was stopped."));
    return Result::success();
}

void PageStream::end()
{
    surface_->end();
}

Result paintPages(const Pages &document, QPagedPaintDevice &device,
                  const std::function<bool()> &stop)
{
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages."));
    PageStream stream(device, document.paperSize);
    for (const Page &page : document.pages) {
        const Result painted = stream.paint(page, stop);
        if (!painted.ok)
            return painted;
    }
    stream.end();
    return Result::success();
}

} // namespace print
