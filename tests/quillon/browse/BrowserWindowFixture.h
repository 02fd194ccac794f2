#pragma once
// The browser window in a sandbox of its own: English texts, a VX300
// configuration, no command line, twips per pixel 15, and folders of
// generated event files.

#include "quillon/browse/KRPPresentVX300.h"

#include "common/Misc.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Twips.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/quillon/startup/StartupFixture.h"

#include <QDir>

#include <initializer_list>

namespace browsetest {

namespace fx = vxfile::fixture;

// A waveform event file of the given number in folder.
inline void writeWaveform(const QString& folder, const QString& name, int eventNumber)
{
    fx::WaveformSpec spec;
    spec.eventNumber = std::uint16_t(eventNumber);
    spec.recordSeconds = 1;
    const fx::Bytes bytes = fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz);
    ASSERT_TRUE(fx::writeFile(platform::fs::Paths::join(folder, name).toStdString(), bytes));
}

class BrowserTest : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        ui::setTwipsPerPixelForTests(15, 15);
        common::Settings_Cache.VXType = QStringLiteral("VX300");
        common::Settings_Cache.Units = QStringLiteral("IN");
        common::setCommandLineForTests(QString());
        QDir().mkpath(platform::fs::Paths::workFolder());
    }
    void TearDown() override
    {
        common::setCommandLineForTests(std::nullopt);
        ui::setTwipsPerPixelForTests(0, 0);
    }

    // A folder under the sandbox's root holding waveform events of these names
    // (numbered 1, 2, ... in that order).
    static QString eventFolder(const QString& relative, std::initializer_list<const char*> names)
    {
        const QString folder = platform::fs::Paths::fromWindows(relative);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        int n = 0;
        for (const char* name : names)
            writeWaveform(folder, QString::fromLatin1(name), ++n);
        return QDir::cleanPath(folder);
    }
};

} // namespace browsetest
