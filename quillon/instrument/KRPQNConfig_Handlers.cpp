// The small handlers: tabs, the air unit, the timer mode, the change marks
// and what sets them, the level boxes' focus, the reply time-out, the clocks
// and the switch to the downloads window.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

using namespace instrument::cfg;

namespace {

bool serialLink()
{
    return common::Settings_Cache.comType == QLatin1String("Serial");
}

// Focus moved by a popup list or another window is no leaving of the box.
bool movedByUser(QEvent *event)
{
    // The cast holds only for focus events; dispatchEvent calls this for FocusIn and FocusOut
    // alone.
    const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
    return why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason;
}

// Members of a control array share one object name, so this tells which array a control belongs
// to; the "Index" property tells which member it is.
bool isNamed(QObject *o, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (o->objectName() == QLatin1String(n))
            return true;
    return false;
}

} // namespace

void KRPQNConfig::TabStrip1_Click()
{
    // The tab's data names its frame, so tabs need not stand in the order of the frames. A tab
    // without data gives 0 and shows frame 0.
    const int frame = TabStrip1->tabData(TabStrip1->currentIndex()).toInt();
    for (auto &f : MainFrame)
        f->hide();
    MainFrame[frame]->show();
    // The profiles are filled anew each time their frame is shown.
    if (frame == 6)
        FillProfiles();
}

// Each air level is converted from the text in its box, then the step texts are rewritten to match
// the unit.
void KRPQNConfig::optdBL_Click()
{
    for (int slot = 1; slot <= 3; ++slot)
        Set_Trigger_Level(false, slot, -3, txtEAT[slot]);
    Set_Trigger_Steps();
}

void KRPQNConfig::optmb_Click()
{
    optdBL_Click(); // the same re-expression; the new unit is chosen already
}

// Greys the timer fields while Option2[1] is checked. On a serial link it also keeps an "OFF"
// entry at the top of the monitor list for just as long; the offFirst test stops repeated clicks
// from inserting it twice.
void KRPQNConfig::Option2_Click()
{
    const bool enabled = !Option2[1]->isChecked();
    for (int f : {19, 20, 21, 22, 28, 29, 30, 31, 32, 33, 34})
        cmbFields[f]->setEnabled(enabled);
    QComboBox *monitor = cmbFields[field::AutoMonitor];
    const bool offFirst = monitor->count() > 0 && monitor->itemText(0) == QLatin1String("OFF");
    if (!enabled && !offFirst && serialLink()) {
        filling_ = true;
        // Inserting or removing an entry can change the selection and with it the text, so the
        // text is saved first and put back afterwards.
        const QString shown = monitor->currentText();
        monitor->insertItem(0, QStringLiteral("OFF"));
        monitor->setEditText(shown);
        filling_ = false;
    }
    if (enabled && offFirst && serialLink()) {
        // Only an "OFF" becomes "2": a read value of 3 or 4 stays.
        const bool wasOff = monitor->currentText() == QLatin1String("OFF");
        const QString shown = monitor->currentText();
        filling_ = true;
        monitor->removeItem(0);
        monitor->setEditText(shown);
        filling_ = false;
        // This selection is made with filling_ down, unlike the list edits above. If the list has
        // no "2", findText gives -1 and the field ends up with nothing selected.
        if (wasOff)
            monitor->setCurrentIndex(monitor->findText(QStringLiteral("2")));
    }
    // This must follow the enabling loop, which could otherwise undo the greying of the stop date
    // for a timer that runs once.
    if (enabled && cmbFields[field::TimerFrequency]->currentText() == QLatin1String("One Time"))
        for (int f : {field::StopMonth, field::StopDay, field::StopYear})
            cmbFields[f]->setEnabled(false);
}

void KRPQNConfig::ModemUnlock_KeyDown()
{
    Mark_Changed();
}

void KRPQNConfig::sys_Change(int index)
{
    // sys[0] is an input of the rate and time lists, so its change rebuilds them, except while
    // filling_ is up.
    if (index == 0 && !filling_)
        Fill_Rate_Time_Lists(false);
}

void KRPQNConfig::Mark_Changed()
{
    txtChanges->setText(Changed);
}

void KRPQNConfig::optSAMP_MouseDown(int index)
{
    Mark_Changed();
    // The gain is stored before the loop because levelScale reads it there. Index 0 gives 4, any
    // other index 2. The loop starts from the stored counts, not from the boxes, so each threshold
    // is shown again under the new gain.
    common::Event_Header.Gain_Setting = index == 0 ? 4 : 2;
    for (int slot = 1; slot <= 3; ++slot)
        Set_Trigger_Level(true, slot, 0, Seismic_Counts[slot]);
}

ChangeMarks KRPQNConfig::changeMarks() const
{
    // The values are matched to ChangeMarks by position, so their order must follow that struct.
    return {txtChanges->text(), txtChangeDT->text(), FormDex->text()};
}

void KRPQNConfig::setChangeMarks(const ChangeMarks &m)
{
    txtChanges->setText(m.changes);
    txtChangeDT->setText(m.changeDT);
    // FormDex also carries the field number for the step buttons' repeat, so what is written here
    // is what ButtTimer_Timer would read next.
    FormDex->setText(m.formDex);
}

// The marks are copied out, altered by fieldGotFocus and written back; that function sees only the
// copy, never the controls.
void KRPQNConfig::cmbFields_GotFocus(int index)
{
    ChangeMarks m = changeMarks();
    fieldGotFocus(m, index, cmbFields[index]->currentText());
    setChangeMarks(m);
}

void KRPQNConfig::cmbFields_LostFocus(int index)
{
    ChangeMarks m = changeMarks();
    fieldLostFocus(m, index, cmbFields[index]->currentText());
    setChangeMarks(m);
}

// Keeps the notes to one line of at most 100 characters. Setting the text calls this handler
// again, and that second pass ends at the comparison because the text is already flat.
void KRPQNConfig::Text1_Change()
{
    const QString text = Text1->toPlainText();
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QChar::ParagraphSeparator, QLatin1Char(' '))
        .replace(QChar::LineSeparator, QLatin1Char(' '));
    flat.truncate(100);
    if (flat == text)
        return;
    // Replacing the text sends the cursor to the start, so its place is restored, cut to the new
    // length: a cursor at 120 after a long paste goes to 100.
    const int at = std::min<int>(Text1->textCursor().position(), flat.size());
    Text1->setPlainText(flat);
    QTextCursor cursor = Text1->textCursor();
    cursor.setPosition(at);
    Text1->setTextCursor(cursor);
}

void KRPQNConfig::txtChanges_Change()
{
    if (txtChanges->text() == Changed && txtActive)
        txtActive->setText(QStringLiteral("Modified"));
}

// The old text is kept for the check on leaving, and the box is emptied for typing. The spin is
// off meanwhile, so it cannot convert a half-typed level.
void KRPQNConfig::txtEST_GotFocus(int index)
{
    Saved_Seismic_Text = txtEST[index]->text();
    txtEST[index]->clear();
    VScroll1[index]->setEnabled(false);
}

void KRPQNConfig::txtEST_LostFocus(int index)
{
    Set_Trigger_Level(true, index, -3, txtEST[index]);
    VScroll1[index]->setEnabled(true);
}

void KRPQNConfig::txtEAT_GotFocus(int index)
{
    Saved_Air_Text = txtEAT[index]->text();
    txtEAT[index]->clear();
    // The unit buttons are off as well, because choosing a unit converts the text of all three air
    // boxes, including the one being typed in.
    for (QWidget *w : std::initializer_list<QWidget *>{VScroll2[index], optmb, optdBL})
        w->setEnabled(false);
}

void KRPQNConfig::txtEAT_LostFocus(int index)
{
    Set_Trigger_Level(false, index, -5, txtEAT[index]);
    for (QWidget *w : std::initializer_list<QWidget *>{VScroll2[index], optmb, optdBL})
        w->setEnabled(true);
}

void KRPQNConfig::armReplyDeadline(double seconds)
{
    // The link can hold this callback longer than the window lives; the QPointer turns null when
    // the window is destroyed, and the time-out then does nothing.
    comms::ProgramLink::current().link().armReplyDeadline(seconds,
                                                          [w = QPointer<KRPQNConfig>(this)] {
                                                              if (w)
                                                                  w->goOfflineAtReplyDeadline();
                                                          });
}

void KRPQNConfig::goOfflineAtReplyDeadline()
{
    auto *dlg = ui::formIfLoaded<KRPDialog>();
    // The port is closed before the message appears, so it does not stay open while the user
    // leaves the box unanswered.
    if (dlg && dlg->VXInstrument && dlg->VXInstrument->portOpen())
        dlg->VXInstrument->setPortOpen(false);
    platform::dialogs::MsgBox(texts::LoadResString(1302), platform::dialogs::vbOKOnly,
                              texts::LoadResString(1079));
    // Other events can run while the message is up, so the window's state is tested again here,
    // and the dialogue window is looked up afresh below.
    if (!isLoaded())
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdSS, cmdCM, Command1, Command2, Command3})
        w->setEnabled(false);
    TabStrip1->hide();
    ui::setBackColor(text5, ui::vbRed);
    text5->setText(QStringLiteral("Offline"));
    par[1]->clear();
    common::Abort_Flag = QStringLiteral("Yes");
    if ((dlg = ui::formIfLoaded<KRPDialog>()))
        dlg->Hide();
}

void KRPQNConfig::TimerTime_Timer()
{
    par[1]->setText(pcClockText(platform::clock::Now()));
    // The instrument's clock is kept in the two boxes themselves: read, advanced and written back
    // on each tick. Link type and the colour of text5 decide whether it runs; without a result the
    // boxes stay as they are.
    const std::optional<InstrumentClock> clock =
        tickInstrumentClock(GraphDateSet->text(), GraphTimeSet->text(),
                            common::Settings_Cache.comType, ui::backColor(text5));
    if (!clock)
        return;
    GraphDateSet->setText(clock->dateSet);
    GraphTimeSet->setText(clock->timeSet);
    GraphTime->setText(clock->shown);
}

void KRPQNConfig::Command4_Click()
{
    if (!offerWriteBeforeLeaving())
        return;
    KRPPresentVX300Data &downloads = Forms::KRPPresentVX300Data();
    ui::setBackColor(downloads.text5, ui::vbYellow);
    downloads.Show();
    Hide();
}

// Only a key taken by keyPressed returns true and stops there; other events are noted here and
// still reach their control.
bool KRPQNConfig::dispatchEvent(QObject *watched, QEvent *event)
{
    QObject *target = watched;
    // An editable list field's own line edit speaks for the field.
    if (qobject_cast<QLineEdit *>(watched) && qobject_cast<QComboBox *>(watched->parent()))
        target = watched->parent();
    const int index = target->property("Index").isValid() ? target->property("Index").toInt() : -1;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (target == this ||
            isNamed(target, {"TabStrip1", "text5", "Command1", "MainFrame", "par", "txtDing"}))
            MouseMove();
        break;
    case QEvent::MouseButtonPress:
        // Only a press of the mouse marks an option; the keyboard does not.
        if (isNamed(target, {"Option1", "Option2", "Option3", "Option4", "Option5", "ModemOnOff"}))
            Mark_Changed();
        else if (isNamed(target, {"optSAMP"}))
            optSAMP_MouseDown(index);
        break;
    case QEvent::KeyPress:
        return keyPressed(target, static_cast<QKeyEvent *>(event)->key());
    case QEvent::FocusIn:
        if (movedByUser(event))
            focusEntered(target, index);
        break;
    case QEvent::FocusOut:
        if (movedByUser(event))
            focusLeft(target, index);
        break;
    default:
        break;
    }
    return false;
}

// True when the key is taken: Return in the notes is a CR LF pair (the
// change handler makes each a space).
bool KRPQNConfig::keyPressed(QObject *target, int key)
{
    if (isNamed(target, {"ModemUnlock"}))
        ModemUnlock_KeyDown();
    else if (isNamed(target, {"Text1", "Text2", "Text3", "Text4", "Text7"}))
        Mark_Changed();
    // Any key in the notes has marked a change by now, but only Return and Enter are replaced.
    if (!isNamed(target, {"Text1"}) || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    // The characters go in one at a time, since Qt makes a single line break of "\r\n" and only
    // one space would result. The cursor is fetched again for each, because the change handler has
    // replaced the text in between.
    for (const char *c : {"\r", "\n"})
        Text1->textCursor().insertText(QString::fromLatin1(c));
    return true;
}

// A box that refused its text gets its focus back unannounced.
void KRPQNConfig::focusEntered(QObject *target, int index)
{
    // Without this the got-focus handler would store the refused box's text as the saved one and
    // empty the box.
    if (target == keepFocus_) {
        keepFocus_.clear();
        return;
    }
    if (isNamed(target, {"cmbFields"}))
        cmbFields_GotFocus(index);
    else if (isNamed(target, {"txtEST"}))
        txtEST_GotFocus(index);
    else if (isNamed(target, {"txtEAT"}))
        txtEAT_GotFocus(index);
}

void KRPQNConfig::focusLeft(QObject *target, int index)
{
    if (isNamed(target, {"cmbFields"})) {
        // The date check runs first, so the marks are compared with the day as mended.
        cmbFields_Validate(index);
        cmbFields_LostFocus(index);
    } else if (isNamed(target, {"txtEST", "txtEAT"})) {
        levelBoxLeft(static_cast<QWidget *>(target), isNamed(target, {"txtEST"}), index);
    } else if (isNamed(target, {"WPDField"})) {
        WPDField_LostFocus();
    } else if (isNamed(target, {"DistField"})) {
        DistField_LostFocus();
    }
}

// A level box is checked as it is left; a refused text keeps the focus in it.
void KRPQNConfig::levelBoxLeft(QWidget *box, bool seismic, int index)
{
    bool cancel = false;
    seismic ? txtEST_Validate(index, cancel) : txtEAT_Validate(index, cancel);
    if (cancel) {
        keepFocus_ = box;
        // The focus is still moving while this runs, so it is taken back once the event loop
        // turns. With the box as context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        // The lost-focus step is skipped, so a refused text never becomes counts and the spin
        // stays off until the box is left with an accepted one.
        return;
    }
    seismic ? txtEST_LostFocus(index) : txtEAT_LostFocus(index);
}
