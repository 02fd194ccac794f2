// The trigger and alarm levels: conversion, the one-count spins and the
// checks of typed levels. The arithmetic is ConfigLevels'; here the window's
// boxes and counts meet it.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/ConfigLevels.h"
#include "quillon/instrument/MainDisplay.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace instrument;

// With neither button checked the answer is None, which callers must expect.
AirUnit KRPQNConfig::airUnit() const
{
    return optmb->isChecked()    ? AirUnit::Millibar
           : optdBL->isChecked() ? AirUnit::Decibel
                                 : AirUnit::None;
}

// The scale is built afresh from the controls and shared records on each call, so whoever changes
// bits, gain or units must store them before asking for a conversion. Bits text that does not
// start with a number gives 0.
LevelScale KRPQNConfig::levelScale() const
{
    LevelScale s;
    s.bits = int(vb::Val(sys.at(7)->text()));
    s.sampleKind = common::Event_Header.Sample_Kind;
    s.gain = common::Event_Header.Gain_Setting;
    s.velFactor = common::Unit_Factors.Vel_Factor;
    s.air = airUnit();
    return s;
}

void KRPQNConfig::applyLevel(bool seismic, int index, int code, const QString &text, double source)
{
    const SlotLevel current{seismic ? Seismic_Counts[index] : double(Air_Counts[index]), text};
    if (const std::optional<SlotLevel> out =
            convertedLevel(levelScale(), seismic, code, current, source)) {
        if (seismic)
            Seismic_Counts[index] = out->counts;
        else
            Air_Counts[index] = std::int32_t(out->counts);
        (seismic ? txtEST : txtEAT)[index]->setText(out->text);
    }
    // The spins go back even when nothing was converted, so the next movement again starts from 0.
    restSpins(index);
}

// The spins rest at 0; their reset is no step of its own.
void KRPQNConfig::restSpins(int slot)
{
    for (QScrollBar *spin : {VScroll1[slot].data(), VScroll2[slot].data()}) {
        // Unblocked, the reset would come back through the spin's change handler as a step of 0.
        const QSignalBlocker quiet(spin);
        spin->setValue(0);
    }
}

// A null source is treated as an empty text.
void KRPQNConfig::Set_Trigger_Level(bool seismic, int index, int code, QLineEdit *source)
{
    applyLevel(seismic, index, code, source ? source->text() : QString());
}

// Except for ShowCounts, the given counts are stored, converted and handed back through the
// reference; it may be the stored seismic count itself. With ShowCounts they are only the source
// of the conversion and the caller's value is not written here.
void KRPQNConfig::Set_Trigger_Level(bool seismic, int index, int code, double &counts)
{
    const QString text = (seismic ? txtEST : txtEAT)[index]->text();
    if (code == ShowCounts) {
        applyLevel(seismic, index, code, text, counts);
        return;
    }
    if (seismic)
        Seismic_Counts[index] = counts;
    else
        Air_Counts[index] = std::int32_t(counts);
    applyLevel(seismic, index, code, text);
    counts = seismic ? Seismic_Counts[index] : double(Air_Counts[index]);
}

void KRPQNConfig::Set_Trigger_Steps()
{
    const LevelScale s = levelScale();
    const bool mb = s.air == AirUnit::Millibar;
    if (s.air != AirUnit::None) {
        const QString unit = mb ? QStringLiteral("mb") : QStringLiteral("dBL");
        if (common::Instrument_Code == QLatin1String("VX3"))
            sys[4]->setText(QStringLiteral("Normal - ") + unit);
        else if (common::Instrument_Code == QLatin1String("VX4"))
            sys[4]->setText(QStringLiteral("Microphone - ") + unit);
        showAirUnit(unit);
    }
    // Until the bits are known the step texts stay as they are, though the unit captions above are
    // already set.
    if (s.bits <= 0)
        return;
    for (int slot = 1; slot <= 3; ++slot) {
        // The seismic step needs a usable scale; the air step is written without one.
        if (s.usable())
            lblEST[slot]->setText(seismicStepText(s));
        lblEAT[slot]->setText(airStepText(s));
    }
}

void KRPQNConfig::txtEST_Validate(int index, bool &cancel)
{
    const LevelScale s = levelScale();
    const QString typed = txtEST[index]->text();
    // Without a range (nothing read yet) a number cannot be checked against it.
    if (!s.usable() && !typed.isEmpty() && vb::IsNumericShown(typed))
        return;
    const CheckResult r = checkSeismic(s, typed, Saved_Seismic_Text);
    // The checked text is put back whatever the outcome. The flag is only ever raised here, so the
    // caller must start it at false.
    txtEST[index]->setText(r.text);
    if (r.result != Check::Rejected)
        return;
    cancel = true;
    platform::dialogs::MsgBox(r.message, platform::dialogs::vbCritical, ValidationTitle);
}

void KRPQNConfig::txtEAT_Validate(int index, bool &cancel)
{
    const CheckResult r = checkAir(levelScale().air, txtEAT[index]->text(), Saved_Air_Text);
    txtEAT[index]->setText(r.text);
    // A level switched off has its counts zeroed at once, ahead of the conversion in the
    // lost-focus step.
    if (r.result == Check::Off)
        Air_Counts[index] = 0;
    if (r.result != Check::Rejected)
        return;
    cancel = true;
    platform::dialogs::MsgBox(r.message, platform::dialogs::vbCritical, ValidationTitle);
}

void KRPQNConfig::WPDField_LostFocus()
{
    WPDField->setText(wholeFieldText(WPDField->text()));
}

void KRPQNConfig::DistField_LostFocus()
{
    DistField->setText(wholeFieldText(DistField->text()));
}

void KRPQNConfig::VScroll1_Change(int index)
{
    double &counts = Seismic_Counts[index];
    // A vertical scroll bar's value falls as it moves up, so the sign is turned: -1 on the bar is
    // a step of +1.
    Set_Trigger_Level(true, index, -VScroll1[index]->value(), counts);
}

void KRPQNConfig::VScroll2_Change(int index)
{
    const int step = -VScroll2[index]->value();
    if (optmb->isChecked()) {
        // Air counts are whole numbers and cannot bind to the double reference, so a copy is
        // passed; applyLevel stores the result and the copy is dropped. In decibels the step
        // starts from the box's text instead.
        double counts = Air_Counts[index];
        Set_Trigger_Level(false, index, step, counts);
    } else if (optdBL->isChecked()) {
        Set_Trigger_Level(false, index, step, txtEAT[index]);
    }
}
