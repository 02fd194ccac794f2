#pragma once
// Records what the code under test syncs to disk. The test program that
// lists SyncRecorder.cpp among its sources gets its fsync, which notes the
// path of each descriptor synced (as named at that moment) and then syncs,
// and its syncfs, noted as "syncfs " and the path it was asked through.

#include <string>
#include <vector>

namespace synctest {

void clear();
// Paths synced since the last clear, in order.
std::vector<std::string> synced();
// Position of path in synced(), or -1.
int indexOf(const std::string &path);

} // namespace synctest
