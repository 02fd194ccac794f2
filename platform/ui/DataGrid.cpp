#include "platform/ui/DataGrid.h"

#include "platform/db/Database.h"
#include "platform/vb/Convert.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QPointer>
#include <QTimer>

namespace ui {

// Read by a bound select whose first column is the rowid (hidden); an edit
// goes back to the row through the grid.
class DataGridModel : public QSqlQueryModel {
public:
    DataGridModel(DataGrid* grid) : QSqlQueryModel(grid), grid_(grid) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QSqlQueryModel::flags(index);
        if (index.column() > 0)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || index.column() < 1)
            return false;
        // The view is still committing its editor: read the source again
        // once that is over.
        if (!grid_->writeCell(index.row(), index.column() - 1, value))
            return false;
        QTimer::singleShot(0, grid_, [g = QPointer<DataGrid>(grid_)] {
            if (g)
                g->Refresh();
        });
        return true;
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    model_ = new DataGridModel(this);
    setModel(model_);
    verticalHeader()->setVisible(false);
}

DataGrid::~DataGrid() = default;

void DataGrid::setDatabaseName(const QString& path)
{
    if (path != dbPath_)
        Close();
    dbPath_ = path;
}

void DataGrid::setRecordSource(const QString& table, const QStringList& columns,
                               const QString& where, const QVariantList& params,
                               const QString& orderBy)
{
    table_ = table;
    columns_ = columns;
    where_ = where;
    params_ = params;
    orderBy_ = orderBy;
}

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
    for (const QString& c : columns_)
        cols << platform::db::quoteIdentifier(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")),
                                                         platform::db::quoteIdentifier(table_));
    if (!where_.isEmpty())
        sql += QStringLiteral(" WHERE ") + where_;
    if (!orderBy_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy_;
    QSqlQuery q(db_->connection());
    q.prepare(sql);
    for (const QVariant& p : params_)
        q.addBindValue(p);
    if (!q.exec()) {
        error_ = q.lastError().text();
        model_->clear();
        return false;
    }
    model_->setQuery(std::move(q));
    while (model_->canFetchMore())
        model_->fetchMore();
    for (int c = 0; c < columns_.size(); ++c)
        model_->setHeaderData(c + 1, Qt::Horizontal, columns_[c]);
    setColumnHidden(0, true);
    return true;
}

int DataGrid::RowCount() const { return model_->rowCount(); }

int DataGrid::ColCount() const { return columns_.size(); }

QVariant DataGrid::cellValue(int row, int col) const
{
    return model_->data(model_->index(row, col + 1));
}

QString DataGrid::cellText(int row, int col) const
{
    return cellValue(row, col).toString();
}

bool DataGrid::setCellText(int row, int col, const QString& text)
{
    return writeCell(row, col, text) && Refresh();
}

bool DataGrid::writeCell(int row, int col, const QVariant& value)
{
    if (!db_ || row < 0 || row >= RowCount() || col < 0 || col >= columns_.size())
        return false;
    const QVariant rowid = model_->data(model_->index(row, 0));
    const QVariant stored = numeric_ ? QVariant(vb::Val(value.toString())) : value;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                            .arg(platform::db::quoteIdentifier(table_),
                                 platform::db::quoteIdentifier(columns_[col]));
    if (!db_->execute(sql, {stored, rowid})) {
        error_ = db_->lastError();
        return false;
    }
    return true;
}

void DataGrid::Close()
{
    model_->clear();
    if (db_)
        db_->close();
    db_.reset();
}

}  // namespace ui
