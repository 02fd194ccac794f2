#!/usr/bin/env python3
"""A class's files stand in one folder.

    class-files.py <source root>

A class's files are its header Name.h, its source Name.cpp and its part
files Name_Part.cpp (and Name_Part.h), such as KRPAnalyzeVX300_Draw.cpp.
A file Name_Part.cpp or Name_Part.h is a part of the class Name when the tree
holds a Name.h or a Name.cpp, and it must stand beside them, or in that
folder's ui/ when it is the class's window half (the layer rules keep window
code in ui/, tests/lint/logic-includes.sh). Headers or sources of one name
in two folders, each with its parts beside it, are two classes of that name,
not one class split. Build trees (folders with a CMakeCache.txt)
and hidden folders are left out.

Exits 0 when every class's files stand together, 1 when some do not (each
such class is listed with its folders and the parts away from them), 2 when
the root is not a folder.
"""
import os
import sys
from collections import defaultdict
from pathlib import Path

SUFFIXES = (".h", ".cpp")


def source_files(root):
    """The C++ headers and sources below root, as (folder, stem, suffix)."""
    for folder, dirs, files in os.walk(root):
        if "CMakeCache.txt" in files:
            dirs[:] = []
            continue
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        rel = Path(folder).relative_to(root).as_posix()
        for name in files:
            stem, suffix = os.path.splitext(name)
            if suffix in SUFFIXES:
                yield rel, stem, suffix


def class_folders(root):
    """Per class name: the folders of its headers, its sources and its parts."""
    headers, sources, parts = defaultdict(set), defaultdict(set), defaultdict(set)
    for folder, stem, suffix in source_files(root):
        (headers if suffix == ".h" else sources)[stem].add(folder)
        if "_" in stem.strip("_"):
            parts[stem.split("_", 1)[0]].add((folder, stem + suffix))
    return headers, sources, parts


def window_half_of(folder):
    """The folder whose window half `folder` is (a/ui -> a), else None."""
    head, _, tail = folder.rpartition("/")
    return (head or ".") if tail == "ui" else None


def misplaced(headers, sources, parts):
    """Each class whose parts stand away from it: (name, [part], [its folders])."""
    faults = []
    for name in sorted(parts):
        own = headers.get(name, set()) | sources.get(name, set())
        if not own:
            continue  # an underscore in a file name of no class
        found = [f"{folder}/{file}" for folder, file in sorted(parts.get(name, ()))
                 if folder not in own and window_half_of(folder) not in own]
        if found:
            faults.append((name, found, sorted(own)))
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    root = Path(argv[1])
    if not root.is_dir():
        print(f"class-files: no folder {root}")
        return 2
    faults = misplaced(*class_folders(root))
    for name, found, own in faults:
        print(f"class {name} (its files in {', '.join(own)}):")
        for file in found:
            print(f"  {file}: a part away from its class")
    if not faults:
        print("every class's files stand in one folder")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
