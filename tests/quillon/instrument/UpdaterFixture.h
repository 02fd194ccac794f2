#pragma once
// The set-up the firmware updater's window tests share: the program's
// sandbox (startuptest::StartupTest), a firmware folder under its root
// stored as the updater's "Folder", generated images written into it, and
// the window opened with a file of its list clicked.

#include "tests/quillon/startup/StartupFixture.h"

#include "quillon/instrument/KRPUpdater.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <string>
#include <vector>

namespace updatertest {

class UpdaterTest : protected testsupport::WithProgramLink, public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        folder_ =
            platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Firmware"));
        QDir().mkpath(folder_);
        platform::settings::SaveSetting(QStringLiteral("VFU"), QStringLiteral("Startup"),
                                        QStringLiteral("Folder"), folder_);
    }

    // Writes a file into the firmware folder.
    void put(const char *name, const QByteArray &bytes)
    {
        QFile f(platform::fs::Paths::join(folder_, QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    KRPUpdater &open()
    {
        KRPUpdater &w = Forms::KRPUpdater();
        w.Show();
        return w;
    }
    // Clicks a file of the list by its name.
    void click(KRPUpdater &w, const char *name)
    {
        w.lstfiles->setPath(folder_);
        const auto items = w.lstfiles->findItems(QLatin1String(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        w.lstfiles->setCurrentItem(items.front());
        w.lstfiles_Click();
    }
    // Opens the window and clicks the file.
    KRPUpdater &pick(const char *name)
    {
        KRPUpdater &w = open();
        click(w, name);
        return w;
    }

    QString folder_;
};

inline QByteArray text(const std::string &s)
{
    return QByteArray::fromStdString(s);
}
inline QByteArray bytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

} // namespace updatertest
