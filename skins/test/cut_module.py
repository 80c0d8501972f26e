#!/usr/bin/env python3
"""cut_module.py IN OUT: writes the first half of module IN to OUT, a broken module file
whose headers promise sections that are not there."""
import sys

data = open(sys.argv[1], "rb").read()
with open(sys.argv[2], "wb") as f:
    f.write(data[: len(data) // 2])
