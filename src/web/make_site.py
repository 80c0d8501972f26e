#!/usr/bin/env python3
"""Pieces of the web page's folder that are made at build time.

  make_site.py vendor SRC.js NAME OUT.js
      a CommonJS file (one that assigns exports.NAME) as an ES module exporting NAME
"""
import os
import sys


def vendor(src, name, out):
    body = open(src, encoding="utf-8").read()
    text = ("// %s, vendored at build time from its npm package (licence in its header).\n"
            "const exports = {};\n%s\nexport { %s };\n"
            % (os.path.basename(src), body, name))
    write(out, text)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "vendor":
        vendor(*sys.argv[2:])
    else:
        sys.exit(__doc__)
