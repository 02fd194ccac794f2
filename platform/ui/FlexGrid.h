#pragma once
// FlexGrid: a grid of text cells over QTableWidget, counted as the windows
// count it: Rows and Cols include the fixed (heading) rows and columns, so row
// 0 is the heading row and the first data row is FixedRows. Fixed cells are
// shown in the heading strips, which stay in view while the cells scroll:
// the last fixed row is the strip above the columns, the last fixed column
// the strip left of the rows. Further fixed rows or columns (and the corner
// cell) keep their texts but are not shown.
//
// Selection follows the flex-grid rules: Row/Col is the current cell,
// RowSel/ColSel the other corner of the selection. A click on a heading cell
// selects its whole column (Row = FixedRows, RowSel = Rows - 1), a click on a
// fixed column cell its whole row. Setting Row or Col collapses the selection
// to the current cell. Cell properties (CellBackColor ...) apply to the
// current cell, or to the whole selection when FillStyle is flexFillRepeat.
//
// SelChange follows each change of the selection at once, except while the
// left button is held on the grid: a click or a drag raises it once, at the
// release (before MouseUp), for the selection the release leaves.

#include <QTableWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/InputCodes.h"
#include "platform/ui/VbColor.h"

namespace ui {

// ColAlignment / CellAlignment values.
inline constexpr int flexAlignLeftTop = 0;
inline constexpr int flexAlignLeftCenter = 1;
inline constexpr int flexAlignLeftBottom = 2;
inline constexpr int flexAlignCenterTop = 3;
inline constexpr int flexAlignCenterCenter = 4;
inline constexpr int flexAlignCenterBottom = 5;
inline constexpr int flexAlignRightTop = 6;
inline constexpr int flexAlignRightCenter = 7;
inline constexpr int flexAlignRightBottom = 8;
inline constexpr int flexAlignGeneral = 9; // text left, numbers right

// Sort orders.
inline constexpr int flexSortNone = 0;
inline constexpr int flexSortGenericAscending = 1;
inline constexpr int flexSortGenericDescending = 2;
inline constexpr int flexSortNumericAscending = 3;
inline constexpr int flexSortNumericDescending = 4;
inline constexpr int flexSortStringNoCaseAscending = 5;
inline constexpr int flexSortStringNoCaseDescending = 6;
inline constexpr int flexSortStringAscending = 7;
inline constexpr int flexSortStringDescending = 8;

// FillStyle.
inline constexpr int flexFillSingle = 0;
inline constexpr int flexFillRepeat = 1;

// SelectionMode.
inline constexpr int flexSelectionFree = 0;
inline constexpr int flexSelectionByRow = 1;
inline constexpr int flexSelectionByColumn = 2;

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Size ---------------------------------------------------------------
    int Rows() const { return rowCount() + fixedRows_; }
    void setRows(int n); // keeps existing cells; at least FixedRows
    int Cols() const { return columnCount() + fixedCols_; }
    void setCols(int n);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    // Cells ----------------------------------------------------------------
    QString TextMatrix(int row, int col) const;                // "" outside the grid
    void setTextMatrix(int row, int col, const QString &text); // ignored outside
    QString Text() const;                                      // of the current cell
    void setText(const QString &text); // current cell (selection when repeat)
    ColorNumber CellBackColor() const; // of the current cell
    void setCellBackColor(ColorNumber c);
    ColorNumber CellForeColor() const;
    void setCellForeColor(ColorNumber c);
    ColorNumber cellBackColorAt(int row, int col) const; // any cell, without moving
    ColorNumber cellForeColorAt(int row, int col) const;
    int CellAlignment() const;
    void setCellAlignment(int flexAlign);
    QString cellToolTip(int row, int col) const;
    void setCellToolTip(int row, int col, const QString &text);
    QString ToolTipText() const { return toolTip(); } // of the grid as a whole
    void setToolTipText(const QString &text) { setToolTip(text); }

    // Current cell and selection -----------------------------------------
    int Row() const { return row_; }
    void setRow(int r); // collapses RowSel to r
    int Col() const { return col_; }
    void setCol(int c); // collapses ColSel to c
    int RowSel() const { return rowSel_; }
    void setRowSel(int r);
    int ColSel() const { return colSel_; }
    void setColSel(int c);
    int MouseRow() const { return mouseRow_; } // cell under the pointer at the last mouse event
    int MouseCol() const { return mouseCol_; }
    int TopRow() const; // first non-fixed row scrolled into view
    void setTopRow(int r);
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int s) { fillStyle_ = s; }
    int SelectionMode() const { return selectionMode_; }
    void setSelectionModeVb(int mode) { selectionMode_ = mode; }
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool on);

    // Columns and rows ------------------------------------------------------
    int ColWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int RowHeight(int row) const; // twips
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int flexAlign);

    // Content -----------------------------------------------------------
    // One cell of a row write: its text and its background (0: the grid's own).
    struct CellFace {
        QString text;
        ColorNumber back = 0;
    };
    // Writes the cells of `row` from column `firstCol` on, each cell's text,
    // alignment and background in one change; cells outside are ignored.
    void writeRow(int row, int firstCol, const std::vector<CellFace> &cells);
    // Writes rows first .. first + count - 1 so, each row's cells as
    // facesOf(row, cells) gives them, as one change to the grid's views.
    using FacesOf = std::function<void(int row, std::vector<CellFace> &cells)>;
    void writeRows(int first, int count, int firstCol, const FacesOf &facesOf);
    void Clear(); // empties every cell's text and format; keeps the size
    void AddItem(const QString &tabbedText, int index = -1); // new row (at index, else last)
    bool RemoveItem(int index);    // false when it is the last data row or outside
    void Sort(int col, int order); // sorts the non-fixed rows by one column (flexSort...)
    void Sort(int order);          // flex rule: rows Row..RowSel by columns Col..ColSel
    // Moves whole rows, with their texts, colours, tool tips and heading
    // cells: row first + i takes the row that was first + order[i] (order a
    // permutation of 0 .. n - 1, the rows inside the grid). With `back`, each
    // moved cell's background becomes back(col, its text). The cells move as
    // they are, none written again.
    using BackOf = std::function<ColorNumber(int col, const QString &text)>;
    void reorderRows(int first, const std::vector<std::size_t> &order, const BackOf &back = {});

    // Where a cell is shown: the viewport or a heading strip, and the cell's
    // rectangle in that widget's pixels (null when the cell is not shown).
    QWidget *cellSurface(int row, int col, QRect *rect) const;
    QPoint cellAt(QPoint gridPos) const; // (x = col, y = row) at a point of the grid; -1 outside

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, int x, int y); // x, y in twips within the grid
    void MouseUp(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void RowColChange();         // the current cell moved
    void SelChange();            // the selection changed (a click or drag: at its release)
    void KeyPress(int keyAscii); // a typed character (8 for Backspace, 13 Enter, 27 Escape)

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QTableWidgetItem *peek(int row, int col) const; // null when outside or never written
    template <class F> void editCell(int row, int col, F change);
    void place(int row, int col, QTableWidgetItem *item); // takes ownership
    QTableWidgetItem *takeCell(int row, int col);
    bool inside(int row, int col) const;
    void remap(int fixedRows, int fixedCols); // changes the fixed counts keeping every cell
    void prepareHeadings();
    void prepareHeadings(int rowFrom, int rowTo, int colFrom, int colTo);
    void shiftHiddenRows(int from, int delta); // hidden fixed cells follow row inserts/removals
    void applyAlignment(int row, int col);
    Qt::Alignment alignmentOf(const QTableWidgetItem &item, int row, int col) const;
    void showSelection();
    void moveCurrent(int row, int col, int rowSel, int colSel);
    template <class F> void forTargetCells(F f);
    void sortRows(int first, int last, const std::vector<int> &keyCols, int order);
    bool handleMouse(QWidget *source, QMouseEvent *e);
    void pressAt(int row, int col, bool extend);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    int fillStyle_ = flexFillSingle;
    int selectionMode_ = flexSelectionFree;
    int dragMode_ = 0; // 0 none, 1 cells, 2 whole columns, 3 whole rows
    bool afterDoubleClick_ = false;
    bool selChangeHeld_ = false;    // a left-button press is in progress
    bool selChangePending_ = false; // the selection changed during it
    std::vector<int> colAlign_;
    // Fixed cells that no heading strip shows (a corner, or fixed rows and
    // columns beyond the one strip each way), keyed by (row, col).
    mutable std::map<std::pair<int, int>, QTableWidgetItem *> hidden_;
};

} // namespace ui
