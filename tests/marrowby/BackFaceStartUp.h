#pragma once
// The service's window started in the case's sandbox with its settings, files and
// databases, and its countdown in virtual time: the program clock and the window
// timers move together. The sweep is counted, not run.
#include "marrowby/Countdown.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/ui/BackFace.h"

#include "chart/StandardsDb.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/VbTimer.h"

#include <QDir>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

class BackFaceStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        using platform::fs::Paths;
        ASSERT_TRUE(QDir().mkpath(Paths::programFolder()));
        writeConfig();
        ASSERT_TRUE(chart::ensureStandardsDb()); // as Quillon's first start leaves it
    }
    void TearDown() override { ui::Forms::unloadAll(); }

    static void writeConfig()
    {
        platform::db::Database db;
        ASSERT_TRUE(db.open(
            platform::fs::Paths::join(platform::fs::Paths::programFolder(), "KRPCONFIG.mdb")));
        ASSERT_TRUE(
            db.execute("CREATE TABLE Configuration (comType TEXT, Units TEXT, Graphs TEXT)"));
        ASSERT_TRUE(db.execute("INSERT INTO Configuration VALUES ('Serial', 'MM', 'NSN')"));
    }
    static void storePeriod(const char *hours, const char *minutes)
    {
        marrowby::saveStartupSetting(marrowby::HoursIntervalKey, hours);
        marrowby::saveStartupSetting(marrowby::MinutesIntervalKey, minutes);
    }

    // Loads the window (its start-up) with the sweep counted, not run.
    BackFace &started()
    {
        BackFace &w = Forms::BackFace();
        w.sweep = [this](marrowby::ServiceView &) {
            ++sweeps;
            sweptAt.push_back(clock.now());
        };
        QObject::connect(w.Timer1, &ui::VbTimer::timer, &w,
                         [this, &w] { captions << w.cmdRunServe->text(); });
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Lets ms pass: the clock moves on to each tick in turn, so each tick reads its own time.
    void pass(qint64 ms)
    {
        while (ms > 0) {
            const BackFace *w = ui::formIfLoaded<BackFace>();
            const int next = w && w->Timer1 ? w->Timer1->remainingMs() : -1;
            const qint64 step = next < 0 || next > ms ? ms : std::max(next, 1);
            clock.advanceMs(step);
            ui::VbTimer::advanceAll(int(step));
            ms -= step;
        }
    }
    void passMinutes(int minutes) { pass(60000LL * minutes); }

    platform::clock::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(9, 0, 20))};
    platform::clock::ScopedClock scoped{clock};
    int sweeps = 0;
    std::vector<QDateTime> sweptAt;
    QStringList captions;
};
