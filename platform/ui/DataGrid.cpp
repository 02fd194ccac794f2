/*
 * Shows chosen columns of a table and lets them be edited in place. The model reads a select with
 * the rowid as hidden column 0, so the grid's column n is model column n + 1. An edit passes from
 * the delegate to the model's setData(), which converts and checks the value and then has the grid
 * update the row or fill the new line. The source must not be read again while an editor is still
 * committing, so refreshLater() marks the need and closeEditor() meets it. The members
 * pendingMove_, stored_ and storedRowid_ carry the outcome across those steps.
 */
#include "platform/ui/DataGrid.h"

#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/ShownNumber.h"

#include <QHeaderView>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

// Read by a bound select whose first column is the rowid (hidden); an edit
// goes back to the row through the grid.
class DataGridModel : public QSqlQueryModel {
public:
    DataGridModel(DataGrid *grid) : QSqlQueryModel(grid), grid_(grid) {}

    // The rows read from the table, without the new line that rowCount() adds. With 3 rows read,
    // the new line is row 3.
    int dataRows() const { return QSqlQueryModel::rowCount(); }
    // The new line comes or goes.
    void setNewLine(bool &flag, bool on)
    {
        // The flag decides the row count, so it must change inside the reset; otherwise views
        // would hold a count the model no longer gives.
        beginResetModel();
        flag = on;
        endResetModel();
    }
    bool isNewLine(int row) const { return grid_->allowAddNew_ && row == dataRows(); }
    QVariant rowid(int row) const { return QSqlQueryModel::data(index(row, 0), Qt::DisplayRole); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A model cleared after a failed read has no columns and so offers no new line.
        return dataRows() + (grid_->allowAddNew_ && !parent.isValid() && columnCount() > 0 ? 1 : 0);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (isNewLine(index.row()))
            return role == Qt::DisplayRole || role == Qt::EditRole
                       ? grid_->newLine_.value(grid_->columns_.value(index.column() - 1))
                       : QVariant();
        // Masks what is shown; cellValue() calls the base class's data() instead to get the stored
        // value.
        if (role == Qt::DisplayRole && grid_->masked_.contains(index.column() - 1))
            return QStringLiteral("****");
        return QSqlQueryModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        const bool writable = isNewLine(index.row()) || grid_->allowUpdate_;
        if (index.column() > 0 && writable)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() < 1)
            return false;
        const int col = index.column() - 1;
        // The text is first made into the value to store, so the refusal check sees that value and
        // not the raw text. Whichever of the two stops the edit has already shown its message.
        const std::optional<QVariant> typed = grid_->typedValue(col, value);
        if (!typed)
            return false;
        const QVariant &stored = *typed;
        const bool newLine = isNewLine(index.row());
        if (grid_->refused(newLine ? -1 : index.row(), col, stored))
            return false;
        if (newLine)
            return grid_->typeIntoNewLine(col, stored, index);
        const bool ok = grid_->writeCell(index.row(), col, stored);
        // Read by closeEditor(), which looks the row up again by rowid because its place can
        // change when the source is read.
        grid_->stored_ = ok;
        if (ok)
            grid_->storedRowid_ = rowid(index.row());
        // The view is still committing its editor: the source is read again
        // once the editor is closed (or at once when no editor was open).
        if (ok)
            grid_->refreshLater();
        return ok;
    }

private:
    DataGrid *grid_;
};

namespace {

bool holdsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A value as its cell shows it and its editor opens with it; a number with
// every digit (up to 15 significant), the user's decimal separator and no
// grouping mark.
QString shownCellText(const QVariant &value)
{
    return holdsNumber(value) ? vb::CStrShown(value.toDouble()) : value.toString();
}

} // namespace

// Every cell is edited as text in a line box, numbers too (never in a spin
// box, which would round them); the grid hears of every key typed there.
// Only a typed text is stored: a cell opened and closed without typing keeps
// its value as it is.
class DataGridDelegate : public QStyledItemDelegate {
public:
    DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Numbers bypass the locale's own formatting, so a cell reads the same before and while it
        // is edited.
        return holdsNumber(value) ? shownCellText(value)
                                  : QStyledItemDelegate::displayText(value, locale);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        QWidget *editor =
            QItemEditorFactory::defaultFactory()->createEditor(QMetaType::QString, parent);
        auto *line = qobject_cast<QLineEdit *>(editor);
        const int row = index.row(), col = index.column() - 1;
        // textEdited reports the user's typing and not setText(), so filling the editor sends
        // nothing. Row and column are fixed when the editor is created.
        connect(line, &QLineEdit::textEdited, grid_, [g = grid_, row, col](const QString &text) {
            emit g->cellTextChanged(row, col, text);
        });
        return editor;
    }

    // A cell typed over starts empty, so the typed key replaces its text.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        // The view fills a new editor before it enters EditingState, so just that first filling
        // starts empty; one that comes during editing shows the cell's value.
        const bool typedOver = grid_->typedOver_ && grid_->state() != DataGrid::EditingState;
        line->setText(typedOver ? QString() : shownCellText(index.data(Qt::EditRole)));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line->isModified())
            model->setData(index, line->text(), Qt::EditRole);
    }

    // A key that leaves the cell stores it and closes the editor; the grid
    // moves once the editor has gone.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress &&
            grid_->leavesEditor(static_cast<QKeyEvent *>(event))) {
            // Set before the signals, because the grid's closeEditor() takes the move from here.
            // The key stops here; the base delegate would otherwise act on Tab and Enter as well.
            grid_->pendingMove_ = moveFor(*static_cast<QKeyEvent *>(event));
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static DataGrid::Move moveFor(const QKeyEvent &key)
    {
        switch (key.key()) {
        case Qt::Key_Tab:
            return key.modifiers() & Qt::ShiftModifier ? DataGrid::Move::Previous
                                                       : DataGrid::Move::Next;
        case Qt::Key_Backtab:
            return DataGrid::Move::Previous;
        case Qt::Key_Up:
            return DataGrid::Move::Up;
        case Qt::Key_Left:
            return DataGrid::Move::Left;
        case Qt::Key_Right:
            return DataGrid::Move::Right;
        default:
            return DataGrid::Move::Down; // Enter, Return and the down arrow
        }
    }

    DataGrid *grid_;
};

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    model_ = new DataGridModel(this);
    setModel(model_);
    setItemDelegate(new DataGridDelegate(this));
    verticalHeader()->setVisible(false);
    // Leaving the new line is handled once the event loop runs again, so no message box opens in
    // the middle of a change of current cell. A step to another column in the same row does not
    // come through here, so RowColChange is emitted for row changes alone.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid() && model_->isNewLine(previous.row()) &&
                    !model_->isNewLine(current.row()))
                    QTimer::singleShot(0, this, [g = QPointer<DataGrid>(this)] {
                        if (g)
                            g->leftNewLine();
                    });
                if (current.isValid())
                    emit RowColChange(current.row());
            });
}

bool DataGrid::choosesRows() const
{
    // A receiver connected to rowChosen is what turns the grid from editing to choosing: Enter and
    // double-click then report the row.
    return isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowChosen));
}

DataGrid::~DataGrid() = default;

void DataGrid::setDatabaseName(const QString &path)
{
    if (path != dbPath_)
        Close();
    dbPath_ = path;
}

void DataGrid::setRecordSource(const QString &table, const QStringList &columns,
                               const QString &where, const QVariantList &params,
                               const QString &orderBy)
{
    // Values typed for the former source do not belong to the new one. Nothing is read until
    // Refresh(); where and orderBy are SQL text, and the ? marks in where take params in order.
    newLine_.clear();
    table_ = table;
    columns_ = columns;
    where_ = where;
    params_ = params;
    orderBy_ = orderBy;
}

// Each failure empties the grid and leaves its reason in error_. A source without table or columns
// gives an empty grid and counts as success.
bool DataGrid::Refresh()
{
    error_.clear();
    if (!db_ || !db_->isOpen()) {
        db_ = std::make_unique<platform::db::Database>();
        if (!db_->open(dbPath_, false)) {
            error_ = db_->lastError();
            db_.reset();
            model_->clear();
            return false;
        }
    }
    if (table_.isEmpty() || columns_.isEmpty()) {
        model_->clear();
        return true;
    }
    QStringList cols{QStringLiteral("rowid")};
    for (const QString &c : columns_)
        cols << platform::db::quoteIdentifier(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(cols.join(QStringLiteral(", ")), platform::db::quoteIdentifier(table_));
    if (!where_.isEmpty())
        sql += QStringLiteral(" WHERE ") + where_;
    if (!orderBy_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy_;
    QSqlQuery q(db_->connection());
    q.prepare(sql);
    for (const QVariant &p : params_)
        q.addBindValue(p);
    if (!q.exec()) {
        error_ = q.lastError().text();
        model_->clear();
        return false;
    }
    // Taken before setQuery(), which resets the model and with it the current cell. The row is
    // remembered by rowid, as its place may differ in the new result.
    const bool onNewLine = model_->isNewLine(Row());
    const QVariant keptRowid = Row() >= 0 && !onNewLine ? model_->rowid(Row()) : QVariant();
    const int keptCol = std::max(0, Col());
    refreshPending_ = false;
    model_->setQuery(std::move(q));
    // Rows arrive in blocks when the driver cannot tell the size of a result. Fetching them all
    // makes RowCount() the full count and puts the new line after the last row.
    while (model_->canFetchMore())
        model_->fetchMore();
    for (int c = 0; c < columns_.size(); ++c)
        model_->setHeaderData(c + 1, Qt::Horizontal, columns_[c]);
    setColumnHidden(0, true);
    const int rows = model_->rowCount();
    // A row that is gone gives -1 from rowOf(), so the first row becomes current. The column is
    // cut to those there are: column 4 kept with 3 columns left gives min(4, 2) + 1, model column
    // 3.
    const int keptRow = onNewLine ? RowCount() : std::max(0, rowOf(keptRowid));
    if (rows > 0)
        setCurrentIndex(
            model_->index(std::min(keptRow, rows - 1), std::min(keptCol, ColCount() - 1) + 1));
    return true;
}

// A value typed into the new line joins the others typed there, and the row is
// stored with all of them as soon as the table takes it (a required column may
// come last); until then the new line keeps and shows them.
bool DataGrid::typeIntoNewLine(int col, const QVariant &value, const QModelIndex &index)
{
    // The insert is tried with a copy, and newLine_ follows the outcome: emptied once the row is
    // stored, otherwise given the new value as well. stored_ is true either way, since the typed
    // value is kept.
    QVariantMap row = newLine_;
    row.insert(columns_.value(col), value);
    stored_ = true;
    if (insertRow(row)) {
        newLine_.clear();
        // Must follow the insert on the same connection, as it names the last row inserted there.
        storedRowid_ = db_->scalar(QStringLiteral("SELECT last_insert_rowid()"));
        refreshLater();
    } else {
        newLine_ = row;
        storedRowid_ = QVariant();
        emit model_->dataChanged(index, index);
    }
    return true;
}

// Leaving a new line whose values the table has not taken yet says why; the
// values stay on the new line to be completed.
void DataGrid::leftNewLine()
{
    if (newLine_.isEmpty() || notStoredText_.isEmpty())
        return;
    platform::dialogs::MsgBox(notStoredText_.arg(error_),
                              platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
}

int DataGrid::rowOf(const QVariant &rowid) const
{
    for (int r = 0; rowid.isValid() && r < RowCount(); ++r)
        if (model_->rowid(r) == rowid)
            return r;
    return -1;
}

int DataGrid::Row() const
{
    // On the new line this is RowCount(), one past the last stored row, which writeCell() and
    // deleteRow() turn away.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int DataGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() - 1 : -1;
}

void DataGrid::setRow(int row)
{
    // rowCount() includes the new line, so that can be made current too. Without a current cell
    // the first column is taken.
    if (row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, std::max(0, Col()) + 1));
}

void DataGrid::setCol(int col)
{
    if (col >= 0 && col < ColCount())
        setCurrentIndex(model_->index(std::max(0, Row()), col + 1));
}

void DataGrid::setDeleteQuestion(const QString &text, const QString &title)
{
    deleteText_ = text;
    deleteTitle_ = title;
}

void DataGrid::setColumnSize(int col, int characters)
{
    sizes_.insert(col, characters);
}

void DataGrid::setNumericColumns(const QString &notANumberText, const QList<int> &columns)
{
    numeric_ = true;
    numericColumns_ = columns;
    notANumberText_ = notANumberText;
}

// A number column takes the number typed with the user's decimal separator or
// a period alike (a period is never a grouping mark); any other text is
// refused with its message. A text column takes the text, cut to its size.
std::optional<QVariant> DataGrid::typedValue(int col, const QVariant &value) const
{
    // Once setNumericColumns() has been called, an empty list means every column is numeric.
    if (numeric_ && (numericColumns_.isEmpty() || numericColumns_.contains(col))) {
        const QString text = value.toString();
        if (vb::IsNumericShown(text))
            return vb::ValShown(text);
        platform::dialogs::MsgBox(notANumberText_.arg(text),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
        return std::nullopt;
    }
    const auto size = sizes_.constFind(col);
    // A size of 5 stores abcde for a typed abcdefg; a value that is not text is left whole.
    if (size == sizes_.constEnd() || value.typeId() != QMetaType::QString)
        return value;
    return value.toString().left(*size);
}

// The refusal check's verdict on the row as it would be stored; a refusal is shown.
bool DataGrid::refused(int row, int col, const QVariant &value)
{
    if (!refusal_)
        return false;
    // Starts from what is stored, or from what has been typed into the new line so far, then puts
    // the new value over its column. Masked columns come unmasked, so the check judges the real
    // values.
    QVariantMap values;
    for (int c = 0; c < columns_.size(); ++c)
        values.insert(columns_[c], row >= 0 ? cellValue(row, c) : newLine_.value(columns_[c]));
    values.insert(columns_.value(col), value);
    const QString message = refusal_(row, values);
    if (message.isEmpty())
        return false;
    platform::dialogs::MsgBox(message,
                              platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
    return true;
}

void DataGrid::askToDelete(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // Without a question text the row goes at once; with one, any answer but Yes keeps it.
    if (!deleteText_.isEmpty() &&
        platform::dialogs::MsgBox(deleteText_,
                                  platform::dialogs::vbYesNo | platform::dialogs::vbQuestion,
                                  deleteTitle_) != platform::dialogs::vbYes)
        return;
    deleteRow(row);
}

int DataGrid::RowCount() const
{
    return model_->dataRows();
}

int DataGrid::ColCount() const
{
    return columns_.size();
}

QVariant DataGrid::cellValue(int row, int col) const
{
    if (row < 0 || row >= RowCount())
        return QVariant();
    return model_->QSqlQueryModel::data(model_->index(row, col + 1), Qt::DisplayRole);
}

QString DataGrid::cellText(int row, int col) const
{
    return masked_.contains(col) ? QStringLiteral("****") : cellValue(row, col).toString();
}

bool DataGrid::setCellText(int row, int col, const QString &text)
{
    const std::optional<QVariant> typed = typedValue(col, text);
    // Stops at the first step that fails, so false can also mean that the value was stored but the
    // reading afterwards failed. The refusal check is not asked here.
    return typed && writeCell(row, col, *typed) && Refresh();
}

// Updates by rowid and leaves the model as it is. The caller has the source read again, at once or
// through refreshLater(), for the cell to show the new value.
bool DataGrid::writeCell(int row, int col, const QVariant &value)
{
    if (!db_ || row < 0 || row >= RowCount() || col < 0 || col >= columns_.size())
        return false;
    const QVariant rowid = model_->QSqlQueryModel::data(model_->index(row, 0), Qt::DisplayRole);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                            .arg(platform::db::quoteIdentifier(table_),
                                 platform::db::quoteIdentifier(columns_[col]));
    if (!db_->execute(sql, {value, rowid})) {
        error_ = db_->lastError();
        return false;
    }
    return true;
}

bool DataGrid::insertRow(const QVariantMap &values)
{
    if (!db_)
        return false;
    QStringList cols, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << platform::db::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(platform::db::quoteIdentifier(table_),
                                 cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!db_->execute(sql, params)) {
        error_ = db_->lastError();
        return false;
    }
    return true;
}

bool DataGrid::addRow(const QVariantMap &values)
{
    return insertRow(values) && Refresh();
}

bool DataGrid::deleteRow(int row)
{
    if (!db_ || row < 0 || row >= RowCount())
        return false;
    const QVariant rowid = model_->QSqlQueryModel::data(model_->index(row, 0), Qt::DisplayRole);
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(platform::db::quoteIdentifier(table_));
    if (!db_->execute(sql, {rowid})) {
        error_ = db_->lastError();
        return false;
    }
    // If the deleted row was current, its rowid is no longer found and the first row becomes
    // current.
    return Refresh();
}

void DataGrid::refreshLater()
{
    refreshPending_ = true;
    // Several requests end in one reading, as the first Refresh() clears the flag. While an editor
    // is open the flag stays set and closeEditor() does the reading. The pointer covers a grid
    // destroyed before the timer fires.
    QTimer::singleShot(0, this, [g = QPointer<DataGrid>(this)] {
        if (g && g->refreshPending_ && g->state() != DataGrid::EditingState)
            g->Refresh();
    });
}

void DataGrid::setAllowAddNew(bool on)
{
    if (on == allowAddNew_)
        return;
    model_->setNewLine(allowAddNew_, on);
    setColumnHidden(0, true);
}

void DataGrid::setReadOnly(bool on)
{
    setAllowAddNew(!on);
    allowDelete_ = allowUpdate_ = !on;
}

void DataGrid::setMaskedColumn(int col, bool masked)
{
    masked_.removeAll(col);
    if (masked)
        masked_ << col;
    viewport()->update();
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().row();
    const bool editing = state() == QAbstractItemView::EditingState;
    if (!editing && choosesRows() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (row >= 0 && row < RowCount())
            emit rowChosen(row);
        return;
    }
    if (!editing && event->key() == Qt::Key_Delete && allowDelete_) {
        askToDelete(row);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (state() == QAbstractItemView::EditingState)
        return QTableView::edit(index, trigger, event);
    // Must be set before the base call, which fills the editor through setEditorData() and then
    // sends the typed key to the emptied box.
    typedOver_ = trigger == QAbstractItemView::AnyKeyPressed; // read by the editor's set-up
    const bool editing = QTableView::edit(index, trigger, event);
    typedOver_ = editing && typedOver_;
    return editing;
}

// Enter, Tab and Shift+Tab, the up and down arrows, and left and right over a
// typed-over cell; Enter chooses rather than edits in a grid that chooses rows.
bool DataGrid::leavesEditor(const QKeyEvent *key) const
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return typedOver_;
    default:
        return false;
    }
}

// The editor goes first, then the source is read again with the edited row
// kept current, and last the current cell moves; the focus stays on the grid,
// so the next key typed starts the next cell.
void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    Move move = std::exchange(pendingMove_, Move::Stay);
    if (hint == QAbstractItemDelegate::EditNextItem)
        move = Move::Next;
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        move = Move::Previous;
    const bool stored = std::exchange(stored_, false);
    // Read before Refresh() resets the model. It is a model column, so it is used below without
    // adding 1.
    const int col = currentIndex().column();
    // With NoHint the base class closes the editor without moving or opening the next one.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (refreshPending_ && Refresh() && stored) {
        // Needed for a row just inserted, as Refresh() keeps the current cell on the new line.
        // With 3 rows the new line is row 3; after the insert Refresh() stands on row 4, and
        // rowOf() leads back to the stored row wherever the order puts it.
        const int row = rowOf(storedRowid_);
        if (row >= 0)
            setCurrentIndex(model_->index(row, col));
    }
    if (stored || move == Move::Stay)
        moveAfterEdit(move);
}

void DataGrid::moveAfterEdit(Move move)
{
    CursorAction action = MoveNext;
    switch (move) {
    case Move::Stay:
        return;
    case Move::Next:
        break;
    case Move::Previous:
        action = MovePrevious;
        break;
    case Move::Down:
        action = MoveDown;
        break;
    case Move::Up:
        action = MoveUp;
        break;
    case Move::Left:
        action = MoveLeft;
        break;
    case Move::Right:
        action = MoveRight;
        break;
    }
    // This is the view's own navigation, so the hidden rowid column is skipped and Next goes on to
    // the following row after the last column.
    const QModelIndex to = moveCursor(action, Qt::NoModifier);
    if (to.isValid())
        setCurrentIndex(to);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = indexAt(event->position().toPoint()).row();
    // The new line and the empty area hold no row to choose, so there the double-click takes its
    // usual course.
    if (choosesRows() && row >= 0 && row < RowCount())
        emit rowChosen(row);
    else
        QTableView::mouseDoubleClickEvent(event);
}

void DataGrid::Close()
{
    // The model's query uses the connection, so it is let go before the database is closed.
    model_->clear();
    if (db_)
        db_->close();
    db_.reset();
}

} // namespace ui
