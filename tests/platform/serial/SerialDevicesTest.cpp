// The default mapping of port numbers onto the devices of a device folder:
// a fake folder with USB adapters, their by-id links and on-board ports.

#include "platform/serial/SerialDevices.h"
#include "PtyPair.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using serial::CommPort;

// Each test fills a temporary folder with empty files and symlinks, points CommPort's device root
// at it and checks which path a port number leads to. The listing is checked on its own first,
// then through the port numbers that follow its order. The root is set for CommPort as a whole,
// not for one port, so TearDown puts /dev back for the tests that run afterwards.
class SerialDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("serial/by-id")));
        CommPort::setDeviceRoot(root.path());
    }
    void TearDown() override { CommPort::setDeviceRoot(QStringLiteral("/dev")); }

    QString dev(const QString &name) const { return root.filePath(name); }
    void device(const QString &name) const
    {
        QFile f(dev(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The target is stored as given, so a relative one is resolved from the link's own folder:
    // ../../ttyUSB0 in serial/by-id leads to ttyUSB0 in the root.
    void link(const QString &name, const QString &target) const
    {
        ASSERT_TRUE(QFile::link(target, dev(name)));
    }

    QTemporaryDir root;
};

TEST_F(SerialDevices, ByIdNamesComeFirstThenUsbAcmAndOnBoardPortsInNumberOrder)
{
    // ttyS10 tells number order from text order, which would put it before ttyS2; the last three
    // names must not be listed.
    for (const char *name : {"ttyS0", "ttyS1", "ttyS10", "ttyS2", "ttyUSB0", "ttyUSB1", "ttyACM0",
                             "ttySx", "tty0", "console"})
        device(QString::fromLatin1(name));
    // Relative links, as udev makes them; the second adapter sorts first.
    link(QStringLiteral("serial/by-id/usb-Maker_B-if00-port0"), QStringLiteral("../../ttyUSB0"));
    link(QStringLiteral("serial/by-id/usb-Maker_A-if00-port0"), QStringLiteral("../../ttyUSB1"));
    // No ttyUSB7 exists, so this dangling link must stay out of the list.
    link(QStringLiteral("serial/by-id/usb-Unplugged-if00"), QStringLiteral("../../ttyUSB7"));

    // ttyUSB0 and ttyUSB1 don't appear under their own names, because a by-id link already stands
    // for each.
    const QStringList expected{dev("serial/by-id/usb-Maker_A-if00-port0"),
                               dev("serial/by-id/usb-Maker_B-if00-port0"),
                               dev("ttyACM0"),
                               dev("ttyS0"),
                               dev("ttyS1"),
                               dev("ttyS2"),
                               dev("ttyS10")};
    EXPECT_EQ(serial::listSerialDevices(root.path()), expected);

    // Port n is entry n - 1, so with seven entries both 0 and 8 give an empty path.
    for (int n = 1; n <= expected.size(); ++n)
        EXPECT_EQ(CommPort::defaultDevicePath(n), expected[n - 1]) << n;
    EXPECT_EQ(CommPort::defaultDevicePath(0), QString());
    EXPECT_EQ(CommPort::defaultDevicePath(int(expected.size()) + 1), QString());
}

TEST_F(SerialDevices, AFolderWithoutSerialDevicesMapsNoPort)
{
    QDir(root.path()).removeRecursively();
    EXPECT_TRUE(serial::listSerialDevices(root.path()).isEmpty());
    CommPort port;
    EXPECT_FALSE(port.setPortOpen(true));
    EXPECT_EQ(port.lastError(), serial::comPortInvalid);
}

TEST_F(SerialDevices, TheSettingOverridesTheMappingAndAMappedDeviceOpens)
{
    serialtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // Without a by-id link the adapter is listed under its own name, as port 1, and ttyS0 would be
    // port 2 but for the setting.
    link(QStringLiteral("ttyUSB0"), pty.slave());
    device(QStringLiteral("ttyS0"));
    ASSERT_TRUE(platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                                QStringLiteral("COM2"),
                                                QStringLiteral("/dev/ttyXYZ9")));
    EXPECT_EQ(CommPort::devicePathFor(1), dev("ttyUSB0"));
    EXPECT_EQ(CommPort::devicePathFor(2), QStringLiteral("/dev/ttyXYZ9"));

    CommPort port;
    ASSERT_TRUE(port.setCommPort(1));
    EXPECT_TRUE(port.setPortOpen(true)) << port.lastErrorText().toStdString();
    EXPECT_EQ(port.devicePath(), dev("ttyUSB0"));
    // TearDown restores only the device root, so the stored entry is removed here.
    platform::settings::DeleteSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                      QStringLiteral("COM2"));
}

} // namespace
