#pragma once
// DataGrid: a grid bound to a data source, as a data control with its grid.
// The source is one table of a database file, a selection of its columns, a
// filter and an order, all written in code with the filter's values bound as
// parameters. Cells show the selected columns; an edited cell is written back
// to its row at once (rows are identified by their rowid) and the grid reads
// the source again. With adding allowed, an empty last line takes a new row
// (typing into it inserts the row, with every value typed there, once the
// table takes it: until then the line keeps the values); with deleting allowed, the Delete key
// removes the current row, after a Yes to the delete question when one is set.
// Once the row choice is connected, a double click or Enter on a data row
// chooses it (instead of starting an edit). A text longer than its column's
// size is cut to it before it is written; a refusal check may turn a row down
// (its message is shown and nothing is stored). The current cell stays where it
// was when the source is read again (on the same row, found by its rowid).
// Typed into as a spreadsheet: a key typed on a cell replaces its text; Tab
// and Shift+Tab, Enter, and the arrow keys (left and right only while the
// text was typed over, not after F2 or a double click) store the cell and move
// to the next cell, the previous one, the one below, or along the arrow. The
// source is read again only once the editor is closed, so no key typed
// meanwhile is lost. Every cell is edited as text, numbers too: a number is
// shown with every digit in the user's form, and a cell opened and closed
// without typing is not written.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform::db {
class Database;
}

namespace ui {

class DataGridModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The database file (never created here).
    void setDatabaseName(const QString &path);
    QString DatabaseName() const { return dbPath_; }

    // The record source: table and column names are quoted as identifiers;
    // where and orderBy are code text, "?" placeholders take params in order.
    void setRecordSource(const QString &table, const QStringList &columns,
                         const QString &where = QString(), const QVariantList &params = {},
                         const QString &orderBy = QString());
    // The columns hold numbers (none given: every column): a typed text is
    // read with the user's decimal separator or a period alike as the
    // decimal point (a period is never a grouping mark); a text that is not a
    // number is stored nowhere, and this message says so ("%1" takes the text).
    void setNumericColumns(const QString &notANumberText, const QList<int> &columns = {});

    // Opens the database when needed and reads the source again; false with
    // lastError() when the file or the source cannot be read.
    bool Refresh();
    QString lastError() const { return error_; }

    int RowCount() const;
    int ColCount() const;
    QVariant cellValue(int row, int col) const; // 0-based data rows and selected columns
    QString cellText(int row, int col) const;
    // Writes a cell as a user's edit does; false when the write failed.
    bool setCellText(int row, int col, const QString &text);

    void Close(); // closes the database

    // What the user may do: by default cells are edited, rows neither added nor
    // deleted; setReadOnly(true) allows none of the three.
    void setAllowAddNew(bool on);
    void setAllowDelete(bool on) { allowDelete_ = on; }
    void setAllowUpdate(bool on) { allowUpdate_ = on; }
    void setReadOnly(bool on);
    bool AllowAddNew() const { return allowAddNew_; }
    bool AllowDelete() const { return allowDelete_; }
    bool AllowUpdate() const { return allowUpdate_; }

    using QTableView::edit; // edits a cell as F2 does

    // Appends a row with these values, or deletes a data row; both read the source again.
    bool addRow(const QVariantMap &values);
    bool deleteRow(int row);

    // A column whose cells show "****" (cellText too); cellValue still gives the value.
    void setMaskedColumn(int col, bool masked = true);

    // The current cell: a data row counted from 0 (RowCount() is the new
    // line) and a selected column; -1 when there is none.
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int col);

    // Asked with Yes and No before the Delete key removes a row.
    void setDeleteQuestion(const QString &text, const QString &title);
    // Texts written into this column are cut to `characters`.
    void setColumnSize(int col, int characters);
    // The message for a row that must not be stored ("" when it may): row is
    // the data row, -1 for the new line; values hold the row's columns as they
    // would be stored. Asked before every write of a cell or a new row.
    using RefusalCheck = std::function<QString(int row, const QVariantMap &values)>;
    void setRefusalCheck(RefusalCheck check) { refusal_ = std::move(check); }
    // Shown when the current cell leaves a new line whose values the table
    // refuses (a required column still empty); "%1" takes the reason.
    void setNotStoredText(const QString &text) { notStoredText_ = text; }

signals:
    void rowChosen(int row); // a double click or Enter on a data row
    // Another row became current: also the first one when the source is read
    // with no row current, and the row kept when it is read again.
    void RowColChange(int row);
    // The text of the cell being edited changed (each key the user types).
    void cellTextChanged(int row, int col, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DataGridModel;
    friend class DataGridDelegate;
    // Where the current cell goes once the edited cell is stored.
    enum class Move { Stay, Next, Previous, Down, Up, Left, Right };
    void moveAfterEdit(Move move);
    bool leavesEditor(const QKeyEvent *key) const;
    int rowOf(const QVariant &rowid) const;
    bool typeIntoNewLine(int col, const QVariant &value, const QModelIndex &index);
    void leftNewLine();
    bool writeCell(int row, int col, const QVariant &value);
    bool insertRow(const QVariantMap &values);
    std::optional<QVariant> typedValue(int col, const QVariant &value) const;
    bool refused(int row, int col, const QVariant &value);
    void askToDelete(int row);
    void refreshLater();
    bool choosesRows() const;

    QString dbPath_, table_, where_, orderBy_, error_;
    QStringList columns_;
    QVariantList params_;
    bool numeric_ = false;
    QList<int> numericColumns_; // empty: every column
    bool allowAddNew_ = false, allowDelete_ = false, allowUpdate_ = true;
    QList<int> masked_;
    QHash<int, int> sizes_;
    QString deleteText_, deleteTitle_, notStoredText_, notANumberText_;
    QVariantMap newLine_; // typed into the new line, not yet taken by the table
    RefusalCheck refusal_;
    std::unique_ptr<platform::db::Database> db_;
    DataGridModel *model_ = nullptr;
    bool typedOver_ = false; // the open editor was started by a typed key (which replaces the text)
    Move pendingMove_ = Move::Stay;
    bool refreshPending_ = false; // an edit was stored: read the source again
    bool stored_ = false;         // the last edit was stored ...
    QVariant storedRowid_;        // ... in this row
};

} // namespace ui
