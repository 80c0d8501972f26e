#!/usr/bin/env python3
"""Generates the string table from src/text/strings.txt.

  gen_strings.py strings.txt --rc out.rc     Windows resource script (UTF-8, Japanese)
  gen_strings.py strings.txt --cpp out.inc   table for the native build: {id, u"..."},
  gen_strings.py strings.txt --ids out.h     the header of string ids (kStr<Name> = id)
"""
import os
import re
import sys


def parse(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            ident, sep, rest = line.partition("\t")
            name, sep2, raw = rest.partition("\t")
            if (
                not sep
                or not sep2
                or not re.fullmatch(r"[0-9]+", ident)
                or not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name)
            ):
                sys.exit(f"{path}:{lineno}: expected 'id<TAB>Name<TAB>text'")
            if any(e[1] == name or e[0] == int(ident) for e in entries):
                sys.exit(f"{path}:{lineno}: id {ident} or name {name} is used twice")
            entries.append((int(ident), name, unescape(raw, path, lineno)))
    return entries


def unescape(raw, path, lineno):
    out, i = [], 0
    while i < len(raw):
        c = raw[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = raw[i + 1 : i + 2]
        if nxt == "r":
            out.append("\r")
            i += 2
        elif nxt == "n":
            out.append("\n")
            i += 2
        elif nxt == "\\":
            out.append("\\")
            i += 2
        elif nxt == "u" and re.fullmatch(r"[0-9A-Fa-f]{4}", raw[i + 2 : i + 6]):
            out.append(chr(int(raw[i + 2 : i + 6], 16)))
            i += 6
        else:
            sys.exit(f"{path}:{lineno}: unknown escape at column {i + 1}")
    return "".join(out)


def rc_literal(text):
    parts = []
    for c in text:
        if c == '"':
            parts.append('""')
        elif c == "\\":
            parts.append("\\\\")
        elif c == "\r":
            parts.append("\\r")
        elif c == "\n":
            parts.append("\\n")
        elif ord(c) < 0x80:
            parts.append(c)
        else:
            # windres reads escapes in wide literals as UTF-16 code units.
            parts.append("\\x%04x" % ord(c))
    return 'L"' + "".join(parts) + '"'


def cpp_literal(text):
    parts = []
    for c in text:
        if c in '"\\':
            parts.append("\\" + c)
        elif ord(c) < 0x20:
            parts.append("\\%03o" % ord(c))
        elif ord(c) >= 0x7F:
            parts.append("\\u%04x" % ord(c))
        else:
            parts.append(c)
    return 'u"' + "".join(parts) + '"'


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in ("--rc", "--cpp", "--ids"):
        sys.exit(__doc__)
    entries = parse(sys.argv[1])
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[3])), exist_ok=True)
    with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as out:
        if sys.argv[2] == "--rc":
            out.write("#pragma code_page(65001)\n// Generated from strings.txt.\n")
            out.write("LANGUAGE 0x11, 0x01\nSTRINGTABLE\nBEGIN\n")
            for ident, _, text in entries:
                out.write(f"    {ident}, {rc_literal(text)}\n")
            out.write("END\n")
        elif sys.argv[2] == "--ids":
            out.write(
                "#pragma once\n// Generated from strings.txt: the ids of the string table's entries.\n"
            )
            out.write("#include <cstdint>\n\nenum StringId : uint32_t {\n")
            for ident, name, _ in entries:
                out.write(f"    kStr{name} = {ident},\n")
            out.write("};\n")
        else:
            out.write("// Generated from strings.txt.\n")
            for ident, _, text in entries:
                out.write(f"{{{ident}, {cpp_literal(text)}}},\n")


if __name__ == "__main__":
    main()
