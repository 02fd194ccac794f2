// The firmware updater end to end: the window's roads into upload mode and
// its transfers against the simulated boot loaders and instrument on real
// pseudo-terminals, in virtual time. The simulator keeps what it received;
// each image is compared with the file byte for byte.

#include "UpdaterFixture.h"

#include "quillon/comms/KRPDialog.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/ui/VbTimer.h"
#include "sim/BootLoaders.h"
#include "sim/Instrument.h"
#include "sim/PortBank.h"
#include "sim/SimClock.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/FirmwareImages.h"
#include "texts/Texts.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

using platform::fs::Paths;
using texts::LoadResString;
using updatertest::bytes;
using updatertest::text;
using vxsim::BootStage;
using vxsim::Vx300BootLoader;
using vxsim::Vx400BootLoader;

constexpr int StepMs = 50;

class UpdaterUpload : public updatertest::UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        if (IsSkipped())
            return;
        auto &c = common::Settings_Cache;
        c.comType = QStringLiteral("Serial");
        c.comPort = QStringLiteral("5");
        c.comSpeed = QStringLiteral("38400");
        c.TDelay = QStringLiteral("10");
        c.CDelay = QStringLiteral("2");
        common::Abort_Flag = QStringLiteral("No");
    }
    void TearDown() override
    {
        ui::Forms::unloadAll();
        step_ = {};
        clock.setSettle({});
        ports->stop();
        scoped.reset();
    }

    void begin()
    {
        ASSERT_TRUE(ports->start());
        clock.setStepMs(StepMs);
        clock.setSettle([this] {
            auto *d = ui::formIfLoaded<KRPDialog>();
            EXPECT_TRUE(ports->settle(d ? d->VXInstrument.data() : nullptr));
            if (step_.when && step_.when()) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step_.what),
                                          Qt::QueuedConnection);
                step_ = {};
            }
        });
        scoped = std::make_unique<platform::clock::ScopedClock>(clock);
    }

    // A powered VX300 boot loader on `port`, the bank started.
    void poweredVx300(int port,
                      std::unique_ptr<Vx300BootLoader> loader = std::make_unique<Vx300BootLoader>())
    {
        ports->serve(port, std::move(loader));
        begin();
        ports->with<Vx300BootLoader>(port, [](Vx300BootLoader &b) { b.powerOn(); });
    }
    // A fresh bank and window for the next case of a table.
    void nextCase()
    {
        TearDown();
        ports = std::make_unique<vxsim::PortBank>(&clock);
    }
    template <class D, class F> auto at(int port, F &&f)
    {
        return ports->with<D>(port, std::forward<F>(f));
    }
    // Runs what once, through the running dialogue's event pump, as soon as when() holds.
    void during(std::function<bool()> when, std::function<void()> what)
    {
        step_ = {std::move(when), std::move(what)};
    }
    struct Step {
        std::function<bool()> when;
        std::function<void()> what;
    } step_;
    const platform::dialogs::DialogRecord &lastMessage() { return testsupport::messages().back(); }
    bool statusEndsWith(KRPUpdater &w, int text)
    {
        return w.txtStatus->text().endsWith(LoadResString(text));
    }

    vxsim::SimClock clock;
    std::unique_ptr<vxsim::PortBank> ports = std::make_unique<vxsim::PortBank>(&clock);
    std::unique_ptr<platform::clock::ScopedClock> scoped;
};

// Switched off: COM 1 silent, COM 2 missing, the boot loader on COM 3.
TEST_F(UpdaterUpload, Vx300SwitchedOffIsFoundOnItsPortAndTakesTheImage)
{
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Msp430, 200);
    put("fw430.s", text(image));
    ports->silent(1);
    auto loader = std::make_unique<Vx300BootLoader>();
    loader->faults.naks.push_back({2, 2});
    poweredVx300(3, std::move(loader));
    KRPUpdater &w = pick("fw430.s");
    ASSERT_EQ(w.RECType->text(), QStringLiteral("430"));
    testsupport::answerButton(platform::dialogs::vbOK); // power on
    testsupport::answerButton(platform::dialogs::vbOK); // point of no return
    testsupport::answerButton(platform::dialogs::vbOK); // the result box
    w.BeginVX300();
    const platform::dialogs::DialogRecord &result = lastMessage();
    EXPECT_EQ(result.title, LoadResString(1390));
    EXPECT_TRUE(result.text.contains(QStringLiteral("430 update"))) << result.text.toStdString();
    EXPECT_TRUE(result.text.endsWith(QStringLiteral("\r\n\r\nNAK count = 2")));
    EXPECT_EQ(w.txtStatus->text(), LoadResString(1391)) << "back to \"Start\"";
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    at<vxsim::SilentTerminal>(
        1, [](auto &t) { EXPECT_EQ(t.receivedText().substr(0, 3), "\x02\r\n"); });
    at<Vx300BootLoader>(3, [&](Vx300BootLoader &b) {
        EXPECT_EQ(b.choice(), '2');
        EXPECT_EQ(b.image().acceptedText(), image) << "byte for byte";
        EXPECT_EQ(b.refusals(2), 2);
        const std::string got = b.receivedText();
        // Appended in place: gcc 12 takes the moved temporary of "substr() + text"
        // for an out-of-bounds copy (-Warray-bounds).
        std::string reportThenDisconnect = image.substr(image.size() - 20);
        reportThenDisconnect += "\r\nMRS0000\r\n";
        EXPECT_NE(got.find(reportThenDisconnect), std::string::npos)
            << "Disconnect_Graph after the report";
        EXPECT_FALSE(b.dtrChanges().back().on);
        // Five seconds between the prompt and the first line.
        const auto &rec = b.received();
        std::size_t first = 0;
        while (first < rec.size() && rec[first].byte != '2')
            ++first;
        ASSERT_LT(first + 1, rec.size());
        EXPECT_GE(rec[first + 1].ms - rec[first].ms, 5000);
    });
}

// The stop message comes from the language table of the user's locale.
TEST_F(UpdaterUpload, Vx300LineRefusedForEverStopsAfterItsTenthSend)
{
    const struct {
        const char *locale;
        QString message;
    } cases[] = {
        {"en_GB.UTF-8", QStringLiteral("Line 3 refused 10 times - upload stopped.")},
        {"de_DE.UTF-8",
         QStringLiteral("Zeile 3 wurde 10 Mal abgelehnt - \u00dcbertragung abgebrochen.")},
    };
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 96)));
    const QByteArray allBefore = qgetenv("LC_ALL"), messagesBefore = qgetenv("LC_MESSAGES");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LANG", c.locale, 1);
        texts::setTableLanguage(texts::userLanguage());
        auto loader = std::make_unique<Vx300BootLoader>();
        loader->faults.naks.push_back({3, -1});
        poweredVx300(1, std::move(loader));
        KRPUpdater &w = pick("fw.s");
        testsupport::answerButton(platform::dialogs::vbOK);
        testsupport::answerButton(platform::dialogs::vbOK);
        testsupport::answerButton(platform::dialogs::vbOK); // refused 10 times
        w.BeginVX300();
        EXPECT_EQ(lastMessage().text, c.message);
        EXPECT_EQ(lastMessage().title, LoadResString(1387));
        EXPECT_TRUE(statusEndsWith(w, 1397)) << "\"FirmConf\"";
        EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
        at<Vx300BootLoader>(1, [](Vx300BootLoader &b) { EXPECT_EQ(b.refusals(3), 10); });
        nextCase();
    }
    ::unsetenv("LANG");
    if (!allBefore.isNull())
        qputenv("LC_ALL", allBefore);
    if (!messagesBefore.isNull())
        qputenv("LC_MESSAGES", messagesBefore);
    texts::setTableLanguage(texts::Language::English);
}

TEST_F(UpdaterUpload, Vx300SilentBeforeThePromptTimesOut)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 64)));
    auto loader = std::make_unique<Vx300BootLoader>();
    loader->faults.silent = {BootStage::FilePrompt};
    poweredVx300(1, std::move(loader));
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK); // the time-out
    w.BeginVX300();
    EXPECT_EQ(lastMessage().text, LoadResString(1079));
    EXPECT_EQ(lastMessage().title, LoadResString(1387));
    EXPECT_TRUE(statusEndsWith(w, 1397));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
}

TEST_F(UpdaterUpload, Vx300SearchWithNoBootLoaderEndsAfterThreeRounds)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 64)));
    ports->silent(2);
    begin();
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    w.BeginVX300();
    EXPECT_EQ(w.txtStatus->text(), LoadResString(1398)) << "\"NoGraph\"";
    at<vxsim::SilentTerminal>(
        2, [](auto &t) { EXPECT_EQ(t.receivedText(), "\x02\r\n\x02\r\n\x02\r\n"); });
}

TEST_F(UpdaterUpload, Vx400SwitchedOffTakesTheBinaryImageAndReports)
{
    const std::vector<std::uint8_t> image = fwfixture::binaryImage(4000);
    put("fw.bin", bytes(image));
    auto loader = std::make_unique<Vx400BootLoader>();
    loader->script.rawLength = image.size();
    ports->serve(5, std::move(loader));
    begin();
    KRPUpdater &w = pick("fw.bin");
    ASSERT_EQ(w.RECType->text(), QStringLiteral("VX400B"));
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.BeginVX400();
    const platform::dialogs::DialogRecord &result = lastMessage();
    EXPECT_EQ(result.title, LoadResString(1390));
    EXPECT_TRUE(result.text.endsWith(QStringLiteral("\r\n\r\nNAK count = 0")));
    EXPECT_TRUE(result.text.contains(QStringLiteral("Image validated")));
    at<Vx400BootLoader>(5, [&](Vx400BootLoader &b) {
        EXPECT_EQ(b.image().binary, image) << "byte for byte";
        EXPECT_TRUE(b.started()) << "\"6\" sent";
        EXPECT_TRUE(b.dtrChanges().front().on);
    });
}

TEST_F(UpdaterUpload, Vx400WithoutBannerIsNotFoundAndThePortStaysOpen)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Vx400, 64)));
    auto loader = std::make_unique<Vx400BootLoader>();
    loader->script.bannerSeconds.reset();
    ports->serve(5, std::move(loader));
    begin();
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    w.BeginVX400();
    EXPECT_EQ(w.txtStatus->text(), LoadResString(1398));
    EXPECT_TRUE(Forms::KRPDialog().VXInstrument->portOpen());
}

TEST_F(UpdaterUpload, ARefusedImageOffersNoRoadAndSendsNothing)
{
    std::string bad = fwfixture::sRecordImage(fwfixture::Model::Mcore, 64);
    bad[bad.size() / 2] ^= 1; // one flipped bit
    put("bad.s", text(bad));
    put("fw.txt", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 64)));
    auto loader = std::make_unique<Vx300BootLoader>();
    poweredVx300(1, std::move(loader));
    for (const char *name : {"bad.s", "fw.txt"}) {
        SCOPED_TRACE(name);
        KRPUpdater &w = pick(name);
        EXPECT_TRUE(w.FrameComms->isHidden());
        testsupport::answerButton(platform::dialogs::vbOK); // incompatible file
        w.BeginVX300();
        EXPECT_EQ(lastMessage().text,
                  QStringLiteral("You have selected an incompatible upload file."));
    }
    at<Vx300BootLoader>(1, [](Vx300BootLoader &b) { EXPECT_TRUE(b.received().empty()); });
}

TEST_F(UpdaterUpload, AnImageChangedOnDiskAfterTheClickIsSentAsChecked)
{
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Mcore, 96);
    put("fw.s", text(image));
    poweredVx300(1);
    KRPUpdater &w = pick("fw.s");
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 96, 7)));
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.BeginVX300();
    at<Vx300BootLoader>(1, [&](Vx300BootLoader &b) { EXPECT_EQ(b.image().acceptedText(), image); });
}

// Running on a cable: the unlock, then the upload command; an instrument of
// the other model takes no command.
TEST_F(UpdaterUpload, RunningInstrumentIsUnlockedThenTakesTheImage)
{
    struct Case {
        vxsim::Model model;
        const char *file;
        bool fits;
    };
    const Case cases[] = {
        {vxsim::Model::VX300, "fw.s", true},
        {vxsim::Model::VX400, "fw.s", false},
    };
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 96)));
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Mcore, 96);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fits ? "VX300" : "VX400");
        auto device = std::make_unique<vxsim::Instrument>();
        device->config.model = c.model;
        device->config.modelName = c.model == vxsim::Model::VX300 ? "VX300" : "VX400";
        ports->serve(5, std::move(device));
        begin();
        Forms::KRPDialog().UnlockCode->setText(comms::WorkbenchLink::defaultUnlockCode());
        KRPUpdater &w = pick(c.file);
        testsupport::answerButton(
            platform::dialogs::vbOK); // the result box, or the incompatible file
        w.optRun_Click();
        at<vxsim::Instrument>(5, [&](vxsim::Instrument &i) {
            EXPECT_EQ(i.inUploadMode(), c.fits);
            if (c.fits) {
                EXPECT_EQ(i.uploadLoader().image().acceptedText(), image);
            }
        });
        if (c.fits) {
            EXPECT_TRUE(lastMessage().text.endsWith(QStringLiteral("NAK count = 0")))
                << lastMessage().text.toStdString();
        } else {
            EXPECT_EQ(lastMessage().text,
                      QStringLiteral("You have selected an incompatible upload file."));
            EXPECT_TRUE(statusEndsWith(w, 1397));
        }
        EXPECT_EQ(common::Settings_Cache.comType, QStringLiteral("Serial"));
        nextCase();
    }
}

// A running VX400: "DAI0000" CR LF, its menu, then the boot loader's road.
TEST_F(UpdaterUpload, RunningVx400TakesItsCommandThenTheStream)
{
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Vx400, 200);
    put("vx400.s", text(image));
    auto device = std::make_unique<vxsim::Instrument>();
    device->config.model = vxsim::Model::VX400;
    device->config.modelName = "VX400";
    ports->serve(5, std::move(device));
    begin();
    KRPUpdater &w = pick("vx400.s");
    ASSERT_EQ(w.RECType->text(), QStringLiteral("VX400S"));
    testsupport::answerButton(platform::dialogs::vbOK); // point of no return
    testsupport::answerButton(platform::dialogs::vbOK); // the result box
    w.optRun_Click();
    EXPECT_TRUE(lastMessage().text.endsWith(QStringLiteral("NAK count = 0")))
        << lastMessage().text.toStdString();
    at<vxsim::Instrument>(5, [&](vxsim::Instrument &i) {
        EXPECT_EQ(i.uploadLoader().image().acceptedText(), image);
    });
}

TEST_F(UpdaterUpload, AFailedUnlockSendsNoUploadCommand)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 64)));
    auto device = std::make_unique<vxsim::Instrument>();
    device->config.unlockCode = "9999";
    ports->serve(5, std::move(device));
    begin();
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    w.optRun_Click();
    EXPECT_EQ(lastMessage().text, LoadResString(1171) + QStringLiteral(": ") + LoadResString(1211));
    EXPECT_EQ(lastMessage().title, LoadResString(1302));
    EXPECT_TRUE(statusEndsWith(w, 1397));
    at<vxsim::Instrument>(5, [](vxsim::Instrument &i) { EXPECT_FALSE(i.inUploadMode()); });
}

// Abort during the transfer: the port closed at the next wait, "FirmConf",
// nothing more sent.
TEST_F(UpdaterUpload, AbortDuringTheTransferEndsItAtTheNextWait)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 640)));
    // The host waits for the third line's ACK: the click lands inside the transfer.
    auto loader = std::make_unique<Vx300BootLoader>();
    loader->faults.lateAckLine = 3;
    poweredVx300(1, std::move(loader));
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    std::size_t linesAtAbort = 0;
    during(
        [this] {
            return at<Vx300BootLoader>(
                       1, [](Vx300BootLoader &b) { return b.image().accepted.size(); }) >= 3;
        },
        [&] {
            linesAtAbort =
                at<Vx300BootLoader>(1, [](Vx300BootLoader &b) { return b.image().lines.size(); });
            w.VFUAbort->click();
        });
    w.BeginVX300();
    EXPECT_TRUE(statusEndsWith(w, 1397)) << "\"FirmConf\"";
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    // At most the line in flight when Abort was clicked follows it.
    at<Vx300BootLoader>(1, [linesAtAbort](Vx300BootLoader &b) {
        EXPECT_GE(b.image().lines.size(), 3u);
        EXPECT_LE(b.image().lines.size(), linesAtAbort + 1);
    });
}

// The time of the first byte `b` in a record, or -1.
std::int64_t firstMs(const std::vector<vxsim::ReceivedByte> &record, std::uint8_t b)
{
    for (const vxsim::ReceivedByte &r : record)
        if (r.byte == b)
            return r.ms;
    return -1;
}

// An Abort pressed during a busy wait (the 2 s probe of the search, the 5 s
// after the prompt, the 7 s after the report) acts only once the wait has
// run out. Each case presses it inside the wait and notes when the click
// was taken.
TEST_F(UpdaterUpload, AbortDuringABusyWaitIsSeenAfterIt)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 96)));
    std::int64_t waitFrom = -1, clickedAt = -1;
    KRPUpdater *window = nullptr;
    // Presses Abort once intoMs have passed since start() (-1: not yet).
    const auto pressAbortDuring = [&](std::function<std::int64_t()> start, std::int64_t intoMs) {
        waitFrom = clickedAt = -1;
        during(
            [this, start, intoMs, &waitFrom] {
                waitFrom = start();
                return waitFrom >= 0 && clock.steadyMs() >= waitFrom + intoMs;
            },
            [&] {
                clickedAt = clock.steadyMs();
                window->VFUAbort->click();
            });
    };
    const auto run = [&](int answers) {
        window = &pick("fw.s");
        for (int i = 0; i < answers; ++i)
            testsupport::answerButton(platform::dialogs::vbOK);
        window->BeginVX300();
        QCoreApplication::processEvents(); // a click still queued
        ASSERT_GE(clickedAt, 0) << "Abort was pressed";
    };
    const auto loaderRecord = [this](int port) {
        return at<Vx300BootLoader>(port, [](Vx300BootLoader &b) { return b.received(); });
    };

    {
        SCOPED_TRACE("the 2 s probe of a silent port");
        ports->silent(1);
        poweredVx300(3);
        pressAbortDuring(
            [this] {
                return at<vxsim::SilentTerminal>(
                    1, [](auto &t) { return t.received().empty() ? -1 : t.received().front().ms; });
            },
            500);
        run(1);
        EXPECT_GE(clickedAt - waitFrom, 2000);
        EXPECT_TRUE(statusEndsWith(*window, 1397)) << "\"FirmConf\"";
        EXPECT_EQ(at<vxsim::SilentTerminal>(1, [](auto &t) { return t.receivedText(); }),
                  "\x02\r\n")
            << "one probe";
        EXPECT_TRUE(loaderRecord(3).empty()) << "the search stopped before COM 3";
        nextCase();
    }
    {
        SCOPED_TRACE("the 5 s after the prompt");
        poweredVx300(1);
        // From the MCORE choice "1": the prompt follows 0.3 s later.
        pressAbortDuring([&] { return firstMs(loaderRecord(1), '1'); }, 1000);
        run(2);
        EXPECT_GE(clickedAt - waitFrom, 5000);
        EXPECT_TRUE(statusEndsWith(*window, 1397));
        EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
        at<Vx300BootLoader>(1, [](Vx300BootLoader &b) {
            EXPECT_LE(b.image().lines.size(), 1u) << "the line in flight";
        });
        nextCase();
    }
    {
        SCOPED_TRACE("the 7 s after the report");
        poweredVx300(1);
        // From the hang-up notice that follows the report.
        pressAbortDuring(
            [&] {
                const auto record = loaderRecord(1);
                const std::string got =
                    at<Vx300BootLoader>(1, [](Vx300BootLoader &b) { return b.receivedText(); });
                return got.size() > 9 && got.compare(got.size() - 9, 9, "MRS0000\r\n") == 0
                           ? record.back().ms
                           : -1;
            },
            500);
        run(3);
        EXPECT_GE(clickedAt - waitFrom, 7000);
        EXPECT_EQ(lastMessage().title, LoadResString(1390)) << "the result box came first";
        EXPECT_TRUE(lastMessage().text.endsWith(QStringLiteral("NAK count = 0")));
    }
}

// A running VX400 whose menu does not come after its upload command: the
// menu is read busily for 20 s (the upload time-out cannot tick meanwhile),
// then "NoGraph"; no menu choice goes out and no time-out box shows.
TEST_F(UpdaterUpload, RunningVx400WithoutItsMenuEndsAfterTheTwentySecondRead)
{
    put("vx400.s", text(fwfixture::sRecordImage(fwfixture::Model::Vx400, 64)));
    auto device = std::make_unique<vxsim::Instrument>();
    device->config.model = vxsim::Model::VX400;
    device->config.modelName = "VX400";
    device->uploadLoader().faults.silent = {BootStage::Menu};
    ports->serve(5, std::move(device));
    begin();
    std::int64_t commandAt = -1;
    during(
        [&] {
            if (commandAt < 0 &&
                at<vxsim::Instrument>(5, [](vxsim::Instrument &i) { return i.inUploadMode(); }))
                commandAt = clock.steadyMs();
            return false;
        },
        [] {});
    KRPUpdater &w = pick("vx400.s");
    w.optRun_Click();
    ASSERT_GE(commandAt, 0) << "the upload command was taken";
    EXPECT_GE(clock.steadyMs() - commandAt, 19900) << "the whole 20 s read";
    EXPECT_EQ(w.txtStatus->text(), LoadResString(1398)) << "\"NoGraph\"";
    for (const platform::dialogs::DialogRecord &m : testsupport::messages())
        EXPECT_NE(m.text, LoadResString(1079));
    at<vxsim::Instrument>(5, [](vxsim::Instrument &i) {
        EXPECT_EQ(i.uploadLoader().receivedText().find('1'), std::string::npos) << "no menu choice";
    });
}

// A late menu on the running VX400 road, Abort pressed 1 s into the 20 s
// read: the read and the 2 s pause after it run out first; the abort is
// seen at the first pumped wait, after one menu choice, and ends in "NoGraph".
TEST_F(UpdaterUpload, AbortDuringTheTwentySecondReadIsSeenAfterIt)
{
    put("vx400.s", text(fwfixture::sRecordImage(fwfixture::Model::Vx400, 64)));
    auto device = std::make_unique<vxsim::Instrument>();
    device->config.model = vxsim::Model::VX400;
    device->config.modelName = "VX400";
    device->uploadLoader().script.menuSeconds = 12;
    ports->serve(5, std::move(device));
    begin();
    KRPUpdater &w = pick("vx400.s");
    std::int64_t commandAt = -1, clickedAt = -1;
    during(
        [&] {
            if (commandAt < 0 &&
                at<vxsim::Instrument>(5, [](vxsim::Instrument &i) { return i.inUploadMode(); }))
                commandAt = clock.steadyMs();
            return commandAt >= 0 && clock.steadyMs() >= commandAt + 1000;
        },
        [&] {
            clickedAt = clock.steadyMs();
            w.VFUAbort->click();
        });
    testsupport::answerButton(platform::dialogs::vbOK); // point of no return
    w.optRun_Click();
    ASSERT_GE(clickedAt, 0);
    EXPECT_GE(clickedAt - commandAt, 12000 + 2000) << "the menu at 12 s, then the 2 s pause";
    EXPECT_EQ(w.txtStatus->text(), LoadResString(1398)) << "\"NoGraph\"";
    at<vxsim::Instrument>(5, [](vxsim::Instrument &i) {
        const std::string got = i.uploadLoader().receivedText();
        EXPECT_LE(std::count(got.begin(), got.end(), '1'), 1) << got;
        EXPECT_TRUE(i.uploadLoader().image().lines.empty());
    });
}

// Port faults end the update with their box: a configured port that does
// not open (error 1303 titled 1254) on the VX400 and the running road, and
// the line lost in the middle of a VX300 transfer (1302 titled 1387, then
// "FirmConf" with the port closed).
TEST_F(UpdaterUpload, PortFailuresEndTheUpdateWithTheirMessage)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 320)));
    put("vx400.s", text(fwfixture::sRecordImage(fwfixture::Model::Vx400, 64)));
    {
        SCOPED_TRACE("the configured port does not open");
        common::Settings_Cache.comPort = QStringLiteral("9"); // not mapped: no such device
        begin();
        KRPUpdater &w = pick("vx400.s");
        testsupport::answerButton(platform::dialogs::vbOK); // power on
        testsupport::answerButton(platform::dialogs::vbOK); // the port's error
        w.BeginVX400();
        EXPECT_EQ(lastMessage().text, LoadResString(1303));
        EXPECT_EQ(lastMessage().title, LoadResString(1254));
        testsupport::answerButton(platform::dialogs::vbOK);
        pick("fw.s").optRun_Click();
        EXPECT_EQ(lastMessage().text, LoadResString(1303));
        EXPECT_EQ(lastMessage().title, LoadResString(1254));
        nextCase();
        common::Settings_Cache.comPort = QStringLiteral("5");
    }
    {
        SCOPED_TRACE("the line drops after two lines");
        auto loader = std::make_unique<Vx300BootLoader>();
        loader->faults.dropAfterLines = 2;
        poweredVx300(1, std::move(loader));
        KRPUpdater &w = pick("fw.s");
        for (int i = 0; i < 3; ++i)
            testsupport::answerButton(platform::dialogs::vbOK);
        w.BeginVX300();
        EXPECT_EQ(lastMessage().text, LoadResString(1302));
        EXPECT_EQ(lastMessage().title, LoadResString(1387));
        EXPECT_TRUE(statusEndsWith(w, 1397)) << "\"FirmConf\"";
        EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    }
}

// A VX400 banner during the VX300 search: the incompatible-file box.
TEST_F(UpdaterUpload, AVx400BannerEndsTheVx300Search)
{
    put("fw.s", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 64)));
    auto loader = std::make_unique<Vx400BootLoader>();
    loader->script.bannerSeconds = 0.5;
    ports->serve(1, std::move(loader));
    begin();
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK); // incompatible file
    w.BeginVX300();
    EXPECT_EQ(lastMessage().text, QStringLiteral("You have selected an incompatible upload file."));
    EXPECT_EQ(lastMessage().title, QStringLiteral("Try again! Click ABORT"));
    EXPECT_TRUE(statusEndsWith(w, 1397));
}

// A screenshot halfway through a transfer: both frames hidden, the bar
// navy over the first half of the progress box, white after it.
TEST_F(UpdaterUpload, HalfwayThroughATransferTheBarCoversHalfTheBox)
{
    const std::string image = fwfixture::sRecordImage(fwfixture::Model::Mcore, 32 * 40);
    put("fw.s", text(image));
    // The host waits for the ACK of the halfway line, so the picture is taken there
    // however fast the simulator answers the lines before it.
    auto loader = std::make_unique<Vx300BootLoader>();
    loader->faults.lateAckLine = 22;
    poweredVx300(1, std::move(loader));
    KRPUpdater &w = pick("fw.s");
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    QImage window, box;
    bool framesHidden = false;
    during(
        [this] {
            return at<Vx300BootLoader>(
                       1, [](Vx300BootLoader &b) { return b.image().accepted.size(); }) >= 22;
        },
        [&] {
            window = w.grab().toImage();
            box = w.picProgress->grab().toImage();
            framesHidden = w.FrameFirmware->isHidden() && w.FrameComms->isHidden();
        });
    w.BeginVX300();
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(framesHidden);
    // Not blank: the bar shows in the window's own picture.
    const QPoint boxAt = w.picProgress->mapTo(&w, QPoint(box.width() / 10, box.height() / 4));
    EXPECT_EQ(QColor(window.pixel(boxAt)), QColor(0, 0, 128));
    EXPECT_NE(window.pixel(5, 5), window.pixel(boxAt));
    const int y = box.height() / 4;
    EXPECT_EQ(QColor(box.pixel(box.width() / 10, y)), QColor(0, 0, 128)) << "navy bar";
    EXPECT_EQ(QColor(box.pixel(box.width() * 9 / 10, y)), QColor(Qt::white));
    EXPECT_TRUE(window.save(QDir(QStringLiteral(CONFIG_SCREENSHOT_DIR))
                                .filePath(QStringLiteral("updater-transfer.png"))));
}

} // namespace
