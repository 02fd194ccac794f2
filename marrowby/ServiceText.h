#pragma once
// The service's texts by number: the one text table in French or Italian
// when the user's locale is, English otherwise. The service's English
// differs from the table's in one text, 1052 "Air Trigger (dBL)".

#include <QString>

namespace marrowby {

QString serviceText(int n);

// An abbreviated month name (1 to 12) in the language of serviceText: the
// user's French or Italian name ("mars"), else the English one ("Mar"), so
// the service's dates read in the language of the texts around them.
QString serviceMonthName(int month);

} // namespace marrowby
