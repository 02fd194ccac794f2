// The three configuration records from the window's controls. ConfigBuild
// builds and checks them on a plain value; here the controls fill that value,
// and the result comes back: the record text, the corrected fields, the work
// file, and after a refusal its tab and message.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/Units.h"
#include "platform/dialogs/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

using namespace instrument;

namespace {

// Turns the window's controls into record text and brings the builder's answer back to the window.
// Each Build method takes a fresh buildFields snapshot, passes it to its builder and hands the
// result to applyBuild, which stores Record_Text, shows corrections and reports a refusal. Callers
// must take Record_Text before the next build replaces it, and use it only when the method
// returned true. Missing or destroyed controls in the indexed groups read as not chosen or as
// empty text.
bool isChosen(const KRPQNConfig::Array<QRadioButton> &group, int index)
{
    const auto it = group.find(index);
    return it != group.end() && it->second && it->second->isChecked();
}

QString boxText(const KRPQNConfig::Array<QLineEdit> &boxes, int index)
{
    const auto it = boxes.find(index);
    return it != boxes.end() && it->second ? it->second->text() : QString();
}

} // namespace

// Changes nothing in the window. Not all of the values come from controls: the instrument code,
// event header, unit factors and reply copy are shared program state and must be current before a
// build.
ConfigFields KRPQNConfig::buildFields() const
{
    ConfigFields f;
    f.instrumentCode = common::Instrument_Code;
    for (const auto &[i, c] : cmbFields)
        if (c && i >= 0 && i < ComboFieldCount)
            f.combo[std::size_t(i)] = c->currentText();
    f.mode = boxText(sys, 0);
    f.status = boxText(sys, 2);
    f.channels = boxText(sys, 5);
    f.bitsShown = boxText(sys, 7);
    f.bits = cmbBits->currentText();
    f.changeDT = txtChangeDT->text();
    f.distance = DistField->text();
    f.weight = WPDField->text();
    // Slots count from 1 to match the boxes; element 0 of both arrays is left at its default.
    for (int slot = 1; slot <= 3; ++slot) {
        f.seismic[std::size_t(slot)] = boxText(txtEST, slot);
        f.air[std::size_t(slot)] = boxText(txtEAT, slot);
    }
    f.company = Text4->text();
    f.operatorName = Text2->text();
    f.location = Text3->text();
    f.notes = Text1->toPlainText();
    // Option5 feeds two values: button 3 gives 1 channel, button 4 gives 2, and any other choice
    // gives 0, including button 0, which sets vectorSum further down.
    f.barChannels = isChosen(Option5, 3) ? 1 : isChosen(Option5, 4) ? 2 : 0;
    f.airUnit = optmb->isChecked()    ? AirUnit::Millibar
                : optdBL->isChecked() ? AirUnit::Decibel
                                      : AirUnit::None;
    f.aWeighting = isChosen(optawayt, 1);
    f.sensitivityHigh = isChosen(optSAMP, 0);
    f.temperatureDrift = isChosen(optDRIFT, 0);
    f.externalTrigger = isChosen(optExtTrig, 0);
    f.rs232Power = isChosen(optRS232, 0);
    f.printer = isChosen(Option1, 0);
    f.vectorSum = isChosen(Option5, 0);
    f.imperial = isChosen(Option3, 0);
    f.frequencyPlot = isChosen(Option4, 0);
    // Two flags, not one, so that neither button being chosen stays distinct from disabled.
    f.timerEnabled = isChosen(Option2, 0);
    f.timerDisabled = isChosen(Option2, 1);
    f.flashWrapping = isChosen(FlashOnOff, 0);
    f.timerActive = boxText(autoBox, 3);
    f.firmwareMajor = QString::number(Firmware_Major);
    f.firmwareMinor = QString::number(Firmware_Minor);
    f.sampleKind = common::Event_Header.Sample_Kind;
    f.gainSetting = common::Event_Header.Gain_Setting;
    f.velFactor = common::Unit_Factors.Vel_Factor;
    f.weightFactor = common::Unit_Factors.Weight_Factor;
    f.distFactor = common::Unit_Factors.Dist_Factor;
    f.replyCopy = common::Reply_Copy;
    f.modemOn = isChosen(ModemOnOff, 0);
    f.modemUnlock = ModemUnlock->text();
    for (int i = 0; i < 3; ++i)
        f.modemStrings[std::size_t(i)] = boxText(Text7, i);
    for (int i = 0; i < 5; ++i) {
        // Labels 11 to 15 fill captions 0 to 4; a missing label leaves its caption empty.
        const auto it = Label7.find(11 + i);
        if (it != Label7.end() && it->second)
            f.flashCaptions[std::size_t(i)] = it->second->text();
    }
    return f;
}

// Puts the builder's adjusted values back in the controls, so the window shows what the record
// holds. Reference kinds without a case here are passed over.
void KRPQNConfig::showCorrections(const BuildResult &r)
{
    for (const Correction &c : r.corrections) {
        const int i = c.field.index;
        switch (c.field.kind) {
        case FieldRef::Combo:
            showInField(i, c.text);
            break;
        case FieldRef::Seismic:
            txtEST[i]->setText(c.text);
            // The stored count has to follow the box: a correction to slot 3 copies the count of
            // slot 1 into slot 3, or text and count would disagree. The air levels work the same
            // way.
            Seismic_Counts[std::size_t(i)] = Seismic_Counts[1]; // raised to the trigger
            break;
        case FieldRef::Air:
            txtEAT[i]->setText(c.text);
            Air_Counts[std::size_t(i)] = Air_Counts[1];
            break;
        case FieldRef::Distance:
            DistField->setText(c.text);
            break;
        case FieldRef::Weight:
            WPDField->setText(c.text);
            break;
        default:
            break;
        }
    }
}

bool KRPQNConfig::applyBuild(const BuildResult &r, const QString &workFile)
{
    // Text and corrections are applied before the result is checked, so a refused build also
    // replaces Record_Text and may change fields.
    Record_Text = r.recordText;
    showCorrections(r);
    if (r.ok) {
        // The work file is a copy for the user; the record itself is in hand.
        if (!workFile.isEmpty())
            writeWorkFile(workFile, r.workText);
        return true;
    }
    // Read without a test, so a builder that returns ok as false must also fill in refusal.
    const Refusal &no = *r.refusal;
    // Refusal tabs count one higher than the tab bar's data: tab 4 selects the entry holding 3.
    // Zero keeps the current tab.
    if (no.tab > 0)
        for (int t = 0; t < TabStrip1->count(); ++t)
            if (TabStrip1->tabData(t).toInt() == no.tab - 1)
                TabStrip1->setCurrentIndex(t);
    platform::dialogs::MsgBox(no.message, platform::dialogs::vbOKOnly, no.title);
    // Command1_Click builds while its button is held disabled; enabling it here lets the user
    // correct the field and write again.
    Command1->setEnabled(true);
    return false;
}

bool KRPQNConfig::Build_UCM_Output()
{
    return applyBuild(buildMainRecord(buildFields()), MainWorkFile);
}

bool KRPQNConfig::Build_UMM_Output()
{
    // The controls are read anew, so corrections shown by an earlier main build are already in
    // these fields.
    return applyBuild(buildModemRecord(buildFields()), ModemWorkFile);
}

bool KRPQNConfig::Build_GFS_Output()
{
    // The empty name tells applyBuild to write no work file for the flash record.
    return applyBuild(buildFlashRecord(buildFields()), QString());
}
