// The filter window, the backup window, the sensitivity window and the
// line-data window.

#include "../StartupFixture.h"
#include "chart/StandardsDb.h"
#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/startup/DatabaseBackup.h"
#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/KRPBackups.h"
#include "quillon/startup/KRPCONFIG.h"
#include "quillon/startup/KRPChangeAmp.h"
#include "quillon/startup/KRPDataBind.h"
#include "quillon/startup/KRPFilter.h"
#include "quillon/startup/StandardsPage.h"
#include "support/QtTestSupport.h"

#include "common/EventRecord.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using startuptest::saveSetting;
using startuptest::setting;
using testsupport::answerButton;
using testsupport::messages;

namespace {

// Model type and filter settings are program-wide values, so each case starts from a VX300 and
// default settings rather than from what an earlier case left.
class FilterTest : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        common::Settings_Cache.VXType = "VX300";
        startup::Filter_Settings = {};
    }
};

TEST_F(FilterTest, StoredTypeArrangesTheBoxesAtLoad)
{
    // The setting is stored before the window is first reached, because the window arranges its
    // boxes from it while loading. Type 1 leaves Text3 as the single cutoff box.
    saveSetting("FilterT", "1");
    KRPFilter &w = Forms::KRPFilter();
    w.Show();
    EXPECT_FALSE(w.Text1->isVisible());
    EXPECT_TRUE(w.Text3->isVisible());
    EXPECT_EQ(w.Label1->text(), ">>>>>");
    EXPECT_EQ(startup::Filter_Settings.Filter_Type, "High");
    EXPECT_FALSE(w.Option1[4]->isVisible()); // aWeighting 0 hides A-weighting
    // Two clicks bring a check box back to the state it loaded with, yet the A-weighting choice,
    // hidden until now, is expected to be visible afterwards.
    w.Check2->click();
    w.Check2->click();
    EXPECT_TRUE(w.Option1[4]->isVisible());
}

TEST_F(FilterTest, OrderListShowsOnlyWithAdvanced)
{
    KRPFilter &w = Forms::KRPFilter();
    w.Show();
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(w.Combo1->isVisible());
    EXPECT_FALSE(w.Label3->isVisible());
    w.Check1->click();
    EXPECT_TRUE(w.Combo1->isVisible());
    // Unloading makes the next use load the window afresh, which is when the settings stored below
    // are read.
    w.Unload();

    saveSetting("FilterA", "1");
    saveSetting("FilterO", "4");
    KRPFilter &again = Forms::KRPFilter();
    again.Show();
    EXPECT_TRUE(again.Check1->isChecked());
    EXPECT_TRUE(again.Combo1->isVisible());
    EXPECT_EQ(again.Combo1->currentText(), "4");
}

TEST_F(FilterTest, ChoicesReachFilterSettingsAndTheStore)
{
    KRPFilter &w = Forms::KRPFilter();
    w.Show();
    w.Option1[2]->click();
    EXPECT_EQ(setting("FilterT"), "2");
    // setText moves no focus, so the handler that rounds and stores the value is called by hand.
    w.Text3->setText("5");
    w.Text3_LostFocus();
    w.Text1->setText("40.5"); // rounds to the even 40
    w.Text1_LostFocus();
    // The stored names run opposite to the submitted ones. Text1 is kept as FilterL and Text3 as
    // FilterH, but on submit Text3's 5 becomes Filter_Low and Text1's 40 becomes Filter_High.
    EXPECT_EQ(setting("FilterL"), "40");
    EXPECT_EQ(setting("FilterH"), "5");
    w.Check1->click();
    EXPECT_EQ(setting("FilterA"), "1");
    w.Combo1->setCurrentText("Infinity");
    EXPECT_EQ(setting("FilterO"), "Infinity");
    // The reply is queued before the click, since the message comes up while the click is still
    // being handled.
    answerButton(platform::dialogs::vbOK); // no event in memory: the procedure changes nothing
    w.KRPSubmit->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, texts::LoadResString(1514));
    EXPECT_EQ(startup::Filter_Settings.Filter_Low, 5);
    EXPECT_EQ(startup::Filter_Settings.Filter_High, 40);
    // "Infinity" is stored as text but handed over as order 0. With the advanced box off the order
    // is -1, as the VX300 case further down expects.
    EXPECT_EQ(startup::Filter_Settings.Filter_Order, 0);
    EXPECT_EQ(startup::Filter_Settings.Filter_Type, "Band");
    EXPECT_FALSE(w.isLoaded());
    ASSERT_NE(ui::formIfLoaded<KRPAnalyzeVX300>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPAnalyzeVX300>()->isVisible());

    // The next opening shows the stored choice again.
    KRPFilter &again = Forms::KRPFilter();
    // No Show is needed here: reaching the window loads it, and checked states and texts can be
    // read while it is hidden.
    EXPECT_TRUE(again.Option1[2]->isChecked());
    EXPECT_EQ(again.Text1->text(), "40");
    EXPECT_TRUE(again.Check1->isChecked());
    EXPECT_EQ(again.Combo1->currentText(), "Infinity");
}

TEST_F(FilterTest, ZeroCutoffIsRefusedAndTheWindowStays)
{
    KRPFilter &w = Forms::KRPFilter();
    w.Show();
    // Type 1 uses Text3 alone, so the zero typed there is enough for the refusal.
    w.Option1[1]->click();
    w.Text3->setText("0");
    answerButton(platform::dialogs::vbOK);
    w.KRPSubmit->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Zero (0) not allowed.");
    EXPECT_EQ(messages()[0].title, "Invalid request");
    EXPECT_EQ(platform::dialogs::iconOf(messages()[0].style), platform::dialogs::vbCritical);
    EXPECT_TRUE(w.isLoaded());
    // formIfLoaded looks without loading. Asking Forms for the analysis window would create it and
    // defeat the check.
    EXPECT_EQ(ui::formIfLoaded<KRPAnalyzeVX300>(), nullptr);
}

TEST_F(FilterTest, ZoomPrintDisablesTheAnalysisControlsAndVX200GetsItsWindow)
{
    // This loads the analysis window and checks ZoomPrint before the filter is submitted, since
    // the submit decides from that box whether to disable the analysis controls.
    Forms::KRPAnalyzeVX300().ZoomPrint->setChecked(true);
    KRPFilter &w = Forms::KRPFilter();
    w.Show();
    w.Option1[0]->click();
    w.Text1->setText("45");
    answerButton(platform::dialogs::vbOK); // no event in memory: the procedure changes nothing
    w.KRPSubmit->click();
    // Type 0 takes only the upper cutoff from Text1, and the lower one is filled in as 1.
    EXPECT_EQ(startup::Filter_Settings.Filter_Low, 1);
    EXPECT_EQ(startup::Filter_Settings.Filter_High, 45);
    EXPECT_EQ(startup::Filter_Settings.Filter_Order, -1);
    EXPECT_FALSE(Forms::KRPAnalyzeVX300().ZoomLeft->isEnabled());
    EXPECT_FALSE(Forms::KRPAnalyzeVX300().AWave->isEnabled());

    // The model is changed before the filter window is used again, so that its VX200 arrangement,
    // without KRPValues and Check1, is what gets shown.
    common::Settings_Cache.VXType = "VX200";
    KRPFilter &v = Forms::KRPFilter();
    v.Show();
    v.Option1[3]->click();
    EXPECT_FALSE(v.KRPValues->isVisible());
    EXPECT_FALSE(v.Check1->isVisible());
    testsupport::answerButton(platform::dialogs::vbOK); // no VX200 event is in memory to filter
    v.KRPSubmit->click();
    ASSERT_NE(ui::formIfLoaded<KRPAnalyzeVX200>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPAnalyzeVX200>()->isVisible());
    ASSERT_FALSE(testsupport::messages().empty());
    // The list also holds the message from the VX300 submit above, so the last entry is the one to
    // read.
    EXPECT_EQ(testsupport::messages().back().text,
              QStringLiteral("There is no *valid* event showing!"));
}

// Each case gets a freshly created configuration database, so a backup has a real file to copy and
// a failed restore has one to preserve.
class BackupWindowTest : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath()));
    }
};

TEST_F(BackupWindowTest, NoCopiesNothingYesBacksUpBoth)
{
    answerButton(platform::dialogs::vbNo);
    Forms::KRPBackups().Command1->click();
    EXPECT_FALSE(QFile::exists(startup::programFile("krpconfig.sav")));
    // Answering No still closes the window. The second half therefore works on a newly loaded one.
    EXPECT_FALSE(ui::formIfLoaded<KRPBackups>());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Backup the data?");
    EXPECT_EQ(messages()[0].title, "Confirm");

    answerButton(platform::dialogs::vbYes);
    Forms::KRPBackups().Command1->click();
    EXPECT_TRUE(QFile::exists(startup::programFile("krpconfig.sav")));
    EXPECT_TRUE(QFile::exists(startup::programFile("krpbomi.sav")));
}

TEST_F(BackupWindowTest, RestoreWithoutCopiesSaysWhichFile)
{
    // Replies are used in the order they are queued: Yes goes to the question, OK to the report
    // that the copy is missing.
    answerButton(platform::dialogs::vbYes);
    answerButton(platform::dialogs::vbOK);
    Forms::KRPBackups().Command2->click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].text, "Restore the data?");
    EXPECT_TRUE(messages()[1].text.startsWith("krpconfig.sav")) << messages()[1].text.toStdString();
    // A restore that finds no copy must leave the database in use where it is.
    EXPECT_TRUE(QFile::exists(startup::configDatabasePath()));
}

TEST_F(BackupWindowTest, SettingsButtonOpensTheBackupWindow)
{
    startuptest::sql("UPDATE Configuration SET DLang = 'English'");
    // A scanner that finds no ports keeps the settings window independent of the serial ports of
    // the machine running the test.
    startup::setPortScanner([] { return std::vector<int>{}; });
    Forms::KRPCONFIG().Command10->click();
    ASSERT_NE(ui::formIfLoaded<KRPBackups>(), nullptr);
    EXPECT_EQ(ui::formIfLoaded<KRPBackups>()->Caption(), "Backups");
    startup::setPortScanner({});
}

class SensitivityTest : public startuptest::StartupTest {
protected:
    void SetUp() override { StartupTest::SetUp(); }
};

TEST_F(SensitivityTest, ShowsTheGainPerModelAndSetsItOnlyForOthers)
{
    constexpr ui::ColorNumber Green = ui::RGB(0, 255, 0);
    common::Settings_Cache.VXType = "VX300";
    common::Event_Header.Gain_Setting = 4;
    {
        KRPChangeAmp &w = Forms::KRPChangeAmp();
        w.Show();
        // The box belonging to the event's gain is painted green: gain 4 lights Text3 on a VX300,
        // gain 1 lights Text2 on a VX200 below.
        EXPECT_EQ(ui::backColor(w.Text3), Green);
        EXPECT_NE(ui::backColor(w.Text1), Green);
        EXPECT_FALSE(w.Command2->isVisible());
        EXPECT_FALSE(w.Command1->isEnabled() || w.Command3->isEnabled());
        w.Unload();
    }
    common::Settings_Cache.VXType = "VX200";
    common::Event_Header.Gain_Setting = 1;
    {
        KRPChangeAmp &w = Forms::KRPChangeAmp();
        w.Show();
        EXPECT_EQ(ui::backColor(w.Text2), Green);
        EXPECT_FALSE(w.Command2->isEnabled());
        w.Unload();
    }
    common::Settings_Cache.VXType = "VX230";
    struct Case {
        int button;
        double gain;
        const char *changed;
    };
    // The gain left by one case is the starting point of the next. Button 2 moves it from 0.5 to 1
    // and still reports "No", so Gain_Changed is not a comparison with the gain just before.
    for (Case c : {Case{1, 0.5, "Yes"}, Case{2, 1, "No"}, Case{3, 2, "Yes"}}) {
        KRPChangeAmp &w = Forms::KRPChangeAmp();
        QPushButton *b[] = {w.Command1, w.Command2, w.Command3};
        // Buttons count from 1 and the array from 0. A disabled button ignores click(), so the new
        // gain also proves that the button was enabled.
        b[c.button - 1]->click();
        EXPECT_EQ(common::Event_Header.Gain_Setting, c.gain);
        EXPECT_EQ(common::Gain_Changed, c.changed);
        EXPECT_FALSE(w.isLoaded());
    }
}

class LineDataTest : public startuptest::StartupTest {
protected:
    void SetUp() override { StartupTest::SetUp(); }
};

TEST_F(LineDataTest, GridShowsOneLineOrderedByFrequencyAndWritesEdits)
{
    ASSERT_TRUE(chart::ensureStandardsDb());
    {
        // A point stored out of order and a point of another standard.
        platform::db::Database db;
        ASSERT_TRUE(chart::openStandardsDb(db));
        ASSERT_TRUE(
            db.execute("INSERT INTO \"BOMSET 2\" (\"Index\", FRQ, AMP) VALUES (1, 50, 1.9)"));
        ASSERT_TRUE(db.execute("INSERT INTO \"BOMSET 2\" (\"Index\", FRQ, AMP) VALUES (2, 60, 9)"));
    }
    startup::StandardsPage page;
    page.FillGrid();
    // The selected grid row names the standard and the argument of BOMSet_Click the line, so the
    // row must be set first.
    page.KRPBOMGrid->setRow(1);
    page.BOMSet_Click(2);
    KRPDataBind &w = Forms::KRPDataBind();
    EXPECT_EQ(w.Caption(), "Line 2 Data - USBM RI 8507");
    ui::DataGrid *grid = w.DBGrid1;
    // Five points of the first standard's own and the inserted one at 50 make six. The point at 60
    // has Index 2 and must not appear.
    ASSERT_EQ(grid->RowCount(), 6);
    for (int r = 1; r < grid->RowCount(); ++r)
        EXPECT_LE(grid->cellValue(r - 1, 0).toDouble(), grid->cellValue(r, 0).toDouble());
    EXPECT_DOUBLE_EQ(grid->cellValue(4, 0).toDouble(), 50);
    EXPECT_NEAR(grid->cellValue(1, 1).toDouble(), 0.5, 1e-9); // the plaster plateau

    ASSERT_TRUE(grid->setCellText(4, 1, "1.75"));
    // The edit is read back through a database opened afterwards, which shows that it was written
    // and not just held by the grid.
    platform::db::Database db;
    ASSERT_TRUE(chart::openStandardsDb(db));
    EXPECT_DOUBLE_EQ(
        db.scalar("SELECT AMP FROM \"BOMSET 2\" WHERE FRQ = 50 AND \"Index\" = 1").toDouble(),
        1.75);
    EXPECT_DOUBLE_EQ(
        db.scalar("SELECT AMP FROM \"BOMSET 2\" WHERE FRQ = 60 AND \"Index\" = 2").toDouble(), 9);

    // An edit typed into the grid's cell goes the same way.
    QAbstractItemModel *model = grid->model();
    // The model has one column ahead of those cellValue counts, so model column 2 is cell column
    // 1, the amplitude.
    ASSERT_TRUE(model->setData(model->index(0, 2), "0.2", Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(grid->cellValue(0, 1).toDouble(), 0.2);
}

TEST_F(LineDataTest, OnlyLineTablesAreAccepted)
{
    KRPDataBind &w = Forms::KRPDataBind();
    // A table name cannot be bound as an SQL parameter, so names are checked as a whole. BOMTITLES
    // is refused though it is no line table, and so is a name that merely begins like one.
    EXPECT_FALSE(w.setLineSource("BOMTITLES", 1));
    EXPECT_FALSE(w.setLineSource("BOMSET 1\"; DROP TABLE \"BOMTITLES", 1));
    EXPECT_TRUE(w.setLineSource("BOMSET 3", 1));
    EXPECT_TRUE(w.BOMData1_Refresh());
    EXPECT_EQ(w.DBGrid1->RowCount(), 0); // the first standard has no third line
}

} // namespace
