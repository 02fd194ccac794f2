#!/usr/bin/env python3
"""One folder, one namespace: each header's own names live in its folder's.

    folder-namespaces.py <source root>

A folder's README.md names its namespace on a line "Namespace: `name`". A
folder without a README of its own shares its parent's (quillon/comms/ui
that of quillon/comms). The check, over the source folders below the root
(tests/, build folders and hidden folders aside):
- every folder that holds headers has a README naming a namespace, its own
  or a parent's (a README without a "Namespace:" line, such as platform/'s,
  names none and leaves each subfolder to name its own);
- no two READMEs name the same namespace;
- every namespace a header opens is its folder's namespace or one nested in
  it (`instrument::cfg` in quillon/instrument). Blocks that only declare
  another folder's types ahead (`namespace draw { class Surface; }`) or lend
  another namespace's names (`using namespace platform::dialogs;`), the
  anonymous namespace and the program-wide window registry `Forms` (each
  window's accessor `Forms::frmX()` beside its class) are not a header's own.

Exits 0 when every rule holds, 1 when a header or README breaks one (each
listed with its file), 2 when the root holds no header at all.
"""
import os
import re
import sys
from pathlib import Path

SKIPPED_TOP = {"tests", "build", "cmake", "docs", "scripts"}
# Namespaces any header may open besides its folder's.
SHARED = {"Forms"}
NAMESPACE_LINE = re.compile(r"^Namespace:\s*`([A-Za-z_][\w:]*)`\s*$", re.MULTILINE)
OPENING = re.compile(r"\b(inline\s+)?namespace\s+([A-Za-z_][\w:]*)?\s*\{")
# Statements that declare no name of a header's own: another folder's type
# declared ahead, or a using-directive lending another namespace's names.
FORWARD = re.compile(
    r"^(template\s*<[^;{}]*>\s*)?(class|struct|union|enum(\s+class|\s+struct)?)"
    r"\s+[A-Za-z_]\w*(\s*:\s*[\w:\s]+)?$|^using\s+namespace\s+[\w:]+$")


def strip_code(text):
    """The text without comments, literals and preprocessor lines."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.DOTALL)
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.DOTALL)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    text = re.sub(r"^[ \t]*#([^\n]*\\\n)*[^\n]*", "", text, flags=re.MULTILINE)
    return text


def closing_brace(code, start):
    """The index just past the brace that closes the one before start."""
    depth = 1
    for i in range(start, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(code)


def forward_only(body):
    """Whether a namespace body declares no name of its own: only types ahead
    and using-directives (nested namespaces of the same kind included)."""
    for match in OPENING.finditer(body):
        end = closing_brace(body, match.end())
        if not forward_only(body[match.end():end - 1]):
            return False
        body = body[:match.start()] + ";" + body[end:]
        return forward_only(body)
    statements = [s.strip() for s in body.split(";")]
    return all(not s or FORWARD.match(" ".join(s.split())) for s in statements)


def own_namespaces(code, outer=""):
    """The full names of the namespaces a header's code opens for its own
    names, outermost first."""
    found = []
    pos = 0
    while True:
        match = OPENING.search(code, pos)
        if not match:
            return found
        # Only blocks at namespace scope: skip a brace level we are inside of.
        prefix = code[pos:match.start()]
        if prefix.count("{") != prefix.count("}"):
            block = pos + prefix.index("{") + 1
            pos = closing_brace(code, block)
            continue
        end = closing_brace(code, match.end())
        name = match.group(2)
        body = code[match.end():end - 1]
        if name is None:
            pos = end
            continue
        full = f"{outer}::{name}" if outer else name
        if not forward_only(body):
            found.append(full)
            found.extend(own_namespaces(body, full))
        pos = end


def readme_namespaces(folder):
    """The namespaces the folder's README names (none without a README)."""
    readme = folder / "README.md"
    if not readme.is_file():
        return []
    return NAMESPACE_LINE.findall(readme.read_text(encoding="utf-8"))


def skipped(parts):
    return parts[0] in SKIPPED_TOP or parts[0].startswith("build") or any(
        p.startswith(".") for p in parts)


def source_folders(root):
    """The source folders under root, in order. Skipped folders are not
    entered: a build tree beside the sources holds what other tests make and
    remove while this one runs."""
    folders = []
    for path, subfolders, _ in os.walk(root):
        here = Path(path)
        kept = []
        for name in sorted(subfolders):
            folder = here / name
            if not skipped(folder.relative_to(root).parts):
                kept.append(name)
                folders.append(folder)
        subfolders[:] = kept
    return sorted(folders)


def nested_in(name, folder_name):
    return name == folder_name or name.startswith(folder_name + "::")


def check_readme(folder, rel, named, owners, problems):
    """Records the namespace the folder's README names, if it names one."""
    names = readme_namespaces(folder)
    if not names:
        return
    if len(names) != 1:
        problems.append(f"{rel}/README.md: names {len(names)} namespaces, not one")
        return
    named[folder] = names[0]
    if names[0] in owners:
        problems.append(f"{rel}/README.md: namespace `{names[0]}` is also {owners[names[0]]}'s")
    else:
        owners[names[0]] = rel


def check_headers(root, files, owner, problems):
    for header in files:
        code = strip_code(header.read_text(encoding="utf-8", errors="replace"))
        for name in own_namespaces(code):
            if name.split("::")[0] in SHARED or nested_in(name, owner):
                continue
            problems.append(f"{header.relative_to(root).as_posix()}: namespace `{name}`"
                            f" is not its folder's `{owner}`")


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    named = {}  # folder -> namespace its README names
    owners = {}  # namespace -> folder whose README names it
    headers = 0
    for folder in source_folders(root):
        rel = folder.relative_to(root).as_posix()
        check_readme(folder, rel, named, owners, problems)
        files = sorted(folder.glob("*.h"))
        if not files:
            continue
        headers += len(files)
        owner = next((named[f] for f in [folder, *folder.parents] if f in named), None)
        if owner is None:
            problems.append(f"{rel}: holds headers but no README.md names its namespace")
        else:
            check_headers(root, files, owner, problems)
    if headers == 0:
        print(f"no header below {root}")
        return 2
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("every header opens its folder's namespace")
    return 0


if __name__ == "__main__":
    sys.exit(main())
