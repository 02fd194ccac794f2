// The list fields: their choices, the greying by recording mode, the date
// mend, the timer minutes, the unit captions, the rebuilt rate and
// record-time lists, and the "<" ">" step buttons with their repeat.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPComms.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/ui/VbTimer.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace instrument::cfg;

namespace {

QString fieldText(const QComboBox *c)
{
    return c ? c->currentText() : QString();
}

// A list entry's text selects that entry; any other text is shown as it is.
void setFieldText(QComboBox *c, const QString &text)
{
    // Text already on show leaves the index alone, so no change is announced for it.
    if (!c || c->currentText() == text)
        return;
    const int at = c->findText(text, Qt::MatchExactly);
    // An unlisted text shows only in an editable box, because Qt's setEditText does nothing on one
    // that is not.
    if (at >= 0)
        c->setCurrentIndex(at);
    else
        c->setEditText(text);
}

} // namespace

// Fields that isListOnly accepts get cmbFields_Click run by hand, even when the text was already
// showing, so the controls depending on them are brought in line after each read.
void KRPQNConfig::showInField(int field, const QString &text)
{
    QComboBox *c = cmbFields.count(field) ? cmbFields[field].data() : nullptr;
    if (!c)
        return;
    setFieldText(c, text);
    if (isListOnly(field))
        cmbFields_Click(field);
}

// Entries are added behind those already present, so a second call with the same lists would
// double them.
void KRPQNConfig::appendLists(const std::vector<FieldChoices> &lists)
{
    // filling_ is a plain flag, not a counter: the end of this method lowers it even if a caller
    // had raised it, so fills must not be nested.
    filling_ = true;
    for (const FieldChoices &list : lists) {
        QComboBox *c = cmbFields[list.field];
        const bool wasEmpty = c->count() == 0;
        c->addItems(list.entries);
        // Qt selects the first entry when items go into an empty box, which would look like a
        // value read from the instrument. A box that had entries before keeps its selection.
        if (wasEmpty)
            c->setCurrentIndex(-1); // nothing chosen until a read
    }
    filling_ = false;
}

void KRPQNConfig::Fill_Combo_Fields()
{
    appendLists(runTimeLists(common::Settings_Cache.comType));
}

// Both groups are set on each call, so nothing of the previous mode's greying remains. A control
// listed in both groups ends up as barGraph says, since that group comes second. Names that find
// no control are skipped.
void KRPQNConfig::applyGreying(bool waveform, bool barGraph)
{
    for (const auto &[group, on] :
         {std::pair{&waveformGroup(), waveform}, {&barGraphGroup(), barGraph}})
        for (const ControlRef &ref : *group)
            if (QWidget *w = control(QString::fromLatin1(ref.name), ref.index))
                w->setEnabled(on);
}

// The three mode methods differ only in the Greying value they pass; which group a mode greys is
// decided in groupStates.
void KRPQNConfig::GreyFor_Wave_Mode()
{
    const GroupStates s = groupStates(Greying::Wave);
    applyGreying(s.waveform, s.barGraph);
}

void KRPQNConfig::GreyFor_Bar_Mode()
{
    const GroupStates s = groupStates(Greying::Bar);
    applyGreying(s.waveform, s.barGraph);
}

void KRPQNConfig::NoGreyFor_Combo_Mode()
{
    const GroupStates s = groupStates(Greying::Combo);
    applyGreying(s.waveform, s.barGraph);
}

// The index is that of a month field, with its day at index + 1 and its year at index + 2; only
// the day is rewritten. The call must stay qualified, as the bare name would find this member
// instead of the function that does the date work.
void KRPQNConfig::Check_MonthDay(int index)
{
    setFieldText(cmbFields[index + 1],
                 instrument::cfg::Check_MonthDay(fieldText(cmbFields[index]),
                                                 fieldText(cmbFields[index + 1]),
                                                 fieldText(cmbFields[index + 2])));
}

void KRPQNConfig::Set_TimerActive()
{
    const auto t = [this](int f) { return fieldText(cmbFields[f]); };
    using namespace instrument::cfg::field;
    // The ten texts are passed by position, start before stop, each as month, day, year, hour,
    // minute. Without a result the minutes box keeps what it had.
    const std::optional<qint64> minutes = instrument::cfg::Set_TimerActive(
        {t(StartMonth), t(StartDay), t(StartYear), t(StartHour), t(StartMinute), t(StopMonth),
         t(StopDay), t(StopYear), t(StopHour), t(StopMinute)});
    if (minutes)
        autoBox[3]->setText(QString::number(*minutes));
}

void KRPQNConfig::Set_Unit_Denoters()
{
    const UnitSuffixes s = instrument::cfg::Set_Unit_Denoters(common::Unit_Factors.Vel_Factor,
                                                              common::Event_Header.Sample_Kind);
    // Suffixes are added to the caption stored at load, not to the one on show; otherwise each
    // change of units would append another suffix to the last.
    const auto loaded = [](QLabel *l) { return l->property("loadCaption").toString(); };
    for (QLabel *l : {sys1[2].data(), Label2[11].data(), Label3[12].data(), Label3[6].data()})
        l->setText(loaded(l) + s.velocity);
    Label2[7]->setText(loaded(Label2[7]) + s.weight + QStringLiteral(": "));
    Label2[17]->setText(texts::LoadResString(1056) + s.distance + QStringLiteral(": "));
}

void KRPQNConfig::DelayTimer(double &seconds)
{
    comms::dialogueWait(seconds);
}

// Rebuilds the record times, and the rates when the result asks for it, then puts back the texts
// that the free function of the same name returns.
void KRPQNConfig::Fill_Rate_Time_Lists(bool refillRates)
{
    QComboBox *rate = cmbFields[field::SampleRate];
    QComboBox *time = cmbFields[field::RecordTime];
    // The current texts are read before the boxes are cleared, because clearing would lose them.
    const RateTimeLists lists = instrument::cfg::Fill_Rate_Time_Lists(
        refillRates, common::Instrument_Code, sys[0]->text(), fieldText(rate), fieldText(time));
    filling_ = true;
    if (lists.ratesRefilled) {
        rate->clear();
        rate->addItems(lists.rates);
    }
    time->clear();
    time->addItems(lists.recordTimes);
    // Adding items has selected the first entry. Going back to -1 means an empty result leaves the
    // field blank, since setFieldText then finds its text already showing.
    rate->setCurrentIndex(-1);
    time->setCurrentIndex(-1);
    filling_ = false;
    // The texts are set after filling_ is lowered, so a handler testing that flag treats them as
    // ordinary changes.
    setFieldText(rate, lists.rateText);
    setFieldText(time, lists.recordTimeText);
}

// Moves one step without marking a change or refreshing anything that depends on the field; those
// belong to stepClick and stepPress. Weight and distance are numbers scaled by their unit factor,
// the others move through their list.
void KRPQNConfig::stepField(int f, int direction)
{
    if (f == field::WeightStep || f == field::DistanceStep) {
        QLineEdit *box = f == field::WeightStep ? WPDField : DistField;
        const double factor = f == field::WeightStep ? common::Unit_Factors.Weight_Factor
                                                     : common::Unit_Factors.Dist_Factor;
        box->setText(stepNumberText(box->text(), direction, factor));
        return;
    }
    QComboBox *c = cmbFields.count(f) ? cmbFields[f] : nullptr;
    if (!c)
        return;
    // The position is looked up from the text, as a typed text may not match the current index. A
    // text outside the list gives -1 here, and a negative answer from stepListPosition leaves the
    // field unchanged.
    const int to =
        stepListPosition(c->findText(c->currentText(), Qt::MatchExactly), c->count(), direction);
    if (to >= 0)
        c->setCurrentIndex(to);
}

void KRPQNConfig::stepClick(int f, int direction)
{
    Mark_Changed();
    stepField(f, direction);
    if (f == field::WeightStep || f == field::DistanceStep)
        return;
    // The step has to come first, because the record times are worked out from the rate now
    // showing. The timer's repeats call stepField directly and so skip this refresh and the
    // caption below.
    if (f == field::SampleRate)
        Fill_Rate_Time_Lists(false);
    if (f == field::SummaryInterval)
        Label2[5]->setText(
            summaryIntervalCaption(fieldText(cmbFields[field::SummaryInterval]), direction));
}

// Direction and field number reach ButtTimer_Timer as text in ButtCounter and FormDex. A button
// released before the timer fires gets only the step of its click.
void KRPQNConfig::stepPress(int f, int direction)
{
    Mark_Changed();
    ButtCounter->setText(QString::number(direction));
    FormDex->setText(QString::number(f));
    ButtTimer->setInterval(300);
    ButtTimer->setEnabled(true);
}

void KRPQNConfig::sub1_Click(int index)
{
    stepClick(index, -1);
}
void KRPQNConfig::add1_Click(int index)
{
    stepClick(index, 1);
}
void KRPQNConfig::sub1_MouseDown(int index)
{
    stepPress(index, -1);
}
void KRPQNConfig::add1_MouseDown(int index)
{
    stepPress(index, 1);
}

void KRPQNConfig::StepButton_MouseUp()
{
    ButtTimer->setEnabled(false);
}

void KRPQNConfig::ButtTimer_Timer()
{
    bool ok = false;
    const int f = FormDex->text().toInt(&ok);
    // A FormDex text that is no whole number skips the step. The direction is down only for a
    // negative number: "-1" gives -1, while "1" or an unreadable text gives 1.
    if (ok)
        stepField(f, ButtCounter->text().toInt() < 0 ? -1 : 1);
}

// With "Air" the seismic row is hidden while the air and time rows show; "Both" shows all three. A
// field other than FirstAlarmMode is taken as the second alarm.
void KRPQNConfig::showAlarmRows(int modeField)
{
    const int slot = modeField == field::FirstAlarmMode ? 2 : 3;
    const int timeField =
        modeField == field::FirstAlarmMode ? field::FirstAlarmTime : field::SecondAlarmTime;
    // First alarm: labels 12 seismic, 10 air, 8 time; second: 6, 4, 2.
    const int seismicLabel = slot == 2 ? 12 : 6, airLabel = slot == 2 ? 10 : 4,
              timeLabel = slot == 2 ? 8 : 2;
    const QString mode = fieldText(cmbFields[modeField]);
    const bool seismic = mode == QLatin1String("Seismic") || mode == QLatin1String("Both");
    const bool air = mode == QLatin1String("Air") || mode == QLatin1String("Both");
    const bool on = seismic || air; // a text no mode has shows neither
    for (QWidget *w : std::initializer_list<QWidget *>{txtEST[slot], VScroll1[slot], lblEST[slot],
                                                       Label3[seismicLabel]})
        w->setVisible(seismic);
    for (QWidget *w : std::initializer_list<QWidget *>{txtEAT[slot], VScroll2[slot], lblEAT[slot],
                                                       Label3[airLabel]})
        w->setVisible(air);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbFields[timeField], sub1[timeField],
                                                       add1[timeField], Label3[timeLabel]})
        w->setVisible(on);
}

void KRPQNConfig::cmbFields_Click(int index)
{
    if (index == field::FirstAlarmMode || index == field::SecondAlarmMode) {
        showAlarmRows(index);
    } else if (index == field::TimerFrequency) {
        const bool stopDate =
            !(fieldText(cmbFields[index]) == QLatin1String("One Time") && Option2[0]->isChecked());
        // The stop date is touched only while Option2[0] is checked, so greying done by
        // Option2_Click for another choice stays.
        for (int f : {field::StopMonth, field::StopDay, field::StopYear})
            if (Option2[0]->isChecked())
                cmbFields[f]->setEnabled(stopDate);
    }
}

void KRPQNConfig::cmbFields_Validate(int index)
{
    using namespace instrument::cfg::field;
    // Leaving any one of the three date fields rechecks the day, as a new month or year can make
    // it impossible. This relies on day and year being numbered directly after their month.
    for (int month : {StartMonth, StopMonth, ClockMonth})
        if (index >= month && index <= month + 2)
            Check_MonthDay(month);
}

void KRPQNConfig::cmbBits_Click()
{
    // sys[7] must be written first, since levelScale reads the bits from it for the conversions
    // that follow.
    sys[7]->setText(cmbBits->currentText());
    for (int slot = 1; slot <= 3; ++slot) {
        Set_Trigger_Level(true, slot, -4, txtEST[slot]);
        Set_Trigger_Level(false, slot, -4, txtEAT[slot]);
    }
    Set_Trigger_Steps();
}
