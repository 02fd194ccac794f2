// The configuration window offscreen: its texts in two languages, the tabs,
// the alarm rows and the timer fields, the held step buttons in virtual time,
// the change marks by mouse, keyboard and focus, the notes box, the level
// boxes' focus, the reply time-out, the clocks, the activation and a
// screenshot of every tab.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/UserDates.h"
#include "platform/clock/Clock.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/instrument/ConfigOffscreen.h"
#include "texts/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using texts::LoadResString;

// The cases drive one window object through Forms::KRPQNConfig() and read the result back from its
// controls. Some of those controls, such as txtChanges, FormDex and ButtCounter, serve as the
// window's working memory. Because that state carries over within a case, a case sets txtChanges
// to Unedited just before the action whose mark it checks. Timers move by ui::VbTimer::advanceAll,
// and waits are measured on the clock's steady counter. A case that needs a second language
// unloads the window and fetches it again.
class ConfigWindow : public configwin::ConfigOffscreen {
protected:
    // Loaded and shown; the activation's 2 s pass in virtual time.
    KRPQNConfig &shown()
    {
        // The status colour is left as it is and no message answer is queued. A case that wants
        // the activation to go for the port turns text5 yellow and queues the answer itself before
        // Show().
        KRPQNConfig &w = Forms::KRPQNConfig();
        w.Show();
        return w;
    }

    // Sends the focus event straight to the control, so its handlers have run when this returns.
    // The application's real focus does not move, which lets a case send FocusIn and FocusOut
    // apart and check the state between them.
    static void focus(QWidget *w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
};

// Chooses a list entry as the user does (an editable list's setCurrentText only types).
void choose(QComboBox *c, const QString &text)
{
    // The assertion ends only this helper, not the calling case: after a missing entry the case
    // goes on with the old choice. Choosing the entry that is already current emits no change
    // signal.
    const int at = c->findText(text, Qt::MatchExactly);
    ASSERT_GE(at, 0) << text.toStdString();
    c->setCurrentIndex(at);
}

// Gives the text a control displays, whichever of four Qt families it belongs to; push and radio
// buttons both go through QAbstractButton. A list, a scroll bar or a null pointer falls through to
// the empty string, so a control that was not found fails a caption check instead of crashing it.
QString shownText(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return {};
}

// A row of the captions: control, index, text number (0: none), the fixed
// pieces before and after it.
struct CaptionRow {
    // The expected caption is before + table text + after, compared exactly, blanks included. The
    // index is the place in a control array, and -1 stands for a control that has none.
    const char *control;
    int index;
    int number;
    const char *before;
    const char *after;
};

// As an example, {"sys1", 16, 1220, "Pre-", ": "} expects "Pre-", then text 1220, then a colon and
// a blank. Rows ending in ":" and in ": " are different captions, so the blank must not be tidied
// away.
const CaptionRow CaptionRows[] = {
    // Page 1 and below the pages.
    {"Command1", -1, 1111, "", ""},
    {"par", 2, 1112, "", ""},
    {"cmdCM", -1, 1105, "", ""},
    {"Command3", -1, 1108, "", ""},
    {"Command2", -1, 1252, "", ""},
    {"Label4", 1, 1113, "", ": "},
    {"sys1", 0, 1237, "", ": "},
    {"sys1", 2, 1115, "", ": "},
    {"sys1", 7, 1120, "", " A"},
    {"sys1", 8, 1120, "", " B"},
    {"sys1", 13, 1121, "", ": "},
    {"sys1", 15, 1114, "", ": "},
    {"sys1", 16, 1220, "Pre-", ": "},
    // Page 2.
    {"MainFrame", 1, 1126, "", ""},
    {"Label2", 7, 1129, "", ""},
    {"Label2", 17, 1056, "", ""},
    {"Label2", 5, 1131, "", ": "},
    {"optSAMP", 1, 1135, "", ""},
    {"Label2", 15, 1139, "", ": "},
    // Page 3.
    {"MainFrame", 2, 1149, "", ""},
    {"Label3", 1, 1141, "", ": "},
    {"Label3", 12, 1143, "", ": "},
    {"Label3", 4, 1144, "", ": "},
    {"Label3", 8, 1145, "", ": "},
    // Page 4.
    {"MainFrame", 3, 1148, "", ""},
    {"Label4", 0, 1146, "", ": "},
    {"Option2", 1, 1153, "", ""},
    {"Label4", 2, 1155, "", ": "},
    // Page 5: the printer options carry ": ", the others the bare texts.
    {"MainFrame", 4, 1239, "", ""},
    {"Frame4", -1, 1084, "", ""},
    {"Label4", 7, 1104, "", ":"},
    {"Option1", 0, 1156, "", ": "},
    {"Option1", 1, 1157, "", ": "},
    {"Label1", 2, 1161, "", "?"},
    {"Option5", 2, 1163, "", ""},
    {"Option4", 0, 1164, "", ""},
    // Page 6.
    {"Frame8", -1, 1461, "", ""},
    {"ModemOnOff", 0, 1152, "", ""},
    {"Label6", -1, 1419, "", ": "},
    {"Label7", 0, 1462, "", ":"},
    {"Label7", 3, 1460, "", ""},
    // Page 7.
    {"MainFrame", 6, 1486, "", ""},
    {"cmdLoadConfig", -1, 1110, "", ""},
};

TEST_F(ConfigWindow, CaptionsComeFromTheLanguageTablesAndTheFixedTextsStayEnglish)
{
    // The language is set before the window is fetched, and the window is unloaded at the end of
    // each pass, so the second pass checks captions built from the German table and not those left
    // by the first.
    for (const texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(language == texts::Language::German ? "German" : "English");
        texts::setTableLanguage(language);
        KRPQNConfig &w = Forms::KRPQNConfig();
        EXPECT_EQ(w.Caption(), "Quillon - " + LoadResString(1166));
        const int tabs[] = {1070, 1101, 1102, 1103, 1104, 1072, 1486};
        // Only the sixth tab, index 5, carries a fixed addition to its table text: text 1072
        // followed by "/Flash".
        for (int t = 0; t < 7; ++t)
            EXPECT_EQ(w.TabStrip1->tabText(t), LoadResString(tabs[t]) + (t == 5 ? "/Flash" : ""));
        EXPECT_EQ(w.cmdSS->text(), LoadResString(1106) + "/" + LoadResString(1107));
        EXPECT_EQ(w.Command4->toolTip(), LoadResString(1181));
        EXPECT_EQ(w.Command2->toolTip(), LoadResString(1109));
        EXPECT_EQ(w.MainFrame[5]->title(), LoadResString(1072) + " " + LoadResString(1238));
        for (const CaptionRow &r : CaptionRows) {
            SCOPED_TRACE(std::string(r.control) + "(" + std::to_string(r.index) + ")");
            // Controls are looked up by name and index at run time, so a renamed control shows up
            // here as null and not as a compile error. The assertion then ends the whole case.
            QWidget *c = w.control(QString::fromLatin1(r.control), r.index);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(shownText(c), QString::fromLatin1(r.before) + LoadResString(r.number) +
                                        QString::fromLatin1(r.after));
        }
        // Captions the tables hold, whatever the window design had.
        const std::pair<std::pair<const char *, int>, int> tableControls[] = {
            {{"optExtTrig", 0}, 1156}, {{"optExtTrig", 1}, 1157},      {{"optRS232", 0}, 1156},
            {{"optRS232", 1}, 1157},   {{"optDRIFT", 1}, 1165},        {{"Label2", 2}, 1132},
            {{"Option3", 0}, 1088},    {{"Option3", 1}, 1089},         {{"Frame11", -1}, 1647},
            {{"Label7", 17}, 1645},    {{"cmdSaveProfile", -1}, 1649}, {{"Frame9", -1}, 1639},
            {{"optDRIFT", 0}, 1662}};
        for (const auto &[control, number] : tableControls)
            EXPECT_EQ(shownText(w.control(control.first, control.second)), LoadResString(number))
                << control.first;
        const std::pair<std::pair<const char *, int>, int> colonControls[] = {
            {{"Label2", 20}, 1622},  {{"Label2", 19}, 1623},    {{"Label2", 18}, 1624},
            {{"Frame10", -1}, 1646}, {{"lblActive", -1}, 1650}, {{"Label7", 5}, 1655},
            {{"Label7", 6}, 1656},   {{"Label7", 7}, 1657},     {{"Label7", 8}, 1658},
            {{"Label7", 9}, 1659},   {{"Label3", 14}, 1651},    {{"Label3", 17}, 1652},
            {{"Label4", 4}, 1663}};
        for (const auto &[control, number] : colonControls)
            EXPECT_EQ(shownText(w.control(control.first, control.second)),
                      LoadResString(number) + ":")
                << control.first;
        // Paired with fixedTexts by position, and the loop takes its length from this array: an
        // entry added here needs its text at the same place there.
        const std::pair<const char *, int> fixedControls[] = {
            {"Label5", 2}, {"Label5", 0}, {"txtDing", -1}, {"Label7", 4}};
        const char *fixedTexts[] = {"/", "@", "Attention!", "(Min)"};
        for (std::size_t i = 0; i < std::size(fixedControls); ++i)
            EXPECT_EQ(shownText(w.control(fixedControls[i].first, fixedControls[i].second)),
                      fixedTexts[i])
                << fixedControls[i].first;
        ui::unload<KRPQNConfig>();
    }
    // The German table really differs, so the loop above checked two languages.
    texts::setTableLanguage(texts::Language::German);
    // The text is kept before the table is switched back, because LoadResString answers from the
    // table in force at the moment of the call.
    const QString german = LoadResString(1108);
    texts::setTableLanguage(texts::Language::English);
    EXPECT_NE(german, LoadResString(1108));
}

TEST_F(ConfigWindow, EachTabShowsItsOwnFrameAlsoWithoutTheSixthTab)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->show();
    // Looks at all seven frames, so a frame left showing behind the right one fails too.
    // isVisible() is true only while the parents are visible as well, which is why the window is
    // shown first.
    const auto onlyShown = [&w](int frame) {
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(w.MainFrame[f]->isVisible(), f == frame) << "frame " << f;
    };
    onlyShown(0);
    for (int tab : {3, 6, 1}) {
        w.TabStrip1->setCurrentIndex(tab);
        onlyShown(tab);
    }
    // With the sixth tab gone, the later one moves up: index 5 now carries text 1486 and must show
    // frame 6, while index 4 still shows frame 4. The tab index therefore cannot be used as the
    // frame index.
    w.TabStrip1->removeTab(5); // firmware 0 has no modem page
    w.TabStrip1->setCurrentIndex(5);
    EXPECT_EQ(w.TabStrip1->tabText(5), LoadResString(1486));
    onlyShown(6);
    w.TabStrip1->setCurrentIndex(4);
    onlyShown(4);
}

TEST_F(ConfigWindow, AlarmModesShowTheirRowsAndTheTimerModeItsFields)
{
    KRPQNConfig &w = shown();
    // The alarm page has to be the current one: on a hidden page isVisible() is false for every
    // row, whatever the mode.
    w.TabStrip1->setCurrentIndex(2);
    struct Case {
        const char *mode;
        bool seismic, air, time;
    };
    // The time row belongs to both alarms, so it is shown when either is on: "Seismic" gives true,
    // false, true and "OFF" hides all three. Starting with "Both" makes the next step a real
    // hiding.
    for (const Case &c : {Case{"Both", true, true, true}, Case{"OFF", false, false, false},
                          Case{"Seismic", true, false, true}, Case{"Air", false, true, true}}) {
        SCOPED_TRACE(c.mode);
        choose(w.cmbFields[6], c.mode);
        for (QWidget *s :
             std::initializer_list<QWidget *>{w.txtEST[3], w.VScroll1[3], w.lblEST[3], w.Label3[6]})
            EXPECT_EQ(s->isVisible(), c.seismic) << s->objectName().toStdString();
        for (QWidget *a :
             std::initializer_list<QWidget *>{w.txtEAT[3], w.VScroll2[3], w.lblEAT[3], w.Label3[4]})
            EXPECT_EQ(a->isVisible(), c.air) << a->objectName().toStdString();
        for (QWidget *t :
             std::initializer_list<QWidget *>{w.cmbFields[16], w.sub1[16], w.add1[16], w.Label3[2]})
            EXPECT_EQ(t->isVisible(), c.time) << t->objectName().toStdString();
        EXPECT_TRUE(w.txtEST[2]->isVisibleTo(w.MainFrame[2])); // the first alarm is not touched
    }

    // Timer mode on a serial link: "OFF" comes and goes; "2" only replaces an "OFF".
    QComboBox *monitor = w.cmbFields[17];
    // With "OFF" chosen, checking Option2[0] makes the first entry "2" and moves the choice to it.
    // Checking Option2[1] puts "OFF" back in first place and disables lists 19 and 34.
    choose(monitor, "OFF");
    w.Option2[0]->setChecked(true);
    EXPECT_EQ(monitor->itemText(0), "2");
    EXPECT_EQ(monitor->currentText(), "2");
    w.Option2[1]->setChecked(true);
    EXPECT_EQ(monitor->itemText(0), "OFF");
    EXPECT_FALSE(w.cmbFields[19]->isEnabled());
    EXPECT_FALSE(w.cmbFields[34]->isEnabled());
    // A choice other than "OFF" survives the switch. The count of 3 shows that going to and fro
    // has neither doubled an entry nor left one behind.
    choose(monitor, "4");
    w.Option2[0]->setChecked(true);
    EXPECT_EQ(monitor->currentText(), "4");
    EXPECT_EQ(monitor->count(), 3);
    // A one-time timer has no stop date; its stop time stays.
    choose(w.cmbFields[19], "One Time");
    // Lists 28, 29 and 30 are the month, day and year of the stop date. They are enabled again as
    // soon as "Daily" is chosen.
    for (int f : {28, 29, 30})
        EXPECT_FALSE(w.cmbFields[f]->isEnabled()) << f;
    // List 34 was disabled by Option2[1] above, so this also shows that going back to Option2[0]
    // released it.
    for (int f : {20, 31, 33, 34})
        EXPECT_TRUE(w.cmbFields[f]->isEnabled()) << f;
    choose(w.cmbFields[19], "Daily");
    for (int f : {28, 29, 30})
        EXPECT_TRUE(w.cmbFields[f]->isEnabled()) << f;
}

TEST_F(ConfigWindow, OnAModemLinkTheTimerModeLeavesAutomaticMonitoringAlone)
{
    // Set before the window is shown, so that the window meets the modem link from its first
    // activation on.
    common::Settings_Cache.comType = QStringLiteral("Modem");
    KRPQNConfig &w = shown();
    EXPECT_EQ(w.cmbFields[17]->count(), 3);
    // Three switches guarantee at least two real changes: if Option2[1] is already checked, the
    // first line changes nothing, but the next two still do.
    w.Option2[1]->setChecked(true);
    w.Option2[0]->setChecked(true);
    w.Option2[1]->setChecked(true);
    // The last switch went to Option2[1], which on a serial link would have put "OFF" here.
    EXPECT_EQ(w.cmbFields[17]->itemText(0), "2");
    EXPECT_EQ(w.cmbFields[17]->count(), 3);
}

TEST_F(ConfigWindow, AHeldStepButtonRepeatsEvery300MsAndTheReleaseStepsOnceMore)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->setCurrentIndex(1);
    w.txtChanges->setText(instrument::cfg::Unedited);
    QComboBox *scale = w.cmbFields[35];
    // The tick count below starts from "no choice", index -1; with an entry already chosen the
    // same three ticks would end elsewhere.
    ASSERT_EQ(scale->currentIndex(), -1);
    // The press alone marks the change and notes which list is being stepped, here 35. The steps
    // themselves come from the timer and from the release.
    QTest::mousePress(w.add1[35], Qt::LeftButton);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed);
    EXPECT_EQ(w.FormDex->text(), "35");
    EXPECT_EQ(w.ButtCounter->text(), "1");
    // At 300 ms a tick, 1000 ms hold ticks at 300, 600 and 900. The release then adds the fourth
    // step, from 50 to 100.
    ui::VbTimer::advanceAll(1000);
    EXPECT_EQ(scale->currentText(), "50"); // three ticks from no choice: 12.5, 25, 50
    QTest::mouseRelease(w.add1[35], Qt::LeftButton);
    EXPECT_EQ(scale->currentText(), "100");
    EXPECT_FALSE(w.ButtTimer->Enabled());
    // A timer still running after the release would step the list three more times here.
    ui::VbTimer::advanceAll(1000);
    EXPECT_EQ(scale->currentText(), "100");
    // "<" wraps from the first entry to the last.
    scale->setCurrentIndex(0);
    // A click lets no virtual time pass, so the timer never ticks and only the step of the release
    // counts.
    QTest::mouseClick(w.sub1[35], Qt::LeftButton);
    EXPECT_EQ(scale->currentText(), "100");
}

TEST_F(ConfigWindow, StepsRebuildRecordTimesAndCaptionTheSummaryIntervalByButton)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->setCurrentIndex(1);
    w.sys[0]->setText("Waveform");
    // The order matters: the first call fills the rate list so that 1024 can be chosen, and the
    // second builds the record times for that rate. Only then is there a 60 to choose.
    w.Fill_Rate_Time_Lists(true);
    choose(w.cmbFields[26], "1024");
    w.Fill_Rate_Time_Lists(false);
    choose(w.cmbFields[2], "60");
    // A held rate steps at every tick; only the click rebuilds the record times.
    QTest::mousePress(w.add1[26], Qt::LeftButton);
    // One tick moves the rate to 2048, yet the record times remain the 86 entries built for 1024.
    ui::VbTimer::advanceAll(300);
    EXPECT_EQ(w.cmbFields[26]->currentText(), "2048");
    EXPECT_EQ(w.cmbFields[2]->count(), 86);
    // The release steps to 4096 and rebuilds the times. Four times the rate leaves about a quarter
    // of them, 21 of 86, and the chosen 60 gives way to 21.
    QTest::mouseRelease(w.add1[26], Qt::LeftButton);
    EXPECT_EQ(w.cmbFields[26]->currentText(), "4096");
    EXPECT_EQ(w.cmbFields[2]->count(), 21);
    EXPECT_EQ(w.cmbFields[2]->currentText(), "21");

    // The list runs from minutes into hours, so the step from "30" to "1" must change the unit in
    // the caption too, or the "1" would read as one minute. The step back uses another table text,
    // 1442 instead of 1131.
    choose(w.cmbFields[4], "30");
    QTest::mouseClick(w.add1[4], Qt::LeftButton);
    EXPECT_EQ(w.cmbFields[4]->currentText(), "1");
    EXPECT_EQ(w.Label2[5]->text(), LoadResString(1131) + " (hr):");
    QTest::mouseClick(w.sub1[4], Qt::LeftButton);
    EXPECT_EQ(w.Label2[5]->text(), LoadResString(1442) + " Int. (min):");

    // Weight per delay: "N" steps down to the top and up from it back to "N".
    w.WPDField->setText("N");
    QTest::mouseClick(w.sub1[25], Qt::LeftButton);
    EXPECT_EQ(w.WPDField->text(), "99999");
    QTest::mouseClick(w.add1[25], Qt::LeftButton);
    EXPECT_EQ(w.WPDField->text(), "N");
}

TEST_F(ConfigWindow, OnlyAMousePressOnAnOptionMarksAChange)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->setCurrentIndex(4);
    // Checked before the mark is reset, so that the arrow key below starts from a known option and
    // has somewhere to move.
    w.Option1[0]->setChecked(true);
    w.txtChanges->setText(instrument::cfg::Unedited);
    // The keyboard moves the choice but marks nothing; so does code.
    w.Option1[0]->setFocus();
    QTest::keyClick(w.Option1[0], Qt::Key_Right);
    w.Option3[1]->setChecked(true);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Unedited);
    // The flash wrapping option and the air unit mark nothing, even by mouse.
    w.TabStrip1->setCurrentIndex(5);
    QTest::mouseClick(w.FlashOnOff[1], Qt::LeftButton);
    w.TabStrip1->setCurrentIndex(1);
    QTest::mouseClick(w.optmb, Qt::LeftButton);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Unedited);
    // A press on the option already chosen does.
    w.TabStrip1->setCurrentIndex(4);
    // This option was checked by code above, so the click toggles nothing. The mark has to come
    // from the mouse press itself; a handler tied to a change of the choice would miss it.
    QTest::mouseClick(w.Option3[1], Qt::LeftButton);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed);
    EXPECT_EQ(w.txtActive->text(), "Modified");
    // The sensitivity options mark and set the range.
    w.txtChanges->setText(instrument::cfg::Unedited);
    w.TabStrip1->setCurrentIndex(1);
    // Besides marking, option index 1 writes the value 2 into the shared event header, so this
    // click reaches beyond the window.
    QTest::mouseClick(w.optSAMP[1], Qt::LeftButton);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed);
    EXPECT_EQ(common::Event_Header.Gain_Setting, 2);
}

TEST_F(ConfigWindow, KeysInTheTextBoxesMarkAndEnterInTheNotesLeavesTwoSpaces)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->setCurrentIndex(1);
    w.txtChanges->setText(instrument::cfg::Unedited);
    w.Text1->setFocus();
    // Shift types nothing, so this passes only if the mark is set by the key press and not by a
    // change of the text. The Left key below tests the other boxes in the same way.
    QTest::keyClick(w.Text1, Qt::Key_Shift);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed);
    QTest::keyClicks(w.Text1, "ab");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QTest::keyClicks(w.Text1, "cd");
    EXPECT_EQ(w.Text1->toPlainText(), "ab  cd");
    for (QWidget *box :
         std::initializer_list<QWidget *>{w.Text2, w.Text4, w.Text7[2], w.ModemUnlock}) {
        // Reset for each box, otherwise the mark made by the first would let the others pass.
        w.txtChanges->setText(instrument::cfg::Unedited);
        QTest::keyClick(box, Qt::Key_Left);
        EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed)
            << box->objectName().toStdString();
    }
    // The box takes four characters: the fifth, "5", is dropped.
    QTest::keyClicks(w.ModemUnlock, "12345");
    EXPECT_EQ(w.ModemUnlock->text(), "1234");
    EXPECT_EQ(w.ModemUnlock->echoMode(), QLineEdit::Password);
}

TEST_F(ConfigWindow, ListFieldFocusTracksChangesAndTheDateIsMendedOnLeaving)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->setCurrentIndex(3);
    w.txtChanges->setText(instrument::cfg::Unedited);
    choose(w.cmbFields[18], "24");
    // On entry txtChanges holds the list's present text instead of a mark. On leaving it serves as
    // the value to compare with, so "24" stays when nothing was altered.
    focus(w.cmbFields[18], QEvent::FocusIn);
    EXPECT_EQ(w.txtChanges->text(), "24");
    EXPECT_EQ(w.FormDex->text(), "18");
    focus(w.cmbFields[18], QEvent::FocusOut);
    EXPECT_EQ(w.txtChanges->text(), "24");
    // The day is pulled back into February of a leap year when the day is left.
    choose(w.cmbFields[28], platform::app::Month_Name(2));
    choose(w.cmbFields[30], "2024");
    // The day list still offers 31 although February 2024 has 29 days, because nothing is checked
    // while choosing. The correction runs on leaving, and as 29 differs from the 31 noted on
    // entry, it counts as a change.
    choose(w.cmbFields[29], "31");
    focus(w.cmbFields[29], QEvent::FocusIn);
    focus(w.cmbFields[29], QEvent::FocusOut);
    EXPECT_EQ(w.cmbFields[29]->currentText(), "29");
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed);
    // Leaving a clock field sets the clock mark, changed or not.
    w.txtChanges->setText(instrument::cfg::Unedited);
    // The clock fields have a mark of their own, txtChangeDT, apart from the mark for the other
    // settings.
    w.txtChangeDT->setText(instrument::cfg::Unedited);
    focus(w.cmbFields[51], QEvent::FocusIn);
    focus(w.cmbFields[51], QEvent::FocusOut);
    EXPECT_EQ(w.txtChangeDT->text(), instrument::cfg::Changed);
    EXPECT_EQ(w.txtChanges->text(), "");
}

TEST_F(ConfigWindow, ALevelBoxIsEmptiedOnFocusAndItsSpinAndUnitsWaitUntilItIsLeft)
{
    KRPQNConfig &w = shown();
    w.TabStrip1->setCurrentIndex(1);
    w.txtEST[1]->setText("0.5");
    // The level is saved before the box is emptied, so it is not lost while the user types a new
    // one. The spin control stays disabled until the box is left.
    focus(w.txtEST[1], QEvent::FocusIn);
    EXPECT_EQ(w.Saved_Seismic_Text, "0.5");
    EXPECT_EQ(w.txtEST[1]->text(), "");
    EXPECT_FALSE(w.VScroll1[1]->isEnabled());
    focus(w.txtEST[1], QEvent::FocusOut);
    EXPECT_TRUE(w.VScroll1[1]->isEnabled());
    w.txtEAT[1]->setText("120");
    focus(w.txtEAT[1], QEvent::FocusIn);
    EXPECT_EQ(w.Saved_Air_Text, "120");
    // The air box also holds back its two unit options, which the seismic box has no counterpart
    // for here.
    for (QWidget *off : std::initializer_list<QWidget *>{w.VScroll2[1], w.optmb, w.optdBL})
        EXPECT_FALSE(off->isEnabled());
    focus(w.txtEAT[1], QEvent::FocusOut);
    for (QWidget *on : std::initializer_list<QWidget *>{w.VScroll2[1], w.optmb, w.optdBL})
        EXPECT_TRUE(on->isEnabled());
    // The scroll bar carries only a direction, not the level: it rests at 0 between -1 and 1,
    // whatever number the box beside it shows.
    EXPECT_EQ(w.VScroll1[1]->minimum(), -1);
    EXPECT_EQ(w.VScroll1[1]->maximum(), 1);
    EXPECT_EQ(w.VScroll1[1]->value(), 0);
}

TEST_F(ConfigWindow, TheReplyTimeOutPutsTheWindowOffline)
{
    KRPQNConfig &w = shown();
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.Show();
    w.TabStrip1->show();
    // Enabled by hand, as the strip above is shown by hand, so that finding them off afterwards
    // proves that the time-out did it.
    for (QWidget *b :
         std::initializer_list<QWidget *>{w.cmdSS, w.cmdCM, w.Command1, w.Command2, w.Command3})
        b->setEnabled(true);
    comms::WorkbenchLink &link = dlg.link();
    w.armReplyDeadline(5);
    // Queued before the wait, because the message comes up inside it.
    testsupport::answerButton(platform::dialogs::vbOK);
    // A dialogue's wait: the deadline is looked at while the window events go on.
    platform::clock::waitSeconds(4.9, link.watched([] { ui::DoEvents(); }));
    EXPECT_TRUE(testsupport::messages().empty()) << "not before its 5 s";
    // The two waits add up to 5.1 s and so straddle the 5 s deadline: silent at 4.9, reported by
    // 5.1.
    platform::clock::waitSeconds(0.2, link.watched([] { ui::DoEvents(); }));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1302));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1079));
    EXPECT_FALSE(link.replyDeadlineRunning());
    for (QWidget *b :
         std::initializer_list<QWidget *>{w.cmdSS, w.cmdCM, w.Command1, w.Command2, w.Command3})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w.TabStrip1->isVisible());
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
    EXPECT_EQ(w.text5->text(), "Offline");
    EXPECT_EQ(w.par[1]->text(), "");
    EXPECT_EQ(common::Abort_Flag, "Yes");
    EXPECT_FALSE(dlg.isVisible());
    ui::VbTimer::advanceAll(5000); // once per arming
    EXPECT_EQ(testsupport::messages().size(), 1u);
}

// Also run under de_DE and fr_FR: both clocks in the user's language, as the
// grid's dates.
TEST_F(ConfigWindow, TheClockTickMovesThePcClockAndOnAGreenModemLinkTheInstrumentClock)
{
    struct Shown {
        QLocale::Language language;
        const char *pcClock, *instrumentClock;
    };
    const Shown forms[] = {
        {QLocale::German, "09.03.2024 @ 10:05:00", "Mittwoch, 1. Januar 2025 @ 00:00"},
        {QLocale::French, "09/03/2024 @ 10:05:00", "mercredi 1 janvier 2025 @ 00:00"},
    };
    // English is the fallback: a user language without a row in forms keeps this expectation.
    Shown want{QLocale::English, "3/9/2024 @ 10:05:00 AM", "Wednesday, January 1, 2025 @ 00:00"};
    for (const Shown &f : forms)
        if (QLocale().language() == f.language)
            want = f;
    SCOPED_TRACE(QLocale().name().toStdString());

    KRPQNConfig &w = shown();
    // Ten seconds before the new year, so that one 15 s tick carries the time to 00:00:05 and must
    // also move the day, the month and the year.
    w.GraphDateSet->setText("12-31-2024");
    w.GraphTimeSet->setText("11:59:50 PM");
    // A text no clock would write: if the serial link's tick touched the field, this would be
    // gone.
    w.GraphTime->setText("as read");
    clock.set(QDateTime(QDate(2024, 3, 9), QTime(10, 5, 0)));
    // The PC clock is still expected at 10:05:00 afterwards: advancing the timers makes them tick
    // but leaves the clock where the case set it.
    ui::VbTimer::advanceAll(15000); // a serial link: only the PC clock moves
    EXPECT_EQ(w.par[1]->text(), QString::fromUtf8(want.pcClock));
    EXPECT_EQ(w.GraphTime->text(), "as read");
    common::Settings_Cache.comType = QStringLiteral("Modem");
    // The instrument clock needs both conditions, a modem link and a green status; the serial tick
    // before had neither set by this case.
    ui::setBackColor(w.text5, ui::vbGreen);
    ui::VbTimer::advanceAll(15000);
    EXPECT_EQ(w.GraphDateSet->text(), "1-1-2025");
    EXPECT_EQ(w.GraphTime->text(), QString::fromUtf8(want.instrumentClock));
}

TEST_F(ConfigWindow, ActivationWaitsTwoSecondsAndAPortThatWillNotOpenTurnsTheStatusRed)
{
    common::Settings_Cache.comPort = QStringLiteral("250"); // no such port
    KRPQNConfig &w = Forms::KRPQNConfig();
    ui::setBackColor(w.text5, ui::vbYellow);
    // Show() returns only after the activation has run, so the difference taken right after it
    // includes the two seconds of waiting.
    const qint64 before = clock.steadyMs();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Show();
    EXPECT_GE(clock.steadyMs() - before, 2000);
    // Exactly one message: the window stops at the port that will not open and does not go on to
    // ask about the cable.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1303));
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1254));
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
    // Losing activation empties the status and turns it yellow.
    w.text5->setText("Online");
    // Activating another window is what takes the activation away from this one.
    ui::Forms::activate(&Forms::KRPDialog());
    EXPECT_EQ(w.text5->text(), "");
    EXPECT_EQ(ui::backColor(w.text5), ui::vbYellow);
}

TEST_F(ConfigWindow, DelayTimerRunsItsSecondsAcrossMidnight)
{
    // One second before midnight, so a 3 s delay measured by the time of day would see it jump
    // back to zero on the way.
    clock.set(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
    KRPQNConfig &w = Forms::KRPQNConfig();
    const qint64 before = clock.steadyMs();
    double seconds = 3;
    w.DelayTimer(seconds);
    EXPECT_NEAR(double(clock.steadyMs() - before), 3000, 50);
    EXPECT_EQ(seconds, 3); // measured on the steady counter: nothing to correct at midnight
}

// Every tab offscreen: drawn, each control inside its frame and none over another.
TEST_F(ConfigWindow, ScreenshotsOfEveryTabShowEveryControlInsideItsFrame)
{
    for (const texts::Language language : {texts::Language::English, texts::Language::German}) {
        texts::setTableLanguage(language);
        KRPQNConfig &w = shown();
        w.TabStrip1->show();
        // Both alarms are set to "Both" so that all their rows are on the page. Hidden controls
        // are skipped below, and rows switched off would escape the checks for place and overlap.
        for (int f : {5, 6})
            choose(w.cmbFields[f], "Both");
        w.adjustSize();
        for (int tab = 0; tab < 7; ++tab) {
            SCOPED_TRACE("tab " + std::to_string(tab));
            w.TabStrip1->setCurrentIndex(tab);
            // Lets the pending layout and paint events run, so that the picture and the positions
            // read below belong to the new tab.
            QApplication::processEvents();
            const QImage shot = w.grab().toImage();
            ASSERT_FALSE(shot.isNull());
            const QString name = QStringLiteral("KRPQNConfig-%1-tab%2.png")
                                     .arg(language == texts::Language::German ? "de" : "en")
                                     .arg(tab + 1);
            // Tabs are numbered from 1 in the file name, so German tab index 0 is saved as
            // KRPQNConfig-de-tab1.png. Saving fails if the folder does not exist.
            EXPECT_TRUE(shot.save(QDir(QStringLiteral(CONFIG_SCREENSHOT_DIR)).filePath(name)));
            // Every fourth pixel each way is enough to tell a drawn page from a blank one, which
            // would give only a few colours.
            QSet<QRgb> colours;
            for (int y = 0; y < shot.height(); y += 4)
                for (int x = 0; x < shot.width(); x += 4)
                    colours.insert(shot.pixel(x, y));
            EXPECT_GT(colours.size(), 3);

            QGroupBox *frame = w.MainFrame[tab];
            const QRect inside = frame->contentsRect();
            std::vector<QWidget *> controls;
            for (QWidget *c : frame->findChildren<QWidget *>()) {
                // The window's own controls: on the frame or on a frame inside it.
                const bool onFrame =
                    c->parentWidget() == frame || qobject_cast<QGroupBox *>(c->parentWidget());
                // Inner group boxes are left out because they contain other controls and would
                // count as lying over them. The parts Qt builds inside a list or spin control are
                // left out by their parent.
                if (!c->isVisible() || qobject_cast<QGroupBox *>(c) || c->objectName().isEmpty() ||
                    !onFrame)
                    continue;
                controls.push_back(c);
            }
            ASSERT_FALSE(controls.empty());
            // A control on an inner frame has its position relative to that frame, so all are
            // mapped to the page's frame before they are compared.
            const auto at = [frame](QWidget *c) {
                return QRect(c->mapTo(frame, QPoint(0, 0)), c->size());
            };
            for (QWidget *c : controls) {
                EXPECT_TRUE(inside.contains(at(c))) << c->objectName().toStdString();
                // Texts are not cut: the control is at least as wide as its text.
                EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(shownText(c)))
                    << c->objectName().toStdString();
            }
            // Each pair is compared once: 4 controls give 6 pairs. Controls that merely touch do
            // not intersect. In the failure text a control without an Index property is printed
            // with 0.
            for (std::size_t i = 0; i < controls.size(); ++i)
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(at(controls[i]).intersects(at(controls[j])))
                        << controls[i]->objectName().toStdString() << "("
                        << controls[i]->property("Index").toInt() << ") over "
                        << controls[j]->objectName().toStdString() << "("
                        << controls[j]->property("Index").toInt() << ")";
        }
        // Without the unload the German pass would get the window built with the English texts.
        ui::unload<KRPQNConfig>();
    }
}

} // namespace
