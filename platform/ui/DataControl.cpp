/*
 * Keeps a copy of a table's rows in memory, fills the bound boxes from the current one and carries
 * what is typed there back into the database. The moves share moveTo(): writeBack() first, then
 * reread(), then the new place, then showCurrent(). The order matters, since writeBack() compares
 * the boxes with the rows as they were when shown. Rows are recognised by row id, while pos_ and
 * deleted_ say where the navigator stands.
 */
#include "platform/ui/DataControl.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/Dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace ui {

namespace {
// A null and an empty text look alike in a box, so an untouched null field compares equal in
// writeBack() and is not overwritten with an empty text.
QString storedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

DataControl::DataControl(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeButton(QStringLiteral("|<"), [this] { MoveFirst(); }));
    layout->addWidget(makeButton(QStringLiteral("<"), [this] { step(-1); }));
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Sunken);
    caption_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(caption_, 1);
    layout->addWidget(makeButton(QStringLiteral(">"), [this] { step(1); }));
    layout->addWidget(makeButton(QStringLiteral(">|"), [this] { MoveLast(); }));
}

DataControl::~DataControl() = default;

QPushButton *DataControl::makeButton(const QString &text, const std::function<void()> &action)
{
    auto *button = new QPushButton(text, this);
    button->setFocusPolicy(Qt::NoFocus);
    // A button takes its mouse presses itself, so they do not reach mousePressEvent();
    // eventFilter() reports them.
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QString DataControl::Caption() const
{
    return caption_->text();
}
void DataControl::setCaption(const QString &text)
{
    caption_->setText(text);
}

void DataControl::setDatabaseName(const QString &path)
{
    if (path != dbPath_)
        db_.reset();
    dbPath_ = path;
}

void DataControl::setRecordSource(const QString &table)
{
    table_ = table;
}

void DataControl::bind(QLineEdit *box, const QString &field)
{
    // The two functions let writeBack() and showCurrent() treat both kinds of box alike. They hold
    // a plain pointer, so the QPointer in the binding must be tested before either is called.
    bindings_.push_back(
        {box, field, [box] { return box->text(); }, [box](const QString &t) { box->setText(t); }});
}

void DataControl::bind(QComboBox *box, const QString &field)
{
    bindings_.push_back({box, field, [box] { return box->currentText(); },
                         [box](const QString &t) { box->setEditText(t); }});
}

bool DataControl::open()
{
    if (db_ && db_->isOpen())
        return true;
    db_ = std::make_unique<platform::db::Database>();
    if (!db_->open(dbPath_, false)) {
        error_ = db_->lastError();
        db_.reset();
        return false;
    }
    return true;
}

bool DataControl::readRows()
{
    // Emptied before anything can fail, so a failed read leaves no rows rather than old ones.
    rows_.clear();
    fields_.clear();
    if (!open())
        return false;
    const QString table = db_->tableName(table_);
    if (table.isEmpty()) {
        error_ = QStringLiteral("no table %1").arg(table_);
        return false;
    }
    fields_ = db_->fieldNames(table);
    // The row id comes first in the select, one place ahead of the fields: names[1] goes to
    // values[0], so values[i] belongs to fields_[i].
    QStringList cols{QStringLiteral("rowid")};
    for (const QString &f : fields_)
        cols << platform::db::quoteIdentifier(f);
    platform::db::Recordset rs = db_->openSelect(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(cols.join(QStringLiteral(", ")), platform::db::quoteIdentifier(table)));
    if (!rs.isOpen()) {
        error_ = rs.lastError();
        return false;
    }
    const QStringList names = rs.fieldNames();
    for (; !rs.Eof(); rs.MoveNext()) {
        Row row{rs.value(names.first()).toLongLong(), {}};
        for (int i = 1; i < names.size(); ++i)
            row.values << rs.value(names[i]);
        rows_.push_back(std::move(row));
    }
    return true;
}

// Reads the rows again; the current row stays current wherever it now stands. No row
// current stays so (before the first, after the last, or in a deleted row's place); a
// current row another writer deleted leaves its place as a deleted row does.
bool DataControl::reread()
{
    // Taken before readRows() empties the rows. With row id 7 current at place 2 and a row before
    // it deleted elsewhere, 7 is found again at place 1 and pos_ follows. If 7 itself is gone,
    // pos_ stays 2, cut to the row count, and deleted_ is set.
    const qint64 current = hasCurrentRow() ? rows_[size_t(pos_)].rowId : -1;
    const bool ok = readRows();
    const int count = int(rows_.size());
    if (current >= 0) {
        const int at = indexOfRow(current);
        deleted_ = at < 0;
        pos_ = at >= 0 ? at : std::min(pos_, count);
    } else if (deleted_) {
        pos_ = std::min(pos_, count);
    } else {
        // After the last row means the new count: standing at 3 of 3 rows becomes 4 once a fourth
        // has been added.
        pos_ = pos_ < 0 ? -1 : count;
    }
    return ok;
}

int DataControl::indexOfRow(qint64 rowId) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].rowId == rowId)
            return int(i);
    return -1;
}

bool DataControl::refused(const QString &message)
{
    error_ = message;
    platform::dialogs::MsgBox(
        message, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation, Caption());
    return false;
}

int DataControl::fieldIndex(const QString &field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Works in two passes: the changed values are collected and put to the refusal check, then they
// are written. A refused value therefore stops it before anything is stored. Each write is a
// statement of its own, so when the database turns one down, those before it stay stored.
bool DataControl::writeBack()
{
    const int shown = indexOfRow(shownRowId_);
    // Nothing to write counts as success, so a move from no row, or from a row since deleted, goes
    // ahead.
    if (shownRowId_ < 0 || shown < 0 || !db_)
        return true;
    // The values as they were shown: a change is what the user typed since.
    Row &row = rows_[size_t(shown)];
    std::vector<std::pair<int, QString>> changes;
    for (const Binding &b : bindings_) {
        const int i = fieldIndex(b.field);
        if (!b.box || i < 0)
            continue;
        const QString typed = b.text();
        if (typed == storedText(row.values[i]))
            continue;
        if (refusal_) {
            const QString message = refusal_(fields_[i], typed);
            if (!message.isEmpty())
                return refused(message);
        }
        changes.emplace_back(i, typed);
    }
    for (const auto &[i, typed] : changes) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                .arg(platform::db::quoteIdentifier(table_),
                                     platform::db::quoteIdentifier(fields_[i]));
        if (!db_->execute(sql, {typed, row.rowId}))
            return refused(QStringLiteral("The value of the field %1 cannot be saved in %2: %3")
                               .arg(fields_[i], dbPath_, db_->lastError()));
        // The copy follows each stored value, so another attempt after a failure does not write it
        // again.
        row.values[i] = typed;
    }
    return true;
}

void DataControl::showCurrent()
{
    shownRowId_ = hasCurrentRow() ? rows_[size_t(pos_)].rowId : -1;
    for (const Binding &b : bindings_) {
        const int i = fieldIndex(b.field);
        if (b.box)
            b.show(hasCurrentRow() && i >= 0 ? storedText(rows_[size_t(pos_)].values[i])
                                             : QString());
    }
    emit Reposition();
}

// Writes back, reads the rows again, then makes the row at position() current, the
// place worked out on the rows as they now are.
bool DataControl::moveTo(const std::function<int()> &position)
{
    if (!writeBack())
        return false;
    reread();
    // With 3 rows the range is -1 to 3. The place is worked out after reread() because pos_ and
    // the row count may have changed there.
    pos_ = std::clamp(position(), -1, int(rows_.size()));
    deleted_ = false;
    showCurrent();
    return true;
}

// A navigator button: one row on, staying on the first or the last row.
void DataControl::step(int by)
{
    moveTo([this, by] {
        const int last = int(rows_.size()) - 1;
        // After a delete pos_ already holds the row that followed. With place 2 deleted, going on
        // starts from 1 and lands on 2, while going back starts from 2 and lands on 1.
        const int from = deleted_ && by > 0 ? pos_ - 1 : pos_;
        return last < 0 ? -1 : std::clamp(from + by, 0, last);
    });
}

bool DataControl::Refresh()
{
    error_.clear();
    if (!writeBack())
        return false;
    // Unlike in reread(), a row that is gone, or none current before, leads to the first row.
    const qint64 current = hasCurrentRow() ? rows_[size_t(pos_)].rowId : -1;
    const bool ok = readRows();
    pos_ = rows_.empty() ? -1 : 0;
    deleted_ = false;
    if (const int at = indexOfRow(current); current >= 0 && at >= 0)
        pos_ = at;
    showCurrent();
    return ok;
}

bool DataControl::MoveFirst()
{
    return moveTo([this] { return rows_.empty() ? -1 : 0; });
}
bool DataControl::MovePrevious()
{
    return moveTo([this] { return pos_ - 1; });
}
bool DataControl::MoveNext()
{
    return moveTo([this] { return deleted_ ? pos_ : pos_ + 1; });
}
bool DataControl::MoveLast()
{
    return moveTo([this] { return int(rows_.size()) - 1; });
}

bool DataControl::setAbsolutePosition(int position)
{
    // Checked against the rows last read, before anything is written back; moveTo() clamps again
    // in case the new reading has fewer.
    if (position < 0 || position >= int(rows_.size()))
        return false;
    return moveTo([position] { return position; });
}

bool DataControl::Update()
{
    return writeBack();
}

bool DataControl::AddNew(const QVariantMap &values)
{
    if (!writeBack() || !open())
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
    if (!db_->execute(sql, params))
        return refused(QStringLiteral("The new record cannot be saved in %1: %2")
                           .arg(dbPath_, db_->lastError()));
    // Brings the rows and pos_ up to date; the boxes are not refilled and Reposition is not
    // emitted.
    reread();
    return true;
}

bool DataControl::Delete()
{
    if (!hasCurrentRow() || !db_)
        return false;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(platform::db::quoteIdentifier(table_));
    if (!db_->execute(sql, {rows_[size_t(pos_)].rowId})) {
        error_ = db_->lastError();
        return false;
    }
    // The copy drops the row after the database has. The boxes keep showing it until the next
    // showCurrent(), and writeBack() skips them because their row id is no longer found.
    rows_.erase(rows_.begin() + pos_);
    // The deleted row's place: MovePrevious reaches the row before it, MoveNext the one after.
    deleted_ = true;
    return true;
}

bool DataControl::hasCurrentRow() const
{
    return !deleted_ && pos_ >= 0 && pos_ < int(rows_.size());
}
int DataControl::RecordCount() const
{
    return int(rows_.size());
}
int DataControl::AbsolutePosition() const
{
    return hasCurrentRow() ? pos_ : -1;
}
QStringList DataControl::fieldNames() const
{
    return fields_;
}

QString DataControl::fieldText(int position, const QString &field) const
{
    const int i = fieldIndex(field);
    if (position < 0 || position >= int(rows_.size()) || i < 0)
        return QString();
    return storedText(rows_[size_t(position)].values[i]);
}

QString DataControl::currentText(const QString &field) const
{
    return hasCurrentRow() ? fieldText(pos_, field) : QString();
}

void DataControl::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
    QWidget::mousePressEvent(event);
}

bool DataControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        emit MouseDown(static_cast<QMouseEvent *>(event)->button());
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
