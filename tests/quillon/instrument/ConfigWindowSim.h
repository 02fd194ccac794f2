#pragma once
// Test fixture: the configuration window against the simulated VX300 or
// VX400 on a real pseudo-terminal, in virtual time. start() sets the
// instrument up, open() opens the window as the settings window's button
// does (the read runs in its activation); faults, the requests the
// instrument saw and the messages shown are at hand. Each case leaves no
// link behind (window, port, terminal or port mapping): a terminal name
// another program still mapped once its simulator stopped may be this
// case's next, and that program opening it keeps the window from its port.

#include "quillon/instrument/KRPQNConfig.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/VbColor.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace configsim {

using platform::fs::Paths;
using vxsim::FaultKind;

// The instrument with a carrier line the test raises and drops.
class LinedInstrument : public vxsim::Instrument {
public:
    std::atomic<bool> carrier{true};
    std::optional<vxsim::DeviceLines> lines(std::int64_t) override
    {
        return vxsim::DeviceLines{carrier.load(), true, true, false};
    }
};

class ConfigWindowSim : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase()); }

    void start(vxsim::Model model = vxsim::Model::VX300, vxsim::Form form = vxsim::Form::Binary,
               std::function<void(vxsim::Instrument &)> setUp = {}, bool lined = false)
    {
        closeUnasked();
        testsupport::clearMessages();
        settingstest::useCaseRoot(QStringLiteral("cfg-"));
        QDir(Paths::root()).removeRecursively();
        QDir().mkpath(Paths::workFolder());
        QDir().mkpath(Paths::programFolder());
        auto device =
            lined ? std::make_unique<LinedInstrument>() : std::make_unique<vxsim::Instrument>();
        lines = lined ? static_cast<LinedInstrument *>(device.get()) : nullptr;
        sim = std::make_unique<vxsim::SimSession>(std::move(device));
        server = sim->server.get();
        server->with([&](vxsim::Instrument &in) {
            in.config.model = model;
            in.config.form = form;
            in.config.modelName = model == vxsim::Model::VX400 ? "VX400" : "VX300";
            if (setUp)
                setUp(in);
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim);
        ASSERT_TRUE(sim->start());
        testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
        common::Settings_Cache.TDelay = QStringLiteral("5");
        common::Settings_Cache.Units = QStringLiteral("IN");
        common::Abort_Flag = QStringLiteral("No");
    }

    // The cases close the window as without a link, so its unload asks
    // nothing (ConfigMonitorEndToEndTest asks).
    static void closeUnasked()
    {
        if (auto *w = ui::formIfLoaded<KRPQNConfig>())
            ui::setBackColor(w->text5, ui::vbWhite);
    }

    void TearDown() override
    {
        closeUnasked();
        testsupport::endLinkCase(sim.get());
        texts::setTableLanguage(texts::Language::English);
    }

    // Opens the window as the settings window's button does: yellow, shown,
    // the cable message answered; the read runs in the activation.
    KRPQNConfig &open()
    {
        KRPQNConfig &w = Forms::KRPQNConfig();
        ui::setBackColor(w.text5, ui::vbYellow);
        testsupport::answerButton(
            platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
        w.Show();
        expectThePortOpened();
        return w;
    }

    // The window found the simulator's terminal free: else another program
    // holds it, and the case's checks of the read would not tell why.
    void expectThePortOpened()
    {
        for (const auto &m : testsupport::messages())
            if (m.text == texts::LoadResString(1303))
                ADD_FAILURE() << "the link window could not open the simulator's terminal "
                              << sim->devicePath().toStdString() << " (another program holds it?)";
    }

    void fault(FaultKind kind, const std::string &mnemonic, int times, std::size_t at = 0,
               std::size_t count = 1, double seconds = 0)
    {
        sim->addFault({.kind = kind,
                       .mnemonic = mnemonic,
                       .times = times,
                       .seconds = seconds,
                       .at = at,
                       .count = count});
    }

    int requestsOf(const std::string &mnemonic)
    {
        return server->with([&](vxsim::Instrument &in) {
            int n = 0;
            for (const auto &r : in.requests())
                n += r.mnemonic == mnemonic;
            return n;
        });
    }
    std::string raw()
    {
        return server->with([](vxsim::Instrument &in) { return in.rawInput(); });
    }

    std::vector<QString> messageTexts()
    {
        std::vector<QString> out;
        for (const auto &m : testsupport::messages())
            out.push_back(m.text);
        return out;
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer *server = nullptr;
    LinedInstrument *lines = nullptr;
};

} // namespace configsim
