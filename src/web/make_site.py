#!/usr/bin/env python3
"""Pieces of the web page's folder that are made at build time.

  make_site.py vendor SRC.js NAME OUT.js
      a CommonJS file (one that assigns exports.NAME) as an ES module exporting NAME
  make_site.py gzip SITE
      FILE.gz beside every file of SITE that a static host sends compressed (HTML, CSS,
      JavaScript, WebAssembly, glyph blocks, texts), rewritten only when it changes
"""
import gzip
import os
import sys

COMPRESSED = (".html", ".css", ".js", ".wasm", ".bin", ".txt", ".svg")


def vendor(src, name, out):
    body = open(src, encoding="utf-8").read()
    text = ("// %s, vendored at build time from its npm package (licence in its header).\n"
            "const exports = {};\n%s\nexport { %s };\n"
            % (os.path.basename(src), body, name))
    write(out, text)


def compress(site):
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(".gz"):
                # A copy whose file is gone goes too.
                if not os.path.exists(path[:-3]):
                    os.remove(path)
                continue
            if not name.endswith(COMPRESSED):
                continue
            data = gzip.compress(open(path, "rb").read(), compresslevel=9, mtime=0)
            packed = path + ".gz"
            if not os.path.exists(packed) or open(packed, "rb").read() != data:
                with open(packed + ".part", "wb") as f:
                    f.write(data)
                os.replace(packed + ".part", packed)
            elif os.stat(packed).st_mtime < os.stat(path).st_mtime:
                os.utime(packed)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "vendor":
        vendor(*sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "gzip":
        compress(sys.argv[2])
    else:
        sys.exit(__doc__)
