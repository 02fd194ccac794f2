#pragma once
// Window-manager tests (quillon_add_test ... WM): a data grid typed into with
// real keys (xdotool), each key followed by a wait for its effect in the grid,
// as a user sees each value land before typing the next.

#include "platform/ui/DataGrid.h"
#include "tests/support/QtTestSupport.h"

#include <string>

namespace testsupport {

// The text of a grid cell as the grid holds it (the new line's too): data
// row and selected column, counted from 0.
inline QString gridCellText(const ui::DataGrid &grid, int row, int col)
{
    return grid.model()->index(row, col + 1).data(Qt::EditRole).toString();
}

// Makes (row, col) the current cell with the focus on the grid, and waits
// until the keys typed next go there: the grid holding the focus on it.
inline bool startTypingAt(ui::DataGrid &grid, int row, int col)
{
    grid.setCurrentIndex(grid.model()->index(row, col + 1));
    grid.setFocus();
    return waitFor(
        "the grid holding the focus on cell " + std::to_string(row) + "," + std::to_string(col),
        [&grid, row, col] { return grid.hasFocus() && grid.Row() == row && grid.Col() == col; });
}

// Types value into the current cell, (row, col), and presses key (which
// stores the cell and moves on); waits for the key's effect, the value
// stored in its cell (the grid's source read again) and the editor closed,
// the focus back on the grid, before the next key. The cell then holds
// stored (a number column its number, "0.5" for "0,5" typed), by default
// the value as typed.
inline bool typeIntoCell(ui::DataGrid &grid, int row, int col, const QString &value,
                         const QString &key, const QString &stored = QString())
{
    const std::string cell = std::to_string(row) + "," + std::to_string(col);
    const QString held = stored.isNull() ? value : stored;
    return xdotool({"type", "--delay", "30", value}) && xdotool({"key", key}) &&
           waitFor(
               "\"" + value.toStdString() + "\" stored in cell " + cell + " by " +
                   key.toStdString(),
               [&] { return grid.hasFocus() && gridCellText(grid, row, col) == held; },
               windowSystemDeadlineMs,
               [&] {
                   return "cell " + cell + " holding \"" +
                          gridCellText(grid, row, col).toStdString() + "\", the current cell " +
                          std::to_string(grid.Row()) + "," + std::to_string(grid.Col()) +
                          (grid.hasFocus() ? "" : ", the focus off the grid");
               });
}

} // namespace testsupport
