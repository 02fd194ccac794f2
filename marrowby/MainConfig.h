#pragma once
// The main program's settings as the background service takes them: the
// first row of KRPCONFIG.mdb's table Configuration in the program folder,
// read once at start-up into the service's Settings_Cache (Globals.h), and
// the registry read that finds an installed program.

#include <QString>

#include <cstdint>

namespace marrowby {

// What Read_Main_Config found; anything but Ok is for the start-up to report.
enum class MainConfigStatus {
    Ok,
    NoFile,    // KRPCONFIG.mdb missing or not a database
    NoTable,   // no table Configuration
    NoRow,     // the table is empty
    NoComType, // the row lacks one of the three fields read first
    NoUnits,
    NoGraphs,
};

// Reads Program_Folder/KRPCONFIG.mdb into a fresh Settings_Cache: comType
// (not kept), Units and Graphs, then VXType, Customer Phone, Print Mode,
// FreqPlot, Color, Print_VS and FilePath, each skipped when the row lacks
// it. A value is its text, null for a Null field. The file is never created
// and nothing is written to it.
MainConfigStatus Read_Main_Config();

// The predefined registry roots, as signed 32-bit numbers.
inline constexpr std::int32_t HKEY_CLASSES_ROOT = std::int32_t(0x80000000u);
inline constexpr std::int32_t HKEY_CURRENT_USER = std::int32_t(0x80000001u);
inline constexpr std::int32_t HKEY_LOCAL_MACHINE = std::int32_t(0x80000002u);
inline constexpr std::int32_t HKEY_DYN_DATA = std::int32_t(0x80000006u);

// A registry text through the settings store's stand-in (an App Paths key
// gives the program folder a program recorded). "" for a root outside
// HKEY_CLASSES_ROOT..HKEY_DYN_DATA, for anything not found and for a value
// of 255 bytes or more with its terminating zero.
QString Read_Registry_String(std::int32_t root, const QString &keyPath, const QString &valueName);

} // namespace marrowby
