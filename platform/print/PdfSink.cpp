#include "platform/print/PdfSink.h"

#include "platform/posix/File.h"
#include "platform/print/PagePainter.h"

#include <QFile>
#include <QIODevice>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

namespace print {

namespace {

constexpr int PdfDpi = 1440; // one device pixel is one twip
constexpr qsizetype WriteChunk = 64 * 1024;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The device under the PDF writer: it counts every byte handed to it and
// writes them to the file in chunks; the first short or failed write ends
// the writing, and its reason is kept.
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~CheckedFile() override { QIODevice::close(); }

    // Writes what is still held; false when a byte did not reach the file.
    bool finish() { return flushChunk() && error_ == 0; }
    qint64 handedOn() const { return handedOn_; }
    qint64 written() const { return written_; }
    int error() const { return error_; }

    void close() override
    {
        flushChunk();
        QIODevice::close();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (error_ != 0)
            return -1;
        handedOn_ += size;
        chunk_.append(data, size);
        if (chunk_.size() >= WriteChunk && !flushChunk())
            return -1;
        return size;
    }

private:
    bool flushChunk()
    {
        if (error_ != 0 || chunk_.isEmpty())
            return error_ == 0;
        errno = 0;
        if (!platform::posix::writeAll(fd_, chunk_.constData(), size_t(chunk_.size()))) {
            error_ = errno != 0 ? errno : EIO; // a write of 0 bytes sets no errno
            return false;
        }
        written_ += chunk_.size();
        chunk_.clear();
        return true;
    }

    int fd_;
    QByteArray chunk_;
    qint64 handedOn_ = 0, written_ = 0;
    int error_ = 0;
};

// The file being written: a fresh name beside the target ("E1.pdf.Ab3dE9"),
// removed again unless it was put in place or handed over.
class StagedPdf {
public:
    explicit StagedPdf(const QString &path)
        : target_(path), path_(QFile::encodeName(path).toStdString())
    {}
    ~StagedPdf()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!temp_.empty())
            ::unlink(temp_.c_str());
    }
    StagedPdf(const StagedPdf &) = delete;
    StagedPdf &operator=(const StagedPdf &) = delete;

    bool open(QString &why)
    {
        if (!platform::posix::mayPutAt(path_.c_str())) {
            why = QStringLiteral("Something other than a file has that name.");
            return false;
        }
        static const char letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        while (fd_ < 0) {
            std::string name = path_ + '.';
            for (int i = 0; i < 6; ++i)
                name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                temp_ = name;
            else if (errno != EEXIST) {
                why = reasonOf(errno);
                return false;
            }
        }
        return true;
    }
    int fd() const { return fd_; }

    // Synced, checked to hold exactly `size` bytes and renamed into place.
    bool putInPlace(qint64 size, QString &why)
    {
        if (!closeWhole(size, true, why))
            return false;
        if (::rename(temp_.c_str(), path_.c_str()) != 0) {
            why = reasonOf(errno);
            return false;
        }
        temp_.clear();
        platform::posix::syncFolderOf(path_);
        return true;
    }

    // Checked as putInPlace checks it, its write-back started, and handed over
    // under its temporary name.
    bool handOver(qint64 size, const PdfHandOver &to, QString &why)
    {
        if (!closeWhole(size, false, why))
            return false;
        to(QFile::decodeName(QByteArray::fromStdString(temp_)), target_);
        temp_.clear();
        return true;
    }

private:
    // Closes the file once it holds exactly `size` bytes, synced when durable,
    // else with its write-back started (a hint: the later sync checks).
    bool closeWhole(qint64 size, bool durable, QString &why)
    {
        struct stat st {};
        if ((durable && ::fsync(fd_) != 0) || ::fstat(fd_, &st) != 0) {
            why = reasonOf(errno);
            return false;
        }
        if (st.st_size != size) {
            why = QStringLiteral("The file holds %1 of its %2 bytes.")
                      .arg(qint64(st.st_size))
                      .arg(size);
            return false;
        }
        if (!durable)
            ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0) {
            why = reasonOf(errno);
            return false;
        }
        return true;
    }

    QString target_;
    std::string path_, temp_;
    int fd_ = -1;
};

} // namespace

struct PdfStream::Output {
    explicit Output(const QString &path) : staged(path) {}
    StagedPdf staged;
    std::unique_ptr<CheckedFile> file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<PageStream> pages;
};

PdfStream::PdfStream(const QString &path, int paperSize, PdfHandOver handOver)
    : path_(path), paperSize_(paperSize), handOver_(std::move(handOver))
{}

PdfStream::~PdfStream() = default; // unfinished: the staged file is removed

Result PdfStream::add(const Page &page, const std::function<bool()> &stop)
{
    if (failed_)
        return Result::failed(why_);
    if (!out_) {
        out_ = std::make_unique<Output>(path_);
        QString why;
        if (!out_->staged.open(why))
            return fail(why);
        out_->file = std::make_unique<CheckedFile>(out_->staged.fd());
        out_->writer = std::make_unique<QPdfWriter>(out_->file.get());
        out_->writer->setResolution(PdfDpi);
        out_->pages = std::make_unique<PageStream>(*out_->writer, paperSize_);
    }
    const Result painted = out_->pages->paint(page, stop);
    if (!painted.ok)
        return fail(painted.error);
    if (out_->file->error() != 0)
        return fail(reasonOf(out_->file->error()));
    return Result::success();
}

Result PdfStream::finish()
{
    if (failed_)
        return Result::failed(why_);
    if (!out_)
        return fail(QStringLiteral("The document has no pages."));
    out_->pages->end();
    out_->writer.reset(); // the writer's last bytes go to the file here
    CheckedFile &file = *out_->file;
    if (!file.finish())
        return fail(reasonOf(file.error()));
    if (file.written() != file.handedOn())
        return fail(QStringLiteral("Not every byte of the document was written."));
    QString why;
    const bool placed = handOver_ ? out_->staged.handOver(file.written(), handOver_, why)
                                  : out_->staged.putInPlace(file.written(), why);
    if (!placed)
        return fail(why);
    out_.reset();
    return Result::success();
}

Result PdfStream::fail(const QString &why)
{
    failed_ = true;
    why_ = why;
    out_.reset();
    return Result::failed(why);
}

Result writePdf(const Pages &document, const QString &path, const std::function<bool()> &stop,
                const PdfHandOver &handOver)
{
    if (document.pages.empty())
        return Result::failed(QStringLiteral("The document has no pages."));
    PdfStream pdf(path, document.paperSize, handOver);
    for (const Page &page : document.pages) {
        const Result added = pdf.add(page, stop);
        if (!added.ok)
            return added;
    }
    return pdf.finish();
}

} // namespace print
