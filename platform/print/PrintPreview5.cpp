#include "platform/print/PrintPreview5.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/print/PdfSink.h"

namespace print {

PrintPreview5::PrintPreview5(Destinations *destinations) : destinations_(destinations) {}

PrintPreview5::~PrintPreview5() = default;

void PrintPreview5::beginPage(double widthTwips, double heightTwips, double marginLeft,
                              double marginTop, double marginRight, double marginBottom)
{
    if (pdfStreaming() && !pdfFileName().isEmpty() && !pages_.empty())
        streamFinishedPages(); // a failure stays with the stream; CloseDocument reports it
    current_ = std::make_shared<draw::RecordingSurface>();
    current_->setMergeLines(true);
    pages_.push_back(Page{});
    pages_.back().recording = current_;
    reshapePage(widthTwips, heightTwips, marginLeft, marginTop, marginRight, marginBottom);
}

// The recording covers the printable area: its twips start at the origin.
void PrintPreview5::reshapePage(double widthTwips, double heightTwips, double marginLeft,
                                double marginTop, double marginRight, double marginBottom)
{
    Page &p = pages_.back();
    p.widthTwips = widthTwips;
    p.heightTwips = heightTwips;
    p.marginLeft = marginLeft;
    p.marginTop = marginTop;
    p.marginRight = marginRight;
    p.marginBottom = marginBottom;
    current_->setSize(widthTwips - marginLeft - marginRight,
                      heightTwips - marginTop - marginBottom);
}

// Pages handed out (a preview window's copy) stay as they were handed out:
// drawing on after that goes to a copy of the newest page.
draw::Surface &PrintPreview5::pageSurface()
{
    if (current_.use_count() > 2) {
        current_ = std::make_shared<draw::RecordingSurface>(*current_);
        pages_.back().recording = current_;
    }
    return *current_;
}

Pages PrintPreview5::pages() const
{
    Pages doc;
    doc.pages = pages_;
    doc.paperSize = PaperSize();
    doc.orientation = Orientation();
    doc.preview = preview();
    return doc;
}

const draw::RecordingSurface &PrintPreview5::page(int index) const
{
    return *pages_.at(size_t(index)).recording;
}

Result PrintPreview5::EndDocument(int destination, bool wait)
{
    (void)wait; // every destination returns once the job is handed on
    if (pages_.empty())
        return Result::failed(QStringLiteral("The document has no pages."));
    if (destination != DestinationPrinter && destination != DestinationPreview)
        return Result::failed(QStringLiteral("Unknown destination %1.").arg(destination));
    if (!destinations_)
        return Result::failed(
            destination == DestinationPrinter
                ? QStringLiteral("No printer is available to this program.")
                : QStringLiteral("No preview window is available to this program."));
    return destination == DestinationPrinter ? destinations_->print(pages())
                                             : destinations_->preview(pages());
}

// Runs a write with the pump and a nested CloseDocument as its stop.
Result
PrintPreview5::writeStopping(const std::function<Result(const std::function<bool()> &stop)> &write)
{
    writing_ = true;
    closeAsked_ = false;
    const std::function<bool()> &pump = pdfPump();
    const Result result = write([this, &pump] { return (pump && pump()) || closeAsked_; });
    writing_ = false;
    return result;
}

Result PrintPreview5::streamFinishedPages()
{
    if (!stream_ || stream_->path() != pdfFileName())
        stream_ = std::make_unique<PdfStream>(pdfFileName(), PaperSize(), pdfHandOver());
    Result result;
    while (!pages_.empty() && result.ok) {
        const Page page = pages_.front();
        pages_.erase(pages_.begin());
        result = writeStopping(
            [&](const std::function<bool()> &stop) { return stream_->add(page, stop); });
    }
    pages_.clear(); // after a failure the rest has nowhere to go
    return result;
}

Result PrintPreview5::CloseDocument()
{
    if (writing_) { // from the PDF pump: the writing stops after its page
        closeAsked_ = true;
        return Result::success();
    }
    Result result;
    if (stream_ && !pdfFileName().isEmpty() && pdfFileName() != stream_->path()) {
        result = Result::failed(
            QStringLiteral("The PDF file name changed while the document was written."));
    } else if (stream_ && pdfFileName() == stream_->path()) {
        result = streamFinishedPages();
        if (result.ok)
            result = stream_->finish();
    } else if (!pdfFileName().isEmpty() && pages_.empty()) {
        result = Result::failed(QStringLiteral("The document has no pages."));
    } else if (!pdfFileName().isEmpty()) {
        result = writeStopping([this](const std::function<bool()> &stop) {
            return writePdf(pages(), pdfFileName(), stop, pdfHandOver());
        });
    }
    stream_.reset(); // unfinished: its file is removed
    pages_.clear();
    current_.reset();
    forgetPages();
    return result;
}

} // namespace print
