#pragma once
// What the tests of the listing's text blocks and the summary report share:
// a sandboxed program with VX300 settings in inches (the air graph and the
// vector sum on), numbers shown in the C locale, and a folder "Events" under
// the root for the generated event files.

#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/vb/ShownNumber.h"

#include "tests/quillon/startup/StartupFixture.h"

#include <QDir>
#include <QLocale>

namespace reporttest {

class EventFolderTest : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        vb::setShownNumberLocale(QLocale::c());
        auto &c = common::Settings_Cache;
        c.VXType = QStringLiteral("VX300");
        c.Units = QStringLiteral("IN");
        c.Graphs = QStringLiteral("NSN");
        c.Print_VS = QStringLiteral("Y");
        folder = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Events"));
        QDir().mkpath(folder);
        QDir().mkpath(platform::fs::Paths::workFolder());
    }
    void TearDown() override { vb::resetShownNumberLocale(); }

    QString folder;
};

} // namespace reporttest
