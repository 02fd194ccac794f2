#pragma once
// Fixed folder names of the programs and how drive-letter paths map onto this system.
// Drive "C:" is the root folder ($QUILLON_ROOT, default the home folder); the program
// folder is $QUILLON_HOME (default $QUILLON_ROOT/Quillon).

#include <QString>

namespace platform::fs {

class Paths {
public:
    // The folder drive "C:" stands for.
    static QString root();
    // The program folder (databases, profiles, scripts, manual).
    static QString programFolder();
    // The work folder for temporary files and logs: root()/QUILLON.TMP.
    static QString workFolder();
    // Creates the work folder when missing and makes it owner-only (0700), so
    // the logs, scratch files and lock in it are the user's alone.
    static bool makeWorkFolder();
    // Makes an existing file owner-only (0600); false when that fails.
    static bool makeOwnerOnly(const QString &file);
    // Maps a drive-letter path: "C:\QUILLON.TMP\X" -> root()/QUILLON.TMP/X; a mapped
    // letter (mapDrive) -> its folder; another drive letter "D:\X" -> root()/D/X;
    // backslashes become slashes; other paths are only turned to slashes (a relative
    // path stays relative).
    static QString fromWindows(const QString &path);
    // A path of this system in drive-letter form, as the programs store and show paths:
    // under root() "C:\" and the rest with backslashes ("C:\SITES\NORTH"); any other
    // path only with backslashes. fromWindows maps it back.
    static QString toWindows(const QString &localPath);
    // Whether a drive such as "D:" exists: "C:" is root(), a mapped letter its folder,
    // another letter its folder under root(). A drive is never made by these paths: it
    // exists or it does not.
    static bool driveExists(const QString &drive);
    // The drive map: a letter (A-Z, either case) that stands for a folder, as a network
    // share mapped to a drive letter (ShareMap.h). Mapping a letter again replaces its
    // folder; unmapping a letter that is not mapped changes nothing.
    static void mapDrive(QChar letter, const QString &folder);
    static void unmapDrive(QChar letter);
    // The folder a letter is mapped to; "" when it is not mapped.
    static QString mappedFolder(QChar letter);
    // Maps path as fromWindows does, then finds each level among what exists without
    // regard to letter case ("c:\quillon.tmp\tmp" reaches root()/QUILLON.TMP/TMP). A level
    // that exists as spelled is taken as it is; a missing level is created as spelled
    // when create is true (and the rest then follows as spelled). Empty levels (doubled
    // or trailing separators) are skipped. Gives the resolved path; "" for an empty or
    // relative path, a path on a drive that does not exist (driveExists), or when a
    // missing level cannot be created.
    static QString resolveFolder(const QString &path, bool create = true);
    // Joins a folder and a name with exactly one slash.
    static QString join(const QString &folder, const QString &name);
    // True for "/" and for root() itself (after mapping and cleaning), which downloads refuse.
    static bool isSystemDriveRoot(const QString &path);
};

} // namespace platform::fs
