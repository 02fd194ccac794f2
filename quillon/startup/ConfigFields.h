#pragma once
// The configuration row as the settings window loads and saves it.

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace startup {

// The fields of the row the settings window shows, read as they are stored:
// a null QString for a field without a value.
struct ConfigRow {
    QString comType, comPort, comSpeed, TDelay, CDelay, RedialNum, RedialMin;
    QString Customer_Name, Customer_Phone, Print_Mode, Color, Print_VS, Graphs, Units;
    QString FilePath, VXType, Terminal, DLang, FreqPlot, DDD;
    bool DisplayTime = false;
};

// Reads the first row of Configuration; false with a message naming the file
// when the database, the table or its row cannot be read.
bool readConfigRow(ConfigRow &row, QString *error = nullptr);

// The values the settings window's OK writes, in the order it writes them
// (comType first, DDD last). Numbers the window writes as numbers (port and
// speed 255 with Auto) are given as such in the row's text.
std::vector<std::pair<QString, QVariant>> configWriteList(const ConfigRow &row);

// Writes the row in one transaction: all fields or none.
bool saveConfigRow(const ConfigRow &row, QString *error = nullptr);

// Copies the row's fields into Settings_Cache (the folder is not part of it).
void cacheConfigRow(const ConfigRow &row);

// Settings-store values of the settings window: application "Quillon",
// section "Startup", whole numbers as text, with their defaults.
int storedFlag(const char *key, int defaultValue);
bool storeFlag(const char *key, int value);

} // namespace startup
