// The analysis window on generated events: load and unload, its own event,
// the commands and their refusals, the panel's edits and the header presets.
#include "quillon/analysis/CursorReadout.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "../browse/EventFolderFixture.h"

#include "platform/ui/DataGrid.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/ConfigDatabase.h"
#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/KRPFilter.h"

#include "common/AnalysisState.h"
#include "common/LinkBuffers.h"
#include "common/Units.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"

#include <cmath>

using namespace browsetest;

namespace {

fx::Event otherEvent()
{
    fx::WaveformSpec s;
    s.eventNumber = 20;
    return fx::makeWaveform(s);
}

class AnalysisWindow : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        // No cursor line, as in a fresh program: an earlier case may have left one.
        for (std::optional<float> *place :
             {&common::Cursor_X, &common::Cursor_Y, &common::Drag_Start_X, &common::Drag_Start_Y})
            place->reset();
    }
    void TearDown() override
    {
        ui::unload<KRPMultiUse>();
        ui::unload<KRPFilter>();
        ui::unload<KRPAnalyzeVX300>();
        EventFolder::TearDown();
    }
    // Reads an event in full, as the browser's row display does.
    QString readEvent(const QString &name, const fx::Event &event)
    {
        const QString path = write(name, event, fx::Kind::Vxz);
        EXPECT_EQ(read(path, false), common::ReadOk);
        return path;
    }
    KRPAnalyzeVX300 &open()
    {
        KRPAnalyzeVX300 &w = Forms::KRPAnalyzeVX300();
        w.Show(ui::vbModeless);
        return w;
    }
    static const platform::dialogs::DialogRecord &lastMessage()
    {
        return testsupport::messages().back();
    }
};

} // namespace

TEST_F(AnalysisWindow, LoadShowsTheWaveformEventAtLevelZero)
{
    const QString path = readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    common::Event_Details.Blast_Distance = QStringLiteral("1000");
    common::Analysis_Zoomed = true;
    common::Zoom_Level = 3;
    KRPAnalyzeVX300 &w = open();
    EXPECT_EQ(w.Caption(),
              QStringLiteral("Analyzing Event # 12 / ") + common::Event_Header.Serial_Text);
    EXPECT_EQ(w.ModifiedDetails->text(), QStringLiteral("V"));
    EXPECT_EQ(w.ownFile(), path);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[0][0], 1);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[0][1], 2304);
    EXPECT_EQ(common::Zoom_Level, 0);
    EXPECT_FALSE(common::Analysis_Zoomed);
    EXPECT_TRUE(w.StatusBar1->isHidden());
    EXPECT_FALSE(w.ScaleDown[1]->isEnabled());
    EXPECT_TRUE(w.FilterMode->isHidden());
    const char *panels[] = {"R:", "T:", "V:", "A:"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.StatusPanels[std::size_t(i)]->text(), QString::fromLatin1(panels[i]));
    EXPECT_EQ(w.ZoomLNum->text(), QStringLiteral("0"));
    EXPECT_EQ(w.ZoomRNum->text(), QStringLiteral("0"));
    EXPECT_EQ(w.DBlast->text(), QStringLiteral("1000 ft"));
    EXPECT_EQ(w.Label17->text(), QStringLiteral("Air Trigger: "));
    EXPECT_EQ(w.Label18->text(), QStringLiteral("Seismic Trigger: "));
    // the fill wrote nothing back
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("1000"));
    EXPECT_EQ(w.Comments[3]->maxLength(), 100);
    EXPECT_TRUE(w.Comments[4]->isHidden());
    EXPECT_EQ(w.Toolbar1Button(3)->toolTip(), QStringLiteral("Filter this waveform"));
    EXPECT_EQ(w.Toolbar1Button(4)->toolTip(), QStringLiteral("Print this event"));
}

TEST_F(AnalysisWindow, LoadShowsABarEventAndAnEmptyTypeAsDesigned)
{
    readEvent(QStringLiteral("14.VXZ"), barEvent());
    KRPAnalyzeVX300 &w = open();
    const int bars = common::Event_Header.Bar_Count;
    EXPECT_DOUBLE_EQ(common::Zoom_Table[0][1], bars);
    EXPECT_EQ(w.AcousticTrigger->text(), QStringLiteral("%1/%1").arg(bars));
    EXPECT_EQ(w.Label11->text(), QString());
    ui::unload<KRPAnalyzeVX300>();

    common::Clear_Event_Data();
    KRPAnalyzeVX300 &empty = open();
    EXPECT_EQ(empty.ModifiedDetails->text(), QStringLiteral("V"));
    EXPECT_EQ(empty.Label11->text(), QStringLiteral("Max Charge:"));
    EXPECT_EQ(empty.DBlast->text(), QString());
    EXPECT_DOUBLE_EQ(common::Zoom_Table[0][1], 0);
}

TEST_F(AnalysisWindow, UnloadRestoresTheScalesAndRereadsOnlyItsOwnFilteredEvent)
{
    const QString own = readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    const double plot = common::Event_Header.Seismic_Plot_Scale,
                 air = common::Event_Header.Air_Plot_Scale;
    const std::int32_t sample = common::Channel_Data.Channel_R[300];
    KRPAnalyzeVX300 &w = open();
    w.setPlotScales(plot * 8, air * 4);
    int advanced = 0, airOnly = 1;
    startup::Filter_Settings.Filter_Low = 1; // an ideal low-pass at 100 Hz
    startup::Filter_Settings.Filter_High = 100;
    w.FilterWave(advanced, airOnly);
    EXPECT_TRUE(w.Air_Only_Flag);
    EXPECT_FALSE(w.FilterMode->isHidden());
    common::Channel_Data.Channel_R[300] = sample + 1000; // as a filter would
    ui::unload<KRPAnalyzeVX300>();
    EXPECT_EQ(common::Event_File, own);
    EXPECT_EQ(common::Channel_Data.Channel_R[300], sample);
    EXPECT_DOUBLE_EQ(common::Event_Header.Seismic_Plot_Scale, plot);
    EXPECT_DOUBLE_EQ(common::Event_Header.Air_Plot_Scale, air);
    EXPECT_TRUE(Forms::KRPAnalyzeVX300().Air_Only_Flag); // survives the unload

    // after the browser has read another event, the unload leaves it alone
    KRPAnalyzeVX300 &again = Forms::KRPAnalyzeVX300();
    again.FilterWave(advanced, airOnly);
    const QString other = readEvent(QStringLiteral("20.VXZ"), otherEvent());
    common::Event_Header.Seismic_Plot_Scale = 32;
    ui::unload<KRPAnalyzeVX300>();
    EXPECT_EQ(common::Event_File, other);
    EXPECT_DOUBLE_EQ(common::Event_Header.Seismic_Plot_Scale, 32);
}

// The chart, spectrum, graph and filter commands refuse anything but "0A",
// each with its text and title, OK only and no icon.
TEST_F(AnalysisWindow, RefusalTableOnPulseAndBarEvents)
{
    const QString valid = QStringLiteral("There is no *valid* event showing!");
    const QString noEvent = texts::LoadResString(1339), invalidFile = texts::LoadResString(1285),
                  invalidRequest = texts::LoadResString(1340);
    for (const fx::Event &event : {pulseEvent(), barEvent()}) {
        readEvent(QStringLiteral("E.VXZ"), event);
        KRPAnalyzeVX300 &w = open();
        const struct {
            std::function<void()> command;
            QString text, title;
        } cases[] = {
            {[&] { w.AVB_Click(); }, valid, invalidFile},
            {[&] { w.Toolbar1_ButtonClick(1); }, noEvent, invalidFile},
            {[&] { w.AVFFT_Click(); }, noEvent, invalidFile},
            {[&] { w.Toolbar1_ButtonClick(2); }, noEvent, invalidFile},
            {[&] { w.PDDISP_Click(); }, noEvent, invalidRequest},
            {[&] { w.PDACCEL_Click(); }, noEvent, invalidRequest},
            {[&] { w.AVF_Click(); }, valid, invalidFile},
            {[&] { w.Toolbar1_ButtonClick(3); }, invalidFile, invalidRequest},
        };
        for (const auto &c : cases) {
            testsupport::answerButton(platform::dialogs::vbOK);
            c.command();
            EXPECT_EQ(lastMessage().text, c.text);
            EXPECT_EQ(lastMessage().title, c.title);
            EXPECT_EQ(lastMessage().style, platform::dialogs::vbOKOnly);
        }
        EXPECT_EQ(ui::formIfLoaded<KRPFilter>(), nullptr);
        ui::unload<KRPAnalyzeVX300>();
    }
}

TEST_F(AnalysisWindow, FilterCommandsResetOrPrintTheZoom)
{
    readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    KRPAnalyzeVX300 &w = open();
    // the menu with ZoomPrint ticked keeps the zoom
    common::Zoom_Level = 2;
    common::Zoom_Table[2][0] = 100.5;
    common::Zoom_Table[2][1] = 900.25;
    w.ZoomPrint->setChecked(true);
    w.FilterMode->show();
    w.AVF_Click();
    EXPECT_EQ(common::Zoom_Level, 2);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[2][1], 900.25);
    EXPECT_TRUE(w.FilterMode->isHidden());
    ASSERT_NE(ui::formIfLoaded<KRPFilter>(), nullptr);

    // the toolbar with ZoomPrint ticked prints the level on show
    w.ZoomLNum->setText(QStringLiteral("2"));
    w.Toolbar1_ButtonClick(3);
    EXPECT_EQ(w.ZoomLPrint->text(), QStringLiteral("100.5"));
    EXPECT_EQ(w.ZoomRPrint->text(), QStringLiteral("900.25"));
    EXPECT_TRUE(w.AFText->isHidden());

    // the menu without ZoomPrint starts again from the whole record
    w.ZoomPrint->setChecked(false);
    w.AVF_Click();
    EXPECT_EQ(common::Zoom_Level, 0);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[2][1], 0);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[0][1], 2304);
    EXPECT_EQ(w.ZoomRNum->text(), QStringLiteral("5"));
    // "###.##%" keeps the point of a whole share
    EXPECT_EQ(w.ZoomPercent->text(), QStringLiteral("100.%"));
}

// Edits reach the event in memory with the exact factors; the window's own
// fills write nothing back; a read by the browser does not lose them.
TEST_F(AnalysisWindow, EditsWriteBackAndSurviveTheBrowsersReads)
{
    settings(QStringLiteral("MM"), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
    readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    common::Event_Details.Blast_Distance = QStringLiteral("1000");
    KRPAnalyzeVX300 &w = open();
    EXPECT_EQ(w.DBlast->text(), QStringLiteral("305 m"));
    w.ShowDetail(); // as the zoom clear fills the panel again
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("1000"));

    w.DBlast->setText(QStringLiteral("35000"));
    EXPECT_EQ(common::Event_Details.Blast_Distance, QString::number(std::lround(35000 / 0.3048)));
    w.DBlast_LostFocus();
    EXPECT_EQ(w.DBlast->text(), QStringLiteral("30480"));
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("100000"));
    w.MCharge->setText(QStringLiteral("-5"));
    w.MCharge_LostFocus();
    EXPECT_EQ(w.MCharge->text(), QStringLiteral("0"));
    EXPECT_EQ(common::Event_Details.Charge_Weight, QString());
    w.Comments[0]->setText(QStringLiteral("Quarry Ltd"));
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Quarry Ltd"));

    const double plot = common::Event_Header.Seismic_Plot_Scale * 4;
    w.setPlotScales(plot, common::Event_Header.Air_Plot_Scale);
    readEvent(QStringLiteral("20.VXZ"), otherEvent());
    ASSERT_TRUE(w.ensureOwnEvent());
    EXPECT_EQ(common::Event_File, w.ownFile());
    EXPECT_EQ(common::Event_Header.Event_Number, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(common::Event_Header.Seismic_Plot_Scale, plot);
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("100000"));
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Quarry Ltd"));
}

TEST_F(AnalysisWindow, HeaderPresetsFillAndRestoreTheTexts)
{
    QString error;
    ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath(), &error))
        << error.toStdString();
    {
        platform::db::Database db;
        ASSERT_TRUE(startup::openConfigDatabase(db));
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO Headers (HCode, HCompany, HLocation, HOperator, HNotes) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {"PIT", "Pit Co", "North face", "J. Doe", "Shot 4"}));
    }
    readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    common::Event_Details.Company = QStringLiteral("Typed Co");
    KRPAnalyzeVX300 &w = open();
    w.Check1->setChecked(true);
    KRPMultiUse *presets = ui::formIfLoaded<KRPMultiUse>();
    ASSERT_NE(presets, nullptr);
    EXPECT_TRUE(presets->isVisible());
    ASSERT_EQ(presets->Data1->RowCount(), 1);
    EXPECT_EQ(w.Comments[4]->text(), QStringLiteral("Typed Co"));
    // cleared while the preset window is open: it ticks itself again
    w.Check1->setChecked(false);
    EXPECT_TRUE(w.Check1->isChecked());

    presets->Unload();
    EXPECT_EQ(w.Check1->toolTip(), QStringLiteral("PIT"));
    EXPECT_EQ(w.Comments[0]->text(), QStringLiteral("Pit Co"));
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Pit Co"));
    EXPECT_EQ(common::Event_Details.Notes, QStringLiteral("Shot 4"));

    w.Check1->setChecked(false);
    EXPECT_EQ(w.Comments[0]->text(), QStringLiteral("Typed Co"));
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Typed Co"));
}

// A drag of more than a tenth of the width zooms one level deeper and a click
// does not; the steps move between the stored levels; ZoomClear returns to the
// whole record; a scale button redraws at the new magnification.
TEST_F(AnalysisWindow, DragZoomsStepsAndClearsAndTheScaleButtonsRedraw)
{
    readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    KRPAnalyzeVX300 &w = open();
    // The three zoom buttons say what they do.
    EXPECT_EQ(w.ZoomClear->text(), QStringLiteral("Clear"));
    EXPECT_EQ(w.ZoomLeft->text(), QStringLiteral("<"));
    EXPECT_EQ(w.ZoomRight->text(), QStringLiteral(">"));
    const QString scaleAtLoad = w.ScaleNum->text();
    EXPECT_FALSE(scaleAtLoad.isEmpty());
    const double width = w.LWave->ScaleWidth();
    const double whole = common::Zoom_Table[0][1];

    w.Wave_MouseDown(0, 1, 0, width * 0.25, 10);
    w.LWave_MouseMove(1, 0, width * 0.5, 10);
    w.Wave_MouseUp(0, 1, 0, width * 0.75, 10);
    EXPECT_EQ(common::Zoom_Level, 1);
    EXPECT_TRUE(common::Analysis_Zoomed);
    EXPECT_EQ(ui::backColor(w.ZoomClear), 0xFFFFu);
    EXPECT_TRUE(w.ZoomPrint->isChecked());
    EXPECT_FALSE(w.ScaleUp[0]->isEnabled());
    EXPECT_FALSE(w.ScaleNum->isEnabled());
    EXPECT_EQ(w.ZoomLNum->text(), QStringLiteral("1"));
    EXPECT_EQ(w.ZoomRNum->text(), QStringLiteral("4"));
    EXPECT_NEAR(common::Zoom_Table[1][0], 1 + (whole - 1) * 0.25, 0.5);
    EXPECT_NEAR(common::Zoom_Table[1][1], 1 + (whole - 1) * 0.75, 0.5);
    EXPECT_EQ(w.ZoomLPrint->text(), analysis::zoomPrintText(common::Zoom_Table[1][0]));
    EXPECT_TRUE(w.ZoomPercent->text().endsWith(QLatin1Char('%')));

    // a click (a tenth of the width or less) stores no level
    w.Wave_MouseDown(1, 1, 0, 100, 10);
    w.Wave_MouseUp(1, 1, 0, 100 + width * 0.1, 10);
    EXPECT_EQ(common::Zoom_Level, 1);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[2][0], 0);

    w.ZoomLeft_Click();
    EXPECT_EQ(common::Zoom_Level, 0);
    w.ZoomRight_Click();
    EXPECT_EQ(common::Zoom_Level, 1);
    w.ZoomRight_Click(); // no level 2: nothing changes
    EXPECT_EQ(common::Zoom_Level, 1);

    w.ZoomClear_Click();
    EXPECT_EQ(common::Zoom_Level, 0);
    EXPECT_FALSE(common::Analysis_Zoomed);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[1][0], 0);
    EXPECT_DOUBLE_EQ(common::Zoom_Table[0][1], whole);
    EXPECT_FALSE(w.ZoomPrint->isChecked());
    EXPECT_TRUE(w.ScaleUp[0]->isEnabled());
    EXPECT_EQ(ui::backColor(w.ZoomClear), 0xE0E0E0u);
    EXPECT_EQ(w.ScaleNum->text(), scaleAtLoad);

    const double seismic = common::Event_Header.Seismic_Plot_Scale;
    w.ScaleUp_Click(0);
    EXPECT_DOUBLE_EQ(common::Event_Header.Seismic_Plot_Scale, seismic * 2);
    EXPECT_TRUE(w.ScaleDown[0]->isEnabled());
    EXPECT_NE(w.ScaleNum->text(), scaleAtLoad);
}

TEST_F(AnalysisWindow, ReadoutHoverValuesAndArrowKeys)
{
    readEvent(QStringLiteral("12.VXZ"), waveformEvent());
    KRPAnalyzeVX300 &w = open();
    const double width = w.LWave->ScaleWidth();
    const double whole = common::Zoom_Table[0][1];
    const double x = width / 2;
    auto expected = [&](double at, double on) {
        return analysis::CursorReadout::at(at, on, 1, whole);
    };

    // hover mode: only the picture under the pointer gets a tooltip, on its own width
    w.TWave_MouseMove(0, 0, x, 5);
    EXPECT_EQ(w.TWave->toolTip(),
              *expected(x, w.TWave->ScaleWidth())->tooltip(analysis::WavePicture::TWave));
    EXPECT_TRUE(w.TWave->toolTip().startsWith(QStringLiteral("T:= ")));
    EXPECT_TRUE(w.LWave->toolTip().isEmpty());
    EXPECT_FALSE(common::Cursor_X.has_value());

    // a right release turns the readout on; the line then follows the pointer
    const QImage before = w.VWave->image();
    const QImage shownBefore = w.LWave->grab().toImage();
    w.Wave_MouseUp(2, 2, 0, x, 5);
    EXPECT_FALSE(w.StatusBar1->isHidden());
    w.TWave_MouseMove(0, 0, x, 7);
    EXPECT_TRUE(w.TWave->toolTip().isEmpty());
    EXPECT_EQ(common::Cursor_X, static_cast<float>(x));
    EXPECT_EQ(common::Cursor_Y, 7.0f);
    EXPECT_DOUBLE_EQ(common::View_First, 1);
    EXPECT_DOUBLE_EQ(common::View_Last, whole);
    EXPECT_NE(w.VWave->image(), before);
    EXPECT_NE(w.LWave->grab().toImage(), shownBefore); // the inverted column is on screen
    const auto panels = expected(x, width)->panels(analysis::WavePicture::TWave);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(w.StatusPanels[i]->text(), panels[i]->text);
    EXPECT_TRUE(w.StatusPanels[3]->text().startsWith(QStringLiteral("A:= ")));

    // the arrow keys step the cursor on the radial picture; other keys do nothing
    w.Move_Line(39);
    EXPECT_EQ(common::Cursor_X, static_cast<float>(x + 1));
    w.Move_Line(65);
    EXPECT_EQ(common::Cursor_X, static_cast<float>(x + 1));
    w.Move_Line(37);
    EXPECT_EQ(common::Cursor_X, static_cast<float>(x));

    // at x 0 the index is 0: the line moves, the panels keep their texts
    const QString panel1 = w.StatusPanels[0]->text();
    w.LWave_MouseMove(0, 0, 0, 7);
    EXPECT_EQ(common::Cursor_X, 0.0f);
    EXPECT_EQ(w.StatusPanels[0]->text(), panel1);
    w.LWave_MouseMove(0, 0, x, 7);

    // a right release under the cursor erases it and turns the readout off
    w.Wave_MouseUp(0, 2, 0, x, 5);
    EXPECT_TRUE(w.StatusBar1->isHidden());
    EXPECT_FALSE(common::Cursor_X.has_value());
    EXPECT_FALSE(common::Drag_Start_X.has_value());
    EXPECT_EQ(w.VWave->image(), before);
    EXPECT_EQ(w.LWave->grab().toImage(), shownBefore);

    // during a drag the move draws the drag line, not a tooltip
    w.Wave_MouseDown(0, 1, 0, width * 0.25, 10);
    w.AWave_MouseMove(1, 0, width * 0.3, 10);
    EXPECT_TRUE(w.AWave->toolTip().isEmpty());
    EXPECT_EQ(common::Cursor_X, static_cast<float>(width * 0.3));
}
