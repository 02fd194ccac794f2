#!/usr/bin/env python3
"""An event filter compares the watched object with plain pointers.

    filter-pointers.py [source root]

A control's destructor still sends events (focus, hide, child removal) to the
filters installed on it. By then the object is no longer of its own class:
comparing `watched` with a QPointer<QLineEdit> casts it to a QLineEdit, which
is undefined behaviour (UndefinedBehaviorSanitizer's vptr check). A filter
compares the pointers it stored when it installed itself (`const QObject*`).
A QPointer<QObject> or QPointer<QWidget> is sound: its cast holds until the
QWidget part is gone, and the pointer is cleared before the QObject part goes.

Checked: every function defined in a .cpp file of the tree that takes the
watched object and its event (`(QObject* x, QEvent* y)`: the filters and the
helpers they hand the event to). A `==` or `!=` in its body with a QPointer to
a class below QWidget on either side (a member declared in the class's header
or its file, or a local of the function) breaks the rule.

Exits 0 when every filter holds, 1 when one breaks the rule (each listed as
file:line), 2 when the tree holds no filter at all (the check would pass
unseen).
"""
import os
import re
import sys

FOLDERS = ["common", "vxfile", "platform", "link", "quillon", "reports", "portwick", "dunmere"]
SOUND_TARGETS = {"QObject", "QWidget"}

FILTER_HEAD = re.compile(
    r"\b(\w+)::(\w+)\s*\(\s*QObject\s*\*\s*\w*\s*,\s*QEvent\s*\*\s*\w*\s*\)\s*(?:const\s*)?\{")
# QPointer<T> a, b;  std::array<QPointer<T>, N> a;  std::vector<QPointer<T>> a;
DECLARATION = re.compile(
    r"(?:std::\w+\s*<\s*)?QPointer\s*<\s*([\w:]+)\s*>\s*(?:,\s*\w+\s*)?>?\s*([^;{}()]*?)\s*(?:;|=)")
COMPARISON = re.compile(r"([\w.>-]+(?:\[[^\]]*\])?)\s*(==|!=)\s*([\w.>-]+(?:\[[^\]]*\])?)")


def strip_comments(text):
    """Comments and string contents blanked, line breaks kept."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blank, text, flags=re.S)


def unsound_pointers(text):
    """Names declared as a QPointer to a class below QWidget."""
    names = set()
    for target, declarators in DECLARATION.findall(text):
        if target.split("::")[-1] in SOUND_TARGETS:
            continue
        for part in declarators.split(","):
            m = re.match(r"\s*(\w+)", part)
            if m:
                names.add(m.group(1))
    return names


def body_end(text, start):
    """Index after the brace that closes the one before `start`."""
    depth = 1
    i = start
    while i < len(text) and depth:
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
        i += 1
    return i


def operand_name(operand):
    """The member an operand names: `Text1[i]` -> Text1, `a->box` -> box."""
    return re.split(r"->|\.", operand.split("[")[0])[-1]


def headers_by_stem(root):
    found = {}
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith(".h"):
                    found.setdefault(f[:-2], []).append(os.path.join(dirpath, f))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    headers = headers_by_stem(root)
    filters = 0
    broken = []
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if not f.endswith(".cpp"):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as src:
                    text = strip_comments(src.read())
                for head in FILTER_HEAD.finditer(text):
                    filters += 1
                    cls, func = head.group(1), head.group(2)
                    body = text[head.end():body_end(text, head.end())]
                    pointers = unsound_pointers(text)
                    for header in headers.get(cls, []):
                        with open(header, encoding="utf-8", errors="replace") as h:
                            pointers |= unsound_pointers(strip_comments(h.read()))
                    for m in COMPARISON.finditer(body):
                        for operand in (m.group(1), m.group(3)):
                            if operand_name(operand) in pointers:
                                line = text.count("\n", 0, head.end() + m.start()) + 1
                                broken.append(f"{os.path.relpath(path, root)}:{line}: {cls}::{func} "
                                              f"compares the QPointer {operand}; compare a stored plain pointer")
    if filters == 0:
        print(f"no event filter found under {os.path.abspath(root)}")
        return 2
    if broken:
        print("an event filter compares a QPointer to a control:")
        for b in broken:
            print("  " + b)
        return 1
    print(f"every event filter compares plain pointers ({filters} checked)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
