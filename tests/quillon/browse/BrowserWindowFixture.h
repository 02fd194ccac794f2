#pragma once
// The VX300 browser window on a folder of generated event files: a sandbox of its
// own per test, twips of 15 per pixel, the configuration the browser reads,
// and what a test needs to know of a fixture event to check what the window
// shows.

#include "quillon/browse/KRPPresentVX300.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "quillon/browse/CommandLine.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "tests/quillon/startup/StartupFixture.h"
#include "tests/support/QtTestSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>

namespace browsetest {

namespace fx = vxfile::fixture;

// The outer size the start-up gives the browser when no size is stored.
constexpr int DefaultWidthPx = 11900 / 15, DefaultHeightPx = 6800 / 15;

// A fixture event's values as the browser must show them, computed from the
// counts the builder put in, independently of the readers.
struct Shown {
    const fx::Event &e;
    double half() const { return std::ldexp(1.0, e.expected.bits) / 2; }
    double gain() const { return 4; } // the builder's gain byte 0: high gain
    double velocity(double counts, int sampleKind = 1000) const
    {
        return counts / half() * sampleKind / gain() / 100;
    }
    double ppv() const
    {
        return velocity(std::max({e.expected.peakR, e.expected.peakT, e.expected.peakV}));
    }
    double vectorSum() const { return velocity(std::sqrt(double(e.expected.vectorSumSquared))); }
    double airPsi() const { return e.expected.peakA * 0.00003625; }
    // The level in dB as the reader keeps it: whole decibels.
    double airDb() const
    {
        return std::round(20 * std::log10(airPsi() * common::MbarPerPsi / 2e-7));
    }
};

inline fx::WaveformSpec waveform(std::uint16_t number, fx::Stamp when,
                                 fx::Model model = fx::Model::VX300)
{
    fx::WaveformSpec s;
    s.model = model;
    s.eventNumber = number;
    s.eventTime = when;
    if (model == fx::Model::VX400)
        s.serial = "VX4-20417";
    return s;
}

class BrowserTest : protected testsupport::WithProgramLink, public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        ui::setTwipsPerPixelForTests(15, 15);
        // No event read yet and no VX200 event in memory, as in a fresh
        // program: the VX200 browser reads its folder when shown.
        common::Event_File.clear();
        common::clearVx200Exchange();
        auto &c = common::Settings_Cache;
        c.VXType = QStringLiteral("VX300");
        c.Units = QStringLiteral("IN");
        c.Graphs = QStringLiteral("NNN");
        c.Print_VS = QStringLiteral("Y");
        QDir().mkpath(platform::fs::Paths::workFolder());
        folder = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Events"));
        QDir().mkpath(folder);
    }
    void TearDown() override { ui::setTwipsPerPixelForTests(0, 0); }

    // Writes an event into the folder and keeps it for the checks.
    const fx::Event &put(const QString &name, fx::Event event, fx::Kind kind = fx::Kind::Vxz)
    {
        fx::writeFile(path(name).toStdString(), fx::encode(event, kind));
        events.push_back(std::move(event));
        return events.back();
    }
    void putBytes(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString path(const QString &name) const { return platform::fs::Paths::join(folder, name); }

    // The browser as the start-up shows it, on the folder, at a size in pixels.
    KRPPresentVX300 &open(int widthPx = 1200, int heightPx = 800)
    {
        common::Settings_Cache.Folder = folder;
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        w.Move(0, 0, ui::toTwipsX(widthPx), ui::toTwipsY(heightPx));
        w.Show();
        return w;
    }

    // Clicks a cell of the event grid as the user does, scrolled into view first.
    static bool click(KRPPresentVX300 &w, int row, int col, Qt::MouseButton button = Qt::LeftButton,
                      bool dbl = false)
    {
        ui::FlexGrid &grid = *w.KRPDataDetail;
        const int dataRow = std::max(row - grid.FixedRows(), 0),
                  dataCol = std::max(col - grid.FixedCols(), 0);
        if (dataRow < grid.rowCount() && dataCol < grid.columnCount())
            grid.scrollTo(grid.model()->index(dataRow, dataCol));
        return testsupport::clickCell(grid, row, col, button, dbl);
    }

    // The texts of one grid row, columns 0 to 10.
    static QStringList row(const KRPPresentVX300 &w, int r)
    {
        QStringList texts;
        for (int c = 0; c < 11; ++c)
            texts << w.KRPDataDetail->TextMatrix(r, c);
        return texts;
    }
    static QStringList column(const KRPPresentVX300 &w, int c)
    {
        QStringList texts;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            texts << w.KRPDataDetail->TextMatrix(r, c);
        return texts;
    }

    QString folder;
    std::deque<fx::Event> events;
};

// The browser with no command line.
class BrowserWithoutCommandLine : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        browse::setCommandLineForTests(QString());
        common::Settings_Cache.FreqPlot =
            QStringLiteral("USBM RI 8507"); // the standard the charts draw
    }
    void TearDown() override
    {
        browse::setCommandLineForTests(std::nullopt);
        BrowserTest::TearDown();
    }
};

} // namespace browsetest
