#pragma once
// DataControl: a record navigator over one table of a database file, with its caption
// between the first/previous and next/last buttons. The rows are read in table order
// (rowid) when the source is refreshed; one of them is current, or none (before the
// first or after the last row).
//
// Text boxes and editable combo boxes are bound by field name: each shows its field of
// the current row (the empty text for a null or when no row is current). A changed bound
// value is written back into the row the boxes show (found by its row id, never by its
// place) before another row becomes current, on Refresh and before AddNew; boxes that
// show no row write nothing. A value the refusal check turns down, or the database
// refuses, is reported in a message; the move does not happen and the boxes keep the
// typed values. Every move reads the table again, so rows another writer added or
// changed meanwhile are reached and shown as stored. The buttons stop at the first and
// the last row; the moves called from code can go before the first or after the last.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::db {
class Database;
}

namespace ui {

class DataControl : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget *parent = nullptr);
    ~DataControl() override;

    QString Caption() const;
    void setCaption(const QString &text);

    // The database file (never created here) and the table the rows come from.
    void setDatabaseName(const QString &path);
    QString DatabaseName() const { return dbPath_; }
    void setRecordSource(const QString &table);
    QString RecordSource() const { return table_; }

    void bind(QLineEdit *box, const QString &field);
    void bind(QComboBox *box, const QString &field); // an editable combo box

    // The message for a value that must not be written into a field, "" when it may be;
    // asked for every changed bound value before it is written.
    using RefusalCheck = std::function<QString(const QString &field, const QString &value)>;
    void setRefusalCheck(RefusalCheck check) { refusal_ = std::move(check); }

    // Writes back, then reads the rows again; the current row stays current when it is
    // still there, otherwise the first row becomes current. False when the write-back was
    // refused or the table cannot be read (lastError()).
    bool Refresh();
    QString lastError() const { return error_; }

    // The moves; each writes back first and is refused (false) when that fails.
    bool MoveFirst();
    bool MovePrevious(); // from the first row: no row current (before the first)
    bool MoveNext();     // from the last row: no row current (after the last)
    bool MoveLast();
    // Makes the row at a 0-based position current.
    bool setAbsolutePosition(int position);

    // Writes the changed bound values of the current row now.
    bool Update();
    // Writes back, then appends a row with these values (every other field takes the
    // table's default). The current row stays current; MoveLast reaches the new row.
    bool AddNew(const QVariantMap &values);
    // Deletes the current row, bound values unwritten; afterwards no row is current
    // until a move (MovePrevious reaches the row before it).
    bool Delete();

    // The recordset view, for code that walks the rows.
    bool hasCurrentRow() const;
    int RecordCount() const;
    int AbsolutePosition() const;                                // -1 when no row is current
    QStringList fieldNames() const;                              // in table order
    QString fieldText(int position, const QString &field) const; // as stored, "" for null
    QString currentText(const QString &field) const;

signals:
    // Another row became current, or the rows were read again.
    void Reposition();
    // A mouse button went down on the navigator.
    void MouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        qint64 rowId = 0;
        QVariantList values;
    };
    struct Binding {
        QPointer<QWidget> box;
        QString field;
        std::function<QString()> text;
        std::function<void(const QString &)> show;
    };
    bool open();
    bool readRows();
    bool reread();
    int fieldIndex(const QString &field) const;
    int indexOfRow(qint64 rowId) const;
    bool refused(const QString &message);
    bool writeBack();
    bool moveTo(const std::function<int()> &position);
    void step(int by);
    void showCurrent();
    QPushButton *makeButton(const QString &text, const std::function<void()> &action);

    QString dbPath_, table_, error_;
    std::unique_ptr<platform::db::Database> db_;
    QStringList fields_;
    std::vector<Row> rows_;
    int pos_ = -1;           // -1 before the first row, rows_.size() after the last
    bool deleted_ = false;   // the row at pos_ was deleted: no row is current
    qint64 shownRowId_ = -1; // the row the bound boxes show, -1 for none
    std::vector<Binding> bindings_;
    RefusalCheck refusal_;
    QLabel *caption_ = nullptr;
};

} // namespace ui
