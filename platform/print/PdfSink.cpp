#include "platform/print/PdfSink.h"

#include "platform/print/PagePainter.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace print {

namespace {

constexpr int PdfDpi = 1440;  // one device pixel is one twip

}  // namespace

Result writePdf(const Pages &document, const QString &path, const std::function<bool()> &stop) {
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failed(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfDpi);
        const Result drawn = paintPages(document, writer, stop);
        if (!drawn.ok) {
            file.cancelWriting();
            return drawn;
        }
    }
    // The last buffered bytes go out here; commit alone does not report a
    // failed flush (a full disk would leave a cut file in place).
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Result::failed(why);
    }
    if (!file.commit())
        return Result::failed(file.errorString());
    return Result::success();
}

}  // namespace print
