// The image transfers against the simulated boot loaders over
// pseudo-terminals paced at 115200 and 38400 baud on the system clock: the
// largest image of each kind (a VX300 S-record image of 128 KiB, 4096 S3
// records of 32 data bytes; a VX400 S-record image of 256 KiB; a VX400
// binary image of 256 KiB, its trailer included). Each run reports the
// image bytes on the wire over the time from the first image byte to the
// last, as the boot loader read them, as a share of the line rate
// (baud / 10 bytes a second); the waits before and after the image are
// left out. The progress goes to a progress box drawn as the window draws
// it (only when it changes).
// A benchmark, run by hand: build/bin/firmware_upload_bench [--kib=N]
//   aims: VX300 above 0.9 (its lines wait for an ACK each), VX400 above 0.95.

#include "quillon/instrument/FirmwareImage.h"
#include "quillon/instrument/FirmwareUpload.h"
#include "quillon/instrument/UpdaterStates.h"

#include "common/LinkBuffers.h"
#include "platform/app/NumericLocale.h"
#include "platform/draw/ImageSurface.h"
#include "platform/serial/CommPort.h"
#include "sim/BootLoaders.h"
#include "sim/PortBank.h"
#include "support/FirmwareImages.h"
#include "tests/support/TestBytes.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace up = instrument::upload;

namespace {

enum class Kind { Vx300Text, Vx400Text, Vx400Binary };

struct Figures {
    bool ok = false;
    std::size_t imageBytes = 0;
    double seconds = 0;
    int redraws = 0;
    int nakCount = 0;
};

// The window's progress box, offscreen.
class ProgressBox {
public:
    void show(double fraction)
    {
        if (!shown_.changes(surface_.pixelSize().width(), fraction))
            return;
        instrument::drawProgress(surface_, fraction);
        ++redraws_;
    }
    int redraws() const { return redraws_; }

private:
    draw::ImageSurface surface_{QSize(329, 25)};
    instrument::ProgressShown shown_;
    int redraws_ = 0;
};

using testbytes::bytesOf;

instrument::ImageCheck imageOf(Kind kind, std::size_t bytes)
{
    if (kind == Kind::Vx400Binary) {
        const std::vector<std::uint8_t> raw = fwfixture::binaryImage(bytes);
        return instrument::checkBinaryImage(
            QByteArray(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())));
    }
    const auto model = kind == Kind::Vx300Text ? fwfixture::Model::Mcore : fwfixture::Model::Vx400;
    return instrument::checkSRecordImage(bytesOf(fwfixture::sRecordImage(model, bytes)));
}

// The time between the first and the last of the image's bytes, the last
// `imageBytes` the loader received.
double imageSeconds(const std::vector<vxsim::ReceivedByte> &received, std::size_t imageBytes)
{
    if (imageBytes == 0 || received.size() < imageBytes)
        return 0;
    return double(received.back().ms - received[received.size() - imageBytes].ms) / 1000.0;
}

bool atPrompt(up::Session &s, serial::CommPort &host, Kind kind)
{
    if (kind == Kind::Vx300Text) {
        return up::probeVx300(host) == up::Probe::Menu &&
               up::sendAndAwait(s, up::vx300MenuChoice(QStringLiteral("MCORE")),
                                up::filePromptMark(), 10) == up::Step::Done;
    }
    QByteArray arrived;
    vxlink::AnyOf banner;
    banner.marks = {up::vx400BannerMark()};
    banner.seconds = 5;
    if (vxlink::awaitAny(s.line, arrived, banner).how != vxlink::Awaited::Found)
        return false;
    return up::sendAndAwait(s, up::vx400Wake(), up::menuMark(), 10) == up::Step::Done &&
           up::repeatUntil(s, up::vx400MenuChoice(), up::filePromptMark()) == up::Step::Done;
}

Figures upload(Kind kind, int baud, std::size_t bytes)
{
    Figures f;
    const instrument::ImageCheck image = imageOf(kind, bytes);
    if (!image.accepted())
        return f;
    vxsim::PortBank ports(nullptr, baud);
    std::unique_ptr<vxsim::BootLoader> loader;
    if (kind == Kind::Vx300Text)
        loader = std::make_unique<vxsim::Vx300BootLoader>();
    else
        loader = std::make_unique<vxsim::Vx400BootLoader>();
    if (kind == Kind::Vx400Binary)
        loader->script.rawLength = std::size_t(image.bytes.size());
    loader->powerOn();
    ports.serve(1, std::move(loader));
    if (!ports.start())
        return f;

    serial::CommPort host;
    host.setCommPort(1);
    host.setSettings(QStringLiteral("38400,N,8,1"));
    if (!host.setPortOpen(true))
        return f;
    host.setDtr(kind != Kind::Vx300Text);
    ProgressBox box;
    up::Session s;
    s.line.port = [&host] { return &host; };
    s.line.pump = [] { QCoreApplication::processEvents(); };
    s.timeoutSeconds = 30;
    s.progress = [&box](double fraction) { box.show(fraction); };
    common::Abort_Flag = QStringLiteral("No");
    if (!atPrompt(s, host, kind))
        return f;

    const auto before =
        ports.with<vxsim::BootLoader>(1, [](vxsim::BootLoader &b) { return b.received().size(); });
    QString report;
    bool sent = false;
    if (kind == Kind::Vx300Text) {
        const up::Vx300Transfer t = up::sendVx300Lines(s, image.lines, image.bytes.size());
        f.nakCount = t.nakCount;
        sent = t.step == up::Step::Done && up::awaitVx300Report(s, report) == up::Step::Done;
    } else {
        const up::Step step = kind == Kind::Vx400Binary
                                  ? up::sendVx400Bytes(s, image.bytes)
                                  : up::sendVx400Lines(s, image.lines, image.bytes.size());
        sent = step == up::Step::Done && up::awaitVx400Reports(s, report) == up::Step::Done;
    }
    ports.with<vxsim::BootLoader>(1, [&](vxsim::BootLoader &b) {
        f.imageBytes = b.received().size() - before;
        f.seconds = imageSeconds(b.received(), f.imageBytes);
        return 0;
    });
    f.redraws = box.redraws();
    f.ok = sent && !up::reportFailed(report);
    host.setPortOpen(false);
    ports.stop();
    return f;
}

const char *nameOf(Kind k)
{
    switch (k) {
    case Kind::Vx300Text:
        return "VX300 S-record";
    case Kind::Vx400Text:
        return "VX400 S-record";
    case Kind::Vx400Binary:
        return "VX400 binary";
    }
    return "";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    long kib = 0; // 0: each kind's largest
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--kib=", 6) == 0)
            kib = std::strtol(argv[i] + 6, nullptr, 10);
    const struct {
        Kind kind;
        std::size_t fullKiB;
        double aim;
    } kinds[] = {
        {Kind::Vx300Text, 128, 0.9}, {Kind::Vx400Text, 256, 0.95}, {Kind::Vx400Binary, 256, 0.95}};
    int failed = 0;
    for (int baud : {115200, 38400}) {
        for (const auto &k : kinds) {
            const std::size_t kibs =
                kib > 0 ? std::min<std::size_t>(std::size_t(kib), k.fullKiB) : k.fullKiB;
            const Figures f = upload(k.kind, baud, kibs * 1024);
            const double share = f.seconds > 0 ? f.imageBytes / f.seconds / (baud / 10.0) : 0;
            std::printf("%-15s %6zu KiB at %6d baud: %8zu bytes in %7.2f s = %.3f of the line rate "
                        "(aim %.2f)%s;"
                        " %d redraws, NAK count %d%s\n",
                        nameOf(k.kind), kibs, baud, f.imageBytes, f.seconds, share, k.aim,
                        share > k.aim ? "" : " BELOW", f.redraws, f.nakCount,
                        f.ok ? "" : " UPLOAD FAILED");
            std::fflush(stdout);
            failed += f.ok ? 0 : 1;
        }
    }
    return failed ? 1 : 0;
}
