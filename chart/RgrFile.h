#pragma once
// Regression files (.RGR): the regression grid's event rows as text, one
// line per row, the texts of columns 1 to 8 (event number, date, time,
// location, weight per delay, distance, PPV, notes) each between double
// quotes, separated by commas, the line ended by CR LF. A double quote inside
// a text is written doubled and read back as one; files written without
// doubled quotes read as they always did. The mark column is not stored.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace chart {

inline constexpr int RgrFields = 8;
using RgrRow = std::array<QString, RgrFields>;

QByteArray writeRgr(const std::vector<RgrRow> &rows);

struct RgrParse {
    std::vector<RgrRow> rows; // every line of the file, in order
    int badLine = 0;          // first line (from 1) that does not hold eight fields; 0 none
};

// Reads a line's fields: leading blanks are skipped; a field that begins with
// a double quote runs to its closing quote (two quotes stand for one) and
// ends at the comma or line end after it; any other field runs to the next
// comma or line end. Empty lines hold no row.
RgrParse parseRgr(const QByteArray &text);

// The file's rows; none when the file cannot be read.
std::optional<RgrParse> readRgrFile(const QString &path);
// Writes the rows under a temporary name, then renames it into place.
bool storeRgrFile(const QString &path, const std::vector<RgrRow> &rows);

// The name the file dialog returned, with ".rgr" when it has no extension.
QString withRgrExtension(const QString &name);

// The file dialog's filter: one entry, the description and its pattern.
QString rgrFilter();

} // namespace chart
