// Showing the main, modem and flash records in the window's fields. The
// records are decoded by ConfigRecord; here each value goes to its control
// in the order the window reacts to them (a mode text rebuilds the record
// times, an air unit converts the air boxes, a timer mode greys the timer).

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/ConfigLevels.h"
#include "quillon/instrument/ConfigRecord.h"
#include "quillon/instrument/InstrumentFields.h"
#include "quillon/instrument/MainDisplay.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/UserDates.h"
#include "platform/clock/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

using namespace instrument;
namespace f = instrument::cfg::field;

namespace {

// Checks one button of a group. An index with no button, or with a null one, leaves the group as
// it was, so callers can pass a computed index without testing it first. The count test comes
// before the lookup.
void choose(KRPQNConfig::Array<QRadioButton> &group, int index)
{
    if (group.count(index) && group[index])
        group[index]->setChecked(true);
}

// Button (0) for 1, button (1) for anything else.
void chooseOnOff(KRPQNConfig::Array<QRadioButton> &group, std::uint32_t value)
{
    choose(group, value == 1 ? 0 : 1);
}

} // namespace

// Decodes the received bytes by the connected model and shows the result. When decoding fails,
// neither the window nor instrument_ changes.
void KRPQNConfig::SetFields()
{
    const std::optional<MainRecord> r =
        decodeMain(common::Receive_Buffer, modelOf(common::Instrument_Code));
    if (!r)
        return;
    // While a profile is shown, instrument_ keeps the record it had; the decoded values still
    // reach the fields through showMain.
    if (!showingProfile_)
        instrument_ = *r;
    showMain(*r);
}

// Gathers the window and settings state that mainDisplay needs, so that showing can be worked out
// without touching a control. It must be taken before the first show step, since those steps
// replace some of the values read here.
MainDisplayContext KRPQNConfig::displayContext() const
{
    MainDisplayContext c;
    c.units = common::Settings_Cache.Units;
    c.factors = common::Unit_Factors;
    // An exact, case-sensitive match: any other text counts as not serial.
    c.serialLink = common::Settings_Cache.comType == QLatin1String("Serial");
    c.lastVx300Bits = lastVx300Bits_;
    c.showingProfile = showingProfile_;
    c.now = platform::clock::Now();
    c.airUnit = airUnit();
    return c;
}

// Works out everything to display first, then writes it out step by step. Later steps read
// controls and state that earlier ones set, so the calls can't be reordered freely.
void KRPQNConfig::showMain(const MainRecord &r)
{
    // This has to stay ahead of showSensor and showModelControls: they overwrite Unit_Factors and
    // lastVx300Bits_, and the context has to carry the values from before this record.
    const MainDisplay d = mainDisplay(r, displayContext());
    showSensor(d);
    showModelControls(d);
    // 6. Mode.
    sys[0]->setText(d.modeText);
    if (d.greying == ModeGreying::Waveform)
        GreyFor_Wave_Mode();
    if (d.greying == ModeGreying::BarGraph)
        GreyFor_Bar_Mode();
    // 7. Status.
    showMonitoring(d.sampling);
    cmdSS->setEnabled(true);
    showInstrumentClock(d, r.sampleRate);
    // 11. Air sensor type and unit.
    if (d.airSensor) {
        sys[4]->setText(d.airSensor->type);
        // The unit text and button are settled before showSlotLevels writes any air level below.
        // Without an air sensor in the display, type, unit and buttons all stay as they are.
        showAirUnit(d.airSensor->mb ? QStringLiteral("mb") : QStringLiteral("dBL"));
        (d.airSensor->mb ? optmb : optdBL)->setChecked(true);
    }
    // 12-13. Channels: rows up to the count, at most the table's eight; bar-graph channels.
    sys[5]->setText(QString::number(r.channels));
    for (std::size_t i = 0; i < d.channelRows.size(); ++i) {
        // Each table row owns a block of a hundred control indexes: entry 0 fills 101 to 103,
        // entry 7 fills 801 to 803. Rows past the end of channelRows keep their old text.
        const int row = int(i + 1) * 100;
        const auto &[type, number, options] = d.channelRows[i];
        sys[row + 2]->setText(type);
        sys[row + 1]->setText(number);
        sys[row + 3]->setText(options);
    }
    choose(Option5, d.barChannelsButton);
    showFirmware(r, d);
    // 15. Trigger levels of slot 1.
    showSlotLevels(d.levels, 1);
    // 16-17. Blast fields and intervals.
    DistField->setText(d.distance);
    WPDField->setText(d.weight);
    showInField(f::RecordTime, QString::number(r.recordTime));
    showInField(f::BarInterval, QString::number(r.barInterval));
    showInField(f::SummaryInterval, d.summaryInterval);
    Label2[5]->setText(d.summaryLabel);
    // 18. Bar scale.
    showInField(f::BarScale, d.barScale);
    showTexts(r);
    // 20. Temperature drift.
    if (d.vx400Drift)
        chooseOnOff(optDRIFT, *d.vx400Drift);
    // 21. Pre-trigger.
    if (d.preTriggerOffered)
        for (QWidget *w : std::initializer_list<QWidget *>{cmbFields[f::PreTrigger], sys1[16]})
            w->setEnabled(true);
    showInField(f::PreTrigger, d.preTrigger);
    showAutomatedAndPrinter(r, d);
    showAlarms(d);
    showTimer(r, d.timer, d.timerFrequency);
    // 25. Flash wrapping.
    FlashOnOff[0]->setEnabled(d.wrapChoiceEnabled);
    choose(FlashOnOff, d.wrapButton);
    // 26. Build letter.
    MainFrame[0]->setToolTip(d.buildTip);
    // 27. A decoded record counts as unchanged.
    txtChanges->setText(instrument::cfg::Unedited);
    // Both marks are set after the fields above are filled, so whatever those writes left in the
    // two boxes is replaced. Filling a field after this point could undo that.
    txtChangeDT->setText(instrument::cfg::Unedited);
    Set_Trigger_Steps();
}

// 1-3. Units, seismic sensor and sensitivity.
void KRPQNConfig::showSensor(const MainDisplay &d)
{
    // These are shared globals, so showing a record also changes the header and factors used
    // outside this window. The new factors and the sensitivity text are in place before
    // Set_Unit_Denoters runs.
    auto &header = common::Event_Header;
    header.File_Units = QStringLiteral("IN");
    common::Unit_Factors = d.factors;
    header.Sample_Kind = d.sampleKind;
    sys[3]->setText(d.sensitivity);
    Set_Unit_Denoters();
    choose(optSAMP, d.highSensitivity ? 0 : 1);
    header.Gain_Setting = d.gainSetting;
}

// 4-5. Availability by model, and the resolution with the air weighting.
void KRPQNConfig::showModelControls(const MainDisplay &d)
{
    // Switches the controls off as well as on. The pre-trigger pair may be enabled again later in
    // showMain, when the record offers a pre-trigger, so this step must come first.
    for (QWidget *w :
         std::initializer_list<QWidget *>{sys1[6], sys1[16], cmbBits, cmbFields[f::PreTrigger]})
        w->setEnabled(d.vx400Controls);
    for (QWidget *w : std::initializer_list<QWidget *>{Label2[18], Label2[19], Label2[20],
                                                       optExtTrig[0], optExtTrig[1], optDRIFT[0],
                                                       optDRIFT[1], optRS232[0], optRS232[1]})
        w->setEnabled(d.nonVx300Controls);
    // Remembered for the next record, which gets it through displayContext.
    lastVx300Bits_ = d.lastVx300Bits;
    sys[7]->setText(QString::number(d.bits));
    // findText gives -1 for a bit count missing from the list; the selection then stays and the
    // click handler is not run, though sys[7] still shows the count. The handler is called
    // directly because setCurrentIndex signals no index change when that entry is already current.
    const int bitsAt = cmbBits->findText(QString::number(d.bits));
    if (bitsAt >= 0) {
        cmbBits->setCurrentIndex(bitsAt);
        cmbBits_Click();
    }
    // Button 0 is the starting choice; a nonzero weighting then moves it, for example 1 to the
    // second button. If the weighting names no button, button 0 stays checked.
    choose(optawayt, 0);
    if (d.enableAirWeighting)
        for (QWidget *w : std::initializer_list<QWidget *>{sys1[5], optawayt[0], optawayt[1]})
            w->setEnabled(true);
    if (d.airWeighting != 0)
        choose(optawayt, d.airWeighting);
}

// 8-10. The instrument clock into the event header and its fields, the
// sample rate with the lists around it, and the clock as set texts.
void KRPQNConfig::showInstrumentClock(const MainDisplay &d, std::uint32_t sampleRate)
{
    common::Event_Header.Event_Date = d.eventDate;
    common::Event_Header.Event_Time = d.eventTime;
    par[1]->setText(instrument::cfg::pcClockText(platform::clock::Now()));
    // The clock fields must be filled before the lines below, which build the set texts by reading
    // them back.
    showClockTexts(d.clockTexts, f::ClockMonth, f::ClockHour);
    showInField(f::SampleRate, QString::number(sampleRate));
    Fill_Rate_Time_Lists(true);
    // The date is joined as month number, day, year: if the month text gives 3 and the boxes hold
    // 5 and 2021, the result is 3-5-2021.
    const QString fieldText = cmbFields[f::ClockMonth]->currentText();
    GraphDateSet->setText(QString::number(platform::app::Month_Number(fieldText)) +
                          QLatin1Char('-') + cmbFields[f::ClockDay]->currentText() +
                          QLatin1Char('-') + cmbFields[f::ClockYear]->currentText());
    // Seconds are left at zero. An hour above 23 or a minute above 59 makes the QTime invalid.
    const QTime setTime(int(vb::Val(cmbFields[f::ClockHour]->currentText())),
                        int(vb::Val(cmbFields[f::ClockMinute]->currentText())));
    GraphTimeSet->setText(vb::Format(setTime, QStringLiteral("Long Time")));
    // The joined text is parsed back as a date. If that fails, the raw date text is shown with the
    // short time instead of the usual clock text.
    const std::optional<QDate> setDate = instrument::cfg::readClockDate(GraphDateSet->text());
    GraphTime->setText(setDate ? instrument::cfg::shownClockText(*setDate, setTime)
                               : GraphDateSet->text() + QStringLiteral(" @ ") +
                                     vb::Format(setTime, QStringLiteral("Short Time")));
}

// Relies on the field numbers being consecutive: month, day, year in one run and hour, minute in
// another. It serves the instrument clock and the timer's start and stop, so renumbering any of
// those fields breaks it.
void KRPQNConfig::showClockTexts(const ClockTexts &t, int monthField, int hourField)
{
    showInField(monthField, t.month);
    showInField(monthField + 1, t.day);
    showInField(monthField + 2, t.year);
    showInField(hourField, t.hour);
    showInField(hourField + 1, t.minute);
}

// 14. Firmware; without a version the firmware page goes.
void KRPQNConfig::showFirmware(const MainRecord &r, const MainDisplay &d)
{
    Firmware_Major = r.firmwareMajor;
    Firmware_Minor = r.firmwareMinor;
    MainFrame[0]->setTitle(d.firmwareTitle);
    // The page is found by its tab data, not its position, because positions shift once a tab is
    // removed. The loop stops after the removal for the same reason. If the page is already gone,
    // nothing happens.
    if (!d.firmwarePage)
        for (int t = 0; t < TabStrip1->count(); ++t)
            if (TabStrip1->tabData(t).toInt() == 5) {
                TabStrip1->removeTab(t);
                break;
            }
    for (QWidget *w : std::initializer_list<QWidget *>{Label2[3], Label2[4], optmb, optdBL})
        w->setVisible(d.airUnitChoice);
}

// One slot's seismic and air levels, each shown over what the slot holds.
void KRPQNConfig::showSlotLevels(const MainLevels &l, int slot)
{
    // The seismic box goes first, then the air box. The counts are stored every time, while the
    // text is rewritten only when showLevel asks for it.
    for (bool seismic : {true, false}) {
        QLineEdit *box = (seismic ? txtEST : txtEAT)[slot];
        // Captures the slot's current counts and text before either is overwritten, since
        // showLevel takes them into account. Air counts are widened to double to share the type;
        // storing them back drops any fraction, so 12.9 becomes 12.
        const SlotLevel before{seismic ? Seismic_Counts[slot] : double(Air_Counts[slot]),
                               box->text()};
        const ShownLevel shown =
            showLevel((seismic ? l.seismic : l.air)[std::size_t(slot)], seismic, l.scale, before);
        if (seismic)
            Seismic_Counts[slot] = shown.level.counts;
        else
            Air_Counts[slot] = std::int32_t(shown.level.counts);
        if (shown.textShown)
            box->setText(shown.level.text);
        // Runs per converted box, so once or twice for a slot when both levels are converted.
        if (shown.converted)
            restSpins(slot);
    }
}

// 19. Texts.
void KRPQNConfig::showTexts(const MainRecord &r)
{
    auto &details = common::Event_Details;
    details.Company = r.company;
    details.Operator = r.operatorName;
    details.Location = r.location;
    details.Notes = r.notes;
    Text4->setText(r.company);
    Text2->setText(r.operatorName);
    Text3->setText(r.location);
    Text1->setPlainText(r.notes);
}

// 22. Automated and printer settings.
void KRPQNConfig::showAutomatedAndPrinter(const MainRecord &r, const MainDisplay &d)
{
    showInField(f::AutoMonitor, d.autoMonitor);
    showInField(f::AutoCalibration, d.autoCalibration);
    chooseOnOff(optExtTrig, r.externalTrigger);
    chooseOnOff(optRS232, r.rs232Power);
    chooseOnOff(Option1, r.printer);
    chooseOnOff(Option5, r.frequencyPlot);
    chooseOnOff(Option3, r.printedUnits);
    chooseOnOff(Option4, r.vectorSum);
    showInField(f::PrintedLanguage, d.printLanguage);
    showInField(f::PlotStandard, d.plotStandard);
}

// 23. Alarms: the types first, as they look at the slot 1 boxes.
void KRPQNConfig::showAlarms(const MainDisplay &d)
{
    const MainLevels &l = d.levels;
    // Needs the slot 1 levels already shown, which showMain does earlier. Both texts are read
    // once, so the two alarm types are judged against the same triggers.
    const QString seismicTrigger = txtEST[1]->text(), airTrigger = txtEAT[1]->text();
    showInField(f::FirstAlarmMode, l.alarmType(1, seismicTrigger, airTrigger));
    showInField(f::SecondAlarmMode, l.alarmType(2, seismicTrigger, airTrigger));
    for (int slot : {2, 3})
        showSlotLevels(l, slot);
    showInField(f::FirstAlarmTime, d.alarm1Time);
    showInField(f::SecondAlarmTime, d.alarm2Time);
}

// 24. Timer.
void KRPQNConfig::showTimer(const MainRecord &r, const TimerDisplay &t, const QString &frequency)
{
    choose(Option2, t.modeButton);
    // Greying comes after the mode button is chosen. Greyed fields still receive their texts
    // below, because disabling a control doesn't stop code from setting it.
    if (t.fieldsGreyed)
        for (int fld : {19, 20, 21, 22, 28, 29, 30, 31, 32, 33, 34})
            cmbFields[fld]->setEnabled(false);
    showInField(f::TimerFrequency, frequency);
    if (t.stopDateGreyed)
        for (int fld : {f::StopMonth, f::StopDay, f::StopYear})
            cmbFields[fld]->setEnabled(false);
    autoBox[3]->setText(QString::number(r.timerActive));
    showClockTexts(t.start, f::StartMonth, f::StartHour);
    showClockTexts(t.stop, f::StopMonth, f::StopHour);
}

// A record that can't be decoded leaves the modem fields untouched.
void KRPQNConfig::SetModemFields()
{
    if (const std::optional<ModemRecord> r = decodeModem(common::Receive_Buffer))
        showModem(*r);
}

void KRPQNConfig::showModem(const ModemRecord &r)
{
    choose(ModemOnOff, r.onOff == 1 ? 0 : 1);
    // Pads to four digits, so 42 shows as 0042; a longer code keeps its first four, so 12345 shows
    // as 1234.
    ModemUnlock->setText(QStringLiteral("%1").arg(r.unlockCode, 4, 10, QLatin1Char('0')).left(4));
    Text7[0]->setText(r.init);
    Text7[1]->setText(r.dial);
    Text7[2]->setText(r.reset);
    // A stored zero is shown as a default, 3 attempts here and 2 minutes below; other values
    // appear as they are. Only the display is replaced, not the record.
    showInField(f::Attempts, QString::number(r.attempts == 0 ? 3 : r.attempts));
    showInField(f::AttemptMinutes, QString::number(r.minutes == 0 ? 2 : r.minutes));
}

void KRPQNConfig::SetFlashFields()
{
    if (const std::optional<FlashRecord> r = decodeFlash(common::Receive_Buffer))
        showFlash(*r);
}

void KRPQNConfig::showFlash(const FlashRecord &r)
{
    // Groups thousands and keeps a digit for zero: 1234567 gives 1,234,567 and 0 gives 0.
    const QString bytes = QStringLiteral("##,###,##0");
    Label7[11]->setText(vb::FormatShown(r.bytesUsed, bytes));
    Label7[12]->setText(vb::FormatShown(r.bytesFree, bytes));
    Label7[13]->setText(QString::number(r.waveEventsLeft));
    Label7[14]->setText(QString::number(r.barHoursLeft));
    Label7[15]->setText(QString::number(r.calibrationsLeft));
    // Appends to the figure written above, giving for example 1,234,567 = 40%. It depends on that
    // fresh write; without it, a second record would add another percentage to the old text.
    Label7[11]->setText(Label7[11]->text() + QStringLiteral(" = ") +
                        QString::number(r.usedPercent) + QLatin1Char('%'));
    Label7[12]->setText(Label7[12]->text() + QStringLiteral(" = ") +
                        QString::number(r.freePercent) + QLatin1Char('%'));
}
