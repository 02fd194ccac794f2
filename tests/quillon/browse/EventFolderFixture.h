// Events of the fixture builder written into a folder and read into memory
// the way the browser reads them, for the grid and panel tests without a
// window (the window's own fixture: BrowserWindowFixture.h).
#pragma once

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/settings/Settings.h"
#include "platform/vb/ShownNumber.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

namespace browsetest {

namespace fx = vxfile::fixture;

// The events of the tests: the default fixture events with their own numbers.
inline fx::Event waveformEvent()
{
    fx::WaveformSpec s;
    s.eventNumber = 12;
    return fx::makeWaveform(s);
}
inline fx::Event vx400Event()
{
    fx::WaveformSpec s;
    s.model = fx::Model::VX400;
    s.serial = "VX4-2001";
    s.eventNumber = 13;
    return fx::makeWaveform(s);
}
inline fx::Event barEvent()
{
    fx::BarSpec s;
    s.eventNumber = 14;
    return fx::makeBarGraph(s);
}
inline fx::Event pulseEvent()
{
    fx::WaveformSpec s;
    s.eventType = 0x0D;
    s.eventNumber = 15;
    return fx::makeWaveform(s);
}

class EventFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // each test its own work folder for the reader's flat file
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
        QDir().mkpath(dir.path() + QStringLiteral("/QUILLON.TMP"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        settings(QStringLiteral("IN"), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
    }
    void TearDown() override
    {
        vb::resetShownNumberLocale();
        QLocale::setDefault(QLocale::system());
    }
    static void settings(const QString &units, const QString &graphs, const QString &printVs,
                         const char *psimb)
    {
        common::Settings_Cache.Units = units;
        common::Settings_Cache.Graphs = graphs;
        common::Settings_Cache.Print_VS = printVs;
        platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                        QStringLiteral("psimb"), QString::fromLatin1(psimb));
    }
    QString write(const QString &name, const fx::Event &event, fx::Kind kind)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(fx::writeFile(path.toStdString(), fx::encode(event, kind)));
        return path;
    }
    // Reads a file into memory as the listing does (summary only) or as the
    // row display does.
    static int read(const QString &path, bool summaryOnly)
    {
        common::Current_File = path;
        common::Summary_Only = summaryOnly ? QStringLiteral("Yes") : QStringLiteral("No");
        const int result = common::Read_VX300_Event();
        common::Summary_Only = QStringLiteral("No");
        return result;
    }
    QTemporaryDir dir;
};

} // namespace browsetest
