#pragma once
// A scripted transport over a device the test owns: the test sets what
// open, configure and write answer, queues input and sets the modem lines;
// every write is recorded. The device outlives each transport made on it.

#include "platform/serial/Transport.h"

#include <QList>

namespace serialtest {

struct FakeWrite {
    QByteArray bytes;
    serial::Secrecy secrecy;
};

struct FakeDevice {
    serial::IoStatus openStatus = serial::IoStatus::Ok;
    serial::IoStatus configureStatus = serial::IoStatus::Ok;
    serial::IoStatus writeStatus = serial::IoStatus::Ok;
    qsizetype writeLimit = -1; // bytes accepted by a failing write; -1 all
    serial::IoStatus readStatus = serial::IoStatus::Ok;
    QByteArray input;
    serial::ModemLines modemLines{true, true, true, false, true};
    serial::IoStatus linesStatus = serial::IoStatus::Ok;
    bool dtr = false;
    bool rts = false;

    QString openedPath;
    bool isOpen = false;
    QList<FakeWrite> writes;
    QList<serial::PurgeWhat> purges;
};

class FakeTransport : public serial::Transport {
public:
    explicit FakeTransport(FakeDevice &device) : d(device) {}

    serial::IoStatus open(const QString &path) override
    {
        d.openedPath = path;
        d.isOpen = d.openStatus == serial::IoStatus::Ok;
        return d.openStatus;
    }
    void close() override { d.isOpen = false; }
    serial::IoStatus configure(const serial::LineSettings &) override { return d.configureStatus; }
    serial::WriteResult write(const QByteArray &bytes, serial::Secrecy secrecy) override
    {
        const qsizetype n =
            d.writeStatus == serial::IoStatus::Ok || d.writeLimit < 0 ? bytes.size() : d.writeLimit;
        d.writes.append({bytes.left(n), secrecy});
        return {d.writeStatus, n};
    }
    serial::IoStatus read(QByteArray &into) override
    {
        into += d.input;
        d.input.clear();
        return d.readStatus;
    }
    void purge(serial::PurgeWhat what) override { d.purges.append(what); }
    int pendingOutput() const override { return 0; }
    serial::IoStatus lines(serial::ModemLines &out, std::uint64_t) override
    {
        out = d.modemLines;
        return d.linesStatus;
    }
    bool setDtr(bool on) override
    {
        d.dtr = on;
        return d.modemLines.present;
    }
    bool setRts(bool on) override
    {
        d.rts = on;
        return d.modemLines.present;
    }
    QString errorText() const override { return QStringLiteral("scripted failure"); }

private:
    FakeDevice &d;
};

} // namespace serialtest
