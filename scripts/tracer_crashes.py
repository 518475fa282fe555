#!/usr/bin/env python3
"""Prints the names of the tests of ctest's last run that failed only because LeakSanitizer's
thread tracer crashed at the program's exit; exits 1 when any other test failed (then nothing is
worth running again). Reads LastTestsFailed.log and LastTest.log in the folder given.

A failed test is forgiven only when it is a shard of a GoogleTest program (test_<folder>_<n>; a
script test reports its failures in its own words), its output ends with GoogleTest's summary
counting every case it ran as passed or skipped, and all that follows the summary is the tracer's
crash: nothing else failed, and the program ended at the leak check after the cases.
    scripts/tracer_crashes.py build/asan/Testing/Temporary
    scripts/tracer_crashes.py --self-test    # the rule on made-up logs, run by a throw-away ctest
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

SHARD = re.compile(r"test_\w+_\d+")
RAN = re.compile(r"^\[==========\] (\d+) tests? from \d+ test suites? ran\.", re.M)
PASSED = re.compile(r"^\[  PASSED  \] (\d+) tests?\.$")
SKIPPED = re.compile(r"^\[  SKIPPED \] (\d+) tests?, listed below:$")
# What may stand after the counts: the skipped cases' names, the disabled ones' count.
TRAILER = re.compile(r"^(\[  SKIPPED \] [\w/.]+(, where .*)?|  YOU HAVE \d+ DISABLED TESTS?)$")
# The tracer's crash, as the sanitizer prints it; the process then exits through the leak check's
# fatal error and prints nothing more.
CRASH = [re.compile(r"^Tracer caught signal \d+: addr=0x[0-9a-f]+ pc=0x[0-9a-f]+ sp=0x[0-9a-f]+$"),
         re.compile(r"^==(\d+)==LeakSanitizer has encountered a fatal error\.$")]
HINT = re.compile(r"^==(\d+)==HINT: ")


def forgiven(name, output):
    """Whether the test's failure is the tracer's crash at exit alone."""
    if not SHARD.fullmatch(name) or "[  FAILED  ]" in output:
        return False
    ran = list(RAN.finditer(output))
    if len(ran) != 1:
        return False
    lines = output[ran[0].end():].split("\n")[1:]
    while lines and not lines[-1].strip():
        lines.pop()
    passed = PASSED.match(lines[0]) if lines else None
    if not passed:
        return False
    count, i = int(passed.group(1)), 1
    if i < len(lines) and SKIPPED.match(lines[i]):
        count += int(SKIPPED.match(lines[i]).group(1))
        i += 1
    while i < len(lines) and (TRAILER.match(lines[i]) or not lines[i].strip()):
        i += 1
    if count != int(ran[0].group(1)):
        return False
    tail = lines[i:]
    if len(tail) < 2 or not CRASH[0].match(tail[0]) or not CRASH[1].match(tail[1]):
        return False
    pid = CRASH[1].match(tail[1]).group(1)
    return all(HINT.match(line) and HINT.match(line).group(1) == pid for line in tail[2:])


def outputs(folder):
    """Each test's output in the log of ctest's last run, by name."""
    log = (folder / "LastTest.log").read_text(errors="replace")
    found = {}
    for m in re.finditer(r'^\d+/\d+ Testing: (\S+)\n.*?^Output:\n-+\n(.*?)^<end of output>\n', log, re.S | re.M):
        found[m.group(1)] = m.group(2)
    return found


def retries(folder):
    """The tests to run again, or None when a test failed of its own fault."""
    failed = [line.split(":", 1)[-1].strip()
              for line in (folder / "LastTestsFailed.log").read_text(errors="replace").splitlines()]
    failed = [name for name in failed if name]
    seen = outputs(folder)
    if not failed or any(name not in seen or not forgiven(name, seen[name]) for name in failed):
        return None
    return failed


SUMMARY = "[==========] 3 tests from 1 test suite ran. (812 ms total)\n[  PASSED  ] 3 tests.\n"
TRACER = ("Tracer caught signal 11: addr=0x0 pc=0x7f31c2a4b0c1 sp=0x7f31be1ffd10\n"
          "==4711==LeakSanitizer has encountered a fatal error.\n"
          "==4711==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1\n"
          "==4711==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)\n")
CASES = "Note: This is test shard 2 of 5.\n[ RUN      ] Figure.Draws\n[       OK ] Figure.Draws (12 ms)\n"


def self_test():
    """Each made-up log printed by a test of a throw-away ctest project, read back as test.sh reads
    the suite's."""
    rows = [
        ("test_module_beam_1", "cases passed, then the tracer crashed", CASES + SUMMARY + TRACER, True),
        ("test_host_app_3", "a skipped case among them", CASES + SUMMARY.replace("PASSED  ] 3", "PASSED  ] 2")
         + "[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] HugeHeap.Blocks\n" + TRACER, True),
        ("script_concurrent_saves", "a script's own failure beside a child's crash",
         "concurrent_saves: expected 22 strips, found 21\n" + TRACER, False),
        ("script_run_flow", "a script passing a program's output on", CASES + SUMMARY + TRACER, False),
        ("test_module_beam_2", "std::terminate after the summary", CASES + TRACER + SUMMARY
         + "terminate called without an active exception\n", False),
        ("test_module_beam_3", "a failed case", CASES + "[  FAILED  ] Figure.Scales (3 ms)\n" + SUMMARY.replace(
            "PASSED  ] 3", "PASSED  ] 2") + "[  FAILED  ] 1 test, listed below:\n" + TRACER, False),
        ("test_module_beam_4", "fewer passed than ran", CASES + SUMMARY.replace("PASSED  ] 3", "PASSED  ] 2") + TRACER,
         False),
        ("test_module_beam_5", "ended within a case", CASES + "[ RUN      ] Figure.Scales\n" + TRACER, False),
        ("test_module_beam_6", "a leak report before the crash", CASES + SUMMARY
         + "==4711==ERROR: LeakSanitizer: detected memory leaks\n" + TRACER, False),
        ("test_module_beam_7", "another process's crash after the summary", CASES + SUMMARY + TRACER.replace(
            "==4711==HINT: L", "==4712==HINT: L"), False),
        ("test_module_beam_8", "an error after the tracer's", CASES + SUMMARY + TRACER
         + "==4711==ERROR: AddressSanitizer: heap-use-after-free\n", False),
    ]
    bad = 0
    with tempfile.TemporaryDirectory() as d:
        lines = ["cmake_minimum_required(VERSION 3.25)", "project(made_up NONE)", "enable_testing()"]
        for name, _, text, _ in rows:
            Path(d, name + ".txt").write_text(text)
            # Each fails, as the log's program did.
            lines.append(f'add_test(NAME {name} COMMAND sh -c "cat \\"$0\\"; exit 1" "{d}/{name}.txt")')
        Path(d, "CMakeLists.txt").write_text("\n".join(lines) + "\n")
        build = Path(d, "build")
        for cmd in (["cmake", "-S", d, "-B", str(build)], ["ctest", "--test-dir", str(build)]):
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        folder = build / "Testing" / "Temporary"
        seen = outputs(folder)
        for name, label, text, expected in rows:
            got = name in seen and forgiven(name, seen[name])
            if got != expected:
                print(f"self-test {label}: {'run again' if got else 'not run again'}, expected otherwise")
                bad += 1
        # Together, one failure of its own makes nothing worth running again.
        if retries(folder) is not None:
            print("self-test: tests named for another run beside failures of their own")
            bad += 1
    print("self-test: " + ("passed" if not bad else f"{bad} failures"))
    return 1 if bad else 0


def main() -> int:
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    retry = retries(Path(sys.argv[1]))
    if retry is None:
        return 1
    print(" ".join(retry))
    return 0


if __name__ == "__main__":
    sys.exit(main())
