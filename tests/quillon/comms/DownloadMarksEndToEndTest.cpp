// The marks the VX300 download window's runs leave, against the instrument
// simulator on a real pseudo-terminal, in virtual time: an event stored
// loses its mark at once, whatever ends the run, so the next "Selected"
// asks for exactly the events still to fetch.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"

#include "common/DownloadLog.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/VbColor.h"
#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/vexal.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace fx = vxfile::fixture;
using platform::fs::Paths;

class DownloadMarksE2E : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase());
        settingstest::useCaseRoot(QStringLiteral("marks-"));
        QDir(Paths::root()).removeRecursively();
        QDir().mkpath(Paths::workFolder());
        dest = Paths::join(Paths::root(), QStringLiteral("Site1"));
        QDir().mkpath(dest);
        sim = std::make_unique<vxsim::SimSession>();
        sim->server->with([&](vxsim::Instrument &in) {
            in.config.model = vxsim::Model::VX300;
            in.config.form = vxsim::Form::Binary;
            for (int n = 1; n <= 3; ++n) {
                events.push_back(vxsim::shortEvent(n));
                in.addEvent(events.back());
            }
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim);
        ASSERT_TRUE(sim->start());
        testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
        auto &c = common::Settings_Cache;
        c.comSpeed = QStringLiteral("9600");
        c.TDelay = QStringLiteral("5");
        c.Units = QStringLiteral("IN");
        ASSERT_TRUE(Forms::KRPPresentVX300().moveListsTo(dest));
        common::Abort_Flag = QStringLiteral("No");
    }

    void TearDown() override { testsupport::endLinkCase(sim.get()); }

    // Opens the download window as the browser's contact command does.
    KRPPresentVX300Data &connect()
    {
        testsupport::answerButton(
            platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
        KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
        ui::setBackColor(w.text5, 65535);
        w.Form_Activate();
        return w;
    }

    int eventRequests()
    {
        return sim->server->with([](vxsim::Instrument &in) {
            int n = 0;
            for (const auto &r : in.requests())
                n += r.mnemonic == "DEM";
            return n;
        });
    }
    static QStringList marks(const KRPPresentVX300Data &w)
    {
        QStringList m;
        for (int r = 1; r < w.KRPDataDetail->Rows(); ++r)
            m << w.KRPDataDetail->TextMatrix(r, 0);
        return m;
    }
    QStringList files() const { return QDir(dest).entryList(QDir::Files, QDir::Name); }
    static QStringList logLines()
    {
        QFile f(common::downloadLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void expectSameEvent(const QString &file, std::size_t n)
    {
        const QString flat = Paths::join(Paths::workFolder(), QStringLiteral("check.tmp"));
        ASSERT_EQ(vexal_ReadVexalCreateTmp(QFile::encodeName(Paths::join(dest, file)).constData(),
                                           QFile::encodeName(flat).constData()),
                  0)
            << file.toStdString();
        EXPECT_EQ(fx::readFile(flat.toStdString()), fx::flatFile(events[n])) << file.toStdString();
    }

    std::unique_ptr<vxsim::SimSession> sim;
    std::vector<fx::Event> events;
    QString dest;
};

// All, then Abort while event 2 comes: event 1 is stored and unmarked, the
// events left out keep their marks; "Selected" then fetches exactly those,
// and no event is stored twice.
TEST_F(DownloadMarksE2E, AbortLeavesOnlyTheEventsNotStoredMarked)
{
    KRPPresentVX300Data &w = connect();
    ASSERT_EQ(ui::backColor(w.text5), 65280);
    // Event 2's reply comes late, so the click lands while the run waits for it.
    sim->addFault({.kind = vxsim::FaultKind::Delay, .mnemonic = "DEM", .seconds = 0.5, .after = 1});
    sim->during([this] { return eventRequests() == 2; },
                [] {
                    if (auto *d = ui::formIfLoaded<KRPDialog>())
                        d->Abort->click();
                });
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll->click();
    EXPECT_EQ(files(), QStringList{QStringLiteral("00001.VXZ")});
    const QStringList aborted = logLines();
    ASSERT_EQ(aborted.size(), 2);
    EXPECT_TRUE(common::isDownloadSuccess(aborted[0])) << aborted[0].toStdString();
    EXPECT_TRUE(aborted[1].contains(QStringLiteral("Abort"))) << aborted[1].toStdString();
    EXPECT_EQ(marks(w), (QStringList{"", "X", "X"}));

    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLSelected->click();
    EXPECT_EQ(eventRequests(), 4); // events 1 and 2, then 2 and 3
    ASSERT_EQ(files(), (QStringList{"00001.VXZ", "00002.VXZ", "00003.VXZ"}));
    for (std::size_t n = 0; n < 3; ++n)
        expectSameEvent(files()[qsizetype(n)], n);
    EXPECT_EQ(marks(w), QStringList(3, QString()));
}

} // namespace
