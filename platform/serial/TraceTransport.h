#pragma once
// A transport that passes everything to another and writes what passed to a
// trace: each open, close, setting, purge and line change, and every byte
// written and read as hex and printable text, each line with its time from
// the program's clock. A frame written as secret shows only as
// "<masked n bytes>", so an unlock code never reaches a trace.
//
// Trace lines look like
//   2024-01-01 12:00:00.000 COM1 > 3 bytes  41 42 0d  |AB.|
// with ">" for bytes written, "<" for bytes read and "-" for everything else;
// runs longer than 16 bytes go on in lines of 16 below.

#include "platform/serial/Transport.h"

#include <memory>

namespace serial {

// One trace file, shared by every port of the process that traces to it, so
// the file has one writer. Created readable by its owner only; lines are
// appended and go to the file at once.
class TraceSink {
public:
    // The sink of this path, opened on first use; nullptr when the file
    // cannot be opened.
    static std::shared_ptr<TraceSink> forPath(const QString &path);
    ~TraceSink();
    TraceSink(const TraceSink &) = delete;
    TraceSink &operator=(const TraceSink &) = delete;

    void writeLine(const QByteArray &line);

private:
    explicit TraceSink(int fd) : fd_(fd) {}
    int fd_;
};

class TraceTransport : public Transport {
public:
    // label names the port in each line (e.g. "COM1").
    TraceTransport(std::unique_ptr<Transport> inner, std::shared_ptr<TraceSink> sink,
                   QString label);

    IoStatus open(const QString &path) override;
    void close() override;
    IoStatus configure(const LineSettings &line) override;
    WriteResult write(const QByteArray &bytes, Secrecy secrecy) override;
    IoStatus read(QByteArray &into) override;
    void purge(PurgeWhat what) override;
    int pendingOutput() const override { return inner_->pendingOutput(); }
    IoStatus lines(ModemLines &out, std::uint64_t beforeLast) override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    void setReadSecrecy(Secrecy secrecy) override { readSecrecy_ = secrecy; }
    int readNotifyHandle() const override { return inner_->readNotifyHandle(); }
    QString errorText() const override { return inner_->errorText(); }

private:
    void note(char direction, const QString &text);
    void bytes(char direction, const char *data, qsizetype size);
    void status(const char *what, IoStatus s);

    std::unique_ptr<Transport> inner_;
    std::shared_ptr<TraceSink> sink_;
    QString label_;
    ModemLines lastLines_;
    IoStatus lastLinesStatus_ = IoStatus::NotOpen;
    Secrecy readSecrecy_ = Secrecy::Plain;
};

// Hex and printable text of bytes as a trace shows them: "41 42 0d  |AB.|".
QByteArray traceHex(const char *data, qsizetype size);

} // namespace serial
