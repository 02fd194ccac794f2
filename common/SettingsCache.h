#pragma once
// The configuration row and the stored settings, read once at start-up.
//
// Each field holds the value as the configuration database returned it:
// the column's text, a null QString (isNull()) when the column holds no
// value in the row, or an empty (non-null) text when its read failed.
// Field names follow the configuration columns; a blank in a column name
// ("Customer Name", "Print Mode") becomes an underscore.

#include <QString>

namespace common {

struct SettingsCache {
    QString comType;       // "Serial", "Modem" or "Auto"
    QString comPort;       // serial port number
    QString comSpeed;      // baud rate text ("9600", "38400")
    QString Units;         // display units, "IN" or "MM"
    QString Graphs;        // three flags "S"/"N"; the first "S" hides the air trace
    QString Folder;        // settings store Quillon/Startup/Folder, default "C:\QUILLON.TMP"
    QString VXType;        // "VX200", "VX300", ...
    QString DLang;         // "English", "Spanish", "German", "Italian", "French"; null on first run
    QString TDelay;        // reply time-out, seconds
    QString CDelay;        // longest silence while collecting a reply, seconds
    QString Customer_Name; // column "Customer Name"
    QString Customer_Phone;   // column "Customer Phone"
    QString Print_Mode;       // column "Print Mode": "Portrait" or "Landscape"
    QString FreqPlot;         // standard drawn on the frequency chart
    QString Color;            // colour printing "Y" or "N"
    QString Print_VS;         // "Y" or "N"
    QString RedialNum;        // redials of a modem call, as decimal text
    QString RedialMin;        // minutes between redials
    QString FilePath;         // two flags "Y"/"N"
    bool DisplayTime = false; // False when the column holds no value
};

// The one program-wide settings record.
extern SettingsCache Settings_Cache;

// Whether the link type is this one ("Serial", "Modem", ...), compared exactly.
inline bool linkTypeIs(const char *type)
{
    return Settings_Cache.comType == QLatin1String(type);
}

// Whether the instrument model served is this one ("VX300", "VX200"), compared exactly.
inline bool vxTypeIs(const char *type)
{
    return Settings_Cache.VXType == QLatin1String(type);
}

// One of the three Graphs flags, position 1 to 3 ("S", "N" or empty).
inline QString graphsFlag(int position)
{
    return Settings_Cache.Graphs.mid(position - 1, 1);
}

} // namespace common
