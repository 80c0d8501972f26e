#!/usr/bin/env python3
"""embed_skin.py OUT.inc SKIN.dll: the sample skin's bytes as the C++ array kSampleSkin and its
file name as kSampleSkinName, for the page's built-in choice of skin."""
import os
import sys


def main(out, skin):
    data = open(skin, "rb").read()
    name = os.path.basename(skin)
    lines = [",".join(str(b) for b in data[i:i + 32]) + "," for i in range(0, len(data), 32)]
    text = ("const unsigned char kSampleSkin[] = {\n" + "\n".join(lines) + "\n};\n"
            + 'const char16_t kSampleSkinName[] = u"%s";\n' % name)
    old = open(out).read() if os.path.exists(out) else None
    if old != text:
        with open(out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
