// The simulator's events, read back by the event reader, make a regression
// that succeeds, and its bar-graph events end after they start.

#include "chart/Regression.h"
#include "sim/SimEvents.h"

#include "common/EventRecord.h"
#include "common/ReadStatus.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/vb/Convert.h"
#include "vxfile/fixture/Fixture.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fx = vxfile::fixture;

// Feeds simulated events through the event reader and checks the values that come out. This helper
// encodes one simulated event as a VXZ file in the test's temporary folder, points the reader's
// global settings at it and runs the read, where 0 means success. The results arrive in the shared
// globals Event_Header, Event_Details and Event_Peaks, so a caller has to use or copy them before
// it reads the next event. The tests set the work folder and Settings_Cache before their first
// read, because the helper does not.
void readSeriesEvent(const QTemporaryDir &dir, int n, fx::Model model = fx::Model::VX300)
{
    // The number is padded to five digits, so event 3 becomes 00003.VXZ. The model is not part of
    // the name.
    const QString file = dir.filePath(QStringLiteral("%1.VXZ").arg(n, 5, 10, QLatin1Char('0')));
    fx::writeFile(file.toStdString(), fx::encode(vxsim::seriesEvent(model, n), fx::Kind::Vxz));
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    ASSERT_EQ(common::Read_VX300_Event(), 0) << n;
}

TEST(SimulatedSeries, TheBlastsMakeARegressionAndTheBarGraphsEndAfterTheyStart)
{
    QTemporaryDir dir;
    qputenv("QUILLON_ROOT", dir.path().toLocal8Bit()); // the reader's work folder
    QDir().mkpath(dir.path() + QStringLiteral("/QUILLON.TMP"));
    common::Settings_Cache.Units = QStringLiteral("IN");
    common::Settings_Cache.Graphs = QStringLiteral("NNN");
    std::vector<double> W, D, V;
    std::set<QString> frequencies;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        readSeriesEvent(dir, n);
        const auto &h = common::Event_Header;
        // Every third event is a bar graph: 3, 6 and 9 are checked for their times here, and 1, 2,
        // 4, 5, 7 and 8 go on as blasts into the regression.
        if (n % 3 == 0) {
            ASSERT_EQ(h.Event_Type, QStringLiteral("0B"));
            // Text that does not fit the pattern gives an invalid QDateTime, which the assertion
            // on both times catches before the difference is taken.
            const auto at = [](const QString &d, const QString &t) {
                return QDateTime::fromString(d + QLatin1Char(' ') + t,
                                             QStringLiteral("dd-MMM-yy HH:mm:ss"));
            };
            const QDateTime start = at(h.Event_Date, h.Event_Time),
                            end = at(h.End_Date, h.End_Time);
            ASSERT_TRUE(start.isValid() && end.isValid()) << h.End_Date.toStdString();
            EXPECT_EQ(start.secsTo(end), 17 * 5); // bars x interval
            continue;
        }
        ASSERT_EQ(h.Event_Type, QStringLiteral("0A"));
        W.push_back(vb::Val(common::Event_Details.Charge_Weight));
        D.push_back(vb::Val(common::Event_Details.Blast_Distance));
        V.push_back(common::Event_Peaks.Peak_Max);
        frequencies.insert(QString::number(common::Event_Peaks.Freq_V));
    }
    // A set drops duplicates, so the sizes agree only when all six peaks differ.
    EXPECT_EQ(std::set<double>(V.begin(), V.end()).size(), V.size()) << "every blast its own peak";
    EXPECT_GT(frequencies.size(), 3u);
    const chart::RegressionResult r = chart::fitRegression(W, D, V);
    ASSERT_TRUE(r.fit) << r.failedStep.toStdString();
    EXPECT_LT(r.fit->b, -1.0);
    EXPECT_LT(r.fit->r, -0.9);
}

// A simulated VX400 bar-graph event carries the counts of a 16-bit
// instrument, so it reads the same motion as the VX300 event made from the
// same series: peaks and air alike.
TEST(SimulatedSeries, TheVx400BarGraphReadsTheMotionItWasMadeWith)
{
    QTemporaryDir dir;
    qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
    QDir().mkpath(dir.path() + QStringLiteral("/QUILLON.TMP"));
    common::Settings_Cache.Units = QStringLiteral("IN");
    common::Settings_Cache.Graphs = QStringLiteral("NNN");
    readSeriesEvent(dir, 3, fx::Model::VX300);
    ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0B"));
    // This is a copy on purpose: the second read fills the same global, and a reference would
    // compare the VX400 event with itself. The later result can stay a reference because no read
    // follows it.
    const common::EventPeaks vx300 = common::Event_Peaks;
    readSeriesEvent(dir, 3, fx::Model::VX400);
    ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0B"));
    const common::EventPeaks &vx400 = common::Event_Peaks;
    // The tolerances below are a thousandth of the VX300 value, so this floor keeps two events
    // without motion from passing as equal.
    ASSERT_GT(vx300.Peak_Max, 0.5);
    EXPECT_NEAR(vx400.Peak_R, vx300.Peak_R, 1e-3 * vx300.Peak_R);
    EXPECT_NEAR(vx400.Peak_Max, vx300.Peak_Max, 1e-3 * vx300.Peak_Max);
    EXPECT_NEAR(vx400.Vector_Sum, vx300.Vector_Sum, 1e-3 * vx300.Vector_Sum);
    EXPECT_NEAR(vx400.Air_Peak, vx300.Air_Peak, 1e-3 * vx300.Air_Peak);
}

} // namespace
