// KRPCONFIG: OK, Cancel and the closing rule.
//
// OK checks every value first; invalid values keep the window open with the
// user's edits and save nothing. The configuration row is written in one
// transaction, and the displacement/acceleration report option is stored only
// once the row is saved, so a failed save changes nothing.

#include "quillon/startup/KRPCONFIG.h"

#include "platform/ui/FolderLists.h"
#include "quillon/startup/ConfigFields.h"
#include "quillon/startup/ConfigValidation.h"
#include "quillon/startup/KRPCONFIG_Browsers.h"
#include "texts/Texts.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/ShownNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using common::Settings_Cache;
using texts::LoadResString;

namespace {

QString flag(const QCheckBox *box, const char *on, const char *off)
{
    return QString::fromUtf8(box->isChecked() ? on : off);
}

// A timing typed with the user's decimal separator ("0,25") is stored with the period.
QString typedNumber(const QComboBox &box)
{
    return vb::periodNumberText(box.currentText());
}

} // namespace

bool KRPCONFIG::collectRow(startup::ConfigRow &row) const
{
    // Values no control shows keep what is stored.
    startup::readConfigRow(row);
    if (comSerial->isChecked())
        row.comType = QStringLiteral("Serial");
    else if (comModem->isChecked())
        row.comType = QStringLiteral("Modem");
    else if (comAuto->isChecked())
        row.comType = QStringLiteral("Auto");
    row.comPort = comAuto->isChecked() ? QStringLiteral("255") : comport->currentText();
    row.comSpeed = comAuto->isChecked() ? QStringLiteral("255") : comspeed->currentText();
    row.TDelay = typedNumber(*TDelayE);
    row.CDelay = typedNumber(*CDelayE);
    row.RedialNum = RedialNum->currentText();
    row.RedialMin = RedialMin->currentText();
    row.Customer_Name = CustName->text();
    row.Customer_Phone = CustPhone->text();
    if (Portrait->isChecked())
        row.Print_Mode = QStringLiteral("Portrait");
    else if (Landscape->isChecked())
        row.Print_Mode = QStringLiteral("Landscape");
    row.Color = flag(OptionColor, "Y", "N");
    row.Print_VS = flag(OptionVS, "Y", "N");
    row.Graphs = flag(Check11, "S", "N") + flag(Check2, "S", "N") + flag(Check3, "S", "N");
    row.Units = Inches->isChecked() ? QStringLiteral("IN") : QStringLiteral("MM");
    row.FilePath = !Check4->isChecked()
                       ? QStringLiteral("NN")
                       : (Check5->isChecked() ? QStringLiteral("YY") : QStringLiteral("YN"));
    row.DisplayTime = Check6->isChecked();
    const std::pair<QRadioButton *, const char *> types[] = {
        {VX120, "VX120"}, {VX150, "VX150"}, {VX200, "VX200"},        {VX230, "VX230"},
        {VX270, "VX270"}, {VX300, "VX300"}, {Instantel, "Instantel"}};
    for (const auto &[button, name] : types)
        if (button->isChecked())
            row.VXType = QString::fromUtf8(name);
    row.Terminal = OptionTON->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF");
    const std::pair<QRadioButton *, const char *> languages[] = {{KRPEnglish, "English"},
                                                                 {KRPSpanish, "Spanish"},
                                                                 {KRPItalian, "Italian"},
                                                                 {KRPGerman, "German"},
                                                                 {KRPFrench, "French"}};
    for (const auto &[button, name] : languages)
        if (button->isChecked())
            row.DLang = QString::fromUtf8(name);
    row.FreqPlot = Settings_Cache.FreqPlot;
    row.DDD = lstfolders->Path();
    return true;
}

bool KRPCONFIG::checkValues()
{
    startup::LinkValues v;
    v.comPort = comport->currentText();
    v.comSpeed = comspeed->currentText();
    v.autoSelected = comAuto->isChecked();
    v.TDelay = typedNumber(*TDelayE);
    v.CDelay = typedNumber(*CDelayE);
    v.RedialNum = RedialNum->currentText();
    v.RedialMin = RedialMin->currentText();
    QString detail;
    switch (startup::validateLinkValues(v)) {
    case startup::ConfigProblem::None:
        return true;
    case startup::ConfigProblem::PortOrSpeed:
        break;
    case startup::ConfigProblem::TDelay:
        detail = ToutL->text() + QLatin1Char(' ') + v.TDelay;
        break;
    case startup::ConfigProblem::CDelay:
        detail = DelayL->text() + v.CDelay;
        break;
    case startup::ConfigProblem::RedialNum:
        detail = RedialNumL->text() + QLatin1Char(' ') + v.RedialNum;
        break;
    case startup::ConfigProblem::RedialMin:
        detail = RedialMinL->text() + QLatin1Char(' ') + v.RedialMin;
        break;
    }
    QString text = LoadResString(1410);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly, LoadResString(1263));
    return false;
}

void KRPCONFIG::Command1_Click()
{
    if (!checkValues())
        return; // the window stays open with the user's edits
    startup::ConfigRow row;
    collectRow(row);
    QString error;
    if (!startup::saveConfigRow(row, &error)) {
        platform::dialogs::MsgBox(error, platform::dialogs::vbCritical, LoadResString(1263));
        return;
    }
    startup::storeFlag("ReportDA", Check7->isChecked() ? 1 : 0);
    SetFields();
    common::Receive_Buffer.clear();
    closing_ = true;
    startup::showBrowserOf(Settings_Cache.VXType);
    Unload();
    closing_ = false;
}

void KRPCONFIG::cmdCancel_Click()
{
    closing_ = true; // hiding and showing again is not a change of window
    Hide();
    SetFields();
    Show(ui::vbModeless);
    closing_ = false;
    // Titled by the window whose settings came back, not by its button.
    platform::dialogs::MsgBox(LoadResString(1208), platform::dialogs::vbOKOnly, Caption());
}

void KRPCONFIG::Form_Deactivate()
{
    if (loading_ || closing_)
        return;
    // Another window of the program took the activation: close unsaved. The
    // unload waits for the running handler to end, which may be the click of
    // one of this window's own buttons.
    UnloadWhenInactive();
}
