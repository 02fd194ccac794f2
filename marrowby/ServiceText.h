#pragma once
// The service's texts by number: the one text table in French or Italian
// when the user's locale is, English otherwise. The service's English
// differs from the table's in one text, 1052 "Air Trigger (dBL)".

#include <QString>

namespace marrowby {

QString serviceText(int n);

} // namespace marrowby
