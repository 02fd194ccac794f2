// KRPCONFIG: the controls that act at once while the window is open, and the
// buttons that open other windows.

#include "quillon/startup/KRPCONFIG.h"

#include "platform/ui/FolderLists.h"
#include "quillon/browse/KRPDeCompress.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"
#include "quillon/startup/ConfigFields.h"
#include "quillon/startup/KRPBackups.h"
#include "quillon/startup/KRPCONFIG_Browsers.h"
#include "texts/Texts.h"

#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/ui/VbColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using common::Settings_Cache;
using texts::LoadResString;

namespace {
// Carries out what the window's controls do at the moment they are used, without waiting for OK.
// Clicks on options write a flag to the settings store or a value to Settings_Cache, and switch
// the controls that depend on them. While loading_ is set the option handlers skip the writing but
// still switch the dependent controls. Changes of units or folder also mark the VX300 browser for
// a rebuild.
int state(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}
} // namespace

void KRPCONFIG::Check10_Click()
{
    if (!loading_)
        startup::storeFlag("psimb", state(Check10));
}

void KRPCONFIG::Check8_Click()
{
    if (!loading_)
        startup::storeFlag("aWeighting", state(Check8));
}

// Same path as the other flags, but SetFields reads this one with a default of 1, so a flag that
// was never stored shows as ticked.
void KRPCONFIG::Check9_Click()
{
    if (!loading_)
        startup::storeFlag("ReportCD", state(Check9));
}

// Clearing Check4 also clears Check5, so no ticked box stays behind disabled. Ticking Check4 again
// only enables Check5 and does not bring its tick back.
void KRPCONFIG::Check4_Click()
{
    if (Check4->isChecked()) {
        Check5->setEnabled(true);
    } else {
        Check5->setChecked(false);
        Check5->setEnabled(false);
    }
}

void KRPCONFIG::comModem_Click()
{
    if (!loading_)
        Settings_Cache.comType = QStringLiteral("Modem");
    RedialMin->setEnabled(true);
    RedialNum->setEnabled(true);
}

void KRPCONFIG::comSerial_Click()
{
    if (!loading_)
        Settings_Cache.comType = QStringLiteral("Serial");
    RedialMin->setEnabled(false);
    RedialNum->setEnabled(false);
}

// A click on the unit already chosen counts too and marks the rebuild again. Passing false leaves
// the browser's current row as it is.
void KRPCONFIG::unitsClicked(const QString &units)
{
    if (loading_)
        return;
    if (Settings_Cache.VXType == QLatin1String("VX300"))
        startup::markVX300Rebuild(false);
    Settings_Cache.Units = units;
}

void KRPCONFIG::Inches_Click()
{
    unitsClicked(QStringLiteral("IN"));
}

void KRPCONFIG::MM_Click()
{
    unitsClicked(QStringLiteral("MM"));
}

// The speed is replaced only on a real click, never while loading. The cached VXType is not
// changed here, so unitsClicked and Command9_Click go on following the earlier type.
void KRPCONFIG::VX200_Click()
{
    Command2->setVisible(false);
    Command4->setVisible(false);
    if (!loading_)
        comspeed->setCurrentText(QStringLiteral("9600"));
    Check6->setEnabled(false);
}

void KRPCONFIG::VX300_Click()
{
    Command2->setVisible(true);
    Command4->setVisible(true);
    if (!loading_)
        comspeed->setCurrentText(QStringLiteral("38400"));
    Check6->setEnabled(true);
}

void KRPCONFIG::lstdrives_Change()
{
    // The drive is read afresh on each pass. The loop ends when its folder opens or when the
    // answer is anything but Retry.
    for (;;) {
        const QString drive = lstdrives->Drive();
        if (lstfolders->setPath(ui::DriveListBox::driveFolder(drive)))
            return;
        // The drive's folder is not there: the device is not available.
        const int answer = platform::dialogs::MsgBox(
            drive + QLatin1Char(' ') + LoadResString(1331) + QLatin1Char(' '),
            platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
        if (answer != platform::dialogs::vbRetry) {
            lstdrives->setDrive(drive);
            lstdrives->Refresh();
            return; // the folder list keeps its folder
        }
    }
}

void KRPCONFIG::lstfolders_LostFocus()
{
    if (Settings_Cache.VXType != QLatin1String("VX300"))
        return;
    // Passing true also sets the browser's current row to 1, as a row number from the former
    // folder need not fit the new one.
    startup::markVX300Rebuild(true);
    Settings_Cache.Folder = lstfolders->Path();
}

void KRPCONFIG::Command10_Click()
{
    Forms::KRPBackups().Show(ui::vbModeless);
}

void KRPCONFIG::Command2_Click()
{
    KRPQNConfig &config = Forms::KRPQNConfig();
    ui::setBackColor(config.text5, ui::vbYellow);
    config.Show(ui::vbModeless);
    Hide();
}

void KRPCONFIG::Command4_Click()
{
    Forms::KRPUpdater().Show(ui::vbModeless);
    Hide();
}

// Follows the cached type, not the option checked on the page. Types other than these two do
// nothing.
void KRPCONFIG::Command9_Click()
{
    if (Settings_Cache.VXType == QLatin1String("VX200"))
        Forms::KRPDeCompress().Show(ui::vbModeless);
    else if (Settings_Cache.VXType == QLatin1String("VX300"))
        platform::dialogs::MsgBox(LoadResString(1210) + QStringLiteral(" VX200."),
                                  platform::dialogs::vbOKCancel,
                                  LoadResString(1209) + QStringLiteral("!"));
}
