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
#include <memory>

namespace print {

// `stop` runs after each page is drawn and after each is written out (see
// paintPages); true ends the writing (failed, no file). With a hand-over
// the whole file goes to it unsynced under its temporary name (PageDoc.h)
// instead of being synced and renamed into place here.
Result writePdf(const Pages &document, const QString &path, const std::function<bool()> &stop = {},
                const PdfHandOver &handOver = {});

// The same file written a page at a time, as a document finishes its pages:
// each page goes out when it is added and need not be kept. finish() puts
// the whole file in place; a stream destroyed unfinished, or one that failed,
// leaves no file and an older file of that name as it was.
class PdfStream {
public:
    PdfStream(const QString &path, int paperSize, PdfHandOver handOver = {}); // as writePdf's
    ~PdfStream();
    PdfStream(const PdfStream &) = delete;
    PdfStream &operator=(const PdfStream &) = delete;

    Result add(const Page &page, const std::function<bool()> &stop = {}); // as writePdf's stop
    Result finish();
    const QString &path() const { return path_; }

private:
    struct Output;
    Result fail(const QString &why);
    QString path_;
    int paperSize_;
    PdfHandOver handOver_;
    std::unique_ptr<Output> out_;
    bool failed_ = false;
    QString why_;
};

} // namespace print
