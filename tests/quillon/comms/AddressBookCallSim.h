#pragma once
// The fixture of the address book's call tests: the simulated telephone
// modem (or radio modem) on a pseudo-terminal shared with the link window in
// virtual time, the modem settings, an address book row to call, and the
// recorded sound and pointer requests.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/comms/KRPTerm.h"
#include "quillon/comms/MousePosition.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"
#include "quillon/startup/ConfigDatabase.h"

#include "common/DownloadLog.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbColor.h"
#include "sim/HayesModem.h"
#include "sim/RadioModem.h"
#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "sim/Vx200Instrument.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace callsim {

namespace fx = vxfile::fixture;
using texts::LoadResString;

inline constexpr const char *Number = "5551234";

// A VX300 instrument with count complete events, unlocked by code.
inline std::unique_ptr<vxsim::Instrument> simInstrument(const std::string &code, int firstEvent = 1,
                                                        int count = 2)
{
    auto in = std::make_unique<vxsim::Instrument>();
    in->config.unlockCode = code;
    for (int n = firstEvent; n < firstEvent + count; ++n) {
        in->addEvent(vxsim::shortEvent(n));
    }
    return in;
}

inline void movePointerOver(QWidget &w)
{
    const QPointF at(4, 4);
    QMouseEvent e(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

inline void closeByUser(QWidget &w)
{
    QCloseEvent e;
    QApplication::sendEvent(&w, &e);
}

struct SoundRequest {
    std::int64_t ms;
    QString path; // empty: stop all
    bool loop;
};

class AddressBookCall : protected testsupport::WithProgramLink, public ::testing::Test {
public:
    // The telephone modem on the terminal, planned by plan.
    void start(const std::function<void(vxsim::HayesModem &)> &plan)
    {
        auto m = std::make_unique<vxsim::HayesModem>();
        plan(*m);
        startWith(std::move(m));
    }

    void startWith(std::unique_ptr<vxsim::Device> device)
    {
        settingstest::useCaseRoot(QStringLiteral("call-"));
        // The settings as a fresh program has them: an earlier case's folders are gone.
        common::Settings_Cache = common::SettingsCache{};
        QDir().mkpath(platform::fs::Paths::workFolder());
        dest = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Site1"));
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        QFile::remove(common::downloadLogPath());
        freshConfigDatabase();
        sim = testsupport::startOnLinkPort(std::move(device), QStringLiteral("Modem"));
        ASSERT_TRUE(sim);
        auto &c = common::Settings_Cache;
        c.comSpeed = QStringLiteral("9600");
        c.TDelay = QStringLiteral("30");
        c.VXType = QStringLiteral("VX300");
        c.RedialNum = QStringLiteral("3");
        c.RedialMin = QStringLiteral("5");
        c.Units = QStringLiteral("IN");
        c.DisplayTime = false;
        common::Abort_Flag = QStringLiteral("No");
        comms::Redial_Wait = false;
        sounds.clear();
        pointerMoves.clear();
        platform::sound::setRecorder([this](const QString &path, bool loop) {
            sounds.push_back({nowMs(), path, loop});
        });
        ui::Screen::setAbsoluteMoveRecorder(
            [this](int x, int y) { pointerMoves.emplace_back(x, y); });
        ASSERT_TRUE(Forms::KRPPresentVX300().moveListsTo(dest));
    }

    // An empty KRPCONFIG.mdb of the case's own: the book's lists read it.
    static void freshConfigDatabase()
    {
        QDir().mkpath(platform::fs::Paths::programFolder());
        QFile::remove(startup::configDatabasePath());
        QString error;
        ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();
    }

    // Nothing of an earlier case's call is left.
    void SetUp() override { ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase()); }

    void TearDown() override
    {
        statusLog = nullptr; // the test's own list is gone
        testsupport::endLinkCase(sim.get());
        platform::sound::setRecorder({});
        ui::Screen::setAbsoluteMoveRecorder({});
        serial::CommPort::setDeviceResolver({}); // a case's own mapping
    }

    // Between the cases of one test: every queued answer was taken, then a
    // fresh start.
    void nextCase()
    {
        EXPECT_EQ(testsupport::dialogs().pendingAnswers(), 0u);
        TearDown();
        testsupport::clearMessages();
    }

    static std::int64_t nowMs() { return platform::clock::current().steadyMs(); }

    // The VX300 download window that asked for the call.
    KRPPresentVX300Data &askingWindow()
    {
        KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
        w.Show();
        return w;
    }

    // The "DL" call to Number connected: the summary in the download window,
    // the alert ended by the pointer.
    KRPPresentVX300Data &connectedDownload()
    {
        KRPPresentVX300Data &w = askingWindow();
        KRPAddressBook &book = dialRow(QStringLiteral("DL"));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerText(QStringLiteral("6194"));
        sim->during([this] { return plays() >= 1; }, [&w] { movePointerOver(w); });
        book.Dial_Graph();
        return w;
    }
    static KRPPresentVX300Data &downloadWindow()
    {
        return *ui::formIfLoaded<KRPPresentVX300Data>();
    }

    // The address book for purpose, its dial row 1 current.
    KRPAddressBook &dialRow(const QString &purpose,
                            const QString &number = QString::fromLatin1(Number),
                            bool gateway = false)
    {
        KRPAddressBook &book = Forms::KRPAddressBook();
        book.DLorRCorFU->setText(purpose);
        book.setPassVar(QString());
        ui::FlexGrid &g = *book.KRPVXData;
        g.setCols(5);
        g.setRows(2);
        g.setTextMatrix(1, 1, gateway ? QStringLiteral("Y") : QStringLiteral("N"));
        g.setTextMatrix(1, 2, QStringLiteral("Acme Quarries"));
        g.setTextMatrix(1, 3, QStringLiteral("North Pit"));
        g.setTextMatrix(1, 4, number);
        g.setRow(1);
        comms::Selected_Phone = number;
        book.Network_Entry = gateway;
        book.Show();
        return book;
    }

    template <class F> auto modem(F &&f)
    {
        return sim->server->with<vxsim::HayesModem>(std::forward<F>(f));
    }
    std::string instrumentInput()
    {
        return modem(
            [](vxsim::HayesModem &m) { return m.device<vxsim::Instrument>(Number).rawInput(); });
    }
    int plays() const
    {
        int n = 0;
        for (const auto &s : sounds)
            n += !s.path.isEmpty();
        return n;
    }
    // Every status text the link window shows from now on.
    void watchStatus(QStringList &out)
    {
        statusLog = &out;
        sim->afterSettle = [this] {
            ui::VbTimer::advanceAll(50);
            if (auto *d = ui::formIfLoaded<KRPDialog>();
                d && d->vxmessages && statusLog &&
                (statusLog->isEmpty() || statusLog->last() != d->vxmessages->text()))
                statusLog->append(d->vxmessages->text());
        };
    }
    // The modem is on hook, and the hang-up that ended the line had cause.
    void expectOnHookAfter(vxsim::HangUpCause cause)
    {
        sim->settle();
        EXPECT_TRUE(modem([](vxsim::HayesModem &m) { return m.onHook(); }));
        const auto hangUps = modem([](vxsim::HayesModem &m) { return m.hangUps(); });
        auto up = std::find_if(hangUps.rbegin(), hangUps.rend(),
                               [](const auto &h) { return h.lineWasUp; });
        ASSERT_NE(up, hangUps.rend());
        EXPECT_EQ(int(up->cause), int(cause));
    }

    // code appears in no file under the root folder, no message and none
    // of the status texts.
    void expectCodeNowhere(const QString &code, const QStringList &statuses)
    {
        QDirIterator it(platform::fs::Paths::root(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) {
                EXPECT_FALSE(f.readAll().contains(code.toLatin1())) << it.filePath().toStdString();
            }
        }
        for (const auto &m : testsupport::messages()) {
            EXPECT_FALSE(m.text.contains(code) || m.title.contains(code)) << m.text.toStdString();
            EXPECT_FALSE(m.answer.contains(code) && !m.masked) << m.text.toStdString();
        }
        for (const QString &s : statuses)
            EXPECT_FALSE(s.contains(code)) << s.toStdString();
    }

    std::unique_ptr<vxsim::SimSession> sim;
    QString dest;
    std::vector<SoundRequest> sounds;
    std::vector<QPoint> pointerMoves;
    QStringList *statusLog = nullptr;
    int playsAtConnect = 0;
};

} // namespace callsim
