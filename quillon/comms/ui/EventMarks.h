#pragma once
// The download windows' event marks: column 0 of the event grid reads "X"
// for an event marked for download. An event stored on disk loses its mark
// at once, whatever ends the run after it; an event not stored keeps it, so
// a download of the marked events asks for exactly those still to fetch.

#include "platform/ui/FlexGrid.h"

namespace comms {

inline constexpr int MarkColumn = 0;

inline bool isMarked(const ui::FlexGrid &grid, int row)
{
    return grid.TextMatrix(row, MarkColumn) == QLatin1String("X");
}

inline void mark(ui::FlexGrid &grid, int row)
{
    grid.setTextMatrix(row, MarkColumn, QStringLiteral("X"));
}

// The event of `row` was stored: its mark goes.
inline void unmarkStored(ui::FlexGrid &grid, int row)
{
    grid.setTextMatrix(row, MarkColumn, QString());
}

} // namespace comms
