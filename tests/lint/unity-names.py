#!/usr/bin/env python3
"""Names that would clash when two files of one target share a unity unit.

    unity-names.py <source root> <listing>

The listing (written by the configure, cmake/QuillonHelpers.cmake
quillon_list_unity_sources) holds one line per C++ source of a library or
program: "<target><TAB><path below the source root>". The build puts a few of
a target's files into one unit, cut by their place in the source list, so any
two files of one target may meet. Each file's own names (those in an
anonymous namespace; static functions and variables; const variables; types,
enumerators and aliases defined in the file; macros it defines and does not
undefine) are gathered per enclosing named namespace, and a name two files of
one target define in the same namespace is a clash, whatever the order: a
second definition, an ambiguous use, or a call that picks the other file's
overload. So is a file's own name that a project header (included by any file
of the target, directly or not) declares in the same namespace: in a unit
with a file that includes the header, a call may silently take the file's
name for the header's. Two aliases that name the same thing are no clash.

Exits 0 when no two files clash, 1 when some do (each clash is listed with
both files), 2 when the listing is empty or names a file that is missing.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

TOKEN = re.compile(r"""
      (?P<ident>[A-Za-z_]\w*)
    | (?P<number>\.?\d(?:'?[\w.]|[eEpP][+-])*)
    | (?P<punct>::|->|\.\.\.|[{}()\[\];,<>=*&:~!%^|+\-/.?#])
    """, re.VERBOSE)

CLASS_KEYS = {"class", "struct", "union", "enum"}
# The brackets a declarator holds, by the kind they are kept as.
GROUPS = {"(": "group", "[": "group", "{": "brace", "<": "angles"}
SPECIFIERS = {"static", "inline", "constexpr", "constinit", "const", "volatile", "extern",
              "thread_local", "mutable", "typename", "unsigned", "signed"}


def strip_source(text):
    """The text without comments and literals (each literal becomes the token
    LIT), the preprocessor lines gathered apart: (code, directives)."""
    out, directives = [], []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            j, parts = i, []
            while True:
                k = text.find("\n", j)
                k = n if k < 0 else k
                parts.append(text[j:k])
                if k > j and text[k - 1] == "\\" and k < n:
                    j = k + 1
                    continue
                i = k
                break
            directives.append(re.sub(r"/\*.*?\*/|//.*", " ", " ".join(parts)))
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        raw = re.match(r'(?:u8|[uUL])?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i + raw.end())
            i = n if end < 0 else end + len(raw.group(1)) + 2
            out.append(" LIT ")
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(" LIT ")
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out), directives


def macros_of(directives):
    """Macros the file defines and leaves defined for the files after it."""
    defined = set()
    for d in directives:
        m = re.match(r"\s*#\s*(define|undef)\s+(\w+)", d)
        if m and m.group(1) == "define":
            defined.add(m.group(2))
        elif m:
            defined.discard(m.group(2))
    return defined


def tokenize(code):
    return [m.group(0) for m in TOKEN.finditer(code)]


def skip_balanced(tokens, i):
    """From the opening bracket at i to just past its match."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = [pairs[tokens[i]]]
    i += 1
    while i < len(tokens) and stack:
        t = tokens[i]
        if t in pairs:
            stack.append(pairs[t])
        elif t == stack[-1]:
            stack.pop()
        elif t in ")]}" and t in stack:
            while stack and stack.pop() != t:
                pass
        i += 1
    return i


def skip_angles(tokens, i):
    """From '<' at i to just past its '>' (brackets inside are skipped)."""
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        if t in "([{":
            i = skip_balanced(tokens, i)
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t == ";":
            return i
        i += 1
    return i


def is_macro_call(tokens, i):
    return (re.fullmatch(r"[A-Z][A-Z0-9_]+", tokens[i]) is not None
            and i + 1 < len(tokens) and tokens[i + 1] == "(")


class Scanner:
    """Walks one file's tokens and gathers the names it keeps to itself as
    (namespace, name, kind, text)."""

    def __init__(self, tokens, header=False):
        self.t = tokens
        self.header = header  # a header: every name it declares counts
        self.names = []

    def add(self, namespace, name, kind, text=""):
        if name and re.fullmatch(r"[A-Za-z_]\w*|operator.*", name):
            self.names.append(("::".join(namespace), name, kind, text))

    def scope(self, i, namespace, anonymous):
        """Declarations at namespace scope from i up to the closing '}'."""
        t = self.t
        while i < len(t):
            if t[i] == "}":
                return i + 1
            if t[i] == ";":
                i += 1
                continue
            if is_macro_call(t, i):
                i = skip_balanced(t, i + 1)
                continue
            i = self.declaration(i, namespace, anonymous)
        return i

    def declaration(self, i, namespace, anonymous):
        t = self.t
        first = t[i]
        if first == "inline" and i + 1 < len(t) and t[i + 1] == "namespace":
            i, first = i + 1, "namespace"
        if first == "namespace":
            j = i + 1
            name = []
            while j < len(t) and t[j] not in ("{", "=", ";"):
                if t[j] not in ("::", "inline"):
                    name.append(t[j])
                j += 1
            if j < len(t) and t[j] == "{":
                return self.scope(j + 1, namespace + name, anonymous or not name)
            if j < len(t) and t[j] == "=":
                end = self.statement_end(j)  # an alias at file scope is the file's own
                self.add(namespace, name[0] if name else "", "alias", " ".join(t[j + 1:end]))
                return end + 1
            return j + 1
        if first == "extern" and i + 2 < len(t) and t[i + 1] == "LIT" and t[i + 2] == "{":
            return self.scope(i + 3, namespace, anonymous)
        if first == "template":
            j = i + 1
            if j < len(t) and t[j] == "<":
                j = skip_angles(t, j)
            return self.declaration(j, namespace, anonymous) if j < len(t) else j
        if first in ("using", "typedef", "static_assert", "friend"):
            end = self.statement_end(i)
            part = t[i:end]
            if first == "using" and len(part) > 2 and part[2] == "=" and part[1] != "namespace":
                self.add(namespace, part[1], "alias", " ".join(part[3:]))
            elif first == "typedef":
                star = [k for k in range(len(part) - 1) if part[k] == "(" and part[k + 1] == "*"]
                name = part[star[0] + 2] if star else next(
                    (p for p in reversed(part) if re.fullmatch(r"[A-Za-z_]\w*", p)), "")
                self.add(namespace, name, "alias", " ".join(part[1:]))
            return end + 1
        return self.entity(i, namespace, anonymous)

    def statement_end(self, i):
        t = self.t
        while i < len(t) and t[i] != ";":
            if t[i] in "([{":
                i = skip_balanced(t, i)
                continue
            if t[i] == "}":
                return i
            i += 1
        return i

    def entity(self, i, namespace, anonymous):
        """A type, function or variable declaration starting at i."""
        t = self.t
        j = i
        specifiers = set()
        while j < len(t) and (t[j] in SPECIFIERS or t[j] == "["):
            if t[j] == "[":
                j = skip_balanced(t, j)
                continue
            specifiers.add(t[j])
            j += 1
        if j < len(t) and t[j] in CLASS_KEYS:
            return self.type_definition(i, j, namespace, anonymous, specifiers)
        return self.declarators(i, j, namespace, anonymous, specifiers)

    def type_definition(self, i, j, namespace, anonymous, specifiers):
        t = self.t
        key = t[j]
        j += 1
        scoped = False
        if key == "enum" and j < len(t) and t[j] in ("class", "struct"):
            scoped = True
            j += 1
        name = ""
        while j < len(t) and t[j] not in ("{", ";", ":", "=", "("):
            if t[j] == "[" or (t[j] == "alignas" and j + 1 < len(t)):
                j = skip_balanced(t, j + (t[j] == "alignas"))
                continue
            if t[j] == "<":
                j = skip_angles(t, j)
                continue
            if re.fullmatch(r"[A-Za-z_]\w*", t[j]) and t[j] not in ("final",):
                name = "" if t[j - 1] == "::" else t[j]  # "::": a type of another scope
            j += 1
        if j < len(t) and t[j] == ":":  # base classes or the enum's type
            while j < len(t) and t[j] not in ("{", ";"):
                if t[j] in "([":
                    j = skip_balanced(t, j)
                    continue
                if t[j] == "<":
                    j = skip_angles(t, j)
                    continue
                j += 1
        if j >= len(t) or t[j] != "{":
            # A forward declaration, or an object of an elaborated type.
            return self.declarators(i, j if j < len(t) and t[j] != ";" else j, namespace,
                                    anonymous, specifiers) if j < len(t) and t[j] != ";" else j + 1
        end = skip_balanced(t, j)
        if "::" not in t[i:j]:
            self.add(namespace, name, "type")
            if key == "enum" and not scoped:
                self.enumerators(j + 1, end - 1, namespace)
        # Objects declared with the type: "struct {...} table[] = {...};"
        if end < len(t) and t[end] != ";":
            return self.declarators(end, end, namespace, anonymous, specifiers)
        return end + 1

    def enumerators(self, i, end, namespace):
        t = self.t
        expect_name = True
        while i < end:
            if t[i] in "([{":
                i = skip_balanced(t, i)
                continue
            if expect_name and re.fullmatch(r"[A-Za-z_]\w*", t[i]):
                self.add(namespace, t[i], "enumerator")
                expect_name = False
            elif t[i] == ",":
                expect_name = True
            i += 1

    def declarators(self, i, j, namespace, anonymous, specifiers):
        """Functions and variables from the declaration at i (its type from j)."""
        t = self.t
        parts, current = [], []
        k = j
        after_equals = False
        while k < len(t):
            tok = t[k]
            if tok == ";":
                parts.append(current)
                k += 1
                break
            if tok == "}":
                parts.append(current)
                break
            if tok in GROUPS and not (tok == "<" and after_equals):
                end = skip_angles(t, k) if tok == "<" else skip_balanced(t, k)
                if tok == "{" and not after_equals and any(
                        kind == "group" and v[0] == "(" for kind, v in current):
                    parts.append(current + [("body", None)])  # a function's body
                    return self.finish_function(parts, namespace, anonymous, specifiers, end)
                current.append((GROUPS[tok], t[k:end]))
                k = end
                continue
            if tok == ":" and current and current[-1][0] == "group" and not after_equals:
                # A constructor's member initialisers, then its body.
                parts.append(current + [("body", None)])
                end = self.skip_member_initialisers(k + 1)
                return self.finish_function(parts, namespace, anonymous, specifiers, end)
            if tok == "=":
                after_equals = True
            if tok == ",":
                parts.append(current)
                current, after_equals = [], False
                k += 1
                continue
            current.append(("tok", tok))
            k += 1
        self.record_variables(parts, namespace, anonymous, specifiers)
        return k

    @staticmethod
    def literal_in_parens(part):
        for kind, v in part:
            if kind == "group" and v[0] == "(":
                if any(x == "LIT" or re.fullmatch(r"\.?\d.*", x) for x in v):
                    return True
        return False

    def skip_member_initialisers(self, k):
        t = self.t
        while k < len(t):
            if t[k] in "([":
                k = skip_balanced(t, k)
                continue
            if t[k] == "{":
                # "name{...}" is an initialiser; a brace after ")", "}" or "..." is the body.
                if k > 0 and re.fullmatch(r"[A-Za-z_]\w*|>", t[k - 1]):
                    k = skip_balanced(t, k)
                    continue
                return skip_balanced(t, k)
            k += 1
        return k

    @staticmethod
    def declarator_name(part):
        """The declared name of one declarator and whether it is qualified."""
        name, qualified = "", False
        for idx, (kind, v) in enumerate(part):
            if kind == "tok" and v == "=":
                break
            if kind == "group" and v[0] == "(" and name:
                if not (len(v) > 2 and v[1] in ("*", "&")):  # not "(*fn)"
                    break
            if kind == "group" and v[0] == "(" and len(v) > 2 and v[1] in ("*", "&"):
                inner = [x for x in v if re.fullmatch(r"[A-Za-z_]\w*", x)]
                if inner:
                    return inner[0], False
            if kind in ("brace",):
                break
            if kind == "group" and v[0] == "[" and name:
                break
            if kind == "tok" and v == "operator":
                rest = []
                for kk, vv in part[idx + 1:]:
                    if kk == "group" and vv[0] == "(" and rest:
                        break
                    rest.extend(vv if kk != "tok" else [vv])
                return "operator" + "".join(rest), qualified
            if kind == "tok" and re.fullmatch(r"[A-Za-z_]\w*", v) and v not in SPECIFIERS:
                prev = part[idx - 1] if idx > 0 else None
                qualified = prev is not None and prev == ("tok", "::")
                name = v
        return name, qualified

    def finish_function(self, parts, namespace, anonymous, specifiers, k):
        part = parts[-1]
        name, qualified = self.declarator_name(part)
        if not qualified and (anonymous or specifiers & {"static", "inline"}):
            self.add(namespace, name, "function")
        return k

    def record_variables(self, parts, namespace, anonymous, specifiers):
        first = True
        for part in parts:
            if not part:
                continue
            name, qualified = self.declarator_name(part)
            if qualified or not name:
                first = False
                continue
            has_call = any(kind == "group" and v[0] == "(" for kind, v in part
                           if kind != "tok") and not any(v == "=" for kind, v in part if kind == "tok")
            function_declaration = has_call and not self.literal_in_parens(part)
            if self.header:
                self.add(namespace, name, "function" if function_declaration else "variable")
            elif function_declaration:
                pass
            elif anonymous or specifiers & {"static", "inline"} or self.const_object(part, specifiers, first):
                if "extern" not in specifiers:
                    self.add(namespace, name, "variable")
            first = False

    @staticmethod
    def const_object(part, specifiers, first):
        """A const object at namespace scope has internal linkage."""
        if "constexpr" in specifiers:
            return True
        toks = [v for kind, v in part if kind == "tok"]
        if "=" in toks:
            toks = toks[:toks.index("=")]
        stars = [k for k, v in enumerate(toks) if v in ("*", "&")]
        if stars:
            return "const" in toks[stars[-1]:]
        return "const" in specifiers or "const" in toks


def scan(path, header=False):
    """The names a file keeps to itself (a header: every name it declares at
    namespace scope) and the project files it includes."""
    code, directives = strip_source(path.read_text(encoding="utf-8", errors="replace"))
    scanner = Scanner(tokenize(code), header)
    i = 0
    while i < len(scanner.t):
        i = scanner.scope(i, [], header)
    names = scanner.names
    if not header:
        names += [("#define", m, "macro", "") for m in macros_of(directives)]
    includes = [m.group(1) for d in directives for m in [re.match(r'\s*#\s*include\s*"([^"]+)"', d)] if m]
    return set(names), includes


class Headers:
    """The project headers a file includes, directly or not, and their names."""

    def __init__(self, root):
        self.root = root
        self.scanned = {}  # header -> (names, includes)

    def closure(self, includes):
        found, queue = set(), list(includes)
        while queue:
            header = queue.pop()
            if header in found or not (self.root / header).is_file():
                continue
            found.add(header)
            if header not in self.scanned:
                self.scanned[header] = scan(self.root / header, header=True)
            queue.extend(self.scanned[header][1])
        return found


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    root, listing = Path(argv[1]), Path(argv[2])
    if not listing.is_file():
        print(f"unity-names: no listing {listing}")
        return 2
    targets = defaultdict(list)
    for line in listing.read_text(encoding="utf-8").splitlines():
        if line.strip():
            target, _, source = line.partition("\t")
            targets[target].append(source)
    if not targets:
        print(f"unity-names: the listing {listing} names no source")
        return 2
    status = 0
    headers = Headers(root)
    for target in sorted(targets):
        seen = defaultdict(list)  # (namespace, name) -> [(file, kind, text)]
        included = set()
        for source in targets[target]:
            path = root / source
            if not path.is_file():
                print(f"unity-names: {target} lists {source}, which is missing")
                return 2
            names, includes = scan(path)
            for namespace, name, kind, text in names:
                seen[(namespace, name)].append((source, kind, text))
            included |= headers.closure(includes)
        # A file's own name that a header of the target declares in the same
        # namespace: in a unit with a file that includes the header, a call
        # may take the header's or the file's.
        declared = defaultdict(list)
        for header in included:
            for namespace, name, kind, text in headers.scanned[header][0]:
                declared[(namespace, name)].append((header, kind, text))
        for key, places in seen.items():
            if key in declared:
                places.extend(declared[key])
        for (namespace, name), places in sorted(seen.items()):
            files = sorted({p[0] for p in places})
            if len(files) < 2:
                continue
            if all(kind == "alias" for _, kind, _ in places) and len({p[2] for p in places}) == 1:
                continue
            where = "macro" if namespace == "#define" else (namespace or "the global namespace")
            print(f"{target}: {name} ({where}) in " + ", ".join(files))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
