#!/usr/bin/env python3
"""Prints the names of the tests of ctest's last run that failed only because LeakSanitizer's
thread tracer crashed at the program's exit; exits 1 when any other test failed (then nothing is
worth running again). Reads LastTestsFailed.log and LastTest.log in the folder given."""
import re
import sys
from pathlib import Path

# What the sanitizer prints when its tracer, not the program, fails.
TRACER = re.compile(r"Tracer caught signal|LeakSanitizer has encountered a fatal error")
# What a failure of the program itself prints.
OWN = re.compile(r"\[  FAILED  \]|ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer: detected memory leaks")


def main() -> int:
    folder = Path(sys.argv[1])
    failed = []
    for line in (folder / "LastTestsFailed.log").read_text(errors="replace").splitlines():
        name = line.split(":", 1)[-1].strip()
        if name:
            failed.append(name)
    log = (folder / "LastTest.log").read_text(errors="replace")
    retry = []
    for name in failed:
        m = re.search(r'^\d+/\d+ Testing: ' + re.escape(name) + r'\n(.*?)^"' + re.escape(name) + r'" end time',
                      log, re.S | re.M)
        if not m:
            return 1
        section = m.group(1)
        if not TRACER.search(section) or OWN.search(section):
            return 1
        retry.append(name)
    print(" ".join(retry))
    return 0


if __name__ == "__main__":
    sys.exit(main())
