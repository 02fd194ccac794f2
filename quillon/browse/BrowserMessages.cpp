/*
 * Builds the texts of the browsers' message boxes and shows them. Each Show function only passes
 * the result of its text function to showMessage, so a text can be read without opening a box. The
 * event details come from the program-wide event header and settings, not from parameters.
 */
#include "quillon/browse/BrowserMessages.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Format.h"
#include "texts/Texts.h"

#include <QCoreApplication>

using texts::LoadResString;

namespace browse {

namespace {

// An OK box, as every message of the browsers' Help commands is.
void showMessage(const QString &text, const QString &title)
{
    platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly, title);
}

} // namespace

QString aboutText()
{
    return LoadResString(1319) + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
           QStringLiteral("\r\n\r\nQuillon: vibration and air overpressure event workbench for the "
                          "Tremlog VX200, VX300 and VX400.");
}

void Show_About()
{
    showMessage(aboutText(), QStringLiteral("Quillon"));
}

// Fixed English wording that does not come from the language table, unlike the first words of
// aboutText.
QString contactText()
{
    return QStringLiteral("Tremlog service\r\n\r\nPlease contact your Tremlog dealer for service, "
                          "calibration and support.");
}

void Show_Contact()
{
    showMessage(contactText(), QStringLiteral("Quillon"));
}

// Reads whatever the shared header holds at the time of the call and does not check that an event
// has been loaded. The line names are fixed English.
QString eventInfoText()
{
    using common::Event_Header;
    using common::EventHeader;
    using common::Instrument_Code;
    using common::Settings_Cache;
    const EventHeader &h = Event_Header;
    const QString nl = QStringLiteral("\r\n");
    QString t;
    // The settings' type stands in when the event brings no instrument code, so the line is not
    // left blank for that reason.
    t += QStringLiteral("Model: ") +
         (Instrument_Code.isEmpty() ? Settings_Cache.VXType : Instrument_Code) + nl;
    t += QStringLiteral("Serial: ") + h.Serial_Text + nl;
    // Only the firmware line is left out when its text is empty; the others keep their name with
    // nothing after it.
    if (!h.Firmware_Text.isEmpty())
        t += QStringLiteral("Firmware: ") + h.Firmware_Text + nl;
    t += QStringLiteral("Event type: ") + h.Event_Type + nl;
    t += QStringLiteral("Event: ") + h.Event_Number + QStringLiteral("  ") + h.Event_Date +
         QLatin1Char(' ') + h.Event_Time + nl;
    t += QStringLiteral("Gain: ") + QString::number(h.Gain_Setting) + nl;
    // Two decimals in every case, so 6.1 is shown as 6.10.
    t += QStringLiteral("Battery: ") + vb::Format(h.Battery_Level, QStringLiteral("0.00")) +
         QStringLiteral(" V") + nl;
    t += QStringLiteral("Calibration: ") + h.Cal_Date + nl;
    t += QStringLiteral("Sample rate: ") + QString::number(h.Sample_Rate) + nl;
    t += QStringLiteral("Record time: ") + QString::number(h.Record_Time) + QStringLiteral(" s") +
         nl;
    t += QStringLiteral("Converter: ") + QString::number(h.ADC_Counts) + QStringLiteral(" counts") +
         nl;
    t += QStringLiteral("Seismic trigger: ") + QString::number(h.Seismic_Trigger) + nl;
    t += QStringLiteral("Air trigger: ") + h.Air_Trigger + nl;
    // The last line has no line break, so the box does not end in an empty line.
    t += QStringLiteral("Units: ") + h.File_Units;
    return t;
}

void Show_Event_Info()
{
    showMessage(eventInfoText(), QStringLiteral("Event"));
}

} // namespace browse
