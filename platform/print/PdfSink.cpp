#include "platform/print/PdfSink.h"

#include "platform/draw/PainterSurface.h"
#include "platform/draw/RecordingSurface.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace print {

namespace {

constexpr int PdfDpi = 1440;  // one device pixel is one twip

// The sheet, with its margins, so that the painter's origin is the
// printable origin.
QPageLayout layoutOf(const Page &page, int paperSize) {
    const QPageSize size(paperSize == PaperA4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation =
        page.widthTwips > page.heightTwips ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QMarginsF margins(page.marginLeft / 20, page.marginTop / 20, page.marginRight / 20,
                            page.marginBottom / 20);
    return QPageLayout(size, orientation, margins, QPageLayout::Point);
}

// A painter surface that moves on to the next sheet of its writer.
class PdfSurface : public draw::PainterSurface {
public:
    explicit PdfSurface(QPdfWriter &writer) : PainterSurface(&writer, 0, 0), writer_(writer) {}
    bool startPage(const Page &page, bool first) {
        if (!first && !writer_.newPage())
            return false;
        setSizeTwips(page.recording->WidthTwips(), page.recording->HeightTwips());
        ScaleDefault();
        return first ? begin() : true;
    }

private:
    QPdfWriter &writer_;
};

Result writePages(const Pages &document, QPdfWriter &writer) {
    writer.setResolution(PdfDpi);
    writer.setPageLayout(layoutOf(document.pages.front(), document.paperSize));
    PdfSurface surface(writer);
    for (size_t i = 0; i < document.pages.size(); ++i) {
        const Page &page = document.pages[i];
        if (i > 0)
            writer.setPageLayout(layoutOf(page, document.paperSize));
        if (!surface.startPage(page, i == 0))
            return Result::failed(QStringLiteral("The PDF writer refused a page."));
        page.recording->replay(surface);
    }
    surface.end();
    return Result::success();
}

}  // namespace

Result writePdf(const Pages &document, const QString &path) {
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failed(file.errorString());
    {
        QPdfWriter writer(&file);
        const Result drawn = writePages(document, writer);
        if (!drawn.ok) {
            file.cancelWriting();
            return drawn;
        }
    }
    if (!file.commit())
        return Result::failed(file.errorString());
    return Result::success();
}

}  // namespace print
