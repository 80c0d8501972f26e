#!/usr/bin/env python3
"""Runs one end-to-end scenario of scenarios.py.

  run_e2e.py SCENARIO     exit 0 when it passes
  run_e2e.py --list       the scenarios
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_lib import SCENARIOS, Failure, run  # noqa: E402
import scenarios  # noqa: E402,F401


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(SCENARIOS))
        return 0
    if len(sys.argv) != 2 or sys.argv[1] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(sys.argv[1])
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    print(f"passed: {sys.argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
