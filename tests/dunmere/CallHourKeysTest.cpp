// The call record editor's "On Hour:" typed into with real keys on a real display
// under a window manager: a lone digit is the hour it names, shown with its leading
// zero and stored so when the editor closes, whether Tab or Enter ends it.
#include "dunmere/CallerSettings.h"
#include "dunmere/ui/DNMain.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"

#include "support/QtTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::fs::Paths;

class CallHourKeys : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::onWindowManager());
        QDir().mkpath(Paths::programFolder());
        ASSERT_TRUE(Paths::makeWorkFolder());
        serial::CommPort::setSettingsApplication(dunmere::SettingsApp);
        ASSERT_TRUE(noDevices.isValid());
        serial::CommPort::setDeviceRoot(noDevices.path());
        DNMain::setCallerSteps({[] { return true; }, [](bool) {}, [] {}, [] {}, [] {}});
    }
    void TearDown() override
    {
        ui::Forms::unloadAll();
        DNMain::setCallerSteps({});
        serial::CommPort::setDeviceRoot(QStringLiteral("/dev"));
    }

    QTemporaryDir noDevices; // no port opens: the caller's steps are stubs
};

// "1" begins the listed hours "10" to "19": the hour called is 01, as shown.
TEST_P(CallHourKeys, ALoneDigitIsTheHourItNamesShownAndStored)
{
    const char *key = GetParam();
    DNMain &w = Forms::DNMain();
    w.Show();
    ASSERT_TRUE(testsupport::activate(w));
    w.cmdConfig->click();
    QComboBox &hour = *w.Combo1[1];
    hour.setFocus();
    ASSERT_TRUE(testsupport::waitFor("the focus in the hour box",
                                     [&hour] { return hour.lineEdit()->hasFocus(); }));

    ASSERT_TRUE(testsupport::xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "60", "1"}));
    ASSERT_TRUE(testsupport::waitFor(
        "the hour box to show 1", [&hour] { return hour.currentText() == "1"; },
        testsupport::windowSystemDeadlineMs, [&hour] { return hour.currentText().toStdString(); }));
    ASSERT_TRUE(testsupport::xdotool({"key", key}));
    EXPECT_TRUE(testsupport::waitFor(
        std::string("the hour written out after ") + key,
        [&hour] { return !hour.completer()->popup()->isVisible() && hour.currentText() != "1"; },
        testsupport::windowSystemDeadlineMs, [&hour] { return hour.currentText().toStdString(); }));
    EXPECT_EQ(hour.currentText(), "01");

    w.cmdReturn->click(); // the editor closes: the record is written
    ASSERT_TRUE(w.Frame3->isHidden());
    platform::db::Database db;
    ASSERT_TRUE(db.open(calldb::databasePath(), false));
    EXPECT_EQ(db.scalar("SELECT CallHour FROM \"Remote Tremlogs\" WHERE rowid = 1").toString(),
              "01");
}

INSTANTIATE_TEST_SUITE_P(EndedBy, CallHourKeys, ::testing::Values("Tab", "Return"));

} // namespace
