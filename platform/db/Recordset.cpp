#include "platform/db/Recordset.h"

namespace platform::db {
struct Recordset::Impl {};
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
bool Recordset::isOpen() const { return false; }
bool Recordset::isUpdatable() const { return false; }
QString Recordset::lastError() const { return {}; }
bool Recordset::Eof() const { return true; }
bool Recordset::Bof() const { return true; }
int Recordset::RecordCount() const { return 0; }
void Recordset::MoveFirst() {}
void Recordset::MoveLast() {}
void Recordset::MoveNext() {}
void Recordset::MovePrevious() {}
QStringList Recordset::fieldNames() const { return {}; }
bool Recordset::hasField(const QString &) const { return false; }
QVariant Recordset::value(const QString &) const { return {}; }
QString Recordset::text(const QString &) const { return {}; }
bool Recordset::setValue(const QString &, const QVariant &) { return false; }
bool Recordset::AddNew() { return false; }
bool Recordset::Edit() { return false; }
bool Recordset::Update() { return false; }
void Recordset::CancelUpdate() {}
bool Recordset::Delete() { return false; }
void Recordset::Close() {}
} // namespace platform::db
