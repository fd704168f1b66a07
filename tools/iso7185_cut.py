#!/usr/bin/env python3
"""Cuts Pascal-P6's ISO 7185 acceptance test (standard_tests/iso7185pat.pas, one big program) into
one program per test, by the program's own structure:

- a test begins at a statement of the main block that writes its label ('Control1: ',
  'Scalar20:  ') and runs to the next such statement; statements after a test's last write or
  writeln (the setting up of the next one) go to the next test;
- a call of a routine of the program that itself writes labels (booleancontexts) is a test of
  its own, named after the routine;
- each program carries only the declarations its statements need: the constants, types,
  variables, routines and enumeration values they name, and what those name in turn, in the
  order of the original; the label section only where a goto is.

  iso7185_cut.py <iso7185pat.pas> <output folder>

Writes NNNN_<label>.pas into the folder, one a test, and prints how many.
"""
import os
import re
import sys

LABEL = re.compile(r"^\s*[A-Za-z][A-Za-z ]*[0-9]+[a-z]?\s*:")


def tokens(text):
    """(kind, text, start, end): kind is 'id' (lower case in text), 'str', 'num', 'sym'."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
        elif c == "{":
            j = text.find("}", i + 1)
            i = n if j < 0 else j + 1
        elif text.startswith("(*", i):
            j = text.find("*)", i + 2)
            i = n if j < 0 else j + 2
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "'":
            j = i + 1
            while j < n:
                if text[j] == "'":
                    if j + 1 < n and text[j + 1] == "'":
                        j += 2
                        continue
                    break
                j += 1
            out.append(("str", text[i + 1 : j].replace("''", "'"), i, j + 1))
            i = j + 1
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            out.append(("id", text[i:j].lower(), i, j))
            i = j
        elif c.isdigit():
            j = i
            while j < n and (text[j].isalnum() or text[j] == "."):
                if text[j] == "." and j + 1 < n and text[j + 1] == ".":
                    break
                j += 1
            out.append(("num", text[i:j], i, j))
            i = j
        else:
            two = text[i : i + 2]
            if two in (":=", "..", "<=", ">=", "<>", "(.", ".)"):
                out.append(("sym", two, i, i + 2))
                i += 2
            else:
                out.append(("sym", c, i, i + 1))
                i += 1
    return out


SECTIONS = ("label", "const", "type", "var")
ROUTINES = ("procedure", "function")


class Cutter:
    def __init__(self, text):
        self.text = text
        self.t = tokens(text)
        self.items = []  # (section, names, defined, first token, last token)

    def kind(self, k):
        return self.t[k][0]

    def word(self, k):
        return self.t[k][1] if k < len(self.t) and self.t[k][0] == "id" else None

    def sym(self, k):
        return self.t[k][1] if k < len(self.t) and self.t[k][0] == "sym" else None

    def skip_compound(self, k):
        """From a begin (or case, repeat) to just past its end (or until ...)."""
        depth = 0
        while k < len(self.t):
            w = self.word(k)
            if w in ("begin", "case", "record", "repeat"):
                depth += 1
            elif w in ("end", "until"):
                depth -= 1
                if depth == 0:
                    return k + 1
            k += 1
        return k

    def skip_entry(self, k):
        """A const, type or var entry: to just past its ';' (records and brackets inside)."""
        depth = 0
        while k < len(self.t):
            w, s = self.word(k), self.sym(k)
            if w == "record" or s in ("(", "[", "(."):
                depth += 1
            elif w == "end" or s in (")", "]", ".)"):
                depth -= 1
            elif s == ";" and depth == 0:
                return k + 1
            k += 1
        return k

    def skip_heading(self, k):
        depth = 0
        while k < len(self.t):
            s = self.sym(k)
            if s == "(":
                depth += 1
            elif s == ")":
                depth -= 1
            elif s == ";" and depth == 0:
                return k + 1
            k += 1
        return k

    def block(self, k, top):
        """Declarations and the compound statement of a block; returns past its end."""
        section = None
        while k < len(self.t):
            w = self.word(k)
            if w in SECTIONS:
                section = w
                k += 1
                continue
            if w in ROUTINES:
                first = k
                name = self.word(k + 1)
                k = self.skip_heading(k)
                if self.word(k) in ("forward", "external"):
                    k += 2
                else:
                    k = self.block(k, False)
                    k += 1  # the ';' after its end
                if top:
                    self.items.append(("routine", [name], [name], first, k - 1))
                section = None
                continue
            if w == "begin":
                if top:
                    self.main = k
                return self.skip_compound(k)
            first = k
            if section == "label":
                k = self.skip_entry(k)
                if top:
                    self.items.append(("label", [], [], first, k - 1))
                continue
            names = []
            j = k
            while self.kind(j) == "id":
                names.append(self.word(j))
                if self.sym(j + 1) != ",":
                    break
                j += 2
            k = self.skip_entry(k)
            if top:
                defined = list(names)
                # enumeration values declared inside: ( a, b, c )
                for m in range(first, k):
                    if self.sym(m) == "(":
                        ids, p = [], m + 1
                        while self.kind(p) == "id" and self.sym(p + 1) in (",", ")"):
                            ids.append(self.word(p))
                            if self.sym(p + 1) == ")":
                                break
                            p += 2
                        if ids and self.sym(p + 1) == ")":
                            defined += ids
                self.items.append((section, names, defined, first, k - 1))
        return k

    def statements(self):
        """The main block's statements: (first token, last token) each."""
        k = self.main + 1
        out = []
        start = k
        depth = 0
        while k < len(self.t):
            w, s = self.word(k), self.sym(k)
            if w in ("begin", "case", "repeat"):
                depth += 1
            elif w in ("end", "until"):
                if depth == 0:
                    if start < k:
                        out.append((start, k - 1))
                    break
                depth -= 1
            elif s == ";" and depth == 0:
                if start < k:
                    out.append((start, k - 1))
                start = k + 1
            k += 1
        return out

    def used(self, first, last):
        names = set()
        for m in range(first, last + 1):
            if self.kind(m) == "id" and not (m > 0 and self.sym(m - 1) == "."):
                names.add(self.word(m))
        return names

    def label_of(self, first, last):
        """The test label a write or writeln statement starts with, if any."""
        if self.word(first) in ("write", "writeln") and self.sym(first + 1) == "(":
            if self.kind(first + 2) == "str" and LABEL.match(self.t[first + 2][1]):
                return self.t[first + 2][1].split(":")[0].strip()
        return None

    def is_write(self, first):
        return self.word(first) in ("write", "writeln")

    def assigned(self, first, last):
        """The variables a statement that writes nothing assigns (x :=, a[i] :=, r.f :=), or
        None when it writes or calls a routine that may."""
        names = set()
        for m in range(first, last + 1):
            w = self.word(m)
            if w in ("write", "writeln", "read", "readln", "page", "put", "get", "rewrite",
                     "reset", "new", "dispose", "halt", "goto") or w in self.routine_names:
                return None
            if self.sym(m) == ":=":
                p, depth = m - 1, 0
                while p >= first:  # back over [..] and .field to the variable's name
                    if self.sym(p) == "]":
                        depth += 1
                    elif self.sym(p) == "[":
                        depth -= 1
                    elif depth == 0 and self.kind(p) == "id" and self.sym(p - 1) != ".":
                        names.add(self.word(p))
                        break
                    p -= 1
        return names


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: iso7185_cut.py <iso7185pat.pas> <output folder>")
    with open(sys.argv[1], encoding="latin-1") as f:
        text = f.read()
    c = Cutter(text)
    k = 0
    while c.word(k) != "program":
        k += 1
    k = c.skip_heading(k)
    c.block(k, True)
    stmts = c.statements()

    routines_writing = set()
    for section, names, _, first, last in c.items:
        if section == "routine":
            for m in range(first, last + 1):
                if c.kind(m) == "str" and LABEL.match(c.t[m][1]):
                    routines_writing.add(names[0])
                    break

    # Tests: lists of statements, with a name each.
    tests = []
    current = None
    for st in stmts:
        label = c.label_of(*st)
        alone = c.word(st[0]) in routines_writing and (
            st[1] == st[0] or c.sym(st[0] + 1) == "("
        )
        if label is not None or alone:
            carried = []
            if current is not None:
                body = current[1]
                last_write = max(
                    (i for i, s in enumerate(body) if c.is_write(s[0])), default=len(body) - 1
                )
                carried = body[last_write + 1 :]
                del body[last_write + 1 :]
            current = [label or c.word(st[0]), carried + [st]]
            tests.append(current)
            if alone:
                current = [None, []]  # what follows starts no test of its own
                tests.append(current)
        elif current is not None:
            current[1].append(st)
    tests = [t for t in tests if t[0] is not None and t[1]]

    # What an earlier statement set up for a test: the last assignments, before it, to the
    # variables it uses (and to those these use in turn), put before it in the original order.
    c.routine_names = {item[1][0] for item in c.items if item[0] == "routine"}
    position = {st: i for i, st in enumerate(stmts)}
    for test in tests:
        body = test[1]
        wanted = set()
        for first, last in body:
            wanted |= c.used(first, last)
        done = set()
        setup = []
        for i in range(position[body[0]] - 1, -1, -1):
            names = c.assigned(*stmts[i])
            if not names or not (names & (wanted - done)):
                continue
            setup.append(stmts[i])
            first, last = stmts[i]
            mentions = [c.word(m) for m in range(first, last + 1)]
            done |= {n for n in names if mentions.count(n) == 1}  # x := x + 1 needs x before
            wanted |= c.used(first, last)
        test[1] = setup[::-1] + body

    by_name = {}
    for index, item in enumerate(c.items):
        for name in item[2]:
            by_name.setdefault(name, []).append(index)

    os.makedirs(sys.argv[2], exist_ok=True)
    for number, (name, body) in enumerate(tests, 1):
        needed = set()
        todo = set()
        for first, last in body:
            todo |= c.used(first, last)
        has_goto = "goto" in todo
        seen = set()
        while todo:
            n = todo.pop()
            if n in seen:
                continue
            seen.add(n)
            for index in by_name.get(n, []):
                if index not in needed:
                    needed.add(index)
                    _, _, _, first, last = c.items[index]
                    todo |= c.used(first, last) - seen
        lines = ["program iso7185pat%04d(output);" % number, ""]
        section = None
        for index, (sect, _, _, first, last) in enumerate(c.items):
            if index not in needed and not (sect == "label" and has_goto):
                continue
            if sect != section and sect != "routine":
                lines.append(sect)
            section = sect
            source = text[c.t[first][2] : c.t[last][3]]
            lines.append(("   " if sect != "routine" else "") + source)
            if sect == "routine":
                lines.append("")
        lines.append("")
        lines.append("begin")
        for first, last in body:
            lines.append("   " + text[c.t[first][2] : c.t[last][3]] + ";")
        lines.append("end.")
        safe = re.sub(r"[^A-Za-z0-9]+", "_", name).strip("_")
        with open(
            os.path.join(sys.argv[2], "%04d_%s.pas" % (number, safe)), "w", encoding="latin-1"
        ) as f:
            f.write("\n".join(lines) + "\n")
    print(len(tests), "tests")


if __name__ == "__main__":
    main()
