#!/usr/bin/env python3
"""embed_icons.py OUT.inc ICON_DIR: the icon_<id>.ico files of ICON_DIR as C++ byte arrays
and the table kBuiltinIcons of {id, size, bytes} that the renderer looks them up in."""
import os
import re
import sys


def main(out, icon_dir):
    arrays, rows = [], []
    for name in sorted(os.listdir(icon_dir)):
        m = re.fullmatch(r"icon_(\d+)\.ico", name)
        if not m:
            continue
        data = open(os.path.join(icon_dir, name), "rb").read()
        body = ",".join(str(b) for b in data)
        ident = m.group(1)
        arrays.append(f"const unsigned char kIcon{ident}[] = {{{body}}};")
        rows.append(f"    {{{ident}, sizeof kIcon{ident}, kIcon{ident}}},")
    text = "\n".join(arrays) + "\nconst BuiltinIcon kBuiltinIcons[] = {\n" + "\n".join(rows) + "\n};\n"
    old = open(out).read() if os.path.exists(out) else None
    if old != text:
        with open(out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
