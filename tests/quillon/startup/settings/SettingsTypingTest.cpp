// The settings window typed into with real keys on a real display: a timing
// typed in the user's form is stored with the period and shown again, when
// the window opens once more, in the form it was typed. Run again under de_DE
// and fr_FR, where the separator is a comma.

#include "quillon/startup/KRPCONFIG.h"

#include "../StartupFixture.h"
#include "chart/StandardsDb.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "quillon/startup/ConfigFields.h"
#include "quillon/startup/StandardsPage.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>

using startuptest::scalar;
using startuptest::sql;
using startuptest::userForm;

namespace {

class SettingsTyping : protected testsupport::WithProgramLink, public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ASSERT_TRUE(testsupport::onWindowManager());
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath()));
        sql("UPDATE Configuration SET DLang = 'English'");
        startup::ConfigRow row;
        ASSERT_TRUE(startup::readConfigRow(row));
        startup::cacheConfigRow(row);
    }

    static KRPCONFIG &shownWindow()
    {
        KRPCONFIG &w = Forms::KRPCONFIG();
        w.Show(ui::vbModeless);
        EXPECT_TRUE(testsupport::activate(w));
        return w;
    }

    // Replaces the box's text by keys typed, as a user does.
    static bool typeInto(QComboBox &box, const QString &text)
    {
        box.lineEdit()->setFocus();
        return testsupport::waitFor("the focus in " + box.objectName().toStdString(),
                                    [&] { return box.lineEdit()->hasFocus(); }) &&
               testsupport::xdotool({"key", "ctrl+a"}) &&
               testsupport::xdotool({"type", "--delay", "30", text}) &&
               testsupport::waitFor(
                   "\"" + text.toStdString() + "\" in the box",
                   [&] { return box.currentText() == text; }, testsupport::windowSystemDeadlineMs,
                   [&] { return "the box holding \"" + box.currentText().toStdString() + "\""; });
    }
};

// "2,5" typed under de_DE is stored 2.5 and shown "2,5" again, never "2.5";
// the delays the list offers take the user's separator too.
TEST_F(SettingsTyping, ATypedDelayIsShownAgainInTheFormItWasTyped)
{
    struct Typed {
        QPointer<QComboBox> KRPCONFIG::*box;
        const char *field, *period;
    };
    const Typed typed[] = {{&KRPCONFIG::CDelayE, "CDelay", "2.5"},
                           {&KRPCONFIG::TDelayE, "TDelay", "7.5"}};
    KRPCONFIG &w = shownWindow();
    for (const Typed &t : typed)
        ASSERT_TRUE(typeInto(*(w.*t.box), userForm(t.period)));
    w.Command1->click();
    ASSERT_TRUE(
        testsupport::waitFor("the settings window closed by OK", [&] { return !w.isLoaded(); }));
    for (const Typed &t : typed)
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Configuration").arg(t.field)).toString(),
                  t.period);

    KRPCONFIG &again = shownWindow();
    for (const Typed &t : typed)
        EXPECT_EQ((again.*t.box)->currentText().toStdString(), userForm(t.period).toStdString())
            << t.field;
    EXPECT_EQ(again.CDelayE->itemText(0).toStdString(), userForm(".25").toStdString());
    EXPECT_EQ(again.CDelayE->itemText(1).toStdString(), userForm(".50").toStdString());
}

// A standard's start and end frequencies, typed into the editor's questions,
// show in its list in the user's form.
TEST_F(SettingsTyping, TheStandardsListShowsItsFrequenciesInTheUsersForm)
{
    ASSERT_TRUE(chart::ensureStandardsDb());
    {
        platform::db::Database db;
        ASSERT_TRUE(chart::openStandardsDb(db));
        chart::StandardRow row{chart::allocateIndex(db), "Test 0.5", "Half to ten", 0.5, 10.25};
        ASSERT_TRUE(chart::addStandard(db, row, 1));
    }
    KRPCONFIG &w = shownWindow();
    w.TabStrip1->setCurrentIndex(3); // "Freq.-Diagramm"
    const ui::FlexGrid &list = *w.StandardsPage->KRPBOMGrid;
    int shown = 0;
    for (int row = 1; row < list.Rows(); ++row)
        if (list.TextMatrix(row, 1) == QLatin1String("Test 0.5")) {
            EXPECT_EQ(list.TextMatrix(row, 3).toStdString(), userForm("0.5").toStdString());
            EXPECT_EQ(list.TextMatrix(row, 4).toStdString(), userForm("10.25").toStdString());
            ++shown;
        }
    EXPECT_EQ(shown, 1);
}

} // namespace
