/*
 * Wraps another transport and writes what passes through it to a trace file. A traced call goes to
 * the inner transport first and is noted afterwards, and its result is handed back unchanged. Data
 * goes through bytes() as hex rows, or as a bare count when marked secret; outcomes go through
 * status(), and both use note() to stamp and label the line. Transports tracing to the same path
 * share one TraceSink, found through a mutex-guarded registry and closed with its last user.
 */
#include "platform/serial/TraceTransport.h"

#include "platform/clock/Clock.h"

#include <QMap>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace serial {

namespace {

constexpr qsizetype TraceRowBytes = 16;

const char *statusName(IoStatus s)
{
    switch (s) {
    case IoStatus::Ok:
        return "ok";
    case IoStatus::Timeout:
        return "timeout";
    case IoStatus::CarrierLost:
        return "carrier lost";
    case IoStatus::NoDevice:
        return "no device";
    case IoStatus::Busy:
        return "busy";
    case IoStatus::BadSettings:
        return "bad settings";
    case IoStatus::NotOpen:
        return "not open";
    }
    return "?";
}

QString linesText(const ModemLines &l)
{
    // TermiosTransport clears `present` when a terminal has neither lines of its own nor a line
    // channel; the states it then fills in are fixed values, so they are not printed.
    if (!l.present)
        return QStringLiteral("lines: none (far end there)");
    return QStringLiteral("lines: DCD %1 CTS %2 DSR %3 RI %4")
        .arg(int(l.dcd))
        .arg(int(l.cts))
        .arg(int(l.dsr))
        .arg(int(l.ri));
}

std::mutex &sinksMutex()
{
    static std::mutex m;
    return m;
}

// Use only with sinksMutex() held. The weak pointers let a file close once its last user lets go;
// the expired entry stays until forPath() replaces it.
QMap<QString, std::weak_ptr<TraceSink>> &sinks()
{
    static QMap<QString, std::weak_ptr<TraceSink>> map;
    return map;
}

} // namespace

// Bytes outside printable ASCII show as a dot in the text part: 41 0a becomes "41 0a  |A.|". A
// short row is not padded.
QByteArray traceHex(const char *data, qsizetype size)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray hex, text;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (i)
            hex += ' ';
        hex += digits[b >> 4];
        hex += digits[b & 0x0f];
        text += (b >= 0x20 && b < 0x7f) ? char(b) : '.';
    }
    return hex + "  |" + text + '|';
}

std::shared_ptr<TraceSink> TraceSink::forPath(const QString &path)
{
    // Held over both the lookup and the open, so two threads asking for one path cannot end up
    // with two sinks.
    std::lock_guard<std::mutex> lock(sinksMutex());
    if (auto existing = sinks().value(path).lock())
        return existing;
    const QByteArray p = path.toLocal8Bit();
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // A trace left by an earlier run may have been made readable by others.
    fchmod(fd, 0600);
    std::shared_ptr<TraceSink> sink(new TraceSink(fd));
    sinks().insert(path, sink);
    return sink;
}

TraceSink::~TraceSink()
{
    ::close(fd_);
}

// A trace is diagnostics: a failing write loses the line, never the port.
void TraceSink::writeLine(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::write(fd_, out.constData() + done, static_cast<size_t>(out.size() - done));
        // A short write carries on from where it stopped and an interrupted one is retried; any
        // other result drops the rest of the line.
        if (n > 0)
            done += n;
        else if (!(n < 0 && errno == EINTR))
            return;
    }
}

// The sink must not be null, though forPath() returns null when the file cannot be opened: note()
// writes through it unchecked.
TraceTransport::TraceTransport(std::unique_ptr<Transport> inner, std::shared_ptr<TraceSink> sink,
                               QString label)
    : inner_(std::move(inner)), sink_(std::move(sink)), label_(std::move(label))
{}

void TraceTransport::note(char direction, const QString &text)
{
    const QString stamp =
        platform::clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The four values go in with one arg() call, so a "%1" inside the label or text is not taken
    // for a placeholder.
    sink_->writeLine(QStringLiteral("%1 %2 %3 %4")
                         .arg(stamp, label_, QChar::fromLatin1(direction), text)
                         .toUtf8());
}

void TraceTransport::bytes(char direction, const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    note(direction, QStringLiteral("%1 bytes  ").arg(size) +
                        QString::fromLatin1(traceHex(data, std::min(size, TraceRowBytes))));
    // Continuation rows carry no stamp or label. For 40 bytes the stamped line shows the first 16,
    // then rows follow at 16 (16 bytes) and 32 (8 bytes).
    for (qsizetype at = TraceRowBytes; at < size; at += TraceRowBytes)
        sink_->writeLine("    " + traceHex(data + at, std::min(size - at, TraceRowBytes)));
}

void TraceTransport::status(const char *what, IoStatus s)
{
    QString text =
        QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLatin1(statusName(s));
    if (s != IoStatus::Ok && !inner_->errorText().isEmpty())
        text += QStringLiteral(" (%1)").arg(inner_->errorText());
    note('-', text);
}

IoStatus TraceTransport::open(const QString &path)
{
    const IoStatus s = inner_->open(path);
    status(QStringLiteral("open %1").arg(path).toUtf8().constData(), s);
    // Forgets the previous port's state, so the first successful lines() after opening is traced
    // even if the lines look the same.
    lastLinesStatus_ = IoStatus::NotOpen;
    return s;
}

void TraceTransport::close()
{
    inner_->close();
    note('-', QStringLiteral("close"));
}

IoStatus TraceTransport::configure(const LineSettings &line)
{
    const IoStatus s = inner_->configure(line);
    const QString what = QStringLiteral("settings %1,%2,%3,%4")
                             .arg(line.speed)
                             .arg(QChar::fromLatin1(line.parity))
                             .arg(line.dataBits)
                             .arg(line.stopBits);
    status(what.toUtf8().constData(), s);
    return s;
}

WriteResult TraceTransport::write(const QByteArray &data, Secrecy secrecy)
{
    const WriteResult r = inner_->write(data, secrecy);
    // Only the bytes the inner transport took are traced. If 20 of 50 went out before a timeout,
    // the trace shows those 20, then "write of 50 bytes: timeout".
    if (secrecy == Secrecy::Secret)
        note('>', QStringLiteral("<masked %1 bytes>").arg(r.written));
    else
        bytes('>', data.constData(), r.written);
    if (r.status != IoStatus::Ok)
        status(QStringLiteral("write of %1 bytes").arg(data.size()).toUtf8().constData(), r.status);
    return r;
}

IoStatus TraceTransport::read(QByteArray &into)
{
    // The inner read appends to what the caller already holds, so only the part past this size is
    // new and gets traced.
    const qsizetype before = into.size();
    const IoStatus s = inner_->read(into);
    if (readSecrecy_ == Secrecy::Secret && into.size() > before)
        note('<', QStringLiteral("<masked %1 bytes>").arg(into.size() - before));
    else
        bytes('<', into.constData() + before, into.size() - before);
    if (s != IoStatus::Ok)
        status("read", s);
    return s;
}

void TraceTransport::purge(PurgeWhat what)
{
    inner_->purge(what);
    note('-', what == PurgeWhat::Input    ? QStringLiteral("purge input")
              : what == PurgeWhat::Output ? QStringLiteral("purge output")
                                          : QStringLiteral("purge both"));
}

// Lines are asked for every tenth of a second: only a change is traced.
IoStatus TraceTransport::lines(ModemLines &out, std::uint64_t beforeLast)
{
    const IoStatus s = inner_->lines(out, beforeLast);
    // A repeated failure is traced once whatever `out` holds; the lines are compared only while
    // the status stays Ok.
    if (s == lastLinesStatus_ && (s != IoStatus::Ok || out == lastLines_))
        return s;
    lastLinesStatus_ = s;
    lastLines_ = out;
    if (s == IoStatus::Ok)
        note('-', linesText(out));
    else
        status("lines", s);
    return s;
}

bool TraceTransport::setDtr(bool on)
{
    const bool ok = inner_->setDtr(on);
    note('-', QStringLiteral("DTR %1%2").arg(on ? "on" : "off", ok ? "" : " (refused)"));
    return ok;
}

bool TraceTransport::setRts(bool on)
{
    const bool ok = inner_->setRts(on);
    note('-', QStringLiteral("RTS %1%2").arg(on ? "on" : "off", ok ? "" : " (refused)"));
    return ok;
}

} // namespace serial
