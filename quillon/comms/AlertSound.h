#pragma once
// The sound that calls the user back once a remote instrument is ready.

#include <QString>

namespace comms {

inline constexpr auto AlertSoundName = "ding.wav";

// "ding.wav" from the current folder when it is there, else the copy in the
// program's own folder (the folder of the running program's binary).
QString alertSoundPath();

} // namespace comms
