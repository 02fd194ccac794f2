#pragma once
// What the parts of the caller's window (dunmere/ui/DNMain_*.cpp) share.

#include <QString>

namespace dunmere::dnmain {

// The customer code of a record without a customer.
inline const QString None = QStringLiteral("NONE");

// Height and width the window takes back after a maximise, twips.
inline constexpr int RestoredHeight = 11550;
inline constexpr int RestoredWidth = 7665;

} // namespace dunmere::dnmain
