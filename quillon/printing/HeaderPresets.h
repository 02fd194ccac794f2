#pragma once
// The header presets of table Headers in KRPCONFIG.mdb: code, company,
// location, operator, notes, distance and charge, shown as the chooser's grid
// columns 0 to 6. The chooser mirrors columns 0 to 4 into its text boxes and
// hands them, when it closes, to the window its mode names.

#include <QString>
#include <QStringList>

namespace printing {

// The table's fields in grid order.
QStringList presetColumns();
// Text fields hold up to this many characters.
inline constexpr int PresetFieldSize = 100;
// Columns 0 to 4 are mirrored into the boxes; distance and charge never are.
inline constexpr int MirroredColumns = 5;
inline constexpr int NotesColumn = 4;

// What a box receives of a cell: its first 30 characters, of the notes the
// first 100; nothing of columns 5 and 6.
QString mirroredText(int column, const QString &cellText);

// Any mode word beginning "Headers" gives the chooser.
bool isChooserMode(const QString &mode);

// The window a chooser mode hands the preset to when it closes.
enum class PresetReceiver { None, Download, DetailsEditor, Analysis, Transcription };
PresetReceiver receiverOf(const QString &mode);

// The message for a row whose code is empty or used by another row, "" when
// the code may be stored.
QString codeRefusal(const QString &code, const QStringList &otherCodes);

// The question before a preset is deleted.
QString deletePresetQuestion();

} // namespace printing
