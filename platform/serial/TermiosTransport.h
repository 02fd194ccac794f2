#pragma once
// A transport over a POSIX terminal device: a serial port, a USB adapter or
// the host side of a pseudo-terminal. The device is opened non-blocking and
// exclusive (TIOCEXCL and an flock, so a second open fails also for root
// and from the same process), raw, with the carrier watched but never waited
// for; closing drops DTR. A pseudo-terminal whose far end drives modem lines
// over a line channel (platform/serial/LineChannel.h) reports them as a real
// port does.

#include "platform/serial/Transport.h"

#include <cstdint>
#include <memory>

namespace serial {

class LineChannelHost;

class TermiosTransport : public Transport {
public:
    // A write that makes no progress for this long gives up (ms).
    static constexpr int DefaultWriteStallMs = 5000;

    explicit TermiosTransport(int writeStallMs = DefaultWriteStallMs);
    ~TermiosTransport() override;
    TermiosTransport(const TermiosTransport &) = delete;
    TermiosTransport &operator=(const TermiosTransport &) = delete;

    IoStatus open(const QString &path) override;
    void close() override;
    IoStatus configure(const LineSettings &line) override;
    WriteResult write(const QByteArray &bytes, Secrecy secrecy) override;
    IoStatus read(QByteArray &into) override;
    void purge(PurgeWhat what) override;
    int pendingOutput() const override;
    IoStatus lines(ModemLines &out, std::uint64_t beforeLast) override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    int readNotifyHandle() const override { return fd_; }
    QString errorText() const override { return errorText_; }

private:
    IoStatus failWith(IoStatus status, int err);
    IoStatus failWith(IoStatus status, const QString &text);
    bool farEndGone() const;
    bool setLine(int bit, bool on);

    int writeStallMs_;
    int fd_ = -1;
    bool hasModemLines_ = false;               // a real port's own lines
    std::unique_ptr<LineChannelHost> channel_; // a far end's lines
    std::uint64_t bytesRead_ = 0;
    bool hungUp_ = false;
    QString errorText_;
};

} // namespace serial
