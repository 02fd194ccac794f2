// The built program starts: with its settings naming a simulated device,
// the start-up scan opens and closes that device and the program is still
// running afterwards, until a signal ends it. Asked to by the environment
// (for the start's benchmark), it ends by itself at its first paint.

#include "portwick/TerminalLogic.h"

#include "platform/settings/Settings.h"
#include "sim/IpConsole.h"
#include "sim/PtyServer.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

TEST(PortwickProgram, StartsScansTheDeviceAndKeepsRunning)
{
    vxsim::PtyServer server(nullptr, 0, std::make_unique<vxsim::IpConsole>());
    ASSERT_TRUE(server.start());
    const QString app = QString::fromLatin1(portwick::SettingsApp);
    ASSERT_TRUE(platform::settings::SaveSetting(app, QStringLiteral("Ports"),
                                                QStringLiteral("COM4"),
                                                QString::fromStdString(server.slavePath())));
    ASSERT_TRUE(platform::settings::SaveSetting(app, QString::fromLatin1(portwick::SettingsSection),
                                                QString::fromLatin1(portwick::CommPortKey),
                                                QStringLiteral("4")));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(PORTWICK_PROGRAM),
                  {}); // the environment names the offscreen platform
    ASSERT_TRUE(program.waitForStarted(10000));

    // DTR up, then down: the scan opened the device and closed it again.
    const auto scanned = [&server] {
        return server.with<vxsim::IpConsole>([](vxsim::IpConsole &c) {
            const auto &h = c.hostLineChanges();
            return h.size() >= 2 && h[0].dtr && !h[1].dtr;
        });
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!scanned() && program.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(scanned()) << "the scan did not reach the device";
    program.waitForFinished(500); // a program that fails after its scan ends meanwhile
    EXPECT_EQ(program.state(), QProcess::Running)
        << "the program ended by itself, exit " << program.exitCode();

    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    server.stop();
}

TEST(PortwickProgram, EndsAtItsFirstPaintWhenTheEnvironmentAsks)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLON_END_AT_FIRST_PAINT"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PORTWICK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "the program did not end at its first paint";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
