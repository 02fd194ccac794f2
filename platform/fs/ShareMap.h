#pragma once
// A network share on a drive letter. Mounting a share needs privileges the programs do
// not have, so the share is a folder the administrator has mounted (or any folder);
// mapping it gives it a free drive letter in the drive map of Paths, so drive-letter
// paths ("M:\AB1\x") reach into it, and releasing it forgets the letter again.

#include <QString>

namespace platform::fs {

// The drive letters tried, in this order.
inline constexpr char ShareDriveLetters[] = "MNOPQRSTUVWXYZ";

// Maps shareFolder onto the first letter M to Z that is neither mapped already nor
// present as a drive folder of the root (Paths::root()/<letter>), and gives that drive
// ("O:"). "" when shareFolder is empty, missing or cannot be listed, or no letter is
// free; nothing is mapped then.
QString mapShare(const QString &shareFolder);

// Forgets the mapping of drive ("M:"); an empty or unmapped drive changes nothing.
void unmapShare(const QString &drive);

} // namespace platform::fs
