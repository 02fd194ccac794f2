#pragma once
// What the parts of the caller's window (dunmere/ui/DNMain_*.cpp) share.

#include <QString>

namespace dunmere::dnmain {

// Height and width the window takes back after a maximise, twips.
inline constexpr int RestoredHeight = 11550;
inline constexpr int RestoredWidth = 7665;

} // namespace dunmere::dnmain
