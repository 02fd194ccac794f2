#pragma once
// Text functions with 1-based positions, as the programs' code counts them.
// Character codes are Latin-1.

#include "platform/vb/Error.h"

#include <QString>

namespace vb {

QString Left(const QString &s, int length);  // throws InvalidProcedureCall for length < 0
QString Right(const QString &s, int length); // same
// From 1-based start, length characters (all when length < 0 is omitted); start < 1 throws.
QString Mid(const QString &s, int start, int length = -1);
// Mid statement: replaces characters from start with replacement, never growing s.
void MidSet(QString &s, int start, const QString &replacement, int length = -1);
// 1-based position of find in s from start, 0 when absent; an empty find gives start.
int InStr(const QString &s, const QString &find);
int InStr(int start, const QString &s, const QString &find, bool ignoreCase = false);
int InStrRev(const QString &s, const QString &find);
int Len(const QString &s);

QString Trim(const QString &s); // spaces only, as the original trims
QString LTrim(const QString &s);
QString RTrim(const QString &s);
QString UCase(const QString &s);
QString LCase(const QString &s);
QString Space(int count);
QString String(int count, QChar ch);
QString String(int count, const QString &firstCharOf);
QString Chr(int code);     // 0..255, else InvalidProcedureCall
int Asc(const QString &s); // code of the first character; empty throws
QString Replace(const QString &s, const QString &find, const QString &with);

} // namespace vb
