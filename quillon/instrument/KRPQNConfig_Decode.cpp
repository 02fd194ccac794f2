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
#include "common/Helpers.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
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
namespace f = instrumentcfg::field;

namespace {

void choose(KRPQNConfig::Array<QRadioButton>& group, int index)
{
    if (group.count(index) && group[index]) group[index]->setChecked(true);
}

// Button (0) for 1, button (1) for anything else.
void chooseOnOff(KRPQNConfig::Array<QRadioButton>& group, std::uint32_t value)
{
    choose(group, value == 1 ? 0 : 1);
}

} // namespace

void KRPQNConfig::SetFields()
{
    const std::optional<MainRecord> r = decodeMain(common::Receive_Buffer, modelOf(common::Instrument_Code));
    if (!r) return;
    if (!showingProfile_) instrument_ = *r;
    showMain(*r);
}

MainDisplayContext KRPQNConfig::displayContext() const
{
    MainDisplayContext c;
    c.units = common::Settings_Cache.Units;
    c.factors = common::Unit_Factors;
    c.serialLink = common::Settings_Cache.comType == QLatin1String("Serial");
    c.lastVx300Bits = lastVx300Bits_;
    c.showingProfile = showingProfile_;
    c.now = platform::clock::Now();
    return c;
}

void KRPQNConfig::showMain(const MainRecord& r)
{
    const MainDisplay d = mainDisplay(r, displayContext());
    auto& header = common::Event_Header;
    const Model model = r.model;
    // 1-2. Units and seismic sensor.
    header.File_Units = QStringLiteral("IN");
    common::Unit_Factors = d.factors;
    header.Sample_Kind = d.sampleKind;
    sys[3]->setText(d.sensitivity);
    Set_Unit_Denoters();
    // 3. Sensitivity.
    choose(optSAMP, d.highSensitivity ? 0 : 1);
    header.Gain_Setting = d.gainSetting;
    // 4. Availability by model.
    for (QWidget* w : std::initializer_list<QWidget*>{sys1[6], sys1[16], cmbBits, cmbFields[f::PreTrigger]})
        w->setEnabled(d.vx400Controls);
    for (QWidget* w : std::initializer_list<QWidget*>{Label2[18], Label2[19], Label2[20], optExtTrig[0], optExtTrig[1],
                                                      optDRIFT[0], optDRIFT[1], optRS232[0], optRS232[1]})
        w->setEnabled(d.nonVx300Controls);
    // 5. Resolution.
    lastVx300Bits_ = d.lastVx300Bits;
    sys[7]->setText(QString::number(d.bits));
    const int bitsAt = cmbBits->findText(QString::number(d.bits));
    if (bitsAt >= 0) {
        cmbBits->setCurrentIndex(bitsAt);
        cmbBits_Click();
    }
    choose(optawayt, 0);
    if (d.enableAirWeighting)
        for (QWidget* w : std::initializer_list<QWidget*>{sys1[5], optawayt[0], optawayt[1]}) w->setEnabled(true);
    if (d.airWeighting != 0) choose(optawayt, d.airWeighting);
    // 6. Mode.
    sys[0]->setText(d.modeText);
    if (d.greying == ModeGreying::Waveform) GreyFor_Wave_Mode();
    if (d.greying == ModeGreying::BarGraph) GreyFor_Bar_Mode();
    // 7. Status.
    showMonitoring(d.sampling);
    cmdSS->setEnabled(true);
    // 8. Instrument clock.
    const ClockGroup& clock = d.clock;
    header.Event_Date = d.eventDate;
    header.Event_Time = d.eventTime;
    par[1]->setText(instrumentcfg::pcClockText(platform::clock::Now()));
    showInField(f::ClockMonth, common::Month_Name(clock.month));
    showInField(f::ClockDay, vb::Format(clock.day, QStringLiteral("#0")));
    showInField(f::ClockYear, yearText(clock.year));
    showInField(f::ClockHour, vb::Format(clock.hour, QStringLiteral("#0")));
    showInField(f::ClockMinute, vb::Format(clock.minute, QStringLiteral("00")));
    // 9. Sample rate, and the lists around it.
    showInField(f::SampleRate, QString::number(r.sampleRate));
    Fill_Rate_Time_Lists(true);
    // 10. The clock as set texts.
    const QString fieldText = cmbFields[f::ClockMonth]->currentText();
    GraphDateSet->setText(QString::number(common::Month_Number(fieldText)) + QLatin1Char('-')
                          + cmbFields[f::ClockDay]->currentText() + QLatin1Char('-') + cmbFields[f::ClockYear]->currentText());
    const QTime setTime(int(vb::Val(cmbFields[f::ClockHour]->currentText())),
                        int(vb::Val(cmbFields[f::ClockMinute]->currentText())));
    GraphTimeSet->setText(vb::Format(setTime, QStringLiteral("Long Time")));
    const std::optional<QDate> setDate = instrumentcfg::readClockDate(GraphDateSet->text());
    GraphTime->setText(setDate ? instrumentcfg::shownClockText(*setDate, setTime)
                               : GraphDateSet->text() + QStringLiteral(" @ ") + vb::Format(setTime, QStringLiteral("Short Time")));
    // 11. Air sensor type and unit.
    if (d.airSensor) {
        sys[4]->setText(d.airSensor->type);
        const QString u = d.airSensor->mb ? QStringLiteral("mb") : QStringLiteral("dBL");
        showAirUnit(u);
        (d.airSensor->mb ? optmb : optdBL)->setChecked(true);
    }
    // 12. Channels: rows up to the count, at most the table's eight.
    sys[5]->setText(QString::number(r.channels));
    for (int i = 1; i <= std::min<int>(r.channels, int(ChannelRows)); ++i) {
        const ChannelEntry& e = r.channelTable[std::size_t(i - 1)];
        const auto hex2 = [](std::uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); };
        sys[i * 100 + 2]->setText(hex2(e.type));
        sys[i * 100 + 1]->setText(hex2(e.number));
        sys[i * 100 + 3]->setText(hex2(e.options));
    }
    // 13. Bar-graph channels.
    choose(Option5, r.barChannels == 1 ? 3 : r.barChannels == 2 ? 4 : 2);
    // 14. Firmware; without a version the firmware page goes.
    Firmware_Major = r.firmwareMajor;
    Firmware_Minor = r.firmwareMinor;
    MainFrame[0]->setTitle(d.firmwareTitle);
    if (Firmware_Major == 0)
        for (int t = 0; t < TabStrip1->count(); ++t)
            if (TabStrip1->tabData(t).toInt() == 5) {
                TabStrip1->removeTab(t);
                break;
            }
    for (QWidget* w : std::initializer_list<QWidget*>{Label2[3], Label2[4], optmb, optdBL}) w->setVisible(d.airUnitChoice);
    // 15. Trigger levels of slot 1.
    const bool mbRecord = model == Model::Vx300 && d.firmware > 1.54 && optmb->isChecked();
    LevelScale scale = levelScale();
    {
        const DecodedLevel s1 = decodeLevel(1, true, model, r.seismicTrigger, scale, mbRecord);
        Seismic_Counts[1] = s1.off ? 0 : s1.counts;
        Set_Trigger_Level(true, 1, ShowCounts, Seismic_Counts[1]);
        const DecodedLevel a1 = decodeLevel(1, false, model, r.airTrigger, scale, mbRecord);
        if (a1.off) Air_Counts[1] = 0;
        else if (model != Model::Other) Air_Counts[1] = std::int32_t(a1.counts);
        double counts = Air_Counts[1];
        Set_Trigger_Level(false, 1, ShowCounts, counts);
    }
    // 16. Blast fields.
    DistField->setText(d.distance);
    WPDField->setText(d.weight);
    // 17. Intervals.
    showInField(f::RecordTime, QString::number(r.recordTime));
    showInField(f::BarInterval, QString::number(r.barInterval));
    showInField(f::SummaryInterval, d.summaryInterval);
    Label2[5]->setText(d.summaryLabel);
    // 18. Bar scale.
    showInField(f::BarScale, d.barScale);
    // 19. Texts.
    auto& details = common::Event_Details;
    details.Company = r.company;
    details.Operator = r.operatorName;
    details.Location = r.location;
    details.Notes = r.notes;
    Text4->setText(r.company);
    Text2->setText(r.operatorName);
    Text3->setText(r.location);
    Text1->setPlainText(r.notes);
    // 20. Temperature drift.
    if (model == Model::Vx400) chooseOnOff(optDRIFT, r.temperatureDrift);
    // 21. Pre-trigger.
    if (d.preTriggerOffered)
        for (QWidget* w : std::initializer_list<QWidget*>{cmbFields[f::PreTrigger], sys1[16]}) w->setEnabled(true);
    showInField(f::PreTrigger, d.preTrigger);
    // 22. Automated and printer settings.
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
    // 23. Alarms: the types first, as they look at the slot 1 boxes.
    const bool seismicOff = txtEST[1]->text() == OffText, airOff = txtEAT[1]->text() == OffText;
    showInField(f::FirstAlarmMode, alarmTypeText(model, r.alarm1Type, seismicOff, airOff));
    showInField(f::SecondAlarmMode, alarmTypeText(model, r.alarm2Type, seismicOff, airOff));
    scale = levelScale();
    const std::pair<int, std::pair<std::uint32_t, std::uint32_t>> alarms[] = {
        {2, {r.alarm1Seismic, r.alarm1Air}}, {3, {r.alarm2Seismic, r.alarm2Air}}};
    for (const auto& [slot, levels] : alarms) {
        const DecodedLevel s = decodeLevel(slot, true, model, levels.first, scale, mbRecord);
        if (s.off) {
            txtEST[slot]->setText(OffText);
            Seismic_Counts[slot] = 0;
        } else {
            Seismic_Counts[slot] = s.counts;
            Set_Trigger_Level(true, slot, ShowCounts, Seismic_Counts[slot]);
        }
        const DecodedLevel a = decodeLevel(slot, false, model, levels.second, scale, mbRecord);
        if (a.off) {
            txtEAT[slot]->setText(OffText);
            Air_Counts[slot] = 0;
        } else if (a.text) {  // VX400: the box gets its text; in mb the counts follow it
            txtEAT[slot]->setText(*a.text);
            if (!a.keepCounts) Air_Counts[slot] = std::int32_t(a.counts);
        } else if (model != Model::Other) {
            Air_Counts[slot] = std::int32_t(a.counts);
            double counts = Air_Counts[slot];
            Set_Trigger_Level(false, slot, ShowCounts, counts);
        }
    }
    showInField(f::FirstAlarmTime, vb::FormatShown(r.alarm1Duration / 100.0, QStringLiteral("##.00")));
    showInField(f::SecondAlarmTime, vb::FormatShown(r.alarm2Duration / 100.0, QStringLiteral("##.00")));
    // 24. Timer.
    if (r.timerMode == 1) {
        choose(Option2, 0);
    } else {
        choose(Option2, 1);
        for (int fld : {19, 20, 21, 22, 28, 29, 30, 31, 32, 33, 34}) cmbFields[fld]->setEnabled(false);
    }
    showInField(f::TimerFrequency, d.timerFrequency);
    if (r.timerFrequency == 1)
        for (int fld : {f::StopMonth, f::StopDay, f::StopYear}) cmbFields[fld]->setEnabled(false);
    autoBox[3]->setText(QString::number(r.timerActive));
    const auto timerGroup = [this](const ClockGroup& g, int month, int hour) {
        const bool set = !g.unset();
        showInField(month, common::Month_Name(set ? g.month : 1));
        showInField(month + 1, set ? vb::Format(g.day, QStringLiteral("#0")) : QStringLiteral("1"));
        showInField(month + 2, set ? yearText(g.year) : QStringLiteral("2000"));
        showInField(hour, set ? vb::Format(g.hour, QStringLiteral("#0")) : QStringLiteral("12"));
        showInField(hour + 1, set ? vb::Format(g.minute, QStringLiteral("#0")) : QStringLiteral("1"));
    };
    timerGroup(r.timerStart, f::StartMonth, f::StartHour);
    timerGroup(r.timerStop, f::StopMonth, f::StopHour);
    // 25. Flash wrapping.
    FlashOnOff[0]->setEnabled(d.wrapChoiceEnabled);
    choose(FlashOnOff, d.wrapButton);
    // 26. Build letter.
    MainFrame[0]->setToolTip(d.buildTip);
    // 27. A decoded record counts as unchanged.
    txtChanges->setText(instrumentcfg::Unedited);
    txtChangeDT->setText(instrumentcfg::Unedited);
    Set_Trigger_Steps();
}

void KRPQNConfig::SetModemFields()
{
    if (const std::optional<ModemRecord> r = decodeModem(common::Receive_Buffer)) showModem(*r);
}

void KRPQNConfig::showModem(const ModemRecord& r)
{
    choose(ModemOnOff, r.onOff == 1 ? 0 : 1);
    ModemUnlock->setText(QStringLiteral("%1").arg(r.unlockCode, 4, 10, QLatin1Char('0')).left(4));
    Text7[0]->setText(r.init);
    Text7[1]->setText(r.dial);
    Text7[2]->setText(r.reset);
    showInField(f::Attempts, QString::number(r.attempts == 0 ? 3 : r.attempts));
    showInField(f::AttemptMinutes, QString::number(r.minutes == 0 ? 2 : r.minutes));
}

void KRPQNConfig::SetFlashFields()
{
    if (const std::optional<FlashRecord> r = decodeFlash(common::Receive_Buffer)) showFlash(*r);
}

void KRPQNConfig::showFlash(const FlashRecord& r)
{
    const QString bytes = QStringLiteral("##,###,##0");
    Label7[11]->setText(vb::FormatShown(r.bytesUsed, bytes));
    Label7[12]->setText(vb::FormatShown(r.bytesFree, bytes));
    Label7[13]->setText(QString::number(r.waveEventsLeft));
    Label7[14]->setText(QString::number(r.barHoursLeft));
    Label7[15]->setText(QString::number(r.calibrationsLeft));
    Label7[11]->setText(Label7[11]->text() + QStringLiteral(" = ") + QString::number(r.usedPercent) + QLatin1Char('%'));
    Label7[12]->setText(Label7[12]->text() + QStringLiteral(" = ") + QString::number(r.freePercent) + QLatin1Char('%'));
}
