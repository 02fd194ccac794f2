/*
 * Supplies print colours, GPS text, a file access check, the work folder, the command line and
 * several message boxes. Most of it works through shared state: colours come from Settings_Cache
 * and event details from Event_Header, so both must be filled beforehand, and GPS_Text writes its
 * line back into that header. The about, contact and event texts are built by functions that
 * return them, and the Show functions only hand them to the message box, so the wording can be had
 * without opening one.
 */
#include "common/Misc.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/draw/ColorNumbers.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Format.h"
#include "texts/Texts.h"

#include <QCoreApplication>
#include <QFile>

using texts::LoadResString;

namespace common {

namespace {

// An OK box, as every message of these helpers is.
void message(const QString &text, const QString &title = QString())
{
    platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly, title);
}

QString two(double v)
{
    // Pads to two digits, so month 7 is written "07".
    return vb::Format(v, QStringLiteral("00"));
}

} // namespace

void Get_Print_Colors(bool &Use_Color, long &Color_1, long &Color_2, long &Color_3)
{
    Get_Print_Colors(Settings_Cache, Use_Color, Color_1, Color_2, Color_3);
}

void Get_Print_Colors(const SettingsCache &settings, bool &Use_Color, long &Color_1, long &Color_2,
                      long &Color_3)
{
    // The comparison is case-sensitive, so "y" matches neither branch. Callers must give the
    // outputs values beforehand, because no default is set here.
    if (settings.Color == QLatin1String("Y")) {
        Use_Color = true;
        Color_1 = draw::vbBlue;
        Color_2 = draw::vbRed;
        Color_3 = draw::ForestGreen;
    } else if (settings.Color == QLatin1String("N")) {
        Use_Color = false;
        Color_1 = Color_2 = Color_3 = 0;
    }
}

QString GPS_Text(QString &Position)
{
    const EventHeader &h = Event_Header;
    // Both fields must be empty to count as no position; one filled field is enough to build the
    // text. GPS_Line is cleared too, so that no earlier line stays in the header.
    if (h.GPS_Position_Text.isEmpty() && h.GPS_Lat_Hemisphere.isEmpty()) {
        Position.clear();
        Event_Header.GPS_Line.clear();
        return QString();
    }
    // Signs replace hemisphere letters: 33 degrees with "S" becomes -33. Anything other than "N"
    // is negative here, while for longitude only "W" is, so an empty hemisphere negates the
    // latitude but not the longitude.
    const int lat = h.GPS_Lat_Hemisphere == QLatin1String("N") ? h.GPS_Lat_Deg : -h.GPS_Lat_Deg;
    const int lon = h.GPS_Lon_Hemisphere == QLatin1String("W") ? -h.GPS_Lon_Deg : h.GPS_Lon_Deg;
    Position = LoadResString(1488) + QStringLiteral(": ") + two(lat) + QLatin1Char(' ') +
               two(h.GPS_Lat_Min) + QLatin1Char('.') +
               vb::Format(h.GPS_Lat_Frac, QStringLiteral("#0.0##")) + QStringLiteral(", ") +
               two(lon) + QLatin1Char(' ') + two(h.GPS_Lon_Min) + QLatin1Char('.') +
               vb::Format(h.GPS_Lon_Frac, QStringLiteral("#0.0##"));
    const QString time = QStringLiteral("@ UTC: ") + QString::number(h.GPS_Year) +
                         QLatin1Char('/') + two(h.GPS_Month) + QLatin1Char('/') + two(h.GPS_Day) +
                         QLatin1Char(' ') + two(h.GPS_Hour) + QLatin1Char(':') + two(h.GPS_Minute) +
                         QLatin1Char(':') + two(h.GPS_Second);
    Event_Header.GPS_Line = Position + time;
    return Position + QStringLiteral("\r\n") + time;
}

bool Can_Open_File(const QString &path)
{
    // The converted path is used for file access only; the message below shows the path as the
    // caller wrote it.
    const QString p = platform::fs::Paths::fromWindows(path);
    auto tryOpen = [&p] {
        QFile f(p);
        // Append mode is what keeps existing content, since opening with plain WriteOnly would
        // truncate the file.
        const bool ok = f.open(QIODevice::Append);
        f.close();
        return ok;
    };
    if (tryOpen())
        return true;
    // The owner bits are added to the present permissions, so the other bits stay as they are. The
    // result is not checked, because the second attempt to open decides the answer.
    QFile::setPermissions(p,
                          QFile::permissions(p) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (tryOpen())
        return true;
    message(QStringLiteral("The file ---> ") + path +
            QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."));
    return false;
}

void Can_Open_File(const QString &path, bool &result)
{
    result = Can_Open_File(path);
}

void Save_Folder_Setting(bool for_firmware_updater)
{
    const QString folder = QStringLiteral("c:\\Quillon.TMP");
    // The cache and the stored settings keep the drive-letter form; only the folder creation uses
    // the converted path. The Drive value below depends on this, as its first two characters are
    // "c:".
    Settings_Cache.Folder = folder;
    platform::fs::createFolder(platform::fs::Paths::fromWindows(folder));
    const QString app = for_firmware_updater ? QStringLiteral("VFU") : QStringLiteral("Quillon");
    platform::settings::SaveSetting(app, QStringLiteral("Startup"), QStringLiteral("Folder"),
                                    folder);
    platform::settings::SaveSetting(app, QStringLiteral("Startup"), QStringLiteral("Drive"),
                                    folder.left(2));
}

bool Get_Command_File(const QString &commandLine, QString &folder, QString &file)
{
    QString line = commandLine;
    // Quotes go before the split, otherwise a quoted path would leave one at the start of the
    // folder and one at the end of the file name.
    line.remove(QLatin1Char('"'));
    // a path of this system uses slashes; a drive-letter path backslashes
    qsizetype cut = line.lastIndexOf(QLatin1Char('\\'));
    // The slash is tried only when there is no backslash, so in a mixed path the last backslash
    // decides. "c:\ev\a.txt" splits into "c:\ev\" and "a.txt".
    if (cut < 0)
        cut = line.lastIndexOf(QLatin1Char('/'));
    // On this return folder and file keep whatever the caller had in them.
    if (cut < 0)
        return false;
    folder = line.left(cut + 1).trimmed();
    file = line.mid(cut + 1).trimmed();
    return true;
}

namespace {
std::optional<QString> &commandLineForTests()
{
    // The function-local static is created on first use, and the reference returned lets the
    // setter and Command_Line share the one value.
    static std::optional<QString> line;
    return line;
}
} // namespace

QString Command_Line()
{
    // The test is whether a line was set, not whether it has text, so an empty override still
    // hides the real argument.
    if (commandLineForTests())
        return *commandLineForTests();
    // Argument 0 is the program itself; value(1) returns an empty string instead of failing when
    // the list is shorter.
    return QCoreApplication::arguments().value(1);
}

void setCommandLineForTests(const std::optional<QString> &line)
{
    commandLineForTests() = line;
}

QString aboutText()
{
    return LoadResString(1319) + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
           QStringLiteral("\r\n\r\nQuillon: vibration and air overpressure event workbench for the "
                          "Tremlog VX200, VX300 and VX400.");
}

void Show_About()
{
    message(aboutText(), QStringLiteral("Quillon"));
}

QString contactText()
{
    return QStringLiteral("Tremlog service\r\n\r\nPlease contact your Tremlog dealer for service, "
                          "calibration and support.");
}

void Show_Contact()
{
    message(contactText(), QStringLiteral("Quillon"));
}

QString eventInfoText()
{
    const EventHeader &h = Event_Header;
    const QString nl = QStringLiteral("\r\n");
    QString t;
    // The configured type stands in when no Instrument_Code is known, so the model shown may come
    // from the settings and not from the event.
    t += QStringLiteral("Model: ") +
         (Instrument_Code.isEmpty() ? Settings_Cache.VXType : Instrument_Code) + nl;
    t += QStringLiteral("Serial: ") + h.Serial_Text + nl;
    if (!h.Firmware_Text.isEmpty())
        t += QStringLiteral("Firmware: ") + h.Firmware_Text + nl;
    t += QStringLiteral("Event type: ") + h.Event_Type + nl;
    t += QStringLiteral("Event: ") + h.Event_Number + QStringLiteral("  ") + h.Event_Date +
         QLatin1Char(' ') + h.Event_Time + nl;
    t += QStringLiteral("Gain: ") + QString::number(h.Gain_Setting) + nl;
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
    // The last line carries no line break, so a new line added after it needs one here first.
    t += QStringLiteral("Units: ") + h.File_Units;
    return t;
}

void Show_Event_Info()
{
    message(eventInfoText(), QStringLiteral("Event"));
}

} // namespace common
