// The configuration round trip against a VX400 in hex form over a
// pseudo-terminal paced at 38400 baud on the system clock: unlock, read the
// main, modem and flash records, change four fields (a trigger, an alarm
// level, a text, the clock), write the main and the modem record. It prints
// the measured time against what the line and the fixed pauses need (the
// 2 s after the halt and one 3 s collection pause per record written), each
// wait for an answer allowed its 0.5 s poll, and the time outside them.
// A benchmark, run by hand: build/bin/config_write_bench
// (The window's own 2 s activation wait comes on top of this in the window.)

#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/ConfigWrite.h"

#include "FieldsOfRecord.h"

#include "common/LinkBuffers.h"
#include "link/Requests.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "sim/PtyServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace instrument;
    QCoreApplication app(argc, argv);
    QDir().mkpath(platform::fs::Paths::workFolder());
    constexpr int Baud = 38400;
    vxsim::PtyServer server(nullptr, Baud);
    server.with([](vxsim::Instrument& in) {
        in.config.model = vxsim::Model::VX400;
        in.config.form = vxsim::Form::Hex;
        in.config.monitoring = false;
        in.configuration().setBytes(Field::TimerStop, {22, 4, 30, 0, 0, 18, 0, 0, 0});
        return 0;
    });
    if (!server.start()) return 1;
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    serial::CommPort port;
    port.setCommPort(1);
    port.setSettings(QStringLiteral("38400,N,8,1"));
    if (!port.setPortOpen(true)) return 1;
    vxlink::Line line;
    line.port = [&port] { return &port; };
    line.pump = [] { QCoreApplication::processEvents(); };
    line.silenceSeconds = 2;
    line.replyMode = QStringLiteral(".VXH");
    common::Abort_Flag = QStringLiteral("No");

    const auto outBase = serial::CommPort::processBytesOut(), inBase = serial::CommPort::processBytesIn();
    QElapsedTimer t;
    t.start();
    int waits = 0;
    if (vxlink::exchange(line, vxlink::unlockRequest(QStringLiteral("6194"), false, false)).status != vxlink::Status::Ok)
        return 1;
    ++waits;
    ReadHooks hooks;
    hooks.timeoutSeconds = 10;
    for (RecordKind k : {RecordKind::Main, RecordKind::Modem, RecordKind::Flash}) {
        if (readRecord(line, k, hooks).outcome != ReadOutcome::Accepted) return 1;
        ++waits;
    }
    const QString mainHex = common::Reply_Copy;
    QString modemHex;
    {
        // The modem reply as the scratch file holds it.
        QFile f(platform::fs::Paths::join(platform::fs::Paths::workFolder(), QStringLiteral("DMM.txt")));
        if (f.open(QIODevice::ReadOnly)) modemHex = QString::fromLatin1(f.readAll()).trimmed();
    }
    testsupport::ReadContext c;
    c.instrumentCode = QStringLiteral("VX4");
    c.replyCopy = mainHex;
    c.bits = 14;
    ConfigFields f = testsupport::fieldsOf(*decodeMain(mainHex, Model::Vx400), *decodeModem(modemHex), c);
    f.seismic[1] = QStringLiteral("0.05");
    f.air[2] = QStringLiteral("0.7");
    f.company = QStringLiteral("Bench Site");
    f.changeDT = QStringLiteral("CHANGED");
    f.combo[instrumentcfg::field::ClockMinute] = QStringLiteral("45");

    QElapsedTimer outside;
    outside.start();
    const BuildResult main = buildMainRecord(f);
    const BuildResult modem = buildModemRecord(f);
    const double buildSeconds = outside.nsecsElapsed() / 1e9;
    if (!main.ok || !modem.ok) return 1;
    WriteHooks w;
    w.timeoutSeconds = 10;
    QString caption;
    w.caption = [&caption](const QString& s) { caption = s; };
    w.currentCaption = [&caption] { return caption; };
    if (writeRecord(line, WriteTarget::Main, main.recordText, w).end != WriteEnd::Accepted) return 1;
    if (writeRecord(line, WriteTarget::Modem, modem.recordText, w).end != WriteEnd::Accepted) return 1;
    waits += 2;
    const double measured = t.nsecsElapsed() / 1e9;

    const double bytes = double(serial::CommPort::processBytesOut() - outBase + serial::CommPort::processBytesIn() - inBase);
    const double lineSeconds = bytes * 10 / Baud;
    const double pauses = HaltPauseSeconds + 2 * AnswerPauseSeconds;
    const double polls = waits * 0.5;
    const double need = lineSeconds + pauses + polls;
    std::printf("bytes both ways %.0f: line %.2f s; fixed pauses %.2f s; polls (%d waits) up to %.2f s\n", bytes,
                lineSeconds, pauses, waits, polls);
    std::printf("measured %.2f s; need %.2f s; need / measured %.3f (aim 0.9); outside the pauses %.2f s;"
                " building the records %.4f s\n",
                measured, need, need / measured, measured - pauses, buildSeconds);
    port.setPortOpen(false);
    server.stop();
    return 0;
}
