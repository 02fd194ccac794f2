#pragma once
// A recordset over a table or a select: the rows are read at open, then walked with
// MoveFirst/MoveNext; a table recordset also edits with AddNew/Edit/Update/Delete.
// Field names match without regard to letter case. Boolean fields read as bool,
// Date fields as QDateTime.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace platform::db {

class Database;

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    bool isOpen() const;      // opened without error
    bool isUpdatable() const; // opened on a table
    QString lastError() const;

    bool Eof() const;        // past the last row (also when empty); EOF is a C macro
    bool Bof() const;        // before the first row (also when empty)
    int RecordCount() const; // rows not deleted
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    QStringList fieldNames() const;
    bool hasField(const QString &name) const;
    // The current row's value (or the edit buffer's during AddNew/Edit); null when none.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const; // value as text, "" for null
    // Sets a value in the edit buffer; false outside AddNew/Edit or for an unknown field.
    bool setValue(const QString &field, const QVariant &value);

    bool AddNew(); // starts a new row (defaults of the table)
    bool Edit();   // starts editing the current row
    bool Update(); // writes the new or edited row; false (and the buffer kept) on error
    void CancelUpdate();
    bool Delete(); // deletes the current row; a following MoveNext goes on to the next one
    void Close();

private:
    friend class Database;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::db
