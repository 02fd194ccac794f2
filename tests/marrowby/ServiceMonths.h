#pragma once
// An expected text written for an English user, with each month abbreviation
// of a date put in the service's language as the service writes it
// (marrowby::serviceMonthName: French or Italian for such a user, English
// for every other).

#include "marrowby/ServiceText.h"
#include "tests/support/UserMonths.h"

namespace marrowbytest {

inline QString withServiceMonthNames(const QString &english)
{
    return testsupport::withMonthNames(english, marrowby::serviceMonthName);
}

// The same for a file's bytes written in Latin-1.
inline QByteArray withServiceMonthNames(const QByteArray &englishLatin1)
{
    return withServiceMonthNames(QString::fromLatin1(englishLatin1)).toLatin1();
}

} // namespace marrowbytest
