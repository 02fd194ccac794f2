#pragma once
// The sound that calls the user back once a remote instrument is ready.

#include <QString>

namespace comms {

inline constexpr auto AlertSoundName = "ding.wav";

// "ding.wav" from the current folder when it is there, else the copy the suite
// ships: beside the program's binary in the build folder, in the suite's data
// folder once installed (platform/fs/ShippedFiles.h).
QString alertSoundPath();

} // namespace comms
